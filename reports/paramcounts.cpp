/*
 * Counts figures for sheet cells in the database and writes them into a workbook. countWithParams
 * runs one statement per source and keys the results by cell; writeStepped walks the sources
 * again, looks each cell up and applies its rule. Both should get the same sources, since a cell
 * absent from the map is treated as an empty value.
 */
#include "reports/paramcounts.h"

#include "platform/db/decimal.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

namespace reports {

CellValues countWithParams(db::Database& database, db::Transaction& transaction,
                           const std::vector<PositionSource>& sources, const QList<int>& departments,
                           const QVariantMap& params)
{
    QVariantMap all = params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), all);
    CellValues out;
    for (const PositionSource& source : sources) {
        db::Statement st(database, transaction, sourceSql(source, list));
        // Binding goes by the names found in the statement, so a source may use just some of the
        // parameters. A name missing from the map is bound as an invalid QVariant.
        for (const QString& name : st.paramNames())
            st.setParam(name, all.value(name));
        st.execute();
        // One row is read per source, its columns named after the cells; without a row its cells
        // become empty.
        for (const Position& p : source.positions)
            out[p.cell] = st.eof() ? QVariant() : st.value(p.cell);
        st.close();
    }
    return out;
}

CellValues countWithParams(const std::vector<PositionSource>& sources, const QList<int>& departments,
                           const QVariantMap& params)
{
    return countWithParams(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, sources, departments, params);
}

QString valueText(const QVariant& value)
{
    if (value.isValid() && !value.isNull() && value.userType() == qMetaTypeId<db::Decimal>())
        return value.value<db::Decimal>().toShortString();
    return cellText(value);
}

void writeStepped(ExcelReport& report, ReportProgress& progress, int sheet,
                  const std::vector<PositionSource>& sources, const CellValues& values, const QSet<QString>& sums)
{
    for (const PositionSource& s : sources)
        for (const Position& p : s.positions) {
            auto it = values.find(p.cell);
            const QString text = valueText(it == values.end() ? QVariant() : it->second);
            const bool writes =
                sums.contains(p.cell) ? text != QLatin1String("0") : writesValue(text, p.rule);
            // A skipped cell still advances the gauge, otherwise the steps would fall short of the
            // total.
            if (writes)
                report.setRangeGauge(sheet, p.cell, text.isEmpty() ? QVariant() : QVariant(text));
            else
                advanceGauge(progress);
        }
}

Position countWhen(const QString& cell, const QString& condition, const QString& counted, WriteRule rule)
{
    // The case has no else, so a row failing the condition gives null, which count skips. A row
    // whose counted expression is null is skipped too.
    return {cell, QStringLiteral("count(case when ") + condition + QStringLiteral(" then ") + counted +
                      QStringLiteral(" end)"),
            rule};
}

} // namespace reports
