// The prescriptions window: prescriptions numbered with their place among
// the inspection's prescriptions, their items, the control result and its
// percentage, the exit checks, the offer of the control inspection,
// deletion, printing and the window itself.
#include "documents/datamodule3.h"
#include "documents/print.h"
#include "inspections/actsshared.h"
#include "inspections/prescriptions.h"
#include "inspections/prescriptionsform.h"
#include "inspections/violations.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/inspections/acts_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace acttest;
using inspections::PrescriptionsLogic;

namespace {

// Drives the logic behind the prescriptions window, and finally the window itself, against a
// database filled by the fixture. A typical test stores an inspection with its prescriptions and
// items, calls open() to load them, acts as the user would and compares both the current row and
// what a select returns. Entering a value takes two steps: set() stores it, then the test calls
// the handler that reacts to leaving the entry. Replies to questions are queued with answer()
// before the step that asks, and the messages shown pile up in questions() and spravki() until
// messages().said is cleared.
class Prescriptions : public DocumentsTest {
protected:
    // The order matters: the inspection becomes current and Global.Tag names the place the window
    // is opened from before the logic is built and RANGE_ZAP() loads the rows. The tests use 5 as
    // the usual context, 10 for the object card and 6 for a control inspection.
    std::unique_ptr<PrescriptionsLogic> open(int inspection, int context = 5, int raion = kOwn)
    {
        openInspection(inspection, raion);
        Global.Tag = context;
        auto logic = std::make_unique<PrescriptionsLogic>(dm());
        logic->RANGE_ZAP();
        return logic;
    }
    // The column name is joined into the SQL because a name cannot be bound as a parameter, so
    // pass only literals here. A missing row and an empty column both come back as null, which the
    // deletion tests use to see that a row is gone.
    QVariant column(int uni, const char* name, int raion = kOwn)
    {
        return value(QStringLiteral("select ") + QString::fromLatin1(name) +
                         QStringLiteral(" from OB_PREDP where ID_RAION=:R and UNI=:U"),
                     {{QStringLiteral("R"), raion}, {QStringLiteral("U"), uni}});
    }
    // Keeps an empty figure apart from zero. A plain toInt() would turn null into 0, and "not
    // recounted" would look like "nothing outstanding".
    std::optional<int> figure(int uni, const char* name, int raion = kOwn)
    {
        const QVariant v = column(uni, name, raion);
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    }
    // Counts in kOwn only, so it cannot be used for a prescription of another department.
    qint64 measuresOf(int uni)
    {
        return count(QStringLiteral("select count(*) from AGS_WORK where ID_RAION=:R and PREDP=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    }
    // Sets fields of the current prescription and stores them.
    void set(PrescriptionsLogic& l, const QVariantMap& values)
    {
        // All values go into one edit and one post, so fields that depend on each other are stored
        // together. The map hands them over in key order, not in the order written at the call.
        db::Dataset& p = l.prescriptions();
        p.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            p.field(it.key()) = it.value();
        p.post();
    }
};

// ---------------------------------------------------------------- numbering

TEST_F(Prescriptions, ThePrintedNumberIsTheOrderNumberTheSupervisionAndThePlace)
{
    // The middle part is not the supervision code as stored: 2 is printed as 3 and 3 as 4, while 1
    // stays 1.
    EXPECT_EQ(PrescriptionsLogic::blankNumber(12, 2, 2), QStringLiteral("12/3/2"));
    EXPECT_EQ(PrescriptionsLogic::blankNumber(7, 3, 1), QStringLiteral("7/4/1"));
    EXPECT_EQ(PrescriptionsLogic::blankNumber(5, 1, 3), QStringLiteral("5/1/3"));
    // Supervision 0 has no printed form, so the whole number is empty. A missing order number, in
    // the next check, empties only its own part and keeps the slashes.
    EXPECT_EQ(PrescriptionsLogic::blankNumber(5, 0, 1), QString());
    EXPECT_EQ(PrescriptionsLogic::blankNumber(QVariant(), 1, 1), QStringLiteral("/1/1"));
}

TEST_F(Prescriptions, ANewPrescriptionIsNumberedWithItsPlaceAmongTheInspections)
{
    struct Case {
        int typNadzor;
        int order;
        int existing; // prescriptions the inspection already has
        QString expected;
    };
    // The place is one more than the prescriptions already there: order 12 with one existing
    // prescription gives place 2, hence 12/3/2.
    const Case cases[] = {
        {2, 12, 1, QStringLiteral("12/3/2")},
        {3, 7, 0, QStringLiteral("7/4/1")},
        {1, 15, 2, QStringLiteral("15/1/3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        InspectionSpec s;
        s.typNadzor = c.typNadzor;
        s.nom = c.order;
        const int insp = addInspection(s);
        // Counting from 1 gives the existing rows the places 1 to c.existing, as if the window had
        // numbered them itself.
        for (int i = 1; i <= c.existing; ++i)
            addPrescription(insp, {{QStringLiteral("TYP_NADZOR"), c.typNadzor},
                                   {QStringLiteral("KOL_M"), 0},
                                   {QStringLiteral("BLANC_NOM"), PrescriptionsLogic::blankNumber(c.order, c.typNadzor, i)}});
        auto logic = open(insp);
        logic->NEW_ZAP();
        EXPECT_EQ(logic->prescriptions().field("BLANC_NOM").asString(), c.expected);
        // The number is read from the table too, before anything else is posted: NEW_ZAP() has to
        // store the new row and not just show it.
        EXPECT_EQ(column(logic->prescriptions().field("UNI").asInt(), "BLANC_NOM").toString(), c.expected);
        set(*logic, {{"KOL_M", 0}, {"DAT_VIEP", QDate(2014, 9, 1)}});
        // The next round builds another logic on the same data module, so this one is closed
        // first.
        logic->closeWindow();
    }
}

// Places 1, 2 and 3 are given and the second is deleted. Two rows remain, so counting them and
// adding one would give 3 again, which the last prescription still carries; the expected place is
// 4.
TEST_F(Prescriptions, APlaceFreedByADeletionIsNotGivenTwice)
{
    const int insp = addInspection({});
    auto logic = open(insp);
    QList<int> made;
    for (int i = 0; i < 3; ++i) {
        logic->NEW_ZAP();
        made << logic->prescriptions().field("UNI").asInt();
        set(*logic, {{"KOL_M", 0}, {"DAT_VIEP", QDate(2014, 9, 1)}});
    }
    EXPECT_EQ(column(made[2], "BLANC_NOM").toString(), QStringLiteral("15/1/3"));
    ASSERT_TRUE(logic->prescriptions().locate("UNI", made[1]));
    answer({true});
    // A successful deletion also returns false as long as the inspection has prescriptions left;
    // true means the last one is gone. The result alone therefore does not tell a deletion from a
    // refusal.
    EXPECT_FALSE(logic->deleteCurrent());
    logic->NEW_ZAP();
    EXPECT_EQ(logic->prescriptions().field("BLANC_NOM").asString(), QStringLiteral("15/1/4"));
    // Another inspection counts its own.
    EXPECT_EQ(logic->nextPlace(kOwn, insp + 1000), 1);
}

TEST_F(Prescriptions, ANewPrescriptionIsDatedWithTheStartOfTheInspection)
{
    InspectionSpec s;
    s.datBeg = QDate(2014, 3, 3);
    // Values unlike the fixture's usual ones show that the type and the part of the object are
    // copied from this inspection.
    s.tipP = 24;
    s.podObj = QStringLiteral("СПОРТЗАЛ");
    const int insp = addInspection(s);
    auto logic = open(insp);
    logic->NEW_ZAP();
    const int uni = logic->prescriptions().field("UNI").asInt();
    EXPECT_EQ(column(uni, "DAT").toDate(), QDate(2014, 3, 3));
    EXPECT_EQ(column(uni, "NOM_GOD").toInt(), 2014);
    EXPECT_EQ(column(uni, "NOM").toInt(), 1);
    EXPECT_EQ(column(uni, "VID").toInt(), 22);
    EXPECT_EQ(column(uni, "TIP_O").toInt(), 24);
    EXPECT_EQ(column(uni, "COD_IDENT_OBJCT").toString(), kSchool);
    EXPECT_EQ(column(uni, "POD_OBJ").toString(), QStringLiteral("СПОРТЗАЛ"));
    EXPECT_EQ(column(uni, "FAM").toString(), kInspector);
    EXPECT_EQ(column(uni, "UNI_PROVERKA").toInt(), insp);
    // The due date and the number of items start as null, not as zero. The item count relies on
    // this: an empty one is filled from the items later, as the copying test shows.
    EXPECT_TRUE(column(uni, "DAT_VIEP").isNull());
    EXPECT_TRUE(column(uni, "KOL_M").isNull());

    // Without a start date: today.
    InspectionSpec later;
    // A default QDate is invalid and stands for an inspection with no start date.
    later.datBeg = QDate();
    const int insp2 = addInspection(later);
    set(*logic, {{"KOL_M", 0}, {"DAT_VIEP", QDate(2014, 9, 1)}});
    logic->closeWindow();
    auto second = open(insp2);
    second->NEW_ZAP();
    EXPECT_EQ(second->prescriptions().field("DAT").asDate(), QDate::currentDate());
    EXPECT_EQ(second->prescriptions().field("NOM_GOD").asInt(), QDate::currentDate().year());
}

// ---------------------------------------------------------------- items

TEST_F(Prescriptions, TheActsItemsAreCopiedAndCounted)
{
    const int insp = addInspection({});
    // The act is inserted by hand, with a number from the fixture's own counter so that it cannot
    // clash with rows the helpers add.
    const int act = [&] {
        const int a = ++nextUni_;
        exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, DAT, KOL_M) "
                            "values (:R, :U, :P, :C, 1, :D, 3)"),
             {{"R", kOwn}, {"U", a}, {"P", insp}, {"C", kSchool}, {"D", QDate(2014, 5, 12)}});
        return a;
    }();
    addActItems(act, 3);
    // The count is left empty on purpose, so that formItems() has something to fill in.
    const int predp = addPrescription(insp, {{"KOL_M", QVariant()}});
    auto logic = open(insp);
    // The items editor's "Скопировать из акта", confirmed.
    editorRuns = [&] {
        // This runs in place of the user's work while formItems() has the items editor open. The
        // editor is given Global.Tag as it is at that moment, which is the value formItems() has
        // set for it.
        inspections::ViolationEditor editor(dm(), Global.Tag);
        editor.create();
        answer({true});
        editor.copyFromAct();
        editor.close();
    };
    logic->formItems();
    // The tag is 30 while the editor runs and must be back at 5 afterwards, since it tells the
    // code which context it works in.
    EXPECT_EQ(editorTags, QList<int>{30});
    EXPECT_EQ(Global.Tag, 5);
    EXPECT_EQ(measuresOf(predp), 3);
    EXPECT_EQ(column(predp, "KOL_M").toInt(), 3); // an empty count is taken from the items
    EXPECT_EQ(logic->items().recordCount(), 3);
    EXPECT_EQ(value(QStringLiteral("select SROK_VIP from AGS_WORK where PREDP=:P and NUM_PP=1"), {{"P", predp}}).toDate(),
              QDate(2014, 9, 1));
}

// ---------------------------------------------------------------- control figures

TEST_F(Prescriptions, TheControlDateRecountsTheOutstandingItems)
{
    // kolM is the count written in the prescription, while items and done say how many item rows
    // are stored and how many of them carry a completion date. The two sides may disagree.
    struct Case {
        QDate control;
        int raion;
        int kolM;
        int items, done;
        std::optional<int> expectedNv, expectedProz;
    };
    // In the first case 4 items are written and 2 are outstanding, so (4 - 2) * 100 / 4 gives 50
    // percent. In the fourth, 2 written less 4 done would be -2; it is held at 0, which makes 100
    // percent.
    const Case cases[] = {
        {QDate(2014, 6, 10), kOwn, 4, 4, 2, 2, 50},
        {QDate(2013, 12, 20), kOwn, 4, 4, 2, std::nullopt, std::nullopt},    // before 2014: not recounted
        {QDate(2014, 6, 10), kNeighbour, 4, 4, 2, std::nullopt, std::nullopt}, // another department's
        {QDate(2014, 6, 10), kOwn, 2, 4, 4, 0, 100},                           // more done than written: not below 0
        {QDate(2014, 6, 10), kOwn, 0, 0, 0, 0, std::nullopt},                  // nothing written: no percentage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.raion) + " " +
                     std::to_string(c.items));
        InspectionSpec s;
        s.raion = c.raion;
        const int insp = addInspection(s);
        const int predp = addPrescription(insp, {{"ID_RAION", c.raion}, {"KOL_M", c.kolM}});
        addMeasures(predp, c.items, c.done, QDate(2014, 6, 1), c.raion);
        auto logic = open(insp, 5, c.raion);
        // Without a loaded prescription the empty figures expected in some cases would prove
        // nothing, so the test stops here.
        ASSERT_FALSE(logic->prescriptions().isEmpty());
        set(*logic, {{"DAT_K_P", c.control}});
        // set() has only stored the date; the recount is the work of this handler.
        logic->controlDateLeft();
        EXPECT_EQ(figure(predp, "KOL_NV", c.raion), c.expectedNv);
        EXPECT_EQ(figure(predp, "PROZ", c.raion), c.expectedProz);
        logic->closeWindow();
    }
    // Messages are not cleared between the rounds, so this covers every case at once: the recount
    // never asks the user.
    EXPECT_EQ(questions(), QStringList());
}

TEST_F(Prescriptions, ThePercentageIsGuardedAgainstEmptyAndContradictoryCounts)
{
    using inspections::percentDone;
    // The arguments are the items written and the items outstanding: (5 - 3) * 100 / 5 is 40.
    EXPECT_EQ(percentDone(5, 3), 40);
    EXPECT_EQ(percentDone(4, 2), 50);
    EXPECT_EQ(percentDone(3, 0), 100);
    EXPECT_EQ(percentDone(3, 3), 0);
    EXPECT_EQ(percentDone(3, 1), 66); // whole percent, rounded down
    // A total of 0 cannot be divided by. The contradictory pairs below would leave the range of 0
    // to 100: 2 written with 3 outstanding would come to -50, and 5 with -1 to 120. They give no
    // value, as do missing counts.
    EXPECT_EQ(percentDone(0, 0), std::nullopt);
    EXPECT_EQ(percentDone(0, 1), std::nullopt);
    EXPECT_EQ(percentDone(2, 3), std::nullopt);
    EXPECT_EQ(percentDone(5, -1), std::nullopt);
    EXPECT_EQ(percentDone(std::nullopt, 1), std::nullopt);
    EXPECT_EQ(percentDone(5, std::nullopt), std::nullopt);
}

TEST_F(Prescriptions, CountsOutOfOrderAreCorrectedOnEntry)
{
    const int insp = addInspection({});
    addPrescription(insp, {{"KOL_M", 5}, {"DAT_K_P", QDate(2014, 6, 10)}});
    auto logic = open(insp);

    set(*logic, {{"KOL_NV", 3}});
    logic->kolNvLeft();
    EXPECT_EQ(logic->prescriptions().field("PROZ").asInt(), 40);

    set(*logic, {{"KOL_NV", 6}});
    // 6 outstanding of 5 written cannot be, so the figure just entered is cleared, and the
    // percentage with it.
    logic->kolNvLeft();
    EXPECT_TRUE(logic->prescriptions().field("KOL_NV").isNull());
    EXPECT_TRUE(logic->prescriptions().field("PROZ").isNull());

    set(*logic, {{"KOL_NV", 3}});
    logic->kolNvLeft();
    set(*logic, {{"KOL_M", 2}});
    // The written count is corrected the other way: 2 is below the 3 outstanding, so it is raised
    // to 3 rather than cleared. All 3 are then outstanding, which makes 0 percent.
    logic->kolMLeft();
    EXPECT_EQ(logic->prescriptions().field("KOL_M").asInt(), 3);
    EXPECT_EQ(logic->prescriptions().field("PROZ").asInt(), 0);

    // Nothing written and nothing outstanding: no percentage, no division.
    set(*logic, {{"KOL_M", 0}, {"KOL_NV", 0}});
    // Each of the three ways to the percentage is tried with a total of zero.
    logic->kolNvLeft();
    logic->kolMLeft();
    logic->RecalcPercent();
    EXPECT_TRUE(logic->prescriptions().field("PROZ").isNull());

    const QString outOfOrder = inspections::kCountsOutOfOrder;
    // One message is for the 6 and one for the 2. The pair of zeros is not out of order and adds
    // none.
    EXPECT_EQ(spravki(), QStringList({outOfOrder, outOfOrder}));
    const int uni = logic->prescriptions().field("UNI").asInt();
    EXPECT_TRUE(column(uni, "PROZ").isNull()); // stored at once
}

TEST_F(Prescriptions, MarkingItemsDoneUsesTheControlDateForTheOpenOnes)
{
    const int insp = addInspection({});
    const int predp = addPrescription(insp, {{"KOL_M", 5}});
    addMeasures(predp, 5, 2, QDate(2014, 6, 1));
    auto logic = open(insp);

    // The argument true means all open items, false only the current one. With no control date
    // there is nothing to write into them, so the call ends with a message.
    logic->markItemsDone(true);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Дата контрольной проверки не введена!")});

    set(*logic, {{"DAT_K_P", QDate(2014, 6, 10)}});
    logic->markItemsDone(true);
    // 5 items less the 2 already done leave 3 to receive the control date.
    EXPECT_EQ(count(QStringLiteral("select count(*) from AGS_WORK where PREDP=:P and DATE_VIP=:D"),
                    {{"P", predp}, {"D", QDate(2014, 6, 10)}}),
              3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from AGS_WORK where PREDP=:P and DATE_VIP=:D"),
                    {{"P", predp}, {"D", QDate(2014, 6, 1)}}),
              2); // the dates already set stay
    // Marking recounts the prescription as well: none of the 5 is outstanding, so the percentage
    // is 100.
    EXPECT_EQ(column(predp, "KOL_NV").toInt(), 0);
    EXPECT_EQ(column(predp, "PROZ").toInt(), 100);
}

TEST_F(Prescriptions, MarkingTheCurrentItemRecountsTheRest)
{
    const int insp = addInspection({});
    const int predp = addPrescription(insp, {{"KOL_M", 4}, {"DAT_K_P", QDate(2014, 6, 10)}});
    addMeasures(predp, 4, 0);
    auto logic = open(insp);
    // One of 4 items is marked, so 3 stay outstanding and (4 - 3) * 100 / 4 gives 25.
    logic->markItemsDone(false);
    EXPECT_EQ(column(predp, "KOL_NV").toInt(), 3);
    EXPECT_EQ(column(predp, "PROZ").toInt(), 25);

    // With no items there is nothing to mark.
    exec(QStringLiteral("delete from AGS_WORK where PREDP=:P"), {{"P", predp}});
    // The delete went straight to the table, so the loaded items have to be read again before the
    // logic can see that there are none.
    logic->syncItems(true);
    logic->markItemsDone(false);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нет данных для обновления.")});
}

// ---------------------------------------------------------------- leaving

TEST_F(Prescriptions, ExitIsRefusedThreeTimesThenAsked)
{
    const int insp = addInspection({});
    // 3 items are written but 4 are stored, and this mismatch is the remark that holds the window
    // open.
    const int predp = addPrescription(insp, {{"KOL_M", 3}});
    addMeasures(predp, 4);
    auto logic = open(insp);
    const QString remarks = QStringLiteral("Список замечаний: количество выписанных пунктов не совпадает с "
                                           "количеством предложенных мероприятий");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(logic->exitClicked());
    EXPECT_EQ(spravki(), QStringList(3, remarks + QStringLiteral(". Откорректируйте результаты контроля предписания!")));
    // From the fourth try on the remark becomes a question. "No" keeps the window open and does
    // not start the three refusals again: the next try asks at once, and "yes" lets the user out.
    answer({false, true});
    EXPECT_FALSE(logic->exitClicked());
    EXPECT_TRUE(logic->exitClicked());
    EXPECT_EQ(questions(), QStringList(2, remarks + QStringLiteral(". Выйти?")));
}

TEST_F(Prescriptions, TheControlResultIsCheckedAgainstTheItems)
{
    const int insp = addInspection({});
    const int predp = addPrescription(insp, {{"KOL_M", 4}, {"DAT_K_P", QDate(2014, 6, 10)}});
    addMeasures(predp, 4, 1);
    auto logic = open(insp);
    // The control date is there but the outstanding count is not, and 3 of the 4 items have no
    // completion date. Both remarks come in one message. Entering 3 settles both, so the second
    // call passes.
    EXPECT_FALSE(logic->ValidateControlResult());
    EXPECT_EQ(spravki(),
              QStringList{QStringLiteral(
                  "Список замечаний: введена дата контрольной проверки, но не введено кол-во неисполненных пунктов; "
                  "количество неисполненных пунктов не совпадает с количеством мероприятий с невведенной датой "
                  "выполнения. Откорректируйте результаты контроля предписания!")});
    set(*logic, {{"KOL_NV", 3}});
    EXPECT_TRUE(logic->ValidateControlResult());
}

TEST_F(Prescriptions, LeavingWithAFutureDueDateOffersTheControlInspectionOnce)
{
    // The due date is counted from today because the offer depends on the current date; a fixed
    // one would stop being in the future.
    const QDate due = QDate::currentDate().addDays(10);
    InspectionSpec s;
    s.podObj = QStringLiteral("КОРПУС 2");
    const int insp = addInspection(s);
    // Written by another inspector: the new inspection's head is who leaves the window.
    const int predp = addPrescription(insp, {{"KOL_M", 0},
                                             {"DAT_VIEP", due},
                                             {"POD_OBJ", QStringLiteral("КОРПУС 2")},
                                             {"FAM", QStringLiteral("Шевченко О.И.")}});
    auto logic = open(insp);
    answer({true});
    EXPECT_TRUE(logic->exitClicked());
    EXPECT_EQ(questions(), QStringList{inspections::kOfferControl});

    const QVariantMap p{{"R", kOwn}, {"P", predp}};
    ASSERT_EQ(count(QStringLiteral("select count(*) from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p), 1);
    EXPECT_EQ(value(QStringLiteral("select TIP_P from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p).toInt(), 2);
    // The control inspection is planned for the day after the due date, and its year is taken from
    // that day: a prescription due on 31 December is controlled in the next year.
    EXPECT_EQ(value(QStringLiteral("select DAT_P from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p).toDate(),
              due.addDays(1));
    EXPECT_EQ(value(QStringLiteral("select NOM_GOD from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p).toInt(),
              due.addDays(1).year());
    EXPECT_EQ(value(QStringLiteral("select COD_IDENT from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p).toString(),
              kSchool);
    EXPECT_EQ(value(QStringLiteral("select POD_OBJ from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p).toString(),
              QStringLiteral("КОРПУС 2"));
    EXPECT_EQ(value(QStringLiteral("select FAM from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p).toString(),
              kInspector);
    // The inspection is only planned, so its start date and number stay empty.
    EXPECT_TRUE(value(QStringLiteral("select DAT_BEG from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p).isNull());
    EXPECT_TRUE(value(QStringLiteral("select NOM from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), p).isNull());
    // The inspection also needs a row that ties it to its object; the join shows that it was
    // stored under the new inspection's number.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT L join PROV_OB B on "
                                   "L.ID_RAION=B.ID_RAION and L.UNI_PROVERKA=B.UNI where B.UNI_PREDP=:P and "
                                   "L.COD_IDENT=:C"),
                    {{"P", predp}, {"C", kSchool}}),
              1);
    // The inspection card stays on its own inspection.
    EXPECT_EQ(dm().ds("PROV_OBS").field("UNI").asInt(), insp);

    // Leaving again: already controlled, nothing asked.
    EXPECT_TRUE(logic->exitClicked());
    // The count is still 1, so the second exit asked nothing: the stored inspection already names
    // this prescription.
    EXPECT_EQ(questions().size(), 1);

    // A prescription that cannot be deleted while its control inspection exists.
    answer({true});
    EXPECT_FALSE(logic->deleteCurrent());
    EXPECT_EQ(spravki(), QStringList{inspections::kControlledByInspection});
    // deleteCurrent() returns false for a refusal and also for a deletion that leaves other rows,
    // so the row itself is looked up.
    EXPECT_EQ(column(predp, "UNI").toInt(), predp);
}

TEST_F(Prescriptions, TheControlInspectionIsOfferedOnlyWhenItApplies)
{
    struct Case {
        const char* what;
        QDate due;
        int context;
        QString objectOfPrescription;
        bool offered;
    };
    const QDate today = QDate::currentDate();
    // The offer needs a due date later than today, so today itself does not count, and a context
    // other than the object card.
    const Case cases[] = {
        {"due today", today, 5, kSchool2, false},
        {"overdue", today.addDays(-3), 5, kSchool2, false},
        {"from the object card", today.addDays(5), 10, kSchool2, false},
        {"for another object", today.addDays(5), 5, kSchool2, true},
        {"for the whole order", today.addDays(5), 5, QStringLiteral("0"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int insp = addInspection({});
        const int predp = addPrescription(
            insp, {{"KOL_M", 0}, {"DAT_VIEP", c.due}, {"COD_IDENT_OBJCT", c.objectOfPrescription}});
        auto logic = open(insp, c.context);
        // Messages of the round before would otherwise be counted in this one.
        messages().said.clear();
        answer({true});
        const std::optional<int> planned = logic->OfferControlInspection();
        EXPECT_EQ(planned.has_value(), c.offered);
        EXPECT_EQ(questions().size(), c.offered ? 1 : 0);
        if (planned) {
            // A code shorter than four characters, such as "0", names no single object. The
            // control inspection then takes the object of the inspection the prescription belongs
            // to.
            const QString expected = c.objectOfPrescription.size() >= 4 ? c.objectOfPrescription : kSchool;
            EXPECT_EQ(value(QStringLiteral("select COD_IDENT from PROV_OB where ID_RAION=:R and UNI=:U"),
                            {{"R", kOwn}, {"U", *planned}})
                          .toString(),
                      expected);
        }
        // In rounds without an offer the queued reply is not used up, and it would answer a
        // question of the next round.
        messages().answers.clear();
        logic->closeWindow();
        (void)predp;
    }
}

TEST_F(Prescriptions, AControlInspectionShowsItsPrescription)
{
    const int insp = addInspection({});
    const int predp = addPrescription(insp, {{"KOL_M", 0}});
    // A second prescription of the same inspection must not appear: the control inspection shows
    // only the one its UNI_PREDP names.
    addPrescription(insp, {{"KOL_M", 0}});
    InspectionSpec control;
    control.tipP = 2;
    const int ctl = addInspection(control);
    exec(QStringLiteral("update PROV_OB set UNI_PREDP=:P where ID_RAION=:R and UNI=:U"),
         {{"P", predp}, {"R", kOwn}, {"U", ctl}});
    auto logic = open(ctl, 6);
    ASSERT_EQ(logic->prescriptions().recordCount(), 1);
    EXPECT_EQ(logic->prescriptions().field("UNI").asInt(), predp);
}

// ---------------------------------------------------------------- deletion

TEST_F(Prescriptions, DeletingAPrescriptionTakesItsItemsAlong)
{
    const int insp = addInspection({});
    const int first = addPrescription(insp, {{"KOL_M", 2}});
    const int second = addPrescription(insp, {{"KOL_M", 3}});
    addMeasures(first, 2);
    addMeasures(second, 3);
    auto logic = open(insp);
    // deleteCurrent() works on the current row, so the second prescription is selected first. The
    // first and its items must be left alone.
    ASSERT_TRUE(logic->prescriptions().locate("UNI", second));
    answer({true});
    EXPECT_FALSE(logic->deleteCurrent());
    EXPECT_EQ(measuresOf(second), 0);
    EXPECT_EQ(measuresOf(first), 2);
    EXPECT_TRUE(column(second, "UNI").isNull());
    EXPECT_EQ(logic->items().recordCount(), 2); // the remaining prescription's items
    answer({true});
    EXPECT_TRUE(logic->deleteCurrent()); // none left
    EXPECT_EQ(measuresOf(first), 0);
}

// ---------------------------------------------------------------- printing and the window

TEST_F(Prescriptions, APrescriptionThatCannotBeDeletedKeepsItsItems)
{
    const int insp = addInspection({});
    const int predp = addPrescription(insp, {{"KOL_M", 2}});
    addMeasures(predp, 2);
    execRaw(QStringLiteral("create exception E_TEST_KEEP 'Предписание защищено'"));
    // The trigger makes the database itself refuse the delete, after the user has agreed. The
    // removal of the items must then be undone too, or the prescription would stay behind without
    // them.
    execRaw(QStringLiteral("create trigger TEST_OB_PREDP_KEEP for OB_PREDP before delete as begin "
                           "exception E_TEST_KEEP; end"));
    auto logic = open(insp);
    answer({true});
    EXPECT_THROW(logic->deleteCurrent(), db::Error);
    EXPECT_EQ(measuresOf(predp), 2); // rolled back together with the prescription
    EXPECT_EQ(column(predp, "UNI").toInt(), predp);
    EXPECT_EQ(logic->prescriptions().recordCount(), 1);
    // The next edit is stored at once through the prescription's own update statements.
    set(*logic, {{"KOL_NV", 1}});
    // No transaction may be left open after the failed deletion; otherwise later edits would wait
    // in it instead of being stored at once.
    EXPECT_FALSE(dm().IBTransaction2.active());
    EXPECT_EQ(column(predp, "KOL_NV").toInt(), 1);
}

TEST_F(Prescriptions, PrintingAsksForTheBlankOfItsSupervision)
{
    TDataModule3 dm3(dm());
    Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
    QStringList kinds;
    // The hook takes the place of filling the form: it notes which blank was asked for and with
    // which dataset, and its true is what print() reports as Filled.
    documents::setFillHook([&](const QString&, bool, const QString&, db::DataSource* source, const QString& base,
                               const QString& form) {
        kinds << Global.blanc_type_doc + QLatin1Char('/') + base + QLatin1Char('/') + form + QLatin1Char('/') +
                     source->dataset()->objectName();
        return true;
    });
    for (int typ : {1, 2, 3}) {
        InspectionSpec s;
        s.typNadzor = typ;
        const int insp = addInspection(s);
        addPrescription(insp, {{"KOL_M", 0}, {"TYP_NADZOR", typ}});
        auto logic = open(insp);
        EXPECT_EQ(logic->print(0), documents::PrintResult::Filled);
        logic->closeWindow();
    }
    // The hook holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    documents::setFillHook({});
    // Only the document type changes with the supervision (1, 2, 3); base, form and dataset are
    // the same for all three.
    EXPECT_EQ(kinds, QStringList({"predp/predp/TPREDP_FORM/OB_PREDP", "predp_go/predp/TPREDP_FORM/OB_PREDP",
                                  "predp_chs/predp/TPREDP_FORM/OB_PREDP"}));
}

TEST_F(Prescriptions, TheWindowOverDemoData)
{
    InspectionSpec s;
    s.nom = 12;
    const int insp = addInspection(s);
    const int predp = addPrescription(insp, {{"KOL_M", 4},
                                             {"BLANC_NOM", QStringLiteral("12/1/1")},
                                             {"DAT_K_P", QDate(2014, 9, 2)},
                                             {"KOL_NV", 2},
                                             {"PROZ", 50},
                                             {"PRIM", QStringLiteral("Директор МБОУ СОШ № 47 Кравченко Е.М.")}});
    addMeasures(predp, 4, 2, QDate(2014, 8, 20));
    addPrescription(insp, {{"KOL_M", 0}, {"BLANC_NOM", QStringLiteral("12/1/2")}});
    openInspection(insp);
    Global.Tag = 5;
    Global.typ_nadzor = 1;
    {
        // The inner block destroys this window before the second one is built on the same data
        // module. Global.Tag and the supervision are set beforehand, because the window's title
        // and buttons depend on them.
        TPREDP_form form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Предписания ГПН"));
        // Moving to the prescription is enough: the item grid and the percentage entry are bound
        // to the current row and follow it.
        ASSERT_TRUE(dm().ds("OB_PREDP").locate("UNI", predp));
        EXPECT_EQ(form.DBGrid2->model()->rowCount(), 4);
        EXPECT_EQ(form.DBEditPROZ->text(), QStringLiteral("50"));
        EXPECT_TRUE(form.BitBtnNew->isEnabled());
        EXPECT_TRUE(ui::saveScreenshot(&form, env_->root() + QStringLiteral("/kestor_prescriptions_window.png")));
        form.done(QDialog::Rejected);
        // Closing the window also closes its dataset, so the next window loads its rows anew.
        EXPECT_FALSE(dm().ds("OB_PREDP").isOpen());
    }
    // From the object card: no new prescriptions.
    Global.Tag = 10;
    TPREDP_form fromCard;
    EXPECT_FALSE(fromCard.BitBtnNew->isEnabled());
    // Both prescriptions are still listed from the object card; only adding a new one is barred.
    EXPECT_EQ(dm().ds("OB_PREDP").recordCount(), 2);
}

} // namespace
