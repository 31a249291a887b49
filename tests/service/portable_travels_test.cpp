// What belongs to a carried document travels with it. Over a copy the
// program built, the office and the field each drawing keys from its own
// database: a case brings its grounds (the office's ground the field took
// into it as well), its appeals and its representation; an act brings the
// measures of the prescription its inspection controlled, done in the field;
// any document brings its object's card.
#include "tests/service/portable_built_fixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;

namespace {

class PortableTravels : public PortableBuilt {
protected:
    qint64 ground(const Side& side, const QString& object, const QVariant& caseKey, const char* from) const
    {
        const qint64 cod = side.key("GEN_OB_POVOD_ID");
        side.exec(QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, COD_IDENT, TYP_NADZOR, "
                                 "FAM, DAT_REG, DAT_P, FIO_MES, COD_N) values (:R, :K, 7, 1, :U, :C, 1, "
                                 "'Шевченко О.И.', current_timestamp, current_date, :F, 1)"),
                  with({{"K", cod}, {"U", caseKey}, {"C", object}, {"F", QString::fromUtf8(from)}}));
        return cod;
    }
    qint64 appeal(const Side& side, qint64 caseKey, const char* substance) const
    {
        const qint64 uni = side.key("GEN_OB_ADMGALOB");
        side.exec(QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT, VID_GALOB, WHO_GAL, MEMO1) values "
                                 "(:R, :U, :C, current_date, 1, 1, :M)"),
                  with({{"U", uni}, {"C", caseKey}, {"M", QString::fromUtf8(substance)}}));
        return uni;
    }
};

// A case made in the field brings the ground made for it and the office's
// ground taken into it (decided and linked, no longer free for another case),
// its appeal and its representation; the office's case brings the appeal
// lodged in the field. Carried again after the appeal is heard, each is there
// once, as the field left it; the office's own rows under the same keys stay
// as they are.
TEST_F(PortableTravels, ACaseBringsItsGroundsAppealsAndRepresentation)
{
    const QString a = numberOf(field_, kStoreA);
    const QString b = numberOf(office_, kStoreB);
    const qint64 officeCase =
        office_.value(QStringLiteral("select first 1 UNI from OB_ADMPR where ID_RAION=:R and COD_IDENT=:C order by UNI"),
                      with({{"C", a}}))
            .toLongLong();
    const qint64 officeGround =
        field_.value(QStringLiteral("select COD from OB_POVOD where ID_RAION=:R and FIO_MES='Сидоров С.С.'"), with({}))
            .toLongLong();
    ASSERT_NE(officeGround, 0);
    // The field: a case initiated on the office's ground and on a ground of its own.
    const int nom = field_.caseNumber(year());
    const qint64 theCase = newCase(field_, a, nom);
    field_.exec(QStringLiteral("update OB_POVOD set RESHEN=1, UNI=:U where ID_RAION=:R and COD=:G"),
                with({{"U", theCase}, {"G", officeGround}}));
    const qint64 ownGround = ground(field_, a, theCase, "Шевченко О.И. (обнаружено)");
    const qint64 caseAppeal = appeal(field_, theCase, "не согласен с протоколом");
    appeal(field_, officeCase, "не согласен с постановлением");
    const qint64 representation = field_.key("GEN_OB_PRED_ID");
    field_.exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, DAT_S, TEXT, N_ADM, GOD, COD_IDENT, FAM, "
                               "TYP_NADZOR) values (:R, :U, 1, current_date, 'устранить причины', :N, :Y, :C, "
                               "'Шевченко О.И.', 1)"),
                with({{"U", representation}, {"N", nom}, {"Y", year()}, {"C", a}}));
    // The office meanwhile draws the same keys for rows of the other store,
    // and the case's key for one of its own.
    ASSERT_EQ(ground(office_, b, QVariant(), "Петров П.П."), ownGround);
    ASSERT_EQ(appeal(office_, officeCase, "жалоба в отделе"), caseAppeal);
    ASSERT_EQ(office_.key("GEN_OB_ADMPR_ID"), theCase);

    const Carried c = carry();
    EXPECT_EQ(c.counters.protocolsAdded, 1) << c.report.toStdString();
    EXPECT_EQ(c.counters.protocolsNotAdded, 0);
    const qint64 there = office_.caseOf(nom, a);
    ASSERT_NE(there, 0);
    ASSERT_NE(there, theCase);
    EXPECT_EQ(office_.text(QStringLiteral("select list(FIO_MES, '|') from (select FIO_MES from OB_POVOD where "
                                          "ID_RAION=:R and UNI=:U and RESHEN=1 order by FIO_MES)"),
                           with({{"U", there}})),
              QStringLiteral("Сидоров С.С.|Шевченко О.И. (обнаружено)"));
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_POVOD where FIO_MES='Сидоров С.С.'")), 1);
    EXPECT_EQ(office_.text(QStringLiteral("select FIO_MES || ' ' || coalesce(UNI, 0) from OB_POVOD where COD=:K"),
                           {{QStringLiteral("K"), ownGround}}),
              QStringLiteral("Петров П.П. 0"));
    EXPECT_EQ(office_.text(QStringLiteral("select MEMO1 from OB_ADMGALOB where ID_RAION=:R and COD=:U"),
                           with({{"U", there}})),
              QStringLiteral("не согласен с протоколом"));
    EXPECT_EQ(office_.text(QStringLiteral("select list(MEMO1, '|') from (select MEMO1 from OB_ADMGALOB where "
                                          "ID_RAION=:R and COD=:U order by MEMO1)"),
                           with({{"U", officeCase}})),
              QStringLiteral("жалоба в отделе|не согласен с постановлением"));
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_PRED where ID_RAION=:R and COD_P=1 and N_ADM=:N and "
                                      "COD_IDENT=:C and TEXT='устранить причины'"),
                       {{"N", nom}, {"C", a}}),
              1);
    EXPECT_EQ(listed(), QStringList{});
    // What was carried, the office's ground naming the case by the key it got there included, stays unnamed.
    EXPECT_EQ(leftBehind().join(QStringLiteral("; ")).toStdString(), "");

    // The appeal heard in the field, the representation answered.
    field_.exec(QStringLiteral("update OB_ADMGALOB set DAT_RASSM=:D, WHERE_GAL=1, COD_N=34 where ID_RAION=:R and UNI=:U"),
                with({{"D", QDate(year(), 4, 1)}, {"U", caseAppeal}}));
    field_.exec(QStringLiteral("update OB_PRED set DAT_OTVET=:D where ID_RAION=:R and UNI=:U"),
                with({{"D", QDate(year(), 4, 2)}, {"U", representation}}));
    const Carried again = carry();
    EXPECT_EQ(again.counters.protocolsAdded + again.counters.protocolsNotAdded, 0) << again.report.toStdString();
    EXPECT_EQ(office_.value(QStringLiteral("select DAT_RASSM from OB_ADMGALOB where ID_RAION=:R and COD=:U"),
                            with({{"U", there}}))
                  .toDate(),
              QDate(year(), 4, 1));
    EXPECT_EQ(office_.value(QStringLiteral("select DAT_OTVET from OB_PRED where ID_RAION=:R and COD_P=1 and N_ADM=:N and "
                                           "COD_IDENT=:C"),
                            with({{"N", nom}, {"C", a}}))
                  .toDate(),
              QDate(year(), 4, 2));
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_POVOD where ID_RAION=:R and UNI=:U"), {{"U", there}}), 2);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ADMGALOB where ID_RAION=:R and COD=:U"), {{"U", there}}), 1);
    EXPECT_EQ(leftBehind().join(QStringLiteral("; ")).toStdString(), "");
    // Taken back out of the case in the field, the office's ground is a change no transfer carries.
    field_.exec(QStringLiteral("update OB_POVOD set RESHEN=0, UNI=null where ID_RAION=:R and COD=:G"),
                with({{"G", officeGround}}));
    EXPECT_EQ(leftBehind().size(), 1);
}

// The field marks the control of the office's prescription (its measures
// done) and writes the act of the inspection that controls it: the act
// brings the prescription's row and its measures, and the prescription is
// no longer listed. Edited again, it is carried as the office's own
// prescription, not refused as a second one.
TEST_F(PortableTravels, AnActBringsTheControlledPrescriptionWithItsMeasures)
{
    const QString a = numberOf(field_, kStoreA);
    const qint64 controlled = field_.prescription(QStringLiteral("ОФИС-П-КОНТРОЛЬ"));
    const qint64 inspection =
        field_.value(QStringLiteral("select UNI from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"), with({{"P", controlled}}))
            .toLongLong();
    ASSERT_NE(inspection, 0);
    const qint64 act = field_.key("GEN_OB_ACT_ID");
    field_.exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, DAT) values "
                               "(:R, :U, :P, :C, 'ПОЛЕ-КОНТРОЛЬ', current_date)"),
                with({{"U", act}, {"P", inspection}, {"C", a}}));
    field_.exec(QStringLiteral("update OB_PREDP set DAT_K_P=:D, KOL_NV=0, PROZ=100 where ID_RAION=:R and UNI=:U"),
                with({{"D", QDate(year(), 5, 5)}, {"U", controlled}}));
    field_.exec(QStringLiteral("update AGS_WORK set DATE_VIP=:D where ID_RAION=:R and PREDP=:P"),
                with({{"D", QDate(year(), 5, 4)}, {"P", controlled}}));
    ASSERT_TRUE(listed().contains(QStringLiteral("OB_PREDP:ОФИС-П-КОНТРОЛЬ")));

    const Carried c = carry({QStringLiteral("ПОЛЕ-КОНТРОЛЬ")});
    EXPECT_EQ(c.report, QString());
    EXPECT_EQ(c.counters.actsAdded, 1);
    EXPECT_TRUE(c.summary.contains(QStringLiteral("Обновлено предписаний по которым проводилась проверка = 1;")))
        << c.summary.toStdString();
    EXPECT_EQ(office_.text(QStringLiteral("select PROZ || ' ' || KOL_NV from OB_PREDP where UNI=:U"),
                           {{QStringLiteral("U"), controlled}}),
              QStringLiteral("100 0"));
    EXPECT_EQ(office_.count(QStringLiteral("select count(*) from AGS_WORK where ID_RAION=:R and PREDP=:P and DATE_VIP=:D"),
                            with({{"P", controlled}, {"D", QDate(year(), 5, 4)}})),
              2);
    EXPECT_EQ(listed(), QStringList{});

    field_.exec(QStringLiteral("update OB_PREDP set OTCHISL='отчислено' where ID_RAION=:R and UNI=:U"),
                with({{"U", controlled}}));
    const Carried again = carry();
    EXPECT_EQ(again.report, QStringLiteral(" Предписание № ОФИС-П-КОНТРОЛЬ - документ основной базы обновлён по "
                                           "изменениям мобильной базы;"));
    EXPECT_EQ(office_.count(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM='ОФИС-П-КОНТРОЛЬ' and "
                                           "OTCHISL='отчислено'")),
              1);
}

// The card corrected in the field comes with a prescription and with a
// protocol of its object, as it comes with an act.
TEST_F(PortableTravels, APrescriptionOrAProtocolBringsItsObjectsCard)
{
    const QString b = numberOf(field_, kStoreB);
    auto correct = [&](const char* set) {
        field_.exec(QStringLiteral("update OBJCT set ") + QString::fromUtf8(set) +
                        QStringLiteral(" where ID_RAION=:R and COD_IDENT=:C"),
                    with({{"C", b}}));
    };
    auto card = [&](const char* column) {
        return office_.text(QStringLiteral("select ") + QString::fromLatin1(column) +
                                QStringLiteral(" from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                            with({{"C", b}}));
    };
    correct("TELEFON='33-33-33', RUKOV='Петров П.П.'");
    const qint64 prescription = field_.key("GEN_OB_PREDP_ID");
    field_.exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT) values "
                               "(:R, :U, :C, 'ПОЛЕ-П', current_date)"),
                with({{"U", prescription}, {"C", b}}));
    const Carried withPrescription = carry();
    EXPECT_EQ(withPrescription.counters.prescriptionsAdded, 1) << withPrescription.report.toStdString();
    EXPECT_TRUE(withPrescription.summary.contains(QStringLiteral("Обновлено ЭКНД = 1;")))
        << withPrescription.summary.toStdString();
    EXPECT_EQ(card("TELEFON"), QStringLiteral("33-33-33"));
    EXPECT_EQ(card("RUKOV"), QStringLiteral("Петров П.П."));

    correct("ETAG='5'");
    newCase(field_, b, field_.caseNumber(year()));
    const Carried withProtocol = carry();
    EXPECT_EQ(withProtocol.counters.protocolsAdded, 1) << withProtocol.report.toStdString();
    EXPECT_TRUE(withProtocol.summary.contains(QStringLiteral("Обновлено ЭКНД = 1;"))) << withProtocol.summary.toStdString();
    EXPECT_EQ(card("ETAG"), QStringLiteral("5"));
}

} // namespace
