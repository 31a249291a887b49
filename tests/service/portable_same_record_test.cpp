// What comes back from the field is the same record it was. Over a copy the
// program built, with the office and the field each drawing keys and
// numbers from its own database: an office document edited or renumbered
// in the field comes back as itself; a document the office deleted stays
// deleted unless the field changed it after; a column naming another row by
// key names the row as the office has it; a document of an object the
// office renumbered goes under the office's number; and the summary says
// what was done.
#include "schema/ownership.h"
#include "service/portablecarried.h"
#include "service/portablechanges.h"
#include "tests/service/portable_built_fixture.h"
#include "tests/support/appenv.h"

#include <QDate>
#include <QTemporaryDir>
#include <set>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;

namespace {

class PortableSameRecord : public PortableBuilt {
protected:
    // An act written in a database (without an inspection unless given), with its violations.
    qint64 prescription(const Side& side, const QString& object, const QString& number) const
    {
        const qint64 uni = side.key("GEN_OB_PREDP_ID");
        side.exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, BLANC_NOM, DAT, FAM) "
                                 "values (:R, :U, :C, :C, :N, current_date, 'Шевченко О.И.')"),
                  with({{"U", uni}, {"C", object}, {"N", number}}));
        side.exec(QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAME, COD_IDENT) values "
                                 "(:R, :K, :P, 1, :N, :C)"),
                  with({{"K", side.key("GEN_PREDP")}, {"P", uni}, {"N", number + QStringLiteral(" м1")}, {"C", object}}));
        return uni;
    }
    // The case's resolution: its own (resolution holder), or the one of the case it is joined into.
    void resolution(const Side& side, qint64 uni, qint64 holder) const
    {
        side.exec(QStringLiteral("update OB_ADMPR set NOM1=7, NUM_POST='7', NUM_UNI=:H, DAT_POST=current_date, "
                                 "TIP_AD_PR=iif(:H=UNI, 'Штраф', 'В другом ДАП'), SUMMA=iif(:H=UNI, 100000, null) "
                                 "where ID_RAION=:R and UNI=:U"),
                  with({{"U", uni}, {"H", holder}}));
    }
    void deleteAct(const Side& side, qint64 uni) const
    {
        side.exec(QStringLiteral("delete from ACT_NAR where ID_RAION=:R and ACT=:U"), with({{"U", uni}}));
        side.exec(QStringLiteral("delete from OB_ACT where ID_RAION=:R and UNI=:U"), with({{"U", uni}}));
    }
};

// The office's act and prescription of no inspection, its act of an
// inspection and its case, edited or only renumbered in the field, are
// changes of the same rows: each is there once, with its items merged, under
// the store's new number; nothing is refused, and nothing is listed after.
TEST_F(PortableSameRecord, OfficeDocumentsEditedOrRenumberedInTheFieldComeBackAsThemselves)
{
    const QString a = numberOf(office_, kStoreA);
    const qint64 bare = office_.act(QStringLiteral("ОФИС-А-БЕЗ-ПРОВЕРКИ"));
    const qint64 inspected = office_.act(QStringLiteral("ОФИС-А-1"));
    const qint64 measures = office_.prescription(QStringLiteral("ОФИС-П-БЕЗ-ПРОВЕРКИ"));
    const qint64 theCase = office_.value(QStringLiteral("select UNI from OB_ADMPR where ID_RAION=:R and COD_IDENT=:C"),
                                         with({{"C", a}}))
                               .toLongLong();
    ASSERT_NE(theCase, 0);
    // The office after the build: the act checked, a violation of its own added.
    office_.exec(QStringLiteral("update OB_ACT set PRIM='проверено в отделе' where ID_RAION=:R and UNI=:U"),
                 with({{"U", bare}}));
    office_.exec(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, COD_IDENT) values "
                                "(:R, :K, :A, 3, 'нарушение отдела', :C)"),
                 with({{"K", office_.key("GEN_ACT_NAR")}, {"A", bare}, {"C", a}}));
    // The field: the store's kind changed, violations corrected, a measure done, a payment typed.
    const QString renumbered = field_.changeKind(a, 102);
    field_.exec(QStringLiteral("update ACT_NAR set NAME='нарушение 1 (уточнено)' where ID_RAION=:R and ACT=:A and "
                               "NUM_PP=1"),
                with({{"A", bare}}));
    field_.exec(QStringLiteral("update ACT_NAR set MESTO_NAR='подвал' where ID_RAION=:R and ACT=:A and NUM_PP=3"),
                with({{"A", inspected}}));
    field_.exec(QStringLiteral("update AGS_WORK set DATE_VIP=:D where ID_RAION=:R and PREDP=:P and NUM_PP=2"),
                with({{"D", QDate(year(), 2, 20)}, {"P", measures}}));
    field_.exec(QStringLiteral("update OB_ADMPR set N_PLAT='ПП-17', SUM_PL_1=5000, DAT_ISP=:D, WHO_ISP='квитанция' "
                               "where ID_RAION=:R and UNI=:U"),
                with({{"D", QDate(year(), 2, 21)}, {"U", theCase}}));
    const QString caseNumber = office_.text(QStringLiteral("select NOM from OB_ADMPR where UNI=:U"), {{"U", theCase}});
    ASSERT_EQ(listed(), (QStringList{QStringLiteral("OB_ACT:ОФИС-А-1"), QStringLiteral("OB_ACT:ОФИС-А-БЕЗ-ПРОВЕРКИ"),
                                     QStringLiteral("OB_ADMPR:") + caseNumber,
                                     QStringLiteral("OB_PREDP:ОФИС-П-БЕЗ-ПРОВЕРКИ"),
                                     QStringLiteral("OB_PREDP:ОФИС-П-КОНТРОЛЬ")}));

    const Carried c = carry();
    EXPECT_FALSE(c.report.contains(QStringLiteral("не перенес"))) << c.report.toStdString();
    EXPECT_TRUE(c.report.contains(QStringLiteral(
        " Акт № ОФИС-А-БЕЗ-ПРОВЕРКИ - документ основной базы обновлён по изменениям мобильной базы;")))
        << c.report.toStdString();
    EXPECT_EQ(c.counters.actsAdded + c.counters.prescriptionsAdded + c.counters.protocolsAdded, 0);
    EXPECT_EQ(c.counters.actsNotAdded + c.counters.prescriptionsNotAdded + c.counters.protocolsNotAdded, 0);
    EXPECT_TRUE(c.summary.contains(QStringLiteral("Обновлено ЭКНД = 1;"))) << c.summary.toStdString();
    EXPECT_EQ(c.clashes, QStringList{});
    for (const char* number : {"ОФИС-А-БЕЗ-ПРОВЕРКИ", "ОФИС-А-1"})
        EXPECT_EQ(acts(QString::fromUtf8(number)), 1) << number;
    for (const char* number : {"ОФИС-П-БЕЗ-ПРОВЕРКИ", "ОФИС-П-КОНТРОЛЬ"})
        EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM=:N"),
                           {{"N", QString::fromUtf8(number)}}),
                  1)
            << number;
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and NOM=:N and NOM_GOD=:Y"),
                       {{"N", caseNumber}, {"Y", year()}}),
              1);
    // Each item once: the field's corrections arrived, the office's own stayed.
    EXPECT_EQ(office_.text(QStringLiteral("select list(NAME, '|') from (select NAME from ACT_NAR where ID_RAION=:R "
                                          "and ACT=:A order by NUM_PP)"),
                           with({{"A", bare}})),
              QStringLiteral("нарушение 1 (уточнено)|нарушение 2|нарушение отдела"));
    EXPECT_EQ(office_.text(QStringLiteral("select PRIM from OB_ACT where UNI=:U"), {{"U", bare}}),
              QStringLiteral("проверено в отделе"));
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from ACT_NAR where ID_RAION=:R and ACT=:A"), {{"A", inspected}}), 5);
    EXPECT_EQ(office_.text(QStringLiteral("select MESTO_NAR from ACT_NAR where ACT=:A and NUM_PP=3"), {{"A", inspected}}),
              QStringLiteral("подвал"));
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from AGS_WORK where ID_RAION=:R and PREDP=:P"), {{"P", measures}}), 2);
    EXPECT_EQ(office_.value(QStringLiteral("select DATE_VIP from AGS_WORK where PREDP=:P and NUM_PP=2"), {{"P", measures}})
                  .toDate(),
              QDate(year(), 2, 20));
    EXPECT_EQ(office_.text(QStringLiteral("select N_PLAT || ' ' || cast(SUM_PL_1 as integer) from OB_ADMPR where UNI=:U"),
                           {{"U", theCase}}),
              QStringLiteral("ПП-17 5000"));
    // Every record of the store under its new number.
    for (const char* table : {"OBJCT", "OB_ACT", "ACT_NAR", "OB_PREDP", "AGS_WORK", "OB_ADMPR", "PROV_OB"})
        EXPECT_EQ(inOffice(QStringLiteral("select count(*) from ") + QString::fromLatin1(table) +
                               QStringLiteral(" where ID_RAION=:R and COD_IDENT=:C"),
                           {{"C", a}}),
                  0)
            << table;
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ACT where ID_RAION=:R and COD_IDENT=:C"),
                       {{"C", renumbered}}),
              2);
    EXPECT_EQ(listed(), QStringList{});
}

// The office deleted documents after the build. Those the field only
// renumbered stay deleted, and the summary says so; those the field changed
// after are added again, with their items, and named; a document carried
// back, deleted in the office and changed again in the field likewise.
TEST_F(PortableSameRecord, ADeletionInTheOfficeStaysUnlessTheFieldChangedTheDocumentAfter)
{
    const QString a = numberOf(field_, kStoreA);
    const QString b = numberOf(field_, kStoreB);
    act(field_, b, QStringLiteral("ПОЛЕ-1"), 2);
    act(field_, b, QStringLiteral("ПОЛЕ-2"), 1);
    const Carried first = carry();
    ASSERT_EQ(first.counters.actsAdded, 2) << first.report.toStdString();

    const qint64 measures = office_.prescription(QStringLiteral("ОФИС-П-БЕЗ-ПРОВЕРКИ"));
    for (const char* number : {"ОФИС-А-БЕЗ-ПРОВЕРКИ", "ОФИС-А-1", "ПОЛЕ-1", "ПОЛЕ-2"})
        deleteAct(office_, office_.act(QString::fromUtf8(number)));
    office_.exec(QStringLiteral("delete from AGS_WORK where ID_RAION=:R and PREDP=:P"), with({{"P", measures}}));
    office_.exec(QStringLiteral("delete from OB_PREDP where ID_RAION=:R and UNI=:P"), with({{"P", measures}}));
    // The field renumbers both stores, does a measure of the prescription and adds to the first act.
    const QString newA = field_.changeKind(a, 102);
    const QString newB = field_.changeKind(b, 102);
    field_.exec(QStringLiteral("update AGS_WORK set DATE_VIP=:D where ID_RAION=:R and PREDP=:P and NUM_PP=1"),
                with({{"D", QDate(year(), 3, 1)}, {"P", measures}}));
    field_.exec(QStringLiteral("update OB_ACT set PRIM='дополнено в поле' where ID_RAION=:R and BLANC_NOM='ПОЛЕ-1'"),
                with({}));

    const Carried c = carry();
    for (const char* number : {"ОФИС-А-БЕЗ-ПРОВЕРКИ", "ОФИС-А-1", "ПОЛЕ-2"}) {
        EXPECT_EQ(acts(QString::fromUtf8(number)), 0) << number;
        EXPECT_TRUE(c.report.contains(QStringLiteral(" Акт № ") + QString::fromUtf8(number) +
                                      QStringLiteral(" - документ удалён в основной базе, а в мобильной базе не "
                                                     "изменялся: он не перенесён;")))
            << number << c.report.toStdString();
    }
    EXPECT_TRUE(c.report.contains(QStringLiteral(" Предписание № ОФИС-П-БЕЗ-ПРОВЕРКИ - документ был удалён в основной "
                                                 "базе и добавлен снова по изменениям мобильной базы;")))
        << c.report.toStdString();
    EXPECT_TRUE(c.report.contains(QStringLiteral(" Акт № ПОЛЕ-1 - документ был удалён в основной базе и добавлен снова "
                                                 "по изменениям мобильной базы;")))
        << c.report.toStdString();
    EXPECT_EQ(c.counters.actsAdded, 1);
    EXPECT_EQ(c.counters.actItemsAdded, 2);
    EXPECT_EQ(c.counters.prescriptionsAdded, 1);
    EXPECT_EQ(c.counters.measuresAdded, 2);
    EXPECT_EQ(office_.text(QStringLiteral("select PRIM || ' ' || COD_IDENT from OB_ACT where BLANC_NOM='ПОЛЕ-1'")),
              QStringLiteral("дополнено в поле ") + newB);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from ACT_NAR N join OB_ACT A on A.ID_RAION=N.ID_RAION and "
                                      "A.UNI=N.ACT where A.BLANC_NOM='ПОЛЕ-1'")),
              2);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from AGS_WORK W join OB_PREDP P on P.ID_RAION=W.ID_RAION and "
                                      "P.UNI=W.PREDP where P.BLANC_NOM='ОФИС-П-БЕЗ-ПРОВЕРКИ' and P.COD_IDENT=:C and "
                                      "W.DATE_VIP is not null"),
                       {{"C", newA}}),
              1);
    EXPECT_EQ(listed(), QStringList{});
    // Nothing more comes back on the next carry.
    field_.exec(QStringLiteral("update OB_ACT set PRIM='ещё раз' where ID_RAION=:R and BLANC_NOM='ПОЛЕ-1'"), with({}));
    const Carried again = carry();
    EXPECT_EQ(again.counters.actsAdded, 0) << again.report.toStdString();
    EXPECT_EQ(acts(QStringLiteral("ПОЛЕ-1")), 1);
    EXPECT_EQ(acts(QStringLiteral("ОФИС-А-1")), 0);
}

// A case with its own resolution and another joined into it, made in the
// field, and a ban protocol covering the first case's violations: in the
// office each names the rows the copy's rows became, while the office's own
// new case under the same key is left alone.
TEST_F(PortableSameRecord, AResolutionAndABanProtocolNameTheRowsTheyBecameInTheOffice)
{
    const QString a = numberOf(field_, kStoreA);
    const QString b = numberOf(office_, kStoreB);
    // The field: the joined case numbered first, so that it is listed first.
    const int joinedNom = field_.caseNumber(year());
    const qint64 joined = newCase(field_, a, joinedNom, 1);
    const int holderNom = field_.caseNumber(year());
    const qint64 holder = newCase(field_, a, holderNom, 2);
    resolution(field_, holder, holder);
    resolution(field_, joined, holder);
    const QList<qint64> covered = {
        field_.value(QStringLiteral("select UNI from ADMP_NAR where COD=:U and NUM_PP=1"), {{"U", holder}}).toLongLong(),
        field_.value(QStringLiteral("select UNI from ADMP_NAR where COD=:U and NUM_PP=2"), {{"U", holder}}).toLongLong()};
    field_.exec(QStringLiteral("update OB_ADMDELO set NARUH=:N, NOM_ZAPRET=1 where ID_RAION=:R and COD=:U"),
                with({{"N", keyListText({-1, covered[0], covered[1]})}, {"U", holder}}));
    // The office meanwhile: two cases of the other store, the second with its resolution.
    newCase(office_, b, office_.caseNumber(year()), 1);
    const qint64 officeHolder = newCase(office_, b, office_.caseNumber(year()), 2);
    resolution(office_, officeHolder, officeHolder);
    ASSERT_EQ(officeHolder, holder); // the same key, given by each database's generator

    const Carried c = carry();
    EXPECT_EQ(c.counters.protocolsAdded, 2) << c.report.toStdString();
    EXPECT_EQ(c.counters.protocolItemsAdded, 3);
    const qint64 holderThere = office_.caseOf(holderNom, a);
    const qint64 joinedThere = office_.caseOf(joinedNom, a);
    ASSERT_NE(holderThere, 0);
    ASSERT_NE(joinedThere, 0);
    EXPECT_NE(holderThere, holder);
    EXPECT_EQ(office_.value(QStringLiteral("select NUM_UNI from OB_ADMPR where UNI=:U"), {{"U", holderThere}}).toLongLong(),
              holderThere);
    EXPECT_EQ(office_.value(QStringLiteral("select NUM_UNI from OB_ADMPR where UNI=:U"), {{"U", joinedThere}}).toLongLong(),
              holderThere);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and NUM_UNI=:U"),
                       {{"U", officeHolder}}),
              1);
    const QList<qint64> coveredThere = {
        office_.value(QStringLiteral("select UNI from ADMP_NAR where COD=:U and NUM_PP=1"), {{"U", holderThere}})
            .toLongLong(),
        office_.value(QStringLiteral("select UNI from ADMP_NAR where COD=:U and NUM_PP=2"), {{"U", holderThere}})
            .toLongLong()};
    EXPECT_EQ(office_.text(QStringLiteral("select NARUH from OB_ADMDELO where COD=:U"), {{"U", holderThere}}),
              keyListText({-1, coveredThere[0], coveredThere[1]}));
    EXPECT_EQ(listed(), QStringList{});
    // Carried, they name keys the copy does not hold, and are no change left behind.
    EXPECT_EQ(leftBehind().join(QStringLiteral("; ")).toStdString(), "");
}

// After their first carry the field numbers a case's resolution and joins
// another case and the office's own case into it: the merge names the
// carried case as the office has it, not the office's case that has the
// key the copy gave it.
TEST_F(PortableSameRecord, AResolutionNumberedInTheFieldAfterTheFirstCarryNamesTheCarriedCase)
{
    const QString a = numberOf(field_, kStoreA);
    const qint64 officeOwn =
        office_.value(QStringLiteral("select first 1 UNI from OB_ADMPR where ID_RAION=:R and COD_IDENT=:C order by UNI"),
                      with({{"C", a}}))
            .toLongLong();
    const int holderNom = field_.caseNumber(year());
    const qint64 holder = newCase(field_, a, holderNom, 1);
    const int joinedNom = field_.caseNumber(year());
    const qint64 joined = newCase(field_, a, joinedNom);
    // The office draws the keys the copy drew, before the copy's cases arrive.
    const qint64 officeCase = newCase(office_, numberOf(office_, kStoreB), office_.caseNumber(year()));
    ASSERT_EQ(officeCase, holder);
    const Carried first = carry();
    ASSERT_EQ(first.counters.protocolsAdded, 2) << first.report.toStdString();
    resolution(field_, holder, holder);
    resolution(field_, joined, holder);
    resolution(field_, officeOwn, holder);

    const Carried c = carry();
    EXPECT_EQ(c.counters.protocolsNotAdded, 0) << c.report.toStdString();
    const qint64 holderThere = office_.caseOf(holderNom, a);
    ASSERT_NE(holderThere, holder);
    for (const qint64 uni : {holderThere, office_.caseOf(joinedNom, a), officeOwn})
        EXPECT_EQ(office_.value(QStringLiteral("select NUM_UNI from OB_ADMPR where UNI=:U"), {{"U", uni}}).toLongLong(),
                  holderThere)
            << uni;
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and NUM_UNI=:U"),
                       {{"U", officeCase}}),
              0);
}

// An inspection the office had names, in the field, a prescription made in
// the field as the one it controls: the act carrying the inspection is
// refused while that prescription is not carried, and says which; carried
// together, the inspection names the prescription as the office has it. A
// case joined into a field case that is never carried is refused likewise.
TEST_F(PortableSameRecord, ARowNamedByKeyThatTheOfficeHasNotGotKeepsTheDocumentUntilItIsCarried)
{
    const QString a = numberOf(field_, kStoreA);
    const qint64 inspection =
        field_.value(QStringLiteral("select UNI from PROV_OB where ID_RAION=:R and COD_IDENT=:C and UNI_PREDP is not null"),
                     with({{"C", a}}))
            .toLongLong();
    const qint64 controlled = prescription(field_, a, QStringLiteral("ПОЛЕ-П"));
    field_.exec(QStringLiteral("update PROV_OB set UNI_PREDP=:P where ID_RAION=:R and UNI=:U"),
                with({{"P", controlled}, {"U", inspection}}));
    act(field_, a, QStringLiteral("ПОЛЕ-А"), 1, inspection);
    const qint64 holder = newCase(field_, a, field_.caseNumber(year()));
    const int joinedNom = field_.caseNumber(year());
    const qint64 joined = newCase(field_, a, joinedNom);
    resolution(field_, holder, holder);
    resolution(field_, joined, holder);
    // The office's own prescription under the key the field's got.
    ASSERT_EQ(prescription(office_, numberOf(office_, kStoreB), QStringLiteral("ОФИС-П-2")), controlled);

    const Carried refused = carry({QStringLiteral("ПОЛЕ-А"), QString::number(joinedNom)});
    const QString actRefused =
        QStringLiteral(" Акт № ПОЛЕ-А не перенесён: проверка от 15.01.%1, UNI_PREDP: документ «предписание № ПОЛЕ-П» "
                       "из мобильной базы ещё не перенесён в основную базу: отметьте для передачи и его;")
            .arg(year());
    const QString caseRefused = QStringLiteral(" Протокол № %1 не перенесён: протокол № %1, NUM_UNI: документ «протокол "
                                               "№ %2» из мобильной базы ещё не перенесён в основную базу: отметьте для "
                                               "передачи и его;")
                                    .arg(joinedNom)
                                    .arg(joinedNom - 1);
    EXPECT_TRUE(refused.report.contains(actRefused)) << refused.report.toStdString();
    EXPECT_TRUE(refused.report.contains(caseRefused)) << refused.report.toStdString();
    EXPECT_EQ(refused.report.size(), actRefused.size() + caseRefused.size()) << refused.report.toStdString();
    EXPECT_EQ(refused.counters.actsNotAdded, 1);
    EXPECT_EQ(acts(QStringLiteral("ПОЛЕ-А")), 0);
    EXPECT_EQ(office_.value(QStringLiteral("select UNI_PREDP from PROV_OB where UNI=:U"), {{"U", inspection}}).toLongLong(),
              office_.prescription(QStringLiteral("ОФИС-П-КОНТРОЛЬ")));

    const Carried c = carry({QStringLiteral("ПОЛЕ-А"), QStringLiteral("ПОЛЕ-П")});
    EXPECT_EQ(c.report, QString());
    EXPECT_EQ(c.counters.actsAdded, 1);
    EXPECT_EQ(c.counters.prescriptionsAdded, 1);
    const qint64 controlledThere =
        office_.value(QStringLiteral("select UNI from OB_PREDP where BLANC_NOM='ПОЛЕ-П'")).toLongLong();
    EXPECT_NE(controlledThere, controlled);
    EXPECT_EQ(office_.value(QStringLiteral("select UNI_PREDP from PROV_OB where UNI=:U"), {{"U", inspection}}).toLongLong(),
              controlledThere);
    EXPECT_TRUE(listed().contains(QStringLiteral("OB_ADMPR:") + QString::number(joinedNom)));
}

// The office renumbered a store while the copy was out: the field's
// documents of it go under the office's number. A store renumbered on both
// sides refuses the document in words that name both numbers as they are.
TEST_F(PortableSameRecord, AnObjectTheOfficeRenumberedTakesTheFieldsDocumentsUnderItsNumber)
{
    const QString a = numberOf(field_, kStoreA);
    const QString b = numberOf(field_, kStoreB);
    const QString officeB = office_.changeKind(b, 103);
    act(field_, b, QStringLiteral("ПОЛЕ-Б"), 2);
    prescription(field_, b, QStringLiteral("ПОЛЕ-ПБ"));
    const QString officeA = office_.changeKind(a, 103);
    const QString fieldA = field_.changeKind(a, 104);
    act(field_, fieldA, QStringLiteral("ПОЛЕ-А"), 1);

    const Carried c = carry({QStringLiteral("ПОЛЕ-Б"), QStringLiteral("ПОЛЕ-ПБ"), QStringLiteral("ПОЛЕ-А")});
    EXPECT_EQ(c.report, QStringLiteral(" Акт № ПОЛЕ-А не перенесён: идентификационный номер ЭКНД «Склад А» изменён в "
                                       "мобильной базе на ") +
                            fieldA + QStringLiteral(", а в основной базе на ") + officeA + QLatin1Char(';'));
    EXPECT_EQ(c.counters.actsAdded, 1);
    EXPECT_EQ(c.counters.prescriptionsAdded, 1);
    EXPECT_EQ(office_.text(QStringLiteral("select COD_IDENT from OB_ACT where BLANC_NOM='ПОЛЕ-Б'")), officeB);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from ACT_NAR where ID_RAION=:R and COD_IDENT=:C"), {{"C", officeB}}),
              2);
    EXPECT_EQ(office_.text(QStringLiteral("select COD_IDENT || ' ' || COD_IDENT_OBJCT from OB_PREDP where "
                                          "BLANC_NOM='ПОЛЕ-ПБ'")),
              officeB + QLatin1Char(' ') + officeB);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and COD_IDENT in (:B, :A)"),
                       {{"B", b}, {"A", fieldA}}),
              0);
    EXPECT_TRUE(listed().contains(QStringLiteral("OB_ACT:ПОЛЕ-А")));
    EXPECT_FALSE(listed().contains(QStringLiteral("OB_ACT:ПОЛЕ-Б")));
}

// A change of kind carried with a prescription or a protocol is counted as
// one carried with an act is.
TEST_F(PortableSameRecord, ARenumberingCarriedWithAPrescriptionOrAProtocolIsCounted)
{
    const QString b = numberOf(field_, kStoreB);
    const QString first = field_.changeKind(b, 102);
    prescription(field_, first, QStringLiteral("ПОЛЕ-П"));
    const Carried withPrescription = carry();
    EXPECT_EQ(withPrescription.report, QString());
    EXPECT_TRUE(withPrescription.summary.contains(QStringLiteral("Обновлено ЭКНД = 1;")))
        << withPrescription.summary.toStdString();
    EXPECT_EQ(numberOf(office_, kStoreB), first);

    const QString second = field_.changeKind(first, 103);
    const Carried quiet = carry(); // the prescription renumbered again
    EXPECT_EQ(numberOf(office_, kStoreB), second);
    newCase(field_, second, field_.caseNumber(year()), 1);
    const QString third = field_.changeKind(second, 104);
    const Carried withProtocol = carry();
    EXPECT_EQ(withProtocol.counters.protocolsAdded, 1) << withProtocol.report.toStdString();
    EXPECT_TRUE(withProtocol.summary.contains(QStringLiteral("Обновлено ЭКНД = 1;"))) << withProtocol.summary.toStdString();
    EXPECT_EQ(numberOf(office_, kStoreB), third);
}

// The office numbers its cases from the same value as the copy: a field case
// under the number of an office case of its store is refused in words that
// say what to do; one under the number of a case of another store is carried
// and named. Neither is renumbered.
TEST_F(PortableSameRecord, ACaseUnderANumberTheOfficeGaveMeanwhileIsRefusedOnItsObjectAndNamedOnAnother)
{
    const QString a = numberOf(office_, kStoreA);
    const QString b = numberOf(office_, kStoreB);
    const int first = office_.caseNumber(year());
    newCase(office_, a, first);
    const int second = office_.caseNumber(year());
    newCase(office_, a, second);
    ASSERT_EQ(field_.caseNumber(year()), first);
    newCase(field_, b, first, 1);
    ASSERT_EQ(field_.caseNumber(year()), second);
    newCase(field_, a, second, 1);

    const Carried c = carry();
    const QString named = QStringLiteral(" Протокол № %1 перенесён, но в основной базе за %2 год уже есть дело № %1 по "
                                         "другому ЭКНД («Склад А», %3): номера дел совпадают, при необходимости "
                                         "измените номер вручную;")
                              .arg(first)
                              .arg(year())
                              .arg(a);
    const QString refused = QStringLiteral(" Протокол № %1 не перенесен т.к. в основной базе уже присутствует протокол "
                                           "с таким номером по данному ЭКНД: измените номер дела в мобильной базе "
                                           "вручную и перенесите его снова;")
                                .arg(second);
    EXPECT_TRUE(c.report.contains(named)) << c.report.toStdString();
    EXPECT_TRUE(c.report.contains(refused)) << c.report.toStdString();
    EXPECT_EQ(c.report.size(), named.size() + refused.size()) << c.report.toStdString();
    EXPECT_EQ(c.counters.protocolsAdded, 1);
    EXPECT_EQ(c.counters.protocolsNotAdded, 1);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and NOM=:N and COD_IDENT=:C"),
                       {{"N", first}, {"C", b}}),
              1);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("OB_ADMPR:") + QString::number(second)});
}

// Every column of the carried tables as the schema makes them that the
// declaration does not classify, and every declared column the schema lacks.
QStringList undeclared(const QString& path)
{
    QStringList out;
    db::Database d(fileParams(path));
    d.connect();
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(d, t,
                        QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name=:T "
                                       "order by rdb$field_position"));
        for (const CarriedTable& c : carriedTables()) {
            q.setParam(QStringLiteral("T"), c.table);
            QStringList there;
            for (q.execute(); !q.eof(); q.next())
                there << q.value(0).toString().trimmed();
            q.close();
            for (const QString& column : there)
                if (!c.column(column))
                    out << c.table + QLatin1Char('.') + column;
            for (const CarriedColumn& column : c.columns)
                if (!there.contains(column.column))
                    out << c.table + QLatin1Char('.') + column.column + QStringLiteral(" (нет в схеме)");
        }
    });
    d.disconnect();
    return out;
}

// The declaration of the carried tables classifies every column of them; a
// column a carried table gains (one that names a key among them) fails here
// until it is declared.
TEST(PortableCarriedCatalogue, EveryColumnOfEveryCarriedTableIsDeclaredByWhatItHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.gdb"));
    testing_support::copyMainTemplate(false, path);
    EXPECT_EQ(undeclared(path), QStringList{});
    // What a key names, the build records and the transfer can resolve.
    for (const CarriedTable& t : carriedTables()) {
        // An item named otherwise than by key is named as the declaration of owners links it.
        if (t.role == CarriedRole::Item && t.link.isEmpty())
            EXPECT_NO_THROW(schema::declaredLink(t.table, t.document)) << t.table.toStdString();
        for (const CarriedColumn& c : t.columns)
            if (c.kind == ColumnKind::RowKey || c.kind == ColumnKind::KeyList || c.kind == ColumnKind::Link)
                EXPECT_NE(builtTable(c.target), nullptr) << (t.table + QLatin1Char('.') + c.column).toStdString();
    }
    // What the summary counts as going with a marked document is what the transfer writes.
    std::set<QString> written, counted;
    for (const CarriedTable& t : carriedTables())
        written.insert(t.table);
    for (const CarriedWith& c : carriedWithMarkedDocuments())
        counted.insert(c.table);
    EXPECT_EQ(counted, written);
    execOn(path, {QStringLiteral("alter table OB_ADMPR add UNI_RESOLUTION integer"),
                  QStringLiteral("alter table OBJCT add ID_STREET2 integer")});
    EXPECT_EQ(undeclared(path),
              (QStringList{QStringLiteral("OB_ADMPR.UNI_RESOLUTION"), QStringLiteral("OBJCT.ID_STREET2")}));
}

// An object's kind (so its number) changed in the field and carried with a
// document: the office got every record of the object under the new number,
// so no later summary names them as staying in the copy, and a refresh or a
// new build has nothing of them to ask about.
TEST_F(PortableSameRecord, RecordsCarriedWithAnObjectsNewNumberAreNotNamedAsStayingInTheCopy)
{
    const QString a = numberOf(field_, kStoreA);
    const qint64 inspected = field_.act(QStringLiteral("ОФИС-А-1"));
    const QString renumbered = field_.changeKind(a, 102);
    field_.exec(QStringLiteral("update ACT_NAR set MESTO_NAR='подвал' where ID_RAION=:R and ACT=:A and NUM_PP=3"),
                with({{"A", inspected}}));
    const Carried c = carry({QStringLiteral("ОФИС-А-1")});
    ASSERT_EQ(c.counters.actsNotAdded, 0) << c.report.toStdString();
    ASSERT_EQ(inOffice(QStringLiteral("select count(*) from PROV_OB where ID_RAION=:R and COD_IDENT=:C"),
                       {{"C", renumbered}}),
              2);
    for (int summary = 0; summary < 2; ++summary)
        EXPECT_EQ(leftBehind(), QStringList{}) << leftBehind().join(QStringLiteral("; ")).toStdString();
    // What the field writes of the object afterwards is its own again.
    field_.exec(QStringLiteral("update PROV_OB set NOM=17 where ID_RAION=:R and COD_IDENT=:C and UNI_PREDP is not null"),
                with({{"C", renumbered}}));
    const QStringList left = leftBehind();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.front().contains(QStringLiteral("результаты проверки № 17"))) << left.front().toStdString();
}

} // namespace
