// The grouped statements of form 1-kontrol give the same cells as one
// statement per cell written out as the form describes them, over generated
// department-years with their odd records, for one department and two, and
// for half-years, a single day and a period with no record at all.
#include "reports/form1kontrol.h"
#include "shell/datamodule.h"
#include "tests/reports/form1kontrol_reference.h"
#include "tests/reports/generatedkontrol.h"
#include "tests/reports/generatedyear.h"
#include "tests/reports/reportfixture.h"

using namespace reptest;

namespace {

class Form1KontrolGroupedTest : public ReportsTest {};

} // namespace

TEST_F(Form1KontrolGroupedTest, GroupedStatementsGiveThePerCellValues)
{
    constexpr int kFirst = 123061;
    constexpr int kSecond = 123062;
    generateDepartmentYear(dm().IBDatabase_main, kFirst, 2014, scaledVolume(0.12), 1);
    generateDepartmentYear(dm().IBDatabase_main, kSecond, 2014, scaledVolume(0.06), 2);
    addKontrolRecords(dm().IBDatabase_main, kFirst, 1);
    addKontrolRecords(dm().IBDatabase_main, kSecond, 2);

    struct Case {
        QList<int> departments;
        QDate from, to;
    };
    const Case cases[] = {
        {{kFirst}, QDate(2014, 1, 1), QDate(2014, 6, 30)},
        {{kSecond}, QDate(2014, 1, 1), QDate(2014, 12, 31)},
        {{kFirst, kSecond}, QDate(2014, 7, 1), QDate(2014, 12, 31)},
        {{kFirst, kSecond}, QDate(2014, 6, 15), QDate(2014, 6, 15)},
        {{kFirst, kSecond}, QDate(2016, 1, 1), QDate(2016, 6, 30)}, // nothing but the INNs
    };
    int nonZero = 0;
    int compared = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(QStringLiteral("dd.MM.yyyy")).toStdString() + " " +
                     QString::number(c.departments.size()).toStdString());
        const reports::CellValues grouped = reports::kontrol::count(c.departments, c.from, c.to);
        const reports::CellValues reference =
            form1kontrolPerCell(dm().IBDatabase_main, dm().IBTransaction1, c.departments, c.from, c.to);
        ASSERT_EQ(grouped.size(), reference.size());
        for (const reports::kontrol::KontrolPosition& p : reports::kontrol::positions()) {
            if (p.form == reports::kontrol::ValueForm::Constant)
                continue;
            const QString key = reports::kontrol::key(p.sheet, p.cell);
            SCOPED_TRACE(key.toStdString());
            ASSERT_TRUE(grouped.count(key));
            ASSERT_TRUE(reference.count(key));
            const std::optional<QString> want = reports::kontrol::positionText(p, reference.at(key));
            EXPECT_EQ(reports::kontrol::positionText(p, grouped.at(key)), want);
            ++compared;
            nonZero += want && want->trimmed() != QLatin1String("0") && want->trimmed() != QLatin1String("0.000");
        }
    }
    EXPECT_EQ(compared, 5 * form1kontrolPerCellStatements());
    // The fixture is not empty: most cells of the first cases have figures.
    EXPECT_GT(nonZero, 120);
}
