#pragma once
// Where things live. The installations kept fixed Windows paths
// ("C:\GPN\...", "C:\kestor_local.ini"); here they all map under one data
// root, KESTOR_HOME, keeping their layout. The program folder (where
// kestor.ini sits) is <root>/GPN.
#include <QString>
#include <QStringList>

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
// The file the user's own settings (the registry of old) are kept in.
QString userSettingsFile();

// Maps a path as written in a settings file or a database row:
// "C:\GPN\Base\X.GDB" -> "<root>/GPN/Base/X.GDB"; "host:/path" and
// "host:C:\path" are server paths and stay as they are; an absolute
// native path stays; a relative one is taken from the program folder.
QString mapPath(const QString& stored);
bool isServerPath(const QString& stored);

// A name taken from a database row, an archive member or a blank, reduced to
// one plain file name that cannot leave its folder: no folder separators, no
// drive, no "." or ".." and no leading dot, none of the characters Windows
// forbids in names, no control characters, no trailing dots or spaces, at
// most 120 characters. Empty when nothing usable remains.
QString plainFileName(const QString& name);
// An extension (with or without its full stop) checked against the allowed
// ones (compared without case, written ".docx"): the allowed one, lower-cased
// and with its full stop, or empty when it is not among them.
QString plainExtension(const QString& ext, const QStringList& allowed);
// The path of a file in the folder named by a plain name (plainFileName of
// base, else fallback) and an extension from the allowed ones (else
// fallbackExt). Never outside the folder.
QString fileInFolder(const QString& folder, const QString& base, const QString& ext, const QStringList& allowed,
                     const QString& fallback, const QString& fallbackExt);

} // namespace paths
