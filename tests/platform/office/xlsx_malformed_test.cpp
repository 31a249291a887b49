// Damaged and hostile workbooks: each one opens with its true values or is
// refused with a message naming the part, and never crashes.
#include "fixtures.h"
#include "platform/office/formula.h"
#include "platform/office/opc.h"
#include "platform/office/xlsx.h"

#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using office::Xlsx;

namespace {

// Most damaged archives change this part, and the same path is the text their refusal message must
// contain.
const QString kSheet1 = QStringLiteral("xl/worksheets/sheet1.xml");

// A workbook of one sheet holding `sheetData` (its inner rows), with two shared strings.
QByteArray book(const QString& rows, const QString& afterData = {})
{
    // The two shared strings give the valid indexes 0 and 1, which is why a cell with index 2
    // counts as out of range below. `afterData` lands behind the closing sheetData tag, where
    // merged areas and extension lists belong.
    return fixtures::xlsx({{QStringLiteral("Лист1"), QStringLiteral("<sheetData>") + rows
                                                          + QStringLiteral("</sheetData>") + afterData}},
                          {QStringLiteral("первая"), QStringLiteral("вторая")});
}

// The archive with one part replaced (or removed, for a null `data`).
QByteArray withPart(const QByteArray& archive, const QString& name, const QByteArray& data)
{
    // Null and empty differ here: QByteArray() removes the part from the package, while "" is not
    // null and writes a part of zero bytes. The cases "sheet part missing" and "sheet part empty"
    // rest on that difference.
    office::Package p;
    QString error;
    EXPECT_TRUE(p.openData(archive, &error)) << error.toStdString();
    if (data.isNull())
        p.remove(name);
    else
        p.write(name, data);
    return p.toData(&error);
}

// Works on the part's present text, so a case can take out one element and leave the rest of the
// part as the fixture wrote it.
QByteArray editPart(const QByteArray& archive, const QString& name, const std::function<QString(QString)>& edit)
{
    return withPart(archive, name, edit(fixtures::part(archive, name)).toUtf8());
}

// The row number goes in first and the cells last, so a percent marker inside `cells` is not taken
// for a placeholder. The number is not checked, since the refused cases pass 0, -5 and 1048577
// through here.
QString cellRow(int r, const QString& cells) { return QStringLiteral("<row r=\"%1\">%2</row>").arg(r).arg(cells); }

// A column of `n` cells in A, each one the one next to it plus 1, starting from 1
// at the top (down) or at the bottom (up).
QString chain(int n, bool down)
{
    // With n = 3 downwards, A1 is 1, A2 is A1+1 and A3 is A2+1, so A3 must come to 3; upwards the
    // constant sits in A3 and A1 comes to 3. The formulas carry a stored 0, so a reader that
    // showed stored values instead of computing would give 0 at the far end.
    QString rows;
    for (int r = 1; r <= n; ++r) {
        // Exactly one cell holds the constant, the end from which the references start; the others
        // would otherwise refer to row 0 or to row n + 1.
        const bool first = down ? r == 1 : r == n;
        rows += first ? cellRow(r, QStringLiteral("<c r=\"A%1\"><v>1</v></c>").arg(r))
                      : cellRow(r, QStringLiteral("<c r=\"A%1\"><f>A%2+1</f><v>0</v></c>").arg(r).arg(down ? r - 1 : r + 1));
    }
    return rows;
}

// nested(3, "1") gives (((1))): the value stays that of `inner`, and only the parser's depth
// grows.
QString nested(int depth, const QString& inner)
{
    return QString(depth, QLatin1Char('(')) + inner + QString(depth, QLatin1Char(')'));
}

// The tags balance, so the result is well-formed and depth is the one unusual thing about it. The
// elements around it add to the depth: inside an extension list the innermost x lies deeper than
// `depth`.
QString nestedElements(int depth, const QString& inner)
{
    return QStringLiteral("<x>").repeated(depth) + inner + QStringLiteral("</x>").repeated(depth);
}

} // namespace

// Each case is an archive with one thing wrong and the part its message must name. A new kind of
// damage needs only another entry in the list; the loop below also checks that a refused workbook
// is left with no sheets and cannot be written or saved.
TEST(XlsxMalformed, DamagedWorkbooksAreRefusedNamingThePart)
{
    // The sound base for the cases that replace one part. A1 uses shared string 1, so damage to
    // the string table matters to a cell that is really there.
    const QByteArray good = book(cellRow(1, QStringLiteral("<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\"><v>2</v></c>")));
    struct Case {
        const char* name;
        QByteArray archive;
        QString part; // the message names it
    };
    auto sheet = [&](const QString& rows) { return book(rows); };
    // A row or cell without an r attribute takes the place after the one before it, so `<row
    // r="1048576"/><row/>` asks for row 1048577, and a bare cell after XFD1 asks for column 16385,
    // the same column that XFE1 names outright.
    const QList<Case> cases = {
        {"invalid sheet XML", withPart(good, kSheet1, "<worksheet><sheetData><row r=\"1\"></sheetData></worksheet>"),
         kSheet1},
        {"sheet part missing", withPart(good, kSheet1, QByteArray()), kSheet1},
        {"sheet part of another kind", withPart(good, kSheet1, "<styleSheet/>"), kSheet1},
        {"sheet part empty", withPart(good, kSheet1, ""), kSheet1},
        {"workbook part invalid", withPart(good, QStringLiteral("xl/workbook.xml"), "<workbook><sheets>"),
         QStringLiteral("xl/workbook.xml")},
        {"styles invalid", withPart(good, QStringLiteral("xl/styles.xml"), "<styleSheet><fonts>"),
         QStringLiteral("xl/styles.xml")},
        {"shared strings missing", withPart(good, QStringLiteral("xl/sharedStrings.xml"), QByteArray()),
         QStringLiteral("xl/sharedStrings.xml")},
        {"shared strings invalid", withPart(good, QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>x</si></sst>"),
         QStringLiteral("xl/sharedStrings.xml")},
        {"shared strings of another kind", withPart(good, QStringLiteral("xl/sharedStrings.xml"), "<comments/>"),
         QStringLiteral("xl/sharedStrings.xml")},
        {"no shared strings at all",
         editPart(good, QStringLiteral("xl/_rels/workbook.xml.rels"),
                  [](QString s) {
                      // Takes away the workbook's link to the string table, not the table itself.
                      // Cell A1 still asks for string 1, so the message is expected to name the
                      // sheet that uses the string and not xl/sharedStrings.xml.
                      return s.remove(QRegularExpression(QStringLiteral("<Relationship Id=\"rIdT\"[^>]*/>")));
                  }),
         kSheet1},
        {"string index not a number", sheet(cellRow(1, QStringLiteral("<c r=\"A1\" t=\"s\"><v>abc</v></c>"))), kSheet1},
        {"string index empty", sheet(cellRow(1, QStringLiteral("<c r=\"A1\" t=\"s\"><v></v></c>"))), kSheet1},
        {"string index negative", sheet(cellRow(1, QStringLiteral("<c r=\"A1\" t=\"s\"><v>-1</v></c>"))), kSheet1},
        {"string index out of range", sheet(cellRow(1, QStringLiteral("<c r=\"A1\" t=\"s\"><v>2</v></c>"))), kSheet1},
        {"string index overflowing", sheet(cellRow(1, QStringLiteral("<c r=\"A1\" t=\"s\"><v>99999999999999999999</v></c>"))),
         kSheet1},
        {"row number past int", sheet(QStringLiteral("<row r=\"2147483647\"><c><v>1</v></c></row><row><c><v>2</v></c></row>")),
         kSheet1},
        {"row number past the sheet", sheet(cellRow(1048577, QStringLiteral("<c r=\"A1048577\"><v>1</v></c>"))), kSheet1},
        {"row number zero", sheet(cellRow(0, QString())), kSheet1},
        {"row number negative", sheet(cellRow(-5, QString())), kSheet1},
        {"row number not a number", sheet(QStringLiteral("<row r=\"x1\"/>")), kSheet1},
        {"row after the last row", sheet(QStringLiteral("<row r=\"1048576\"/><row/>")), kSheet1},
        {"row twice", sheet(cellRow(3, QString()) + cellRow(3, QString())), kSheet1},
        {"cell past the last column", sheet(cellRow(1, QStringLiteral("<c r=\"XFE1\"><v>1</v></c>"))), kSheet1},
        {"cell row past the sheet", sheet(cellRow(1, QStringLiteral("<c r=\"A2147483648\"><v>1</v></c>"))), kSheet1},
        {"cell after the last column", sheet(cellRow(1, QStringLiteral("<c r=\"XFD1\"><v>1</v></c><c><v>2</v></c>"))),
         kSheet1},
        {"number that is none", sheet(cellRow(1, QStringLiteral("<c r=\"A1\"><v>1,5</v></c>"))), kSheet1},
        {"number out of range", sheet(cellRow(1, QStringLiteral("<c r=\"A1\"><v>1e999</v></c>"))), kSheet1},
        {"number not finite", sheet(cellRow(1, QStringLiteral("<c r=\"A1\"><v>inf</v></c>"))), kSheet1},
        {"logical value that is none", sheet(cellRow(1, QStringLiteral("<c r=\"A1\" t=\"b\"><v>2</v></c>"))), kSheet1},
        // Past the bounds every reader of outside XML keeps.
        {"sheet nested 200,000 levels",
         book(cellRow(1, QStringLiteral("<c r=\"A1\"><v>3</v></c>")),
              QStringLiteral("<extLst><ext uri=\"x\">%1</ext></extLst>").arg(nestedElements(200000, QString()))),
         kSheet1},
        {"shared strings nested past the limit",
         withPart(good, QStringLiteral("xl/sharedStrings.xml"),
                  ("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>x</t></si>" +
                   nestedElements(office::opc::kMaxXmlDepth + 1, QString()) + "</sst>")
                      .toUtf8()),
         QStringLiteral("xl/sharedStrings.xml")},
        {"a document type", withPart(good, kSheet1, "<!DOCTYPE worksheet [<!ENTITY e \"1\">]><worksheet/>"), kSheet1},
        {"an element of too many attributes",
         sheet(cellRow(1, QStringLiteral("<c r=\"A1\" %1><v>1</v></c>").arg([] {
             // The loop runs to the limit inclusive, which makes one attribute more than allowed
             // even before r is counted. The names x0, x1 and so on must differ, because a
             // repeated attribute name is an XML error of its own and the case would then not test
             // the count.
             QString a;
             for (int i = 0; i <= xmlbounds::kMaxAttributes; ++i)
                 a += QStringLiteral(" x%1=\"1\"").arg(i);
             return a;
         }()))),
         kSheet1},
        {"an attribute value past the limit",
         sheet(cellRow(1, QStringLiteral("<c r=\"A1\" x=\"%1\"><v>1</v></c>").arg(QString(xmlbounds::kMaxValueBytes + 1, QLatin1Char('y'))))),
         kSheet1},
    };
    // The archives are built before this loop, so the trace name is what ties a failure to its
    // case. A workbook that opens ends the test at once, as the checks after it mean something
    // only for a refused one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Xlsx x;
        QString error;
        ASSERT_FALSE(x.openData(c.archive, &error));
        EXPECT_TRUE(error.contains(c.part)) << error.toStdString();
        // nothing half-open to write into or to save as if it were the workbook
        EXPECT_EQ(x.sheetCount(), 0);
        // Sheet 1 must not exist after a refusal, so even a plain write to A1 has to fail.
        EXPECT_FALSE(x.setValue(1, 1, 1, 5));
        // A string of its own: `error` already holds the message from opening and would make the
        // check pass even if saving gave no reason.
        QString saveError;
        EXPECT_TRUE(x.toData(&saveError).isEmpty());
        EXPECT_FALSE(saveError.isEmpty());
    }
}

// A workbook of a few kilobytes that unpacks to 200,000 nested levels is
// refused at once, as a document is, instead of exhausting the stack: it is
// opened on a thread of a small stack, which a walk of a call per level
// would overrun long before the 200,000th.
TEST(XlsxMalformed, AFewKilobytesNestedDeepAreRefusedQuickly)
{
    // 200,000 opening and closing tags come to about 1.4 MB of XML, seven characters a level, all
    // of it well-formed.
    const QByteArray deep = book(QString(), QStringLiteral("<extLst><ext uri=\"x\">%1</ext></extLst>")
                                                .arg(nestedElements(200000, QString())));
    // Guards the premise: the repeated tags must pack to under 16 KB, otherwise the test no longer
    // shows that a small archive can hold such depth.
    EXPECT_LT(deep.size(), 16 * 1024);
    // Starts as true so that the check below fails unless the thread really ran and stored a
    // refusal.
    bool opened = true;
    QString error;
    std::unique_ptr<QThread> opening(QThread::create([&] {
        Xlsx x;
        opened = x.openData(deep, &error);
    }));
    // The stack size has to be set before start() to take effect. One mebibyte over 200,000 levels
    // leaves about 5 bytes a level, far less than any call frame needs.
    opening->setStackSize(1 << 20);
    opening->start();
    // The thread writes `opened` and `error` by reference, so they may be read only after it has
    // ended.
    ASSERT_TRUE(opening->wait());
    EXPECT_FALSE(opened);
    // Checks the reason as well as the part: the message must speak of the limit of 2000 levels,
    // so a refusal for some other cause fails here. A change of that limit or of the wording has
    // to be made here too.
    EXPECT_TRUE(error.contains(kSheet1) && error.contains(QStringLiteral("вложена глубже 2000 уровней")))
        << error.toStdString();
}

// Each workbook goes through three checks: the values after opening, the text of the saved cells
// after an unrelated change, and the values once more after opening the saved file.
TEST(XlsxMalformed, HostileButValidWorkbooksOpenWithTheirTrueValues)
{
    // Valid brackets, but far too many to compute: the case expects no value for the cell, whereas
    // the one at kMaxNesting must still give 2*3 = 6.
    const QString deepFormula = nested(20000, QStringLiteral("1"));
    // Nearly as deep as a part may be.
    const QString deepXml = nestedElements(office::opc::kMaxXmlDepth - 10, QStringLiteral("глубоко"));
    const int n = 20000;
    // An invalid QVariant as `value` stands for a formula that is kept but not computed. Its
    // `stored` text then ends in `</f></c>`, which matches only if no v element follows the
    // formula.
    struct Probe {
        int row, col;
        QVariant value;
        QString stored; // the saved <c> element holds this text
    };
    struct Case {
        const char* name;
        QByteArray archive;
        QList<Probe> probes;
    };
    // The stored values are wrong on purpose where a formula can be computed. In the last case A1
    // is 2, so B1 joins "&" and 2 to "&2", and C1 is true because 2/3 rounds to 0.7; both are
    // stored as 0. In the cycle C1 is not part of the loop itself, but sums A1 and B1 and so must
    // show their error.
    const QList<Case> cases = {
        {"the last row and column", book(cellRow(1048576, QStringLiteral("<c r=\"XFD1048576\"><v>7</v></c>"))),
         {{1048576, 16384, 7.0, QStringLiteral("<v>7</v>")}}},
        {"deep formula nesting", book(cellRow(1, QStringLiteral("<c r=\"A1\"><f>%1</f><v>1</v></c>").arg(deepFormula))),
         {{1, 1, QVariant(), QStringLiteral("</f></c>")}}}, // not computed: no stale value, none stored
        {"formula nesting at the limit",
         book(cellRow(1, QStringLiteral("<c r=\"A1\"><f>%1</f></c>").arg(nested(office::xl::kMaxNesting, QStringLiteral("2*3"))))),
         {{1, 1, 6.0, QStringLiteral("<v>6</v>")}}},
        {"deep XML nesting", book(cellRow(1, QStringLiteral("<c r=\"A1\"><v>3</v></c>")),
                                  QStringLiteral("<extLst><ext uri=\"x\">%1</ext></extLst>").arg(deepXml)),
         {{1, 1, 3.0, QStringLiteral("<v>3</v>")}}},
        {"long chain downwards", book(chain(n, true)), {{n, 1, double(n), QStringLiteral("<v>%1</v>").arg(n)}}},
        {"long chain upwards", book(chain(n, false)), {{1, 1, double(n), QStringLiteral("<v>%1</v>").arg(n)}}},
        {"reference cycle",
         book(cellRow(1, QStringLiteral("<c r=\"A1\"><f>B1+1</f><v>5</v></c><c r=\"B1\"><f>A1*2</f><v>4</v></c>"
                                        "<c r=\"C1\"><f>SUM(A1:B1)</f><v>9</v></c>"))),
         {{1, 1, office::xl::cycleError(), QStringLiteral("t=\"e\"")},
          {1, 3, office::xl::cycleError(), QStringLiteral("<v>#REF!</v>")}}},
        {"a formula that is not computed here",
         book(cellRow(1, QStringLiteral("<c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>VLOOKUP(A1,C1:D9,2,FALSE)</f><v>99</v></c>"))),
         {{1, 2, QVariant(), QStringLiteral("FALSE)</f></c>")}}},
        {"a stale stored value",
         book(cellRow(1, QStringLiteral("<c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>IF(A1&gt;1,\"&amp;\"&amp;A1,0)</f>"
                                        "<v>0</v></c><c r=\"C1\"><f>AND(A1&gt;1,ROUND(A1/3,1)=0.7)</f><v>0</v></c>"))),
         {{1, 2, QStringLiteral("&2"), QStringLiteral("t=\"str\"")}, {1, 3, true, QStringLiteral("t=\"b\"")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Xlsx x;
        QString error;
        ASSERT_TRUE(x.openData(c.archive, &error)) << error.toStdString();
        for (const Probe& p : c.probes)
            EXPECT_EQ(x.value(1, p.row, p.col), p.value) << p.row << "," << p.col;
        // Z2 is neither probed nor read by a formula above, so the change cannot alter the
        // expected values.
        ASSERT_TRUE(x.setValue(1, 2, 26, 1)); // a change, so that the sheet is written again
        const QByteArray saved = x.toData(&error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        const QString xml = fixtures::part(saved, kSheet1);
        for (const Probe& p : c.probes) {
            // The closing quote after the name keeps A1 from matching A10, and the lazy match ends
            // at the first closing tag, so the text of a neighbouring cell cannot satisfy the
            // check.
            const QRegularExpression re(
                QStringLiteral("<c r=\"%1\"[^>]*>.*?</c>").arg(office::xl::cellName(p.row, p.col)));
            const QString cell = re.match(xml).captured(0);
            // The cut keeps a failure readable: the deeply nested formula alone is 40,001
            // characters long.
            EXPECT_TRUE(cell.contains(p.stored)) << cell.left(300).toStdString();
        }
        Xlsx again;
        ASSERT_TRUE(again.openData(saved, &error)) << error.toStdString();
        for (const Probe& p : c.probes)
            EXPECT_EQ(again.value(1, p.row, p.col), p.value);
    }
}

// ---------------------------------------------------------------- mutation

namespace {

// Good workbooks to damage: formulas of several kinds, strings shared and
// inline, merged cells, widths, notes.
QList<QByteArray> goodWorkbooks()
{
    // The stored values agree with the formulas: B6 is 1.5+2+3 = 6.5, and C6 is (10+4+6)/3 rounded
    // to 6.67. C5 has no formula text of its own; it takes the shared one of C4 moved down a row,
    // B5*2 = 6.
    const QString report = QStringLiteral(
        "<dimension ref=\"A1:E8\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
        "<cols><col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\"/><col min=\"2\" max=\"4\" width=\"12\"/></cols>"
        "<sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"E1\" t=\"inlineStr\"><is><t>сноска</t></is></c></row>"
        "<row r=\"3\" ht=\"18\" customHeight=\"1\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" s=\"1\"><v>1.5</v></c>"
        "<c r=\"C3\" s=\"1\"><v>10</v></c><c r=\"D3\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"4\"><c r=\"B4\" s=\"1\"><v>2</v></c><c r=\"C4\"><f t=\"shared\" ref=\"C4:C5\" si=\"0\">B4*2</f><v>4</v></c>"
        "<c r=\"D4\" t=\"e\"><v>#N/A</v></c></row>"
        "<row r=\"5\"><c r=\"B5\" s=\"2\"><v>3</v></c><c r=\"C5\"><f t=\"shared\" si=\"0\"/><v>6</v></c>"
        "<c r=\"E5\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>жирно</t></r><r><t> и нет</t></r></is></c></row>"
        "<row r=\"6\"><c r=\"A6\" t=\"s\"><v>2</v></c><c r=\"B6\" s=\"1\"><f>SUM(B3:B5)</f><v>6.5</v></c>"
        "<c r=\"C6\"><f>ROUND(SUM(C3:C5)/3,2)</f><v>6.67</v></c><c r=\"D6\" t=\"str\"><f>IF(B6&gt;5,\"да\",\"нет\")&amp;\"!\"</f>"
        "<v>да!</v></c><c r=\"E6\" t=\"b\"><f>AND(D3,B6&gt;MAX(B3:B5))</f><v>1</v></c></row>"
        "<row r=\"8\"><c r=\"A8\" t=\"s\"><v>3</v></c><c r=\"B8\"><f>'Итог'!A1*2</f><v>13</v></c></row></sheetData>"
        "<mergeCells count=\"1\"><mergeCell ref=\"A1:C1\"/></mergeCells>"
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>");
    // The two sheets refer to each other without a cycle: A1 here reads B6 of the first sheet, and
    // B8 there doubles this A1 to 13.
    const QString totals = QStringLiteral(
        "<sheetData><row r=\"1\"><c r=\"A1\"><f>'Отчёт'!B6</f><v>6.5</v></c>"
        "<c r=\"B1\"><f>VLOOKUP(1,'Отчёт'!B3:C5,2,FALSE)</f><v>10</v></c></row></sheetData>");
    QList<QByteArray> out = {fixtures::xlsx({{QStringLiteral("Отчёт"), report}, {QStringLiteral("Итог"), totals}},
                                            {QStringLiteral("Заголовок"), QStringLiteral("Позиция"),
                                             QStringLiteral("Итого"), QStringLiteral("Подпись")})};
    // The second base is made through the class's own calls, so the parts its writer produces, the
    // note's among them, get damaged as well as those of the fixture.
    Xlsx made;
    made.create(QStringLiteral("Сводка"));
    made.setValue(1, 1, 1, QStringLiteral("Всего"));
    made.setValue(1, 2, 1, 12.25);
    made.setFormula(1, 3, 1, QStringLiteral("=A2*2"));
    made.setBold(1, 1, 1, true);
    made.setColumnWidth(1, 1, 2, 20);
    made.setNote(1, 2, 1, QStringLiteral("проверено"));
    made.mergeCells(1, QStringLiteral("B1:C1"));
    QString error;
    // The results of these calls are not checked here; the caller opens each returned archive
    // before it starts damaging them, and an empty one would fail there.
    out << made.toData(&error);
    return out;
}

// What the workbook shows: values and formulas of its used cells (text
// without the control characters XML cannot hold).
QStringList snapshot(Xlsx& x)
{
    QStringList out;
    auto clean = [](QString s) {
        s.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")));
        return s;
    };
    for (int s = 1; s <= x.sheetCount(); ++s) {
        // A damaged row number can put the last row at the sheet's very end. The caps hold the
        // walk to 12,000 cells a sheet; differences beyond row 300 or column 40 go unnoticed.
        const int rows = std::min(x.lastRow(s), 300), cols = std::min(x.lastColumn(s), 40);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                const QVariant v = x.value(s, r, c);
                const QString f = x.formula(s, r, c);
                // A formula without a computed value is still listed, so losing such a formula on
                // saving shows up as a difference.
                if (!v.isValid() && f.isEmpty())
                    continue;
                // The type name tells the number 1 from the text "1". The four strings go in by
                // one call, so a percent marker in a cell's text is not filled by the argument
                // after it.
                out << QStringLiteral("%1!%2 %3 %4 %5")
                           .arg(s)
                           .arg(office::xl::cellName(r, c), QString::fromLatin1(v.typeName()),
                                clean(v.toString()), clean(f));
            }
        }
    }
    return out;
}

// Replacements for a run of digits; the empty one deletes the number. Adding or removing an entry
// changes which mutants the fixed seed yields.
const char* const kDigitRuns[] = {"0",       "-1",      "2147483647", "4294967296", "1048576", "1048577", "16384",
                                  "16385",   "1e308",   "1e999",      "nan",        "",        "007",     "99999999999999999999"};
const char kInteresting[] = "<>\"'&/=0123456789-.:!$ ;#ABCxyz\t";

// Applies one to three random edits to a copy of the part and notes each in `how`, so that a
// failing mutant can be described by its offsets.
QByteArray mutate(QByteArray data, std::mt19937& rng, QString* how)
{
    // Gives 0 to n - 1, and 0 for an n of zero or less, for which the distribution has no valid
    // range.
    auto pick = [&](int n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const int ops = 1 + pick(3);
    for (int k = 0; k < ops; ++k) {
        if (data.isEmpty())
            break;
        const int at = pick(int(data.size()));
        switch (pick(6)) {
        case 0: {
            // Three times in four the byte comes from the characters that matter to XML and
            // formulas, otherwise it is any byte, a zero or broken UTF-8 included. The - 1 leaves
            // out the array's closing zero.
            const char c = pick(4) ? kInteresting[pick(int(sizeof kInteresting) - 1)] : char(pick(256));
            data[at] = c;
            *how += QStringLiteral(" set@%1").arg(at);
            break;
        }
        case 1: {
            const int len = 1 + pick(20);
            data.remove(at, len);
            *how += QStringLiteral(" cut@%1+%2").arg(at).arg(len);
            break;
        }
        case 2: {
            const int len = 1 + pick(40);
            // The piece is cut short at the end of the data, and its new place is drawn
            // separately, so tags can turn up twice or inside one another.
            data.insert(pick(int(data.size())), data.mid(at, len));
            *how += QStringLiteral(" copy@%1+%2").arg(at).arg(len);
            break;
        }
        case 3: { // a number written in the part: row, index, value, count
            // Finds the next run of digits from `at` on: from the tag in `<v>10</v>` the whole 10
            // is replaced. If `at` falls inside a number only its tail goes, and with no digit
            // ahead nothing changes. The cast is needed because isdigit is undefined for negative
            // values, which bytes of Cyrillic text can be.
            int i = at;
            while (i < data.size() && !std::isdigit(static_cast<unsigned char>(data[i])))
                ++i;
            int j = i;
            while (j < data.size() && std::isdigit(static_cast<unsigned char>(data[j])))
                ++j;
            if (i < data.size()) {
                const char* run = kDigitRuns[pick(int(std::size(kDigitRuns)))];
                data.replace(i, j - i, run);
                *how += QStringLiteral(" number@%1=%2").arg(i).arg(QString::fromLatin1(run));
            }
            break;
        }
        case 4:
            // An offset of 0 leaves nothing, which ends the loop at its next round.
            data.truncate(at);
            *how += QStringLiteral(" truncate@%1").arg(at);
            break;
        default: { // a quote taken away
            const int q = data.indexOf('"', at);
            if (q >= 0) {
                data.remove(q, 1);
                *how += QStringLiteral(" unquote@%1").arg(q);
            }
            break;
        }
        }
    }
    return data;
}

} // namespace

// A mutant may go either way, but not halfway: a refusal needs a message and no sheets, and an
// opened workbook must survive edits, saving and reopening with the same contents.
TEST(XlsxMalformed, MutatedWorkbooksOpenCorrectlyOrAreRefused)
{
    const QList<QByteArray> good = goodWorkbooks();
    // Without this check a base that does not open would have its mutants refused for the wrong
    // reason, and the test could still pass.
    for (const QByteArray& g : good) {
        Xlsx x;
        QString error;
        ASSERT_TRUE(x.openData(g, &error)) << error.toStdString();
    }
    std::mt19937 rng(20240917);
    // As many mutants on every machine, however busy: the same ones, from the same seed.
    const int mutants = 2000;
    int opened = 0, refused = 0;
    for (int i = 0; i < mutants; ++i) {
        // The bases take turns, and each mutant starts from a freshly opened package, so damage
        // does not add up from one to the next.
        const QByteArray& base = good[i % good.size()];
        office::Package p;
        QString error;
        ASSERT_TRUE(p.openData(base, &error));
        const QStringList parts = p.partNames();
        const QString part = parts[int(std::uniform_int_distribution<int>(0, int(parts.size()) - 1)(rng))];
        QString how;
        // The part is damaged unpacked and then packed again, so the archive itself stays readable
        // and the damage reaches the code that reads the parts.
        p.write(part, mutate(p.read(part), rng, &how));
        const QByteArray mutant = p.toData(&error);
        ASSERT_FALSE(mutant.isEmpty()) << error.toStdString();
        SCOPED_TRACE(QStringLiteral("mutant %1: %2%3").arg(i).arg(part, how).toStdString());

        Xlsx x;
        if (!x.openData(mutant, &error)) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(x.sheetCount(), 0);
            ++refused;
            continue;
        }
        ++opened;
        // opened: it takes edits, saves, and opens again showing the same
        for (int s = 1; s <= x.sheetCount(); ++s) {
            // In a sheet already used to its last row the text goes into that row, since one
            // further would lie outside the sheet. The first sheet that takes the write gets the
            // other edits, whose results are not checked: the damage may rightly make some of them
            // fail.
            if (!x.setValue(s, std::min(x.lastRow(s) + 1, office::xl::kMaxRow), 1, QStringLiteral("мутант")))
                continue;
            x.insertRows(s, 2, 1);
            x.deleteColumns(s, 3, 1);
            x.setBold(s, 1, 1, true);
            x.setNote(s, 2, 2, QStringLiteral("заметка"));
            break;
        }
        // Taken after the edits and before saving, so it is the state that the reopened file has
        // to show.
        const QStringList before = snapshot(x);
        const QByteArray saved = x.toData(&error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        Xlsx again;
        ASSERT_TRUE(again.openData(saved, &error)) << error.toStdString();
        EXPECT_EQ(snapshot(again), before);
        // An EXPECT does not end the loop, so this stops at the first bad mutant instead of
        // reporting failures for the rest.
        if (HasFailure())
            break;
    }
    // Low floors out of 2000 that show both outcomes really occurred; a reader that refused
    // everything, or accepted everything, would fail here.
    EXPECT_GT(opened, 10);
    EXPECT_GT(refused, 10);
}
