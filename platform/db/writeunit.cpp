/*
 * Keeps related writes in one transaction, as a stack of units linked through outer_ with the
 * innermost in tx_->unit_. take() redirects update objects into the transaction and noteWrite()
 * collects a pair of callbacks per write. Each unit leaves through release(), which hands a joined
 * unit's callbacks to its outer unit. The outermost unit alone commits, then runs the spread
 * callbacks; on a rollback the undo callbacks run instead.
 */
#include "platform/db/writeunit.h"

#include "platform/db/dataset.h"

#include <algorithm>

namespace db {

WriteUnit::WriteUnit(Transaction& tx, std::initializer_list<Dataset*> datasets) : tx_(&tx)
{
    if (tx.readOnly())
        throw Error(QStringLiteral("Транзакция только читает: записывать в ней нельзя"));
    // Pending writes are fine when an outer unit owns them; without one they would share this
    // unit's fate.
    if (tx.unit_)
        outer_ = tx.unit_;
    else if (tx.active())
        throw Error(QStringLiteral("В транзакции записи остались неподтверждённые изменения"));
    tx.unit_ = this;
    try {
        for (Dataset* ds : datasets)
            if (ds)
                take(*ds);
    } catch (...) {
        // The destructor does not run for a constructor that threw, so the cleanup happens here;
        // otherwise tx.unit_ would keep pointing at a dead object.
        release();
        if (!outer_)
            rollbackQuietly();
        throw;
    }
}

void WriteUnit::noteWrite(std::function<void()> undo, std::function<void()> spread)
{
    writes_.push_back({std::move(undo), std::move(spread)});
}

void WriteUnit::rollBack()
{
    if (ended_)
        return;
    // The innermost unit first: its writes came after the outer ones'.
    std::vector<WriteUnit*> chain;
    // Breaks the units from the innermost outwards, so chain.back() is the outermost. They stay
    // open, and broken_ makes a later commit() raise.
    for (WriteUnit* u = tx_->unit_; u; u = u->outer_) {
        u->broken_ = true;
        chain.push_back(u);
    }
    chain.back()->rollbackQuietly();
    for (WriteUnit* u : chain)
        u->undoWrites();
}

void WriteUnit::undoWrites()
{
    std::vector<Noted> writes;
    // Swapping the list out lets each undo run once and keeps the loop valid if a callback notes
    // another write.
    writes.swap(writes_);
    // Newest first: a row changed from 1 to 2 to 3 goes back to 2, then to 1.
    for (auto it = writes.rbegin(); it != writes.rend(); ++it) {
        try {
            if (it->undo)
                it->undo();
        } catch (...) {
            // Only a buffer is put back here: the database is already as it was.
        }
    }
}

void WriteUnit::spreadWrites()
{
    std::vector<Noted> writes;
    writes.swap(writes_);
    for (Noted& w : writes) {
        try {
            if (w.spread)
                w.spread();
        } catch (...) {
            // Everything is stored: a window that cannot read its row again
            // shows it on its next refresh.
        }
    }
}

WriteUnit::~WriteUnit()
{
    if (ended_)
        return;
    // For a joined unit this moves its notes to the outer unit, which undoes them later. The
    // outermost keeps its own for undoWrites().
    release();
    if (outer_) {
        outer_->spoilt_ = true;
    } else {
        rollbackQuietly();
        undoWrites();
    }
}

void WriteUnit::take(Dataset& ds)
{
    if (ended_)
        throw Error(QStringLiteral("Единица записи уже завершена"));
    UpdateSql* u = ds.updateObject();
    if (!u)
        throw Error(QStringLiteral("%1: нет запросов для сохранения изменений").arg(ds.objectName()));
    if (&ds.database() != &tx_->database() || (u->transaction && &u->transaction->database() != &tx_->database()))
        throw Error(QStringLiteral("%1: набор данных другой базы не может писать в эту транзакцию").arg(ds.objectName()));
    // Already redirected: a second record would save this unit's settings as if they were the
    // dataset's own.
    if (std::any_of(taken_.begin(), taken_.end(), [u](const Taken& t) { return t.update == u; }))
        return;
    // A nested unit taking the same dataset saves tx_ and false here, so its end leaves the
    // dataset still writing into the outer unit.
    taken_.push_back({u, u->transaction, u->autoCommit});
    u->transaction = tx_;
    u->autoCommit = false;
}

void WriteUnit::commit()
{
    if (ended_)
        throw Error(QStringLiteral("Единица записи уже завершена"));
    if (tx_->unit_ != this)
        throw Error(QStringLiteral("Вложенная единица записи ещё не завершена"));
    if (broken_)
        throw Error(QStringLiteral("Транзакция записи прервана: связанные изменения не сохранены"));
    if (outer_) {
        release();
        return;
    }
    if (spoilt_)
        throw Error(QStringLiteral("Часть связанных изменений не записана: ничего из них не сохранено"));
    // If this raises, ended_ is still false, so the destructor rolls back and undoes the writes.
    // Spreading waits until the commit has succeeded.
    tx_->doCommit();
    release();
    spreadWrites();
}

void WriteUnit::release()
{
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        it->update->transaction = it->transaction;
        it->update->autoCommit = it->autoCommit;
    }
    taken_.clear();
    if (outer_) {
        for (Noted& w : writes_)
            outer_->writes_.push_back(std::move(w));
        writes_.clear();
    }
    tx_->unit_ = outer_;
    ended_ = true;
}

void WriteUnit::rollbackQuietly()
{
    // The destructor calls this too and must not throw, so a failed rollback falls back to
    // forceEnd().
    try {
        tx_->doRollback();
    } catch (...) {
        tx_->forceEnd();
    }
}

} // namespace db
