// A transfer of a few hundred documents from a portable copy, killed at
// random moments in a process of its own, against a main database file and
// against one served by the test server: after each kill every document is
// in the main database once with all its items, or still marked in the copy;
// every table stays readable, and a last run carries the rest. A column
// changed on both sides is named by a summary even when the run that found
// it was killed.
// KESTOR_PORTABLE_KILLS sets the number of kills (a handful by default).
#include "service/portablebase.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"
#include "tests/support/testserver.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using namespace portable_testing;
using testing_support::AppEnv;

namespace {

constexpr int kActs = 60, kPrescriptions = 120, kProtocols = 40;
constexpr int kDocuments = kActs + kPrescriptions + kProtocols;

class KilledTransfer : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_ = dir_.filePath(QStringLiteral("kestor_mob.gdb"));
        testing_support::copyMainTemplate(true, copy_);
        const QString mainFile = dir_.filePath(QStringLiteral("KESTOR.GDB"));
        testing_support::copyMainTemplate(true, mainFile);
        main_ = mainFile;
        if (GetParam()) {
            const testing_support::TestServer served = testing_support::testServer();
            KESTOR_NEED_TEST_SERVER(served);
            served_ = QDir(served.dir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                                QStringLiteral(".fdb"));
            ASSERT_TRUE(QFile::copy(mainFile, served_));
            QFile::setPermissions(served_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::WriteGroup);
            main_ = served.address + QLatin1Char(':') + served_;
        }
        // The inspections the acts belong to are in both databases.
        const QString inspections = QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= %1) do begin "
            "insert into PROV_OB (ID_RAION, UNI, COD_IDENT) values (123001, 910000 + :i, '1721001'); i = i + 1; "
            "end end")
                                        .arg(kActs);
        execOn(main_, {inspections});
        execOn(copy_, {inspections, QStringLiteral("update DISP_RAION set TIP_BD=99 where COD=123001"),
                       QStringLiteral("delete from MOBILE_TABLE")});
        // The copy is built here: it keeps what it starts with.
        {
            db::Database copy(fileParams(copy_));
            copy.connect();
            db::inTransaction(copy, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
                portable::writeBuildBase(copy, t, AppEnv::kDemoRaion);
            });
            copy.disconnect();
        }
        execOn(copy_,
               {// Made out in the field: the triggers mark each of them.
                QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                               "insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                               "(123001, 860000 + :i, 910000 + :i, '1721001', 'K-А-' || :i); "
                               "insert into ACT_NAR (ID_RAION, COD, ACT, NAME) values (123001, 861000 + 2 * :i, 860000 + :i, 'н1'); "
                               "insert into ACT_NAR (ID_RAION, COD, ACT, NAME) values (123001, 861001 + 2 * :i, 860000 + :i, 'н2'); "
                               "i = i + 1; end end")
                    .arg(kActs),
                QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                               "insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values "
                               "(123001, 850000 + :i, '1721001', 'K-П-' || :i); "
                               "insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 851000 + 2 * :i, 850000 + :i, 'м1'); "
                               "insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 851001 + 2 * :i, 850000 + :i, 'м2'); "
                               "i = i + 1; end end")
                    .arg(kPrescriptions),
                QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                               "insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM) values "
                               "(123001, 870000 + :i, '1721001', 50000 + :i); "
                               "insert into OB_ADMDELO (ID_RAION, UNI, COD) values (123001, 871000 + :i, 870000 + :i); "
                               "insert into ADMP_NAR (ID_RAION, UNI, COD, NAME) values (123001, 872000 + :i, 870000 + :i, 'ст'); "
                               "i = i + 1; end end")
                    .arg(kProtocols)});
        ASSERT_EQ(marks(), kDocuments);
    }
    void TearDown() override
    {
        if (!served_.isEmpty())
            QFile::remove(served_);
    }

    int marks() { return valueOn(copy_, QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(); }

    // Starts the child; kills it after delay ms once it carries (never when
    // delay is negative), or lets it carry that many acts and kill itself.
    // True when it was killed before it ended.
    bool runChild(int delay, int acts = 0)
    {
        QProcess child;
        QStringList args{copy_, main_, QString::number(AppEnv::kDemoRaion)};
        if (acts > 0)
            args << QString::number(acts);
        child.start(QStringLiteral(PORTABLE_TRANSFER_CHILD), args);
        EXPECT_TRUE(child.waitForStarted());
        QByteArray said;
        while (!said.contains("carrying") && child.state() == QProcess::Running && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        EXPECT_TRUE(said.contains("carrying")) << child.readAllStandardError().toStdString();
        bool killed = false;
        // A run with little left may have ended already.
        if (delay >= 0 && !child.waitForFinished(delay) && child.state() != QProcess::NotRunning) {
            child.kill();
            killed = true;
        }
        if (child.state() != QProcess::NotRunning)
            EXPECT_TRUE(child.waitForFinished(120000));
        said += child.readAllStandardOutput();
        said_ = QString::fromUtf8(said);
        if (acts > 0) {
            EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << said.toStdString();
            return true;
        }
        if (!killed) {
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(child.exitCode(), 0) << said.toStdString() << child.readAllStandardError().toStdString();
            EXPECT_TRUE(said.contains("carried")) << said.toStdString();
        }
        return killed;
    }

    // Each document once in the main database with all its items, or still
    // marked in the copy; returns how many are carried.
    int checkEachDocument()
    {
        struct Kind {
            const char* table;
            const char* name;   // the number the test gave it
            const char* items;  // its items in the main database
            int count, itemCount, firstUni;
        };
        const Kind kinds[] = {
            {"OB_ACT", "BLANC_NOM", "(select count(*) from ACT_NAR I where I.ID_RAION=D.ID_RAION and I.ACT=D.UNI)",
             kActs, 2, 860001},
            {"OB_PREDP", "BLANC_NOM",
             "(select count(*) from AGS_WORK I where I.ID_RAION=D.ID_RAION and I.PREDP=D.UNI)", kPrescriptions, 2,
             850001},
            {"OB_ADMPR", "cast(NOM as varchar(20))",
             "(select count(*) from ADMP_NAR I where I.ID_RAION=D.ID_RAION and I.COD=D.UNI) + "
             "(select count(*) from OB_ADMDELO I where I.ID_RAION=D.ID_RAION and I.COD=D.UNI)",
             kProtocols, 2, 870001},
        };
        int carried = 0;
        db::Database main(fileParams(main_)), copy(fileParams(copy_));
        main.connect();
        copy.connect();
        for (const Kind& k : kinds) {
            const QString table = QString::fromLatin1(k.table);
            // In the main database: how many rows each number has, and their items.
            QMap<QString, QList<int>> inMain;
            db::inTransaction(main, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
                db::Statement q(main, t,
                                QStringLiteral("select ") + QString::fromLatin1(k.name) + QStringLiteral(", ") +
                                    QString::fromLatin1(k.items) + QStringLiteral(" from ") + table +
                                    QStringLiteral(" D where D.ID_RAION=123001"));
                for (q.execute(); !q.eof(); q.next())
                    inMain[q.value(0).toString().trimmed()] << q.value(1).toInt();
            });
            QSet<qint64> marked;
            db::inTransaction(copy, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
                db::Statement q(copy, t, QStringLiteral("select PK_UNI from MOBILE_TABLE where TABLE_NAME=:t"));
                q.setParam(QStringLiteral("t"), table);
                for (q.execute(); !q.eof(); q.next())
                    marked << q.value(0).toLongLong();
            });
            for (int i = 1; i <= k.count; ++i) {
                const QString number = table == QLatin1String("OB_ADMPR") ? QString::number(50000 + i)
                                       : table == QLatin1String("OB_ACT")  ? QStringLiteral("K-А-%1").arg(i)
                                                                           : QStringLiteral("K-П-%1").arg(i);
                const QList<int> rows = inMain.value(number);
                EXPECT_LE(rows.size(), 1) << number.toStdString() << " twice in the main database";
                if (rows.isEmpty()) {
                    EXPECT_TRUE(marked.contains(k.firstUni + i - 1)) << number.toStdString() << " lost";
                    continue;
                }
                ++carried;
                EXPECT_EQ(rows.front(), k.itemCount) << number.toStdString() << " with part of its items";
            }
        }
        // Every table the documents touch reads through (no transaction is left unsettled).
        db::inTransaction(main, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            for (const char* table : {"OBJCT", "PROV_OB", "OB_ACT", "ACT_NAR", "OB_PREDP", "AGS_WORK", "OB_ADMPR",
                                      "OB_ADMDELO", "ADMP_NAR", "MOBILE_CARRIED"}) {
                db::Statement q(main, t, QStringLiteral("select count(*) from ") + QString::fromLatin1(table));
                EXPECT_NO_THROW(q.executeSingle()) << table;
            }
        });
        main.disconnect();
        copy.disconnect();
        return carried;
    }

    // The summary the child's last run showed.
    QString summary() const
    {
        const qsizetype at = said_.indexOf(QStringLiteral("summary:\n"));
        return at < 0 ? QString() : said_.mid(at + 9);
    }

    // The school's telephone changed in the field and in the office since the
    // copy was built; the copy is one of the build before, which kept no clashes.
    // Returns the clash as the summary names it.
    QString telephoneChangedOnBothSides()
    {
        const QString school = QStringLiteral(" where ID_RAION=123001 and COD_IDENT='1721001'");
        execOn(copy_, {QStringLiteral("drop table MOBILE_CLASH"),
                       QStringLiteral("update OBJCT set TELEFON='20-22-22'") + school});
        execOn(main_, {QStringLiteral("update OBJCT set TELEFON='20-11-11'") + school});
        return QStringLiteral("ЭКНД «") +
               valueOn(main_, QStringLiteral("select OBJCT_NAME from OBJCT") + school).toString().trimmed() +
               QStringLiteral("» (1721001): TELEFON");
    }

    // Every act carries the card: the first one carried finds the clash. A run
    // killed right after it, or none, then a whole run: its summary names the
    // clash once; the next run, after the documents are edited again, does not.
    void expectTheClashNamedOnce(bool killedAfterTheFirstAct)
    {
        const QString clash = telephoneChangedOnBothSides();
        if (killedAfterTheFirstAct) {
            ASSERT_TRUE(runChild(-1, 1));
            // The act is in the main database and the card's base renewed: no transfer finds the clash again.
            ASSERT_EQ(marks(), kDocuments - 1);
        }
        runChild(-1);
        ASSERT_EQ(marks(), 0);
        EXPECT_EQ(summary().count(clash), 1) << said_.toStdString();
        EXPECT_EQ(summary().count(QStringLiteral("Изменено и в мобильной, и в основной базе, оставлено как в основной: ")), 1)
            << said_.toStdString();
        EXPECT_EQ(valueOn(main_, QStringLiteral("select TELEFON from OBJCT where ID_RAION=123001 and COD_IDENT='1721001'"))
                      .toString(),
                  QStringLiteral("20-11-11"));
        // Shown: the copy keeps it no longer.
        EXPECT_EQ(valueOn(copy_, QStringLiteral("select count(*) from MOBILE_CLASH")).toInt(), 0);

        execOn(copy_, {QStringLiteral("update OB_ACT set PRIM='правка' where BLANC_NOM starting with 'K-'")});
        runChild(-1);
        ASSERT_EQ(marks(), 0);
        EXPECT_TRUE(said_.contains(QStringLiteral("summary:\n"))) << said_.toStdString();
        EXPECT_FALSE(summary().contains(QStringLiteral("TELEFON"))) << said_.toStdString();
    }

    QTemporaryDir dir_;
    QString copy_, main_, served_;
    QString said_; // what the child's last run wrote
};

TEST_P(KilledTransfer, EveryDocumentIsCarriedOnceOrStaysMarkedAndTheRerunEndsIt)
{
    const int kills = std::max(1, qEnvironmentVariableIntValue("KESTOR_PORTABLE_KILLS") > 0
                                      ? qEnvironmentVariableIntValue("KESTOR_PORTABLE_KILLS")
                                      : 4);
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each kill within the first moments of a run, which carries what the
    // runs before left: together they fall anywhere in the transfer.
    const int window = 600;
    int killedWhileCarrying = 0;
    for (int k = 0; k < kills; ++k) {
        // All carried before the kills are spent: every document edited again
        // in the copy, so that the next runs carry updates.
        if (marks() == 0)
            execOn(copy_, {QStringLiteral("update OB_ACT set PRIM='правка %1' where BLANC_NOM starting with 'K-'").arg(k),
                           QStringLiteral("update OB_PREDP set PRIM='правка %1' where BLANC_NOM starting with 'K-'").arg(k),
                           QStringLiteral("update OB_ADMPR set PRIM='правка %1' where NOM > 50000").arg(k)});
        const int delay = int(random.bounded(window));
        killedWhileCarrying += runChild(delay) ? 1 : 0;
        checkEachDocument();
        if (HasFailure())
            return;
    }
    std::printf("kills while carrying: %d of %d (seed %u)\n", killedWhileCarrying, kills, seed);
    runChild(-1);
    EXPECT_EQ(checkEachDocument(), kDocuments);
    EXPECT_EQ(marks(), 0);
}

TEST_P(KilledTransfer, AClashFoundByARunKilledAfterTheFirstActIsNamedByTheNextSummaryOnce)
{
    expectTheClashNamedOnce(true);
}

TEST_P(KilledTransfer, AClashFoundByAWholeRunIsNamedByItsSummaryOnce)
{
    expectTheClashNamedOnce(false);
}

INSTANTIATE_TEST_SUITE_P(LocalFile, KilledTransfer, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Served, KilledTransfer, ::testing::Values(true));

} // namespace
