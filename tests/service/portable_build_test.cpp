// The build of the portable copy over a program's data root: its layout, the
// settings and the launcher, kind 99 in the copy only, the refusals that end
// a build early, and a second build over a copy that holds marks or kept
// clashes.
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "service/portable.h"
#include "service/portablewindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;
using testing_support::AppEnv;

namespace {

const QString kOk = QStringLiteral("Операция выполнена успешно.");

class PortableBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_ = &env_.startDataModule();
        logic_ = std::make_unique<MobileInspLogic>(*dm_);
        logic_->desktopFolder = desktop_.path();
    }
    const Layout& layout() const { return logic_->layout; }
    QString tipBd(const QString& path)
    {
        return valueOn(path, QStringLiteral("select TIP_BD from DISP_RAION where COD=:c"),
                       {{QStringLiteral("c"), AppEnv::kDemoRaion}})
            .toString();
    }
    int marks(const QString& path)
    {
        return valueOn(path, QStringLiteral("select count(*) from MOBILE_TABLE")).toInt();
    }
    QStringList gdbFiles() const
    {
        return QDir(layout().databaseFolder()).entryList({QStringLiteral("*.gdb")}, QDir::Files, QDir::Name);
    }
    // A build over an old copy that the user declines at its question: the
    // question asked; both databases stay as they were.
    QString declinedBuild()
    {
        EXPECT_FALSE(logic_->build().ok);
        const QStringList asked = env_.messages().texts(ui::MessageKind::Question);
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(gdbFiles().size(), 2);
        return asked.value(0);
    }

    AppEnv env_;
    TDataModule1* dm_ = nullptr;
    QTemporaryDir desktop_;
    std::unique_ptr<MobileInspLogic> logic_;
};

TEST_F(PortableBuild, MakesTheCopyWithItsSettingsLauncherAndPortableKind)
{
    EXPECT_EQ(layout().root, env_.root() + QStringLiteral("/GPNM"));
    const BuildResult r = logic_->build();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(env_.messages().texts(ui::MessageKind::Spravka), QStringList{kOk});

    const QString program = env_.root() + QStringLiteral("/GPNM/GPN");
    for (const QString& f : {QStringLiteral("/kestor.ini"), QStringLiteral("/BaseM/kestor_mob.gdb"),
                             QStringLiteral("/BaseM/kestor_mob.gbk"), QStringLiteral("/BaseM/kestor_docs.gdb"),
                             QStringLiteral("/BaseM/kestor_docs.gbk")})
        EXPECT_TRUE(QFileInfo(program + f).isFile()) << f.toStdString();
    EXPECT_TRUE(QFileInfo(layout().program()).isExecutable());
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/ExeFile")).isDir());
    // Nothing is left half-written beside the databases.
    EXPECT_TRUE(QDir(program + QStringLiteral("/BaseM")).entryList({QStringLiteral("*.part")}).isEmpty());

    // Settings: databases relative to the program folder, the program's own
    // account, the department and the main database as the laptop reaches it.
    IniFile ini(program + QStringLiteral("/kestor.ini"));
    EXPECT_EQ(ini.value(QStringLiteral("Path"), QStringLiteral("PathBd")), QStringLiteral("BaseM/kestor_mob.gdb"));
    EXPECT_EQ(ini.value(QStringLiteral("Path"), QStringLiteral("PathBlanc")), QStringLiteral("BaseM/kestor_docs.gdb"));
    EXPECT_EQ(ini.value(QStringLiteral("User"), QStringLiteral("UserName")), dm_->IBDatabase_main.params().user);
    EXPECT_EQ(ini.value(QStringLiteral("User"), QStringLiteral("Password")), dm_->IBDatabase_main.params().password);
    EXPECT_EQ(ini.value(QStringLiteral("Region"), QStringLiteral("Region")), QStringLiteral("123001"));
    EXPECT_EQ(ini.value(QStringLiteral("Path"), QStringLiteral("Path_main_from_mobile")),
              QSysInfo::machineHostName() + QLatin1Char(':') + env_.mainPath());
    QFile f(program + QStringLiteral("/kestor.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype bd = text.indexOf(QStringLiteral("PathBd=")), blanc = text.indexOf(QStringLiteral("PathBlanc=")),
                    user = text.indexOf(QStringLiteral("UserName=")), pass = text.indexOf(QStringLiteral("Password=")),
                    region = text.indexOf(QStringLiteral("Region="));
    EXPECT_TRUE(bd >= 0 && bd < blanc && blanc < user && user < pass && pass < region) << text.toStdString();

    // The copy moves with its settings: under its own root they name its files.
    paths::setDataRoot(layout().root);
    EXPECT_EQ(paths::mapPath(ini.value(QStringLiteral("Path"), QStringLiteral("PathBd"))), layout().mainDatabase());
    paths::setDataRoot(env_.root());

    EXPECT_EQ(tipBd(layout().mainDatabase()), QStringLiteral("99"));
    EXPECT_NE(tipBd(env_.mainPath()), QStringLiteral("99"));
    EXPECT_EQ(marks(layout().mainDatabase()), 0);
    EXPECT_EQ(valueOn(layout().docsDatabase(), QStringLiteral("select count(*) from rdb$database")).toInt(), 1);

    QFile launcher(desktop_.filePath(QStringLiteral("Мобильная версия КЕСТОР.desktop")));
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(launcher.readAll());
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=env KESTOR_HOME=") + layout().root + QLatin1Char(' ') +
                               layout().program() + QLatin1Char('\n')))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nPath=") + program + QLatin1Char('\n')));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName=Мобильная версия КЕСТОР\n")));
}

TEST(PortableLauncher, QuotesWhatTheCommandLineWouldSplit)
{
    const Layout l{QStringLiteral("/home/ин спектор/$x/GPNM")};
    const QString entry = launcherText(l);
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=env \"KESTOR_HOME=/home/ин спектор/\\\\$x/GPNM\" "
                                              "\"/home/ин спектор/\\\\$x/GPNM/GPN/KESTOR")))
        << entry.toStdString();
}

TEST(PortablePaths, MainPathAsTheLaptopReachesIt)
{
    const struct {
        const char* path;
        const char* host;
        const char* expected;
    } cases[] = {
        {"/srv/kestor/KESTOR.GDB", "ond-server", "ond-server:/srv/kestor/KESTOR.GDB"},
        {"  /srv/kestor/KESTOR.GDB ", "ond-server", "ond-server:/srv/kestor/KESTOR.GDB"},
        {"C:\\GPN\\Base\\KESTOR.GDB", "ond", "ond:C:\\GPN\\Base\\KESTOR.GDB"},
        {"ond-server:/srv/kestor/KESTOR.GDB", "laptop", "ond-server:/srv/kestor/KESTOR.GDB"},
        {"10.0.0.5/3050:D:\\Base\\KESTOR.GDB", "laptop", "10.0.0.5/3050:D:\\Base\\KESTOR.GDB"},
        {"/srv/kestor/KESTOR.GDB", "", "/srv/kestor/KESTOR.GDB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainPathFromMobile(QString::fromUtf8(c.path), QString::fromUtf8(c.host)), QString::fromUtf8(c.expected))
            << c.path;
}

TEST(PortablePaths, WindowsNamesIgnoreCase)
{
    QTemporaryDir root;
    paths::setDataRoot(root.path());
    QDir().mkpath(root.path() + QStringLiteral("/GPN/Base"));
    QDir().mkpath(root.path() + QStringLiteral("/GPNM/GPN/BaseM"));
    EXPECT_EQ(mapIgnoringCase(QStringLiteral("C:\\Gpn\\temp")), root.path() + QStringLiteral("/GPN/temp"));
    EXPECT_EQ(mapIgnoringCase(QStringLiteral("C:\\gpn\\BASE\\x.gdb")), root.path() + QStringLiteral("/GPN/Base/x.gdb"));
    const Layout l = Layout::standard();
    EXPECT_EQ(l.root, root.path() + QStringLiteral("/GPNM"));
    EXPECT_EQ(l.databaseFolder(), mapIgnoringCase(QStringLiteral("C:\\GpnM\\GPN\\basem")));
    EXPECT_EQ(l.databaseFolder(), root.path() + QStringLiteral("/GPNM/GPN/BaseM"));
    paths::setDataRoot(QString());
}

// The window's help names the folder the copy lives in: where the build
// puts it, and in the copy itself (which runs with that folder's parent as
// its data root) the same folder, not a copy's folder inside it.
TEST(PortablePaths, TheHelpNamesTheCopysRealFolder)
{
    QTemporaryDir root;
    const QString folder = QDir::toNativeSeparators(root.path() + QStringLiteral("/GPNM/GPN"));
    QDir().mkpath(root.path() + QStringLiteral("/GPNM/GPN/BaseM"));
    const int kind = Global.tip_bd;
    paths::setDataRoot(root.path());
    Global.tip_bd = 1;
    EXPECT_TRUE(instructionText().contains(QStringLiteral("в папку ") + folder + QLatin1Char(' ')))
        << instructionText().toStdString();
    paths::setDataRoot(root.path() + QStringLiteral("/GPNM"));
    Global.tip_bd = kPortableKind;
    EXPECT_TRUE(instructionText().contains(QStringLiteral("в папку ") + folder + QLatin1Char(' ')))
        << instructionText().toStdString();
    EXPECT_FALSE(instructionText().contains(QStringLiteral("GPNM") + QDir::separator() + QStringLiteral("GPNM")));
    Global.tip_bd = kind;
    paths::setDataRoot(QString());
}

TEST_F(PortableBuild, ABlockedBackupFileEndsTheBuildBeforeAnyBackup)
{
    QDir().mkpath(layout().mainBackup() + QStringLiteral("/held"));
    const BuildResult r = logic_->build();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral(" Удалите или переместите файл \"") + QDir::toNativeSeparators(layout().mainBackup()) +
                             QStringLiteral("\" и повторите попытку!"));
    EXPECT_FALSE(QFileInfo::exists(layout().mainDatabase()));
    EXPECT_FALSE(QFileInfo::exists(layout().docsBackup()));
    EXPECT_FALSE(QFileInfo::exists(layout().settings()));
}

TEST_F(PortableBuild, AServedDatabaseWithoutTheBackupToolEndsWithTheBackupMessage)
{
    BuildInputs in = logic_->buildInputs();
    in.main.path = QStringLiteral("127.0.0.1:") + env_.mainPath();
    in.gbak.clear();
    EXPECT_EQ(BackupDatabaseToFile(in.main, layout().mainBackup(), QString()), int(ToolMissing));
    QDir().mkpath(layout().databaseFolder());
    const BuildResult r = BuildMobileVersion(in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Ошибка резервирования основной базы данных. Перезапустите программу и "
                                        "попробуйте ещё раз! Причина: не найдена программа резервного копирования gbak."));
    EXPECT_FALSE(QFileInfo::exists(layout().mainDatabase()));
}

TEST_F(PortableBuild, ASettingsFileThatCannotBeWrittenIsTheBuildsMessage)
{
    QDir().mkpath(layout().settings() + QStringLiteral("/held"));
    const BuildResult r = logic_->build();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Ошибка при записи файла настроек"))) << r.message.toStdString();
    EXPECT_NE(env_.messages().texts(ui::MessageKind::Spravka), QStringList{kOk});
}

// A copy holding nothing of its own (a row saved with the values it had is
// no change) is replaced by a second build without a question, and nothing
// is kept beside it.
TEST_F(PortableBuild, ASecondBuildReplacesTheCopy)
{
    ASSERT_TRUE(logic_->build().ok);
    execOn(layout().mainDatabase(), {QStringLiteral("update DISP_RAION set NAME=NAME where COD=123001")});
    env_.execRaw(QStringLiteral("update DISP_RAION set NAME='основная' where COD=123001"));
    ASSERT_TRUE(logic_->build().ok);
    EXPECT_EQ(valueOn(layout().mainDatabase(), QStringLiteral("select NAME from DISP_RAION where COD=123001")).toString(),
              QStringLiteral("основная"));
    EXPECT_EQ(tipBd(layout().mainDatabase()), QStringLiteral("99"));
    EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Question).isEmpty());
    EXPECT_EQ(gdbFiles().size(), 2);
}

// A build or refresh cut short leaves its temporary files in the copy's
// folders; the next build takes them away and leaves only its own files.
TEST_F(PortableBuild, TemporaryFilesOfABuildCutShortAreRemovedByTheNextOne)
{
    ASSERT_TRUE(logic_->build().ok);
    const QStringList left = {
        layout().mainDatabase() + QStringLiteral(".1f2e3d.part"),
        layout().docsDatabase() + QStringLiteral(".a0b1.part"),
        layout().mainBackup() + QStringLiteral(".77.part"),
        layout().databaseFolder() + QStringLiteral("/kestor_mob_20260101_120000.gdb.5c.part"),
        layout().settings() + QStringLiteral(".9e.part"),
        layout().program() + QStringLiteral(".4d.part"),
        layout().toolFolder() + QStringLiteral("/gbak.3f.part"),
    };
    for (const QString& f : left) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f.toStdString();
        file.write("cut short");
    }
    ASSERT_TRUE(logic_->build().ok);
    for (const QString& f : left)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& folder : {layout().programFolder(), layout().toolFolder(), layout().databaseFolder()})
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList{}) << folder.toStdString();
    EXPECT_EQ(gdbFiles().size(), 2);
}

TEST_F(PortableBuild, AnOldCopyWithMarksIsReplacedOnlyOnYesAndKeptBeside)
{
    ASSERT_TRUE(logic_->build().ok);
    execOn(layout().mainDatabase(),
           {QStringLiteral("insert into MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) values ('OB_ACT', 123001, 7)")});
    const QString folder = layout().databaseFolder();

    // No (the default answer): the copy stays as it is.
    EXPECT_TRUE(declinedBuild().contains(QStringLiteral(": 1.")));
    EXPECT_EQ(marks(layout().mainDatabase()), 1);

    // Yes: a new copy, the old one kept under a dated name with its mark,
    // its documents database beside it under the same date.
    env_.messages().answers.push_back(true);
    ASSERT_TRUE(logic_->build().ok);
    EXPECT_EQ(marks(layout().mainDatabase()), 0);
    const QStringList files = gdbFiles();
    ASSERT_EQ(files.size(), 4) << files.join(QLatin1Char(' ')).toStdString();
    const QString kept = files.filter(QStringLiteral("kestor_mob_")).value(0);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(marks(folder + QLatin1Char('/') + kept), 1);
    EXPECT_EQ(files.filter(QStringLiteral("kestor_docs_")),
              QStringList{QStringLiteral("kestor_docs_") + kept.mid(QStringLiteral("kestor_mob_").size())});
}

// An old copy with no mark that keeps a clash of a transfer whose summary
// was not shown is treated as one with marks: replaced only on "Да", and kept
// beside with the clash. One of a build before clashes were kept (no table
// for them), or keeping none, is replaced without a question, as before.
TEST_F(PortableBuild, AnOldCopyKeepingAClashIsReplacedOnlyOnYesAndKeptBeside)
{
    const QString clash = QStringLiteral("ЭКНД «Школа» (1721001): TELEFON");
    const struct {
        const char* name;
        QString statement;
        bool asked;
    } cases[] = {
        {"a clash kept, no mark", QStringLiteral("insert into MOBILE_CLASH (CLASH_NO, CLASH) values (1, '") + clash +
                                      QStringLiteral("')"),
         true},
        {"no table of clashes", QStringLiteral("drop table MOBILE_CLASH"), false},
        {"no clash kept", QStringLiteral("delete from MOBILE_CLASH"), false},
    };
    ASSERT_TRUE(logic_->build().ok);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env_.messages().said.clear();
        for (const QString& kept : keptCopies(layout().mainDatabase()))
            ASSERT_TRUE(QFile::remove(kept));
        execOn(layout().mainDatabase(), {c.statement});
        ASSERT_EQ(marks(layout().mainDatabase()), 0);
        if (!c.asked) {
            ASSERT_TRUE(logic_->build().ok);
            EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Question).isEmpty());
            EXPECT_TRUE(keptCopies(layout().mainDatabase()).isEmpty()) << gdbFiles().join(QLatin1Char(' ')).toStdString();
            continue;
        }
        // No (the default answer): the copy stays with its clash.
        EXPECT_TRUE(declinedBuild().contains(QStringLiteral("в основной базе (1)")));
        EXPECT_EQ(valueOn(layout().mainDatabase(), QStringLiteral("select CLASH from MOBILE_CLASH")).toString(), clash);
        // Yes: a new copy, the old one kept under a dated name with its clash.
        env_.messages().answers.push_back(true);
        ASSERT_TRUE(logic_->build().ok);
        EXPECT_EQ(valueOn(layout().mainDatabase(), QStringLiteral("select count(*) from MOBILE_CLASH")).toInt(), 0);
        const QStringList kept = keptCopies(layout().mainDatabase());
        ASSERT_EQ(kept.size(), 1) << gdbFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(valueOn(kept.front(), QStringLiteral("select CLASH from MOBILE_CLASH")).toString(), clash);
    }
}

// An old copy that cannot be read may hold documents: the build asks, and on
// "Да" keeps it, byte for byte, under its dated name.
TEST_F(PortableBuild, AnUnreadableOldCopyIsReplacedOnlyOnYesAndKeptBeside)
{
    ASSERT_TRUE(logic_->build().ok);
    const QByteArray garbage(64 * 1024, 'x');
    {
        QFile f(layout().mainDatabase());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
    }
    EXPECT_EQ(countMarks(fileParams(layout().mainDatabase())), -1);
    EXPECT_TRUE(declinedBuild().contains(QStringLiteral("не удалось прочитать")));

    env_.messages().answers.push_back(true);
    ASSERT_TRUE(logic_->build().ok);
    EXPECT_EQ(tipBd(layout().mainDatabase()), QStringLiteral("99"));
    const QStringList kept = keptCopies(layout().mainDatabase());
    ASSERT_EQ(kept.size(), 1) << gdbFiles().join(QLatin1Char(' ')).toStdString();
    QFile f(kept.front());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

// A main database of an earlier build, without the marking triggers and the
// portable tables: the copy built from it gets them and marks what is made in it.
TEST_F(PortableBuild, ACopyOfAnOlderBuildsDatabaseMarksWhatIsWrittenInIt)
{
    QStringList drops;
    for (const ScriptObject& t : markingTriggers())
        drops << QStringLiteral("drop trigger ") + t.name;
    drops << QStringLiteral("drop table MOBILE_CARRIED") << QStringLiteral("drop table MOBILE_COPY")
          << QStringLiteral("drop table MOBILE_TABLE");
    execOn(env_.mainPath(), drops);
    EXPECT_EQ(markingTriggers().size(), 10u);

    ASSERT_TRUE(logic_->build().ok);
    const QString copy = layout().mainDatabase();
    EXPECT_EQ(valueOn(copy, QStringLiteral("select count(*) from RDB$TRIGGERS where trim(RDB$TRIGGER_NAME) like '%\\_MOBILE' escape '\\'"))
                  .toInt(),
              10);
    execOn(copy, {QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800090, '1721001', 'П-90')"),
                  QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800091, '1721001', 'А-91')")});
    EXPECT_EQ(marks(copy), 2);
    // The main database itself is left as it is: "Обновить базу" brings it up to date.
    EXPECT_EQ(valueOn(env_.mainPath(), QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME='MOBILE_TABLE'")).toInt(), 0);
}

// A failed backup says why, in Russian, after the build's own message.
TEST(PortableFailure, TheCauseOfAFailedBackupOrRestoreIsSaid)
{
    const struct {
        const char* detail;
        const char* cause;
    } cases[] = {
        {"lock time-out on wait transaction", " Причина: база данных занята другой программой"},
        {"database /srv/KESTOR.GDB shutdown", " Причина: база данных закрыта для подключений (shutdown)"},
        {"I/O error during \"open\" operation for file \"/x.gdb\" -Error while trying to open file -No such file or directory",
         " Причина: файл не найден"},
        {"Your user name and password are not defined.", " Причина: неверное имя пользователя или пароль"},
        {"Unable to complete network request to host \"ond\".", " Причина: нет связи с сервером базы данных"},
        {"Файл резервной копии не создан", " Причина: Файл резервной копии не создан."},
        {"something unusual", " Причина: сообщение сервера базы данных \"something unusual\"."},
    };
    EXPECT_TRUE(failureCause(QString()).isEmpty());
    for (const auto& c : cases)
        EXPECT_TRUE(failureCause(QString::fromUtf8(c.detail)).startsWith(QString::fromUtf8(c.cause)))
            << c.detail << " -> " << failureCause(QString::fromUtf8(c.detail)).toStdString();
    EXPECT_EQ(refreshBackupMessage(ToolFailed + 1, QStringLiteral("/t/kestor_mob.gbk"), QString(),
                                   QStringLiteral("lock time-out on wait transaction")),
              QStringLiteral("Ошибка при попытке резервировать основную базу данных. Номер ошибки 1. Причина: база "
                             "данных занята другой программой (lock time-out on wait transaction)."));
}

TEST_F(PortableBuild, ABackupThatFailsNamesItsCause)
{
    BuildInputs in = logic_->buildInputs();
    in.main.path = env_.root() + QStringLiteral("/нет/KESTOR.GDB");
    const BuildResult r = BuildMobileVersion(in);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Ошибка резервирования основной базы данных. Перезапустите "
                                                    "программу и попробуйте ещё раз! Причина: ")))
        << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(layout().mainDatabase()));
}

// The desktop folder the user has not got yet is made; where none can be,
// the launcher goes into the program folder and the message says so.
TEST_F(PortableBuild, TheLauncherGoesToADesktopMadeForItOrTheMessageSaysWhere)
{
    logic_->desktopFolder = desktop_.filePath(QStringLiteral("Рабочий стол"));
    ASSERT_TRUE(logic_->build().ok);
    EXPECT_TRUE(QFileInfo(desktop_.filePath(QStringLiteral("Рабочий стол/Мобильная версия КЕСТОР.desktop"))).isFile());
    EXPECT_EQ(env_.messages().texts(ui::MessageKind::Spravka), QStringList{kOk});

    env_.messages().said.clear();
    const QString blocked = desktop_.filePath(QStringLiteral("файл"));
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    logic_->desktopFolder = blocked + QStringLiteral("/Desktop");
    const BuildResult r = logic_->build();
    ASSERT_TRUE(r.ok);
    const QString placed = layout().programFolder() + QStringLiteral("/Мобильная версия КЕСТОР.desktop");
    EXPECT_TRUE(QFileInfo(placed).isFile());
    EXPECT_EQ(r.message, kOk + QStringLiteral(" Ярлык на рабочий стол не записан (папка рабочего стола \"") +
                             QDir::toNativeSeparators(logic_->desktopFolder) +
                             QStringLiteral("\" недоступна); файл запуска записан в \"") +
                             QDir::toNativeSeparators(placed) + QStringLiteral("\"."));
}

} // namespace
