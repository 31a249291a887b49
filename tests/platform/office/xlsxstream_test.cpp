// The workbook written row by row: what it holds reads back through the
// in-memory workbook with each cell's type, and the rows of a sheet stop at
// its limit.
#include "platform/office/xlsx.h"
#include "platform/office/xlsxstream.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using office::Xlsx;
using office::XlsxStreamWriter;
using Cell = XlsxStreamWriter::Cell;

namespace {

// Changes the default row limit, which is shared by the whole process, and puts the old value back
// when the scope ends, also when an ASSERT leaves the test early. Keep it as a local variable
// declared before the writer.
struct SheetRowsLimit {
    explicit SheetRowsLimit(int rows) : previous(XlsxStreamWriter::setDefaultSheetRows(rows)) {}
    ~SheetRowsLimit() { XlsxStreamWriter::setDefaultSheetRows(previous); }
    int previous;
};

} // namespace

// Writes one sheet with the given column widths, finishes the file, and only then opens it in the
// in-memory workbook to compare types as well as values.
TEST(XlsxStream, CellsReadBackWithTheirTypes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("типы.xlsx"));
    XlsxStreamWriter w(path);
    ASSERT_TRUE(w.beginSheet(QStringLiteral("Данные"), {20, 0, 12}));
    // The second argument marks a header row, which reads back as bold; the rows below omit it and
    // are not bold.
    ASSERT_TRUE(w.writeRow({Cell::fromText(QStringLiteral("Текст")), Cell::fromText(QStringLiteral("Число"))}, true));
    ASSERT_TRUE(w.writeRow({Cell::fromText(QStringLiteral("55.10")), Cell::exactNumber(QStringLiteral("-1234.50")),
                            Cell::date(QDate(2014, 3, 20)), Cell::boolean(true)}));
    ASSERT_TRUE(w.writeRow({Cell::fromText(QStringLiteral("007")), Cell::number(0.1), Cell::empty(),
                            Cell::dateTime(QDateTime(QDate(2014, 3, 20), QTime(12, 0)))}));
    // Text that could go wrong on the way: it starts like a formula, holds characters that XML
    // must escape, has spaces at both ends, or consists of digits alone.
    ASSERT_TRUE(w.writeRow({Cell::fromText(QStringLiteral("=A1 & <b> \"x\"")), Cell::fromText(QStringLiteral(" 12 ")),
                            Cell::fromText(QStringLiteral("366509123456"))}));
    QString error;
    ASSERT_TRUE(w.finish(&error)) << error.toStdString();

    Xlsx book;
    ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
    EXPECT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.sheetName(1), QStringLiteral("Данные"));
    EXPECT_TRUE(book.isBold(1, 1, 1));
    EXPECT_FALSE(book.isBold(1, 2, 1));
    // Widths given to beginSheet read back exactly, unlike those set through setColumnWidth of the
    // in-memory workbook.
    EXPECT_EQ(book.columnWidth(1, 1), 20.0);
    EXPECT_EQ(book.columnWidth(1, 3), 12.0);
    const QVariant texts[] = {book.value(1, 2, 1), book.value(1, 3, 1), book.value(1, 4, 1), book.value(1, 4, 2),
                              book.value(1, 4, 3)};
    const QString expected[] = {"55.10", "007", "=A1 & <b> \"x\"", " 12 ", "366509123456"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        // The type is checked apart from the text, because a number converted by toString could
        // look the same.
        EXPECT_EQ(texts[i].typeId(), QMetaType::QString) << i;
        EXPECT_EQ(texts[i].toString(), expected[i]);
    }
    EXPECT_TRUE(book.formula(1, 4, 1).isEmpty());
    EXPECT_EQ(book.value(1, 2, 2), QVariant(-1234.5));
    EXPECT_EQ(book.value(1, 3, 2), QVariant(0.1));
    // Dates are stored as days since 30 December 1899, which makes 20 March 2014 the number 41718.
    EXPECT_EQ(book.value(1, 2, 3), QVariant(double(QDate(1899, 12, 30).daysTo(QDate(2014, 3, 20)))));
    EXPECT_EQ(book.numberFormat(1, 2, 3), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(book.numberFormat(1, 3, 4), QStringLiteral("dd.mm.yyyy hh:mm"));
    EXPECT_EQ(book.value(1, 2, 4), QVariant(true));
    // The empty cell still takes its place in the row, so the date and time after it lands in
    // column 4.
    EXPECT_FALSE(book.value(1, 3, 3).isValid());
}

// The writer does not open a further sheet by itself: it reports the full sheet, refuses the next
// row, and the caller starts another sheet and writes that row again.
TEST(XlsxStream, ASheetStopsAtItsLimitAndTheNextOneGoesOn)
{
    SheetRowsLimit limit(3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limit.xlsx"));
    XlsxStreamWriter w(path);
    ASSERT_TRUE(w.beginSheet(QStringLiteral("Лист1")));
    for (int r = 1; r <= 3; ++r)
        ASSERT_TRUE(w.writeRow({Cell::number(r)}));
    EXPECT_TRUE(w.sheetFull());
    EXPECT_FALSE(w.writeRow({Cell::number(4)}));
    // A name taken gets another.
    ASSERT_TRUE(w.beginSheet(QStringLiteral("лист1")));
    EXPECT_FALSE(w.sheetFull());
    ASSERT_TRUE(w.writeRow({Cell::number(4)}));
    // Rows are counted across sheets, and the refused one is left out: 3+1 = 4.
    EXPECT_EQ(w.totalRows(), 4);
    QString error;
    ASSERT_TRUE(w.finish(&error)) << error.toStdString();
    Xlsx book;
    ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
    ASSERT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheetName(2), QStringLiteral("Лист2"));
    EXPECT_EQ(book.lastRow(1), 3);
    EXPECT_EQ(book.value(2, 1, 1), QVariant(4.0));
}

TEST(XlsxStream, AWorkbookWithoutRowsHasOneEmptySheetAndAnUnwritableOneSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    XlsxStreamWriter empty(path);
    QString error;
    // No sheet was begun, so finish has to supply one, since a workbook needs at least one sheet.
    ASSERT_TRUE(empty.finish(&error)) << error.toStdString();
    Xlsx book;
    ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
    EXPECT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.lastRow(1), 0);

    // A folder stands where the file should go.
    QDir(dir.path()).mkpath(QStringLiteral("taken.xlsx/inside"));
    XlsxStreamWriter blocked(dir.filePath(QStringLiteral("taken.xlsx")));
    ASSERT_TRUE(blocked.beginSheet(QStringLiteral("Лист1")));
    ASSERT_TRUE(blocked.writeRow({Cell::number(1)}));
    // The calls before this succeed even though the target cannot be written, so a caller must
    // check the result of finish to know whether the file exists.
    EXPECT_FALSE(blocked.finish(&error));
    EXPECT_FALSE(error.isEmpty());
}

// The explicit text setter of the in-memory workbook keeps what the number
// rule of setValue would turn into numbers.
TEST(XlsxText, TextStaysTextWhereSetValueMakesANumber)
{
    Xlsx book;
    book.create();
    // Each string overwrites the same cell, so the type left by the previous one must not affect
    // the next. The last one would become a formula through setValue.
    for (const char* t : {"55.10", "007", "366509123456", "304231012345678", "=A1"}) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(book.setText(1, 1, 1, QString::fromUtf8(t)));
        EXPECT_EQ(book.value(1, 1, 1), QVariant(QString::fromUtf8(t)));
        EXPECT_TRUE(book.formula(1, 1, 1).isEmpty());
    }
    book.setValue(1, 2, 1, QStringLiteral("55.10"));
    // The trailing zero is lost here, which is the difference from setText.
    EXPECT_EQ(book.value(1, 2, 1), QVariant(55.1));
    // Empty text clears the cell: it reads as an invalid QVariant, and the earlier number is gone.
    ASSERT_TRUE(book.setText(1, 2, 1, QString()));
    EXPECT_FALSE(book.value(1, 2, 1).isValid());
}
