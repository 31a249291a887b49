/*
 * Assembles a list of pairs, a cell name in column F and the SQL text that computes it, then runs
 * the texts one by one and collects the results by cell. The texts are glued from shared
 * fragments, so the spaces and the "and" at a fragment's edge are part of its contract. Row
 * numbers are computed from loop counters and must follow the layout of the form. The reporting
 * period stays in the texts as :P1 and :P2, and the departments as L; all three are supplied only
 * when a statement is run.
 */
#include "tests/reports/form3gpndecisions_reference.h"

#include "tests/reports/admforms_reference.h"

#include <utility>
#include <vector>

namespace reptest {

namespace {

using Statements = std::vector<std::pair<QString, QString>>;

QString f(int row) { return QStringLiteral("F") + QString::number(row); }

// The outer brackets let the result be joined with "and": codes 1 and 2 give "(A.COD_N=1 or
// A.COD_N=2)". An empty list would give "()", which is not valid SQL.
QString codeList(const QList<int>& codes)
{
    QStringList terms;
    for (int c : codes)
        terms << QStringLiteral("A.COD_N=") + QString::number(c);
    return QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

Statements statements()
{
    Statements s;
    auto add = [&](int row, const QString& sql) { s.emplace_back(f(row), sql); };
    // Ends in "and", so a condition has to follow directly.
    const QString fire = QStringLiteral(" from OB_ADMPR A where A.id_raion in L and A.TYP_NADZOR=1 and ");
    const QString posted = QStringLiteral("A.DAT_POST between :P1 and :P2 and ");
    // Without the brackets "and" would bind tighter than "or", and the last TIP_O values would
    // escape the other conditions.
    const QString own = QStringLiteral("(A.TIP_O=9 or A.TIP_O=13 or A.TIP_O=14 or A.TIP_O=16) and ");
    const QString groups[] = {QStringLiteral(" and A.LISO='Гражданское лицо'"),
                              QStringLiteral(" and (A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.')"),
                              QStringLiteral(" and A.LISO='Юридическое лицо'")};

    // Fines by article.
    const QList<int> codes = {1, 2, 3, 4, 5, 6, 44, 45, 19, 18, 51, 52, 53};
    // Differs from the list above in places 7 to 9 (75, 44, 45 instead of 44, 45, 19); a legal
    // entity's fine under 19 therefore reaches no cell here.
    const QList<int> legalCodes = {1, 2, 3, 4, 5, 6, 75, 44, 45, 18, 51, 52, 53};
    for (int g = 1; g <= 3; ++g)
        for (int k = 1; k <= 13; ++k) {
            // The decision must equal 'Штраф' exactly; a fine with further wording is left out
            // here, though the execution lines take it by prefix.
            const QString where = fire + posted + own + QStringLiteral("A.TIP_AD_PR='Штраф' and A.NOM1 is not null") +
                                  groups[g - 1] + QStringLiteral(" and A.COD_N=") +
                                  QString::number((g == 3 ? legalCodes : codes)[k - 1]);
            // Each group takes 28 rows, two per article: g=1, k=1 gives 195 and g=3, k=13 gives
            // 275, with the sum one row below.
            const int row = 28 * g + 2 * k + 165;
            add(row, QStringLiteral("select count(A.NOM1)") + where);
            add(row + 1, QStringLiteral("select sum(A.SUMMA)") + where);
        }
    // Warnings and terminations.
    for (int g = 1; g <= 3; ++g)
        add(277 + g, QStringLiteral("select count(A.NOM1)") + fire + posted + own +
                         QStringLiteral("(A.COD_N=1 or A.COD_N=18) and A.TIP_AD_PR='Предупреждение' and "
                                        "A.NOM1 is not null") +
                         groups[g - 1]);
    // Officials and entrepreneurs are separate here, unlike in the groups above. Each offender has
    // two rows and then skips one: 283, 284, 286, 287, up to 292, 293.
    const char* offenders[] = {"Гражданское лицо", "Должностное лицо", "Индивид. предпр.", "Юридическое лицо"};
    for (int o = 0; o < 4; ++o)
        for (int t = 0; t < 2; ++t)
            add(283 + 3 * o + t, QStringLiteral("select count(A.NOM)") + fire + posted + own +
                                     QStringLiteral("A.NOM1 is not null and A.LISO='") +
                                     QString::fromUtf8(offenders[o]) + QStringLiteral("' and A.TIP_AD_PR='") +
                                     (t == 0 ? QStringLiteral("Прекрашение по ст.2.9")
                                             : QStringLiteral("Прекрашение по ст.24.5")) +
                                     QLatin1Char('\''));
    add(294, QStringLiteral("select count(A.UNI) from OB_PRED A where A.id_raion in L and A.TYP_NADZOR=1 and "
                            "A.DAT_S between :P1 and :P2 and A.COD_P=1"));

    // Appeals.
    const QString appeals = QStringLiteral(
        "select count(G.UNI) from OB_ADMGALOB G, OB_ADMPR A where G.id_raion in L and A.ID_RAION=G.ID_RAION and "
        "G.COD=A.UNI and A.TYP_NADZOR=1 and G.DAT_RASSM between :P1 and :P2 and ");
    // A case with a null TIP_O fails these comparisons too, so its appeals are not counted in 296
    // to 298.
    const QString notCourt = QStringLiteral("A.TIP_O<>10 and A.TIP_O<>11 and A.TIP_O<>12 and ");
    add(295, appeals + QStringLiteral("G.WHO_GAL=5 and A.NOM1 is not null and A.TIP_O>=10 and A.TIP_O<=12"));
    add(296, appeals + notCourt + QStringLiteral("(G.VID_GALOB=1 or G.VID_GALOB=2)"));
    add(297, appeals + notCourt +
                 QStringLiteral("(G.VID_GALOB=3 or G.VID_GALOB=4) and (G.WHERE_GAL=1 or G.WHERE_GAL=2)"));
    // Tests only WHERE_GAL, so one appeal can count twice: VID_GALOB=2 with WHERE_GAL=3 goes into
    // both 296 and 298.
    add(298, appeals + notCourt + QStringLiteral("G.WHERE_GAL=3"));

    // Cancellations.
    add(301, QStringLiteral("select count(*)") + fire + posted + QStringLiteral("A.WHO_ISP like 'отм%'"));
    add(302, QStringLiteral("select sum(A.SUMMA)") + fire + posted + QStringLiteral("A.WHO_ISP like 'отм%'"));
    // With no % the whole text must match. Such a case is also within 'отм%' and so counts in 301
    // as well.
    add(300, QStringLiteral("select count(*)") + fire + posted + QStringLiteral("A.WHO_ISP like 'отмен.судом'"));
    add(299, QStringLiteral("select count(*)") + fire + posted + QStringLiteral("A.WHO_ISP like 'отмен.ГПН'"));

    // Execution.
    const QString paid = QStringLiteral(
        " and A.DAT_ISP is not null and ((A.OP_DAT_V6 is null and A.OP_DAT_V7 is null) or A.OP_DAT_V6 is not null "
        "or (A.OP_DAT_V7 is not null and A.DAT_PLAT_2 is not null and A.DAT_PLAT_3 is not null)) and "
        "(coalesce(A.SUM_PL_1,0)+coalesce(A.SUM_PL_2,0)+coalesce(A.SUM_PL_3,0))>=A.SUMMA");
    const QString fines = own + QStringLiteral("A.TIP_AD_PR like 'Штраф%' and A.NOM1 is not null and ");
    // Rows of the three blocks: resolved in the period and paid without compulsion, even if paid
    // after its end; sent for compulsory execution in the period, paid or not; paid in the period
    // after being sent. The last two can both take one case. Missing instalments count as 0, so
    // 2500+1500+1000 settles a fine of 5000.
    const QString blocks[] = {
        QStringLiteral("A.DAT_POST between :P1 and :P2") + paid + QStringLiteral(" and A.DAT_PRINUD is null"),
        QStringLiteral("A.DAT_PRINUD between :P1 and :P2 and A.DAT_PRINUD is not null and A.NUM_ISH_SSP is not null"),
        QStringLiteral("A.DAT_ISP between :P1 and :P2") + paid + QStringLiteral(" and A.DAT_PRINUD is not null"),
    };
    // Each block fills six rows, a count and a sum per group: the last starts at 322 and ends with
    // 326 and 327.
    const int firstRows[] = {305, 313, 322};
    for (int b = 0; b < 3; ++b)
        for (int g = 0; g < 3; ++g) {
            const QString where = fire + fines + blocks[b] + groups[g];
            add(firstRows[b] + 2 * g, QStringLiteral("select count(A.NOM1)") + where);
            add(firstRows[b] + 2 * g + 1, QStringLiteral("select sum(A.SUMMA)") + where);
        }
    // Leaves out the TIP_O condition, so decisions of other bodies count too.
    add(328, QStringLiteral("select count(*)") + fire +
                 QStringLiteral("A.DAT_ISP between :P1 and :P2 and A.DAT_ISP is not null and A.DAT_PRINUD is not null "
                                "and A.TIP_AD_PR not like 'Штраф%'"));

    // Public bodies and their officials.
    const QList<int> a204 = {1, 2, 3, 4, 5, 6, 44, 75, 45};
    const QList<int> a195 = {8, 46, 47, 48, 71, 76};
    // The first entry needs its outer brackets because it joins two lists with "or" and is
    // appended after "and".
    const QString lines[] = {QLatin1Char('(') + codeList(a204) + QStringLiteral(" or ") + codeList(a195) +
                                 QLatin1Char(')'),
                             codeList(a204), codeList(a204) + QStringLiteral(" and A.TIP_AD_PR='Предупреждение'"),
                             codeList(a195)};
    const struct {
        int row;
        const char* liso;
        // An official fined 1000 and 2000 counts as one person, while the sum takes both fines,
        // 3000. Rows with a null FIO_NAK are not counted.
        const char* counted;
    } blocksOfBodies[] = {{330, "Должностное лицо", "count(distinct A.FIO_NAK)"},
                          {351, "Юридическое лицо", "count(*)"}};
    for (const auto& b : blocksOfBodies) {
        // Runs on through the kinds, seven rows each: 330 to 350 for officials, 351 to 371 for
        // legal entities. Kind 9 of the latter starts at 351+14=365.
        int row = b.row;
        for (int kind : {7, 8, 9})
            for (int l = 0; l < 4; ++l) {
                // Joining on the lowest key alone keeps a case with several cards from being
                // counted and summed repeatedly. A case with no card in its own department drops
                // out.
                const QString where =
                    // The case's object card: one per object code (the lowest key).
                    QStringLiteral(" from OB_ADMPR A, OBJCT O where A.id_raion in L and O.ID_RAION=A.ID_RAION and "
                                   "O.OBJCT_COD=(select min(O9.OBJCT_COD) from OBJCT O9 where O9.ID_RAION=A.ID_RAION "
                                   "and O9.COD_IDENT=A.COD_IDENT) and A.TYP_NADZOR=1 and A.DAT_POST between :P1 and :P2 "
                                   "and O.VID_ORGANIZ1=") +
                    QString::number(kind) + QStringLiteral(" and A.LISO='") + QString::fromUtf8(b.liso) +
                    QStringLiteral("' and ") + lines[l];
                add(row++, QStringLiteral("select ") + QString::fromUtf8(b.counted) + where);
                // The warnings line has a count but no sum, so it advances the row by one only.
                if (l != 2)
                    add(row++, QStringLiteral("select sum(A.SUMMA)") + where);
            }
    }
    return s;
}

} // namespace

// Every statement runs in the caller's transaction with the same period. Results are stored by
// cell name, so the order of the list does not matter, but a second statement for a cell would
// replace the first.
reports::CellValues form3gpnDecisionsPerCell(db::Database& database, db::Transaction& transaction,
                                             const QList<int>& departments, const QDate& from, const QDate& to)
{
    reports::CellValues out;
    for (const auto& [cell, sql] : statements())
        out[cell] = perCellValue(database, transaction, sql, departments,
                                 {{QStringLiteral("P1"), from}, {QStringLiteral("P2"), to}});
    return out;
}

// Builds the whole list to measure it, so the figure follows any change to the statements; at
// present it comes to 159.
int form3gpnDecisionsPerCellStatements() { return int(statements().size()); }

} // namespace reptest
