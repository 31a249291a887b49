/*
 * Replaces the portable database through a chain of steps on the main thread, with the long ones
 * handed to a worker. start() checks the paths, asks about losses and launches the backup; its
 * queued result enters backupDone(), which closes the program's connection and launches the
 * restore; restoreDone() opens the connection again and finish() reports. One worker and one clock
 * serve the whole run, and running_ keeps a second run from sharing them.
 */
#include "service/portablerefresh.h"

#include "platform/ui/messages.h"
#include "service/portablechanges.h"
#include "service/portablewindow.h"
#include "shell/datamodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace portable {

RefreshRun::RefreshRun(QObject* parent) : QObject(parent)
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (clockStep_ != RefreshStep::None)
            emit tick(clockStep_, clockText());
    });
    closeProgram = [] {
        TDataModule1& dm = *DataModule1;
        dm.open_ags(false);
        // Datasets of other connections stay open: the test compares the address of the dataset's
        // database with that of the main one.
        for (const QString& name : dm.datasetNames()) {
            db::Dataset& d = dm.ds(name);
            if (&d.database() == &dm.IBDatabase_main && d.isOpen())
                d.close();
        }
        dm.IBDatabase_main.disconnect();
    };
    reopenProgram = [] {
        TDataModule1& dm = *DataModule1;
        dm.IBDatabase_main.connect();
        dm.open_ags(true);
    };
}

RefreshRun::~RefreshRun() { reapWorker(); }

// Blocks until the worker's function has returned. That function captures this, so the destructor
// has to wait here before the members go away.
void RefreshRun::reapWorker()
{
    if (!worker_)
        return;
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
}

// When backupDone() starts the restore, the backup worker has already queued its result, so the
// wait covers no more than the end of that thread.
void RefreshRun::runWorker(std::function<void()> work)
{
    reapWorker();
    worker_ = QThread::create(std::move(work));
    worker_->start();
}

QString RefreshRun::backupFile() const { return in_.tempFolder + QStringLiteral("/kestor_mob.gbk"); }

QString RefreshRun::clockText() const
{
    // Whole seconds, rounded down: 61500 ms becomes 61. Before the first step the clock is not
    // valid and the text is empty.
    return clock_.isValid() ? elapsedText(int(clock_.elapsed() / 1000)) : QString();
}

bool RefreshRun::start(const Inputs& in)
{
    if (running_)
        return false;
    if (samePath(in.mainPath, in.current.path, in.host)) {
        emit finished(kSamePathMessage);
        return false;
    }
    keepOldAs_.clear();
    // Marks, kept clashes or changes no transfer carries (or an unreadable
    // database, or one that recorded nothing at its build, which may hold
    // any) keep the old database. The documents database stays as it is.
    CopyToReplace old;
    old.main = in.current;
    old.keptMainAs = datedCopyName(in.current.path);
    // What the office already holds as the copy does is no loss.
    old.office = in.current;
    old.office->path = in.mainPath.trimmed();
    const QString question = replaceCopyQuestion(old);
    if (!question.isEmpty()) {
        if (!askNoByDefault(question))
            return false;
        keepOldAs_ = old.keptMainAs;
    }
    in_ = in;
    running_ = true;
    beginStep(RefreshStep::Backup);
    // The main database is opened with the portable connection's parameters; just the path is
    // exchanged.
    db::ConnectParams source = in_.current;
    source.path = in_.mainPath.trimmed();
    const QString file = backupFile();
    const QString folder = in_.tempFolder;
    const QString gbak = in_.gbak;
    runWorker([this, source, file, folder, gbak] {
        QDir().mkpath(folder);
        QString detail;
        const int code = BackupDatabaseToFile(source, file, gbak, &detail);
        QMetaObject::invokeMethod(this, [this, code, detail] { backupDone(code, detail); }, Qt::QueuedConnection);
    });
    return true;
}

void RefreshRun::beginStep(RefreshStep s)
{
    step_ = s;
    emit stepStarted(s);
    // The marking has no clock of its own: the restore's goes on.
    if (s == RefreshStep::Marking)
        return;
    clockStep_ = s;
    clock_.start();
    emit tick(s, clockText());
    // Starting a running timer restarts its interval, so the first timed tick comes a full second
    // after the step began.
    timer_.start();
}

// Until the Disconnect step the program's connection is still open, so a failed backup ends the
// run without reopenProgram().
void RefreshRun::backupDone(int code, const QString& detail)
{
    if (code == Unreachable) {
        finish(mainUnreachableMessage(in_.mainPath, detail) + QStringLiteral(" Мобильная база не изменена."));
        return;
    }
    if (code != ToolOk) {
        const QString tool = in_.gbak.isEmpty()
                                 ? QCoreApplication::applicationDirPath() + QStringLiteral("/ExeFile/") +
                                       exchange::toolFileName(QStringLiteral("gbak"))
                                 : in_.gbak;
        finish(refreshBackupMessage(code, backupFile(), tool, detail));
        return;
    }
    beginStep(RefreshStep::Disconnect);
    try {
        closeProgram();
    } catch (const std::exception& e) {
        finish(QStringLiteral("Не удалось отключиться от мобильной базы: ") + ui::failureText(e));
        return;
    }
    beginStep(RefreshStep::Restore);
    // The worker gets copies and does not read in_, which belongs to the main thread.
    const QString file = backupFile();
    const db::ConnectParams target = in_.current;
    const QString gbak = in_.gbak;
    const int raion = in_.idRaion;
    const QString keep = keepOldAs_;
    runWorker([this, file, target, gbak, raion, keep] {
        QString detail;
        const int code = RestoreDatabaseFromFile(file, target, gbak, raion, keep, &detail);
        QMetaObject::invokeMethod(this, [this, code, detail] { restoreDone(code, detail); }, Qt::QueuedConnection);
    });
}

void RefreshRun::restoreDone(int code, const QString& detail)
{
    QString message;
    if (code != ToolOk) {
        message = refreshRestoreMessage(code, backupFile(), detail);
    } else {
        beginStep(RefreshStep::Marking);
        message = kRefreshDoneMessage;
    }
    // The program goes back to its database, new or (after a failure) old.
    try {
        reopenProgram();
    } catch (const std::exception& e) {
        const QString lost = QStringLiteral("Не удалось снова подключиться к мобильной базе: ") + ui::failureText(e) +
                             QStringLiteral(". Перезапустите программу.");
        // After a good restore the success is said briefly before the reconnect failure; after a
        // failed one both reasons are kept, on two lines.
        message = code == ToolOk ? QStringLiteral("Мобильная база обновлена. ") + lost : message + QLatin1Char('\n') + lost;
    }
    finish(message);
}

// The state is reset before the signal, so a slot called directly by finished() can start the next
// run.
void RefreshRun::finish(const QString& message)
{
    timer_.stop();
    clockStep_ = RefreshStep::None;
    step_ = RefreshStep::None;
    running_ = false;
    emit finished(message);
}

} // namespace portable
