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

// The inspectors' own kinds of case: their cases, materials from the police,
// resolutions of other supervisory bodies and of prosecutors.
const QString kDecidedByInspectors = QStringLiteral("A.TIP_O in (9,13,14,16)");

// Offender groups: citizens; officials and entrepreneurs; legal entities.
const QString kOffenderGroup[] = {QStringLiteral("A.LISO=:GL"), QStringLiteral("A.LISO in (:DL,:IP)"),
                                  QStringLiteral("A.LISO=:UL")};

// Codes of the fines by article, k = 1..13, for groups 1 and 2 and for group 3.
const std::vector<int> kFineCodes = {1, 2, 3, 4, 5, 6, 44, 45, 19, 18, 51, 52, 53};
const std::vector<int> kLegalFineCodes = {1, 2, 3, 4, 5, 6, 75, 44, 45, 18, 51, 52, 53};

// The row of the count of group g (1..3), code number k (1..13); its sum is
// the row under it.
constexpr int fineRow(int g, int k) { return 28 * g + 2 * k + 165; }

// Article sets of the public bodies' lines.
const std::vector<int> kArticle204 = {1, 2, 3, 4, 5, 6, 44, 75, 45};
const std::vector<int> kArticle195 = {8, 46, 47, 48, 71, 76};

// Paid in full: executed, a deferral or an instalment completed, the payments
// (an empty one as 0) reaching the fine.
const QString kPaidInFull = QStringLiteral(
    "A.DAT_ISP is not null and ((A.OP_DAT_V6 is null and A.OP_DAT_V7 is null) or A.OP_DAT_V6 is not null or "
    "(A.OP_DAT_V7 is not null and A.DAT_PLAT_2 is not null and A.DAT_PLAT_3 is not null)) and "
    "coalesce(A.SUM_PL_1,0)+coalesce(A.SUM_PL_2,0)+coalesce(A.SUM_PL_3,0)>=A.SUMMA");

PositionSource resolutions()
{
    PositionSource s;
    s.name = QStringLiteral("Постановления инспекторов");
    s.from = QStringLiteral("OB_ADMPR A");
    s.where = QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and ") + inPeriod(QStringLiteral("A.DAT_POST"));
    const QString nom1 = QStringLiteral("A.NOM1");
    const QString decided = kDecidedByInspectors + QStringLiteral(" and A.NOM1 is not null and ");

    // Fines by article and offender: the count, its sum under it.
    for (int g = 1; g <= 3; ++g) {
        const std::vector<int>& codes = g == 3 ? kLegalFineCodes : kFineCodes;
        for (int k = 1; k <= 13; ++k) {
            const QString condition = decided + QStringLiteral("A.TIP_AD_PR=:F and ") + kOffenderGroup[g - 1] +
                                      QStringLiteral(" and A.COD_N=") + QString::number(codes[k - 1]);
            s.positions.push_back(countWhen(cellF(fineRow(g, k)), condition, nom1));
            s.positions.push_back(sumWhen(cellF(fineRow(g, k) + 1), condition));
        }
    }
    // Warnings under 20.4 ч.1 and 8.32 ч.1.
    for (int g = 1; g <= 3; ++g)
        s.positions.push_back(countWhen(cellF(277 + g),
                                        decided + QStringLiteral("A.COD_N in (1,18) and A.TIP_AD_PR=:W and ") +
                                            kOffenderGroup[g - 1],
                                        nom1));
    // Terminations by offender, under 2.9 and 24.5.
    const QString offenders[] = {QStringLiteral(":GL"), QStringLiteral(":DL"), QStringLiteral(":IP"),
                                 QStringLiteral(":UL")};
    int row = 283;
    for (const QString& offender : offenders) {
        for (const QString& termination : {QStringLiteral(":T29"), QStringLiteral(":T245")})
            s.positions.push_back(countWhen(cellF(row++),
                                            decided + QStringLiteral("A.LISO=") + offender +
                                                QStringLiteral(" and A.TIP_AD_PR=") + termination,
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
    s.from = QStringLiteral("OB_ADMPR A");
    s.where = QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and (") +
              inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" or ") +
              inPeriod(QStringLiteral("A.DAT_PRINUD")) + QStringLiteral(" or ") +
              inPeriod(QStringLiteral("A.DAT_ISP")) + QLatin1Char(')');
    const QString row = QStringLiteral("1");

    // Cancelled resolutions: every cancellation with its sum, by a court, by the department.
    const QString posted = inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" and ");
    const QString anyCancelled = posted + QStringLiteral("A.WHO_ISP like :CX");
    s.positions.push_back(countWhen(cellF(301), anyCancelled, row));
    s.positions.push_back(sumWhen(cellF(302), anyCancelled));
    s.positions.push_back(countWhen(cellF(300), posted + QStringLiteral("A.WHO_ISP like :CS"), row));
    s.positions.push_back(countWhen(cellF(299), posted + QStringLiteral("A.WHO_ISP like :CG"), row));

    // Execution of fines by offender group: paid without enforcement, sent
    // to the bailiffs, executed by the bailiffs.
    const QString fines = kDecidedByInspectors + QStringLiteral(" and A.TIP_AD_PR like :FX and A.NOM1 is not null and ");
    const QString blocks[] = {
        posted + kPaidInFull + QStringLiteral(" and A.DAT_PRINUD is null"),
        inPeriod(QStringLiteral("A.DAT_PRINUD")) + QStringLiteral(" and A.NUM_ISH_SSP is not null"),
        inPeriod(QStringLiteral("A.DAT_ISP")) + QStringLiteral(" and ") + kPaidInFull +
            QStringLiteral(" and A.DAT_PRINUD is not null"),
    };
    const int firstRows[] = {305, 313, 322};
    for (int b = 0; b < 3; ++b)
        for (int g = 0; g < 3; ++g) {
            const QString condition = fines + blocks[b] + QStringLiteral(" and ") + kOffenderGroup[g];
            const int r = firstRows[b] + 2 * g;
            s.positions.push_back(countWhen(cellF(r), condition, QStringLiteral("A.NOM1"), WriteRule::NonEmpty));
            s.positions.push_back(sumWhen(cellF(r + 1), condition));
        }
    // Other endings of compulsory execution, any kind of case.
    s.positions.push_back(countWhen(cellF(328),
                                    inPeriod(QStringLiteral("A.DAT_ISP")) +
                                        QStringLiteral(" and A.DAT_PRINUD is not null and A.TIP_AD_PR not like :FX"),
                                    row, WriteRule::NonEmpty));
    return s;
}

PositionSource publicBodies()
{
    PositionSource s;
    s.name = QStringLiteral("Органы власти и их должностные лица");
    // A case counts here only with its object.
    s.from = QStringLiteral("OB_ADMPR A join OBJCT O on O.ID_RAION=A.ID_RAION and O.COD_IDENT=A.COD_IDENT");
    s.where = QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and ") +
              inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" and O.VID_ORGANIZ1 in (7,8,9)");
    std::vector<int> both = kArticle204;
    both.insert(both.end(), kArticle195.begin(), kArticle195.end());
    struct Line {
        QString articles;
        bool summed;
    };
    const Line lines[] = {{codesIn(both), true},
                          {codesIn(kArticle204), true},
                          {codesIn(kArticle204) + QStringLiteral(" and A.TIP_AD_PR=:W"), false},
                          {codesIn(kArticle195), true}};
    struct Block {
        int firstRow;
        QString offender;
        QString counted; // officials once each, legal entities by case
    };
    const Block blocks[] = {{330, QStringLiteral("A.LISO=:DL"), QStringLiteral("distinct case when %1 then A.FIO_NAK end")},
                            {351, QStringLiteral("A.LISO=:UL"), QStringLiteral("case when %1 then 1 end")}};
    for (const Block& b : blocks) {
        int row = b.firstRow;
        for (int kind : {7, 8, 9})
            for (const Line& l : lines) {
                const QString condition = b.offender + QStringLiteral(" and O.VID_ORGANIZ1=") + QString::number(kind) +
                                          QStringLiteral(" and ") + l.articles;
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
