#include "reports/form3gpn.h"

#include "platform/office/excel.h"
#include "platform/text/russian_text.h"
#include "reports/admbyinspector.h"
#include "reports/form1gpn.h"
#include "reports/paramcounts.h"
#include "shell/clock.h"

namespace reports::form3gpn {

namespace {

QString inPeriod(const QString& field) { return field + QStringLiteral(" between :P1 and :P2"); }

QString cellF(int row) { return QStringLiteral("F") + QString::number(row); }

// Article groups of COD_N.
const QString kArticle141 = QStringLiteral("A.COD_N in (14,15,20)");
// 19.20: its parts 1 to 3 under the codes 40-42 and under their former codes 13, 21, 22.
const QString kArticle1920 = QStringLiteral("A.COD_N in (40,41,42,13,21,22)");
const QString kArticle204p5 = QStringLiteral("A.COD_N=5");
const QString kArticle204p61 = QStringLiteral("A.COD_N=75");
// Every article not counted on lines of its own; 19.20 (40-42) has lines of
// its own as well, so that a decision under it is not counted twice.
const QString kOtherArticles =
    QStringLiteral("A.COD_N not in (1,2,3,4,5,6,44,45,14,15,20,13,21,22,75,40,41,42)");

const QString kNotLegal = QStringLiteral("A.LISO<>:UL");
const QString kLegal = QStringLiteral("A.LISO=:UL");

// Protocols by article: the codes of consecutive lines (0: code 77 or 78).
constexpr int kEither7778 = 0;
const int kProtocolCodes[] = {1, 2, 3, 4, 5, 6, 44, 45, 19, 14, 15, 20, 40, 61, 62, 63, 64, 65, 16, 17,
                              7, 68, 69, 70, 8, 46, 47, 48, 71, 9, 10, kEither7778, 50, 40, 41, 42, 23, 72, 24};
const int kLegalProtocolCodes[] = {1, 2, 3, 4, 5, 6, 75, 44, 45, 14, 15, 20, 40, 61, 62, 63, 64,
                                   65, 68, 69, 70, 8, 46, 47, 48, 71, 10, kEither7778, 40, 41, 42, 72, 24};
constexpr int kFirstProtocolRow = 25;
constexpr int kFirstLegalProtocolRow = 65;

QString articleCode(int code)
{
    return code == kEither7778 ? QStringLiteral("A.COD_N in (77,78)") : QStringLiteral("A.COD_N=") + QString::number(code);
}

// Decisions of the courts: a group of consecutive lines with one article
// group and offender; a decision parameter per line.
struct CourtLines {
    int firstRow;
    QString article;
    QString offender; // an offender code (O), empty for any offender
    std::vector<QString> decisions; // decision codes (D)
};

std::vector<CourtLines> courtLines()
{
    // The decision (D) and offender (O) codes of the cases' table in cases().
    const QString W = QStringLiteral("1"), F = QStringLiteral("2"), FC = QStringLiteral("3"), S = QStringLiteral("4"),
                  Q = QStringLiteral("5"), AR = QStringLiteral("6"), T29 = QStringLiteral("7"),
                  T245 = QStringLiteral("8");
    const QString GL = QStringLiteral("1"), DL = QStringLiteral("2"), IP = QStringLiteral("3"),
                  UL = QStringLiteral("4");
    return {
        {119, kArticle141, GL, {W, F, FC}},
        {123, kArticle141, DL, {W, F, FC}},
        {127, kArticle141, UL, {W, F, FC, S}},
        {132, kArticle141, IP, {W, F, FC, S}},
        {137, kArticle141, {}, {T29, T245}},
        {141, kArticle1920, GL, {W, F}},
        {144, kArticle1920, DL, {W, F, Q}},
        {148, kArticle1920, UL, {W, F, S}},
        {152, kArticle1920, IP, {W, F, S}},
        {156, kArticle1920, {}, {T29, T245}},
        {163, kArticle204p5, UL, {F, S}},
        {167, kArticle204p5, IP, {F, S}},
        {171, kArticle204p5, {}, {T29, T245}},
        {175, kArticle204p61, {}, {F}},
        {177, kArticle204p61, {}, {S}},
        {179, kArticle204p61, {}, {T29, T245}},
        {182, kOtherArticles, {}, {W, F, Q, AR}},
        {187, kOtherArticles, {}, {T29, T245}},
    };
}

PositionSource grounds()
{
    PositionSource s;
    s.name = QStringLiteral("Поводы");
    // A case opened on the ground is a case of the same department and UNI.
    s.from = QStringLiteral("OB_POVOD A left join OB_ADMPR B on B.ID_RAION=A.ID_RAION and B.UNI=A.UNI");
    // DAT_REG holds the moment of registration: the end day counts whole.
    s.where = QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and A.TYP_POVOD<>7 and "
                             "A.DAT_REG>=cast(:P1 as date) and A.DAT_REG<dateadd(1 day to cast(:P2 as date))");
    s.positions = {countWhen(cellF(20), QStringLiteral("A.RESHEN=1 and B.UNI is not null"), QStringLiteral("A.COD")),
                   countWhen(cellF(21), QStringLiteral("A.RESHEN=2"), QStringLiteral("A.COD")),
                   countWhen(cellF(22), QStringLiteral("A.RESHEN=3"), QStringLiteral("A.COD"))};
    return s;
}

// The cases of the ticked departments under fire supervision that `where`
// selects, with what the lines ask of them turned into small numbers once
// per case, so that the many conditional aggregates compare numbers rather
// than texts and dates:
//   PR: a protocol of the period (not a resolution received, 13 or 14);
//   V, PO, Z: DAT_V, the resolution's, the prohibition's date in the period;
//   L: 1 a legal entity, 0 another offender (none when LISO is empty);
//   O: 1 citizen, 2 official, 3 entrepreneur, 4 legal entity;
//   D: the decision, 1 to 8 in the order of the decision texts.
QString codedCases(const QString& protocolDate, const QString& where)
{
    return QStringLiteral("(select A.NOM, A.COD_N, A.TIP_O, A.SUMMA, iif(") + inPeriod(protocolDate) +
           QStringLiteral(" and A.TIP_O not in (13,14), 1, 0) as PR, iif(") + inPeriod(QStringLiteral("A.DAT_V")) +
           QStringLiteral(", 1, 0) as V, iif(") + inPeriod(QStringLiteral("A.DAT_POST")) +
           QStringLiteral(", 1, 0) as PO, iif(") + inPeriod(QStringLiteral("A.ZAP_DAT_V")) +
           QStringLiteral(", 1, 0) as Z, "
                          "case when A.LISO=:UL then 1 when A.LISO<>:UL then 0 end as L, "
                          "case when A.LISO=:GL then 1 when A.LISO=:DL then 2 when A.LISO=:IP then 3 "
                          "when A.LISO=:UL then 4 end as O, "
                          "case when A.TIP_AD_PR=:W then 1 when A.TIP_AD_PR=:F then 2 when A.TIP_AD_PR=:FC then 3 "
                          "when A.TIP_AD_PR=:S then 4 when A.TIP_AD_PR=:Q then 5 when A.TIP_AD_PR=:AR then 6 "
                          "when A.TIP_AD_PR=:T29 then 7 when A.TIP_AD_PR=:T245 then 8 end as D "
                          "from OB_ADMPR A where A.id_raion in {departments} and A.TYP_NADZOR=1 and ") +
           where + QStringLiteral(") A");
}

QString protocolDateOf(const FormPeriod& period)
{
    return period.today.year() < 2013 ? QStringLiteral("A.DAT_V") : QStringLiteral("A.DAT_PRTCL");
}

// Protocols by article and kind of offender.
PositionSource protocols(const FormPeriod& period)
{
    const QString protocolDate = protocolDateOf(period);
    const QString nom = QStringLiteral("A.NOM");
    PositionSource s;
    s.name = QStringLiteral("Протоколы");
    s.from = codedCases(protocolDate, inPeriod(protocolDate));
    s.where = QStringLiteral("A.PR=1");
    int r = kFirstProtocolRow;
    for (int code : kProtocolCodes)
        s.positions.push_back(countWhen(cellF(r++), articleCode(code) + QStringLiteral(" and A.L=0"), nom));
    r = kFirstLegalProtocolRow;
    for (int code : kLegalProtocolCodes)
        s.positions.push_back(countWhen(cellF(r++), articleCode(code) + QStringLiteral(" and A.L=1"), nom));
    return s;
}

// Resolutions received from other bodies, temporary prohibitions and the
// materials sent to the courts.
PositionSource received(const FormPeriod& period)
{
    const QString nom = QStringLiteral("A.NOM");
    PositionSource s;
    s.name = QStringLiteral("Материалы и запреты");
    s.from = codedCases(protocolDateOf(period), QLatin1Char('(') + inPeriod(QStringLiteral("A.DAT_V")) +
                                                    QStringLiteral(" or ") + inPeriod(QStringLiteral("A.ZAP_DAT_V")) +
                                                    QLatin1Char(')'));
    s.where = QStringLiteral("1=1");
    // Resolutions of other supervisory bodies (13) and of prosecutors (14).
    s.positions.push_back(countWhen(cellF(99), QStringLiteral("A.TIP_O=13 and A.V=1 and A.L=0"), nom));
    s.positions.push_back(countWhen(cellF(100), QStringLiteral("A.TIP_O=13 and A.V=1 and A.L=1"), nom));
    s.positions.push_back(countWhen(cellF(102), QStringLiteral("A.TIP_O=14 and A.V=1 and A.L=0"), nom));
    s.positions.push_back(countWhen(cellF(103), QStringLiteral("A.TIP_O=14 and A.V=1 and A.L=1"), nom));
    // Temporary prohibitions of activity.
    s.positions.push_back(countWhen(cellF(116), QStringLiteral("A.Z=1"), QStringLiteral("1")));
    // Materials sent to the courts.
    const QString sent = QStringLiteral(" and A.V=1 and A.TIP_O between 10 and 12");
    s.positions.push_back(countWhen(cellF(159), kArticle204p5 + sent + QStringLiteral(" and A.O=4"), nom));
    s.positions.push_back(countWhen(cellF(160), kArticle204p5 + sent + QStringLiteral(" and A.O=3"), nom));
    s.positions.push_back(countWhen(cellF(173), kArticle204p61 + sent, nom));
    return s;
}

// Decisions of the courts, and their fines under article 20.4 ч.6.1.
PositionSource courts(const FormPeriod& period)
{
    PositionSource s;
    s.name = QStringLiteral("Решения судов");
    s.from = codedCases(protocolDateOf(period),
                        inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" and A.TIP_O between 10 and 12"));
    s.where = QStringLiteral("1=1");
    const QString court = QStringLiteral(" and A.PO=1 and A.TIP_O between 10 and 12");
    for (const CourtLines& g : courtLines()) {
        int line = g.firstRow;
        for (const QString& decision : g.decisions) {
            QString condition = g.article + QStringLiteral(" and A.D=") + decision + court;
            if (!g.offender.isEmpty())
                condition += QStringLiteral(" and A.O=") + g.offender;
            s.positions.push_back(countWhen(cellF(line++), condition, QStringLiteral("1")));
        }
    }
    // In thousands, whatever the decision.
    s.positions.push_back({cellF(176),
                           QStringLiteral("sum(case when ") + kArticle204p61 + court +
                               QStringLiteral(" then A.SUMMA end)/1000"),
                           WriteRule::NonZero});
    return s;
}

PositionSource investigations()
{
    PositionSource s;
    s.name = QStringLiteral("Расследования и экспертизы");
    s.from = QStringLiteral("OB_ADMDELO D join OB_ADMPR A on A.ID_RAION=D.ID_RAION and A.UNI=D.COD");
    s.where = QStringLiteral("D.id_raion in {departments} and A.id_raion in {departments} and A.TYP_NADZOR=1 and (") +
              inPeriod(QStringLiteral("A.OP_DAT_V1")) + QStringLiteral(" or ") + inPeriod(QStringLiteral("A.OP_DAT_V5")) +
              QLatin1Char(')');
    const QString row = QStringLiteral("1");
    const QString v1 = inPeriod(QStringLiteral("A.OP_DAT_V1")) + QStringLiteral(" and ");
    const QString v5 = inPeriod(QStringLiteral("A.OP_DAT_V5")) + QStringLiteral(" and ");
    s.positions = {countWhen(cellF(105), v1 + kNotLegal, row), countWhen(cellF(106), v1 + kLegal, row),
                   countWhen(cellF(108), v5 + kNotLegal, row), countWhen(cellF(109), v5 + kLegal, row)};
    return s;
}

} // namespace

std::vector<PositionSource> firstHalf(const FormPeriod& period)
{
    return {grounds(), protocols(period), received(period), investigations(), courts(period)};
}

const std::vector<PositionTable>& positionTables()
{
    static const std::vector<PositionTable> tables = {
        {&firstHalf, {cellF(176)}, {}},
        {&secondHalf, {}, secondHalfMoney()},
    };
    return tables;
}

int gaugeSteps()
{
    static const int steps = [] {
        const FormPeriod any{QDate(2014, 1, 1), QDate(2014, 12, 31), QDate(2014, 12, 31)};
        int n = 1; // the title
        for (const PositionTable& t : positionTables())
            for (const PositionSource& s : t.sources(any))
                n += int(s.positions.size());
        return n;
    }();
    return steps;
}

QString moneyText(const QVariant& sum) { return admbyinspector::thousandsText(admbyinspector::decimalOf(sum)); }

QVariantMap parameters(const FormPeriod& period)
{
    return {{QStringLiteral("P1"), period.from},
            {QStringLiteral("P2"), period.to},
            {QStringLiteral("GL"), text::kCitizen},
            {QStringLiteral("DL"), text::kOfficial},
            {QStringLiteral("UL"), text::kLegal},
            {QStringLiteral("IP"), text::kEntrepreneur},
            {QStringLiteral("W"), text::kWarning},
            {QStringLiteral("F"), text::kFine},
            {QStringLiteral("FC"), text::kFineConfiscation},
            {QStringLiteral("S"), text::kSuspension},
            {QStringLiteral("Q"), text::kDisqualification},
            {QStringLiteral("AR"), text::kArrest},
            {QStringLiteral("T29"), text::kTermination29},
            {QStringLiteral("T245"), text::kTermination245},
            {QStringLiteral("FX"), text::kAnyFine},
            {QStringLiteral("CX"), text::kAnyCancelled},
            {QStringLiteral("CS"), text::kCancelledByCourt},
            {QStringLiteral("CG"), text::kCancelledByDepartment}};
}

CellValues count(const QList<int>& departments, const FormPeriod& period)
{
    CellValues all;
    const QVariantMap params = parameters(period);
    for (const PositionTable& t : positionTables()) {
        CellValues values = countWithParams(t.sources(period), departments, params);
        all.insert(values.begin(), values.end());
    }
    return all;
}

QString reportDate(const QDate& day)
{
    return QString::number(day.day()) + QLatin1Char(' ') + rutext::MonthNameRu(true, day) + QLatin1Char(' ') +
           QString::number(day.year()) + QStringLiteral("г.");
}

void ReportForm3Gpn(const ReportRequest& request, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode))
        return;
    const GaugeSteps steps(gaugeSteps());
    const QList<int> departments = reportDepartments();
    const FormPeriod period{request.from, request.to, appclock::today()};

    const DepartmentTitle title = readDepartmentTitle(departments);
    // Names and the head as form 1-GPN has them; the executor and the telephone even when empty.
    x.writeTitle(title, form1gpn::titleCells());
    x.setCellValue(kTitleSheet, QStringLiteral("B9"), form1gpn::quarterOf(request.to));
    x.setCellValue(kTitleSheet, QStringLiteral("D9"), QString::number(request.to.year()) + QStringLiteral(" год"));
    x.setCellValue(kTitleSheet, QStringLiteral("B15"), title.executor);
    x.setCellValue(kTitleSheet, QStringLiteral("B17"), title.phone);
    x.setCellValue(kTitleSheet, QStringLiteral("B19"), reportDate(period.today));
    advanceGauge(progress);

    office::SetCellFormula(kTableSheet, QStringLiteral("F19"), QStringLiteral("=SUM(F20:F22)"));
    const QVariantMap params = parameters(period);
    for (const PositionTable& t : positionTables()) {
        const std::vector<PositionSource> sources = t.sources(period);
        CellValues values = countWithParams(sources, departments, params);
        for (const QString& cell : t.money) {
            auto it = values.find(cell);
            if (it != values.end())
                it->second = moneyText(it->second);
        }
        writeStepped(x, progress, kTableSheet, sources, values, t.sums);
    }
    x.finish();
}

} // namespace reports::form3gpn
