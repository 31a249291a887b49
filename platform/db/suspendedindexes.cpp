#include "platform/db/suspendedindexes.h"

#include "platform/db/error.h"
#include "platform/db/statement.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace db {

namespace {

constexpr unsigned kDdl = ReadCommitted | RecVersion | NoWait;
// At most one rebuild per processor the process may run on (a machine's
// processors may be more than it is given), and never fewer than two side by
// side. Each rebuild holds an attachment and its sort: more of them than
// processors only take memory and wait for one another.
int rebuildWorkers()
{
    return std::clamp(QThread::idealThreadCount(), 2, 8);
}

// An index name goes into the statement's text: a plain identifier only.
const QString& checkedName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!plain.match(name).hasMatch())
        throw Error(QStringLiteral("Недопустимое имя индекса: ") + name);
    return name;
}

void alter(Transaction& tr, const char* what, const QString& name, bool active)
{
    Statement s(tr.database(), tr);
    s.setSqlRaw(QStringLiteral("ALTER ") + QLatin1String(what) + QLatin1Char(' ') + checkedName(name) +
                (active ? QStringLiteral(" ACTIVE") : QStringLiteral(" INACTIVE")));
    s.execute();
}

void activate(Database& base, const char* what, const QString& name)
{
    inTransaction(base, kDdl, [&](Transaction& tr) { alter(tr, what, name, true); });
}

// Switches each named object on in a committed transaction of its own; gives
// those that stay off, the last one's reason in *why.
QStringList switchOn(Database& base, const char* what, const QStringList& names, QString* why)
{
    QStringList still;
    for (const QString& name : names) {
        try {
            activate(base, what, name);
        } catch (const std::exception& e) {
            still << name;
            if (why)
                *why = name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return still;
}

} // namespace

Suspended::Suspended(Database& base, const char* what, const QStringList& names) : what_(what), base_(&base)
{
    if (names.isEmpty())
        return;
    try {
        inTransaction(base, kDdl, [&](Transaction& tr) {
            for (const QString& name : names)
                alter(tr, what, name, false);
        });
        off_ = names;
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
    }
}

SuspendedIndexes::~SuspendedIndexes()
{
    restore();
}

bool SuspendedIndexes::restore()
{
    if (off_.isEmpty())
        return true;
    off_ = activateIndexes(*base_, off_, &error_);
    return off_.isEmpty();
}

QStringList activateIndexes(Database& base, const QStringList& names, QString* why)
{
    // The indexes are rebuilt by a few workers side by side, each on an
    // attachment of its own (every rebuild reads the whole table and sorts
    // its keys). One refused there (the engine may not let two rebuilds of a
    // table overlap) is tried once more here.
    const int n = int(names.size());
    std::vector<char> done(size_t(n), 0);
    const int workerCount = std::min(n, rebuildWorkers());
    if (workerCount > 1) {
        std::atomic<int> nextIndex{0};
        std::vector<std::thread> workers;
        workers.reserve(size_t(workerCount));
        for (int w = 0; w < workerCount; ++w)
            workers.emplace_back([&base, &names, n, &nextIndex, &done] {
                try {
                    Database own(base.params());
                    own.connect();
                    for (int i = nextIndex++; i < n; i = nextIndex++) {
                        try {
                            activateIndex(own, names.at(i));
                            done[size_t(i)] = 1;
                        } catch (const std::exception&) {
                        }
                    }
                    own.disconnect();
                } catch (const std::exception&) {
                }
            });
        for (std::thread& w : workers)
            w.join();
    }
    QStringList rest;
    for (int i = 0; i < n; ++i)
        if (!done[size_t(i)])
            rest << names.at(i);
    return switchOn(base, "INDEX", rest, why);
}

bool Suspended::switchOnRest()
{
    off_ = switchOn(*base_, what_, off_, &error_);
    return off_.isEmpty();
}

namespace {

SwitchState stateOf(Database& base, const QString& sql, const QString& name)
{
    SwitchState state = SwitchState::Missing;
    inTransaction(base, ReadCommitted | RecVersion | NoWait | ReadOnly, [&](Transaction& tr) {
        Statement q(base, tr, sql);
        q.setParam(0, name);
        q.execute();
        if (!q.eof())
            state = q.value(0).toInt() == 1 ? SwitchState::Inactive : SwitchState::Active;
    });
    return state;
}

} // namespace

SwitchState indexState(Database& base, const QString& name)
{
    return stateOf(base, QStringLiteral("select coalesce(rdb$index_inactive, 0) from rdb$indices where rdb$index_name = :n"),
                   name);
}

SwitchState triggerState(Database& base, const QString& name)
{
    return stateOf(base,
                   QStringLiteral("select coalesce(rdb$trigger_inactive, 0) from rdb$triggers where rdb$trigger_name = :n"),
                   name);
}

void activateIndex(Database& base, const QString& name) { activate(base, "INDEX", name); }

SuspendedTriggers::~SuspendedTriggers()
{
    restore();
}

void activateTrigger(Database& base, const QString& name) { activate(base, "TRIGGER", name); }

} // namespace db
