/*
 * Drives the in-memory workbook through edits addressed as sheet, row and column, counted from 1,
 * and compares the results with values worked out by hand. A typical test opens a two-sheet
 * fixture, changes it, then checks the live object, the XML parts of the saved bytes, or a second
 * workbook opened from those bytes. Each test opens or creates its own workbook, so edits do not
 * carry over. The expected numbers and cell positions derive from the fixture literals, so a
 * change there means working the tables out again. One test goes through the Excel routines
 * instead, which take no workbook argument.
 */
#include "fixtures.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

using office::Xlsx;

namespace {

// The stored results agree with the formulas: B6 is 1.5+2+3 = 6.5 and D6 is 6.5+0*2-1.5 = 5. Rows
// 2 and 7 and column E are left free for tests to write into, and row 5 alone has its own height,
// so a copied height can be recognised.
const QString kReport = QStringLiteral(
    "<dimension ref=\"A1:D8\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
    "<cols><col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\"/></cols><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
    "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" s=\"1\"><v>1.5</v></c><c r=\"C3\" s=\"1\"/></row>"
    "<row r=\"4\"><c r=\"B4\" s=\"1\"><v>2</v></c><c r=\"C4\" s=\"1\"/></row>"
    "<row r=\"5\" ht=\"20\" customHeight=\"1\"><c r=\"B5\" s=\"1\"><v>3</v></c><c r=\"C5\" s=\"1\"/></row>"
    "<row r=\"6\"><c r=\"A6\" t=\"s\"><v>2</v></c><c r=\"B6\" s=\"1\"><f>SUM(B3:B5)</f><v>6.5</v></c>"
    "<c r=\"C6\" s=\"1\"><f>SUM(C3:C5)</f><v>0</v></c><c r=\"D6\"><f>B6+C6*2-B3</f><v>5</v></c></row>"
    "<row r=\"8\"><c r=\"A8\" t=\"s\"><v>3</v></c></row></sheetData>"
    "<mergeCells count=\"2\"><mergeCell ref=\"A1:C1\"/><mergeCell ref=\"A8:C8\"/></mergeCells>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>");
// A1 follows the total of the first sheet across sheets, which shows whether edits there reach
// references elsewhere. B1 holds a formula that the workbook layer does not compute.
const QString kTotals = QStringLiteral(
    "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetData><row r=\"1\">"
    "<c r=\"A1\"><f>'Отчёт'!B6</f><v>6.5</v></c>"
    "<c r=\"B1\"><f>VLOOKUP(1,'Отчёт'!B3:C5,2,FALSE)</f><v>0</v></c></row></sheetData>");

QByteArray report(bool calcChain = false)
{
    // The order of the strings matters: the cells of type s in kReport refer to them by index, 0
    // to 3. A string new to the workbook therefore gets index 4, which the expected XML below
    // relies on.
    return fixtures::xlsx({{QStringLiteral("Отчёт"), kReport}, {QStringLiteral("Итог"), kTotals}},
                          {QStringLiteral("Заголовок"), QStringLiteral("Позиция"), QStringLiteral("Итого"),
                           QStringLiteral("Подпись")},
                          calcChain);
}

Xlsx open(const QByteArray& data)
{
    Xlsx x;
    QString error;
    // EXPECT is used because the ASSERT macros work only in functions returning void. After a
    // failed open the test still goes on with the returned object, so look at this message first.
    EXPECT_TRUE(x.openData(data, &error)) << error.toStdString();
    return x;
}

QByteArray save(Xlsx& x)
{
    QString error;
    const QByteArray data = x.toData(&error);
    // An empty array is how toData reports failure, with the reason in error.
    EXPECT_FALSE(data.isEmpty()) << error.toStdString();
    return data;
}

// The <c> element of a cell in a saved sheet.
QString cellXml(const QString& sheetXml, const QString& ref)
{
    // The self-closing form must be tried first: on an empty cell the second form would run on to
    // the closing tag of a later cell. The quote after the reference keeps E2 from matching E20. A
    // cell that is not there gives an empty string.
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"(?:[^>]*/>|[^>]*>.*?</c>)").arg(ref));
    return re.match(sheetXml).captured(0);
}

} // namespace

// Each input is checked three ways: as read from the live workbook, as written to the sheet XML,
// and as read after opening the saved bytes.
TEST(Xlsx, ValuesAreStoredByKind)
{
    struct Case {
        QVariant in;
        QVariant read;
        QString xml; // what the <c> element holds
    };
    // Text that reads as a number becomes one, with a comma taken as the decimal sign, so "-3,5"
    // is stored as -3.5. "007" and the 17-digit string stay text, since a double would lose the
    // leading zeros or the last digits. Text already in the shared strings reuses its index (1 for
    // the second string), while new text is appended as 4. An invalid QVariant leaves an element
    // without a value.
    const QList<Case> cases = {
        {42, 42.0, QStringLiteral("<c r=\"E2\"><v>42</v></c>")},
        {2.5, 2.5, QStringLiteral("<c r=\"E2\"><v>2.5</v></c>")},
        {QStringLiteral("12"), 12.0, QStringLiteral("<c r=\"E2\"><v>12</v></c>")},
        {QStringLiteral("-3,5"), -3.5, QStringLiteral("<c r=\"E2\"><v>-3.5</v></c>")},
        {QStringLiteral("007"), QStringLiteral("007"), QStringLiteral("<c r=\"E2\" t=\"s\"><v>4</v></c>")},
        {QStringLiteral("Позиция"), QStringLiteral("Позиция"), QStringLiteral("<c r=\"E2\" t=\"s\"><v>1</v></c>")},
        {QStringLiteral("12345678901234567"), QStringLiteral("12345678901234567"),
         QStringLiteral("<c r=\"E2\" t=\"s\"><v>4</v></c>")},
        {true, true, QStringLiteral("<c r=\"E2\" t=\"b\"><v>1</v></c>")},
        {QVariant(), QVariant(), QStringLiteral("<c r=\"E2\"/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        Xlsx x = open(report());
        // The fixture has no row 2, so this also covers creating the row for a cell.
        ASSERT_TRUE(x.setValue(1, 2, 5, c.in));
        EXPECT_EQ(x.value(1, 2, 5), c.read);
        const QByteArray data = save(x);
        EXPECT_EQ(cellXml(fixtures::part(data, QStringLiteral("xl/worksheets/sheet1.xml")), QStringLiteral("E2")), c.xml);
        Xlsx again = open(data);
        EXPECT_EQ(again.value(1, 2, 5), c.read);
    }
}

TEST(Xlsx, TextFormatKeepsDigitsAsTextAndEqualsSignMakesAFormula)
{
    Xlsx x = open(report());
    // The format has to be set before the value, because it decides how the text is taken: without
    // it the same "12" is stored as a number, as the test above shows.
    ASSERT_TRUE(x.setNumberFormat(1, 2, 5, QStringLiteral("@")));
    ASSERT_TRUE(x.setValue(1, 2, 5, QStringLiteral("12")));
    EXPECT_EQ(x.value(1, 2, 5), QVariant(QStringLiteral("12")));
    ASSERT_TRUE(x.setValue(1, 2, 6, QStringLiteral("=B3*2")));
    EXPECT_EQ(x.formula(1, 2, 6), QStringLiteral("=B3*2"));
    EXPECT_EQ(x.value(1, 2, 6), QVariant(3.0));
    // A date is kept as its day number, 45366 for 15 March 2024, and the cell, which had no date
    // format, receives one.
    ASSERT_TRUE(x.setValue(1, 2, 7, QDate(2024, 3, 15)));
    EXPECT_EQ(x.value(1, 2, 7), QVariant(45366.0));
    EXPECT_EQ(x.numberFormat(1, 2, 7), QStringLiteral("dd.mm.yyyy"));
}

// A formula joining texts gives at most what a cell holds, 32,767
// characters; past that #VALUE!, so a chain of joins doubling a long text
// never grows beyond one cell's text.
TEST(Xlsx, JoinedTextsLongerThanACellHoldsGiveValueError)
{
    struct Case {
        int length;     // of A1, joined with itself in B1
        bool fits;
    };
    // The first two lengths sit on either side of the limit: 2*16383 = 32766 still fits, 2*16384 =
    // 32768 does not.
    for (const Case& c : {Case{16383, true}, Case{16384, false}, Case{1 << 20, false}}) {
        SCOPED_TRACE(c.length);
        Xlsx x;
        x.create();
        const QString text(c.length, QLatin1Char('a'));
        ASSERT_TRUE(x.setText(1, 1, 1, text));
        ASSERT_TRUE(x.setFormula(1, 1, 2, QStringLiteral("=A1&A1")));
        ASSERT_TRUE(x.setFormula(1, 1, 3, QStringLiteral("=B1&B1")));
        // C1 is already an error for each length, since even the fitting case would need 4*16383 =
        // 65532 characters there. D1 shows that the error passes on through a further join.
        ASSERT_TRUE(x.setFormula(1, 1, 4, QStringLiteral("=C1&C1")));
        EXPECT_EQ(x.value(1, 1, 2), c.fits ? QVariant(text + text) : QVariant(QStringLiteral("#VALUE!")));
        EXPECT_EQ(x.value(1, 1, 4), QVariant(QStringLiteral("#VALUE!")));
    }
}

// New totals after the edits: B6 = 1.5+4+3 = 8.5, C6 = 10+0.25 = 10.25, and D6 = 8.5+10.25*2-1.5 =
// 27.5, which needs B6 and C6 computed first.
TEST(Xlsx, SavingStoresComputedValuesAndDropsStaleOnes)
{
    Xlsx x = open(report(true));
    ASSERT_TRUE(x.setValue(1, 3, 3, 10));
    ASSERT_TRUE(x.setValue(1, 4, 3, QStringLiteral("0,25")));
    ASSERT_TRUE(x.setValue(1, 5, 3, QStringLiteral("текст"))); // SUM passes over text
    ASSERT_TRUE(x.setValue(1, 4, 2, 4));
    const QByteArray data = save(x);
    const QString s1 = fixtures::part(data, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString s2 = fixtures::part(data, QStringLiteral("xl/worksheets/sheet2.xml"));
    EXPECT_EQ(cellXml(s1, QStringLiteral("B6")), QStringLiteral("<c r=\"B6\" s=\"1\"><f>SUM(B3:B5)</f><v>8.5</v></c>"));
    EXPECT_EQ(cellXml(s1, QStringLiteral("C6")), QStringLiteral("<c r=\"C6\" s=\"1\"><f>SUM(C3:C5)</f><v>10.25</v></c>"));
    EXPECT_EQ(cellXml(s1, QStringLiteral("D6")), QStringLiteral("<c r=\"D6\"><f>B6+C6*2-B3</f><v>27.5</v></c>"));
    EXPECT_EQ(cellXml(s2, QStringLiteral("A1")), QStringLiteral("<c r=\"A1\"><f>'Отчёт'!B6</f><v>8.5</v></c>"));
    // a formula the layer cannot compute keeps no value that may be stale
    EXPECT_EQ(cellXml(s2, QStringLiteral("B1")),
              QStringLiteral("<c r=\"B1\"><f>VLOOKUP(1,'Отчёт'!B3:C5,2,FALSE)</f></c>"));
    const QString wb = fixtures::part(data, QStringLiteral("xl/workbook.xml"));
    // The flag makes a spreadsheet program recalculate on opening, which fills in formulas saved
    // without a value, such as the VLOOKUP.
    EXPECT_TRUE(wb.contains(QStringLiteral("fullCalcOnLoad=\"1\""))) << wb.toStdString();
    // The calculation chain has to go together with its content type and its relationship; an
    // entry left behind would point to a part that is no longer in the package.
    EXPECT_TRUE(fixtures::part(data, QStringLiteral("xl/calcChain.xml")).isEmpty());
    EXPECT_FALSE(fixtures::part(data, QStringLiteral("[Content_Types].xml")).contains(QStringLiteral("calcChain")));
    EXPECT_FALSE(fixtures::part(data, QStringLiteral("xl/_rels/workbook.xml.rels")).contains(QStringLiteral("calcChain")));
}

// The fixture sums rows 3 to 5 in row 6, so the insertion points cover rows inside the range, at
// its edges, and above and below the table.
TEST(Xlsx, RowInsertionMovesCellsFormulasAndMergedAreas)
{
    struct Case {
        int at;
        int sumRow;
        QString sum;      // formula of the B total
        QString other;    // formula of the D total
        double total;     // stored B total once the new row's B holds 10
        QString mergeTop, mergeBelow;
    };
    // Inserting at 4 or 5 falls inside B3:B5, so the range grows and the new 10 counts: 6.5+10 =
    // 16.5. At 3 the whole range moves down and at 6 the new row lies just past its end, so the
    // total stays 6.5. At 7 only the lower merged area moves, at 9 nothing does, and at 1
    // everything does.
    const QList<Case> cases = {
        {4, 7, QStringLiteral("=SUM(B3:B6)"), QStringLiteral("=B7+C7*2-B3"), 16.5, QStringLiteral("A1:C1"), QStringLiteral("A9:C9")},
        {5, 7, QStringLiteral("=SUM(B3:B6)"), QStringLiteral("=B7+C7*2-B3"), 16.5, QStringLiteral("A1:C1"), QStringLiteral("A9:C9")},
        {3, 7, QStringLiteral("=SUM(B4:B6)"), QStringLiteral("=B7+C7*2-B4"), 6.5, QStringLiteral("A1:C1"), QStringLiteral("A9:C9")},
        {6, 7, QStringLiteral("=SUM(B3:B5)"), QStringLiteral("=B7+C7*2-B3"), 6.5, QStringLiteral("A1:C1"), QStringLiteral("A9:C9")},
        {7, 6, QStringLiteral("=SUM(B3:B5)"), QStringLiteral("=B6+C6*2-B3"), 6.5, QStringLiteral("A1:C1"), QStringLiteral("A9:C9")},
        {9, 6, QStringLiteral("=SUM(B3:B5)"), QStringLiteral("=B6+C6*2-B3"), 6.5, QStringLiteral("A1:C1"), QStringLiteral("A8:C8")},
        {1, 7, QStringLiteral("=SUM(B4:B6)"), QStringLiteral("=B7+C7*2-B4"), 6.5, QStringLiteral("A2:C2"), QStringLiteral("A9:C9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Xlsx x = open(report());
        ASSERT_TRUE(x.insertRows(1, c.at, 1));
        EXPECT_EQ(x.formula(1, c.sumRow, 2), c.sum);
        EXPECT_EQ(x.formula(1, c.sumRow, 4), c.other);
        // The reference from the second sheet must follow the total as well, though no row was
        // inserted there.
        EXPECT_EQ(x.formula(2, 1, 1), QStringLiteral("='Отчёт'!B%1").arg(c.sumRow));
        EXPECT_EQ(x.mergedAreas(1), (QStringList{c.mergeTop, c.mergeBelow}));
        ASSERT_TRUE(x.setValue(1, c.at, 2, 10));
        // The stored results are read with no save in between, so they must already reflect the
        // edit above, on both sheets.
        EXPECT_EQ(x.storedValue(1, c.sumRow, 2), QVariant(c.total));
        EXPECT_EQ(x.storedValue(2, 1, 1), QVariant(c.total));
    }
}

// Two rows go in at 6, below row 5 with its height of 20. Both take that row's height and cell
// formats but not its values, and the used area grows from D8 to D10.
TEST(Xlsx, InsertedRowsTakeTheFormatOfTheRowAbove)
{
    Xlsx x = open(report());
    ASSERT_TRUE(x.insertRows(1, 6, 2));
    EXPECT_EQ(x.numberFormat(1, 6, 2), QStringLiteral("#,##0.00"));
    EXPECT_EQ(x.numberFormat(1, 7, 3), QStringLiteral("#,##0.00"));
    EXPECT_FALSE(x.value(1, 6, 2).isValid());
    const QString s1 = fixtures::part(save(x), QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(s1.contains(QStringLiteral("<row r=\"7\" ht=\"20\" customHeight=\"1\">"))) << s1.toStdString();
    EXPECT_TRUE(s1.contains(QStringLiteral("<dimension ref=\"A1:D10\"/>")));
}

// Deleting part of a range shrinks it: without row 4 the total is 1.5+3 = 4.5 and moves up to row
// 5. Deleting the whole range leaves #REF! in its place.
TEST(Xlsx, RowDeletionShrinksRangesAndInvalidatesLostReferences)
{
    Xlsx x = open(report());
    ASSERT_TRUE(x.deleteRows(1, 4, 1));
    EXPECT_EQ(x.formula(1, 5, 2), QStringLiteral("=SUM(B3:B4)"));
    EXPECT_EQ(x.storedValue(1, 5, 2), QVariant(4.5));
    EXPECT_EQ(x.mergedAreas(1), (QStringList{QStringLiteral("A1:C1"), QStringLiteral("A7:C7")}));

    Xlsx y = open(report());
    ASSERT_TRUE(y.deleteRows(1, 3, 3));
    EXPECT_EQ(y.formula(1, 3, 2), QStringLiteral("=SUM(#REF!)"));
    // Here B3 is the total itself, moved up from row 6, while the old reference to the deleted B3
    // became #REF!. The two must not be confused when references are shifted.
    EXPECT_EQ(y.formula(1, 3, 4), QStringLiteral("=B3+C3*2-#REF!"));
    EXPECT_EQ(y.storedValue(1, 3, 2), QVariant(QStringLiteral("#REF!"))); // as Excel computes it
    EXPECT_EQ(y.formula(2, 1, 1), QStringLiteral("='Отчёт'!B3"));
    // The area that began at row 8 moved up by three to row 5. A merged area that loses its only
    // row is dropped.
    ASSERT_TRUE(y.deleteRows(1, 5, 1)); // the row of the lower merged area
    EXPECT_EQ(y.mergedAreas(1), QStringList{QStringLiteral("A1:C1")});
}

// The new column B falls inside the merged areas A1:C1 and A8:C8, so they widen to D, whereas
// single cells and references from B onwards move right by one. Deleting the column again must
// restore the original formulas and areas.
TEST(Xlsx, ColumnInsertionMovesCellsFormulasWidthsAndMerges)
{
    Xlsx x = open(report());
    ASSERT_TRUE(x.insertColumns(1, 2, 1));
    EXPECT_EQ(x.formula(1, 6, 3), QStringLiteral("=SUM(C3:C5)"));
    EXPECT_EQ(x.formula(1, 6, 5), QStringLiteral("=C6+D6*2-C3"));
    EXPECT_EQ(x.formula(2, 1, 1), QStringLiteral("='Отчёт'!C6"));
    EXPECT_EQ(x.mergedAreas(1), (QStringList{QStringLiteral("A1:D1"), QStringLiteral("A8:D8")}));
    EXPECT_EQ(x.columnWidth(1, 1), 30.0);
    EXPECT_EQ(x.columnWidth(1, 2), 30.0); // the new column takes the width on its left
    EXPECT_EQ(x.value(1, 3, 3), QVariant(1.5));
    ASSERT_TRUE(x.deleteColumns(1, 2, 1));
    EXPECT_EQ(x.formula(1, 6, 2), QStringLiteral("=SUM(B3:B5)"));
    EXPECT_EQ(x.mergedAreas(1), (QStringList{QStringLiteral("A1:C1"), QStringLiteral("A8:C8")}));
}

TEST(Xlsx, SheetsAreRenamedAndDeletedWithTheirReferences)
{
    Xlsx x = open(report());
    // Refused in turn: an empty name, one longer than 31 characters, a slash, a name that differs
    // only in case from the second sheet, and square brackets.
    for (const QString& bad : {QString(), QString(32, QLatin1Char('x')), QStringLiteral("a/b"), QStringLiteral("итог"),
                               QStringLiteral("x[1]")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(x.renameSheet(1, bad));
    }
    ASSERT_TRUE(x.renameSheet(1, QStringLiteral("Итоги 2024")));
    EXPECT_EQ(x.sheetNumber(QStringLiteral("итоги 2024")), 1);
    EXPECT_EQ(x.formula(2, 1, 1), QStringLiteral("='Итоги 2024'!B6"));
    // The second sheet becomes number 1 from here on, so the calls below address it by that
    // number.
    ASSERT_TRUE(x.deleteSheet(1));
    EXPECT_EQ(x.sheetCount(), 1);
    EXPECT_EQ(x.formula(1, 1, 1), QStringLiteral("=#REF!"));
    // A workbook must keep at least one sheet, so deleting the last one is refused.
    EXPECT_FALSE(x.deleteSheet(1));
    const QByteArray data = save(x);
    Xlsx again = open(data);
    EXPECT_EQ(again.sheetCount(), 1);
    EXPECT_EQ(again.sheetName(1), QStringLiteral("Итог"));
    EXPECT_TRUE(fixtures::part(data, QStringLiteral("xl/worksheets/sheet1.xml")).isEmpty());
    // The remaining sheet keeps its part name sheet2.xml. The selected tab was the deleted sheet,
    // so the mark has to pass to this one.
    EXPECT_TRUE(fixtures::part(data, QStringLiteral("xl/worksheets/sheet2.xml")).contains(QStringLiteral("tabSelected=\"1\"")));
}

// Setting one property of a cell must leave its others alone: B3 gains a colour and bold face yet
// keeps its number format and value.
TEST(Xlsx, FontsFormatsAndWidthsSurviveSaving)
{
    Xlsx x = open(report());
    ASSERT_TRUE(x.setFontColor(1, 3, 2, QStringLiteral("FFFF0000")));
    ASSERT_TRUE(x.setBold(1, 3, 2, true));
    ASSERT_TRUE(x.setNumberFormat(1, 4, 2, QStringLiteral("0.000")));
    // The arguments after the sheet are the first and last column, so columns 2 and 3 change and
    // column 4 stays without a width.
    ASSERT_TRUE(x.setColumnWidth(1, 2, 3, 20));
    ASSERT_TRUE(x.setBold(1, 6, 1, true));
    ASSERT_TRUE(x.setBold(1, 6, 1, false));
    Xlsx y = open(save(x));
    EXPECT_EQ(y.fontColor(1, 3, 2), QStringLiteral("FFFF0000"));
    EXPECT_TRUE(y.isBold(1, 3, 2));
    EXPECT_EQ(y.numberFormat(1, 3, 2), QStringLiteral("#,##0.00")); // the number format stays
    EXPECT_EQ(y.numberFormat(1, 4, 2), QStringLiteral("0.000"));
    EXPECT_FALSE(y.isBold(1, 6, 1));
    EXPECT_EQ(y.columnWidth(1, 1), 30.0);
    // The width reads back as 20.7109375, not the 20 passed in, whereas the 30 that came with the
    // fixture reads unchanged.
    EXPECT_EQ(y.columnWidth(1, 2), 20.7109375);
    EXPECT_EQ(y.columnWidth(1, 3), 20.7109375);
    EXPECT_EQ(y.columnWidth(1, 4), 0.0);
    EXPECT_EQ(y.value(1, 3, 2), QVariant(1.5));
}

TEST(Xlsx, NotesAreStoredAndMoveWithTheirCells)
{
    Xlsx x = open(report());
    ASSERT_TRUE(x.setNote(1, 4, 2, QStringLiteral("проверено")));
    // The second note replaces the first, hence the single shape expected in the drawing below.
    ASSERT_TRUE(x.setNote(1, 4, 2, QStringLiteral("проверено дважды")));
    ASSERT_TRUE(x.insertRows(1, 2, 1));
    EXPECT_EQ(x.note(1, 5, 2), QStringLiteral("проверено дважды"));
    EXPECT_EQ(x.note(1, 4, 2), QString());
    const QByteArray data = save(x);
    Xlsx y = open(data);
    EXPECT_EQ(y.note(1, 5, 2), QStringLiteral("проверено дважды"));
    EXPECT_TRUE(fixtures::part(data, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<legacyDrawing r:id=")));
    const QString vml = fixtures::part(data, QStringLiteral("xl/drawings/vmlDrawing1.vml"));
    EXPECT_EQ(vml.count(QStringLiteral("<v:shape ")), 1);
    // The drawing counts rows from 0, so the note now in row 5 is written as 4.
    EXPECT_TRUE(vml.contains(QStringLiteral("<x:Row>4</x:Row>")));
    EXPECT_TRUE(fixtures::part(data, QStringLiteral("[Content_Types].xml")).contains(QStringLiteral("/xl/comments1.xml")));
}

TEST(Xlsx, SharedFormulasBecomeFormulasOfTheirCells)
{
    // Only B1 carries the formula text; B2 and B3 refer to it by si and have to derive theirs by
    // their distance from B1, so two rows down A1*2 becomes A3*2.
    const QString sheet = QStringLiteral(
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:B3\" si=\"0\">A1*2</f>"
        "<v>2</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>6</v></c></row></sheetData>");
    Xlsx x = open(fixtures::xlsx({{QStringLiteral("Лист1"), sheet}}));
    EXPECT_EQ(x.formula(1, 3, 2), QStringLiteral("=A3*2"));
    // Once expanded, each formula shifts on its own: the one from B3 lands in B4 and reads A4, so
    // the 7 set there gives 14.
    ASSERT_TRUE(x.insertRows(1, 2, 1));
    EXPECT_EQ(x.formula(1, 4, 2), QStringLiteral("=A4*2"));
    ASSERT_TRUE(x.setValue(1, 4, 1, 7));
    EXPECT_EQ(x.storedValue(1, 4, 2), QVariant(14.0));
}

TEST(Xlsx, ANewWorkbookSavesAndOpensAgain)
{
    Xlsx x;
    x.create(QStringLiteral("Сводка"));
    ASSERT_TRUE(x.setValue(1, 1, 1, QStringLiteral("Всего")));
    ASSERT_TRUE(x.setValue(1, 1, 2, 3));
    ASSERT_TRUE(x.setFormula(1, 2, 2, QStringLiteral("=B1*2")));
    Xlsx y = open(save(x));
    EXPECT_EQ(y.sheetName(1), QStringLiteral("Сводка"));
    EXPECT_EQ(y.value(1, 1, 1), QVariant(QStringLiteral("Всего")));
    EXPECT_EQ(y.storedValue(1, 2, 2), QVariant(6.0));
}

// A sheet argument of the Excel routines is a sheet number of any numeric
// type or a sheet name; anything else names no sheet, even a number far
// beyond the sheets.
TEST(Excel, SheetArgumentsNameASheetOrNone)
{
    // These routines work on state shared between calls, so the workbook must exist before the
    // first cell is written, and the test ends by quitting.
    ASSERT_TRUE(office::CreateExcel());
    ASSERT_TRUE(office::AddWorkbook());
    ASSERT_TRUE(office::SetCellValue(1, QStringLiteral("A1"), 7));
    struct Case {
        const char* name;
        QVariant sheet;
        bool found;
    };
    // A QString is taken as a name even when it holds digits, so "1" finds no sheet. The 1e20 and
    // NaN cases guard the conversion to int, which is undefined in C++ for values outside its
    // range.
    const Case cases[] = {
        {"int", 1, true},
        {"double", 1.0, true},
        {"unsigned", 1u, true},
        {"name in another case", QStringLiteral("лист1"), true},
        {"text of the number", QStringLiteral("1"), false},
        {"past the last sheet", 2, false},
        {"zero", 0, false},
        {"not whole", 1.5, false},
        {"beyond int", 1e20, false},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant v = office::GetCellValue(c.sheet, QStringLiteral("A1"));
        // A sheet that is not found yields a QVariant holding an empty string, not an invalid one.
        if (c.found)
            EXPECT_EQ(v.toDouble(), 7.0);
        else
            EXPECT_EQ(v, QVariant(QString()));
    }
    EXPECT_TRUE(office::QuitExcel());
}

TEST(Xlsx, ColumnInsertionCarriesNotesWithTheirCells)
{
    Xlsx x = open(report());
    ASSERT_TRUE(x.setNote(1, 4, 2, QStringLiteral("во втором столбце")));
    ASSERT_TRUE(x.setNote(1, 6, 3, QStringLiteral("в третьем столбце")));
    ASSERT_TRUE(x.setNote(1, 3, 1, QStringLiteral("слева от вставки")));
    // Twice in front of column B, as a report adds a column per department.
    ASSERT_TRUE(x.insertColumns(1, 2, 1));
    ASSERT_TRUE(x.insertColumns(1, 2, 1));
    // Two insertions before column B move column 2 to 4 and column 3 to 5, while column 1 stays.
    EXPECT_EQ(x.note(1, 4, 4), QStringLiteral("во втором столбце"));
    EXPECT_EQ(x.note(1, 6, 5), QStringLiteral("в третьем столбце"));
    EXPECT_EQ(x.note(1, 3, 1), QStringLiteral("слева от вставки"));
    for (int col : {2, 3})
        EXPECT_TRUE(x.note(1, 4, col).isEmpty()) << col;
    EXPECT_EQ(x.value(1, 4, 4), QVariant(2.0)); // the cell moved with its note
    // A note written into the new column stands beside the moved ones.
    ASSERT_TRUE(x.setNote(1, 4, 2, QStringLiteral("новый")));
    const QByteArray data = save(x);
    Xlsx y = open(data);
    EXPECT_EQ(y.note(1, 4, 4), QStringLiteral("во втором столбце"));
    EXPECT_EQ(y.note(1, 6, 5), QStringLiteral("в третьем столбце"));
    EXPECT_EQ(y.note(1, 4, 2), QStringLiteral("новый"));
    const QString vml = fixtures::part(data, QStringLiteral("xl/drawings/vmlDrawing1.vml"));
    // Three notes that were there before plus the new one. Columns count from 0 in the drawing, so
    // D is 3 and E is 4.
    EXPECT_EQ(vml.count(QStringLiteral("<v:shape ")), 4);
    EXPECT_TRUE(vml.contains(QStringLiteral("<x:Column>3</x:Column>"))) << vml.toStdString();
    EXPECT_TRUE(vml.contains(QStringLiteral("<x:Column>4</x:Column>")));
}
