// Ending on SIGTERM and SIGINT: the program, started as a child process on
// the demonstration data, ends within seconds as on "Выход", leaves its
// databases free and keeps nothing of an edit in progress.
#include "platform/db/statement.h"
#include "tests/support/appenv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <csignal>

using testing_support::AppEnv;

namespace {

constexpr int kStartMs = 60000; // a debug build under a loaded machine starts slowly
constexpr int kEndMs = 5000;    // "within a few seconds"

const QString kName = QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)");

class Child {
public:
    Child(const AppEnv& env, const QString& program, const QStringList& args = {})
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("KESTOR_HOME"), env.root());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestor.startup=true"));
        p_.setProcessEnvironment(e);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(program, args);
    }
    ~Child()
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
    QProcess& process() { return p_; }
    const QString& output() const { return out_; }

private:
    QProcess p_;
    QString out_;
};

// The object's name as stored, read by a fresh attachment: the child must
// have left the database free.
QString storedName(const AppEnv& env)
{
    db::ConnectParams p;
    p.path = env.mainPath();
    db::Database d(p);
    d.connect();
    db::Transaction t(d, db::ReadCommitted | db::RecVersion | db::ReadOnly);
    db::Statement q(d, t, QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=:R and OBJCT_COD=1"));
    q.setParam(QStringLiteral("R"), AppEnv::kDemoRaion);
    q.execute();
    const QString name = q.eof() ? QString() : q.value(0).toString();
    q.close();
    t.commit();
    return name;
}

struct Sig {
    int number;
    const char* name;
};
const Sig kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};

void expectEndedCleanly(Child& c, bool ended, qint64 ms)
{
    EXPECT_TRUE(ended) << "still running " << ms << " ms after the signal\n" << c.output().toStdString();
    if (!ended)
        return;
    EXPECT_EQ(c.process().exitStatus(), QProcess::NormalExit) << c.output().toStdString();
    EXPECT_EQ(c.process().exitCode(), 0) << c.output().toStdString();
    EXPECT_TRUE(c.output().contains(QStringLiteral("kestor.startup: finished"))) << c.output().toStdString();
}

TEST(Termination, TheProgramEndsOnASignalWhileTheLoginDialogIsUp)
{
    for (const Sig& s : kSignals) {
        SCOPED_TRACE(s.name);
        AppEnv env;
        Child c(env, QStringLiteral(KESTOR_PROGRAM));
        ASSERT_TRUE(c.waitFor(QStringLiteral("kestor.startup: identification"))) << c.output().toStdString();
        qint64 ms = 0;
        const bool ended = c.endWith(s.number, &ms);
        expectEndedCleanly(c, ended, ms);
        EXPECT_FALSE(c.output().contains(QStringLiteral("kestor.startup: running")));
        EXPECT_EQ(storedName(env).toStdString(), kName.toStdString());
    }
}

TEST(Termination, AnEditInProgressIsDroppedAndNothingHalfWrittenIsKept)
{
    struct Mode {
        const char* arg;
        const char* what;
    };
    for (const Mode& m : {Mode{"edit", "a name typed, not posted"}, Mode{"unit", "a name posted in an open write unit"}}) {
        for (const Sig& s : kSignals) {
            SCOPED_TRACE(std::string(m.what) + ", " + s.name);
            AppEnv env;
            Child c(env, QStringLiteral(KESTOR_TERMINATION_CHILD), {QString::fromLatin1(m.arg)});
            ASSERT_TRUE(c.waitFor(QStringLiteral("ready"))) << c.output().toStdString();
            qint64 ms = 0;
            const bool ended = c.endWith(s.number, &ms);
            expectEndedCleanly(c, ended, ms);
            EXPECT_EQ(storedName(env).toStdString(), kName.toStdString());
        }
    }
}

} // namespace

#endif
