#pragma once
// What a portable copy keeps to know its own changes and its own rows. For
// each row it can carry back (every row of the department's carried tables,
// portablecarried.h, and every document and item once carried) the copy
// holds, in its table MOBILE_BASE, one fingerprint of 8 bytes per column: of
// the column's name and value as the row was when the copy was built, or
// when it was last carried (the keys it names as the main database has
// them). A value of the copy whose fingerprint is not there is the copy's own
// change; a value of the main database whose fingerprint is not there is the
// office's. A document's fingerprints also hold the keys of its items, so
// that an item deleted in the copy is a change of the document.
//
// The copy also records, in MOBILE_BUILT_KEYS, the keys of the rows it was built
// with: the same rows under the same keys in the main database it was built
// from. A row of the copy under another key was made in the copy.
#include "platform/db/database.h"
#include "platform/db/statement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <tuple>
#include <optional>
#include <vector>

namespace portable {

// How a copy's fingerprints are made: copies built before the build
// recorded its rows made them of a SHA-1 digest; a copy records (MOBILE_BUILT_KEYS)
// that its build made them of a quicker 64-bit hash, as every later write of
// its base does.
enum class Prints { Digest, Quick };

// The fingerprint of a column's value (nulls included); numbers compare by
// value whatever their kind.
quint64 fingerprint(const QString& column, const QVariant& value, Prints kind = Prints::Quick);

// The fingerprints of one row.
class BaseRow {
public:
    BaseRow() = default;
    BaseRow(const QStringList& columns, const std::vector<QVariant>& values, Prints kind = Prints::Quick);
    // The same with the columns' names upper-cased and encoded once for many rows.
    BaseRow(const std::vector<QByteArray>& upperNames, const std::vector<QVariant>& values,
            Prints kind = Prints::Quick);
    // From what MOBILE_BASE holds; empty bytes give an empty row.
    static BaseRow fromBytes(const QByteArray& bytes, Prints kind = Prints::Quick);
    QByteArray bytes() const;
    // Whether the column held this value.
    bool holds(const QString& column, const QVariant& value) const;
    // The column holds now what it holds in the copy (its old value given).
    void replace(const QString& column, const QVariant& was, const QVariant& now);

private:
    std::vector<quint64> prints_; // sorted
    Prints kind_ = Prints::Quick;
};

// A row as both databases give it: every column, nulls included.
struct RowValues {
    QStringList names; // upper case
    std::vector<QVariant> values;
    QVariant value(const QString& name) const;
    bool has(const QString& name) const { return names.contains(name); }
};

// What one row of the copy brings to the main database's row of the same key.
struct RowMerge {
    QStringList write;   // the copy changed them, the office did not: the copy's value goes
    QStringList clashes; // both changed them: the office's value stays
};
// Columns in skip are left alone (keys, the column naming a document). The
// change stamp STAT is the database's own; the corrector's stamp WHO_KOR goes
// with the copy's other changes and is never a clash. Without a base every
// column that differs is a clash.
RowMerge mergeRow(const RowValues& copy, const RowValues& main, const std::optional<BaseRow>& base,
                  const QStringList& skip);

// Whether a row changed since its base (a column not in it counts changed).
bool changedSince(const RowValues& row, const BaseRow& base, const QStringList& skip);

// A document's row with the keys of its items of a table (as the copy has
// them) as one more value, for its fingerprints.
void addItemKeys(RowValues& document, const QString& itemTable, QList<qint64> keys);

// The keys of the rows a copy was built with, by table and department.
class BuiltKeys {
public:
    // Reads what the copy recorded at its build; nothing when it recorded
    // nothing (a copy built before the build recorded its rows).
    void read(db::Database& copy, db::Transaction& t);
    // Whether the build recorded the table's keys at all.
    bool recorded(const QString& table) const;
    // How the copy's fingerprints are made.
    Prints prints() const { return prints_; }
    // How the copy's fingerprints are made, read alone.
    static Prints printsOf(db::Database& copy, db::Transaction& t);
    bool has(const QString& table, const QVariant& raion, const QVariant& key) const;
    static QByteArray pack(std::vector<qint64> keys);
    static std::vector<qint64> unpack(const QByteArray& bytes);

private:
    std::map<QString, std::map<int, std::vector<qint64>>> keys_; // sorted
    Prints prints_ = Prints::Digest;
};

// What a copy's build recorded of each row of the carried tables
// (MOBILE_BUILT_BASE), read through the copy's connection and transaction; a
// row's fingerprints in MOBILE_BASE, written when it was carried, come first.
class BuiltBases {
public:
    BuiltBases(db::Database& copy, db::Transaction& t) : copy_(copy), t_(t) {}
    // The fingerprints the row had when the copy was built; none when the
    // build recorded none of it.
    std::optional<BaseRow> of(const QString& table, const QVariant& raion, const QVariant& key, Prints kind);

private:
    struct Run {
        QByteArray bytes;
        std::map<qint64, std::pair<qsizetype, quint32>> rows; // key: offset of the prints, count
    };
    db::Database& copy_;
    db::Transaction& t_;
    std::map<std::pair<QString, int>, std::vector<qint64>> firsts_; // sorted first keys of the runs
    std::map<std::tuple<QString, int, qint64>, Run> runs_;
};

// Writes the base of a freshly built copy for the department and the keys
// of the rows it is built with, in the transaction given, replacing what the
// tables held. Raises db::Error.
void writeBuildBase(db::Database& d, db::Transaction& t, int raion);

// The copy's row read with every column; empty names when there is none.
RowValues readRow(db::Statement& q);

} // namespace portable
