// Two attachments drawing resolution numbers of one series: while another
// user holds the series (his number stored, not yet committed) the card's
// draw is refused and stores nothing; once he committed, the card draws the
// next number, never his.
#include "adminpractice/admcase.h"
#include "platform/db/database.h"
#include "shell/datamodule.h"
#include "tests/adminpractice/case_fixture.h"

using namespace acttest;
using namespace adminpractice;

namespace {

class SeriesLock : public CaseTest {};

TEST_F(SeriesLock, TwoAttachmentsNeverDrawTheSameNumber)
{
    exec(QStringLiteral("update DISP_RAION set TIP_NUMERIC_DAP=1 where COD=:R"), {{QStringLiteral("R"), kOwn}});
    const QDate issued(2014, 5, 5);
    const int his = addCase({.nom = 5, .tipAdPr = kFine, .datPost = issued});
    const int ours = addCase({.nom = 6, .tipAdPr = kFine, .datPost = issued});
    auto card = on(ours);

    db::ConnectParams p;
    p.path = env_->mainPath();
    db::Database other(p);
    other.connect();
    {
        db::Transaction t(other, db::ReadCommitted | db::RecVersion | db::NoWait);
        auto run = [&](const QString& sql, const QVariantMap& params) {
            db::Statement st(other, t, sql);
            for (auto it = params.begin(); it != params.end(); ++it)
                st.setParam(it.key(), it.value());
            st.execute();
        };
        // The other user's draw: the series' row first, then his number.
        run(QStringLiteral("update or insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values "
                           "('OB_ADMPR.NOM1', 1, :R, 2014, 0) matching (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD)"),
            {{QStringLiteral("R"), kOwn}});
        run(QStringLiteral("update OB_ADMPR set NOM1=1, NUM_POST='1', NUM_UNI=UNI where ID_RAION=:R and UNI=:U"),
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), his}});

        EXPECT_THROW(card->assignResolutionNumber(), db::Error);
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

} // namespace
