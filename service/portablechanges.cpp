/*
 * Finds what was written in a database copy since it was built and is not carried back, and words
 * it for the user. recordBuild stores sorted row fingerprints per table with its transaction
 * number. Later leftBehind takes the rows whose record version is above that number, drops those
 * whose fingerprint is unchanged, and passes the rest through Rule, Carried and InOffice. What
 * remains is gathered by object and put into sentences by leftBehindText, for the summary and for
 * the question before a copy is replaced. Record and comparison share printOf, scriptTables and
 * recordable, so a change to one of these makes earlier records unusable.
 */
#include "service/portablechanges.h"

#include "platform/db/statement.h"
#include "schema/schema.h"
#include "service/portable.h"
#include "service/portablebase.h"
#include "service/portablecarried.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace portable {

// ---------------------------------------------------------------- what a marked document carries

const std::vector<CarriedWith>& carriedWithMarkedDocuments()
{
    // The document of the table with the row's department and that number is marked.
    const auto marked = [](const char* table, const char* number) {
        // The parameters are named after columns of the row being tested, because Rule::carries
        // binds each one from the row's column of that name. Here number is such a parameter, for
        // example ":ACT" for a violation that names its act.
        return QStringLiteral("exists (select 1 from MOBILE_TABLE M where M.TABLE_NAME='%1' and "
                              "M.PK_ID_RAION=:ID_RAION and M.PK_UNI=%2)")
            .arg(QLatin1String(table), QLatin1String(number));
    };
    // A marked document of the table, of the row's department, for which where holds (the document is D).
    const auto markedWhere = [](const char* table, const QString& where) {
        // The table's name goes in twice, as the table read and as the name the mark was stored
        // under. The where text sees the marked document as D and may still hold parameters of the
        // row.
        return QStringLiteral("exists (select 1 from %1 D join MOBILE_TABLE M on M.TABLE_NAME='%1' and "
                              "M.PK_ID_RAION=D.ID_RAION and M.PK_UNI=D.UNI where D.ID_RAION=:ID_RAION and %2)")
            .arg(QLatin1String(table), where);
    };
    // The prescription of that number is the one a marked act's inspection controls.
    const auto controlledByMarkedAct = [&](const char* number) {
        // Two steps lead from the act to the prescription: D.UNI_PROVERKA gives the inspection,
        // and that inspection's UNI_PREDP has to equal the row's number. A prescription can thus
        // be carried without a mark of its own.
        return markedWhere("OB_ACT", QStringLiteral("exists (select 1 from PROV_OB P where P.ID_RAION=D.ID_RAION and "
                                                    "P.UNI=D.UNI_PROVERKA and P.UNI_PREDP=%1)")
                                         .arg(QLatin1String(number)));
    };
    // Each condition gets its own parentheses, so an "and" inside one cannot bind across the "or":
    // {A, B} becomes "(A) or (B)".
    const auto either = [](const QStringList& conditions) {
        return QLatin1Char('(') + conditions.join(QStringLiteral(") or (")) + QLatin1Char(')');
    };
    // Built once, on the first call. A table with no entry counts as not carried by a mark. A
    // condition may use just the columns of its own table as parameters, since nothing else is
    // bound. OB_PRED rows qualify only with COD_P=1, the value by which captionOf also tells
    // representations from information letters; the letters stay behind.
    static const std::vector<CarriedWith> rule = {
        // The documents themselves and their items.
        {QStringLiteral("OB_ACT"), marked("OB_ACT", ":UNI")},
        {QStringLiteral("ACT_NAR"), marked("OB_ACT", ":ACT")},
        {QStringLiteral("OB_PREDP"), either({marked("OB_PREDP", ":UNI"), controlledByMarkedAct(":UNI")})},
        {QStringLiteral("AGS_WORK"), either({marked("OB_PREDP", ":PREDP"), controlledByMarkedAct(":PREDP")})},
        {QStringLiteral("OB_ADMPR"), marked("OB_ADMPR", ":UNI")},
        {QStringLiteral("OB_ADMDELO"), marked("OB_ADMPR", ":COD")},
        {QStringLiteral("ADMP_NAR"), marked("OB_ADMPR", ":COD")},
        // A case's grounds, appeals and representations.
        {QStringLiteral("OB_POVOD"), marked("OB_ADMPR", ":UNI")},
        {QStringLiteral("OB_ADMGALOB"), marked("OB_ADMPR", ":COD")},
        {QStringLiteral("OB_PRED"),
         QStringLiteral(":COD_P=1 and ") +
             markedWhere("OB_ADMPR", QStringLiteral("D.COD_IDENT=:COD_IDENT and D.NOM=:N_ADM"))},
        // The inspection an act closes.
        {QStringLiteral("PROV_OB"), markedWhere("OB_ACT", QStringLiteral("D.UNI_PROVERKA=:UNI"))},
        // The card of the object of any marked document.
        {QStringLiteral("OBJCT"), either({markedWhere("OB_ACT", QStringLiteral("D.COD_IDENT=:COD_IDENT")),
                                          markedWhere("OB_PREDP", QStringLiteral("D.COD_IDENT=:COD_IDENT")),
                                          markedWhere("OB_ADMPR", QStringLiteral("D.COD_IDENT=:COD_IDENT"))})},
    };
    return rule;
}

namespace {

// ---------------------------------------------------------------- fingerprints

// A fingerprint of a row's key and one of all its values.
struct Print {
    // Hash of the key columns alone; it finds a row again after its other values have changed.
    quint64 key = 0;
    // Hash of every column but STAT. The same key with another row hash means the row was changed.
    quint64 row = 0;
    // Compares key first and row second. The binary searches in TableRecord and the key list taken
    // from the prints in writtenSince depend on this order.
    auto operator<=>(const Print&) const = default;
};

// A 64-bit hash of the FNV-1a form with a final mixing step. Its results are stored in
// MOBILE_BUILT, so changing a constant or a step would make every row of an already built copy
// look changed.
class Hash {
public:
    void add(const char* p, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            // The cast keeps a byte above 127 from being sign-extended, which would alter the
            // upper bits of the state on platforms where char is signed.
            h_ ^= quint8(p[i]);
            h_ *= 0x100000001b3ULL;
        }
    }
    // Mixes a copy of the state, so that close inputs differ in all parts of the result; the state
    // itself is left as it was.
    quint64 result() const
    {
        quint64 x = h_;
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    }

private:
    quint64 h_ = 0xcbf29ce484222325ULL;
};

// The columns' values as the row's message holds them: what two rows of
// the same columns have alike prints alike.
quint64 printOf(const db::RowLayout& l, const unsigned char* m, const std::vector<size_t>& columns)
{
    // Each value is written with a marker and its length, so different rows cannot feed the hash
    // the same bytes by shifting a boundary: "ab","c" and "a","bc" differ in their lengths.
    Hash h;
    for (size_t c : columns) {
        // A null is the single byte 0, while an empty value is 1 followed by four zero length
        // bytes, so changing one into the other shows as a change.
        if (l.isNull(m, c)) {
            h.add("\0", 1);
            continue;
        }
        const QByteArrayView v = l.valueBytes(m, c);
        const quint32 n = quint32(v.size());
        // Marker 1, then the length with its highest byte first: a value of 300 bytes gives 1, 0,
        // 0, 1, 44.
        const char head[5] = {1, char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        h.add(head, 5);
        h.add(v.data(), v.size());
    }
    return h.result();
}

// Packs each print into 16 bytes, key then row, highest byte first, so the stored form does not
// depend on the machine's byte order. printsOf is its exact reverse.
QByteArray bytesOf(const std::vector<Print>& prints)
{
    QByteArray out;
    out.reserve(qsizetype(prints.size() * 16));
    for (const Print& p : prints)
        for (quint64 v : {p.key, p.row})
            for (int k = 7; k >= 0; --k)
                out.append(char((v >> (8 * k)) & 0xff));
    return out;
}

// Unpacks what bytesOf wrote. A tail shorter than 16 bytes is ignored, and an empty value gives no
// prints.
std::vector<Print> printsOf(const QByteArray& bytes)
{
    std::vector<Print> out;
    out.reserve(size_t(bytes.size() / 16));
    for (qsizetype i = 0; i + 16 <= bytes.size(); i += 16) {
        quint64 v[2] = {0, 0};
        for (int half = 0; half < 2; ++half)
            for (int k = 0; k < 8; ++k)
                v[half] = (v[half] << 8) | quint8(bytes[i + half * 8 + k]);
        out.push_back({v[0], v[1]});
    }
    // The lookups in TableRecord need sorted prints; sorting here keeps them independent of the
    // order in which the bytes were stored.
    std::sort(out.begin(), out.end());
    return out;
}

// ---------------------------------------------------------------- the tables

// The tables of a database the program's script makes, by its own names.
const QStringList& scriptTables(CopyBase which)
{
    // Takes names from statements written exactly as "CREATE TABLE NAME (", in upper case and with
    // single spaces. A table declared in another form would be neither recorded at the build nor
    // compared later. Names are upper-cased to match the catalogue's.
    const auto parse = [](const QString& script) {
        QStringList out;
        static const QRegularExpression re(QStringLiteral("CREATE TABLE (\\w+) \\("));
        for (auto it = re.globalMatch(script); it.hasNext();)
            out << it.next().captured(1).toUpper();
        return out;
    };
    // Both scripts are parsed once and kept, so callers may hold the returned reference.
    static const QStringList main = parse(schema::mainScript());
    static const QStringList docs = parse(schema::docsScript());
    return which == CopyBase::Main ? main : docs;
}

// What a copy writes by itself and no one types: the copy's own tables,
// deletion orders and document counters kept by triggers, the exchange's
// journal and the mark of the last data check.
bool recordable(const QString& table)
{
    // Both recordBuild and writtenSince ask this. A table left out here is never reported, however
    // much it changes in the copy.
    static const QStringList kept = {QStringLiteral("STATISTICS_DEL_INFO"), QStringLiteral("SERIAL_NOM"),
                                     QStringLiteral("MERGE_JOURNAL"), QStringLiteral("AGS_COUNT")};
    return !table.startsWith(QLatin1String("MOBILE_")) && !kept.contains(table);
}

// The database's tables and the columns of their primary keys.
struct Catalogue {
    // Upper-case names, the form in which scriptTables gives them; a table the script makes but
    // this database lacks is skipped by the callers.
    std::set<QString> tables;
    // Key columns in the order of the key. A table without a primary key has no entry, so callers
    // check before they use at().
    std::map<QString, QStringList> keys;
    bool has(const QString& table) const { return tables.count(table) != 0; }
};

Catalogue catalogueOf(db::Database& d, db::Transaction& t)
{
    Catalogue c;
    // Views are left out by their definition being present, system tables by their flag. The names
    // come padded with spaces, hence trim.
    db::Statement q(d, t,
                    QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$VIEW_BLR is null and "
                                   "coalesce(RDB$SYSTEM_FLAG, 0)=0"));
    for (q.execute(); !q.eof(); q.next())
        c.tables.insert(q.value(0).toString().toUpper());
    q.close();
    // Sorted by table and then by position in the key, so appending keeps the key's own column
    // order. A key's fingerprint depends on that order.
    db::Statement k(d, t,
                    QStringLiteral("select trim(C.RDB$RELATION_NAME), trim(S.RDB$FIELD_NAME) from "
                                   "RDB$RELATION_CONSTRAINTS C join RDB$INDEX_SEGMENTS S on "
                                   "S.RDB$INDEX_NAME=C.RDB$INDEX_NAME where C.RDB$CONSTRAINT_TYPE='PRIMARY KEY' "
                                   "order by 1, S.RDB$FIELD_POSITION"));
    for (k.execute(); !k.eof(); k.next())
        c.keys[k.value(0).toString().toUpper()] << k.value(1).toString().toUpper();
    k.close();
    return c;
}

// The statement's columns: their upper-case names, those a row's values are
// compared by (all but the change stamp STAT, which the database sets on
// every write), and those of the key (every compared column of a table
// without a primary key).
struct Columns {
    // Every column of the selection, STAT included, at the same index as in the row's message.
    QStringList names;
    // Positions in the selection: all feeds the row's fingerprint, key the key's. They index the
    // message, so they hold just for the statement they were taken from.
    std::vector<size_t> all, key;
    std::vector<db::Column> keyKinds; // the key's columns as the selection describes them
};

Columns columnsOf(db::Statement& q, const QStringList& keyNames)
{
    Columns c;
    const std::vector<db::Column>& cols = q.columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        c.names << cols[i].name.toUpper();
        // With the change stamp included, a row saved again with the same values would look
        // changed.
        if (c.names.back() != QLatin1String("STAT"))
            c.all.push_back(i);
    }
    // Walks the key's names rather than the selection, so the fingerprint follows the key's order
    // even where the table lists its columns differently.
    for (const QString& k : keyNames) {
        const qsizetype i = c.names.indexOf(k);
        if (i >= 0)
            c.key.push_back(size_t(i));
    }
    // If a key column is missing from the selection, a partial key could match several rows, so
    // the whole row serves as the key instead. For such a table a changed row reads as one row
    // gone and one added.
    if (c.key.size() != size_t(keyNames.size()) || c.key.empty())
        c.key = c.all;
    for (size_t k : c.key)
        c.keyKinds.push_back(cols[k]);
    return c;
}

// Runs a selection of whole rows and hands each row's message to each, its
// values not read (a blob's content stays where it is); the selection's columns.
Columns eachRow(db::Statement& q, const QStringList& keyNames,
                const std::function<void(const Columns&, const db::RowLayout&, const unsigned char*)>& each)
{
    // Most rows are merely hashed and passed over, so decoding waits until valuesOf asks for a
    // row's values.
    q.setDecodeOnDemand(true);
    q.execute();
    // Taken after the statement has run and used for every row. An empty selection still yields
    // its columns, which stillInOffice needs to compare key types.
    const Columns c = columnsOf(q, keyNames);
    const db::RowLayout& l = q.layout();
    // The callback sees the message of the current row; a row to be kept has to be decoded with
    // valuesOf before the loop moves on.
    for (; !q.eof(); q.next())
        each(c, l, q.message());
    q.close();
    return c;
}

// Decodes the whole row, STAT included, with names and values at equal indexes. Code that compares
// such rows has to skip STAT itself.
RowValues valuesOf(const Columns& c, const db::RowLayout& l, const unsigned char* m)
{
    RowValues r;
    r.names = c.names;
    r.values = l.values(m);
    return r;
}

// ---------------------------------------------------------------- the record and what was written since

struct TableRecord {
    // The row count stored at the build. It is filled even when readRecord leaves the prints
    // undecoded, so it can differ from prints.size().
    qint64 rows = 0;
    std::vector<Print> prints; // sorted
    bool holdsKey(quint64 key) const
    {
        // Print{key, 0} is the lowest print the key can have. With prints {5,9} and {7,3}, key 7
        // lands on {7,3} and is held; key 6 lands there too, but the keys differ.
        const auto it = std::lower_bound(prints.begin(), prints.end(), Print{key, 0});
        return it != prints.end() && it->key == key;
    }
    // True when the row was recorded with the same key and the same values, that is, when it is
    // unchanged.
    bool holds(const Print& p) const { return std::binary_search(prints.begin(), prints.end(), p); }
};

// The transaction the statements run in and when the database was created
// (a database restored from a backup is created anew).
struct Now {
    // Kept as read, so recordBuild can write both back as parameters without converting them.
    QVariant tx, created;
};

// RDB$DATABASE has a single row, so one selection gives both values.
Now nowIn(db::Database& d, db::Transaction& t)
{
    db::Statement q(d, t,
                    QStringLiteral("select CURRENT_TRANSACTION, (select first 1 MON$CREATION_DATE from MON$DATABASE) "
                                   "from RDB$DATABASE"));
    q.executeSingle();
    Now n{q.value(0), q.value(1)};
    q.close();
    return n;
}

struct Record {
    // The number of the transaction that made the record. A row version above it was written after
    // the build.
    qint64 tx = 0;
    std::map<QString, TableRecord> tables;
};

// What the database recorded at its build; none when it recorded nothing,
// or when it is no longer the database that recorded it (restored again:
// its transactions are numbered anew).
std::optional<Record> readRecord(db::Database& d, db::Transaction& t, const Catalogue& c,
                                 const QStringList& only = {})
{
    // A copy without this table has no record; that is a normal answer and not an error.
    if (!c.has(QStringLiteral("MOBILE_BUILT")))
        return std::nullopt;
    const Now now = nowIn(d, t);
    const qint64 current = now.tx.toLongLong();
    const QDateTime created = now.created.toDateTime();
    Record r;
    bool any = false, same = true;
    // Each table's row repeats the transaction and the creation time, so both are read again for
    // every row.
    db::Statement q(d, t, QStringLiteral("select TABLE_NAME, BUILT_TX, CREATED, ROWS_BUILT, PRINTS from MOBILE_BUILT"));
    for (q.execute(); !q.eof(); q.next()) {
        any = true;
        r.tx = q.value(1).toLongLong();
        // One row with another creation time is enough to reject the whole record.
        same = same && q.value(2).toDateTime() == created;
        TableRecord& tr = r.tables[q.value(0).toString().trimmed().toUpper()];
        tr.rows = q.value(3).toLongLong();
        // Prints can be large, so a caller that needs a few tables names them. An empty list means
        // all tables; a table left out keeps its row count but answers no to every holdsKey.
        if (only.isEmpty() || only.contains(q.value(0).toString().trimmed().toUpper()))
            tr.prints = printsOf(q.value(4).toByteArray());
    }
    q.close();
    // With a record made in transaction 120, a reader in 121 gets it, while one in 120 itself or
    // in 5 gets none. So the record cannot be used inside the transaction that made it, and a
    // number not above the recorded one cannot tell later rows apart.
    if (!any || !same || current <= r.tx)
        return std::nullopt;
    return r;
}

// One table's rows written since the build.
struct Written {
    QString table;
    // Full values, since naming the object and testing the rule need columns beyond the key.
    std::vector<RowValues> rows;   // changed or added, as the copy holds them
    qint64 deletedCount = 0;       // recorded rows the copy no longer holds
    std::vector<quint64> deleted;  // and their keys, when asked for
    // Filled just when deleted keys are collected; stillInOffice compares them with the main
    // database's columns.
    std::vector<db::Column> keyKinds; // the copy's key columns
    QStringList keyNames;
};

std::vector<Written> writtenSince(db::Database& d, db::Transaction& t, const Record& r, const Catalogue& c,
                                  CopyBase which, bool deletedKeys)
{
    std::vector<Written> out;
    for (const QString& table : scriptTables(which)) {
        // The same test as in recordBuild, so a table is either both recorded and compared or
        // neither.
        if (!recordable(table) || !c.has(table))
            continue;
        // A table with no record is treated as recorded with no rows, so each of its later rows
        // counts as added.
        const auto found = r.tables.find(table);
        const TableRecord none;
        const TableRecord& rec = found == r.tables.end() ? none : found->second;
        const QStringList keyNames = c.keys.count(table) ? c.keys.at(table) : QStringList();
        // RDB$RECORD_VERSION is the number of the transaction that last wrote the row. The second
        // count skips nulls and so counts the rows above the build's number; rows written by the
        // recording transaction itself are not among them.
        db::Statement count(d, t,
                            QStringLiteral("select count(*), count(iif(RDB$RECORD_VERSION > :N, 1, null)) from ") +
                                table);
        count.setParam(QStringLiteral("N"), r.tx);
        count.executeSingle();
        const qint64 rows = count.value(0).toLongLong();
        const qint64 later = count.value(1).toLongLong();
        count.close();
        // No later row and an unchanged count mean nothing was added, changed or deleted, so the
        // table's rows need not be read.
        if (later == 0 && rows == rec.rows)
            continue;
        Written w;
        w.table = table;
        w.keyNames = keyNames;
        // Needed to count deletions without a full read. With 10 rows recorded, 9 now present, 3
        // of them written later and 2 of those under recorded keys, 9-3=6 rows are untouched and
        // 10-6-2=2 were deleted; the third later row is new.
        qint64 recordedLater = 0; // rows written later whose key was recorded
        if (later > 0) {
            db::Statement q(d, t, QStringLiteral("select * from ") + table +
                                      QStringLiteral(" where RDB$RECORD_VERSION > :N"));
            q.setParam(QStringLiteral("N"), r.tx);
            eachRow(q, keyNames, [&](const Columns& cols, const db::RowLayout& l, const unsigned char* m) {
                const Print p{printOf(l, m, cols.key), printOf(l, m, cols.all)};
                if (rec.holdsKey(p.key))
                    ++recordedLater;
                // Counted above even when unchanged: a row rewritten with its old values is no
                // change, yet it must not pass for a deleted one.
                if (!rec.holds(p)) // written as it was: no change
                    w.rows.push_back(valuesOf(cols, l, m));
            });
        }
        // Recorded rows neither kept as they were nor written later were deleted.
        w.deletedCount = rec.rows - (rows - later) - recordedLater;
        // The count shows that rows are gone but not which. Finding their keys takes a read of the
        // whole table, made just when the caller can look them up in the main database.
        if (w.deletedCount > 0 && deletedKeys) {
            std::vector<quint64> now;
            db::Statement q(d, t, QStringLiteral("select * from ") + table);
            w.keyKinds = eachRow(q, keyNames, [&](const Columns& cols, const db::RowLayout& l, const unsigned char* m) {
                             now.push_back(printOf(l, m, cols.key));
                         }).keyKinds;
            // set_difference needs both lists sorted. The recorded keys already are, because the
            // prints are ordered by key first.
            std::sort(now.begin(), now.end());
            std::vector<quint64> before;
            before.reserve(rec.prints.size());
            for (const Print& p : rec.prints)
                before.push_back(p.key);
            std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(w.deleted));
        }
        // A table whose rows were all rewritten unchanged gets past the quick test and is dropped
        // here.
        if (!w.rows.empty() || w.deletedCount > 0)
            out.push_back(std::move(w));
    }
    return out;
}

// The rows of the main database whose keys the copy deleted, when its key
// columns are of the copy's kinds (none when they are not: the keys cannot
// be compared); none found: the main database no longer has them.
std::optional<std::vector<RowValues>> stillInOffice(db::Database& office, db::Transaction& t, const Written& w)
{
    // Key fingerprints are made from raw message bytes, so they compare only between columns of
    // the same type, scale and size: the number 5 stored in 4 bytes and in 8 bytes prints
    // differently.
    const auto same = [](const db::Column& a, const db::Column& b) {
        return a.name == b.name && a.type == b.type && a.scale == b.scale && a.bytes == b.bytes;
    };
    std::vector<RowValues> rows;
    const std::set<quint64> deleted(w.deleted.begin(), w.deleted.end());
    // The main database is searched by fingerprint, because the deleted rows left nothing else;
    // hence every row of the table is read.
    db::Statement q(office, t, QStringLiteral("select * from ") + w.table);
    const Columns c = eachRow(q, w.keyNames, [&](const Columns& cols, const db::RowLayout& l, const unsigned char* m) {
        if (deleted.count(printOf(l, m, cols.key)))
            rows.push_back(valuesOf(cols, l, m));
    });
    // Tested after the read, since the key columns are known from the selection. None and an empty
    // list differ for the caller: none makes it fall back to the bare count, an empty list means
    // no deletion is lost.
    if (!std::equal(c.keyKinds.begin(), c.keyKinds.end(), w.keyKinds.begin(), w.keyKinds.end(), same))
        return std::nullopt;
    return rows;
}

// ---------------------------------------------------------------- naming

QString text(const RowValues& r, const char* column)
{
    // Trimmed, so that a value of nothing but spaces passes the callers' isEmpty tests as empty.
    return r.value(QString::fromLatin1(column)).toString().trimmed();
}

// How the summary names records of a table (r empty: records deleted, the
// main database not at hand to tell which).
QString captionOf(const QString& table, const RowValues& r, CopyBase which)
{
    // A table missing here shares one general caption, so Gathered adds the counts of all such
    // tables into one entry. PROV_OB and OB_PRED are absent because their captions depend on the
    // row and are made below.
    static const std::map<QString, const char*> main = {
        {QStringLiteral("DISP_RAION"), "сведения о подразделении"},
        {QStringLiteral("NASTR"), "настройки программы"},
        {QStringLiteral("NASTR_ORGAN_ZEMK"), "настройки территориального органа ЗЕМК"},
        {QStringLiteral("FIO"), "инспекторы"},
        {QStringLiteral("OB_NEED_DATA"), "сведения о количестве объектов"},
        {QStringLiteral("VEXO_SETTINGS"), "настройки обмена"},
        {QStringLiteral("AGS_VID_NAR"), "справочник нарушений"},
        {QStringLiteral("AGS_ST"), "статьи КоАП"},
        {QStringLiteral("AGS_ST_KBK"), "коды бюджетной классификации"},
        {QStringLiteral("AGS_VEDOMSTVO"), "справочник органов власти"},
        {QStringLiteral("AGS_FIO_VEDOM"), "должностные лица органов власти"},
        {QStringLiteral("OB_BANK"), "банки"},
        {QStringLiteral("PUNKT"), "населённые пункты"},
        {QStringLiteral("NADR"), "улицы"},
        {QStringLiteral("OB_MUNIC_OFFICE"), "муниципальные образования"},
        {QStringLiteral("OB_ORGANIZ"), "реестр ЮЛ/ИП"},
        {QStringLiteral("OB_ORG_LICENCE"), "лицензии ЗЕМК"},
        {QStringLiteral("OB_NOR"), "оценки пожарного риска"},
        {QStringLiteral("OB_DECLAR"), "декларации пожарной безопасности"},
        {QStringLiteral("OBJCT"), "карточка объекта"},
        {QStringLiteral("POD_OBJ"), "подобъекты"},
        {QStringLiteral("OB_VODOPR"), "противопожарный водопровод"},
        {QStringLiteral("SR_PPA"), "средства противопожарной автоматики"},
        {QStringLiteral("GO_OBJCT"), "объекты (сооружения) ГО"},
        {QStringLiteral("GO_VESHI"), "имущество ГО"},
        {QStringLiteral("CHS_OBG"), "чрезвычайные ситуации"},
        {QStringLiteral("OB_TERRITORY"), "территории"},
        {QStringLiteral("OB_PASPORT_OBJ"), "паспорт комплексной безопасности"},
        {QStringLiteral("OB_PROV_TO_OBJCT"), "объекты распоряжений"},
        {QStringLiteral("OB_ACT"), "акты"},
        {QStringLiteral("ACT_NAR"), "нарушения в актах"},
        {QStringLiteral("OB_PREDP"), "предписания"},
        {QStringLiteral("AGS_WORK"), "мероприятия предписаний"},
        {QStringLiteral("COMMISSION_INSPEK"), "состав комиссии"},
        {QStringLiteral("COMMISSION_EXPERT"), "привлечённые эксперты"},
        {QStringLiteral("OB_GALOB"), "жалобы"},
        {QStringLiteral("OB_PROST"), "приостановления деятельности"},
        {QStringLiteral("OB_GAR_P"), "гарантийные письма"},
        {QStringLiteral("OB_REYD"), "рейды"},
        {QStringLiteral("OB_SOGL"), "согласования"},
        {QStringLiteral("OB_OBUH"), "направления на обучение"},
        {QStringLiteral("OB_PROP"), "огнезащитные обработки"},
        {QStringLiteral("OB_KONSULT"), "консультации"},
        {QStringLiteral("POG_OBG"), "пожары"},
        {QStringLiteral("AGIT_RAB"), "агитационная работа"},
        {QStringLiteral("OB_ADMPR"), "административные дела"},
        {QStringLiteral("OB_ADMDELO"), "материалы административных дел"},
        {QStringLiteral("ADMP_NAR"), "нарушения в административных делах"},
        {QStringLiteral("OB_ADMGALOB"), "жалобы по административным делам"},
        {QStringLiteral("OB_POVOD"), "поводы к административным делам"},
        {QStringLiteral("PLAT_TMP"), "платежи казначейства"},
        {QStringLiteral("BUG_MESSAGE"), "замечания разработчикам"},
    };
    // Kept apart from the main captions because a table name can occur in both databases with
    // another meaning, as PUNKT does.
    static const std::map<QString, const char*> docs = {
        {QStringLiteral("BLANC"), "бланки"},
        {QStringLiteral("DOCUMENT"), "прикреплённые документы"},
        {QStringLiteral("PUNKT"), "разделы полей бланков"},
        {QStringLiteral("ZANEN"), "поля бланков"},
        {QStringLiteral("SOPOST"), "соответствие бланков и полей"},
    };
    // With a row at hand the caption carries the inspection's own number and date, so each
    // inspection reads as its own item; without a row just the plural can be said.
    if (which == CopyBase::Main && table == QLatin1String("PROV_OB")) {
        if (r.names.isEmpty())
            return QStringLiteral("проверки");
        QString l = QStringLiteral("результаты проверки");
        if (!text(r, "NOM").isEmpty())
            l += QStringLiteral(" № ") + text(r, "NOM");
        // DAT_P is preferred and DAT_BEG stands in when it holds no valid date; with neither, the
        // caption ends at the number.
        QDate d = r.value(QStringLiteral("DAT_P")).toDate();
        if (!d.isValid())
            d = r.value(QStringLiteral("DAT_BEG")).toDate();
        if (d.isValid())
            l += QStringLiteral(" от ") + d.toString(QStringLiteral("dd.MM.yyyy"));
        return l;
    }
    if (which == CopyBase::Main && table == QLatin1String("OB_PRED"))
        return r.value(QStringLiteral("COD_P")).toInt() == 1 ? QStringLiteral("представления")
                                                              : QStringLiteral("информационные письма");
    const auto& names = which == CopyBase::Main ? main : docs;
    const auto it = names.find(table);
    if (it != names.end())
        return QString::fromUtf8(it->second);
    // The reference books the department keeps: named together.
    if (which == CopyBase::Main)
        return QStringLiteral("справочники");
    // A table of the documents database without a caption is shown under its own name, so its
    // changes are still reported.
    return QStringLiteral("записи таблицы ") + table;
}

// Records named one by one rather than counted.
bool namedSingly(const QString& table, CopyBase which)
{
    // The captions of these two describe one record, so a count after them would say nothing.
    // Deletions are counted even for these tables.
    return which == CopyBase::Main && (table == QLatin1String("OBJCT") || table == QLatin1String("PROV_OB"));
}

// Names the object a record belongs to, from the databases given, in turn.
class Objects {
public:
    // The order matters: the first source that has the object names it, so the copy's present name
    // wins over the main database's.
    explicit Objects(std::vector<std::pair<db::Database*, db::Transaction*>> sources) : sources_(std::move(sources)) {}

    QString of(const QString& table, const RowValues& r)
    {
        // Object numbers and keys are looked up within a department, so a row without one cannot
        // be tied to an object. The empty name puts it among the items of no object.
        const QVariant raion = r.value(QStringLiteral("ID_RAION"));
        if (raion.isNull())
            return {};
        // The card names itself from its own values, without a lookup.
        if (table == QLatin1String("OBJCT"))
            return label(text(r, "OBJCT_NAME"), text(r, "COD_IDENT"));
        // The number is tried before the key. A row with neither belongs to no object.
        const QString number = text(r, "COD_IDENT");
        if (!number.isEmpty())
            return byNumber(raion, number);
        const QVariant cod = r.value(QStringLiteral("OBJCT_COD"));
        if (!cod.isNull())
            return byKey(raion, cod);
        return {};
    }

private:
    static QString label(const QString& name, const QString& number)
    {
        return name.isEmpty() ? QStringLiteral("ЭКНД (") + number + QLatin1Char(')')
                              : QStringLiteral("ЭКНД «") + name + QStringLiteral("» (") + number + QLatin1Char(')');
    }
    QString byNumber(const QVariant& raion, const QString& number)
    {
        // Results are remembered by department and number, since many rows tend to belong to the
        // same object.
        const QString k = raion.toString() + QLatin1Char('/') + number;
        auto it = byNumber_.find(k);
        if (it != byNumber_.end())
            return it->second;
        QString name;
        for (auto [d, t] : sources_) {
            // Should several cards share the number, the one with the lowest key gives the name,
            // so the answer is the same on each run.
            db::Statement q(*d, *t,
                            QStringLiteral("select first 1 OBJCT_NAME from OBJCT where ID_RAION=:R and COD_IDENT=:C "
                                           "order by OBJCT_COD"));
            q.setParam(QStringLiteral("R"), raion);
            q.setParam(QStringLiteral("C"), number);
            q.execute();
            if (!q.eof())
                name = q.value(0).toString().trimmed();
            // Asked before close, while the statement still has its row. A card with an empty name
            // also ends the search; the label then shows the number alone.
            const bool found = !q.eof();
            q.close();
            if (found)
                break;
        }
        // A number found in no source still gets a label, so rows that name it stay grouped
        // together.
        return byNumber_[k] = label(name, number);
    }
    QString byKey(const QVariant& raion, const QVariant& cod)
    {
        const QString k = raion.toString() + QLatin1Char('/') + cod.toString();
        auto it = byKey_.find(k);
        if (it != byKey_.end())
            return it->second;
        QString out;
        for (auto [d, t] : sources_) {
            db::Statement q(*d, *t, QStringLiteral("select OBJCT_NAME, COD_IDENT from OBJCT where ID_RAION=:R and "
                                                  "OBJCT_COD=:C"));
            q.setParam(QStringLiteral("R"), raion);
            q.setParam(QStringLiteral("C"), cod);
            q.execute();
            if (!q.eof())
                out = label(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
            // A label is never empty, so an empty out means the card was not in this source.
            // Unlike a number, a key found nowhere gives an empty name, as it would tell the user
            // nothing.
            q.close();
            if (!out.isEmpty())
                break;
        }
        return byKey_[k] = out;
    }

    std::vector<std::pair<db::Database*, db::Transaction*>> sources_;
    std::map<QString, QString> byNumber_, byKey_;
};

// What stays behind, gathered by object and by kind in the order found.
class Gathered {
public:
    void add(const QString& group, const QString& caption, bool deleted, bool single, int count = 1)
    {
        // The prefix is part of the text entries are matched by, so deleted and changed records of
        // one kind stay separate entries.
        const QString what = (deleted ? QStringLiteral("удалено: ") : QString()) + caption;
        auto g = std::find_if(groups_.begin(), groups_.end(), [&](const Group& x) { return x.name == group; });
        if (g == groups_.end()) {
            groups_.push_back({group, {}});
            // Taken again after the insertion, which may have moved the vector's storage and made
            // the old iterator invalid.
            g = groups_.end() - 1;
        }
        // Entries match by their text. A second single entry with the same text raises a count
        // that items() does not show.
        auto e = std::find_if(g->entries.begin(), g->entries.end(), [&](const Entry& x) { return x.what == what; });
        if (e == g->entries.end())
            g->entries.push_back({what, single, count});
        else
            e->count += count;
    }
    // An object with two acts and one prescription gives one item, "name: акты — 2, предписания —
    // 1".
    QStringList items() const
    {
        QStringList out;
        for (const Group& g : groups_) {
            QStringList parts;
            for (const Entry& e : g.entries)
                parts << (e.single ? e.what : e.what + QStringLiteral(" — ") + QString::number(e.count));
            // Entries of no object become items of their own, each counted separately against the
            // limit in listed.
            if (g.name.isEmpty())
                out << parts;
            else
                out << g.name + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
        }
        return out;
    }

private:
    struct Entry {
        QString what;
        bool single;
        int count;
    };
    struct Group {
        QString name;
        std::vector<Entry> entries;
    };
    std::vector<Group> groups_;
};

// Whether a marked document carries the row (the rule), read in the copy.
class Rule {
public:
    Rule(db::Database& d, db::Transaction& t) : d_(d), t_(t)
    {
        for (const CarriedWith& c : carriedWithMarkedDocuments())
            conditions_[c.table] = c.condition;
    }
    bool carries(const QString& table, const RowValues& row)
    {
        // Without a condition no mark can carry the table's rows, and no statement is run.
        const auto it = conditions_.find(table);
        if (it == conditions_.end())
            return false;
        // One prepared statement per table, made when its first row comes and then reused, since a
        // table may have many changed rows.
        auto& q = statements_[table];
        if (!q)
            q = std::make_unique<db::Statement>(
                d_, t_, QStringLiteral("select 1 from RDB$DATABASE where ") + it->second);
        // Binds by name from the row. It may come from the main database (a row deleted in the
        // copy), while the marks are still read in the copy.
        for (const QString& name : q->paramNames())
            q->setParam(name, row.value(name));
        q->executeSingle();
        const bool yes = !q->eof();
        q->close();
        return yes;
    }

private:
    db::Database& d_;
    db::Transaction& t_;
    std::map<QString, QString> conditions_;
    std::map<QString, std::unique_ptr<db::Statement>> statements_;
};

// Whether a transfer carried the row as it is now: the copy's base holds it
// so (portablebase.h), for a row of a table keyed by department and number.
// The base holds what the row names by key as the main database has it: a
// key of a row the transfer carried is looked up in the main database, when
// at hand (without it such a column is taken as carried); a link to the
// row's document and an object's number are the transfer's to follow.
class Carried {
public:
    Carried(db::Database& d, db::Transaction& t, const Catalogue& c, db::Database* office,
            db::Transaction* officeRead)
        : d_(d), t_(t), c_(c), office_(office), officeRead_(officeRead)
    {
        // Says in which form the copy's base holds its prints, for BaseRow::fromBytes. A copy
        // without this table keeps the default, Digest.
        if (c_.has(QStringLiteral("MOBILE_BUILT_KEYS")))
            prints_ = BuiltKeys::printsOf(d_, t_);
        // The identifier is read only when the main database is at hand, so a non-empty copyId_
        // also vouches for office_ and officeRead_. mainKey relies on that when it dereferences
        // them.
        if (office_ && officeRead_ && c_.has(QStringLiteral("MOBILE_COPY"))) {
            db::Statement q(d_, t_, QStringLiteral("select first 1 COPY_ID from MOBILE_COPY"));
            q.execute();
            if (!q.eof())
                copyId_ = q.value(0).toString();
        }
    }
    bool asItIs(const QString& table, const RowValues& row)
    {
        if (!c_.has(QStringLiteral("MOBILE_BASE")) || !c_.keys.count(table))
            return false;
        const QStringList& key = c_.keys.at(table);
        // Rows in MOBILE_BASE are found by department and one number, so a table with any other
        // key cannot have been stored there.
        if (key.size() != 2 || !key.contains(QStringLiteral("ID_RAION")))
            return false;
        // Takes the key column that is not the department, whichever place it has: for (ID_RAION,
        // UNI) that is index 1.
        const QVariant number = row.value(key.at(key.at(0) == QLatin1String("ID_RAION") ? 1 : 0));
        bool isNumber = false;
        const qint64 uni = number.toLongLong(&isNumber);
        if (!isNumber)
            return false;
        if (!q_)
            q_ = std::make_unique<db::Statement>(
                d_, t_,
                QStringLiteral(
                    "select PRINTS from MOBILE_BASE where TABLE_NAME=:T and PK_ID_RAION=:R and PK_UNI=:U"));
        const QVariant raion = row.value(QStringLiteral("ID_RAION"));
        q_->setParam(QStringLiteral("T"), table);
        q_->setParam(QStringLiteral("R"), raion);
        q_->setParam(QStringLiteral("U"), uni);
        q_->execute();
        std::optional<BaseRow> base;
        // Decoded before the statement is closed, while its value can still be read.
        if (!q_->eof())
            base = BaseRow::fromBytes(q_->value(0).toByteArray(), prints_);
        q_->close();
        // With no base there is no sign that a transfer wrote the row, so it counts as left behind
        // unless another test accepts it.
        if (!base)
            return false;
        // Columns whose values may differ from the base without the user having changed anything.
        // Every other column is compared, so one real edit makes the row count as changed.
        QStringList skip;
        if (const CarriedTable* declared = carriedTable(table)) {
            for (const CarriedColumn& col : declared->columns) {
                switch (col.kind) {
                case ColumnKind::Key: // looked up by the copy's, held as the main database's
                case ColumnKind::Link:
                case ColumnKind::ObjectNumber:
                case ColumnKind::OwnNumber: skip << col.column; break;
                case ColumnKind::RowKey:
                case ColumnKind::KeyList:
                    // If the base holds the copy's own key, the column can be compared as it is.
                    // Otherwise it is skipped only when the key, translated to the main
                    // database's, is what the base holds; if not, it stays in the comparison and
                    // shows as a change.
                    if (!base->holds(col.column, row.value(col.column)) &&
                        namesAsCarried(col, raion, row.value(col.column), *base))
                        skip << col.column;
                    break;
                default: break;
                }
            }
        }
        return !changedSince(row, *base, skip);
    }

    // Frees its statements before the transactions they read go.
    void finish()
    {
        // leftBehind calls this before it releases the main database's transaction, which
        // carriedQ_ reads through.
        q_.reset();
        carriedQ_.reset();
    }

private:
    // Whether the keys the column names, as the main database got them, are what the base holds.
    bool namesAsCarried(const CarriedColumn& col, const QVariant& raion, const QVariant& value, const BaseRow& base)
    {
        if (!carriedTable(col.target))
            return false; // a row no transfer carries keeps its key
        // Without the main database the keys cannot be translated, so a difference here is not
        // counted as a change.
        if (copyId_.isEmpty())
            return true;
        if (col.kind == ColumnKind::RowKey) {
            bool isNumber = false;
            // The key is translated first and then looked for in the base: if the copy's 17 became
            // 140, the base has to hold 140.
            const qint64 k = value.toLongLong(&isNumber);
            return isNumber && base.holds(col.column, mainKey(col.target, raion, k));
        }
        QList<qint64> keys;
        // Numbers not above zero name no row and pass unchanged. With 17 carried as 140 and 23 not
        // carried anew, "(-1,17,23)" is compared as "(-1,140,23)".
        for (qint64 k : keyListNumbers(value.toString()))
            keys << (k > 0 ? mainKey(col.target, raion, k) : k);
        return base.holds(col.column, keyListText(keys));
    }
    qint64 mainKey(const QString& table, const QVariant& raion, qint64 key)
    {
        // To be called only when copyId_ is not empty, since the pointers are used here without a
        // test.
        if (!carriedQ_)
            carriedQ_ = std::make_unique<db::Statement>(
                *office_, *officeRead_,
                QStringLiteral("select MAIN_UNI from MOBILE_CARRIED where COPY_ID=:I and TABLE_NAME=:T and "
                               "PK_ID_RAION=:R and PK_UNI=:U"));
        carriedQ_->setParam(QStringLiteral("I"), copyId_);
        carriedQ_->setParam(QStringLiteral("T"), table);
        carriedQ_->setParam(QStringLiteral("R"), raion);
        carriedQ_->setParam(QStringLiteral("U"), key);
        carriedQ_->execute();
        // No entry means no transfer gave the row another key, so the copy's key is taken as the
        // main database's too.
        const qint64 out = carriedQ_->eof() ? key : carriedQ_->value(0).toLongLong();
        carriedQ_->close();
        return out;
    }

    db::Database& d_;
    db::Transaction& t_;
    // Held by reference: the catalogue has to outlive this object, as it does in leftBehind.
    const Catalogue& c_;
    db::Database* office_;
    db::Transaction* officeRead_;
    Prints prints_ = Prints::Digest;
    // Empty when the main database is not at hand or the copy has no identifier; namesAsCarried
    // then accepts keys that differ.
    QString copyId_;
    std::unique_ptr<db::Statement> q_;
    std::unique_ptr<db::Statement> carriedQ_;
};

// Whether the main database holds a row written in the copy as the copy
// holds it (its key and every value but the change stamp): a row the office
// got with another one's change (the records of an object whose new number
// was carried) is no loss.
class InOffice {
public:
    InOffice(db::Database& office, db::Transaction& t) : office_(office), t_(t) {}
    bool holds(const QString& table, const QStringList& keyNames, const RowValues& row)
    {
        // Without a key there is no way to find the one row to compare with.
        if (keyNames.isEmpty())
            return false;
        try {
            // If making the statement throws, the empty slot stays and the next row of the table
            // tries again.
            auto& q = statements_[table];
            if (!q) {
                QStringList where;
                for (const QString& k : keyNames)
                    where << k + QStringLiteral("=:") + k;
                q = std::make_unique<db::Statement>(office_, t_,
                                                    QStringLiteral("select * from ") + table +
                                                        QStringLiteral(" where ") + where.join(QStringLiteral(" and ")));
            }
            // Rows from the copy are looked up under the copy's key, so a row the main database
            // holds under another key is not found here.
            for (const QString& k : keyNames)
                q->setParam(k, row.value(k));
            q->execute();
            const RowValues there = readRow(*q);
            q->close();
            if (there.names.isEmpty())
                return false;
            // Every column of the copy's row has to be present and equal; extra columns of the
            // main database are ignored.
            for (int i = 0; i < row.names.size(); ++i) {
                const QString& n = row.names[i];
                if (n == QLatin1String("STAT"))
                    continue;
                // Decoded values are compared through fingerprint, not through printOf, whose
                // bytes depend on how each database describes the column.
                if (!there.has(n) || fingerprint(n, row.values[size_t(i)]) != fingerprint(n, there.value(n)))
                    return false;
            }
            return true;
        } catch (const db::Error&) {
            // Any database error lands here and the row is reported as left behind: a needless
            // mention costs less than a silent loss.
            return false; // a table or column the main database has not got
        }
    }
    void finish() { statements_.clear(); }

private:
    db::Database& office_;
    db::Transaction& t_;
    std::map<QString, std::unique_ptr<db::Statement>> statements_;
};

// A snapshot transaction: the several reads of one database see the same state even while others
// write to it.
constexpr unsigned kReading = db::Concurrency | db::ReadOnly;
// Keeps the message readable in a dialog; listed tells how many items were cut.
constexpr int kMostItems = 15;

QString listed(const QStringList& items)
{
    if (items.size() <= kMostItems)
        return items.join(QStringLiteral("; "));
    // With 18 items the first 15 are named, followed by "и ещё 3".
    return items.mid(0, kMostItems).join(QStringLiteral("; ")) +
           QStringLiteral("; и ещё %1").arg(items.size() - kMostItems);
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

// ---------------------------------------------------------------- the build's record

void recordBuild(db::Database& d, db::Transaction& t, CopyBase which)
{
    // To be called once the copy's rows are in place: a row written by a later transaction counts
    // as the user's work. The record joins the caller's transaction and lasts only if that is
    // committed.
    const Catalogue c = catalogueOf(d, t);
    // One record per database: repeating the build replaces the earlier record instead of mixing
    // two transaction numbers.
    db::Statement clear(d, t, QStringLiteral("delete from MOBILE_BUILT"));
    clear.execute();
    // Read once and stored with every table, so readRecord finds the same transaction and creation
    // time in each row.
    const Now now = nowIn(d, t);
    db::Statement add(d, t,
                      QStringLiteral("insert into MOBILE_BUILT (TABLE_NAME, BUILT_TX, CREATED, ROWS_BUILT, PRINTS) "
                                     "values (:T, :X, :C, :N, :P)"));
    for (const QString& table : scriptTables(which)) {
        // A recordable table with no rows is still recorded, with a count of 0.
        if (!recordable(table) || !c.has(table))
            continue;
        std::vector<Print> prints;
        db::Statement q(d, t, QStringLiteral("select * from ") + table);
        eachRow(q, c.keys.count(table) ? c.keys.at(table) : QStringList(),
                [&](const Columns& cols, const db::RowLayout& l, const unsigned char* m) {
                    prints.push_back({printOf(l, m, cols.key), printOf(l, m, cols.all)});
                });
        std::sort(prints.begin(), prints.end());
        add.setParam(QStringLiteral("T"), table);
        add.setParam(QStringLiteral("X"), now.tx);
        add.setParam(QStringLiteral("C"), now.created);
        add.setParam(QStringLiteral("N"), qint64(prints.size()));
        add.setParam(QStringLiteral("P"), bytesOf(prints));
        add.execute();
    }
}

// ---------------------------------------------------------------- the rows a copy was built with

struct BuiltRows::State {
    // Read once in the constructor, so later calls of rows() do not repeat the reading of the
    // record.
    Catalogue catalogue;
    std::optional<Record> record;
};

// Names in tables limit whose prints are decoded; an empty list takes all. Asking rows() for a
// table outside a non-empty list would report each of its rows as not built with the copy.
BuiltRows::BuiltRows(db::Database& copy, db::Transaction& t, const QStringList& tables) : d_(copy), t_(t)
{
    state_ = std::make_unique<State>();
    state_->catalogue = catalogueOf(d_, t_);
    state_->record = readRecord(d_, t_, state_->catalogue, tables);
}

// Defined here because State is complete only in this place, which destroying the unique_ptr to it
// requires.
BuiltRows::~BuiltRows() = default;

// Without a record rows() marks every row as not built with the copy, so this has to be asked to
// tell "added later" from "not known".
bool BuiltRows::recorded() const { return state_->record.has_value(); }

std::vector<BuiltRows::Row> BuiltRows::rows(const QString& table, const QString& where, const QVariantMap& params)
{
    std::vector<Row> out;
    const Catalogue& c = state_->catalogue;
    // A table the copy does not have gives no rows instead of a database error.
    if (!c.has(table))
        return out;
    const TableRecord none;
    const TableRecord* rec = &none;
    if (state_->record) {
        const auto found = state_->record->tables.find(table);
        if (found != state_->record->tables.end())
            rec = &found->second;
    }
    // The where text goes into the statement as it stands; values belong in params, whose names
    // must match its parameters. It may not be empty, since the keyword is always written.
    db::Statement q(d_, t_, QStringLiteral("select * from ") + table + QStringLiteral(" where ") + where);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    eachRow(q, c.keys.count(table) ? c.keys.at(table) : QStringList(),
            [&](const Columns& cols, const db::RowLayout& l, const unsigned char* m) {
                // The flag looks at the key alone: a row changed since the build still counts as
                // one the copy was built with.
                out.push_back({valuesOf(cols, l, m), state_->record && rec->holdsKey(printOf(l, m, cols.key))});
            });
    return out;
}

// ---------------------------------------------------------------- what stays behind

LeftBehind leftBehind(db::Database& copy, CopyBase which, db::Database* office, db::Database* main)
{
    LeftBehind out;
    // Opened here and committed on each normal return. It has to be a later transaction than the
    // one that made the record, or readRecord gives none.
    db::Transaction t(copy, kReading);
    const Catalogue c = catalogueOf(copy, t);
    const std::optional<Record> record = readRecord(copy, t, c);
    // Told apart from an empty list: "cannot be determined" must not read as "nothing is lost".
    if (!record) {
        out.recorded = false;
        t.commit();
        return out;
    }
    // A row deleted in the copy is looked for in the main database, when that is at hand.
    const bool officeAtHand = which == CopyBase::Main && office && office->connected();
    const std::vector<Written> written = writtenSince(copy, t, *record, c, which, officeAtHand);
    // Leaves before transactions are opened in the other databases, as there is nothing to look up
    // there.
    if (written.empty()) {
        t.commit();
        return out;
    }
    std::unique_ptr<db::Transaction> officeRead;
    if (officeAtHand)
        officeRead = std::make_unique<db::Transaction>(*office, kReading);
    std::unique_ptr<db::Transaction> mainRead;
    // For the main copy its own cards come first and the main database's second, which helps with
    // objects deleted in the copy. A documents database takes the names from the connection passed
    // as main.
    std::vector<std::pair<db::Database*, db::Transaction*>> objectSources;
    if (which == CopyBase::Main)
        objectSources.emplace_back(&copy, &t);
    else if (main && main->connected()) {
        mainRead = std::make_unique<db::Transaction>(*main, kReading);
        objectSources.emplace_back(main, mainRead.get());
    }
    if (officeRead)
        objectSources.emplace_back(office, officeRead.get());
    Objects objects(objectSources);
    Rule rule(copy, t);
    // officeRead may be empty here; Carried then works without translating keys.
    Carried carried(copy, t, c, office, officeRead.get());
    std::optional<InOffice> inOffice;
    if (officeRead)
        inOffice.emplace(*office, *officeRead);
    Gathered gathered;
    // The transfer writes rows of the main database alone, so a change in the documents database
    // is not tested against the marks.
    const bool carriesBack = which == CopyBase::Main;
    for (const Written& w : written) {
        for (const RowValues& row : w.rows) {
            // The rule covers what the next transfer will take, the base what an earlier one
            // already took; a row edited again after its transfer fails the second test.
            if (carriesBack && (rule.carries(w.table, row) || carried.asItIs(w.table, row)))
                continue;
            if (inOffice && inOffice->holds(w.table, w.keyNames, row))
                continue;
            gathered.add(objects.of(w.table, row), captionOf(w.table, row, which), false,
                         namedSingly(w.table, which));
        }
        if (w.deletedCount <= 0)
            continue;
        // A deletion is lost only while the main database still has the row.
        const std::optional<std::vector<RowValues>> kept =
            officeRead ? stillInOffice(*office, *officeRead, w) : std::nullopt;
        // Without the rows themselves neither the object nor the rule can be asked, so the whole
        // count is reported under no object.
        if (!kept) {
            gathered.add(QString(), captionOf(w.table, RowValues(), which), true, false, int(w.deletedCount));
            continue;
        }
        for (const RowValues& row : *kept) {
            // A row deleted from a marked document goes with that document and is not listed as
            // lost.
            if (rule.carries(w.table, row))
                continue;
            gathered.add(objects.of(w.table, row), captionOf(w.table, row, which), true, false);
        }
    }
    out.items = gathered.items();
    // Statements reading the main database are freed before officeRead is released below.
    carried.finish();
    if (inOffice)
        inOffice->finish();
    mainRead.reset();
    officeRead.reset();
    t.commit();
    return out;
}

// Each database gives at most one sentence. An empty result means there is nothing to tell, and
// replaceCopyQuestion depends on that.
QString leftBehindText(const LeftBehind& main, const std::optional<LeftBehind>& docs)
{
    QStringList said;
    if (!main.recorded)
        said << QStringLiteral("Мобильная база сформирована без записи её исходного состояния: что сделано в ней и не "
                               "переносится в основную базу (исправления карточек объектов, подобъекты, результаты "
                               "проверок, агитационная работа, письма), определить нельзя.");
    else if (!main.items.isEmpty())
        said << QStringLiteral("Остаются только в мобильной базе и в основную базу не переносятся: ") +
                    listed(main.items) + QLatin1Char('.');
    // Tested before recorded, because an unreadable database is passed with recorded false as well
    // and would otherwise get the wrong sentence.
    if (docs && docs->unreadable)
        said << QStringLiteral("Базу бланков мобильной версии прочитать не удалось: прикреплённые в ней файлы и "
                               "изменённые бланки определить нельзя.");
    else if (docs && !docs->recorded)
        said << QStringLiteral("База бланков мобильной версии сформирована без записи её исходного состояния: "
                               "прикреплённые в ней файлы и изменённые бланки определить нельзя.");
    else if (docs && !docs->items.isEmpty())
        said << QStringLiteral("Остаются только в базе бланков мобильной версии: ") + listed(docs->items) +
                    QLatin1Char('.');
    return said.join(QLatin1Char(' '));
}

namespace {

// The database's changes left behind, read through a connection of its own.
LeftBehind readLeftBehind(const db::ConnectParams& params, CopyBase which, db::Database* office,
                          const std::optional<db::ConnectParams>& main = {})
{
    // Errors in opening or reading this database go to the caller, who words them. Only a failure
    // to open the helper connection is absorbed here.
    db::Database d(params);
    d.connect();
    std::unique_ptr<db::Database> m;
    if (main) {
        m = std::make_unique<db::Database>(*main);
        try {
            m->connect();
        } catch (const db::Error&) {
            m.reset(); // its files are named without their objects
        }
    }
    // If m was dropped, a null pointer is passed and leftBehind goes on without object names.
    LeftBehind out = leftBehind(d, which, office, m.get());
    if (m)
        m->disconnect();
    d.disconnect();
    return out;
}

} // namespace

QString leftBehindSummary(const db::ConnectParams& copy, const std::optional<db::ConnectParams>& docs,
                          db::Database* office)
{
    LeftBehind main;
    try {
        main = readLeftBehind(copy, CopyBase::Main, office);
    } catch (const db::Error& e) {
        // A failure on the main copy ends the summary at once; the documents database is then not
        // read.
        return QStringLiteral("Не удалось определить изменения мобильной базы, которые не переносятся в основную "
                              "базу: ") +
               e.message().simplified();
    }
    std::optional<LeftBehind> documents;
    if (docs) {
        try {
            // The copy's main database goes in as the source of object names, since the forms
            // database has no cards of its own to ask.
            documents = readLeftBehind(*docs, CopyBase::Documents, nullptr, copy);
        } catch (const db::Error&) {
            // Not recorded, no items, unreadable: the form in which leftBehindText recognises the
            // failure.
            documents = LeftBehind{false, {}, true};
        }
    }
    return leftBehindText(main, documents);
}

QString replaceCopyQuestion(const CopyToReplace& c)
{
    // Documents not carried and kept clashes (or an unreadable database, which may hold either).
    const QString held = replaceQuestion(c.main, c.keptMainAs);
    std::unique_ptr<db::Database> office;
    if (c.office) {
        office = std::make_unique<db::Database>(*c.office);
        try {
            office->connect();
        } catch (const db::Error&) {
            office.reset(); // every deletion counts
        }
    }
    // Empty after a failed reading, which keeps "unreadable" apart from "nothing changed" until
    // the text is put together.
    std::optional<LeftBehind> main, docs;
    try {
        main = readLeftBehind(c.main, CopyBase::Main, office.get());
    } catch (const db::Error&) {
        // Unreadable: the question on documents says so.
    }
    if (c.docs) {
        try {
            docs = readLeftBehind(*c.docs, CopyBase::Documents, nullptr, c.main);
        } catch (const db::Error&) {
            docs = LeftBehind{false, {}, true};
        }
    }
    if (office)
        office->disconnect();
    // A default LeftBehind adds no sentence, so an unreadable main copy is mentioned just once, by
    // the question on documents.
    const QString changes = leftBehindText(main.value_or(LeftBehind{}), docs);
    // An empty answer tells the caller that there is nothing to ask about.
    if (held.isEmpty() && changes.isEmpty())
        return {};
    // Both databases of the copy are kept.
    if (!held.isEmpty())
        return (changes.isEmpty() ? QString() : changes + QLatin1Char(' ')) +
               (c.docs ? QStringLiteral("Старая база бланков будет сохранена как \"%1\". ").arg(native(c.keptDocsAs))
                       : QString()) +
               held;
    // Reached when no documents are held but changes would be lost. The text then has to name the
    // kept files and ask the question itself, which held does in the other case.
    return changes + QStringLiteral(" Если продолжить, старая мобильная база будет сохранена как \"%1\"")
                         .arg(native(c.keptMainAs)) +
           (c.docs ? QStringLiteral(", а база бланков — как \"%1\"").arg(native(c.keptDocsAs)) : QString()) +
           QStringLiteral(", и эти изменения не попадут в новую. Продолжить?");
}

} // namespace portable
