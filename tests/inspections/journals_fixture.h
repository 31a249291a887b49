#pragma once
// The journals of training, fire-proofing, fires, propaganda and
// consultations on the demonstration database, emptied of their
// demonstration rows so that each test sees only what it writes, every
// object card with a copied card under its code.
#include "tests/inspections/inspectioncard_fixture.h"
#include "tests/support/copiedcards.h"

#include <QList>

namespace insptest {

class JournalTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        for (const char* t : {"OB_OBUH", "OB_PROP", "POG_OBG", "AGIT_RAB", "OB_KONSULT"})
            exec(QStringLiteral("delete from ") + QString::fromLatin1(t));
        testing_support::installCopiedCards(dm_->IBDatabase_main);
    }
    void TearDown() override
    {
        Global.Tag = 0;
        Global.typ_nadzor = 0;
        CardTest::TearDown();
    }
    // PROV_OBS on one inspection of the department.
    void openInspection(int uni)
    {
        db::Dataset& p = dm_->ds(QStringLiteral("PROV_OBS"));
        p.close();
        p.setSelectSql(QStringLiteral("select * from PROV_OB where ID_RAION=:R and UNI=:U"));
        p.setParam(QStringLiteral("R"), kRaion);
        p.setParam(QStringLiteral("U"), uni);
        p.open();
    }
    // UNI of every row, from the first.
    static QList<int> unis(db::Dataset& d)
    {
        QList<int> out;
        for (d.first(); !d.eof(); d.next())
            out << d.field(QStringLiteral("UNI")).asInt();
        return out;
    }
    // The viewer's query Q_PROSM opened with these parameters and standing on the row uni.
    void openViewer(const QString& sql, const QVariantMap& params, int uni)
    {
        db::Dataset& viewer = dm_->ds(QStringLiteral("Q_PROSM"));
        viewer.close();
        viewer.setSelectSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            viewer.setParam(it.key(), it.value());
        viewer.open();
        viewer.locate(QStringLiteral("UNI"), uni);
    }
    QString allSaid() const
    {
        const ui::ScriptedMessages& m = env_->messages();
        return (m.texts(ui::MessageKind::Error) + m.texts(ui::MessageKind::Spravka) +
                m.texts(ui::MessageKind::Warning))
            .join(QLatin1Char('|'));
    }
};

} // namespace insptest
