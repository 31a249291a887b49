/*
 * Counts the inspections of a period into eight cells by kind of inspection, kind of object and
 * supervision, and writes them to a blank. The conditions below are pieces of SQL that build puts
 * together into one source, so a single selection of rows feeds all the cells. The report opens
 * the blank, writes title and heading, counts, and only then fills the cells.
 */
#include "reports/inspectioncounts.h"

#include "reports/summaries.h"
#include "shell/objectcard.h"

namespace reports::inspectioncounts {

namespace {

const QString kPlanned = QStringLiteral("A.TIP_P=1");
// Together with code 1 these are exactly the TIP_P codes let through by the filter in build; a new
// code has to be added in both places.
const QString kUnplanned = QStringLiteral("A.TIP_P in (2,3,4,24,33,34,35)");
const QString kSmallBusiness = QStringLiteral("B.VID_OB=2");
// Excluding VID_OB 2 keeps an object from counting under both kinds. A null VID_OB meets neither
// condition, since a comparison with null is not true in SQL.
const QString kStateOwned = QStringLiteral("B.VID_OB<>2 and B.SOBSTV in (12,13,14)");
const QString kFire = QStringLiteral("A.TYP_NADZOR=1");
const QString kCivilDefence = QStringLiteral("A.TYP_NADZOR in (2,3)");

// The case has no else, so rows that do not match give null and count skips them; with no match
// the result is 0, not null. The pieces are joined by "and" without brackets, so none may contain
// a bare "or".
Position countIf(const char* cell, const QString& kind, const QString& object, const QString& supervision)
{
    return {QString::fromLatin1(cell),
            QStringLiteral("count(case when ") + kind + QStringLiteral(" and ") + object + QStringLiteral(" and ") +
                supervision + QStringLiteral(" then 1 end)"),
            WriteRule::Every};
}

// The conditions exclude each other, so an inspection falls into at most one cell: TIP_P 24,
// VID_OB 2 and TYP_NADZOR 3 count in E19 alone. The aliases A and B are fixed by the join and used
// in every condition.
std::vector<PositionSource> build()
{
    // The inspections of the period that may count anywhere; each cell takes
    // its kind, its kind of object and its supervision.
    return {{QStringLiteral("Проверки по видам объектов"),
             QStringLiteral("PROV_OB A") + oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A")),
             QStringLiteral("A.ID_RAION in {departments} and A.DAT_F between :P1 and :P2 and "
                            "A.TIP_P in (1,2,3,4,24,33,34,35) and A.TYP_NADZOR in (1,2,3)"),
             {countIf("E10", kPlanned, kSmallBusiness, kFire),
              countIf("E12", kPlanned, kSmallBusiness, kCivilDefence),
              countIf("E13", kPlanned, kStateOwned, kFire),
              countIf("E15", kPlanned, kStateOwned, kCivilDefence),
              countIf("E17", kUnplanned, kSmallBusiness, kFire),
              countIf("E19", kUnplanned, kSmallBusiness, kCivilDefence),
              countIf("E20", kUnplanned, kStateOwned, kFire),
              countIf("E22", kUnplanned, kStateOwned, kCivilDefence)}}};
}

} // namespace

const std::vector<PositionSource>& sources()
{
    static const std::vector<PositionSource> list = build();
    return list;
}

TitleCells titleCells()
{
    TitleCells c;
    c.sheet = kSheet;
    c.names = QStringLiteral("A2");
    c.position = QStringLiteral("B25");
    c.head = QStringLiteral("C25");
    c.executor = QStringLiteral("B28");
    c.phone = QStringLiteral("C28");
    return c;
}

QString heading(const QDate& from, const QDate& to)
{
    return QStringLiteral("Сведения о количестве проверок с ") + dateText(from) + QStringLiteral(" по ") +
           dateText(to);
}

CellValues count(const QList<int>& departments, const QDate& from, const QDate& to)
{
    return countPositions(sources(), departments, from, to);
}

void ReportInspectionCounts(const ReportRequest& request, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode))
        return;
    // One list serves both the title and the counts, so the departments named are the ones
    // counted.
    const QList<int> departments = reportDepartments();
    x.writeTitle(readDepartmentTitle(departments), titleCells());
    x.setCellValue(kSheet, QStringLiteral("B1"), heading(request.from, request.to));
    const CellValues values = count(departments, request.from, request.to);
    {
        // The size is that of the first source, 8 cells; a second source would have to be added to
        // it. The braces end the gauge before finish runs.
        GaugeRun gauge(int(sources().front().positions.size()));
        x.writePositions(kSheet, sources(), values);
    }
    x.finish();
}

} // namespace reports::inspectioncounts
