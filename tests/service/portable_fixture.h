#pragma once
// Helpers of the portable copy's tests: statements on a database file through
// a connection of their own.
#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "service/portable.h"
#include "service/portablechanges.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace portable_testing {

inline db::ConnectParams fileParams(const QString& path)
{
    db::ConnectParams p;
    p.path = path;
    return p;
}

// Runs each statement in its own committed transaction.
inline void execOn(const QString& path, const QStringList& statements)
{
    db::Database d(fileParams(path));
    d.connect();
    for (const QString& sql : statements)
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement q(d, t);
            q.setSqlRaw(sql);
            q.execute();
        });
    d.disconnect();
}

// Runs one statement with its parameters on a connection, committed.
inline void execIn(db::Database& d, const QString& sql, const QVariantMap& params)
{
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement q(d, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
    });
}

// The first column of the first row read on a connection; invalid when there is none.
inline QVariant valueIn(db::Database& d, const QString& sql, const QVariantMap& params = {})
{
    QVariant v;
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(d, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        v = q.eof() ? QVariant() : q.value(0);
        q.close();
    });
    return v;
}

// The same on a database file, through a connection of its own.
inline QVariant valueOn(const QString& path, const QString& sql, const QVariantMap& params = {})
{
    db::Database d(fileParams(path));
    d.connect();
    const QVariant v = valueIn(d, sql, params);
    d.disconnect();
    return v;
}

// Records what a database holds, as the build does for a copy's main or
// documents database: what is written in it afterwards is the copy's own.
inline void recordAsBuilt(const QString& path, portable::CopyBase which = portable::CopyBase::Main)
{
    db::Database d(fileParams(path));
    d.connect();
    if (which == portable::CopyBase::Main)
        portable::ensurePortableTables(d);
    else
        portable::ensurePortableDocsTables(d);
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait,
                      [&](db::Transaction& t) { portable::recordBuild(d, t, which); });
    d.disconnect();
}

// Both databases of a copy recorded as built.
inline void recordAsBuilt(const QString& main, const QString& docs)
{
    recordAsBuilt(main, portable::CopyBase::Main);
    recordAsBuilt(docs, portable::CopyBase::Documents);
}

} // namespace portable_testing
