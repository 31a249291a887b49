#pragma once
// "Сведения о надзорной деятельности по ПБ, ГО и ЗНТЧС ": the completed
// inspections of the period (by their end date) of the chosen departments,
// planned or unplanned, fire supervision or civil defence and emergencies
// together, on objects of small and medium business or, failing that, in
// state or municipal ownership; written into column E of blank 29 (line Бn
// in row 5 + n), the title block in A2, B25/C25 and B28/C28.
//
// An inspection counts only when its object is found (same department and
// identity) and is one of the two kinds; every count is written, zeros too.
#include "reports/frame.h"

namespace reports::inspectioncounts {

constexpr int kTag = 14;
constexpr int kBlankCode = 29;
constexpr int kSheet = 1;

// The eight counted cells, one source.
const std::vector<PositionSource>& sources();
TitleCells titleCells();
// B1: "Сведения о количестве проверок с dd.MM.yyyy по dd.MM.yyyy".
QString heading(const QDate& from, const QDate& to);

CellValues count(const QList<int>& departments, const QDate& from, const QDate& to);

// The builder of the report window.
void ReportInspectionCounts(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::inspectioncounts
