// The grouped statements of the supervision summaries give the same cells as
// the one-statement-per-cell descriptions of the reports, over a generated
// region of three departments with its odd records, for one department and
// all three, and for periods of several lengths (also one with no record).
#include "reports/inspectioncounts.h"
#include "reports/ondsummary.h"
#include "shell/datamodule.h"
#include "tests/reports/generatedsummaries.h"
#include "tests/reports/reportfixture.h"
#include "tests/reports/summaries_reference.h"

#include <QRegularExpression>

using namespace reptest;

namespace {

class SummariesGroupedTest : public ReportsTest {};

struct Period {
    QDate from, to;
};
const Period kPeriods[] = {
    {QDate(2014, 1, 1), QDate(2014, 12, 31)},
    {QDate(2014, 3, 1), QDate(2014, 6, 30)},
    {QDate(2014, 5, 8), QDate(2014, 5, 14)},
    {QDate(2016, 1, 1), QDate(2016, 3, 31)}, // nothing at all
};

} // namespace

TEST_F(SummariesGroupedTest, GroupedStatementsGiveThePerCellValues)
{
    const QList<int> region = generateRegion(dm().IBDatabase_main, 123201, 3, 2014, 0.1);
    db::Database& db = dm().IBDatabase_main;
    db::Transaction& t = dm().IBTransaction1;
    int nonZero = 0;
    int empty = 0;
    for (const Period& p : kPeriods) {
        SCOPED_TRACE(p.from.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        // The summary by departments: every department's column.
        const reports::DepartmentValues grouped = reports::ondsummary::count(region, p.from, p.to);
        ASSERT_EQ(grouped.size(), size_t(region.size()));
        for (int department : region) {
            SCOPED_TRACE(department);
            const reports::CellValues reference = departmentSummaryPerCell(db, t, department, p.from, p.to);
            const reports::CellValues& column = grouped.at(department);
            ASSERT_EQ(column.size(), reference.size());
            for (const auto& [cell, expected] : reference) {
                SCOPED_TRACE(cell.toStdString());
                ASSERT_TRUE(column.count(cell));
                EXPECT_EQ(reports::cellText(column.at(cell)), reports::cellText(expected));
                nonZero += reports::cellText(expected).toLongLong() != 0;
                empty += reports::cellText(expected).isEmpty();
            }
        }
        // The inspection counts: one department and all three.
        for (const QList<int>& departments : {QList<int>{region.first()}, region}) {
            const reports::CellValues grouped = reports::inspectioncounts::count(departments, p.from, p.to);
            const reports::CellValues reference = inspectionCountsPerCell(db, t, departments, p.from, p.to);
            ASSERT_EQ(grouped.size(), reference.size());
            for (const auto& [cell, expected] : reference) {
                SCOPED_TRACE(cell.toStdString());
                EXPECT_EQ(reports::cellText(grouped.at(cell)), reports::cellText(expected));
                nonZero += reports::cellText(expected).toLongLong() != 0;
            }
        }
    }
    // The fixture is not empty: most figures of the longer periods are counted,
    // and some sums are over no rows.
    EXPECT_GT(nonZero, 100);
    EXPECT_GT(empty, 0);
}

TEST_F(SummariesGroupedTest, StatementsDoNotGrowWithTheDepartments)
{
    // One statement per source whatever the number of departments, and no
    // value of the user's in their text.
    EXPECT_EQ(reports::ondsummary::sources().size(), 6u);
    int positions = 0;
    for (const reports::GroupedSource& s : reports::ondsummary::sources()) {
        positions += int(s.positions.size());
        const QString sql = reports::groupedSql(s, QStringLiteral("(:D0,:D1,:D2)"));
        EXPECT_TRUE(sql.endsWith(QStringLiteral(" group by A.ID_RAION"))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QLatin1String("{departments}")));
        EXPECT_FALSE(sql.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}"))));
        for (const reports::GroupedPosition& p : s.positions) {
            EXPECT_EQ(p.rule, reports::WriteRule::AllButZero);
            EXPECT_FALSE(p.note.isEmpty()) << p.cell.toStdString();
        }
    }
    EXPECT_EQ(positions, departmentSummaryPerCellStatements());
}
