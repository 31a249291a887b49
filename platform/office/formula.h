#pragma once
// Cell addresses and formulas of a workbook: A1 references, the moving of
// references when rows or columns are inserted or deleted, and the
// evaluation of the simple formulas whose results the workbook layer stores.
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace office::xl {

constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;

QString columnName(int col);                 // 1 -> "A", 28 -> "AB"
int columnNumber(QStringView letters);       // "AB" -> 28, 0 when invalid
QString cellName(int row, int col);          // (3, 2) -> "B3"

struct CellRef {
    int row = 0;
    int col = 0;
    bool absRow = false;
    bool absCol = false;
};
bool parseCellRef(QStringView text, CellRef* ref);

// An area, inclusive; whole columns run over all rows, whole rows over all columns.
struct Area {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool wholeColumns() const { return row1 == 1 && row2 == kMaxRow; }
    bool wholeRows() const { return col1 == 1 && col2 == kMaxCol; }
    bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
    bool operator==(const Area&) const = default;
};
// "B3", "B3:F10", "$A$1:$B$2", "A:C", "3:5".
bool parseArea(QStringView text, Area* area);
QString areaName(const Area& a); // "B3" for a single cell, else "B3:F10"

enum class Axis { Rows, Columns };

// Moves an area after `count` rows/columns were inserted at `at` (count > 0)
// or deleted from `at` on (count < 0). False when the area was deleted whole.
bool shiftArea(Area& area, Axis axis, int at, int count);

// References in formula text (without the leading '='). `host` is the name
// of the sheet holding the formula: unqualified references point to it.
QString shiftFormula(const QString& formula, const QString& host, const QString& target, Axis axis, int at,
                     int count);
// Relative references moved by the offsets, as when a formula is copied.
QString translateFormula(const QString& formula, int dRow, int dCol);
QString renameSheetInFormula(const QString& formula, const QString& oldName, const QString& newName);
// References to a deleted sheet become #REF!.
QString dropSheetInFormula(const QString& formula, const QString& deleted);
// Whether the formula names any sheet explicitly.
bool mentionsSheet(const QString& formula);
QString quoteSheetName(const QString& name);

// What a referenced cell holds, for evaluation.
struct EvalCell {
    enum Kind { Empty, Number, Text, Other } kind = Empty; // Other: boolean, error or unknown
    double number = 0;
};
// sheet is empty for the formula's own sheet.
using CellLookup = std::function<EvalCell(const QString& sheet, int row, int col)>;

// Value of a formula built from numbers, cell references, SUM over areas and
// references, + - * / and parentheses. Nothing for anything else (other
// functions, text, errors, division by zero).
std::optional<double> evaluate(const QString& formula, const CellLookup& lookup);

} // namespace office::xl
