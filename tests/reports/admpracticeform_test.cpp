// The administrative practice form built through its builder over
// hand-made cases, read back from the saved workbook cell by cell in both
// columns: a department's database and a regional one with one and two
// departments; 29 February; no protocols; the period phrase and the
// previous year's end.
#include "platform/db/decimal.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/admpracticeform.h"
#include "reports/frame.h"
#include "shell/global.h"
#include "tests/reports/admfixture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <set>

using namespace reptest;
using namespace reports;

namespace {

// Day first, the reverse of QDate's order, so the dates below read like those on the forms.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

const QString& GL = kCitizen;
const QString& DL = kOfficial;
const QString& UL = kLegal;
const QString& IP = kEntrepreneur;
const QString kFine = QStringLiteral("Штраф");

using Cells = std::map<QString, double>;

// Provides one set of cases whose figures can be worked out by hand, the cells expected from them,
// and helpers that build the report and compare the sheet. Most cases differ from a counted one in
// a single property, so a wrong cell points to the condition responsible.
class AdmPracticeFormTest : public AdmCasesTest {
protected:
    // Department A gets nearly all the cases and B just one. Dates on 31 March and 1 April of both
    // years test that the last day is included and the day after it is not.
    void fill()
    {
        // This year, to 31.03.2014.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"DAT_V", d(15, 1, 2014)}}));
        adm(kA, cols({{"TIP_O", 9}, {"LISO", DL}, {"DAT_V", d(16, 1, 2014)}}));
        // Goes to row 24 along with the official above, giving G24 = 2, and shows that TYP_NADZOR
        // does not limit this form.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", IP}, {"DAT_V", d(17, 1, 2014)}, {"TYP_NADZOR", 2}})); // civil defence
        // Lies on the last day of the period, and its code 8 brings it into G26 as well as G22 and
        // G25.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", UL}, {"COD_N", 8}, {"DAT_V", d(31, 3, 2014)}}));
        // Types 13 and 14 have rows of their own, 27 and 28, and are left out of the total in G22.
        adm(kA, cols({{"TIP_O", 13}, {"LISO", GL}, {"DAT_V", d(1, 2, 2014)}}));
        adm(kA, cols({{"TIP_O", 14}, {"LISO", UL}, {"DAT_V", d(2, 2, 2014)}}));
        // Counts in four places: G22, G25, G33 for type 12 and G37 for code 1.
        adm(kA, cols({{"TIP_O", 12}, {"LISO", UL}, {"COD_N", 1}, {"DAT_V", d(3, 2, 2014)}}));
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"DAT_V", d(1, 4, 2014)}})); // after the end
        // Courts.
        adm(kA, cols({{"TIP_O", 10}, {"COD_N", 1}, {"TIP_AD_PR", kFine}, {"NOM1", 1}, {"DAT_POST", d(10, 2, 2014)}}));
        // Has a resolution number but an empty decision, so G38 stays at 1.
        adm(kA, cols({{"TIP_O", 11}, {"COD_N", 1}, {"TIP_AD_PR", QString()}, {"NOM1", 2}, {"DAT_POST", d(11, 2, 2014)}}));
        adm(kA, cols({{"TIP_O", 11}, {"COD_N", 2}, {"TIP_AD_PR", QStringLiteral("Приост.деятельности")}, {"NOM1", 3},
                      {"DAT_POST", d(12, 2, 2014)}}));
        // Fines of the inspectors: paid, not executed, sent to the bailiffs.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"TIP_AD_PR", kFine}, {"NOM1", 4}, {"SUMMA", money(150000)},
                      {"DAT_POST", d(13, 2, 2014)}, {"WHO_ISP", QStringLiteral("квитанция")},
                      {"DAT_ISP", d(20, 2, 2014)}}));
        // Has a date in DAT_ISP, but WHO_ISP is neither of the two texts that mean payment, so it
        // is left out of G59. The amount is given in hundredths: 2000.50 in thousands must appear
        // as 2 in G44, not 2.0005.
        adm(kA, cols({{"TIP_O", 13}, {"LISO", DL}, {"TIP_AD_PR", kFine}, {"NOM1", 5}, {"SUMMA", money(200050)},
                      {"DAT_POST", d(14, 2, 2014)}, {"WHO_ISP", QStringLiteral("не исполн.")},
                      {"DAT_ISP", d(21, 2, 2014)}}));
        // The only case with both DAT_PRINUD and NUM_ISH_SSP, hence G66 = 1 and G69 = 1. Its
        // 10000.00 gives 10 in G46.
        adm(kA, cols({{"TIP_O", 14}, {"LISO", UL}, {"TIP_AD_PR", kFine}, {"NOM1", 6}, {"SUMMA", money(1000000)},
                      {"DAT_POST", d(15, 2, 2014)}, {"DAT_PRINUD", d(1, 3, 2014)},
                      {"NUM_ISH_SSP", QStringLiteral("12/3")}}));
        // The decision must equal the plain fine text; one that merely begins with it does not
        // raise G40, which stays at 3.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"TIP_AD_PR", QStringLiteral("Штраф с конфискацией")}, {"NOM1", 7},
                      {"DAT_POST", d(16, 2, 2014)}}));
        // Without NOM1 neither the count nor the sum may include it, so G41 stays at 1 and G42 at
        // 1.5.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"TIP_AD_PR", kFine}, {"SUMMA", money(70000)},
                      {"DAT_POST", d(17, 2, 2014)}})); // no resolution number
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"TIP_AD_PR", QStringLiteral("Предупреждение")}, {"NOM1", 8},
                      {"DAT_POST", d(18, 2, 2014)}}));
        adm(kA, cols({{"TIP_O", 14}, {"LISO", IP}, {"TIP_AD_PR", QStringLiteral("Предупреждение")}, {"NOM1", 9},
                      {"DAT_POST", d(19, 2, 2014)}}));
        adm(kA, cols({{"TIP_O", 9}, {"LISO", UL}, {"TIP_AD_PR", QStringLiteral("Прекр.(преступление)")}, {"NOM1", 10},
                      {"DAT_POST", d(20, 2, 2014)}}));
        // A numbered fine, but of type 16, which is outside the types 9, 13 and 14 counted in row
        // 40.
        adm(kA, cols({{"TIP_O", 16}, {"LISO", GL}, {"TIP_AD_PR", kFine}, {"NOM1", 11}, {"DAT_POST", d(21, 2, 2014)}}));
        // Decided last December, paid in January: executed this year.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", IP}, {"TIP_AD_PR", kFine}, {"NOM1", 12}, {"SUMMA", money(30000)},
                      {"DAT_POST", d(25, 12, 2013)}, {"WHO_ISP", QStringLiteral("суд.пристав")},
                      {"DAT_ISP", d(10, 1, 2014)}}));
        letter(kA, 1, d(5, 3, 2014));
        // Same day as the letter above but with 2 instead of 1, and not counted: G52 is 1.
        letter(kA, 2, d(5, 3, 2014));
        letter(kA, 1, d(31, 3, 2013));
        // One day past the previous year's end, so H52 counts only the letter of 31 March.
        letter(kA, 1, d(1, 4, 2013));
        // Last year, to 31.03.2013.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"DAT_V", d(31, 3, 2013)}}));
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"DAT_V", d(1, 4, 2013)}}));
        // The only fine in column H: H40 and H41 are 1, and 3000.00 gives 3 in H42.
        adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"TIP_AD_PR", kFine}, {"NOM1", 13}, {"SUMMA", money(300000)},
                      {"DAT_POST", d(28, 2, 2013)}}));
        // B.
        adm(kB, cols({{"TIP_O", 9}, {"LISO", GL}, {"DAT_V", d(10, 1, 2014)}}));
    }

    // The list is complete: checkCells requires a cell that is not named here to be blank. The
    // zeros belong to rows 23, 24, 25 and 52, which are written even when nothing is counted.
    static Cells expectedA()
    {
        return {{"G22", 5},   {"G23", 1},   {"G24", 2}, {"G25", 2}, {"G26", 1},  {"G27", 1},  {"G28", 1},
                {"G33", 1},   {"G37", 1},   {"G38", 1}, {"G39", 1}, {"G40", 3},  {"G41", 1},  {"G42", 1.5},
                {"G43", 1},   {"G44", 2},   {"G45", 1}, {"G46", 10}, {"G47", 2}, {"G48", 1},  {"G49", 1},
                {"G51", 1},   {"G52", 1},   {"G59", 2}, {"G60", 1}, {"G61", 1.5}, {"G62", 1}, {"G63", 0.3},
                {"G66", 1},   {"G69", 1},   {"H22", 1}, {"H23", 1}, {"H24", 0},  {"H25", 0},  {"H40", 1},
                {"H41", 1},   {"H42", 3},   {"H52", 1}};
    }
    // What B adds to A. The zeros change nothing in the sum and record which rows are written
    // regardless.
    static Cells expectedB()
    {
        return {{"G22", 1}, {"G23", 1}, {"G24", 0}, {"G25", 0}, {"G52", 0},
                {"H23", 0}, {"H24", 0}, {"H25", 0}, {"H52", 0}};
    }
    // A cell present only in b starts from 0 when operator[] creates it, so cells of either
    // department end up in the result.
    static Cells sum(const Cells& a, const Cells& b)
    {
        Cells out = a;
        for (const auto& [cell, v] : b)
            out[cell] += v;
        return out;
    }

    // Runs the builder the way the program does, through the registry, and returns the path of the
    // last workbook opened, or an empty text if there was none. The default start lies years
    // before the data, so a builder that used it would give wrong figures.
    QString build(const QDate& to, const QDate& from = QDate(2010, 6, 1))
    {
        ReportRequest r;
        r.tag = 3;
        r.from = from; // never read
        r.to = to;
        RecordingProgress progress;
        registerReportBuilder(3, &admform::Button5Click);
        const bool ran = runReportBuilder(r, progress);
        // Cleared before the checks, so the builder does not remain registered for other tests.
        registerReportBuilder(3, {});
        EXPECT_TRUE(ran);
        // When the run ends the progress display must be hidden again and have reached its
        // maximum.
        EXPECT_FALSE(progress.shown);
        EXPECT_EQ(progress.position, progress.maximum);
        return opened().isEmpty() ? QString() : opened().last();
    }

    // Walks through rows 22 to 69 of both columns rather than through the expected cells, so a
    // figure written where none belongs is noticed too.
    static void checkCells(const office::Xlsx& wb, const Cells& expected)
    {
        for (const char* column : {"G", "H"})
            for (int row = 22; row <= 69; ++row) {
                const QString cell = QLatin1String(column) + QString::number(row);
                SCOPED_TRACE(cell.toStdString());
                // Column G is 7 and column H is 8 on the sheet.
                const QVariant got = wb.value(1, row, column[0] == 'G' ? 7 : 8);
                auto it = expected.find(cell);
                // Blank means no value at all; a written 0 fails here.
                if (it == expected.end())
                    EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
                else
                    EXPECT_EQ(got, QVariant(it->second));
            }
    }
};

} // namespace

TEST_F(AdmPracticeFormTest, DepartmentDatabaseFillsBothYears)
{
    fill();
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build(d(31, 3, 2014));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Forma_Adm_practik.xlsx"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    office::Xlsx wb;
    ASSERT_TRUE(wb.open(path, nullptr));
    EXPECT_EQ(wb.value(1, 15, 1).toString(), QStringLiteral("ОНД Северного района район"));
    EXPECT_EQ(wb.value(1, 17, 1).toString(), QStringLiteral("за 3 месяца 2014  года"));
    EXPECT_EQ(wb.value(1, 73, 1).toString(),
              QStringLiteral("Начальник") + QString(31, QLatin1Char(' ')) + QStringLiteral("Соколов Олег Петрович"));
    // The year headings must be stored as numbers, not as text.
    EXPECT_EQ(wb.value(1, 20, 7), QVariant(2014.0));
    EXPECT_EQ(wb.value(1, 20, 8), QVariant(2013.0));
    checkCells(wb, expectedA());
}

TEST_F(AdmPracticeFormTest, RegionalDatabaseCountsTheTickedDepartments)
{
    fill();
    struct Case {
        const char* name;
        QStringList flags; // "Все районы", own, A, B
        Cells cells;
        QString names;
        // Whether the head's line is expected: it appears for a single department and is left
        // blank for several.
        bool head;
    };
    // With both ticked, the names come with B's department before A's, although A precedes B in
    // the list given to makeRegional.
    const Case cases[] = {
        {"A alone", {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")}, expectedA(),
         QStringLiteral("ОНД Северного района район"), true},
        {"A and B", {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")},
         sum(expectedA(), expectedB()), QStringLiteral("ОНД Южного района, ОНД Северного района район"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global.id_raion = kDemo;
        // Made anew for each case, since the ticks decide which departments are counted; the
        // current department itself stays unticked.
        makeRegional({kDemo, kA, kB}, c.flags);
        const QString path = build(d(31, 3, 2014));
        office::Xlsx wb;
        ASSERT_TRUE(wb.open(path, nullptr));
        EXPECT_EQ(wb.value(1, 15, 1).toString(), c.names);
        EXPECT_EQ(wb.value(1, 73, 1).isValid(), c.head);
        checkCells(wb, c.cells);
        office::QuitExcel();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// Both ends of both periods are tried: 1 January and 29 February 2016 count in G, 28 February 2015
// counts in H, while 1 March 2015 and 31 December 2014 fall just outside.
TEST_F(AdmPracticeFormTest, LeapDayEndsLastYearOnTheTwentyEighth)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"DAT_V", d(29, 2, 2016)}}));
    adm(kA, cols({{"TIP_O", 9}, {"LISO", GL}, {"DAT_V", d(1, 1, 2016)}}));
    adm(kA, cols({{"TIP_O", 9}, {"LISO", DL}, {"DAT_V", d(28, 2, 2015)}}));
    adm(kA, cols({{"TIP_O", 9}, {"LISO", DL}, {"DAT_V", d(1, 3, 2015)}}));
    adm(kA, cols({{"TIP_O", 9}, {"LISO", DL}, {"DAT_V", d(31, 12, 2014)}}));
    const QString path = build(d(29, 2, 2016));
    office::Xlsx wb;
    ASSERT_TRUE(wb.open(path, nullptr));
    EXPECT_EQ(wb.value(1, 17, 1).toString(), QStringLiteral("за 2 месяца 2016  года"));
    checkCells(wb, {{"G22", 2}, {"G23", 2}, {"G24", 0}, {"G25", 0}, {"G52", 0},
                    {"H22", 1}, {"H23", 0}, {"H24", 1}, {"H25", 0}, {"H52", 0}});
}

// Row 22 stays blank while its parts in rows 23 to 25 show 0, and so does row 52. The end date in
// mid-January also shows that a month just begun counts as a whole one in the phrase.
TEST_F(AdmPracticeFormTest, NoCasesWritesTheAlwaysWrittenRowsOnly)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build(d(15, 1, 2014));
    office::Xlsx wb;
    ASSERT_TRUE(wb.open(path, nullptr));
    EXPECT_EQ(wb.value(1, 17, 1).toString(), QStringLiteral("за 1 месяц 2014  года"));
    checkCells(wb, {{"G23", 0}, {"G24", 0}, {"G25", 0}, {"G52", 0}, {"H23", 0}, {"H24", 0}, {"H25", 0}, {"H52", 0}});
}

TEST(AdmPracticePeriods, PhraseAndPreviousYearEnd)
{
    struct Case {
        QDate end;
        const char* phrase;
        QDate previous;
    };
    // The word for months changes with the number: one form for 1, another for 2 to 4 and a third
    // from 5 on. The two spaces before the last word are part of the expected text. 1 May already
    // gives five months.
    const Case cases[] = {
        {QDate(2014, 1, 31), "за 1 месяц 2014  года", QDate(2013, 1, 31)},
        {QDate(2016, 2, 29), "за 2 месяца 2016  года", QDate(2015, 2, 28)},
        {QDate(2014, 3, 31), "за 3 месяца 2014  года", QDate(2013, 3, 31)},
        {QDate(2014, 4, 30), "за 4 месяца 2014  года", QDate(2013, 4, 30)},
        {QDate(2014, 5, 1), "за 5 месяцев 2014  года", QDate(2013, 5, 1)},
        {QDate(2014, 12, 31), "за 12 месяцев 2014  года", QDate(2013, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.toString().toStdString());
        EXPECT_EQ(admform::periodPhrase(c.end), QString::fromUtf8(c.phrase));
        EXPECT_EQ(admform::previousYearEnd(c.end), c.previous);
        const admform::Periods p = admform::periodsFor(c.end);
        EXPECT_EQ(p.currentFrom, QDate(c.end.year(), 1, 1));
        EXPECT_EQ(p.previousFrom, QDate(c.end.year() - 1, 1, 1));
        EXPECT_EQ(p.previousTo, c.previous);
    }
    // The title is padded to 40 characters and the name adds its own 11.
    EXPECT_EQ(admform::headLine(QStringLiteral("Иванов И.И.")).size(), 40 + 11);
}

// Checks the grouped statements without a database: no cell may be filled twice, and no value may
// be written into the SQL text.
TEST(AdmPracticePositions, TwoStatementsWithoutValuesInTheirText)
{
    EXPECT_EQ(admform::sources().size(), 2u);
    std::set<QString> cells;
    for (const PositionSource& s : admform::sources()) {
        // insert reports false for a name already in the set, so a cell filled by two positions,
        // even in different sources, fails here.
        for (const Position& p : s.positions)
            EXPECT_TRUE(cells.insert(p.cell).second) << p.cell.toStdString();
        // The list is a bare parameter, so it brings no quotes of its own into the text being
        // searched.
        QString sql = sourceSql(s, QStringLiteral("(:D0)"));
        sql.remove(QStringLiteral("''")); // the empty text is the only literal
        EXPECT_FALSE(sql.contains(QLatin1Char('\''))) << sql.toStdString();
        // The form takes in all kinds of supervision, as the civil defence case in fill() also
        // shows.
        EXPECT_FALSE(sql.contains(QLatin1String("TYP_NADZOR")));
    }
    // Rows 22-28, 33, 37-52 and 59-69 in each column.
    EXPECT_EQ(cells.size(), size_t(2 * (7 + 1 + 16 + 11)));
}
