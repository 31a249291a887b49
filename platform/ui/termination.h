#pragma once
// A request from outside to end the program: SIGTERM or SIGINT on Unix (a
// desktop logout, `timeout`, Ctrl-C in a terminal), a console break or close
// on Windows. The program ends on it as on its own exit command.
//
// watchTermination installs the program's own handling: the low-level handler
// only notes the request, and onRequest runs later on the main thread, from
// the event loop (a modal dialog's loop too). A second request while the
// first is being handled ends the process at once, the system's default way.
//
// The database client puts handlers of its own on these signals when it is
// loaded and attaches, and the handler installed last wins: watch after the
// first attachment. Watching again re-installs the handlers (after another
// library took the signals) and replaces onRequest.
#include <functional>

namespace ui {

void watchTermination(std::function<void(int signal)> onRequest);
// Whether a termination was requested in this run.
bool terminationRequested();
// Ends every event loop that runs now (modal dialogs included, innermost
// first as the stack unwinds) with the given code. Loops started afterwards
// end at once until the application's main loop is entered again.
void endAllEventLoops(int code = 0);

} // namespace ui
