// The objects an order covers: finding the department's objects by address,
// legal entity and name, adding and removing them, and the kinds reference.
#include "inspections/inspectioncardlogic.h"
#include "inspections/orderobjects.h"
#include "tests/inspections/inspectioncard_fixture.h"
#include "tests/support/searchtexts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

using namespace insptest;
using inspections::InspectionCardLogic;
using inspections::OrderObjectsLogic;

namespace {

// Runs the order's object list against a real database, mostly through OrderObjectsLogic and
// partly through its window and the inspection card. SetUp seeds inspection 401, and
// openInspection then sets the Global fields and builds the card, which stays open while the
// search or list logic works beside it. found() reports what a search returned, while listed()
// reads the stored rows, so a test can tell a change on screen from one in the database. The card
// must be destroyed before the base fixture is torn down.
class OrderObjects : public CardTest {
protected:
    // The card of the school's planned inspection 401, opened from an object's card.
    void openInspection(int objctCod = 1)
    {
        openObject(objctCod);
        Global.Tag = 10;
        Global.ID_PR_OB = 1;
        Global.typ_nadzor = 1;
        // When a test opens a second card, the new one is built before the assignment destroys the
        // old one, so the earlier card should be closed first, as the adding test does.
        card_ = std::make_unique<InspectionCardLogic>(*dm_);
        card_->create();
        // Set again so that the test goes on with 10, whatever value create() left in Tag.
        Global.Tag = 10;
    }
    void SetUp() override
    {
        CardTest::SetUp();
        // The object's number is left at the seed's default, which the tests below see as the
        // school, kSchool. The 12 is what the window later shows in LabelNom.
        Seed s;
        s.uni = 401;
        s.nom = 12;
        s.nomGod = 2014;
        seed(s);
    }
    void TearDown() override
    {
        card_.reset(); // its own datasets go before the data module
        CardTest::TearDown();
    }
    // Runs one search and returns the numbers it found. They are sorted as text, so the expected
    // lists don't depend on the order in which the search returns its rows.
    QStringList found(OrderObjectsLogic& l, const OrderObjectsLogic::Filter& f)
    {
        l.FindObjects(f);
        QStringList out;
        db::Dataset& d = l.search();
        for (int i = 0; i < d.recordCount(); ++i)
            out << d.valueAt(i, d.fieldIndex(QStringLiteral("COD_IDENT"))).toString();
        out.sort();
        return out;
    }
    QStringList listed()
    {
        return listedOf(401);
    }
    // Queries OB_PROV_TO_OBJCT directly instead of reading the logic's own dataset, so a row that
    // was only shown and never stored would be missed here. The result comes ordered by COD_IDENT,
    // and expected lists must follow that order.
    QStringList listedOf(int inspection)
    {
        db::Statement q(dm_->IBDatabase_main, dm_->IBTransaction1,
                        QStringLiteral("select COD_IDENT from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:P "
                                       "order by COD_IDENT"));
        q.setParam(QStringLiteral("R"), kRaion);
        q.setParam(QStringLiteral("P"), inspection);
        q.execute();
        QStringList out;
        while (!q.eof()) {
            out << q.value(0).toString();
            q.next();
        }
        q.close();
        return out;
    }
    std::unique_ptr<InspectionCardLogic> card_;
};

using Filter = OrderObjectsLogic::Filter;

TEST_F(OrderObjects, TheSearchFindsTheDepartmentsLiveObjectsByAddressLegalEntityAndName)
{
    openInspection(11); // the plant's production building, ул. Трамвайная 2
    OrderObjectsLogic l(*dm_);
    struct Case {
        const char* name;
        Filter f;
        QStringList expected;
    };
    // The filter's fields are address, legal entity and name, and the conditions that are set must
    // all hold. Legal entity alone gives three objects; adding the address drops the hostel
    // 2761024, which leaves two.
    const Case cases[] = {
        // the plant's boiler house stands at the same address; its hostel at house 8
        {"address", {true, false, {}}, {"1021011", "1031012"}},
        {"legal entity", {false, true, {}}, {"1021011", "1031012", "2761024"}},
        {"address and legal entity", {true, true, {}}, {"1021011", "1031012"}},
        {"name, any case", {false, false, QStringLiteral("школ")}, {"1721002"}},
        {"name and legal entity", {false, true, QStringLiteral("КОТЕЛЬН")}, {"1031012"}},
        // typed text is a value, never SQL: quotes and wildcards are plain characters
        {"a quote", {false, false, QStringLiteral("' or 1=1 --")}, {}},
        {"a percent sign", {false, false, QStringLiteral("%")}, {}},
        {"an underscore", {false, false, QStringLiteral("_")}, {}},
        {"quotes in names", {false, false, QStringLiteral("\"Солнечный\"")}, {"4011007"}},
    };
    // One logic object serves all the cases, so a condition left over from the previous search
    // would show up as a wrong result in the next.
    for (const Case& c : cases)
        EXPECT_EQ(found(l, c.f), c.expected) << c.name;
    // Names of any length and character (the column holds 200) fail nothing; a
    // single character finds the names holding it (quotes are common), the longer texts none.
    for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(200)) {
        SCOPED_TRACE(t.name);
        const QStringList f = found(l, {false, false, t.text});
        if (t.text.size() > 1) {
            EXPECT_EQ(f, QStringList{});
        }
    }
    // Everything of the department without a filter.
    EXPECT_EQ(found(l, {false, false, {}}).size(), 25);

    // Archived objects never appear.
    exec(QStringLiteral("update OBJCT set ARJ='Y' where ID_RAION=:R and COD_IDENT='1031012'"), {{"R", kRaion}});
    // The same address search gave two objects before the boiler house was archived, and the
    // unfiltered count falls by the same one, from 25 to 24.
    EXPECT_EQ(found(l, {true, false, {}}), QStringList{"1021011"});
    EXPECT_EQ(found(l, {false, false, {}}).size(), 24);
}

// In SQL a comparison with null is never true, so matching street and house by plain equality
// would not find even the object itself. Of the three objects added, 5021091 is left out because
// it has a street and house, and 5021092 because it is in settlement 4.
TEST_F(OrderObjects, AnObjectWithoutStreetAndHouseFindsItsSettlementsObjectsWithoutThem)
{
    // Two objects of х.Ленина (settlement 3) without a street and house, one with them.
    exec(QStringLiteral("update OBJCT set ADR_COD=null, DOM=null where ID_RAION=:R and COD_IDENT='5021016'"),
         {{"R", kRaion}});
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, NP_COD, ARJ) values "
                        "(:R, 90, '5021090', 'Склад без адреса', 3, 'N')"),
         {{"R", kRaion}});
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, NP_COD, ADR_COD, DOM, ARJ) "
                        "values (:R, 91, '5021091', 'Гараж', 3, 26, '3', 'N')"),
         {{"R", kRaion}});
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, NP_COD, ARJ) values "
                        "(:R, 92, '5021092', 'Навес в другом поселке', 4, 'N')"),
         {{"R", kRaion}});
    // Inspection 401 belongs to the school, so this object gets an inspection of its own for the
    // card to open on.
    Seed s;
    s.uni = 402;
    s.cod = QStringLiteral("5021016");
    s.nom = 13;
    s.nomGod = 2014;
    seed(s);
    openInspection(16);
    OrderObjectsLogic l(*dm_);
    EXPECT_EQ(found(l, {true, false, {}}), (QStringList{"5021016", "5021090"}));
}

TEST_F(OrderObjects, AddingAnObjectListsItOnceAndItsCardThenShowsTheInspection)
{
    openInspection(1);
    inspections::TPROV_OT_OBJCT_Form form(*dm_);
    OrderObjectsLogic& l = form.logic();
    // Shown with the objects at the school's address.
    EXPECT_TRUE(form.CheckBoxAddress->isChecked());
    // The window has already searched by the time it is constructed; no filter click is needed for
    // these two rows.
    EXPECT_EQ(l.search().recordCount(), 2);
    EXPECT_EQ(form.LabelNom->text(), QStringLiteral("12"));
    EXPECT_EQ(form.LabelInn->text(), QStringLiteral("ИНН 2311047125"));

    // The school itself is on the list already.
    ASSERT_TRUE(l.search().locate(QStringLiteral("COD_IDENT"), kSchool));
    form.BitBtnAddClick();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Данное ЭКНД уже содержится в списке подлежаших проверке!")});
    EXPECT_EQ(listed(), QStringList{kSchool});

    ASSERT_TRUE(l.search().locate(QStringLiteral("COD_IDENT"), kSchoolPart));
    form.BitBtnAddClick();
    EXPECT_EQ(listed(), (QStringList{kSchool, kSchoolPart}));
    EXPECT_EQ(l.list().recordCount(), 2);
    EXPECT_EQ(l.list().value(QStringLiteral("COD_IDENT")).toString(), kSchoolPart);
    EXPECT_EQ(l.list().value(QStringLiteral("OBJCT_NAME")).toString(),
              QStringLiteral("Здание начальной школы МБОУ СОШ № 47"));
    // The search still stands on kSchoolPart, so this click offers the same object again. The
    // refusal is the second message, after the one for the school.
    form.BitBtnAddClick(); // twice is refused
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(spravki().size(), 2);

    // A name typed into the filter, then the kindergarten added by name.
    form.CheckBoxAddress->setChecked(false);
    form.EditName->setText(QStringLiteral("детский"));
    form.BitBtnFilterClick();
    ASSERT_EQ(l.search().recordCount(), 1);
    // The single row found is already current, so no locate is needed.
    form.BitBtnAddClick();
    EXPECT_EQ(listed(), (QStringList{kKindergarten, kSchool, kSchoolPart}));
    l.closeWindow();
    card_->closeCard();

    // The second building's card lists the inspection.
    openInspection(2);
    ASSERT_EQ(card_->prov().recordCount(), 1);
    EXPECT_EQ(card_->prov().value(QStringLiteral("UNI")).toInt(), 401);
}

TEST_F(OrderObjects, TheObjectsTheUserCameFromAndTheInspectionStartedOnStayOnTheList)
{
    link(401, kSchoolPart, 9601);
    link(401, kKindergarten, 9602);
    openInspection(2); // from the second building's card
    OrderObjectsLogic l(*dm_);
    l.openList();
    ASSERT_EQ(l.list().recordCount(), 3);
    const QString refused = QStringLiteral("Нельзя удалить из списка ЭКНД на котором была заведена проверка");
    // The first is refused as the object whose card the user came from, the second as the one the
    // inspection was started on.
    for (const QString& cod : {kSchoolPart, kSchool}) {
        // Clearing the messages lets each pass expect exactly one refusal.
        messages().said.clear();
        ASSERT_TRUE(l.list().locate(QStringLiteral("COD_IDENT"), cod));
        EXPECT_FALSE(l.removeCurrent());
        EXPECT_EQ(spravki(), QStringList{refused}) << cod.toStdString();
    }
    ASSERT_TRUE(l.list().locate(QStringLiteral("COD_IDENT"), kKindergarten));
    // The queued answer is "no" to the deletion question: the row must stay both in the result and
    // in the table. The same call with "yes" then removes it, leaving two.
    messages().answers = {false};
    EXPECT_FALSE(l.removeCurrent());
    EXPECT_EQ(listed().size(), 3);
    messages().answers = {true};
    EXPECT_TRUE(l.removeCurrent());
    EXPECT_EQ(messages().texts(ui::MessageKind::Question).last(), QStringLiteral("Удалить запись?"));
    EXPECT_EQ(listed(), (QStringList{kSchool, kSchoolPart}));
    EXPECT_EQ(l.list().recordCount(), 2);
}

TEST_F(OrderObjects, TheKindsReferenceStartsOnTheKindAndADoubleClickSetsIt)
{
    exec(QStringLiteral("update PROV_OB set TIP_P=33 where UNI=401"));
    openInspection(1);
    // The inspection now has an unscheduled kind, while openInspection selected with 1, so the
    // card's range is taken again with 3 before the test relies on prov() standing on it.
    Global.ID_PR_OB = 3;
    card_->RANGE_ZAP();
    Global.ID_PR_OB = 0;
    ASSERT_EQ(card_->prov().value(QStringLiteral("TIP_P")).toInt(), 33);
    {
        // The reference reads Tag when it is constructed; with 0, as at the end of this test, its
        // dataset stays closed.
        Global.Tag = 5;
        inspections::TVID_PROVERKA_Help_form kinds(*dm_);
        QStringList names;
        for (int i = 0; i < kinds.kinds().recordCount(); ++i)
            names << kinds.kinds().valueAt(i, kinds.kinds().fieldIndex(QStringLiteral("UNICOD"))).toString();
        // The unscheduled kinds of fire supervision, by their order.
        EXPECT_EQ(names, (QStringList{"3", "4", "24", "33", "34"}));
        // Kind 33 is the fourth of the five rows, so this can't pass merely because the reference
        // opened on its first row.
        EXPECT_EQ(kinds.kinds().value(QStringLiteral("UNICOD")).toInt(), 33);
        EXPECT_EQ(kinds.DBMemoName->toPlainText(), QStringLiteral("По требованию прокурора"));
        ASSERT_TRUE(kinds.kinds().locate(QStringLiteral("UNICOD"), 24));
        kinds.DBGrid1DblClick();
        EXPECT_EQ(kinds.result(), int(QDialog::Accepted));
    }
    // Ends any edit still pending on the card's row, so that the query below reads the chosen kind
    // from the table.
    card_->prov().checkBrowse();
    EXPECT_EQ(value(QStringLiteral("select TIP_P from PROV_OB where UNI=401")).toInt(), 24);

    // Outside an inspection the reference shows nothing and chooses nothing.
    Global.Tag = 0;
    inspections::TVID_PROVERKA_Help_form other(*dm_);
    EXPECT_FALSE(other.kinds().isOpen());
    // A double click with the dataset closed must be harmless: the kind stays at 24, as chosen
    // above.
    other.DBGrid1DblClick();
    EXPECT_EQ(value(QStringLiteral("select TIP_P from PROV_OB where UNI=401")).toInt(), 24);
}

TEST_F(OrderObjects, TheCardOpensTheWindowOnItsInspection)
{
    openInspection(1);
    card_->setEditingEnabled(true);
    int rows = 0;
    // The handler is queued before openObjects() and runs in place of the user when the window is
    // shown. The cast relies on that window being the next dialog to appear.
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = static_cast<inspections::TPROV_OT_OBJCT_Form*>(d);
        // Counted before the add, so it shows that the window opened on the inspection's one
        // listed object. If the handler never ran, rows would stay 0 and the check after
        // openObjects() would fail.
        rows = f->logic().list().recordCount();
        EXPECT_TRUE(f->logic().search().locate(QStringLiteral("COD_IDENT"), kSchoolPart));
        f->BitBtnAddClick();
        return int(QDialog::Accepted);
    });
    card_->openObjects();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(listed(), (QStringList{kSchool, kSchoolPart}));
    EXPECT_EQ(card_->objects().recordCount(), 2); // the card's own grid
}

} // namespace
