/*
 * Opens and closes Firebird attachments, runs transactions on them and turns the client's status
 * vectors into db::Error, whose codes failure() sorts into kinds. A Database keeps raw pointers to
 * the transactions, statements and datasets registered with it, and disconnect() uses them to
 * release statement handles, then end transactions, then detach. A Transaction registers when
 * constructed but starts at the first handle() or start(); it tells its listeners before a commit
 * or rollback, and refuses its public ending calls while a WriteUnit holds it. A map under a
 * mutex, shared by all Database objects, notes which paths are attached now.
 */
#include "platform/db/database.h"

#include "platform/db/dataset.h"
#include "platform/db/fbapi.h"
#include "platform/db/statement.h"
#include "platform/db/writeunit.h"

#include <QByteArray>
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

using namespace Firebird;

namespace db {

namespace detail {

// The interface is fetched once: a function-local static is initialised at the first call, under
// the language's own guard against concurrent callers.
IMaster* master()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util()
{
    static IUtil* u = master()->getUtilInterface();
    return u;
}

// The text is read as UTF-8 first. Bytes that are not valid UTF-8 decode to replacement
// characters, and their presence makes the whole buffer be read again in the system's local
// encoding.
QString statusText(const IStatus* status)
{
    char buf[2048];
    util()->formatStatus(buf, sizeof(buf), const_cast<IStatus*>(status));
    QString text = QString::fromUtf8(buf);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLocal8Bit(buf);
    return text.trimmed();
}

// Copies text, codes and SQLCODE out of the status, so the Error does not depend on its lifetime.
// With no error vector the code list stays empty and the SQLCODE is 0.
void raise(const IStatus* status)
{
    const intptr_t* v = const_cast<IStatus*>(status)->getErrors();
    std::vector<long> codes;
    for (const intptr_t* p = v; p && *p != isc_arg_end;) {
        const intptr_t kind = p[0];
        if (kind == isc_arg_gds)
            codes.push_back(long(p[1]));
        // A counted string takes three slots (kind, length, pointer), other arguments two. A wrong
        // step would read a pointer or length as the next kind.
        p += kind == isc_arg_cstring ? 3 : 2;
    }
    int sqlcode = 0;
    if (v)
        sqlcode = isc_sqlcode(v);
    throw Error(statusText(status), std::move(codes), sqlcode);
}

} // namespace detail

// The groups are tried in order and the first match wins, wherever its code stands in the list.
// For example, an error carrying both isc_foreign_key and isc_lock_conflict is a LockConflict. No
// codes at all, as in an Error raised by this program with a message alone, gives None.
Failure Error::failure() const
{
    if (codes_.empty())
        return Failure::None;
    auto any = [this](std::initializer_list<long> list) {
        for (long c : list)
            if (hasCode(c))
                return true;
        return false;
    };
    // The connection first: a lost attachment drags other codes along.
    if (any({isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
             isc_shutdown, isc_att_shutdown, isc_bad_db_handle}))
        return Failure::ConnectionLost;
    if (any({isc_except}))
        return Failure::UserException;
    if (any({isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout}))
        return Failure::LockConflict;
    if (any({isc_foreign_key}))
        return Failure::ForeignKey;
    if (any({isc_unique_key_violation, isc_no_dup}))
        return Failure::UniqueKey;
    if (any({isc_transliteration_failed}))
        return Failure::Transliteration;
    // isc_arith_except also heads numeric overflow errors, so those are reported as Truncation
    // too.
    if (any({isc_string_truncation, isc_arith_except}))
        return Failure::Truncation;
    if (any({isc_not_valid}))
        return Failure::Required;
    if (any({isc_dsql_relation_err, isc_dsql_field_err, isc_dsql_procedure_err}))
        return Failure::MissingObject;
    return Failure::Other;
}

using detail::call;
using detail::Status;

namespace {

// Builds the parameter block for attaching or creating. dbCharset and pageSize are read when
// create is true; the other callers pass an empty string and 0.
std::vector<unsigned char> dpbFor(const ConnectParams& p, bool create, const QString& dbCharset, int pageSize)
{
    return call([&](Status& st) {
        IXpbBuilder* b = detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        b->insertString(&st, isc_dpb_user_name, p.user.toUtf8().constData());
        b->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
        if (!p.role.isEmpty())
            b->insertString(&st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
        b->insertString(&st, isc_dpb_lc_ctype, p.charset.toUtf8().constData());
        // Tells the client that the file name is UTF-8, which matches the toUtf8() path the
        // callers pass.
        b->insertInt(&st, isc_dpb_utf8_filename, 1);
        // With -1 no tag is written at all, so the database keeps its stored write mode; 0 and 1
        // are both sent.
        if (p.forcedWrites >= 0)
            b->insertInt(&st, isc_dpb_force_write, p.forcedWrites);
        if (p.noDbTriggers)
            b->insertInt(&st, isc_dpb_no_db_triggers, 1);
        if (create) {
            b->insertString(&st, isc_dpb_set_db_charset, dbCharset.toUtf8().constData());
            b->insertInt(&st, isc_dpb_page_size, pageSize);
            b->insertInt(&st, isc_dpb_sql_dialect, 3);
        }
        const unsigned char* buf = b->getBuffer(&st);
        // The buffer belongs to the builder, so its bytes are copied before dispose().
        std::vector<unsigned char> out(buf, buf + b->getBufferLength(&st));
        b->dispose();
        return out;
    });
}

} // namespace

namespace {

// The databases this process has attached now, by the path each was attached with.
std::mutex attachedLock;
// Callers hold attachedLock while they use the returned map. The key is the Database object, so
// two objects on one path have an entry each, and closing one leaves the path noted for the other.
std::map<const Database*, QString>& attachedDatabases()
{
    static std::map<const Database*, QString> attached;
    return attached;
}

// An empty path removes the entry, which is how disconnect() calls it.
void noteAttached(const Database* d, const QString& path)
{
    const std::lock_guard<std::mutex> hold(attachedLock);
    if (path.isEmpty())
        attachedDatabases().erase(d);
    else
        attachedDatabases()[d] = path;
}

} // namespace

QStringList attachedPaths()
{
    const std::lock_guard<std::mutex> hold(attachedLock);
    QStringList out;
    for (const auto& [d, path] : attachedDatabases())
        if (!out.contains(path))
            out << path;
    return out;
}

// disconnect() passes on a failed detach, which must not leave a destructor. Transactions
// unregister through their pointer to this object when destroyed, so it has to outlive them.
Database::~Database()
{
    try {
        disconnect();
    } catch (...) {
    }
}

IAttachment* Database::handle() const
{
    if (!att_)
        throw Error(QStringLiteral("Нет соединения с базой данных"));
    return att_;
}

// Does nothing when already attached, so afterConnect runs once per real attachment. It runs after
// att_ is set, so the hook can use the connection.
void Database::connect()
{
    if (att_)
        return;
    std::vector<unsigned char> dpb = dpbFor(params_, false, {}, 0);
    QByteArray path = params_.path.toUtf8();
    att_ = call([&](Status& st) {
        IProvider* prov = detail::master()->getDispatcher();
        IAttachment* a = prov->attachDatabase(&st, path.constData(), unsigned(dpb.size()), dpb.data());
        prov->release();
        return a;
    });
    // Notes the path as it was at attaching; a later setPath() does not alter the entry.
    noteAttached(this, params_.path);
    if (afterConnect)
        afterConnect(*this);
}

// Dependants go before the attachment: statements first, then the transactions they run in. Both
// loops walk copies, because a dependant may unregister itself while being released and would
// invalidate an iterator of the set.
void Database::disconnect()
{
    if (!att_)
        return;
    for (Statement* s : std::set<Statement*>(statements_))
        s->releaseHandles();
    for (Transaction* t : std::set<Transaction*>(transactions_))
        t->forceEnd();
    IAttachment* a = att_;
    // Cleared before the detach, so the object counts as disconnected even when the detach fails
    // and throws.
    att_ = nullptr;
    noteAttached(this, {});
    try {
        call([&](Status& st) { a->detach(&st); });
    } catch (...) {
        // A failed detach leaves this reference held, so it is dropped here before the error goes
        // on.
        a->release();
        throw;
    }
}

void Database::addStampColumn(const QString& table, const QString& column)
{
    QStringList& cols = stamps_[table.toUpper()];
    if (!cols.contains(column.toUpper()))
        cols << column.toUpper();
}

bool Database::isStampColumn(const QString& table, const QString& column) const
{
    auto it = stamps_.constFind(table.toUpper());
    return it != stamps_.constEnd() && it->contains(column.toUpper());
}

void Database::cancelEdits()
{
    for (Dataset* d : std::set<Dataset*>(datasets_)) {
        // Cancelling one dataset may destroy another. The copy still holds that pointer, so
        // membership in the live set is checked before it is dereferenced.
        if (!datasets_.count(d) || !d->editing())
            continue;
        try {
            d->cancel();
        } catch (...) {
            // A refused cancel keeps the edit in memory; it is never posted from here.
        }
    }
}

// The attachment made by creating the file is closed at once and is not entered among the attached
// paths.
void Database::create(const ConnectParams& p, const QString& defaultCharset, int pageSize)
{
    std::vector<unsigned char> dpb = dpbFor(p, true, defaultCharset, pageSize);
    QByteArray path = p.path.toUtf8();
    call([&](Status& st) {
        IProvider* prov = detail::master()->getDispatcher();
        IAttachment* a = prov->createDatabase(&st, path.constData(), unsigned(dpb.size()), dpb.data());
        prov->release();
        a->detach(&st);
    });
}

void Database::drop(const ConnectParams& p)
{
    std::vector<unsigned char> dpb = dpbFor(p, false, {}, 0);
    QByteArray path = p.path.toUtf8();
    call([&](Status& st) {
        IProvider* prov = detail::master()->getDispatcher();
        IAttachment* a = prov->attachDatabase(&st, path.constData(), unsigned(dpb.size()), dpb.data());
        prov->release();
        a->dropDatabase(&st);
    });
}

bool Database::hasColumn(const QString& table, const QString& column)
{
    // The short read-only transaction sees what others have committed, such as a column just
    // added, but not another transaction's uncommitted change.
    Transaction t(*this, ReadCommitted | RecVersion | ReadOnly);
    Statement q(*this, t,
                QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = :t "
                               "and rdb$field_name = :c"));
    q.setParam(QStringLiteral("t"), table.toUpper());
    q.setParam(QStringLiteral("c"), column.toUpper());
    q.execute();
    bool found = !q.eof();
    q.close();
    t.commit();
    return found;
}

// The answer is the item's tag, a two-byte length with the low byte first, then the value. For
// example, the bytes after the tag 1, 0, 1 mean length 1 and value 1, so the result is true.
bool Database::forcedWrites()
{
    const unsigned char items[] = {isc_info_forced_writes, isc_info_end};
    unsigned char answer[32] = {};
    IAttachment* a = handle();
    call([&](Status& st) { a->getInfo(&st, sizeof(items), items, sizeof(answer), answer); });
    if (answer[0] != isc_info_forced_writes)
        throw Error(QStringLiteral("Сервер не сообщил режим записи базы данных"));
    const int len = int(isc_portable_integer(answer + 1, 2));
    return isc_portable_integer(answer + 3, short(len)) != 0;
}

bool Database::hasTable(const QString& table)
{
    Transaction t(*this, ReadCommitted | RecVersion | ReadOnly);
    Statement q(*this, t, QStringLiteral("select 1 from rdb$relations where rdb$relation_name = :t"));
    q.setParam(QStringLiteral("t"), table.toUpper());
    q.execute();
    bool found = !q.eof();
    q.close();
    t.commit();
    return found;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, unsigned flags) : db_(&db), flags_(flags)
{
    db_->attach(this);
}

// Registered with both databases, so disconnecting either one ends the whole transaction by force.
Transaction::Transaction(Database& db, Database& second, unsigned flags) : db_(&db), second_(&second), flags_(flags)
{
    db_->attach(this);
    second_->attach(this);
}

// Work not committed by now is rolled back. This goes straight to the handle, past the write unit
// check, and a failed rollback just drops the reference.
Transaction::~Transaction()
{
    if (tra_) {
        notifyEnding();
        try {
            call([&](Status& st) { tra_->rollback(&st); });
        } catch (...) {
            tra_->release();
        }
        tra_ = nullptr;
    }
    db_->detach(this);
    if (second_)
        second_->detach(this);
}

// Translates the flags into a parameter block. Consistency wins over Concurrency, and with neither
// the transaction is read committed; waiting and writing apply unless NoWait or ReadOnly is set.
// The default flags thus give read committed, record version, wait, write.
void Transaction::start()
{
    if (tra_)
        throw Error(QStringLiteral("Транзакция уже запущена"));
    IAttachment* att = db_->handle();
    // Taken before any start, so an unconnected second database raises here and nothing has begun.
    IAttachment* other = second_ ? second_->handle() : nullptr;
    tra_ = call([&](Status& st) {
        IXpbBuilder* b = detail::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        if (flags_ & Consistency)
            b->insertTag(&st, isc_tpb_consistency);
        else if (flags_ & Concurrency)
            b->insertTag(&st, isc_tpb_concurrency);
        else {
            b->insertTag(&st, isc_tpb_read_committed);
            b->insertTag(&st, (flags_ & NoRecVersion) ? isc_tpb_no_rec_version : isc_tpb_rec_version);
        }
        b->insertTag(&st, (flags_ & NoWait) ? isc_tpb_nowait : isc_tpb_wait);
        b->insertTag(&st, (flags_ & ReadOnly) ? isc_tpb_read : isc_tpb_write);
        const std::vector<unsigned char> tpb(b->getBuffer(&st), b->getBuffer(&st) + b->getBufferLength(&st));
        b->dispose();
        if (!other)
            return att->startTransaction(&st, unsigned(tpb.size()), tpb.data());
        // The coordinator prepares both parts before committing either.
        IDtcStart* dtc = detail::master()->getDtc()->startBuilder(&st);
        try {
            dtc->addWithTpb(&st, att, unsigned(tpb.size()), tpb.data());
            dtc->addWithTpb(&st, other, unsigned(tpb.size()), tpb.data());
            return dtc->start(&st); // disposes the builder when it succeeds
        } catch (...) {
            dtc->dispose();
            throw;
        }
    });
}

// A transaction ended by commit() or rollback() starts anew at the next call, with the flags held
// then.
ITransaction* Transaction::handle()
{
    if (!tra_)
        start();
    return tra_;
}

// Removing first keeps one entry per listener; registering again moves it to the end of the order.
void Transaction::addListener(std::function<void()>* onEnding)
{
    removeListener(onEnding);
    listeners_.push_back(onEnding);
}

void Transaction::removeListener(std::function<void()>* onEnding)
{
    std::erase(listeners_, onEnding);
}

void Transaction::notifyEnding()
{
    // A listener may remove itself (or others) while being told.
    auto copy = listeners_;
    for (auto* l : copy)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            (*l)();
}

// Guards the public ending calls. doCommit() and doRollback() skip it, so that the friend
// WriteUnit and forceEnd() can end a held transaction.
void Transaction::refuseInUnit(const char* what) const
{
    if (unit_)
        throw Error(QStringLiteral("Транзакцию записи ведёт единица записи: %1 отдельно от неё запрещено")
                        .arg(QString::fromUtf8(what)));
}

void Transaction::commit()
{
    refuseInUnit("подтверждать её");
    doCommit();
}

void Transaction::doCommit()
{
    if (!tra_)
        return;
    notifyEnding();
    call([&](Status& st) { tra_->commit(&st); });
    // Reached only when the commit succeeded. After a failed one the transaction stays active, and
    // the caller can still roll it back, as inTransaction() does.
    tra_ = nullptr;
}

void Transaction::rollback()
{
    refuseInUnit("откатывать её");
    doRollback();
}

void Transaction::doRollback()
{
    if (!tra_)
        return;
    notifyEnding();
    ITransaction* t = tra_;
    // Unlike in doCommit(), the handle is given up before the call: a failed rollback also leaves
    // the transaction inactive, with its reference released below.
    tra_ = nullptr;
    try {
        call([&](Status& st) { t->rollback(&st); });
    } catch (...) {
        t->release();
        throw;
    }
}

// The transaction goes on under the same handle, so the listeners are not told and tra_ stays set.
void Transaction::commitRetaining()
{
    refuseInUnit("подтверждать её");
    if (!tra_)
        return;
    call([&](Status& st) { tra_->commitRetaining(&st); });
}

void Transaction::rollbackRetaining()
{
    refuseInUnit("откатывать её");
    if (!tra_)
        return;
    call([&](Status& st) { tra_->rollbackRetaining(&st); });
}

void Transaction::forceEnd()
{
    if (!tra_)
        return;
    // The units that hold it lose their work: their commit must not pretend.
    for (WriteUnit* u = unit_; u; u = u->outer_)
        u->broken_ = true;
    try {
        doRollback();
    } catch (...) {
    }
    // Needed when a listener threw: doRollback() then stopped before clearing the handle.
    tra_ = nullptr;
}

// If work never asks for the handle, nothing is started and commit() does nothing; the same holds
// if work already committed.
void inTransaction(Database& db, unsigned flags, const std::function<void(Transaction&)>& work)
{
    Transaction t(db, flags);
    try {
        work(t);
        t.commit();
    } catch (...) {
        // A failure of the rollback is swallowed, so that the caller gets the error that caused
        // it.
        try {
            t.rollback();
        } catch (...) {
        }
        throw;
    }
}

} // namespace db
