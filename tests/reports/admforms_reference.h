#pragma once
// Form 3-GPN (lines Б-2 to Б-172) and the administrative practice form
// counted the old way, one statement per cell, as each figure is described:
// the reference the grouped statements are held to, and the comparison
// figure of the benchmark.
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>

namespace reptest {

// The first value of one statement, " in L" standing for the departments'
// list, with the named dates as parameters.
QVariant perCellValue(db::Database& database, db::Transaction& transaction, QString sql,
                      const QList<int>& departments, const QVariantMap& dates);

// Form 3-GPN with protocols dated by DAT_PRTCL.
reports::CellValues form3gpnPerCell(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments, const QDate& from, const QDate& to);
int form3gpnPerCellStatements();

// The administrative practice form for the end date, columns G and H.
reports::CellValues admPracticePerCell(db::Database& database, db::Transaction& transaction,
                                       const QList<int>& departments, const QDate& end);
int admPracticePerCellStatements();

} // namespace reptest
