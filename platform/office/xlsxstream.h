#pragma once
// A workbook written row by row: each sheet's rows go to a temporary file as
// they come and are packed into the .xlsx when it is finished, so a table of
// any length is written in a fixed amount of memory (the in-memory Xlsx keeps
// every cell). Texts are written as inline strings, always as text; numbers,
// dates and booleans as such. Nothing of a row is kept once it is written.
//
//     XlsxStreamWriter w(path);
//     w.beginSheet("Лист1", {20, 12});
//     w.writeRow({Cell::text("ИНН"), ...}, true);
//     while (...) { if (w.sheetFull()) w.beginSheet(...); w.writeRow(...); }
//     w.finish(&error);
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace office {

class XlsxStreamWriter {
public:
    // The rows one sheet of the format holds.
    static constexpr int kSheetRows = 1048576;
    // The rows every writer made from now on puts on one sheet (tests use a
    // small number); returns the previous limit. At most kSheetRows.
    static int setDefaultSheetRows(int rows);
    static int defaultSheetRows();

    struct Cell {
        enum Kind { Empty, Text, Number, Date, DateTime, Boolean };
        Kind kind = Empty;
        QString text;   // Text; a Number given as its exact digits ("-1234.50")
        double num = 0; // Number when text is empty; Boolean 0/1
        QDateTime when; // Date, DateTime

        static Cell empty() { return {}; }
        static Cell fromText(const QString& t) { return {t.isEmpty() ? Empty : Text, t, 0, {}}; }
        static Cell number(double v) { return {Number, {}, v, {}}; }
        // An exact decimal as digits with a point: written as it reads, never through a double.
        static Cell exactNumber(const QString& digits) { return {Number, digits, 0, {}}; }
        static Cell date(const QDate& d) { return d.isValid() ? Cell{Date, {}, 0, d.startOfDay()} : Cell{}; }
        static Cell dateTime(const QDateTime& t) { return t.isValid() ? Cell{DateTime, {}, 0, t} : Cell{}; }
        static Cell boolean(bool b) { return {Boolean, {}, b ? 1.0 : 0.0, {}}; }
    };

    explicit XlsxStreamWriter(const QString& path);
    ~XlsxStreamWriter();
    XlsxStreamWriter(const XlsxStreamWriter&) = delete;
    XlsxStreamWriter& operator=(const XlsxStreamWriter&) = delete;

    // Starts a new sheet (the one before is closed); widths in Excel's
    // characters, one per column from A (0 leaves a column's width alone).
    // A name that is taken or not allowed gets "ЛистN".
    bool beginSheet(const QString& name, const std::vector<double>& widths = {});
    // False when the current sheet is full (start another one) or a write failed.
    bool writeRow(const std::vector<Cell>& cells, bool bold = false);
    bool sheetFull() const;
    int sheetRows() const;   // rows of the current sheet
    qint64 totalRows() const; // rows of every sheet
    int sheetCount() const;
    int sheetRowLimit() const;
    // Packs the workbook into the file (replacing it). Without any sheet, one
    // empty sheet is written.
    bool finish(QString* error);
    QString lastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace office
