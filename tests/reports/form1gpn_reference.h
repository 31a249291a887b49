#pragma once
// Form 1-GPN counted the old way, one statement per cell, as the form's
// original description gives each of them: the reference the grouped
// statements of reports/form1gpn.cpp are held to, and the comparison
// figure of the benchmark.
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>
#include <utility>
#include <vector>

namespace reptest {

// The cells of the form with their values, one statement each.
reports::CellValues form1gpnPerCell(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments, const QDate& from, const QDate& to);
// How many statements that is.
int form1gpnPerCellStatements();

// Runs (cell, statement) pairs one by one, " in L" in a statement standing for
// the department list, the period bound as ":P1" and ":P2"; a cell's value is
// its statement's first column.
reports::CellValues runPerCell(db::Database& database, db::Transaction& transaction,
                               const std::vector<std::pair<QString, QString>>& statements,
                               const QList<int>& departments, const QDate& from, const QDate& to);

} // namespace reptest
