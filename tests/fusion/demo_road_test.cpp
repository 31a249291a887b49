// The road an administrator walks on a demonstration data root: kestor-db lays
// out the directorate's side (common database, archive folder, the merge tool's
// settings), the department exports its whole database, the archive is copied
// into the archive folder and the merge tool, started with nothing but the
// settings file, merges it.
#include "fusion/form1.h"

#include "platform/db/statement.h"
#include "platform/settings/paths.h"
#include "service/wholedb.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/appenv.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testing_support::AppEnv;

TEST(DemoRoad, ADemonstrationExportMergesByHandInTheMergeTool)
{
    AppEnv env;
    // kestor-db on the data root the test made: the databases are kept, the
    // exchange's side is added.
    QProcess db;
    db.setProcessChannelMode(QProcess::MergedChannels);
    db.start(QStringLiteral(KESTOR_DB_PROGRAM), {env.root()});
    ASSERT_TRUE(db.waitForFinished(120000));
    ASSERT_EQ(db.exitCode(), 0) << db.readAll().toStdString();
    const QString common = paths::mapPath(QStringLiteral("C:\\GPN\\Base\\Common\\KESTOR_COMMON.GDB"));
    const QString archive = paths::mapPath(QStringLiteral("C:\\GPN\\Archive"));
    ASSERT_TRUE(QFile::exists(common));
    ASSERT_TRUE(QDir(archive).exists());

    TDataModule1& dm = env.startDataModule();
    Global.id_raion = AppEnv::kDemoRaion;
    Global.tip_bd = 1;
    const int objects = env.value(QStringLiteral("select count(*) from OBJCT where ID_RAION = 123001")).toInt();
    ASSERT_GT(objects, 10);
    service::N37Click();
    const QStringList zips =
        QDir(paths::programDir() + QStringLiteral("/Temp")).entryList({QStringLiteral("kestor123001_*.zip")}, QDir::Files);
    ASSERT_EQ(zips.size(), 1) << env.messages().texts(ui::MessageKind::Spravka).join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QFile::copy(paths::programDir() + QStringLiteral("/Temp/") + zips.first(), archive + QLatin1Char('/') + zips.first()));

    fusion::TForm1 w;
    w.logic().openFile = [](const QString&) {};
    ASSERT_TRUE(w.FormCreate());
    // The settings kestor-db wrote show where the files are on this machine.
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("DBEdit1"))->text(),
              QDir(env.root()).filePath(QStringLiteral("GPN/Base/Common/KESTOR_COMMON.GDB")));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("DBEdit2"))->text(), QDir(env.root()).filePath(QStringLiteral("GPN/Archive")));
    w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    if (w.logic().runState() == 1) {
        QEventLoop loop;
        QObject::connect(&w.logic(), &fusion::FusionLogic::runFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_EQ(w.logic().runState(), 2);

    db::ConnectParams p = dm.IBDatabase_main.params();
    p.path = common;
    db::Database c(p);
    c.connect();
    int merged = 0;
    db::inTransaction(c, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(c, t, QStringLiteral("select count(*) from OBJCT where ID_RAION = 123001"));
        q.executeSingle();
        merged = q.value(0).toInt();
    });
    EXPECT_EQ(merged, objects);
    // The archive is filed in the day's folder.
    EXPECT_TRUE(QDir(archive).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
}

} // namespace
