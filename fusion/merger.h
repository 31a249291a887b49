#pragma once
// The merge of one change set into the common database, in one transaction:
// the journal row, the records, the deletion orders and the department's
// SEND_DATE commit together or not at all.
//
// What may be merged is fixed here, not by the file: only tables of the
// merge list, only columns the catalogue knows, every value a parameter of
// its column's type, every row and order of the sender's departments. A
// file that asks for anything else is refused as a whole.
#include "fusion/changesetreader.h"
#include "fusion/tally.h"
#include "platform/db/database.h"
#include "platform/exchange/catalogue.h"
#include "platform/exchange/keymap.h"
#include "platform/exchange/tables.h"

#include <QDate>
#include <QSet>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace db {
class Statement;
}

namespace fusion {

// What became of one archive.
enum class Verdict {
    Merged,     // committed
    Repeat,     // the journal already holds it: filed unmerged
    Older,      // older than the department's last merged export: "Bugs"
    OldVersion, // sent by an older build than the department's last: filed unmerged
    Refused,    // malformed or not the sender's to send: "Bugs"
    Conflict,   // another writer held a row: merge it again
    Transient,  // the connection or the commit failed: left for the next run
};

struct ArchiveInput {
    QString xmlPath;
    QString fileName;   // the archive's name
    int sender = 0;
    QDateTime exported;
    bool exportedFromName = false; // an older writer's archive: the day of its name
    QString checksum;
    QDateTime runStarted;
};

struct ArchiveResult {
    Verdict verdict = Verdict::Merged;
    QString reason;
};

// How far ahead of the run's clock an archive's export time may be: the
// senders' clocks are not the run's.
constexpr int kFutureTolerance = 10 * 60;

// The run's log, shared with whoever shows it.
using LogSink = std::function<void(const QString&)>;

// Raised when the archive must be refused as a whole.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

// The schema build of a version text: the number after its first ":"; 0 when none.
int buildOf(const QString& version);
// The department code of an archive's name: the digits right before its first "_"; 0 when none.
int DistrictCodeFromName(const QString& fileName);

// Creates the merge journal of the common database when it lacks one.
void ensureJournal(db::Database& common);

class Merger;

// Where the items of an archive come from. A change set is read from its
// file; a department's whole database is walked table by table.
class ItemSource {
public:
    virtual ~ItemSource() = default;
    // The version text the archive was sent by (its build is checked).
    virtual QString version() = 0;
    // Whether the archive names its version at all: one that does not is
    // merged without the check.
    virtual bool hasVersion() { return true; }
    // The departments whose rows and orders the archive may carry.
    virtual QSet<int> districts(Merger& m) = 0;
    // Hands every item to m.mergeItems, inside the archive's transaction.
    virtual void mergeInto(Merger& m) = 0;
};

class Merger {
public:
    Merger(db::Database& common, Tally& tally, const LogSink& log);
    ~Merger();

    ArchiveResult merge(const ArchiveInput& in);
    // The archive's items from a source of its own.
    ArchiveResult merge(const ArchiveInput& in, ItemSource& source);

    // When set, an archive merged whole is not committed by merge, which
    // says Merged with held() true: commitHeld then commits it, on any
    // thread while nothing else uses this merger, and settleHeld, back on
    // the merging thread, tells the outcome. A failed commit takes back
    // exactly the archive's counts, whatever others added meanwhile.
    bool holdCommits = false;
    // The most rows of one write statement sent in one exchange. Through a
    // server a block of several saves round trips; the embedded engine writes
    // rows one by one at least as fast, so locally each goes alone.
    int writeRows;
    // Called before the archive reads what another archive of the run, still
    // committing, may have written: with the departments the reading
    // concerns, or none for any department. Waiting for that commit makes
    // the archive merge as if after it.
    std::function<void(const QSet<int>& departments)> awaitOthers;
    // Takes the other merger's reading of the merged tables' columns, when
    // it has one (both attachments are to one database).
    void shareCatalogue(const Merger& other)
    {
        if (!catalogue_)
            catalogue_ = other.catalogue_;
    }
    // The departments whose rows and orders the last archive could carry.
    const QSet<int>& districts() const { return districts_; }
    bool held() const { return held_; }
    // The engine's refusal of the commit; none when it committed.
    std::optional<db::Error> commitHeld();
    ArchiveResult settleHeld(const std::optional<db::Error>& failure);

    // For a source, inside merge: merges the items next gives (false at the
    // end), then once more those refused for a foreign key.
    void mergeItems(const std::function<bool(ExchangeItem&)>& next);
    // The common database and the archive's transaction on it.
    db::Database& database() { return db_; }
    db::Transaction& transaction() { return *tx_; }
    Tally& tally() { return tally_; }
    void log(const QString& line) { log_(line); }
    // The sender's department and those below it in the common database.
    QSet<int> senderDistricts(int sender);
    // A table's catalogue entry in the common database, read once.
    const exchange::TableInfo& tableInfo(const QString& name);
    // A row of the table the department no longer has, deleted by its key
    // (the values in key order): a deletion counted and listed when a row
    // went. A deletion the common database refuses refuses the archive; a
    // lock conflict or a lost connection is handled as any write's.
    void deleteByKey(const QString& table, const std::vector<QVariant>& key);
    // Names a step that merges no records (a table's synchronisation) for
    // the display: the previous table's totals are written, none for the step.
    void beginStep(const QString& name);

    // Tables deleted from by the last archive.
    const DeletionList& deletions() const { return deletions_; }
    // The table being merged (for the display).
    const QString& currentTable() const { return currentTable_; }
    // For a source that reads the stored rows itself, in key order beside
    // its own: given a table and the ascending whole-number keys of the
    // records about to be merged, puts the stored rows of those keys into
    // rows and returns the statement whose columns they follow; null when it
    // cannot, and the records' rows are read as usual.
    using StoredRows = std::function<const db::Statement*(const QString& table, const std::vector<std::vector<qint64>>& keys,
                                                          std::map<std::vector<qint64>, std::vector<QVariant>>& rows)>;
    StoredRows storedRows;
    // Called after every record, for progress.
    std::function<void()> onRecord;
    // Forgets every prepared statement (after a lost connection).
    void reset();

private:
    struct TableState;
    struct Org;
    struct Ahead;
    struct PendingWrite;
    struct PendingDeletion;
    TableState& table(const QString& name);
    db::Statement& prepared(std::unique_ptr<db::Statement>& slot, const QString& sql);
    db::Statement& preparedRaw(std::unique_ptr<db::Statement>& slot, const QString& sql);
    bool versionAccepted(int sender, const QString& version);
    void insertJournal(const ArchiveInput& in);
    void mergeItem(ExchangeItem& item, bool lastTry);
    std::optional<std::vector<qint64>> aheadKey(const ExchangeItem& item);
    void readAhead(const QString& tableName, const std::vector<std::vector<qint64>>& keys);
    void readAheadRows(TableState& t, db::Statement& q);
    void mergeRecord(TableState& t, const ExchangeItem& item, bool lastTry);
    // The record's key columns with their values, for a message.
    QString keyOf(const ExchangeItem& item);
    bool writeRow(db::Statement& st, const QString& what, const ExchangeItem& item, bool lastTry);
    void flushWrites();
    void applyDeletion(const ExchangeItem& item);
    void deleteAlone(TableState& t, int dept, int uni);
    // The refusal of an archive whose deletion order the common database failed.
    static Refusal orderRefused(const TableState& t, int dept, int uni, const db::Error& e);
    void flushDeletions();
    void switchTable(const QString& name);
    void writeTableTotals();
    void logFailure(const QString& what, const db::Error& e, const QString& sql, bool withSql = true);

    db::Database& db_;
    Tally& tally_;
    LogSink log_;
    std::unique_ptr<db::Transaction> tx_;
    std::map<QString, std::unique_ptr<TableState>> tables_;
    std::unique_ptr<Org> org_;
    std::unique_ptr<Ahead> ahead_;
    QSet<int> districts_;
    int sender_ = 0;
    QDateTime exported_; // the archive's export time
    QString currentTable_;
    bool stepShown_ = false; // currentTable_ names a step, not a table of records
    DeletionList deletions_;
    std::set<std::tuple<QString, qint64, qint64>> brought_; // table, department and number of rows this archive wrote
    std::vector<ExchangeItem> deferred_;
    // Writes of the group under way and consecutive deletion orders, sent
    // to the server together.
    bool batching_ = false;
    std::vector<PendingWrite> writes_;
    std::vector<PendingDeletion> pendingDeletions_;
    // The columns of the merged tables, for typing values on the reading thread.
    std::shared_ptr<const std::map<QString, exchange::TableInfo>> catalogue_;
    // The archive whose commit is held, and the counts from before and after it.
    bool held_ = false;
    Tally heldBefore_, heldAfter_;
};

} // namespace fusion
