#pragma once
// The Word routines of the program, kept with their names, arguments and
// success flags, over an in-memory .docx model instead of a Word
// application. "Word" here is one program-wide set of open documents:
// CreateWord starts a new, empty set; SetWordVisible(true) saves every
// document and opens it in the desktop's default program (see desktop.h).
// Tables, rows, columns and cells are counted from 1 as Word counts them.
#include <QString>

namespace office {

class Docx;

bool CreateWord();
// true: every open document is saved (to its own file, or a scratch file
// when it never had one) and handed to the desktop. The cursor is set back
// to the default in every case.
bool SetWordVisible(bool flag);
// Opens a .docx (whatever the name says). A file in an old format (.doc,
// .rtf) is converted once through LibreOffice; see WordLastError().
bool OpenDocument(const QString& fileName);
// A new empty document (Documents.Add).
bool AddDocument();
bool SelectionToStart();
bool FindText(const QString& text);
bool ReplaceSelection(const QString& text);
bool FindAndReplace(const QString& text, const QString& newText);
// Every occurrence in the document, letter case ignored; a text longer than
// 230 characters is put in by pieces of 200 (the token follows each piece
// until the last; tokens are at most 30 characters). True when something
// was replaced, and always for a piecewise replacement.
bool ReplaceAll(const QString& token, const QString& text);
bool UnderlineCell(int table, int column, int row);
bool SetColumnCellText(int table, int row, int column, const QString& text);
bool GetColumnCount(int table, QString& count);
bool SetRowText(int table, int row, const QString& text);
bool AddTableRow(int table);
bool InsertTableRows(int table, int row, int count);
bool SetCellText(int table, int row, int column, const QString& text);
// Cell(row, column) text, paragraphs joined by '\n'.
bool GetCellText(int table, int row, int column, QString& text);
// Saves the active document to its file / to another file (which becomes its file).
bool SaveDocument();
bool SaveDocumentAs(const QString& fileName);
// The active document for what no routine covers; nullptr when none is open.
Docx* ActiveDocument();
// The message of the last failure that had one (a file that could not be
// opened, converted or saved).
QString WordLastError();

} // namespace office
