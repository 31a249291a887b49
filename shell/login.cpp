/*
 * Identifies the user by a typed password and keeps that identity for the rest of the program.
 * LoginLogic holds the steps without any widgets: activation forgets the previous user and reopens
 * FIO for the current department, and submitting compares the text with the fetched rows.
 * TPAS_FORM wraps it in a dialog and turns its results into messages, focus and closing. The
 * identity lives in Global and in a key kept here, which are set and cleared together. The rights
 * checks read it, open the dialog when needed, and use a timer that forgets the user.
 */
#include "shell/login.h"

#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/structure.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A static inside a function is constructed at the first call, so a hook can be set at any point
// of start-up. Until then it is empty, and callers test it before calling.
std::function<void(const QString&)>& statusHook()
{
    static std::function<void(const QString&)> h;
    return h;
}

std::function<void()>& enableHook()
{
    static std::function<void()> h;
    return h;
}

// The department and password of the identified user. It must change along with the user fields in
// Global: submit() and Identity::restore() set both, forgetUser() clears it.
IdentifiedKey& portalKey()
{
    static IdentifiedKey k;
    return k;
}

void forgetUser()
{
    if (DataModule1)
        DataModule1->clear_cuurent_inspek();
    else {
        Global.current_fio_Admin = false;
        Global.current_fio_Fam.clear();
        Global.who_rab.clear();
    }
    // Cleared on both paths, so that no key outlasts the user it belongs to.
    portalKey() = {};
}

const QString kFam = QStringLiteral("FAM");
const QString kName = QStringLiteral("NAME");
const QString kOtch = QStringLiteral("OTCH");
const QString kSuper = QStringLiteral("SUPER");
const QString kPassword = QStringLiteral("F_PASSWORD");

} // namespace

void setStatusUserHook(std::function<void(const QString&)> hook) { statusHook() = std::move(hook); }
void setMainWindowEnableHook(std::function<void()> hook) { enableHook() = std::move(hook); }

// ---------------------------------------------------------------- LoginLogic

void LoginLogic::activate()
{
    // Set before anything that can throw, so a failed activation is not run again by submit(); FIO
    // may then be closed, and each attempt counts as a wrong password.
    activated_ = true;
    // The name is read just while it is empty, so later logins reuse the one already found.
    if (Global.current_Full_name_raion.isEmpty() && DataModule1 && DataModule1->IBDatabase_main.connected()) {
        try {
            db::Statement q(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                            QStringLiteral("select FULL_NAME from DISP_RAION where cod=:cod"));
            q.setParam(QStringLiteral("cod"), Global.id_raion);
            q.execute();
            if (!q.eof())
                Global.current_Full_name_raion = q.value(0).toString();
            q.close();
        } catch (const db::Error&) {
            // Without the name the label stays empty.
        }
    }
    attempts_ = 0;
    message_.clear();

    // Everyone of the department may identify, dismissed inspectors too.
    // The user is forgotten before FIO is reselected, so that a failure to
    // read it leaves nobody identified.
    forgetUser();
    if (!DataModule1)
        return;
    db::Dataset& fio = DataModule1->FIO();
    // FIO is shared with other windows and may still be in an edit. If checkBrowse() throws, the
    // edit is cancelled, so that a row which cannot be saved does not stop the login.
    if (fio.editing()) {
        try {
            fio.checkBrowse();
        } catch (const db::Error&) {
            fio.cancel();
        } catch (const db::Abort&) {
            fio.cancel();
        }
    }
    fio.close();
    // Replaces whatever selection another window left in the shared dataset.
    fio.setSelectSql(QStringLiteral("select * from FIO where id_raion=:id"));
    fio.setParam(QStringLiteral("id"), Global.id_raion);
    fio.open();
}

QString LoginLogic::departmentName() const { return Global.current_Full_name_raion; }

LoginLogic::Result LoginLogic::submit(const QString& typed)
{
    if (!activated_)
        activate();

    // The typed text is compared with the fetched rows; it never reaches SQL.
    int found = -1;
    db::Dataset* fio = DataModule1 ? &DataModule1->FIO() : nullptr;
    if (fio && fio->isOpen()) {
        const int pw = fio->fieldIndex(kPassword);
        // Without the password column there are no rows to compare, and the attempt ends as a
        // wrong password.
        const int rows = pw >= 0 ? fio->recordCount() : 0;
        for (int r = 0; r < rows; ++r) {
            const QVariant v = fio->valueAt(r, pw);
            if (!v.isNull() && v.toString().compare(typed, Qt::CaseInsensitive) == 0) {
                found = r;
                // The first matching row wins; when two rows would match, the later one is not
                // looked at.
                break;
            }
        }
    }

    if (found >= 0) {
        // Reads the found row by number, without moving the dataset's cursor; a missing column
        // gives an empty string.
        auto at = [&](const QString& f) {
            const int i = fio->fieldIndex(f);
            return i >= 0 ? fio->valueAt(found, i).toString() : QString();
        };
        const QString fam = at(kFam);
        Global.who_rab = TDataModule1::shortName(fam, at(kName), at(kOtch));
        Global.current_fio_Fam = fam;
        Global.current_fio_Admin = at(kSuper) == QLatin1String("Y");
        portalKey() = {at(QStringLiteral("ID_RAION")).toInt(), at(kPassword)};
        // Success puts the counter at the same limit that the last failed attempt reaches, so no
        // attempts remain in either case.
        attempts_ = kMaxAttempts;
        message_.clear();
        // Others read the user's row from FIO (the portal login); the identity
        // itself stands even when the dataset refuses to move.
        ui::runGuarded([&] { fio->moveTo(found); });
        return Result::Identified;
    }

    ++attempts_;
    message_ = kWrongPassword;
    // With a limit of 3, the first two failures return WrongPassword and the third
    // TooManyAttempts; the counter is held at the limit if submit() is called again.
    if (attempts_ >= kMaxAttempts) {
        attempts_ = kMaxAttempts;
        ui::messages().spravka(kTooManyAttempts);
        return Result::TooManyAttempts;
    }
    return Result::WrongPassword;
}

void LoginLogic::exit() { forgetUser(); }

void LoginLogic::closing()
{
    if (statusHook())
        statusHook()(statusText());
}

// Returns an explanation when there is nobody who could log in, and an empty string otherwise,
// also when there is no connection to ask. Database errors from the counts are not caught here and
// reach the caller.
QString LoginLogic::nobodyToIdentify()
{
    if (!DataModule1 || !DataModule1->IBDatabase_main.connected())
        return {};
    // Both queries take a single code as :c, so one helper serves them. count(*) yields a row even
    // for an empty table, so eof is not tested.
    auto count = [](const QString& sql, int code) {
        db::Statement q(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, sql);
        q.setParam(QStringLiteral("c"), code);
        q.execute();
        const int n = q.value(0).toInt();
        q.close();
        return n;
    };
    const QString how = QStringLiteral(
        " Отдел и его первого администратора заводит команда\n"
        "kestor-db --department <код отдела> \"<наименование отдела>\" <папка данных>\n"
        "(описана в README). Затем запустите программу снова, выберите отдел и войдите с паролем администратора ") +
        structure::kAdminPassword + QStringLiteral("; инспекторов отдела администратор заводит сам.");
    // The department with code 0 is left out: a table holding only that row counts as having no
    // departments.
    if (count(QStringLiteral("select count(*) from DISP_RAION where COD <> :c"), 0) == 0)
        return QStringLiteral("В базе данных ещё нет ни одного отдела (ОНД) и ни одного пользователя: войти в "
                              "программу некому.") + how;
    // While no department is chosen (id_raion 0) the second count is skipped and the result stays
    // empty.
    if (Global.id_raion != 0 &&
        count(QStringLiteral("select count(*) from FIO where ID_RAION = :c"), Global.id_raion) == 0)
        return QStringLiteral("В базе данных нет ни одного пользователя отдела (ОНД) с кодом ") +
               QString::number(Global.id_raion) + QStringLiteral(": войти в программу некому.") + how;
    return {};
}

QString LoginLogic::statusText()
{
    return Global.who_rab.isEmpty() ? QString() : QStringLiteral("Работает : ") + Global.who_rab;
}

// ---------------------------------------------------------------- TPAS_FORM

TPAS_FORM::TPAS_FORM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPAS_FORM"));
    setWindowTitle(QStringLiteral("Идентификация пользователя"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* Label1 = new QLabel(QStringLiteral("Введите пароль"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setMinimumWidth(330);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(bold);
    Label2->setStyleSheet(QStringLiteral("color: #C00000;"));
    // Keeps room for one line of text, so the dialog does not change its height when a message
    // appears or is cleared.
    Label2->setMinimumHeight(Label2->fontMetrics().height() + 4);

    auto* Label3 = new QLabel(QStringLiteral("ОНД: "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    // The fixed width lets refresh() work out the height that the wrapped name needs.
    Label4->setFixedWidth(290);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Выход"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Keeps Enter from pressing this button merely because it has the focus.
    BitBtn2->setAutoDefault(false);
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setMinimumWidth(100);

    auto* dept = new QHBoxLayout;
    dept->addWidget(Label3, 0, Qt::AlignTop);
    dept->addWidget(Label4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(8);
    v->addWidget(Label1, 0, Qt::AlignHCenter);
    v->addWidget(Edit1);
    v->addWidget(Label2);
    v->addLayout(dept);
    v->addSpacing(4);
    v->addLayout(buttons);
    // The dialog follows its layout's size hint and cannot be resized by hand; it grows when
    // refresh() raises the height of the department label.
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TPAS_FORM::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TPAS_FORM::BitBtn2Click);
    // textEdited is emitted for the user's typing but not for clear(), so emptying the field after
    // a wrong password does not wipe the message about it.
    connect(Edit1, &QLineEdit::textEdited, this, &TPAS_FORM::Edit1Change);
    Edit1->setFocus();
}

void TPAS_FORM::refresh()
{
    Label2->setText(logic_.message());
    Label4->setText(logic_.departmentName());
    Label4->setToolTip(logic_.departmentName());
    // A long name takes as many lines as it needs; no name, none (the label
    // then has no height for its width).
    Label4->setMinimumHeight(std::max(0, Label4->heightForWidth(Label4->width())));
    adjustSize();
}

void TPAS_FORM::FormActivate()
{
    ui::runGuarded([this] { logic_.activate(); });
    refresh();
}

void TPAS_FORM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Activation resets the attempts, so showing the dialog again must not repeat it.
    if (!logic_.activated())
        FormActivate();
    Edit1->setFocus();
}

void TPAS_FORM::BitBtn1Click()
{
    if (!logic_.activated())
        FormActivate();
    // Starts as a failure: if submit() ends with an exception and assigns nothing, the field is
    // cleared and the dialog cannot be accepted.
    LoginLogic::Result r = LoginLogic::Result::WrongPassword;
    ui::runGuarded([&] { r = logic_.submit(Edit1->text()); });
    if (r != LoginLogic::Result::Identified) {
        Edit1->clear();
        Edit1->setFocus();
    }
    refresh();
    if (logic_.finished())
        done(r == LoginLogic::Result::Identified ? QDialog::Accepted : QDialog::Rejected);
}

void TPAS_FORM::BitBtn2Click()
{
    if (!logic_.activated())
        FormActivate();
    logic_.exit();
    // Calls done() directly, because reject() is overridden to come here and would recurse without
    // end.
    done(QDialog::Rejected);
}

void TPAS_FORM::reject()
{
    // Escape and the window's close button leave as "Выход" does.
    BitBtn2Click();
}

void TPAS_FORM::Edit1Change()
{
    logic_.typing();
    Label2->clear();
}

void TPAS_FORM::done(int result)
{
    // Both buttons, Escape and the window's close button end in done(); the flag lets the status
    // text be reported once per dialog.
    if (!closed_) {
        closed_ = true;
        logic_.closing();
    }
    QDialog::done(result);
}

bool ShowLoginDialog()
{
    TPAS_FORM f;
    ui::messages().exec(&f);
    // The answer comes from the identity and not from the dialog's result code, so it holds
    // however the dialog was closed.
    return !Global.who_rab.isEmpty();
}

// ---------------------------------------------------------------- identity of records

QString RequireAuthor()
{
    // Asks for a login only when nobody is identified. If that brings no user, the Abort stops the
    // caller's operation, so a returned name is never empty.
    if (Global.who_rab.isEmpty())
        ShowLoginDialog();
    if (Global.who_rab.isEmpty())
        throw db::Abort();
    return Global.who_rab;
}

// Takes a copy of the whole identity, the key included, which restore() can put back later, for
// example around a login by someone else.
Identity Identity::current()
{
    return Identity{Global.who_rab, Global.current_fio_Fam, Global.current_fio_Admin, portalKey().department,
                    portalKey().password};
}

void Identity::restore() const
{
    Global.who_rab = who;
    Global.current_fio_Fam = fam;
    Global.current_fio_Admin = admin;
    portalKey() = {idRaion, password};
    // The status text is derived from who_rab, so it is reported after the fields are back in
    // place.
    if (statusHook())
        statusHook()(LoginLogic::statusText());
}

// ---------------------------------------------------------------- rights

QTimer& Timer_regim()
{
    // The QPointer turns null when the application object deletes the timer as its child; a plain
    // pointer would be left dangling.
    static QPointer<QTimer> timer;
    if (!timer) {
        // Lives as long as the application object; made anew when there is another.
        timer = new QTimer(QCoreApplication::instance());
        timer->setObjectName(QStringLiteral("Timer_regim"));
        timer->setInterval(kTimerRegimInterval);
        timer->setSingleShot(false);
        QObject::connect(timer, &QTimer::timeout, [] { forgetUser(); });
    }
    return *timer;
}

// An administrator passes at once. Others may be asked to log in, and the result then depends on
// who is identified afterwards.
bool CheckUserRights(bool requireAdmin)
{
    if (Global.current_fio_Admin) {
        Timer_regim().start(); // the 30 minutes count anew
        return true;
    }
    // An ordinary user is forgotten before the test below, so that an action for administrators
    // asks for a new login instead of failing at once.
    if (requireAdmin)
        forgetUser();
    // With mode_work 2 each call by a user who is not an administrator asks again, even when
    // someone is already identified.
    if (Global.mode_work == 2 || Global.who_rab.isEmpty())
        ShowLoginDialog();
    if (requireAdmin && !Global.current_fio_Admin) {
        ui::messages().spravka(QStringLiteral("Недостаточно прав!"));
        return false;
    }
    Timer_regim().stop();
    if (enableHook())
        enableHook()();
    return !Global.who_rab.isEmpty();
}

bool CheckOwnDistrict(int code, const QString& mode)
{
    // Only mode "D" is limited, and code 0 passes. With id_raion 5, deleting for code 7 is
    // refused, while code 5, code 0 or another mode is allowed.
    if (mode == QLatin1String("D") && code != 0 && code != Global.id_raion) {
        ui::messages().spravka(QStringLiteral("Нельзя удалять данные за чужой ОНД. Удаление данных разрешено только за "
                                              "ОНД под которым загружена программа."));
        return false;
    }
    return true;
}

const IdentifiedKey& identifiedKey()
{
    // Nobody identified: nothing to send, whatever a login left.
    static const IdentifiedKey none;
    // Returns a reference to shared storage: the next login, restore or timeout changes what it
    // shows, so a caller that needs the value for longer must copy it.
    return Global.who_rab.isEmpty() ? none : portalKey();
}
