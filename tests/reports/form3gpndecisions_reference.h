#pragma once
// Form 3-GPN lines Б-173 to Б-353 counted the old way, one statement per
// cell with the texts written into the statement: the reference the grouped
// statements are held to, and the comparison figure of the benchmark. Sums
// are the database's sums of SUMMA (not yet written in thousands).
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>

namespace reptest {

reports::CellValues form3gpnDecisionsPerCell(db::Database& database, db::Transaction& transaction,
                                             const QList<int>& departments, const QDate& from, const QDate& to);
int form3gpnDecisionsPerCellStatements();

} // namespace reptest
