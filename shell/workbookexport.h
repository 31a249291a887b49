#pragma once
// Tables of database rows written to a workbook as they are read: the
// captions in a bold first row, texts as texts, numbers and dates as numbers
// and dates, each sheet up to the format's row limit and the rest on further
// sheets, each with the captions again.
#include "platform/db/statement.h"
#include "platform/office/xlsxstream.h"

#include <QString>
#include <QVariant>
#include <vector>

// The cell of a database value read from a column of that type: texts (and
// anything without a numeric type) as text, whatever they read like; whole,
// floating and exact numbers as numbers; dates and timestamps as dates.
office::XlsxStreamWriter::Cell ExportCell(const QVariant& value, db::FieldType type);

class WorkbookExport {
public:
    // widths in Excel's characters (0 for the default), one per caption.
    WorkbookExport(const QString& path, const QStringList& captions, const std::vector<double>& widths = {});
    // Writes a row, beginning another sheet first when this one is full.
    bool add(const std::vector<office::XlsxStreamWriter::Cell>& row);
    bool finish(QString* error);
    // Data rows written (the captions not counted), and sheets used.
    qint64 rows() const { return rows_; }
    int sheets() const { return writer_.sheetCount(); }
    // What the user is told when the rows did not fit on one sheet; empty when they did.
    QString overflowNote() const;

private:
    bool beginSheet();
    office::XlsxStreamWriter writer_;
    QStringList captions_;
    std::vector<double> widths_;
    qint64 rows_ = 0;
};
