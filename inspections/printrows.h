#pragma once
// What the printouts of the inspections part share: every row of a
// statement with its columns by name, a value as a printout writes it, and
// the street row of an object.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Database;
class Transaction;
} // namespace db

namespace inspections {

// Every row of a parametrised statement, its columns by upper-case name.
// Parameters the statement does not name are left out.
QList<QVariantMap> statementRows(db::Database& database, db::Transaction& reading, const QString& sql,
                                 const QVariantMap& params);

// Dates dd.MM.yyyy, decimals with a comma, everything else as trimmed text;
// empty for null.
QString printText(const QVariant& v);

// " left join NADR <street> on ..." the lowest row of the object's street
// code in its department (one row per object).
QString lowestStreetJoin(const QString& street, const QString& object);

// The date expression column as dd.MM.yyyy in the statement's own text.
QString sqlDate(const QString& column);

} // namespace inspections
