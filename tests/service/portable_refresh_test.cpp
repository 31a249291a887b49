// The refresh of the portable database from the main one, run by its workers
// and awaited: the portable database becomes a marked copy of the main one;
// the same database typed otherwise is refused; failures of the backup, the
// restore and the reconnection end the run with their messages.
#include "service/portable.h"
#include "service/portablerefresh.h"
#include "shell/datamodule.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;
using testing_support::AppEnv;

namespace {

class PortableRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_ = &env_.startDataModule();
        // The program runs on the portable copy; the main database is elsewhere.
        env_.execRaw(QStringLiteral("update DISP_RAION set TIP_BD=99, NAME='мобильная' where COD=123001"));
        // as a build leaves it: what it holds recorded.
        recordAsBuilt(env_.mainPath(), env_.docsPath());
        main_ = dir_.filePath(QStringLiteral("main/KESTOR.GDB"));
        testing_support::copyMainTemplate(true, main_);
        execOn(main_, {QStringLiteral("update DISP_RAION set NAME='основная' where COD=123001")});
        run_.setParent(nullptr);
    }
    RefreshRun::Inputs inputs(const QString& mainPath)
    {
        RefreshRun::Inputs in;
        in.mainPath = mainPath;
        in.tempFolder = dir_.filePath(QStringLiteral("temp"));
        in.current = dm_->IBDatabase_main.params();
        in.idRaion = AppEnv::kDemoRaion;
        in.host = QStringLiteral("laptop");
        return in;
    }
    // Starts a run and waits for its end; the message.
    QString runTo(const QString& mainPath)
    {
        QSignalSpy done(&run_, &RefreshRun::finished);
        if (!run_.start(inputs(mainPath)))
            return done.isEmpty() ? QString() : done.front().front().toString();
        EXPECT_TRUE(run_.running());
        EXPECT_TRUE(done.wait(120000));
        EXPECT_FALSE(run_.running());
        return done.isEmpty() ? QString() : done.front().front().toString();
    }
    QString name()
    {
        return env_.value(QStringLiteral("select NAME from DISP_RAION where COD=123001")).toString();
    }

    AppEnv env_;
    TDataModule1* dm_ = nullptr;
    QTemporaryDir dir_;
    QString main_;
    RefreshRun run_;
};

TEST_F(PortableRefresh, ReplacesThePortableDatabaseByAMarkedCopyOfTheMainOne)
{
    QList<RefreshStep> steps;
    QObject::connect(&run_, &RefreshRun::stepStarted, [&](RefreshStep s) { steps << s; });
    QList<RefreshStep> clocks;
    QObject::connect(&run_, &RefreshRun::tick, [&](RefreshStep s, const QString&) { clocks << s; });
    EXPECT_EQ(runTo(main_), kRefreshDoneMessage);
    EXPECT_EQ(steps, (QList<RefreshStep>{RefreshStep::Backup, RefreshStep::Disconnect, RefreshStep::Restore,
                                         RefreshStep::Marking}));
    EXPECT_FALSE(clocks.contains(RefreshStep::Marking));
    EXPECT_TRUE(clocks.contains(RefreshStep::Restore));
    ASSERT_TRUE(dm_->IBDatabase_main.connected());
    EXPECT_EQ(name(), QStringLiteral("основная"));
    EXPECT_EQ(env_.value(QStringLiteral("select TIP_BD from DISP_RAION where COD=123001")).toInt(), 99);
    EXPECT_NE(valueOn(main_, QStringLiteral("select TIP_BD from DISP_RAION where COD=123001")).toInt(), 99);
    EXPECT_TRUE(dm_->DISP_RAION().isOpen());
    EXPECT_TRUE(QFileInfo(run_.backupFile()).isFile());
}

TEST_F(PortableRefresh, TheSameDatabaseIsRefusedHoweverItIsWritten)
{
    const QString current = dm_->IBDatabase_main.path();
    const QFileInfo f(current);
    const QString link = dir_.filePath(QStringLiteral("link.gdb"));
    ASSERT_TRUE(QFile::link(current, link));
    const QString spellings[] = {
        current,
        QStringLiteral(" ") + current + QStringLiteral(" "),
        f.absolutePath() + QStringLiteral("/./") + f.fileName(),
        f.absolutePath() + QStringLiteral("/../") + f.dir().dirName() + QLatin1Char('/') + f.fileName(),
        f.absolutePath() + QStringLiteral("//") + f.fileName(),
        QStringLiteral("localhost:") + current,
        QStringLiteral("laptop:") + current,
        link,
    };
    for (const QString& s : spellings) {
        EXPECT_EQ(runTo(s), kSamePathMessage) << s.toStdString();
        EXPECT_TRUE(dm_->IBDatabase_main.connected());
        EXPECT_EQ(name(), QStringLiteral("мобильная"));
    }
    EXPECT_FALSE(samePath(QStringLiteral("ond-server:") + current, current, QStringLiteral("laptop")));
    EXPECT_FALSE(samePath(main_, current, QStringLiteral("laptop")));
}

TEST_F(PortableRefresh, ABackupFailureLeavesThePortableDatabaseConnectedAndUntouched)
{
    QList<RefreshStep> steps;
    QObject::connect(&run_, &RefreshRun::stepStarted, [&](RefreshStep s) { steps << s; });
    const QString message = runTo(dir_.filePath(QStringLiteral("нет/такой.gdb")));
    // The number, and the cause in words.
    EXPECT_TRUE(message.startsWith(QStringLiteral(
        "Ошибка при попытке резервировать основную базу данных. Номер ошибки 1. Причина: файл не найден (")))
        << message.toStdString();
    EXPECT_EQ(steps, QList<RefreshStep>{RefreshStep::Backup});
    EXPECT_TRUE(dm_->IBDatabase_main.connected());
    EXPECT_EQ(name(), QStringLiteral("мобильная"));
}

// A main database whose server does not answer: the user reads that it
// could not be reached, where it is and what to check; nothing of the
// engine's or the tool's own text, and the portable database stays.
TEST_F(PortableRefresh, AMainDatabaseThatDoesNotAnswerIsSaidInWords)
{
    QList<RefreshStep> steps;
    QObject::connect(&run_, &RefreshRun::stepStarted, [&](RefreshStep s) { steps << s; });
    const QString served = QStringLiteral("127.0.0.1/1:") + main_;
    // Some program stands as the backup tool; it is never started: the server is asked first.
    RefreshRun::Inputs in = inputs(served);
    in.gbak = QString::fromLocal8Bit(PORTABLE_TRANSFER_CHILD);
    QSignalSpy done(&run_, &RefreshRun::finished);
    ASSERT_TRUE(run_.start(in));
    ASSERT_TRUE(done.wait(120000));
    const QString message = done.front().front().toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Основная база данных ") + QDir::toNativeSeparators(served) +
                                   QStringLiteral(" недоступна: её сервер не отвечает. Проверьте")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Мобильная база не изменена."))) << message.toStdString();
    for (const char* engine : {"gbak", "Exiting", "network", "Номер ошибки"})
        EXPECT_FALSE(message.contains(QString::fromLatin1(engine))) << engine;
    EXPECT_EQ(steps, QList<RefreshStep>{RefreshStep::Backup});
    EXPECT_TRUE(dm_->IBDatabase_main.connected());
    EXPECT_EQ(name(), QStringLiteral("мобильная"));
}

TEST_F(PortableRefresh, ABlockedBackupFileIsNamed)
{
    QDir().mkpath(dir_.filePath(QStringLiteral("temp/kestor_mob.gbk/held")));
    const QString message = runTo(main_);
    EXPECT_EQ(message, QStringLiteral("Найден файл ") + QDir::toNativeSeparators(run_.backupFile()) +
                                QStringLiteral(". Удалите его и поворите попытку создания мобильной базы."));
    EXPECT_EQ(name(), QStringLiteral("мобильная"));
}

TEST_F(PortableRefresh, ARestoreFailureKeepsTheOldDatabaseAndReconnectsIt)
{
    const auto close = run_.closeProgram;
    run_.closeProgram = [&] {
        close();
        QFile f(run_.backupFile()); // spoilt between the backup and the restore
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    };
    const QString message = runTo(main_);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка при попытке восстановить основную базу данных. Номер ошибки ")))
        << message.toStdString();
    ASSERT_TRUE(dm_->IBDatabase_main.connected());
    EXPECT_EQ(name(), QStringLiteral("мобильная"));
    EXPECT_TRUE(QDir(QFileInfo(dm_->IBDatabase_main.path()).absolutePath())
                    .entryList({QStringLiteral("*.part")})
                    .isEmpty());
}

TEST_F(PortableRefresh, AReconnectFailureEndsTheRunWithItsMessage)
{
    run_.reopenProgram = [] { throw db::Error(QStringLiteral("сервер недоступен")); };
    const QString message = runTo(main_);
    EXPECT_TRUE(message.contains(QStringLiteral("Не удалось снова подключиться к мобильной базе"))) << message.toStdString();
    EXPECT_FALSE(message.contains(kRefreshDoneMessage));
    EXPECT_FALSE(run_.running());
}

TEST_F(PortableRefresh, MarksAreLostOnlyWhenTheUserSaysSoAndTheOldFileIsKept)
{
    env_.execRaw(QStringLiteral("insert into MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) values ('OB_PREDP', 123001, 5)"));
    EXPECT_EQ(runTo(main_), QString()); // No: nothing starts
    ASSERT_EQ(env_.messages().texts(ui::MessageKind::Question).size(), 1);
    EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Question).front().contains(QStringLiteral(": 1.")));
    EXPECT_EQ(name(), QStringLiteral("мобильная"));

    env_.messages().answers.push_back(true);
    EXPECT_EQ(runTo(main_), kRefreshDoneMessage);
    EXPECT_EQ(name(), QStringLiteral("основная"));
    ASSERT_FALSE(run_.keptAs().isEmpty());
    EXPECT_EQ(valueOn(run_.keptAs(), QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 1);
    EXPECT_EQ(env_.value(QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 0);
}

// The refresh keeps the old database beside and puts the new one in its
// place: stopped at any moment between the two, the program still finds a
// database where its settings name it, the copy's own. What a refresh cut
// short left beside the copy and in the folder of its backup goes with the next one.
TEST_F(PortableRefresh, StoppedWhileReplacingTheCopyItLeavesADatabaseInPlaceAndNoTemporaryFiles)
{
    const QString current = dm_->IBDatabase_main.path();
    const QFileInfo f(current);
    const QStringList left = {
        current + QStringLiteral(".1f2e.part"),
        f.absolutePath() + QLatin1Char('/') + f.completeBaseName() + QStringLiteral("_20260101_120000.") + f.suffix() +
            QStringLiteral(".3a.part"),
        dir_.filePath(QStringLiteral("temp/kestor_mob.gbk.4b.part")),
    };
    QDir().mkpath(dir_.filePath(QStringLiteral("temp")));
    for (const QString& path : left) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("cut short");
    }
    env_.execRaw(QStringLiteral("insert into MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) values ('OB_PREDP', 123001, 5)"));
    env_.messages().answers.push_back(true);
    int looked = 0;
    onOldDatabaseKept = [&] {
        ++looked;
        // Here the program could be stopped: its database is there, the copy it ran on.
        if (!exchange::isDatabaseFile(current)) {
            ADD_FAILURE() << "no database at " << current.toStdString();
            return;
        }
        EXPECT_EQ(valueOn(current, QStringLiteral("select NAME from DISP_RAION where COD=123001")).toString(),
                  QStringLiteral("мобильная"));
        EXPECT_EQ(valueOn(current, QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 1);
        EXPECT_EQ(keptCopies(current).size(), 1);
    };
    const QString message = runTo(main_);
    onOldDatabaseKept = nullptr;
    EXPECT_EQ(message, kRefreshDoneMessage);
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(name(), QStringLiteral("основная"));
    ASSERT_FALSE(run_.keptAs().isEmpty());
    EXPECT_EQ(valueOn(run_.keptAs(), QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 1);
    EXPECT_EQ(valueOn(run_.keptAs(), QStringLiteral("select NAME from DISP_RAION where COD=123001")).toString(),
              QStringLiteral("мобильная"));
    for (const QString& path : left)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

// A transfer that ended after its last document but before its summary left
// what both databases changed kept in the copy, with no document marked: the
// refresh asks as for marks, and on "Да" keeps the old database, the clash
// in it, under its dated name.
TEST_F(PortableRefresh, AKeptClashIsLostOnlyWhenTheUserSaysSoAndTheOldFileKeepsIt)
{
    env_.execRaw(QStringLiteral("insert into MOBILE_CLASH (CLASH_NO, CLASH) values (1, 'ЭКНД «Школа» (1721001): TELEFON')"));
    ASSERT_EQ(env_.value(QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 0);
    EXPECT_EQ(runTo(main_), QString()); // No: nothing starts
    const QStringList asked = env_.messages().texts(ui::MessageKind::Question);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().contains(QStringLiteral("изменениях, сделанных и в мобильной, и в основной базе (1)")))
        << asked.front().toStdString();
    EXPECT_EQ(name(), QStringLiteral("мобильная"));
    EXPECT_EQ(env_.value(QStringLiteral("select count(*) from MOBILE_CLASH")).toInt(), 1);

    env_.messages().answers.push_back(true);
    EXPECT_EQ(runTo(main_), kRefreshDoneMessage);
    EXPECT_EQ(name(), QStringLiteral("основная"));
    ASSERT_FALSE(run_.keptAs().isEmpty());
    EXPECT_EQ(keptCopies(dm_->IBDatabase_main.path()), QStringList{run_.keptAs()});
    EXPECT_EQ(valueOn(run_.keptAs(), QStringLiteral("select CLASH from MOBILE_CLASH")).toString(),
              QStringLiteral("ЭКНД «Школа» (1721001): TELEFON"));
    EXPECT_EQ(env_.value(QStringLiteral("select count(*) from MOBILE_CLASH")).toInt(), 0);
}

// A copy of a build before clashes were kept, without their table and
// without marks, is replaced as before: no question, nothing kept beside it.
TEST_F(PortableRefresh, ACopyWithoutTheTableOfKeptClashesIsReplacedWithoutAQuestion)
{
    env_.execRaw(QStringLiteral("drop table MOBILE_CLASH"));
    EXPECT_EQ(runTo(main_), kRefreshDoneMessage);
    EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Question).isEmpty());
    EXPECT_EQ(name(), QStringLiteral("основная"));
    EXPECT_TRUE(run_.keptAs().isEmpty());
    EXPECT_TRUE(keptCopies(dm_->IBDatabase_main.path()).isEmpty());
}

TEST(PortableClock, StepTimes)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0сек"}, {42, "42сек"}, {59, "59сек"}, {60, "1мин 0сек"}, {75, "1мин 15сек"}, {3600, "60мин 0сек"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(elapsedText(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(PortableRestore, TheOldFileStaysUntilTheRestoredOneIsRenamedOverIt)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("main.gdb"));
    const QString target = dir.filePath(QStringLiteral("mobile.gdb"));
    testing_support::copyMainTemplate(true, source);
    testing_support::copyMainTemplate(true, target);
    execOn(source, {QStringLiteral("update DISP_RAION set NAME='новая' where COD=123001")});
    execOn(target, {QStringLiteral("update DISP_RAION set NAME='старая' where COD=123001")});
    const QString backup = dir.filePath(QStringLiteral("main.gbk"));
    ASSERT_EQ(BackupDatabaseToFile(fileParams(source), backup, QString()), int(ToolOk));

    const qint64 size = QFileInfo(target).size();
    int seen = 0;
    QString message;
    const int code = RestoreDatabaseFromFile(
        backup, fileParams(target), QString(), AppEnv::kDemoRaion, QString(), &message, [&](const QString&) {
            ++seen;
            if (QFileInfo(target).size() != size)
                ADD_FAILURE() << "the old database changed during the restore";
        });
    ASSERT_EQ(code, int(ToolOk)) << message.toStdString();
    EXPECT_GT(seen, 0);
    EXPECT_EQ(valueOn(target, QStringLiteral("select NAME from DISP_RAION where COD=123001")).toString(),
              QStringLiteral("новая"));
    EXPECT_EQ(valueOn(target, QStringLiteral("select TIP_BD from DISP_RAION where COD=123001")).toInt(), 99);

    // A department the backup does not hold leaves the old file as it was.
    EXPECT_EQ(RestoreDatabaseFromFile(backup, fileParams(target), QString(), 999999), int(MarkFailed));
    EXPECT_EQ(valueOn(target, QStringLiteral("select TIP_BD from DISP_RAION where COD=123001")).toInt(), 99);
    EXPECT_EQ(RestoreDatabaseFromFile(dir.filePath(QStringLiteral("нет.gbk")), fileParams(target), QString()),
              int(FileBlocked));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.part")}).isEmpty());
}

} // namespace
