// A run of the program for the termination tests, driven as the start-up
// tests drive it: the data root comes from KESTOR_HOME, the identification is
// answered with the demonstration inspector's password, and once the message
// loop runs an edit of object 1's name is left in progress under a modal
// window. "ready" on standard output says the window is up; the test then
// sends its signal.
//
//   kestor_termination_child edit   the name typed, not posted
//   kestor_termination_child unit   the name posted inside a write unit not yet committed
//
// When the window comes back, the run does what a careless opener would: it
// posts the edit (or commits the unit). A termination must have made both
// impossible.
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/startup.h"
#include "tests/support/appenv.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>

namespace {

void editInProgress(bool inUnit)
{
    ui::setMessages(nullptr); // the real boxes from now on
    TDataModule1& dm = *DataModule1;
    db::Dataset& obj = dm.OBJ();
    obj.close();
    obj.setParam(QStringLiteral("P1"), testing_support::AppEnv::kDemoRaion);
    obj.setParam(QStringLiteral("P2"), 1);
    obj.open();
    std::optional<db::WriteUnit> unit;
    if (inUnit)
        unit.emplace(dm.IBTransaction2, std::initializer_list<db::Dataset*>{&obj});
    obj.edit();
    obj.field(QStringLiteral("OBJCT_NAME")) = QStringLiteral("НЕДОПИСАНО");
    if (inUnit)
        obj.post();

    QDialog window;
    window.setObjectName(QStringLiteral("editing"));
    QTimer::singleShot(0, &window, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    window.exec();

    ui::runGuarded([&] {
        if (unit)
            unit->commit();
        else
            obj.post();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool inUnit = app.arguments().value(1) == QLatin1String("unit");
    ui::ScriptedMessages scripted;
    scripted.dialogs.push_back(
        testing_support::AppEnv::typePassword(testing_support::AppEnv::kInspectorPassword));
    ui::setMessages(&scripted);
    QTimer::singleShot(0, &app, [inUnit] { editInProgress(inUnit); });
    const int code = startup::run(app);
    ui::setMessages(nullptr);
    return code;
}
