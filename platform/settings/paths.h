#pragma once
// Where things live. The installations kept fixed Windows paths
// ("C:\GPN\...", "C:\kestor_local.ini"); here they all map under one data
// root, KESTOR_HOME, keeping their layout. The program folder (where
// kestor.ini sits) is <root>/GPN.
#include <QString>

namespace paths {

// The data root: $KESTOR_HOME, else the user's application data folder.
QString dataRoot();
// Overrides the root (tests); an empty text goes back to the default.
void setDataRoot(const QString& root);

// "<root>/GPN": the program folder of the installations.
QString programDir();
// "<program folder>/kestor.ini".
QString settingsFile();
// The machine-wide local department file, "C:\kestor_local.ini" of old.
QString localIniFile();

// Maps a path as written in a settings file or a database row:
// "C:\GPN\Base\X.GDB" -> "<root>/GPN/Base/X.GDB"; "host:/path" and
// "host:C:\path" are server paths and stay as they are; an absolute
// native path stays; a relative one is taken from the program folder.
QString mapPath(const QString& stored);
bool isServerPath(const QString& stored);

} // namespace paths
