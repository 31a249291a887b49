// The grouped statements of form 3-GPN and of the administrative practice
// form give the same cells as one statement per cell, over generated cases
// of two departments (with a name and a code holding an apostrophe; their
// payments, appeals and public bodies generated as well), for one
// department and two, and for periods of several lengths.
#include "platform/office/xlsx.h"
#include "reports/admpracticeform.h"
#include "reports/form3gpn.h"
#include "reports/paramcounts.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/admforms_reference.h"
#include "tests/reports/form3gpndecisions_reference.h"
#include "tests/reports/generatedcases.h"
#include "tests/reports/generatedexecution.h"
#include "tests/reports/reportfixture.h"

using namespace reptest;

namespace {

// Holds two departments with generated cases of different volume, so that one-department and
// two-department lists give different counts. Each test compares results over the same data and
// never states a count of its own beyond a lower bound.
class AdmFormsGroupedTest : public ReportsTest {
protected:
    static constexpr int kFirst = 123071;
    static constexpr int kSecond = 123072;
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts below would still run on a fixture that failed to start.
        if (HasFatalFailure())
            return;
        // NAME and FULL_NAME differ, which lets the workbook test tell which of the two is
        // printed.
        for (int cod : {kFirst, kSecond})
            insert(QStringLiteral("DISP_RAION"),
                   {{QStringLiteral("COD"), cod},
                    {QStringLiteral("NAME"), QStringLiteral("ОНД О'Брайена")},
                    {QStringLiteral("FULL_NAME"), QStringLiteral("ОНД района им. О'Брайена")},
                    {QStringLiteral("FIO_NACH"), QStringLiteral("Д'Артаньян Шарль")},
                    {QStringLiteral("TIP_BD"), 1}});
        generateAdmCases(dm().IBDatabase_main, kFirst, 2014, CaseVolume{600, 300, 100, 10}, 3);
        generateAdmCases(dm().IBDatabase_main, kSecond, 2014, CaseVolume{150, 100, 50, 5}, 4);
        generateExecution(dm().IBDatabase_main, kFirst, 2014, 5);
        generateExecution(dm().IBDatabase_main, kSecond, 2014, 6);
        // Stored texts with apostrophes are compared as parameters, never spliced.
        exec(QStringLiteral("update OB_ADMPR set LISO=:l where ID_RAION=:r and UNI in (500001, 500002)"),
             {{QStringLiteral("l"), QStringLiteral("Юр'лицо")}, {QStringLiteral("r"), kFirst}});
    }
};

QString text(const reports::CellValues& values, const QString& cell)
{
    auto it = values.find(cell);
    return it == values.end() ? QStringLiteral("<none>") : reports::valueText(it->second);
}

} // namespace

TEST_F(AdmFormsGroupedTest, Form3GpnGroupedStatementsGiveThePerCellValues)
{
    struct Case {
        QList<int> departments;
        QDate from, to;
    };
    // The list covers one department and two, a period that starts in the previous year, and a
    // single day, where both ends of the range are the same date.
    const Case cases[] = {
        {{kFirst}, QDate(2014, 1, 1), QDate(2014, 3, 31)},
        {{kSecond}, QDate(2014, 1, 1), QDate(2014, 12, 31)},
        {{kFirst, kSecond}, QDate(2013, 4, 1), QDate(2014, 9, 30)},
        {{kFirst, kSecond}, QDate(2014, 6, 15), QDate(2014, 6, 15)},
        {{kFirst, kSecond}, QDate(2017, 1, 1), QDate(2017, 3, 31)}, // nothing at all
    };
    // Both counters run over all five cases together. They keep the test from passing when both
    // sides merely agree on zeros.
    int nonZero = 0;
    int laterLines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(QStringLiteral("dd.MM.yyyy")).toStdString() + " " +
                     QString::number(c.departments.size()).toStdString());
        const reports::CellValues grouped =
            reports::form3gpn::count(c.departments, {c.from, c.to, QDate(2014, 5, 16)});
        reports::CellValues reference =
            form3gpnPerCell(dm().IBDatabase_main, dm().IBTransaction1, c.departments, c.from, c.to);
        const reports::CellValues decisions =
            form3gpnDecisionsPerCell(dm().IBDatabase_main, dm().IBTransaction1, c.departments, c.from, c.to);
        // Inserting a range keeps the entry already present, so if both references held the same
        // cell, the value from form3gpnPerCell would stay.
        reference.insert(decisions.begin(), decisions.end());
        // Equal sizes, together with the lookup of each reference cell below, mean that the
        // grouped result has no additional cells either.
        ASSERT_EQ(grouped.size(), reference.size());
        for (const auto& [cell, expected] : reference) {
            SCOPED_TRACE(cell.toStdString());
            EXPECT_EQ(text(grouped, cell), reports::valueText(expected));
            const bool counted = !reports::valueText(expected).isEmpty() && reports::valueText(expected) != QLatin1String("0");
            nonZero += counted;
            // The row number follows the column letter, so "F191" gives 191. The statements behind
            // form3gpnPerCell end at F188, so what is counted here comes from the decisions
            // reference.
            laterLines += counted && cell.mid(1).toInt() > 190;
        }
    }
    EXPECT_GT(nonZero, 120);
    EXPECT_GT(laterLines, 80);
}

TEST_F(AdmFormsGroupedTest, AdmPracticeGroupedStatementsGiveThePerCellValues)
{
    struct Case {
        QList<int> departments;
        QDate end;
    };
    // Only the end date varies, as both columns' periods are derived from it. The last one is a
    // leap day, whose counterpart a year earlier is 28 February.
    const Case cases[] = {
        {{kFirst}, QDate(2014, 3, 31)},
        {{kSecond}, QDate(2014, 12, 31)},
        {{kFirst, kSecond}, QDate(2014, 7, 15)},
        {{kFirst, kSecond}, QDate(2016, 2, 29)},
    };
    int nonZero = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        const reports::CellValues grouped = reports::admform::count(c.departments, c.end);
        const reports::CellValues reference =
            admPracticePerCell(dm().IBDatabase_main, dm().IBTransaction1, c.departments, c.end);
        ASSERT_EQ(grouped.size(), reference.size());
        for (const auto& [cell, expected] : reference) {
            SCOPED_TRACE(cell.toStdString());
            EXPECT_EQ(text(grouped, cell), reports::valueText(expected));
            nonZero += !reports::valueText(expected).isEmpty() && reports::valueText(expected) != QLatin1String("0");
        }
    }
    EXPECT_GT(nonZero, 100);
}

TEST_F(AdmFormsGroupedTest, NamesWithApostrophesReachBothWorkbooks)
{
    Global.id_raion = kFirst;
    Global.tip_bd = 1;
    RecordingProgress progress;
    reports::ReportRequest r;
    r.from = QDate(2014, 1, 1);
    r.to = QDate(2014, 6, 30);
    // The tag selects the builder: the same request runs first as 15 and then as 3, so the opened
    // workbooks come in that order.
    r.tag = 15;
    reports::registerReportBuilder(15, &reports::form3gpn::ReportForm3Gpn);
    reports::registerReportBuilder(3, &reports::admform::Button5Click);
    EXPECT_TRUE(reports::runReportBuilder(r, progress));
    r.tag = 3;
    EXPECT_TRUE(reports::runReportBuilder(r, progress));
    // An empty builder clears the registration, so these two do not remain for tests that run
    // later in the same process.
    reports::registerReportBuilder(15, {});
    reports::registerReportBuilder(3, {});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // Fatal on purpose, because at(0) and at(1) below need both entries to exist.
    ASSERT_EQ(opened().size(), 2);

    office::Xlsx form;
    ASSERT_TRUE(form.open(opened().at(0), nullptr));
    EXPECT_EQ(form.value(1, 6, 2).toString(), QStringLiteral("ОНД района им. О'Брайена"));
    // The expected figures come from the counting function, so this part checks how values are
    // placed and formatted in the sheet, not how they are counted.
    const reports::CellValues counted =
        reports::form3gpn::count({kFirst}, {r.from, r.to, QDate(2014, 5, 16)});
    int checked = 0;
    const QSet<QString> money = reports::form3gpn::secondHalfMoney();
    for (const auto& [cell, v] : counted) {
        const QString text = reports::valueText(v);
        if (text.isEmpty() || text == QLatin1String("0"))
            continue;
        ++checked;
        // Sums of fines stand in thousands, rounded to three decimals.
        const double expected = money.contains(cell) ? reports::form3gpn::moneyText(v).toDouble() : text.toDouble();
        // Sheet 2, the row taken from the cell name, and column 6, which is F. The value must be
        // stored as a number, hence the comparison with a double.
        EXPECT_EQ(form.value(2, cell.mid(1).toInt(), 6), QVariant(expected)) << cell.toStdString();
    }
    EXPECT_GT(checked, 20);

    office::Xlsx adm;
    ASSERT_TRUE(adm.open(opened().at(1), nullptr));
    EXPECT_EQ(adm.value(1, 15, 1).toString(), QStringLiteral("ОНД района им. О'Брайена район"));
    // The title has 9 characters and is followed by 31 spaces, so the name starts after 40
    // characters.
    EXPECT_EQ(adm.value(1, 73, 1).toString(),
              QStringLiteral("Начальник") + QString(31, QLatin1Char(' ')) + QStringLiteral("Д'Артаньян Шарль"));
}
