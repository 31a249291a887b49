/*
 * Runs the whole-database export through N37Click and checks what it leaves behind: the message
 * shown, the files in the Temp folder and the contents of the archive. The data module is started
 * first, because the export works on its connection, on the code in Global.id_raion and on the
 * application clock, which tests pin when the archive name matters. To judge a backup, a test
 * extracts it from the zip, restores it into a temporary folder and either compares table digests
 * with the main database or looks for a row it added. The failure tests block one step and check
 * the message that results.
 */
#include "service/exchangemenu.h"
#include "service/wholedb.h"

#include "platform/db/statement.h"
#include "platform/exchange/archive.h"
#include "platform/exchange/backup.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/support/testserver.h"
#include "tests/support/appenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

using testing_support::AppEnv;

namespace {

// Every row of every table of the database, by table.
std::map<QString, QString> allRows(db::Database& d)
{
    std::map<QString, QString> out;
    // One snapshot transaction covers the table list and all the reads, so the digests describe a
    // single state of the database.
    db::inTransaction(d, db::Concurrency | db::ReadOnly, [&](db::Transaction& t) {
        QStringList tables;
        // Names in the system table are blank-padded, hence the trim. The two conditions drop
        // system tables and views, leaving tables that hold stored data.
        db::Statement l(d, t,
                        QStringLiteral("select trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 "
                                       "and rdb$view_blr is null"));
        for (l.execute(); !l.eof(); l.next())
            tables << l.value(0).toString();
        for (const QString& table : tables) {
            db::Statement q(d, t, QStringLiteral("select * from \"") + table + QLatin1Char('"'));
            QStringList rows;
            for (q.execute(); !q.eof(); q.next()) {
                QStringList cells;
                for (const QVariant& v : q.row())
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                // A null cell is written as <null>, so a null that came back from a restore as an
                // empty string would change the digest.
                rows << cells.join(QLatin1Char('|'));
            }
            // The select has no order by, and a restored database may return rows in another
            // order. Sorting makes the digest depend on content alone.
            rows.sort();
            // A digest stands in for the rows, so a mismatch tells which table differs but not
            // which row. An empty table still gets an entry, which keeps it distinct from a
            // missing one.
            out[table] = QString::fromLatin1(
                QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex());
        }
    });
    return out;
}

// Reads a flat document: each child of the root becomes an entry of name and text, and a repeated
// name would keep its last text. Nested elements are a read error here.
std::map<QString, QString> readManifest(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader r(&f);
    std::map<QString, QString> out;
    EXPECT_TRUE(r.readNextStartElement());
    EXPECT_EQ(r.name().toString(), QStringLiteral("kestor"));
    while (r.readNextStartElement())
        out[r.name().toString()] = r.readElementText();
    // The loop ends in the same way at the closing root tag and on malformed input, so the error
    // state has to be asked for separately.
    EXPECT_FALSE(r.hasError());
    return out;
}

class WholeDbExport : public ::testing::Test {
protected:
    AppEnv env;
    TDataModule1* dm = nullptr;
    void SetUp() override
    {
        dm = &env.startDataModule();
        Global.id_raion = AppEnv::kDemoRaion;
        Global.tip_bd = 1;
    }
    QString temp() const { return paths::programDir() + QStringLiteral("/Temp"); }
    QStringList spravka() { return env.messages().texts(ui::MessageKind::Spravka); }
    // Uses EXPECT because ASSERT cannot appear in a function that returns a value. After a failure
    // the path is still returned, and the caller's own checks go on from there.
    QString extract(const QString& archive, const QString& member, const QString& folder)
    {
        const exchange::ArchiveOutcome x = exchange::extractMember(archive, member, folder);
        EXPECT_TRUE(x.ok) << x.message.toStdString();
        return x.path;
    }
};

TEST(WholeDbName, CodeDayAndMonthWithoutLeadingZeros)
{
    // The year is not part of the name: 25 September 2026 gives 25_9, and the same day of another
    // year would give the same name.
    EXPECT_EQ(service::wholeDatabaseStem(775017, QDate(2026, 9, 25)), QStringLiteral("kestor775017_25_9"));
    EXPECT_EQ(service::wholeDatabaseStem(12, QDate(2027, 3, 5)), QStringLiteral("kestor12_5_3"));
}

TEST_F(WholeDbExport, ArchiveHoldsABackupEqualToTheMainDatabaseAndTheManifest)
{
    Global.id_raion = 775017; // no parameters recorded: nothing to find incomplete
    // Two codes get different versions, ending in 29 and 31, so the manifest check below shows
    // that the version is taken from the row of the current id_raion.
    dm->execWrite(QStringLiteral("update DISP_RAION set VERSION = 'v14.04(30):29' where COD = 123001"));
    dm->execWrite(QStringLiteral("insert into DISP_RAION (COD, VERSION) values (775017, 'v14.04(30):31')"));
    // Pins both the date in the archive name and the time in the manifest's exported element.
    const appclock::FixedNow clock(QDateTime(QDate(2026, 9, 25), QTime(14, 5, 6)));
    service::N37Click();
    const QString zip = temp() + QStringLiteral("/kestor775017_25_9.zip");
    ASSERT_EQ(spravka(), QStringList{QStringLiteral("Файл успешно создан: ") + QDir::toNativeSeparators(zip)});
    // The backup stays in the temp folder; nothing else is left there.
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("kestor775017_25_9.zip")}));
    QTemporaryDir x;
    const auto manifest = readManifest(extract(zip, QStringLiteral("manifest.xml"), x.path()));
    // The whole map is compared, so an additional manifest element fails the test just as a
    // missing one does.
    EXPECT_EQ(manifest, (std::map<QString, QString>{{QStringLiteral("ver"), QStringLiteral("v14.04(30):31")},
                                                    {QStringLiteral("sender"), QStringLiteral("775017")},
                                                    {QStringLiteral("exported"), QStringLiteral("2026-09-25T14:05:06")}}));
    // The connection parameters are copied from the main database and only the path is changed, so
    // the restored file is opened with the same remaining settings.
    db::ConnectParams p = dm->IBDatabase_main.params();
    p.path = x.filePath(QStringLiteral("restored.gdb"));
    const exchange::BackupOutcome r =
        exchange::restoreDatabase(extract(zip, QStringLiteral("kestor.gbk"), x.path()), p);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    db::Database back(p);
    back.connect();
    const auto restored = allRows(back);
    // Guards the comparison that follows: two empty maps would be equal as well.
    EXPECT_GT(restored.size(), size_t(40));
    // The main database is read after the export, so this holds only while nothing writes to it
    // once the backup has been taken.
    EXPECT_EQ(restored, allRows(dm->IBDatabase_main));
}

TEST_F(WholeDbExport, ASecondExportOfTheDayReplacesTheFirst)
{
    const appclock::FixedNow clock(QDateTime(QDate(2027, 3, 5), QTime(9, 0)));
    service::N37Click();
    const QString zip = temp() + QStringLiteral("/kestor123001_5_3.zip");
    ASSERT_TRUE(QFile::exists(zip)) << spravka().join(QLatin1Char('\n')).toStdString();
    // This row is missing from the first archive. Finding it in the restored copy proves that the
    // second export replaced the contents, not just reported success.
    dm->execWrite(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 990001, 'после первой')"));
    service::N37Click();
    EXPECT_EQ(spravka(), QStringList(2, QStringLiteral("Файл успешно создан: ") + QDir::toNativeSeparators(zip)));
    QTemporaryDir x;
    db::ConnectParams p = dm->IBDatabase_main.params();
    p.path = x.filePath(QStringLiteral("restored.gdb"));
    ASSERT_TRUE(exchange::restoreDatabase(extract(zip, QStringLiteral("kestor.gbk"), x.path()), p).ok);
    db::Database back(p);
    back.connect();
    QVariant note;
    db::inTransaction(back, db::ReadCommitted | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(back, t, QStringLiteral("select PRIM from OB_ACT where UNI = 990001"));
        q.execute();
        // With no such row, note stays an invalid variant that converts to an empty string, and
        // the comparison below fails cleanly.
        note = q.eof() ? QVariant() : q.value(0);
    });
    EXPECT_EQ(note.toString(), QStringLiteral("после первой"));
    EXPECT_EQ(QDir(temp()).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 1);
}

TEST_F(WholeDbExport, IncompleteParametersWriteNothing)
{
    dm->execWrite(QStringLiteral("update OB_NEED_DATA set OBJ_EDUC = null where ID_RAION = 123001 and UNI = 1"));
    // An update that matches no row succeeds silently, so the count confirms that there was a row
    // to make incomplete.
    ASSERT_EQ(env.value(QStringLiteral("select count(*) from OB_NEED_DATA where ID_RAION = 123001 and UNI = 1")).toInt(), 1);
    service::N37Click();
    ASSERT_EQ(spravka().size(), 1);
    EXPECT_TRUE(spravka().first().startsWith(QStringLiteral("В параметрах ОНД не все данные введены")));
    // The list is also empty when the Temp folder does not exist, so the test accepts either
    // outcome.
    EXPECT_TRUE(QDir(temp()).entryList(QDir::Files).isEmpty());
}

TEST_F(WholeDbExport, AFailedBackupLeavesNoArchiveAndAnOlderOneUnreported)
{
    const appclock::FixedNow clock(QDateTime(QDate(2027, 3, 5), QTime(9, 0)));
    // The inner folder keeps kestor.gbk non-empty, so neither a file removal nor a plain rmdir can
    // clear the name.
    ASSERT_TRUE(QDir().mkpath(temp() + QStringLiteral("/kestor.gbk/taken"))); // the backup cannot take its name
    const QString zip = temp() + QStringLiteral("/kestor123001_5_3.zip");
    {
        QFile older(zip);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    service::N37Click();
    // Exactly one message is expected: the archive left from before must not be announced as newly
    // created.
    EXPECT_EQ(spravka(), QStringList{QStringLiteral("Ошибка резервирования")});
    QFile older(zip);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    // The filter lists files only, so the blocking kestor.gbk folder does not appear here.
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files), QStringList{QStringLiteral("kestor123001_5_3.zip")});
}

TEST_F(WholeDbExport, ATempFolderThatCannotBeMadeIsNamed)
{
    {
        // Creating this file needs the Temp folder to be absent at this point. Its name then stops
        // a directory of that name from being made.
        QFile blocker(temp()); // a file where the folder should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    service::N37Click();
    EXPECT_EQ(spravka(), QStringList{QStringLiteral("Ошибка создания директории:") + QDir::toNativeSeparators(temp())});
}

TEST_F(WholeDbExport, TheMainWindowsItemRunsTheExport)
{
    service::registerExchangeActions();
    const appclock::FixedNow clock(QDateTime(QDate(2027, 3, 5), QTime(9, 0)));
    // The checks in this test are non-fatal, so the clean-up at the end is reached even when one
    // fails.
    EXPECT_TRUE(runMainCommand(QStringLiteral("N37")));
    const QString zip = temp() + QStringLiteral("/kestor123001_5_3.zip");
    EXPECT_EQ(spravka(), QStringList{QStringLiteral("Файл успешно создан: ") + QDir::toNativeSeparators(zip)});
    // Openers are registered by name outside the fixture, so they are removed here to keep them
    // from later tests in the same process.
    for (const char* name : {"TMain.N25Click", "TMain.N17Click", "TMain.N73Click", "TMain.N71Click", "TMain.N37Click"})
        unregisterWindowOpener(QString::fromLatin1(name));
}

// A served main database is backed up by the backup tool through the server.
TEST(WholeDbExportServed, ServedMainDatabaseOnThePrivateServer)
{
    // Does not use the fixture, whose SetUp starts the data module at once: here the ini file must
    // name the server before the module starts.
    const testing_support::TestServer served = testing_support::testServer();
    KESTOR_NEED_TEST_SERVER(served);
    const QString server = served.address;
    const QString serverDir = served.dir;
    AppEnv env;
    // A fresh UUID keeps the copy from colliding with other files in the server's folder.
    const QString local =
        QDir(serverDir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".gdb"));
    ASSERT_TRUE(QFile::copy(env.mainPath(), local));
    // Group access lets a server process running under another account of the group open the copy.
    QFile::setPermissions(local, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    {
        IniFile ini(env.iniPath());
        ini.setValue(QStringLiteral("Path"), QStringLiteral("PathBd"), server + QLatin1Char(':') + local);
        ini.save();
    }
    TDataModule1& dm = env.startDataModule();
    // Without this check the test could pass on a local connection and say nothing about the
    // served case.
    ASSERT_TRUE(paths::isServerPath(dm.IBDatabase_main.params().path));
    Global.id_raion = AppEnv::kDemoRaion;
    const appclock::FixedNow clock(QDateTime(QDate(2027, 3, 5), QTime(9, 0)));
    service::N37Click();
    const QString zip = paths::programDir() + QStringLiteral("/Temp/kestor123001_5_3.zip");
    ASSERT_EQ(env.messages().texts(ui::MessageKind::Spravka),
              QStringList{QStringLiteral("Файл успешно создан: ") + QDir::toNativeSeparators(zip)});
    QTemporaryDir x;
    const exchange::ArchiveOutcome backup = exchange::extractMember(zip, QStringLiteral("kestor.gbk"), x.path());
    ASSERT_TRUE(backup.ok);
    db::ConnectParams p = dm.IBDatabase_main.params();
    // The path has no server prefix, so the backup made through the server is restored to a local
    // file.
    p.path = x.filePath(QStringLiteral("restored.gdb"));
    ASSERT_TRUE(exchange::restoreDatabase(backup.path, p).ok);
    db::Database back(p);
    back.connect();
    EXPECT_EQ(allRows(back), allRows(dm.IBDatabase_main));
    // The connection is closed first because the file it uses is deleted next.
    dm.IBDatabase_main.disconnect();
    QFile::remove(local);
}

} // namespace
