#include "service/exchangemenu.h"

#include "platform/db/statement.h"
#include "platform/exchange/backup.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"
#include "tests/support/appenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::AppEnv;

namespace {

std::vector<qint64> counts(db::Database& d)
{
    std::vector<qint64> out;
    db::inTransaction(d, db::ReadCommitted | db::ReadOnly, [&](db::Transaction& t) {
        for (const char* table : {"OBJCT", "FIO", "OB_ORGANIZ", "DISP_RAION", "NADR"}) {
            db::Statement q(d, t, QStringLiteral("select count(*) from ") + QString::fromLatin1(table));
            q.execute();
            out.push_back(q.value(0).toLongLong());
        }
    });
    return out;
}

// What the main database's backup item says last when the save dialog answers target.
QString saidBackingUpTo(AppEnv& env, const QString& target)
{
    env.messages().files.push_back(target);
    service::N25Click();
    const QStringList said = env.messages().texts(ui::MessageKind::Spravka);
    return said.isEmpty() ? QString() : said.last();
}

TEST(BackupMenu, OpenMainDatabaseIsBackedUpAndRestoresWithEqualRows)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("копия КЕСТОР")); // no extension, a blank: taken as typed
    env.messages().files.push_back(file);
    service::N25Click();
    ASSERT_EQ(env.messages().texts(ui::MessageKind::Spravka),
              QStringList{QStringLiteral("Файл успешно создан: ") + file});
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("копия КЕСТОР")});

    db::ConnectParams restored = dm.IBDatabase_main.params();
    restored.path = out.filePath(QStringLiteral("restored.gdb"));
    const exchange::BackupOutcome r = exchange::restoreDatabase(file, restored);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    db::Database back(restored);
    back.connect();
    EXPECT_EQ(counts(back), counts(dm.IBDatabase_main));
    EXPECT_GT(counts(back)[0], 0);
}

TEST(BackupMenu, CancelledDialogDoesNothingAndAFailedBackupSaysSo)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    service::N17Click(); // the dialog answers nothing
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Spravka).isEmpty());
    QTemporaryDir out;
    // A folder chosen as the file: the finished copy cannot take its name.
    const QString folder = out.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    env.messages().files.push_back(folder);
    service::N17Click();
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka), QStringList{QStringLiteral("Ошибка резервирования!")});
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(folder).isEmpty());
    // A served database needs the backup tool; without one nothing is asked.
    db::Database served;
    db::ConnectParams p = dm.IBDatabase_main.params();
    p.path = QStringLiteral("127.0.0.1/1:/nowhere.gdb");
    served.setParams(p);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", out.path().toLocal8Bit());
    service::backupMenuItem(served);
    qputenv("PATH", oldPath);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(),
              QStringLiteral("Файл ") + exchange::toolFileName(QStringLiteral("gbak")) + QStringLiteral(" не найден."));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::SaveFile).size(), 2);
}

// The backup is renamed over the chosen file: a file that is, or leads to, a
// database the program works in is refused and the database stays whole.
TEST(BackupMenu, ABackupOntoAnAttachedDatabaseIsRefusedWhateverNameLeadsToIt)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    QTemporaryDir out;
    const QFileInfo mainFile(dm.IBDatabase_main.path());
    const QFileInfo docsFile(dm.IBDatabase_blanc.path());
    const QString mainLink = out.filePath(QStringLiteral("link.gdb"));
    ASSERT_TRUE(QFile::link(mainFile.absoluteFilePath(), mainLink));
    const QString docsLink = out.filePath(QStringLiteral("docs-link"));
    ASSERT_TRUE(QFile::link(docsFile.absoluteFilePath(), docsLink));
    const QString hardLink = out.filePath(QStringLiteral("hard.gdb"));
    ASSERT_EQ(::link(QFile::encodeName(mainFile.absoluteFilePath()).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString dotted = mainFile.absolutePath() + QStringLiteral("/../") + mainFile.dir().dirName() + QLatin1Char('/') +
                           mainFile.fileName();
    const qint64 mainSize = mainFile.size(), docsSize = docsFile.size();
    const std::vector<qint64> before = counts(dm.IBDatabase_main);
    struct Case {
        QString target;
        void (*item)();
    };
    const Case cases[] = {
        {mainFile.absoluteFilePath(), &service::N25Click}, // the database itself
        {mainLink, &service::N25Click},                    // a link to it
        {dotted, &service::N25Click},                      // through ".."
        {hardLink, &service::N25Click},                    // another name of the same file
        {docsLink, &service::N17Click},                    // the blanks' database through a link
        {mainFile.absoluteFilePath(), &service::N17Click}, // the other attached database
    };
    for (const Case& c : cases) {
        env.messages().files.push_back(c.target);
        c.item();
        const QStringList said = env.messages().texts(ui::MessageKind::Spravka);
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.last(), QStringLiteral("Файл ") + QDir::toNativeSeparators(c.target) +
                                   QStringLiteral(" - рабочая база данных программы. Резервную копию нельзя записать "
                                                  "поверх неё, выберите другой файл."))
            << c.target.toStdString();
    }
    EXPECT_EQ(QFileInfo(mainFile.absoluteFilePath()).size(), mainSize);
    EXPECT_EQ(QFileInfo(docsFile.absoluteFilePath()).size(), docsSize);
    EXPECT_TRUE(QFileInfo(mainLink).isSymLink());
    EXPECT_EQ(counts(dm.IBDatabase_main), before);
    // Nothing was left beside the targets either.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::System).size(), 3);
    // The engine's own backup refuses the same, whoever calls it.
    const exchange::BackupOutcome direct = exchange::backupDatabase(dm.IBDatabase_main.params(), mainLink);
    EXPECT_FALSE(direct.ok);
    EXPECT_EQ(QFileInfo(mainFile.absoluteFilePath()).size(), mainSize);
    // A file beside them is written as before.
    env.messages().files.push_back(out.filePath(QStringLiteral("copy.gbk")));
    service::N25Click();
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(),
              QStringLiteral("Файл успешно создан: ") + out.filePath(QStringLiteral("copy.gbk")));
}

// The menu's save dialog may name a database the settings name that is not
// attached at the moment (the staging database XML.GDB), or a server's path:
// the backup is refused and the user is told why, the database left whole.
TEST(BackupMenu, ABackupOntoADatabaseOfTheSettingsOrAServersPathIsRefusedWithItsReason)
{
    AppEnv env;
    env.startDataModule();
    const QString staging = QFileInfo(env.mainPath()).absolutePath() + QStringLiteral("/XML.GDB");
    if (!QFile::exists(staging))
        ASSERT_TRUE(QFile::copy(env.docsPath(), staging));
    QFile f(staging);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    QTemporaryDir out;
    struct Case {
        QString target;
        QString said;
    };
    const Case cases[] = {
        {staging, QStringLiteral("Резервная копия не может быть записана поверх базы данных ") +
                      QDir::toNativeSeparators(staging) + QStringLiteral(" (PathBDXML в настройках программы)")},
        {QStringLiteral("localhost:") + out.filePath(QStringLiteral("copy.gbk")),
         QStringLiteral("Резервная копия записывается в файл на этом компьютере, а не по пути на сервере")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const QString said = saidBackingUpTo(env, c.target);
        EXPECT_TRUE(said.startsWith(c.said)) << said.toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

// The program's own settings files, and those of another data root (a
// portable copy's, a local settings file kept aside, whatever the letter
// case of its name), are refused as a database is (written over, the data
// root would no longer start), and a folder that is not there
// is named in Russian before anything is written; then a file in a folder
// that is there is written as before.
TEST(BackupMenu, ABackupOntoASettingsFileOrIntoAFolderNotThereIsRefusedWithItsReason)
{
    AppEnv env;
    env.startDataModule();
    IniFile local(paths::localIniFile());
    local.setValue(QStringLiteral("Local"), QStringLiteral("Comment"), QStringLiteral("own settings"));
    ASSERT_TRUE(local.save());
    // A portable copy of the data root beside it, and a department's local settings kept aside:
    // each is the settings of a root that starts on it.
    QTemporaryDir out;
    const QString portable = env.root() + QStringLiteral("/GPNM/GPN/kestor.ini");
    const QString aside = out.filePath(QStringLiteral("saved/Kestor_Local.INI"));
    for (const auto& [from, to] : {std::pair{paths::settingsFile(), portable}, {paths::localIniFile(), aside}}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    }
    const QStringList settings{paths::settingsFile(), paths::localIniFile(), portable, aside};
    std::vector<QByteArray> before;
    for (const QString& file : settings) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        before.push_back(f.readAll());
        ASSERT_FALSE(before.back().isEmpty());
    }
    const QString absent = out.filePath(QStringLiteral("no/such/folder"));
    struct Case {
        QString target;
        QString said;
    };
    const QString settingsSaid = QStringLiteral(" — файл настроек программы. Резервная копия не может быть записана "
                                                "поверх него, выберите другой файл.");
    const Case cases[] = {
        {settings[0], QStringLiteral("Файл ") + QDir::toNativeSeparators(settings[0]) + settingsSaid},
        {paths::programDir() + QStringLiteral("/../GPN/kestor.ini"),
         QStringLiteral("Файл ") + QDir::toNativeSeparators(paths::programDir() + QStringLiteral("/../GPN/kestor.ini")) +
             settingsSaid},
        {settings[1], QStringLiteral("Файл ") + QDir::toNativeSeparators(settings[1]) + settingsSaid},
        {portable, QStringLiteral("Файл ") + QDir::toNativeSeparators(portable) + settingsSaid},
        {aside, QStringLiteral("Файл ") + QDir::toNativeSeparators(aside) + settingsSaid},
        {absent + QStringLiteral("/copy.gbk"),
         QStringLiteral("Папка ") + QDir::toNativeSeparators(absent) +
             QStringLiteral(" не существует. Резервная копия не может быть записана в неё, выберите другую папку.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(saidBackingUpTo(env, c.target).toStdString(), c.said.toStdString());
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        QFile f(settings[int(i)]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before[i]) << settings[int(i)].toStdString();
    }
    EXPECT_EQ(QDir(paths::programDir()).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("saved")});
    EXPECT_EQ(QDir(out.filePath(QStringLiteral("saved"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kestor_Local.INI")});
    EXPECT_EQ(QDir(QFileInfo(portable).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kestor.ini")});
    // The data root still starts on its settings.
    EXPECT_NO_THROW(env.startDataModule());
    const QString copy = out.filePath(QStringLiteral("copy.gbk"));
    EXPECT_EQ(saidBackingUpTo(env, copy), QStringLiteral("Файл успешно создан: ") + copy);
}

TEST(BackupMenu, ToolLookupPrefersTheSettingsFolderThenExeFile)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    const QString name = exchange::toolFileName(QStringLiteral("sometool"));
    QTemporaryDir own;
    const QString exeFile = paths::programDir() + QStringLiteral("/ExeFile");
    QDir().mkpath(exeFile);
    for (const QString& d : {own.path(), exeFile}) {
        QFile f(QDir(d).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString found;
    EXPECT_TRUE(service::FindToolExe(name, found));
    EXPECT_EQ(found, QDir(exeFile).filePath(name));
    dm.execWrite(QStringLiteral("update VEXO_SETTINGS set DIRECTORYEXE = :d"), {{QStringLiteral("d"), own.path()}});
    dm.ds(QStringLiteral("VEXO_SETTINGS")).close();
    EXPECT_TRUE(service::FindToolExe(name, found));
    EXPECT_EQ(found, QDir(own.path()).filePath(name));
    EXPECT_FALSE(service::FindToolExe(QStringLiteral("no-such-tool"), found));
    EXPECT_TRUE(found.isEmpty());
}

TEST(BackupMenu, MissingMergeToolIsNamed)
{
    AppEnv env;
    env.startDataModule();
    QTemporaryDir dir;
    EXPECT_FALSE(service::startFusion(dir.path()));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka),
              QStringList{QStringLiteral("Файл \"") +
                          QDir::toNativeSeparators(QDir(dir.path()).filePath(exchange::toolFileName(QStringLiteral("fusion")))) +
                          QStringLiteral("\" не найден!")});
}

} // namespace

namespace {

TEST(ExchangeMenu, TheMainWindowsItemsReachTheExchangeRoutines)
{
    AppEnv env;
    env.startDataModule();
    service::registerExchangeActions();
    // The merge tool is not beside the test program: its item names the file it looked for.
    EXPECT_TRUE(runMainCommand(QStringLiteral("N71")));
    ASSERT_EQ(env.messages().texts(ui::MessageKind::Spravka).size(), 1);
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Spravka).first().endsWith(QStringLiteral("\" не найден!")));
    for (const char* name : {"TMain.N25Click", "TMain.N17Click", "TMain.N73Click", "TMain.N71Click", "TMain.N37Click"})
        unregisterWindowOpener(QString::fromLatin1(name));
}

} // namespace
