/*
 * Computes the figures of two supervision summaries the slow way, one SQL statement per cell, so
 * the tests can compare them with the grouped statements. The department summary takes its
 * statements from a table of cell, SQL and result column; the inspection counts build theirs from
 * combinations of conditions. Both run each statement through the same helper, which binds the
 * named parameters and reads one value, and both return the values keyed by cell name. Nothing is
 * kept between calls.
 */
#include "tests/reports/summaries_reference.h"

#include "platform/db/statement.h"
#include "shell/routines.h"

#include <utility>
#include <vector>

namespace reptest {

namespace {

// Reads one column of the first row. A statement without rows gives a null QVariant, and so does a
// sum over no rows, while a count over no rows gives 0; the comparison with the grouped values
// relies on that difference.
QVariant first(db::Database& database, db::Transaction& transaction, const QString& sql, const QVariantMap& params,
               const QString& field)
{
    db::Statement st(database, transaction, sql);
    // Binding goes by the names the statement uses, so one map can serve statements that need
    // different parameters. A name missing from the map is bound as a null value without any
    // error.
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    st.execute();
    const QVariant v = st.eof() ? QVariant() : st.value(field);
    st.close();
    return v;
}

// (cell, statement, field read): the figures of one department, ":R" its code.
std::vector<std::tuple<QString, QString, QString>> departmentStatements()
{
    const QString period = QStringLiteral(" between :P1 and :P2");
    // P3 and P4 are a second pair of dates, after the reported period; the planned inspections of
    // F36 and F37 use them.
    const QString week = QStringLiteral(" between :P3 and :P4");
    const QString inspections = QStringLiteral("select count(A.UNI) AS %1 from PROV_OB A where A.id_raion=:R and "
                                               "A.TYP_NADZOR=1 and A.dat_f") + period;
    // A null COD_IDENT satisfies neither this condition nor the housing one, so such a record is
    // in neither half of a split figure.
    const QString notHousing = QStringLiteral(" and A.COD_IDENT not like '274%' and A.COD_IDENT not like '275%'");
    const QString housing = QStringLiteral(" and (A.COD_IDENT like '274%' or A.COD_IDENT like '275%')");
    const QString prescriptions = QStringLiteral("select count(A.UNI) AS %1, sum(A.kol_m) as KM from OB_PREDP A "
                                                 "where A.id_raion=:R and A.TYP_NADZOR=1 and A.dat") + period;
    // Here A is the prescription and B the inspection that refers to it. The join gives a row per
    // matching inspection, so a prescription with two of them in the period is counted twice and
    // its kol_m added twice.
    const QString controlled = QStringLiteral(" from OB_PREDP A  JOIN PROV_OB B ON A.id_raion=B.id_raion and "
                                              "A.cod_ident=B.cod_ident and B.uni_predp=A.uni where A.id_raion=:R and "
                                              "A.TYP_NADZOR=1 and B.dat_f") + period + QStringLiteral(" and B.TIP_P=2");
    const QString cases = QStringLiteral("select count(A.UNI) AS %1 from OB_ADMPR A where A.id_raion=:R and "
                                         "A.TYP_NADZOR=1 and A.DAT_V") + period;
    const QString own = QStringLiteral(" and A.TIP_O in (9,10,11,12,16)");
    // DISTINCT makes several rows with the same nom1 count once.
    const QString resolutions = QStringLiteral("select count(DISTINCT A.nom1) AS %1 from OB_ADMPR A where "
                                               "A.id_raion=:R and A.TYP_NADZOR=1 and A.dat_post") + period +
                                QStringLiteral(" and A.TIP_O in (9,13,14,16) and A.NOM1 is not null");
    const QString court = QStringLiteral("select count(nom) AS %1 from OB_ADMPR A where A.id_raion=:R and "
                                         "A.TYP_NADZOR=1 and A.dat_v") + period;
    // The text ends in "and ", so a date column and the period must follow directly: F33 uses
    // dat_reg, F34 dat_post.
    const QString heard = QStringLiteral("select count(A.nom1) AS %1 from OB_ADMPR A where A.id_raion=:R and "
                                         "A.TYP_NADZOR=1 and A.TIP_O in (10,11,12) and A.NOM1 is not null and ");
    const QString planned = QStringLiteral("select count(A.UNI) AS %1 from PROV_OB A where A.id_raion=:R and "
                                           "A.TYP_NADZOR=1 and A.dat_p") + week +
                            QStringLiteral(" AND dat_beg is null AND dat_f is null");
    std::vector<std::tuple<QString, QString, QString>> s;
    // Puts the cell name in place of %1 as the column alias and reads that column unless another
    // field is given. F14 therefore has its count under F14 but reads KM. Statements without %1
    // are taken unchanged and must name their field.
    auto add = [&](const char* cell, const QString& sql, const char* field = nullptr) {
        const QString c = QString::fromLatin1(cell);
        s.emplace_back(c, sql.contains(QLatin1String("%1")) ? QString(sql).arg(c) : sql,
                       field ? QString::fromLatin1(field) : c);
    };
    add("F9", inspections + QStringLiteral(" and A.TIP_P=1"));
    add("F10", inspections + QStringLiteral(" and A.TIP_P=2"));
    add("F11", inspections + QStringLiteral(" and A.TIP_P not in (1,2,8)") + notHousing);
    add("F12", inspections + QStringLiteral(" and A.TIP_P not in (1,2,8)") + housing);
    add("F13", prescriptions + notHousing);
    add("F14", prescriptions + notHousing, "KM");
    add("F15", prescriptions + housing);
    add("F17", QStringLiteral("select count(A.UNI) AS %1") + controlled +
                   QStringLiteral(" and (A.KOL_NV=0 or A.KOL_NV is null)"));
    // The aliases are the reverse of those in the F17 and F18 join: A is the inspection, B the
    // prescription. TYP_NADZOR is thus tested on the inspection here.
    add("F16", QStringLiteral("select sum(B.kol_m) as KM from PROV_OB A JOIN OB_PREDP B on A.id_raion=B.id_raion "
                              "and A.cod_ident=B.cod_ident and A.uni_predp=B.uni where A.id_raion=:R and "
                              "A.TYP_NADZOR=1 and A.dat_f") + period + QStringLiteral(" and A.tip_p=2"),
        "KM");
    // Each sum skips nulls on its own: rows (5, 2) and (4, null) give 9-2=7, where a sum of row
    // differences would give 3. If every kol_nv is null, the result is null.
    add("F18", QStringLiteral("select sum(A.kol_m)-sum(A.kol_nv) as KMN") + controlled + notHousing, "KMN");
    add("F20", cases + own + QStringLiteral(" and A.LISO='Гражданское лицо'"));
    add("F21", cases + own + QStringLiteral(" and (A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.')"));
    add("F22", cases + own + QStringLiteral(" and A.LISO='Юридическое лицо'"));
    add("F23", cases + QStringLiteral(" and A.TIP_O in (13,14)"));
    add("F26", resolutions + QStringLiteral(" and A.TIP_AD_PR='Штраф'"));
    add("F25", resolutions + QStringLiteral(" and A.TIP_AD_PR='Предупреждение'"));
    add("F28", court + QStringLiteral(" and A.TIP_O in (10,11) and A.COD_N=8"));
    add("F30", court + QStringLiteral(" and A.TIP_O in (10,11) and A.COD_N=24"));
    add("F29", court + QStringLiteral(" and A.TIP_O in (10,11) and A.COD_N in (46,47,48)"));
    add("F31", court + QStringLiteral(" and A.TIP_O in (11,12) and A.COD_N=5"));
    add("F32", QStringLiteral("select count(A.nom_zapret) AS %1 from OB_ADMDELO A, OB_ADMPR B  where "
                              "A.ID_RAION=B.ID_RAION and A.COD=B.UNI and B.zap_dat_v") + period +
                   QStringLiteral(" and A.id_raion=:R and A.nom_zapret is not null and B.TYP_NADZOR=1"));
    add("F33", heard + QStringLiteral("A.dat_reg") + period + QStringLiteral(" and A.TIP_AD_PR='Приост.деятельности'"));
    add("F34", heard + QStringLiteral("A.dat_post") + period +
                   QStringLiteral(" and A.TIP_AD_PR in ('Прекрашение по ст.24.5','Прекрашение по ст.2.9',"
                                  "'Прекр.(преступление)')"));
    add("F35", QStringLiteral("select count(A.nom) AS %1 from OB_PRED A where A.id_raion=:R and A.TYP_NADZOR=1 and "
                              "A.dat_s") + period + QStringLiteral(" AND A.NOM is not null AND A.N_ADM is not null"));
    add("F36", planned + QStringLiteral(" and A.TIP_P=1"));
    add("F37", planned + QStringLiteral(" and A.TIP_P=2") + notHousing);
    return s;
}

} // namespace

reports::CellValues inspectionCountsPerCell(db::Database& database, db::Transaction& transaction,
                                            const QList<int>& departments, const QDate& from, const QDate& to)
{
    QVariantMap params{{QStringLiteral("P1"), from}, {QStringLiteral("P2"), to}};
    // The text is put straight after "in ", so it must bring its own brackets.
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    const QString planned = QStringLiteral("A.TIP_P=1");
    const QString unplanned = QStringLiteral("A.TIP_P in (2,3,4,24,33,34,35)");
    const QString small = QStringLiteral("B.VID_OB=2");
    const QString state = QStringLiteral("B.VID_OB<>2 and B.SOBSTV in (12,13,14)");
    const std::pair<QString, QString> pairs[] = {
        {planned, small}, {planned, state}, {unplanned, small}, {unplanned, state}};
    // The order follows the loops below, object pairs outside and supervision inside: planned and
    // small fills E10, then E12, and unplanned and state ends with E20, then E22. Four pairs by
    // two supervisions must stay equal to the eight names, or k runs past the array.
    const char* const cells[] = {"E10", "E12", "E13", "E15", "E17", "E19", "E20", "E22"};
    reports::CellValues out;
    int k = 0;
    for (const auto& [kind, object] : pairs) {
        // These conditions test B, so an inspection that the LEFT JOIN leaves without a card has
        // nulls there and drops out of every cell.
        const QString condition = QStringLiteral(" where ") + kind + QStringLiteral(" and ") + object +
                                  QStringLiteral(" and A.DAT_F between :P1 and :P2 and A.id_raion in ") + list;
        for (const QString& supervision : {QStringLiteral("A.typ_nadzor=1"), QStringLiteral("A.typ_nadzor in (2,3)")})
            out[QString::fromLatin1(cells[k++])] =
                first(database, transaction,
                      // The inspection's object card: one per object code (the lowest key).
                      QStringLiteral("select count(*) AS CC from PROV_OB A LEFT JOIN OBJCT B ON A.ID_RAIOn=B.ID_RAIOn "
                                     "and B.OBJCT_COD=(select min(B9.OBJCT_COD) from OBJCT B9 where "
                                     "B9.ID_RAION=A.ID_RAION and B9.cod_ident=A.cod_ident)") +
                          condition + QStringLiteral(" and ") + supervision,
                      params, QStringLiteral("CC"));
    }
    return out;
}

reports::CellValues departmentSummaryPerCell(db::Database& database, db::Transaction& transaction, int department,
                                             const QDate& from, const QDate& to)
{
    // P3 to P4 are the seven days after the period: for a period ending 14.05.2014 they run from
    // 15.05 to 21.05.
    const QVariantMap params{{QStringLiteral("R"), department},
                             {QStringLiteral("P1"), from},
                             {QStringLiteral("P2"), to},
                             {QStringLiteral("P3"), to.addDays(1)},
                             {QStringLiteral("P4"), to.addDays(7)}};
    reports::CellValues out;
    // The order of the table does not matter, but a cell listed twice would keep just its later
    // value.
    for (const auto& [cell, sql, field] : departmentStatements())
        out[cell] = first(database, transaction, sql, params, field);
    return out;
}

// Builds the table without running a query. The test expects as many grouped positions, so a cell
// added on one side needs its counterpart on the other.
int departmentSummaryPerCellStatements() { return int(departmentStatements().size()); }

} // namespace reptest
