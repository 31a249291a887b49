#pragma once
// "Форма "Административная практика" (по всем надзорам)": the monthly form
// of the administrative practice of every kind of supervision, written into
// blank 23 (sheet 1). Every line is counted twice from 1 January: the year
// of the end date E through E in column G, and the year before through the
// same day twelve months earlier in column H. Both columns come from one
// pass over the cases and one over the representations.
#include "reports/frame.h"

#include <QSet>
#include <QVariantMap>

namespace reports::admform {

constexpr int kBlankCode = 23;
constexpr int kSheet = 1;

// The two periods of the form for the end date E.
struct Periods {
    QDate currentFrom;  // 01.01 of E's year
    QDate currentTo;    // E
    QDate previousFrom; // 01.01 of the year before
    QDate previousTo;   // E less twelve months (29.02 gives 28.02)
};
Periods periodsFor(const QDate& end);
// The same day twelve months before (29 February gives 28 February).
QDate previousYearEnd(const QDate& end);

// A17: "за 1 месяц 2014  года", "за 3 месяца 2014  года", "за 5 месяцев 2014  года".
QString periodPhrase(const QDate& end);
// A73 for the head's name: "Начальник" and 31 blanks before it.
QString headLine(const QString& head);

// The positions of both columns ("G22", "H22", ...), by source.
const std::vector<PositionSource>& sources();
// The sum cells of both columns (an empty sum empties its cell).
const QSet<QString>& sumCells();
// The parameters: the periods (":P1"..":P4") and the stored texts.
QVariantMap parameters(const Periods& periods);

// The lines counted for the departments and the end date.
CellValues count(const QList<int>& departments, const QDate& end);

// The builder of the report window (tag 3).
void Button5Click(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::admform
