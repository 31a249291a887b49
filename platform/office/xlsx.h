#pragma once
// An Excel workbook (.xlsx) held in memory. Sheets are numbered from 1 in
// workbook order, rows and columns from 1, as Excel counts them.
//
// Saving stores the value of every formula that `office::xl::Calculator` can
// compute (arithmetic, comparisons, text joined with &, SUM, MIN, MAX, AND,
// OR, IF, ROUND, ABS), drops the stored value of any other formula that may
// have gone stale, and asks the spreadsheet program to recalculate the whole
// workbook on opening.
//
// Opening reads every part the workbook needs; a missing or damaged one
// (workbook, sheet, shared strings, styles), a cell or row outside the
// sheet's bounds, or a shared-string index that is not one refuses the
// whole workbook with a message naming the part.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace office {

class Xlsx {
public:
    Xlsx();
    ~Xlsx();
    Xlsx(const Xlsx&) = delete;
    Xlsx& operator=(const Xlsx&) = delete;
    Xlsx(Xlsx&&) noexcept;
    Xlsx& operator=(Xlsx&&) noexcept;

    bool open(const QString& path, QString* error);
    bool openData(const QByteArray& data, QString* error);
    // A new workbook with one empty sheet named `sheetName`.
    void create(const QString& sheetName = QStringLiteral("Лист1"));
    QString path() const;
    bool modified() const;
    bool save(QString* error);
    bool saveAs(const QString& path, QString* error);
    QByteArray toData(QString* error);

    int sheetCount() const;
    QString sheetName(int sheet) const;
    // 0 when there is no sheet of that name (letter case ignored).
    int sheetNumber(const QString& name) const;
    int activeSheet() const;
    void setActiveSheet(int sheet);
    // Excel's rules: 1 to 31 characters, none of : \ / ? * [ ], not taken by
    // another sheet. References to the sheet in formulas follow the new name.
    bool renameSheet(int sheet, const QString& name);
    // The last sheet cannot be deleted. References to it become #REF!.
    bool deleteSheet(int sheet);

    // The last row / column holding a cell (0 for an empty sheet).
    int lastRow(int sheet) const;
    int lastColumn(int sheet) const;

    // The cell's value: double, QString or bool (an error as its code,
    // "#DIV/0!"); an invalid QVariant for an empty cell. A formula cell gives
    // its computed value, and nothing when it cannot be computed here (never
    // a stored value that may be stale); a reference cycle gives "#REF!".
    QVariant value(int sheet, int row, int col) const;
    // What saving would store as the formula's value (invalid when it would
    // store none). For other cells the same as value().
    QVariant storedValue(int sheet, int row, int col);
    // "=SUM(C6:C105)", or empty when the cell holds no formula.
    QString formula(int sheet, int row, int col) const;
    // Numbers (int, double, ...) are stored as numbers, bool as a boolean,
    // QDate/QDateTime as a date serial with a date format, text as a shared
    // string. Text that reads as a plain number ("12", "-3,5", "1.25") is
    // stored as a number unless the cell is formatted as text ("@"), and text
    // starting with "=" as a formula, as Excel does. An invalid or null
    // QVariant empties the cell (its format stays).
    bool setValue(int sheet, int row, int col, const QVariant& value);
    // Text as text, always: "55.10", "007" or "=A1" are kept as they read
    // (a shared string; an empty text empties the cell, its format stays).
    bool setText(int sheet, int row, int col, const QString& text);
    // `formula` starts with "=", else it is a value as for setValue.
    bool setFormula(int sheet, int row, int col, const QString& formula);

    QString numberFormat(int sheet, int row, int col) const;
    bool setNumberFormat(int sheet, int row, int col, const QString& format);
    // Font colour as "FFRRGGBB", empty for automatic.
    QString fontColor(int sheet, int row, int col) const;
    bool setFontColor(int sheet, int row, int col, const QString& argb);
    bool isBold(int sheet, int row, int col) const;
    bool setBold(int sheet, int row, int col, bool bold);
    bool setFontSize(int sheet, int row, int col, double points);

    // Width in Excel's characters as stored; 0 when the column has no width of its own.
    double columnWidth(int sheet, int col) const;
    // Sets the columns' width to `characters` (Excel's ColumnWidth).
    bool setColumnWidth(int sheet, int firstCol, int lastCol, double characters);

    QString note(int sheet, int row, int col) const;
    bool setNote(int sheet, int row, int col, const QString& text);

    // Whole rows/columns in front of `at`; cells, formulas of every sheet,
    // merged areas, notes, widths and validation/formatting areas move.
    // Inserted rows (columns) take the formats of the row above (column to the left).
    bool insertRows(int sheet, int at, int count);
    bool deleteRows(int sheet, int at, int count);
    bool insertColumns(int sheet, int at, int count);
    bool deleteColumns(int sheet, int at, int count);

    // Merged areas as "A1:T1".
    QStringList mergedAreas(int sheet) const;
    bool mergeCells(int sheet, const QString& area);

    // Copy and paste as Excel does them within a sheet: the value, the
    // formula with its relative references moved by the distance, the style
    // and the note replace what the target held; a merged area anchored at
    // the copied cell is merged again at the target. A row copy also carries
    // the row's height and format and the merged areas lying in the row.
    bool copyCell(int sheet, int fromRow, int fromCol, int toRow, int toCol);
    bool copyRow(int sheet, int fromRow, int toRow);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Whether the QVariant holds a number of any integer or floating type: what
// Xlsx::setValue stores as a number as it is.
bool isNumber(const QVariant& value);

// Why the value of the cell at (row, col) cannot be read as a text of at
// most maxLength characters without its surrounding blanks ("ячейка X5:
// текст длиннее 500 знаков"); empty when it can, or holds no text. The text
// is measured where it lies: one long shared string that many cells name is
// not copied for each of them. A reader keeping what it reads checks each
// cell against the bound of what it reads it into.
QString cellTextTooLong(const QVariant& value, int row, int col, qsizetype maxLength);

} // namespace office
