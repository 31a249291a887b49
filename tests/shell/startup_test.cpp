/*
 * Runs the program's start sequence from a prepared environment and checks how it ends: failed,
 * nobody identified, or running with a visible main window. A test sets up the settings and the
 * database through AppEnv, queues answers for the dialogs it expects, then starts through
 * StartRun. The outcome is read from the returned stage, from the messages AppEnv recorded, and
 * from the globals Main, Global and DataModule1. These globals outlive a single start, so a test
 * that starts twice must finish the first run before it begins the second.
 */
#include "shell/datamodule.h"
#include "platform/settings/inifile.h"
#include "shell/mainwindow.h"
#include "platform/settings/paths.h"
#include "schema/schema.h"
#include "shell/global.h"
#include "shell/startup.h"
#include "shell/structure.h"
#include "tests/support/appenv.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testing_support::AppEnv;

namespace {

// Answers the login dialog with a password.
std::function<int(QDialog*)> login(const QString& password)
{
    // The password is captured by value, because the returned function runs later, inside start(),
    // when the caller's temporary string is already gone.
    return [password](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TPAS_FORM"));
        d->show();
        d->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(password);
        d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        // The click runs the button's slot before it returns, so the result already holds what the
        // dialog decided. The dialog's own event loop is not needed.
        return d->result();
    };
}

// Chooses the current department in the first-start dialog.
std::function<int(QDialog*)> chooseDepartment()
{
    // Nothing is selected before the click, so the department that the dialog itself preselects is
    // the one taken.
    return [](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TForm_start"));
        d->show();
        d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        return d->result();
    };
}

// Finishes the start in its destructor, so the program is also taken down when a failed ASSERT
// leaves the test early. Declare it after the AppEnv: locals are destroyed in reverse order, and
// finish() then runs while the environment still exists. The constructor's parameter only enforces
// that an environment is there first.
struct StartRun {
    explicit StartRun(AppEnv&) {}
    ~StartRun() { startup::finish(); }
    startup::Result start() { return startup::start(); }
};

TEST(Startup, MissingSettingsFileEndsWithOneMessageAndNoMainWindow)
{
    AppEnv env;
    QFile::remove(env.iniPath());
    StartRun run(env);
    const auto r = run.start();
    EXPECT_EQ(r.stage, startup::Stage::Failed);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Error),
              QStringList{QStringLiteral("Не найден файл: ") + env.iniPath() +
                          QStringLiteral("\r Проверьте правильность установки")});
    EXPECT_EQ(env.messages().said.size(), 1); // no dialog after the message
    EXPECT_EQ(Main, nullptr);                 // and no main window
}

TEST(Startup, TooOldDatabaseStopsWithTheInformationBox)
{
    AppEnv env;
    {
        TDataModule1& dm = env.startDataModule();
        // There is no where clause, so every department row gets the old version and the outcome
        // does not depend on which department is configured.
        dm.execWrite("update DISP_RAION set VERSION='v12.01(1):12'");
    }
    StartRun run(env);
    const auto r = run.start();
    EXPECT_EQ(r.stage, startup::Stage::Failed);
    // ASSERT rather than EXPECT, because the next check indexes the list and an empty one must end
    // the test here.
    ASSERT_EQ(env.messages().texts(ui::MessageKind::Spravka).size(), 1);
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Spravka)[0].startsWith(
        QStringLiteral("У вас слишком старая версия программы (v12.01(1):12")));
    EXPECT_EQ(Main, nullptr);
}

TEST(Startup, NobodyIdentifiedEndsTheProgramWithoutTheMainWindow)
{
    AppEnv env;
    StartRun run(env);
    // The login dialog is closed without a password (the scripted answer rejects it).
    const auto r = run.start();
    EXPECT_EQ(r.stage, startup::Stage::NobodyIdentified);
    // A list of exactly one name also proves that the password was not asked a second time after
    // the refusal.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec), QStringList{QStringLiteral("TPAS_FORM")});
    EXPECT_EQ(Main, nullptr);
    EXPECT_TRUE(Global.who_rab.isEmpty());
}

TEST(Startup, TheLoginDialogShowsBeforeTheMainWindowIsBuilt)
{
    AppEnv env;
    // Both flags start with the opposite of the expected value, so the test also fails if the
    // login dialog is never shown.
    bool mainWindowAtLogin = true;
    bool requiredFieldsAtLogin = false;
    auto answer = login(QString::fromLatin1(AppEnv::kInspectorPassword));
    // The lambda holds references to locals of this test. They stay valid because the dialog is
    // answered within start().
    env.messages().dialogs.push_back([&](QDialog* d) {
        mainWindowAtLogin = Main != nullptr;
        requiredFieldsAtLogin = DataModule1 && !DataModule1->requiredFields().empty();
        return answer(d);
    });
    StartRun run(env);
    ASSERT_EQ(run.start().stage, startup::Stage::Running);
    EXPECT_FALSE(mainWindowAtLogin);
    EXPECT_TRUE(requiredFieldsAtLogin);
    ASSERT_NE(Main, nullptr);
    EXPECT_TRUE(Main->isVisible());
    // The user the dialog identified stands in the status bar of the window built afterwards.
    EXPECT_EQ(Main->statusText(1), QStringLiteral("Работает : ") + Global.who_rab);
    // Without this check an empty user name would pass the status bar comparison, as both sides
    // would be just the prefix.
    EXPECT_FALSE(Global.who_rab.isEmpty());
}

TEST(Startup, FirstStartChoosesTheDepartmentThenIdentifiesAndShowsTheMainWindow)
{
    AppEnv env;
    // Region 0 together with the removed local settings file leaves the start with no department
    // to use, which is what brings up the choice.
    env.setRegion(0);
    QFile::remove(paths::localIniFile());
    // The answers are queued in the order in which the dialogs appear: department first, then
    // password.
    env.messages().dialogs.push_back(chooseDepartment());
    env.messages().dialogs.push_back(login(QString::fromLatin1(AppEnv::kAdminPassword)));
    {
        // The inner block ends this run, and so calls finish(), before the second StartRun starts
        // the program again.
        StartRun run(env);
        const auto r = run.start();
        ASSERT_EQ(r.stage, startup::Stage::Running);
        EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec),
                  (QStringList{QStringLiteral("TForm_start"), QStringLiteral("TPAS_FORM")}));
        EXPECT_EQ(Global.id_raion, AppEnv::kDemoRaion);
        EXPECT_TRUE(Global.current_fio_Admin);
        EXPECT_TRUE(Main->isVisible());
        EXPECT_EQ(IniFile(paths::localIniFile()).value("Region", "Region"), QStringLiteral("123001"));
    }
    // The next start takes the department from the local file: no choice asked.
    env.messages().said.clear();
    env.messages().dialogs.push_back(login(QString::fromLatin1(AppEnv::kInspectorPassword)));
    StartRun again(env);
    ASSERT_EQ(again.start().stage, startup::Stage::Running);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec), QStringList{QStringLiteral("TPAS_FORM")});
    // The first run left this flag true, so the check also shows that a new login resets it.
    EXPECT_FALSE(Global.current_fio_Admin);
}

// A data root made without the demonstration holds no department and no
// user: the start says so and how the first administrator is made, instead
// of a password box that refuses every password. Once the department and its
// administrator are added (as kestor-db --department adds them), the first
// start chooses the department and the administrator logs in.
TEST(Startup, ADatabaseWithoutDepartmentSaysHowToMakeItsFirstAdministrator)
{
    AppEnv env(false);
    env.setRegion(0);
    QFile::remove(paths::localIniFile());
    {
        StartRun run(env);
        EXPECT_EQ(run.start().stage, startup::Stage::NobodyIdentified);
        const QStringList said = env.messages().texts(ui::MessageKind::Error);
        // Exactly one error: the list is indexed below, and a second message would be a regression
        // too.
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("В базе данных ещё нет ни одного отдела (ОНД) и ни одного "
                                                      "пользователя")))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("kestor-db --department"))) << said[0].toStdString();
        EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec), QStringList()); // no empty password box
        EXPECT_EQ(Main, nullptr);
    }
    db::ConnectParams main;
    main.path = env.mainPath();
    const QString name = QStringLiteral("ОНДиПР по г. Новороссийску");
    EXPECT_TRUE(schema::addDepartment(main, 123777, name, kProgramVersion, structure::kAdminPassword));
    // The repeated call is refused because 123777 now has its row and its administrator. With the
    // row present but no users the call succeeds, as the next test shows.
    EXPECT_FALSE(schema::addDepartment(main, 123777, name, kProgramVersion, structure::kAdminPassword));
    env.messages().said.clear();
    env.messages().dialogs.push_back(chooseDepartment());
    env.messages().dialogs.push_back(login(structure::kAdminPassword));
    StartRun again(env);
    ASSERT_EQ(again.start().stage, startup::Stage::Running);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Error), QStringList());
    EXPECT_EQ(Global.id_raion, 123777);
    EXPECT_TRUE(Global.current_fio_Admin);
    // Reads the name through another database attachment, which sees it only if the row was
    // committed.
    EXPECT_EQ(testing_support::seenElsewhere(*DataModule1, QStringLiteral("select FULL_NAME from DISP_RAION where "
                                                                           "COD=123777")),
              QVariant(name));
}

// A configured department whose users are all gone: the same, naming it;
// its administrator is added again the same way.
TEST(Startup, ADepartmentWithoutUsersSaysSoAndGetsItsAdministratorBack)
{
    AppEnv env;
    {
        TDataModule1& dm = env.startDataModule();
        // Only the users go. The department row and the configured region stay, so this start has
        // a department but nobody who could log in.
        dm.execWrite("delete from FIO where ID_RAION=123001");
    }
    {
        StartRun run(env);
        EXPECT_EQ(run.start().stage, startup::Stage::NobodyIdentified);
        const QStringList said = env.messages().texts(ui::MessageKind::Error);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("В базе данных нет ни одного пользователя отдела (ОНД) с кодом "
                                                      "123001")))
            << said[0].toStdString();
        EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec), QStringList());
    }
    db::ConnectParams main;
    main.path = env.mainPath();
    // The name passed here differs from the stored one, so the last check can tell whether an
    // existing row is overwritten.
    EXPECT_TRUE(schema::addDepartment(main, AppEnv::kDemoRaion, QStringLiteral("другое имя"), kProgramVersion,
                                      structure::kAdminPassword));
    env.messages().said.clear();
    // Only a login is queued: the department is still configured, so no choice is expected.
    env.messages().dialogs.push_back(login(structure::kAdminPassword));
    StartRun again(env);
    ASSERT_EQ(again.start().stage, startup::Stage::Running);
    EXPECT_TRUE(Global.current_fio_Admin);
    // The department's own row stays as it was.
    EXPECT_EQ(testing_support::seenElsewhere(*DataModule1, QStringLiteral("select FULL_NAME from DISP_RAION where "
                                                                           "COD=123001")),
              QVariant(QStringLiteral("ОНДиПР по г. Краснодару")));
}

} // namespace
