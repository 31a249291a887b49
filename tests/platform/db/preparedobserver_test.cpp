// The observer of prepared statements: it hears each preparation, on any
// thread, with the text as written, and can ask for the statement's plan;
// without an observer nothing is heard.
#include "platform/db/preparedobserver.h"
#include "platform/db/statement.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

using namespace db;

namespace {

class PreparedObserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<testing_support::TempDatabase>();
        tdb->exec({QStringLiteral("create table T (ID integer not null primary key, NAME varchar(100))"),
                   QStringLiteral("insert into T values (1, 'A')")});
        d.setParams(tdb->params());
        d.connect();
    }
    void TearDown() override { setPreparedObserver({}); }

    // Keeps what it hears; asks for the plan of each distinct text once.
    void listen()
    {
        setPreparedObserver([this](const QString& sql, const PlanOfPrepared& plan) {
            std::lock_guard<std::mutex> lock(guard);
            heard << sql;
            if (asked.insert(sql).second)
                plans.insert(sql, plan());
        });
    }

    std::unique_ptr<testing_support::TempDatabase> tdb;
    Database d;
    std::mutex guard;
    QStringList heard;
    std::set<QString> asked;
    QMap<QString, QString> plans;
};

TEST_F(PreparedObserverTest, HearsEachPreparationAndGetsItsPlanOncePerText)
{
    const QString whole = QStringLiteral("select NAME from T");
    const QString byKey = QStringLiteral("select NAME from T A where A.ID=:ID");
    Transaction t(d);
    {
        // Before an observer is set: nothing is heard.
        EXPECT_FALSE(preparedObserverSet());
        Statement q(d, t, whole);
        q.execute();
        q.close();
    }
    listen();
    EXPECT_TRUE(preparedObserverSet());
    for (int i = 0; i < 2; ++i) {
        Statement q(d, t, whole);
        q.execute();
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("A"));
        q.close();
        Statement k(d, t, byKey);
        k.setParam(QStringLiteral("ID"), 1);
        k.execute();
        EXPECT_EQ(k.value(0).toString(), QStringLiteral("A")); // the plan asked for spoils nothing
        k.close();
    }
    EXPECT_EQ(heard, (QStringList{whole, byKey, whole, byKey}));
    ASSERT_EQ(plans.size(), 2);
    EXPECT_TRUE(plans.value(whole).contains(QStringLiteral("Table \"T\" Full Scan"))) << plans.value(whole).toStdString();
    EXPECT_FALSE(plans.value(byKey).contains(QStringLiteral("Full Scan"))) << plans.value(byKey).toStdString();
    EXPECT_TRUE(plans.value(byKey).contains(QStringLiteral("Index"))) << plans.value(byKey).toStdString();

    // A statement prepared once and run again is heard once.
    heard.clear();
    {
        Statement k(d, t, byKey);
        for (int id : {1, 2}) {
            k.setParam(QStringLiteral("ID"), id);
            k.execute();
            k.close();
        }
    }
    EXPECT_EQ(heard, QStringList{byKey});

    // Taken away: nothing more is heard.
    setPreparedObserver({});
    EXPECT_FALSE(preparedObserverSet());
    heard.clear();
    Statement q(d, t, whole);
    q.execute();
    q.close();
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(PreparedObserverTest, HearsThePreparationsOfWorkerThreads)
{
    listen();
    const QString byName = QStringLiteral("select ID from T where NAME=:N");
    std::thread worker([&] {
        Database own(tdb->params());
        own.connect();
        Transaction t(own);
        Statement q(own, t, byName);
        q.setParam(QStringLiteral("N"), QStringLiteral("A"));
        q.execute();
        q.close();
    });
    worker.join();
    EXPECT_EQ(heard, QStringList{byName});
    EXPECT_TRUE(plans.value(byName).contains(QStringLiteral("Full Scan"))) << plans.value(byName).toStdString();
}

} // namespace
