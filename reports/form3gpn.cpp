#include "reports/form3gpn.h"

#include "platform/db/decimal.h"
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
const QString kArticle1920 = QStringLiteral("A.COD_N in (40,41,42)");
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
    QString offender; // a LISO parameter, empty for any offender
    std::vector<QString> decisions;
};

std::vector<CourtLines> courtLines()
{
    const QString W = QStringLiteral(":W"), F = QStringLiteral(":F"), FC = QStringLiteral(":FC"),
                  S = QStringLiteral(":S"), Q = QStringLiteral(":Q"), AR = QStringLiteral(":AR"),
                  T29 = QStringLiteral(":T29"), T245 = QStringLiteral(":T245");
    const QString GL = QStringLiteral(":GL"), DL = QStringLiteral(":DL"), UL = QStringLiteral(":UL"),
                  IP = QStringLiteral(":IP");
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

PositionSource cases(const FormPeriod& period)
{
    const QString protocolDate = period.today.year() < 2013 ? QStringLiteral("A.DAT_V") : QStringLiteral("A.DAT_PRTCL");
    const QString nom = QStringLiteral("A.NOM");
    const QString row = QStringLiteral("1");
    PositionSource s;
    s.name = QStringLiteral("Дела");
    s.from = QStringLiteral("OB_ADMPR A");
    s.where = QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and (") + inPeriod(protocolDate) +
              QStringLiteral(" or ") + inPeriod(QStringLiteral("A.DAT_V")) + QStringLiteral(" or ") +
              inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" or ") +
              inPeriod(QStringLiteral("A.ZAP_DAT_V")) + QLatin1Char(')');

    // Protocols by article and kind of offender.
    const QString protocols = inPeriod(protocolDate) + QStringLiteral(" and A.TIP_O not in (13,14) and ");
    int r = kFirstProtocolRow;
    for (int code : kProtocolCodes)
        s.positions.push_back(countWhen(cellF(r++), protocols + kNotLegal + QStringLiteral(" and ") + articleCode(code), nom));
    r = kFirstLegalProtocolRow;
    for (int code : kLegalProtocolCodes)
        s.positions.push_back(countWhen(cellF(r++), protocols + kLegal + QStringLiteral(" and ") + articleCode(code), nom));

    // Resolutions of other supervisory bodies (13) and of prosecutors (14).
    const QString received = inPeriod(QStringLiteral("A.DAT_V")) + QStringLiteral(" and A.TIP_O=");
    s.positions.push_back(countWhen(cellF(99), received + QStringLiteral("13 and ") + kNotLegal, nom));
    s.positions.push_back(countWhen(cellF(100), received + QStringLiteral("13 and ") + kLegal, nom));
    s.positions.push_back(countWhen(cellF(102), received + QStringLiteral("14 and ") + kNotLegal, nom));
    s.positions.push_back(countWhen(cellF(103), received + QStringLiteral("14 and ") + kLegal, nom));

    // Temporary prohibitions of activity.
    s.positions.push_back(countWhen(cellF(116), inPeriod(QStringLiteral("A.ZAP_DAT_V")), row));

    // Decisions of the courts.
    const QString court = inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" and A.TIP_O between 10 and 12 and ");
    for (const CourtLines& g : courtLines()) {
        int line = g.firstRow;
        for (const QString& decision : g.decisions) {
            QString condition = court + g.article + QStringLiteral(" and A.TIP_AD_PR=") + decision;
            if (!g.offender.isEmpty())
                condition += QStringLiteral(" and A.LISO=") + g.offender;
            s.positions.push_back(countWhen(cellF(line++), condition, row));
        }
    }

    // Materials sent to the courts.
    const QString sent = inPeriod(QStringLiteral("A.DAT_V")) + QStringLiteral(" and A.TIP_O between 10 and 12 and ");
    s.positions.push_back(countWhen(cellF(159), sent + kArticle204p5 + QStringLiteral(" and A.LISO=:UL"), nom));
    s.positions.push_back(countWhen(cellF(160), sent + kArticle204p5 + QStringLiteral(" and A.LISO=:IP"), nom));
    s.positions.push_back(countWhen(cellF(173), sent + kArticle204p61, nom));
    // Court fines under article 20.4 ч.6.1, in thousands, whatever the decision.
    s.positions.push_back({cellF(176),
                           QStringLiteral("sum(case when ") + court + kArticle204p61 +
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
    return {grounds(), cases(period), investigations()};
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

QString moneyText(const QVariant& sum)
{
    if (!sum.isValid() || sum.isNull())
        return {};
    if (sum.userType() == qMetaTypeId<db::Decimal>())
        return admbyinspector::thousandsText(sum.value<db::Decimal>());
    return admbyinspector::thousandsText(db::Decimal::parse(cellText(sum)));
}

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
