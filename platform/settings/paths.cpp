#include "platform/settings/paths.h"

#include <QDir>
#include <QRegularExpression>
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
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir::cleanPath(base + QStringLiteral("/kestor"));
}

void setDataRoot(const QString& root)
{
    overrideRoot() = root.isEmpty() ? QString() : QDir::cleanPath(QDir(root).absolutePath());
}

QString programDir() { return dataRoot() + QStringLiteral("/GPN"); }
QString settingsFile() { return programDir() + QStringLiteral("/kestor.ini"); }
QString localIniFile() { return dataRoot() + QStringLiteral("/kestor_local.ini"); }

bool isServerPath(const QString& stored)
{
    // "host:path" with a host name of two or more characters (a drive letter is one).
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.\\-]{2,}(/\\d+)?:"));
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
        if (qEnvironmentVariableIsEmpty("KESTOR_HOME"))
            return QDir::cleanPath(s);
#endif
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

} // namespace paths
