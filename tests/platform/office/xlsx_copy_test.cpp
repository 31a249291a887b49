// Copying a cell and a whole row within a sheet, as Excel pastes them:
// values, formulas with relative references moved, styles, notes, merged
// areas and the row's height; what the target held gives way.
#include "fixtures.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using office::Xlsx;

namespace {

// Row 3 is the prepared row (height 20, a merged D3:E3, a note on B3);
// row 6 holds what a paste must replace (a merged F6:G6, a note on A6).
const QString kSheet = QStringLiteral(
    "<sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>10</v></c></row>"
    "<row r=\"3\" ht=\"20\" customHeight=\"1\"><c r=\"A3\" s=\"1\" t=\"s\"><v>1</v></c><c r=\"B3\" s=\"1\"><v>1.5</v></c>"
    "<c r=\"C3\" s=\"1\"><f>B3*2+$B$1</f><v>13</v></c><c r=\"D3\" s=\"1\"/><c r=\"E3\" s=\"1\"/></row>"
    "<row r=\"6\"><c r=\"A6\" t=\"s\"><v>2</v></c><c r=\"H6\"><v>7</v></c></row>"
    "</sheetData>"
    "<mergeCells count=\"3\"><mergeCell ref=\"A1:C1\"/><mergeCell ref=\"D3:E3\"/><mergeCell ref=\"F6:G6\"/></mergeCells>");

Xlsx open(const QByteArray& data)
{
    Xlsx x;
    QString error;
    EXPECT_TRUE(x.openData(data, &error)) << error.toStdString();
    return x;
}

Xlsx prepared()
{
    Xlsx x = open(fixtures::xlsx({{QStringLiteral("Лист1"), kSheet}},
                                 {QStringLiteral("Отдел"), QStringLiteral("Инспектор"), QStringLiteral("Старое")}));
    EXPECT_TRUE(x.setNote(1, 3, 2, QStringLiteral("пояснение")));
    EXPECT_TRUE(x.setNote(1, 6, 1, QStringLiteral("старое пояснение")));
    return x;
}

QByteArray save(Xlsx& x)
{
    QString error;
    const QByteArray data = x.toData(&error);
    EXPECT_FALSE(data.isEmpty()) << error.toStdString();
    return data;
}

QString rowXml(const QByteArray& data, int row)
{
    const QString sheet = fixtures::part(data, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QRegularExpression re(QStringLiteral("<row r=\"%1\"[^>]*>").arg(row));
    return re.match(sheet).captured(0);
}

QString cellXml(const QByteArray& data, const QString& ref)
{
    const QString sheet = fixtures::part(data, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"(?:[^>]*/>|[^>]*>.*?</c>)").arg(ref));
    return re.match(sheet).captured(0);
}

} // namespace

TEST(XlsxCopy, ARowReplacesTheTargetRowWithValuesFormulasStylesNotesMergesAndHeight)
{
    Xlsx x = prepared();
    ASSERT_TRUE(x.copyRow(1, 3, 6));
    EXPECT_EQ(x.value(1, 6, 1), QVariant(QStringLiteral("Инспектор")));
    EXPECT_EQ(x.value(1, 6, 2), QVariant(1.5));
    EXPECT_EQ(x.formula(1, 6, 3), QStringLiteral("=B6*2+$B$1"));
    EXPECT_EQ(x.value(1, 6, 8), QVariant()); // the target's own cells are gone
    EXPECT_EQ(x.note(1, 6, 2), QStringLiteral("пояснение"));
    EXPECT_EQ(x.note(1, 6, 1), QString());
    EXPECT_EQ(x.note(1, 3, 2), QStringLiteral("пояснение"));
    const QStringList merged = x.mergedAreas(1);
    EXPECT_TRUE(merged.contains(QStringLiteral("D3:E3")));
    EXPECT_TRUE(merged.contains(QStringLiteral("D6:E6")));
    EXPECT_FALSE(merged.contains(QStringLiteral("F6:G6")));
    EXPECT_TRUE(merged.contains(QStringLiteral("A1:C1")));

    const QByteArray data = save(x);
    EXPECT_TRUE(rowXml(data, 6).contains(QStringLiteral("ht=\"20\""))) << rowXml(data, 6).toStdString();
    EXPECT_TRUE(cellXml(data, QStringLiteral("A6")).contains(QStringLiteral("s=\"1\"")));
    EXPECT_TRUE(cellXml(data, QStringLiteral("E6")).contains(QStringLiteral("s=\"1\"")));
    Xlsx y = open(data);
    ASSERT_TRUE(y.setValue(1, 6, 2, 4));
    EXPECT_EQ(y.value(1, 6, 3), QVariant(18.0));
    EXPECT_EQ(y.value(1, 3, 3), QVariant(13.0)); // the source computes from its own row
    EXPECT_EQ(y.note(1, 6, 2), QStringLiteral("пояснение"));
    EXPECT_EQ(y.note(1, 6, 1), QString());
    const QString vml = fixtures::part(data, QStringLiteral("xl/drawings/vmlDrawing1.vml"));
    EXPECT_EQ(vml.count(QStringLiteral("<v:shape ")), 2);
}

TEST(XlsxCopy, ARowCopiedUpwardsAndAnEmptyRowClearTheirTargets)
{
    Xlsx x = prepared();
    ASSERT_TRUE(x.copyRow(1, 3, 2));
    EXPECT_EQ(x.formula(1, 2, 3), QStringLiteral("=B2*2+$B$1"));
    ASSERT_TRUE(x.copyRow(1, 4, 6)); // row 4 holds nothing
    EXPECT_EQ(x.value(1, 6, 1), QVariant());
    EXPECT_EQ(x.note(1, 6, 1), QString());
    EXPECT_FALSE(x.mergedAreas(1).contains(QStringLiteral("F6:G6")));
    const QByteArray data = save(x);
    EXPECT_TRUE(rowXml(data, 6).isEmpty());
    EXPECT_TRUE(rowXml(data, 2).contains(QStringLiteral("customHeight=\"1\"")));
}

TEST(XlsxCopy, ACellCarriesItsMergedAreaFormulaStyleAndNote)
{
    Xlsx x = prepared();
    // A1 anchors the merged A1:C1: the paste at A8 is merged as A8:C8.
    ASSERT_TRUE(x.copyCell(1, 1, 1, 8, 1));
    EXPECT_EQ(x.value(1, 8, 1), QVariant(QStringLiteral("Отдел")));
    EXPECT_TRUE(x.mergedAreas(1).contains(QStringLiteral("A8:C8")));
    // A formula moves by the distance in both directions; an absolute part stays.
    ASSERT_TRUE(x.copyCell(1, 3, 3, 5, 4));
    EXPECT_EQ(x.formula(1, 5, 4), QStringLiteral("=C5*2+$B$1"));
    // The note goes along and replaces the target's.
    ASSERT_TRUE(x.copyCell(1, 3, 2, 6, 1));
    EXPECT_EQ(x.value(1, 6, 1), QVariant(1.5));
    EXPECT_EQ(x.note(1, 6, 1), QStringLiteral("пояснение"));
    // A paste over a merged area unmerges it; an empty cell clears the target.
    ASSERT_TRUE(x.copyCell(1, 9, 9, 6, 6));
    EXPECT_FALSE(x.mergedAreas(1).contains(QStringLiteral("F6:G6")));
    ASSERT_TRUE(x.copyCell(1, 9, 9, 6, 8));
    EXPECT_EQ(x.value(1, 6, 8), QVariant());
    const QByteArray data = save(x);
    EXPECT_TRUE(cellXml(data, QStringLiteral("D5")).contains(QStringLiteral("s=\"1\"")));
    Xlsx y = open(data);
    EXPECT_EQ(y.note(1, 6, 1), QStringLiteral("пояснение"));
    EXPECT_TRUE(y.mergedAreas(1).contains(QStringLiteral("A8:C8")));
}

TEST(XlsxCopy, CopiesOutsideTheSheetAreRefused)
{
    Xlsx x = prepared();
    EXPECT_FALSE(x.copyCell(1, 1, 1, 0, 1));
    EXPECT_FALSE(x.copyCell(2, 1, 1, 2, 1));
    EXPECT_FALSE(x.copyRow(1, 3, 0));
    // A merged area that would run past the last column refuses the paste.
    EXPECT_FALSE(x.copyCell(1, 1, 1, 1, 16383));
}

TEST(XlsxCopy, TheExcelRoutinesCopyOnTheActiveWorkbook)
{
    ASSERT_TRUE(office::CreateExcel());
    ASSERT_TRUE(office::AddWorkbook());
    ASSERT_TRUE(office::SetCellFormula(1, QStringLiteral("B2"), QStringLiteral("=A2+1")));
    ASSERT_TRUE(office::MergeCells(1, QStringLiteral("C2:D2")));
    ASSERT_TRUE(office::CopySheetCell(1, QStringLiteral("B2"), QStringLiteral("B5")));
    EXPECT_EQ(office::ActiveWorkbook()->formula(1, 5, 2), QStringLiteral("=A5+1"));
    ASSERT_TRUE(office::CopySheetRow(1, 2, 7));
    EXPECT_EQ(office::ActiveWorkbook()->formula(1, 7, 2), QStringLiteral("=A7+1"));
    EXPECT_TRUE(office::ActiveWorkbook()->mergedAreas(1).contains(QStringLiteral("C7:D7")));
    EXPECT_FALSE(office::CopySheetCell(1, QStringLiteral("A:A"), QStringLiteral("B5")));
    office::QuitExcel();
}
