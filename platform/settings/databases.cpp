/*
 * Turns section Path of the settings file into database paths. The functions named stored...
 * return the text as written or its default, while the staging and merge ones return a path ready
 * for use. settingsDatabases() reads the file once, hands that one IniFile or its values to the
 * others and maps the stored texts itself.
 */
#include "platform/settings/databases.h"

#include "platform/settings/paths.h"

#include <algorithm>

namespace paths {

namespace {

const QString kPath = QStringLiteral("Path");

// The folder part of a path as written, up to and with its last "\" or "/";
// empty when it has none.
QString folderPart(const QString& stored)
{
    // Without a separator both searches give -1, so left(0) is empty. For "C:\GPN\X.GDB" cut is 6
    // and the result is "C:\GPN\".
    const qsizetype cut = std::max(stored.lastIndexOf(QLatin1Char('\\')), stored.lastIndexOf(QLatin1Char('/')));
    return stored.left(cut + 1);
}

} // namespace

QString storedMainDatabase(const IniFile& ini)
{
    return ini.value(kPath, QStringLiteral("PathBd"), QStringLiteral("C:\\GPN\\Base\\ProjectBase\\KESTOR.GDB"));
}

QString storedDocumentsDatabase(const IniFile& ini)
{
    const QString stored = ini.value(kPath, QStringLiteral("PathBlanc"));
    if (!stored.isEmpty())
        return stored;
    // With neither key in the file this ends as "C:\GPN\Base\ProjectBase\KESTOR_DOCS.GDB".
    QString folder = folderPart(storedMainDatabase(ini));
    folder.chop(1); // the separator, written below as "\"
    return folder + QStringLiteral("\\KESTOR_DOCS.GDB");
}

QString stagingDatabaseFrom(const QString& pathBdXml, const QString& pathBd)
{
    QString stored = pathBdXml.trimmed();
    if (stored.isEmpty())
        stored = folderPart(pathBd.trimmed()) + QStringLiteral("XML.GDB");
    return mapPath(stored);
}

QString mergeSettingsDatabase(const IniFile& ini)
{
    const QString stored = ini.value(kPath, QStringLiteral("PathMerg"));
    // Only the path from the settings needs mapping, as programDir() already lies under the data
    // root.
    return stored.isEmpty() ? programDir() + QStringLiteral("/Base/base_merg.gdb") : mapPath(stored);
}

std::vector<NamedDatabase> settingsDatabases(const QString& settingsFile)
{
    const IniFile ini(settingsFile);
    // PathBd and PathBD read the same entry, because IniFile compares keys without case.
    std::vector<NamedDatabase> out = {
        {QStringLiteral("PathBd"), mapPath(storedMainDatabase(ini))},
        {QStringLiteral("PathBlanc"), mapPath(storedDocumentsDatabase(ini))},
        {QStringLiteral("PathBDXML"), stagingDatabaseFrom(ini.value(kPath, QStringLiteral("PathBDXML")),
                                                          ini.value(kPath, QStringLiteral("PathBD")))},
        {QStringLiteral("PathMerg"), mergeSettingsDatabase(ini)},
    };
    const QString mobile = ini.value(kPath, QStringLiteral("Path_main_from_mobile"));
    if (!mobile.trimmed().isEmpty())
        out.push_back({QStringLiteral("Path_main_from_mobile"), mapPath(mobile)});
    return out;
}

} // namespace paths
