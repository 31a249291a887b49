/*
 * Enriches departments that generateDepartmentYear has already written, using set-based SQL
 * instead of random draws: each new value comes from a record's key and, mostly, the seed by
 * modular arithmetic. The statements form a chain, because later ones copy identities that earlier
 * ones have set, so they run in list order inside one transaction. generateRegion repeats the
 * pair, base records first and then the detail, for a run of consecutive codes.
 */
#include "tests/reports/generatedsummaries.h"

#include "platform/db/statement.h"

#include <QStringList>

namespace reptest {

// The volume must be the one the department was generated with: its object and prescription counts
// serve as moduli, so a larger count would point at keys that do not exist and zero would divide
// by zero. A second call for the same department would insert its OB_ADMDELO rows again.
void addSummaryDetail(db::Database& database, int raion, const YearVolume& v, int seed)
{
    // With seed 3 and 5000 objects, inspection 1 takes object (37+3) mod 5000 + 1 = 41, while
    // inspection 11 then becomes '27411' because 77+3 is divisible by 20. Prescriptions copy
    // identities only after that, and control inspections (TIP_P 2) copy theirs back from the
    // prescription they check, except keys divisible by 6. Case numbers in NOM1 repeat every 40
    // keys, so cases 1 and 41 share number 2.
    const QStringList updates = {
        // Objects: small business (VID_OB 2) or not or unknown; state, regional,
        // municipal, private or unknown ownership.
        QStringLiteral("update OBJCT set VID_OB=decode(mod(OBJCT_COD*31+cast(:S as integer), 7), 0, null, 1, 2, 2, 2, 1), "
                       "SOBSTV=decode(mod(OBJCT_COD*17+cast(:S as integer), 9), 0, 12, 1, 13, 2, 14, 3, null, 4, 12, 16) "
                       "where ID_RAION=:R"),
        // Inspections: an object of the department, a private house, an
        // identity without a card, or none; begun on their end date mostly.
        QStringLiteral("update PROV_OB A set COD_IDENT=(select O.COD_IDENT from OBJCT O where O.ID_RAION=A.ID_RAION "
                       "and O.OBJCT_COD=mod(A.UNI*37+cast(:S as integer), cast(:NO as integer))+1), DAT_BEG=iif(mod(A.UNI, 4)=0, null, A.DAT_F) "
                       "where A.ID_RAION=:R"),
        QStringLiteral("update PROV_OB A set COD_IDENT=decode(mod(A.UNI*7+cast(:S as integer), 20), 0, '274' || A.UNI, "
                       "1, '275' || A.UNI, 2, '999' || A.UNI, 3, null, A.COD_IDENT) where A.ID_RAION=:R"),
        // Prescriptions: the object of their inspection.
        QStringLiteral("update OB_PREDP P set COD_IDENT=(select A.COD_IDENT from PROV_OB A where "
                       "A.ID_RAION=P.ID_RAION and A.UNI=P.UNI_PROVERKA) where P.ID_RAION=:R"),
        // Control inspections check a prescription, mostly of their own object.
        QStringLiteral("update PROV_OB A set UNI_PREDP=mod(A.UNI*13+cast(:S as integer), cast(:NP as integer))+1 where A.ID_RAION=:R and "
                       "mod(A.UNI, 9)<>0"),
        QStringLiteral("update PROV_OB A set COD_IDENT=(select P.COD_IDENT from OB_PREDP P where "
                       "P.ID_RAION=A.ID_RAION and P.UNI=A.UNI_PREDP) where A.ID_RAION=:R and A.TIP_P=2 and "
                       "mod(A.UNI, 6)<>0"),
        // Cases: kinds, persons, articles, resolutions (numbers shared now and
        // then), hearing dates and prohibitions.
        QStringLiteral("update OB_ADMPR A set NOM=A.UNI, "
                       "TIP_O=decode(mod(A.UNI*7+cast(:S as integer), 10), 0, 9, 1, 10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 16, 7, 9, "
                       "8, 15, null), "
                       "LISO=decode(mod(A.UNI*3+cast(:S as integer), 5), 0, 'Гражданское лицо', 1, 'Должностное лицо', "
                       "2, 'Юридическое лицо', 3, 'Индивид. предпр.', null), "
                       "COD_N=decode(mod(A.UNI*11+cast(:S as integer), 8), 0, 5, 1, 8, 2, 24, A.COD_N), "
                       "DAT_POST=iif(mod(A.UNI, 3)=0, null, A.DAT_V + mod(A.UNI, 20)), "
                       "TIP_AD_PR=decode(mod(A.UNI*5+cast(:S as integer), 9), 0, 'Штраф', 1, 'Штраф', 2, 'Предупреждение', "
                       "3, 'Приост.деятельности', 4, 'Прекрашение по ст.24.5', 5, 'Прекрашение по ст.2.9', "
                       "6, 'Прекр.(преступление)', 7, 'В другом ДАП', null), "
                       "NOM1=iif(mod(A.UNI, 7)=0, null, mod(A.UNI, 40)+1), "
                       "DAT_REG=A.DAT_V + mod(A.UNI, 10), "
                       "ZAP_DAT_V=iif(mod(A.UNI, 4)=0, A.DAT_V, null) where A.ID_RAION=:R"),
        QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, NOM_ZAPRET, TYP_NADZOR) "
                       "select A.ID_RAION, A.UNI, A.UNI, iif(mod(A.UNI, 3)=0, A.UNI, null), A.TYP_NADZOR "
                       "from OB_ADMPR A where A.ID_RAION=:R"),
        // Representations: number and case, now and then missing.
        QStringLiteral("update OB_PRED set NOM=iif(mod(UNI, 5)=0, null, UNI), "
                       "N_ADM=iif(mod(UNI+cast(:S as integer), 3)=0, null, mod(UNI, 50)) where ID_RAION=:R"),
    };
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        for (const QString& sql : updates) {
            db::Statement st(database, t, sql);
            for (const QString& name : st.paramNames()) {
                // Each statement uses its own subset of these names; a new parameter needs a
                // branch here, or it gets no value.
                if (name == QLatin1String("R"))
                    st.setParam(name, raion);
                else if (name == QLatin1String("S"))
                    st.setParam(name, seed);
                else if (name == QLatin1String("NO"))
                    st.setParam(name, v.objects);
                else if (name == QLatin1String("NP"))
                    st.setParam(name, v.prescriptions);
            }
            st.execute();
        }
    });
}

// The seeds depend on the position k and not on the code, so another first code gives the same
// draws under other codes. A count of zero or less writes nothing and returns an empty list.
QList<int> generateRegion(db::Database& database, int first, int count, int year, double factor)
{
    QList<int> out;
    const YearVolume volume = scaledVolume(factor);
    for (int k = 0; k < count; ++k) {
        const int raion = first + k;
        generateDepartmentYear(database, raion, year, volume, unsigned(101 + k));
        // Must follow the base records, since nearly all of its statements update existing rows.
        addSummaryDetail(database, raion, volume, 7 * k + 3);
        out << raion;
    }
    return out;
}

} // namespace reptest
