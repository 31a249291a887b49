#pragma once
// Writes that belong together.
//
// A write unit holds one write transaction for its lifetime. The update
// objects of the datasets it takes write into that transaction and are not
// committed one by one; they get their own transaction and commit rule back
// when the unit ends. commit() stores all the unit's writes at once and ends
// the unit; a unit that ends without commit (an exception, an early return)
// rolls them all back.
//
// While a unit holds its transaction nothing else ends it: a dataset posting
// into it joins the unit, and committing or rolling it back directly is
// refused. A unit made on a transaction another unit holds joins that outer
// unit: its commit leaves the storing to the outer one, and when it ends
// without commit the outer unit is spoilt, so that the outer commit rolls
// everything back and raises. Nothing inside ever commits the outer work early.
//
// Datasets note each row they write in the unit: when the unit rolls back
// their buffers return to what is stored, but for the row a dataset stands
// on, which is edited again as it was typed (a new row as new), so that what
// the user typed is never lost with the unit; when the outermost unit
// commits every other dataset showing one of those rows shows it as stored.
#include "platform/db/database.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace db {

class Dataset;
struct UpdateSql;

class WriteUnit {
public:
    // Raises db::Error when the transaction only reads, or carries writes of
    // its own that nobody committed.
    explicit WriteUnit(Transaction& tx, std::initializer_list<Dataset*> datasets = {});
    ~WriteUnit();
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;

    // Points the dataset's update object at the unit's transaction until the
    // unit ends. Raises db::Error when the dataset has no update object or
    // works on another database.
    void take(Dataset& ds);
    Transaction& transaction() const { return *tx_; }
    // Whether this unit joined an outer one.
    bool joined() const { return outer_ != nullptr; }
    bool ended() const { return ended_; }

    // Stores the unit's writes (the outermost unit) or leaves them to the
    // outer unit (a joined one), and ends the unit. Raises db::Error when the
    // commit fails, a joined unit failed, or the transaction was ended under
    // the unit (a disconnect); everything is then rolled back.
    void commit();

    // Rolls the whole work back now (the outermost unit's transaction, with
    // every unit joined to it) and puts the datasets' buffers back (the rows
    // written edited again as typed), so that nothing it wrote or locked is
    // held while the user reads why it failed.
    // The units stay open until they end; committing any of them raises.
    void rollBack();

    // A dataset's write in this unit: undo puts its buffer back after a
    // rollback, spread shows the stored row elsewhere after the commit.
    void noteWrite(std::function<void()> undo, std::function<void()> spread);

private:
    friend class Transaction;
    struct Taken {
        UpdateSql* update;
        Transaction* transaction;
        bool autoCommit;
    };
    struct Noted {
        std::function<void()> undo, spread;
    };
    void release();
    void rollbackQuietly();
    void undoWrites();
    void spreadWrites();

    Transaction* tx_;
    WriteUnit* outer_ = nullptr;
    std::vector<Taken> taken_;
    std::vector<Noted> writes_;
    bool ended_ = false;
    bool spoilt_ = false;
    bool broken_ = false; // the transaction was ended under the unit, or rolled back early
};

} // namespace db
