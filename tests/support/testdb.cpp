/*
 * Gives each test a private database file by copying an empty template that processes share
 * through the temporary folder. A lock file and a "ready" marker decide which process builds the
 * template; after that the constructor only copies, and exec opens a connection of its own for
 * each call.
 */
#include "tests/support/testdb.h"

#include "platform/db/statement.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

namespace testing_support {

// A ready folder is never refilled, so a change in what make produces needs a new key.
QString sharedTemplateDir(const QString& key, const std::function<void(const QString& dir)>& make)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/kestor-test-templates/") + key;
    const QString done = dir + QStringLiteral("/ready");
    if (QFile::exists(done))
        return dir;
    QDir().mkpath(dir);
    QLockFile fileLock(dir + QStringLiteral(".lock"));
    // Ten minutes, in milliseconds: a lock older than that counts as abandoned, so make has to
    // finish sooner.
    fileLock.setStaleLockTime(10 * 60 * 1000);
    fileLock.lock();
    // Checked again because another process may have filled the folder while this one waited for
    // the lock.
    if (!QFile::exists(done)) {
        make(dir);
        // Written last: if make throws, no marker exists and the next caller runs it again.
        QFile f(done);
        f.open(QIODevice::WriteOnly);
    }
    return dir;
}

TempDatabase::TempDatabase(const QString& name)
{
    path_ = dir_.path() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    // Making a database takes the engine most of a second; the empty one is
    // made once and copied. A test's database needs no durability across a
    // power cut: its pages are written through the system's cache.
    const QString empty = sharedTemplateDir(QStringLiteral("empty-cached-writes"), [](const QString& dir) {
                              db::ConnectParams p;
                              p.path = dir + QStringLiteral("/empty.fdb");
                              p.forcedWrites = 0;
                              // An interrupted earlier attempt may have left a file here.
                              QFile::remove(p.path);
                              db::Database::create(p);
                          }) + QStringLiteral("/empty.fdb");
    if (!QFile::copy(empty, path_))
        throw db::Error(QStringLiteral("cannot copy ") + empty + QStringLiteral(" to ") + path_);
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

db::ConnectParams TempDatabase::params() const
{
    db::ConnectParams p;
    p.path = path_;
    return p;
}

void TempDatabase::exec(const QStringList& statements)
{
    db::Database d(params());
    d.connect();
    // One transaction per statement lets later ones use tables created by earlier ones.
    for (const QString& s : statements)
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement st(d, t, s);
            st.execute();
        });
    d.disconnect();
}

} // namespace testing_support
