/*
 * Keeps one program-wide set of open Docx documents and forwards each editing call to the one
 * added last. CreateWord must come first, since opening or adding a document fails without the
 * set; the edits then act on the active document, and SetWordVisible saves and shows the results.
 * CreateWord turns the busy cursor on and SetWordVisible turns it off, whatever its flag. Failures
 * that carry a message leave it in one shared string, which is cleared only by CreateWord.
 */
#include "platform/office/word.h"

#include "platform/office/convert.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"

#include <memory>
#include <vector>

namespace office {

namespace {

// The two vectors run in parallel: shown[i] belongs to documents[i], so whatever adds to one must
// add to the other.
struct WordApp {
    std::vector<std::unique_ptr<Docx>> documents; // the last one is active
    std::vector<bool> shown;
};

std::unique_ptr<WordApp> g_word;
QString g_error;

Docx* active()
{
    return g_word && !g_word->documents.empty() ? g_word->documents.back().get() : nullptr;
}

} // namespace

bool CreateWord()
{
    setBusyCursor(true);
    g_word = std::make_unique<WordApp>();
    g_error.clear();
    return true;
}

bool SetWordVisible(bool flag)
{
    setBusyCursor(false);
    if (!g_word)
        return false;
    if (!flag)
        return true;
    bool ok = true;
    for (size_t i = 0; i < g_word->documents.size(); ++i) {
        Docx& doc = *g_word->documents[i];
        // A document already handed over and not edited since is skipped, so a second call does
        // not open it again.
        if (g_word->shown[i] && !doc.modified())
            continue;
        QString error;
        const QString path = doc.path().isEmpty() ? scratchFileName(QStringLiteral("Документ"), QStringLiteral(".docx"))
                                                  : doc.path();
        if (!doc.saveAs(path, &error)) {
            g_error = error;
            ok = false;
            // One failed save does not stop the rest; the call still reports false at the end.
            continue;
        }
        g_word->shown[i] = true;
        // The call stands before "&& ok" so that it runs even after an earlier document has
        // failed.
        ok = openInDefaultProgram(path) && ok;
    }
    return ok;
}

bool OpenDocument(const QString& fileName)
{
    if (!g_word)
        return false;
    QString path = fileName;
    QString error;
    if (!isOpenXmlFile(path)) {
        path = convertLegacyOffice(fileName, &error, OfficeKind::Document);
        if (path.isEmpty()) {
            g_error = error;
            return false;
        }
    }
    auto doc = std::make_unique<Docx>();
    // The document joins the set only after it has opened, so a failure leaves the active document
    // as it was.
    if (!doc->open(path, &error)) {
        g_error = error;
        return false;
    }
    g_word->documents.push_back(std::move(doc));
    g_word->shown.push_back(false);
    return true;
}

bool AddDocument()
{
    if (!g_word)
        return false;
    auto doc = std::make_unique<Docx>();
    doc->create();
    g_word->documents.push_back(std::move(doc));
    g_word->shown.push_back(false);
    return true;
}

bool SelectionToStart()
{
    Docx* d = active();
    if (!d)
        return false;
    d->selectionToStart();
    return true;
}

bool FindText(const QString& text)
{
    Docx* d = active();
    return d && d->findForward(text);
}

bool ReplaceSelection(const QString& text)
{
    Docx* d = active();
    return d && d->replaceSelection(text);
}

bool FindAndReplace(const QString& text, const QString& newText)
{
    Docx* d = active();
    return d && d->findForward(text) && d->replaceSelection(newText);
}

bool ReplaceAll(const QString& token, const QString& text)
{
    Docx* d = active();
    if (!d)
        return false;
    // Each piece is 200 characters plus a token of at most 30, so at most 230, which ends the
    // recursion. A text of 450 goes in as 200 plus token, 200 plus token, then 50. A longer token
    // would break that bound, so its text goes in whole.
    if (text.size() > 230 && token.size() <= 30) {
        // Pieces of 200 characters, each followed by the token that takes the rest.
        ReplaceAll(token, text.left(200) + token);
        ReplaceAll(token, text.mid(200));
        return true;
    }
    d->selectionToStart();
    return d->replaceAll(token, text) > 0;
}

bool UnderlineCell(int table, int column, int row)
{
    Docx* d = active();
    // The arguments arrive as column, row and are passed on as row, column.
    return d && d->underlineCell(table, row, column);
}

bool SetColumnCellText(int table, int row, int column, const QString& text)
{
    Docx* d = active();
    return d && d->setColumnCellText(table, column, row, text);
}

bool GetColumnCount(int table, QString& count)
{
    Docx* d = active();
    // The range is checked here, so count is left untouched for a table that does not exist.
    if (!d || table < 1 || table > d->tableCount())
        return false;
    count = QString::number(d->columnCount(table));
    return true;
}

bool SetRowText(int table, int row, const QString& text)
{
    Docx* d = active();
    return d && d->setRowText(table, row, text);
}

bool AddTableRow(int table)
{
    Docx* d = active();
    return d && d->appendRow(table);
}

bool InsertTableRows(int table, int row, int count)
{
    Docx* d = active();
    return d && d->insertRows(table, row, count);
}

bool SetCellText(int table, int row, int column, const QString& text)
{
    Docx* d = active();
    return d && d->setCellText(table, row, column, text);
}

bool GetCellText(int table, int row, int column, QString& text)
{
    Docx* d = active();
    return d && d->cellText(table, row, column, &text);
}

bool SaveDocument()
{
    Docx* d = active();
    QString error;
    if (!d || !d->save(&error)) {
        // With no active document there is no message, and the previous one stays.
        if (d)
            g_error = error;
        return false;
    }
    return true;
}

bool SaveDocumentAs(const QString& fileName)
{
    Docx* d = active();
    QString error;
    if (!d || !d->saveAs(fileName, &error)) {
        if (d)
            g_error = error;
        return false;
    }
    return true;
}

Docx* ActiveDocument() { return active(); }

QString WordLastError() { return g_error; }

} // namespace office
