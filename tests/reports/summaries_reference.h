#pragma once
// The supervision summaries counted the old way, one statement per cell as
// each report's description gives it: the reference the grouped statements
// are held to, and the comparison figure of the benchmark.
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>

namespace reptest {

// The eight counts of the inspection summary over the departments.
reports::CellValues inspectionCountsPerCell(db::Database& database, db::Transaction& transaction,
                                            const QList<int>& departments, const QDate& from, const QDate& to);
// The 26 figures of one department's column of the summary by departments.
reports::CellValues departmentSummaryPerCell(db::Database& database, db::Transaction& transaction, int department,
                                             const QDate& from, const QDate& to);
int departmentSummaryPerCellStatements();

} // namespace reptest
