#pragma once
// What the supervision summaries share: positions counted for every
// department at once (one statement per source, grouped by the department
// column), the gauge run over a known number of steps, and the registration
// of the summaries' builders.
//
//   reports::DepartmentValues v = reports::countByDepartment(sources, {123001, 123002}, params);
//   v[123002][QStringLiteral("F9")]  // the count of F9 for department 123002
//
// Every department asked for has a value for every position, also when the
// source has no row of it: what an aggregate over no rows gives, 0 for a
// count and null for anything else (a sum), so that the grouped statements
// read as statements restricted to one department would.
#include "reports/frame.h"

#include <QVariantMap>
#include <map>
#include <vector>

namespace reports {

// One counted cell of a department's column.
struct GroupedPosition {
    QString cell;      // "F9"
    QString aggregate; // "count(case when A.TIP_P=1 then A.UNI end)"
    WriteRule rule = WriteRule::Every;
    QString note;      // the cell's note, written whatever the value (empty: none)
};

// The rows of one grouped statement. In `from` and `where`, "{departments}"
// stands for the department list "(:D0,...)"; `key` is the department column
// the rows are grouped by ("A.ID_RAION").
struct GroupedSource {
    QString name;
    QString key;
    QString from;
    QString where;
    std::vector<GroupedPosition> positions;
};

// "select <key> as DEPT, <aggregate> as <cell>, ... from <from> where <where> group by <key>".
QString groupedSql(const GroupedSource& source, const QString& departmentList);

// The value over no rows of an aggregate: 0 for a count, else null.
QVariant emptyAggregate(const QString& aggregate);

using DepartmentValues = std::map<int, CellValues>;

// One statement per source with the departments bound as ":D0", ":D1", ...
// and the named values of `params` (":P1", ...) bound where the text names them.
DepartmentValues countByDepartment(db::Database& database, db::Transaction& transaction,
                                   const std::vector<GroupedSource>& sources, const QList<int>& departments,
                                   const QVariantMap& params);
// The same on the main database's reading transaction.
DepartmentValues countByDepartment(const std::vector<GroupedSource>& sources, const QList<int>& departments,
                                   const QVariantMap& params);

// The gauge of a build counted in `total` steps (RangeGaugeCount from 0,
// RangeGaugeTotal := total), the total cleared again at the end of the scope.
class GaugeRun {
public:
    explicit GaugeRun(int total);
    ~GaugeRun();
    GaugeRun(const GaugeRun&) = delete;
    GaugeRun& operator=(const GaugeRun&) = delete;
};

// A failed step of the workbook's office routines ends the build with the
// layer's message.
void requireOffice(bool ok, const QString& what);

// "dd.MM.yyyy".
QString dateText(const QDate& date);

// The builders of "Сведения о надзорной деятельности по ПБ, ГО и ЗНТЧС "
// (tag 14) and "Сведения по ФГПН по ОНД" (tag 12).
void registerSupervisionSummaries();

} // namespace reports
