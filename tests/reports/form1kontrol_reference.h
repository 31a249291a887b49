#pragma once
// Form 1-kontrol counted one statement per cell, each written out as the
// form describes its cell: the reference the grouped statements of
// reports/form1kontrol.cpp are held to, and the comparison figure of the
// benchmark. Keys as kontrol::key(sheet, cell).
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>

namespace reptest {

reports::CellValues form1kontrolPerCell(db::Database& database, db::Transaction& transaction,
                                        const QList<int>& departments, const QDate& from, const QDate& to);
// How many statements that is.
int form1kontrolPerCellStatements();

} // namespace reptest
