#pragma once
// The shared frame of the report builders: the departments and the period
// a report counts, its blank fetched by code and written to the documents
// folder, the progress box, the workbook or document it fills, the title
// block of the departments, and the positions a report counts declared as a
// table (cell, source, condition, write rule) and counted with one grouped
// statement per source.
//
//   reports::ExcelReport x(progress);
//   if (!x.openBlank(21))            // missing blank, file open elsewhere: said, ends
//       return;
//   ... x.setCellValue(1, "B6", ...); x.write(2, "F21", value, WriteRule::NonEmpty); ...
//   x.finish();                      // progress hidden, the workbook saved and opened
//
// A build that raises before finish() leaves nothing that looks finished:
// the workbook (or document) is closed unsaved, the progress box hidden, and
// the error goes on to the window, whose error box shows it.
//
// Every value reaches SQL as a parameter: the department codes as
// ":D0", ":D1", ... (DistrictInList), the period as the dates ":P1" (start)
// and ":P2" (end).
#include "platform/db/statement.h"
#include "reports/builders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

namespace reports {

// ---------------------------------------------------------------- departments

// Kinds 3 and 4: a regional database holding several departments.
bool regionalDatabase();
// The departments a report counts: the own department, or on a regional
// database the chosen ones of Global.subordinate_raion (DistrictIds).
QList<int> reportDepartments();

// ---------------------------------------------------------------- progress

// The count of SetRangeGauge calls of the whole run and the expected number
// of calls (0: no total); only a report that knows its total sets it.
extern int RangeGaugeCount;
extern int RangeGaugeTotal;
// One more cell: the count rises and the gauge follows it (the count itself
// without a total, else its share of the gauge's maximum), kept between 0
// and the maximum.
void advanceGauge(ReportProgress& progress);

// ---------------------------------------------------------------- values

// Which values a position writes.
enum class WriteRule {
    Every,    // every value, an empty one clearing the cell
    NonEmpty, // only values that are not empty (an aggregate over no rows is skipped)
    NonZero,  // only values other than empty and "0": the blank's own content stays
    AllButZero, // every value but "0": the blank's own content stays under a zero, an empty value clears the cell
};

// The value as the report writes it: the text of a number ("12", "-3",
// "2.5"), of a date ("05.03.2014"), or the text itself; empty for null.
QString cellText(const QVariant& value);
bool writesValue(const QString& text, WriteRule rule);

// ---------------------------------------------------------------- positions

// One counted cell: the aggregate that gives its value (named after the cell).
struct Position {
    QString cell;      // "F21"
    QString aggregate; // "count(case when A.TIP_P=1 then 1 end)"
    WriteRule rule = WriteRule::NonEmpty;
};

// The rows one grouped statement reads. In `from` and `where`,
// "{departments}" stands for the department list "(:D0,...)".
struct PositionSource {
    QString name;  // what it counts, for messages and measurements
    QString from;  // "PROV_OB A"
    QString where; // "A.id_raion in {departments} and ..."
    std::vector<Position> positions;
};

// "select <aggregate> as <cell>, ... from <from> where <where>".
QString sourceSql(const PositionSource& source, const QString& departmentList);

// Values by cell name.
using CellValues = std::map<QString, QVariant>;

// Runs one statement per source on the main database's reading transaction,
// with the departments and the period bound as parameters.
CellValues countPositions(const std::vector<PositionSource>& sources, const QList<int>& departments,
                          const QDate& from, const QDate& to);
// The same on a given connection (benchmarks and tests).
CellValues countPositions(db::Database& database, db::Transaction& transaction,
                          const std::vector<PositionSource>& sources, const QList<int>& departments,
                          const QDate& from, const QDate& to);

// ---------------------------------------------------------------- department title block

struct DepartmentTitle {
    QString names;    // FULL_NAME of the departments in code order, joined by ", "
    QString position; // the head's DOLG (one department only)
    QString head;     // "ZVAN FAM NAME OTCH" of the head (one department only)
    QString executor; // "FAM NAME OTCH" of the identified user in the own department
    QString phone;    // the executor's TEL
};

// The head is the first inspector of the department (by surname) whose
// surname occurs in the department's FIO_NACH, letter case ignored; the
// executor is the own department's inspector whose FAM is
// Global.current_fio_Fam.
DepartmentTitle readDepartmentTitle(const QList<int>& departments);

// Where a report puts the title block (an empty cell name: not written).
struct TitleCells {
    int sheet = 1;
    QString names;
    QString position;
    QString head;
    QString executor;
    QString phone;
};

// ---------------------------------------------------------------- the frames

// Global.blanc_type_doc := the code; the blank row selected and its work
// file's path returned. Empty when the blank is missing (already said).
QString fetchBlank(int blankCode);

// The Excel template frame and the new-workbook frame.
class ExcelReport {
public:
    explicit ExcelReport(ReportProgress& progress);
    ~ExcelReport();
    ExcelReport(const ExcelReport&) = delete;
    ExcelReport& operator=(const ExcelReport&) = delete;

    // Fetches the blank, refuses a report file that is open elsewhere
    // ("Закройте файл ... и повторите попытку"), writes the blank to it,
    // shows the progress box with the gauge at `gauge` and opens the file.
    // False when the build ends here (said to the user).
    bool openBlank(int blankCode, int gauge = 1);
    // The same with the report file named by `filePath` from the blank's work
    // file (several reports of one blank side by side).
    bool openBlankAs(int blankCode, const std::function<QString(const QString&)>& filePath, int gauge = 1);
    // A new empty workbook (reports without a blank).
    bool openNew();
    // The report file (empty for a new workbook).
    const QString& path() const { return path_; }

    // SetCellValue: writes without moving the gauge.
    void setCellValue(int sheet, const QString& cell, const QVariant& value);
    // SetRangeGauge: writes and advances the gauge.
    void setRangeGauge(int sheet, const QString& cell, const QVariant& value);
    // A counted value under its position's rule (through SetRangeGauge);
    // true when it was written.
    bool write(int sheet, const QString& cell, const QVariant& value, WriteRule rule);
    // Counted values of the positions, in the positions' order.
    void writePositions(int sheet, const std::vector<PositionSource>& sources, const CellValues& values);
    // The title block into its cells: the names, position, executor and
    // telephone only when not empty.
    void writeTitle(const DepartmentTitle& title, const TitleCells& cells);

    // The end of a build: progress box hidden, the workbook saved and opened.
    // Returns whether the workbook could be shown; a failure to save it is said.
    bool finish();

private:
    ReportProgress& progress_;
    QString path_;
    bool open_ = false;
    bool finished_ = false;
};

// The Word frame: one blank, one or more documents written from it.
class WordReport {
public:
    explicit WordReport(ReportProgress& progress);
    ~WordReport();
    WordReport(const WordReport&) = delete;
    WordReport& operator=(const WordReport&) = delete;

    // Fetches the blank; false when it is missing (said).
    bool fetch(int blankCode);
    // The file of document `number` (0: the blank's own name): the number
    // goes in front of the extension ("Журнал.docx" -> "Журнал1.docx").
    QString documentPath(int number = 0) const;
    static QString numberedPath(const QString& path, int number);
    // Refuses the document's file when it is open elsewhere, writes the blank
    // to it, sets the gauge to 0, shows the progress box and opens the file.
    bool openDocument(int number = 0);
    // The file of the document opened last.
    const QString& path() const { return path_; }

    // From the document's start, the first occurrence of token becomes text.
    bool replace(const QString& token, const QString& text);
    bool setCellText(int table, int row, int column, const QString& text);
    bool addTableRow(int table);
    // The document complete: saved and opened; a failure to save it is said.
    bool showDocument();
    // The end of a build: progress box hidden.
    void finish();

private:
    ReportProgress& progress_;
    QString blankPath_;
    QString path_;
    bool open_ = false;
    bool finished_ = false;
};

} // namespace reports
