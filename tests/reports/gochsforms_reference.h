#pragma once
// Forms 10-, 11- and 12-ГОЧС counted the old way, one statement per cell,
// as the forms' original description gives each of them (the mean
// fulfilment percentage as the exact mean): the reference the grouped
// statements of reports/gochsforms.cpp are held to, and the comparison
// figure of the benchmark.
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>

namespace reptest {

enum class GochsForm { Form10, Form11, Form12 };

// The cells of the form with their values, one statement each.
reports::CellValues gochsPerCell(GochsForm form, db::Database& database, db::Transaction& transaction,
                                 const QList<int>& departments, const QDate& from, const QDate& to);
// How many statements that is.
int gochsPerCellStatements(GochsForm form);

} // namespace reptest
