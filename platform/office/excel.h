#pragma once
// The Excel routines of the program, kept with their names, arguments and
// success flags, over in-memory .xlsx workbooks instead of an Excel
// application. "Excel" is one program-wide set of open workbooks, the last
// opened or added being the active one. SetExcelVisible(true) saves every
// workbook and opens it in the desktop's default program (see desktop.h).
//
// A sheet argument is a 1-based sheet number (any numeric QVariant) or a
// sheet name (a text QVariant, letter case ignored). A range is an A1
// address: "B3", "B3:F10", "A:C" or "3:5".
#include <QString>
#include <QVariant>

namespace office {

class Xlsx;

bool CreateExcel();
bool SetExcelVisible(bool flag);
bool AddWorkbook();
// Opens an .xlsx (whatever the name says); an old .xls is converted once
// through LibreOffice (see ExcelLastError()).
bool OpenWorkbook(const QString& fileName);
bool SelectAndRenameSheet(const QVariant& sheet, const QString& newName);
// False for the workbook's last sheet.
bool DeleteSheet(const QVariant& sheet);
// Replaces an existing file. The content is always .xlsx, whatever the name.
bool SaveWorkbookAs(const QString& fileName);
// Closes the active workbook without saving it.
bool CloseWorkbook();
bool QuitExcel();
// Every cell of the range receives the value (see Xlsx::setValue).
bool SetCellValue(const QVariant& sheet, const QString& range, const QVariant& value);
// Every cell of the range receives the text as text (see Xlsx::setText):
// for values read from text columns, codes and numbers of documents.
bool SetCellString(const QVariant& sheet, const QString& range, const QString& text);
// A text starting with "=" is a formula, moved for each cell of the range
// as Excel moves relative references; anything else is a value.
bool SetCellFormula(const QVariant& sheet, const QString& range, const QVariant& formula);
// The value of the range's first cell; an empty text on any failure.
QVariant GetCellValue(const QVariant& sheet, const QString& range);
bool SetNumberFormat(const QVariant& sheet, const QString& range, const QString& format);
// The note goes on the range's first cell.
bool SetCellNote(const QVariant& sheet, const QString& range, const QVariant& note);
bool SetColumnWidth(const QVariant& sheet, const QString& columns, int width);
// Excel's colour numbers 1 to 56 of the standard palette (3 is red);
// -4105 and -4142 mean automatic.
bool SetFontColorIndex(const QVariant& sheet, const QString& range, const QVariant& colorIndex);

// What callers otherwise did on Excel's objects directly.
bool SetFontBold(const QVariant& sheet, const QString& range, bool bold);
bool SetFontSize(const QVariant& sheet, const QString& range, double points);
// Rows(row).EntireRow.Insert: `count` rows in front of `row`.
bool InsertSheetRows(const QVariant& sheet, int row, int count = 1);
bool DeleteSheetRows(const QVariant& sheet, int row, int count = 1);
bool InsertSheetColumns(const QVariant& sheet, int column, int count = 1);
bool DeleteSheetColumns(const QVariant& sheet, int column, int count = 1);
bool MergeCells(const QVariant& sheet, const QString& range);
// Selection.Copy of the first cell of `from` and Paste at the first cell
// of `to`; and the same for a whole row (see Xlsx::copyCell, copyRow).
bool CopySheetCell(const QVariant& sheet, const QString& from, const QString& to);
bool CopySheetRow(const QVariant& sheet, int fromRow, int toRow);
int GetSheetCount();
QString GetSheetName(int sheet);
int WorkbookCount();
// Makes the n-th open workbook (1-based, in opening order) the active one.
bool ActivateWorkbook(int index);
Xlsx* ActiveWorkbook();
QString ExcelLastError();

} // namespace office
