/*
 * Exercises the login dialog and the two permission checks built on it, CheckUserRights and
 * CheckOwnDistrict, against a real database prepared by AppEnv. A test queues a driver function in
 * env.messages().dialogs, then calls ShowLoginDialog or CheckUserRights, and the driver types and
 * clicks in place of a user; some tests build TPAS_FORM directly to look at it between two
 * presses. Results are read from Global, from the position of the FIO dataset, from the recorded
 * messages and from the two hooks installed by the fixture. Global, the hooks and Timer_regim()
 * live outside the fixture, so drivers must be queued first and the hooks removed afterwards.
 */
#include "shell/login.h"

#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/appenv.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::AppEnv;
using ui::MessageKind;

namespace {

// Must differ from AppEnv::kDemoRaion: the inspector stored under it must not be found by
// password, and CheckOwnDistrict must refuse a deletion for it.
constexpr int kOtherRaion = 123002;

// Inspectors of the demonstration department with names and passwords the
// tests know: an administrator whose surname is stored with a trailing blank,
// an ordinary inspector, a dismissed one, and someone of another department.
struct Inspector {
    int raion;
    const char* password;
    const char* fam;
    const char* name;
    const char* otch;
    // Only "Y" makes an administrator. The table has both "N" and a null among the others, so both
    // must be read as an ordinary user.
    const char* super;
    // "Y" marks a dismissed inspector, who can still log in; null and "N" both occur for the rest.
    const char* uvolen;
};
const Inspector kInspectors[] = {
    {AppEnv::kDemoRaion, "ЗаряДка", "Соколов ", "Андрей", "Ильич", "Y", nullptr},
    {AppEnv::kDemoRaion, "Kest0r", "Белова", "Ольга", "Петровна", "N", "N"},
    {AppEnv::kDemoRaion, "ушёл", "Дёмин", "Юрий", "Олегович", nullptr, "Y"},
    {kOtherRaion, "чужой", "Орлов", "Иван", "Иванович", "Y", nullptr},
};

// A null pointer becomes an invalid QVariant instead of an empty string, so a flag that was never
// set stays distinguishable from one set to a blank text.
QVariant orNull(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }

// Drives one showing of the login dialog: shows it (as exec would), then
// types each password and presses "OK" while the dialog stays open.
std::function<int(QDialog*)> typePasswords(const QStringList& passwords)
{
    // The list is captured by value because the function runs later, inside ShowLoginDialog, when
    // the caller's temporary list no longer exists.
    return [passwords](QDialog* d) {
        d->show();
        // The driver receives a plain QDialog, so the controls are looked up by object name;
        // renaming Edit1 or BitBtn1 in the form would yield null pointers here.
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        for (const QString& p : passwords) {
            // A press of "OK" can close the dialog, and then the remaining passwords must not be
            // typed. With "a", "b", "c", "d", "Kest0r" the fourth press closes it and the fifth
            // entry is never used.
            if (!d->isVisible())
                break;
            edit->setText(p);
            ok->click();
        }
        // Stands in for the value exec would return, so it is read after the last click, when the
        // dialog has set its result.
        return d->result();
    };
}

// The counterpart of typePasswords for a user who gives up: it shows the dialog, presses "Выход"
// and hands back the resulting code.
std::function<int(QDialog*)> pressExit()
{
    return [](QDialog* d) {
        d->show();
        d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        return d->result();
    };
}

// Each test gets a new fixture object and with it a new AppEnv. SetUp adds the known inspectors to
// the demonstration data and redirects the status text and the enabling of the main window into
// members that the tests can examine.
class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data module must be running before the inserts, because they go through it.
        dm = &env.startDataModule();
        for (const Inspector& i : kInspectors)
            dm->execWrite("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, SUPER, UVOLEN) "
                          "values (:r, :p, :f, :n, :o, :s, :u)",
                          {{"r", i.raion},
                           {"p", orNull(i.password)},
                           {"f", orNull(i.fam)},
                           {"n", orNull(i.name)},
                           {"o", orNull(i.otch)},
                           {"s", orNull(i.super)},
                           {"u", orNull(i.uvolen)}});
        // Both hooks capture this fixture and are stored globally, which is why TearDown has to
        // replace them with empty ones.
        setStatusUserHook([this](const QString& s) { status << s; });
        setMainWindowEnableHook([this] { ++enabled; });
        // The timer is shared by the whole process. Stopping it gives the isActive() checks a
        // known start, whatever ran before.
        Timer_regim().stop();
    }
    void TearDown() override
    {
        // Without this the hooks would keep a pointer to a destroyed fixture, and the next login
        // in the process would write through it.
        setStatusUserHook({});
        setMainWindowEnableHook({});
        Timer_regim().stop();
    }

    // Each showing of the dialog leaves one Exec entry, so a difference between two calls tells
    // whether a check asked for the password. Entries accumulate until a test clears the list.
    int dialogsShown() { return int(env.messages().texts(MessageKind::Exec).size()); }
    QStringList spravki() { return env.messages().texts(MessageKind::Spravka); }
    // Logs in through the complete dialog and not by setting Global, so the state left behind is
    // the genuine one. The ASSERT leaves this helper only; the calling test continues after a
    // failure.
    void identify(const QString& password)
    {
        env.messages().dialogs.push_back(typePasswords({password}));
        ASSERT_TRUE(ShowLoginDialog());
    }

    // Declared first, so it is destroyed last; dm points to an object obtained from it.
    AppEnv env;
    TDataModule1* dm = nullptr;
    QStringList status;
    // Counts calls of the main window hook. CheckUserRights makes one call for each success, also
    // when no dialog was needed, and none on refusal.
    int enabled = 0;
};

// ---------------------------------------------------------------- the dialog

TEST_F(Login, DialogShowsTheDepartmentAndForgetsWhoWorkedBefore)
{
    // Leftovers of an earlier user, planted so that the checks for empty values below show a real
    // clearing and not merely the initial state.
    Global.who_rab = QStringLiteral("Прежний П.П.");
    Global.current_fio_Fam = QStringLiteral("Прежний");
    Global.current_fio_Admin = true;
    // A picker left FIO on a narrower selection.
    dm->reselect(dm->FIO(), "select * from FIO where F_PASSWORD='Kest0r'");

    // Title, echo mode and buttons are checked right after construction. The department name, the
    // cleared identity and the widened FIO selection are checked after show().
    TPAS_FORM f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Идентификация пользователя"));
    EXPECT_EQ(f.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(f.BitBtn1->isDefault());
    EXPECT_EQ(f.BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.BitBtn2->text(), QStringLiteral("Выход"));
    f.show();

    // The expected name is read from the table by a separate query, so the test does not depend on
    // the wording of the demonstration data.
    db::Statement q(dm->IBDatabase_main, dm->IBTransaction1, "select FULL_NAME from DISP_RAION where COD=:c");
    q.setParam("c", AppEnv::kDemoRaion);
    q.execute();
    const QString fullName = q.value(0).toString();
    q.close();
    // An empty name would make the comparisons below succeed even if the dialog had looked nothing
    // up.
    ASSERT_FALSE(fullName.isEmpty());
    EXPECT_EQ(Global.current_Full_name_raion, fullName);
    EXPECT_EQ(f.Label4->text(), fullName);
    EXPECT_EQ(f.Label4->toolTip(), fullName);
    EXPECT_TRUE(Global.who_rab.isEmpty());
    EXPECT_TRUE(Global.current_fio_Fam.isEmpty());
    EXPECT_FALSE(Global.current_fio_Admin);

    // Every inspector of the department, dismissed ones too, and nobody else.
    db::Statement c(dm->IBDatabase_main, dm->IBTransaction1, "select count(*) from FIO where ID_RAION=:r");
    // The number is queried because the demonstration data brings inspectors of its own besides
    // the three that SetUp adds to this department.
    c.setParam("r", AppEnv::kDemoRaion);
    c.execute();
    const int inDepartment = c.value(0).toInt();
    c.close();
    db::Dataset& fio = dm->FIO();
    ASSERT_EQ(fio.recordCount(), inDepartment);
    // An equal count alone would not exclude a mixture of departments, so the department of each
    // row is checked too.
    for (int r = 0; r < inDepartment; ++r)
        EXPECT_EQ(fio.valueAt(r, fio.fieldIndex("ID_RAION")).toInt(), AppEnv::kDemoRaion);
    // This row is dismissed and lies outside the narrowed selection made above, so finding it
    // shows that FIO was selected anew and without a filter on dismissal.
    EXPECT_TRUE(fio.locate("F_PASSWORD", QStringLiteral("ушёл")));

    ui::saveScreenshot(&f, env.root() + QStringLiteral("/TPAS_FORM.png"));
    f.BitBtn2->click();
}

// One login and the identity expected from it. A null whoRab means the name belongs to the
// demonstration data and is unknown here; then the test just requires that some name was set.
struct Identity {
    const char* typed;
    // Trimmed surname plus initials, while fam keeps the stored blank: "Соколов ", "Андрей",
    // "Ильич" give "Соколов А.И." here but "Соколов " there.
    const char* whoRab;
    const char* fam;
    bool admin;
    const char* rowPassword; // the FIO row the dataset is left on
};

TEST_F(Login, PasswordIdentifiesItsInspectorWhateverTheLetterCase)
{
    // The odd capitals cover Latin and Cyrillic, including "Ё": "УШЁЛ" must match the stored
    // "ушёл". A comparison that folds only ASCII letters would fail on it.
    const Identity cases[] = {
        {"ЗаряДка", "Соколов А.И.", "Соколов ", true, "ЗаряДка"},
        {"зАРЯдКА", "Соколов А.И.", "Соколов ", true, "ЗаряДка"},
        {"Kest0r", "Белова О.П.", "Белова", false, "Kest0r"},
        {"KEST0R", "Белова О.П.", "Белова", false, "Kest0r"},
        {"УШЁЛ", "Дёмин Ю.О.", "Дёмин", false, "ушёл"}, // dismissed inspectors still identify
        {AppEnv::kAdminPassword, nullptr, nullptr, true, AppEnv::kAdminPassword},
        {AppEnv::kInspectorPassword, nullptr, nullptr, false, AppEnv::kInspectorPassword},
    };
    for (const Identity& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one fixture, so without clearing, the comparison with a list of exactly
        // one status text would fail from the second case on.
        status.clear();
        env.messages().dialogs.push_back(typePasswords({QString::fromUtf8(c.typed)}));
        EXPECT_TRUE(ShowLoginDialog());
        if (c.whoRab) {
            EXPECT_EQ(Global.who_rab, QString::fromUtf8(c.whoRab));
            EXPECT_EQ(Global.current_fio_Fam, QString::fromUtf8(c.fam));
        } else {
            EXPECT_FALSE(Global.who_rab.isEmpty());
        }
        EXPECT_EQ(Global.current_fio_Admin, c.admin);
        // Compares with the stored spelling, not the typed one: after "KEST0R" the dataset must
        // stand on the row that holds "Kest0r".
        EXPECT_EQ(dm->FIO().field("F_PASSWORD").asString(), QString::fromUtf8(c.rowPassword));
        EXPECT_EQ(status, QStringList{QStringLiteral("Работает : ") + Global.who_rab});
    }
    EXPECT_TRUE(spravki().isEmpty());
}

TEST_F(Login, PasswordsOfOtherDepartmentsAndQueryTextAreWrong)
{
    // A password of another department, a piece of SQL, a prefix, a trailing blank and an empty
    // text. Each must count as one ordinary wrong attempt: the input is neither trimmed nor
    // matched in part, nor does it change the query.
    for (const char* typed : {"чужой", "' or '1'='1", "Kest0", "Kest0r ", ""}) {
        SCOPED_TRACE(typed);
        TPAS_FORM f;
        f.show();
        f.Edit1->setText(QString::fromUtf8(typed));
        f.BitBtn1->click();
        // The form is created anew for each text, so the counter starts at zero and one press must
        // bring it to exactly 1.
        EXPECT_EQ(f.logic().attempts(), 1);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(Global.who_rab.isEmpty());
        f.BitBtn2->click();
    }
}

TEST_F(Login, ThreeWrongPasswordsThenTheRightOne)
{
    // The form is used directly, without ShowLoginDialog, because the counter, the message and the
    // emptied field have to be examined between the attempts.
    TPAS_FORM f;
    f.show();
    for (int i = 1; i <= 3; ++i) {
        // Produces "нет1", "нет2" and "нет3", none of which is a stored password.
        f.Edit1->setText(QStringLiteral("нет%1").arg(i));
        f.BitBtn1->click();
        EXPECT_EQ(f.logic().attempts(), i);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Label2->text(), QStringLiteral("ПАРОЛЬ НЕ ВЕРЕН"));
        EXPECT_TRUE(f.Edit1->text().isEmpty());
    }
    // Nothing is reported to the status bar while the dialog is open; the text arrives once, when
    // it ends.
    EXPECT_TRUE(status.isEmpty());
    ui::saveScreenshot(&f, env.root() + QStringLiteral("/TPAS_FORM_wrong.png"));
    // Three failures are still tolerated, so the fourth press may succeed. The lower-case spelling
    // must be accepted here as well.
    f.Edit1->setText(QStringLiteral("kest0r"));
    f.BitBtn1->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Global.who_rab, QStringLiteral("Белова О.П."));
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(status, QStringList{QStringLiteral("Работает : Белова О.П.")});
}

TEST_F(Login, FourthWrongPasswordEndsTheDialogWithNobodyIdentified)
{
    // The valid password at the end is a trap: if the dialog stayed open after the fourth failure,
    // it would be typed, the login would succeed and the next line would fail.
    env.messages().dialogs.push_back(typePasswords({"a", "b", "c", "d", "Kest0r"}));
    EXPECT_FALSE(ShowLoginDialog());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Превышено количество попыток ввода пароля")});
    EXPECT_TRUE(Global.who_rab.isEmpty());
    EXPECT_TRUE(Global.current_fio_Fam.isEmpty());
    EXPECT_FALSE(Global.current_fio_Admin);
    // One entry holding an empty text, not an empty list: the status panel is actively cleared
    // when the dialog fails.
    EXPECT_EQ(status, QStringList{QString()});

    // A new showing counts from the start again.
    env.messages().dialogs.push_back(typePasswords({"a", "b", "c", "Kest0r"}));
    EXPECT_TRUE(ShowLoginDialog());
    // The messages were not cleared in between, so the size of 1 is still the box from the first
    // showing; three failures followed by a success add none.
    EXPECT_EQ(spravki().size(), 1);
}

TEST_F(Login, TypingClearsTheMessage)
{
    TPAS_FORM f;
    f.show();
    f.Edit1->setText(QStringLiteral("x"));
    f.BitBtn1->click();
    ASSERT_EQ(f.Label2->text(), QStringLiteral("ПАРОЛЬ НЕ ВЕРЕН"));
    // The key is delivered as an event because that is how typing reaches the field. The dialog
    // empties the field itself after a refusal, and the message has to outlast that change of
    // text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QCoreApplication::sendEvent(f.Edit1, &press);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("k"));
    EXPECT_TRUE(f.Label2->text().isEmpty());
    f.BitBtn2->click();
}

TEST_F(Login, ExitLeavesNobodyIdentified)
{
    // Somebody has to be identified first, otherwise the empty name after "Выход" would prove
    // nothing.
    identify("Kest0r");
    // Drops the text written by the successful login, so that the list below holds only what
    // leaving the dialog wrote.
    status.clear();
    env.messages().dialogs.push_back(pressExit());
    EXPECT_FALSE(ShowLoginDialog());
    EXPECT_TRUE(Global.who_rab.isEmpty());
    EXPECT_EQ(status, QStringList{QString()});

    // The window's close button and Escape leave the same way.
    identify("Kest0r");
    // Closing the window must end in Rejected and clear the identity just as "Выход" does,
    // although no button is pressed.
    TPAS_FORM f;
    f.show();
    f.close();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(Global.who_rab.isEmpty());
}

TEST_F(Login, DepartmentWithoutInspectorsOrName)
{
    // No department has this code, so the name lookup and the list of inspectors both come back
    // empty. "Kest0r" is valid in the demonstration department but must be a wrong password here.
    Global.id_raion = 999999;
    TPAS_FORM f;
    f.show();
    EXPECT_TRUE(f.Label4->text().isEmpty());
    f.Edit1->setText(QStringLiteral("Kest0r"));
    f.BitBtn1->click();
    EXPECT_EQ(f.logic().attempts(), 1);
    EXPECT_TRUE(Global.who_rab.isEmpty());
    f.BitBtn2->click();
}

// A script that presses the buttons without showing the dialog gets the same
// dialog: it is activated at the first press.
TEST_F(Login, DrivenWithoutShowing)
{
    Global.who_rab = QStringLiteral("Прежний П.П.");
    // This driver leaves out show(), unlike typePasswords. The press itself has to do the
    // preparation that showing would have done, or the name planted above would remain and no
    // inspector could be found.
    env.messages().dialogs.push_back([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("УШЁЛ"));
        d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        return d->result();
    });
    EXPECT_TRUE(ShowLoginDialog());
    EXPECT_EQ(Global.who_rab, QStringLiteral("Дёмин Ю.О."));
    // Even an unshown dialog is recorded once, with its title as the caption and "TPAS_FORM" as
    // the text.
    const auto said = env.messages().said;
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].caption, QStringLiteral("Идентификация пользователя"));
    EXPECT_EQ(said[0].text, QStringLiteral("TPAS_FORM"));
}

// ---------------------------------------------------------------- CheckUserRights

TEST_F(Login, SingleUserModeAsksOnceMultiUserModeEveryTime)
{
    // Mode 1 is the single-user mode, in which an identity once established is enough for later
    // ordinary checks; mode 2 asks each time an ordinary user needs a function.
    Global.mode_work = 1;
    env.messages().dialogs.push_back(typePasswords({"Kest0r"}));
    EXPECT_TRUE(CheckUserRights(false));
    EXPECT_EQ(dialogsShown(), 1);
    // No driver is queued for this call. It must pass on the identity of the first one, which the
    // unchanged dialog count confirms.
    EXPECT_TRUE(CheckUserRights(false));
    EXPECT_EQ(dialogsShown(), 1);
    // The hook ran for both successes, including the one without a dialog.
    EXPECT_EQ(enabled, 2);

    Global.mode_work = 2;
    // Белова is still identified at this point, yet mode 2 asks again and the new login replaces
    // her.
    env.messages().dialogs.push_back(typePasswords({"ушёл"}));
    EXPECT_TRUE(CheckUserRights(false));
    EXPECT_EQ(dialogsShown(), 2);
    EXPECT_EQ(Global.who_rab, QStringLiteral("Дёмин Ю.О."));
    // Leaving the dialog by "Выход" refuses the function.
    env.messages().dialogs.push_back(pressExit());
    EXPECT_FALSE(CheckUserRights(false));
    EXPECT_EQ(dialogsShown(), 3);
    EXPECT_TRUE(Global.who_rab.isEmpty());
    // Leaving the dialog refuses without a box; the message about insufficient rights belongs to
    // the administrator check.
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_FALSE(Timer_regim().isActive());
}

TEST_F(Login, AdministratorCheckRefusesOthers)
{
    struct Case {
        const char* name;
        // A null function means that no driver is queued, which has to end like a dialog closed
        // without a login.
        std::function<int(QDialog*)> drive;
        const char* whoAfter; // nullptr: nobody
    };
    const Case cases[] = {
        {"ordinary password", typePasswords({"Kest0r"}), "Белова О.П."},
        {"exit", pressExit(), nullptr},
        {"not driven (closed)", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global.mode_work = 1;
        // With an ordinary user identified in mode 1, CheckUserRights(false) would pass silently.
        // The administrator check must ask nevertheless, since this identity does not suffice.
        identify("Kest0r");
        // Cleared after identify(), whose own dialog would otherwise be counted, and so would the
        // messages of the preceding case.
        env.messages().said.clear();
        if (c.drive)
            env.messages().dialogs.push_back(c.drive);
        EXPECT_FALSE(CheckUserRights(true));
        EXPECT_EQ(dialogsShown(), 1); // asked even in single-user mode
        EXPECT_EQ(spravki(), QStringList{QStringLiteral("Недостаточно прав!")});
        EXPECT_FALSE(Global.current_fio_Admin);
        // A refused but correctly identified user remains the current one: after the password of
        // Белова her name stays in Global.who_rab, while leaving the dialog empties it.
        EXPECT_EQ(Global.who_rab, c.whoAfter ? QString::fromUtf8(c.whoAfter) : QString());
        EXPECT_FALSE(Timer_regim().isActive());
    }
    // Neither the three refusals nor the plain logins through identify() may enable the main
    // window.
    EXPECT_EQ(enabled, 0);
}

TEST_F(Login, RightsComeFromTheIdentityNotFromTheRowFioStandsOn)
{
    Global.mode_work = 1;
    identify("Kest0r");
    // A picker moves FIO onto the administrator's row.
    ASSERT_TRUE(dm->FIO().locate("F_PASSWORD", QStringLiteral("ЗаряДка")));
    // FIO now stands on a row with SUPER "Y". Were the rights read from the dataset instead of
    // Global, this call would succeed without asking.
    EXPECT_FALSE(CheckUserRights(true));
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Недостаточно прав!")});
}

TEST_F(Login, AdministratorIsNotAskedAgainUntilHisTimeLapses)
{
    // 30 minutes in milliseconds: 30 * 60 * 1000 = 1800000.
    EXPECT_EQ(Timer_regim().interval(), 1800000);
    Global.mode_work = 2;
    env.messages().dialogs.push_back(typePasswords({"зарядка"}));
    EXPECT_TRUE(CheckUserRights(true));
    EXPECT_TRUE(Global.current_fio_Admin);
    EXPECT_EQ(dialogsShown(), 1);
    // Identification stops the timer, so it is idle even though an administrator check has just
    // succeeded. A later check that finds him already identified starts it.
    EXPECT_FALSE(Timer_regim().isActive()); // stopped by the identification itself

    // From now on he passes without a dialog, even in multi-user mode, and
    // every administrator check restarts his 30 minutes.
    EXPECT_TRUE(CheckUserRights(true));
    EXPECT_TRUE(Timer_regim().isActive());
    EXPECT_TRUE(CheckUserRights(false));
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_TRUE(Timer_regim().isActive());

    // 30 minutes later he is nobody, and the timer keeps running.
    ASSERT_TRUE(QMetaObject::invokeMethod(&Timer_regim(), "timeout", Qt::DirectConnection));
    // The timeout signal was emitted directly instead of waiting half an hour, so its handler has
    // already run here. The timer itself never expired, hence it is still active below.
    EXPECT_TRUE(Global.who_rab.isEmpty());
    EXPECT_TRUE(Global.current_fio_Fam.isEmpty());
    EXPECT_FALSE(Global.current_fio_Admin);
    EXPECT_TRUE(Timer_regim().isActive());

    // The next administrator function asks again; an ordinary identification stops the timer.
    env.messages().dialogs.push_back(typePasswords({"ЗаряДка"}));
    EXPECT_TRUE(CheckUserRights(true));
    EXPECT_EQ(dialogsShown(), 2);
    // The new login stopped the timer that had been running since the earlier check.
    EXPECT_FALSE(Timer_regim().isActive());
    EXPECT_TRUE(spravki().isEmpty());
}

TEST_F(Login, AdministratorIdentifiedAtStartKeepsRightsWithTheTimerStopped)
{
    // The login comes from an ordinary check this time. The time limit starts with the first
    // administrator check after it, not with the login.
    env.messages().dialogs.push_back(typePasswords({"ЗаряДка"}));
    EXPECT_TRUE(CheckUserRights(false));
    EXPECT_TRUE(Global.current_fio_Admin);
    EXPECT_FALSE(Timer_regim().isActive());
    EXPECT_TRUE(CheckUserRights(true));
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_TRUE(Timer_regim().isActive());
}

// ---------------------------------------------------------------- CheckOwnDistrict

TEST_F(Login, DeletionOnlyForTheOwnDepartment)
{
    const QString refusal = QStringLiteral("Нельзя удалять данные за чужой ОНД. Удаление данных разрешено только за "
                                           "ОНД под которым загружена программа.");
    struct Case {
        int code;
        const char* mode;
        bool allowed;
    };
    // Deletion ("D") passes for the own code and for 0; another department or -1 is refused. With
    // "E" or an empty mode even the foreign code passes, because only deletion is restricted.
    const Case cases[] = {
        {AppEnv::kDemoRaion, "D", true}, {0, "D", true},         {kOtherRaion, "D", false},
        {-1, "D", false},                {kOtherRaion, "E", true}, {kOtherRaion, "", true},
    };
    // The table is meaningful only while the program runs under the demonstration department, so
    // this is checked first.
    ASSERT_EQ(Global.id_raion, AppEnv::kDemoRaion);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.code).arg(c.mode).toStdString());
        env.messages().said.clear();
        EXPECT_EQ(CheckOwnDistrict(c.code, QString::fromLatin1(c.mode)), c.allowed);
        // The box must appear exactly when the answer is false; the caller does not have to
        // explain the refusal itself.
        EXPECT_EQ(spravki(), c.allowed ? QStringList() : QStringList{refusal});
    }
}

} // namespace
