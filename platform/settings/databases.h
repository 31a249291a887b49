#pragma once
// The databases the settings file names, in its section Path, each worked
// out as the programs that use it work it out: the main database (PathBd),
// the documents database (PathBlanc, else beside the main one), the register
// import's staging database (PathBDXML, else beside the main one), the merge
// tool's settings database (PathMerg, else Base/base_merg.gdb of the program
// folder) and, in a portable copy, the main database as the portable copy
// reaches it (Path_main_from_mobile).
#include "platform/settings/inifile.h"

#include <QString>
#include <vector>

namespace paths {

// The main database as written in the settings: PathBd, else the default
// "C:\GPN\Base\ProjectBase\KESTOR.GDB" (not yet mapped).
QString storedMainDatabase(const IniFile& ini);
// The documents database as written in the settings: PathBlanc, else the
// folder part of the main database + "\KESTOR_DOCS.GDB" (not yet mapped).
QString storedDocumentsDatabase(const IniFile& ini);
// The staging database from the two keys as written: PathBDXML when it is
// not empty, else the folder of PathBD (up to its last "\" or "/") +
// "XML.GDB"; mapped under the data root.
QString stagingDatabaseFrom(const QString& pathBdXml, const QString& pathBd);
// The merge tool's settings database: PathMerg mapped, else
// "<program folder>/Base/base_merg.gdb".
QString mergeSettingsDatabase(const IniFile& ini);

struct NamedDatabase {
    QString key;  // the key of section Path that names it
    QString path; // mapped; a server path as written
};
// Every database the settings file names, mapped, with the key naming it.
// A key left empty that has no default (Path_main_from_mobile) names none.
std::vector<NamedDatabase> settingsDatabases(const QString& settingsFile);

} // namespace paths
