/*
 * Describes the cells of a report form as data and fills an Excel blank from it. build lists the
 * sources, each with its tables, its row condition and the cells computed from those rows; sources
 * keeps that list for the whole run. count hands it to countPositions with the departments and the
 * period, and ReportForm1Gpn passes the same list with the resulting values to the writer. A cell
 * is therefore changed in build, while the title sheet is filled separately.
 */
#include "reports/form1gpn.h"

#include "shell/clock.h"

namespace reports::form1gpn {

namespace {

// Fixed fragments of the form's conditions.
const QString kNotDocumentaryA = QStringLiteral("((A.DOCUMENTAR is null)or(A.DOCUMENTAR<>'Y'))");
// The null test is needed because NULL<>'Y' is unknown in SQL and would drop rows without a mark.
// The two variants differ only in the alias; use the one PROV_OB has in the source's from clause.
const QString kNotDocumentaryB = QStringLiteral("((B.DOCUMENTAR is null)or(B.DOCUMENTAR<>'Y'))");
// Type 8 counts neither here nor in the lines that ask for type 1. A null type fails both
// comparisons as well.
const QString kUnplannedB = QStringLiteral("B.TIP_P<>1 and B.TIP_P<>8");

// Both ends count and a null date never matches. The text has no brackets of its own, so a caller
// that joins several with "or" must add them.
QString inPeriod(const QString& field) { return field + QStringLiteral(" between :P1 and :P2"); }

// The list must not be empty: {46, 47} gives "(46,47)", but no codes would give "()", which is not
// valid in an SQL "in".
QString codes(const QList<int>& list)
{
    QStringList parts;
    for (int c : list)
        parts << QString::number(c);
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The case has no else, so rows that fail the condition yield null, which count skips. This lets
// many cells with different conditions share the rows of one source.
Position countIf(const char* cell, const QString& condition)
{
    return {QString::fromLatin1(cell), QStringLiteral("count(case when ") + condition + QStringLiteral(" then 1 end)"),
            WriteRule::NonEmpty};
}

// For cells that need a ready aggregate instead of a conditional count. The one for F54 turns
// KOL_M 10 and KOL_NV 3 into 7 * 100 / 10 = 70, and its nullif makes a zero sum null instead of a
// division by zero.
Position aggregate(const char* cell, const QString& expression)
{
    return {QString::fromLatin1(cell), expression, WriteRule::NonEmpty};
}

// The cells of lines whose counts follow the five violation groups.
std::vector<Position> byGroup(const char* const cells[5], const QString& prefix, const QString& field)
{
    std::vector<Position> out;
    for (int g = 1; g <= 5; ++g)
        out.push_back(countIf(cells[g - 1], prefix + field + QStringLiteral(" in ") + codes(violationGroup(g))));
    return out;
}

// Conditions common to all cells of a source stand in its row condition, and those that differ
// stand in the cells. Aliases belong to one source: A is PROV_OB in one entry and OB_PREDP in
// another, so an expression cannot be moved without checking them.
std::vector<PositionSource> build()
{
    std::vector<PositionSource> s;

    // Б-1: objects of supervision as the department settings give them.
    s.push_back({QStringLiteral("Объекты по параметрам ОНД"), QStringLiteral("OB_NEED_DATA A"),
                 QStringLiteral("A.id_raion in {departments}"),
                 {aggregate("F19", QStringLiteral("sum(A.OBJ_ALL)"))}});

    // Б-2: current objects under fire supervision.
    s.push_back({QStringLiteral("Объекты надзора"), QStringLiteral("OBJCT A"),
                 QStringLiteral("A.id_raion in {departments} and (A.COD_IDENT is not null) and "
                                "((A.ARJ is null)or(A.ARJ<>'Y')) and A.NADZOR_GPN='Y'"),
                 {aggregate("F20", QStringLiteral("count(A.COD_IDENT)"))}});

    // Inspections by their planned, finished and cancelled dates.
    {
        // Ends with " and ", so a further condition must always follow it.
        const QString done = inPeriod(QStringLiteral("A.DAT_F")) + QStringLiteral(" and ");
        auto onSite = [&](const QString& kind) { return done + kind + QStringLiteral(" and ") + kNotDocumentaryA; };
        // The row condition admits an inspection when any of its three dates lies in the period,
        // so each cell repeats the test of its own date. For a March period, one planned in March
        // and finished in April counts in F21 but not in F22. Cells may overlap: a finished
        // on-site inspection of type 3 with DATE_PROCURAT set counts in F33 and F46.
        s.push_back({QStringLiteral("Проверки"), QStringLiteral("PROV_OB A"),
                     QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and (") +
                         inPeriod(QStringLiteral("A.DAT_P")) + QStringLiteral(" or ") +
                         inPeriod(QStringLiteral("A.DAT_F")) + QStringLiteral(" or ") +
                         inPeriod(QStringLiteral("A.DAT_OTKAZ")) + QLatin1Char(')'),
                     {countIf("F21", inPeriod(QStringLiteral("A.DAT_P")) + QStringLiteral(" and A.TIP_P=1")),
                      countIf("F22", done + QStringLiteral("A.TIP_P=1")),
                      countIf("F32", onSite(QStringLiteral("A.TIP_P=2"))),
                      countIf("F33", onSite(QStringLiteral("A.TIP_P in (3,35)"))),
                      countIf("F34", onSite(QStringLiteral("A.TIP_P=33"))),
                      countIf("F35", onSite(QStringLiteral("A.TIP_P=34"))),
                      countIf("F36", onSite(QStringLiteral("A.TIP_P=24"))),
                      countIf("F37", onSite(QStringLiteral("A.TIP_P=4"))),
                      countIf("F46", onSite(QStringLiteral("A.TIP_P not in (2,4,24)")) +
                                         QStringLiteral(" and A.DATE_PROCURAT is not null")),
                      countIf("F47", inPeriod(QStringLiteral("A.DAT_OTKAZ")) +
                                         QStringLiteral(" and A.MOTIVE_OTKAZ=20 and ") + kNotDocumentaryA)}});
    }

    // Prescriptions issued in the period, by the kind of their inspection.
    // Every count needs the inspection, so the join is an inner one.
    s.push_back({QStringLiteral("Предписания"),
                 QStringLiteral("OB_PREDP A join PROV_OB B on A.id_raion=B.id_raion and A.uni_proverka=B.uni"),
                 QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and ") + inPeriod(QStringLiteral("A.DAT")),
                 {countIf("F23", QStringLiteral("B.TIP_P=1")), countIf("F24", QStringLiteral("B.TIP_P=1 and A.VID=23")),
                  countIf("F38", kUnplannedB + QStringLiteral(" and ") + kNotDocumentaryB)}});

    // Violations of the acts of on-site inspections, by group; each violation row once.
    {
        static const char* const planned[5] = {"F26", "F27", "F28", "F29", "F30"};
        static const char* const unplanned[5] = {"F40", "F41", "F42", "F43", "F44"};
        // Planned and unplanned lines read the same joined rows and differ only in the type test,
        // so both sets go into one source.
        std::vector<Position> p = byGroup(planned, QStringLiteral("B.TIP_P=1 and "), QStringLiteral("C.COD_MEROPR"));
        const std::vector<Position> u =
            byGroup(unplanned, kUnplannedB + QStringLiteral(" and "), QStringLiteral("C.COD_MEROPR"));
        p.insert(p.end(), u.begin(), u.end());
        // The joins match id_raion as well as uni, so equal uni values of different departments
        // are not mixed. The documentary test stands in the row condition because it applies to
        // all ten cells.
        s.push_back({QStringLiteral("Нарушения в актах"),
                     QStringLiteral("OB_ACT A join PROV_OB B on A.id_raion=B.id_raion and B.uni=A.uni_proverka "
                                    "join ACT_NAR C on A.id_raion=C.id_raion and A.uni=C.ACT"),
                     QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and ") +
                         inPeriod(QStringLiteral("A.DAT_VIP")) + QStringLiteral(" and ") + kNotDocumentaryB,
                     p});
    }

    // Б-27: protocols under parts 12 to 14 of article 19.5.
    s.push_back({QStringLiteral("Протоколы"), QStringLiteral("OB_ADMPR A"),
                 QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and ") +
                     inPeriod(QStringLiteral("A.DAT_PRTCL")),
                 {countIf("F45", QStringLiteral("A.COD_N in (46,47,48)"))}});

    // Prescription items carried out in the period, by group; each item once.
    {
        static const char* const cells[5] = {"F49", "F50", "F51", "F52", "F53"};
        // The period is tested on the item's DATE_VIP, not on the date of the prescription, so an
        // item of an older prescription counts when it was carried out in the period.
        s.push_back({QStringLiteral("Выполненные пункты предписаний"),
                     QStringLiteral("OB_PREDP A join AGS_WORK C on A.id_raion=C.id_raion and A.uni=C.predp"),
                     QStringLiteral("C.id_raion in {departments} and A.id_raion in {departments} and ") +
                         inPeriod(QStringLiteral("C.DATE_VIP")) + QStringLiteral(" and A.TYP_NADZOR=1"),
                     byGroup(cells, QString(), QStringLiteral("C.COD_MEROPR"))});
    }

    // Б-36: the share of items carried out among the prescriptions checked in
    // the period, in per cent as the database computes it; none when no item
    // was written (a zero sum leaves the blank's cell).
    s.push_back({QStringLiteral("Контроль предписаний"), QStringLiteral("OB_PREDP A"),
                 QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and ") +
                     inPeriod(QStringLiteral("A.DAT_K_P")) +
                     QStringLiteral(" and A.KOL_NV is not null and A.KOL_M is not null"),
                 {aggregate("F54", QStringLiteral("sum(A.KOL_M-A.KOL_NV)*100/nullif(sum(A.KOL_M),0)"))}});

    // Б-40 to Б-42: letters sent in the period.
    s.push_back({QStringLiteral("Информационные письма"), QStringLiteral("OB_PRED A"),
                 QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=1 and ") +
                     inPeriod(QStringLiteral("A.DAT_S")),
                 {countIf("F58", QStringLiteral("A.COD_P<>1")),
                  countIf("F59", QStringLiteral("A.COD_P in (31,32,33,34,35)")),
                  countIf("F60", QStringLiteral("A.COD_P=30"))}});
    return s;
}

} // namespace

// The five lists share no code and together cover 1 to 29, so a violation with such a code falls
// into exactly one line. A new code must be added to one list only: in none it is not counted, in
// two it is counted twice.
QList<int> violationGroup(int group)
{
    switch (group) {
    case 1: return {2, 12, 18, 19, 20, 21, 22, 23};
    case 2: return {1, 3, 4, 5, 8, 13, 15};
    case 3: return {17, 14, 24, 25, 27, 28, 29};
    case 4: return {6, 7, 16, 26};
    case 5: return {9, 10, 11};
    default: return {};
    }
}

const std::vector<PositionSource>& sources()
{
    // Built on the first call and kept, so the returned reference stays valid. Do not call this
    // while another source file's static objects are being initialised, as the QString constants
    // that build uses may not exist yet.
    static const std::vector<PositionSource> list = build();
    return list;
}

// Covers only the cells filled from the department's title; B7, B9, D9 and B19 are written
// directly by ReportForm1Gpn.
TitleCells titleCells()
{
    TitleCells c;
    c.sheet = kTitleSheet;
    c.names = QStringLiteral("B6");
    c.position = QStringLiteral("B11");
    c.head = QStringLiteral("B13");
    c.executor = QStringLiteral("B15");
    c.phone = QStringLiteral("B17");
    return c;
}

// Integer division groups the months by three: March gives 2 / 3 + 1 = 1, April 3 / 3 + 1 = 2 and
// December 11 / 3 + 1 = 4.
QString quarterOf(const QDate& end) { return QString::number((end.month() - 1) / 3 + 1); }

CellValues count(const QList<int>& departments, const QDate& from, const QDate& to)
{
    return countPositions(sources(), departments, from, to);
}

void ReportForm1Gpn(const ReportRequest& request, ReportProgress& progress)
{
    // The blank is opened first, so a failure ends the report before any department is read or
    // counted.
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode))
        return;
    const QList<int> departments = reportDepartments();
    x.writeTitle(readDepartmentTitle(departments), titleCells());
    x.setCellValue(kTitleSheet, QStringLiteral("B7"), QString());
    // The quarter and the year come from the end of the period only: January to June is labelled
    // as quarter 2.
    x.setCellValue(kTitleSheet, QStringLiteral("B9"), quarterOf(request.to));
    x.setCellValue(kTitleSheet, QStringLiteral("D9"), QString::number(request.to.year()) + QStringLiteral(" год"));
    x.setCellValue(kTitleSheet, QStringLiteral("B19"), appclock::today());
    // Counting and writing must use the same list, since it names the cells the values belong to.
    // All counts are complete before the first of these cells is written.
    x.writePositions(kTableSheet, sources(), count(departments, request.from, request.to));
    x.finish();
}

} // namespace reports::form1gpn
