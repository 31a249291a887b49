#pragma once
// A table's columns and primary key as the database catalogue gives them,
// read once and kept for a whole export or merge run.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace exchange {

enum class ColumnKind {
    Char, Varchar, SmallInt, Integer, BigInt, Numeric, Float, Double,
    Date, Time, Timestamp, TextBlob, BinaryBlob, Boolean, Other
};

struct ColumnInfo {
    QString name;
    ColumnKind kind = ColumnKind::Other;
    int length = 0; // characters of a text column
    int scale = 0;  // digits after the point of an exact number
    bool required = false; // NOT NULL
    bool isText() const { return kind == ColumnKind::Char || kind == ColumnKind::Varchar || kind == ColumnKind::TextBlob; }
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns; // in the table's column order
    QStringList key;                 // primary key columns, in key order
    bool exists() const { return !columns.empty(); }
    // Index of a column (name compared upper-cased); -1 when absent.
    int indexOf(const QString& column) const;
    const ColumnInfo* column(const QString& name) const;
};

// Reads the table's columns and key; an unknown table gives an empty info.
TableInfo readTable(db::Database& d, db::Transaction& t, const QString& table);

} // namespace exchange
