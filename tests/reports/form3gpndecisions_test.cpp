// Form 3-GPN lines Б-173 to Б-353 built through the builder over hand-made
// cases: every cell from F191 to F371 read back from the saved workbook
// (stored values of the blank's totals included), on a department's
// database and on a regional one with one and two departments ticked; the
// sums of fines in thousands; the demonstration data filling every block
// for the period the window proposes.
#include "platform/db/decimal.h"
#include "platform/db/script.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/form3gpn.h"
#include "reports/reportwindowlogic.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/admfixture.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using namespace reptest;
using namespace reports;

namespace {

const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 4, 30);
QDate d(int day, int month) { return QDate(2014, month, day); }

const QString kFine = QStringLiteral("Штраф");
const QString kWarning = QStringLiteral("Предупреждение");

class Form3GpnDecisionsTest : public AdmCasesTest {
protected:
    void SetUp() override
    {
        AdmCasesTest::SetUp();
        if (HasFatalFailure())
            return;
        fill();
    }

    // A resolution of an inspector (kind 9, numbered, of 10.02 unless given).
    int decided(int raion, int code, const QString& liso, const QString& decision, const QVariant& summa,
                Row more = {})
    {
        QVariantMap c = cols({{"COD_N", code}, {"LISO", liso}, {"TIP_AD_PR", decision}, {"SUMMA", summa},
                              {"DAT_POST", d(10, 2)}, {"TIP_O", 9}});
        c.insert(QStringLiteral("NOM1"), uni_ + 1);
        for (const auto& [k, v] : more)
            c.insert(QString::fromLatin1(k), v);
        return adm(raion, c);
    }
    QVariant rub(int roubles) { return money(qint64(roubles) * 100); }

    void appeal(int raion, int caseUni, const QDate& considered, int who, int kind, int where)
    {
        insert(QStringLiteral("OB_ADMGALOB"), {{QStringLiteral("ID_RAION"), raion},
                                               {QStringLiteral("UNI"), ++appeal_},
                                               {QStringLiteral("COD"), caseUni},
                                               {QStringLiteral("DAT_RASSM"), considered},
                                               {QStringLiteral("WHO_GAL"), who},
                                               {QStringLiteral("VID_GALOB"), kind},
                                               {QStringLiteral("WHERE_GAL"), where}});
    }
    void body(int raion, const QString& ident, const QVariant& kind)
    {
        insert(QStringLiteral("OBJCT"), {{QStringLiteral("ID_RAION"), raion},
                                         {QStringLiteral("OBJCT_COD"), ++object_},
                                         {QStringLiteral("COD_IDENT"), ident},
                                         {QStringLiteral("VID_ORGANIZ1"), kind}});
    }

    void fill()
    {
        // Fines by article.
        const int citizen = decided(kA, 1, kCitizen, kFine, rub(1500));                      // F195, F196
        decided(kA, 1, kCitizen, QStringLiteral("Штраф с конфискацией"), rub(2000),          // F305, F306 only
                {{"DAT_ISP", d(15, 2)}, {"SUM_PL_1", rub(2000)}});
        decided(kA, 19, kLegal, kFine, rub(3000));                                           // nowhere
        decided(kA, 19, kOfficial, kFine, rub(4000));                                        // F239, F240
        // Instalments: the third payment's date missing, and complete.
        decided(kA, 2, kEntrepreneur, kFine, rub(5000),
                {{"OP_DAT_V7", d(1, 2)}, {"SUM_PL_1", rub(2500)}, {"SUM_PL_2", rub(2500)},
                 {"DAT_PLAT_2", d(1, 3)}, {"DAT_ISP", d(1, 3)}});
        decided(kA, 2, kOfficial, kFine, rub(5000),
                {{"OP_DAT_V7", d(1, 2)}, {"SUM_PL_1", rub(2500)}, {"SUM_PL_2", rub(1500)}, {"SUM_PL_3", rub(1000)},
                 {"DAT_PLAT_2", d(1, 3)}, {"DAT_PLAT_3", d(10, 3)}, {"DAT_ISP", d(10, 3)}});   // F307, F308
        // A deferral, paid; a payment a kopeck short.
        decided(kA, 2, kCitizen, kFine, rub(400),
                {{"OP_DAT_V6", d(11, 2)}, {"SUM_PL_1", rub(400)}, {"DAT_ISP", d(1, 4)}});    // F305
        decided(kA, 44, kCitizen, kFine, rub(1000), {{"SUM_PL_1", money(99999)}, {"DAT_ISP", d(1, 4)}});
        // The bailiffs: sent and then paid in full; sent and unpaid; sent without a number.
        decided(kA, 45, kLegal, kFine, rub(10000),
                {{"DAT_POST", d(1, 2)}, {"DAT_PRINUD", d(1, 3)}, {"NUM_ISH_SSP", QStringLiteral("12/ИП")},
                 {"SUM_PL_1", rub(10000)}, {"DAT_ISP", d(20, 4)}});                          // F317, F326
        decided(kA, 3, kCitizen, kFine, rub(200),
                {{"DAT_PRINUD", d(5, 3)}, {"NUM_ISH_SSP", QStringLiteral("13/ИП")}});         // F313
        decided(kA, 4, kCitizen, kFine, rub(300), {{"DAT_PRINUD", d(6, 3)}});
        // Resolved in the period, paid after it.
        decided(kA, 5, kCitizen, kFine, rub(700),
                {{"DAT_POST", d(20, 4)}, {"DAT_ISP", d(10, 5)}, {"SUM_PL_1", rub(700)}});     // F305
        // A fine of nothing is summed as 0.
        decided(kA, 6, kCitizen, kFine, rub(0));
        // Cancellations.
        decided(kA, 1, kLegal, kFine, rub(6000), {{"WHO_ISP", QStringLiteral("отм/жалоба")}}); // F301, F302
        decided(kA, 7, kCitizen, kWarning, {}, {{"WHO_ISP", QStringLiteral("отмен.судом")}});   // F301, F300
        decided(kA, 1, kCitizen, kFine, rub(100), {{"WHO_ISP", QStringLiteral("отмен.ГПН")}, {"TYP_NADZOR", 2}});
        // Legal entities under 18, 51, 52, 53: each sum under its count.
        decided(kA, 18, kLegal, kFine, rub(1000));
        decided(kA, 51, kLegal, kFine, rub(2000));
        decided(kA, 52, kLegal, kFine, rub(3000));
        decided(kA, 53, kLegal, kFine, rub(4000));
        // Warnings.
        decided(kA, 18, kLegal, kWarning, {});                                              // F280
        decided(kA, 1, kCitizen, kWarning, {}, {{"NOM1", QVariant()}});                      // no resolution number
        // Terminations.
        decided(kA, 1, kCitizen, QStringLiteral("Прекрашение по ст.2.9"), {});               // F283
        decided(kA, 4, kLegal, QStringLiteral("Прекрашение по ст.24.5"), {});                // F293
        decided(kA, 1, kEntrepreneur, QStringLiteral("Прекрашение по ст.2.9"), {}, {{"NOM1", QVariant()}});

        // Public bodies: one official of a federal body fined twice and warned;
        // a local body fined under 19.5; an official whose object is gone.
        body(kA, QStringLiteral("ФОИВ-1"), 7);
        body(kA, QStringLiteral("МСУ-1"), 9);
        body(kA, QStringLiteral("ООО-1"), 1);
        body(kB, QStringLiteral("ФОИВ-2"), 7);
        const Row sidorov = {{"FIO_NAK", QStringLiteral("Сидоров")}, {"COD_IDENT", QStringLiteral("ФОИВ-1")}};
        decided(kA, 1, kOfficial, kFine, rub(1000), sidorov);
        decided(kA, 1, kOfficial, kFine, rub(2000), sidorov);
        decided(kA, 1, kOfficial, kWarning, {}, sidorov);                                   // F279, F334
        decided(kA, 8, kLegal, kFine, rub(50000), {{"COD_IDENT", QStringLiteral("МСУ-1")}}); // F365, F370
        decided(kA, 1, kOfficial, kFine, rub(100), {{"FIO_NAK", QStringLiteral("Петров")}, {"COD_IDENT", QStringLiteral("НЕТ")}});
        decided(kA, 8, kLegal, kFine, rub(900), {{"COD_IDENT", QStringLiteral("ООО-1")}});    // not a public body
        decided(kA, 8, kLegal, kFine, rub(800), {{"COD_IDENT", QStringLiteral("ФОИВ-2")}});   // B's body, not A's

        // Other endings of compulsory execution; a court's case appealed by an inspector.
        decided(kA, 1, kLegal, QStringLiteral("Приост.деятельности"), {},
                {{"TIP_O", 10}, {"DAT_PRINUD", d(1, 2)}, {"DAT_ISP", d(1, 4)}});             // F328
        const int court = decided(kA, 1, kOfficial, kFine, rub(800), {{"TIP_O", 10}});

        // Appeals.
        appeal(kA, citizen, d(1, 3), 1, 1, 2);   // F296
        appeal(kA, citizen, d(2, 3), 1, 3, 1);   // F297
        appeal(kA, citizen, d(3, 3), 1, 2, 3);   // F296, F298
        appeal(kA, citizen, d(1, 5), 1, 1, 2);   // after the end
        appeal(kA, court, d(4, 3), 5, 1, 3);     // F295 only
        appeal(kB, citizen, d(5, 3), 1, 1, 2);   // B has no such case

        // Representations.
        letter(kA, 1, d(1, 3));
        letter(kA, 1, d(2, 4));
        letter(kA, 2, d(3, 4));
        letter(kA, 1, d(3, 4), 2);

        // B: one fine, nothing else.
        decided(kB, 1, kCitizen, kFine, rub(1500));
    }

    QString build()
    {
        ReportRequest r;
        r.tag = 15;
        r.from = kFrom;
        r.to = kTo;
        RecordingProgress progress;
        registerReportBuilder(15, &form3gpn::ReportForm3Gpn);
        const bool ran = runReportBuilder(r, progress);
        registerReportBuilder(15, {});
        EXPECT_TRUE(ran);
        EXPECT_EQ(progress.position, progress.maximum);
        return opened().isEmpty() ? QString() : opened().last();
    }

    int appeal_ = 0;
    int object_ = 0;
};

// What A and B write in each cell; kNo: the cell is not written.
constexpr double kNo = -1;
struct Line {
    int row;
    double a;
    double b;
};
const Line kLines[] = {
    // Fines by article: citizens, officials and entrepreneurs, legal entities.
    {195, 1, 1}, {196, 1.5, 1.5}, {197, 1, kNo}, {198, 0.4, kNo}, {199, 1, kNo}, {200, 0.2, kNo},
    {201, 1, kNo}, {202, 0.3, kNo}, {203, 1, kNo}, {204, 0.7, kNo}, {205, 1, kNo}, {206, 0, kNo},
    {207, 1, kNo}, {208, 1, kNo}, {223, 3, kNo}, {224, 3.1, kNo}, {225, 2, kNo}, {226, 10, kNo},
    {239, 1, kNo}, {240, 4, kNo}, {251, 1, kNo}, {252, 6, kNo}, {267, 1, kNo}, {268, 10, kNo},
    {269, 1, kNo}, {270, 1, kNo}, {271, 1, kNo}, {272, 2, kNo}, {273, 1, kNo}, {274, 3, kNo},
    {275, 1, kNo}, {276, 4, kNo},
    // Warnings, terminations, representations, appeals, cancellations.
    {279, 1, kNo}, {280, 1, kNo}, {283, 1, kNo}, {293, 1, kNo}, {294, 2, 0},
    {295, 1, kNo}, {296, 2, kNo}, {297, 1, kNo}, {298, 1, kNo}, {300, 1, kNo}, {301, 2, kNo}, {302, 6, kNo},
    // Execution: counts always written.
    {305, 3, 0}, {306, 3.1, kNo}, {307, 1, 0}, {308, 5, kNo}, {309, 0, 0},
    {313, 1, 0}, {314, 0.2, kNo}, {315, 0, 0}, {317, 1, 0}, {318, 10, kNo},
    {322, 0, 0}, {324, 0, 0}, {326, 1, 0}, {327, 10, kNo}, {328, 1, 0},
    // Public bodies.
    {330, 1, kNo}, {331, 3, kNo}, {332, 1, kNo}, {333, 3, kNo}, {334, 1, kNo},
    {365, 1, kNo}, {366, 50, kNo}, {370, 1, kNo}, {371, 50, kNo},
};

// The blank's totals over the lines above and their formulas.
const std::map<int, QString> kTotals = {
    {191, QStringLiteral("=F193+F221+F249")}, {192, QStringLiteral("=F194+F222+F250")},
    {277, QStringLiteral("=SUM(F278:F280)")}, {281, QStringLiteral("=F282+F285+F288+F291")},
    {282, QStringLiteral("=SUM(F283:F284)")}, {303, QStringLiteral("=F305+F307+F309")},
    {304, QStringLiteral("=F306+F308+F310")}, {311, QStringLiteral("=F313+F315+F317")},
    {312, QStringLiteral("=F314+F316+F318")}, {319, QStringLiteral("=F322+F324+F326")},
    {320, QStringLiteral("=F323+F325+F327")},
};
// Lines filled by hand.
const std::set<int> kByHand = {321, 329};

enum class Scope { A, B, Both };

void checkLines(const QString& path, Scope scope)
{
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    std::map<int, double> expected;
    for (const Line& l : kLines) {
        double v = kNo;
        if (scope == Scope::A)
            v = l.a;
        else if (scope == Scope::B)
            v = l.b;
        else if (l.a != kNo || l.b != kNo)
            v = std::max(l.a, 0.0) + std::max(l.b, 0.0);
        if (v != kNo)
            expected[l.row] = v;
    }
    for (int row = 191; row <= 371; ++row) {
        SCOPED_TRACE(row);
        if (kTotals.count(row)) {
            EXPECT_EQ(wb.formula(2, row, 6), kTotals.at(row));
            continue;
        }
        const QString formula = wb.formula(2, row, 6);
        if (!formula.isEmpty()) { // the other group totals
            EXPECT_EQ(expected.count(row), 0u);
            continue;
        }
        const QVariant got = wb.value(2, row, 6);
        auto it = expected.find(row);
        if (it == expected.end())
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
        else
            EXPECT_EQ(got, QVariant(it->second));
    }
    // Totals stored with their values: the fines' count and sum.
    double count = 0, sum = 0;
    for (const auto& [row, v] : expected)
        if (row >= 195 && row <= 276)
            (row % 2 ? count : sum) += v;
    const std::optional<QString> storedCount = storedCell(path, 2, QStringLiteral("F191"));
    const std::optional<QString> storedSum = storedCell(path, 2, QStringLiteral("F192"));
    ASSERT_TRUE(storedCount && storedSum);
    EXPECT_EQ(storedCount->toDouble(), count);
    EXPECT_NEAR(storedSum->toDouble(), sum, 1e-9);
}

} // namespace

TEST_F(Form3GpnDecisionsTest, DepartmentDatabaseWritesEveryLaterLine)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    checkLines(path, Scope::A);
    // A sum is written as its text in thousands and stored as the number.
    EXPECT_EQ(storedCell(path, 2, QStringLiteral("F196")), std::optional<QString>(QStringLiteral("1.5")));
    // By-hand lines keep the blank's empty cell.
    office::Xlsx wb;
    ASSERT_TRUE(wb.open(path, nullptr));
    for (int row : kByHand)
        EXPECT_FALSE(wb.value(2, row, 6).isValid()) << row;
}

TEST_F(Form3GpnDecisionsTest, RegionalDatabaseCountsTheTickedDepartments)
{
    struct Case {
        const char* name;
        QStringList flags; // "Все районы", own, A, B
        Scope scope;
    };
    const Case cases[] = {
        {"A alone", {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")}, Scope::A},
        {"B alone: no representations, no cancellations",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")},
         Scope::B},
        {"A and B", {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")}, Scope::Both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global.id_raion = kDemo;
        makeRegional({kDemo, kA, kB}, c.flags);
        const int before = opened().size();
        const QString path = build();
        ASSERT_EQ(opened().size(), before + 1);
        checkLines(path, c.scope);
        office::QuitExcel();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST(Form3GpnMoney, SumsAreThousandsInFifteenCharacters)
{
    struct Case {
        QVariant sum;
        QString text;
    };
    const QString ten(10, QLatin1Char(' '));
    const Case cases[] = {
        {QVariant::fromValue(db::Decimal(150000, 2)), ten + QStringLiteral("1.500")},
        {QVariant::fromValue(db::Decimal(0, 2)), ten + QStringLiteral("0.000")},
        {QVariant::fromValue(db::Decimal(1234567, 2)), QString(9, QLatin1Char(' ')) + QStringLiteral("12.346")},
        {QVariant(qint64(2500)), ten + QStringLiteral("2.500")}, // a whole number from elsewhere
        {QVariant(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(form3gpn::moneyText(c.sum), c.text) << c.text.toStdString();
}

using Form3GpnDemoTest = ReportsTest;

TEST_F(Form3GpnDemoTest, CurrentYearFillsEveryBlockOfTheLaterLines)
{
    db::runScript(dm().IBDatabase_main, schema::demoObjectsScript());
    db::runScript(dm().IBDatabase_main, schema::demoActivityScript());
    // The data is dated by the database's today.
    appclock::FixedNow realToday(QDateTime::currentDateTime());
    ReportWindowLogic window;
    window.choose(15);
    RecordingProgress progress;
    registerReportBuilder(15, &form3gpn::ReportForm3Gpn);
    EXPECT_TRUE(runReportBuilder(window.request(), progress));
    registerReportBuilder(15, {});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_FALSE(opened().isEmpty());
    office::Xlsx form;
    ASSERT_TRUE(form.open(opened().last(), nullptr));
    // Fines by article of each group with their sums, warnings, terminations,
    // representations, appeals, cancellations, every block of execution, and
    // officials and legal entities of each kind of public body.
    for (int row : {195, 196, 199, 223, 224, 225, 229, 253, 267, 268, 269, 270, 278, 279, 287, 292, 294, 295, 296,
                    297, 298, 299, 300, 301, 302, 305, 306, 307, 308, 309, 310, 313, 314, 315, 316, 317, 318, 324, 325,
                    326, 327, 328, 330, 331, 332, 333, 334, 344, 345, 349, 350, 351, 352, 353, 354, 358, 359, 363, 364})
        EXPECT_GT(form.value(2, row, 6).toDouble(), 0) << "F" << row;
}
