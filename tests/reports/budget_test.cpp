// The budget revenue reports: the kind phrase, the shares and their
// rounding as plain values; the journal and the summary built through their
// builders over a hand-made fixture and read back from the saved documents
// (one and two documents, a locked second file, a code charged but unpaid
// and one paid only, no group at all, apostrophes in a code, every token
// replaced); the summary's parts against per-code statements on generated
// data.
#include "platform/office/docx.h"
#include "platform/office/word.h"
#include "reports/budget.h"
#include "reports/reportwindowlogic.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/practicecases.h"
#include "tests/reports/twodepartments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace reptest;
using namespace reports;
using namespace reports::budget;

namespace {

constexpr int kA = kAdmA;
constexpr int kB = kAdmB;
// Both ends belong to the period. The fixture dates fine 2 on kFrom and fine 7 on kTo and expects
// both in the documents, while fine 3, dated 1 May, must stay out.
const QDate kFrom(2014, 2, 1);
const QDate kTo(2014, 4, 30);
QDate d(int day, int month) { return QDate(2014, month, day); }
const QDate kIn = d(15, 3);

db::Decimal dec(qint64 whole) { return db::Decimal::fromInt(whole); }

// ---------------------------------------------------------------- plain values

TEST(BudgetPlain, KindPhraseFollowsTheShares)
{
    EXPECT_EQ(kindPhrase(dec(100), dec(0)), QStringLiteral("федерального бюджета"));
    EXPECT_EQ(kindPhrase(dec(0), dec(100)), QStringLiteral("местного бюджета"));
    // The second argument is the scale, so these are 40.00 and 60.00. As neither share is the
    // whole, the phrase is that of the split case.
    EXPECT_EQ(kindPhrase(db::Decimal(4000, 2), db::Decimal(6000, 2)), QStringLiteral("бюджета субъекта"));
    // With no share on either side the split phrase is the fallback, so an all-zero code still
    // gets a readable title.
    EXPECT_EQ(kindPhrase(dec(0), dec(0)), QStringLiteral("бюджета субъекта"));
    EXPECT_FALSE(splitCode(dec(100), dec(0)));
    EXPECT_TRUE(splitCode(dec(40), dec(60)));
}

TEST(BudgetPlain, DocumentsOfACode)
{
    // A whole share gives one document. The phrase ends in a space here, unlike the one from
    // kindPhrase.
    const std::vector<JournalDocument> federal = journalDocuments(dec(100), dec(0));
    ASSERT_EQ(federal.size(), 1u);
    EXPECT_EQ(federal[0].budget, QStringLiteral("федерального бюджета "));
    EXPECT_EQ(federal[0].percent, dec(100));
    // 10000 at scale 2 is 100.00. It must be taken as a whole share just as dec(100) is, whatever
    // scale the number comes with.
    const std::vector<JournalDocument> local = journalDocuments(dec(0), db::Decimal(10000, 2));
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local[0].budget, QStringLiteral("местного бюджета "));
    EXPECT_EQ(local[0].percent, dec(100));
    // The order matters: the federal part comes first, and the journal numbers its files 1 and 2
    // in this order.
    const std::vector<JournalDocument> split = journalDocuments(dec(40), dec(60));
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].budget, QStringLiteral("федерального бюджета "));
    EXPECT_EQ(split[0].percent, dec(40));
    EXPECT_EQ(split[1].budget, QStringLiteral("бюджета субъекта "));
    EXPECT_EQ(split[1].percent, dec(60));
}

TEST(BudgetPlain, SharesRoundHalfToEven)
{
    struct Case {
        qint64 amount;
        db::Decimal percent;
        qint64 share;
    };
    // Ties go to the even neighbour: half of 125 is 62.5 and gives 62, half of 135 is 67.5 and
    // gives 68, half of 3 is 1.5 and gives 2. 33.33 percent of 1 is 0.3333 and drops to 0. The
    // shares are whole numbers.
    const Case cases[] = {
        {125, dec(50), 62},  {135, dec(50), 68},  {1000, dec(40), 400}, {1000, dec(60), 600},
        {1000, dec(100), 1000}, {125, db::Decimal(5000, 2), 62}, {101, dec(50), 50}, {3, dec(50), 2},
        {1, db::Decimal(3333, 2), 0}, {0, dec(60), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shareOf(c.amount, c.percent), c.share) << c.amount << " " << c.percent.toString().toStdString();
    // 1234565 at scale 4 is 123.4565. Amounts of money keep two places, so it is written as
    // 123.46.
    EXPECT_EQ(money(db::Decimal(1234565, 4)), QStringLiteral("123.46"));
    EXPECT_EQ(money(dec(0)), QStringLiteral("0.00"));
}

TEST(BudgetPlain, SummaryTableKeepsEachPartInItsCodesRow)
{
    // The first two numbers are the shares, which decide the columns that apply; the last two are
    // the amounts put into those columns.
    auto charges = [](int fedShares, int otherShares, qint64 fed, qint64 other) {
        return Charges{dec(fedShares), dec(otherShares), dec(fed), dec(other)};
    };
    // The three money columns of a part are federal, split and local. B has shares 0 and 200, so
    // its 300 goes to the local column: the choice rests on the federal share being zero, not on
    // the other being exactly 100. C has both shares and fills the first two columns.
    const std::vector<SummaryRow> rows = {
        {QStringLiteral("A"), charges(100, 0, 500, 0), std::nullopt, std::nullopt},            // charged, unpaid
        {QStringLiteral("B"), std::nullopt, charges(0, 200, 0, 300), Enforced{2, dec(900)}},   // paid only
        {QStringLiteral("C"), charges(40, 60, 40, 60), charges(40, 60, 4, 6), std::nullopt},   // split
    };
    const std::vector<QStringList> t = summaryTable(rows);
    ASSERT_EQ(t.size(), 4u);
    // The mark stands in a column that does not apply to the code, while a part the code does not
    // have at all leaves its cells blank. B has no charges, so its charged cells are blank, but
    // its received ones carry two marks and 300.00.
    const QString none = QStringLiteral("***");
    EXPECT_EQ(t[0], (QStringList{"1", "A", "500.00", none, none, "", "", "", "", ""}));
    EXPECT_EQ(t[1], (QStringList{"2", "B", "", "", "", none, none, "300.00", "2", "900.00"}));
    EXPECT_EQ(t[2], (QStringList{"3", "C", "40.00", "60.00", none, "4.00", "6.00", none, "", ""}));
    // The totals add up the columns and show neither marks nor blanks: 500 and 40 give 540.00, and
    // the local charged column, marked or blank in every row, totals 0.00.
    EXPECT_EQ(t[3], (QStringList{"", "Итого", "540.00", "60.00", "0.00", "4.00", "6.00", "300.00", "2", "900.00"}));
    // No group: the totals alone.
    EXPECT_EQ(summaryTable({}).front(),
              (QStringList{"", "Итого", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0", "0.00"}));
}

// ---------------------------------------------------------------- the built documents

struct Fine {
    int raion;
    // fine() also builds the printed number, the offender's name and the COD of the case row from
    // this, so the expected rows can be told apart by it.
    int uni;
    int article;
    // A variant, so that a decision without an amount, such as the warning in fill(), can be
    // stored as null.
    QVariant summa;
    QDate post;
    // The number the journal sorts by. It may be null, and such a fine is left out of the journal
    // but still counts among the summary's charges.
    QVariant nom1;
    QString decision = {}; // empty: a fine
    QString who = {};
    QDate isp = {};
    // The three payment slots. What was paid is their sum: fine 1 has 600 and 400 with the middle
    // slot null, and the journal shows 1000.
    QVariant slot1 = {}, slot2 = {}, slot3 = {};
    // The date the fine was sent for enforced collection. Together with nom1 it puts the fine in
    // the last two columns of the summary.
    QDate prinud = {};
    QString place = {};
};

QVariant dv(const QDate& date) { return dateOrNull(date); }
QVariant tv(const QString& text) { return textOrNull(text); }

// Holds the budget codes, the signing user and the ways to add fines, build a report and read it
// back. SetUp adds codes but no fines, so a test calls fill() for the common set or fine() for its
// own; run() then gives the paths of the documents it opened, which document() and row() read.
class BudgetTest : public TwoDepartmentsTest {
protected:
    void SetUp() override
    {
        TwoDepartmentsTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // inserts below would go on over a half-prepared database.
        if (HasFatalFailure())
            return;
        // The name of the kDemo department, which the journal's heading must carry after the name
        // of the reporting department.
        superior_ = value(QStringLiteral("select FULL_NAME from DISP_RAION where COD=:c"),
                          {{QStringLiteral("c"), kDemo}})
                        .toString();
        // The identified user in A, to sign the summary.
        insert(QStringLiteral("FIO"), {{QStringLiteral("ID_RAION"), kA},
                                       {QStringLiteral("F_PASSWORD"), QStringLiteral("u1")},
                                       {QStringLiteral("FAM"), Global.current_fio_Fam},
                                       {QStringLiteral("DOLG"), QStringLiteral("Старший инспектор")},
                                       {QStringLiteral("ZVAN"), QStringLiteral("капитан внутренней службы")},
                                       {QStringLiteral("TMP"), QStringLiteral("Петренко П.И.")}});
        code(201, QStringLiteral("FED"), 100, 0);
        code(202, QStringLiteral("LOCAL"), 0, 100);
        // One budget code on two articles with different shares. The journal must take the shares
        // of the lowest article, 40/60, and the window must offer the code once.
        code(203, QStringLiteral("SPLIT"), 40, 60);
        code(204, QStringLiteral("SPLIT"), 50, 50); // a higher article code of the same budget code
        // An apostrophe would end a text literal early in any statement that had the code pasted
        // in as it is.
        code(205, QStringLiteral("18'8"), 100, 0);
        code(207, QStringLiteral("HALF"), 50, 50);
        code(208, QStringLiteral("PAIDONLY"), 0, 100);
        // Department A's own row for article 201. Only department 0 counts, so this code must not
        // be offered, nor may it make the fines of article 201 appear twice.
        insert(QStringLiteral("AGS_ST_KBK"), {{QStringLiteral("ID_RAION"), kA},
                                              {QStringLiteral("COD"), 201},
                                              {QStringLiteral("KBK"), QStringLiteral("OTHER")}});
        // A code row with shares but no code: its fines are charged by the shares, yet fall into
        // the summary's group without a code.
        code(209, QString(), 100, 0);
        Global.id_raion = kA;
        Global.tip_bd = 1;
    }

    // Adds a row for department 0, the one whose codes the reports use. The last two values are
    // percentages of a fine.
    void code(int article, const QString& kbk, int federal, int other)
    {
        insert(QStringLiteral("AGS_ST_KBK"), {{QStringLiteral("ID_RAION"), 0},
                                              {QStringLiteral("COD"), article},
                                              {QStringLiteral("KBK"), tv(kbk)},
                                              {QStringLiteral("FEDB"), federal},
                                              {QStringLiteral("MESB"), other}});
    }
    // Writes the decision to OB_ADMPR and its case to OB_ADMDELO under the same ID_RAION and UNI;
    // the officer shown in the journal comes from the second row. NOM1 and NUM_POST are set apart
    // on purpose of each other: fines 1 and 2 have NOM1 2 and 1, so number 2/2014 is listed first.
    void fine(const Fine& f)
    {
        insert(QStringLiteral("OB_ADMPR"), {{QStringLiteral("ID_RAION"), f.raion},
                                            {QStringLiteral("UNI"), f.uni},
                                            {QStringLiteral("COD_N"), f.article},
                                            {QStringLiteral("SUMMA"), f.summa},
                                            {QStringLiteral("DAT_POST"), dv(f.post)},
                                            {QStringLiteral("NOM1"), f.nom1},
                                            {QStringLiteral("NUM_POST"), QStringLiteral("%1/2014").arg(f.uni)},
                                            {QStringLiteral("TIP_AD_PR"),
                                             f.decision.isEmpty() ? QStringLiteral("Штраф") : f.decision},
                                            {QStringLiteral("WHO_ISP"), tv(f.who)},
                                            {QStringLiteral("DAT_ISP"), dv(f.isp)},
                                            {QStringLiteral("SUM_PL_1"), f.slot1},
                                            {QStringLiteral("SUM_PL_2"), f.slot2},
                                            {QStringLiteral("SUM_PL_3"), f.slot3},
                                            {QStringLiteral("DAT_PRINUD"), dv(f.prinud)},
                                            {QStringLiteral("FIO_NAK"), QStringLiteral("Нарушитель %1").arg(f.uni)},
                                            {QStringLiteral("MEST_J"), tv(f.place)}});
        insert(QStringLiteral("OB_ADMDELO"), {{QStringLiteral("ID_RAION"), f.raion},
                                              {QStringLiteral("UNI"), f.uni},
                                              {QStringLiteral("COD"), f.uni},
                                              {QStringLiteral("OP_AGS_FIO_VED"), QStringLiteral("Петров П.П.")}});
    }

    // The common set behind the expected tables: a change to one fine here shifts the rows, shares
    // and totals of several tests. Most entries sit on one boundary, such as a date, a missing
    // number or another department.
    void fill()
    {
        // A payment counts when made by receipt or through the bailiff. Fine 2 has a date of
        // execution but was cancelled, so its payment columns stay blank.
        const QString receipt = QStringLiteral("квитанция");
        for (const Fine& f : std::vector<Fine>{
                 {kA, 1, 201, 1000, kIn, 2, {}, receipt, kIn, 600, {}, 400, {}, QStringLiteral("г. Варна, ул. Мира, 1")},
                 {kA, 2, 201, 125, kFrom, 1, {}, QStringLiteral("отмен.ГПН"), kIn},
                 {kA, 3, 201, 700, d(1, 5), 3},                             // after the end
                 {kA, 4, 201, {}, kIn, 4, QStringLiteral("Предупреждение")},
                 {kA, 5, 201, 900, kIn, {}},                                // no resolution number
                 {kB, 6, 201, 800, kIn, 6},                                 // another department
                 {kA, 7, 203, 1000, kTo, 7, {}, QStringLiteral("суд.пристав"), kTo, 1000, {}, {}, kIn},
                 {kA, 8, 207, 125, kIn, 8},
                 {kA, 9, 207, 135, kIn, 9, {}, receipt, {}, 135},           // paid, no date
                 {kA, 10, 208, 300, d(20, 1), 10, {}, receipt, kIn, 300},   // decided before, paid in the period
                 {kA, 11, 205, 50, kIn, 11},
                 {kA, 12, 209, 70, kIn, 12},                                // an empty code
                 // An article without a code row, sent for enforced collection.
                 {kA, 13, 299, 500, kIn, 13, {}, {}, {}, {}, {}, {}, kIn},
             })
            fine(f);
    }

    QStringList run(int tag, const QString& kbk, const QDate& from = kFrom, const QDate& to = kTo)
    {
        // Builds one report through the same registry as the program does. The code matters to tag
        // 9 alone; the summary tests pass an empty one.
        ReportRequest r;
        r.tag = tag;
        r.from = from;
        r.to = to;
        r.kbk = kbk;
        RecordingProgress progress;
        registerReportBuilder(9, &ReportKbkJournal);
        registerReportBuilder(10, &ReportKbkSummary);
        // The list of opened documents grows over a test, so only the entries past this count
        // belong to this run. The test of paid amounts runs twice and relies on it.
        const int before = opened().size();
        // True does not mean that a document was made: a refused report, such as the journal
        // without a code, also returns true and shows in the empty list and the message.
        EXPECT_TRUE(runReportBuilder(r, progress));
        // The registry outlives the test, so both entries are cleared again.
        registerReportBuilder(9, {});
        registerReportBuilder(10, {});
        EXPECT_FALSE(progress.shown);
        return opened().mid(before);
    }

    static std::unique_ptr<office::Docx> document(const QString& path)
    {
        auto doc = std::make_unique<office::Docx>();
        QString error;
        // A fatal assertion can't be used in a function that returns a value, so a document that
        // fails to open is reported here and the test goes on.
        EXPECT_TRUE(doc->open(path, &error)) << error.toStdString();
        return doc;
    }
    // Tables, rows and columns count from 1 in the document, but the returned list counts from 0:
    // index 4 is the fifth column, the amount.
    static QStringList row(office::Docx& doc, int table, int row, int columns)
    {
        QStringList out;
        for (int c = 1; c <= columns; ++c) {
            QString text;
            doc.cellText(table, row, c, &text);
            out << text;
        }
        return out;
    }
    static void noTokenLeft(office::Docx& doc)
    {
        const QString text = doc.text();
        // The search is for plain text anywhere in the document, so a fixture code with the Latin
        // letters KBK in it would fail this check.
        for (const char* token : {"NAME_BUDJET", "KBK", "ORGAN_FULL_NAME", "#year_1#", "dolgInspek", "ZvanInspek",
                                  "fioInspek1"})
            EXPECT_FALSE(text.contains(QLatin1String(token))) << token;
    }

    QString superior_;
};

const QString kJournalName = QStringLiteral("Журнал по учету начислений и поступлений");

TEST_F(BudgetTest, NoCodeChosenIsSaid)
{
    // The fines are there, so the empty result can come only from the missing code.
    fill();
    EXPECT_TRUE(run(9, QString()).isEmpty());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("КБК не выбран")});
}

TEST_F(BudgetTest, FederalJournalListsTheCodesFinesInOneDocument)
{
    fill();
    const QStringList files = run(9, QStringLiteral("FED"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(files[0]).fileName(), kJournalName + QStringLiteral(".docx"));
    auto doc = document(files[0]);
    noTokenLeft(*doc);
    const QString text = doc->text();
    EXPECT_TRUE(text.contains(QStringLiteral("в доход федерального бюджета за 2014 год")));
    EXPECT_TRUE(text.contains(QStringLiteral("ОНД Северного района ") + superior_));
    // By resolution number: the fine of 125 (number 1), then 1000 (number 2).
    EXPECT_EQ(row(*doc, kJournalTable, 4, 9),
              (QStringList{"1", "Штраф", "01.02.2014", "Постановление № 2/2014", "125", "Петров П.П.",
                           "Нарушитель 2", "", ""}));
    // The paid amount 1000 is 600 plus 400 from the slots. A known place follows the offender's
    // name after a comma and a line break; fine 2 has none and shows the name alone.
    EXPECT_EQ(row(*doc, kJournalTable, 5, 9),
              (QStringList{"2", "Штраф", "15.03.2014", "Постановление № 1/2014", "1000", "Петров П.П.",
                           "Нарушитель 1,\nг. Варна, ул. Мира, 1", "15.03.2014", "1000"}));
    // Three heading rows and two fines. Fine 3 is too late, fine 5 has no resolution number and
    // fine 6 belongs to department B.
    EXPECT_EQ(doc->rowCount(kJournalTable), 5);
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join('\n').toStdString();
}

TEST_F(BudgetTest, PaidAmountIsThePaymentSlotsAfter2012AndTheFineBefore)
{
    // The only fine in this test, so it stands in row 4. The amount of 1000 and the payment of 300
    // differ, which shows where the paid column was taken from.
    fine({kA, 20, 205, 1000, kIn, 20, {}, QStringLiteral("квитанция"), kIn, 300});
    struct Case {
        QDate today;
        const char* paid;
    };
    for (const Case& c : {Case{QDate(2013, 1, 1), "300"}, Case{QDate(2012, 12, 31), "1000"}}) {
        SCOPED_TRACE(c.today.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        // The rule goes by the current date, not by that of the fine: the same fine of 2014 is
        // paid 300 when today is 1 January 2013 and 1000 a day earlier. The clock is held for one
        // pass of the loop.
        appclock::FixedNow today(QDateTime(c.today, QTime(9, 0)));
        const QStringList files = run(9, QStringLiteral("18'8"));
        ASSERT_EQ(files.size(), 1);
        auto doc = document(files[0]);
        EXPECT_EQ(row(*doc, kJournalTable, 4, 9).mid(4),
                  (QStringList{"1000", "Петров П.П.", "Нарушитель 20", "15.03.2014", QString::fromLatin1(c.paid)}));
    }
}

TEST_F(BudgetTest, SplitCodeGivesTwoNumberedDocumentsWithTheirShares)
{
    fill();
    const QStringList files = run(9, QStringLiteral("SPLIT"));
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(QFileInfo(files[0]).fileName(), kJournalName + QStringLiteral("1.docx"));
    EXPECT_EQ(QFileInfo(files[1]).fileName(), kJournalName + QStringLiteral("2.docx"));
    auto first = document(files[0]);
    auto second = document(files[1]);
    noTokenLeft(*first);
    noTokenLeft(*second);
    EXPECT_TRUE(first->text().contains(QStringLiteral("в доход федерального бюджета за 2014 год")));
    EXPECT_TRUE(second->text().contains(QStringLiteral("в доход бюджета субъекта за 2014 год")));
    // The shares of the lowest article's row (40/60), not of the 50/50 one.
    EXPECT_EQ(row(*first, kJournalTable, 4, 9),
              (QStringList{"1", "Штраф", "30.04.2014", "Постановление № 7/2014", "400", "Петров П.П.",
                           "Нарушитель 7", "30.04.2014", "400"}));
    // The split applies to the paid amount as well as to the charged one: 1000 gives 400 and 400
    // in the first document, 600 and 600 in the second.
    EXPECT_EQ(row(*second, kJournalTable, 4, 9).mid(4), (QStringList{"600", "Петров П.П.", "Нарушитель 7",
                                                                      "30.04.2014", "600"}));
}

TEST_F(BudgetTest, HalfSharesRoundToTheEvenNeighbour)
{
    fill();
    const QStringList files = run(9, QStringLiteral("HALF"));
    ASSERT_EQ(files.size(), 2);
    // Both shares are 50, so the two documents must hold the same amounts. Each share is rounded
    // by itself: 125 gives 62 in both.
    for (const QString& f : files) {
        auto doc = document(f);
        EXPECT_EQ(row(*doc, kJournalTable, 4, 9)[4], QStringLiteral("62"));
        // Paid by receipt but without a date: no receipt columns.
        EXPECT_EQ(row(*doc, kJournalTable, 5, 9).mid(4), (QStringList{"68", "Петров П.П.", "Нарушитель 9", "", ""}));
    }
}

TEST_F(BudgetTest, LockedSecondFileLeavesTheFirstOpen)
{
    fill();
    // No report has run yet, so the folder may not exist, and the files below could not be created
    // in it.
    QDir().mkpath(docsFolder());
    const QString second = docsFolder() + QLatin1Char('/') + kJournalName + QStringLiteral("2.docx");
    QFile previous(second);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.close();
    // A file of this name beside a document marks it as open in an office program. It must exist
    // before the run, as the report looks for it when it comes to the second document.
    QFile lock(docsFolder() + QStringLiteral("/.~lock.") + kJournalName + QStringLiteral("2.docx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QStringList files = run(9, QStringLiteral("SPLIT"));
    // The first document is finished and opened before the second is tried, so the refusal of the
    // second does not take it back.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(files[0]).fileName(), kJournalName + QStringLiteral("1.docx"));
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Закройте файл ") + second + QStringLiteral(" и повторите попытку")});
    auto doc = document(files[0]);
    EXPECT_EQ(row(*doc, kJournalTable, 4, 9)[4], QStringLiteral("400"));
}

TEST_F(BudgetTest, JournalWithoutFinesKeepsItsEmptyRow)
{
    fill();
    const QStringList files = run(9, QStringLiteral("LOCAL"));
    ASSERT_EQ(files.size(), 1);
    auto doc = document(files[0]);
    noTokenLeft(*doc);
    EXPECT_TRUE(doc->text().contains(QStringLiteral("в доход местного бюджета за 2014 год")));
    // Three heading rows and the blank row of the template, which is filled only when there is a
    // fine. Article 202 has a code but no fines.
    EXPECT_EQ(doc->rowCount(kJournalTable), 4);
    EXPECT_EQ(row(*doc, kJournalTable, 4, 9), QStringList(9, QString()));
}

TEST_F(BudgetTest, RegionalJournalNamesEveryDepartmentWhenSeveralAreChosen)
{
    fill();
    Global.id_raion = kDemo;
    makeRegional({kDemo, kA, kB}, {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"),
                                   QStringLiteral("Y")});
    // The parameter takes effect on reopening. With the dataset standing on A, a heading that took
    // the current row's name would show A alone, while with A and B both chosen it must speak of
    // each district.
    db::Dataset& raion = dm().DISP_RAION();
    raion.close();
    raion.setParam(QStringLiteral("p1"), kA);
    raion.open();
    ASSERT_EQ(raion.value(QStringLiteral("COD")).toInt(), kA);
    const QStringList files = run(9, QStringLiteral("FED"));
    ASSERT_EQ(files.size(), 1);
    auto doc = document(files[0]);
    EXPECT_TRUE(doc->text().contains(QStringLiteral("ОНД по каждому району ") + superior_));
    // B's fine joins A's.
    EXPECT_EQ(doc->rowCount(kJournalTable), 6);
    // Fine 6 comes last because the rows of both departments are sorted together by NOM1, here 1,
    // 2 and 6.
    EXPECT_EQ(row(*doc, kJournalTable, 6, 9)[4], QStringLiteral("800"));
}

TEST_F(BudgetTest, SummaryPutsEveryPartInItsCodesRowWithTotals)
{
    fill();
    const QStringList files = run(10, QString());
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(files[0]).fileName(),
              QStringLiteral("Сведения по учету начислений и поступлений в доход бюджета.docx"));
    auto doc = document(files[0]);
    noTokenLeft(*doc);
    const QString text = doc->text();
    EXPECT_TRUE(text.contains(QStringLiteral("ОНД Северного района")));
    EXPECT_TRUE(text.contains(QStringLiteral("Старший инспектор")));
    EXPECT_TRUE(text.contains(QStringLiteral("капитан внутренней службы")));
    EXPECT_TRUE(text.contains(QStringLiteral("Петренко П.И.")));
    const QString none = QStringLiteral("***");
    // The group without a code comes first. FED is 1000 + 125 + 900; HALF is half of 125 + 135.
    // PAIDONLY was decided on 20 January, before the period, and paid in March, so it has only a
    // received part. Fine 13 has no shares to be charged by and adds just its 500 to the enforced
    // columns.
    const std::vector<QStringList> expected = {
        // The fines whose article has an empty code (70, federal) or none (500, enforced).
        {"1", "Без КБК", "70.00", none, none, "", "", "", "1", "500.00"},
        {"2", "18'8", "50.00", none, none, "", "", "", "", ""},
        // The charges count the fine without a resolution number too (900).
        {"3", "FED", "2025.00", none, none, "1000.00", none, none, "", ""},
        {"4", "HALF", "130.00", "130.00", none, "", "", "", "", ""},
        {"5", "PAIDONLY", "", "", "", none, none, "300.00", "", ""},
        {"6", "SPLIT", "400.00", "600.00", none, "400.00", "600.00", none, "1", "1000.00"},
        {"", "Итого", "2675.00", "730.00", "0.00", "1400.00", "600.00", "300.00", "2", "1500.00"},
    };
    // Two heading rows, six groups and the totals make nine rows, so no spare template row may
    // remain.
    ASSERT_EQ(doc->rowCount(kSummaryTable), 2 + int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row(*doc, kSummaryTable, kSummaryFirstRow + int(i), 10), expected[i]) << i;
}

TEST_F(BudgetTest, SummaryWithoutAnyGroupWritesTheTotalsInRowThree)
{
    fill();
    // No fine is decided or paid in 2016, so there is no group and the totals follow the two
    // heading rows at once.
    const QStringList files = run(10, QString(), QDate(2016, 1, 1), QDate(2016, 3, 31));
    ASSERT_EQ(files.size(), 1);
    auto doc = document(files[0]);
    EXPECT_EQ(doc->rowCount(kSummaryTable), 3);
    EXPECT_EQ(row(*doc, kSummaryTable, 3, 10),
              (QStringList{"", "Итого", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0", "0.00"}));
}

TEST_F(BudgetTest, SummaryWithoutCodesIsRefused)
{
    // Department A's own code row stays, which shows that the check looks at department 0 alone.
    exec(QStringLiteral("delete from AGS_ST_KBK where ID_RAION=0"));
    EXPECT_TRUE(run(10, QString()).isEmpty());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("КБК для статей не введены")});
}

TEST_F(BudgetTest, WindowOffersDepartmentZeroCodesInOrder)
{
    // No fines are needed: the list is made from the code rows, whether or not a code was ever
    // used.
    ReportWindowLogic logic;
    logic.choose(9);
    const QStringList codes = logic.kbkCodes();
    EXPECT_FALSE(codes.contains(QStringLiteral("OTHER")));
    EXPECT_FALSE(codes.contains(QString()));
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(codes, sorted);
    EXPECT_TRUE(codes.contains(QStringLiteral("18'8")));
    EXPECT_EQ(codes.count(QStringLiteral("SPLIT")), 1);
}

// ---------------------------------------------------------------- grouped parts on generated data

TEST_F(BudgetTest, SummaryRowsMatchPerCodeStatements)
{
    constexpr int kGen = 123061;
    generateBudgetCodes(dm().IBDatabase_main);
    generateDepartmentCases(dm().IBDatabase_main, kGen, 2014, {5, 500, 10, 5}, 11);
    // All groups come from one call here; the loop then works out each group's figures again with
    // a statement of its own and compares them.
    const std::vector<SummaryRow> rows =
        summaryRows(dm().IBDatabase_main, dm().IBTransaction1, {kGen}, QDate(2014, 1, 1), QDate(2014, 12, 31), true);
    ASSERT_GE(rows.size(), 3u);
    bool apostrophe = false;
    qint64 enforcedTotal = 0;
    for (const SummaryRow& r : rows) {
        SCOPED_TRACE(r.kbk.toStdString());
        apostrophe |= r.kbk.contains(QLatin1Char('\''));
        // The code is bound as a parameter, so one with an apostrophe compares as plain text. The
        // left join in the statement below keeps the fines whose article has no code row; an inner
        // join would lose them and the group without a code would not match.
        const QVariantMap p = {{QStringLiteral("K"), r.kbk}, {QStringLiteral("R"), kGen},
                               {QStringLiteral("P1"), QDate(2014, 1, 1)}, {QStringLiteral("P2"), QDate(2014, 12, 31)}};
        // The codes joined to the fines (a fine without one is in the group without a code).
        const QString base = QStringLiteral(" from OB_ADMPR A left join AGS_ST_KBK K on K.ID_RAION=0 and "
                                            "K.COD=A.COD_N where coalesce(K.KBK,'')=:K and A.ID_RAION=:R and "
                                            "A.TIP_AD_PR='Штраф' and A.SUMMA is not null");
        // The cast stands outside the sum, so rounding happens once per group and not for each
        // fine.
        const QVariant charged = value(QStringLiteral("select cast(sum(A.SUMMA*K.FEDB/100) as numeric(18,2))") + base +
                                           QStringLiteral(" and A.DAT_POST>=:P1 and A.DAT_POST<=:P2"),
                                       p);
        // A part that is absent must match a sum over no rows, which is null. Both become empty
        // text, so an absent part is not mistaken for 0.00.
        EXPECT_EQ(r.charged ? money(r.charged->federal) : QString(),
                  charged.isNull() ? QString() : money(charged.value<db::Decimal>()));
        // Receipts go by the date of payment, not of the decision, and each slot needs its own
        // coalesce, since one null slot would make the whole sum null. The other share is checked
        // here and the federal one above, so both kinds of share are covered.
        const QVariant received = value(
            QStringLiteral("select cast(sum((coalesce(A.SUM_PL_1,0)+coalesce(A.SUM_PL_2,0)+coalesce(A.SUM_PL_3,0))"
                           "*K.MESB/100) as numeric(18,2))") +
                base + QStringLiteral(" and A.DAT_ISP>=:P1 and A.DAT_ISP<=:P2 and "
                                      "(A.WHO_ISP='квитанция' or A.WHO_ISP='суд.пристав')"),
            p);
        EXPECT_EQ(r.received ? money(r.received->other) : QString(),
                  received.isNull() ? QString() : money(received.value<db::Decimal>()));
        const QVariant enforced = value(QStringLiteral("select count(A.NOM1)") + base +
                                            QStringLiteral(" and A.DAT_POST>=:P1 and A.DAT_POST<=:P2 and "
                                                           "A.NOM1 is not null and A.DAT_PRINUD is not null"),
                                        p);
        // A group without an enforced part must have a count of zero, as count gives 0 and not
        // null when no row fits.
        EXPECT_EQ(r.enforced ? r.enforced->count : 0, enforced.toLongLong());
        enforcedTotal += r.enforced ? r.enforced->count : 0;
    }
    // Makes sure that the loop did meet a code with an apostrophe; without one it would pass and
    // prove nothing about quoting.
    EXPECT_TRUE(apostrophe);
    // Every fine sent for enforced collection is in some group, with a code or without.
    const QVariant all = value(QStringLiteral("select count(A.NOM1) from OB_ADMPR A where A.ID_RAION=:R and "
                                              "A.TIP_AD_PR='Штраф' and A.SUMMA is not null and A.DAT_POST>=:P1 and "
                                              "A.DAT_POST<=:P2 and A.NOM1 is not null and A.DAT_PRINUD is not null"),
                               {{QStringLiteral("R"), kGen},
                                {QStringLiteral("P1"), QDate(2014, 1, 1)},
                                {QStringLiteral("P2"), QDate(2014, 12, 31)}});
    EXPECT_GT(all.toLongLong(), 0);
    // The second count has no join and no groups, so equality shows that the grouping neither lost
    // a fine nor counted one twice.
    EXPECT_EQ(enforcedTotal, all.toLongLong());
}

} // namespace
