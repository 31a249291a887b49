#pragma once
// "Сведения по ФГПН по ОНД": one column of fire-supervision figures per
// department in blank 20, every figure with a note saying how it is counted.
//
// The departments go in tree order (the own one alone on a department's
// database); the first fills column F, and from the second on a column is
// put in front of F, so the last department ends in F and the first stands
// furthest right, its notes moving with its cells. F7 holds the department's
// NAME, F9:F37 its figures; B3 names the own department, C4 the period, and
// sheet 1 is named "<start>-<end>".
//
// The figures of all departments are counted together, one statement per
// table grouped by department. A figure of "0" leaves the blank's cell as it
// is, an empty one (a sum over no rows) clears it. The two planning figures
// count the seven days after the end date; the start plays no part in them.
#include "reports/summaries.h"

#include <functional>
#include <map>

namespace reports::ondsummary {

constexpr int kTag = 12;
constexpr int kBlankCode = 20;
constexpr int kSheet = 1;
constexpr int kColumn = 6; // F

// The figures of a department's column, by source.
const std::vector<GroupedSource>& sources();
// The parameters of the statements: the period (:P1, :P2) and the week after
// its end (:P3 = end + 1, :P4 = end + 7).
QVariantMap periodParams(const QDate& from, const QDate& to);

DepartmentValues count(const QList<int>& departments, const QDate& from, const QDate& to);

// B3, C4 and the sheet's name.
QString titleOf(const QString& ownName);
QString periodOf(const QDate& from, const QDate& to);
QString sheetNameOf(const QDate& from, const QDate& to);

// NAME of the departments by code.
std::map<int, QString> departmentNames(const QList<int>& departments);
// Into sheet 1 of the active workbook: the departments' columns, the first
// in F and each further one in a column put in front of F, with their names,
// figures and notes; `written` (may be empty) is told the index of each
// department done. A failing step of the workbook raises.
void writeColumns(const QList<int>& departments, const DepartmentValues& values,
                  const std::map<int, QString>& names, const std::function<void(int)>& written);
// B3, C4 and the sheet's name.
void writeTitle(const QDate& from, const QDate& to, const QString& ownName);

// The builder of the report window.
void ReportDepartmentSummary(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::ondsummary
