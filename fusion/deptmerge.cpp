#include "fusion/deptmerge.h"

#include "platform/db/statement.h"
#include "platform/db/suspendedindexes.h"
#include "platform/exchange/catalogue.h"
#include "platform/exchange/codec.h"
#include "platform/exchange/keymap.h"
#include "platform/exchange/tables.h"
#include "platform/thread/handover.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <exception>
#include <thread>
#include <map>
#include <memory>
#include <limits>
#include <set>
#include <stdexcept>

namespace fusion {

namespace {

const QString kFio = QStringLiteral("FIO");
// What the merge reads of a received database besides the merge list's
// tables (which it walks, counts and synchronises): the departments and the
// statistics days.
const QString kDepartments = QStringLiteral("DISP_RAION");
const QString kDays = QStringLiteral("STATISTICS_DATE");

// The tables of the merge list, each once, in list order.
QList<const exchange::TableANDField*> distinctEntries()
{
    QList<const exchange::TableANDField*> out;
    QSet<QString> seen;
    for (const exchange::TableANDField& e : exchange::mergeList())
        if (!seen.contains(e.NameTable)) {
            seen.insert(e.NameTable);
            out << &e;
        }
    return out;
}

// A key's values as one comparable text (never sent to the database).
QString keyText(const std::vector<QVariant>& values)
{
    QString out;
    for (const QVariant& v : values) {
        out += v.isNull() ? QStringLiteral("\x1e") : v.toString();
        out += QChar(0x1f);
    }
    return out;
}

} // namespace

const QStringList& relationsRead()
{
    static const QStringList list = [] {
        QStringList out{kDepartments, kDays};
        for (const exchange::TableANDField* e : distinctEntries())
            if (!out.contains(e->NameTable))
                out << e->NameTable;
        return out;
    }();
    return list;
}

namespace {

// A relation of the received database as a statement names it: only one
// the catalogue check has covered is ever read, or the archive is refused.
const QString& covered(const QString& relation)
{
    if (!relationsRead().contains(relation))
        throw Refusal(QStringLiteral("таблица ") + relation + QStringLiteral(" присланной базы не проверена"));
    return relation;
}

// The archive is refused when a relation of the received database (or the
// database itself, none named) cannot be read: nothing stands in for what
// it would have given.
Refusal unreadable(const QString& relation, const db::Error& e)
{
    return Refusal((relation.isEmpty() ? QStringLiteral("присланная база")
                                       : QStringLiteral("таблица ") + relation + QStringLiteral(" присланной базы")) +
                   QStringLiteral(" не читается: ") + e.message());
}

// Runs reads of the received database's relation; their failure refuses the archive.
template <class Read>
void reading(const QString& relation, Read&& read)
{
    try {
        read();
    } catch (const db::Error& e) {
        throw unreadable(relation, e);
    }
}

} // namespace

exchange::ReceivedShape departmentShape()
{
    // The schema's own triggers and expression indexes, by name: their table
    // and text as the schema's script makes them; and its procedures and
    // functions, by kind and name: their text.
    using Own = std::map<QString, std::pair<QString, QString>>;
    struct Known {
        Own triggers, indexes, routines;
        Own earlierRoutines; // as a release before this one made them
    };
    static const Known own = [] {
        Known k;
        QFile f(QStringLiteral(":/fusion/main.sql"));
        if (!f.open(QIODevice::ReadOnly))
            return k;
        const QString script = QString::fromUtf8(f.readAll());
        static const QRegularExpression trigger(
            QStringLiteral("CREATE\\s+TRIGGER\\s+(\\w+)\\s+FOR\\s+(\\w+)\\b[^^]*?\\bAS\\b([^^]*)\\^"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression index(
            QStringLiteral("CREATE\\s+INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\s+COMPUTED\\s+BY\\s+([^;]*);"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression routine(
            QStringLiteral("CREATE\\s+(PROCEDURE|FUNCTION)\\s+(\\w+)\\b[^^]*?\\bAS\\b([^^]*)\\^"),
            QRegularExpression::CaseInsensitiveOption);
        for (auto [re, out] : {std::pair{&trigger, &k.triggers}, std::pair{&index, &k.indexes}})
            for (auto it = re->globalMatch(script); it.hasNext();) {
                const auto m = it.next();
                (*out)[m.captured(1).toUpper()] = {m.captured(2).toUpper(), exchange::normalizedSource(m.captured(3))};
            }
        auto routinesOf = [](const QString& text, Own& out) {
            for (auto it = routine.globalMatch(text); it.hasNext();) {
                const auto m = it.next();
                out[m.captured(2).toUpper()] = {m.captured(1).toUpper(), exchange::normalizedSource(m.captured(3))};
            }
        };
        routinesOf(script, k.routines);
        // A department that has not been upgraded since still sends them so.
        QFile earlier(QStringLiteral(":/fusion/earlier_routines.sql"));
        if (earlier.open(QIODevice::ReadOnly))
            routinesOf(QString::fromUtf8(earlier.readAll()), k.earlierRoutines);
        return k;
    }();
    auto ownOf = [](const Own& known) {
        return [&known](const exchange::ReceivedCode& c) {
            const auto it = known.find(c.name.toUpper());
            return it != known.end() && it->second.first == c.table &&
                   it->second.second == exchange::normalizedSource(c.source);
        };
    };
    exchange::ReceivedShape shape;
    shape.tables = relationsRead();
    shape.ownTrigger = ownOf(own.triggers);
    shape.ownIndex = ownOf(own.indexes);
    shape.ownRoutine = [](const exchange::ReceivedRoutine& r) {
        for (const Own* known : {&own.routines, &own.earlierRoutines}) {
            const auto it = known->find(r.name.toUpper());
            if (it != known->end() && it->second.first == r.kind &&
                it->second.second == exchange::normalizedSource(r.source))
                return true;
        }
        return false;
    };
    return shape;
}

bool activateReadingIndexes(db::Database& copy, QString* why)
{
    QStringList tables;
    for (const exchange::TableANDField* e : distinctEntries())
        tables << e->NameTable;
    QStringList names;
    try {
        // The catalogue names the indexes: the primary keys of the list's
        // tables and the objects' index by INN.
        db::inTransaction(copy, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement q(
                copy, t,
                QStringLiteral(
                    "select trim(i.RDB$INDEX_NAME) from RDB$INDICES i "
                    "where i.RDB$INDEX_INACTIVE = 1 and position(',' || trim(i.RDB$RELATION_NAME) || ',' in cast(:P0 as varchar(8000))) > 0 "
                    "and (exists (select 1 from RDB$RELATION_CONSTRAINTS c where c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                    "and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY') or (i.RDB$RELATION_NAME = 'OBJCT' and "
                    "i.RDB$SEGMENT_COUNT = 1 and exists (select 1 from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME = "
                    "i.RDB$INDEX_NAME and s.RDB$FIELD_NAME = 'INN')))"));
            q.setParam(0, QLatin1Char(',') + tables.join(QLatin1Char(',')) + QLatin1Char(','));
            for (q.execute(); !q.eof(); q.next())
                names << q.value(0).toString();
        });
    } catch (const db::Error& e) {
        if (why)
            *why = e.message();
        return false;
    }
    // Each is built in a sorted pass of its table, several tables side by side.
    return db::activateIndexes(copy, names, why).isEmpty();
}

DepartmentSource::DepartmentSource(db::Database& incoming, int sender, DepartmentOptions options, LogSink log,
                                   LogSink logBeforeLast)
    : in_(incoming), sender_(sender), options_(options), log_(std::move(log)), logBeforeLast_(std::move(logBeforeLast))
{
    districts_ << sender_;
}

DepartmentSource::~DepartmentSource() = default;

bool DepartmentSource::holdsSender()
{
    bool found = false;
    readSenderRow(QStringLiteral("1"), [&](db::Statement& q, db::Transaction&) { found = !q.eof(); });
    return found;
}

QString DepartmentSource::version()
{
    QString v;
    readSenderRow(QStringLiteral("VERSION"),
                  [&](db::Statement& q, db::Transaction&) { v = q.eof() ? QString() : q.value(0).toString(); });
    return v;
}

void DepartmentSource::readSenderRow(const QString& columns,
                                     const std::function<void(db::Statement&, db::Transaction&)>& read)
{
    reading(kDepartments, [&] {
        db::inTransaction(in_, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement q(in_, t,
                            QStringLiteral("select ") + columns + QStringLiteral(" from ") + covered(kDepartments) +
                                QStringLiteral(" where COD = :P0"));
            q.setParam(0, sender_);
            q.executeSingle();
            read(q, t);
        });
    });
}

QList<int> DepartmentSource::incomingDescendants(db::Transaction& t)
{
    // Children in the order the table gives them; a department whose first
    // child row is itself has none, and one seen before is not entered again.
    std::map<int, QList<int>> children;
    db::Statement q(in_, t,
                    QStringLiteral("select COD, COD_PREDOK from ") + covered(kDepartments) +
                        QStringLiteral(" where COD_PREDOK is not null"));
    for (q.execute(); !q.eof(); q.next())
        children[q.value(1).toInt()] << q.value(0).toInt();
    QList<int> out;
    QSet<int> seen{sender_};
    std::function<void(int)> visit = [&](int code) {
        const auto it = children.find(code);
        if (it == children.end() || it->second.isEmpty() || it->second.first() == code)
            return;
        for (int child : it->second) {
            if (seen.contains(child))
                continue;
            seen.insert(child);
            out << child;
            visit(child);
        }
    };
    visit(sender_);
    return out;
}

QSet<int> DepartmentSource::districts(Merger& m)
{
    kind_ = 1;
    districts_ = {sender_};
    QList<int> below;
    readSenderRow(QStringLiteral("TIP_BD"), [&](db::Statement& q, db::Transaction& t) {
        if (!q.eof() && !q.value(0).isNull())
            kind_ = q.value(0).toInt();
        if (kind_ == 3 || kind_ == 4)
            below = incomingDescendants(t);
    });
    if (!below.isEmpty()) {
        // A department the common database places under another is not the sender's to send.
        const QSet<int> own = m.senderDistricts(sender_);
        QSet<int> known;
        db::Statement q(m.database(), m.transaction(), QStringLiteral("select COD from DISP_RAION"));
        for (q.execute(); !q.eof(); q.next())
            known.insert(q.value(0).toInt());
        for (int code : below) {
            if (known.contains(code) && !own.contains(code)) {
                log_(QStringLiteral(" Подразделение ") + QString::number(code) +
                     QStringLiteral(" в общей базе подчинено другому подразделению, его данные не добавлены"));
                continue;
            }
            districts_ << code;
        }
    }
    return QSet<int>(districts_.begin(), districts_.end());
}

QString DepartmentSource::districtMarks() const
{
    QStringList marks;
    for (int i = 0; i < districts_.size(); ++i)
        marks << QStringLiteral(":D%1").arg(i);
    return QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

void DepartmentSource::bindDistricts(db::Statement& q) const
{
    for (int i = 0; i < districts_.size(); ++i)
        q.setParam(QStringLiteral("D%1").arg(i), districts_[i]);
}

void DepartmentSource::checkDeletionOrders(Merger& m)
{
    log_(QStringLiteral(" Проверка корректности STATISTICS_DEL_INFO"));
    struct Order {
        QVariant uni;
        QString table;
        QVariant dept, row;
    };
    staleOrders_.clear();
    const QString& orderTable = exchange::kDeletionOrders;
    std::unique_ptr<db::Transaction> t;
    std::vector<Order> orders;
    reading({}, [&] { t = std::make_unique<db::Transaction>(in_, db::Concurrency | db::ReadOnly); });
    try {
        db::Statement q(in_, *t,
                        QStringLiteral("select UNI, TABLE_NAME, PK_ID_RAION, PK_UNI from ") + covered(orderTable));
        for (q.execute(); !q.eof(); q.next())
            orders.push_back({q.value(0), q.value(1).toString().trimmed().toUpper(), q.value(2), q.value(3)});
    } catch (const db::Error& e) {
        // A database of an older schema without orders has none to weigh;
        // any other failure refuses the archive.
        bool exists = true;
        reading(orderTable, [&] { exists = exchange::readTable(in_, *t, orderTable).exists(); });
        if (exists)
            throw unreadable(orderTable, e);
        log_(QStringLiteral("Ошибка при обращении к таблице STATISTICS_DEL_INFO:") + e.message());
        return;
    }
    std::map<QString, std::unique_ptr<db::Statement>> counts;
    // The copy is only read: a stale order is left out of the walk, not deleted.
    int removed = 0;
    for (const Order& o : orders) {
        m.tally().run.processed += 1;
        const auto key = exchange::deletionOrderKey(o.table);
        if (!key)
            continue;
        reading(o.table, [&] {
            std::unique_ptr<db::Statement>& count = counts[o.table];
            if (!count)
                count = std::make_unique<db::Statement>(in_, *t,
                                                        QStringLiteral("select count(*) from ") + covered(o.table) +
                                                            QStringLiteral(" where ") + key->deptColumn +
                                                            QStringLiteral(" = :P0 and ") + key->uniColumn +
                                                            QStringLiteral(" = :P1"));
            count->setParam(0, o.dept);
            count->setParam(1, o.row);
            count->executeSingle();
        });
        if (counts[o.table]->value(0).toLongLong() == 0)
            continue;
        // The row stands in the department's database again: the order is stale.
        bool ok = false;
        const qint64 uni = o.uni.toLongLong(&ok);
        if (ok && staleOrders_.insert(uni).second)
            ++removed;
    }
    counts.clear();
    reading({}, [&] { t->commit(); });
    log_(QStringLiteral(" Удалено из STATISTICS_DEL_INFO:") + QString::number(removed));
}

int DepartmentSource::threshold()
{
    if (options_.days <= 0)
        return 0;
    int newest = 0;
    reading(kDays, [&] {
        db::inTransaction(in_, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement q(in_, t, QStringLiteral("select max(UNI) from ") + covered(kDays));
            q.executeSingle();
            newest = q.value(0).toInt();
        });
    });
    return std::max(0, newest - options_.days);
}

namespace {

bool wholeNumber(exchange::ColumnKind k)
{
    return k == exchange::ColumnKind::SmallInt || k == exchange::ColumnKind::Integer || k == exchange::ColumnKind::BigInt;
}

// Rows read on a thread of their own and handed over in chunks, a few ahead
// of their reader. They come in runs (a table's rows, each run with its
// columns): a run of messages as the client fetched them, laid out alike,
// or (a table with blobs, whose content is not in the message) a run of
// values. A failure of the reading is thrown where its rows would have come.
// Leaving early stops the thread.
class RowChunks {
public:
    static constexpr std::size_t kChunk = 256;
    static constexpr std::size_t kChunkBytes = std::size_t(1) << 20;
    static constexpr std::size_t kChunksAhead = 8;

    RowChunks() = default;
    ~RowChunks() { stop(); }
    RowChunks(const RowChunks&) = delete;
    RowChunks& operator=(const RowChunks&) = delete;

    // Runs read on the thread: it hands the rows over by beginRun, add and endRun.
    void start(std::function<void(RowChunks&)> read)
    {
        thread_ = std::thread([this, read = std::move(read)] {
            try {
                read(*this);
                chunks_.finish();
            } catch (...) {
                chunks_.finish(std::current_exception());
            }
        });
    }
    // Ends the reading; nothing is handed over any more.
    void stop()
    {
        chunks_.leave();
        if (thread_.joinable())
            thread_.join();
    }

    // On the thread; false once the reader has left. A run with a layout
    // takes messages (addMessage), one without takes values (add).
    void beginRun(std::vector<db::Column> columns, std::shared_ptr<const db::RowLayout> layout)
    {
        filling_ = spare();
        filling_.columns = std::move(columns);
        filling_.layout = std::move(layout);
        runLayout_ = filling_.layout.get();
    }
    bool add(const db::Row& row)
    {
        filling_.rows.push_back(row);
        ++filling_.count;
        return filling_.count < kChunk || put();
    }
    bool addMessage(const unsigned char* message)
    {
        const std::size_t at = filling_.count * runLayout_->length;
        if (filling_.messages.size() < at + runLayout_->length)
            filling_.messages.resize(at + runLayout_->length);
        runLayout_->copy(message, filling_.messages.data() + at);
        ++filling_.count;
        return (filling_.count < kChunk && at + runLayout_->length < kChunkBytes) || put();
    }
    bool endRun()
    {
        filling_.end = true;
        return put();
    }

    // Steps to the next run (what is left of the current one is passed over):
    // its columns, and its layout (null for a run of values).
    const std::vector<db::Column>& nextRun(const db::RowLayout*& layout)
    {
        while (started_ && !ended_)
            takeRows();
        takeRows();
        columns_ = std::move(current_.columns);
        layout_ = std::move(current_.layout);
        layout = layout_.get();
        started_ = true;
        return columns_;
    }
    // The current run's next row: its message or its values; false after its last.
    bool next(const unsigned char*& message, const db::Row*& row)
    {
        while (at_ >= current_.count) {
            if (ended_)
                return false;
            takeRows();
        }
        const std::size_t i = at_++;
        if (layout_) {
            message = current_.messages.data() + i * layout_->length;
            row = nullptr;
        } else {
            message = nullptr;
            row = &current_.rows[i];
        }
        return true;
    }

private:
    struct Chunk {
        std::vector<db::Column> columns;              // in a run's first chunk
        std::shared_ptr<const db::RowLayout> layout; // in a run's first chunk: a run of messages
        std::vector<db::Row> rows;                   // a run of values
        std::vector<unsigned char> messages;         // a run of messages, one after another
        std::size_t count = 0;
        bool end = false; // the run's last chunk
    };

    // The next chunk; the one read through goes back to the thread for reuse.
    void takeRows()
    {
        Chunk c;
        if (!chunks_.take(c))
            throw std::runtime_error("строки копии кончились раньше её последней таблицы");
        chunks_.giveBack(std::move(current_));
        current_ = std::move(c);
        at_ = 0;
        ended_ = current_.end;
    }
    bool put()
    {
        const bool taken = chunks_.put(std::move(filling_));
        filling_ = spare();
        return taken;
    }
    // A chunk to fill: one read through (its room kept) or a new one.
    Chunk spare()
    {
        Chunk c = chunks_.spare();
        c.columns.clear();
        c.layout.reset();
        c.rows.clear();
        c.count = 0;
        c.end = false;
        return c;
    }

    threads::HandOver<Chunk> chunks_{kChunksAhead};
    Chunk filling_;                           // the thread's
    const db::RowLayout* runLayout_ = nullptr; // the thread's: its run's layout
    std::vector<db::Column> columns_;
    std::shared_ptr<const db::RowLayout> layout_;
    Chunk current_;
    std::size_t at_ = 0;
    bool started_ = false, ended_ = true;
    std::thread thread_;
};

// The common rows of one table's departments, read in key order beside the
// incoming rows (also in key order): a row the common database holds alike
// is passed over, the stored row of one that differs is kept for the record
// merge, which then reads nothing itself. The cursor runs in the archive's
// transaction, on the merging thread: the rows the walk writes all lie
// behind the cursor.
struct StoredWalk {
    // Its rows are turned into values only for a row that differs, or whose
    // columns cannot be compared by their bytes.
    std::unique_ptr<db::Statement> cursor;
    const db::RowLayout* layout = nullptr;
    bool current = false; // the cursor stands on a stored row (false past the last)
    std::vector<qint64> currentKey;
    std::vector<int> keyColumns;      // in the common rows
    std::vector<int> incomingKey;     // in the incoming rows
    // Incoming column -> common column and its catalogue entry; -1 for a column not compared.
    std::vector<std::pair<int, const exchange::ColumnInfo*>> compared;
    std::map<std::vector<qint64>, std::vector<QVariant>> pending;
    std::vector<qint64> last;
    bool ordered = true; // the incoming keys came in ascending order so far
    bool currentMatched = false; // the stored row under the cursor has its incoming row
    qint64 stored = 0;           // stored rows met
    // Keys of the stored rows passed without an incoming row. Rows the walk
    // inserts never turn up here: each goes in behind the cursor, which only
    // steps forward.
    std::vector<std::vector<QVariant>> missing;
    int deletionsAtStart = 0;
    bool begun = false; // the cursor has been stepped from its first row

    // Runs the cursor: it stands on the first stored row.
    void open()
    {
        cursor->setDecodeOnDemand(true);
        layout = &cursor->layout();
        cursor->execute();
        begun = false;
        step();
        stored = current ? 1 : 0;
    }
    bool atEnd() const { return !current; }
    // The cursor steps past its row.
    void pass()
    {
        if (!currentMatched) {
            std::vector<QVariant> k;
            for (int c : keyColumns)
                k.push_back(layout->value(cursor->message(), size_t(c)));
            missing.push_back(std::move(k));
        }
        step();
        currentMatched = false;
        if (current)
            ++stored;
    }

private:
    void step()
    {
        if (begun)
            cursor->next();
        begun = true;
        current = !cursor->eof();
        currentKey.clear();
        if (current)
            for (int c : keyColumns)
                currentKey.push_back(layout->value(cursor->message(), size_t(c)).toLongLong());
    }
};

// One table's selection in the incoming database.
struct TableRead {
    QString relation;
    QString sql;
    std::vector<std::pair<QString, QVariant>> params;
};

// The incoming rows of the tables walked, read over an attachment of their
// own to the copy while the common database is written; the tables come in
// the order given.
class IncomingRows {
public:
    IncomingRows(db::ConnectParams copy, std::vector<TableRead> reads)
    {
        copy.forcedWrites = -1;
        rows_.start([copy, reads = std::move(reads)](RowChunks& out) {
            QString relation = reads.empty() ? QString() : reads.front().relation;
            try {
                db::Database d(copy);
                d.connect();
                db::Transaction t(d, db::Concurrency | db::ReadOnly);
                for (const TableRead& r : reads) {
                    relation = r.relation;
                    db::Statement q(d, t, r.sql);
                    for (const auto& [name, value] : r.params)
                        q.setParam(name, value);
                    // A table without blobs goes over as its messages: the
                    // merging thread turns into values only the rows it needs.
                    q.setDecodeOnDemand(true);
                    const bool messages = !q.layout().hasBlobs();
                    q.execute();
                    out.beginRun(q.columns(), messages ? std::make_shared<db::RowLayout>(q.layout()) : nullptr);
                    for (; !q.eof(); q.next())
                        if (!(messages ? out.addMessage(q.message()) : out.add(q.row())))
                            return;
                    if (!out.endRun())
                        return;
                }
                t.commit();
            } catch (const db::Error& e) {
                throw unreadable(relation, e);
            }
        });
    }
    // Steps to the next table; its columns.
    const std::vector<db::Column>& nextTable()
    {
        const db::RowLayout* layout = nullptr;
        const std::vector<db::Column>& columns = rows_.nextRun(layout);
        current_.reset(layout);
        return columns;
    }
    // Steps to the current table's next row; row() is false after its last.
    void next()
    {
        current_.reset(current_.layout);
        current_.present = rows_.next(current_.message, current_.row);
    }

    // The incoming row under way: its message, turned into values only when
    // wanted, or its values.
    class Current {
    public:
        explicit operator bool() const { return present; }
        QVariant value(size_t column) const
        {
            return row ? (*row)[column] : layout->value(message, column);
        }
        const db::Row& values() const
        {
            if (row)
                return *row;
            if (!decoded) {
                decodedRow = layout->values(message);
                decoded = true;
            }
            return decodedRow;
        }

        void reset(const db::RowLayout* l)
        {
            present = false;
            layout = l;
            message = nullptr;
            row = nullptr;
            decoded = false;
        }

        bool present = false;
        const db::RowLayout* layout = nullptr; // null: a table with blobs, given by its values
        const unsigned char* message = nullptr;
        const db::Row* row = nullptr;

    private:
        mutable db::Row decodedRow;
        mutable bool decoded = false;
    };
    const Current& row() const { return current_; }

private:
    RowChunks rows_;
    Current current_;
};

} // namespace

void DepartmentSource::walkTables(Merger& m, int threshold)
{
    // Every table's selection is settled first; the rows are read meanwhile
    // on a thread of their own.
    struct Plan {
        const exchange::TableANDField* entry = nullptr;
        bool missing = false;                     // the copy lacks the table
        const exchange::TableInfo* common = nullptr; // null: the common database lacks it
        bool keyed = false;
        QString departments;
    };
    std::vector<Plan> plans;
    std::vector<TableRead> reads;
    {
        std::unique_ptr<db::Transaction> t;
        reading({}, [&] { t = std::make_unique<db::Transaction>(in_, db::Concurrency | db::ReadOnly); });
        for (const exchange::TableANDField* e : distinctEntries()) {
            Plan p;
            p.entry = e;
            const QString& table = e->NameTable;
            exchange::TableInfo incomingTable;
            reading(table, [&] { incomingTable = exchange::readTable(in_, *t, table); });
            if (!incomingTable.exists()) {
                p.missing = true;
                plans.push_back(p);
                continue;
            }
            const exchange::TableInfo& common = m.tableInfo(table);
            if (!common.exists()) {
                plans.push_back(p);
                continue;
            }
            p.common = &common;
            const bool recent = e->Status && threshold != 0;
            TableRead r;
            r.relation = table;
            r.sql = QStringLiteral("select * from ") + covered(table) +
                    (recent ? QStringLiteral(" where STAT > :TH") : QStringLiteral(" where (1=1)"));
            if (table == QLatin1String("OB_ORGANIZ"))
                r.sql += QStringLiteral(" and INN in (select INN from ") + covered(QStringLiteral("OBJCT")) +
                         QLatin1Char(')');
            p.departments = QStringLiteral(" and ") + e->Field_raion + QStringLiteral(" in ") + districtMarks();
            r.sql += p.departments;
            // Tables keyed by whole numbers are read in key order, beside the common rows.
            bool keyed = !common.key.isEmpty() && table != QLatin1String("DISP_RAION") &&
                         table != QLatin1String("OB_ORGANIZ") && table != exchange::kDeletionOrders;
            for (const QString& k : common.key)
                keyed = keyed && incomingTable.column(k) && wholeNumber(common.column(k)->kind);
            p.keyed = keyed;
            if (keyed)
                r.sql += QStringLiteral(" order by ") + common.key.join(QLatin1Char(','));
            if (recent)
                r.params.emplace_back(QStringLiteral("TH"), threshold);
            for (int i = 0; i < districts_.size(); ++i)
                r.params.emplace_back(QStringLiteral("D%1").arg(i), districts_[i]);
            reads.push_back(std::move(r));
            plans.push_back(p);
        }
        reading({}, [&] { t->commit(); });
    }
    IncomingRows incoming(in_.params(), std::move(reads));
    size_t next = 0;
    const auto& current = incoming.row(); // false at a table's end
    std::vector<db::Column> cols;
    int tableName = -1; // the current table's TABLE_NAME column (the deletion orders')
    int orderUni = -1;  // and their UNI
    const exchange::TableInfo* common = nullptr;
    const exchange::TableANDField* entry = nullptr;
    std::unique_ptr<StoredWalk> walk;
    matchedWhole_.clear();
    // A whole walk in key order is noted with the stored rows it found missing.
    auto noteWholeMatch = [&] {
        if (!walk || threshold != 0 || !walk->ordered)
            return;
        while (!walk->atEnd())
            walk->pass();
        matchedWhole_[entry->NameTable] = {walk->stored, std::move(walk->missing), walk->deletionsAtStart};
    };
    // The next table the copy holds, standing on its first row; false after the last.
    auto open = [&]() -> bool {
        noteWholeMatch();
        walk.reset();
        while (next < plans.size()) {
            const Plan& p = plans[next++];
            entry = p.entry;
            const QString& table = entry->NameTable;
            if (p.missing) {
                logBeforeLast_(QStringLiteral("Таблица \"") + table + QStringLiteral("\" не найдена!"));
                continue;
            }
            common = p.common;
            if (!common)
                continue;
            cols = incoming.nextTable();
            incoming.next();
            tableName = db::columnIndex(cols, QStringLiteral("TABLE_NAME"));
            orderUni = db::columnIndex(cols, QStringLiteral("UNI"));
            if (p.keyed) {
                walk = std::make_unique<StoredWalk>();
                walk->deletionsAtStart = m.deletions().count(table);
                walk->cursor = std::make_unique<db::Statement>(
                    m.database(), m.transaction(),
                    QStringLiteral("select * from ") + table + QStringLiteral(" where (1=1)") + p.departments +
                        QStringLiteral(" order by ") + common->key.join(QLatin1Char(',')));
                bindDistricts(*walk->cursor);
                walk->cursor->prepare();
                for (const QString& k : common->key) {
                    walk->keyColumns.push_back(walk->cursor->columnIndex(k));
                    walk->incomingKey.push_back(db::columnIndex(cols, k));
                }
                for (const db::Column& c : cols) {
                    const exchange::ColumnInfo* info = common->column(c.name);
                    const bool skip = !info || info->name == QLatin1String("STAT") || info->name == QLatin1String("KOLCHEL");
                    walk->compared.emplace_back(skip ? -1 : walk->cursor->columnIndex(info->name), info);
                }
                walk->open();
            }
            return true;
        }
        return false;
    };
    // Whether the current incoming row is stored alike; keeps the stored row of one that differs.
    auto alike = [&]() -> bool {
        StoredWalk& w = *walk;
        std::vector<qint64> k;
        for (int c : w.incomingKey) {
            const QVariant v = current.value(size_t(c));
            if (v.isNull())
                return false;
            k.push_back(v.toLongLong());
        }
        if (!w.last.empty() && !(w.last < k))
            w.ordered = false;
        w.last = k;
        if (!w.ordered)
            return false;
        while (!w.atEnd() && w.currentKey < k)
            w.pass();
        if (w.atEnd() || w.currentKey != k)
            return false; // a row new to the common database
        w.currentMatched = true;
        // Most rows come as they are stored: their columns' bytes tell so,
        // and neither row is turned into values.
        if (current.layout) {
            bool bytes = true;
            for (size_t i = 0; i < w.compared.size() && bytes; ++i) {
                const int idx = w.compared[i].first;
                if (idx >= 0)
                    bytes = db::sameBytes(*w.layout, w.cursor->message(), size_t(idx), *current.layout, current.message, i);
            }
            if (bytes)
                return true;
        }
        const std::vector<QVariant>& stored = w.cursor->row();
        const db::Row& incomingRow = current.values();
        bool same = true;
        for (size_t i = 0; i < w.compared.size() && same; ++i) {
            const auto& [idx, info] = w.compared[i];
            if (idx >= 0)
                same = exchange::sameValue(stored[size_t(idx)], incomingRow[i], *info);
        }
        if (!same)
            w.pending.emplace(std::move(k), stored);
        return same;
    };
    m.storedRows = [&](const QString& table, const std::vector<std::vector<qint64>>& keys,
                       std::map<std::vector<qint64>, std::vector<QVariant>>& rows) -> const db::Statement* {
        if (!walk || !walk->ordered || !entry || entry->NameTable != table)
            return nullptr;
        for (const std::vector<qint64>& k : keys) {
            auto it = walk->pending.find(k);
            if (it != walk->pending.end()) {
                rows.emplace(k, std::move(it->second));
                walk->pending.erase(it);
            }
        }
        return walk->cursor.get();
    };
    struct Forget {
        Merger& m;
        ~Forget() { m.storedRows = nullptr; }
    } forget{m};
    bool started = false;
    m.mergeItems([&](ExchangeItem& item) -> bool {
        for (;;) {
            if (!started) {
                started = true;
                if (!open())
                    return false;
            } else if (current) {
                incoming.next();
            }
            while (!current)
                if (!open())
                    return false;
            if (entry->NameTable == exchange::kDeletionOrders &&
                !exchange::deletionOrderKey(tableName < 0 ? QString() : current.value(size_t(tableName)).toString()))
                continue; // an order nobody could apply
            if (entry->NameTable == exchange::kDeletionOrders && orderUni >= 0 &&
                staleOrders_.count(current.value(size_t(orderUni)).toLongLong()))
                continue; // a stale order, left out
            if (walk && alike()) {
                m.tally().add(&Counters::processed);
                if (m.onRecord)
                    m.onRecord();
                continue;
            }
            item.table = entry->NameTable;
            item.fields.clear();
            item.fields.reserve(cols.size());
            const db::Row& values = current.values();
            for (size_t i = 0; i < cols.size(); ++i) {
                if (!common->column(cols[i].name))
                    continue; // the common database lacks the column
                const QVariant& v = values[i];
                ItemField f;
                f.name = cols[i].name;
                f.isNull = v.isNull();
                f.typed = f.isNull ? QVariant() : v;
                item.fields.push_back(std::move(f));
            }
            return true;
        }
    });
    noteWholeMatch();
    walk.reset();
}

void DepartmentSource::synchronise(Merger& m, bool everyTable)
{
    log_(everyTable ? QStringLiteral("Режим синхронизации") : QStringLiteral("Принудительная синхронизация таблицы FIO"));
    std::unique_ptr<db::Transaction> tx;
    reading({}, [&] { tx = std::make_unique<db::Transaction>(in_, db::Concurrency | db::ReadOnly); });
    db::Transaction& t = *tx;
    QString previous;
    qint64 previousCount = 0;
    auto tellPrevious = [&] {
        if (previousCount > 0)
            log_(QStringLiteral(" Удалено из ") + previous + QStringLiteral(" - ") + QString::number(previousCount));
        previousCount = 0;
    };
    for (const exchange::TableANDField* e : distinctEntries()) {
        const QString& table = e->NameTable;
        if (!everyTable && table != kFio)
            continue;
        if (table == QLatin1String("OB_ORGANIZ") || table == exchange::kDeletionOrders ||
            table == QLatin1String("BUG_MESSAGE"))
            continue;
        m.beginStep(QStringLiteral("Синхронизация ") + table);
        tellPrevious();
        previous = table;
        bool exists = false;
        reading(table, [&] { exists = exchange::readTable(in_, t, table).exists(); });
        if (!exists)
            continue;
        const QStringList key = m.tableInfo(table).key;
        if (key.isEmpty())
            continue;
        const QString where = QStringLiteral(" where ") + e->Field_raion + QStringLiteral(" in ") + districtMarks();
        const auto whole = matchedWhole_.find(table);
        if (whole != matchedWhole_.end()) {
            // The walk met every stored row: those it found missing go, the
            // rest (with the rows it brought) count as compared. Rows deleted
            // since (by the archive's deletion orders) are neither.
            // A missing row an order already took deletes nothing again.
            const bool deletedSince = m.deletions().count(table) != whole->second.deletions;
            qint64 rows = whole->second.rows;
            if (m.tally().archive.inserted > 0 || deletedSince) {
                db::Statement count(m.database(), m.transaction(), QStringLiteral("select count(*) from ") + table + where);
                bindDistricts(count);
                count.executeSingle();
                rows = count.value(0).toLongLong();
            }
            m.tally().run.processed += rows;
            if (m.onRecord)
                for (qint64 i = 0; i < rows; ++i)
                    m.onRecord();
            for (const std::vector<QVariant>& k : whole->second.missing) {
                const qint64 before = m.tally().run.deleted;
                m.deleteByKey(table, k);
                previousCount += m.tally().run.deleted - before;
            }
            continue;
        }
        const QString select =
            QStringLiteral("select ") + key.join(QLatin1Char(',')) + QStringLiteral(" from ") + covered(table) + where;
        std::vector<std::vector<QVariant>> gone;
        auto compared = [&](const std::vector<QVariant>& row, bool kept) {
            m.tally().run.processed += 1;
            if (!kept)
                gone.push_back(row);
            if (m.onRecord)
                m.onRecord();
        };
        bool numeric = true;
        for (const QString& k : key)
            numeric = numeric && wholeNumber(m.tableInfo(table).column(k)->kind);
        if (numeric) {
            // Whole-number keys: both sides in key order, walked side by side.
            const QString ordered = select + QStringLiteral(" order by ") + key.join(QLatin1Char(','));
            std::unique_ptr<db::Statement> in;
            reading(table, [&] {
                in = std::make_unique<db::Statement>(in_, t, ordered);
                bindDistricts(*in);
                in->execute();
            });
            db::Statement co(m.database(), m.transaction(), ordered);
            bindDistricts(co);
            auto keyOf = [](const db::Statement& q) {
                std::vector<qint64> k;
                for (const QVariant& v : q.row())
                    k.push_back(v.isNull() ? std::numeric_limits<qint64>::min() : v.toLongLong());
                return k;
            };
            for (co.execute(); !co.eof(); co.next()) {
                const std::vector<qint64> k = keyOf(co);
                while (!in->eof() && keyOf(*in) < k)
                    reading(table, [&] { in->next(); });
                compared(co.row(), !in->eof() && keyOf(*in) == k);
            }
        } else {
            // The department's keys in its own database, then the common rows without one of them.
            QSet<QString> kept;
            reading(table, [&] {
                db::Statement in(in_, t, select);
                bindDistricts(in);
                for (in.execute(); !in.eof(); in.next())
                    kept.insert(keyText(in.row()));
            });
            db::Statement co(m.database(), m.transaction(), select);
            bindDistricts(co);
            for (co.execute(); !co.eof(); co.next())
                compared(co.row(), kept.contains(keyText(co.row())));
        }
        for (const std::vector<QVariant>& k : gone) {
            const qint64 before = m.tally().run.deleted;
            m.deleteByKey(table, k);
            previousCount += m.tally().run.deleted - before;
        }
    }
    tellPrevious();
    reading({}, [&] { t.commit(); });
}

void DepartmentSource::mergeInto(Merger& m)
{
    checkDeletionOrders(m);
    const bool everyTable = options_.synchronise || options_.days <= 0;
    walkTables(m, threshold());
    synchronise(m, everyTable);
    Counters& a = m.tally().archive;
    if (a.fkErrors == 0)
        return;
    // Rows refused for a foreign key may need rows older than the days taken:
    // everything once more, synchronised as the first pass chose.
    const qint64 refused = a.fkErrors;
    a.fkErrors = a.errors = a.critical = 0;
    log_(QString());
    log_(QStringLiteral("Необходимо повторное слияние базы с количеством дней для слияния=0. Автоматически запущено."));
    walkTables(m, 0);
    synchronise(m, everyTable);
    if (a.fkErrors < refused)
        m.tally().repaired += refused - a.fkErrors;
}

} // namespace fusion
