// Form 3-GPN built through its builder over hand-made cases: every cell of
// column F from F19 to F190 and the title page, read back from the saved
// workbook, on a department's database and on a regional one with one and
// two departments ticked; the title's quarter and date; the gauge.
#include "platform/db/decimal.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/form3gpn.h"
#include "reports/frame.h"
#include "shell/global.h"
#include "tests/reports/admfixture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <set>

using namespace reptest;
using namespace reports;

namespace {

const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 4, 30);
QDate d(int day, int month, int year = 2014) { return QDate(year, month, day); }
QDateTime at(int day, int month, int hour, int minute = 0, int year = 2014)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

const QString& GL = kCitizen;
const QString& DL = kOfficial;
const QString& UL = kLegal;
const QString& IP = kEntrepreneur;

class Form3GpnTest : public AdmCasesTest {
protected:
    void SetUp() override
    {
        AdmCasesTest::SetUp();
        if (HasFatalFailure())
            return;
        fill();
    }

    // A protocol drawn up on the given day (DAT_V a day before it).
    int protocol(int raion, int code, const QString& liso, const QDate& drawn, Row more = {})
    {
        QVariantMap c = cols({{"COD_N", code}, {"LISO", liso}, {"DAT_PRTCL", drawn}, {"DAT_V", drawn.addDays(-1)},
                              {"TIP_O", 9}});
        for (const auto& [k, v] : more)
            c.insert(QString::fromLatin1(k), v);
        return adm(raion, c);
    }
    // A resolution of a court (kind 10 to 12) on the given day.
    void court(int raion, int code, const QString& liso, const QString& decision, const QDate& day, int kind = 10,
               const QVariant& summa = {})
    {
        adm(raion, cols({{"COD_N", code}, {"LISO", liso}, {"TIP_AD_PR", decision}, {"DAT_POST", day},
                         {"TIP_O", kind}, {"SUMMA", summa}}));
    }

    void fill()
    {
        // Grounds: the case opened on the first is A's case 100; B has a case
        // 999, which does not open A's ground 999.
        const int opened = protocol(kA, 1, GL, d(10, 2), {{"UNI", 100}});
        adm(kB, cols({{"UNI", 999}, {"COD_N", 1}, {"LISO", GL}, {"DAT_PRTCL", d(10, 2)}, {"TIP_O", 9}}));
        ground(kA, 1, at(1, 2, 10), opened);
        ground(kA, 1, at(2, 2, 10), 999);
        ground(kA, 2, at(30, 4, 15));          // registered in the afternoon of the end date
        ground(kA, 3, at(1, 3, 9));
        ground(kA, 2, at(5, 3, 9), {}, 7);     // a kind that never counts
        ground(kA, 2, at(5, 3, 9), {}, 1, 2);  // civil defence
        ground(kA, 3, at(1, 5, 0));            // just after the end
        ground(kA, 2, at(31, 12, 23, 59, 2013)); // just before the start
        ground(kB, 1, at(3, 3, 12), 999);

        // Protocols by article and kind of offender.
        protocol(kA, 40, DL, d(15, 2));        // 19.20: F37 and F58
        protocol(kA, 77, IP, d(16, 2));        // F56
        protocol(kA, 78, UL, d(17, 2));        // F92
        protocol(kA, 19, UL, d(18, 2));        // no line for legal entities
        protocol(kA, 75, UL, d(19, 2));        // F71
        protocol(kA, 24, UL, d(20, 2));        // F97
        protocol(kA, 24, GL, d(21, 2));        // F63
        protocol(kA, 24, GL, d(1, 1));         // the first day: F63
        protocol(kA, 1, GL, d(22, 2), {{"TYP_NADZOR", 2}});
        protocol(kA, 2, GL, d(1, 5));          // after the end, though its DAT_V is in the period
        protocol(kA, 3, GL, d(23, 2), {{"NOM", QVariant()}}); // no protocol number
        protocol(kA, 4, DL, d(24, 2), {{"TIP_O", 13}});       // a resolution received, not a protocol
        protocol(kB, 1, GL, d(25, 2));

        // Resolutions received (dated by DAT_V).
        adm(kA, cols({{"TIP_O", 13}, {"LISO", GL}, {"DAT_V", d(3, 3)}}));  // F99 (and the protocol above: F99)
        adm(kA, cols({{"TIP_O", 13}, {"LISO", UL}, {"DAT_V", d(4, 3)}}));  // F100
        adm(kA, cols({{"TIP_O", 14}, {"LISO", DL}, {"DAT_V", d(5, 3)}}));  // F102
        adm(kA, cols({{"TIP_O", 14}, {"LISO", UL}, {"DAT_V", d(6, 3)}}));  // F103
        adm(kA, cols({{"TIP_O", 14}, {"LISO", UL}, {"DAT_V", d(7, 3)}}));  // F103
        adm(kA, cols({{"TIP_O", 14}, {"LISO", UL}, {"DAT_V", d(7, 5)}}));  // after the end

        // Investigations and expertises: counted by case records.
        const int x = adm(kA, cols({{"LISO", GL}, {"OP_DAT_V1", d(1, 3)}, {"OP_DAT_V5", d(2, 3)}}));
        caseRecord(kA, x);
        const int y = adm(kA, cols({{"LISO", UL}, {"OP_DAT_V1", d(1, 4)}}));
        caseRecord(kA, y);
        caseRecord(kA, y);
        adm(kA, cols({{"LISO", UL}, {"OP_DAT_V5", d(1, 4)}}));              // no case record
        const int z = adm(kB, cols({{"LISO", UL}, {"OP_DAT_V5", d(2, 4)}}));
        caseRecord(kA, z);                                                  // a record of A under B's number
        caseRecord(kB, z);                                                  // B: F109

        // Temporary prohibitions.
        adm(kA, cols({{"ZAP_DAT_V", d(9, 4)}, {"NOM", QVariant()}}));       // counted without a number
        adm(kA, cols({{"ZAP_DAT_V", d(9, 4)}, {"TYP_NADZOR", 2}}));

        // Decisions of the courts.
        court(kA, 14, GL, QStringLiteral("Штраф с конфискацией"), d(1, 3));   // F121
        court(kA, 15, GL, QStringLiteral("Прекрашение по ст.24.5"), d(2, 3)); // F138
        court(kA, 20, IP, QStringLiteral("Приост.деятельности"), d(3, 3));     // F135
        court(kA, 20, UL, QStringLiteral("Штраф"), d(4, 3), 11);              // F128 and nothing else
        court(kA, 40, GL, QStringLiteral("Предупреждение"), d(5, 3));         // F141
        court(kA, 41, DL, QStringLiteral("Дисквалификация ДЛ"), d(6, 3));     // F146, not F184
        court(kA, 42, UL, QStringLiteral("Прекрашение по ст.2.9"), d(7, 3));  // F156, not F187
        court(kA, 5, UL, QStringLiteral("Предупреждение"), d(8, 3));          // none of F163-F168
        court(kA, 5, IP, QStringLiteral("Штраф"), d(9, 3), 12);               // F167
        court(kA, 5, GL, QStringLiteral("Прекрашение по ст.24.5"), d(10, 3)); // F172
        court(kA, 75, UL, QStringLiteral("Штраф"), d(11, 3), 10, money(150000));               // F175
        court(kA, 75, DL, QStringLiteral("Приост.деятельности"), d(12, 3), 11, money(25050));  // F177
        court(kA, 75, GL, QStringLiteral("Прекрашение по ст.2.9"), d(13, 3));                  // F179
        court(kA, 75, GL, QStringLiteral("Штраф"), d(13, 5), 10, money(900000));               // after the end
        court(kA, 8, GL, QStringLiteral("Арест до 15суток"), d(14, 3));       // F185
        // 19.20 under its former codes 13, 21, 22: on its lines, not among the others.
        court(kA, 13, GL, QStringLiteral("Предупреждение"), d(15, 3));        // F141
        court(kA, 21, DL, QStringLiteral("Штраф"), d(15, 3));                 // F145
        court(kA, 22, IP, QStringLiteral("Приост.деятельности"), d(15, 3));   // F154
        court(kA, 22, GL, QStringLiteral("Прекрашение по ст.24.5"), d(15, 3)); // F157, not F188
        court(kA, 99, DL, QStringLiteral("Прекрашение по ст.2.9"), d(16, 3)); // F187
        court(kA, 14, GL, QStringLiteral("Штраф"), d(17, 3), 9);              // an inspector's decision
        court(kA, 14, GL, QStringLiteral("Штраф"), d(17, 4), 10);             // F120
        court(kB, 14, GL, QStringLiteral("Штраф"), d(18, 3));                 // B: F120

        // Materials sent to the courts (dated by DAT_V).
        adm(kA, cols({{"TIP_O", 11}, {"COD_N", 5}, {"LISO", UL}, {"DAT_V", d(2, 2)}}));  // F159
        adm(kA, cols({{"TIP_O", 10}, {"COD_N", 5}, {"LISO", IP}, {"DAT_V", d(3, 2)}}));  // F160
        adm(kA, cols({{"TIP_O", 12}, {"COD_N", 75}, {"LISO", GL}, {"DAT_V", d(4, 2)}})); // F173
        adm(kA, cols({{"TIP_O", 9}, {"COD_N", 75}, {"LISO", GL}, {"DAT_V", d(4, 2)}}));  // not sent to a court
    }

    QString build(const QDate& from, const QDate& to, RecordingProgress* recorded = nullptr)
    {
        ReportRequest r;
        r.tag = 15;
        r.from = from;
        r.to = to;
        RecordingProgress own;
        RecordingProgress& progress = recorded ? *recorded : own;
        registerReportBuilder(15, &form3gpn::ReportForm3Gpn);
        const bool ran = runReportBuilder(r, progress);
        registerReportBuilder(15, {});
        EXPECT_TRUE(ran);
        EXPECT_FALSE(progress.shown);
        return opened().isEmpty() ? QString() : opened().last();
    }
};

// Expected values of the cells the form writes, for A alone and B alone;
// both together add up. Every other cell from F20 to F190 stays the blank's.
struct Line {
    int row;
    double a;
    double b;
};
const Line kLines[] = {
    {20, 1, 1},  {21, 1, 0},  {22, 1, 0},  {25, 1, 2},  {37, 1, 0},  {56, 1, 0},  {58, 1, 0},  {63, 2, 0},
    {71, 1, 0},  {92, 1, 0},  {97, 1, 0},  {99, 2, 0},  {100, 1, 0}, {102, 1, 0}, {103, 2, 0}, {105, 1, 0},
    {106, 2, 0}, {108, 1, 0}, {109, 0, 1}, {116, 1, 0}, {120, 1, 1}, {121, 1, 0}, {128, 1, 0}, {135, 1, 0},
    {138, 1, 0}, {141, 2, 0}, {145, 1, 0}, {146, 1, 0}, {154, 1, 0}, {156, 1, 0}, {157, 1, 0}, {159, 1, 0}, {160, 1, 0}, {167, 1, 0}, {172, 1, 0},
    {173, 1, 0}, {175, 1, 0}, {176, 1.75, 0}, {177, 1, 0}, {179, 1, 0}, {185, 1, 0}, {187, 1, 0},
};

// The blank's sum lines: row and formula.
std::map<int, QString> blankFormulas()
{
    return {{23, QStringLiteral("=F24+F64")},           {24, QStringLiteral("=SUM(F25:F63)")},
            {64, QStringLiteral("=SUM(F65:F97)")},      {98, QStringLiteral("=SUM(F99:F100)")},
            {101, QStringLiteral("=SUM(F102:F103)")},   {104, QStringLiteral("=SUM(F105:F106)")},
            {107, QStringLiteral("=SUM(F108:F109)")},   {117, QStringLiteral("=F118+F122+F126+F131+F136")},
            {118, QStringLiteral("=SUM(F119:F121)")},   {139, QStringLiteral("=F140+F143+F147+F151+F155")},
            {161, QStringLiteral("=F162+F165+F166+F169+F170")}, {174, QStringLiteral("=F175+F177+F178")},
            {181, QStringLiteral("=SUM(F182:F186)")},   {186, QStringLiteral("=SUM(F187:F188)")}};
}

// The lines the form leaves to the blank.
const std::set<int> kBlanksOwn = {23,  24,  64,  98,  101, 104, 107, 110, 111, 112, 113, 114, 115,
                                  117, 118, 122, 126, 131, 136, 139, 140, 143, 147, 151, 155, 158,
                                  161, 162, 165, 166, 169, 170, 174, 178, 181, 186, 189, 190};

enum class Scope { A, B, Both };

struct Title {
    QString names, position, head, executor, phone;
};

void checkWorkbook(const QString& path, Scope scope, const Title& title)
{
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    EXPECT_EQ(wb.value(1, 6, 2).toString(), title.names);
    EXPECT_EQ(wb.value(1, 11, 2).toString(), title.position);
    EXPECT_EQ(wb.value(1, 13, 2).toString(), title.head);
    EXPECT_EQ(wb.value(1, 15, 2).toString(), title.executor);
    EXPECT_EQ(wb.value(1, 17, 2).toString(), title.phone);
    EXPECT_EQ(wb.value(1, 9, 2), QVariant(2.0)); // April: the second quarter
    EXPECT_EQ(wb.value(1, 9, 4).toString(), QStringLiteral("2014 год"));
    EXPECT_EQ(wb.value(1, 19, 2).toString(), QStringLiteral("16 мая 2014г."));
    EXPECT_EQ(wb.value(1, 6, 1).toString(), QStringLiteral("Наименование территории"));

    std::map<int, double> expected;
    for (const Line& l : kLines) {
        const double v = scope == Scope::A ? l.a : scope == Scope::B ? l.b : l.a + l.b;
        if (v != 0)
            expected[l.row] = v;
    }
    const std::map<int, QString> formulas = blankFormulas();
    for (int row = 20; row <= 190; ++row) {
        SCOPED_TRACE(row);
        if (formulas.count(row)) {
            EXPECT_EQ(wb.formula(2, row, 6), formulas.at(row));
        }
        // The blank's own lines: its sums stay formulas, the lines filled by hand stay empty.
        if (kBlanksOwn.count(row)) {
            if (wb.formula(2, row, 6).isEmpty()) {
                EXPECT_FALSE(wb.value(2, row, 6).isValid());
            }
            continue;
        }
        const QVariant got = wb.value(2, row, 6);
        auto it = expected.find(row);
        if (it == expected.end())
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
        else
            EXPECT_EQ(got, QVariant(it->second));
    }
    // F19 is the program's sum of the grounds, stored with its value.
    EXPECT_EQ(wb.formula(2, 19, 6), QStringLiteral("=SUM(F20:F22)"));
    const std::optional<QString> stored = storedCell(path, 2, QStringLiteral("F19"));
    ASSERT_TRUE(stored.has_value());
    const double grounds = (expected.count(20) ? expected[20] : 0) + (expected.count(21) ? expected[21] : 0) +
                           (expected.count(22) ? expected[22] : 0);
    EXPECT_EQ(stored->toDouble(), grounds);
    // The protocol lines' sum as the file stores it.
    const std::optional<QString> protocols = storedCell(path, 2, QStringLiteral("F23"));
    ASSERT_TRUE(protocols.has_value());
    double total = 0;
    for (const auto& [row, v] : expected)
        if (row >= 25 && row <= 97)
            total += v;
    EXPECT_EQ(protocols->toDouble(), total);
}

} // namespace

TEST_F(Form3GpnTest, DepartmentDatabaseFillsEveryLineOfItsOwnDepartment)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    RecordingProgress progress;
    const QString path = build(kFrom, kTo, &progress);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Форма 3-ГПН.xlsx"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    checkWorkbook(path, Scope::A,
                  {QStringLiteral("ОНД Северного района"), QStringLiteral("Начальник отдела"),
                   QStringLiteral("полковник внутренней службы Соколов Олег Петрович"),
                   QStringLiteral("Петренко Павел Ильич"), QStringLiteral("(86137) 2-11-05")});
    // The gauge: a step for the title and for every line, ending full.
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_TRUE(std::is_sorted(progress.positions.begin() + 1, progress.positions.end()));
    EXPECT_EQ(progress.positions.back(), progress.maximum);
    EXPECT_EQ(form3gpn::gaugeSteps(), 1 + 133 + 159);
}

TEST_F(Form3GpnTest, RegionalDatabaseCountsTheTickedDepartments)
{
    struct Case {
        const char* name;
        QStringList flags; // "Все районы", own, A, B
        Scope scope;
        Title title;
    };
    const QString executor = QStringLiteral("Петренко Андрей Викторович");
    const QString phone = QStringLiteral("(861) 262-45-22");
    const Case cases[] = {
        {"A alone",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")},
         Scope::A,
         {QStringLiteral("ОНД Северного района"), QStringLiteral("Начальник отдела"),
          QStringLiteral("полковник внутренней службы Соколов Олег Петрович"), executor, phone}},
        {"B alone, its head among no inspectors",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")},
         Scope::B,
         {QStringLiteral("ОНД Южного района"), QString(), QString(), executor, phone}},
        {"A and B: both names, no head",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")},
         Scope::Both,
         {QStringLiteral("ОНД Южного района, ОНД Северного района"), QString(), QString(), executor, phone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global.id_raion = kDemo;
        makeRegional({kDemo, kA, kB}, c.flags);
        const int before = opened().size();
        const QString path = build(kFrom, kTo);
        ASSERT_EQ(opened().size(), before + 1);
        checkWorkbook(path, c.scope, c.title);
        office::QuitExcel();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(Form3GpnTest, ExecutorWithoutPhoneEmptiesTheBlanksCellsAndTheQuarterFollowsTheEnd)
{
    // The identified user's row has no telephone: B17 is written empty all the same.
    exec(QStringLiteral("update FIO set TEL=null where ID_RAION=:r"), {{QStringLiteral("r"), kA}});
    Global.id_raion = kA;
    Global.tip_bd = 1;
    struct Case {
        QDate to;
        double quarter;
    };
    for (const Case& c : {Case{d(31, 3), 1}, Case{d(15, 5), 2}, Case{d(1, 7), 3}, Case{d(31, 12), 4}}) {
        SCOPED_TRACE(c.to.toString().toStdString());
        const QString path = build(d(1, 12, 2013), c.to); // the start plays no part in the title
        office::Xlsx wb;
        ASSERT_TRUE(wb.open(path, nullptr));
        EXPECT_EQ(wb.value(1, 9, 2), QVariant(c.quarter));
        EXPECT_EQ(wb.value(1, 15, 2).toString(), QStringLiteral("Петренко Павел Ильич"));
        EXPECT_EQ(wb.value(1, 17, 2).toString(), QString());
        office::QuitExcel();
    }
}

TEST_F(Form3GpnTest, BeforeTwentyThirteenProtocolsAreDatedByTheirCaseDate)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    // A protocol whose case date is in the period but its protocol date is not.
    protocol(kA, 6, GL, d(5, 5, 2012), {{"DAT_V", d(20, 4, 2012)}});
    const appclock::FixedNow then(d(16, 5, 2012));
    const QString path = build(d(1, 1, 2012), d(30, 4, 2012));
    office::Xlsx wb;
    ASSERT_TRUE(wb.open(path, nullptr));
    EXPECT_EQ(wb.value(2, 30, 6), QVariant(1.0));
    EXPECT_EQ(wb.value(1, 19, 2).toString(), QStringLiteral("16 мая 2012г."));
}

TEST(Form3GpnTitle, ReportDateHasNoLeadingZeroAndTheGenitiveMonth)
{
    EXPECT_EQ(form3gpn::reportDate(QDate(2014, 2, 5)), QStringLiteral("5 февраля 2014г."));
    EXPECT_EQ(form3gpn::reportDate(QDate(2013, 12, 31)), QStringLiteral("31 декабря 2013г."));
}

TEST(Form3GpnPositions, LinesAreDeclaredOnceWithoutValuesInTheirText)
{
    const form3gpn::FormPeriod period{QDate(2014, 1, 1), QDate(2014, 3, 31), QDate(2014, 5, 16)};
    std::set<QString> cells;
    int statements = 0;
    for (const form3gpn::PositionTable& t : form3gpn::positionTables())
        for (const PositionSource& s : t.sources(period)) {
            ++statements;
            for (const Position& p : s.positions)
                EXPECT_TRUE(cells.insert(p.cell).second) << p.cell.toStdString();
            const QString sql = sourceSql(s, QStringLiteral("(:D0)"));
            EXPECT_FALSE(sql.contains(QLatin1Char('\''))) << sql.toStdString();
            EXPECT_FALSE(sql.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}"))));
        }
    EXPECT_LE(statements, 10);
    // Lines Б-2 to Б-172 but the blank's 38 and Б-1; Б-173 to Б-353 but the blank's 22.
    const std::set<int> laterBlanksOwn = {191, 192, 193, 194, 221, 222, 249, 250, 277, 281, 282,
                                          285, 288, 291, 303, 304, 311, 312, 319, 320, 321, 329};
    EXPECT_EQ(cells.size(), size_t(172 - 1 - 38) + size_t(181 - 22));
    for (const QString& cell : cells) {
        const int row = cell.mid(1).toInt();
        EXPECT_TRUE(row >= 20 && row <= 371) << cell.toStdString();
        EXPECT_EQ(kBlanksOwn.count(row) + laterBlanksOwn.count(row), 0u) << cell.toStdString();
    }
}
