// Sub-objects: the list behind ChooseSubObject, its choice into documents,
// its deletion and closing rules.
#include "objects/recordwindows.h"
#include "objects/subobjects.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"
#include "tests/objects/objfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace objtest;
using objects::TPOD_FORM;

namespace {

// Exercises the sub-object window through ChooseSubObject, which takes a document's dataset to
// copy the chosen name into, or null when the list is opened without a choice. whenShown() queues
// a step that runs inside the window's exec(), so it has to be called before ChooseSubObject. The
// steps click the real buttons, and the tests then read the database and the recorded messages.
// All tests work on the opened school, whose code ties the rows in POD_OBJ to it.
class SubObjects : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        objects::registerObjectRecordWindows();
        openObject(kSchool);
    }
    // The picker factory is a global hook, so it is emptied before the base fixture goes down;
    // otherwise it would carry over into the next test.
    void TearDown() override
    {
        setSubObjectPickerFactory({});
        ObjectsTest::TearDown();
    }
    // The tests number their rows from 901, and the order of UNI matters: with 901 and 902 added,
    // the window opens on 902.
    void addSubObject(int uni, const QString& name)
    {
        exec(QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) values (:R, :U, :C, :N)"),
             {{"R", kOwn}, {"U", uni}, {"C", kSchoolCode}, {"N", name}});
    }
    // The next exec() drives the sub-object window.
    void whenShown(const std::function<void(TPOD_FORM&)>& step)
    {
        // The step is captured by value because it runs later, when the window is shown. If
        // another dialog comes up instead, the cast gives null and the test fails without calling
        // the step.
        messages().dialogs.push_back([step](QDialog* d) {
            auto* f = dynamic_cast<TPOD_FORM*>(d);
            EXPECT_NE(f, nullptr);
            if (f)
                step(*f);
            return int(QDialog::Accepted);
        });
    }
};

// The dataset and its table are named apart because they can differ: PROV_OBS reads PROV_OB, while
// the other two cases use one name for both.
struct DocumentCase {
    const char* dataset;
    const char* table;
};

class SubObjectIntoDocument : public SubObjects, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(SubObjectIntoDocument, TheChosenNameIsCopiedAndDoesNotFollowARename)
{
    const DocumentCase c = GetParam();
    addSubObject(901, QStringLiteral("КОРПУС А"));
    addSubObject(902, QStringLiteral("КОРПУС Б"));
    const QString table = QString::fromLatin1(c.table);
    // UNI 77 is the one document row this test works on; the dataset and the later check both
    // select by it.
    exec(QStringLiteral("insert into ") + table + QStringLiteral(" (ID_RAION, UNI, COD_IDENT) values (:R, 77, :C)"),
         {{"R", kOwn}, {"C", kSchoolCode}});
    db::Dataset& doc = dm().ds(QString::fromLatin1(c.dataset));
    // The shared dataset is closed and given a query for just this row, so that the choice can
    // land in no other document.
    doc.close();
    doc.setSelectSql(QStringLiteral("select * from ") + table + QStringLiteral(" where ID_RAION=:R and UNI=77"));
    doc.setParam(QStringLiteral("R"), kOwn);
    doc.open();

    bool panelShown = false;
    whenShown([&](TPOD_FORM& f) {
        panelShown = !f.PanelChoose->isHidden();
        // The last sub-object is current; choose the first.
        EXPECT_EQ(f.logic().pod().field("UNI").asInt(), 902);
        // Moving from 902 to 901 proves that the current row is what gets copied, not simply the
        // row the window opened on.
        f.logic().pod().first();
        f.BtnChoose->click();
    });
    ChooseSubObject(&doc);
    EXPECT_TRUE(panelShown);
    // ChooseSubObject leaves the document in edit mode with the name filled in. Nothing is stored
    // until the caller posts, as the next line does.
    ASSERT_TRUE(doc.editing());
    doc.post();
    const QString sel = QStringLiteral("select POD_OBJ from ") + table + QStringLiteral(" where ID_RAION=:R and UNI=77");
    EXPECT_EQ(value(sel, {{"R", kOwn}}).toString(), QStringLiteral("КОРПУС А"));

    // Renamed in the list later: the document keeps its copy.
    whenShown([](TPOD_FORM& f) {
        f.logic().pod().first();
        // Selecting everything first makes the insert replace the old name. The text goes in as
        // small letters and is expected in the table as capitals: "корпус аа" becomes "КОРПУС АА".
        f.DBEditXAR_STREET->selectAll();
        f.DBEditXAR_STREET->insert(QStringLiteral("корпус аа"));
        f.BtnExit->click();
    });
    ChooseSubObject(nullptr);
    EXPECT_EQ(value("select XAR_STREET from POD_OBJ where ID_RAION=:R and UNI=901", {{"R", kOwn}}).toString(),
              QStringLiteral("КОРПУС АА"));
    // The document holds the name as text, not a link to UNI 901, so the rename leaves it at
    // "КОРПУС А".
    EXPECT_EQ(value(sel, {{"R", kOwn}}).toString(), QStringLiteral("КОРПУС А"));
}

INSTANTIATE_TEST_SUITE_P(Documents, SubObjectIntoDocument,
                         ::testing::Values(DocumentCase{"PROV_OBS", "PROV_OB"}, DocumentCase{"OB_ACT", "OB_ACT"},
                                           DocumentCase{"OB_PREDP", "OB_PREDP"}));

// The name has 46 characters and the column in SR_PPA takes 25, so "КОРПУС А, ПОДВАЛ И ТЕХНИЧ" is
// what remains. Without the cut the post could fail on the column's length, which is why it is
// checked for not throwing.
TEST_F(SubObjects, ALongNameIsCutToTheRecordsOwnColumn)
{
    const QString name = QStringLiteral("КОРПУС А, ПОДВАЛ И ТЕХНИЧЕСКИЙ ЭТАЖ С НАСОСНОЙ");
    addSubObject(901, name);
    exec(QStringLiteral("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP) values (:R, 77, :C, 1)"),
         {{"R", kOwn}, {"C", kSchoolCode}});
    db::Dataset& ppa = dm().ds(QStringLiteral("SR_PPA"));
    ppa.close();
    ppa.setSelectSql(QStringLiteral("select * from SR_PPA where ID_RAION=:R and UNI=77"));
    ppa.setParam(QStringLiteral("R"), kOwn);
    ppa.open();
    whenShown([](TPOD_FORM& f) { f.BtnChoose->click(); });
    ChooseSubObject(&ppa);
    ASSERT_TRUE(ppa.editing());
    EXPECT_NO_THROW(ppa.post());
    EXPECT_EQ(value("select POD_OBJ from SR_PPA where ID_RAION=:R and UNI=77", {{"R", kOwn}}).toString(),
              name.left(25));
}

TEST_F(SubObjects, ClosingWithoutAChoiceWritesNothing)
{
    addSubObject(901, QStringLiteral("КОРПУС А"));
    db::Dataset& doc = dm().ds("SR_PPA");
    doc.close();
    // The condition 1=0 gives an empty result that still has its columns, so append() can start a
    // new row. That row is cancelled at the end and never stored.
    doc.setSelectSql(QStringLiteral("select * from SR_PPA where 1=0"));
    doc.open();
    doc.append();
    whenShown([](TPOD_FORM& f) { f.BtnExit->click(); });
    ChooseSubObject(&doc);
    EXPECT_TRUE(doc.field("POD_OBJ").isNull());
    doc.cancel();
}

// With a null document there is nothing to copy into, so the choice panel is hidden. A double
// click must then leave tag at 0 and the window open; BtnExit still closes it.
TEST_F(SubObjects, FromTheCardThereIsNoChoiceAndADoubleClickDoesNothing)
{
    addSubObject(901, QStringLiteral("КОРПУС А"));
    whenShown([](TPOD_FORM& f) {
        EXPECT_TRUE(f.PanelChoose->isHidden());
        EXPECT_EQ(f.logic().tag, 0);
        f.gridDoubleClicked();
        EXPECT_EQ(f.logic().tag, 0);
        EXPECT_FALSE(f.wasClosed());
        f.BtnExit->click();
        EXPECT_TRUE(f.wasClosed());
    });
    ChooseSubObject(nullptr);
}

TEST_F(SubObjects, ANewSubObjectIsStoredAtOnceAndNamedAfterwards)
{
    messages().answers.push_back(true); // "Информация о подобъектах ... Ввести новую запись?"
    whenShown([this](TPOD_FORM& f) {
        db::Dataset& p = f.logic().pod();
        // The row is already in the table and the dataset is back in browsing when the step
        // starts, before a name has been typed.
        EXPECT_FALSE(p.editing());
        EXPECT_EQ(count("select count(*) from POD_OBJ where ID_RAION=:R and COD_IDENT=:C",
                        {{"R", kOwn}, {"C", kSchoolCode}}),
                  1);
        // Leaving without a name is refused.
        f.BtnExit->click();
        EXPECT_FALSE(f.wasClosed());
        f.DBEditXAR_STREET->insert(QStringLiteral("склад")); // typed
        f.BtnExit->click();
        EXPECT_TRUE(f.wasClosed());
    });
    ChooseSubObject(nullptr);
    EXPECT_TRUE(questions().value(0).startsWith(QStringLiteral("Информация о подобъектах \rна данном объекте")));
    // The one error comes from the first click on BtnExit, made while the name was empty.
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(value("select XAR_STREET from POD_OBJ where ID_RAION=:R and COD_IDENT=:C",
                    {{"R", kOwn}, {"C", kSchoolCode}})
                  .toString(),
              QStringLiteral("СКЛАД"));
}

// Another user gave the object a new number (its kind changed) while this
// window listed its sub-objects under the old one: a new sub-object is told
// the number was changed, not that the object was deleted, and stays in the
// list naming the object by its number now; the name typed into it is stored
// with that number.
TEST_F(SubObjects, ANewSubObjectOfAnObjectAnotherUserRenumberedIsToldAndKept)
{
    addSubObject(901, QStringLiteral("КОРПУС А"));
    const QString newCode = QStringLiteral("1729000001");
    QString told;
    whenShown([&](TPOD_FORM& f) {
        // Both tables change together, so sub-object 901 still belongs to the object under its new
        // number and just the open window holds the old one.
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("update POD_OBJ set COD_IDENT=:N where ID_RAION=:R and COD_IDENT=:C"),
             QStringLiteral("update OBJCT set COD_IDENT=:N where ID_RAION=:R and COD_IDENT=:C")},
            {{"R", kOwn}, {"C", kSchoolCode}, {"N", newCode}});
        f.BtnNew->click();
        // Taken right after the click, so the text compared below cannot include messages from the
        // later steps.
        told = errors().join(QLatin1Char('\n'));
        db::Dataset& p = f.logic().pod();
        // The refused row stays in Insert with the new number already in it, so the user can
        // finish it instead of entering it again.
        EXPECT_EQ(p.state(), db::DataSetState::Insert);
        EXPECT_EQ(p.field("COD_IDENT").asString(), newCode);
        f.DBEditXAR_STREET->insert(QStringLiteral("котельная")); // typed
        f.BtnExit->click();
        EXPECT_TRUE(f.wasClosed());
    });
    ChooseSubObject(nullptr);
    EXPECT_EQ(told, QStringLiteral("Идентификационный номер объекта, к которому относится запись, изменил другой "
                                   "пользователь: теперь он ") +
                        newCode + QStringLiteral(". Запись не сохранена, в ней указан новый номер объекта."));
    // The renumbering is reported as an error box; a warning here would mean that the case was
    // told in another way.
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count("select count(*) from POD_OBJ where ID_RAION=:R and COD_IDENT=:C and XAR_STREET='КОТЕЛЬНАЯ'",
                    {{"R", kOwn}, {"C", newCode}}),
              1);
}

TEST_F(SubObjects, DeletingTheLastSubObjectClosesTheWindow)
{
    addSubObject(901, QStringLiteral("КОРПУС А"));
    addSubObject(902, QStringLiteral("КОРПУС Б"));
    // One answer per click: No keeps both rows, the first Yes leaves one, and the second Yes
    // empties the list, which closes the window without BtnExit.
    messages().answers = {false, true, true};
    whenShown([](TPOD_FORM& f) {
        f.BtnDelete->click(); // No
        EXPECT_EQ(f.logic().pod().recordCount(), 2);
        f.BtnDelete->click();
        EXPECT_EQ(f.logic().pod().recordCount(), 1);
        EXPECT_FALSE(f.wasClosed());
        f.BtnDelete->click();
        EXPECT_TRUE(f.wasClosed());
    });
    ChooseSubObject(nullptr);
    EXPECT_EQ(count("select count(*) from POD_OBJ where ID_RAION=:R", {{"R", kOwn}}), 0);
    EXPECT_EQ(questions(), QStringList(3, QStringLiteral("Удалить запись?")));
}

TEST_F(SubObjects, DeletingFromAnEmptyListSaysSo)
{
    // Built directly, because ChooseSubObject would first offer a new record for an empty list.
    // The refusal comes back as false together with one notice.
    TPOD_FORM f;
    EXPECT_FALSE(f.logic().deleteClicked());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нет данных для удаления!")});
}

} // namespace
