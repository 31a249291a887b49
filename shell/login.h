#pragma once
// Identification and rights.
//
// A user identifies with his personal password alone: it selects his row
// among the inspectors (FIO) of the department the program runs for. Who
// works is held in Global (who_rab, current_fio_Fam, current_fio_Admin) and
// nowhere else: the FIO dataset is shared and pickers move it, so rights are
// never read from the row it stands on.
//
// Ordinary functions need somebody identified (CheckUserRights(false)),
// configuration functions an administrator (CheckUserRights(true)); an
// administrator's identity lapses 30 minutes after his last administrator
// check (Timer_regim). Deleting is allowed only for the own department
// (CheckOwnDistrict).
#include "platform/ui/teardown.h"
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// ---------------------------------------------------------------- hooks to the main window

// Receives the text of the main window's status-bar panel 1 whenever the login
// dialog closes: "Работает : " + who_rab, or an empty text when nobody is
// identified. Not set: the text goes nowhere.
void setStatusUserHook(std::function<void(const QString&)> hook);
// Called when CheckUserRights lets a function through, to (re-)enable the
// main window. Not set: nothing happens.
void setMainWindowEnableHook(std::function<void()> hook);

// ---------------------------------------------------------------- the login dialog's logic

// Everything the login dialog does, without a screen.
class LoginLogic {
public:
    enum class Result {
        Identified,      // the password selected a row; the dialog closes
        WrongPassword,   // try again
        TooManyAttempts, // the fourth wrong password; the dialog closes, nobody identified
    };
    static constexpr int kMaxAttempts = 4;
    static inline const QString kWrongPassword = QStringLiteral("ПАРОЛЬ НЕ ВЕРЕН");
    static inline const QString kTooManyAttempts = QStringLiteral("Превышено количество попыток ввода пароля");

    // On showing the dialog: the department's full name into
    // Global.current_Full_name_raion (once per run; a failed lookup leaves it
    // empty), the attempt counter reset, FIO reselected with every inspector
    // of the department (dismissed ones too), the current user forgotten.
    // Raises db::Error when FIO cannot be read.
    void activate();
    bool activated() const { return activated_; }

    // The department's full name shown by the dialog.
    QString departmentName() const;

    // "OK": looks the typed password up among the department's inspectors,
    // ignoring letter case. Found: the user is identified and FIO is placed on
    // his row. Not found: the counter grows and the message is set; the
    // fourth failure shows "Превышено количество попыток ввода пароля".
    Result submit(const QString& typed);
    // Whether the dialog is to close now (success or too many failures).
    bool finished() const { return attempts_ >= kMaxAttempts; }
    int attempts() const { return attempts_; }

    // The text of the message label (empty, or "ПАРОЛЬ НЕ ВЕРЕН").
    const QString& message() const { return message_; }
    // The user typed in the password edit: the message goes.
    void typing() { message_.clear(); }

    // "Выход": nobody is identified.
    void exit();

    // On closing, whatever closed the dialog: the status text to the main window.
    void closing();

    // Before the first identification: why nobody can be identified at all
    // (the database holds no department yet, or the configured department no
    // user) and how the first administrator is made; empty when someone can.
    // Raises db::Error when the tables cannot be read.
    static QString nobodyToIdentify();

    // "Работает : " + who_rab, or empty when nobody is identified.
    static QString statusText();

private:
    bool activated_ = false;
    int attempts_ = 0;
    QString message_;
};

// ---------------------------------------------------------------- the login dialog

// "Идентификация пользователя". Shown through ui::messages().exec(); the
// caller owns it. Activation runs when the dialog is first shown (or, when a
// script drives it without showing, at its first button press).
class TPAS_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TPAS_FORM(QWidget* parent = nullptr);
    ~TPAS_FORM() override { ui::silenceChildren(this); }
    LoginLogic& logic() { return logic_; }

    QLineEdit* Edit1 = nullptr;  // password
    QLabel* Label2 = nullptr;    // "ПАРОЛЬ НЕ ВЕРЕН"
    QLabel* Label4 = nullptr;    // department's full name
    QPushButton* BitBtn1 = nullptr; // "OK"
    QPushButton* BitBtn2 = nullptr; // "Выход"

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();
    void Edit1Change();
    void refresh();

    LoginLogic logic_;
    bool closed_ = false;
};

// Shows the login dialog and returns whether somebody is identified afterwards.
// For callers that then read Global.current_fio_Admin themselves.
bool ShowLoginDialog();

// ---------------------------------------------------------------- identity of records

// The author a new record is stamped with: Global.who_rab, never a row of a
// dataset. When nobody is identified (before the login, after the
// administrator's lapse) the identification dialog is shown first; when it
// ends with nobody identified the action stops: db::Abort is raised before
// anything is written.
QString RequireAuthor();

// The identified user's department and stored password (what the portal
// login sends): kept by the login, never read from the shared FIO row;
// empty while nobody is identified.
struct IdentifiedKey {
    int department = 0;
    QString password;
};
const IdentifiedKey& identifiedKey();

// Who works at a moment, to be put back when a re-identification fails:
// Global's identity and the main window's status text.
struct Identity {
    QString who;
    QString fam;
    bool admin = false;
    int idRaion = 0;
    QString password;
    static Identity current();
    void restore() const;
};

// ---------------------------------------------------------------- rights

// Whether the function may run. An administrator passes at once (and his
// 30 minutes count anew). For requireAdmin anybody else is forgotten first.
// In multi-user mode (Global.mode_work 2), or when nobody is identified, the
// login dialog is shown. An administrator check that ends without an
// administrator says "Недостаточно прав!" and fails; otherwise the lapse timer
// stops and the result is whether somebody is identified.
bool CheckUserRights(bool requireAdmin);

// The deletion rule: mode "D" with a department code that is neither 0 nor
// the own one says "Нельзя удалять данные за чужой ОНД. ..." and fails;
// everything else passes.
bool CheckOwnDistrict(int code, const QString& mode);

// The administrator lapse timer (30 minutes, repeating): its timeout forgets
// the current user. Stopped until an administrator check restarts it.
QTimer& Timer_regim();
constexpr int kTimerRegimInterval = 1800000;
