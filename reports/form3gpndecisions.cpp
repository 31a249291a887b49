// Form 3-GPN, lines Б-173 to Б-353 (rows F191 to F371): what the inspectors
// decided and how it was carried out.
//
// Five grouped statements, in the order the lines are written: the
// inspectors' resolutions of the period (fines by article and offender,
// warnings, terminations), the representations, the appeals considered,
// the resolutions cancelled and executed (by the resolution's, the
// enforcement's or the execution's date), and the cases against public
// bodies and their officials joined to their object. Every line counts fire
// supervision of the ticked departments only. Totals and the lines filled
// by hand (F191-F194, F221, F222, F249, F250, F277, F281, F282, F285, F288,
// F291, F303, F304, F311, F312, F319-F321, F329) are never written.
#include "reports/form3gpn.h"
#include "reports/paramcounts.h"
#include "shell/objectcard.h"

#include <QStringList>

namespace reports::form3gpn {

namespace {

QString cellF(int row) { return QStringLiteral("F") + QString::number(row); }
QString inPeriod(const QString& field) { return field + QStringLiteral(" between :P1 and :P2"); }
QString codesIn(const std::vector<int>& codes)
{
    QStringList list;
    for (int c : codes)
        list << QString::number(c);
    return QStringLiteral("A.COD_N in (") + list.join(QLatin1Char(',')) + QLatin1Char(')');
}

Position sumWhen(const QString& cell, const QString& condition)
{
    return {cell, QStringLiteral("sum(case when ") + condition + QStringLiteral(" then A.SUMMA end)"),
            WriteRule::NonEmpty};
}

// Codes of the fines by article, k = 1..13, for groups 1 and 2 and for group 3.
const std::vector<int> kFineCodes = {1, 2, 3, 4, 5, 6, 44, 45, 19, 18, 51, 52, 53};
const std::vector<int> kLegalFineCodes = {1, 2, 3, 4, 5, 6, 75, 44, 45, 18, 51, 52, 53};

// The row of the count of group g (1..3), code number k (1..13); its sum is
// the row under it.
constexpr int fineRow(int g, int k) { return 28 * g + 2 * k + 165; }

// Article sets of the public bodies' lines.
const std::vector<int> kArticle204 = {1, 2, 3, 4, 5, 6, 44, 75, 45};
const std::vector<int> kArticle195 = {8, 46, 47, 48, 71, 76};

// The cases of the ticked departments under fire supervision that `where`
// selects, with what the lines ask of them turned into small numbers once
// per case, so that the many conditional aggregates over them compare
// numbers rather than texts:
//   O, the offender: 1 citizen, 2 official, 3 entrepreneur, 4 legal entity;
//   D, the decision: 1 "Штраф", 2 "Предупреждение", 3 termination under
//      ст.2.9, 4 under ст.24.5;
//   X: 1 for every kind of fine ("Штраф%"), 0 for any other decision;
//   R: 1 for a resolution of the inspectors: a case of kind 9, 13, 14 or 16
//      (their own cases, materials of the police, resolutions of other
//      supervisory bodies and of prosecutors) with a resolution number;
//   P: 1 for a fine paid in full: executed, with no deferral or instalment,
//      or with a deferral, or with an instalment whose second and third
//      payments are dated, and the payments (an empty one as 0) reaching it;
//   C, a cancellation: 2 by a court, 3 by the department, 1 otherwise.
QString codedCases(const QString& where)
{
    return QStringLiteral(
               "(select A.ID_RAION, A.NOM, A.NOM1, A.SUMMA, A.COD_N, A.COD_IDENT, A.FIO_NAK, A.DAT_POST, "
               "A.DAT_PRINUD, A.DAT_ISP, A.NUM_ISH_SSP, "
               "case when A.LISO=:GL then 1 when A.LISO=:DL then 2 when A.LISO=:IP then 3 when A.LISO=:UL then 4 "
               "end as O, "
               "case when A.TIP_AD_PR=:F then 1 when A.TIP_AD_PR=:W then 2 when A.TIP_AD_PR=:T29 then 3 "
               "when A.TIP_AD_PR=:T245 then 4 end as D, "
               "case when A.TIP_AD_PR like :FX then 1 when A.TIP_AD_PR not like :FX then 0 end as X, "
               "iif(A.TIP_O in (9,13,14,16) and A.NOM1 is not null, 1, 0) as R, "
               "iif(A.DAT_ISP is not null and ((A.OP_DAT_V6 is null and A.OP_DAT_V7 is null) or "
               "A.OP_DAT_V6 is not null or (A.OP_DAT_V7 is not null and A.DAT_PLAT_2 is not null and "
               "A.DAT_PLAT_3 is not null)) and "
               "coalesce(A.SUM_PL_1,0)+coalesce(A.SUM_PL_2,0)+coalesce(A.SUM_PL_3,0)>=A.SUMMA, 1, 0) as P, "
               "case when A.WHO_ISP like :CS then 2 when A.WHO_ISP like :CG then 3 when A.WHO_ISP like :CX then 1 "
               "end as C "
               "from OB_ADMPR A where A.id_raion in {departments} and A.TYP_NADZOR=1 and ") +
           where + QStringLiteral(") A");
}

// Offender groups: citizens; officials and entrepreneurs; legal entities.
const QString kOffenderGroup[] = {QStringLiteral("A.O=1"), QStringLiteral("A.O in (2,3)"), QStringLiteral("A.O=4")};

PositionSource resolutions()
{
    PositionSource s;
    s.name = QStringLiteral("Постановления инспекторов");
    s.from = codedCases(inPeriod(QStringLiteral("A.DAT_POST")));
    s.where = QStringLiteral("A.R=1");
    const QString nom1 = QStringLiteral("A.NOM1");

    // Fines by article and offender: the count, its sum under it.
    for (int g = 1; g <= 3; ++g) {
        const std::vector<int>& codes = g == 3 ? kLegalFineCodes : kFineCodes;
        for (int k = 1; k <= 13; ++k) {
            const QString condition = QStringLiteral("A.COD_N=") + QString::number(codes[k - 1]) +
                                      QStringLiteral(" and A.D=1 and ") + kOffenderGroup[g - 1];
            s.positions.push_back(countWhen(cellF(fineRow(g, k)), condition, nom1));
            s.positions.push_back(sumWhen(cellF(fineRow(g, k) + 1), condition));
        }
    }
    // Warnings under 20.4 ч.1 and 8.32 ч.1.
    for (int g = 1; g <= 3; ++g)
        s.positions.push_back(countWhen(cellF(277 + g),
                                        QStringLiteral("A.COD_N in (1,18) and A.D=2 and ") + kOffenderGroup[g - 1],
                                        nom1));
    // Terminations by offender (citizen, official, entrepreneur, legal
    // entity), under 2.9 and 24.5.
    int row = 283;
    for (int offender = 1; offender <= 4; ++offender) {
        for (int decision : {3, 4})
            s.positions.push_back(countWhen(cellF(row++),
                                            QStringLiteral("A.D=%1 and A.O=%2").arg(decision).arg(offender),
                                            QStringLiteral("A.NOM")));
        ++row;
    }
    return s;
}

PositionSource representations()
{
    PositionSource s;
    s.name = QStringLiteral("Представления");
    s.from = QStringLiteral("OB_PRED A");
    s.where = QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and ") + inPeriod(QStringLiteral("A.DAT_S"));
    s.positions = {countWhen(cellF(294), QStringLiteral("A.COD_P=1"), QStringLiteral("A.UNI"), WriteRule::NonEmpty)};
    return s;
}

PositionSource appeals()
{
    PositionSource s;
    s.name = QStringLiteral("Жалобы и протесты");
    s.from = QStringLiteral("OB_ADMGALOB G join OB_ADMPR A on A.ID_RAION=G.ID_RAION and A.UNI=G.COD");
    s.where = QStringLiteral("G.id_raion in {departments} and A.TYP_NADZOR=1 and ") +
              inPeriod(QStringLiteral("G.DAT_RASSM"));
    const QString uni = QStringLiteral("G.UNI");
    const QString notCourt = QStringLiteral("A.TIP_O not in (10,11,12) and ");
    s.positions = {
        countWhen(cellF(295), QStringLiteral("G.WHO_GAL=5 and A.NOM1 is not null and A.TIP_O in (10,11,12)"), uni),
        countWhen(cellF(296), notCourt + QStringLiteral("G.VID_GALOB in (1,2)"), uni),
        countWhen(cellF(297), notCourt + QStringLiteral("G.VID_GALOB in (3,4) and G.WHERE_GAL in (1,2)"), uni),
        countWhen(cellF(298), notCourt + QStringLiteral("G.WHERE_GAL=3"), uni),
    };
    return s;
}

PositionSource execution()
{
    PositionSource s;
    s.name = QStringLiteral("Отмена и исполнение");
    s.from = codedCases(QLatin1Char('(') + inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" or ") +
                        inPeriod(QStringLiteral("A.DAT_PRINUD")) + QStringLiteral(" or ") +
                        inPeriod(QStringLiteral("A.DAT_ISP")) + QLatin1Char(')'));
    s.where = QStringLiteral("1=1");
    const QString row = QStringLiteral("1");

    // Cancelled resolutions: every cancellation with its sum, by a court, by the department.
    const QString posted = QStringLiteral(" and ") + inPeriod(QStringLiteral("A.DAT_POST"));
    s.positions.push_back(countWhen(cellF(301), QStringLiteral("A.C is not null") + posted, row));
    s.positions.push_back(sumWhen(cellF(302), QStringLiteral("A.C is not null") + posted));
    s.positions.push_back(countWhen(cellF(300), QStringLiteral("A.C=2") + posted, row));
    s.positions.push_back(countWhen(cellF(299), QStringLiteral("A.C=3") + posted, row));

    // Execution of fines by offender group: paid without enforcement, sent
    // to the bailiffs, executed by the bailiffs.
    const QString blocks[] = {
        QStringLiteral("A.P=1 and A.DAT_PRINUD is null and ") + inPeriod(QStringLiteral("A.DAT_POST")),
        QStringLiteral("A.NUM_ISH_SSP is not null and ") + inPeriod(QStringLiteral("A.DAT_PRINUD")),
        QStringLiteral("A.P=1 and A.DAT_PRINUD is not null and ") + inPeriod(QStringLiteral("A.DAT_ISP")),
    };
    const int firstRows[] = {305, 313, 322};
    for (int b = 0; b < 3; ++b)
        for (int g = 0; g < 3; ++g) {
            const QString condition =
                QStringLiteral("A.X=1 and A.R=1 and ") + kOffenderGroup[g] + QStringLiteral(" and ") + blocks[b];
            const int r = firstRows[b] + 2 * g;
            s.positions.push_back(countWhen(cellF(r), condition, QStringLiteral("A.NOM1"), WriteRule::NonEmpty));
            s.positions.push_back(sumWhen(cellF(r + 1), condition));
        }
    // Other endings of compulsory execution, any kind of case.
    s.positions.push_back(countWhen(cellF(328),
                                    QStringLiteral("A.X=0 and A.DAT_PRINUD is not null and ") +
                                        inPeriod(QStringLiteral("A.DAT_ISP")),
                                    row, WriteRule::NonEmpty));
    return s;
}

PositionSource publicBodies()
{
    PositionSource s;
    s.name = QStringLiteral("Органы власти и их должностные лица");
    // A case counts here only with its object (the cases are read first and
    // their objects looked up by identity).
    s.from = codedCases(inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" and A.COD_IDENT is not null")) +
             oneObjectCardJoin(QStringLiteral("O"), QStringLiteral("A"));
    s.where = QStringLiteral("O.VID_ORGANIZ1 in (7,8,9)");
    std::vector<int> both = kArticle204;
    both.insert(both.end(), kArticle195.begin(), kArticle195.end());
    struct Line {
        QString articles;
        bool summed;
    };
    const Line lines[] = {{codesIn(both), true},
                          {codesIn(kArticle204), true},
                          {codesIn(kArticle204) + QStringLiteral(" and A.D=2"), false},
                          {codesIn(kArticle195), true}};
    struct Block {
        int firstRow;
        QString offender;
        QString counted; // officials once each, legal entities by case
    };
    const Block blocks[] = {{330, QStringLiteral("A.O=2"), QStringLiteral("distinct case when %1 then A.FIO_NAK end")},
                            {351, QStringLiteral("A.O=4"), QStringLiteral("case when %1 then 1 end")}};
    for (const Block& b : blocks) {
        int row = b.firstRow;
        for (int kind : {7, 8, 9})
            for (const Line& l : lines) {
                const QString condition = QStringLiteral("O.VID_ORGANIZ1=") + QString::number(kind) +
                                          QStringLiteral(" and ") + b.offender + QStringLiteral(" and ") + l.articles;
                s.positions.push_back({cellF(row++), QStringLiteral("count(") + b.counted.arg(condition) + QLatin1Char(')'),
                                       WriteRule::NonZero});
                if (l.summed)
                    s.positions.push_back(sumWhen(cellF(row++), condition));
            }
    }
    return s;
}

} // namespace

std::vector<PositionSource> secondHalf(const FormPeriod&)
{
    return {resolutions(), representations(), appeals(), execution(), publicBodies()};
}

QSet<QString> secondHalfMoney()
{
    QSet<QString> money;
    for (const PositionSource& s : secondHalf({}))
        for (const Position& p : s.positions)
            if (p.aggregate.startsWith(QLatin1String("sum(")))
                money.insert(p.cell);
    return money;
}

} // namespace reports::form3gpn
