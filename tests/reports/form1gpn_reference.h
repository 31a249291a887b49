#pragma once
// Form 1-GPN counted the old way, one statement per cell, as the form's
// original description gives each of them: the reference the grouped
// statements of reports/form1gpn.cpp are held to, and the comparison
// figure of the benchmark.
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>

namespace reptest {

// The cells of the form with their values, one statement each.
reports::CellValues form1gpnPerCell(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments, const QDate& from, const QDate& to);
// How many statements that is.
int form1gpnPerCellStatements();

} // namespace reptest
