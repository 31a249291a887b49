/*
 * Turns typed database values into spreadsheet cells and streams rows of them into a workbook,
 * beginning another sheet whenever the current one is full. A caller converts values with
 * ExportCell, hands complete rows to add and ends with finish. Sheets are begun only when needed,
 * so the writer's sheet count also tells whether anything has been started. overflowNote reads
 * that count and the row counter, so it describes the rows added so far.
 */
#include "shell/workbookexport.h"

#include "platform/db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

using Cell = office::XlsxStreamWriter::Cell;

Cell ExportCell(const QVariant& value, db::FieldType type)
{
    if (!value.isValid() || value.isNull())
        return Cell::empty();
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        // The digits travel as text because a double holds whole numbers exactly only up to
        // 9007199254740992.
        return Cell::exactNumber(QString::number(value.toLongLong()));
    case db::FieldType::Float:
        return Cell::number(value.toDouble());
    case db::FieldType::Decimal:
        if (value.userType() == qMetaTypeId<db::Decimal>())
            return Cell::exactNumber(value.value<db::Decimal>().toString());
        return Cell::number(value.toDouble());
    case db::FieldType::Date:
        return Cell::date(value.toDate());
    case db::FieldType::Timestamp:
        return Cell::dateTime(value.toDateTime());
    case db::FieldType::Time:
        return Cell::fromText(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case db::FieldType::Boolean:
        return Cell::boolean(value.toBool());
    default:
        return Cell::fromText(value.toString());
    }
}

WorkbookExport::WorkbookExport(const QString& path, const QStringList& captions, const std::vector<double>& widths)
    : writer_(path), captions_(captions), widths_(widths)
{
}

bool WorkbookExport::beginSheet()
{
    const int n = writer_.sheetCount() + 1;
    if (!writer_.beginSheet(QStringLiteral("Лист") + QString::number(n), widths_))
        return false;
    std::vector<Cell> head;
    head.reserve(size_t(captions_.size()));
    for (const QString& c : captions_)
        head.push_back(Cell::fromText(c));
    return writer_.writeRow(head, true);
}

bool WorkbookExport::add(const std::vector<Cell>& row)
{
    // A count of 0 means the first row; a failed beginSheet ends the call before the row is
    // written or counted.
    if ((writer_.sheetCount() == 0 || writer_.sheetFull()) && !beginSheet())
        return false;
    if (!writer_.writeRow(row))
        return false;
    ++rows_;
    return true;
}

bool WorkbookExport::finish(QString* error)
{
    // With no rows added the workbook still gets one sheet holding just the captions.
    if (writer_.sheetCount() == 0 && !beginSheet()) {
        if (error)
            *error = writer_.lastError();
        return false;
    }
    return writer_.finish(error);
}

QString WorkbookExport::overflowNote() const
{
    if (writer_.sheetCount() < 2)
        return {};
    const QLocale ru(QLocale::Russian);
    // One row of each sheet goes to the captions, so a limit of 1000 would be told as 999.
    return QStringLiteral("Строк больше, чем вмещает один лист Excel (") +
           ru.toString(writer_.sheetRowLimit() - 1) + QStringLiteral(" строк под заголовком): записано ") +
           ru.toString(rows_) + QStringLiteral(" строк на ") + QString::number(writer_.sheetCount()) +
           QStringLiteral(" листах, заголовок повторен на каждом листе.");
}
