#include "tests/fusion/fusion_fixture.h"

#include "tests/support/appenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

using testing_support::FusionFixture;

class KilledMerge : public FusionFixture {};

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

    // The embedded engine gives a database file to one process at a time.
    common.disconnect();
    QProcess child;
    child.start(QStringLiteral(FUSION_MERGE_CHILD), {commonPath, archives});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    while (!said.contains("merging") && child.state() == QProcess::Running && child.waitForReadyRead(120000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("merging")) << child.readAllStandardError().toStdString();
    child.kill();
    child.waitForFinished();

    common.connect();
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI > 700000")).toInt(), 0);
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from MERGE_JOURNAL")).toInt(), 0);
    EXPECT_EQ(filesIn(), QStringList{QStringLiteral("vexo123001_1_1.zip")});

    auto rerun = runMerge();
    EXPECT_EQ(rerun->tally().run.inserted, 3000) << rerun->finalLog().toStdString();
    EXPECT_TRUE(filesIn().isEmpty());
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip")}));

    fusion::RunSettings s = settings();
    s.common.path = refPath;
    s.archiveFolder = refArchives;
    fusion::MergeRun reference(s);
    ASSERT_TRUE(reference.run());
    db::Database ref(s.common);
    ref.connect();
    EXPECT_EQ(digest(common), digest(ref));
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI > 700000")).toInt(), 3000);
}

} // namespace
