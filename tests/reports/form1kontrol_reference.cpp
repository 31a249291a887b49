/*
 * Builds a list of SQL statements, one for each cell of sheets 2 to 4 that is counted from the
 * database, and runs them through runPerCell for a department list and a period. Many texts are
 * put together from shared fragments, so the point where a fragment is extended decides which
 * filters a cell carries. The period enters as :P1 and :P2. The number of statements is taken from
 * the same list, so it follows when a cell is added.
 */
#include "tests/reports/form1kontrol_reference.h"

#include "reports/form1kontrol.h"
#include "tests/reports/form1gpn_reference.h"

#include <utility>
#include <vector>

namespace reptest {

namespace {

// (key, statement) with "L" for the department list.
std::vector<std::pair<QString, QString>> statements()
{
    std::vector<std::pair<QString, QString>> s;
    // Keys come from kontrol::key, which the comparison also uses to look a cell up, so a cell is
    // matched by sheet and address and not by its place in the list.
    auto add = [&](int sheet, const QString& cell, const QString& sql) {
        s.emplace_back(reports::kontrol::key(sheet, cell), sql);
    };
    // Starts with a space so that it can follow a column name directly. SQL's between takes in
    // both ends, and a null date fails it.
    const QString period = QStringLiteral(" between :P1 and :P2");

    // Sheet 2: finished inspections by kind.
    const QString finished = QStringLiteral("select count(A.UNI) from PROV_OB A where A.id_raion in L and "
                                            "A.DAT_F is not null and A.DAT_F") + period + QStringLiteral(" and ");
    // The rows overlap: an inspection of type 35 counts in F24, F27 and F29. F38 has to name null
    // itself, because a comparison with null is not true in SQL; with that test F37 and F38 add up
    // to F24.
    const std::pair<const char*, const char*> kinds[] = {
        {"F24", "A.TIP_P<>8"},
        {"F26", "A.TIP_P=2"},
        {"F27", "A.TIP_P in (3,35)"},
        {"F29", "A.TIP_P=35"},
        {"F32", "A.TIP_P=24"},
        {"F33", "A.TIP_P=4"},
        {"F34", "A.TIP_P in (33,34)"},
        {"F35", "A.TIP_P<>8 and A.NTO='Y'"},
        {"F36", "A.TIP_P<>1 and A.TIP_P<>8 and A.NTO='Y'"},
        {"F37", "A.TIP_P<>8 and A.DOCUMENTAR='Y'"},
        {"F38", "A.TIP_P<>8 and (A.DOCUMENTAR is null or A.DOCUMENTAR='' or A.DOCUMENTAR<>'Y')"},
    };
    for (const auto& [cell, condition] : kinds)
        add(2, QString::fromLatin1(cell), finished + QString::fromLatin1(condition));

    // Sheet 3: inspections with violations, each inspection and object once.
    const QString withActs = QStringLiteral(
        " from PROV_OB A join OB_ACT B on B.ID_RAION=A.ID_RAION and B.UNI_PROVERKA=A.UNI where A.id_raion in L and "
        "A.DAT_F is not null and A.DAT_F") + period + QStringLiteral(" and A.TIP_P<>8 and B.KOL_M<>0");
    // An inspection with two acts and two covered objects gives four joined rows; distinct over
    // the key of OB_PROV_TO_OBJCT brings them back to two.
    add(3, QStringLiteral("F25"),
        QStringLiteral("select count(*) from (select distinct C.ID_RAION, C.UNI from PROV_OB A "
                       "join OB_ACT B on B.ID_RAION=A.ID_RAION and B.UNI_PROVERKA=A.UNI "
                       "join OB_PROV_TO_OBJCT C on C.ID_RAION=A.ID_RAION and C.UNI_PROVERKA=A.UNI "
                       "where A.id_raion in L and A.DAT_F is not null and A.DAT_F") +
            period + QStringLiteral(" and A.TIP_P<>8 and B.KOL_M<>0) X"));
    const std::pair<const char*, const char*> columns[] = {{"G", "A.TIP_P=1"}, {"H", "A.TIP_P<>1"}};
    for (const auto& [column, kind] : columns) {
        const QString c = QString::fromLatin1(column);
        const QString k = QString::fromLatin1(kind);
        add(3, c + QStringLiteral("28"),
            QStringLiteral("select count(*) from (select distinct A.ID_RAION, A.UNI") + withActs +
                QStringLiteral(" and ") + k + QStringLiteral(") X"));
        // No date is set here, because the rows below date a case in two ways: by the end of its
        // inspection or by its own DAT_V. The inner join drops cases that have no inspection.
        const QString cases = QStringLiteral(
            " from PROV_OB A join OB_ADMPR B on B.ID_RAION=A.ID_RAION and B.UNI_PROVERKA=A.UNI where "
            "A.id_raion in L and A.TIP_P<>8 and ") + k;
        const QString done = cases + QStringLiteral(" and A.DAT_F is not null and A.DAT_F") + period;
        add(3, c + QStringLiteral("30"),
            QStringLiteral("select count(B.UNI)") + done +
                QStringLiteral(" and B.COD_N is not null and B.COD_N not in (46,47,48)"));
        add(3, c + QStringLiteral("32"), QStringLiteral("select count(B.UNI)") + done +
                                             QStringLiteral(" and B.COD_N in (46,47,48)"));
        // The inspection may have ended outside the period, or not at all, and its case still
        // counts.
        const QString opened = cases + QStringLiteral(" and B.DAT_V") + period;
        add(3, c + QStringLiteral("33"),
            QStringLiteral("select count(*) from (select distinct A.ID_RAION, A.UNI") + opened + QStringLiteral(") X"));
        const QString decided =
            opened + QStringLiteral(" and B.TIP_AD_PR is not null and B.TIP_AD_PR<>'Не рассмотренно'");
        add(3, c + QStringLiteral("34"),
            QStringLiteral("select count(*) from (select distinct A.ID_RAION, A.UNI") + decided + QStringLiteral(") X"));
        // The order matters: the last four entries are used again for the sums below. A fine with
        // any other LISO counts in row 43 but in none of rows 44 to 46.
        const std::pair<int, const char*> counts[] = {
            {38, "B.TIP_AD_PR='Арест до 15суток'"},
            {40, "B.TIP_AD_PR='Дисквалификация ДЛ'"},
            {41, "B.TIP_AD_PR='Приост.деятельности'"},
            {42, "B.TIP_AD_PR='Предупреждение'"},
            {43, "B.TIP_AD_PR='Штраф'"},
            {44, "B.TIP_AD_PR='Штраф' and B.LISO='Должностное лицо'"},
            {45, "B.TIP_AD_PR='Штраф' and B.LISO='Индивид. предпр.'"},
            {46, "B.TIP_AD_PR='Штраф' and B.LISO='Юридическое лицо'"},
        };
        for (const auto& [row, condition] : counts)
            add(3, c + QString::number(row),
                QStringLiteral("select count(*) from (select distinct B.ID_RAION, B.UNI") + decided +
                    QStringLiteral(" and ") + QString::fromUtf8(condition) + QStringLiteral(") X"));
        // Row 47 takes entry 4 and row 50 entry 7, so a sum has the condition of the count four
        // rows above it. With no matching case the sum is null, not 0.
        for (int row = 47; row <= 50; ++row)
            add(3, c + QString::number(row),
                QStringLiteral("select sum(B.SUMMA)") + decided + QStringLiteral(" and ") +
                    QString::fromUtf8(counts[row - 47 + 4].second));
        // Built apart from the fragments above, since a payment counts by its own date and the day
        // of the case plays no part. coalesce keeps one empty amount from making the whole row
        // null. The result is 0 when fines exist but nothing was paid in the period, and null when
        // there is no such fine.
        add(3, c + QStringLiteral("51"),
            QStringLiteral("select sum((case when B.DAT_PLAT_2") + period +
                QStringLiteral(" then coalesce(B.SUM_PL_2,0) else 0 end) + (case when B.DAT_PLAT_3") + period +
                QStringLiteral(" then coalesce(B.SUM_PL_3,0) else 0 end) + (case when B.DAT_ISP") + period +
                QStringLiteral(" then coalesce(B.SUM_PL_1,0) else 0 end)) from OB_ADMPR B join PROV_OB A on "
                               "A.ID_RAION=B.ID_RAION and A.UNI=B.UNI_PROVERKA where B.id_raion in L and "
                               "B.TIP_AD_PR='Штраф' and A.TIP_P<>8 and ") +
                k);
    }

    // Sheet 4: legal entities and planned, refused and agreed inspections.
    add(4, QStringLiteral("F24"),
        QStringLiteral("select count(*) from (select distinct O.ID_RAION, O.INN from OBJCT O where O.id_raion in L "
                       "and O.INN is not null and O.INN<>'') X"));
    // Department and INN are distinct as a pair, so one INN found in two departments counts twice.
    add(4, QStringLiteral("F25"),
        QStringLiteral("select count(*) from (select distinct O.ID_RAION, O.INN from OBJCT O "
                       "join OB_PROV_TO_OBJCT C on C.ID_RAION=O.ID_RAION and C.COD_IDENT=O.COD_IDENT "
                       "join PROV_OB A on A.ID_RAION=C.ID_RAION and A.UNI=C.UNI_PROVERKA "
                       "where A.id_raion in L and A.DAT_F is not null and A.DAT_F") +
            period + QStringLiteral(" and A.TIP_P<>8 and O.INN is not null and O.INN<>'') X"));
    const QString inspections = QStringLiteral("select count(A.UNI) from PROV_OB A where A.id_raion in L and ");
    add(4, QStringLiteral("F26"),
        inspections + QStringLiteral("A.DAT_P is not null and A.DAT_P") + period + QStringLiteral(" and A.TIP_P=1"));
    add(4, QStringLiteral("F27"),
        inspections + QStringLiteral("A.DAT_P is not null and A.DAT_P") + period +
            QStringLiteral(" and A.TIP_P=1 and A.MOTIVE_OTKAZ in (19,26,29,31)"));
    // An inspection that meets both date tests still counts once. The outer brackets keep the
    // department and type filters on both sides of the or.
    add(4, QStringLiteral("F28"),
        inspections + QStringLiteral("A.TIP_P<>8 and ((A.DATE_PROCURAT is not null and A.DATE_PROCURAT") + period +
            QStringLiteral(") or (A.DAT_OTKAZ is not null and A.DAT_OTKAZ") + period +
            QStringLiteral(" and A.MOTIVE_OTKAZ=20))"));
    add(4, QStringLiteral("F29"),
        inspections + QStringLiteral("A.DAT_OTKAZ is not null and A.DAT_OTKAZ") + period +
            QStringLiteral(" and A.MOTIVE_OTKAZ=20 and A.TIP_P<>8"));
    return s;
}

} // namespace

reports::CellValues form1kontrolPerCell(db::Database& database, db::Transaction& transaction,
                                        const QList<int>& departments, const QDate& from, const QDate& to)
{
    return runPerCell(database, transaction, statements(), departments, from, to);
}

int form1kontrolPerCellStatements() { return int(statements().size()); }

} // namespace reptest
