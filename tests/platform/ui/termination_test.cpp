// A termination request: the signal is only noted where it arrives; the
// handler runs on the main thread from whatever event loop runs, and ending
// every loop brings a modal dialog and the loop under it back.
#include "platform/ui/termination.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <csignal>

namespace {

// Runs last in this program (the loops of the process stay ended afterwards).
TEST(Termination, ASignalRunsTheHandlerOnTheMainThreadAndEndsEveryLoop)
{
    int received = 0;
    bool onMainThread = false;
    ui::watchTermination([&](int sig) {
        received = sig;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        ui::endAllEventLoops(0);
    });
    EXPECT_FALSE(ui::terminationRequested());

    // A modal dialog over an outer loop, as when a window is open; the signal comes from another thread.
    QEventLoop outer;
    bool dialogReturned = false;
    QTimer::singleShot(0, &outer, [&] {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [] {
            QThread* t = QThread::create([] { ::kill(::getpid(), SIGTERM); });
            t->start();
            t->wait();
            delete t;
        });
        dialog.exec();
        dialogReturned = true;
    });
    // Without the request the outer loop would run until this timer.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &outer, [&] { outer.exit(1); });
    guard.start(30000);
    EXPECT_EQ(outer.exec(), 0);

    EXPECT_TRUE(ui::terminationRequested());
    EXPECT_EQ(received, SIGTERM);
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(dialogReturned);
}

} // namespace

#endif
