// The end of the database engine before the process ends: every database
// still attached is detached (its open transaction and statement too) and
// the engine's threads are gone, so that nothing of it runs while the
// process exits. The engine cannot start again in a process, so the check
// runs in a child process of its own.
#include "platform/db/statement.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX

using namespace db;

namespace {

int threadsNow()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Runs in the child; its exit code says whether everything ended.
void leaveWorkOpenAndEndTheEngine()
{
    const int before = threadsNow();
    int running = 0, after = 0;
    bool detached = false, keptConnected = true;
    {
        testing_support::TempDatabase tdb;
        tdb.exec({QStringLiteral("create table T (ID integer not null primary key)"),
                  QStringLiteral("insert into T values (1)")});
        // A second attachment, a reading transaction and a statement left open, as
        // a window left open at the exit would leave them, and one already closed.
        Database kept(tdb.params());
        kept.connect();
        Database other(tdb.params());
        other.connect();
        Transaction reading(kept, ReadCommitted | RecVersion | ReadOnly);
        Statement q(kept, reading, QStringLiteral("select ID from T"));
        q.execute();
        Database closed(tdb.params());
        closed.connect();
        closed.disconnect();
        running = threadsNow();

        endEngine();

        after = threadsNow();
        detached = attachedPaths().isEmpty();
        keptConnected = kept.connected() || other.connected();
        // What is left of them goes afterwards without calling on the engine.
    }
    std::fprintf(stderr, "threads before %d, running %d, after the end %d; attached left: %s\n", before, running,
                 after, detached ? "none" : "some");
    // Of the client library, one waiting thread stays until the library is
    // unloaded after the exit handlers; everything of the engine has ended.
    const bool ended = detached && !keptConnected && running > before + 1 && after <= before + 1;
    if (ended)
        std::fprintf(stderr, "engine ended\n");
    std::exit(ended ? 0 : 1);
}

TEST(EngineEnd, DetachesWhatIsLeftAttachedAndLeavesNoEngineThreadRunning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(leaveWorkOpenAndEndTheEngine(), ::testing::ExitedWithCode(0), "engine ended");
}

} // namespace

#endif
