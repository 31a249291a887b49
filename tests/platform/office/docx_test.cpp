/*
 * Exercises office::Docx on documents mostly built in memory: token replacement, search by
 * selection, table editing, rows made from a template, streamed saving and rewriting of archive
 * parts. A typical test opens a package, edits it, then checks the text the object reports and
 * often the XML of a part taken from the saved bytes, which shows the formatting too. Several
 * tests compare two routes to one result, such as single appends against one bulk call, or a
 * patched document against a plain string. Tables, rows and cells are numbered from 1.
 */
#include "fixtures.h"
#include "platform/office/docx.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include <zip.h>

using office::Docx;

namespace {

// A failed open is reported but does not stop the test, since a gtest ASSERT cannot be used in a
// function that returns a value; the document is returned either way.
Docx open(const QByteArray& data)
{
    Docx d;
    QString error;
    EXPECT_TRUE(d.openData(data, &error)) << error.toStdString();
    return d;
}

// Serialises the document and extracts one part as text, so a test sees what a file would contain
// and not the object's own view.
QString saved(Docx& d, const QString& partName = QStringLiteral("word/document.xml"))
{
    QString error;
    const QByteArray data = d.toData(&error);
    EXPECT_FALSE(data.isEmpty()) << error.toStdString();
    return fixtures::part(data, partName);
}

// A template row: shaded cell, centred paragraph, bold italic run.
const QString kTable = QStringLiteral(
    "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"dxa\"/></w:tblPr>"
    "<w:tblGrid><w:gridCol w:w=\"2500\"/><w:gridCol w:w=\"2500\"/></w:tblGrid>"
    "<w:tr><w:trPr><w:tblHeader/></w:trPr>"
    "<w:tc><w:p><w:r><w:t>Номер</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:p><w:r><w:t>Нарушение</w:t></w:r></w:p></w:tc></w:tr>"
    "<w:tr><w:tc><w:tcPr><w:shd w:val=\"clear\" w:fill=\"D9D9D9\"/></w:tcPr>"
    "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/><w:i/></w:rPr><w:t>#N#</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:p><w:r><w:rPr><w:i/></w:rPr><w:t>#TBL_</w:t></w:r><w:r><w:t>REZ#</w:t></w:r></w:p></w:tc></w:tr>"
    "</w:tbl>");

} // namespace

TEST(Docx, TokenSplitOverRunsIsReplacedWithTheFirstRunsFormatting)
{
    // Word splits "#PODR_NAME#" as "#" | "PODR_NAM" (another language) | "E#", with proofing marks between.
    const QString body = QStringLiteral(
        "<w:p><w:r><w:t xml:space=\"preserve\">Подрядчик #</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
        "<w:r><w:rPr><w:lang w:val=\"en-US\"/></w:rPr><w:t>PODR_NAM</w:t></w:r><w:proofErr w:type=\"spellEnd\"/>"
        "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">E# (ИНН)</w:t></w:r></w:p>");
    Docx d = open(fixtures::docx(body));
    // The token starts in the first run, covers the whole second run and ends after the E# of the
    // third, yet counts as one match. The third run keeps only the text that followed the token.
    EXPECT_EQ(d.replaceAll(QStringLiteral("#PODR_NAME#"), QStringLiteral("АО «Проект»")), 1);
    EXPECT_EQ(d.text(), QStringLiteral("Подрядчик АО «Проект» (ИНН)"));
    const QString xml = saved(d);
    // The value sits in the run where the token began; the emptied middle run is gone; the bold tail stays bold.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t xml:space=\"preserve\">Подрядчик АО «Проект»</w:t>"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("PODR_NAM")));
    EXPECT_FALSE(xml.contains(QStringLiteral("en-US")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\"> (ИНН)</w:t>"))
                || xml.contains(QStringLiteral("<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\"> (ИНН)</w:t>")))
        << xml.toStdString();
}

TEST(Docx, ReplaceAllReachesCellsHeadersAndFootersAndIgnoresCase)
{
    const QString body = fixtures::para({QStringLiteral("Тел. #TEL#, ещё #tel#")})
        + QStringLiteral("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>#T</w:t></w:r><w:r><w:t>EL#</w:t></w:r></w:p></w:tc></w:tr></w:tbl>")
        + fixtures::para({QString()});
    Docx d = open(fixtures::docx(body, fixtures::para({QStringLiteral("шапка #Tel#")}),
                                 fixtures::para({QStringLiteral("#TEL# подвал")})));
    // Five matches: two in the first paragraph, one joined from two runs in the cell, one in the
    // header and one in the footer, in three different spellings.
    EXPECT_EQ(d.replaceAll(QStringLiteral("#TEL#"), QStringLiteral("22-33")), 5);
    // Cell paragraphs are part of the body text, one line each, and the empty last paragraph gives
    // the trailing line break. Header and footer text is reported separately.
    EXPECT_EQ(d.text(), QStringLiteral("Тел. 22-33, ещё 22-33\n22-33\n"));
    EXPECT_EQ(d.headerFooterText(), QStringLiteral("шапка 22-33\n22-33 подвал"));
    QString cell;
    ASSERT_TRUE(d.cellText(1, 1, 1, &cell));
    EXPECT_EQ(cell, QStringLiteral("22-33"));
    EXPECT_TRUE(saved(d, QStringLiteral("word/header1.xml")).contains(QStringLiteral("шапка 22-33")));
    EXPECT_TRUE(saved(d, QStringLiteral("word/footer1.xml")).contains(QStringLiteral("22-33 подвал")));
}

TEST(Docx, ReplacedTextIsNeverSearchedAgain)
{
    Docx d = open(fixtures::docx(fixtures::para({QStringLiteral("a #X# b #X#")})));
    // The text holds the token itself (as the piecewise replacement does): each occurrence grows once.
    EXPECT_EQ(d.replaceAll(QStringLiteral("#X#"), QStringLiteral("1#x#")), 2);
    // The inserted 1#x# contains a match of its own, but the search resumes after it, so there are
    // two replacements. The next call starts afresh and does find both inserted tokens, leaving
    // just the 1s.
    EXPECT_EQ(d.text(), QStringLiteral("a 1#x# b 1#x#"));
    EXPECT_EQ(d.replaceAll(QStringLiteral("#X#"), QString()), 2);
    EXPECT_EQ(d.text(), QStringLiteral("a 1 b 1"));
    EXPECT_EQ(d.replaceAll(QStringLiteral("#X#"), QStringLiteral("z")), 0);
}

TEST(Docx, LineBreaksAndTabsInAValue)
{
    Docx d = open(fixtures::docx(fixtures::para({QStringLiteral("[#A#]")})));
    // The value mixes both line endings. A CR LF pair must become one break, not two, so three
    // lines give two w:br elements, and the tab becomes a w:tab element.
    d.replaceAll(QStringLiteral("#A#"), QStringLiteral("one\r\ntwo\tthree\nfour"));
    EXPECT_EQ(d.text(), QStringLiteral("[one\ntwo\tthree\nfour]"));
    const QString xml = saved(d);
    EXPECT_EQ(xml.count(QStringLiteral("<w:br")), 2);
    EXPECT_EQ(xml.count(QStringLiteral("<w:tab")), 1);
    EXPECT_TRUE(xml.contains(QStringLiteral(">four]</w:t>")));
}

TEST(Docx, FindForwardFollowsTheSelection)
{
    Docx d = open(fixtures::docx(fixtures::para({QStringLiteral("date1 и date1")}) + fixtures::para({QStringLiteral("date1")})));
    d.selectionToStart();
    ASSERT_TRUE(d.findForward(QStringLiteral("DATE1")));
    EXPECT_EQ(d.selectedText(), QStringLiteral("date1"));
    // The replacement contains the search word again. If the selection did not move past it, the
    // next search would find the inserted date1 instead of the one after "и".
    ASSERT_TRUE(d.replaceSelection(QStringLiteral("01.02.2024 date1")));
    // the next search starts after the text put in
    ASSERT_TRUE(d.findForward(QStringLiteral("date1")));
    ASSERT_TRUE(d.replaceSelection(QStringLiteral("второй")));
    ASSERT_TRUE(d.findForward(QStringLiteral("date1")));
    ASSERT_TRUE(d.replaceSelection(QStringLiteral("третий")));
    EXPECT_FALSE(d.findForward(QStringLiteral("date1")));
    EXPECT_EQ(d.text(), QStringLiteral("01.02.2024 date1 и второй\nтретий"));
    // Back at the start, the inserted date1 can be found, as it is ordinary text by now.
    d.selectionToStart();
    EXPECT_TRUE(d.findForward(QStringLiteral("date1")));
}

TEST(Docx, AppendedAndInsertedRowsKeepTheTemplateRowsFormatting)
{
    Docx d = open(fixtures::docx(kTable + fixtures::para({QString()})));
    ASSERT_EQ(d.rowCount(1), 2);
    ASSERT_TRUE(d.setCellText(1, 2, 1, QStringLiteral("1")));
    ASSERT_TRUE(d.appendRow(1));
    ASSERT_TRUE(d.setCellText(1, 3, 1, QStringLiteral("2")));
    // A lone carriage return also separates lines; it reads back as a line feed.
    ASSERT_TRUE(d.setCellText(1, 3, 2, QStringLiteral("трещина\rскол")));
    // Two rows go in above row 2, so the old row 2 becomes row 4 and the old row 3 becomes row 5.
    // The checks below use the shifted numbers.
    ASSERT_TRUE(d.insertRows(1, 2, 2));
    EXPECT_EQ(d.rowCount(1), 5);
    QString text;
    ASSERT_TRUE(d.cellText(1, 2, 1, &text));
    EXPECT_EQ(text, QString()); // new rows are empty
    ASSERT_TRUE(d.cellText(1, 4, 1, &text));
    EXPECT_EQ(text, QStringLiteral("1"));
    ASSERT_TRUE(d.cellText(1, 5, 2, &text));
    EXPECT_EQ(text, QStringLiteral("трещина\nскол"));
    ASSERT_TRUE(d.setCellText(1, 2, 1, QStringLiteral("вставка")));

    const QString xml = saved(d);
    // every data row: the shaded cell, the centred paragraph and the bold italic run of the template
    EXPECT_EQ(xml.count(QStringLiteral("w:fill=\"D9D9D9\"")), 4);
    // Four rows follow the header: two inserted, the original template and the appended one.
    // Filled cells must keep their paragraph properties for this count to hold.
    EXPECT_EQ(xml.count(QStringLiteral("<w:jc w:val=\"center\"")), 4);
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:rPr><w:b/><w:i/></w:rPr><w:t xml:space=\"preserve\">вставка</w:t>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:rPr><w:b/><w:i/></w:rPr><w:t xml:space=\"preserve\">2</w:t>")));
    // the multi-line cell became two paragraphs in the template's italic
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">скол</w:t>")));
    // a repeated header row is not copied into data rows
    EXPECT_EQ(xml.count(QStringLiteral("tblHeader")), 1);
}

namespace {

// A header and a template row whose first cell spans two grid columns and
// starts a vertical merge, centred, bold, with a paragraph id; the header
// repeats on every page.
const QString kMergedTable = QStringLiteral(
    "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/><w:gridCol/></w:tblGrid>"
    "<w:tr><w:trPr><w:tblHeader/></w:trPr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>"
    "<w:p><w:r><w:t>Объект</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Акты</w:t></w:r></w:p></w:tc></w:tr>"
    "<w:tr><w:trPr><w:tblHeader/></w:trPr>"
    "<w:tc><w:tcPr><w:gridSpan w:val=\"2\"/><w:vMerge w:val=\"restart\"/><w:shd w:fill=\"D9D9D9\"/></w:tcPr>"
    "<w:p w:paraId=\"1A2B3C4D\"><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:i/></w:rPr></w:pPr>"
    "<w:r><w:rPr><w:b/></w:rPr><w:t>образец</w:t></w:r><w:r><w:t> текста</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>второй абзац</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:p><w:pPr><w:rPr><w:u w:val=\"single\"/></w:rPr></w:pPr></w:p></w:tc></w:tr></w:tbl>");

// Reads one cell of the first table. A failed read is reported with its row and column and yields
// an empty string, so a missing cell cannot pass for an empty one.
QString cellOf(const Docx& d, int row, int column)
{
    QString t;
    EXPECT_TRUE(d.cellText(1, row, column, &t)) << row << "," << column;
    return t;
}

} // namespace

// Rows made from a template in one call read and save exactly as rows
// appended one by one and filled cell by cell.
TEST(Docx, RowsFromATemplateMatchRowsAppendedAndFilledOneByOne)
{
    struct Case {
        const char* name;
        QString table;
        // One list per new row. A list may be shorter than the row, leaving the other cells empty,
        // or longer, in which case the surplus is dropped: the merged template has two cells but
        // one list holds three texts.
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {"empty texts", kTable, {{QString(), QString()}, {}}},
        {"multi-line and tabs", kTable,
         {{QStringLiteral("1"), QStringLiteral("трещина\nскол\r\nсрок\r15.01.2024")},
          {QStringLiteral("2"), QStringLiteral("a\tb\n\nконец\n")}}},
        {"merged cell template", kMergedTable,
         {{QStringLiteral("школа"), QStringLiteral("Акт №1\nАкт №2")},
          {QStringLiteral("сад\nкорпус 2"), QString(), QStringLiteral("лишний текст")},
          {QStringLiteral("один")}}},
        {"no rows", kTable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray source = fixtures::docx(c.table + fixtures::para({QString()}));
        Docx one = open(source);
        Docx each = open(source);
        // The last row serves as the template, which puts the new rows at the end of the table,
        // where appendRow adds its own. With an earlier template they would stand above the later
        // rows.
        const int templateRow = one.rowCount(1);
        ASSERT_TRUE(one.appendRowsFromTemplate(1, templateRow, int(c.rows.size()),
                                               [&](int i) { return c.rows[size_t(i)]; }));
        for (const QStringList& r : c.rows) {
            ASSERT_TRUE(each.appendRow(1));
            // The loop stops at the row's cell count because setCellText refuses a column that
            // does not exist, while the bulk call ignores extra texts.
            for (int col = 0; col < r.size() && col < each.cellCount(1, each.rowCount(1)); ++col)
                ASSERT_TRUE(each.setCellText(1, each.rowCount(1), col + 1, r[col]));
        }
        ASSERT_EQ(one.rowCount(1), templateRow + int(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const int row = templateRow + 1 + int(i);
            for (int col = 1; col <= one.cellCount(1, row); ++col) {
                QString expected = c.rows[i].value(col - 1);
                // The pair is replaced first; handling the single carriage return first would turn
                // CR LF into two line feeds and expect a blank line that is not there.
                expected.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                EXPECT_EQ(cellOf(one, row, col), expected) << row << "," << col;
            }
        }
        // A call that adds no rows succeeds but leaves the document unmodified.
        EXPECT_EQ(one.modified(), !c.rows.empty());
        EXPECT_EQ(saved(one), saved(each));
    }
}

// Rows streamed into the saved file in place of the template row are the
// rows appendRowsFromTemplate makes, byte for byte, the template row left
// out; the rest of the document, its other parts and the table's later rows
// are kept, and the document held in memory is not changed.
TEST(Docx, RowsStreamedIntoTheFileAreTheRowsMadeInMemoryWithoutTheTemplate)
{
    struct Case {
        const char* name;
        QString table;
        int templateRow;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {"multi-line, tabs and markup characters", kTable, 2,
         {{QStringLiteral("1"), QStringLiteral("трещина\nскол\r\nсрок\r15.01.2024")},
          {QStringLiteral("2 < 3 & \"4\""), QStringLiteral("a\tb\n\nконец\n")},
          {QStringLiteral("3")}}},
        {"merged cell template", kMergedTable, 2,
         {{QStringLiteral("школа"), QStringLiteral("Акт №1\nАкт №2")}, {QStringLiteral("сад\nкорпус 2")}}},
        {"template above a later row", kTable, 1, {{QStringLiteral("а"), QStringLiteral("б")}}},
        {"no rows", kTable, 2, {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray source = fixtures::docx(c.table + fixtures::para({QStringLiteral("Начальник ОНД")}),
                                                 fixtures::para({QStringLiteral("Журнал")}));
        Docx inMemory = open(source);
        ASSERT_TRUE(inMemory.appendRowsFromTemplate(1, c.templateRow, int(c.rows.size()),
                                                    [&](int i) { return c.rows[size_t(i)]; }));
        // The template row's own text, cut out of the rows made in memory.
        Docx original = open(source);
        const QString originalXml = saved(original);
        qsizetype from = 0;
        // Steps over the rows before the template; 7 is the length of the closing row tag. For
        // template row 2 the loop runs once and ends just behind the first row, so the next
        // opening tag found belongs to the template.
        for (int r = 1; r < c.templateRow; ++r)
            from = originalXml.indexOf(QStringLiteral("</w:tr>"), from) + 7;
        from = originalXml.indexOf(QStringLiteral("<w:tr"), from);
        const QString templ = originalXml.mid(from, originalXml.indexOf(QStringLiteral("</w:tr>"), from) + 7 - from);
        QString expected = saved(inMemory);
        // The new rows follow the template, so the first match is the template itself even if a
        // copy had the same markup.
        expected.remove(expected.indexOf(templ), templ.size());

        Docx streamed = open(source);
        const QString path = dir.filePath(QStringLiteral("streamed.docx"));
        size_t next = 0;
        QString error;
        ASSERT_TRUE(streamed.saveWithStreamedRows(path, 1, c.templateRow,
                                                  [&](QStringList& texts) {
                                                      // Each call hands over one row, and the false after
                                                      // the last one ends the stream. With an empty list
                                                      // the first call already returns false, and the
                                                      // template row is simply left out.
                                                      if (next == c.rows.size())
                                                          return false;
                                                      texts = c.rows[next++];
                                                      return true;
                                                  },
                                                  &error))
            << error.toStdString();
        EXPECT_EQ(streamed.rowCount(1), original.rowCount(1)); // the document held keeps its template row
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        EXPECT_EQ(fixtures::part(file, QStringLiteral("word/document.xml")), expected);
        EXPECT_EQ(fixtures::part(file, QStringLiteral("word/header1.xml")),
                  fixtures::part(source, QStringLiteral("word/header1.xml")));
        Docx reopened;
        ASSERT_TRUE(reopened.open(path, &error)) << error.toStdString();
        // The template row leaves and the new rows come in: 2 - 1 + 3 = 4 in the first case. With
        // no rows only the header row is left.
        EXPECT_EQ(reopened.rowCount(1), original.rowCount(1) - 1 + int(c.rows.size()));
        EXPECT_TRUE(reopened.text().endsWith(QStringLiteral("Начальник ОНД")));
    }
}

TEST(Docx, StreamingIntoAMissingRowWritesNothing)
{
    QTemporaryDir dir;
    Docx d = open(fixtures::docx(kTable));
    const QString path = dir.filePath(QStringLiteral("none.docx"));
    QString error;
    bool asked = false;
    // The table has two rows, so row 3 is missing. The comma expression records that the callback
    // ran and still returns false. The row must be checked before the callback is asked or the
    // target file is created.
    EXPECT_FALSE(d.saveWithStreamedRows(path, 1, 3, [&](QStringList&) { return asked = true, false; }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(d.saveWithStreamedRows(path, 2, 1, [&](QStringList&) { return false; }, &error));
}

TEST(Docx, RowsFromATemplateKeepItsFormattingAndDropItsMerges)
{
    Docx d = open(fixtures::docx(kMergedTable + fixtures::para({QString()})));
    ASSERT_TRUE(d.appendRowsFromTemplate(1, 2, 2, [](int i) {
        return QStringList{QStringLiteral("объект %1\nстрока").arg(i + 1), QStringLiteral("акт")};
    }));
    EXPECT_EQ(d.rowCount(1), 4);
    EXPECT_EQ(d.cellCount(1, 3), 2); // the spanning cell counts once
    EXPECT_EQ(cellOf(d, 2, 1), QStringLiteral("образец текста\nвторой абзац")); // the template stays as it was
    EXPECT_EQ(cellOf(d, 4, 1), QStringLiteral("объект 2\nстрока"));
    // One centred paragraph in the template plus two rows of two lines gives 5. Both lines take
    // the properties of the template cell's first paragraph, as its second paragraph is not
    // centred.
    const QString xml = saved(d);
    // both lines of each new first cell: centred, in the template's bold run
    EXPECT_EQ(xml.count(QStringLiteral("<w:jc w:val=\"center\"/>")), 1 + 2 * 2);
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">строка</w:t></w:r>")))
        << xml.toStdString();
    // the second cell's text takes the paragraph mark's underline
    EXPECT_EQ(xml.count(QStringLiteral("<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t xml:space=\"preserve\">акт</w:t>")), 2);
    // Each new row keeps the column span, so with the header and the template the count is 4. The
    // merge start, the repeated-header mark and the paragraph id are not copied, as the next
    // counts show.
    EXPECT_EQ(xml.count(QStringLiteral("w:gridSpan")), 4);
    EXPECT_EQ(xml.count(QStringLiteral("w:vMerge")), 1);
    EXPECT_EQ(xml.count(QStringLiteral("tblHeader")), 2);
    // A paragraph id has to be unique within a document, so a copy must not carry the template's.
    EXPECT_EQ(xml.count(QStringLiteral("1A2B3C4D")), 1);
}

TEST(Docx, RowsFromATemplateFollowItAndLeaveLaterRowsInPlace)
{
    Docx d = open(fixtures::docx(kTable + fixtures::para({QString()})));
    // The template is the header row, not the last one: the new rows become rows 2 and 3, and the
    // old row 2 moves to 4. Each list holds one text for two cells, so the second cell stays
    // empty.
    ASSERT_TRUE(d.appendRowsFromTemplate(1, 1, 2, [](int i) { return QStringList{QString::number(i + 1)}; }));
    ASSERT_EQ(d.rowCount(1), 4);
    EXPECT_EQ(cellOf(d, 1, 1), QStringLiteral("Номер"));
    EXPECT_EQ(cellOf(d, 2, 1), QStringLiteral("1"));
    EXPECT_EQ(cellOf(d, 3, 1), QStringLiteral("2"));
    EXPECT_EQ(cellOf(d, 3, 2), QString());
    EXPECT_EQ(cellOf(d, 4, 1), QStringLiteral("#N#"));
    // the copies of a header row are not headers themselves
    EXPECT_EQ(saved(d).count(QStringLiteral("tblHeader")), 1);

    // Refused in turn: a missing table, a row past the end, row 0 and a negative count. The
    // callback is empty here, so the arguments have to be rejected before it is called, and the
    // row count must not change.
    EXPECT_FALSE(d.appendRowsFromTemplate(2, 1, 1, {}));
    EXPECT_FALSE(d.appendRowsFromTemplate(1, 5, 1, {}));
    EXPECT_FALSE(d.appendRowsFromTemplate(1, 0, 1, {}));
    EXPECT_FALSE(d.appendRowsFromTemplate(1, 1, -1, {}));
    EXPECT_EQ(d.rowCount(1), 4);
}

TEST(Docx, MissingTablesRowsAndCellsFail)
{
    Docx d = open(fixtures::docx(kTable + fixtures::para({QString()})));
    struct Case {
        int table, row, column;
    };
    // The table has two rows of two cells. Each case puts one index out of range: table 0 or 2,
    // row 0 or 3, column 3.
    for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 1}, Case{1, 0, 1}, Case{1, 3, 1}, Case{1, 1, 3}}) {
        SCOPED_TRACE(testing::Message() << c.table << "," << c.row << "," << c.column);
        EXPECT_FALSE(d.setCellText(c.table, c.row, c.column, QStringLiteral("x")));
        EXPECT_FALSE(d.underlineCell(c.table, c.row, c.column));
    }
    EXPECT_FALSE(d.appendRow(2));
    EXPECT_FALSE(d.insertRows(1, 3, 1));
    EXPECT_FALSE(d.setColumnCellText(1, 1, 3, QStringLiteral("x"))); // the end of the column
    // None of the failed calls may mark the document as changed.
    EXPECT_FALSE(d.modified());
}

TEST(Docx, ColumnCellsCountAVerticallyMergedCellOnce)
{
    const QString table = QStringLiteral(
        "<w:tbl><w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>"
        "<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>"
        "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>");
    Docx d = open(fixtures::docx(table + fixtures::para({QString()})));
    EXPECT_EQ(d.columnCount(1), 3);
    // The arguments after the table are the column and a position down it. Column 1 holds a cell
    // merged over rows 1 and 2 and a plain cell in row 3, so position 2 is row 3; a count by rows
    // would write into the merge's continuation cell.
    ASSERT_TRUE(d.setColumnCellText(1, 1, 2, QStringLiteral("низ")));
    QString text;
    ASSERT_TRUE(d.cellText(1, 3, 1, &text));
    EXPECT_EQ(text, QStringLiteral("низ"));
    ASSERT_TRUE(d.setColumnCellText(1, 2, 3, QStringLiteral("c")));
    ASSERT_TRUE(d.cellText(1, 3, 2, &text));
    EXPECT_EQ(text, QStringLiteral("c"));
    // With the merge counted once, column 1 ends after its second cell, unlike column 2, where
    // position 3 exists.
    EXPECT_FALSE(d.setColumnCellText(1, 1, 3, QStringLiteral("x")));
}

TEST(Docx, RowTextAndUnderline)
{
    Docx d = open(fixtures::docx(kTable + fixtures::para({QString()})));
    // The whole text goes into the first cell and the other cells of the row are emptied.
    ASSERT_TRUE(d.setRowText(1, 2, QStringLiteral("всё в первой")));
    QString a, b;
    ASSERT_TRUE(d.cellText(1, 2, 1, &a));
    ASSERT_TRUE(d.cellText(1, 2, 2, &b));
    EXPECT_EQ(a, QStringLiteral("всё в первой"));
    EXPECT_EQ(b, QString());
    // The header run has no properties of its own, so underlining has to create them. The text
    // element stays as it was, without the space-preserving attribute that newly set text gets.
    ASSERT_TRUE(d.underlineCell(1, 1, 2));
    const QString xml = saved(d);
    // w:u goes after w:b/w:i and before w:lang in the run properties
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>Нарушение</w:t>")))
        << xml.toStdString();
}

namespace {

// The archive again with every entry stored without compression.
QByteArray storedCopy(const QByteArray& source)
{
    office::Package in;
    QString error;
    in.openData(source, &error);
    zip_error_t err;
    zip_error_init(&err);
    // libzip writes the new archive into this growable buffer instead of a file; zip_close
    // completes it.
    zip_source_t* buf = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(buf, ZIP_CREATE | ZIP_TRUNCATE, &err);
    std::vector<QByteArray> keep;
    for (const QString& name : in.partNames()) {
        keep.push_back(in.read(name));
        // The last argument 0 leaves ownership with the caller: libzip reads the bytes in
        // zip_close, so keep must hold them until then. Growth of the vector moves the QByteArray
        // objects but not the character data they point to.
        zip_source_t* s = zip_source_buffer(za, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t i = zip_file_add(za, name.toUtf8().constData(), s, 0);
        zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // zip_close releases the archive's reference to the source. The extra reference keeps the
    // buffer alive for the reading below and is dropped by zip_source_free.
    zip_source_keep(buf);
    zip_close(za);
    zip_source_open(buf);
    // The position at the end gives the archive's size, needed to allocate the result before
    // rewinding.
    zip_source_seek(buf, 0, SEEK_END);
    QByteArray out(qsizetype(zip_source_tell(buf)), Qt::Uninitialized);
    zip_source_seek(buf, 0, SEEK_SET);
    zip_source_read(buf, out.data(), zip_uint64_t(out.size()));
    zip_source_close(buf);
    zip_source_free(buf);
    return out;
}

// Returns the compression method recorded for an entry, or -1 if the lookup fails, a value that
// equals neither method the tests expect.
int method(const QByteArray& archive, const char* name)
{
    zip_error_t err;
    zip_source_t* src = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    zip_stat_t st;
    const int m = zip_stat(za, name, 0, &st) == 0 ? int(st.comp_method) : -1;
    zip_discard(za);
    return m;
}

} // namespace

TEST(Docx, SavingRewritesOnlyChangedParts)
{
    // Every part starts uncompressed, so the compression method serves as a marker: a part that
    // still has it after saving was copied, and a part written again is deflated.
    const QByteArray source = storedCopy(fixtures::docx(fixtures::para({QStringLiteral("#A#")}),
                                                        fixtures::para({QStringLiteral("без токенов")})));
    ASSERT_EQ(method(source, "word/header1.xml"), ZIP_CM_STORE);
    Docx d = open(source);
    EXPECT_FALSE(d.modified());
    d.replaceAll(QStringLiteral("#A#"), QStringLiteral("значение"));
    EXPECT_TRUE(d.modified());
    QString error;
    const QByteArray out = d.toData(&error);
    ASSERT_FALSE(out.isEmpty()) << error.toStdString();
    // untouched entries are copied as they were stored; only the changed one is compressed anew
    EXPECT_EQ(method(out, "word/header1.xml"), ZIP_CM_STORE);
    EXPECT_EQ(method(out, "word/styles.xml"), ZIP_CM_STORE);
    EXPECT_EQ(method(out, "[Content_Types].xml"), ZIP_CM_STORE);
    EXPECT_EQ(method(out, "word/document.xml"), ZIP_CM_DEFLATE);
    Docx again = open(out);
    EXPECT_EQ(again.text(), QStringLiteral("значение"));
    EXPECT_EQ(again.headerFooterText(), QStringLiteral("без токенов"));
}

namespace {

// The paragraph as a plain string with the same replacement rule: left to
// right, letter case ignored, the text put in never searched again.
int replaceInModel(QString& text, const QString& token, const QString& value)
{
    int n = 0;
    // The next search starts behind the value: with token #X# at 2 and value 1#x#, it resumes at
    // 6. The token must not be empty, as an empty string matches at each position and the loop
    // would not end.
    for (qsizetype pos = text.indexOf(token, 0, Qt::CaseInsensitive); pos >= 0;
         pos = text.indexOf(token, pos + value.size(), Qt::CaseInsensitive)) {
        text.replace(pos, token.size(), value);
        ++n;
    }
    return n;
}

} // namespace

// Replacement patches a paragraph's text and pieces in place; random
// paragraphs of runs, tabs and breaks, filled token after token, must read
// the same as the plain model and as the saved document read afresh.
TEST(Docx, PatchedParagraphsReadTheSameAsTheSavedDocument)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // x#A shares characters with #A#, so in x#A# the order of replacements decides which one
    // matches. The Cyrillic token covers case folding outside Latin letters, as the fragments hold
    // its lower-case form.
    const QStringList tokens = {QStringLiteral("#A#"), QStringLiteral("#BB#"), QStringLiteral("#Щ#"),
                                QStringLiteral("x#A")};
    // The empty value shrinks pieces, #a# is itself a match for the first token, and an emoji
    // takes two UTF-16 units, so positions must be counted in units, not characters.
    const QStringList values = {QString(), QStringLiteral("1"), QStringLiteral("два\nтри"), QStringLiteral("\t"),
                                QStringLiteral("#a#"), QStringLiteral("длинное значение 😀 с эмодзи"),
                                QStringLiteral("\n\n")};
    // No fragment is a whole token; one comes about only where neighbours join, within a text
    // element, over several elements or over runs. None holds a markup character, so they go into
    // the XML unescaped.
    const QStringList bits = {QStringLiteral("#"), QStringLiteral("A"), QStringLiteral("a#"), QStringLiteral("BB"),
                              QStringLiteral("щ"), QStringLiteral(" текст "), QStringLiteral("x"), QString(),
                              QStringLiteral("довольно длинный текст абзаца, "), QStringLiteral("😀 и ещё 😀😀 ")};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QString body;
        QStringList model;
        for (int p = 0, paras = 1 + pick(3); p < paras; ++p) {
            QString xml = QStringLiteral("<w:p>");
            QString text;
            for (int r = 0, runs = pick(6); r < runs; ++r) {
                xml += QStringLiteral("<w:r>");
                for (int k = 0, items = 1 + pick(3); k < items; ++k) {
                    // Values 2 to 5 make text. A tab or break can fall in the middle of a would-be
                    // token and must then prevent a match.
                    switch (pick(6)) {
                    case 0:
                        xml += QStringLiteral("<w:tab/>");
                        text += QLatin1Char('\t');
                        break;
                    case 1:
                        xml += QStringLiteral("<w:br/>");
                        text += QLatin1Char('\n');
                        break;
                    default: {
                        const QString b = bits[pick(int(bits.size()))] + bits[pick(int(bits.size()))];
                        xml += QStringLiteral("<w:t xml:space=\"preserve\">") + b + QStringLiteral("</w:t>");
                        text += b;
                    }
                    }
                }
                xml += QStringLiteral("</w:r>");
            }
            body += xml + QStringLiteral("</w:p>");
            model << text;
        }
        Docx d = open(fixtures::docx(body));
        // Checks the starting point, so that a later mismatch comes from replacement and not from
        // reading.
        ASSERT_EQ(d.text(), model.join(QLatin1Char('\n')));
        // The replacements run on the same open document, so later ones work on pieces already
        // changed by earlier ones.
        for (int step = 0; step < 6; ++step) {
            const QString token = tokens[pick(int(tokens.size()))];
            const QString value = values[pick(int(values.size()))];
            int expected = 0;
            // The model works per paragraph: a token cannot run from one paragraph into the next,
            // and the counts add up.
            for (QString& m : model)
                expected += replaceInModel(m, token, value);
            EXPECT_EQ(d.replaceAll(token, value), expected) << token.toStdString() << " -> " << value.toStdString();
            ASSERT_EQ(d.text(), model.join(QLatin1Char('\n')));
        }
        // Compares the saved XML with the text held in memory. An inserted line feed and a
        // paragraph end look alike in this comparison.
        Docx again = open(d.toData(nullptr));
        EXPECT_EQ(again.text(), model.join(QLatin1Char('\n')));
    }
}

// A table repeated: the copies follow it as tables of their own, each after a
// paragraph, and a replacement within one table leaves the others alone.
TEST(DocxRepeat, ATableIsRepeatedAndItsCopiesFilledOneByOne)
{
    Docx d;
    d.create();
    d.appendTable({{QStringLiteral("Первая")}}, false);
    d.appendParagraph({{QStringLiteral("между")}});
    d.appendTable({{QStringLiteral("Сумма SUMMA3"), QStringLiteral("до DAT_POS1")}}, false);
    d.appendParagraph({{QStringLiteral("после DAT_POS1")}});
    // The search ignores letter case and returns the table's number, or 0 for no match, which is
    // not a valid number.
    EXPECT_EQ(d.findTable(QStringLiteral("summa3")), 2);
    EXPECT_EQ(d.findTable(QStringLiteral("нет такого")), 0);
    EXPECT_FALSE(d.repeatTable(3, 2));
    // The count includes the original: repeating table 2 three times gives tables 2, 3 and 4.
    ASSERT_TRUE(d.repeatTable(2, 3));
    ASSERT_EQ(d.tableCount(), 4);
    // Each copy starts with the same token and gets its own number. For k = 1 the token is
    // replaced by itself and still counts as a match.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(d.replaceInTable(2 + k, QStringLiteral("DAT_POS1"), QStringLiteral("DAT_POS%1").arg(k), Docx::WholeToken),
                  1);
    EXPECT_EQ(d.replaceInTable(4, QStringLiteral("SUMMA3"), QStringLiteral("SUMMA4"), Docx::WholeToken), 1);
    QString t;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(d.cellText(2 + k, 1, 2, &t));
        EXPECT_EQ(t, QStringLiteral("до DAT_POS%1").arg(k));
        ASSERT_TRUE(d.cellText(2 + k, 1, 1, &t));
        EXPECT_EQ(t, k == 2 ? QStringLiteral("Сумма SUMMA4") : QStringLiteral("Сумма SUMMA3"));
    }
    // The paragraph after the tables and the table before them are untouched.
    EXPECT_TRUE(d.text().endsWith(QStringLiteral("после DAT_POS1")));
    ASSERT_TRUE(d.cellText(1, 1, 1, &t));
    EXPECT_EQ(t, QStringLiteral("Первая"));
    // The copies survive saving and reading again.
    QString error;
    const QByteArray data = d.toData(&error);
    Docx again;
    ASSERT_TRUE(again.openData(data, &error)) << error.toStdString();
    EXPECT_EQ(again.tableCount(), 4);
    ASSERT_TRUE(again.cellText(4, 1, 2, &t));
    EXPECT_EQ(t, QStringLiteral("до DAT_POS2"));
}

// A table taken out: the tables after it move up, the text around it stays,
// and the document saved and read again holds it no more.
TEST(DocxRemove, ATableTakenOutLeavesTheRestInPlace)
{
    Docx d;
    d.create();
    d.appendTable({{QStringLiteral("Первая")}}, false);
    d.appendParagraph({{QStringLiteral("между")}});
    d.appendTable({{QStringLiteral("Получатель"), QStringLiteral("ZEMK_NAIM")}}, false);
    d.appendParagraph({{QStringLiteral("после")}});
    d.appendTable({{QStringLiteral("Последняя")}}, false);
    // Three tables exist, so 0 and 4 are the numbers just outside the range.
    EXPECT_FALSE(d.removeTable(0));
    EXPECT_FALSE(d.removeTable(4));
    ASSERT_TRUE(d.removeTable(2));
    ASSERT_EQ(d.tableCount(), 2);
    QString t;
    ASSERT_TRUE(d.cellText(2, 1, 1, &t));
    EXPECT_EQ(t, QStringLiteral("Последняя"));
    EXPECT_EQ(d.findTable(QStringLiteral("ZEMK_NAIM")), 0);
    // The removed cells must be gone from the replacement search too, not just from the table
    // numbering.
    EXPECT_EQ(d.replaceAll(QStringLiteral("ZEMK_NAIM"), QStringLiteral("x")), 0);
    // The two paragraphs are now neighbours: not even an empty paragraph is left in the table's
    // place.
    EXPECT_TRUE(d.text().contains(QStringLiteral("между\nпосле")));
    QString error;
    Docx again;
    ASSERT_TRUE(again.openData(d.toData(&error), &error)) << error.toStdString();
    EXPECT_EQ(again.tableCount(), 2);
    EXPECT_FALSE(again.text().contains(QStringLiteral("Получатель")));
    ASSERT_TRUE(again.cellText(1, 1, 1, &t));
    EXPECT_EQ(t, QStringLiteral("Первая"));
}
