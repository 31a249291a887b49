#pragma once
// "Отчетная форма адм. практики(по инспекторам)": the administrative
// practice of the period laid out per inspector in blank 26. Every
// inspector gets a column inserted in front of column D (so the inspector
// read last stands in D), holding the 34 positions of rows 9 to 42; the
// blank's own column D, pushed right, becomes the totals column with sum
// formulas over the inspectors' columns.
//
// Every count of a column is restricted to the inspector's own department,
// so namesakes of two departments keep their own figures; a representation
// counts for the inspector who wrote it. The cases are counted by one
// grouped statement and the representations by another, whatever the
// number of inspectors.
#include "platform/db/decimal.h"
#include "reports/frame.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace reports::admbyinspector {

constexpr int kBlankCode = 26;
constexpr int kSheet = 1;
constexpr int kFirstRow = 9;
constexpr int kLastRow = 42;

// The letters of the column of the zero-based inspector index, counting
// from D: 0 "D", 22 "Z", 23 "AA", 698 "ZZ", and on past that.
QString ExcelColumnLetters(int index);

// Cell A2: "C 1 января 2014 года по 31 мая 2014 года ОГПН <name> район ГУ ..."
// ("район " left out for the codes 11 to 14, 45 and 50).
QString titleText(const QDate& from, const QDate& to, int departmentCode, const QString& departmentName);

// A sum of fines as the form writes it: divided by 1000, three decimals
// with a point, right-aligned in 15 characters; empty for no sum.
QString thousandsText(const std::optional<db::Decimal>& sum);
// A value of the database as an exact decimal; nothing for null.
std::optional<db::Decimal> decimalOf(const QVariant& value);

// One column of the form.
struct Inspector {
    int department = 0;
    QString tmp; // the short name cases store in their FAM
};

// The inspectors of the form: the FIO rows with a short name, on a regional
// database those of the current department row when its code is not 0,
// ordered by the upper-cased surname.
std::vector<Inspector> readInspectors();

// The counted positions of one inspector column by row (9 to 42); a row
// absent from the map was not counted for that inspector.
using ColumnValues = std::map<int, QVariant>;
using InspectorKey = std::pair<int, QString>; // department, short name
using Counts = std::map<InspectorKey, ColumnValues>;

// The positions the statements count (for the reference comparison).
const std::vector<Position>& casePositions();
const std::vector<Position>& representationPositions();

// Every inspector's positions of the period over the given departments:
// two grouped statements.
Counts count(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
             const QDate& from, const QDate& to);

// The texts of one column as the form writes them, by row; rows without a
// text keep the blank's content. The group totals (9, 15, 22, 31) and the
// six sums are always written.
std::map<int, QString> columnTexts(const ColumnValues& values);

// The totals formula of row r with n inspector columns: "=$F$9+$E$9+$D$9";
// empty without inspectors.
QString totalsFormula(int inspectors, int row);

// Into sheet 1 of the active workbook: a column per inspector inserted in
// front of D and filled, then the totals formulas; the gauge follows the
// inspectors when given.
void writeColumns(const std::vector<Inspector>& inspectors, const Counts& counts, ReportProgress* progress);

// The builder of the report window (tag 8).
void ReportAdmByInspector(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::admbyinspector
