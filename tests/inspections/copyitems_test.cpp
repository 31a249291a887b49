// Copying violation items from earlier documents: the document list and its
// filters, the selection, and the copies into a prescription, act or case.
#include "inspections/copyitems.h"
#include "inspections/copyitemsform.h"
#include "inspections/violations.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/pickers.h"
#include "tests/inspections/violationsfixture.h"
#include "tests/support/searchtexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace violtest;
using inspections::CopyItemsLogic;

namespace {

// Reads a column by row number, so the current row, on which the item list depends, is not moved.
// A closed dataset gives an empty list, so tests that expect no rows check isOpen() separately.
QStringList listed(db::Dataset& d, const QString& field)
{
    QStringList out;
    if (!d.isOpen())
        return out;
    const int f = d.fieldIndex(field);
    for (int r = 0; r < d.recordCount(); ++r)
        out << d.valueAt(r, f).toString();
    return out;
}

} // namespace

// Shared documents for the copying tests. A test positions the target document first and then
// builds CopyItemsLogic with a tag: 0 for a prescription, 1 for an act, 2 for a case. From there
// data runs from documents() to the items() of the current document, into selection(), and through
// copy() into the target.
class CopyItemsTest : public ViolationsTest {
protected:
    // Two acts of this week with items: 601 (the mall, 3 items, one blank) and
    // 602 (the school, 1 item); an act of last month (603); an emergencies act (604).
    void makeSources()
    {
        // The clock is not fixed here, so the dates are counted from the real today. Three acts
        // fall inside the default two weeks; 603, at 40 days, is outside them but inside the 60
        // days that one test sets.
        const QDate today = QDate::currentDate();
        addAct(601, QVariant(), kMall, 1, today.addDays(-3), 11);
        addAct(602, QVariant(), kSchool, 1, today.addDays(-1), 12);
        addAct(603, QVariant(), kShop, 1, today.addDays(-40), 13);
        addAct(604, QVariant(), kMall, 3, today, 14);
        Item a;
        a.num = 1;
        a.kind = kKindExits;
        a.naimen = QStringLiteral("Эвакуационный выход заперт на навесной замок");
        a.docCod = 2;
        a.fullNameDoc = QStringLiteral("п. 26 Правил противопожарного режима в РФ");
        a.object = kMall;
        // mallItems keeps the codes in order of adding: 0 is the locked exit, 1 the blank item, 2
        // the extinguishers. Tests address them by these indexes.
        mallItems << addItem("ACT_NAR", 601, a);
        // Has neither kind nor text. It can be selected like any other item, but copy() passes
        // over it, so the counts of selected and copied items differ by one.
        Item blank;
        blank.num = 2;
        mallItems << addItem("ACT_NAR", 601, blank);
        Item c;
        c.num = 3;
        c.kind = kKindExtinguishers;
        c.naimen = QStringLiteral("Огнетушители не перезаряжены");
        c.object = kMall;
        mallItems << addItem("ACT_NAR", 601, c);
        Item s;
        s.num = 1;
        s.kind = kKindTraining;
        s.naimen = QStringLiteral("Не проведён инструктаж");
        s.object = kSchool;
        schoolItem = addItem("ACT_NAR", 602, s);
    }
    QList<qint64> mallItems;
    qint64 schoolItem = 0;
};

TEST_F(CopyItemsTest, ShowingListsTheLastTwoWeeksOfTheTargetsKind)
{
    makeSources();
    addPrescription(801, QVariant(), kMall, 1, QDate(2030, 1, 1), {}, QDate::currentDate(), 21);
    positionOwner(QStringLiteral("OB_PREDP"), 801);
    {
        // The block ends this logic's life before the owner is moved to an act for the second one.
        CopyItemsLogic into(dm(), 0);
        into.show();
        // With tag 0 the window opens on prescriptions, the target's own kind, so the target
        // itself, number 21, is in the list.
        EXPECT_EQ(into.docKind(), CopyItemsLogic::Prescriptions);
        EXPECT_EQ(into.listCaption(), QStringLiteral("Список выписанных предписаний:"));
        EXPECT_EQ(into.heading(), QStringLiteral("Номер предписания в которое будут копироваться пункты : 21"));
        EXPECT_EQ(listed(into.documents(), QStringLiteral("NOM")), QStringList({"21"}));
        EXPECT_EQ(into.selectedCount(), 0);
        EXPECT_TRUE(into.selection().isEmpty());
    }
    positionOwner(QStringLiteral("OB_ACT"), 602);
    CopyItemsLogic acts(dm(), 1);
    acts.show();
    EXPECT_EQ(acts.periodFrom(), QDate::currentDate().addDays(-14));
    EXPECT_EQ(acts.heading(), QStringLiteral("Номер акта в который будут копироваться пункты : 12"));
    // Number 13 is 40 days old and stays out. The target act 12 is listed along with the others,
    // and so is 14 of supervision 3, because no supervision is chosen yet.
    EXPECT_EQ(listed(acts.documents(), QStringLiteral("NOM")), QStringList({"11", "12", "14"}));
    // The items of the first document are listed.
    EXPECT_EQ(acts.items().recordCount(), 3);
    // Rows count from 0, so this is act 12. Moving in the document list is enough to change the
    // item list.
    acts.documents().moveTo(1);
    EXPECT_EQ(listed(acts.items(), QStringLiteral("NAIMEN")), QStringList({"Не проведён инструктаж"}));

    acts.setSupervision(3);
    acts.apply();
    EXPECT_EQ(listed(acts.documents(), QStringLiteral("NOM")), QStringList({"14"}));
    acts.setSupervision(0);
    // Like the supervision, a new period is followed by apply() before the list is read. Sixty
    // days take in act 603.
    acts.setPeriod(QDate::currentDate().addDays(-60), QDate::currentDate());
    acts.apply();
    EXPECT_EQ(listed(acts.documents(), QStringLiteral("NOM")), QStringList({"11", "12", "13", "14"}));
    // Another department's acts are not offered.
    exec("update OB_ACT set ID_RAION=123002 where UNI=603");
    acts.apply();
    EXPECT_EQ(listed(acts.documents(), QStringLiteral("NOM")), QStringList({"11", "12", "14"}));
}

TEST_F(CopyItemsTest, SelectionHoldsEachItemOnce)
{
    makeSources();
    addPrescription(801, QVariant(), kMall);
    positionOwner(QStringLiteral("OB_PREDP"), 801);
    CopyItemsLogic logic(dm(), 0);
    logic.show();
    // The logic was built for a prescription and lists prescriptions, so it has to be switched to
    // acts before act 601 can be found.
    logic.setDocKind(CopyItemsLogic::Acts);
    logic.apply();
    ASSERT_TRUE(logic.documents().locate(QStringLiteral("UNI"), 601));
    // The item is looked for after its document, since items() holds those of the current
    // document.
    ASSERT_TRUE(logic.items().locate(QStringLiteral("COD"), mallItems[0]));
    logic.addCurrentItem();
    logic.addCurrentItem();
    EXPECT_EQ(logic.selectedCount(), 1);
    EXPECT_EQ(logic.selection().recordCount(), 1);
    // Adding the whole document adds only the missing ones.
    logic.addAllItems();
    // One item was there already, so the whole document adds two. The blank one is among them.
    EXPECT_EQ(logic.selection().recordCount(), 3);
    // Removing the current selected row.
    ASSERT_TRUE(logic.selection().locate(QStringLiteral("COD"), mallItems[0]));
    logic.removeCurrentSelected();
    EXPECT_EQ(listed(logic.selection(), QStringLiteral("COD")),
              QStringList({QString::number(mallItems[1]), QString::number(mallItems[2])}));
    // An act item and a prescription measure with the same numbers are different items.
    exec("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAIMEN) values (123001, :C, 601, 1, 'Мероприятие')",
         {{"C", mallItems[1]}});
    // With false the item is added, with true it is removed. This measure shares document number,
    // department and code with an act item already selected; if the kind were not part of the
    // comparison, it would pass for a duplicate and the count would stay 2.
    logic.punktForCopy(601, kOwn, mallItems[1], false, CopyItemsLogic::PrescriptionItems);
    EXPECT_EQ(logic.selection().recordCount(), 3);
    // Takes away the act item alone; the measure with the same numbers has to remain.
    logic.punktForCopy(601, kOwn, mallItems[1], true, CopyItemsLogic::ActItems);
    EXPECT_EQ(logic.selection().recordCount(), 2);
    EXPECT_EQ(listed(logic.selection(), QStringLiteral("NAIMEN")),
              QStringList({"Мероприятие", "Огнетушители не перезаряжены"}));

    logic.removeAll();
    EXPECT_TRUE(logic.selection().isEmpty());
    ASSERT_TRUE(logic.documents().locate(QStringLiteral("UNI"), 602));
    // No item is located here: after the move to act 602 its first item is current.
    logic.addCurrentItem();
    EXPECT_EQ(listed(logic.selection(), QStringLiteral("NAIMEN")), QStringList({"Не проведён инструктаж"}));
}

TEST_F(CopyItemsTest, CopyingItemsOfAnEarlierActIntoAPrescription)
{
    makeSources();
    addPrescription(801, QVariant(), kMall, 1, QDate(2030, 6, 1));
    Item existing;
    existing.num = 5;
    existing.kind = kKindTraining;
    existing.naimen = QStringLiteral("Провести инструктаж");
    addItem("AGS_WORK", 801, existing);
    positionOwner(QStringLiteral("OB_PREDP"), 801); // OBJ: the mall
    // The target's items are opened before one is appended, which leaves the new blank measure as
    // their current row.
    inspections::openItemsOfOwner(dm(), inspections::prescriptionItems());
    // A blank measure left current by "Добавить новое".
    inspections::appendItem(dm(), inspections::prescriptionItems(), {});
    ASSERT_EQ(count("select count(*) from AGS_WORK where PREDP=801"), 2);

    CopyItemsLogic logic(dm(), 0);
    logic.show();
    logic.setDocKind(CopyItemsLogic::Acts);
    logic.apply();
    ASSERT_TRUE(logic.documents().locate(QStringLiteral("UNI"), 601));
    logic.addAllItems();
    // Three items are selected and one is blank, so two are copied.
    EXPECT_EQ(logic.copy(), 2); // the blank source item is skipped

    const QString sql = QStringLiteral("select %1 from AGS_WORK where PREDP=801 order by NUM_PP");
    // Two measures and two copies leave three rows, not four: the blank measure does not remain
    // beside the copies.
    EXPECT_EQ(column(sql.arg("NAIMEN")),
              QStringList({"Провести инструктаж", "Эвакуационный выход заперт на навесной замок",
                           "Огнетушители не перезаряжены"}));
    // Copies are numbered on from the highest number in the target: 5 is followed by 6 and 7.
    EXPECT_EQ(column(sql.arg("NUM_PP")), QStringList({"5", "6", "7"}));
    // The copies take the prescription's own deadline. The measure that was there before keeps its
    // empty one.
    EXPECT_EQ(column(sql.arg("SROK_VIP")), QStringList({"<null>", "2030-06-01", "2030-06-01"}));
    EXPECT_EQ(column(sql.arg("COD_IDENT")), QStringList({"<null>", kMall, kMall}));
    // The reference to the rules comes along from the source item. The extinguishers had none, so
    // their copy has none either.
    EXPECT_EQ(column(sql.arg("DOC_COD")), QStringList({"<null>", "2", "<null>"}));
    EXPECT_EQ(column(sql.arg("FULL_NAME_DOC")).value(1), QStringLiteral("п. 26 Правил противопожарного режима в РФ"));
    EXPECT_EQ(column(sql.arg("COD_MEROPR")), QStringList({"2", "10", "35"}));
    EXPECT_EQ(column(sql.arg("MESTO_NAR")), QStringList({"<null>", "<null>", "<null>"}));
    // The selection stays: copying again copies it again.
    EXPECT_EQ(logic.selection().recordCount(), 3);
    // This time no blank measure is waiting, so both copies are new rows: 3 + 2 = 5.
    EXPECT_EQ(logic.copy(), 2);
    EXPECT_EQ(count("select count(*) from AGS_WORK where PREDP=801"), 5);
    // The source is untouched.
    EXPECT_EQ(count("select count(*) from ACT_NAR where ACT=601"), 3);
}

TEST_F(CopyItemsTest, CopiesIntoAnActOrACaseFollowTheirItems)
{
    makeSources();
    struct Target {
        int tag;
        const char* owner;
        // Number, text and object are joined into one string per row, so a single comparison
        // checks all three.
        const char* sql;
    } targets[] = {
        {1, "OB_ACT", "select NUM_PP || ':' || NAIMEN || ':' || COD_IDENT from ACT_NAR where ACT=602 order by NUM_PP"},
        {2, "OB_ADMPR", "select NUM_PP || ':' || NAIMEN || ':' || COD_IDENT from ADMP_NAR where COD=902 order by NUM_PP"},
    };
    addCase(902, QVariant(), kSchool);
    for (const Target& t : targets) {
        // The act is 602 and the case is 602 + 300 = 902.
        positionOwner(QLatin1String(t.owner), 602 + (t.tag == 2 ? 300 : 0));
        CopyItemsLogic logic(dm(), t.tag);
        logic.show();
        // A case opens on the list of acts just as an act does.
        EXPECT_EQ(logic.docKind(), CopyItemsLogic::Acts);
        ASSERT_TRUE(logic.documents().locate(QStringLiteral("UNI"), 601));
        ASSERT_TRUE(logic.items().locate(QStringLiteral("COD"), mallItems[2]));
        logic.addCurrentItem();
        EXPECT_EQ(logic.copy(), 1);
        const QStringList rows = column(QString::fromLatin1(t.sql));
        // Act 602 already has item 1, so the copy becomes 2; the case is empty, so it becomes 1.
        // The object is the target's school, although the source item named the mall.
        EXPECT_EQ(rows.last(), QStringLiteral("%1:Огнетушители не перезаряжены:%2")
                                   .arg(t.tag == 1 ? 2 : 1)
                                   .arg(kSchool))
            << t.owner;
    }
}

TEST_F(CopyItemsTest, ObjectNameSearchTakesTypedTextLiterally)
{
    makeSources();
    // Objects whose names hold the search's own special characters.
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (123001, 901, '4029901', "
         "'Склад «100% готовности»')");
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (123001, 902, '4029902', "
         "'Кафе ''У Петра''')");
    // A near miss for the "100%" search: if "%" stood for any characters, the text would also
    // match "1000 м2" and act 33 would be listed next to 31.
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (123001, 903, '4029903', "
         "'Склад 1000 м2 готовности')");
    const QDate today = QDate::currentDate();
    addAct(611, QVariant(), QStringLiteral("4029901"), 1, today, 31);
    addAct(612, QVariant(), QStringLiteral("4029902"), 1, today, 32);
    addAct(613, QVariant(), QStringLiteral("4029903"), 1, today, 33);
    positionOwner(QStringLiteral("OB_ACT"), 602);
    CopyItemsLogic logic(dm(), 1);
    logic.show();
    // The three recent acts and the three added here, before any name is typed.
    ASSERT_EQ(logic.documents().recordCount(), 6);

    struct Case {
        const char* typed;
        QStringList numbers;
    } cases[] = {
        {"ЦЕНТР \"СОЛН", {"11", "14"}},       // case-insensitive, with a double quote
        {"У ПЕТРА'", {"32"}},                 // a single quote is a character like any other
        {"100%", {"31"}},                     // "%" matches only itself
        {"%%%", {}},
        {"___", {}},                          // so does "_"
        {"' OR '1'='1", {}},
        {"СКЛАД", {"31", "33"}},
        {"ск", {"11", "12", "14", "31", "32", "33"}}, // two characters: no filter
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        // Does at once what the window does after the pause in typing.
        logic.nameTimer(typed);
        EXPECT_TRUE(logic.documents().isOpen()) << c.typed;
        EXPECT_EQ(listed(logic.documents(), QStringLiteral("NOM")), c.numbers) << c.typed;
        QVariantMap params;
        const QString sql = logic.documentsSql(&params);
        // The filter starts at three characters, not counting outer spaces. The text then travels
        // as the parameter NAME and must not appear in the SQL itself, which is what makes quotes
        // harmless to the statement.
        if (typed.trimmed().size() > 2) {
            EXPECT_FALSE(sql.contains(typed)) << c.typed;
            EXPECT_TRUE(params.contains(QStringLiteral("NAME"))) << c.typed;
        } else {
            EXPECT_FALSE(params.contains(QStringLiteral("NAME"))) << c.typed;
        }
    }
    // Texts of any length and character (the name column holds 200) find nothing and fail nothing.
    for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(200)) {
        SCOPED_TRACE(t.name);
        EXPECT_NO_THROW(logic.nameTimer(t.text));
        EXPECT_TRUE(logic.documents().isOpen());
        // Shorter texts set no filter, so the full list is right for them and only the absence of
        // an error is checked.
        if (t.text.trimmed().size() > 2)
            EXPECT_TRUE(listed(logic.documents(), QStringLiteral("NOM")).isEmpty());
    }
    // A short text after a filter restarts the timer, which clears it.
    logic.nameTimer(QStringLiteral("СКЛАД"));
    // The result says whether the timer should run. "ск" is too short to filter by, but the filter
    // of "СКЛАД" still has to be lifted. Once that is done the same text needs no timer, while a
    // third letter does.
    EXPECT_TRUE(logic.nameEdited(QStringLiteral("ск")));
    logic.nameTimer(QStringLiteral("ск"));
    EXPECT_FALSE(logic.nameEdited(QStringLiteral("ск")));
    EXPECT_TRUE(logic.nameEdited(QStringLiteral("скл")));
}

TEST_F(CopyItemsTest, ObjectKindFilterNarrowsTheDocuments)
{
    makeSources();
    positionOwner(QStringLiteral("OB_ACT"), 602);
    CopyItemsLogic logic(dm(), 1);
    logic.show();
    // The filter is a global that the kind picker fills, so it is set here directly. 172 matches
    // the school's act 12, and 999 adds a second value, giving the parameters K0 and K1.
    ObjectKindFilter = ObjectKinds{172, 999};
    EXPECT_TRUE(logic.kindFilterActive());
    logic.apply();
    EXPECT_EQ(listed(logic.documents(), QStringLiteral("NOM")), QStringList({"12"}));
    QVariantMap params;
    const QString sql = logic.documentsSql(&params);
    EXPECT_FALSE(sql.contains(QStringLiteral("172")));
    EXPECT_EQ(params.value(QStringLiteral("K0")).toString(), QStringLiteral("172"));
    EXPECT_EQ(params.value(QStringLiteral("K1")).toString(), QStringLiteral("999"));
    // Clearing empties the global as well; left filled, it would narrow the lists of later tests.
    // The documents come back with the next apply().
    logic.clearKindFilter();
    EXPECT_FALSE(logic.kindFilterActive());
    EXPECT_TRUE(ObjectKindFilter.isEmpty());
    logic.apply();
    EXPECT_EQ(logic.documents().recordCount(), 3);
}

TEST_F(CopyItemsTest, TheKindButtonAsksTheShellsKindPicker)
{
    makeSources();
    positionOwner(QStringLiteral("OB_ACT"), 602);
    TForm_meropr_copy f(1);
    // Without an installed picker the button answers with a notice and leaves the box unticked.
    f.Button3->click(); // no kind picker installed
    EXPECT_EQ(spravki(), QStringList{notAvailableText(pickers::kKindPickerName)});
    EXPECT_FALSE(f.CheckBox1->isChecked());
    int asked = 0;
    pickers::setKindPicker([&](QWidget* parent) {
        ++asked;
        EXPECT_EQ(parent, &f);
        ObjectKindFilter = ObjectKinds{172};
        return true;
    });
    f.Button3->click();
    // The picker refers to the locals asked and f, so it is removed before they go out of scope.
    pickers::setKindPicker({});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f.CheckBox1->isChecked());
}

TEST_F(CopyItemsTest, CopyWindowLooksFinished)
{
    makeSources();
    addPrescription(801, QVariant(), kMall, 1, QDate(2030, 6, 1), {}, QDate::currentDate(), 21);
    positionOwner(QStringLiteral("OB_PREDP"), 801);
    TForm_meropr_copy f(0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Скопировать нарушения"));
    f.ComboBox1->setCurrentIndex(1);
    // The handlers are called directly here and below, so the steps run in a known order without
    // waiting for the event loop.
    f.ComboBox1Change();
    ASSERT_TRUE(f.logic().documents().locate(QStringLiteral("UNI"), 601));
    f.N4Click();
    EXPECT_EQ(f.logic().selection().recordCount(), 3);
    // The name field keeps upper case and filters after the pause.
    f.Edit2->setText(QStringLiteral("торг"));
    f.Edit2Change();
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("ТОРГ"));
    // Stands in for the end of the pause. Of acts 11, 12 and 14 two are left, the mall's 11 and
    // 14.
    f.Timer1Timer();
    EXPECT_EQ(f.logic().documents().recordCount(), 2);
    f.show();
    f.resize(1180, 820);
    // Lets the resized window lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(ui::saveScreenshot(&f, env_->root() + QStringLiteral("/kestor_copy_items.png")));
    f.BitBtn1Click();
    // The selection made before the name filter is still in force: three items less the blank one
    // are copied into a prescription that had none.
    EXPECT_EQ(count("select count(*) from AGS_WORK where PREDP=801"), 2);
    f.close();
}
