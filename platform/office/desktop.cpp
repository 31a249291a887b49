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
#include <QTimer>
#include <QUrl>
#include <atomic>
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

// Tells the user of a document not shown. On the application's thread the
// reports are told one at a time: one that arrives while the user reads a box
// waits for it to close.
void reportOpenFailed(const QString& path)
{
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [path] { reportOpenFailed(path); }, Qt::QueuedConnection);
        return;
    }
    qWarning().noquote() << "no program opened" << QDir::toNativeSeparators(path);
    if (!app) {
        if (const OpenFailedHandler handler = copied(g_failed))
            handler(path);
        return;
    }
    static QStringList waiting;
    static bool telling = false;
    waiting << path;
    if (telling)
        return;
    telling = true;
    while (!waiting.isEmpty()) {
        const QString next = waiting.takeFirst();
        if (const OpenFailedHandler handler = copied(g_failed))
            handler(next);
    }
    telling = false;
}

QGuiApplication* guiOnThisThread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread() ? app : nullptr;
}

std::atomic<int> g_waitMs{10000};
int g_handingOver = 0; // on the application's thread

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// How a program of the desktop's ended: of itself (well or not), never
// started, or still running when its time was up.
enum class Ending { Succeeded, Failed, NotStarted, StillRunning };

// Runs one of the desktop's programs beside the window's event loop, which
// goes on meanwhile. `then` hears once, from the event loop, how it ended
// and what it wrote. One still running at the end of the wait is killed,
// unless it is to be left running (an opener that waits for the program it
// started); the process object goes when the program ends.
void runDesktopProgram(const QString& program, const QStringList& args, bool leaveRunning,
                       std::function<void(Ending, const QByteArray&)> then)
{
    auto* p = new QProcess(QCoreApplication::instance());
    p->setStandardInputFile(QProcess::nullDevice());
    if (leaveRunning)
        p->setProcessChannelMode(QProcess::ForwardedChannels);
    auto told = std::make_shared<bool>(false);
    auto tell = [p, told, leaveRunning, then = std::move(then)](Ending how) {
        if (*told)
            return;
        *told = true;
        const QByteArray out = how == Ending::Succeeded && !leaveRunning ? p->readAllStandardOutput() : QByteArray();
        if (how == Ending::StillRunning && !leaveRunning)
            p->kill();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [then, how, out] { then(how, out); },
                                  Qt::QueuedConnection);
    };
    QObject::connect(p, &QProcess::finished, p, [p, tell](int code, QProcess::ExitStatus status) {
        tell(status == QProcess::NormalExit && code == 0 ? Ending::Succeeded : Ending::Failed);
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        tell(Ending::NotStarted);
        p->deleteLater();
    });
    QTimer::singleShot(g_waitMs.load(), p, [tell] { tell(Ending::StillRunning); });
    p->start(program, args);
}
#endif

// Hands the file (or folder) to the desktop's program for its type; `done`
// hears, on the application's thread, whether it was shown. The desktop's
// opener starts whatever it finds and says nothing when it finds nothing, so
// the desktop is first asked which program it would start: none named, or no
// answer in time, is not shown. Named, or no way to ask, the opener is
// started, and its failure is not shown either; one still running when its
// time is up waits for the program it started, as some desktops' do: shown.
void showOnDesktop(const QString& path, std::function<void(bool shown)> done)
{
    const QFileInfo info(path);
    const QString target = info.absoluteFilePath();
    ++g_handingOver;
    auto finish = [done = std::move(done)](bool shown) {
        --g_handingOver;
        done(shown);
    };
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString type = info.isDir() ? QStringLiteral("inode/directory")
                                      : QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
    runDesktopProgram(
        QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type}, false,
        [target, finish](Ending asked, const QByteArray& program) {
            if (asked == Ending::StillRunning || (asked == Ending::Succeeded && program.trimmed().isEmpty())) {
                finish(false);
                return;
            }
            runDesktopProgram(QStringLiteral("xdg-open"), {target}, true,
                              [finish](Ending opened, const QByteArray&) {
                                  finish(opened == Ending::Succeeded || opened == Ending::StillRunning);
                              });
        });
#else
    finish(QDesktopServices::openUrl(QUrl::fromLocalFile(target)));
#endif
}

} // namespace

OpenFileHook setOpenFileHook(OpenFileHook hook) { return swapped(g_hook, std::move(hook)); }

bool openInDefaultProgram(const QString& path)
{
    const OpenFileHook hook = copied(g_hook);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!hook && app) {
        // On the application's thread: at once when called there.
        QMetaObject::invokeMethod(app, [path] {
            showOnDesktop(path, [path](bool shown) {
                if (!shown)
                    reportOpenFailed(path);
            });
        });
        return true;
    }
    const bool opened = hook && hook(path);
    if (!opened)
        reportOpenFailed(path);
    return opened;
}

OpenFailedHandler setOpenFailedHandler(OpenFailedHandler handler) { return swapped(g_failed, std::move(handler)); }

void openContainingFolder(const QString& path, const std::function<void()>& notShown)
{
    const QString folder = QFileInfo(path).absolutePath();
    const OpenFileHook hook = copied(g_hook);
    if (hook ? hook(folder) : false)
        return;
    if (hook || !guiOnThisThread()) {
        if (notShown)
            notShown();
        return;
    }
    showOnDesktop(folder, [notShown](bool shown) {
        if (!shown && notShown)
            notShown();
    });
}

int setDesktopWaitMs(int ms) { return g_waitMs.exchange(ms); }

bool handingOver() { return g_handingOver > 0; }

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
