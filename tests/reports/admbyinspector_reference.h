#pragma once
// The administrative practice by inspectors counted one statement per cell
// and inspector, each with its own conditions: the reference the grouped
// statements are compared with.
#include "platform/db/database.h"
#include "reports/admbyinspector.h"

namespace reptest {

reports::admbyinspector::ColumnValues admByInspectorPerCell(db::Database& database, db::Transaction& transaction,
                                                            int department, const QString& inspector,
                                                            const QDate& from, const QDate& to);

} // namespace reptest
