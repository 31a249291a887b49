// A case and what belongs to it, as two inspectors on one database meet
// them: the case's record, an appeal and a ground are added only while their
// case and object are stored, and what is added to a case while its deletion
// is asked goes with it.
#include "adminpractice/admcase.h"
#include "adminpractice/appeals.h"
#include "adminpractice/grounds.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/case_fixture.h"

#include <functional>

using namespace acttest;
using namespace adminpractice;

namespace {

const QString kCaseGone =
    QStringLiteral("Дело, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kObjectGone =
    QStringLiteral("Объект, к которому относится запись, удалил другой пользователь. Запись не сохранена.");

class CaseOwnership : public CaseTest {
public:
    using CaseTest::dm;
    using CaseTest::on;
    qint64 stored(const QString& sql, int uni)
    {
        return testing_support::seenElsewhere(dm(), sql, {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}})
            .toLongLong();
    }
};

struct Addition {
    const char* name;
    const char* gone;   // what another user deletes: "case" or "object"
    const char* count;  // the rows of the addition's table for the case (:R, :U) or object
    void (*add)(AdmCaseLogic&);
};

const Addition kAdditions[] = {
    // A protocol, resolution or determination opened makes the case's record.
    {"CaseRecord", "case", "select count(*) from OB_ADMDELO where ID_RAION=:R and COD=:U",
     [](AdmCaseLogic& c) { c.NEW_DELO(); }},
    {"Appeal", "case", "select count(*) from OB_ADMGALOB where ID_RAION=:R and COD=:U",
     [](AdmCaseLogic& c) { AppealsLogic(c).create(); }},
    {"Ground", "object", "select count(*) from OB_POVOD where ID_RAION=:R and COD_IDENT='1721001' and coalesce(UNI, 0)<>:U",
     [](AdmCaseLogic& c) {
         // The grounds window's "initiate" on a report of a person.
         GroundsLogic w(c);
         w.open();
         w.source = 4;
         w.decide(1, [](GroundCardLogic&) { ADD_FAILURE() << "the card of a refused ground was shown"; });
     }},
};

class CaseOwnerGone : public CaseOwnership, public ::testing::WithParamInterface<Addition> {};

TEST_P(CaseOwnerGone, TheAdditionIsRefusedInItsOwnersWordsAndNothingIsStored)
{
    const Addition& a = GetParam();
    openObject(kSchool);
    const int uni = addCase({.nom = 3, .datV = QDate::currentDate()});
    auto card = on(uni);
    const QString count = QString::fromLatin1(a.count);
    const qint64 before = stored(count, uni);
    if (QLatin1String(a.gone) == QLatin1String("case"))
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("delete from OB_ADMDELO where ID_RAION=:R and COD=:U"),
             QStringLiteral("delete from OB_ADMGALOB where ID_RAION=:R and COD=:U"),
             QStringLiteral("delete from OB_ADMPR where ID_RAION=:R and UNI=:U")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    else
        testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OBJCT where ID_RAION=:R and COD_IDENT=:C")},
                                          {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    messages().said.clear();
    QStringList told;
    try {
        a.add(*card);
    } catch (const db::Abort&) {
    } catch (const db::Error& e) {
        told << e.message();
    }
    told << warnings() << errors();
    const QString expected = QLatin1String(a.gone) == QLatin1String("case") ? kCaseGone : kObjectGone;
    EXPECT_TRUE(told.contains(expected)) << told.join(QLatin1Char('\n')).toStdString();
    for (const QString& q : questions())
        EXPECT_FALSE(q.contains(QStringLiteral("Загрузить сохранённые значения"))) << q.toStdString();
    EXPECT_EQ(stored(count, uni), QLatin1String(a.gone) == QLatin1String("case") ? 0 : before);
}

INSTANTIATE_TEST_SUITE_P(Additions, CaseOwnerGone, ::testing::ValuesIn(kAdditions),
                         [](const auto& info) { return std::string(info.param.name); });

// An appeal and a violation stored by another user while "Удалить запись?"
// is up go with the case: nothing is left naming a case that is gone.
TEST_F(CaseOwnership, WhatIsAddedToACaseWhileItsDeletionIsAskedGoesWithIt)
{
    const int keep = addCase({.nom = 1, .datV = QDate::currentDate()});
    const int gone = addCase({.nom = 2, .datV = QDate::currentDate()});
    auto card = on(gone);
    answer({true});
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT, VID_GALOB) values (:R, 7401, :U, "
                            "'2014-05-01', 1)"),
             QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, NAIMEN) values (:R, 7402, :U, 1, "
                            "'Нарушение')")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), gone}});
    };
    EXPECT_EQ(card->deleteCase(), AdmCaseLogic::Deleted::Deleted);
    EXPECT_EQ(dependants(gone), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and UNI=:U"), gone), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and UNI=:U"), keep), 1);
}

} // namespace
