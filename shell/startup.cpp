#include "shell/startup.h"

#include "platform/ui/messages.h"
#include "shell/colorhook.h"
#include "shell/datamodule.h"
#include "shell/formstart.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/paths.h"
#include "shell/routines.h"

#include <QApplication>
#include <memory>

namespace startup {

namespace {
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
    // The data module object exists before the main window so that the
    // window's creation can fill the required-fields table; it connects
    // only after the window has been created.
    dataModule() = std::make_unique<TDataModule1>();
    installDataModuleHandlers(*DataModule1);
    mainWindow() = std::make_unique<TMain>();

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
    DataModule1->clear_cuurent_inspek();
    Global.Flag_colr = false;
    if (!out.blancWarning.isEmpty())
        ui::messages().error(out.blancWarning);
    connected() = true;
    if (subsystems().afterConnect)
        subsystems().afterConnect();

    chooseDepartmentIfNeeded();

    if (!CheckUserRights(false)) {
        r.stage = Stage::NobodyIdentified;
        return r;
    }
    mainWindow()->showMaximized();
    r.stage = Stage::Running;
    return r;
}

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
    if (r.stage == Stage::Running)
        code = app.exec();
    else if (r.stage == Stage::Failed)
        code = 1;
    finish();
    return code;
}

} // namespace startup
