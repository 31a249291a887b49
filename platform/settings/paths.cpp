/*
 * Decides where files live and turns names from outside into file paths. dataRoot() is worked out
 * anew on each call, from the override, then the environment, then the user's data folder, and
 * programDir() and mapPath() build on it. Separately, fileInFolder() joins a folder with a name
 * and an extension reduced by plainFileName() and plainExtension().
 */
#include "platform/settings/paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace paths {

namespace {
QString& overrideRoot()
{
    static QString r;
    return r;
}
} // namespace

QString dataRoot()
{
    if (!overrideRoot().isEmpty())
        return overrideRoot();
    const QString env = qEnvironmentVariable("KESTOR_HOME");
    // cleanPath() drops a trailing slash, so "/srv/k/" becomes "/srv/k" and programDir() gives
    // "/srv/k/GPN".
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir::cleanPath(base + QStringLiteral("/kestor"));
}

void setDataRoot(const QString& root)
{
    // A relative root is resolved here, against the current folder of this moment, so a later
    // change of folder does not move it.
    overrideRoot() = root.isEmpty() ? QString() : QDir::cleanPath(QDir(root).absolutePath());
}

QString programDir() { return dataRoot() + QStringLiteral("/GPN"); }
QString settingsFile() { return programDir() + QStringLiteral("/kestor.ini"); }
QString localIniFile() { return dataRoot() + QStringLiteral("/kestor_local.ini"); }
// QSettings picks this place, so neither KESTOR_HOME nor setDataRoot() moves it.
QString userSettingsFile() { return QSettings(QStringLiteral("ORVEL"), QStringLiteral("GPN")).fileName(); }

bool isServerPath(const QString& stored)
{
    // "host:path" with a host name of two or more characters (a drive letter is one).
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.\\-]{2,}(/\\d+)?:"));
    // The optional "/digits" lets a port through, as in "srv/3050:C:\x.gdb".
    return re.match(stored.trimmed()).hasMatch();
}

QString mapPath(const QString& stored)
{
    const QString s = stored.trimmed();
    if (s.isEmpty() || isServerPath(s))
        return s;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (drive.match(s).hasMatch()) {
#ifdef Q_OS_WIN
        // On Windows a drive path is a real one and is remapped only when KESTOR_HOME is set.
        if (qEnvironmentVariableIsEmpty("KESTOR_HOME"))
            return QDir::cleanPath(s);
#endif
        // Drops the letter, colon and separator, so "D:\Data\a.gdb" becomes "<root>/Data/a.gdb".
        QString rest = s.mid(3);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir::cleanPath(dataRoot() + QLatin1Char('/') + rest);
    }
    QString n = s;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(n))
        return QDir::cleanPath(n);
    return QDir::cleanPath(programDir() + QLatin1Char('/') + n);
}

QString plainFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Control characters vanish, while the forbidden ones below turn into "_": "a/b" becomes
        // "a_b", not "ab".
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            continue;
        switch (c.unicode()) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            out += QLatin1Char('_');
            break;
        default:
            out += c;
        }
    }
    out = out.trimmed();
    // A name of dots alone ("." or "..") names a folder; a leading dot hides the file.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    // Dots and spaces go in one loop because they can alternate: "a. ." needs several passes to
    // become "a".
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    out = out.trimmed();
    // The cut can fall just after a space, hence the second trim. The extension is not counted, as
    // fileInFolder() adds it later.
    if (out.size() > 120)
        out = out.left(120).trimmed();
    return out;
}

QString plainExtension(const QString& ext, const QStringList& allowed)
{
    // Both sides get the same form before comparing, so "DOCX" matches ".docx". An empty ext
    // becomes "." and finds no match among ordinary extensions.
    QString e = ext.trimmed().toLower();
    if (!e.startsWith(QLatin1Char('.')))
        e.prepend(QLatin1Char('.'));
    for (const QString& a : allowed) {
        QString x = a.trimmed().toLower();
        if (!x.startsWith(QLatin1Char('.')))
            x.prepend(QLatin1Char('.'));
        if (x == e)
            return x;
    }
    return {};
}

QString fileInFolder(const QString& folder, const QString& base, const QString& ext, const QStringList& allowed,
                     const QString& fallback, const QString& fallbackExt)
{
    QString name = plainFileName(base);
    if (name.isEmpty())
        name = plainFileName(fallback);
    if (name.isEmpty())
        name = QStringLiteral("1");
    QString e = plainExtension(ext, allowed);
    // fallbackExt serves as its own allowed list, which only normalises it: it need not be in
    // allowed. With both extensions empty the name stays without one.
    if (e.isEmpty() && !fallbackExt.trimmed().isEmpty())
        e = plainExtension(fallbackExt, QStringList{fallbackExt});
    return QDir(folder).filePath(name + e);
}

} // namespace paths
