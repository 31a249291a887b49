#pragma once
// The refresh of a portable database from the main one: the main database's
// backup is written into the temporary folder on a worker thread, the
// program's connection is closed, the backup is restored beside the portable
// database on a worker thread, marked and renamed over it, and the program's
// connection is opened again. The workers have connections of their own and
// report through queued calls; the step clock runs on the main thread.
#include "platform/db/database.h"
#include "service/portable.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QThread;

namespace portable {

class RefreshRun : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        QString mainPath;          // the main database as typed
        QString tempFolder;        // where its backup is written
        db::ConnectParams current; // the portable database the program runs on
        QString gbak;              // the backup tool for a served main database
        int idRaion = 0;
        QString host;              // this computer's name
    };

    explicit RefreshRun(QObject* parent = nullptr);
    ~RefreshRun() override;

    // The program's connection around the switch; the defaults close and open
    // the data module's main database with its datasets. reopen raises on failure.
    std::function<void()> closeProgram;
    std::function<void()> reopenProgram;

    // Starts a run; false (after its message, or when asked and refused) when
    // it does not start. A same path, marks or kept clashes the user keeps,
    // or a run already going stop it here.
    bool start(const Inputs& in);
    bool running() const { return running_; }
    RefreshStep step() const { return step_; }
    QString backupFile() const;
    // The text of the clock of the current step.
    QString clockText() const;
    // Where the old database was kept when it held marks or kept clashes (empty otherwise).
    const QString& keptAs() const { return keepOldAs_; }

signals:
    void stepStarted(portable::RefreshStep step);
    // The clock of a step (the restore's clock goes on through the marking).
    void tick(portable::RefreshStep step, const QString& text);
    void finished(const QString& message);

private:
    void beginStep(RefreshStep s);
    void backupDone(int code, const QString& detail);
    void restoreDone(int code, const QString& detail);
    void finish(const QString& message);
    void runWorker(std::function<void()> work);
    void reapWorker();

    Inputs in_;
    QString keepOldAs_;
    bool running_ = false;
    RefreshStep step_ = RefreshStep::None;
    RefreshStep clockStep_ = RefreshStep::None;
    QElapsedTimer clock_;
    QTimer timer_;
    QThread* worker_ = nullptr;
};

} // namespace portable
