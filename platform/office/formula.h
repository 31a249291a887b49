#pragma once
// Cell addresses and formulas of a workbook: A1 references, the moving of
// references when rows or columns are inserted or deleted, and the
// evaluation of the formulas whose results the workbook layer stores.
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

namespace office::xl {

constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;
// The most characters a cell's text holds: a formula whose text would be
// longer gives #VALUE!, as in the spreadsheet program.
constexpr qsizetype kMaxCellText = 32767;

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

// A reference as the evaluator reads it at `pos` of formula text (without
// the leading '='): "B3", "$A$1:B2", "A:C", "3:5", with or without a sheet
// ("Итог!B3", "'Отчёт за год'!B3:C4"). False when no reference starts there;
// `end` receives the position after it.
struct ScannedRef {
    QString sheet;         // unquoted; empty when the reference names none
    Area area;
    bool single = false;   // one cell rather than an area
    bool external = false; // another workbook's ("[1]Лист!A1")
};
bool scanReference(const QString& formula, qsizetype pos, ScannedRef* ref, qsizetype* end);

// ---- evaluation

// A value met in evaluation. Unknown stands for what this layer cannot
// compute (a function it does not know, text it would have to read as a
// number in the user's locale, ...): a formula meeting it has no value here.
struct Value {
    enum Kind : unsigned char { Empty, Number, Text, Bool, Error, Unknown };
    Kind kind = Empty;
    double number = 0; // a Number; a Bool as 1 or 0
    QString text;      // a Text; an Error's code ("#DIV/0!")

    static Value num(double v);
    static Value str(const QString& text);
    static Value boolean(bool b);
    static Value error(const QString& code);
    static Value unknown();
    bool operator==(const Value&) const = default;
};

// Parentheses and function calls nested deeper than this are refused (the
// formula reads as Unknown); Excel itself stops at 64 levels of functions.
constexpr int kMaxNesting = 64;
// The value of every cell on a reference cycle (a cell that refers to
// itself, directly or through other cells or areas).
QString cycleError();

// What one cell holds, as the calculator reads it.
struct CellContent {
    const QString* formula = nullptr; // without '='; null when the cell holds a value
    Value value;                      // the value when there is no formula (Empty: nothing)
};

// The cells of a workbook. Sheets are numbered from 0.
class Grid {
public:
    virtual ~Grid() = default;
    // The sheet a reference names, an empty name being the formula's own
    // sheet `host`; -1 when the workbook has no such sheet.
    virtual int sheetIndex(int host, const QString& name) const = 0;
    virtual CellContent content(int sheet, int row, int col) const = 0;
    // Every cell of the area that holds something, row by row.
    virtual void forEachCell(int sheet, const Area& area,
                             const std::function<void(int row, int col, const CellContent&)>& visit) const = 0;
};

// Computes formula cells over a grid that does not change while the
// calculator lives. Formulas are built from numbers, text, TRUE/FALSE,
// references, + - * / ^ % & = <> < > <= >= and the functions SUM, MIN, MAX,
// AND, OR, IF, ROUND and ABS, with Excel's rules for empty cells, text and
// errors. Cells are computed in dependency order without recursion, each
// formula cell and each area once; chains of any length are fine.
class Calculator {
public:
    explicit Calculator(const Grid& grid);
    ~Calculator();
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // A formula cell's computed value (never Empty: a reference to an empty
    // cell gives 0), else what the cell holds.
    Value value(int sheet, int row, int col);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace office::xl
