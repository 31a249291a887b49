/*
 * Keeps one program-wide set of open workbooks, one of them active, and carries out spreadsheet
 * commands on it in memory. A command usually takes the workbook from active(), turns its sheet
 * argument into a number with sheetOf() and its address into an Area, then calls Xlsx for one cell
 * or, through forEachCell(), for a block. CreateExcel() has to come first, since until then there
 * is no set to add workbooks to. Failures come back as false, zero or an empty text, and g_error
 * keeps a message only for failed conversions, opens and saves.
 */
#include "platform/office/excel.h"

#include "platform/office/convert.h"
#include "platform/office/desktop.h"
#include "platform/office/formula.h"
#include "platform/office/xlsx.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace office {

namespace {

// The workbook is held by pointer, so what active() returned stays valid when the vector grows and
// moves its entries, but not after the book is closed.
struct Book {
    std::unique_ptr<Xlsx> wb;
    // Set once SetExcelVisible() has saved the workbook; with modified() it decides whether a
    // later call saves and opens it again.
    bool shown = false;
};

struct ExcelApp {
    std::vector<Book> books;
    // Zero-based, -1 when nothing is open; the numbers ActivateWorkbook() takes are one higher.
    int active = -1;
};

// Null until CreateExcel(). QuitExcel() empties the set but keeps the object, so AddWorkbook()
// still works after it.
std::unique_ptr<ExcelApp> g_excel;
QString g_error;

Xlsx* active()
{
    if (!g_excel || g_excel->active < 0 || g_excel->active >= int(g_excel->books.size()))
        return nullptr;
    return g_excel->books[size_t(g_excel->active)].wb.get();
}

// Zero means no workbook or no such sheet. A non-zero result therefore also proves wb is not null,
// which is why callers test only the number.
int sheetOf(Xlsx* wb, const QVariant& sheet)
{
    if (!wb)
        return 0;
    if (!isNumber(sheet))
        return wb->sheetNumber(sheet.toString());
    // the range first: a number beyond int does not convert
    const double v = sheet.toDouble();
    // 2.5 fails the last comparison and NaN the first, so neither is rounded to some sheet.
    return v >= 1 && v <= wb->sheetCount() && v == int(v) ? int(v) : 0;
}

bool areaOf(const QString& range, xl::Area* area)
{
    return xl::parseArea(range, area);
}

// Whole columns and rows stop at the used part of the sheet.
template <class F> bool forEachCell(const QVariant& sheet, const QString& range, F f)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    xl::Area a;
    if (!s || !areaOf(range, &a))
        return false;
    // With 200 as the last used row, "A:C" becomes rows 1 to 200, or 600 cells. The max keeps row
    // 1 when the sheet is empty, so a write still reaches one row.
    if (a.wholeColumns())
        a.row2 = std::max(1, wb->lastRow(s));
    if (a.wholeRows())
        a.col2 = std::max(1, wb->lastColumn(s));
    // Widened before multiplying, as the cell count of a sheet-sized range does not fit an int.
    // The limit applies after the trimming above and refuses the range before a cell is touched.
    const qint64 cells = qint64(a.row2 - a.row1 + 1) * (a.col2 - a.col1 + 1);
    if (cells > 1000000)
        return false;
    bool ok = true;
    // f stands left of the &&, so the remaining cells are still visited after one fails; the last
    // two arguments are the offsets from the range's first cell.
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c)
            ok = f(*wb, s, r, c, r - a.row1, c - a.col1) && ok;
    return ok;
}

// Entry 0 is colour number 1. The entries are RGB without alpha, which SetFontColorIndex() puts in
// front.
const char* const kPalette[56] = {
    "000000", "FFFFFF", "FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFFF", "800000", "008000",
    "000080", "808000", "800080", "008080", "C0C0C0", "808080", "9999FF", "993366", "FFFFCC", "CCFFFF",
    "660066", "FF8080", "0066CC", "CCCCFF", "000080", "FF00FF", "FFFF00", "00FFFF", "800080", "800000",
    "008080", "0000FF", "00CCFF", "CCFFFF", "CCFFCC", "FFFF99", "99CCFF", "FF99CC", "CC99FF", "FFCC99",
    "3366FF", "33CCCC", "99CC00", "FFCC00", "FF9900", "FF6600", "666699", "969696", "003366", "339966",
    "003300", "333300", "993300", "993366", "333399", "333333"};

} // namespace

// Replaces any earlier set, dropping its workbooks unsaved. The busy cursor stays on until
// SetExcelVisible() or QuitExcel() turns it off.
bool CreateExcel()
{
    setBusyCursor(true);
    g_excel = std::make_unique<ExcelApp>();
    g_error.clear();
    return true;
}

bool SetExcelVisible(bool flag)
{
    // Done before the check, so the cursor is restored even when there is no set.
    setBusyCursor(false);
    if (!g_excel)
        return false;
    if (!flag)
        return true;
    bool ok = true;
    for (Book& b : g_excel->books) {
        // Already shown and unchanged since: opening it again would only repeat the earlier call.
        if (b.shown && !b.wb->modified())
            continue;
        QString error;
        const QString path = b.wb->path().isEmpty() ? scratchFileName(QStringLiteral("Книга"), QStringLiteral(".xlsx"))
                                                    : b.wb->path();
        // A failed save does not stop the other workbooks; with several failures the last message
        // remains.
        if (!b.wb->saveAs(path, &error)) {
            g_error = error;
            ok = false;
            continue;
        }
        b.shown = true;
        // Called first in the expression, so this workbook is opened even if an earlier one
        // failed.
        ok = openInDefaultProgram(path) && ok;
    }
    return ok;
}

bool AddWorkbook()
{
    if (!g_excel)
        return false;
    Book b;
    b.wb = std::make_unique<Xlsx>();
    b.wb->create();
    g_excel->books.push_back(std::move(b));
    g_excel->active = int(g_excel->books.size()) - 1;
    return true;
}

bool OpenWorkbook(const QString& fileName)
{
    if (!g_excel)
        return false;
    QString path = fileName;
    QString error;
    if (!isOpenXmlFile(path)) {
        // From here on path names the converted file, and that is what gets opened instead of
        // fileName.
        path = convertLegacyOffice(fileName, &error, OfficeKind::Workbook);
        if (path.isEmpty()) {
            g_error = error;
            return false;
        }
    }
    Book b;
    b.wb = std::make_unique<Xlsx>();
    if (!b.wb->open(path, &error)) {
        g_error = error;
        return false;
    }
    // Added only after a successful open, so a failure leaves the set and the active workbook as
    // they were.
    g_excel->books.push_back(std::move(b));
    g_excel->active = int(g_excel->books.size()) - 1;
    return true;
}

bool SelectAndRenameSheet(const QVariant& sheet, const QString& newName)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    if (!s)
        return false;
    // Comes before the renaming, so the sheet stays selected even if the new name is refused.
    wb->setActiveSheet(s);
    return wb->renameSheet(s, newName);
}

bool DeleteSheet(const QVariant& sheet)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    return s && wb->deleteSheet(s);
}

bool SaveWorkbookAs(const QString& fileName)
{
    Xlsx* wb = active();
    if (!wb)
        return false;
    QString error;
    if (!wb->saveAs(fileName, &error)) {
        g_error = error;
        return false;
    }
    return true;
}

bool CloseWorkbook()
{
    if (!active())
        return false;
    g_excel->books.erase(g_excel->books.begin() + g_excel->active);
    // The last remaining workbook becomes active: closing the first of three leaves index 1. With
    // none left this gives -1, which active() reads as nothing open.
    g_excel->active = int(g_excel->books.size()) - 1;
    return true;
}

bool QuitExcel()
{
    setBusyCursor(false);
    if (!g_excel)
        return false;
    g_excel->books.clear();
    g_excel->active = -1;
    return true;
}

bool SetCellValue(const QVariant& sheet, const QString& range, const QVariant& value)
{
    return forEachCell(sheet, range, [&](Xlsx& wb, int s, int r, int c, int, int) {
        return wb.setValue(s, r, c, value);
    });
}

bool SetCellString(const QVariant& sheet, const QString& range, const QString& text)
{
    return forEachCell(sheet, range, [&](Xlsx& wb, int s, int r, int c, int, int) {
        return wb.setText(s, r, c, text);
    });
}

bool SetCellFormula(const QVariant& sheet, const QString& range, const QVariant& formula)
{
    const QString text = formula.toString();
    // A lone "=" has no formula behind it and is stored as a value.
    const bool isFormula = text.startsWith(QLatin1Char('=')) && text.size() > 1;
    return forEachCell(sheet, range, [&](Xlsx& wb, int s, int r, int c, int dr, int dc) {
        // The original QVariant is passed, not its text, so a number stays a number.
        if (!isFormula)
            return wb.setValue(s, r, c, formula);
        // "=A1" written to B1:B3 gets row offsets 0, 1 and 2 and becomes =A1, =A2 and =A3.
        return wb.setFormula(s, r, c, QLatin1Char('=') + xl::translateFormula(text.mid(1), dr, dc));
    });
}

QVariant GetCellValue(const QVariant& sheet, const QString& range)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    xl::Area a;
    if (!s || !areaOf(range, &a))
        return QString();
    const QVariant v = wb->value(s, a.row1, a.col1);
    // An invalid QVariant is turned into an empty text, so callers receive a valid one either way.
    return v.isValid() ? v : QVariant(QString());
}

bool SetNumberFormat(const QVariant& sheet, const QString& range, const QString& format)
{
    return forEachCell(sheet, range, [&](Xlsx& wb, int s, int r, int c, int, int) {
        return wb.setNumberFormat(s, r, c, format);
    });
}

bool SetCellNote(const QVariant& sheet, const QString& range, const QVariant& note)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    xl::Area a;
    if (!s || !areaOf(range, &a) || a.wholeColumns() || a.wholeRows())
        return false;
    return wb->setNote(s, a.row1, a.col1, note.toString());
}

bool SetColumnWidth(const QVariant& sheet, const QString& columns, int width)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    xl::Area a;
    // Only the columns of the address count: "B3:F10" sets columns 2 to 6.
    if (!s || !areaOf(columns, &a) || a.wholeRows())
        return false;
    return wb->setColumnWidth(s, a.col1, a.col2, width);
}

bool SetFontColorIndex(const QVariant& sheet, const QString& range, const QVariant& colorIndex)
{
    bool ok = false;
    const int index = colorIndex.toInt(&ok);
    if (!ok)
        return false;
    QString argb;
    // Number 3 takes entry 2, "FF0000", and gives "FFFF0000" with the alpha in front. Numbers
    // outside the palette pass only if they are one of the two automatic values.
    if (index >= 1 && index <= 56)
        argb = QStringLiteral("FF") + QLatin1String(kPalette[index - 1]);
    else if (index != -4105 && index != -4142)
        return false;
    return forEachCell(sheet, range, [&](Xlsx& wb, int s, int r, int c, int, int) {
        return wb.setFontColor(s, r, c, argb);
    });
}

bool SetFontBold(const QVariant& sheet, const QString& range, bool bold)
{
    return forEachCell(sheet, range, [&](Xlsx& wb, int s, int r, int c, int, int) {
        return wb.setBold(s, r, c, bold);
    });
}

bool SetFontSize(const QVariant& sheet, const QString& range, double points)
{
    return forEachCell(sheet, range, [&](Xlsx& wb, int s, int r, int c, int, int) {
        return wb.setFontSize(s, r, c, points);
    });
}

bool InsertSheetRows(const QVariant& sheet, int row, int count)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    return s && wb->insertRows(s, row, count);
}

bool DeleteSheetRows(const QVariant& sheet, int row, int count)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    return s && wb->deleteRows(s, row, count);
}

bool InsertSheetColumns(const QVariant& sheet, int column, int count)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    return s && wb->insertColumns(s, column, count);
}

bool DeleteSheetColumns(const QVariant& sheet, int column, int count)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    return s && wb->deleteColumns(s, column, count);
}

bool MergeCells(const QVariant& sheet, const QString& range)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    // The address goes on as text, without the trimming to the used part that forEachCell() does.
    return s && wb->mergeCells(s, range);
}

bool CopySheetCell(const QVariant& sheet, const QString& from, const QString& to)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    xl::Area a, b;
    if (!s || !areaOf(from, &a) || !areaOf(to, &b) || a.wholeColumns() || a.wholeRows() || b.wholeColumns()
        || b.wholeRows())
        return false;
    // Only the top left cell of each address is used, whatever its size.
    return wb->copyCell(s, a.row1, a.col1, b.row1, b.col1);
}

bool CopySheetRow(const QVariant& sheet, int fromRow, int toRow)
{
    Xlsx* wb = active();
    const int s = sheetOf(wb, sheet);
    return s && wb->copyRow(s, fromRow, toRow);
}

int GetSheetCount()
{
    Xlsx* wb = active();
    return wb ? wb->sheetCount() : 0;
}

QString GetSheetName(int sheet)
{
    Xlsx* wb = active();
    return wb ? wb->sheetName(sheet) : QString();
}

int WorkbookCount() { return g_excel ? int(g_excel->books.size()) : 0; }

bool ActivateWorkbook(int index)
{
    if (!g_excel || index < 1 || index > int(g_excel->books.size()))
        return false;
    g_excel->active = index - 1;
    return true;
}

Xlsx* ActiveWorkbook() { return active(); }

QString ExcelLastError() { return g_error; }

} // namespace office
