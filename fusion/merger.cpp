#include "fusion/merger.h"

#include "platform/db/statement.h"
#include "platform/exchange/codec.h"
#include "platform/settings/paths.h"
#include "platform/ui/messages.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <set>

namespace fusion {

namespace {

// Server status codes the merge tells apart.
constexpr long kDeadlock = 335544336L;
constexpr long kUpdateConflict = 335544451L;
constexpr long kLockConflict = 335544345L;
constexpr long kLockTimeout = 335544510L;
constexpr long kRandom = 335544382L; // a message of its own
constexpr long kForeignKey = 335544466L;
constexpr long kUniqueKey = 335544665L;
constexpr long kNoDup = 335544349L;
constexpr long kLost[] = {335544721L /* network error */, 335544722L, 335544726L /* read */, 335544727L /* write */,
                          335544741L /* lost connection */, 335544648L /* connection lost */,
                          335544528L /* shutdown */, 335544856L /* attachment shut down */,
                          335544324L /* invalid attachment */};

bool isConflict(const db::Error& e)
{
    const long c = e.gdsCode();
    // A row another writer erased and committed while this one waited for it
    // comes back as "cannot update erased record" in read-committed mode.
    return c == kDeadlock || c == kUpdateConflict || c == kLockConflict || c == kLockTimeout ||
           (c == kRandom && e.message().contains(QLatin1String("erased record")));
}

bool isLost(const db::Error& e)
{
    for (long c : kLost)
        if (e.gdsCode() == c)
            return true;
    return false;
}

bool isForeignKey(const db::Error& e)
{
    return e.gdsCode() == kForeignKey ||
           e.message().toUpper().contains(QLatin1String("VIOLATION OF FOREIGN KEY CONSTRAINT"));
}

bool isDuplicate(const db::Error& e) { return e.gdsCode() == kUniqueKey || e.gdsCode() == kNoDup; }

// Another writer holds a row the archive needs: the archive is merged again.
struct ConflictError {};
// The connection or the transaction is gone.
struct LostError {
    QString message;
};

QString quoted(const QString& identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }

QString mark(int i) { return QStringLiteral(":P%1").arg(i); }

// Records of one table whose stored rows are read in one exchange with the server.
constexpr int kAhead = 32;
// The most rows written, or deletion orders carried out, in one exchange.
constexpr int kBlockRows = 32;
// Statement texts above this many bytes are not sent (the server takes 64 KB).
constexpr int kBlockText = 60000;
// Names of the variables of the blocks that write several rows at once; a
// table with a column of such a name is written row by row.
const QString kVar = QStringLiteral("KXV");

// The largest power of two not above n.
int blockSize(int n)
{
    int b = 1;
    while (b * 2 <= n)
        b *= 2;
    return b;
}

const QString kInsertFailure = QStringLiteral("Ошибка при вставке данных:");
const QString kUpdateFailure = QStringLiteral("Ошибка при обновлении данных:");

bool isWholeNumber(exchange::ColumnKind k)
{
    return k == exchange::ColumnKind::SmallInt || k == exchange::ColumnKind::Integer || k == exchange::ColumnKind::BigInt;
}

const QString kStat = QStringLiteral("STAT");
const QString kKolchel = QStringLiteral("KOLCHEL");

// The stored row's address within the database: an update of a row read with
// it goes straight to the row, without looking its key up again. It stays the
// row's while the transaction that read it lasts.
const QString kDbKey = QStringLiteral("RDB$DB_KEY");

// "select <all columns and the row's address> from <table> where "; the
// address comes last.
QString selectStored(const QString& table)
{
    return QStringLiteral("select ") + quoted(table) + QStringLiteral(".*, ") + quoted(table) + QLatin1Char('.') + kDbKey +
           QStringLiteral(" from ") + quoted(table) + QStringLiteral(" where ");
}

// The result column of each of the table's columns in a selection (-1: absent).
std::vector<int> resultColumns(const exchange::TableInfo& info, const db::Statement& q)
{
    std::vector<int> out;
    out.reserve(info.columns.size());
    for (const exchange::ColumnInfo& c : info.columns)
        out.push_back(q.columnIndex(c.name));
    return out;
}

// The refusal of an archive one of whose deletions the common database
// failed: what was to be deleted, and the database's reason.
Refusal notCarriedOut(const QString& what, const db::Error& e)
{
    return Refusal(what + QStringLiteral(" не выполнено общей базой: ") + ui::failureText(e));
}

// Rethrows what must end the archive; other failures are the record's own.
void screen(const db::Error& e)
{
    if (isConflict(e))
        throw ConflictError{};
    if (isLost(e))
        throw LostError{e.message()};
}

} // namespace

int buildOf(const QString& version)
{
    const qsizetype colon = version.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return 0;
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const auto m = digits.match(version.mid(colon + 1));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int DistrictCodeFromName(const QString& fileName)
{
    const qsizetype us = fileName.indexOf(QLatin1Char('_'));
    if (us <= 0)
        return 0;
    qsizetype from = us;
    while (from > 0 && fileName.at(from - 1).isDigit())
        --from;
    return from == us ? 0 : fileName.mid(from, us - from).toInt();
}

void ensureJournal(db::Database& common)
{
    auto ddl = [&](const QString& sql) {
        db::inTransaction(common, db::ReadCommitted | db::RecVersion | db::Wait,
                          [&](db::Transaction& t) { db::Statement(common, t, sql).execute(); });
    };
    auto exists = [&](const QString& sql) {
        bool found = false;
        db::inTransaction(common, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement q(common, t, sql);
            q.executeSingle();
            found = !q.eof();
        });
        return found;
    };
    const QString key = QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = 'MERGE_JOURNAL_KEY'");
    if (!common.hasTable(QStringLiteral("MERGE_JOURNAL"))) {
        try {
            ddl(QStringLiteral("create table MERGE_JOURNAL (ID_RAION integer not null, EXPORTED timestamp not null, "
                               "CHECKSUM varchar(64), FILE_NAME varchar(255), RUN_DT timestamp)"));
        } catch (const db::Error&) {
            // Another run made it meanwhile.
            if (!common.hasTable(QStringLiteral("MERGE_JOURNAL")))
                throw;
        }
    }
    // An archive is one entry by its department, export time and checksum:
    // an older writer's archives of one day share their time (the day's
    // midnight). A journal keyed by the first two alone loses that key.
    // Another run may be changing the key at the same time: its change is
    // waited for.
    for (int attempt = 0;; ++attempt) {
        if (exists(key))
            return;
        try {
            if (exists(QStringLiteral("select 1 from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PK_MERGE_JOURNAL'")))
                ddl(QStringLiteral("alter table MERGE_JOURNAL drop constraint PK_MERGE_JOURNAL"));
            ddl(QStringLiteral("create unique index MERGE_JOURNAL_KEY on MERGE_JOURNAL (ID_RAION, EXPORTED, CHECKSUM)"));
            return;
        } catch (const db::Error&) {
            if (attempt == 50) {
                if (exists(key))
                    return;
                throw;
            }
            QThread::msleep(100);
        }
    }
}

// ---------------------------------------------------------------- per-table state

struct Merger::TableState {
    exchange::TableInfo info;
    const exchange::TableANDField* entry = nullptr;
    std::optional<exchange::OrderKey> orderKey;
    std::unique_ptr<db::Statement> lookup;
    std::vector<int> lookupColumns; // the look-up's result column of each table column
    int lookupDbKey = -1;           // and of the row's address
    std::unique_ptr<db::Statement> ahead; // the rows of kAhead keys at once
    std::unique_ptr<db::Statement> aheadRange; // the rows of a narrow run of keys
    // By the indexes of the columns written, in order.
    std::map<std::vector<int>, std::unique_ptr<db::Statement>> inserts;
    std::map<std::vector<int>, std::unique_ptr<db::Statement>> updates;
    // Column roles by column index, and the columns the rules need (-1: none).
    std::vector<char> isKey, unwritten; // unwritten: STAT and KOLCHEL
    std::vector<int> keyColumns;
    int ownerColumn = -1, orderDept = -1, orderUni = -1;
    // A record's values by column index (-1: not in the record), reused.
    std::vector<int> places;
    std::vector<int> signature;
    std::unique_ptr<db::Statement> countOrder, deleteOrder;
    std::unique_ptr<db::Statement> deleteKey; // by the primary key
    // Blocks of several rows' writes by the statement of one row and row count,
    // the columns of that statement's parameters, and the most rows that fit.
    std::map<std::pair<const db::Statement*, int>, std::unique_ptr<db::Statement>> blocks;
    std::map<const db::Statement*, QStringList> paramColumns;
    std::map<const db::Statement*, int> blockRows;
    std::map<int, std::unique_ptr<db::Statement>> deletionBlocks; // by order count
    bool blockable = true; // no column clashes with the blocks' variables
};

struct Merger::PendingWrite {
    TableState* table;
    db::Statement* single; // the one-row statement
    bool insert;
    std::vector<QVariant> params;
    const ExchangeItem* item;
};

struct Merger::PendingDeletion {
    TableState* table;
    int dept, uni;
};

struct Merger::Org {
    std::unique_ptr<db::Statement> objectWithInn, latest, older, deleteInn, savepoint, release, undo;
};

// The stored rows of the records about to be merged, by key: a record whose
// key was asked here needs no look-up of its own.
struct Merger::Ahead {
    QString table;
    std::set<std::vector<qint64>> asked;
    std::map<std::vector<qint64>, db::Row> rows;
    const db::Statement* source = nullptr; // gives the rows' column order
    std::vector<int> columns;              // the rows' column of each table column
    int dbKey = -1;                        // the rows' column of their address (-1: not read)
    void clear()
    {
        table.clear();
        asked.clear();
        rows.clear();
        source = nullptr;
        columns.clear();
        dbKey = -1;
    }
};

Merger::Merger(db::Database& common, Tally& tally, const LogSink& log)
    : writeRows(paths::isServerPath(common.params().path) ? kBlockRows : 1), db_(common), tally_(tally), log_(log),
      tx_(std::make_unique<db::Transaction>(common, db::ReadCommitted | db::RecVersion | db::Wait)),
      org_(std::make_unique<Org>()), ahead_(std::make_unique<Ahead>())
{
}

Merger::~Merger()
{
    reset();
}

void Merger::reset()
{
    writes_.clear();
    pendingDeletions_.clear();
    batching_ = false;
    ahead_->clear();
    tables_.clear();
    org_ = std::make_unique<Org>();
    if (tx_->active())
        tx_->forceEnd();
}

db::Statement& Merger::prepared(std::unique_ptr<db::Statement>& slot, const QString& sql)
{
    if (!slot)
        slot = std::make_unique<db::Statement>(db_, *tx_, sql);
    return *slot;
}

db::Statement& Merger::preparedRaw(std::unique_ptr<db::Statement>& slot, const QString& sql)
{
    if (!slot) {
        slot = std::make_unique<db::Statement>(db_, *tx_);
        slot->setSqlRaw(sql);
    }
    return *slot;
}

Merger::TableState& Merger::table(const QString& name)
{
    auto it = tables_.find(name);
    if (it != tables_.end())
        return *it->second;
    auto t = std::make_unique<TableState>();
    const exchange::TableInfo* known = nullptr;
    if (catalogue_)
        if (const auto k = catalogue_->find(name); k != catalogue_->end())
            known = &k->second;
    t->info = known ? *known : exchange::readTable(db_, *tx_, name);
    t->entry = exchange::mergeEntry(name);
    t->orderKey = exchange::deletionOrderKey(name);
    for (const exchange::ColumnInfo& c : t->info.columns)
        if (c.name.startsWith(kVar, Qt::CaseInsensitive))
            t->blockable = false;
    const size_t n = t->info.columns.size();
    t->isKey.assign(n, 0);
    t->unwritten.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const QString& c = t->info.columns[i].name;
        t->isKey[i] = t->info.key.contains(c);
        t->unwritten[i] = c == kStat || c == kKolchel;
    }
    for (const QString& k : t->info.key)
        t->keyColumns.push_back(t->info.indexOf(k));
    if (t->entry)
        t->ownerColumn = t->info.indexOf(t->entry->Field_raion);
    if (t->orderKey) {
        t->orderDept = t->info.indexOf(t->orderKey->deptColumn);
        t->orderUni = t->info.indexOf(t->orderKey->uniColumn);
    }
    t->places.assign(n, -1);
    return *tables_.emplace(name, std::move(t)).first->second;
}

const exchange::TableInfo& Merger::tableInfo(const QString& name)
{
    return table(name.trimmed().toUpper()).info;
}

void Merger::deleteByKey(const QString& name, const std::vector<QVariant>& key)
{
    TableState& t = table(name.trimmed().toUpper());
    if (!t.deleteKey) {
        QStringList where;
        for (int i = 0; i < t.info.key.size(); ++i)
            where << quoted(t.info.key[i]) + QStringLiteral(" = ") + mark(i);
        t.deleteKey = std::make_unique<db::Statement>(db_, *tx_,
                                                      QStringLiteral("delete from ") + quoted(t.info.name) +
                                                          QStringLiteral(" where ") + where.join(QStringLiteral(" and ")));
    }
    db::Statement& del = *t.deleteKey;
    for (size_t i = 0; i < key.size(); ++i)
        del.setParam(int(i), key[i]);
    try {
        del.execute();
        // A key whose row is already gone deletes nothing and counts nothing.
        if (del.rowsAffected() > 0) {
            tally_.add(&Counters::deleted);
            deletions_.add(t.info.name);
        }
    } catch (const db::Error& e) {
        // The row the department no longer has will not go: the archive is
        // refused whole. Merged without the deletion, the row would stay for
        // good, as the department never sends anything of it again.
        screen(e);
        log_(QStringLiteral("Ошибка при попытке удаления данных:") + e.message());
        log_(QStringLiteral("  Запрос на удаление:") + del.sql());
        QStringList keyText;
        for (size_t i = 0; i < key.size(); ++i)
            keyText << t.info.key[qsizetype(i)] + QLatin1Char('=') +
                           (key[i].isNull() ? QStringLiteral("null") : key[i].toString());
        throw notCarriedOut(QStringLiteral("удаление строки таблицы ") + t.info.name + QStringLiteral(" с ключом ") +
                                keyText.join(QStringLiteral(", ")) +
                                QStringLiteral(", которой нет в присланной базе,"),
                            e);
    }
}

void Merger::logFailure(const QString& what, const db::Error& e, const QString& sql, bool withSql)
{
    log_(what + e.message());
    if (withSql)
        log_(QStringLiteral("  Запрос:") + sql);
}

QSet<int> Merger::senderDistricts(int sender)
{
    std::multimap<int, int> children;
    db::Statement q(db_, *tx_, QStringLiteral("select COD, COD_PREDOK from DISP_RAION where COD_PREDOK is not null"));
    for (q.execute(); !q.eof(); q.next())
        children.emplace(q.value(1).toInt(), q.value(0).toInt());
    QSet<int> out{sender};
    QList<int> todo{sender};
    while (!todo.isEmpty()) {
        const int c = todo.takeLast();
        auto [a, b] = children.equal_range(c);
        for (auto it = a; it != b; ++it)
            if (!out.contains(it->second)) {
                out.insert(it->second);
                todo << it->second;
            }
    }
    return out;
}

bool Merger::versionAccepted(int sender, const QString& version)
{
    int required = 0;
    db::inTransaction(db_, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(db_, t, QStringLiteral("select VERSION from DISP_RAION where COD = :P0"));
        q.setParam(0, sender);
        q.execute();
        if (!q.eof())
            required = buildOf(q.value(0).toString());
    });
    return buildOf(version) >= required;
}

void Merger::insertJournal(const ArchiveInput& in)
{
    db::Statement q(db_, *tx_,
                    QStringLiteral("insert into MERGE_JOURNAL (ID_RAION, EXPORTED, CHECKSUM, FILE_NAME, RUN_DT) "
                                   "values (:P0, :P1, :P2, :P3, :P4)"));
    q.setParam(0, in.sender);
    q.setParam(1, in.exported);
    q.setParam(2, in.checksum);
    q.setParam(3, in.fileName.left(255));
    q.setParam(4, in.runStarted);
    q.execute();
}

void Merger::switchTable(const QString& name)
{
    if (name == currentTable_)
        return;
    writeTableTotals();
    currentTable_ = name;
    tally_.table = Counters();
    log_(name);
}

void Merger::beginStep(const QString& name)
{
    writeTableTotals();
    currentTable_ = name;
    stepShown_ = true;
    tally_.table = Counters();
}

void Merger::writeTableTotals()
{
    if (stepShown_) {
        stepShown_ = false;
        return;
    }
    if (currentTable_.isEmpty())
        return;
    const Counters& c = tally_.table;
    log_(QStringLiteral(" итого: обработано=%1, добавлено=%2, обновлено=%3").arg(c.processed).arg(c.inserted).arg(c.updated));
    log_(QStringLiteral(" итого ошибок по таблице: всего=%1, критических=%2").arg(c.errors).arg(c.critical));
}

// ---------------------------------------------------------------- one archive

namespace {

// A change set read from its file, parsed a few chunks ahead of the merge.
class ChangeSetSource : public ItemSource {
public:
    ChangeSetSource(const QString& path, PrefetchingChangeSetReader::Prepare prepare) : reader_(path, std::move(prepare)) {}
    QString version() override { return reader_.head().version; }
    bool hasVersion() override { return reader_.head().hasVersion; }
    QSet<int> districts(Merger& m) override { return m.senderDistricts(sender); }
    void mergeInto(Merger& m) override
    {
        m.mergeItems([this](ExchangeItem& item) { return reader_.next(item); });
    }
    int sender = 0;

private:
    PrefetchingChangeSetReader reader_;
};

// Types the values of plain records on the reading thread, by the columns
// of the tables known when the archive began; what does not decode is left
// as text, to be refused with its reason by the merge.
PrefetchingChangeSetReader::Prepare typing(std::shared_ptr<const std::map<QString, exchange::TableInfo>> catalogue)
{
    if (!catalogue)
        return {};
    return [catalogue](ExchangeItem& item) {
        const exchange::TableANDField* e = exchange::mergeEntry(item.table);
        if (!e || e->NameTable == exchange::kDeletionOrders)
            return;
        const auto t = catalogue->find(e->NameTable);
        if (t == catalogue->end())
            return;
        for (ItemField& f : item.fields) {
            if (f.isNull || f.typed)
                continue;
            if (const exchange::ColumnInfo* c = t->second.column(f.name))
                f.typed = exchange::decodeValue(f.text, *c);
        }
    };
}

} // namespace

ArchiveResult Merger::merge(const ArchiveInput& in)
{
    if (!catalogue_) {
        // Read once: the tables' states take their columns from it too, so
        // that the values typed ahead match the columns they are merged by.
        auto c = std::make_shared<std::map<QString, exchange::TableInfo>>();
        try {
            db::inTransaction(db_, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
                for (const exchange::TableANDField& e : exchange::mergeList())
                    c->emplace(e.NameTable, exchange::readTable(db_, t, e.NameTable));
            });
            catalogue_ = std::move(c);
        } catch (const db::Error&) {
            // Values are then typed as each record is merged.
        }
    }
    std::unique_ptr<ChangeSetSource> source;
    try {
        source = std::make_unique<ChangeSetSource>(in.xmlPath, typing(catalogue_));
        source->sender = in.sender;
    } catch (const MalformedChangeSet& e) {
        log_(QStringLiteral("Ошибка чтения файла: ") + e.why());
        tally_.add(&Counters::errors);
        return {Verdict::Refused, QStringLiteral(" Данные не добавлены(файл повреждён: ") + e.why() + QStringLiteral(").")};
    }
    return merge(in, *source);
}

ArchiveResult Merger::merge(const ArchiveInput& in, ItemSource& source)
{
    deletions_.clear();
    brought_.clear();
    deferred_.clear();
    writes_.clear();
    pendingDeletions_.clear();
    batching_ = false;
    ahead_->clear();
    currentTable_.clear();
    stepShown_ = false;
    tally_.table = Counters();
    sender_ = in.sender;
    exported_ = in.exported;
    const Tally before = tally_;
    auto undo = [&] {
        try {
            if (tx_->active())
                tx_->rollback();
        } catch (const db::Error&) {
            tx_->forceEnd();
        }
        tally_ = before;
        deletions_.clear();
    };
    try {
        if (source.hasVersion() && !versionAccepted(in.sender, source.version())) {
            log_(QStringLiteral(" Присланная база имеет более раннюю версию чем должна!"));
            return {Verdict::OldVersion, QStringLiteral(" Данные не добавлены(прислана старая версия).")};
        }
        tx_->start();
        try {
            insertJournal(in);
        } catch (const db::Error& e) {
            screen(e);
            if (!isDuplicate(e))
                throw;
            undo();
            return {Verdict::Repeat, QStringLiteral(" Данные не добавлены(архив уже был принят).")};
        }
        districts_ = source.districts(*this);
        if (awaitOthers)
            awaitOthers(districts_);
        source.mergeInto(*this);
        writeTableTotals();
        heldBefore_ = before;
        heldAfter_ = tally_;
        held_ = true;
        if (holdCommits)
            return {Verdict::Merged, {}};
        return settleHeld(commitHeld());
    } catch (const MalformedChangeSet& e) {
        undo();
        log_(QStringLiteral("Ошибка чтения файла: ") + e.why());
        tally_.add(&Counters::errors);
        return {Verdict::Refused, QStringLiteral(" Данные не добавлены(файл повреждён: ") + e.why() + QStringLiteral(").")};
    } catch (const Refusal& e) {
        undo();
        log_(QStringLiteral("Архив отклонён: ") + e.why());
        tally_.add(&Counters::errors);
        return {Verdict::Refused, QStringLiteral(" Данные не добавлены(") + e.why() + QStringLiteral(").")};
    } catch (const ConflictError&) {
        undo();
        return {Verdict::Conflict, {}};
    } catch (const LostError& e) {
        undo();
        reset();
        log_(QStringLiteral("Потеряно соединение с общей базой: ") + e.message);
        tally_.add(&Counters::critical);
        tally_.add(&Counters::errors);
        return {Verdict::Transient, QStringLiteral(" Данные не добавлены(потеряно соединение с общей базой).")};
    } catch (const db::Error& e) {
        undo();
        if (isConflict(e))
            return {Verdict::Conflict, {}};
        if (isLost(e))
            reset();
        log_(QStringLiteral("Ошибка: ") + e.message());
        tally_.add(&Counters::critical);
        tally_.add(&Counters::errors);
        return {Verdict::Transient, QStringLiteral(" Данные не добавлены(") + e.message() + QStringLiteral(").")};
    }
}

std::optional<db::Error> Merger::commitHeld()
{
    try {
        tx_->commit();
        return std::nullopt;
    } catch (const db::Error& e) {
        return e;
    }
}

ArchiveResult Merger::settleHeld(const std::optional<db::Error>& failure)
{
    held_ = false;
    if (!failure) {
        log_(QStringLiteral("Commit: OK"));
        return {Verdict::Merged, {}};
    }
    try {
        if (tx_->active())
            tx_->rollback();
    } catch (const db::Error&) {
        tx_->forceEnd();
    }
    // Other archives may have been merged since: only the run's counts are
    // this archive's to take back, and to charge the failure to (the
    // archive's own are no longer written once it has failed).
    tally_.run.takeBack(heldBefore_.run, heldAfter_.run);
    tally_.repaired -= heldAfter_.repaired - heldBefore_.repaired;
    tally_.run.critical += 1;
    tally_.run.errors += 1;
    deletions_.clear();
    if (isLost(*failure))
        reset();
    log_(QStringLiteral("Ошибка транзакции:") + failure->message());
    return {Verdict::Transient, QStringLiteral(" Данные не добавлены(ошибка фиксации транзакции).")};
}

void Merger::mergeItems(const std::function<bool(ExchangeItem&)>& next)
{
    // Records of one table go in groups whose stored rows are read at once.
    // The group's places are kept: a record taken into one gives back what
    // the place held, and next takes that in exchange for the next record.
    std::vector<ExchangeItem> group;
    size_t grouped = 0;
    std::vector<std::vector<qint64>> groupKeys;
    auto mergeGroup = [&] {
        flushDeletions();
        if (grouped > 1)
            readAhead(group.front().table, groupKeys);
        // The group's keys differ, and their rows were read before any
        // write: the writes go together once every record is weighed.
        batching_ = true;
        for (size_t i = 0; i < grouped; ++i) {
            mergeItem(group[i], false);
            if (onRecord)
                onRecord();
        }
        batching_ = false;
        flushWrites();
        grouped = 0;
        groupKeys.clear();
        ahead_->clear();
    };
    ExchangeItem item;
    while (next(item)) {
        const std::optional<std::vector<qint64>> key = aheadKey(item);
        if (grouped > 0 &&
            (!key || group.front().table != item.table || int(grouped) == kAhead ||
             std::find(groupKeys.begin(), groupKeys.end(), *key) != groupKeys.end()))
            mergeGroup();
        if (key) {
            groupKeys.push_back(*key);
            if (grouped == group.size())
                group.emplace_back();
            std::swap(group[grouped++], item);
            continue;
        }
        mergeItem(item, false);
        if (onRecord)
            onRecord();
    }
    mergeGroup();
    flushDeletions();
    // Rows refused for a foreign key get one more try, now that the whole
    // file is in, and what other archives of the run reference is committed.
    if (!deferred_.empty() && awaitOthers)
        awaitOthers({});
    std::vector<ExchangeItem> again;
    again.swap(deferred_);
    for (ExchangeItem& it : again) {
        const qint64 fk = tally_.run.fkErrors;
        mergeItem(it, true);
        if (tally_.run.fkErrors == fk)
            ++tally_.repaired;
    }
}

std::optional<std::vector<qint64>> Merger::aheadKey(const ExchangeItem& item)
{
    // Plain records of tables keyed by whole numbers; the rest look their row up alone.
    const exchange::TableANDField* e = exchange::mergeEntry(item.table);
    if (!e || e->NameTable == exchange::kDeletionOrders || e->NameTable == QLatin1String("OB_ORGANIZ"))
        return std::nullopt;
    const TableState& t = table(e->NameTable);
    if (t.info.key.isEmpty())
        return std::nullopt;
    std::vector<qint64> key;
    for (const QString& k : t.info.key) {
        const exchange::ColumnInfo* c = t.info.column(k);
        const ItemField* f = item.field(k);
        if (!c || !isWholeNumber(c->kind) || !f || f->isNull)
            return std::nullopt;
        const auto v = f->typed ? f->typed : exchange::decodeValue(f->text, *c);
        if (!v || v->isNull())
            return std::nullopt;
        key.push_back(v->toLongLong());
    }
    return key;
}

void Merger::readAhead(const QString& tableName, const std::vector<std::vector<qint64>>& keys)
{
    ahead_->clear();
    TableState& t = table(exchange::mergeEntry(tableName)->NameTable);
    if (storedRows) {
        std::map<std::vector<qint64>, db::Row> rows;
        if (const db::Statement* shape = storedRows(t.info.name, keys, rows)) {
            ahead_->asked.insert(keys.begin(), keys.end());
            ahead_->rows = std::move(rows);
            ahead_->table = t.info.name;
            ahead_->source = shape;
            ahead_->columns = resultColumns(t.info, *shape);
            return;
        }
    }
    const int width = int(t.info.key.size());
    // Keys that differ in their last column alone, and lie close together,
    // are read as one range of the primary key; the rest key by key.
    bool lead = true;
    qint64 low = keys.front().back(), high = low;
    for (const std::vector<qint64>& k : keys) {
        lead = lead && std::equal(k.begin(), k.end() - 1, keys.front().begin());
        low = std::min(low, k.back());
        high = std::max(high, k.back());
    }
    if (lead && high - low < 2 * kAhead) {
        if (!t.aheadRange) {
            QStringList all;
            for (int i = 0; i + 1 < width; ++i)
                all << quoted(t.info.key[i]) + QStringLiteral(" = ") + mark(i);
            all << quoted(t.info.key.last()) + QStringLiteral(" between ") + mark(width - 1) + QStringLiteral(" and ") +
                       mark(width);
            t.aheadRange = std::make_unique<db::Statement>(db_, *tx_,
                                                           selectStored(t.info.name) + all.join(QStringLiteral(" and ")));
        }
        db::Statement& q = *t.aheadRange;
        for (int i = 0; i + 1 < width; ++i)
            q.setParam(i, keys.front()[size_t(i)]);
        q.setParam(width - 1, low);
        q.setParam(width, high);
        ahead_->asked.insert(keys.begin(), keys.end());
        readAheadRows(t, q);
        return;
    }
    if (!t.ahead) {
        QStringList any;
        for (int r = 0; r < kAhead; ++r) {
            QStringList all;
            for (int i = 0; i < width; ++i)
                all << quoted(t.info.key[i]) + QStringLiteral(" = ") + mark(r * width + i);
            any << QLatin1Char('(') + all.join(QStringLiteral(" and ")) + QLatin1Char(')');
        }
        t.ahead = std::make_unique<db::Statement>(db_, *tx_, selectStored(t.info.name) + any.join(QStringLiteral(" or ")));
    }
    db::Statement& q = *t.ahead;
    for (int r = 0; r < kAhead; ++r) {
        // Fewer records than places: the last key stands again.
        const std::vector<qint64>& key = keys[std::min(size_t(r), keys.size() - 1)];
        for (int i = 0; i < width; ++i)
            q.setParam(r * width + i, key[size_t(i)]);
        ahead_->asked.insert(key);
    }
    readAheadRows(t, q);
}

void Merger::readAheadRows(TableState& t, db::Statement& q)
{
    std::vector<int> keyColumns;
    try {
        q.execute();
        for (const QString& k : t.info.key)
            keyColumns.push_back(q.columnIndex(k));
        for (; !q.eof(); q.next()) {
            std::vector<qint64> key;
            for (int c : keyColumns)
                key.push_back(q.value(c).toLongLong());
            if (ahead_->asked.count(key)) // a range may hold rows no record asked for
                ahead_->rows.emplace(std::move(key), q.row());
        }
        q.close();
        ahead_->table = t.info.name;
        ahead_->source = &q;
        ahead_->columns = resultColumns(t.info, q);
        ahead_->dbKey = int(q.columns().size()) - 1;
    } catch (const db::Error& e) {
        screen(e);
        ahead_->clear(); // each record looks its row up, and tells its own failure
    }
}

void Merger::mergeItem(ExchangeItem& item, bool lastTry)
{
    const exchange::TableANDField* e = exchange::mergeEntry(item.table);
    if (!e)
        throw Refusal(QStringLiteral("таблица ") + item.table + QStringLiteral(" не принимается"));
    if (e->NameTable == exchange::kDeletionOrders) {
        switchTable(e->NameTable);
        applyDeletion(item);
        return;
    }
    flushDeletions();
    switchTable(e->NameTable);
    TableState& t = table(e->NameTable);
    if (t.info.key.isEmpty()) {
        log_(QStringLiteral("Ошибка: не найден первичный ключ в таблице ") + e->NameTable);
        return;
    }
    mergeRecord(t, item, lastTry);
}

void Merger::mergeRecord(TableState& t, const ExchangeItem& item, bool lastTry)
{
    const QString& name = t.info.name;
    // The record's values by column, typed; columns this database lacks stay behind.
    struct Value {
        const exchange::ColumnInfo* column;
        int index; // the column's
        QVariant value;
    };
    std::vector<Value> values;
    values.reserve(item.fields.size() + 1);
    // Where each column's value stands in values; put back to -1 on leaving.
    std::vector<int>& places = t.places;
    struct Clear {
        std::vector<int>& places;
        const std::vector<Value>& values;
        ~Clear()
        {
            for (const Value& v : values)
                places[size_t(v.index)] = -1;
        }
    } clear{places, values};
    for (const ItemField& f : item.fields) {
        const int i = t.info.indexOf(f.name);
        if (i < 0)
            continue;
        const exchange::ColumnInfo* c = &t.info.columns[size_t(i)];
        QVariant v;
        if (f.typed) {
            v = *f.typed;
        } else if (!f.isNull) {
            auto d = exchange::decodeValue(f.text, *c);
            if (!d)
                throw Refusal(QStringLiteral("неверное значение ") + name + QLatin1Char('.') + c->name + QStringLiteral(": ") +
                              f.text.left(40));
            v = std::move(*d);
        }
        if (places[size_t(i)] >= 0) {
            values[size_t(places[size_t(i)])].value = std::move(v); // the last of a repeated column holds
            continue;
        }
        places[size_t(i)] = int(values.size());
        values.push_back({c, i, std::move(v)});
    }
    auto at = [&](int column) -> Value* {
        return column < 0 || places[size_t(column)] < 0 ? nullptr : &values[size_t(places[size_t(column)])];
    };
    auto find = [&](const QString& col) -> Value* { return at(t.info.indexOf(col)); };
    if (name == QLatin1String("DISP_RAION")) {
        const int c = t.info.indexOf(QStringLiteral("SEND_DATE"));
        if (c >= 0) {
            if (Value* v = at(c)) {
                v->value = QDate::currentDate();
            } else {
                places[size_t(c)] = int(values.size());
                values.push_back({&t.info.columns[size_t(c)], c, QDate::currentDate()});
            }
        }
    }
    // The row must be one of the sender's departments.
    const Value* owner = at(t.ownerColumn);
    if (!owner || owner->value.isNull() || !districts_.contains(owner->value.toInt()))
        throw Refusal(QStringLiteral("строка таблицы ") + name + QStringLiteral(" не принадлежит отправителю (") +
                      t.entry->Field_raion + QLatin1Char('=') + (owner ? owner->value.toString() : QString()) +
                      QLatin1Char(')'));
    std::vector<const Value*> key;
    key.reserve(t.keyColumns.size());
    for (size_t k = 0; k < t.keyColumns.size(); ++k) {
        const Value* v = at(t.keyColumns[k]);
        if (!v || v->value.isNull())
            throw Refusal(QStringLiteral("нет ключа ") + t.info.key[qsizetype(k)] + QStringLiteral(" в строке таблицы ") + name);
        key.push_back(v);
    }
    if (t.orderKey) {
        const Value* d = at(t.orderDept);
        const Value* u = at(t.orderUni);
        bool okDept = false, okUni = false;
        const qint64 dept = d ? d->value.toLongLong(&okDept) : 0;
        const qint64 uni = u ? u->value.toLongLong(&okUni) : 0;
        if (okDept && okUni)
            brought_.emplace(name, dept, uni);
    }

    // Runs the record's write now, or keeps it for the group's blocks.
    auto write = [&](db::Statement& st, bool insert, std::vector<QVariant>&& params) {
        if (batching_ && t.blockable) {
            writes_.push_back({&t, &st, insert, std::move(params), &item});
            return true;
        }
        for (size_t i = 0; i < params.size(); ++i)
            st.setParam(int(i), params[i]);
        const bool ok = writeRow(st, insert ? kInsertFailure : kUpdateFailure, item, lastTry);
        if (ok)
            tally_.add(insert ? &Counters::inserted : &Counters::updated);
        return ok;
    };

    // Organisations are one register for the whole directorate: the newest
    // card of an INN replaces every older one, and only INNs of known objects count.
    bool orgRule = false;
    // Cards of other departments the rule deletes: department and number.
    std::vector<std::pair<QVariant, QVariant>> foreignCards;
    if (name == QLatin1String("OB_ORGANIZ")) {
        tally_.add(&Counters::processed);
        const Value* date = find(QStringLiteral("DATE_INPUT_ABOUT_SOST"));
        // The rule trusts the card's date: one after the archive was written
        // is forged, and would take every department's card of the INN.
        if (date && !date->value.isNull() && exported_.isValid() &&
            date->value.toDate() > exported_.addSecs(kFutureTolerance).date())
            throw Refusal(QStringLiteral("запись таблицы ") + name + QStringLiteral(" с ключом ") + keyOf(item) +
                          QStringLiteral(" датирована ") + date->value.toDate().toString(QStringLiteral("dd.MM.yyyy")) +
                          QStringLiteral(" (DATE_INPUT_ABOUT_SOST), позже выгрузки архива ") +
                          exported_.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        const Value* inn = find(QStringLiteral("INN"));
        if (!inn || inn->value.isNull())
            return;
        // The register is the whole directorate's: every other archive's cards and objects count.
        if (awaitOthers)
            awaitOthers({});
        // The failing query's own message and text go to the log.
        QString failure = QStringLiteral("Ошибка при запросе к таблице объектов:");
        const db::Statement* current = nullptr;
        try {
            db::Statement& obj = prepared(org_->objectWithInn, QStringLiteral("select first 1 1 from OBJCT where INN = :P0"));
            current = &obj;
            obj.setParam(0, inn->value);
            obj.executeSingle();
            const bool known = !obj.eof();
            if (!known)
                return;
            if (date && !date->value.isNull()) {
                failure = QStringLiteral("Ошибка при запросе к таблице организация:");
                db::Statement& latest = prepared(
                    org_->latest, QStringLiteral("select max(DATE_INPUT_ABOUT_SOST) from OB_ORGANIZ where INN = :P0"));
                current = &latest;
                latest.setParam(0, inn->value);
                latest.executeSingle();
                const QDate stored = latest.value(0).toDate();
                if (stored.isValid() && stored >= date->value.toDate())
                    return;
                preparedRaw(org_->savepoint, QStringLiteral("SAVEPOINT ORG_RULE")).execute();
                orgRule = true;
                // Only the older cards go: a newer one another run committed
                // since the look above stays, and is seen by the look after.
                // Those of other departments are named.
                static const QString olderCards =
                    QStringLiteral(" from OB_ORGANIZ where INN = :P0 and (DATE_INPUT_ABOUT_SOST is null "
                                   "or DATE_INPUT_ABOUT_SOST < :P1)");
                auto bound = [&](db::Statement& q) -> db::Statement& {
                    current = &q;
                    q.setParam(0, inn->value);
                    q.setParam(1, date->value);
                    return q;
                };
                db::Statement& older = bound(prepared(org_->older, QStringLiteral("select ID_RAION, COD") + olderCards));
                for (older.execute(); !older.eof(); older.next())
                    if (older.value(0).isNull() || !districts_.contains(older.value(0).toInt()))
                        foreignCards.emplace_back(older.value(0), older.value(1));
                older.close();
                db::Statement& drop = bound(prepared(org_->deleteInn, QStringLiteral("delete") + olderCards));
                try {
                    drop.execute();
                } catch (const db::Error& e) {
                    // The older cards will not go: the archive is refused whole.
                    // Merged without its newer card, it would lose the card for
                    // good, as the department never sends it again.
                    screen(e);
                    logFailure(QStringLiteral("Ошибка при попытке удаления данных:"), e, drop.sql());
                    throw notCarriedOut(QStringLiteral("удаление более старых карточек таблицы ") + name +
                                            QStringLiteral(" с ИНН ") + inn->value.toString() +
                                            QStringLiteral(", заменяемых записью с ключом ") + keyOf(item) +
                                            QLatin1Char(','),
                                        e);
                }
                current = &latest;
                latest.setParam(0, inn->value);
                latest.executeSingle();
                const QDate now = latest.value(0).toDate();
                if (now.isValid() && now >= date->value.toDate()) {
                    preparedRaw(org_->undo, QStringLiteral("ROLLBACK TO SAVEPOINT ORG_RULE")).execute();
                    return;
                }
            }
        } catch (const db::Error& e) {
            screen(e);
            logFailure(failure, e, current ? current->sql() : QString());
            tally_.add(&Counters::errors);
            if (orgRule)
                preparedRaw(org_->undo, QStringLiteral("ROLLBACK TO SAVEPOINT ORG_RULE")).execute();
            return;
        }
    }
    auto endOrgRule = [&](bool ok) {
        if (!orgRule)
            return;
        if (!ok) {
            preparedRaw(org_->undo, QStringLiteral("ROLLBACK TO SAVEPOINT ORG_RULE")).execute();
            return;
        }
        preparedRaw(org_->release, QStringLiteral("RELEASE SAVEPOINT ORG_RULE ONLY")).execute();
        // Another department's card gone is told: the directorate sees whose.
        const QString inn = find(QStringLiteral("INN"))->value.toString();
        for (const auto& [dept, cod] : foreignCards) {
            log_(QStringLiteral(" Удалена карточка организации подразделения ") + dept.toString() + QStringLiteral(" (COD=") +
                 cod.toString() + QStringLiteral(", ИНН ") + inn + QStringLiteral(") более новой карточкой из архива"));
            tally_.add(&Counters::deleted);
            tally_.add(&Counters::foreignCards);
        }
    };

    // Look the row up by its key, unless it was read ahead with its group.
    const db::Row* stored = nullptr;
    const std::vector<int>* resultAt = nullptr; // the stored row's column of each table column
    int dbKeyAt = -1;                           // and of its address (-1: not read)
    bool readAheadRow = false;
    if (ahead_->table == name) {
        std::vector<qint64> k;
        for (const Value* v : key)
            k.push_back(v->value.toLongLong());
        if (ahead_->asked.count(k)) {
            readAheadRow = true;
            resultAt = &ahead_->columns;
            dbKeyAt = ahead_->dbKey;
            const auto it = ahead_->rows.find(k);
            stored = it == ahead_->rows.end() ? nullptr : &it->second;
        }
    }
    if (!readAheadRow) {
        if (!t.lookup) {
            QStringList where;
            for (int i = 0; i < t.info.key.size(); ++i)
                where << quoted(t.info.key[i]) + QStringLiteral(" = ") + mark(i);
            t.lookup = std::make_unique<db::Statement>(db_, *tx_, selectStored(name) + where.join(QStringLiteral(" and ")));
        }
        db::Statement& lookup = *t.lookup;
        for (size_t i = 0; i < key.size(); ++i)
            lookup.setParam(int(i), key[i]->value);
        try {
            lookup.executeSingle();
        } catch (const db::Error& e) {
            screen(e);
            logFailure(QStringLiteral("Ошибка при попытке узнать есть запись в таблице или нет:"), e, lookup.sql());
            tally_.add(&Counters::errors);
            endOrgRule(false);
            return;
        }
        stored = lookup.eof() ? nullptr : &lookup.row();
        if (t.lookupColumns.empty()) {
            t.lookupColumns = resultColumns(t.info, lookup);
            t.lookupDbKey = int(lookup.columns().size()) - 1;
        }
        resultAt = &t.lookupColumns;
        dbKeyAt = t.lookupDbKey;
    }
    if (name != QLatin1String("OB_ORGANIZ"))
        tally_.add(&Counters::processed);
    const bool found = stored != nullptr;
    bool ok = true;
    if (found) {
        // Only the columns whose values differ are written: the others keep
        // what is stored, and their indexes are left alone.
        std::vector<const Value*> changed;
        bool differs = false;
        static const QVariant none;
        for (const Value& v : values) {
            if (t.unwritten[size_t(v.index)])
                continue;
            const int idx = (*resultAt)[size_t(v.index)];
            if (exchange::sameValue(idx < 0 ? none : (*stored)[size_t(idx)], v.value, *v.column))
                continue;
            differs = true;
            if (!t.isKey[size_t(v.index)])
                changed.push_back(&v);
        }
        // The row by its address when it was read with it, else by its key.
        QVariant address;
        if (dbKeyAt >= 0 && size_t(dbKeyAt) < stored->size())
            address = (*stored)[size_t(dbKeyAt)];
        const bool byAddress = address.typeId() == QMetaType::QByteArray && !address.toByteArray().isEmpty();
        if (differs && !changed.empty()) {
            t.signature.clear();
            for (const Value* v : changed)
                t.signature.push_back(v->index);
            if (byAddress)
                t.signature.push_back(-1);
            std::unique_ptr<db::Statement>& slot = t.updates[t.signature];
            if (!slot) {
                QStringList set, where;
                int i = 0;
                for (const Value* v : changed)
                    set << quoted(v->column->name) + QStringLiteral(" = ") + mark(i++);
                if (byAddress)
                    where << kDbKey + QStringLiteral(" = ") + mark(i++);
                else
                    for (const QString& k : t.info.key)
                        where << quoted(k) + QStringLiteral(" = ") + mark(i++);
                slot = std::make_unique<db::Statement>(db_, *tx_,
                                                       QStringLiteral("update ") + quoted(name) + QStringLiteral(" set ") +
                                                           set.join(QStringLiteral(", ")) + QStringLiteral(" where ") +
                                                           where.join(QStringLiteral(" and ")));
                QStringList& columns = t.paramColumns[slot.get()];
                for (const Value* v : changed)
                    columns << v->column->name;
                if (byAddress)
                    columns << kDbKey;
                else
                    columns << t.info.key;
            }
            std::vector<QVariant> params;
            params.reserve(changed.size() + key.size());
            for (const Value* v : changed)
                params.push_back(v->value);
            if (byAddress)
                params.push_back(std::move(address));
            else
                for (const Value* k : key)
                    params.push_back(k->value);
            ok = write(*slot, false, std::move(params));
        }
    } else {
        std::vector<const Value*> fields;
        fields.reserve(values.size());
        t.signature.clear();
        for (const Value& v : values)
            if (!t.unwritten[size_t(v.index)]) {
                fields.push_back(&v);
                t.signature.push_back(v.index);
            }
        std::unique_ptr<db::Statement>& slot = t.inserts[t.signature];
        if (!slot) {
            QStringList cols, marks;
            for (size_t i = 0; i < fields.size(); ++i) {
                cols << quoted(fields[i]->column->name);
                marks << mark(int(i));
            }
            slot = std::make_unique<db::Statement>(db_, *tx_,
                                                   QStringLiteral("insert into ") + quoted(name) + QStringLiteral(" (") +
                                                       cols.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                                       marks.join(QLatin1Char(',')) + QLatin1Char(')'));
            QStringList& columns = t.paramColumns[slot.get()];
            for (const Value* f : fields)
                columns << f->column->name;
        }
        std::vector<QVariant> params;
        params.reserve(fields.size());
        for (const Value* f : fields)
            params.push_back(f->value);
        ok = write(*slot, true, std::move(params));
    }
    endOrgRule(ok);
}

QString Merger::keyOf(const ExchangeItem& item)
{
    const exchange::TableANDField* e = exchange::mergeEntry(item.table);
    if (!e)
        return {};
    QStringList parts;
    for (const QString& k : table(e->NameTable).info.key) {
        const ItemField* f = item.field(k);
        parts << k + QLatin1Char('=') +
                     (!f || f->isNull ? QStringLiteral("null") : f->typed ? f->typed->toString() : f->text);
    }
    return parts.join(QStringLiteral(", "));
}

bool Merger::writeRow(db::Statement& st, const QString& what, const ExchangeItem& item, bool lastTry)
{
    // False when the write failed: logged and counted, or put aside for the
    // retry of foreign-key refusals.
    try {
        st.execute();
        return true;
    } catch (const db::Error& e) {
        screen(e);
        const bool fk = isForeignKey(e);
        if (fk && !lastTry) {
            deferred_.push_back(item);
            return false;
        }
        logFailure(what, e, st.sql(), !fk);
        // A record the common database will not take refuses its archive:
        // merged without it, the archive could never be merged whole again.
        if (!fk)
            throw Refusal(QStringLiteral("запись таблицы ") + item.table + QStringLiteral(" с ключом ") + keyOf(item) +
                          QStringLiteral(" не принята общей базой: ") + ui::failureText(e));
        tally_.add(&Counters::errors);
        if (fk)
            tally_.add(&Counters::fkErrors);
        return false;
    }
}

namespace {

// The variable of a block's row r standing for the one-row statement's parameter i.
QString blockVar(int r, int i) { return kVar + QString::number(r) + QLatin1Char('_') + QString::number(i); }
// That variable within a statement of the block: with its colon, its name quoted
// (a bare colon and name would be read as a parameter of the block's text).
QString blockRef(int r, int i) { return QStringLiteral(":\"") + blockVar(r, i) + QLatin1Char('"'); }

// "execute block (<declarations>) <returns> as <declare> begin <body> end", the
// declarations typed as the given columns of the table, their values parameters.
QString blockText(const QString& table, const QStringList& columns, int rows, const QString& returns,
                  const QString& declare, const std::function<QString(int)>& body)
{
    QStringList decl;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < columns.size(); ++i)
            decl << blockVar(r, i) +
                        (columns[i] == kDbKey ? QStringLiteral(" char(8) character set octets")
                                              : QStringLiteral(" type of column ") + quoted(table) + QLatin1Char('.') +
                                                    quoted(columns[i])) +
                        QStringLiteral(" = ") + mark(r * int(columns.size()) + i);
    QString text = QStringLiteral("execute block (") + decl.join(QStringLiteral(", ")) + QStringLiteral(") ") + returns +
                   QStringLiteral(" as ") + declare + QStringLiteral(" begin\n");
    for (int r = 0; r < rows; ++r)
        text += body(r);
    return text + QStringLiteral("end");
}

} // namespace

void Merger::flushWrites()
{
    std::vector<PendingWrite> writes;
    writes.swap(writes_);
    auto alone = [&](const PendingWrite& w) {
        for (size_t i = 0; i < w.params.size(); ++i)
            w.single->setParam(int(i), w.params[i]);
        if (writeRow(*w.single, w.insert ? kInsertFailure : kUpdateFailure, *w.item, false))
            tally_.add(w.insert ? &Counters::inserted : &Counters::updated);
    };
    // The block of n rows of a one-row statement, or null when it does not fit
    // (the most rows of that statement are lowered then).
    auto blockOf = [&](const PendingWrite& w, int n) -> db::Statement* {
        TableState& t = *w.table;
        std::unique_ptr<db::Statement>& slot = t.blocks[{w.single, n}];
        if (slot)
            return slot.get();
        static const QRegularExpression param(QStringLiteral(":P(\\d+)\\b"));
        const QString one = w.single->sql();
        const QString text = blockText(t.info.name, t.paramColumns[w.single], n, {}, {}, [&](int r) {
            QString s = one;
            s.replace(param, QStringLiteral(":\"") + kVar + QString::number(r) + QStringLiteral("_\\1\""));
            return s + QStringLiteral(";\n");
        });
        try {
            if (text.toUtf8().size() > kBlockText)
                throw db::Error(QString());
            slot = std::make_unique<db::Statement>(db_, *tx_, text);
            slot->prepare();
            return slot.get();
        } catch (const db::Error& e) {
            screen(e);
            slot.reset();
            t.blockRows[w.single] = n / 2;
            return nullptr;
        }
    };
    for (size_t i = 0; i < writes.size();) {
        // A run of one statement goes in blocks of powers of two rows.
        size_t end = i + 1;
        while (end < writes.size() && writes[end].single == writes[i].single)
            ++end;
        while (i < end) {
            const auto limit =
                writes[i].table->blockRows.try_emplace(writes[i].single, std::clamp(writeRows, 1, kBlockRows)).first->second;
            const int n = blockSize(std::min(int(end - i), limit));
            if (n == 1) {
                alone(writes[i++]);
                continue;
            }
            db::Statement* block = blockOf(writes[i], n);
            if (!block)
                continue;
            int p = 0;
            for (int r = 0; r < n; ++r)
                for (const QVariant& v : writes[i + size_t(r)].params)
                    block->setParam(p++, v);
            try {
                block->execute();
                for (int r = 0; r < n; ++r)
                    tally_.add(writes[i + size_t(r)].insert ? &Counters::inserted : &Counters::updated);
            } catch (const db::Error& e) {
                // Nothing of the block stays: each row again alone, to name the failing one.
                screen(e);
                for (int r = 0; r < n; ++r)
                    alone(writes[i + size_t(r)]);
            }
            i += size_t(n);
        }
    }
}

void Merger::applyDeletion(const ExchangeItem& item)
{
    auto need = [&](const char* field) {
        const ItemField* f = item.field(QString::fromLatin1(field));
        const QString text = !f || f->isNull ? QString() : (f->typed ? f->typed->toString() : f->text).trimmed();
        if (text.isEmpty())
            throw Refusal(QStringLiteral("в распоряжении об удалении нет поля ") + QString::fromLatin1(field));
        return text;
    };
    const QString target = need("TABLE_NAME").toUpper();
    bool okDept = false, okUni = false;
    const int dept = need("PK_ID_RAION").toInt(&okDept);
    const int uni = need("PK_UNI").toInt(&okUni);
    if (!okDept || !okUni)
        throw Refusal(QStringLiteral("неверный ключ в распоряжении об удалении из таблицы ") + target);
    if (!exchange::mergeEntry(target) || target == exchange::kDeletionOrders)
        throw Refusal(QStringLiteral("распоряжение об удалении из таблицы ") + target + QStringLiteral(" не принимается"));
    if (!districts_.contains(dept))
        throw Refusal(QStringLiteral("распоряжение об удалении строки другого подразделения (") + QString::number(dept) +
                      QLatin1Char(')'));
    const auto key = exchange::deletionOrderKey(target);
    // The inspectors, settlements and departments are never deleted through
    // the exchange: no department writes such an order.
    if (!key)
        throw Refusal(QStringLiteral("распоряжение об удалении строки таблицы ") + target +
                      QStringLiteral(" подделано: строки этой таблицы через обмен не удаляются"));
    tally_.add(&Counters::processed);
    if (brought_.count({target, dept, uni}))
        return; // the same archive brought that row: the order is older than the row
    TableState& t = table(target);
    if (!t.info.exists())
        return;
    if (!pendingDeletions_.empty() &&
        (pendingDeletions_.front().table != &t || int(pendingDeletions_.size()) == kBlockRows))
        flushDeletions();
    if (t.blockable)
        pendingDeletions_.push_back({&t, dept, uni});
    else
        deleteAlone(t, dept, uni);
}

void Merger::flushDeletions()
{
    std::vector<PendingDeletion> orders;
    orders.swap(pendingDeletions_);
    for (size_t i = 0; i < orders.size();) {
        TableState& t = *orders[i].table;
        const int n = blockSize(int(orders.size() - i));
        std::unique_ptr<db::Statement>& slot = t.deletionBlocks[n];
        if (!slot) {
            // Each order counts the rows of its key and deletes the one row
            // there is; the result tells which orders deleted. Where the
            // order's key is the primary key there is at most one row: it is
            // deleted straight away, and the count of deleted rows tells.
            const QString where = QStringLiteral(" where ") + quoted(t.orderKey->deptColumn) + QStringLiteral(" = %1 and ") +
                                  quoted(t.orderKey->uniColumn) + QStringLiteral(" = %2");
            const QString count = kVar + QStringLiteral("_N"), done = kVar + QStringLiteral("_DONE");
            const bool unique = t.info.key.size() == 2 && t.info.key.contains(t.orderKey->deptColumn) &&
                                t.info.key.contains(t.orderKey->uniColumn);
            slot = std::make_unique<db::Statement>(
                db_, *tx_,
                blockText(t.info.name, {t.orderKey->deptColumn, t.orderKey->uniColumn}, n,
                          QStringLiteral("returns (") + done + QStringLiteral(" varchar(%1))").arg(kBlockRows),
                          QStringLiteral("declare variable ") + count + QStringLiteral(" bigint;"), [&](int r) {
                              const QString w = where.arg(blockRef(r, 0), blockRef(r, 1));
                              const QString del = unique ? QStringLiteral("delete from ") + quoted(t.info.name) + w +
                                                               QStringLiteral(";\n") + count + QStringLiteral(" = row_count;\n")
                                                         : count + QStringLiteral(" = (select count(*) from ") +
                                                               quoted(t.info.name) + w + QStringLiteral(");\nif (") + count +
                                                               QStringLiteral(" = 1) then delete from ") + quoted(t.info.name) +
                                                               w + QStringLiteral(";\n");
                              return (r == 0 ? done + QStringLiteral(" = '';\n") : QString()) + del + done +
                                     QStringLiteral(" = ") + done + QStringLiteral(" || iif(") + count +
                                     QStringLiteral(" = 1, '1', '0');\n") +
                                     (r == n - 1 ? QStringLiteral("suspend;\n") : QString());
                          }));
        }
        try {
            slot->prepare();
        } catch (const db::Error& e) {
            screen(e);
            t.blockable = false;
        }
        if (!t.blockable) {
            for (size_t r = i; r < orders.size(); ++r)
                deleteAlone(t, orders[r].dept, orders[r].uni);
            return;
        }
        db::Statement& block = *slot;
        for (int r = 0; r < n; ++r) {
            block.setParam(2 * r, orders[i + size_t(r)].dept);
            block.setParam(2 * r + 1, orders[i + size_t(r)].uni);
        }
        try {
            block.executeSingle();
            const QString done = block.eof() ? QString() : block.value(0).toString();
            for (int r = 0; r < n; ++r)
                if (done.mid(r, 1) == QLatin1String("1")) {
                    tally_.add(&Counters::deleted);
                    deletions_.add(t.info.name);
                }
        } catch (const db::Error& e) {
            // Nothing of the block stays: each order again alone, to tell its own failure.
            screen(e);
            for (int r = 0; r < n; ++r)
                deleteAlone(t, orders[i + size_t(r)].dept, orders[i + size_t(r)].uni);
        }
        i += size_t(n);
    }
}

void Merger::deleteAlone(TableState& t, int dept, int uni)
{
    const QString& target = t.info.name;
    const auto& key = t.orderKey;
    const QString where = QStringLiteral(" where ") + quoted(key->deptColumn) + QStringLiteral(" = :P0 and ") +
                          quoted(key->uniColumn) + QStringLiteral(" = :P1");
    db::Statement& count =
        prepared(t.countOrder, QStringLiteral("select count(*) from ") + quoted(target) + where);
    count.setParam(0, dept);
    count.setParam(1, uni);
    qint64 n = 0;
    try {
        count.executeSingle();
        n = count.value(0).toLongLong();
    } catch (const db::Error& e) {
        screen(e);
        logFailure(QStringLiteral("Ошибка при запросе информации о количестве:"), e, count.sql());
        throw orderRefused(t, dept, uni, e);
    }
    if (n != 1)
        return;
    db::Statement& del = prepared(t.deleteOrder, QStringLiteral("delete from ") + quoted(target) + where);
    del.setParam(0, dept);
    del.setParam(1, uni);
    try {
        del.execute();
        tally_.add(&Counters::deleted);
        deletions_.add(target);
    } catch (const db::Error& e) {
        screen(e);
        log_(QStringLiteral("Ошибка при попытке удаления данных:") + e.message());
        log_(QStringLiteral("  Запрос на удаление:") + del.sql());
        throw orderRefused(t, dept, uni, e);
    }
}

Refusal Merger::orderRefused(const TableState& t, int dept, int uni, const db::Error& e)
{
    // An order the common database will not carry out refuses its archive:
    // merged without it, the row would stay for good, the order never sent again.
    return notCarriedOut(QStringLiteral("распоряжение об удалении строки таблицы ") + t.info.name +
                             QStringLiteral(" с ключом ") + t.orderKey->deptColumn + QLatin1Char('=') +
                             QString::number(dept) + QStringLiteral(", ") + t.orderKey->uniColumn + QLatin1Char('=') +
                             QString::number(uni),
                         e);
}

} // namespace fusion
