#include "platform/office/desktop.h"

#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <memory>

namespace office {

namespace {

QMutex g_mutex;
OpenFileHook g_hook;
OpenFailedHandler g_failed;
bool g_busy = false;

template <typename T>
T swapped(T& slot, T value)
{
    QMutexLocker lock(&g_mutex);
    T old = std::move(slot);
    slot = std::move(value);
    return old;
}

template <typename T>
T copied(const T& slot)
{
    QMutexLocker lock(&g_mutex);
    return slot;
}

void reportOpenFailed(const QString& path)
{
    const OpenFailedHandler handler = copied(g_failed);
    qWarning().noquote() << "no program opened" << QDir::toNativeSeparators(path);
    if (handler)
        handler(path);
}

// On the application's thread.
bool openNow(const QString& path)
{
    if (!hasDefaultProgram(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool defaultOpen(const QString& path)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread())
        return openNow(path);
    QMetaObject::invokeMethod(
        app,
        [path] {
            if (!openNow(path))
                reportOpenFailed(path);
        },
        Qt::QueuedConnection);
    return true;
}

QGuiApplication* guiOnThisThread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread() ? app : nullptr;
}

} // namespace

OpenFileHook setOpenFileHook(OpenFileHook hook) { return swapped(g_hook, std::move(hook)); }

bool openInDefaultProgram(const QString& path)
{
    const OpenFileHook hook = copied(g_hook);
    const bool opened = hook ? hook(path) : defaultOpen(path);
    if (!opened) {
        // The report speaks through the application's thread, like the opening.
        auto* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread())
            QMetaObject::invokeMethod(app, [path] { reportOpenFailed(path); }, Qt::QueuedConnection);
        else
            reportOpenFailed(path);
    }
    return opened;
}

OpenFailedHandler setOpenFailedHandler(OpenFailedHandler handler) { return swapped(g_failed, std::move(handler)); }

bool openContainingFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const OpenFileHook hook = copied(g_hook);
    if (hook)
        return hook(folder);
    if (!guiOnThisThread() || !hasDefaultProgram(folder))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool hasDefaultProgram(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener starts whatever it finds and says nothing when it
    // finds nothing: ask it first which program it would start.
    const QFileInfo info(path);
    const QString type = info.isDir() ? QStringLiteral("inode/directory")
                                      : QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForStarted(3000))
        return true; // nobody to ask
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0 ||
           !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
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

namespace {

// The folder of this run's scratch documents: made on first use under the
// temporary folder with a name of its own, readable by this account alone,
// and removed with everything in it (links removed, never followed) when the
// program ends or removeScratchFolder is called.
QMutex g_scratchMutex;
std::unique_ptr<QTemporaryDir>& scratchDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

} // namespace

QString scratchFolder()
{
    QMutexLocker lock(&g_scratchMutex);
    std::unique_ptr<QTemporaryDir>& dir = scratchDir();
    if (!dir || !dir->isValid() || !QFileInfo(dir->path()).isDir()) {
        const QDir temp(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
        dir = std::make_unique<QTemporaryDir>(temp.filePath(QStringLiteral("kestor-office-XXXXXX")));
    }
    return dir->isValid() ? dir->path() : QString();
}

void removeScratchFolder()
{
    QMutexLocker lock(&g_scratchMutex);
    scratchDir().reset();
}

QString scratchFileName(const QString& stem, const QString& suffix)
{
    const QString folder = scratchFolder();
    if (folder.isEmpty())
        return {}; // nowhere of our own to save: the save fails and says so
    const QDir dir(folder);
    for (int i = 1;; ++i) {
        const QString name = dir.filePath(QStringLiteral("%1%2%3").arg(stem).arg(i).arg(suffix));
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

} // namespace office
