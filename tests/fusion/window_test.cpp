/*
 * Drives the fusion window end to end on temporary databases and folders: stored settings, merge
 * runs, the run log and a department's journal. The fixture points the data root at a temporary
 * directory and installs scripted messages, so a test queues files, answers and dialogs beforehand
 * and reads back what was shown. The settings file has to be written before FormCreate, and the
 * common database and archive folder are set after it and before a run starts. A run goes on after
 * the call that started it, so its results are read only once waitForRun has let the event loop
 * work.
 */
#include "fusion/form1.h"
#include "fusion/merger.h"
#include "fusion/settingsbase.h"

#include "platform/db/statement.h"
#include "platform/settings/paths.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenshot.h"
#include "service/changeset.h"
#include "service/wholedb.h"
#include "tests/fusion/fusion_fixture.h"
#include "tests/support/appenv.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until the run ends (two minutes at most); false when it did not.
bool waitForRun(fusion::FusionLogic& logic)
{
    // State 1 is a run in progress and 2 a finished one. A run that has already ended will not
    // emit runFinished again, so waiting for the signal here would only use up the two minutes.
    // State 0, a run that never started, gives false.
    if (logic.runState() != 1)
        return logic.runState() == 2;
    QEventLoop loop;
    QObject::connect(&logic, &fusion::FusionLogic::runFinished, &loop, &QEventLoop::quit);
    // The signal and the timer quit the same loop, so the state is read again afterwards to tell
    // which of them ended it. The loop is also the timer's receiver: once it is destroyed on
    // return, a timer still pending has nothing left to call.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    return logic.runState() == 2;
}

// gtest builds a new fixture for every test, so the folder, the message record and the answer
// queues start empty each time. Windows are locals of the test bodies and are therefore gone
// before TearDown takes the scripted messages away.
class FusionWindow : public ::testing::Test {
protected:
    // Removed with all its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir root;
    ui::ScriptedMessages messages;
    // What setMessages returned in SetUp. It must be put back, because messages is a member and
    // dies with the fixture.
    ui::Messages* previous = nullptr;
    // SetUp creates the archives folder, but common is only a path: a test that needs the database
    // there copies a template to it.
    QString common, archives;

    void SetUp() override
    {
        // Comes first so that the program folder and the paths built from it below fall inside the
        // temporary directory.
        paths::setDataRoot(root.path());
        previous = ui::setMessages(&messages);
        QDir().mkpath(paths::programDir());
        common = paths::programDir() + QStringLiteral("/Base/ProjectBase/COMMON.GDB");
        archives = root.filePath(QStringLiteral("Архивы"));
        QDir().mkpath(archives);
    }
    void TearDown() override
    {
        ui::setMessages(previous);
        paths::setDataRoot(QString());
    }
    // An empty pathMerg leaves the PathMerg key out altogether. When present it has to be written
    // before the [User] line, since it belongs to the [Path] section. A failed ASSERT here leaves
    // only this helper; the calling test is marked failed but carries on.
    void writeIni(const QString& pathMerg)
    {
        QFile f(paths::settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Path]\r\nPathBd=C:\\GPN\\Base\\ProjectBase\\KESTOR.GDB\r\n");
        if (!pathMerg.isEmpty())
            f.write("PathMerg=" + pathMerg.toUtf8() + "\r\n");
        f.write("[User]\r\nUserName=SYSDBA\r\nPassword=masterkey\r\n");
    }
    // Boxes the tool showed with its own captions: "caption: text".
    QStringList boxes() const
    {
        // Only Exec messages are collected, in the order shown, since the fixture was made or
        // messages.said was last cleared. Questions are read through messages.texts instead.
        QStringList out;
        for (const ui::Said& s : messages.said)
            if (s.kind == ui::MessageKind::Exec)
                out << s.caption + QStringLiteral(": ") + s.text;
        return out;
    }
    // A department's change set exported days ago, in the archive folder.
    void putDemoArchive(int day)
    {
        // The department database is made by the first call and reused by later ones, so two
        // archives from one test carry the same data and differ in their export time.
        const QString deptPath = root.filePath(QStringLiteral("dept/KESTOR.GDB"));
        if (!QFile::exists(deptPath))
            testing_support::copyMainTemplate(true, deptPath);
        db::ConnectParams p;
        p.path = deptPath;
        db::Database d(p);
        d.connect();
        // The archive is written here first and then copied to the archive folder, because this
        // directory disappears when the function returns.
        QTemporaryDir temp;
        service::ChangeSetRequest r;
        r.sender = 123001;
        r.departments = {123001};
        r.version = QStringLiteral("v14.04(30):29");
        r.folder = temp.path();
        // Fixes the age of the archive: day 2 means 08:00 on the day before yesterday, so a larger
        // number gives an older archive.
        r.exported = QDateTime(QDate::currentDate().addDays(-day), QTime(8, 0));
        const auto res = service::writeChangeSet(d, r);
        ASSERT_TRUE(res.ok);
        QFile::copy(res.archivePath, QDir(archives).filePath(QFileInfo(res.archivePath).fileName()));
    }
    // The window started over a fresh common database and the archive folder.
    void startWindow(fusion::TForm1& w)
    {
        // The settings file must exist before FormCreate reads it. The two paths are set last,
        // through the logic of a window that has already opened its settings database.
        writeIni({});
        testing_support::copyMainTemplate(false, common);
        ASSERT_TRUE(w.FormCreate());
        w.logic().setCommonDatabase(common);
        w.logic().setArchiveFolder(archives);
    }
    void runAndWait(fusion::TForm1& w)
    {
        w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        // The click returns while the run is still going, so state 1 is expected at once. If the
        // run was refused instead, the boxes shown are printed as the reason.
        ASSERT_EQ(w.logic().runState(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(waitForRun(w.logic()));
    }
};

TEST_F(FusionWindow, MissingSettingsDatabaseIsMadeAndSettingsAreKept)
{
    writeIni({}); // no PathMerg: the program folder's Base/base_merg.gdb
    {
        fusion::TForm1 w;
        ASSERT_TRUE(w.FormCreate());
        EXPECT_TRUE(QFile::exists(paths::programDir() + QStringLiteral("/Base/base_merg.gdb")));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("fusion v14.03(06+)"));
        EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("DBCheckBox1"))->isChecked());
        auto* path = w.findChild<QLineEdit*>(QStringLiteral("DBEdit1"));
        path->setText(common);
        // QLineEdit emits textEdited only for the user's own editing, not for setText, so the
        // signal is sent by hand to imitate typing.
        emit path->textEdited(common);
        // The tool's own database is refused, whatever its letter case.
        messages.files.push_back(root.filePath(QStringLiteral("x/Base_Merg.GDB")));
        // Takes the file queued above. The refusal must leave the typed path alone, which the
        // second window confirms by reading PATHBD back as common.
        w.logic().chooseCommonDatabase();
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("Ошибка: Необходимо указать путь к общей базе данных КЕСТОР, а не к "
                                                      "базе данных fusion!")});
        messages.files.push_back(archives);
        w.logic().chooseArchiveFolder();
        w.findChild<QCheckBox*>(QStringLiteral("DBCheckBox1"))->setChecked(false);
        w.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    }
    // The first window has been destroyed at the end of the block above, so what this one shows
    // comes from the stored settings and not from memory.
    fusion::TForm1 again;
    ASSERT_TRUE(again.FormCreate());
    EXPECT_EQ(again.logic().settings().PATHBD, common);
    // The folder was chosen without a closing slash and is kept with one.
    EXPECT_EQ(again.logic().settings().PATHARCHIV, archives + QLatin1Char('/'));
    EXPECT_FALSE(again.logic().settings().ONE_BACKUP);
    EXPECT_FALSE(again.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked()); // not stored
}

TEST_F(FusionWindow, SettingsShowTheDataRootsPathsAndKeepWhatIsTyped)
{
    writeIni({});
    // Where the installation path used below should land: the drive letter is dropped, the
    // separators are turned, and C:\GPN\Base\Common becomes GPN/Base/Common under the data root.
    const QString commonThere = root.filePath(QStringLiteral("GPN/Base/Common/KESTOR_COMMON.GDB"));
    {
        fusion::TForm1 w;
        ASSERT_TRUE(w.FormCreate());
        // Written the installations' way.
        w.logic().setCommonDatabase(QStringLiteral("C:\\GPN\\Base\\Common\\KESTOR_COMMON.GDB"));
        w.logic().setArchiveFolder(QStringLiteral("C:\\GPN\\Archive\\"));
        EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("DBEdit1"))->text(), commonThere);
    }
    fusion::TForm1 w;
    ASSERT_TRUE(w.FormCreate());
    auto* path = w.findChild<QLineEdit*>(QStringLiteral("DBEdit1"));
    EXPECT_EQ(path->text(), commonThere);
    // The folder was set with a closing backslash, yet the field shows it without a separator at
    // the end.
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("DBEdit2"))->text(), root.filePath(QStringLiteral("GPN/Archive")));
    // The setting keeps the installation's spelling; only the field shows the translated path.
    // Storing the shown text instead would tie the settings to one data root.
    EXPECT_EQ(w.logic().settings().PATHBD, QStringLiteral("C:\\GPN\\Base\\Common\\KESTOR_COMMON.GDB"));
    // A path typed letter by letter stays as typed, and is what is kept.
    for (const char* typed : {"B", "Base/", "Base/merged.gdb"}) {
        // Each pass stands for one more stage of typing. If the text were translated back into the
        // field at every edit, a half-typed "Base/" could change under the user's hands.
        path->setText(QString::fromLatin1(typed));
        emit path->textEdited(path->text());
        EXPECT_EQ(path->text(), QString::fromLatin1(typed));
    }
    EXPECT_EQ(w.logic().settings().PATHBD, QStringLiteral("Base/merged.gdb"));
}

TEST_F(FusionWindow, SettingsDatabaseThatCannotBeOpenedEndsTheProgram)
{
    const QString bad = root.filePath(QStringLiteral("broken.gdb"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but holds plain text, so this takes the path of a failed connection and not
    // that of a missing database, which would be created.
    f.write("not a database at all");
    f.close();
    writeIni(bad);
    fusion::TForm1 w;
    EXPECT_FALSE(w.FormCreate());
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Ошибка: Не могу присоединится к базе модуля!")});
}

TEST_F(FusionWindow, AnOlderSettingsDatabaseGetsTheBackupFlag)
{
    const QString path = root.filePath(QStringLiteral("old/base_merg.gdb"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    db::ConnectParams p;
    p.path = path;
    db::Database::create(p);
    // The table made below has four columns and no ONE_BACKUP, and its insert relies on that
    // column order. Every statement runs in a transaction of its own, because the insert needs the
    // table to be committed first.
    db::Database d(p);
    d.connect();
    for (const char* sql : {"create table SETTING_TABLE (UNI integer not null primary key, PATHBD varchar(500), "
                            "PATHARCHIV varchar(500), KOL_D integer)",
                            "create table INFO_STAT (UNI integer not null primary key, LOG blob sub_type text, "
                            "DT timestamp, NOTE varchar(500))",
                            "insert into SETTING_TABLE values (1, 'srv:/data/common.gdb', '/arch/', 7)"})
        db::inTransaction(d, db::ReadCommitted, [&](db::Transaction& t) { db::Statement(d, t, QString::fromLatin1(sql)).execute(); });
    // Lets go of the file before the window opens the same database.
    d.disconnect();
    writeIni(path);
    fusion::TForm1 w;
    ASSERT_TRUE(w.FormCreate());
    // The flag comes up as set although the old row never held it, while KOL_D keeps its 7 and the
    // path with a server name is shown untranslated.
    EXPECT_TRUE(w.logic().settings().ONE_BACKUP);
    EXPECT_EQ(w.logic().settings().KOL_D, 7);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("DBEdit1"))->text(), QStringLiteral("srv:/data/common.gdb"));
}

TEST_F(FusionWindow, ThreeRunsLeaveThreeLogRowsThatCanBeSavedAndDeleted)
{
    writeIni({});
    testing_support::copyMainTemplate(false, common);
    fusion::TForm1 w;
    // Replaced by a function that does nothing, so a file the tool wants to open does not start a
    // program during the test.
    w.logic().openFile = [](const QString&) {};
    ASSERT_TRUE(w.FormCreate());
    w.logic().setCommonDatabase(common);
    w.logic().setArchiveFolder(archives);
    w.resize(980, 660);
    w.show();
    putDemoArchive(1);
    putDemoArchive(2);
    runAndWait(w);
    EXPECT_EQ(w.logic().display().status, QStringLiteral("Операция закончена"));
    EXPECT_EQ(w.logic().display().files, QStringLiteral("2/2"));
    EXPECT_EQ(w.logic().display().errors, QStringLiteral("0")) << w.logic().display().log.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(w.logic().display().inserted, QStringLiteral("0"));
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled());
    const QStringList lines = w.logic().display().log;
    // Stops the test before the fixed indexes below could reach past the end of a short log.
    ASSERT_GT(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("fusion  v14.03(06+)"));
    EXPECT_EQ(lines[2], QStringLiteral(" Присланные файлы:"));
    // The newest archive first; it brought nothing new.
    EXPECT_TRUE(lines[3].startsWith(service::changeSetStem(123001, QDate::currentDate().addDays(-1))))
        << lines[3].toStdString();
    // Both archives were exported from the same unchanged database and the older is merged first.
    // It brings the rows, so the newer one finds them all present and counts zero, while the run's
    // total of inserted rows is not zero.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("Информация по слиянию I:0, U:0, D:0, ER:0(FK=0, M_ERR=0).")));
    EXPECT_EQ(w.findChild<QListWidget*>(QStringLiteral("ListBox1"))->count(), lines.size());
    for (int i = 0; i < w.tabs->count(); ++i) {
        w.tabs->setCurrentIndex(i);
        EXPECT_TRUE(ui::saveScreenshot(&w, root.filePath(QStringLiteral("tab%1.png").arg(i + 1))));
    }
    // No new archives are added for these two runs, yet each still leaves a log row, which makes
    // three.
    runAndWait(w);
    runAndWait(w);
    ASSERT_EQ(w.logic().logRows().size(), 3u);
    auto* grid = w.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    EXPECT_EQ(grid->rowCount(), 3);
    // Rows are listed newest first, so row 0 has the highest uni.
    EXPECT_GT(w.logic().logRows()[0].uni, w.logic().logRows()[1].uni);
    EXPECT_TRUE(w.logic().logRows()[0].dt.isValid());

    // The wheel over the list moves one run down or up, never past either end;
    // back on the newest run its log is shown again.
    auto* memo = w.findChild<QPlainTextEdit*>(QStringLiteral("DBMemo1"));
    // Sends one wheel turn to the grid's viewport and returns the row that is current afterwards.
    // A notch is 120 units, and a negative value scrolls down: from row 0, -120 gives row 1.
    const auto wheel = [&](int dy) {
        QWheelEvent e(QPointF(10, 10), grid->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
        EXPECT_TRUE(e.isAccepted());
        return grid->currentRow();
    };
    ASSERT_EQ(grid->currentRow(), 0);
    const QString newest = memo->toPlainText();
    EXPECT_EQ(wheel(-120), 1);
    EXPECT_EQ(wheel(-120), 2);
    EXPECT_EQ(wheel(-120), 2);
    EXPECT_EQ(wheel(120), 1);
    EXPECT_EQ(wheel(120), 0);
    EXPECT_EQ(wheel(120), 0);
    EXPECT_EQ(memo->toPlainText(), newest);

    // Saving the newest log, then again: refused until the file is deleted.
    messages.said.clear();
    // The record was cleared just before, so boxes 0 and 1 belong to the two saves.
    w.findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
    // The name carries the uni of the saved run, so logs of different runs do not collide in the
    // archive folder; saving the same run twice does.
    const QString file = QDir(archives).filePath(QStringLiteral("лог_%1.txt").arg(w.logic().logRows()[0].uni));
    EXPECT_TRUE(QFile::exists(file));
    w.findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes()[0], QStringLiteral("Диалоговое окно fusion:  Файл:\"") + QDir::toNativeSeparators(file) +
                              QStringLiteral("\" успешно создан."));
    EXPECT_EQ(boxes()[1], QStringLiteral("Ошибка создания файла:  Удалите файл:\"") + QDir::toNativeSeparators(file) +
                              QStringLiteral("\" и повторите попытку."));
    // Deleting asks first.
    w.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click(); // answered No
    EXPECT_EQ(w.logic().logRows().size(), 3u);
    // With nothing queued the question was answered No and all three rows stayed; this single Yes
    // lets the next click delete one.
    messages.answers.push_back(true);
    w.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    EXPECT_EQ(w.logic().logRows().size(), 2u);
    EXPECT_EQ(messages.texts(ui::MessageKind::Question).last(), QStringLiteral("Удалить запись?"));
}

TEST_F(FusionWindow, ClosingDuringARunAsksOnceThenWaitsForTheArchive)
{
    fusion::TForm1 w;
    startWindow(w);
    putDemoArchive(1);
    w.logic().startRun();
    ASSERT_EQ(w.logic().runState(), 1);
    // One answer is enough for both attempts to close: the first asks and switches to the
    // finishing mode, the second only reports that this mode is already on. Both are refused while
    // the run is going.
    messages.answers.push_back(true);
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.close());
    EXPECT_EQ(messages.texts(ui::MessageKind::Question),
              QStringList{QStringLiteral("Идёт соединение данных. Вы уверены, что хотите прервать операцию?")});
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("Внимание: Программа переведена в режим завершения.")));
    EXPECT_TRUE(boxes()[1].startsWith(QStringLiteral("Внимание: Программа уже переведена в режим завершения.")));
    ASSERT_TRUE(waitForRun(w.logic()));
    // The interrupted run still finishes its archive and writes its log row, and after that the
    // window closes without being held back.
    EXPECT_EQ(w.logic().logRows().size(), 1u);
    EXPECT_TRUE(w.close());
}

TEST_F(FusionWindow, LeftoverFilesStopTheRunBeforeItStarts)
{
    writeIni({});
    fusion::TForm1 w;
    ASSERT_TRUE(w.FormCreate());
    // No database is copied to this path. The box expected below is about the leftover file alone,
    // so that check has to come before anything that needs the common database.
    w.logic().setCommonDatabase(common);
    w.logic().setArchiveFolder(archives);
    QFile leftover(QDir(archives).filePath(QStringLiteral("vexo1_1_1.xml")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    w.logic().startRun();
    EXPECT_EQ(w.logic().runState(), 0);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("Ошибка перед запуском модуля:   Удалите из папки:")));
    EXPECT_TRUE(w.logic().display().log.first().contains(QStringLiteral("не должно содержаться файлов с расширением *.xml.")));
    // A refused run explains itself in the displayed log but leaves no row in the stored one.
    EXPECT_TRUE(w.logic().logRows().empty());
}

// A run with a change set and a whole database of one department: both are
// merged oldest first and filed, and the window shows them. Pictures of the
// tabs go to the test's folder, or to KESTOR_SCREENSHOT_DIR when it is set.
TEST_F(FusionWindow, ARunWithBothKindsOfArchive)
{
    fusion::TForm1 w;
    startWindow(w);
    w.logic().setDays(0);
    w.resize(980, 660);
    w.show();
    putDemoArchive(2);
    {
        // Uses the department database that putDemoArchive has just made, so that call must stay
        // ahead of this block. The export is dated one day back against two for the change set,
        // which makes the whole database the newer archive.
        db::ConnectParams p;
        p.path = root.filePath(QStringLiteral("dept/KESTOR.GDB"));
        QTemporaryDir temp;
        service::WholeDatabaseRequest r;
        r.source = p;
        r.sender = 123001;
        r.version = QStringLiteral("v14.04(30):29");
        r.folder = temp.path();
        r.exported = QDateTime(QDate::currentDate().addDays(-1), QTime(8, 0));
        const service::WholeDatabaseResult res = service::writeWholeDatabase(r);
        ASSERT_TRUE(res.ok()) << res.message.toStdString();
        ASSERT_TRUE(QFile::copy(res.archivePath, QDir(archives).filePath(QFileInfo(res.archivePath).fileName())));
    }
    runAndWait(w);
    const fusion::Display& d = w.logic().display();
    EXPECT_EQ(d.files, QStringLiteral("2/2"));
    EXPECT_EQ(d.errors, QStringLiteral("0")) << d.log.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(d.log.size(), 4);
    // Newest first: the whole database, then the change set before it.
    EXPECT_TRUE(d.log[3].startsWith(QStringLiteral("kestor123001_"))) << d.log[3].toStdString();
    EXPECT_TRUE(d.log[4].startsWith(QStringLiteral("vexo123001_"))) << d.log[4].toStdString();
    EXPECT_TRUE(d.log.contains(QStringLiteral(" Успешное преобразование GBK в GDB")));
    // Only files directly in the archive folder are listed; archives that were filed into
    // subfolders do not count.
    EXPECT_EQ(QDir(archives).entryList(QDir::Files), QStringList());
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", root.path());
    for (int i = 0; i < w.tabs->count(); ++i) {
        w.tabs->setCurrentIndex(i);
        EXPECT_TRUE(ui::saveScreenshot(&w, QDir(shots).filePath(QStringLiteral("fusion_both_kinds_tab%1.png").arg(i + 1))));
    }
}

} // namespace

namespace {

TEST_F(FusionWindow, AMissingArchiveFolderIsSaidAsItIs)
{
    writeIni({});
    fusion::TForm1 w;
    ASSERT_TRUE(w.FormCreate());
    w.logic().setCommonDatabase(common);
    // A folder that is never created. Its name ends the expected message, while the temporary part
    // of the path before it differs from run to run and is left out of the comparison.
    w.logic().setArchiveFolder(root.filePath(QStringLiteral("нет такой")));
    w.logic().startRun();
    EXPECT_EQ(w.logic().runState(), 0);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("Ошибка перед запуском модуля: Папка архивов \""))) << boxes()[0].toStdString();
    EXPECT_TRUE(boxes()[0].endsWith(QStringLiteral("нет такой\" не найдена."))) << boxes()[0].toStdString();
    // The box for leftover files opens with the same caption but tells the user to delete
    // something, so this shows that the two refusals are kept apart.
    EXPECT_FALSE(boxes()[0].contains(QStringLiteral("Удалите")));
}

// An archive once merged from a clock a year ahead makes every genuine one
// of its department look older; an administrator clears the department's
// journal from the window, asked twice, and the next run merges.
TEST_F(FusionWindow, AnAdministratorClearsADepartmentsJournalAfterAskingTwice)
{
    fusion::TForm1 w;
    startWindow(w);
    {
        db::ConnectParams p;
        p.path = common;
        db::Database c(p);
        c.connect();
        // The journal table is needed before any merge has run, because the entry below is
        // inserted by hand.
        fusion::ensureJournal(c);
        db::inTransaction(c, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement j(c, t,
                            QStringLiteral("insert into MERGE_JOURNAL (ID_RAION, EXPORTED, CHECKSUM, FILE_NAME, RUN_DT) "
                                           "values (123001, :e, 'x', 'vexo123001_1_1.zip', :r)"));
            // An export date 365 days ahead is later than that of yesterday's archive added below,
            // so the first run turns that archive away as older.
            j.setParam(QStringLiteral("e"), QDateTime::currentDateTime().addDays(365));
            j.setParam(QStringLiteral("r"), QDateTime::currentDateTime().addDays(-3));
            j.execute();
            db::Statement f(c, t,
                            QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, SUPER) values "
                                           "(123001, 'админ', 'Админ', 'Y')"));
            f.execute();
            // This user has no SUPER value, unlike the one above with 'Y'; that is the difference
            // between being refused and being allowed to clear the journal.
            db::Statement g(c, t,
                            QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM) values (123001, 'инсп', 'Инспектор')"));
            g.execute();
        });
        c.disconnect();
    }
    putDemoArchive(1);
    runAndWait(w);
    const QString day = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QDir bugs(QDir(archives).filePath(day + QStringLiteral("/Bugs")));
    // The refused archive is moved to the Bugs folder under the day of the run. Its name is kept
    // to send the same file again later.
    ASSERT_EQ(bugs.entryList(QDir::Files).size(), 1) << w.logic().display().log.join(QLatin1Char('\n')).toStdString();
    const QString name = bugs.entryList(QDir::Files).first();

    auto* dept = w.findChild<QLineEdit*>(QStringLiteral("JournalDept"));
    auto* grid = w.findChild<QTableWidget*>(QStringLiteral("JournalGrid"));
    auto* clear = w.findChild<QPushButton*>(QStringLiteral("JournalClear"));
    ASSERT_TRUE(dept && grid && clear);
    dept->setText(QStringLiteral("123001"));
    w.findChild<QPushButton*>(QStringLiteral("JournalShow"))->click();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("vexo123001_1_1.zip"));

    // Builds a handler that fills in the password and accepts the dialog. The text is captured by
    // value because the handler runs later, during the click, when the argument no longer exists.
    auto password = [](const QString& text) {
        return [text](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(text);
            return int(QDialog::Accepted);
        };
    };
    // An inspector who is no administrator: refused, nothing asked.
    messages.dialogs.push_back(password(QStringLiteral("инсп")));
    clear->click();
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("Ошибка: Недостаточно прав!"));
    EXPECT_TRUE(messages.texts(ui::MessageKind::Question).isEmpty());
    // An administrator who says No the second time: kept.
    messages.dialogs.push_back(password(QStringLiteral("админ")));
    // Assigning replaces whatever was queued. The first question gets Yes and the second No, so
    // the entry has to survive.
    messages.answers = {true, false};
    clear->click();
    EXPECT_EQ(grid->rowCount(), 1);
    // Both questions come from this attempt, since the inspector's was refused before anything was
    // asked.
    EXPECT_EQ(messages.texts(ui::MessageKind::Question).size(), 2);
    // Yes twice: the department's entries are gone.
    messages.dialogs.push_back(password(QStringLiteral("админ")));
    messages.answers = {true, true};
    clear->click();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(messages.texts(ui::MessageKind::Question).first().contains(QStringLiteral("123001")));

    // The genuine archive, sent again, merges.
    ASSERT_TRUE(QFile::rename(bugs.filePath(name), QDir(archives).filePath(name)));
    runAndWait(w);
    EXPECT_TRUE(QDir(QDir(archives).filePath(day)).entryList(QDir::Files).contains(name))
        << w.logic().display().log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(bugs.entryList(QDir::Files).isEmpty());
}

} // namespace
