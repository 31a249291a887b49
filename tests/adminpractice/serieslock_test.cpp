// Two attachments drawing resolution numbers of one series: while another
// user holds the series (his number stored, not yet committed) the card's
// draw waits; when he holds it past the wait the draw is refused with a plain
// message and stores nothing, neither the number nor the resolution's date
// and document kind; once he committed, the card draws the next number,
// never his.
#include "adminpractice/admcase.h"
#include "adminpractice/admdeloform.h"
#include "adminpractice/resolutionnumbers.h"
#include "platform/ui/messages.h"
#include "platform/db/database.h"
#include "shell/datamodule.h"
#include "tests/adminpractice/case_fixture.h"

#include <QPushButton>
#include <QThread>
#include <thread>
#include <utility>

using namespace acttest;
using namespace adminpractice;

namespace {

class SeriesLock : public CaseTest {
protected:
    void SetUp() override
    {
        CaseTest::SetUp();
        formerWait_ = setSeriesLockWait(std::chrono::milliseconds(300));
    }
    void TearDown() override
    {
        setSeriesLockWait(formerWait_);
        CaseTest::TearDown();
    }
    // The other user's draw in his own attachment: the series' row first, then his number.
    static void holdSeries(db::Database& other, db::Transaction& t, int his, int year = 2014)
    {
        auto run = [&](const QString& sql, const QVariantMap& params) {
            db::Statement st(other, t, sql);
            for (auto it = params.begin(); it != params.end(); ++it)
                st.setParam(it.key(), it.value());
            st.execute();
        };
        run(QStringLiteral("update or insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values "
                           "('OB_ADMPR.NOM1', 1, :R, :G, 0) matching (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD)"),
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("G"), year}});
        run(QStringLiteral("update OB_ADMPR set NOM1=1, NUM_POST='1', NUM_UNI=UNI where ID_RAION=:R and UNI=:U"),
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), his}});
    }
    db::ConnectParams otherParams() const
    {
        db::ConnectParams p;
        p.path = env_->mainPath();
        return p;
    }
    // Running numbers; his fine and ours, both issued on one day of 2014.
    std::pair<int, int> twoFines()
    {
        exec(QStringLiteral("update DISP_RAION set TIP_NUMERIC_DAP=1 where COD=:R"), {{QStringLiteral("R"), kOwn}});
        const QDate issued(2014, 5, 5);
        return {addCase({.nom = 5, .tipAdPr = kFine, .datPost = issued}),
                addCase({.nom = 6, .tipAdPr = kFine, .datPost = issued})};
    }
    // Our draw as the window shows its failure: empty when it drew.
    static QString drawn(adminpractice::AdmCaseLogic& card)
    {
        try {
            card.assignResolutionNumber();
        } catch (const db::Error& e) {
            return ui::failureText(e);
        }
        return {};
    }
    std::chrono::milliseconds formerWait_{};
};

TEST_F(SeriesLock, TwoAttachmentsNeverDrawTheSameNumber)
{
    const auto [his, ours] = twoFines();
    auto card = on(ours);

    db::Database other(otherParams());
    other.connect();
    {
        db::Transaction t(other, db::ReadCommitted | db::RecVersion | db::NoWait);
        holdSeries(other, t, his);
        // Held past the wait: a plain message, nothing stored.
        EXPECT_EQ(drawn(*card), kSeriesBusy);
        EXPECT_TRUE(caseValue(ours, "NOM1").isNull());
        t.commit();
    }
    other.disconnect();

    db::Dataset& c = card->cases();
    if (c.editing())
        c.cancel();
    c.refresh();
    ASSERT_TRUE(c.locate(QStringLiteral("UNI"), ours));
    card->assignResolutionNumber();
    EXPECT_EQ(caseValue(his, "NOM1").toInt(), 1);
    EXPECT_EQ(caseValue(ours, "NOM1").toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and NOM_GOD=2014 and NOM1=1"),
                    {{QStringLiteral("R"), kOwn}}),
              1);
}

TEST_F(SeriesLock, ADrawWaitsForTheOtherUserAndTakesTheNextNumber)
{
    const auto [his, ours] = twoFines();
    auto card = on(ours);
    setSeriesLockWait(std::chrono::milliseconds(5000));

    db::Database other(otherParams());
    other.connect();
    db::Transaction t(other, db::ReadCommitted | db::RecVersion | db::NoWait);
    holdSeries(other, t, his);
    // He stores his number a moment after ours began to wait.
    std::thread committer([&] {
        QThread::msleep(300);
        t.commit();
    });
    EXPECT_EQ(drawn(*card), QString());
    committer.join();
    other.disconnect();
    EXPECT_EQ(caseValue(his, "NOM1").toInt(), 1);
    EXPECT_EQ(caseValue(ours, "NOM1").toInt(), 2);
    EXPECT_EQ(caseValue(ours, "NUM_POST").toString(), QStringLiteral("2"));
}

// The year's first resolution drawn by two users at once: the second one's
// series row meets the first one's key. That is waited for like the lock,
// never shown as a duplicate record.
TEST_F(SeriesLock, TheYearsFirstRowWrittenMeanwhileIsWaitedForLikeTheLock)
{
    exec(QStringLiteral("update DISP_RAION set TIP_NUMERIC_DAP=1 where COD=:R"), {{QStringLiteral("R"), kOwn}});
    exec(QStringLiteral("delete from SERIAL_NOM"));
    const int ours = addCase({.nom = 6, .tipAdPr = kFine, .datPost = QDate(2014, 5, 5)});
    // The first attempts meet a key written meanwhile; the counter is outside the transactions.
    execRaw(QStringLiteral("create table T_TAKEN (K integer not null primary key)"));
    execRaw(QStringLiteral("create sequence G_TAKEN"));
    execRaw(QStringLiteral("create sequence G_TAKEN_LIMIT"));
    exec(QStringLiteral("insert into T_TAKEN (K) values (1)"));
    execRaw(QStringLiteral("create trigger T_SERIES_TAKEN for SERIAL_NOM before insert as begin "
                           "if (gen_id(G_TAKEN, 1) <= gen_id(G_TAKEN_LIMIT, 0)) then "
                           "insert into T_TAKEN (K) values (1); end"));
    auto card = on(ours);
    const auto attempts = [&] { return value(QStringLiteral("select gen_id(G_TAKEN, 0) from RDB$DATABASE")).toInt(); };

    // Twice: drawn on the third attempt.
    execRaw(QStringLiteral("alter sequence G_TAKEN_LIMIT restart with 2"));
    card->assignResolutionNumber();
    EXPECT_EQ(caseValue(ours, "NOM1").toInt(), 1);
    EXPECT_EQ(attempts(), 3);

    // Every time: after the wait the plain message, nothing stored.
    db::Dataset& c = card->cases();
    c.edit();
    c.field(QStringLiteral("NOM1")).clear();
    c.field(QStringLiteral("NUM_POST")).clear();
    c.post();
    exec(QStringLiteral("delete from SERIAL_NOM"));
    execRaw(QStringLiteral("alter sequence G_TAKEN_LIMIT restart with 1000000"));
    EXPECT_EQ(drawn(*card), kSeriesBusy);
    EXPECT_TRUE(caseValue(ours, "NOM1").isNull());
}

// A resolution opened from the card while another user holds the year's
// series: refused, the case keeps no resolution date or document kind (the
// journal's period by resolution date does not list it); once he has stored
// his number the same button opens the resolution with today's date.
TEST_F(SeriesLock, ARefusedDrawLeavesTheCaseWithoutAResolutionDate)
{
    exec(QStringLiteral("update DISP_RAION set TIP_NUMERIC_DAP=1 where COD=:R"), {{QStringLiteral("R"), kOwn}});
    const QDate today = QDate::currentDate();
    const int his = addCase({.nom = 5, .tipAdPr = kFine, .datPost = today});
    const int ours = addCase({.nom = 6, .datV = today, .nomGod = today.year()});
    const auto listedByResolutionDate = [&] {
        return count(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and UNI=:U and DAT_POST between "
                                    ":D1 and :D2"),
                     {{QStringLiteral("R"), kOwn},
                      {QStringLiteral("U"), ours},
                      {QStringLiteral("D1"), QDate(today.year(), 1, 1)},
                      {QStringLiteral("D2"), QDate(today.year(), 12, 31)}});
    };
    Global.Tag = 10;
    TADM_DELO card;
    db::Dataset& c = card.logic().cases();
    ASSERT_TRUE(c.locate(QStringLiteral("UNI"), ours));
    card.show();
    QPushButton* termination = card.documentButtons.value(QStringLiteral("btnPostPrekr"));
    ASSERT_NE(termination, nullptr);
    ASSERT_TRUE(termination->isEnabled());

    db::Database other(otherParams());
    other.connect();
    {
        db::Transaction t(other, db::ReadCommitted | db::RecVersion | db::NoWait);
        holdSeries(other, t, his, today.year());
        termination->click();
        EXPECT_EQ(errors(), QStringList{kSeriesBusy});
        EXPECT_EQ(messages().texts(ui::MessageKind::Exec).size(), 0) << "the resolution window opened";
        for (const char* column : {"DAT_POST", "VID_DOC", "NOM1", "NUM_POST"}) {
            SCOPED_TRACE(column);
            EXPECT_TRUE(caseValue(ours, column).isNull());
            EXPECT_TRUE(c.field(QString::fromLatin1(column)).isNull());
        }
        EXPECT_FALSE(c.editing());
        EXPECT_EQ(listedByResolutionDate(), 0);
        t.commit();
    }
    other.disconnect();

    messages().said.clear();
    messages().dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
    termination->click();
    EXPECT_TRUE(errors().isEmpty()) << errors().value(0).toStdString();
    EXPECT_TRUE(messages().dialogs.empty()) << "the resolution window was not opened";
    EXPECT_EQ(caseValue(ours, "DAT_POST").toDate(), today);
    EXPECT_EQ(caseValue(ours, "VID_DOC").toInt(), 14);
    EXPECT_EQ(caseValue(ours, "NOM1").toInt(), 2);
    EXPECT_EQ(listedByResolutionDate(), 1);
}

} // namespace
