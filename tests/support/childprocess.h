#pragma once
// A run of the program (or of a test's own driver of it) as a child process
// on a test's data root, offscreen, with the start-up log on: the test waits
// for a line it writes, then ends it with a signal and looks at how it ended.
#include "tests/support/appenv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <csignal>

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

class ChildRun {
public:
    static constexpr int kStartMs = 60000; // a debug build under a loaded machine starts slowly
    // "Within a few seconds"; a sanitized child's exit (the leak check stops
    // and scans the whole process) takes far longer on a loaded machine, and
    // a child that hangs still fails there.
    static constexpr int kEndMs = kSanitizedBuild ? 60000 : 5000;

    ChildRun(const AppEnv& env, const QString& program, const QStringList& args = {})
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("KESTOR_HOME"), env.root());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestor.startup=true"));
        p_.setProcessEnvironment(e);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(program, args);
    }
    ~ChildRun()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(kEndMs);
        }
    }

    // Waits until the child writes text (on either stream).
    bool waitFor(const QString& text)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kStartMs) {
            out_ += QString::fromUtf8(p_.readAll());
            if (out_.contains(text))
                return true;
            if (p_.state() == QProcess::NotRunning)
                return false;
            p_.waitForReadyRead(int(kStartMs - t.elapsed()));
        }
        return false;
    }
    // Sends the signal; true when the child ended on its own within the limit.
    bool endWith(int sig, qint64* ms)
    {
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(p_.processId()), sig);
        const bool ended = p_.waitForFinished(kEndMs);
        *ms = t.elapsed();
        out_ += QString::fromUtf8(p_.readAll());
        return ended;
    }
    // That it ended as on "Выход": of itself, with code 0, its shutdown done.
    void expectEndedCleanly(bool ended, qint64 ms)
    {
        EXPECT_TRUE(ended) << "still running " << ms << " ms after the signal\n" << out_.toStdString();
        if (!ended)
            return;
        EXPECT_EQ(p_.exitStatus(), QProcess::NormalExit) << out_.toStdString();
        EXPECT_EQ(p_.exitCode(), 0) << out_.toStdString();
        EXPECT_TRUE(out_.contains(QStringLiteral("kestor.startup: finished"))) << out_.toStdString();
    }
    QProcess& process() { return p_; }
    const QString& output() const { return out_; }

private:
    QProcess p_;
    QString out_;
};

} // namespace testing_support

#endif
