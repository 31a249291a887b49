#include "tests/fusion/fusion_fixture.h"

#include "platform/db/statement.h"
#include "tests/support/appenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

using testing_support::FusionFixture;

class KilledMerge : public FusionFixture {
protected:
    // Starts a merge in a process of its own over the common database (which
    // this process leaves first: the embedded engine gives a database file to
    // one process at a time) and kills it once it says it is merging.
    void killWhenMerging(const QStringList& extra = {})
    {
        common.disconnect();
        QProcess child;
        child.start(QStringLiteral(FUSION_MERGE_CHILD), QStringList{commonPath, archives} + extra);
        ASSERT_TRUE(child.waitForStarted());
        QByteArray said;
        while (!said.contains("merging") && child.state() == QProcess::Running && child.waitForReadyRead(120000))
            said += child.readAllStandardOutput();
        ASSERT_TRUE(said.contains("merging")) << child.readAllStandardError().toStdString();
        child.kill();
        child.waitForFinished();
        common.connect();
    }
    // The digest of a copy of the common database after an uninterrupted run over its archive folder.
    QString uninterrupted(const QString& path, const QString& folder)
    {
        fusion::RunSettings s = settings();
        s.common.path = path;
        s.archiveFolder = folder;
        fusion::MergeRun reference(s);
        EXPECT_TRUE(reference.run());
        db::Database ref(s.common);
        ref.connect();
        return digest(ref);
    }
};

// A merge killed half-way leaves nothing of its archive behind, and the
// next run reaches the state of a run that was never interrupted.
TEST_F(KilledMerge, NothingIsLostOrHalfAppliedAndTheRerunCompletes)
{
    QByteArray items;
    for (int i = 1; i <= 3000; ++i)
        items += actItem(kDept, 700000 + i, QStringLiteral("запись %1").arg(i));
    const QByteArray xml = changeSet(kDept, QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0)), items);
    putArchive(QStringLiteral("vexo123001_1_1.zip"), xml);
    // The reference: the same archive into a copy of the common database, uninterrupted.
    const QString refPath = root.filePath(QStringLiteral("reference/KESTOR.GDB"));
    const QString refArchives = root.filePath(QStringLiteral("reference/archives"));
    testing_support::copyMainTemplate(false, refPath);
    QDir().mkpath(refArchives);
    QFile::copy(QDir(archives).filePath(QStringLiteral("vexo123001_1_1.zip")),
                QDir(refArchives).filePath(QStringLiteral("vexo123001_1_1.zip")));

    killWhenMerging();
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI > 700000")).toInt(), 0);
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from MERGE_JOURNAL")).toInt(), 0);
    EXPECT_EQ(filesIn(), QStringList{QStringLiteral("vexo123001_1_1.zip")});

    auto rerun = runMerge();
    EXPECT_EQ(rerun->tally().run.inserted, 3000) << rerun->finalLog().toStdString();
    EXPECT_TRUE(filesIn().isEmpty());
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip")}));

    EXPECT_EQ(digest(common), uninterrupted(refPath, refArchives));
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI > 700000")).toInt(), 3000);
}

// A whole-database merge killed while it walks the tables, or while it
// compares keys to synchronise, leaves the common database as it was and
// its private files are cleared by the next run, which ends as an
// uninterrupted run ends.
class KilledWholeMerge : public KilledMerge, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledWholeMerge, NothingIsHalfAppliedAndTheRerunEqualsAnUninterruptedRun)
{
    const bool duringSync = GetParam();
    db::inTransaction(duringSync ? common : dept, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
        db::Statement st(duringSync ? common : dept, t);
        st.setSqlRaw(QStringLiteral("execute block as declare K integer = 1; begin while (K <= 3000) do begin "
                                    "insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 700000 + :K, 'запись'); "
                                    "K = K + 1; end end"));
        st.execute();
    });
    const QString zip = exportWhole(QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0)));
    const QString name = QFileInfo(zip).fileName();
    common.disconnect();
    const QString refPath = root.filePath(QStringLiteral("reference/KESTOR.GDB"));
    const QString refArchives = root.filePath(QStringLiteral("reference/archives"));
    QDir().mkpath(refArchives);
    ASSERT_TRUE(QFile::copy(commonPath, refPath));
    ASSERT_TRUE(QFile::copy(zip, QDir(refArchives).filePath(name)));
    common.connect();
    const QString before = digest(common);

    killWhenMerging(duringSync ? QStringList{QStringLiteral("sync")} : QStringList());
    EXPECT_EQ(digest(common), before);
    EXPECT_EQ(filesIn(), QStringList{name});
    EXPECT_EQ(privateFolders().size(), 1); // what the killed run left

    auto rerun = runMerge();
    EXPECT_EQ(rerun->tally().run.errors, 0) << rerun->finalLog().toStdString();
    EXPECT_TRUE(privateFolders().isEmpty()) << privateFolders().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(filesIn().isEmpty());

    EXPECT_EQ(digest(common), uninterrupted(refPath, refArchives));
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI > 700000")).toInt(), duringSync ? 0 : 3000);
}

INSTANTIATE_TEST_SUITE_P(Walk, KilledWholeMerge, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Synchronisation, KilledWholeMerge, ::testing::Values(true));

} // namespace
