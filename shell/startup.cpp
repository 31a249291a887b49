/*
 * Brings the program up in a fixed order, runs its event loop and takes it down again. run() calls
 * start(), enters the loop if the main window came up, and then calls finish() whatever the
 * outcome. The window, the data module, the hooks and the connected flag live in function-local
 * statics shared by these steps. A termination request goes through endOnRequest(), and start()
 * checks for one after its dialogs.
 */
#include "shell/startup.h"

#include "platform/ui/messages.h"
#include "platform/ui/termination.h"
#include "shell/colorhook.h"
#include "shell/datamodule.h"
#include "shell/formstart.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "platform/settings/paths.h"
#include "shell/requiredfields.h"
#include "shell/routines.h"

#include <QApplication>
#include <QLoggingCategory>
#include <memory>

namespace startup {

namespace {
// The start-up's stages, for diagnostics: QT_LOGGING_RULES="kestor.startup=true".
Q_LOGGING_CATEGORY(lcStartup, "kestor.startup", QtWarningMsg)

std::unique_ptr<TMain>& mainWindow()
{
    static std::unique_ptr<TMain> w;
    return w;
}
std::unique_ptr<TDataModule1>& dataModule()
{
    static std::unique_ptr<TDataModule1> d;
    return d;
}
Subsystems& subsystems()
{
    static Subsystems s;
    return s;
}
bool& connected()
{
    static bool c = false;
    return c;
}
} // namespace

// Replaces the whole set of hooks; an unset hook is skipped. Call it before start(), which uses
// registerWindows almost at once.
void setSubsystems(Subsystems s)
{
    subsystems() = std::move(s);
}

Result start()
{
    Result r;
    Global.reset();
    installRequiredFieldColouring();
    installDocumentNotShownReport();
    if (subsystems().registerWindows)
        subsystems().registerWindows();
    // The main window is built only once somebody is identified, so that the
    // login dialog does not wait for its menus and icons; the required-fields
    // table its creation fills is there from the start.
    dataModule() = std::make_unique<TDataModule1>();
    // The module is reached through DataModule1 from here on, so it has to be created first.
    installDataModuleHandlers(*DataModule1);
    DataModule1->requiredFields() = mandatory_fields();

    const auto out = DataModule1->load_iniFile(paths::settingsFile(), paths::localIniFile());
    switch (out.result) {
    case TDataModule1::LoadResult::Ok:
        break;
    case TDataModule1::LoadResult::NoSettings:
    case TDataModule1::LoadResult::NoMainDatabase:
        ui::messages().error(out.message);
        r.message = out.message;
        return r;
    case TDataModule1::LoadResult::NoVersionColumn:
    case TDataModule1::LoadResult::VersionTooOld:
        DataModule1->spravka(out.message);
        r.message = out.message;
        return r;
    }
    // The database client has taken SIGTERM and SIGINT for itself by now:
    // they end the program as "Выход" does.
    ui::watchTermination([](int sig) {
        qCInfo(lcStartup, "termination requested (signal %d)", sig);
        endOnRequest();
    });
    qCInfo(lcStartup, "connected");
    DataModule1->clear_cuurent_inspek();
    Global.Flag_colr = false;
    if (!out.blancWarning.isEmpty())
        ui::messages().error(out.blancWarning);
    // Set before the hook and the login, so that finish() calls beforeDisconnect even if nobody is
    // identified.
    connected() = true;
    if (subsystems().afterConnect)
        subsystems().afterConnect();

    chooseDepartmentIfNeeded();
    if (ui::terminationRequested()) {
        r.stage = Stage::Terminated;
        return r;
    }

    qCInfo(lcStartup, "identification");
    QString nobody;
    ui::runGuarded([&] { nobody = LoginLogic::nobodyToIdentify(); });
    if (!nobody.isEmpty()) {
        ui::messages().error(nobody);
        r.message = nobody;
        r.stage = Stage::NobodyIdentified;
        return r;
    }
    const bool identified = CheckUserRights(false);
    // Tested before the login result, so that a termination during the dialog is reported as
    // Terminated, not as NobodyIdentified.
    if (ui::terminationRequested()) {
        r.stage = Stage::Terminated;
        return r;
    }
    if (!identified) {
        r.stage = Stage::NobodyIdentified;
        return r;
    }
    mainWindow() = std::make_unique<TMain>();
    // The login dialog named the user before the status bar was there.
    mainWindow()->setUserPanel(LoginLogic::statusText());
    mainWindow()->showMaximized();
    r.stage = Stage::Running;
    qCInfo(lcStartup, "running");
    return r;
}

// Can arrive during the login, before the main window exists, hence the tests.
void endOnRequest()
{
    if (DataModule1)
        DataModule1->abandon();
    if (mainWindow())
        mainWindow()->close();
    ui::endAllEventLoops(0);
}

// The hook runs while the window and the data module still exist, and the window goes before the
// module. Clearing the flag keeps a second call from running the hook again.
void finish()
{
    if (connected() && subsystems().beforeDisconnect)
        subsystems().beforeDisconnect();
    connected() = false;
    mainWindow().reset();
    dataModule().reset();
}

int run(QApplication& app)
{
    const Result r = start();
    int code = 0;
    // A request that came before the loop started must not enter it. The exit code is 1 only for
    // Failed; ending without identification gives 0.
    if (r.stage == Stage::Running && !ui::terminationRequested())
        code = app.exec();
    else if (r.stage == Stage::Failed)
        code = 1;
    finish();
    qCInfo(lcStartup, "finished");
    return code;
}

} // namespace startup
