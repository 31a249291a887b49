/*
 * Rewrites fields of the inspections, objects and cases a department already has and links
 * inspections to objects, with whole-table SQL in one transaction. No random generator is
 * involved: values come from remainders of the row keys, shifted in many places by the seed. Two
 * maxima are read first, because they bound the keys that later statements compute. The update
 * that sets SUMMA has to run before the one that splits it into payments. Link rows get fixed key
 * offsets, so a second run would produce the same keys again.
 */
#include "tests/reports/generatedkontrol.h"

#include "platform/db/statement.h"
#include "tests/support/copiedcards.h"

#include <QVariantMap>

namespace reptest {

namespace {

QVariant first(db::Database& database, db::Transaction& t, const QString& sql, int raion)
{
    db::Statement st(database, t, sql);
    st.setParam(QStringLiteral("R"), raion);
    st.execute();
    // An aggregate such as max returns one row even when nothing matches, with null in it; toInt
    // at the callers turns that into 0.
    const QVariant v = st.eof() ? QVariant() : st.value(0);
    st.close();
    return v;
}

void run(db::Database& database, db::Transaction& t, const QString& sql, const QVariantMap& params)
{
    db::Statement st(database, t, sql);
    // Sets just the names the statement uses, so one map serves statements with different
    // parameters. A name absent from the map is passed on as an invalid QVariant.
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    st.execute();
}

} // namespace

void addKontrolRecords(db::Database& database, int raion, unsigned seed)
{
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        const int inspections =
            first(database, t, QStringLiteral("select max(UNI) from PROV_OB where ID_RAION=:R"), raion).toInt();
        // The largest code is used as if it were the number of objects, so codes should run from 1
        // with few gaps: a computed code that has no row gives no link in the joins below.
        const int objects =
            first(database, t,
                  QStringLiteral("select max(OBJCT_COD) from OBJCT where ID_RAION=:R and ") +
                      testing_support::ownCards(QStringLiteral("OBJCT")),
                  raion)
                .toInt();
        // Both numbers are divisors in the mod calls below, so zero would fail there. Returning
        // here leaves the department unchanged.
        if (inspections == 0 || objects == 0)
            return;
        // The remainder keeps the shift small, so seeds 5 and 1005 give the same data. Where a key
        // is computed with NI or NO, the statements add 1 after the mod, turning remainders 0 to
        // N-1 into keys 1 to N.
        const QVariantMap p = {{QStringLiteral("R"), raion},
                               {QStringLiteral("S"), int(seed % 1000)},
                               {QStringLiteral("NI"), inspections},
                               {QStringLiteral("NO"), objects}};

        // With S = 0, inspection 15 gets NTO 'Y' (105 divides by 5), 11 gets 'N' and 12 gets null.
        // MOTIVE_OTKAZ changes just for rows with TIP_P 1 and no DAT_F that pass the test by 3;
        // the rest keep their value.
        run(database, t,
            QStringLiteral(
                "update PROV_OB set NTO=iif(mod(UNI*7+cast(:S as integer),5)=0,'Y',iif(mod(UNI,11)=0,'N',null)), "
                "MOTIVE_OTKAZ=iif(TIP_P=1 and DAT_F is null and mod(UNI+cast(:S as integer),3)=0, "
                "decode(mod(UNI,6),0,19,1,26,2,29,3,31,4,20,21), MOTIVE_OTKAZ) where ID_RAION=:R"),
            p);

        // One covered object for nine inspections in ten, a second for every fourth.
        run(database, t,
            QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                           "select A.ID_RAION, 5000000+A.UNI, A.UNI, O.COD_IDENT from PROV_OB A join OBJCT O on "
                           "O.ID_RAION=A.ID_RAION and O.OBJCT_COD=mod(A.UNI*13+cast(:S as integer),cast(:NO as integer))+1 "
                           "where A.ID_RAION=:R and mod(A.UNI,10)<>0"),
            p);
        // Another multiplier mostly leads to another object: with S = 0 and NO = 100, inspection 4
        // got object 53 above and gets 17 here. The offsets 5000000 and 6000000 keep the two sets
        // of keys apart while UNI stays below a million.
        run(database, t,
            QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                           "select A.ID_RAION, 6000000+A.UNI, A.UNI, O.COD_IDENT from PROV_OB A join OBJCT O on "
                           "O.ID_RAION=A.ID_RAION and O.OBJCT_COD=mod(A.UNI*29+cast(:S as integer),cast(:NO as integer))+1 "
                           "where A.ID_RAION=:R and mod(A.UNI,4)=0"),
            p);

        // INNs repeat among the objects; now and then empty or missing.
        run(database, t,
            QStringLiteral("update OBJCT set INN=decode(mod(OBJCT_COD*7+cast(:S as integer),10),0,null,1,'',"
                           "lpad(cast(mod(OBJCT_COD*37+cast(:S as integer),1500) as varchar(10)),10,'0')) "
                           "where ID_RAION=:R"),
            p);

        // The cases: inspection, penalty, offender, sum and payments.
        run(database, t,
            QStringLiteral(
                "update OB_ADMPR set "
                "UNI_PROVERKA=iif(mod(UNI*31+cast(:S as integer),25)=0,null,"
                "mod(UNI*17+cast(:S as integer),cast(:NI as integer))+1), "
                "TIP_AD_PR=decode(mod(UNI*7+cast(:S as integer),13),0,'Не рассмотренно',1,'Предупреждение',"
                "2,'Арест до 15суток',3,'Дисквалификация ДЛ',4,'Приост.деятельности',5,null,6,'Штраф с конфискацией',"
                "'Штраф'), "
                "LISO=decode(mod(UNI*5+cast(:S as integer),9),0,'Должностное лицо',1,'Индивид. предпр.',"
                "2,'Юридическое лицо',3,'Гражданское лицо',4,null,5,'Должностное лицо',6,'Юридическое лицо',"
                "'Гражданское лицо'), "
                "SUMMA=iif(mod(UNI,13)=0,null,cast((mod(UNI*37,200)+1)*500.5 as numeric(15,2))) "
                "where ID_RAION=:R"),
            p);
        // A separate statement, because the right-hand sides of an update see the row as it was,
        // and SUMMA must already be the new one. For case 5 it is 186 * 500.5 = 93093.00, paid as
        // 46546.50, 23273.25 and 23273.25. An empty SUMMA leaves all three parts empty. DAT_ISP
        // falls from 30 days before DAT_V to 119 days after it.
        run(database, t,
            QStringLiteral(
                "update OB_ADMPR set "
                "SUM_PL_1=iif(mod(UNI,7)=0,null,cast(SUMMA/2 as numeric(15,2))), "
                "DAT_ISP=iif(mod(UNI,5)=0 or DAT_V is null,null,dateadd(mod(UNI*11,150)-30 day to DAT_V)), "
                "SUM_PL_2=iif(mod(UNI,3)=0,null,cast(SUMMA/4 as numeric(15,2))), "
                "DAT_PLAT_2=iif(mod(UNI,4)=0 or DAT_V is null,null,dateadd(mod(UNI*13,200) day to DAT_V)), "
                "SUM_PL_3=iif(mod(UNI,2)=0,null,cast(SUMMA/4 as numeric(15,2))), "
                "DAT_PLAT_3=iif(mod(UNI,6)=0 or DAT_V is null,null,dateadd(mod(UNI*19,240) day to DAT_V)) "
                "where ID_RAION=:R"),
            p);
    });
}

} // namespace reptest
