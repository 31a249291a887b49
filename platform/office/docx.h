#pragma once
// A Word document (.docx) held in memory: the text of the main story,
// headers, footers and notes, a selection in the main story and the tables of
// the main story addressed the way Word counts them (1-based).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}

namespace office {

class Docx {
public:
    Docx();
    ~Docx();
    Docx(const Docx&) = delete;
    Docx& operator=(const Docx&) = delete;
    Docx(Docx&&) noexcept;
    Docx& operator=(Docx&&) noexcept;

    bool open(const QString& path, QString* error);
    bool openData(const QByteArray& data, QString* error);
    // A new empty document (one paragraph, A4 page).
    void create();
    QString path() const;
    bool modified() const;
    // Saves to the file it was opened from (or last saved as).
    bool save(QString* error);
    bool saveAs(const QString& path, QString* error);
    QByteArray toData(QString* error);

    // Replaces every occurrence of `token`, letter case ignored, in the main
    // text, table cells, text boxes, headers, footers and notes. An occurrence
    // may be split over several runs; the text put in takes the formatting of
    // the run where the occurrence starts and is never searched again. Line
    // breaks in `text` become line breaks, tabs tabs. Returns the number of
    // occurrences replaced.
    int replaceAll(const QString& token, const QString& text);
    // The same, with the occurrences narrowed: MatchCase takes only those in
    // the letter case of `token`; WholeToken only those not next to a letter,
    // digit, '_' or '#' (not part of a longer word or token).
    enum Match { IgnoreCase = 0, MatchCase = 1, WholeToken = 2 };
    int replaceAll(const QString& token, const QString& text, int match);
    // The same within one table of the main story (its cells, nested tables included).
    int replaceInTable(int table, const QString& token, const QString& text, int match);
    // Deletes parts of paragraphs: `cuts` is given the text of every paragraph
    // of the main text, table cells, text boxes, headers, footers and notes,
    // and answers the ranges [start, end) of that text to delete (in any
    // order; overlapping ones join). The text left keeps its formatting.
    // Returns the number of paragraphs changed.
    using Cut = std::pair<int, int>;
    int cutParagraphs(const std::function<std::vector<Cut>(const QString&)>& cuts);

    // Selection in the main story.
    void selectionToStart();
    // Searches forward from the end of the selection (letter case ignored);
    // when found the selection covers the occurrence.
    bool findForward(const QString& text);
    QString selectedText() const;
    // Deletes the selected text and puts `text` in its place; the selection
    // then covers the new text.
    bool replaceSelection(const QString& text);

    // Tables of the main story in document order (nested tables excluded).
    int tableCount() const;
    int rowCount(int table) const;
    // Cells of a row; a horizontally merged cell counts once.
    int cellCount(int table, int row) const;
    // The widest row's cell count.
    int columnCount(int table) const;
    // Cell(row, column). Paragraphs of a cell are joined by '\n'.
    bool cellText(int table, int row, int column, QString* text) const;
    // Replaces the cell's content; "\r", "\n" and "\r\n" start new paragraphs,
    // which keep the formatting of the cell's first paragraph and run.
    bool setCellText(int table, int row, int column, const QString& text);
    // Columns(column).Cells(index): the index-th cell down a column, a
    // vertically merged cell counted once.
    bool columnCellText(int table, int column, int index, QString* text) const;
    bool setColumnCellText(int table, int column, int index, const QString& text);
    // The row's text goes into its first cell; the other cells are emptied.
    bool setRowText(int table, int row, const QString& text);
    // A row appended at the end, formatted like the last row, cells empty.
    bool appendRow(int table);
    // `count` rows inserted above `row`, formatted like it, cells empty.
    bool insertRows(int table, int row, int count);
    // `count` rows put right after `templateRow` (appended when it is the
    // last row), each a copy of it emptied as appendRow empties one, its
    // cells filled at once with texts(i) for the i-th new row as setCellText
    // fills them; missing texts leave cells empty, extra ones are dropped.
    // The template is copied and emptied once, and each row is written as
    // it is made, without looking its cells up from the table's start.
    bool appendRowsFromTemplate(int table, int templateRow, int count,
                                const std::function<QStringList(int)>& texts);
    // Saves the document as `path` with the rows of a table streamed in
    // place of its row `templateRow`: while next(texts) gives a row, a copy
    // of that row, emptied as appendRow empties one, is filled with the texts
    // as appendRowsFromTemplate fills its rows and written to a temporary
    // file at once, so a table of any length takes a fixed amount of memory.
    // The document held here keeps its template row. False with the reason
    // when the row is missing or a write fails.
    bool saveWithStreamedRows(const QString& path, int table, int templateRow,
                              const std::function<bool(QStringList&)>& next, QString* error);
    bool underlineCell(int table, int row, int column);
    // The first table whose text holds `text` (letter case ignored); 0 when none does.
    int findTable(const QString& text) const;
    // The table followed by copies of itself, `copies` tables in all, each
    // copy after an empty paragraph (tables side by side would join). The
    // copies become the tables numbered after it; false for no such table.
    bool repeatTable(int table, int copies);
    // The table taken out of the document with all it holds; the tables
    // after it move up one number. False for no such table.
    bool removeTable(int table);

    // Paragraph texts of the main story joined by '\n'.
    QString text() const;
    // Paragraph texts of the headers and footers joined by '\n'.
    QString headerFooterText() const;

    // ---- documents built by code (after create())
    struct Run {
        QString text;
        bool underline = false;
        bool bold = false;
    };
    enum class Align { Left, Center, Right, Justify };
    // Appends a paragraph of runs at the end of the main story; sizePt 0
    // leaves the size to the document's default.
    void appendParagraph(const std::vector<Run>& runs, Align align = Align::Left, double sizePt = 0);
    // Appends a table with single borders, one cell per text; the first row
    // bold when header is set.
    void appendTable(const std::vector<QStringList>& rows, bool header, double sizePt = 0);
    struct PageSetup {
        bool landscape = false;
        double leftPt = 85.05;
        double rightPt = 42.5;
        double topPt = 56.7;
        double bottomPt = 56.7;
    };
    // A4 in the orientation given, with these margins.
    void setPageSetup(const PageSetup& page);
    PageSetup pageSetup() const;
    void setAutoHyphenation(bool on);
    bool autoHyphenation() const;
    // The paragraphs of the main story with their runs, alignment and the
    // size of their first run (0 when not set), to read a document back.
    struct Paragraph {
        std::vector<Run> runs;
        Align align = Align::Left;
        double sizePt = 0;
        QString text() const;
    };
    std::vector<Paragraph> paragraphs() const;

private:
    int replaceWithin(const QString& token, const QString& text, int match, const pugi::xml_node& within);
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace office
