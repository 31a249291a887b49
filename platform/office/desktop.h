#pragma once
// How finished documents reach the user: saved, then opened in the
// desktop's default program for their type. Tests replace the opening.
#include <QString>
#include <functional>

namespace office {

using OpenFileHook = std::function<bool(const QString& path)>;

// Replaces the opener; returns the previous one. An empty hook brings back
// the desktop's default program for the file's type.
OpenFileHook setOpenFileHook(OpenFileHook hook);
// Hands a saved document to the desktop's default program. The desktop is
// asked on the application's thread beside its event loop, so the windows
// go on working meanwhile: true is returned at once, and when the document
// is not shown (no program for its type, no answer in time, the opener
// failed) the open-failure handler hears of it later, on that thread. With a
// hook the hook's answer is returned, and false is reported at once (from
// another thread: through the application's thread). Without a GUI
// application nothing is shown: false, reported.
bool openInDefaultProgram(const QString& path);

// Who tells the user that a saved document could not be shown: the program
// installs a handler that names the file and offers its folder. Without one
// the failure is only logged. Returns the previous handler.
using OpenFailedHandler = std::function<void(const QString& path)>;
OpenFailedHandler setOpenFailedHandler(OpenFailedHandler handler);

// Shows the folder holding the file in the desktop's file manager (a test
// hook, when set, opens it instead). When the desktop has none or does not
// answer in time, notShown is called on the application's thread, at once or
// later.
void openContainingFolder(const QString& path, const std::function<void()>& notShown);

// How long the desktop is given to name its program for a type, and its
// opener to fail, in milliseconds (10 s; tests shorten it). An answer that
// does not come in time counts as no program. Returns the previous wait.
int setDesktopWaitMs(int ms);
// Whether a document is still being handed to the desktop: its program asked
// for, or its opener not yet heard from.
bool handingOver();

// The hourglass while a document is being prepared. Does nothing without a
// GUI application or away from its thread.
void setBusyCursor(bool busy);

// Where a document that never had a file is saved before it is shown:
// a free name like "Документ1.docx" in this run's scratch folder (empty when
// that folder cannot be made).
QString scratchFileName(const QString& stem, const QString& suffix);
// This run's scratch folder: made fresh on first use under the temporary
// folder, with a name of its own and open to this account alone; empty when
// it cannot be made.
QString scratchFolder();
// Removes the scratch folder with what is in it, links as links (what they
// lead to is left alone). The program's end does it too; the next
// scratchFileName makes a new one.
void removeScratchFolder();

} // namespace office
