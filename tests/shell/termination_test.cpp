// Ending on SIGTERM and SIGINT: the program, started as a child process on
// the demonstration data, ends within seconds as on "Выход", leaves its
// databases free and keeps nothing of an edit in progress.
#include "platform/db/statement.h"
#include "tests/support/appenv.h"
#include "tests/support/childprocess.h"

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <csignal>

using testing_support::AppEnv;
using Child = testing_support::ChildRun;

namespace {

const QString kName = QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)");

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

TEST(Termination, TheProgramEndsOnASignalWhileTheLoginDialogIsUp)
{
    for (const Sig& s : kSignals) {
        SCOPED_TRACE(s.name);
        AppEnv env;
        Child c(env, QStringLiteral(KESTOR_PROGRAM));
        ASSERT_TRUE(c.waitFor(QStringLiteral("kestor.startup: identification"))) << c.output().toStdString();
        qint64 ms = 0;
        const bool ended = c.endWith(s.number, &ms);
        c.expectEndedCleanly(ended, ms);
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
            c.expectEndedCleanly(ended, ms);
            EXPECT_EQ(storedName(env).toStdString(), kName.toStdString());
        }
    }
}

} // namespace

#endif
