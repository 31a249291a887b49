/*
 * Turns column values into 64-bit fingerprints and uses them to tell, column by column, who
 * changed a row since a copy was built or last carried. At build time writeBuildBase stores the
 * row keys and the fingerprints of the carried rows; later BuiltKeys and BuiltBases read them
 * back, and mergeRow and changedSince compare rows against a BaseRow made from them. Fingerprints
 * match only when made by the same Prints kind, so the kind read from MOBILE_BUILT_KEYS has to
 * accompany stored bytes. Packed numbers are written most significant byte first, and the key and
 * fingerprint vectors stay sorted because lookups use binary search.
 */
#include "service/portablebase.h"

#include "platform/db/decimal.h"
#include "service/portablecarried.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

namespace portable {

namespace {

// Gives the bytes that are hashed for a value, led by a letter for its type, so the text "5" (S5)
// never equals the number 5 (D5). Stored fingerprints depend on these exact bytes: a changed
// letter or format makes unchanged rows of existing copies look changed.
QByteArray valueBytes(const QVariant& v)
{
    // Tested before the type, so a null integer and a null date give the same bytes.
    if (!v.isValid() || v.isNull())
        return QByteArrayLiteral("N");
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return 'D' + v.value<db::Decimal>().toShortString().toUtf8();
    switch (v.typeId()) {
    // Integers of these widths share the letter D with Decimal and whole doubles, because the two
    // databases may return one column under different types: Int 5, LongLong 5 and Double 5.0 all
    // become D5.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return 'D' + QByteArray::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = v.toDouble();
        if (x == double(qint64(x)))
            return 'D' + QByteArray::number(qint64(x));
        // Seventeen significant digits are enough to tell any two different doubles apart.
        return 'F' + QByteArray::number(x, 'g', 17);
    }
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("b1") : QByteArrayLiteral("b0");
    case QMetaType::QDate: return 'd' + v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return 't' + v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
        // Milliseconds are kept, so two times within the same second still differ. No time zone is
        // written.
        return 'T' + v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1();
    case QMetaType::QByteArray: return 'B' + v.toByteArray();
    default: return 'S' + v.toString().toUtf8();
    }
}

bool isStamp(const QString& column) { return column == QLatin1String("WHO_KOR"); }

// The leading # keeps this made-up name apart from the table's real columns, among which it is
// fingerprinted.
QString itemKeysColumn(const QString& itemTable) { return QLatin1Char('#') + itemTable; }

// Sorts its own copy of the keys, so the order in which items were read does not matter: 12, 7 and
// 7, 12 both give "7,12".
QString itemKeysText(QList<qint64> keys)
{
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    for (qint64 k : keys)
        parts << QString::number(k);
    return parts.join(QLatin1Char(','));
}

} // namespace

namespace {

// The row of MOBILE_BUILT_KEYS that says the copy's fingerprints are quick ones.
const QString kQuickPrints = QStringLiteral("#QUICK_PRINTS");

// The name must already be upper case, since it is hashed as given. Both kinds hash the name, a
// zero byte and the value; the zero marks where the name ends, so name AB with value C cannot run
// together with name A and value BC.
quint64 printOf(QByteArrayView upperName, const QVariant& value, Prints kind)
{
    const QByteArray v = valueBytes(value);
    if (kind == Prints::Quick) {
        // FNV-1a over the name, a zero and the value, then a 64-bit finaliser.
        quint64 h = 14695981039346656037ull;
        auto add = [&h](QByteArrayView bytes) {
            for (char c : bytes) {
                h ^= quint8(c);
                h *= 1099511628211ull;
            }
        };
        add(upperName);
        add(QByteArrayView("\0", 1));
        add(v);
        // The shifts and multiplications spread every input bit over the whole 64-bit word. They
        // are part of the stored format as much as the hash itself.
        h ^= h >> 30;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 27;
        h *= 0x94d049bb133111ebull;
        h ^= h >> 31;
        return h;
    }
    // One digest object per thread is reused to spare an allocation for each value; without the
    // reset the previous value's bytes would enter this hash.
    thread_local QCryptographicHash digest(QCryptographicHash::Sha1);
    digest.reset();
    digest.addData(upperName);
    digest.addData(QByteArrayView("\0", 1));
    digest.addData(v);
    const QByteArrayView r = digest.resultView();
    // Keeps the first 8 of the 20 SHA-1 bytes, the first being the most significant.
    quint64 out = 0;
    for (int i = 0; i < 8; ++i)
        out = (out << 8) | quint8(r[i]);
    return out;
}

} // namespace

// Upper-cases the name, so the case in which a caller spells a column makes no difference.
quint64 fingerprint(const QString& column, const QVariant& value, Prints kind)
{
    return printOf(column.toUpper().toUtf8(), value, kind);
}

// Pairs names and values by position and stops at the shorter list. Sorting loses the positions,
// which does no harm because each fingerprint already includes its column's name.
BaseRow::BaseRow(const QStringList& columns, const std::vector<QVariant>& values, Prints kind) : kind_(kind)
{
    prints_.reserve(values.size());
    for (int i = 0; i < columns.size() && size_t(i) < values.size(); ++i)
        prints_.push_back(fingerprint(columns[i], values[size_t(i)], kind));
    std::sort(prints_.begin(), prints_.end());
}

// Does not upper-case anything itself: a lower-case name here would give fingerprints that holds()
// never finds.
BaseRow::BaseRow(const std::vector<QByteArray>& upperNames, const std::vector<QVariant>& values, Prints kind)
    : kind_(kind)
{
    prints_.reserve(values.size());
    for (size_t i = 0; i < upperNames.size() && i < values.size(); ++i)
        prints_.push_back(printOf(upperNames[i], values[i], kind));
    std::sort(prints_.begin(), prints_.end());
}

// The bytes do not say how they were made, so the caller must pass the right kind; with the wrong
// one holds() would miss practically every value. A tail shorter than 8 bytes is ignored.
BaseRow BaseRow::fromBytes(const QByteArray& bytes, Prints kind)
{
    BaseRow b;
    b.kind_ = kind;
    for (qsizetype i = 0; i + 8 <= bytes.size(); i += 8) {
        quint64 p = 0;
        for (int k = 0; k < 8; ++k)
            p = (p << 8) | quint8(bytes[i + k]);
        b.prints_.push_back(p);
    }
    // Sorted again rather than relying on the order of the stored bytes, as holds() and replace()
    // need it.
    std::sort(b.prints_.begin(), b.prints_.end());
    return b;
}

// Writes 8 bytes per fingerprint, so a row of 30 columns takes 240; fromBytes reads the same order
// back.
QByteArray BaseRow::bytes() const
{
    QByteArray out;
    out.reserve(qsizetype(prints_.size() * 8));
    for (quint64 p : prints_)
        for (int k = 7; k >= 0; --k)
            out.append(char((p >> (8 * k)) & 0xff));
    return out;
}

// A false result does not tell a changed value from a column the base never had; callers treat
// both as changed.
bool BaseRow::holds(const QString& column, const QVariant& value) const
{
    return std::binary_search(prints_.begin(), prints_.end(), fingerprint(column, value, kind_));
}

// When the old value is not found nothing is removed, yet the new one is still added, so the row
// then grows by one fingerprint. Inserting at the lower bound keeps the vector sorted without a
// full sort.
void BaseRow::replace(const QString& column, const QVariant& was, const QVariant& now)
{
    const quint64 before = fingerprint(column, was, kind_);
    const auto old = std::lower_bound(prints_.begin(), prints_.end(), before);
    if (old != prints_.end() && *old == before)
        prints_.erase(old);
    const quint64 p = fingerprint(column, now, kind_);
    prints_.insert(std::lower_bound(prints_.begin(), prints_.end(), p), p);
}

// The name is matched exactly, so it must be upper case. A missing column gives an invalid value,
// which fingerprints like a null; use has() to tell them apart.
QVariant RowValues::value(const QString& name) const
{
    const qsizetype i = names.indexOf(name);
    return i < 0 ? QVariant() : values[size_t(i)];
}

// Decides each column from three values. With base 5: copy 7 and main 5 is written, copy 5 and
// main 7 is left to the office, copy 7 and main 9 clashes, and 7 in both needs nothing. Columns
// the main row lacks are passed over.
RowMerge mergeRow(const RowValues& copy, const RowValues& main, const std::optional<BaseRow>& base,
                  const QStringList& skip)
{
    RowMerge m;
    QStringList stamps;
    for (int i = 0; i < copy.names.size(); ++i) {
        const QString& n = copy.names[i];
        if (skip.contains(n) || n == QLatin1String("STAT") || !main.has(n))
            continue;
        const QVariant& mine = copy.values[size_t(i)];
        const QVariant theirs = main.value(n);
        // Both sides use the default kind here whatever the base's kind is, since they are
        // compared only with each other.
        if (fingerprint(n, mine) == fingerprint(n, theirs))
            continue;
        // This test must come before the one on the main value: a column the copy never touched is
        // neither written nor a clash.
        if (base && base->holds(n, mine))
            continue; // the office's change
        if (isStamp(n))
            stamps << n;
        else if (base && base->holds(n, theirs))
            m.write << n;
        else
            m.clashes << n;
    }
    // The corrector's stamp tells who wrote the row last: the copy, when it writes anything.
    if (!m.write.isEmpty())
        m.write << stamps;
    return m;
}

// Only STAT and the skipped columns are exempt, so a different WHO_KOR alone makes the row count
// as changed.
bool changedSince(const RowValues& row, const BaseRow& base, const QStringList& skip)
{
    for (int i = 0; i < row.names.size(); ++i)
        if (!skip.contains(row.names[i]) && row.names[i] != QLatin1String("STAT") &&
            !base.holds(row.names[i], row.values[size_t(i)]))
            return true;
    return false;
}

// Reads the row the statement stands on and does not advance it; the statement must already be
// executed.
RowValues readRow(db::Statement& q)
{
    RowValues r;
    if (q.eof())
        return r;
    const std::vector<db::Column>& cols = q.columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        r.names << cols[i].name.toUpper();
        r.values.push_back(q.value(int(i)));
    }
    return r;
}

// The build names and formats this value through the same two helpers, so an unchanged set of
// items gives an equal fingerprint.
void addItemKeys(RowValues& document, const QString& itemTable, QList<qint64> keys)
{
    document.names << itemKeysColumn(itemTable);
    document.values.push_back(itemKeysText(std::move(keys)));
}

// Starts from Digest and an empty map, so the object can be read again for another copy; only the
// marker row switches the kind to Quick, and it is not kept as a table.
void BuiltKeys::read(db::Database& copy, db::Transaction& t)
{
    keys_.clear();
    prints_ = Prints::Digest;
    db::Statement q(copy, t, QStringLiteral("select TABLE_NAME, PK_ID_RAION, KEYS from MOBILE_BUILT_KEYS"));
    for (q.execute(); !q.eof(); q.next()) {
        const QString table = q.value(0).toString().trimmed();
        if (table == kQuickPrints)
            prints_ = Prints::Quick;
        else
            keys_[table][q.value(1).toInt()] = unpack(q.value(2).toByteArray());
    }
}

// Only the presence of the marker row counts, so the packed keys need not be loaded.
Prints BuiltKeys::printsOf(db::Database& copy, db::Transaction& t)
{
    db::Statement q(copy, t, QStringLiteral("select 1 from MOBILE_BUILT_KEYS where TABLE_NAME=:T"));
    q.setParam(QStringLiteral("T"), kQuickPrints);
    q.execute();
    return q.eof() ? Prints::Digest : Prints::Quick;
}

bool BuiltKeys::recorded(const QString& table) const { return keys_.count(table) != 0; }

// An unrecorded table, an unknown department and a key that is not a number all give false; ask
// recorded() first where the difference matters.
bool BuiltKeys::has(const QString& table, const QVariant& raion, const QVariant& key) const
{
    const auto t = keys_.find(table);
    if (t == keys_.end())
        return false;
    const auto r = t->second.find(raion.toInt());
    bool number = false;
    const qint64 k = key.toLongLong(&number);
    return r != t->second.end() && number && std::binary_search(r->second.begin(), r->second.end(), k);
}

// Negative keys keep their two's complement bits, so -1 becomes eight 0xff bytes and unpack()
// restores it.
QByteArray BuiltKeys::pack(std::vector<qint64> keys)
{
    std::sort(keys.begin(), keys.end());
    QByteArray out;
    out.reserve(qsizetype(keys.size() * 8));
    for (qint64 key : keys)
        for (int k = 7; k >= 0; --k)
            out.append(char((quint64(key) >> (8 * k)) & 0xff));
    return out;
}

// Sorts after reading because has() searches by halves; an incomplete last key is dropped.
std::vector<qint64> BuiltKeys::unpack(const QByteArray& bytes)
{
    std::vector<qint64> out;
    out.reserve(size_t(bytes.size() / 8));
    for (qsizetype i = 0; i + 8 <= bytes.size(); i += 8) {
        quint64 p = 0;
        for (int k = 0; k < 8; ++k)
            p = (p << 8) | quint8(bytes[i + k]);
        out.push_back(qint64(p));
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Only the writer uses this number. BuiltBases::of reads a run to the end of its bytes, so copies
// built with another size stay readable.
constexpr int kRowsInARun = 256;

void putNumber(QByteArray& out, quint64 v, int bytes)
{
    for (int k = bytes - 1; k >= 0; --k)
        out.append(char((v >> (8 * k)) & 0xff));
}

// The caller must make sure that at + bytes lies within the array.
quint64 numberAt(const QByteArray& in, qsizetype at, int bytes)
{
    quint64 v = 0;
    for (int k = 0; k < bytes; ++k)
        v = (v << 8) | quint8(in[at + k]);
    return v;
}

} // namespace

// Finds the run that could contain the key, then the row in it. Run starts and parsed runs are
// cached for the object's life, so later changes to MOBILE_BUILT_BASE are not seen for what is
// already loaded.
std::optional<BaseRow> BuiltBases::of(const QString& table, const QVariant& raion, const QVariant& key, Prints kind)
{
    bool number = false;
    const qint64 k = key.toLongLong(&number);
    if (!number)
        return std::nullopt;
    const int r = raion.toInt();
    auto firsts = firsts_.find({table, r});
    // An empty list is cached too, so a table with no runs is queried once.
    if (firsts == firsts_.end()) {
        db::Statement q(copy_, t_,
                        QStringLiteral("select FIRST_UNI from MOBILE_BUILT_BASE where TABLE_NAME=:T and PK_ID_RAION=:R "
                                       "order by FIRST_UNI"));
        q.setParam(QStringLiteral("T"), table);
        q.setParam(QStringLiteral("R"), r);
        std::vector<qint64> keys;
        for (q.execute(); !q.eof(); q.next())
            keys.push_back(q.value(0).toLongLong());
        firsts = firsts_.emplace(std::pair{table, r}, std::move(keys)).first;
    }
    // The run is the last one starting at or before the key: with starts 1, 300 and 700, key 450
    // belongs to run 300, and key 0 comes before them all and has no base.
    const auto after = std::upper_bound(firsts->second.begin(), firsts->second.end(), k);
    if (after == firsts->second.begin())
        return std::nullopt;
    const qint64 first = *(after - 1);
    auto run = runs_.find({table, r, first});
    if (run == runs_.end()) {
        Run parsed;
        db::Statement q(copy_, t_,
                        QStringLiteral("select PRINTS from MOBILE_BUILT_BASE where TABLE_NAME=:T and PK_ID_RAION=:R and "
                                       "FIRST_UNI=:F"));
        q.setParam(QStringLiteral("T"), table);
        q.setParam(QStringLiteral("R"), r);
        q.setParam(QStringLiteral("F"), first);
        q.execute();
        if (!q.eof())
            parsed.bytes = q.value(0).toByteArray();
        q.close();
        // Each row is an 8-byte key, a 4-byte count and that many 8-byte fingerprints; 30 of them
        // make 252 bytes. Only offsets are noted, and a row is decoded when asked for.
        for (qsizetype at = 0; at + 12 <= parsed.bytes.size();) {
            const qint64 rowKey = qint64(numberAt(parsed.bytes, at, 8));
            const quint32 count = quint32(numberAt(parsed.bytes, at + 8, 4));
            parsed.rows[rowKey] = {at + 12, count};
            at += 12 + qsizetype(count) * 8;
        }
        run = runs_.emplace(std::tuple{table, r, first}, std::move(parsed)).first;
    }
    const auto row = run->second.rows.find(k);
    if (row == run->second.rows.end())
        return std::nullopt;
    const auto [at, count] = row->second;
    return BaseRow::fromBytes(run->second.bytes.mid(at, qsizetype(count) * 8), kind);
}

// Empties the three tables for every department, not just the given one, before writing. It
// commits nothing itself, so the result stands or falls with the caller's transaction.
void writeBuildBase(db::Database& d, db::Transaction& t, int raion)
{
    for (const char* table : {"MOBILE_BASE", "MOBILE_BUILT_KEYS", "MOBILE_BUILT_BASE"}) {
        db::Statement clear(d, t, QStringLiteral("delete from ") + QLatin1String(table));
        clear.execute();
    }
    // The keys of every row the copy starts with, of every table whose keys a carried row may name.
    db::Statement built(d, t,
                        QStringLiteral("insert into MOBILE_BUILT_KEYS (TABLE_NAME, PK_ID_RAION, KEYS) values (:T, :R, :K)"));
    // The marker row must agree with the kind BaseRow uses below by default; without it readers
    // would take these fingerprints for digests.
    built.setParam(QStringLiteral("T"), kQuickPrints);
    built.setParam(QStringLiteral("R"), 0);
    built.setParam(QStringLiteral("K"), QByteArray());
    built.execute();
    for (const BuiltTable& b : builtTables()) {
        db::Statement q(d, t,
                        QStringLiteral("select ") + b.keyColumn + QStringLiteral(" from ") + b.table +
                            QStringLiteral(" where ") + b.raionColumn + QStringLiteral("=:R and ") + b.keyColumn +
                            QStringLiteral(" is not null"));
        q.setParam(QStringLiteral("R"), raion);
        std::vector<qint64> keys;
        for (q.execute(); !q.eof(); q.next())
            keys.push_back(q.value(0).toLongLong());
        built.setParam(QStringLiteral("T"), b.table);
        built.setParam(QStringLiteral("R"), raion);
        built.setParam(QStringLiteral("K"), BuiltKeys::pack(std::move(keys)));
        built.execute();
    }
    // What each carried row starts with, a document with the keys of its items,
    // the rows of a table in runs of consecutive keys.
    db::Statement add(d, t,
                      QStringLiteral("insert into MOBILE_BUILT_BASE (TABLE_NAME, PK_ID_RAION, FIRST_UNI, PRINTS) "
                                     "values (:T, :R, :F, :P)"));
    QByteArray run;
    qint64 first = 0;
    int rowsInRun = 0;
    // Writes the collected run under its first key and does nothing when no row is waiting, so an
    // empty table leaves no record.
    auto flush = [&](const QString& table) {
        if (rowsInRun == 0)
            return;
        add.setParam(QStringLiteral("T"), table);
        add.setParam(QStringLiteral("R"), raion);
        add.setParam(QStringLiteral("F"), first);
        add.setParam(QStringLiteral("P"), run);
        add.execute();
        run.clear();
        rowsInRun = 0;
    };
    for (const CarriedTable& c : carriedTables()) {
        std::vector<std::pair<QString, std::map<qint64, QList<qint64>>>> itemKeys;
        if (c.role == CarriedRole::Document) {
            for (const CarriedTable* item : itemsOf(c.table)) {
                // An item table without a link column cannot be grouped by document key, so it
                // adds nothing to the document's fingerprints.
                if (item->link.isEmpty())
                    continue;
                db::Statement q(d, t,
                                QStringLiteral("select ") + item->link + QLatin1Char(',') + item->key +
                                    QStringLiteral(" from ") + item->table + QStringLiteral(" where ID_RAION=:R and ") +
                                    item->link + QStringLiteral(" is not null"));
                q.setParam(QStringLiteral("R"), raion);
                // Collects the items of all the department's documents in one query instead of one
                // query per document.
                std::map<qint64, QList<qint64>> byDocument;
                for (q.execute(); !q.eof(); q.next())
                    byDocument[q.value(0).toLongLong()] << q.value(1).toLongLong();
                itemKeys.emplace_back(item->table, std::move(byDocument));
            }
        }
        // The order by key is essential: runs must not overlap, or BuiltBases::of would look in
        // the wrong one.
        db::Statement q(d, t,
                        QStringLiteral("select * from ") + c.table + QStringLiteral(" where ID_RAION=:R order by ") +
                            c.key);
        q.setParam(QStringLiteral("R"), raion);
        q.execute();
        // The columns' names once for all the table's rows.
        std::vector<QByteArray> names;
        int keyAt = -1;
        for (const db::Column& column : q.columns()) {
            if (column.name.toUpper() == c.key)
                keyAt = int(names.size());
            names.push_back(column.name.toUpper().toUtf8());
        }
        // The item columns follow the real ones, and the values below are appended in the same
        // order, as the two lists are paired by position.
        for (const auto& [itemTable, byDocument] : itemKeys)
            names.push_back(itemKeysColumn(itemTable).toUtf8());
        std::vector<QVariant> values;
        for (; !q.eof(); q.next()) {
            values.clear();
            // Reads the real columns only: with 33 names of which 3 are item columns, indexes 0 to
            // 29 come from the query.
            for (size_t i = 0; i + itemKeys.size() < names.size(); ++i)
                values.push_back(q.value(int(i)));
            const QVariant key = keyAt < 0 ? QVariant() : values[size_t(keyAt)];
            for (const auto& [itemTable, byDocument] : itemKeys) {
                const auto found = byDocument.find(key.toLongLong());
                // A document without items still gets a value, so a first item added in the copy
                // shows as a change.
                values.push_back(itemKeysText(found == byDocument.end() ? QList<qint64>() : found->second));
            }
            const QByteArray prints = BaseRow(names, values).bytes();
            if (rowsInRun == 0)
                first = key.toLongLong();
            putNumber(run, quint64(key.toLongLong()), 8);
            putNumber(run, quint64(prints.size() / 8), 4);
            run += prints;
            // A table of 300 rows gives a run of 256 and one of 44.
            if (++rowsInRun == kRowsInARun)
                flush(c.table);
        }
        // Writes the last, shorter run before the next table starts, so that no run mixes rows of
        // two tables.
        flush(c.table);
    }
}

} // namespace portable
