// The administrative practice by inspectors: the column letters, the title,
// the sums in thousands and the totals formulas as plain values; the form
// built through its builder over a hand-made fixture and read back from the
// saved workbook (a department's and a regional database, one inspector,
// 24, none, one without cases, namesakes of two departments, a
// representation on an object two inspectors worked, the stored totals);
// the grouped statements against the per-cell reference on generated data.
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/admbyinspector.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/admbyinspector_reference.h"
#include "tests/reports/practicecases.h"
#include "tests/reports/twodepartments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace reptest;
using namespace reports;
using namespace reports::admbyinspector;

namespace {

constexpr int kA = kAdmA;
constexpr int kB = kAdmB;
// The period is closed at both ends: kBefore is the day before it opens and kAfter the day after
// it ends, so a bound that is off by one day changes a count.
const QDate kFrom(2014, 2, 1);
const QDate kTo(2014, 4, 30);
// The day comes first, then the month: d(15, 3) is 15 March 2014.
QDate d(int day, int month) { return QDate(2014, month, day); }
const QDate kIn = d(15, 3);
const QDate kBefore = d(31, 1);
const QDate kAfter = d(1, 5);

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// ---------------------------------------------------------------- plain values

TEST(AdmByInspectorPlain, ColumnLettersCountFromD)
{
    // The index counts from column D, so adding 3 gives the sheet column counted from zero: 22
    // becomes 25, which is Z, and 23 becomes 26, the first column with two letters. In the same
    // way 698 becomes 701, ZZ, and 699 the first with three.
    const std::pair<int, const char*> cases[] = {{0, "D"},   {1, "E"},   {22, "Z"},   {23, "AA"},
                                                 {48, "AZ"}, {49, "BA"}, {698, "ZZ"}, {699, "AAA"}};
    for (const auto& [index, letters] : cases)
        EXPECT_EQ(ExcelColumnLetters(index), QString::fromLatin1(letters)) << index;
}

TEST(AdmByInspectorPlain, SumsInThousandsAreFifteenCharactersWithThreeDecimals)
{
    struct Case {
        std::optional<db::Decimal> sum;
        QString text;
    };
    // Decimal takes the number without its point and the count of decimals. The sum is divided by
    // 1000, rounded to three decimals and padded on the left: 1234.56 gives 1.23456, then 1.235,
    // which is five characters after ten blanks. A sum of zero is written out, but no sum at all
    // gives an empty text.
    const Case cases[] = {
        {db::Decimal::fromInt(1500), blanks(10) + QStringLiteral("1.500")},
        {db::Decimal(123456, 2), blanks(10) + QStringLiteral("1.235")},          // 1234.56
        {db::Decimal(150000000, 2), blanks(7) + QStringLiteral("1500.000")},      // 1 500 000.00
        {db::Decimal(50, 2), blanks(10) + QStringLiteral("0.001")},               // 0.50: half rounds up
        {db::Decimal(0, 2), blanks(10) + QStringLiteral("0.000")},
        {std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thousandsText(c.sum), c.text);
        // Checks the strings of the table itself, so that together with the comparison above the
        // width of 15 is pinned for each sum that exists.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(c.text.size(), 15);
        }
    }
}

TEST(AdmByInspectorPlain, TitleNamesThePeriodTheDepartmentAndItsDistrict)
{
    const QString authority = QStringLiteral("ГУ ЗЕМК России по Варнинской области");
    struct Case {
        int code;
        bool district;
    };
    // The department's name is the same in every case, so the code alone decides whether the word
    // "район" follows it: 10, 15 and 123052 have it, while 11, 12, 14, 45 and 50 do not.
    for (const Case& c : {Case{10, true}, Case{11, false}, Case{12, false}, Case{14, false}, Case{15, true},
                          Case{45, false}, Case{50, false}, Case{123052, true}}) {
        EXPECT_EQ(titleText(QDate(2014, 1, 1), QDate(2014, 3, 31), c.code, QStringLiteral("Центрального")),
                  QStringLiteral("C 1 января 2014 года по 31 марта 2014 года ОГПН Центрального ") +
                      (c.district ? QStringLiteral("район ") : QString()) + authority)
            << c.code;
    }
    // A May start: a blank between the month and the year as for any month; the C is Latin.
    const QString may = titleText(QDate(2014, 5, 5), QDate(2014, 12, 9), 12, QStringLiteral("Южного"));
    EXPECT_EQ(may, QStringLiteral("C 5 мая 2014 года по 9 декабря 2014 года ОГПН Южного ") + authority);
    EXPECT_EQ(may.at(0), QLatin1Char('C'));
}

TEST(AdmByInspectorPlain, TotalsAddTheInspectorColumnsFromTheLastDownToD)
{
    // The first argument is the number of inspector columns, the second the sheet row. Three
    // columns fill D to F, so the terms run F, E, D; 24 columns reach AA. With no column the
    // result is an empty string and not a formula without terms.
    EXPECT_EQ(totalsFormula(3, 9), QStringLiteral("=$F$9+$E$9+$D$9"));
    EXPECT_EQ(totalsFormula(1, 42), QStringLiteral("=$D$42"));
    EXPECT_EQ(totalsFormula(0, 9), QString());
    EXPECT_TRUE(totalsFormula(24, 9).startsWith(QStringLiteral("=$AA$9+$Z$9+")));
    EXPECT_TRUE(totalsFormula(24, 9).endsWith(QStringLiteral("+$D$9")));
}

TEST(AdmByInspectorPlain, ColumnWritesGroupTotalsAndSumsAlwaysAndLeavesZeros)
{
    // No case at all: the four group totals as "0", the six sums empty, nothing else.
    const std::map<int, QString> empty = columnTexts({});
    // A key with an empty text differs from a missing key: the six sums are in the map although
    // they have nothing to show, and map equality checks that no further row is there.
    const std::map<int, QString> expected = {{9, QStringLiteral("0")}, {15, QStringLiteral("0")},
                                             {17, QString()},          {19, QString()},
                                             {21, QString()},          {22, QStringLiteral("0")},
                                             {24, QString()},          {26, QString()},
                                             {28, QString()},          {31, QStringLiteral("0")}};
    EXPECT_EQ(empty, expected);

    // Row 9 adds rows 10 to 12, 2 + 0 + 1 = 3, and row 15 adds the fines of rows 16 and 18, 3 + 1
    // = 4. Row 31 adds 32 and 33 only, 1 + 4 = 5, leaving the 2 of row 34 and the 5 of row 36 out.
    // Nothing is given for rows 23, 25 and 27, so row 22 is "0".
    ColumnValues v = {{10, 2}, {11, 0}, {12, 1}, {16, 3}, {18, 1}, {32, 1}, {33, 4}, {34, 2}, {36, 5}, {38, 0}};
    const std::map<int, QString> t = columnTexts(v);
    EXPECT_EQ(t.at(9), QStringLiteral("3"));
    EXPECT_EQ(t.at(15), QStringLiteral("4"));
    EXPECT_EQ(t.at(22), QStringLiteral("0"));
    EXPECT_EQ(t.at(31), QStringLiteral("5"));
    EXPECT_EQ(t.at(35), QStringLiteral("2")); // as 34
    EXPECT_EQ(t.at(37), QStringLiteral("5")); // as 36
    EXPECT_FALSE(t.count(11));                // a zero leaves the blank's cell
    EXPECT_FALSE(t.count(38));
}

// ---------------------------------------------------------------- the built form

struct Case {
    // One row of OB_ADMPR. fill() writes its cases by position, so the order of these fields is
    // part of every line there: moving or inserting a field shifts the values after it, and many
    // of them would still compile. Fields left out at the end take the defaults given here.
    int raion;
    int uni;
    QString fam;
    QString liso = {};
    // 9 is in none of the TIP_O lists of the reference statements, so a case left at the default
    // is neither shut out by its type nor counted in the rows that ask for 10, 11 or 12.
    int tipO = 9;
    // Each date leads to other rows: datV to 10 to 13, datPost to 14 to 30, datIsp to 32 to 36 and
    // prinud to 42. A case counts in a row only when that row's own date lies in the period, so a
    // case with one date set tests one group of rows.
    QDate datV = {};
    // count(A.NOM) skips nulls, so a case needs this number for rows 10 to 13 and 29; the other
    // rows filled from OB_ADMPR count nom1 or add summa.
    QVariant nom = {};
    QDate datPost = {};
    QVariant nom1 = {};
    QString decision = {};
    QVariant summa = {};
    QDate datIsp = {};
    QVariant nPlat = {};
    QString whoIsp = {};
    QDate prinud = {};
    QVariant ssp = {};
    // Ties the case to the representations on the same object. A representation whose object has
    // no case in its own department is not counted at all.
    QString ident = {};
};

QVariant dv(const QDate& date) { return dateOrNull(date); }
QVariant tv(const QString& text) { return textOrNull(text); }

// Adds to the two departments' database an emptied FIO and helpers that insert one inspector, one
// case or one representation. A test fills the tables, sets Global, calls build() and reads the
// saved workbook back through workbook() and checkColumn().
class AdmByInspectorTest : public TwoDepartmentsTest {
protected:
    void SetUp() override
    {
        TwoDepartmentsTest::SetUp();
        // A failed ASSERT in the base class only leaves the base SetUp, so without this check the
        // delete would run on a fixture that was not set up.
        if (HasFatalFailure())
            return;
        // Only the fixture's inspectors.
        exec(QStringLiteral("delete from FIO"));
    }
    // Two names with different uses: TMP is the short name that cases and representations carry in
    // their own FAM field and that heads the column, while FAM is the surname the columns are
    // ordered by. An inspector whose TMP is null gets no column.
    void inspector(int raion, const QString& password, const QString& fam, const QVariant& tmp)
    {
        insert(QStringLiteral("FIO"), {{QStringLiteral("ID_RAION"), raion},
                                       {QStringLiteral("F_PASSWORD"), password},
                                       {QStringLiteral("FAM"), fam},
                                       {QStringLiteral("TMP"), tmp},
                                       {QStringLiteral("UVOLEN"), QStringLiteral("N")}});
    }
    void adm(const Case& c)
    {
        insert(QStringLiteral("OB_ADMPR"), {{QStringLiteral("ID_RAION"), c.raion},
                                            {QStringLiteral("UNI"), c.uni},
                                            {QStringLiteral("FAM"), c.fam},
                                            {QStringLiteral("LISO"), tv(c.liso)},
                                            {QStringLiteral("TIP_O"), c.tipO},
                                            {QStringLiteral("DAT_V"), dv(c.datV)},
                                            {QStringLiteral("NOM"), c.nom},
                                            {QStringLiteral("DAT_POST"), dv(c.datPost)},
                                            {QStringLiteral("NOM1"), c.nom1},
                                            {QStringLiteral("TIP_AD_PR"), tv(c.decision)},
                                            {QStringLiteral("SUMMA"), c.summa},
                                            {QStringLiteral("DAT_ISP"), dv(c.datIsp)},
                                            {QStringLiteral("N_PLAT"), c.nPlat},
                                            {QStringLiteral("WHO_ISP"), tv(c.whoIsp)},
                                            {QStringLiteral("DAT_PRINUD"), dv(c.prinud)},
                                            {QStringLiteral("NUM_ISH_SSP"), c.ssp},
                                            {QStringLiteral("COD_IDENT"), tv(c.ident)}});
    }
    // The number is the same as uni, so representations with different uni stay apart in
    // count(distinct B.NOM). Kind 1 is the one rows 38 to 41 ask for, and the default result 4
    // fits none of rows 39 to 41, which want 1, 2 and 3.
    void representation(int raion, int uni, const QString& fam, const QString& ident, const QDate& sent,
                        const QDate& answer = {}, int result = 4, int kind = 1)
    {
        insert(QStringLiteral("OB_PRED"), {{QStringLiteral("ID_RAION"), raion},
                                           {QStringLiteral("UNI"), uni},
                                           {QStringLiteral("NOM"), uni},
                                           {QStringLiteral("COD_P"), kind},
                                           {QStringLiteral("FAM"), fam},
                                           {QStringLiteral("COD_IDENT"), ident},
                                           {QStringLiteral("DAT_S"), dv(sent)},
                                           {QStringLiteral("DAT_OTVET"), dv(answer)},
                                           {QStringLiteral("N_VX"), result}});
    }

    // Иванов of A with a case of every line, Петров of A on the same object,
    // Сидоров of A without cases, a namesake Иванов of B, a row without a short name.
    void fill()
    {
        const QString iv = QStringLiteral("Иванов И.И.");
        const QString pt = QStringLiteral("Петров П.П.");
        inspector(kA, QStringLiteral("a1"), QStringLiteral("Иванов"), iv);
        inspector(kA, QStringLiteral("a2"), QStringLiteral("петров"), pt); // lower case sorts as upper
        inspector(kA, QStringLiteral("a3"), QStringLiteral("Сидоров"), QStringLiteral("Сидоров С.С."));
        inspector(kA, QStringLiteral("a4"), QStringLiteral("Аверин"), QVariant());
        inspector(kB, QStringLiteral("b1"), QStringLiteral("Иванов"), iv);
        const QString civil = QStringLiteral("Гражданское лицо");
        const QString official = QStringLiteral("Должностное лицо");
        const QString entity = QStringLiteral("Юридическое лицо");
        const QString fine = QStringLiteral("Штраф");
        // Cases 1 to 7 go by datV. Case 1 counts in row 10, cases 2 and 3 in row 11 on the first
        // and the last day of the period, and case 5 in row 12. Case 4 is shut out by its type 13,
        // case 6 has a LISO that rows 10 to 12 do not list, and case 7 is a day too early. Cases 5
        // and 6 share the number 5, so row 13 counts them once.
        const std::vector<Case> cases = {
            {kA, 1, iv, civil, 9, kIn, 1, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("OBJ1")},
            {kA, 2, iv, official, 9, kFrom, 2},
            {kA, 3, iv, QStringLiteral("Индивид. предпр."), 16, kTo, 3},
            {kA, 4, iv, entity, 13, kIn, 4},                      // another body's resolution
            {kA, 5, iv, entity, 10, kIn, 5},                      // sent to a court
            {kA, 6, iv, QStringLiteral("Частный предпр."), 11, kIn, 5}, // the same number again
            {kA, 7, iv, civil, 9, kBefore, 7},
            {kA, 8, iv, civil, 9, {}, {}, kIn, 8, QStringLiteral("Предупреждение")},
            {kA, 9, iv, civil, 9, {}, {}, kIn, 9, fine, 1500},
            {kA, 10, iv, civil, 9, {}, {}, kTo, 10, fine, QVariant::fromValue(db::Decimal(123456, 2)), kAfter,
             QStringLiteral("П-1")},
            {kA, 11, iv, entity, 9, {}, {}, kIn, 11, fine, 150000, kIn},        // no payment number
            {kA, 12, iv, official, 9, {}, {}, kAfter, 12, fine, 3000},
            {kA, 13, iv, civil, 9, {}, 13, kIn, 13, QStringLiteral("Прекрашение по ст.2.9")},
            {kA, 14, iv, civil, 10, {}, 14, kIn, 14, QStringLiteral("Прекр.(преступление)")},
            {kA, 15, iv, entity, 12, {}, 15, kIn, 15, QStringLiteral("Приост.деятельности")},
            {kA, 16, iv, civil, 9, {}, {}, {}, 16, {}, {}, kIn, {}, QStringLiteral("отмен.ГПН")},
            {kA, 17, iv, civil, 9, {}, {}, {}, 17, {}, {}, kFrom, {}, QStringLiteral("отмен.судом")},
            {kA, 18, iv, civil, 9, {}, {}, {}, 18, {}, {}, kTo, {}, QStringLiteral("отм/жалоба")},
            {kA, 19, iv, civil, 9, {}, {}, {}, 19, {}, {}, kIn, {}, QStringLiteral("отм/прокур.")},
            {kA, 20, iv, civil, 9, {}, {}, {}, 20, {}, {}, kAfter, {}, QStringLiteral("отм/жалоба")},
            {kA, 21, iv, civil, 9, {}, {}, {}, 21, {}, {}, {}, {}, {}, kIn, QStringLiteral("7/ССП")},
            {kA, 22, iv, civil, 9, {}, {}, {}, 22, {}, {}, {}, {}, {}, kIn},    // no bailiffs' number
            {kA, 23, iv, entity, 10, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("OBJ3")},
            // Петров: one case on Иванов's object.
            {kA, 30, pt, civil, 9, kIn, 30, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("OBJ1")},
            // The namesake of B: its own department's case only.
            {kB, 40, iv, civil, 9, kIn, 40, kIn, 40, fine, 700, {}, {}, {}, {}, {}, QStringLiteral("OBJ1")},
        };
        for (const Case& c : cases)
            adm(c);
        // Petrov's representation on the object both worked; Ivanov's answered one;
        // one on an object whose only case went to a court; a letter of another kind.
        representation(kA, 1, pt, QStringLiteral("OBJ1"), kIn);
        // Sent before the period but answered inside it with result 2, so it counts in row 40 and
        // not in row 38.
        representation(kA, 2, iv, QStringLiteral("OBJ1"), kBefore, kIn, 2);
        representation(kA, 3, iv, QStringLiteral("OBJ3"), kIn);
        // Kind 30 keeps it out of rows 38 to 41, although its object and date would fit.
        representation(kA, 4, iv, QStringLiteral("OBJ1"), kIn, {}, 4, 30);
        // Sent and answered in the period with result 1, so it counts in rows 38 and 39 of B. OBJ1
        // also exists in A, but the join compares the department too and finds only case 40.
        representation(kB, 5, iv, QStringLiteral("OBJ1"), kIn, kIn, 1);
    }

    // Runs the form through the builder registered under tag 8 and returns the path of the
    // workbook it opened, or an empty string when it opened none. The caller sets Global
    // beforehand, since the request carries only the tag and the period.
    QString build()
    {
        ReportRequest r;
        r.tag = 8;
        r.from = kFrom;
        r.to = kTo;
        RecordingProgress progress;
        registerReportBuilder(8, &ReportAdmByInspector);
        // The number of opened files is taken before the run; without it a build that opens
        // nothing would return the path of an earlier one.
        const int before = opened().size();
        const bool ran = runReportBuilder(r, progress);
        // The registry is not part of the fixture, so the entry is emptied again before the next
        // test.
        registerReportBuilder(8, {});
        // Tells only that a builder ran: a build refused because of a locked file passes here as
        // well.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(progress.shown);
        // A run that ends early may report no position, so the last one is checked only if there
        // is any.
        if (!progress.positions.empty()) {
            EXPECT_EQ(progress.positions.back(), 99);
        }
        return opened().size() > before ? opened().last() : QString();
    }

    std::unique_ptr<office::Xlsx> workbook(const QString& path)
    {
        auto wb = std::make_unique<office::Xlsx>();
        QString error;
        // An ASSERT cannot be used in a function that returns a value. After a failed open the
        // object is returned all the same, and the checks of the caller fail in turn.
        EXPECT_TRUE(wb->open(path, &error)) << error.toStdString();
        return wb;
    }
};

// Ivanov's column of A: the expected text of every row (absent: the blank's empty cell).
std::map<int, QVariant> ivanovOfA()
{
    // Row 17 adds the fines of cases 9 and 10, 1500 + 1234.56 = 2734.56, or 2.735 in thousands.
    // Case 10 alone is paid, so rows 23 and 24 hold 1 and 1.235; its payment date lies after the
    // period, but these rows go by the decision's date. Case 11 gives row 21 its 150 and leaves
    // row 27 empty for want of a payment number. Row 38 is absent because none of his
    // representations sent in the period meets its conditions.
    return {{9, 4.0},  {10, 1.0}, {11, 2.0}, {12, 1.0}, {13, 1.0}, {14, 1.0}, {15, 3.0},
            {16, 2.0}, {17, 2.735}, {20, 1.0}, {21, 150.0}, {22, 1.0}, {23, 1.0}, {24, 1.235},
            {29, 1.0}, {30, 1.0}, {31, 2.0}, {32, 1.0}, {33, 1.0}, {34, 1.0}, {35, 1.0}, {36, 1.0},
            {37, 1.0}, {40, 1.0}, {42, 1.0}};
}

// Checks both ways: a row named in expected must hold its number, and any other row from kFirstRow
// to kLastRow must have no value, so a figure that lands in the wrong row fails twice.
void checkColumn(office::Xlsx& wb, int col, const QString& name, const std::map<int, QVariant>& expected)
{
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(wb.value(1, 7, col).toString(), name);
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        SCOPED_TRACE(row);
        auto it = expected.find(row);
        const QVariant got = wb.value(1, row, col);
        if (it == expected.end())
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
        else
            EXPECT_NEAR(got.toDouble(), it->second.toDouble(), 1e-9) << got.toString().toStdString();
    }
}

// The four group totals are written even without cases. The six sums are written as empty texts
// and read back as cells without a value, so they are not listed.
const std::map<int, QVariant> kNoCases = {{9, 0.0}, {15, 0.0}, {22, 0.0}, {31, 0.0}};

TEST_F(AdmByInspectorTest, DepartmentDatabaseGivesEveryInspectorAColumnAndTotals)
{
    fill();
    // With tip_bd at 1 the inspectors of both departments in FIO get columns, whatever id_raion
    // says; id_raion supplies the department named in the title.
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Form1_APD_FAM.xlsx"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    auto wb = workbook(path);
    EXPECT_EQ(wb->value(1, 2, 1).toString(),
              QStringLiteral("C 1 февраля 2014 года по 30 апреля 2014 года ОГПН ОНД Северного района район "
                             "ГУ ЗЕМК России по Варнинской области"));
    // Order by upper-cased surname (the namesake of B, lower code, first): the
    // last read stands in D, the first next to the totals.
    checkColumn(*wb, 4, QStringLiteral("Сидоров С.С."), kNoCases);
    // Row 38 is the representation he sent on the object he shares with Иванов, and row 9 repeats
    // his one case of row 10.
    checkColumn(*wb, 5, QStringLiteral("Петров П.П."), {{9, 1.0}, {10, 1.0}, {15, 0.0}, {22, 0.0}, {31, 0.0},
                                                        {38, 1.0}});
    checkColumn(*wb, 6, QStringLiteral("Иванов И.И."), ivanovOfA());
    // The namesake's own case and representation, with the fine of 700 shown as 0.7 thousand;
    // nothing of the longer column beside it may appear here.
    checkColumn(*wb, 7, QStringLiteral("Иванов И.И."),
                {{9, 1.0}, {10, 1.0}, {15, 1.0}, {16, 1.0}, {17, 0.7}, {22, 0.0}, {31, 0.0}, {38, 1.0}, {39, 1.0}});
    // The totals column: the blank's caption, the formulas and their stored values.
    EXPECT_EQ(wb->value(1, 7, 8).toString(), QStringLiteral("Всего"));
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        SCOPED_TRACE(row);
        // arg() replaces all four places marked %1 with the same row, so row 9 expects
        // =$G$9+$F$9+$E$9+$D$9.
        EXPECT_EQ(wb->formula(1, row, 8), QStringLiteral("=$G$%1+$F$%1+$E$%1+$D$%1").arg(row));
    }
    // The formulas' results are saved with them and must match the columns: row 9 is 4 + 1 + 1 + 0
    // = 6 and row 10 is 1 + 1 + 1 + 0 = 3.
    EXPECT_EQ(storedCell(path, 1, QStringLiteral("H9")), QStringLiteral("6"));
    EXPECT_EQ(storedCell(path, 1, QStringLiteral("H10")), QStringLiteral("3"));
    // 2.735 and 0.7 make 3.435. A cell that is missing reads as 0 and fails the comparison instead
    // of throwing.
    EXPECT_NEAR(storedCell(path, 1, QStringLiteral("H17")).value_or(QString()).toDouble(), 3.435, 1e-9);
    // Petrov's representation counts for him alone, though Ivanov worked the object too.
    EXPECT_EQ(storedCell(path, 1, QStringLiteral("H38")), QStringLiteral("2"));
    EXPECT_FALSE(wb->value(1, 9, 9).isValid()); // nothing right of the totals
}

TEST_F(AdmByInspectorTest, RegionalDatabaseTakesTheCurrentDepartmentsInspectors)
{
    fill();
    // id_raion stays at kDemo in every scope, so the columns can change only with the department
    // that DISP_RAION stands on.
    Global.id_raion = kDemo;
    makeRegional({kDemo, kA, kB}, {QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"),
                                   QStringLiteral("Y")});
    struct Scope {
        int current;
        std::vector<QString> columns; // from D rightwards
    };
    // Code 0 takes the inspectors of all departments, which gives the three columns of A and the
    // namesake of B to their right.
    const Scope scopes[] = {
        {kA, {QStringLiteral("Сидоров С.С."), QStringLiteral("Петров П.П."), QStringLiteral("Иванов И.И.")}},
        {kB, {QStringLiteral("Иванов И.И.")}},
        {0, {QStringLiteral("Сидоров С.С."), QStringLiteral("Петров П.П."), QStringLiteral("Иванов И.И."),
             QStringLiteral("Иванов И.И.")}},
    };
    db::Dataset& raion = dm().DISP_RAION();
    for (const Scope& s : scopes) {
        SCOPED_TRACE(s.current);
        // The dataset can only stand on code 0 if there is such a row; "update or insert" works
        // whether or not it is there already.
        if (s.current == 0) {
            exec(QStringLiteral("update or insert into DISP_RAION (COD, NAME, FULL_NAME) values (0, 'Все', 'Все') "
                                "matching (COD)"));
        }
        // The department the user stands on in the window.
        raion.close();
        // The parameter takes effect when the dataset is opened again, and the ASSERT below stops
        // the test if it does not stand on the wanted department.
        raion.setParam(QStringLiteral("p1"), s.current);
        raion.open();
        ASSERT_EQ(raion.value(QStringLiteral("COD")).toInt(), s.current);
        const QString path = build();
        ASSERT_FALSE(path.isEmpty());
        auto wb = workbook(path);
        const int n = int(s.columns.size());
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(wb->value(1, 7, 4 + k).toString(), s.columns[size_t(k)]) << k;
        // The totals follow the last inspector directly: column 7 for the three of A, 5 for the
        // one of B and 8 for all four.
        EXPECT_EQ(wb->value(1, 7, 4 + n).toString(), QStringLiteral("Всего"));
        // Ivanov of B keeps his own department's figures beside his namesake of A.
        if (s.current != kA) {
            // 3 + n is the last inspector's column, D for B alone and G for all departments; in
            // both scopes that is the namesake of B.
            EXPECT_EQ(wb->value(1, 10, 3 + n).toDouble(), 1.0);
            EXPECT_EQ(wb->value(1, 39, 3 + n).toDouble(), 1.0);
        }
        if (s.current != kB) {
            // Иванов of A stands in F both among the three columns of A and among all four, so one
            // fixed column serves both scopes.
            EXPECT_EQ(wb->value(1, 11, 6).toDouble(), 2.0);
        }
        office::QuitExcel();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(AdmByInspectorTest, OneInspectorGivesColumnDAndTotalsInE)
{
    inspector(kA, QStringLiteral("a1"), QStringLiteral("Иванов"), QStringLiteral("Иванов И.И."));
    adm({kA, 1, QStringLiteral("Иванов И.И."), QStringLiteral("Гражданское лицо"), 9, kIn, 1});
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build();
    ASSERT_FALSE(path.isEmpty());
    auto wb = workbook(path);
    checkColumn(*wb, 4, QStringLiteral("Иванов И.И."), {{9, 1.0}, {10, 1.0}, {15, 0.0}, {22, 0.0}, {31, 0.0}});
    // With one inspector the formula is a single reference, and the totals move up to E, right
    // after D.
    for (int row = kFirstRow; row <= kLastRow; ++row)
        EXPECT_EQ(wb->formula(1, row, 5), QStringLiteral("=$D$%1").arg(row));
    EXPECT_EQ(storedCell(path, 1, QStringLiteral("E10")), QStringLiteral("1"));
}

TEST_F(AdmByInspectorTest, TwentyFourInspectorsRunFromDToAAWithTotalsInAB)
{
    // The numbers are padded to two digits because surnames are ordered as text: without the zero,
    // 10 would come before 2.
    for (int i = 0; i < 24; ++i)
        inspector(kA, QStringLiteral("p%1").arg(i), QStringLiteral("Инспектор%1").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("И%1").arg(i, 2, 10, QLatin1Char('0')));
    // The only case belongs to the inspector read first, whose column is AA. The total of 1 in
    // AB10 is right only if the formula's value takes in the column with two letters.
    adm({kA, 1, QStringLiteral("И00"), QStringLiteral("Гражданское лицо"), 9, kIn, 1});
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build();
    ASSERT_FALSE(path.isEmpty());
    auto wb = workbook(path);
    // Column 4 is D, so the 24 inspectors fill 4 to 27, and the totals stand in 28, which is AB.
    EXPECT_EQ(wb->value(1, 7, 4).toString(), QStringLiteral("И23"));  // D: the last read
    EXPECT_EQ(wb->value(1, 7, 27).toString(), QStringLiteral("И00")); // AA: the first
    EXPECT_EQ(wb->value(1, 7, 28).toString(), QStringLiteral("Всего"));
    EXPECT_EQ(wb->formula(1, 9, 28), totalsFormula(24, 9));
    EXPECT_EQ(storedCell(path, 1, QStringLiteral("AB10")), QStringLiteral("1"));
}

TEST_F(AdmByInspectorTest, NoInspectorInsertsNoColumnAndWritesNoFormula)
{
    // The only row of FIO has no short name, so there is no inspector to give a column to and the
    // caption of the totals stays in D.
    inspector(kA, QStringLiteral("a4"), QStringLiteral("Аверин"), QVariant()); // no short name
    Global.id_raion = 12;
    Global.tip_bd = 1;
    // Gives code 12 the name that the title prints; for this code the title goes on without the
    // word "район".
    department(12, QStringLiteral("ОНД Центрального"));
    const QString path = build();
    ASSERT_FALSE(path.isEmpty());
    auto wb = workbook(path);
    EXPECT_EQ(wb->value(1, 7, 4).toString(), QStringLiteral("Всего"));
    // Not even the zeros of the group totals are written here, since they belong to an inspector's
    // column.
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        EXPECT_TRUE(wb->formula(1, row, 4).isEmpty()) << row;
        EXPECT_FALSE(wb->value(1, row, 4).isValid()) << row;
    }
    EXPECT_EQ(wb->value(1, 2, 1).toString(),
              QStringLiteral("C 1 февраля 2014 года по 30 апреля 2014 года ОГПН ОНД Центрального "
                             "ГУ ЗЕМК России по Варнинской области"));
}

TEST_F(AdmByInspectorTest, LockedFileIsSaidInAPlainMessageBox)
{
    fill();
    Global.id_raion = kA;
    Global.tip_bd = 1;
    QDir().mkpath(docsFolder());
    // Opening for writing and closing again is enough to create the file; both this one and the
    // lock file beside it stay empty.
    QFile previous(docsFolder() + QStringLiteral("/Form1_APD_FAM.xlsx"));
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.close();
    QFile lock(docsFolder() + QStringLiteral("/.~lock.Form1_APD_FAM.xlsx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // The refusal is no failure of the builder: build() still finds that it ran, but no workbook
    // was opened and the path is empty.
    const QString built = build();
    EXPECT_TRUE(built.isEmpty()) << built.toStdString();
    const QStringList plain = messages().texts(ui::MessageKind::Plain);
    // Exactly one box of the plain kind is expected, naming the file with its full path, and
    // nothing may arrive in spravki().
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain.first(), QStringLiteral("Закройте файл ") + docsFolder() +
                                 QStringLiteral("/Form1_APD_FAM.xlsx и повторите попытку"));
    EXPECT_TRUE(spravki().isEmpty());
}

// ---------------------------------------------------------------- grouped and per-cell

TEST_F(AdmByInspectorTest, GroupedStatementsGiveThePerCellValues)
{
    // The two departments get different codes and are counted by a single call of count(), so
    // cases that slip from one into the other would show as a difference.
    constexpr int kFirst = 123061;
    constexpr int kSecond = 123062;
    const QStringList first = generateDepartmentCases(dm().IBDatabase_main, kFirst, 2014, {6, 400, 100, 80}, 3);
    const QStringList second = generateDepartmentCases(dm().IBDatabase_main, kSecond, 2014, {4, 200, 50, 40}, 4);
    // The name with an apostrophe must be among the generated ones, or the test would say nothing
    // about names that need care in SQL.
    ASSERT_TRUE(first.contains(QStringLiteral("О'Нил А.Б.")));
    struct Period {
        QDate from, to;
    };
    int nonZero = 0;
    // The periods are a full year, twelve months across a new year, a single day, and a quarter of
    // 2016, two years after the 2014 given to the generator.
    for (const Period& p : {Period{QDate(2014, 1, 1), QDate(2014, 12, 31)}, Period{QDate(2013, 4, 1), QDate(2014, 3, 31)},
                            Period{QDate(2014, 6, 15), QDate(2014, 6, 15)}, Period{QDate(2016, 1, 1), QDate(2016, 3, 31)}}) {
        SCOPED_TRACE(p.from.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        // One call covers both departments, and the result is keyed by department and name
        // together, which keeps namesakes apart.
        const Counts grouped = count(dm().IBDatabase_main, dm().IBTransaction1, {kFirst, kSecond}, p.from, p.to);
        for (const auto& [raion, names] : {std::pair{kFirst, first}, std::pair{kSecond, second}}) {
            for (const QString& name : names) {
                SCOPED_TRACE(name.toStdString());
                const ColumnValues reference =
                    admByInspectorPerCell(dm().IBDatabase_main, dm().IBTransaction1, raion, name, p.from, p.to);
                // An inspector missing from the grouped result is compared as a column without
                // values, which must give the same texts as a reference made of zeros and nulls.
                auto it = grouped.find({raion, name});
                const ColumnValues none;
                const std::map<int, QString> got = columnTexts(it == grouped.end() ? none : it->second);
                // Both sides go through columnTexts before they are compared, so a row that is
                // missing on one side and zero on the other is no difference; only what would be
                // written to the sheet counts.
                const std::map<int, QString> want = columnTexts(reference);
                EXPECT_EQ(got, want);
                for (const auto& [row, text] : want)
                    nonZero += !text.trimmed().isEmpty() && text != QLatin1String("0");
            }
        }
    }
    // Columns without figures would agree in every comparison above; more than 150 filled cells
    // show that there was something to compare.
    EXPECT_GT(nonZero, 150);
}

} // namespace
