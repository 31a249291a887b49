#include "platform/office/lockfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace office {

bool IsFileLocked(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QDir dir = info.absoluteDir();
    const QString name = info.fileName();
    QStringList candidates;
    candidates << QStringLiteral(".~lock.") + name + QLatin1Char('#');
    candidates << QStringLiteral("~$") + name;
    // Word's owner file replaces the first characters of a long name:
    // two of them from eight characters of the base name on, one at seven.
    const int base = int(info.completeBaseName().size());
    if (base >= 8)
        candidates << QStringLiteral("~$") + name.mid(2);
    else if (base == 7)
        candidates << QStringLiteral("~$") + name.mid(1);
    for (const QString& c : candidates)
        if (QFileInfo::exists(dir.filePath(c)))
            return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return true;
    f.close();
    return false;
}

} // namespace office
