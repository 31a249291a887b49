// The window of the portable copy offscreen: its tabs by the kind of the
// database, its fields' defaults, closing, the refresh from its button with
// the window held while it runs, the tick column, the transfer with nothing
// listed, and its pictures.
#include "platform/ui/screenshot.h"
#include "service/portableform.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;
using testing_support::AppEnv;

namespace {

// Gives a test its own AppEnv, which holds the databases and records the messages, so nothing is
// shared through files. Global and the register of window openers live outside the fixture, so a
// test sets the parts of them it relies on before it makes the form.
class PortableWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_ = &env_.startDataModule();
        Global.id_raion = AppEnv::kDemoRaion;
    }
    // The program's database made a copy, as a build leaves it.
    void portable()
    {
        // The kind of the database is kept in two places, the department's row and Global.tip_bd,
        // and both must say 99. The refresh test reads the row again at its end.
        env_.execRaw(QStringLiteral("update DISP_RAION set TIP_BD=99 where COD=123001"));
        recordAsBuilt(env_.mainPath(), env_.docsPath());
        Global.tip_bd = 99;
    }
    // Pictures go to the folder in KESTOR_SCREENSHOT_DIR, or to the environment's root when the
    // variable is not set: shot("build") ends in /portable_build.png.
    QString shot(const char* name) const
    {
        return qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", env_.root()) + QStringLiteral("/portable_") +
               QString::fromLatin1(name) + QStringLiteral(".png");
    }
    // Keeps the order of the tabs, so a comparison with the result checks their order and number
    // as well as their captions.
    static QStringList tabs(const TMobile_insp_form& f)
    {
        QStringList out;
        for (int i = 0; i < f.PageControl1->count(); ++i)
            out << f.PageControl1->tabText(i);
        return out;
    }

    AppEnv env_;
    TDataModule1* dm_ = nullptr;
};

TEST_F(PortableWindow, ADepartmentsDatabaseShowsTheBuildTabOnly)
{
    Global.tip_bd = 1;
    TMobile_insp_form f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ВОРСЕЛ"));
    EXPECT_EQ(tabs(f), QStringList{QStringLiteral("Формирование мобильного инспектора")});
    // isVisible() is false for a child of a hidden window too, so this check means something only
    // after show().
    EXPECT_FALSE(f.Panel_top->isVisible());
    EXPECT_EQ(f.BitBtn4->text(), QStringLiteral("Сформировать мобильную версию программы"));
    EXPECT_TRUE(f.RichEdit1->toPlainText().contains(QStringLiteral("BaseM")));
    EXPECT_TRUE(ui::saveScreenshot(&f, shot("build")));
    f.BitBtn5->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
}

TEST_F(PortableWindow, APortableCopyShowsRefreshAndTransferWithTheTopPanel)
{
    portable();
    // Set before the form is made: Edit1 is expected to offer this path as its default.
    Global.Path_main_from_mobile = QStringLiteral("ond-server:/srv/KESTOR.GDB");
    TMobile_insp_form f;
    f.show();
    EXPECT_EQ(tabs(f), (QStringList{QStringLiteral("Обновление мобильное базы данных их основной"),
                                    QStringLiteral("Передача данных из мобильной в БД ОНД")}));
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);
    EXPECT_TRUE(f.Panel_top->isVisible());
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("ond-server:/srv/KESTOR.GDB"));
    EXPECT_EQ(f.Edit2->text(), defaultTempFolder());
    // QDir::separator() keeps the check right on platforms with either slash, as the default is a
    // native path.
    EXPECT_TRUE(f.Edit2->text().endsWith(QStringLiteral("GPN") + QDir::separator() + QStringLiteral("temp")));
    // What the user typed survives the window being shown again.
    f.Edit1->setText(QStringLiteral("другой:/srv/KESTOR.GDB"));
    // Hiding and showing sends the form a second show event, and processEvents() lets work queued
    // by it run before the field is read. A show handler that filled in the default again would
    // wipe out the typed path here.
    f.hide();
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("другой:/srv/KESTOR.GDB"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PortableWindow, TheTickColumnKeepsItsValueUntilTheListIsReadAgain)
{
    portable();
    // The test itself writes nothing to MOBILE_TABLE. Three plain inserts have to give three
    // listed rows, so the list depends on the copy noting changed documents by itself.
    env_.execRaw(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM, FAM, DAT) values "
                                "(123001, 800001, '1721001', 'А-1', 'Петренко А.В.', '2026-12-01')"));
    env_.execRaw(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, FAM, DAT) values "
                                "(123001, 800002, '1721001', 'П-2', 'Петренко А.В.', '2026-12-02')"));
    env_.execRaw(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, FAM, DAT_V) values "
                                "(123001, 800003, '1721001', 3, 'Шевченко О.И.', '2026-12-03')"));
    TMobile_insp_form f;
    f.show();
    QApplication::processEvents();
    // An assertion that stops the test, because the clicks below address rows 0 to 2 and would be
    // meaningless on a shorter list.
    ASSERT_EQ(f.listModel().rowCount(), 3);
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    EXPECT_EQ(f.listModel().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Отметить для передачи"));
    EXPECT_EQ(f.listModel().headerData(3, Qt::Horizontal).toString(), QStringLiteral("Номер докумета"));
    // visualRect() answers in the viewport's coordinates, so the click is sent to the viewport and
    // not to the grid. The window must already be shown and laid out, or the cell has no place to
    // click on.
    auto click = [&](int row, int column) {
        const QRect r = f.DBGrid1->visualRect(f.listModel().index(row, column));
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    };
    // Asks the model and not the view, so it tells what is stored for the row whatever is painted.
    auto ticked = [&](int row) { return f.listModel().index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked; };
    click(0, 0);
    click(2, 0);
    click(1, 3); // another column leaves the tick alone
    EXPECT_TRUE(ticked(0));
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(ticked(2));
    EXPECT_TRUE(ui::saveScreenshot(&f, shot("transfer")));
    // A second click on the same cell takes the tick off again: row 2 goes from ticked to unticked
    // while row 0 stays ticked.
    click(2, 0);
    EXPECT_FALSE(ticked(2));
    // Another kind reads the list again.
    f.ComboBox1->setCurrentIndex(1);
    // Kind 1 leaves one of the three documents. Row 0 was still ticked when the kind changed, so
    // an empty tick here shows that ticks belong to the rows read and are dropped with them.
    ASSERT_EQ(f.listModel().rowCount(), 1);
    EXPECT_FALSE(ticked(0));
    f.ComboBox1->setCurrentIndex(3);
    ASSERT_EQ(f.listModel().rowCount(), 1);
    EXPECT_EQ(f.listModel().index(0, 1).data().toString(), QStringLiteral("адм. дело"));
    // Emptying the table does not touch the model by itself. The move of the combo box from 3 to 0
    // is what reads the list again, and it has to be a real change, since setting the same index
    // emits no signal.
    env_.execRaw(QStringLiteral("delete from MOBILE_TABLE"));
    f.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(f.listModel().rowCount(), 0);
    EXPECT_FALSE(f.DBGrid1->isEnabled());
}

// A copy kept under its dated name when the portable database was replaced
// is chosen in the window, its documents listed and carried back; the
// running copy's own list comes back afterwards.
TEST_F(PortableWindow, AKeptCopyIsOpenedAndCarriedBackFromTheWindow)
{
    portable();
    env_.execRaw(QStringLiteral("delete from MOBILE_TABLE"));
    // The name is worked out from the running database's path and a fixed moment, 30.11.2026
    // 18:05. The file is put in place before the window opens, so that it can be offered as the
    // second source.
    const QString kept = datedCopyName(env_.mainPath(), QDateTime(QDate(2026, 11, 30), QTime(18, 5, 0)));
    testing_support::copyMainTemplate(true, kept);
    // The order counts: the table of marks is emptied before the inserts, so the prescription is
    // the one document left listed. The measure 820100 hangs on it through PREDP = 800100.
    execOn(kept, {QStringLiteral("update DISP_RAION set TIP_BD=99 where COD=123001"),
                  QStringLiteral("delete from MOBILE_TABLE"),
                  QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT) values "
                                 "(123001, 800100, '1721001', 'П-старое', '2026-11-30')"),
                  QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 820100, 800100, 'мера')")});
    QTemporaryDir other;
    const QString mainPath = other.filePath(QStringLiteral("KESTOR.GDB"));
    testing_support::copyMainTemplate(true, mainPath);

    TMobile_insp_form f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.listModel().rowCount(), 0);
    ASSERT_EQ(f.ComboSource->count(), 2);
    EXPECT_TRUE(f.ComboSource->isEnabled());
    EXPECT_EQ(f.ComboSource->itemText(1), QStringLiteral("сохранённой копии ") + QFileInfo(kept).fileName());
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it by hand to act as one.
    f.ComboSource->setCurrentIndex(1);
    emit f.ComboSource->activated(1);
    ASSERT_EQ(f.listModel().rowCount(), 1);
    EXPECT_EQ(f.listModel().index(0, 3).data().toString(), QStringLiteral("П-старое"));
    const QRect r = f.DBGrid1->visualRect(f.listModel().index(0, 0));
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    f.Edit1->setText(mainPath);
    f.BitBtn1->click();
    EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Error).isEmpty())
        << env_.messages().texts(ui::MessageKind::Error).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f.listModel().rowCount(), 0);
    // The join counts 1 only when both the prescription and its measure arrived and still refer to
    // each other. It looks the prescription up by its form number and not by UNI, so it holds even
    // if the key changes on the way.
    EXPECT_EQ(valueOn(mainPath, QStringLiteral("select count(*) from OB_PREDP P join AGS_WORK W on W.ID_RAION=P.ID_RAION "
                                               "and W.PREDP=P.UNI where P.BLANC_NOM='П-старое'"))
                  .toInt(),
              1);
    // Back to the running copy.
    emit f.ComboSource->activated(0);
    // env_ writes to the running copy, and the change of kind reads the list again. Finding this
    // act, which the kept copy does not have, shows which database the window is reading.
    env_.execRaw(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800101, '1721001', 'А-новое')"));
    f.ComboBox1->setCurrentIndex(1);
    ASSERT_EQ(f.listModel().rowCount(), 1);
    EXPECT_EQ(f.listModel().index(0, 3).data().toString(), QStringLiteral("А-новое"));
    f.close();
    // Read from the kept file itself: the marks of carried documents have to be gone from the
    // copy, not only from the window's list.
    EXPECT_EQ(valueOn(kept, QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 0);
}

// "Перенести данные" with nothing listed says so, alone: a summary follows
// only to name a clash an earlier transfer kept, and only once. A copy of a
// build before clashes were kept (no table for them) says it alone too, and
// gets the table.
TEST_F(PortableWindow, WithNothingListedTheTransferSaysSoAloneUnlessAClashIsKept)
{
    portable();
    env_.execRaw(QStringLiteral("delete from MOBILE_TABLE"));
    QTemporaryDir other;
    const QString mainPath = other.filePath(QStringLiteral("KESTOR.GDB"));
    testing_support::copyMainTemplate(true, mainPath);
    const QString nothing = QStringLiteral("Нет данных для передачи");
    const QString clash = QStringLiteral("ЭКНД «Школа № 47» (1721001): TELEFON");
    const QString named = QStringLiteral("Добавлено актов/нарушений = 0/0, Добавлено предписаний/нарушений = 0/0, "
                                         "Добавлено протоколов/нарушений = 0/0, Обновлено проверок = 0;, "
                                         "Обновлено ЭКНД = 0;, Обновлено предписаний по которым проводилась проверка = 0;"
                                         "\nИзменено и в мобильной, и в основной базе, оставлено как в основной: ") +
                          clash + QLatin1Char('.');
    // The cases run in this order on one database and lean on each other. The first drops the
    // table, the third can insert into it only because the transfer made it again, and the fourth
    // expects silence because the third has just shown the clash.
    const struct {
        const char* name;
        QString statement; // what the copy is brought to first
        QStringList said;
    } cases[] = {
        {"no table of clashes", QStringLiteral("drop table MOBILE_CLASH"), {nothing}},
        {"no clash kept", QString(), {nothing}},
        {"a clash kept", QStringLiteral("insert into MOBILE_CLASH (CLASH_NO, CLASH) values (1, '") + clash +
                             QStringLiteral("')"),
         {nothing, named}},
        {"the clash named before", QString(), {nothing}},
    };
    TMobile_insp_form f;
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.listModel().rowCount(), 0);
    f.Edit1->setText(mainPath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.statement.isEmpty())
            env_.execRaw(c.statement);
        // Recorded messages pile up over the cases, so they are cleared before the click to leave
        // just its own for the comparison.
        env_.messages().said.clear();
        f.BitBtn1->click();
        // Compares the whole list in order, so an extra summary fails the case as surely as a
        // missing one.
        EXPECT_EQ(env_.messages().texts(ui::MessageKind::Spravka), c.said);
        EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Error).isEmpty())
            << env_.messages().texts(ui::MessageKind::Error).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(f.listModel().rowCount(), 0);
    }
}

TEST_F(PortableWindow, TheRefreshHoldsTheWindowAndShowsItsStepsAndTimes)
{
    portable();
    QTemporaryDir dir;
    const QString main = dir.filePath(QStringLiteral("KESTOR.GDB"));
    testing_support::copyMainTemplate(true, main);
    TMobile_insp_form f;
    f.show();
    f.PageControl1->setCurrentWidget(f.TabSheet2);
    f.Edit1->setText(main);
    f.Edit2->setText(dir.filePath(QStringLiteral("temp")));
    // Stays false if the Restore step never starts, so the check after the run also proves that
    // the step was reached.
    bool lowered = false;
    // Looks at the window from inside the run, as the final state no longer shows it. Panels 0 and
    // 1 must be sunken and 3 still raised; panel 2 is left out of the check.
    QObject::connect(&f.logic().refresh(), &RefreshRun::stepStarted, [&](RefreshStep s) {
        if (s != RefreshStep::Restore)
            return;
        // Mid-run: the first two steps lowered with their times.
        lowered = f.Panels[0]->frameShadow() == QFrame::Sunken && f.Panels[1]->frameShadow() == QFrame::Sunken &&
                  f.Panels[3]->frameShadow() == QFrame::Raised && !f.TimeLabels[0]->text().isEmpty() &&
                  !f.TimeLabels[1]->text().isEmpty();
        EXPECT_TRUE(ui::saveScreenshot(&f, shot("refresh")));
    });
    // Made before the click, so that the end of the run cannot slip past unrecorded.
    QSignalSpy done(&f.logic().refresh(), &RefreshRun::finished);
    f.BitBtn3->click();
    EXPECT_FALSE(f.BitBtn3->isEnabled());
    // Both ways out are tried while the refresh runs, the dialog's own reject() and the button,
    // and neither may hide the window. The same button closes it at the end of the test.
    f.reject();
    f.BitBtn2->click();
    EXPECT_TRUE(f.isVisible());
    // Runs the event loop until the refresh ends, for two minutes at most. On a timeout the test
    // stops here, since the checks below describe a finished run.
    ASSERT_TRUE(done.wait(120000));
    EXPECT_TRUE(lowered);
    EXPECT_EQ(env_.messages().texts(ui::MessageKind::Plain), QStringList{kRefreshDoneMessage});
    EXPECT_TRUE(f.BitBtn3->isEnabled());
    for (QFrame* p : f.Panels)
        EXPECT_EQ(p->frameShadow(), QFrame::Raised);
    EXPECT_FALSE(f.TimeLabels[0]->isEnabled());
    // The database refreshed from is a plain copy of the template that the test never marked as
    // portable, so 99 here means the copy kept its own kind through the refresh.
    EXPECT_EQ(env_.value(QStringLiteral("select TIP_BD from DISP_RAION where COD=123001")).toInt(), 99);
    f.BitBtn2->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PortableWindow, TheMenuItemOpensTheWindowOnceRegistered)
{
    // The register may already hold the window from elsewhere in the process. Taking it out first
    // makes the refusal below certain.
    unregisterWindowOpener(QStringLiteral("TMobile_insp_form"));
    OpenContext ctx;
    ctx.caption = QStringLiteral("ВОРСЕЛ");
    openWindow(QStringLiteral("TMobile_insp_form"), ctx);
    EXPECT_EQ(env_.messages().texts(ui::MessageKind::Spravka), QStringList{notAvailableText(QStringLiteral("ВОРСЕЛ"))});
    registerPortableWindow();
    QString opened;
    // Queued before the window is opened, as it answers for the user: it notes which dialog came
    // up and gives Rejected as its result.
    env_.messages().dialogs.push_back([&](QDialog* d) {
        opened = d->objectName();
        return int(QDialog::Rejected);
    });
    // True although the dialog ended with Rejected: the value tells that a window was opened, not
    // how it was closed.
    EXPECT_TRUE(openWindow(QStringLiteral("TMobile_insp_form")));
    EXPECT_EQ(opened, QStringLiteral("TMobile_insp_form"));
    unregisterWindowOpener(QStringLiteral("TMobile_insp_form"));
}

} // namespace
