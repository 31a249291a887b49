/*
 * Runs real backups and restores on temporary databases and checks both the outcome handed back
 * and what is left on disk. A successful run goes from a filled source database through a backup
 * file, in two tests on to a restored copy whose rows are counted and summed. A refused or failed
 * run is judged by its message, by the unchanged target and by a listing of the folder, so a stray
 * temporary file fails the test too. The data root, Qt's user settings path and PATH belong to the
 * whole process, so a test that changes one puts it back before the next test starts.
 */
#include "platform/exchange/backup.h"

#include "platform/db/statement.h"
#include "platform/settings/paths.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

qint64 count(db::Database& d, const QString& sql)
{
    // No count or sum asked for here can be -1, so a query that never ran is not mistaken for an
    // empty table.
    qint64 n = -1;
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
        // The value is read straight after execute, so the query has to give one row. An aggregate
        // such as count(*) does so even over an empty table.
        db::Statement q(d, t, sql);
        q.execute();
        n = q.value(0).toLongLong();
    });
    return n;
}

// Rows 1..n of T, each named after its number.
void fill(db::Database& d, int n)
{
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
        // The insert names no columns, so the values go in by table order: parameter 0 is ID,
        // parameter 1 is NAME. A test table with other columns or another order needs its own
        // insert.
        db::Statement ins(d, t, QStringLiteral("insert into T values (:i, :n)"));
        for (int i = 1; i <= n; ++i) {
            ins.setParam(0, i);
            // The later LIKE 'Строка%' filters look for this Cyrillic prefix, so a name garbled on
            // its way through the backup and the restore drops out of the sum.
            ins.setParam(1, QStringLiteral("Строка %1").arg(i));
            ins.execute();
        }
    });
}

TEST(Backup, OpenLocalDatabaseBacksUpInProcessAndRestoresWithEqualRows)
{
    testing_support::TempDatabase src;
    src.exec({QStringLiteral("create table T (ID integer not null primary key, NAME varchar(50))")});
    db::Database d(src.params());
    d.connect(); // stays open during the backup
    fill(d, 500);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("copy.fbk"));
    int lines = 0;
    // Only the number of progress lines is checked, not their text, which may vary with the
    // database engine.
    const BackupOutcome b = backupDatabase(src.params(), target, {}, [&](const QString&) { ++lines; });
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    EXPECT_GT(lines, 0);
    // The listing must hold the backup alone; a working file left beside it would show up here.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.fbk")});

    // The copy keeps the source's connection parameters and changes only the path, so the restore
    // makes a new file and leaves the source alone.
    db::ConnectParams restored = src.params();
    restored.path = out.filePath(QStringLiteral("restored.fdb"));
    const BackupOutcome r = restoreDatabase(target, restored);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    db::Database back(restored);
    back.connect();
    EXPECT_EQ(count(back, QStringLiteral("select count(*) from T")), 500);
    // The numbers 1 to 500 add up to 500 * 501 / 2 = 125250. The sum catches a row with a wrong ID
    // or a damaged name, which the plain count above would let through.
    EXPECT_EQ(count(back, QStringLiteral("select sum(ID) from T where NAME like 'Строка%'")), 500 * 501 / 2);
}

TEST(Backup, ACopyForReadingKeepsItsRowsWithItsIndexesInactiveAndACutBackupStillFails)
{
    testing_support::TempDatabase src;
    src.exec({QStringLiteral("create table T (ID integer not null primary key, NAME varchar(50))"),
              QStringLiteral("create index T_NAME on T (NAME)")});
    db::Database d(src.params());
    d.connect();
    fill(d, 2000);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("copy.fbk"));
    ASSERT_TRUE(backupDatabase(src.params(), target).ok);
    // The same options serve the good restore here and the cut one further down, so the two
    // results differ only because of the backup file.
    const RestoreOptions reading{true, true};
    db::ConnectParams restored = src.params();
    restored.path = out.filePath(QStringLiteral("restored.fdb"));
    const BackupOutcome r = restoreDatabase(target, restored, {}, {}, reading);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    {
        db::Database back(restored);
        back.connect();
        EXPECT_EQ(count(back, QStringLiteral("select count(*) from T")), 2000);
        EXPECT_EQ(count(back, QStringLiteral("select sum(ID) from T where NAME like 'Строка%'")), 2000 * 2001 / 2);
        // Firebird lists its indexes in RDB$INDICES. The two expected are T_NAME and the index
        // that the primary key brings with it, so the key's index must be inactive as well.
        EXPECT_EQ(count(back, QStringLiteral("select count(*) from RDB$INDICES where RDB$RELATION_NAME = 'T' and "
                                             "RDB$INDEX_INACTIVE = 1")),
                  2);
    }
    // Cut short, the backup restores no copy, whatever is left out.
    QFile whole(target);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = out.filePath(QStringLiteral("cut.fbk"));
    QFile part(cut);
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    // The first half keeps the beginning of the file as it was, so the restore cannot fail merely
    // on an unknown format at the start; it has to notice that the end is missing.
    part.write(bytes.left(bytes.size() / 2));
    // QFile buffers what it writes, so the file is closed before the restore opens it by name.
    // Otherwise the cut could fall somewhere other than at half.
    part.close();
    db::ConnectParams fromCut = src.params();
    fromCut.path = out.filePath(QStringLiteral("cut.fdb"));
    EXPECT_FALSE(restoreDatabase(cut, fromCut, {}, {}, reading).ok);
    // A failed restore must also take away whatever it had begun to build, or a half-filled
    // database could be opened later as if it were whole.
    EXPECT_FALSE(QFileInfo::exists(fromCut.path));
}

// No backup is written over a database the program has attached, whoever
// asks for it and however its path is spelt: the database stays as it was.
TEST(Backup, NeverWritesOverADatabaseTheProgramHasAttached)
{
    // The first database is the source of each backup. The second is merely attached, which shows
    // that the refusal covers more than the database being backed up.
    testing_support::TempDatabase main(QStringLiteral("main")), docs(QStringLiteral("docs"));
    for (testing_support::TempDatabase* t : {&main, &docs})
        t->exec({QStringLiteral("create table T (ID integer not null primary key, NAME varchar(50))")});
    db::Database m(main.params()), d(docs.params());
    m.connect();
    d.connect();
    fill(m, 10);
    fill(d, 7);
    // The folder is made so that the "/sub/../" spelling below leads to the same file even where
    // the system walks through each part of a path.
    QDir(docs.dir()).mkdir(QStringLiteral("sub"));
    // Three ways to hit an attached database: the other one by its plain path, the same file by a
    // roundabout path that a comparison of strings would miss, and the source itself.
    const QStringList targets = {docs.path(), docs.dir() + QStringLiteral("/sub/../") + QFileInfo(docs.path()).fileName(),
                                 main.path()};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const BackupOutcome b = backupDatabase(main.params(), target);
        EXPECT_FALSE(b.ok);
        EXPECT_FALSE(b.message.isEmpty());
    }
    // These counts go through the connections that were open during the attempts. The second look
    // at docs comes after a reconnect, so it reads the file afresh and would find one that had
    // been replaced underneath.
    EXPECT_EQ(count(d, QStringLiteral("select count(*) from T")), 7);
    EXPECT_EQ(count(m, QStringLiteral("select count(*) from T")), 10);
    d.disconnect();
    {
        db::Database again(docs.params());
        again.connect();
        EXPECT_EQ(count(again, QStringLiteral("select count(*) from T")), 7);
    }
    // This listing has to come before the last backup, which puts copy.fbk into the same folder.
    EXPECT_EQ(QDir(docs.dir()).entryList(QDir::Files), QStringList{QFileInfo(docs.path()).fileName()});
    // A file beside them is no database of the program's: the backup goes there.
    const QString beside = docs.dir() + QStringLiteral("/copy.fbk");
    EXPECT_TRUE(backupDatabase(main.params(), beside).ok);
}

// Gives an empty array for a file that cannot be opened as well as for one with nothing in it. A
// caller that must tell a missing file from an empty one has to check that it exists, as the loop
// over the cases does.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's own databases that it has not attached at the moment: those
// the settings file names (the main and documents databases, the staging
// database beside them, the merge tool's settings database, a portable
// copy's main database), however their path is spelt, and any other database
// file (the common database, a street classifier); the files the program reads
// its settings from, and a file of their names in any folder and letter case
// (another data root's settings, which that root starts on). A backup is never written over one, nor to a server's
// path, nor into a folder that is not there; each is refused in Russian,
// naming what it is, and the file stays byte for byte as it was.
TEST(Backup, NeverWritesOverADatabaseTheSettingsNameOrToAServersPath)
{
    // The second database only supplies the bytes of a genuine database file, copied below to each
    // place that needs one. The first is the source of the backups.
    testing_support::TempDatabase main(QStringLiteral("main")), spare(QStringLiteral("spare"));
    main.exec({QStringLiteral("create table T (ID integer not null primary key, NAME varchar(50))")});
    QTemporaryDir root;
    paths::setDataRoot(root.path());
    // A guard, because a failing ASSERT leaves the test early and a plain call at the end would be
    // skipped. It is declared after the temporary folder and so is destroyed first: the data root
    // is changed back before the folder goes.
    struct RootBack {
        ~RootBack() { paths::setDataRoot(QString()); }
    } rootBack;
    const QString home = root.path();
    const QString portable = home + QStringLiteral("/BaseM/kestor_mob.gdb");
    {
        // Opening a QFile makes the file but not its folder, so the folder comes first. Both
        // settings files are closed, and so fully written, when this block ends.
        QDir().mkpath(paths::programDir());
        QFile ini(paths::settingsFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The cases below expect these Windows paths to be found under the data root:
        // C:\GPN\Base\ProjectBase\KESTOR.GDB stands for GPN/Base/ProjectBase/KESTOR.GDB there, and
        // the relative Base\merg.gdb for GPN/Base/merg.gdb. The last entry carries a localhost:
        // prefix, yet the plain local path to that file must be refused too.
        ini.write(QStringLiteral("[Path]\r\n"
                                 "PathBd=C:\\GPN\\Base\\ProjectBase\\KESTOR.GDB\r\n"
                                 "PathBlanc=D:\\Other\\Docs\\KESTOR_DOCS.GDB\r\n"
                                 "PathMerg=Base\\merg.gdb\r\n"
                                 "Path_main_from_mobile=localhost:%1\r\n")
                      .arg(portable)
                      .toUtf8());
        QFile local(paths::localIniFile());
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write("[Local]\r\nID_RAION=123001\r\n");
    }
    const QString projectBase = home + QStringLiteral("/GPN/Base/ProjectBase");
    const QString ownMain = projectBase + QStringLiteral("/KESTOR.GDB");
    const QString docs = home + QStringLiteral("/Other/Docs/KESTOR_DOCS.GDB");
    // No line of the settings written above names this file. It must still be refused under the
    // name PathBDXML, because of its place beside the main database.
    const QString staging = projectBase + QStringLiteral("/XML.GDB");
    const QString merge = home + QStringLiteral("/GPN/Base/merg.gdb"); // not made yet
    const QString common = home + QStringLiteral("/GPN/Base/Common/KESTOR_COMMON.GDB");
    const QString classifier = home + QStringLiteral("/GPN/Base/FIAS/kladr.gdb");
    // The merge database is left out of the list on purpose: its path must be refused while no
    // file is there, so the refusal cannot depend on looking into the file.
    for (const QString& db : {ownMain, docs, staging, common, classifier, portable}) {
        QDir().mkpath(QFileInfo(db).absolutePath());
        ASSERT_TRUE(QFile::copy(spare.path(), db)) << db.toStdString();
    }
    const QString out = home + QStringLiteral("/out");
    QDir().mkpath(out);
    const QString stagingLink = out + QStringLiteral("/staging-link");
    // The link's own name says nothing of a database, so a check on the name alone would let the
    // backup through to the file behind it.
    ASSERT_TRUE(QFile::link(staging, stagingLink));
    const QString absent = out + QStringLiteral("/no-such");
    // Another data root's settings (a portable copy's, a second department's), which that root starts on.
    const QString otherRoot = home + QStringLiteral("/GPNM");
    const QString otherSettings = otherRoot + QStringLiteral("/GPN/kestor.ini");
    const QString otherLocal = home + QStringLiteral("/Elsewhere/kestor_local.ini");
    const QString otherUpper = home + QStringLiteral("/Elsewhere/KESTOR.INI");
    // One file lies in another root's program folder, two in a folder of no special meaning, one
    // of those in capitals. They can be known by their file names only, since the settings in use
    // mention none of them.
    for (const QString& file : {otherSettings, otherLocal, otherUpper}) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Path]\r\nPathBd=C:\\GPNM\\GPN\\BaseM\\kestor_mob.gdb\r\n");
    }
    const QString otherSettingsLink = out + QStringLiteral("/settings-link");
    ASSERT_TRUE(QFile::link(otherSettings, otherSettingsLink));
    // The user's own settings, kept where this test puts them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + QStringLiteral("/user"));
    // QSettings offers no way to read the path set before, so the guard sets the generic
    // configuration folder, where Qt keeps native user settings on Unix. As a guard it also runs
    // when an ASSERT ends the test early.
    struct UserSettingsBack {
        ~UserSettingsBack()
        {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        }
    } userSettingsBack;
    const QString userSettings = paths::userSettingsFile();
    {
        // The object lives in a block of its own because QSettings writes its changes out at the
        // latest when it is destroyed. The file must be on disk for the check that it exists and
        // for the byte comparison later.
        QSettings s(QStringLiteral("ORVEL"), QStringLiteral("GPN"));
        s.setValue(QStringLiteral("About"), QStringLiteral("On"));
    }
    // Stops the test before any backup is aimed at the real user's settings, should the redirected
    // path not have taken effect.
    ASSERT_TRUE(userSettings.startsWith(home)) << userSettings.toStdString();
    ASSERT_TRUE(QFileInfo::exists(userSettings)) << userSettings.toStdString();
    // The common end of the message for a settings file. Most cases put "Файл" and the native path
    // in front, which also checks that the message names the path as the caller gave it: for a
    // link, the link and not the file behind it.
    const QString settingsSaid = QStringLiteral(" — файл настроек программы. Резервная копия не может быть записана "
                                                "поверх него, выберите другой файл.");
    // The target is passed to the backup, while the file is the one compared before and after.
    // They differ where the target is a link, goes through ".." or carries a server prefix:
    // "localhost:" plus a path must not create a file at that path either. The expected text is a
    // part of the message, not the whole.
    struct Case {
        const char* name;
        QString target;
        QString file; // the file the target leads to
        QString said;
    };
    const Case cases[] = {
        {"main database", ownMain, ownMain, "(PathBd в настройках программы)"},
        {"documents database in a folder of its own", docs, docs, "(PathBlanc в настройках программы)"},
        {"documents database through ..", home + QStringLiteral("/Other/Docs/../Docs/KESTOR_DOCS.GDB"), docs,
         "(PathBlanc в настройках программы)"},
        {"staging database beside the main one", staging, staging, "(PathBDXML в настройках программы)"},
        {"staging database through a link", stagingLink, staging, "(PathBDXML в настройках программы)"},
        {"merge tool's settings database not made yet", merge, merge, "(PathMerg в настройках программы)"},
        {"portable copy's main database", portable, portable, "(Path_main_from_mobile в настройках программы)"},
        {"common database", common, common, "— база данных. Резервная копия не может быть записана поверх неё"},
        {"street classifier", classifier, classifier,
         "— база данных. Резервная копия не может быть записана поверх неё"},
        {"this computer as a server", QStringLiteral("localhost:") + out + QStringLiteral("/copy.fbk"),
         out + QStringLiteral("/copy.fbk"), "Резервная копия записывается в файл на этом компьютере, а не по пути на сервере"},
        {"a server by its address", QStringLiteral("127.0.0.1/3050:") + out + QStringLiteral("/copy.fbk"),
         out + QStringLiteral("/copy.fbk"), "Резервная копия записывается в файл на этом компьютере"},
        {"settings file", paths::settingsFile(), paths::settingsFile(),
         QStringLiteral("Файл ") + QDir::toNativeSeparators(paths::settingsFile()) + settingsSaid},
        {"settings file through ..", home + QStringLiteral("/GPN/../GPN/kestor.ini"), paths::settingsFile(),
         settingsSaid},
        {"local settings file", paths::localIniFile(), paths::localIniFile(),
         QStringLiteral("Файл ") + QDir::toNativeSeparators(paths::localIniFile()) + settingsSaid},
        {"the user's own settings", userSettings, userSettings,
         QStringLiteral("Файл ") + QDir::toNativeSeparators(userSettings) + settingsSaid},
        {"another data root's settings file", otherSettings, otherSettings,
         QStringLiteral("Файл ") + QDir::toNativeSeparators(otherSettings) + settingsSaid},
        {"a local settings file in another folder", otherLocal, otherLocal,
         QStringLiteral("Файл ") + QDir::toNativeSeparators(otherLocal) + settingsSaid},
        {"a settings file named in capitals", otherUpper, otherUpper,
         QStringLiteral("Файл ") + QDir::toNativeSeparators(otherUpper) + settingsSaid},
        {"a settings file named in mixed case, not there yet", out + QStringLiteral("/Kestor_Local.Ini"),
         out + QStringLiteral("/Kestor_Local.Ini"), settingsSaid},
        {"another data root's settings file through a link", otherSettingsLink, otherSettings,
         QStringLiteral("Файл ") + QDir::toNativeSeparators(otherSettingsLink) + settingsSaid},
        {"a folder not there", absent + QStringLiteral("/copy.fbk"), absent + QStringLiteral("/copy.fbk"),
         QStringLiteral("Папка ") + QDir::toNativeSeparators(absent) +
             QStringLiteral(" не существует. Резервная копия не может быть записана в неё, выберите другую папку.")},
        {"a folder not there below one not there either", absent + QStringLiteral("/deeper/copy.fbk"),
         absent + QStringLiteral("/deeper/copy.fbk"), QStringLiteral("Папка ") +
                                                         QDir::toNativeSeparators(absent + QStringLiteral("/deeper")) +
                                                         QStringLiteral(" не существует.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = bytesOf(c.file);
        // Kept apart from the bytes, since a missing file and an empty one both read as an empty
        // array. For merg.gdb this is false before the attempt and must be false after it.
        const bool existed = QFileInfo::exists(c.file);
        const BackupOutcome b = backupDatabase(main.params(), c.target);
        EXPECT_FALSE(b.ok);
        EXPECT_TRUE(b.message.contains(c.said)) << b.message.toStdString();
        EXPECT_EQ(QFileInfo::exists(c.file), existed);
        EXPECT_EQ(bytesOf(c.file), before);
        // The refusal can also be asked for without starting a backup. Both ways must give the
        // same words, so that an early check and the backup itself never disagree on a target.
        EXPECT_EQ(backupRefusal(main.params(), c.target), b.message);
    }
    // Nothing was left beside the targets.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::System),
              (QStringList{QStringLiteral("settings-link"), QStringLiteral("staging-link")}));
    // The remaining listings cover each folder that held a target. The two settings files of this
    // root lie apart: kestor.ini in the program folder, kestor_local.ini in the data root itself.
    EXPECT_EQ(QDir(otherRoot + QStringLiteral("/GPN")).entryList(QDir::Files), QStringList{QStringLiteral("kestor.ini")});
    EXPECT_EQ(QDir(home + QStringLiteral("/Elsewhere")).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              (QStringList{QStringLiteral("KESTOR.INI"), QStringLiteral("kestor_local.ini")}));
    EXPECT_EQ(QDir(projectBase).entryList(QDir::Files),
              (QStringList{QStringLiteral("KESTOR.GDB"), QStringLiteral("XML.GDB")}));
    EXPECT_EQ(QDir(paths::programDir()).entryList(QDir::Files), QStringList{QStringLiteral("kestor.ini")});
    EXPECT_EQ(QDir(home).entryList(QDir::Files), QStringList{QStringLiteral("kestor_local.ini")});
    // A refused folder must not be created in passing, neither for the file directly in it nor for
    // the one in "deeper" below it.
    EXPECT_FALSE(QFileInfo::exists(absent));
    // An ordinary new file is backed up there.
    const QString copy = out + QStringLiteral("/copy.fbk");
    const BackupOutcome b = backupDatabase(main.params(), copy);
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    EXPECT_GT(QFileInfo(copy).size(), 0);
    // A finished backup must not count as a database, or it would fall under the refusal tested
    // above. The next line makes sure the check does know a real one.
    EXPECT_FALSE(isDatabaseFile(copy));
    EXPECT_TRUE(isDatabaseFile(main.path()));
}

TEST(Backup, AFailingBackupLeavesNoFileAndKeepsAnOlderOne)
{
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("copy.fbk"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older backup");
    }
    // The path lies in the new temporary folder, where nothing of that name exists, so the backup
    // fails at its source and not at its target.
    db::ConnectParams missing;
    missing.path = out.filePath(QStringLiteral("no-such.fdb"));
    const BackupOutcome b = backupDatabase(missing, target);
    EXPECT_FALSE(b.ok);
    EXPECT_FALSE(b.message.isEmpty());
    // The listing shows two things: no partial backup stayed behind, and the failed attempt did
    // not create the missing source database.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.fbk")});
    // The text "older backup" is 12 bytes long, so any other size means the old file was cut or
    // written over.
    EXPECT_EQ(QFileInfo(target).size(), 12);
    // A server database without the backup tool does not start at all.
    db::ConnectParams served;
    served.path = QStringLiteral("localhost:/nowhere.fdb");
    // The third argument names a tool in the temporary folder, where there is none. The host in
    // front of the path marks a server database, and the older backup must outlive this failure as
    // well.
    EXPECT_FALSE(backupDatabase(served, target, out.filePath(QStringLiteral("gbak"))).ok);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.fbk")});
}

TEST(Backup, AFailingBackupToolGivesItsExitCodeAndCommandLineWithoutThePassword)
{
    const QString gbak = findTool(toolFileName(QStringLiteral("gbak")), {});
    // The test needs the real tool, because the exit code and the command line come from running
    // it. Without one it is skipped and not failed.
    if (gbak.isEmpty())
        GTEST_SKIP() << "no backup tool installed";
    QTemporaryDir out;
    db::ConnectParams served;
    served.path = QStringLiteral("127.0.0.1/1:/nowhere.fdb"); // nothing listens on port 1
    served.password = QStringLiteral("secret-word");
    const BackupOutcome b = backupDatabase(served, out.filePath(QStringLiteral("copy.fbk")), gbak);
    EXPECT_FALSE(b.ok);
    // A tool that ran and failed gives a code above zero, which keeps it apart from the -1
    // expected below when no tool was started.
    EXPECT_GT(b.exitCode, 0);
    // For gbak, -b asks for a backup and -v for progress lines. Only the beginning is compared, so
    // the arguments after the database path are free to change.
    EXPECT_TRUE(b.commandLine.startsWith(QDir::toNativeSeparators(gbak) + QStringLiteral(" -b -v ") + served.path))
        << b.commandLine.toStdString();
    // The command line is handed back to the caller and may be shown or logged, so the password
    // must not appear anywhere in it.
    EXPECT_FALSE(b.commandLine.contains(served.password));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    // A failure before any tool ran has neither.
    db::ConnectParams missing;
    missing.path = out.filePath(QStringLiteral("no-such.fdb"));
    const BackupOutcome local = backupDatabase(missing, out.filePath(QStringLiteral("copy.fbk")));
    EXPECT_FALSE(local.ok);
    EXPECT_EQ(local.exitCode, -1);
    EXPECT_TRUE(local.commandLine.isEmpty());
}

TEST(Backup, ToolLookupTakesTheListedFoldersBeforePath)
{
    QTemporaryDir a, b;
    const QString name = toolFileName(QStringLiteral("faketool"));
    // Both folders get a file of the same name, so the path that comes back tells which folder was
    // searched first. The files are empty and never made executable, yet they must be found.
    for (const QString& d : {a.path(), b.path()}) {
        QFile f(QDir(d).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The folder that does not exist is passed over, and b wins over a because it stands earlier
    // in the list, not by name or age.
    EXPECT_EQ(findTool(name, {QStringLiteral("/no/such/folder"), b.path(), a.path()}), QDir(b.path()).filePath(name));
    // This holds as long as no folder on the machine's own PATH has a file of this made-up name.
    EXPECT_EQ(findTool(name, {}), QString());
    // The old value is put back by hand. That is enough here because only an EXPECT stands in
    // between, and a failing EXPECT does not leave the test.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", a.path().toLocal8Bit());
    EXPECT_EQ(findTool(name, {}), QDir(a.path()).filePath(name));
    qputenv("PATH", oldPath);
}

} // namespace
