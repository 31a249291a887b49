#pragma once
// The program's start: creates the long-lived objects in order, connects the
// databases, lets the user pick the department on a new machine, demands
// identification, builds and shows the main window, and runs the message loop
// until it closes. The main window is built after the login dialog, so the
// dialog shows without waiting for it.
#include <QString>
#include <functional>

class QApplication;

namespace startup {

// Terminated: a termination request (SIGTERM, SIGINT) came before the
// message loop; everything was ended as on the program's exit.
enum class Stage { Failed, NobodyIdentified, Running, Terminated };

// Runs start-up up to the message loop. On Running the main window is shown
// (maximised) and *mainWindow holds it; the caller runs the loop.
// Fatal failures show their one message and return Failed.
struct Result {
    Stage stage = Stage::Failed;
    QString message;
};
// What the subsystems above the shell add to a run: their windows in the
// main window's dispatcher, and their own data modules, which live from the
// connection of the databases until shutdown.
struct Subsystems {
    std::function<void()> registerWindows;   // before anything is shown
    std::function<void()> afterConnect;      // after the databases are connected
    std::function<void()> beforeDisconnect;  // at shutdown, before the data module goes
};
void setSubsystems(Subsystems s);

Result start();

// Everything of a run: start(), the message loop, and shutdown. From the
// connection of the databases on, SIGTERM and SIGINT end the run as the
// main window's "Выход" does (see endOnRequest); the code is then 0.
int run(QApplication& app);

// The answer to a termination request: the edits in progress are dropped,
// nothing half-written is kept, the databases are detached, the main window
// closes and every event loop ends (a modal dialog's too).
void endOnRequest();

// Releases what start() created (tests call it between runs).
void finish();

} // namespace startup
