// The journal of administrative practice: its statement's filters, the
// filter menus, the number search, the colours and their deadline, the
// total, the repeat offences and the correction rights.
#include "adminpractice/admcase.h"
#include "adminpractice/admjournal.h"
#include "adminpractice/admjournalprint.h"
#include "platform/office/docx.h"
#include "platform/office/package.h"
#include "adminpractice/finedeadline.h"
#include "documents/check_digits.h"
#include "documents/fill.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/adminpractice/case_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace adminpractice;
using namespace acttest;

namespace {

// Checks the journal logic against a database and the documents it prints, and its date and colour
// rules as plain functions. A database test writes cases with add(), opens the logic through
// journal(), changes its public filters and calls apply(), which reloads the data module's
// Q_PROSM; rows() and rowOf() then read that dataset back. The logic, Q_PROSM and Global are
// shared state, so Global.tip_bd and the department lists have to be set before the load that
// depends on them. The printing tests extend the same fixture and read the written documents back
// cell by cell or as raw XML.
constexpr int kShort = 5; // a department with a short code of the same region
// Passed to the logic as its current day and to the clock of the colour rules, so no result
// depends on the day the tests run. The expected dates further down are worked out from it, so
// moving it means working them out again.
const QDate kToday(2014, 6, 18); // a Wednesday

class AdmJournal : public CaseTest {
protected:
    // Global outlives a single test, and several tests change tip_bd, Tag or who_rab, so the
    // starting values are written again here. The base fixture is set up first.
    void SetUp() override
    {
        CaseTest::SetUp();
        // The same prefix that number() puts into its identifiers; the two have to be changed
        // together.
        documents::setRegionPrefix(QStringLiteral("123"));
        // With 1 the journal shows the own department alone. Tests that need the neighbour's cases
        // set 3 and fill the subordinate_raion lists.
        Global.tip_bd = 1;
        Global.Tag = 0;
        Global.who_rab = kInspector;
    }
    void TearDown() override
    {
        // The logic was built on dm(), so it is destroyed before the base class takes its own
        // set-up down.
        logic_.reset();
        // The opener registered by the rights test captures a local list of that test by
        // reference. Left registered, it could be called after that list is gone.
        unregisterWindowOpener(QStringLiteral("TADM_DELO"));
        CaseTest::TearDown();
    }

    // A case with further columns written directly.
    int add(const CaseSpec& s, const QVariantMap& columns = {})
    {
        // The fixture writes the case first, and the further columns follow as an update of the
        // row it made; the returned key is what tests compare with UNI in the journal.
        const int uni = addCase(s);
        set(uni, s.raion, columns);
        return uni;
    }
    // Builds one update from the map, using each column name as its own placeholder. {DAT_ISP: d}
    // becomes "update OB_ADMPR set DAT_ISP=:DAT_ISP where ID_RAION=:R_ and UNI=:U_". Names go into
    // the text as they are and values are bound, so dates and Cyrillic strings need no quoting.
    void set(int uni, int raion, const QVariantMap& columns)
    {
        // Without columns the statement would have nothing between "set" and "where" and would not
        // parse.
        if (columns.isEmpty())
            return;
        QStringList parts;
        // The trailing underscore keeps the two key placeholders apart from the column
        // placeholders, which share this map; a column of the same name would overwrite the key.
        QVariantMap p{{QStringLiteral("R_"), raion}, {QStringLiteral("U_"), uni}};
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            parts << it.key() + QStringLiteral("=:") + it.key();
            p.insert(it.key(), it.value());
        }
        exec(QStringLiteral("update OB_ADMPR set ") + parts.join(QLatin1Char(',')) +
                 QStringLiteral(" where ID_RAION=:R_ and UNI=:U_"),
             p);
    }

    // Two articles of fire supervision.
    void articles()
    {
        // Matching on COD makes the statement repeatable: an article 901 that already exists is
        // overwritten instead of clashing with the new one.
        exec(QStringLiteral("update or insert into AGS_ST (COD, NAME, GPN) values (901, 'Статья А', 'Y') matching (COD)"));
        exec(QStringLiteral("update or insert into AGS_ST (COD, NAME, GPN) values (902, 'Статья Б', 'Y') matching (COD)"));
    }

    // Opens the journal as a caller with the given context would. The tag is written before
    // create(), which chooses the view by it: 0 is the ordinary journal, 1 the execution view.
    AdmJournalLogic& journal(int tag = 0)
    {
        Global.Tag = tag;
        logic_ = std::make_unique<AdmJournalLogic>(dm());
        // Both clocks are set before create(), because it derives its default period from them and
        // loads the list at once.
        logic_->today = kToday;
        logic_->now = QDateTime(kToday, QTime(10, 0));
        logic_->create();
        // Replaces the default period with the whole of 2014. These are plain fields, so the list
        // still holds what create() loaded until the test calls apply() or another method that
        // reloads.
        logic_->from = QDate(2014, 1, 1);
        logic_->to = QDate(2014, 12, 31);
        return *logic_;
    }
    QList<int> rows()
    {
        // Returns the keys of the loaded cases in ascending order, so a comparison says which
        // cases are listed and nothing about their order. Expected lists have to be written in
        // ascending UNI as well.
        QList<int> out;
        db::Dataset& j = dm().ds(QStringLiteral("Q_PROSM"));
        // valueAt() is read by row index up to fetchedCount(), so the whole result is fetched
        // first; otherwise a long list could be compared in part.
        j.fetchAll();
        for (int i = 0; i < j.fetchedCount(); ++i)
            out << j.valueAt(i, j.fieldIndex(QStringLiteral("UNI"))).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }
    // Finds the row index of a case among the rows fetched so far and fetches none itself. The
    // index holds until the next reload; a case that is not listed gives -1.
    int rowOf(int uni)
    {
        db::Dataset& j = dm().ds(QStringLiteral("Q_PROSM"));
        for (int i = 0; i < j.fetchedCount(); ++i)
            if (j.valueAt(i, j.fieldIndex(QStringLiteral("UNI"))).toInt() == uni)
                return i;
        return -1;
    }
    // Builds the payment identifier that the number search takes apart again. The department, case
    // number and year vary per test, while the prefix and the type stay at the values the fixture
    // works with.
    static QString number(int raion, int nom, int year, int typ = 1)
    {
        return docs::BuildPaymentIdentifier(QString::number(raion), QString::number(nom), QString::number(year), 1,
                                            typ, QStringLiteral("123"));
    }

    // Held by the fixture and not by the test body, so the reference returned by journal() stays
    // valid to the end of the test and TearDown() decides when the logic goes.
    std::unique_ptr<AdmJournalLogic> logic_;
};

// ---------------------------------------------------------------- the deadline

TEST(FineDeadline, TheVoluntaryDeadlineIsTheFirstWorkingDayAfterHandingOverPlusSeventyDays)
{
    struct Case {
        QDate handed;
        QDate deadline;
    };
    // Seventy days are ten whole weeks, so the deadline falls on the weekday of the first working
    // day. Handed over on Friday 4 April, the count starts on Monday 7 April and ends on Monday 16
    // June; Saturday 5 April leads to the same day.
    const Case cases[] = {
        {QDate(2014, 4, 2), QDate(2014, 4, 3).addDays(70)},  // Wednesday -> Thursday
        {QDate(2014, 4, 3), QDate(2014, 4, 4).addDays(70)},  // Thursday -> Friday
        {QDate(2014, 4, 4), QDate(2014, 4, 7).addDays(70)},  // Friday -> Monday
        {QDate(2014, 4, 5), QDate(2014, 4, 7).addDays(70)},  // Saturday -> Monday
    };
    for (const Case& c : cases)
        EXPECT_EQ(voluntaryDeadline(c.handed), c.deadline) << c.handed.toString().toStdString();
    // A case that was not handed over has no date to count from, and the result is an invalid date
    // rather than some default day.
    EXPECT_FALSE(voluntaryDeadline(QDate()).isValid());
}

TEST(FineDeadline, OverdueFromTheDayAfterAndNearInTheTenDaysUpToIt)
{
    FineDates d;
    // With the other dates left unset, the deferral alone decides the term.
    d.deferral = QDate(2014, 6, 20);
    struct Case {
        QDate today;
        FineTerm term;
    };
    // The due day itself still counts as near. Due on 20 June, the near days run from 11 to 20
    // June, ten in all; 10 June is one too early and 21 June is the first overdue day.
    const Case cases[] = {
        {QDate(2014, 6, 10), FineTerm::None},    {QDate(2014, 6, 11), FineTerm::Near},
        {QDate(2014, 6, 20), FineTerm::Near},    {QDate(2014, 6, 21), FineTerm::Overdue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fineTerm(d, c.today), c.term) << c.today.toString().toStdString();
    d.sum1 = true; // the deferred payment arrived
    EXPECT_EQ(fineTerm(d, QDate(2014, 6, 21)), FineTerm::None);
    // Instalments win over the deferral and need all three payments.
    d.instalments = QDate(2014, 6, 30);
    // Two of three payments are in and 1 July is the day after the instalment date. The deferral,
    // whose payment has arrived, would give None here, so Overdue shows that the instalments were
    // the ones judged.
    d.sum2 = true;
    EXPECT_EQ(fineTerm(d, QDate(2014, 7, 1)), FineTerm::Overdue);
    d.sum3 = true;
    EXPECT_EQ(fineTerm(d, QDate(2014, 7, 1)), FineTerm::None);
}

TEST(FineDeadline, TheLastHandingOverBeforeADayIsTheBoundaryOfTheDeadlines)
{
    // The deadline never moves back when the handing-over moves forward, so the two checks
    // together allow exactly one answer for a day. For Tuesday 17 June it is Sunday 6 April, whose
    // deadline is 16 June; Monday 7 April already gives 17 June. A full month takes in every
    // weekday, weekends included.
    for (QDate day(2014, 6, 1); day <= QDate(2014, 6, 30); day = day.addDays(1)) {
        const QDate last = lastHandedOverBefore(day);
        EXPECT_LT(voluntaryDeadline(last), day);
        EXPECT_GE(voluntaryDeadline(last.addDays(1)), day);
    }
}

// ---------------------------------------------------------------- the colours

TEST(JournalColours, EachRuleAtAndAroundItsBoundary)
{
    // The hour matters: at 10:00 a protocol dated 15 days ago lies more than 15 full days back,
    // counted from its midnight, and the table below expects such a row to be blue.
    const JournalClock clock = JournalClock::at(QDateTime(kToday, QTime(10, 0)));
    // A fine that is not decided by a court. The three starting points return a new object on
    // every call, so dates set in one block do not leak into the next.
    const auto fine = [] {
        CaseDates c;
        c.outcome = QStringLiteral("Штраф");
        c.kind = 9;
        return c;
    };
    const auto heldBack = [] {
        CaseDates c;
        c.outcome = QStringLiteral("Не рассмотренно");
        c.kind = 9;
        return c;
    };
    // Differs from heldBack in the kind alone; kind 10 is the one the table treats as a court
    // case, with green and maroon in place of blue.
    const auto court = [] {
        CaseDates c;
        c.outcome = QStringLiteral("Не рассмотренно");
        c.kind = 10;
        return c;
    };
    // By the seventy-day rule this is Monday 7 April 2014: the count starts on 8 April and ends on
    // 17 June, the day before kToday. One day later the deadline is kToday itself.
    const QDate handedRed = lastHandedOverBefore(kToday);
    // state is passed on as the last argument of rowLook() and switches on the colours of a case's
    // state; red and the light background are expected without it. look holds the light flag
    // first, then the text colour.
    struct Case {
        const char* name;
        CaseDates c;
        bool state;
        RowLook look;
    };
    std::vector<Case> cases;
    // Takes the case by value, so the entry keeps the dates as they are at the call, and the block
    // can go on changing its own copy for the next entry.
    const auto add = [&](const char* name, CaseDates c, bool state, RowLook look) {
        cases.push_back({name, std::move(c), state, look});
    };
    {
        CaseDates c = fine();
        c.fine.deferral = kToday.addDays(3);
        add("deferral three days ahead: light", c, false, {true, RowText::Black});
        c.fine.deferral = kToday;
        add("deferral today: light, not red", c, false, {true, RowText::Black});
        c.fine.deferral = kToday.addDays(-1);
        add("deferral yesterday: red", c, false, {false, RowText::Red});
        c.fine.deferral = kToday.addDays(10);
        add("deferral ten days ahead: plain", c, false, {false, RowText::Black});
        // The deferral goes back to yesterday, which alone gave red. The next two entries
        // therefore show that the cancelling executor, and after it kind 10, each suffice to take
        // the red away.
        c.fine.deferral = kToday.addDays(-1);
        c.executor = QStringLiteral("отмен.судом");
        add("cancelled fine: never red", c, false, {false, RowText::Black});
        c.executor.clear();
        c.kind = 10;
        add("decided by a court: not a fine in force", c, false, {false, RowText::Black});
    }
    {
        CaseDates c = fine();
        c.fine.handedOver = handedRed;
        add("handed over past the deadline: red", c, false, {false, RowText::Red});
        c.fine.handedOver = handedRed.addDays(1);
        add("handed over on the boundary: light", c, false, {true, RowText::Black});
        // The payment date is added while the handing-over still lies on the boundary, so the
        // light background of the entry before disappears because of the payment.
        c.fine.paid = kToday.addDays(-3);
        add("paid: plain", c, false, {false, RowText::Black});
        add("paid, state shown: grey", c, true, {false, RowText::Gray});
    }
    {
        CaseDates c = fine();
        c.fine.instalments = kToday.addDays(-1);
        c.fine.sum1 = c.fine.sum2 = true;
        add("instalments with a payment missing: red", c, false, {false, RowText::Red});
        c.fine.sum3 = true;
        add("instalments paid: plain", c, false, {false, RowText::Black});
    }
    {
        CaseDates c = heldBack();
        c.protocol = kToday.addDays(-16);
        add("protocol 16 days old, state shown: blue", c, true, {false, RowText::Blue});
        add("the same without the state: black", c, false, {false, RowText::Black});
        c.protocol = kToday.addDays(-15);
        add("protocol 15 days old at 10 o'clock: blue", c, true, {false, RowText::Blue});
        c.protocol = kToday.addDays(-14);
        add("protocol 14 days old: black", c, true, {false, RowText::Black});
        // The protocol date is removed so that the initiation date is the one that counts. It has
        // the longer limit: 29 days are still black and 31 are blue.
        c.protocol = {};
        c.initiated = kToday.addDays(-31);
        add("no protocol, initiated 31 days ago: blue", c, true, {false, RowText::Blue});
        c.initiated = kToday.addDays(-29);
        add("initiated 29 days ago: black", c, true, {false, RowText::Black});
    }
    {
        CaseDates c = court();
        c.protocol = kToday.addDays(-5);
        c.initiated = kToday.addMonths(-2);
        add("court case, protocol, no hand-over, initiated two months ago: green", c, true,
            {false, RowText::Green});
        add("the same without the state: black", c, false, {false, RowText::Black});
        c.initiated = kToday.addDays(-20);
        add("initiated 20 days ago: black", c, true, {false, RowText::Black});
        // The entries of this block build on one another: protocol and initiation date stay as
        // they were when the transfer is added. The initiation 20 days ago gave black, so the
        // maroon comes from the transfer four months back; at two months it is black again.
        c.transfer = kToday.addMonths(-4);
        add("handed to court four months ago: maroon", c, true, {false, RowText::Maroon});
        c.transfer = kToday.addMonths(-2);
        add("handed to court two months ago: black", c, true, {false, RowText::Black});
    }
    {
        CaseDates c;
        c.outcome = QStringLiteral("Предупреждение");
        c.kind = 9;
        add("warning, state shown: grey", c, true, {false, RowText::Gray});
    }
    // Each entry is checked with a non-fatal expectation that prints its name, so one wrong rule
    // does not hide the results of the others.
    for (const Case& k : cases)
        EXPECT_EQ(rowLook(k.c, clock, k.state), k.look) << k.name;
}

// ---------------------------------------------------------------- the statement

TEST_F(AdmJournal, OpensWithItsContextAndHoldsContextEightyWhileOpen)
{
    // Three days back is 15 June and lies inside the default period; eleven days back is 7 June
    // and falls just outside it.
    add({.nom = 1, .datV = kToday.addDays(-3)});
    add({.nom = 2, .datV = kToday.addDays(-11)});
    // apply() is not called here on purpose: the single row and the hint come from the load in
    // create(), before journal() wrote its wider period.
    AdmJournalLogic& l = journal(0);
    EXPECT_EQ(Global.Tag, 80);
    EXPECT_EQ(rows().size(), 1); // the last ten days
    EXPECT_EQ(l.hint(), QStringLiteral("Количество записей в журнале равно 1"));
    // The context was 0 before the journal opened, and closing has to bring that value back for
    // whatever window is used next.
    l.closeWindow();
    EXPECT_EQ(Global.Tag, 0);
}

TEST_F(AdmJournal, TheExecutionViewAsksWhoWorksAndShowsHisOpenCases)
{
    // The one case that meets every condition of the execution view. The others each miss one: a
    // fine already executed, a warning already executed, and an open fine of another inspector.
    const int open = add({.nom = 1, .datV = QDate(2014, 2, 1), .tipAdPr = QStringLiteral("Штраф"), .summa = 500});
    add({.nom = 2, .datV = QDate(2014, 2, 1), .tipAdPr = QStringLiteral("Штраф"), .summa = 500},
        {{QStringLiteral("DAT_ISP"), QDate(2014, 3, 1)}});
    add({.nom = 3, .datV = QDate(2014, 2, 1), .tipAdPr = QStringLiteral("Предупреждение")},
        {{QStringLiteral("DAT_ISP"), QDate(2014, 3, 1)}});
    const int other = add({.nom = 4, .datV = QDate(2014, 2, 1), .tipAdPr = QStringLiteral("Штраф")});
    set(other, kOwn, {{QStringLiteral("FAM"), QStringLiteral("Иванов И.И.")}});
    // With nobody known as the worker, create() has to call the function it is given; the counter
    // shows that it asks exactly once.
    Global.who_rab.clear();
    int asked = 0;
    Global.Tag = 1;
    // The logic is built by hand because journal() passes no question to create() and would
    // overwrite the starting period that is checked below.
    logic_ = std::make_unique<AdmJournalLogic>(dm());
    logic_->today = kToday;
    logic_->create([&] {
        ++asked;
        Global.who_rab = kInspector;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(logic_->inspector, kInspector);
    EXPECT_EQ(logic_->from, QDate(2014, 1, 1));
    EXPECT_FALSE(logic_->allCases);
    EXPECT_TRUE(logic_->showState);
    EXPECT_EQ(rows(), QList<int>{open});
}

TEST_F(AdmJournal, EachConditionNarrowsTheList)
{
    // The six cases differ so that each condition separates them. This one has its resolution in
    // August though the case is from March, so a period starting on 1 July finds it by the
    // resolution date. The case of 2015 appears in no expected list, and the neighbour's in the
    // regional one alone.
    const int a = add({.nom = 1, .datV = QDate(2014, 3, 1), .tipAdPr = QStringLiteral("Штраф")},
                      {{QStringLiteral("DAT_POST"), QDate(2014, 8, 1)}});
    const int b = add({.nom = 2, .typNadzor = 2, .datV = QDate(2014, 3, 2)},
                      {{QStringLiteral("FIO_NAK"), QStringLiteral("Сидоров")}});
    const int c = add({.nom = 3, .datV = QDate(2015, 1, 5)});
    const int d = add({.nom = 4, .datV = QDate(2014, 3, 3), .tipAdPr = QStringLiteral("Предупреждение")},
                      {{QStringLiteral("DAT_ISP"), QDate(2014, 4, 1)}});
    const int e = add({.nom = 5, .datV = QDate(2014, 3, 4), .raion = kNeighbour});
    const int f = add({.nom = 6, .datV = QDate(2014, 3, 5)}, {{QStringLiteral("FAM"), QStringLiteral("Иванов И.И.")}});
    (void)c;
    (void)e;
    AdmJournalLogic& l = journal();
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QList<int> expected;
    };
    // Each function changes one thing against the reset state below, apart from the violator
    // search, which also takes in all supervisions because its case belongs to another one. The
    // search text "сидор" has to find "Сидоров", so part of the name in any case is enough. The
    // name with a quote has to pass as plain text and match nothing.
    const Case cases[] = {
        {"supervision ГПН, own department, the period", [] {}, {a, d, f}},
        {"every supervision", [&] { l.supervision = 3; }, {a, b, d, f}},
        {"by the resolution date", [&] { l.periodItem = 1; l.from = QDate(2014, 7, 1); }, {a}},
        {"open cases only", [&] { l.allCases = false; }, {a, f}},
        {"the inspector", [&] { l.inspector = QStringLiteral("Иванов И.И."); }, {f}},
        {"the violator, in any case", [&] { l.supervision = 3; l.violatorOn = true; l.violator = QStringLiteral("сидор"); }, {b}},
        {"a violator with a quote", [&] { l.violatorOn = true; l.violator = QStringLiteral("O'Brien"); }, {}},
        {"a regional database, both departments", [&] {
             // The three lists run in parallel. Entry 0 has an empty code and stands for all
             // departments; with it checked, both departments are listed although their own
             // entries say N.
             Global.tip_bd = 3;
             Global.subordinate_raion.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("Свой"), QStringLiteral("Сосед")};
             Global.subordinate_raion.List_codraion = {QString(), QString::number(kOwn), QString::number(kNeighbour)};
             Global.subordinate_raion.List_checkraion = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")};
         }, {a, d, e, f}},
    };
    // All entries share one logic, so everything an earlier one may have changed is reset first.
    // The violator's text may stay, because violatorOn switches it off; the end of the period is
    // not reset, as no entry changes it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        l.supervision = 0;
        l.periodItem = 0;
        l.from = QDate(2014, 1, 1);
        l.allCases = true;
        l.inspector.clear();
        l.violatorOn = false;
        Global.tip_bd = 1;
        k.setUp();
        l.apply();
        EXPECT_EQ(rows(), k.expected);
    }
}

TEST_F(AdmJournal, TheNumberSearchFindsTheCaseOfItsNumberAlone)
{
    const int own = add({.nom = 42, .datV = QDate(2014, 3, 1)});
    add({.nom = 43, .datV = QDate(2014, 3, 1)});
    // This case is outside the own department and so missing from the plain list, yet its
    // identifier has to find it: a valid number takes the place of the department filter.
    const int shortOne = add({.nom = 7, .datV = QDate(2014, 3, 1), .raion = kShort});
    AdmJournalLogic& l = journal();
    l.apply();
    const QString valid = number(kOwn, 42, 2014);
    // Characters 6 to 9 hold the case number padded to four digits. The search has to turn "0042"
    // back into 42 to match the stored number.
    ASSERT_EQ(valid.mid(6, 4), QStringLiteral("0042"));
    QString wrong = valid;
    // Raises the digit at index 14 by one and wraps 9 to 0, so the result differs from the valid
    // number in that single digit and stays numeric.
    wrong[14] = QChar(u'0' + (valid[14].digitValue() + 1) % 10);
    struct Case {
        const char* name;
        QString text;
        QList<int> expected;
    };
    // The list without any number, kept as the expectation for the wrong check digit.
    const QList<int> all = rows();
    // Two outcomes have to stay apart: an identifier that fails its check is ignored and leaves
    // the list as it was, while a correct one without a matching case empties the list.
    const Case cases[] = {
        {"valid: the case alone, its number 0042 read as 42", valid, {own}},
        {"a short department code", number(kShort, 7, 2014), {shortOne}},
        {"a wrong check digit: the other filters hold", wrong, all},
        {"another year", number(kOwn, 42, 2013), {}},
        {"case number 0 is found nowhere", number(kOwn, 0, 2014), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        l.identNumber = k.text;
        l.apply();
        EXPECT_EQ(rows(), k.expected);
    }
    // Incomplete means started but not finished: an empty field and a full identifier both pass.
    EXPECT_TRUE(identNumberIncomplete(QStringLiteral("12345")));
    EXPECT_FALSE(identNumberIncomplete(QString()));
    EXPECT_FALSE(identNumberIncomplete(valid));
}

TEST_F(AdmJournal, EveryMenuEntryFiltersAndShowsItsSummaryLine)
{
    articles();
    // Gives 7 April, so the first fine below fell due on 17 June and is red. The second was handed
    // over a day later, falls due on kToday, and is near but not overdue.
    const QDate handedRed = lastHandedOverBefore(kToday);
    // The sum is given as text so that the kopecks reach the database without passing through a
    // floating-point number; the total below is compared exactly.
    const int fineRed = add({.nom = 1, .datV = QDate(2014, 2, 1), .tipAdPr = QStringLiteral("Штраф"),
                             .summa = QStringLiteral("1500.50")},
                            {{QStringLiteral("DAT_VR_POST"), handedRed}, {QStringLiteral("WHO_ISP"), QStringLiteral("не исполн.")}});
    const int fineNear = add({.nom = 2, .datV = QDate(2014, 2, 2), .liso = QStringLiteral("Должностное лицо"),
                              .tipAdPr = QStringLiteral("Штраф"), .summa = QStringLiteral("300.25")},
                             {{QStringLiteral("DAT_VR_POST"), handedRed.addDays(1)}});
    // Needs its own article for the article filter and an opening date for the two early stages,
    // both of which list it.
    const int heldBack = add({.nom = 3, .datV = QDate(2014, 2, 3), .codN = 902},
                             {{QStringLiteral("OP_DAT_V1"), QDate(2014, 2, 3)}});
    const int court = add({.nom = 4, .datV = QDate(2014, 2, 4), .tipO = 10},
                          {{QStringLiteral("OP_DAT_V4"), QDate(2014, 3, 1)}});
    const int bailiffs = add({.nom = 5, .datV = QDate(2014, 2, 5), .tipAdPr = QStringLiteral("Штраф"), .summa = 700},
                             {{QStringLiteral("DAT_PRINUD"), QDate(2014, 5, 1)}});
    const int warning = add({.nom = 6, .datV = QDate(2014, 2, 6), .tipAdPr = QStringLiteral("Предупреждение")});
    AdmJournalLogic& l = journal();
    l.apply();
    // With no menu choice the summary still has one line, the placeholder, and there is no total
    // at all rather than a total of zero.
    EXPECT_EQ(l.summary(), QStringList{kNothingChosen});
    EXPECT_FALSE(l.total());
    // An empty line means that the full text is not compared; the label at its start is checked
    // for every entry.
    struct Case {
        const char* name;
        JournalMenu menu;
        QString key;
        QList<int> expected;
        QString line;
    };
    const Case cases[] = {
        {"article", JournalMenu::Article, QStringLiteral("902"), {heldBack}, QStringLiteral("  Статья КОАиП РФ: Статья Б")},
        {"outcome", JournalMenu::Outcome, QStringLiteral("2"), {fineRed, fineNear, bailiffs},
         QStringLiteral("  Результат рассмотрения: Штраф")},
        {"status", JournalMenu::Status, QStringLiteral("3"), {fineNear}, QStringLiteral("  Статус нарушителя: Должностное лицо")},
        {"case kind", JournalMenu::CaseKind, QStringLiteral("10"), {court}, {}},
        {"executor", JournalMenu::Executor, QStringLiteral("1"), {fineRed}, QStringLiteral("  Кем исполнено: не исполн.")},
        {"stage: before the inspectorate", JournalMenu::Stage, QStringLiteral("1"), {heldBack}, {}},
        {"stage: investigation", JournalMenu::Stage, QStringLiteral("2"), {heldBack}, {}},
        {"stage: in court", JournalMenu::Stage, QStringLiteral("3"), {court}, {}},
        {"stage: overdue fines are the red ones", JournalMenu::Stage, QStringLiteral("5"), {fineRed},
         QStringLiteral("  Cтадия ДАП: просрочено по штрафу")},
        {"stage: closed", JournalMenu::Stage, QStringLiteral("6"), {bailiffs, warning}, {}},
        {"stage: with the bailiffs", JournalMenu::Stage, QStringLiteral("7"), {bailiffs}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Choices from different menus add up, so the former one is dropped before the next. That
        // is also why exactly one summary line is expected. choose() reloads the list itself,
        // without apply().
        l.showAll();
        l.choose(k.menu, k.key);
        EXPECT_EQ(rows(), k.expected);
        ASSERT_EQ(l.summary().size(), 1);
        EXPECT_TRUE(l.summary().first().startsWith(menuSummaryLabel(k.menu) + QLatin1Char(' ')));
        if (!k.line.isEmpty())
            EXPECT_EQ(l.summary().first(), k.line);
    }
    // The red rows of the whole journal are what the stage lists.
    l.showAll();
    // The stage filter and the row colours are two separate answers to the same question, whether
    // a fine is overdue. Walking the whole list checks that they agree for every case, in both
    // directions.
    for (int uni : rows())
        EXPECT_EQ(l.look(rowOf(uni)).text == RowText::Red, uni == fineRed) << uni;
    EXPECT_TRUE(l.look(rowOf(fineNear)).light);

    // The fines' exact total, and its removal.
    l.choose(JournalMenu::Outcome, QStringLiteral("2"));
    // Asserted first because the next line dereferences it. The fines add up as 1500.50 + 300.25 +
    // 700 = 2500.75, held as 250075 with two decimal places.
    ASSERT_TRUE(l.total());
    EXPECT_EQ(*l.total(), db::Decimal(250075, 2));
    EXPECT_EQ(l.totalText(), QStringLiteral("       Общая сумма:2500,75"));
    // The stage is added to the outcome that is still chosen, which leaves the red fine alone: two
    // summary lines and a total of 1500.50.
    l.choose(JournalMenu::Stage, QStringLiteral("5"));
    EXPECT_EQ(l.summary().size(), 2);
    EXPECT_EQ(*l.total(), db::Decimal(150050, 2));
    // An empty key lifts the choice of this one menu; the outcome stays in force, hence one line
    // and not the placeholder.
    l.choose(JournalMenu::Stage, QString());
    EXPECT_EQ(l.summary().size(), 1);
    l.showAll();
    EXPECT_FALSE(l.total());
    EXPECT_EQ(l.summary(), QStringList{kNothingChosen});
}

TEST_F(AdmJournal, AnotherSupervisionDropsTheArticleFilter)
{
    articles();
    add({.nom = 1, .datV = QDate(2014, 2, 1), .codN = 902});
    add({.nom = 2, .datV = QDate(2014, 2, 1), .codN = 901});
    AdmJournalLogic& l = journal();
    l.choose(JournalMenu::Article, QStringLiteral("902"));
    EXPECT_EQ(rows().size(), 1);
    // setSupervision() does more than writing the field as other tests do: it clears the chosen
    // article and reloads, so both cases are back without a call to apply().
    l.setSupervision(0);
    EXPECT_TRUE(l.chosen(JournalMenu::Article).isEmpty());
    EXPECT_EQ(rows().size(), 2);
}

// ---------------------------------------------------------------- repeat offences

TEST_F(AdmJournal, RepeatOffencesNeedTwoCasesOfTheYear)
{
    // The two cases of this name lie less than twelve months apart, 3 May 2013 and 1 May 2014, and
    // still do not count as a repetition. The year is therefore not a span of twelve months back
    // from the case.
    add({.nom = 1, .datV = QDate(2014, 5, 1)}, {{QStringLiteral("FIO_NAK"), QStringLiteral("Петров")}});
    add({.nom = 2, .datV = QDate(2014, 5, 2)}, {{QStringLiteral("FIO_NAK"), QStringLiteral("Смирнов")}});
    add({.nom = 3, .datV = QDate(2014, 5, 3)}, {{QStringLiteral("FIO_NAK"), QStringLiteral("Смирнов")}});
    add({.nom = 4, .datV = QDate(2013, 5, 3)}, {{QStringLiteral("FIO_NAK"), QStringLiteral("Петров")}});
    AdmJournalLogic& l = journal(1);
    // The execution view starts with open cases of one inspector; both limits are lifted so that
    // the names can be located whatever the state of their cases.
    l.allCases = true;
    l.inspector.clear();
    l.apply();
    db::Dataset& j = dm().ds(QStringLiteral("Q_PROSM"));
    // recidivism() works on the current row of Q_PROSM, so the case is located first; the
    // assertion stops the test if the row is not there.
    ASSERT_TRUE(j.locate(QStringLiteral("FIO_NAK"), QStringLiteral("Петров")));
    EXPECT_FALSE(l.recidivism());
    EXPECT_EQ(messages().captioned(ui::MessageKind::Information).last(),
              QStringLiteral("Внимание: На \"Петров\" за год нет повторных правонарушений"));
    ASSERT_TRUE(j.locate(QStringLiteral("FIO_NAK"), QStringLiteral("Смирнов")));
    EXPECT_TRUE(l.recidivism());
    // The count includes the case asked about: two cases, not one case and two repeats.
    EXPECT_EQ(l.repeats().recordCount(), 2);
}

TEST_F(AdmJournal, RepeatOffencesByTaxNumberCountEachCaseOnceAcrossDepartments)
{
    // Both departments hold an object with the same code.
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:R, 77, :C, 'Склад')"),
         {{QStringLiteral("R"), kNeighbour}, {QStringLiteral("C"), kSchool}});
    const int a = add({.nom = 1, .datV = QDate(2014, 5, 1)});
    const int b = add({.nom = 2, .datV = QDate(2014, 5, 2), .raion = kNeighbour});
    // The same tax number is written to both cases. Here the case key is the column COD, and the
    // department belongs to the key as well.
    for (auto [uni, raion] : {std::pair{a, kOwn}, std::pair{b, kNeighbour}})
        exec(QStringLiteral("update OB_ADMDELO set INN='7701000001' where ID_RAION=:R and COD=:U"),
             {{QStringLiteral("R"), raion}, {QStringLiteral("U"), uni}});
    // The journal lists the own department alone, so the neighbour's case is not in the list; the
    // count below has to find it all the same.
    AdmJournalLogic& l = journal();
    l.apply();
    ASSERT_TRUE(dm().ds(QStringLiteral("Q_PROSM")).locate(QStringLiteral("UNI"), a));
    // One case each: a join across departments would count four.
    EXPECT_TRUE(l.recidivism());
    EXPECT_EQ(l.repeats().recordCount(), 2);
    // With a different tax number on the neighbour's case the repetition is gone, although the
    // journal was not reloaded: recidivism() queries the database at each call.
    exec(QStringLiteral("update OB_ADMDELO set INN='7701000002' where ID_RAION=:R and COD=:U"),
         {{QStringLiteral("R"), kNeighbour}, {QStringLiteral("U"), b}});
    EXPECT_FALSE(l.recidivism());
}

// ---------------------------------------------------------------- appeals and representations

TEST_F(AdmJournal, EachCaseShowsItsOwnAppealsAndRepresentations)
{
    articles();
    const int a = add({.nom = 1, .datV = QDate(2014, 5, 1)});
    const int quiet = add({.nom = 2, .datV = QDate(2014, 5, 1)});
    const int b = add({.nom = 1, .datV = QDate(2014, 5, 1), .raion = kNeighbour});
    add({.nom = 1, .datV = QDate(2013, 5, 1), .nomGod = 2013}); // last year's case of the number
    // key is the appeal's own number and cod the key of the case it belongs to. Together with the
    // department, cod is the link that the journal has to follow.
    const auto appeal = [&](int raion, int key, int cod, const char* date, int article) {
        exec(QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT, COD_N) values (:R, :K, :U, :D, :A)"),
             {{QStringLiteral("R"), raion}, {QStringLiteral("K"), key}, {QStringLiteral("U"), cod},
              {QStringLiteral("D"), QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
              {QStringLiteral("A"), article}});
    };
    appeal(kOwn, 801, a, "2014-05-02", 901);
    appeal(kOwn, 802, a, "2014-05-10", 902);
    appeal(kNeighbour, 803, a, "2014-05-11", 901); // another department's case of the same key
    // A representation carries no key of its case. It belongs to it by department, case number,
    // year and object, and the rows below break these one at a time: another year, another object,
    // another department.
    const auto representation = [&](int raion, int key, int nom, const QString& ident, int year, const QVariant& fam,
                                    const QVariant& sent, const QVariant& text, const QVariant& answered) {
        exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, N_ADM, GOD, COD_IDENT, FAM, DAT_S, TEXT, "
                            "DAT_OTVET, TYP_NADZOR) values (:R, :K, 1, :N, :G, :C, :F, :S, :T, :O, 1)"),
             {{QStringLiteral("R"), raion}, {QStringLiteral("K"), key}, {QStringLiteral("N"), nom},
              {QStringLiteral("G"), year}, {QStringLiteral("C"), ident}, {QStringLiteral("F"), fam},
              {QStringLiteral("S"), sent}, {QStringLiteral("T"), text}, {QStringLiteral("O"), answered}});
    };
    representation(kOwn, 901, 1, kSchool, 2014, QStringLiteral("Петров"), QDate(2014, 5, 3), QStringLiteral("Главе"),
                   QDate(2014, 5, 20));
    // Not sent and not answered: it appears among the addressees but adds nothing to the lists of
    // senders with dates or of answers, since those need the date.
    representation(kOwn, 902, 1, kSchool, 2014, QStringLiteral("Сидоров"), QVariant(), QStringLiteral("Прокурору"),
                   QVariant());
    representation(kOwn, 903, 1, kSchool, 2013, QStringLiteral("Старый"), QDate(2013, 5, 3), QStringLiteral("Прошлый год"),
                   QVariant());
    representation(kOwn, 904, 1, QStringLiteral("9999999"), 2014, QStringLiteral("Чужой"), QDate(2014, 5, 3),
                   QStringLiteral("Другой объект"), QVariant());
    representation(kNeighbour, 905, 1, kSchool, 2014, QStringLiteral("Соседов"), QDate(2014, 5, 4),
                   QStringLiteral("Соседу"), QVariant());

    // Set before journal(), so the first load already covers both departments and the neighbour's
    // case has a row to look at.
    Global.tip_bd = 3;
    Global.subordinate_raion.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("Свой"), QStringLiteral("Сосед")};
    Global.subordinate_raion.List_codraion = {QString(), QString::number(kOwn), QString::number(kNeighbour)};
    Global.subordinate_raion.List_checkraion = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")};
    AdmJournalLogic& l = journal();
    l.apply();
    db::Dataset& j = dm().ds(QStringLiteral("Q_PROSM"));
    const auto cell = [&](int uni, const char* column) {
        const int row = rowOf(uni);
        EXPECT_GE(row, 0);
        return j.valueAt(row, j.fieldIndex(QString::fromLatin1(column)));
    };
    struct Expected {
        int uni;
        const char* column;
        QVariant value;
    };
    // Several entries in one cell are joined with a comma and a space. QVariant() stands for a
    // case that has none and demands a null cell, not an empty text.
    const Expected cases[] = {
        {a, "DAT_OBG", QStringLiteral("02.05.2014, 10.05.2014")},
        {a, "ST_GALOB", QStringLiteral("Статья А, Статья Б")},
        {a, "FAM_DAT_PRED", QStringLiteral("Петров 03.05.2014")},
        {a, "KOMU_NAPR", QStringLiteral("Главе, Прокурору")},
        {a, "DAT_OTVET", QStringLiteral("20.05.2014")},
        {b, "DAT_OBG", QVariant()},
        {b, "FAM_DAT_PRED", QStringLiteral("Соседов 04.05.2014")},
        {b, "KOMU_NAPR", QStringLiteral("Соседу")},
        {b, "DAT_OTVET", QVariant()},
        {quiet, "DAT_OBG", QVariant()},
        {quiet, "ST_GALOB", QVariant()},
        {quiet, "FAM_DAT_PRED", QVariant()},
        {quiet, "KOMU_NAPR", QVariant()},
        {quiet, "DAT_OTVET", QVariant()},
    };
    for (const Expected& e : cases) {
        const QVariant v = cell(e.uni, e.column);
        // Null is compared separately because a null value also turns into an empty string; the
        // text comparison alone would not tell the two apart.
        EXPECT_EQ(v.isNull(), e.value.isNull()) << e.column << " of " << e.uni;
        EXPECT_EQ(v.toString(), e.value.toString()) << e.column << " of " << e.uni;
    }
    // The department's own journal holds its cases alone, with the same lists.
    Global.tip_bd = 1;
    // The same logic is loaded again after the switch, which shows that apply() reads the kind of
    // database afresh instead of keeping the one it was created with.
    l.apply();
    EXPECT_EQ(rows(), (QList<int>{a, quiet}));
    EXPECT_EQ(cell(a, "DAT_OBG").toString(), QStringLiteral("02.05.2014, 10.05.2014"));
    EXPECT_EQ(cell(a, "KOMU_NAPR").toString(), QStringLiteral("Главе, Прокурору"));
}

// A case moved on its card from last year into this one takes its number of
// this year and its representations along: its row lists them, and this
// year's case of its old number lists only its own.
TEST_F(AdmJournal, ACaseMovedIntoAnotherYearShowsTheRepresentationsItsCardShows)
{
    // The two cases share the number 5 in different years. After the move both belong to 2014, so
    // the first cannot keep its number.
    const int moved = add({.nom = 5, .datV = QDate(2013, 12, 20), .nomGod = 2013});
    const int holder = add({.nom = 5, .datV = QDate(2014, 2, 1), .nomGod = 2014});
    // The case number 5 is fixed in the statement; the year decides which of the two cases a
    // representation belongs to.
    const auto representation = [&](int key, int year, const QString& fam, const QString& text) {
        exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, N_ADM, GOD, COD_IDENT, FAM, DAT_S, TEXT, "
                            "TYP_NADZOR) values (:R, :K, 1, 5, :G, :C, :F, :S, :T, 1)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("K"), key}, {QStringLiteral("G"), year},
              {QStringLiteral("C"), kSchool}, {QStringLiteral("F"), fam}, {QStringLiteral("S"), QDate(year, 12, 22)},
              {QStringLiteral("T"), text}});
    };
    representation(921, 2013, QStringLiteral("Иванов"), QStringLiteral("Главе"));
    representation(922, 2014, QStringLiteral("Петров"), QStringLiteral("Прокурору"));
    {
        // The block ends the card's life before the journal is opened. The date is changed as a
        // user would do it: edit, new date, leaving the field, then post, so that the card's own
        // renumbering runs instead of a direct update.
        auto card = on(moved);
        db::Dataset& c = card->cases();
        c.edit();
        c.field(QStringLiteral("DAT_V")) = QDate(2014, 1, 10);
        card->caseDateLeft();
        c.post();
    }
    // These assertions make sure that the move took place: new year, a number other than 5, and
    // the representation following it. Without that the comparison of the lists below would prove
    // nothing.
    ASSERT_EQ(caseValue(moved, "NOM_GOD").toInt(), 2014);
    const int nom = caseValue(moved, "NOM").toInt();
    ASSERT_NE(nom, 5);
    ASSERT_EQ(value(QStringLiteral("select N_ADM from OB_PRED where UNI=921")).toInt(), nom);

    journal().apply();
    db::Dataset& j = dm().ds(QStringLiteral("Q_PROSM"));
    const auto cell = [&](int uni, const char* column) {
        return j.valueAt(rowOf(uni), j.fieldIndex(QString::fromLatin1(column))).toString();
    };
    // The sending date stays in 2013. The row finds the representation by the new number and year,
    // not by the date it was sent.
    EXPECT_EQ(cell(moved, "FAM_DAT_PRED"), QStringLiteral("Иванов 22.12.2013"));
    EXPECT_EQ(cell(moved, "KOMU_NAPR"), QStringLiteral("Главе"));
    EXPECT_EQ(cell(holder, "FAM_DAT_PRED"), QStringLiteral("Петров 22.12.2014"));
    EXPECT_EQ(cell(holder, "KOMU_NAPR"), QStringLiteral("Прокурору"));
}

// ---------------------------------------------------------------- correction

TEST_F(AdmJournal, TheCardOpensInContextEightyUnderTheRightsRule)
{
    add({.nom = 1, .datV = QDate(2014, 5, 1)});
    QList<int> opened;
    // Stands in for the real card window and notes the context at the moment of opening; an empty
    // list afterwards means that nothing was opened.
    registerWindowOpener(QStringLiteral("TADM_DELO"), [&](const OpenContext&) { opened << Global.Tag; });
    AdmJournalLogic& l = journal();
    l.apply();
    struct Case {
        const char* name;
        QString inspector;
        QString identified;
        bool admin;
        bool opens;
        QString said;
    };
    // With an inspector chosen, the identified person has to be that inspector, and being an
    // administrator does not help. With none chosen, an administrator may open the card and anyone
    // else is told to enter an inspector.
    const Case cases[] = {
        {"the chosen inspector himself", kInspector, kInspector, false, true, {}},
        {"another user", kInspector, QStringLiteral("Иванов И.И."), true, false,
         QStringLiteral("У Вас нет прав для корректировки")},
        {"nobody identified", kInspector, QString(), false, false, QStringLiteral("У Вас нет прав для корректировки")},
        {"no inspector, an administrator", QString(), QStringLiteral("Иванов И.И."), true, true, {}},
        {"no inspector, an inspector", QString(), kInspector, false, false, QStringLiteral("Введите инспектора")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        opened.clear();
        messages().said.clear();
        l.inspector = k.inspector;
        // The function plays the identification step: it writes who is working and whether he is
        // an administrator, and correct() judges by these values afterwards.
        const bool ok = l.correct([&] {
            Global.who_rab = k.identified;
            Global.current_fio_Admin = k.admin;
        });
        EXPECT_EQ(ok, k.opens);
        EXPECT_EQ(opened, k.opens ? QList<int>{80} : QList<int>{});
        EXPECT_EQ(spravki(), k.said.isEmpty() ? QStringList{} : QStringList{k.said});
        // Checked after refusals as well as after openings: the journal stays open, so its context
        // has to stay in place.
        EXPECT_EQ(Global.Tag, 80);
    }
    // An administrator becomes the chosen inspector.
    EXPECT_EQ(l.inspector, QString());
    // The last entry of the loop was refused and left the inspector empty. Now an administrator is
    // identified, and his name has to be taken over.
    l.inspector.clear();
    l.correct([] {
        Global.who_rab = QStringLiteral("Иванов И.И.");
        Global.current_fio_Admin = true;
    });
    EXPECT_EQ(l.inspector, QStringLiteral("Иванов И.И."));
}

TEST_F(AdmJournal, AnEmptyJournalHasNothingToCorrect)
{
    AdmJournalLogic& l = journal();
    // The chosen inspector equals who_rab from SetUp(), so the rights would allow the correction
    // and the empty list is the reason for the refusal.
    l.inspector = kInspector;
    l.apply();
    EXPECT_FALSE(l.correct([] {}));
    EXPECT_FALSE(l.recidivism());
    // Two entries of the same text, one from correct() and one from recidivism(): both refuse an
    // empty list with the same message.
    EXPECT_EQ(messages().captioned(ui::MessageKind::Information),
              (QStringList{QStringLiteral("Внимание: Нет данных для корректировки"),
                           QStringLiteral("Внимание: Нет данных для корректировки")}));
    for (const ui::Said& s : messages().said)
        EXPECT_EQ(int(s.icon), int(ui::Icon::Information));
    EXPECT_TRUE(spravki().isEmpty());
}

// ---------------------------------------------------------------- printouts

class JournalPrint : public AdmJournal {
protected:
    void SetUp() override
    {
        AdmJournal::SetUp();
        // A fatal failure in SetUp() keeps the test body from running, so nothing is printed to an
        // unusable directory.
        ASSERT_TRUE(dir_.isValid());
        // The printouts are written here, and QTemporaryDir deletes the directory together with
        // the fixture.
        Global.Path_save_doc = dir_.path();
    }
    // The table of a written document, row by row, cells joined by "|".
    QStringList table(const QString& path)
    {
        office::Docx d;
        QString error;
        EXPECT_TRUE(d.open(path, &error)) << error.toStdString();
        QStringList out;
        // Any other number of tables comes back as a single line naming the count, so the
        // comparison in the test fails with a readable reason.
        if (d.tableCount() != 1)
            return {QStringLiteral("tables: %1").arg(d.tableCount())};
        // Tables, rows and cells are counted from 1 in this interface. The cell count is asked per
        // row, as rows need not have the same number of cells.
        for (int r = 1; r <= d.rowCount(1); ++r) {
            QStringList cells;
            for (int c = 1; c <= d.cellCount(1, r); ++c) {
                QString t;
                d.cellText(1, r, c, &t);
                cells << t;
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Returns the main part of the package as text, for properties such as margins, widths and
    // fields that the cell texts do not show.
    QString documentXml(const QString& path)
    {
        office::Package p;
        QString error;
        EXPECT_TRUE(p.open(path, &error));
        return QString::fromUtf8(p.read(QStringLiteral("word/document.xml")));
    }
    QTemporaryDir dir_;
};

TEST_F(JournalPrint, TheFireSafetyJournalCellByCell)
{
    // The determination of 1 March precedes the protocol of 2 March, so the second column has to
    // show the former. In the next case both are dated 4 March and the protocol is expected.
    add({.nom = 7, .datV = QDate(2014, 3, 3), .tipAdPr = QStringLiteral("Штраф"), .summa = 1500},
        {{QStringLiteral("OP_DAT_V1"), QDate(2014, 3, 1)},
         {QStringLiteral("DAT_PRTCL"), QDate(2014, 3, 2)},
         {QStringLiteral("FIO_NAK"), QStringLiteral("Иванов")},
         {QStringLiteral("DOLG"), QStringLiteral("Директор")},
         {QStringLiteral("NUM_POST"), QStringLiteral("15")},
         {QStringLiteral("DAT_POST"), QDate(2014, 4, 1)},
         {QStringLiteral("WHO_ISP"), QStringLiteral("квитанция")},
         {QStringLiteral("DAT_ISP"), QDate(2014, 5, 1)}});
    add({.nom = 8, .datV = QDate(2014, 3, 4)},
        {{QStringLiteral("OP_DAT_V1"), QDate(2014, 3, 4)}, {QStringLiteral("DAT_PRTCL"), QDate(2014, 3, 4)}});
    AdmJournalLogic& l = journal();
    l.apply();
    const QString path = printJournal(l, false);
    ASSERT_FALSE(path.isEmpty());
    const QStringList rows = table(path);
    // Two header lines, the titles and the column numbers, and then one row per case.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("№ п/п|Дата ре-гистра-ции и N докумен-та")));
    // Fifteen separators between cells mean sixteen columns, in line with the numbering row below.
    EXPECT_EQ(rows[0].count(QLatin1Char('|')), 15);
    EXPECT_EQ(rows[1], QStringLiteral("1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16"));
    const QStringList first = rows[2].split(QLatin1Char('|'));
    ASSERT_EQ(first.size(), 16);
    EXPECT_EQ(first[0], QStringLiteral("1"));
    EXPECT_EQ(first[1], QStringLiteral("01.03.2014\n№ 7\nопределение")); // the determination came first
    EXPECT_EQ(first[3], kInspector + QStringLiteral("\n03.03.2014"));
    EXPECT_EQ(first[4], QStringLiteral("Директор Иванов"));
    EXPECT_EQ(first[6], QStringLiteral("Штраф\n1500,00 р."));
    EXPECT_EQ(first[7], QStringLiteral("15\n01.04.2014"));
    EXPECT_EQ(first[10], QStringLiteral("квитанция\n01.05.2014"));
    EXPECT_EQ(rows[3].split(QLatin1Char('|'))[1], QStringLiteral("04.03.2014\n№ 8\nпротокол")); // the same day
    const QString xml = documentXml(path);
    // The mark makes Word repeat a row at the top of each page; both header lines carry it.
    EXPECT_EQ(xml.count(QStringLiteral("<w:tblHeader/>")), 2);
    EXPECT_TRUE(xml.contains(QStringLiteral(" NUMPAGES ")));
    EXPECT_TRUE(xml.contains(QStringLiteral("w:orient=\"landscape\"")));
    // Margins are in twentieths of a point: 737 is 36.85 pt, about 13 mm.
    EXPECT_TRUE(xml.contains(QStringLiteral("w:top=\"907\" w:right=\"278\" w:bottom=\"357\" w:left=\"737\"")));
    // Widths use the same unit: 49 pt × 20 = 980, and 1.9 cm is 53.86 pt, which gives 1077.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:gridCol w:w=\"980\"/><w:gridCol w:w=\"1077\"/>"))); // 49 pt, 1,9 cm
    EXPECT_TRUE(xml.contains(QStringLiteral("Начат: ''01'' января 2014г.")));
}

TEST_F(JournalPrint, OtherLayoutsAndAnEmptySelection)
{
    add({.nom = 3, .typNadzor = 2, .datV = QDate(2014, 3, 3)});
    AdmJournalLogic& l = journal();
    // The filter counts from 0 and the stored kind of supervision from 1, so 1 selects the case
    // written with typNadzor 2.
    l.supervision = 1;
    l.apply();
    QStringList rows = table(printJournal(l, false));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], QStringLiteral("1|2|3|4|5|6|7|8|9|10|11"));
    EXPECT_EQ(rows[2].split(QLatin1Char('|'))[1], QStringLiteral("3\n03.03.2014"));
    rows = table(printOffenders(l, false));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], QStringLiteral("1|2|3|4|5|6|7"));
    // No case of this supervision exists, yet a document is still written, with its heading and
    // the two header lines.
    l.supervision = 0;
    l.apply();
    const QString path = printJournal(l, false);
    EXPECT_EQ(table(path).size(), 2); // the header lines alone
    EXPECT_TRUE(documentXml(path).contains(QStringLiteral("учета дел об административных правонарушениях")));
}

TEST_F(JournalPrint, ByNumberTakesTheYearAndTheDepartmentsAndKeepsCasesWithoutArticle)
{
    add({.nom = 4, .datV = QDate(2014, 3, 3)});
    // Loses its article and its object below. A statement that required a match in those tables
    // would drop the case from the printout.
    const int five = add({.nom = 5, .datV = QDate(2014, 3, 3), .codN = 0});
    const int six = add({.nom = 6, .datV = QDate(2014, 3, 3)});
    add({.nom = 6, .datV = QDate(2013, 3, 3), .nomGod = 2013});
    const int neighbours = add({.nom = 5, .datV = QDate(2014, 3, 3), .raion = kNeighbour});
    exec(QStringLiteral("update OB_ADMPR set COD_N=null, COD_IDENT=null where UNI=:U"), {{QStringLiteral("U"), five}});
    AdmJournalLogic& l = journal();
    // Prints a range of case numbers and returns the cases in the order in which the dataset holds
    // them, unlike rows(), which sorts. An empty path means that nothing was printed.
    const auto printed = [&](int from, int to) {
        const QString path = printJournalByNumber(l, from, to, 2014, false);
        QList<int> out;
        if (path.isEmpty())
            return out;
        db::Dataset& j = dm().ds(QStringLiteral("Q_PROSM"));
        for (int i = 0; i < j.fetchedCount(); ++i)
            out << j.valueAt(i, j.fieldIndex(QStringLiteral("UNI"))).toInt();
        // Ties the document to the dataset: one table row per case after the two header lines.
        EXPECT_EQ(table(path).size(), out.size() + 2);
        return out;
    };
    // An upper number of 0 leaves the range open, so every case of 2014 from 5 on is taken. Number
    // 4, the case number 6 of 2013 and the neighbour's number 5 stay out.
    EXPECT_EQ(printed(5, 0), (QList<int>{five, six}));
    EXPECT_EQ(l.from, QDate(2014, 1, 1));
    EXPECT_EQ(l.to, QDate(2014, 12, 31));
    EXPECT_EQ(printed(5, 5), QList<int>{five});
    Global.tip_bd = 3;
    Global.subordinate_raion.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("Свой"), QStringLiteral("Сосед")};
    Global.subordinate_raion.List_codraion = {QString(), QString::number(kOwn), QString::number(kNeighbour)};
    Global.subordinate_raion.List_checkraion = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")};
    // Case numbers repeat between departments, so the range 5 to 5 now yields two cases.
    EXPECT_EQ(printed(5, 5), (QList<int>{five, neighbours}));
    Global.tip_bd = 1;
    EXPECT_EQ(printed(50, 0), QList<int>{});
    // This is the sole message of the whole test: the successful printouts before it said nothing.
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Информация отсутствует")});
}

TEST_F(JournalPrint, ALongDepartmentNameContinuesOnTheSecondLineAndIsCut)
{
    QString name;
    // The pieces are numbered so that no stretch repeats. Ten of 7 characters and eight of 8 give
    // 134, which is longer than the two lines of 55 together.
    for (int i = 0; name.size() < 130; ++i)
        name += QStringLiteral("Отдел%1 ").arg(i);
    exec(QStringLiteral("update DISP_RAION set FULL_NAME=:N where COD=:R"),
         {{QStringLiteral("N"), name}, {QStringLiteral("R"), kOwn}});
    AdmJournalLogic& l = journal();
    l.apply();
    const QString xml = documentXml(printJournal(l, false));
    // A half line of 55 characters rounds to 28, which leaves 1 underscore on each side of the
    // first line and 5 on each side of the second.
    const int pad1 = 29 - 28, pad2 = 33 - 28; // half of 55 rounded
    EXPECT_TRUE(xml.contains(QString(pad1, QLatin1Char('_')) + name.left(55).toHtmlEscaped() + QString(pad1, QLatin1Char('_'))));
    // The name is split at character 55 regardless of words, so this piece begins with the space
    // after "Отдел7", and the space has to be kept.
    EXPECT_TRUE(xml.contains(QString(pad2, QLatin1Char('_')) + name.mid(55, 55).toHtmlEscaped() + QString(pad2, QLatin1Char('_'))));
    // Characters 110 to 119 begin with "Отдел15", which occurs nowhere earlier in the name, so
    // finding them would mean that the tail was not cut.
    EXPECT_FALSE(xml.contains(name.mid(110, 10).toHtmlEscaped()));
}

} // namespace
