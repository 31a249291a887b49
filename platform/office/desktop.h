#pragma once
// How finished documents reach the user: saved, then opened in the
// desktop's default program for their type. Tests replace the opening.
#include <QString>
#include <functional>

namespace office {

using OpenFileHook = std::function<bool(const QString& path)>;

// Replaces the opener; returns the previous one. An empty hook brings back
// the default (QDesktopServices::openUrl on the application's thread).
OpenFileHook setOpenFileHook(OpenFileHook hook);
bool openInDefaultProgram(const QString& path);

// The hourglass while a document is being prepared. Does nothing without a
// GUI application or away from its thread.
void setBusyCursor(bool busy);

// Where a document that never had a file is saved before it is shown:
// a free name like "Документ1.docx" in the temporary folder.
QString scratchFileName(const QString& stem, const QString& suffix);

} // namespace office
