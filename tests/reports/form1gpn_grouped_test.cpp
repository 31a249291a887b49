// The grouped statements of form 1-GPN give the same cells as the form's
// one-statement-per-cell description, over a generated department-year with
// its odd records, for one department and two, and for periods of several
// lengths (also one with no record at all).
#include "reports/form1gpn.h"
#include "shell/datamodule.h"
#include "tests/reports/form1gpn_reference.h"
#include "tests/reports/generatedyear.h"
#include "tests/reports/reportfixture.h"

using namespace reptest;

namespace {

class Form1GpnGroupedTest : public ReportsTest {};

} // namespace

TEST_F(Form1GpnGroupedTest, GroupedStatementsGiveThePerCellValues)
{
    constexpr int kFirst = 123061;
    constexpr int kSecond = 123062;
    generateDepartmentYear(dm().IBDatabase_main, kFirst, 2014, scaledVolume(0.12), 1);
    generateDepartmentYear(dm().IBDatabase_main, kSecond, 2014, scaledVolume(0.06), 2);

    struct Case {
        QList<int> departments;
        QDate from, to;
    };
    const Case cases[] = {
        {{kFirst}, QDate(2014, 1, 1), QDate(2014, 3, 31)},
        {{kSecond}, QDate(2014, 1, 1), QDate(2014, 12, 31)},
        {{kFirst, kSecond}, QDate(2014, 4, 1), QDate(2014, 9, 30)},
        {{kFirst, kSecond}, QDate(2014, 6, 15), QDate(2014, 6, 15)},
        {{kFirst, kSecond}, QDate(2016, 1, 1), QDate(2016, 3, 31)}, // nothing at all
    };
    int nonZero = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(QStringLiteral("dd.MM.yyyy")).toStdString() + " " +
                     QString::number(c.departments.size()).toStdString());
        const reports::CellValues grouped = reports::form1gpn::count(c.departments, c.from, c.to);
        const reports::CellValues reference =
            form1gpnPerCell(dm().IBDatabase_main, dm().IBTransaction1, c.departments, c.from, c.to);
        ASSERT_EQ(grouped.size(), reference.size());
        for (const auto& [cell, expected] : reference) {
            SCOPED_TRACE(cell.toStdString());
            ASSERT_TRUE(grouped.count(cell));
            EXPECT_EQ(reports::cellText(grouped.at(cell)), reports::cellText(expected));
            nonZero += reports::cellText(expected).toLongLong() != 0;
        }
    }
    // The fixture is not empty: most cells of the first cases have figures.
    EXPECT_GT(nonZero, 80);
}
