#pragma once
// How finished documents reach the user: saved, then opened in the
// desktop's default program for their type. Tests replace the opening.
#include <QString>
#include <functional>

namespace office {

using OpenFileHook = std::function<bool(const QString& path)>;

// Replaces the opener; returns the previous one. An empty hook brings back
// the default (QDesktopServices::openUrl on the application's thread, when
// the desktop has a program for the file's type).
OpenFileHook setOpenFileHook(OpenFileHook hook);
// Opens a saved document in the desktop's default program. When that fails
// (no program for its type) the open-failure handler hears of it, on the
// application's thread, and false is returned (a request queued from another
// thread returns true and reports later).
bool openInDefaultProgram(const QString& path);

// Who tells the user that a saved document could not be shown: the program
// installs a handler that names the file and offers its folder. Without one
// the failure is only logged. Returns the previous handler.
using OpenFailedHandler = std::function<void(const QString& path)>;
OpenFailedHandler setOpenFailedHandler(OpenFailedHandler handler);

// Shows the folder holding the file in the desktop's file manager; false when
// the desktop has none (a test hook, when set, opens instead).
bool openContainingFolder(const QString& path);

// Whether the desktop names a program for the file's type (a folder: a file
// manager). Where it cannot be asked the answer is yes, and the opening
// itself tells.
bool hasDefaultProgram(const QString& path);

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
