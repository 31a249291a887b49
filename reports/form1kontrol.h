#pragma once
// "Форма № 1-контроль": the half-yearly federal statistical form on state
// control, written into blank 56 (four sheets): the title on sheet 1, the
// finished inspections by kind on sheet 2, the inspections with violations,
// the cases by penalty and the fines imposed and paid on sheet 3 (column G
// planned, H unplanned inspections), the supervised and inspected legal
// entities and the refused inspections on sheet 4.
//
// The positions are declared as a table (sheet, cell, source, aggregate,
// write rule) counted with one grouped statement per source; the
// departments, the period and the stored texts the positions compare with
// reach the statements as parameters. A fire (TIP_P 8) is never counted as
// an inspection.
#include "reports/frame.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace reports::kontrol {

constexpr int kTag = 17;
constexpr int kBlankCode = 56;
constexpr int kTitleSheet = 1;

// How a counted value becomes the cell's text.
enum class ValueForm {
    Count,        // as returned, "0" included; not written when empty
    Money,        // thousands text; not written when empty
    MoneyOrZero,  // thousands text; "0" when empty
    Constant,     // the constant "0", counted by no statement
};

struct KontrolPosition {
    int sheet;
    QString cell;
    ValueForm form;
};

// Every position of the form in the order it is written.
const std::vector<KontrolPosition>& positions();

// The grouped statements; each result column is named by key(sheet, cell).
const std::vector<PositionSource>& sources();
QString key(int sheet, const QString& cell);

// The period (":P1", ":P2") and the stored texts the statements compare with.
QVariantMap parameters(const QDate& from, const QDate& to);

// The counted values by key for the departments and the period.
CellValues count(const QList<int>& departments, const QDate& from, const QDate& to);
CellValues count(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                 const QDate& from, const QDate& to);

// The text a position writes for its counted value; nothing when the
// position leaves the blank's cell.
std::optional<QString> positionText(const KontrolPosition& position, const QVariant& value);

// C16: the half-year named by the end month ("июнь", "декабрь"), empty for
// any other month (the blank's cell then stays).
QString halfYearMonth(const QDate& end);

// The builder of the report window.
void ReportForm1Kontrol(const ReportRequest& request, ReportProgress& progress);

// Puts the builder into the report window's table.
void registerForm1Kontrol();

} // namespace reports::kontrol
