/*
 * Shared tools for summary reports: counting by department, progress bookkeeping and Excel error
 * handling. Each grouped source becomes a single query covering the requested departments, and its
 * rows are merged into a table keyed by department and cell. Cells are given their empty values
 * beforehand, so callers find every requested department there even if no query returned a row for
 * it.
 */
#include "reports/summaries.h"

#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "reports/inspectioncounts.h"
#include "reports/ondsummary.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

namespace reports {

// Puts the grouping key first under the alias DEPT, which countByDepartment() uses to assign each
// row to its department.
QString groupedSql(const GroupedSource& source, const QString& departmentList)
{
    PositionSource plain{source.name, source.from, source.where, {{QStringLiteral("DEPT"), source.key}}};
    for (const GroupedPosition& p : source.positions)
        plain.positions.push_back({p.cell, p.aggregate});
    return sourceSql(plain, departmentList) + QStringLiteral(" group by ") + source.key;
}

// Matches what SQL gives over no rows: 0 for a count, null for other aggregates such as a sum.
QVariant emptyAggregate(const QString& aggregate)
{
    if (aggregate.trimmed().startsWith(QLatin1String("count("), Qt::CaseInsensitive))
        return 0;
    return {};
}

DepartmentValues countByDepartment(db::Database& database, db::Transaction& transaction,
                                   const std::vector<GroupedSource>& sources, const QList<int>& departments,
                                   const QVariantMap& params)
{
    QVariantMap bound = params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), bound);
    DepartmentValues out;
    // GROUP BY returns no row for a department without data, so the cells are prepared here and
    // merely overwritten below.
    for (int d : departments)
        for (const GroupedSource& s : sources)
            for (const GroupedPosition& p : s.positions)
                out[d][p.cell] = emptyAggregate(p.aggregate);
    for (const GroupedSource& source : sources) {
        db::Statement st(database, transaction, groupedSql(source, list));
        // Binds just the names this statement uses, so one parameter map can serve several
        // sources. A name absent from the map is bound as an invalid QVariant.
        for (const QString& name : st.paramNames())
            st.setParam(name, bound.value(name));
        for (st.execute(); !st.eof(); st.next()) {
            auto it = out.find(st.value(QStringLiteral("DEPT")).toInt());
            // Rows for departments that were not requested are skipped rather than added to the
            // result.
            if (it == out.end())
                continue;
            for (const GroupedPosition& p : source.positions)
                it->second[p.cell] = st.value(p.cell);
        }
        st.close();
    }
    return out;
}

DepartmentValues countByDepartment(const std::vector<GroupedSource>& sources, const QList<int>& departments,
                                   const QVariantMap& params)
{
    return countByDepartment(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, sources, departments,
                             params);
}

GaugeRun::GaugeRun(int total)
{
    RangeGaugeCount = 0;
    RangeGaugeTotal = total;
}

// Being a destructor, it resets the total on an exception as well as on a normal return. The count
// is left until the next run starts.
GaugeRun::~GaugeRun() { RangeGaugeTotal = 0; }

// To be called straight after the Excel step it checks, while the last error still belongs to that
// step. The reason, if there is one, is appended after a colon.
void requireOffice(bool ok, const QString& what)
{
    if (ok)
        return;
    const QString reason = office::ExcelLastError();
    throw db::Error(reason.isEmpty() ? what : what + QStringLiteral(": ") + reason);
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

void registerSupervisionSummaries()
{
    registerReportBuilder(inspectioncounts::kTag, &inspectioncounts::ReportInspectionCounts);
    registerReportBuilder(ondsummary::kTag, &ondsummary::ReportDepartmentSummary);
}

} // namespace reports
