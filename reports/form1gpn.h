#pragma once
// "Форма 1-ГПН": the quarterly fire-supervision form (cumulative totals) of
// a department, or of the chosen departments of a regional database,
// written into blank 21: the title page on sheet 1, the counted lines in
// column F of sheet 2 (line Б-n in row 18 + n).
//
// The lines are declared as positions of eight sources, each counted by one
// grouped statement (reports/frame.h). Lines Б-7, Б-13, Б-21 and Б-30
// (rows 25, 31, 39, 48) are the blank's own sums and are not written.
#include "reports/frame.h"

namespace reports::form1gpn {

constexpr int kBlankCode = 21;
constexpr int kTitleSheet = 1;
constexpr int kTableSheet = 2;

// Violation kind codes (COD_MEROPR) of the five groups of lines.
QList<int> violationGroup(int group);

// The counted positions of the form, by source.
const std::vector<PositionSource>& sources();

// The title page's cells.
TitleCells titleCells();
// The quarter of the end date ("1" to "4").
QString quarterOf(const QDate& end);

// The lines counted for the departments and the period.
CellValues count(const QList<int>& departments, const QDate& from, const QDate& to);

// The builder of the report window (tag 16).
void ReportForm1Gpn(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::form1gpn
