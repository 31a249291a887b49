// Settlements, streets and municipal formations of the department.
#include "objects/addressref.h"
#include "platform/db/statement.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace objtest;
using namespace objects;
using testing_support::seenElsewhere;

namespace {

// Drives the settlement, street and municipal formation windows through their buttons and logic
// objects, then compares the stored rows with what the window should have done. Tests prepare rows
// by SQL before the window is built, so that it loads them; the activation test instead adds rows
// while the window is open to see when they appear. Editing, deleting and assigning act on a
// dataset's current row, so a locate usually comes first. Rows are keyed by department, and codes
// may repeat between departments.
class AddressRef : public ObjectsTest {};

// ---------------------------------------------------------------- settlements

TEST_F(AddressRef, TheForestFlagTogglesAndStaysAfterClosing)
{
    // Starts from null, not 0, so the first click also proves that an empty flag counts as off:
    // null becomes 1, and the click in the second window turns 1 into 0.
    exec("update PUNKT set TIMBERLINE=null where ID_RAION=:R and ID=1", {{"R", kOwn}});
    const QString sel = QStringLiteral("select TIMBERLINE from PUNKT where ID_RAION=:R and ID=1");
    {
        TForm_punkt f;
        ASSERT_TRUE(f.logic().settlements().locate(QStringList{"ID"}, QVariantList{1}));
        // The click toggles the current row, which is why the settlement is located first. Column
        // 1 holds the flag.
        f.gridClicked(1);
        EXPECT_EQ(f.logic().settlements().field("TIMBERLINE").asInt(), 1);
        f.gridClicked(0); // another column changes nothing
        EXPECT_EQ(f.logic().settlements().field("TIMBERLINE").asInt(), 1);
        f.BtnExit->click();
        EXPECT_TRUE(f.wasClosed());
    }
    // Read after the window has closed; the second window then has to load this 1 for its click to
    // give 0.
    EXPECT_EQ(seenElsewhere(dm(), sel, {{"R", kOwn}}).toInt(), 1);
    {
        TForm_punkt f;
        ASSERT_TRUE(f.logic().settlements().locate(QStringList{"ID"}, QVariantList{1}));
        f.gridClicked(1);
        f.BtnExit->click();
    }
    EXPECT_EQ(seenElsewhere(dm(), sel, {{"R", kOwn}}).toInt(), 0);
}

TEST_F(AddressRef, TheSearchGoesToTheFirstMatchByName)
{
    exec("insert into PUNKT (ID_RAION, ID, NAME) values (:R, 90, 'х.Арбузный')", {{"R", kOwn}});
    exec("insert into PUNKT (ID_RAION, ID, NAME) values (:R, 91, 'х.Абрикосовый')", {{"R", kOwn}});
    TForm_punkt f;
    // The lower-case text finds names written with a capital А. Both added names match, and
    // "Абрикосовый" sorts before "Арбузный", so 91 is expected although 90 was inserted first.
    EXPECT_TRUE(f.logic().search(QStringLiteral("х.а")));
    EXPECT_EQ(f.logic().settlements().field("ID").asInt(), 91);
    // The signs are searched for literally: as a LIKE pattern the percent sign would match any
    // text, and a bare quote would break a statement built from the string.
    EXPECT_FALSE(f.logic().search(QStringLiteral("%'_")));
}

// ---------------------------------------------------------------- streets

class NewStreet : public AddressRef, public ::testing::WithParamInterface<bool> {};

TEST_P(NewStreet, ANewStreetTakesTheOnlySettlementAndNeedsItsName)
{
    const bool one = GetParam();
    // With true only settlement 1 is left, and the new street must take it; with false several
    // remain and the choice stays with the user.
    if (one)
        exec("delete from PUNKT where ID_RAION=:R and ID<>1", {{"R", kOwn}});
    TFStreet f;
    f.BtnAdd->click();
    db::Dataset& n = f.logic().streets();
    EXPECT_EQ(n.field("ABR").asString(), QStringLiteral("ул."));
    EXPECT_EQ(n.field("ADR_COD").asInt(), n.field("UNI").asInt());
    // NP_COD is null exactly when there was more than one settlement to choose from.
    EXPECT_EQ(n.field("NP_COD").isNull(), !one);
    if (one)
        EXPECT_EQ(n.field("INFOM_UT").asString(), QStringLiteral("г.Краснодар"));
    // Required fields: the street cannot be left nameless.
    f.BtnExit->click();
    EXPECT_FALSE(f.wasClosed());
    EXPECT_EQ(errors().size(), 1);
    n.field("ADR_NAME") = QStringLiteral("НОВАЯ");
    // Needed in the case of several settlements, where nothing was filled in; with one settlement
    // it repeats the value already there.
    n.field("NP_COD") = 1;
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(count("select count(*) from NADR where ADMRN_COD=:R and ADR_NAME='НОВАЯ'", {{"R", kOwn}}), 1);
}

INSTANTIATE_TEST_SUITE_P(Settlements, NewStreet, ::testing::Bool());

TEST_F(AddressRef, AStreetInUseStaysAndAnotherDepartmentsUseDoesNotCount)
{
    exec("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD) values (:R, 901, 901, 'ул.', 'НОВАЯ', 1)",
         {{"R", kOwn}});
    // The neighbour's objects get the same street code, 901. Codes count only within a department,
    // so this must not block deleting our street 901.
    exec("update OBJCT set ADR_COD=901 where ID_RAION=:R", {{"R", kNeighbour}});
    TFStreet f;
    db::Dataset& n = f.logic().streets();
    // Street 13 is used by an object of our own department, so its deletion ends in a message and
    // the row stays.
    ASSERT_TRUE(n.locate(QStringList{"ADR_COD"}, QVariantList{13}));
    f.BtnDelete->click();
    EXPECT_EQ(spravki(), QStringList{kStreetInUse});
    ASSERT_TRUE(n.locate(QStringList{"ADR_COD"}, QVariantList{901}));
    messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_EQ(count("select count(*) from NADR where ADMRN_COD=:R and ADR_COD=901", {{"R", kOwn}}), 0);
    EXPECT_EQ(count("select count(*) from NADR where ADMRN_COD=:R and ADR_COD=13", {{"R", kOwn}}), 1);
    EXPECT_FALSE(f.wasClosed());
}

TEST_F(AddressRef, DeletingTheLastStreetClosesTheWindow)
{
    // Releases the objects first, so that the remaining street is not refused as in use; then
    // every street but number 1 is removed.
    exec("update OBJCT set ADR_COD=null where ID_RAION=:R", {{"R", kOwn}});
    exec("delete from NADR where ADMRN_COD=:R and ADR_COD<>1", {{"R", kOwn}});
    TFStreet f;
    messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
}

// Each return to the street window shows what was added meanwhile, and the
// street the user stood on stays current.
TEST_F(AddressRef, EachActivationReloadsTheSettlementsAndStreets)
{
    TFStreet f;
    f.show();
    f.activateWindow();
    // The window system delivers activation later, so the test has to wait for it before relying
    // on what the window does then.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    db::Dataset& n = f.logic().streets();
    ASSERT_TRUE(n.locate(QStringList{"ADR_COD"}, QVariantList{13}));
    // Walks the dataset to its end and so loses the current row. That is why street 13 is located
    // again after a call on the streets.
    const auto names = [](db::Dataset& d, const char* field) {
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << d.field(QString::fromLatin1(field)).asString();
        return out;
    };
    const int streets = names(n, "ADR_NAME").size();
    ASSERT_TRUE(n.locate(QStringList{"ADR_COD"}, QVariantList{13}));
    exec("insert into PUNKT (ID_RAION, ID, NAME) values (:R, 92, 'х.Вишнёвый')", {{"R", kOwn}});
    exec("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT) values (:R, 902, 902, 'ул.', "
         "'САДОВАЯ', 92, 'х.Вишнёвый')",
         {{"R", kOwn}});
    // A second window takes the activation away; without it the later activateWindow would change
    // nothing and cause no reload.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The new settlement is stored but not yet listed: the lists are reloaded on activation, not
    // on each write.
    EXPECT_FALSE(names(f.logic().settlements(), "NAME").contains(QStringLiteral("х.Вишнёвый")));
    ASSERT_TRUE(n.locate(QStringList{"ADR_COD"}, QVariantList{13}));

    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Checked before names() runs over the streets, which would move the current row.
    EXPECT_EQ(n.field("ADR_COD").asInt(), 13);
    EXPECT_TRUE(names(f.logic().settlements(), "NAME").contains(QStringLiteral("х.Вишнёвый")));
    const QStringList after = names(n, "ADR_NAME");
    EXPECT_EQ(after.size(), streets + 1);
    EXPECT_TRUE(after.contains(QStringLiteral("САДОВАЯ")));
    EXPECT_TRUE(f.PanelEdit->isEnabled());
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
}

// ---------------------------------------------------------------- formations

TEST_F(AddressRef, FormationsAreUniqueIgnoringCaseAndCommittedAtOnce)
{
    TForm_mucip_office f;
    FormationsLogic& l = f.logic();
    // A name of blanks alone counts as empty and gets the first of the two messages below.
    EXPECT_FALSE(l.create(QStringLiteral("  ")));
    EXPECT_TRUE(l.create(QStringLiteral("Прикубанский округ")));
    EXPECT_FALSE(l.create(QStringLiteral("ПРИКУБАНСКИЙ ОКРУГ")));
    EXPECT_EQ(spravki(), (QStringList{QStringLiteral("Введите название образования!"),
                                      QStringLiteral("Образование с таким именем уже существует")}));
    // Read while the window is still open, so the creation can't be waiting for the close to be
    // stored. The count of 1 also shows that the two refused names left no row.
    EXPECT_EQ(seenElsewhere(dm(), "select count(*) from OB_MUNIC_OFFICE where ID_RAION=:R", {{"R", kOwn}}).toInt(), 1);
}

TEST_F(AddressRef, AssigningBySettlementNotByNameAndReleasing)
{
    // Gives settlement 90 the same name as settlement 2. MUNICIP 0 means it belongs to no
    // formation, the value that release must bring back.
    exec("insert into PUNKT (ID_RAION, ID, NAME, MUNICIP) values (:R, 90, 'ст.Елизаветинская', 0)", {{"R", kOwn}});
    TForm_mucip_office f;
    FormationsLogic& l = f.logic();
    ASSERT_TRUE(l.create(QStringLiteral("Западный округ")));
    f.refillBoxes();
    // Minus one stands for no choice in the box; it yields "Выберите пункт!", the first of the
    // messages checked below.
    EXPECT_FALSE(l.assign(-1));
    ASSERT_TRUE(l.assign(90));
    const QString sel = QStringLiteral("select MUNICIP from PUNKT where ID_RAION=:R and ID=:ID");
    // create leaves the new formation current, so assign, remove and this key all refer to it.
    const int uni = l.formations().field("UNI").asInt();
    EXPECT_EQ(seenElsewhere(dm(), sel, {{"R", kOwn}, {"ID", 90}}).toInt(), uni);
    EXPECT_EQ(seenElsewhere(dm(), sel, {{"R", kOwn}, {"ID", 2}}).toInt(), 0); // the other of that name
    EXPECT_EQ(l.members().recordCount(), 1);
    // The boxes don't follow the assignment by themselves; refilled, they offer settlement 90 for
    // removal and no longer for adding.
    f.refillBoxes();
    EXPECT_EQ(f.Combo_del->count(), 1);
    EXPECT_EQ(f.Combo_add->findData(90), -1); // not offered twice
    // Not deleted while it has settlements.
    EXPECT_FALSE(l.remove());
    // Settlement 5 is not a member of this formation, so releasing it fails with "Ошибка
    // удаления!" and changes nothing.
    EXPECT_FALSE(l.release(5));
    ASSERT_TRUE(l.release(90));
    EXPECT_EQ(seenElsewhere(dm(), sel, {{"R", kOwn}, {"ID", 90}}).toInt(), 0);
    EXPECT_TRUE(l.remove());
    EXPECT_EQ(seenElsewhere(dm(), "select count(*) from OB_MUNIC_OFFICE where ID_RAION=:R", {{"R", kOwn}}).toInt(), 0);
    EXPECT_EQ(spravki(),
              (QStringList{QStringLiteral("Выберите пункт!"),
                           QStringLiteral("Сначала удалите все пункты из образования и затем повторите попытку."),
                           QStringLiteral("Ошибка удаления!")}));
    // The only formation is gone, so both calls are refused for lack of a current one. Their
    // messages follow the three already checked, hence mid(3).
    EXPECT_FALSE(l.remove());
    EXPECT_FALSE(l.assign(2));
    EXPECT_EQ(spravki().mid(3), (QStringList{QStringLiteral("Нет данных для удаления!"),
                                             QStringLiteral("Не выбрано образование для добавления")}));
}

} // namespace
