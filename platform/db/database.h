#pragma once
// Connections and transactions over the Firebird client's object interface.
// A local file path opens through the embedded engine; "host:path" reaches a
// server. Connections speak UTF-8; created databases default to WIN1251.
#include "platform/db/error.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <set>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IMaster;
class IUtil;
class IStatus;
} // namespace Firebird

namespace db {

class Transaction;
class Statement;
class WriteUnit;
class Dataset;

struct ConnectParams {
    QString path;
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("masterkey");
    QString role;
    QString charset = QStringLiteral("UTF8");
    // Switches the database's forced writes at connect: -1 leaves them as
    // they are, 0 turns them off, 1 on. Only the owner or SYSDBA may.
    int forcedWrites = -1;
    // Attaches without running the database's own triggers (on connect,
    // on transaction, on DDL): for a database received from outside.
    bool noDbTriggers = false;
};

// A new row refused because the owner it names by number was given another
// number meanwhile: the owner is stored. numbers: the row's columns that name
// it (upper-case) with the values they should hold now.
class OwnerRenumbered : public Error {
public:
    OwnerRenumbered(const QString& message, QHash<QString, QVariant> numbers)
        : Error(message), numbers_(std::move(numbers)) {}
    const QHash<QString, QVariant>& numbers() const { return numbers_; }

private:
    QHash<QString, QVariant> numbers_;
};

class Database {
public:
    Database() = default;
    explicit Database(ConnectParams p) : params_(std::move(p)) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setParams(const ConnectParams& p) { params_ = p; }
    const ConnectParams& params() const { return params_; }
    void setPath(const QString& path) { params_.path = path; }
    QString path() const { return params_.path; }

    void connect();
    void disconnect();
    bool connected() const { return att_ != nullptr; }

    // Runs after every successful connect (the program's after-connect hook).
    std::function<void(Database&)> afterConnect;

    // Creates a new database file. Leaves it closed.
    static void create(const ConnectParams& p, const QString& defaultCharset = QStringLiteral("WIN1251"),
                       int pageSize = 8192);
    // Removes a database file (must not be open anywhere).
    static void drop(const ConnectParams& p);

    Firebird::IAttachment* handle() const;

    // Does the table (or view) have this column? Names are compared upper-cased.
    bool hasColumn(const QString& table, const QString& column);
    bool hasTable(const QString& table);
    // Are the database's page writes forced to disk as they happen?
    bool forcedWrites();

    // Registration of dependants, so that a disconnect releases their handles first.
    void attach(Transaction* t) { transactions_.insert(t); }
    void detach(Transaction* t) { transactions_.erase(t); }
    void attach(Statement* s) { statements_.insert(s); }
    void detach(Statement* s) { statements_.erase(s); }
    void attach(Dataset* d) { datasets_.insert(d); }
    void detach(Dataset* d) { datasets_.erase(d); }

    // The datasets open on this database (a write shows its row in each).
    const std::set<Dataset*>& datasets() const { return datasets_; }
    // Asked when a save is refused because another user changed the same
    // fields or deleted the row: true reloads the stored row (dropping the
    // edit), false keeps the edit; for a new row whose owner is gone
    // (e.newRow()) true drops the row. Unset: the refusal reaches the caller.
    std::function<bool(const ConflictError&)> askReloadOnConflict;

    // Columns the program writes itself on every save of a row (who corrected
    // it and when): written with the row, never taken for another user's
    // change of the same field (the later save's stamp stands).
    void addStampColumn(const QString& table, const QString& column);
    bool isStampColumn(const QString& table, const QString& column) const;

    // The rows of itemTable belong to a row of the owner's table (an item to
    // its document, a document to its object and to its inspection). A table
    // may belong to several owners; each link is declared once with addOwner,
    // in the order a refusal lists them, its fields named where it is made:
    //
    //   Owner{.table = "OBJCT", .ownerColumns = {...}, .itemColumns = {...},
    //         .checked = Checked::NewRowsOnly, .goneText = "...",
    //         .onDelete = OnOwnerDelete::Refuses, .label = "Актов:"}
    //
    // Adding: a row is written only while every owner it names is stored,
    // checked in the row's own write transaction with the owner's row locked
    // until the write ends. A row naming none of it (a column null, blank or
    // 0) belongs to nothing.
    //
    // Deleting an owner: its row is locked in the deletion's own write
    // (lockRow), then the rows of a refusing link are counted under its label
    // (countOwnedRows: any at all keeps the owner), and those of a removed
    // link go with it in the same write (deleteOwnedRows). Every link says
    // which it is: addOwner refuses one that does not.
    enum class OnOwnerDelete {
        Undeclared, // refused by addOwner
        Removed,    // the item goes with its owner
        Refuses,    // the item keeps its owner: counted and listed under label
    };
    enum class Checked {
        NewRowsOnly,       // a stored row keeps the owner it names
        EveryWrite,        // an item: a change of one is checked as well
        WhenChanged,       // a new row, and a stored row whose write changes a
                           // column naming the owner (one that keeps naming a
                           // gone owner stays as it is, and is saved as before)
        ChoiceWhenChanged, // the same for a choice the row stands without (the
                           // territory of an object): refused, the row keeps its
                           // edit to choose again (a plain Error with goneText)
        ChosenWhenChanged, // a name a window may choose from the owner's list
                           // or take typed (an object's organisation): a
                           // window's write that changes it to a value chosen
                           // from the list (Dataset::markChosen) is checked as
                           // ChoiceWhenChanged; a name typed or copied, a
                           // stored one left as it is, and a row written whole
                           // by a statement of its own (a transfer), keep what
                           // they name, found or not
        NotOnWrite,        // a name only (also typed or carried without its
                           // owner): no write checks it; the owner's deletion
                           // counts it
    };
    struct Owner {
        QString table;              // the owner's table
        QStringList ownerColumns;   // the owner's key
        QStringList itemColumns;    // the item's columns that hold that key
        QStringList alsoItemColumns; // a second set, where the item names it twice
        Checked checked = Checked::NewRowsOnly;
        QString goneText;           // told when a new row's owner is gone
        OnOwnerDelete onDelete = OnOwnerDelete::Undeclared;
        QString label;              // a refusing link's words in the refusal
        // Only the item rows whose matchColumn holds matchValue (when set)
        // and for which rowsCondition holds belong to the owner: a fixed
        // condition on the item's row (alias T) whose parameters (:NAME) take
        // the owner row's columns.
        QString matchColumn;
        QVariant matchValue;
        QString rowsCondition;
    };
    // Throws std::logic_error for a link that does not say what its owner's
    // deletion does, or names no columns.
    void addOwner(const QString& itemTable, Owner owner);
    // An owner table whose rows are named by a number (numberColumns) that
    // another user may change while the row's own key (keyColumns) stays. A
    // new row of a link naming the owner by that number, written after the
    // number changed, is refused with text (%1: the number now) as an
    // OwnerRenumbered, not as a deleted owner. The owner is found by the key
    // of the row this program shows under the number the new row names (the
    // row the user saw while typing it). The write that changes the number
    // carries the rows naming it (carryRenumbered).
    struct Renumbering {
        QString table;
        QStringList numberColumns;
        QStringList keyColumns;
        QString text;
    };
    void addRenumbering(Renumbering r);
    // Every owner of itemTable, in the order declared.
    QList<Owner> ownersOf(const QString& itemTable) const;
    // Every link to ownerTable: (item table, link), in the order declared.
    QList<QPair<QString, Owner>> linksTo(const QString& ownerTable) const;
    // Refuses a row of itemTable about to be written in t one of whose
    // owners is not stored: a ConflictError of a deleted row (for a new row,
    // with the owner's goneText and nothing to load; for a stored row that
    // names another owner of a refusing link, with its goneText and the row
    // still stored). valueOf gives the row's value of a column (invalid when
    // the row does not write it); changed, given by a window's edit, whether
    // this write changes a column (not given: a row written whole by a
    // statement of its own, which changes every column it writes); chosen,
    // given by a window's edit, whether its value of a column was chosen from
    // the owner's list.
    void checkOwnerStored(Transaction& t, const QString& itemTable, bool newRow,
                          const std::function<QVariant(const QString& column)>& valueOf,
                          const std::function<bool(const QString& column)>& changed = {},
                          const std::function<bool(const QString& column)>& chosen = {});
    // The same for a row written by a statement of its own: its values by
    // upper-case column name (those naming the owners are enough).
    void checkOwnerStored(Transaction& t, const QString& itemTable, bool newRow, const QVariantMap& row)
    {
        checkOwnerStored(t, itemTable, newRow, [&row](const QString& column) { return row.value(column); });
    }
    // Locks in t the row of table whose keyColumns hold key, until t ends,
    // and gives its values by upper-case column name (empty when it is not
    // stored). Another user's write in progress on the row is waited for
    // ownerLockWait() before the lock conflict reaches the caller; t must not
    // wait for locks itself (NoWait), or the statement waits without end.
    QVariantMap lockRow(Transaction& t, const QString& table, const QStringList& keyColumns, const QVariantList& key);
    int ownerLockWait() const { return lockWaitMs_; }
    void setOwnerLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }
    struct OwnedCount {
        QString table;
        QString label;
        qint64 count = 0;
    };
    // The rows of every refusing link that name the owner's row (its values
    // by upper-case column), counted in t, in the order declared (a link
    // whose key the owner's row leaves blank counts 0).
    std::vector<OwnedCount> countOwnedRows(Transaction& t, const QString& ownerTable, const QVariantMap& ownerRow);
    // Deletes in t the rows of every removed link that name the owner's row;
    // how many went.
    qint64 deleteOwnedRows(Transaction& t, const QString& ownerTable, const QVariantMap& ownerRow);
    // A row of a renumbering's table takes a new number (storedRow: its
    // values as stored, newRow: as it is written; by upper-case column): in
    // t, the rows of every link that names it by a column of its number
    // beyond its key, and belong to its stored row, take the new number in
    // those columns. Then, for each such link, the rows that belong to the new
    // row are compared with those carried: a carried row the link's own rule
    // gives to another owner row (numbers restarting every year) is left
    // there, a row naming the new number already is taken from whatever it
    // belonged to. The caller refuses the write unless both are 0.
    struct CarriedRows {
        QString table;
        QString label;
        qint64 left = 0;    // the stored row's rows that the new row does not have
        qint64 taken = 0;   // the rows the new row has that were not its own
    };
    std::vector<CarriedRows> carryRenumbered(Transaction& t, const QString& ownerTable, const QVariantMap& storedRow,
                                             const QVariantMap& newRow);

    // Drops the edit in progress of every dataset on this database (ending
    // the work at once: nothing half-written may be posted afterwards).
    void cancelEdits();

private:
    ConnectParams params_;
    Firebird::IAttachment* att_ = nullptr;
    std::set<Transaction*> transactions_;
    std::set<Statement*> statements_;
    std::set<Dataset*> datasets_;
    QHash<QString, QStringList> stamps_;  // by table, upper-case
    QList<QPair<QString, Owner>> owners_; // (item table upper-case, link), in the order declared
    QList<Renumbering> renumberings_;
    // Throws OwnerRenumbered when the owner a new row names by key (a number
    // of a renumbering) is shown here and stored under another number now.
    void refuseRenumbered(Transaction& t, const Owner& owner, const QVariantList& key,
                          const std::function<QVariant(const QString& column)>& valueOf);
    // The stored row of r's table that this program shows under number, read
    // again by its key in t; empty when none is shown or it is gone as well.
    QVariantMap shownUnderNumber(Transaction& t, const Renumbering& r, const QVariantList& number);
    int lockWaitMs_ = 3000;
};

// The paths of the databases this process has attached now (by any
// Database, on any thread), each once: what no backup or copy may overwrite.
QStringList attachedPaths();

// Transaction parameter sets by name.
enum TxFlag : unsigned {
    ReadCommitted = 1u << 0,
    RecVersion = 1u << 1,
    NoRecVersion = 1u << 2,
    Wait = 1u << 3,
    NoWait = 1u << 4,
    Concurrency = 1u << 5,
    Consistency = 1u << 6,
    ReadOnly = 1u << 7,
};

class Transaction {
public:
    Transaction(Database& db, unsigned flags = ReadCommitted | RecVersion | Wait);
    // One transaction over two databases (statements of either run in it),
    // committed by two-phase commit: both keep its writes or neither does.
    Transaction(Database& db, Database& second, unsigned flags);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return *db_; }
    unsigned flags() const { return flags_; }
    void setFlags(unsigned f) { flags_ = f; }

    void start();
    // Ending a transaction that a write unit holds is refused: the unit ends it.
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    bool active() const { return tra_ != nullptr; }
    bool readOnly() const { return flags_ & ReadOnly; }
    // The write unit whose writes this transaction carries now, if any.
    WriteUnit* writeUnit() const { return unit_; }
    // The handle, starting the transaction on first use.
    Firebird::ITransaction* handle();

    // Statements holding an open cursor in this transaction are told before
    // it ends, so that they can finish fetching or close.
    // They are told in the order they registered.
    void addListener(std::function<void()>* onEnding);
    void removeListener(std::function<void()>* onEnding);

    // Called by the database on disconnect: ends without raising.
    void forceEnd();

private:
    friend class WriteUnit;
    void refuseInUnit(const char* what) const;
    void doCommit();
    void doRollback();
    void notifyEnding();
    Database* db_;
    Database* second_ = nullptr;
    unsigned flags_;
    Firebird::ITransaction* tra_ = nullptr;
    WriteUnit* unit_ = nullptr;
    std::vector<std::function<void()>*> listeners_;
};

// Runs work in a fresh short transaction: commits when it returns,
// rolls back and rethrows when it raises.
void inTransaction(Database& db, unsigned flags, const std::function<void(Transaction&)>& work);

} // namespace db
