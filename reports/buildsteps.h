#pragma once
// Steps the list reports share: a statement's parameters bound by name from
// one map, and a sheet operation that must succeed for the build to go on.
#include "platform/db/statement.h"

#include <QString>
#include <QVariantMap>

namespace reports {

// Every parameter the statement names, from `params` (null when absent).
void bindByName(db::Statement& st, const QVariantMap& params);

// Raises "Не удалось заполнить бланк отчета: <what>" with the office
// layer's last error when `done` is false, so that the build ends unfinished.
void requireSheet(bool done, const QString& what);

} // namespace reports
