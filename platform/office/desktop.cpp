#include "platform/office/desktop.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace office {

namespace {

QMutex g_mutex;
OpenFileHook g_hook;
bool g_busy = false;

bool defaultOpen(const QString& path)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return false;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (QThread::currentThread() == app->thread())
        return QDesktopServices::openUrl(url);
    QMetaObject::invokeMethod(app, [url] { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
    return true;
}

QGuiApplication* guiOnThisThread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread() ? app : nullptr;
}

} // namespace

OpenFileHook setOpenFileHook(OpenFileHook hook)
{
    QMutexLocker lock(&g_mutex);
    OpenFileHook old = g_hook;
    g_hook = std::move(hook);
    return old;
}

bool openInDefaultProgram(const QString& path)
{
    OpenFileHook hook;
    {
        QMutexLocker lock(&g_mutex);
        hook = g_hook;
    }
    return hook ? hook(path) : defaultOpen(path);
}

void setBusyCursor(bool busy)
{
    if (!guiOnThisThread() || busy == g_busy)
        return;
    g_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

QString scratchFileName(const QString& stem, const QString& suffix)
{
    QDir dir(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    dir.mkpath(QStringLiteral("kestor-office"));
    dir.cd(QStringLiteral("kestor-office"));
    for (int i = 1;; ++i) {
        const QString name = dir.filePath(QStringLiteral("%1%2%3").arg(stem).arg(i).arg(suffix));
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace office
