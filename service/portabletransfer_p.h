#pragma once
// Inside the transfer from a portable copy: what its two sources
// (portabletransfer.cpp: the list, the run and the checks; portablewrite.cpp:
// the writing of a document, its items and the rows it brings) share.
#include "platform/db/error.h"
#include "service/portablebase.h"

#include <QString>

namespace portable::transfer_detail {

// The document tables as the list and the report name them.
struct DocTable {
    const char* table;
    const char* docum;   // as the list shows it
    const char* head;    // the sentence's head: " Акт № "
    const char* refused; // the ending of a refused document's sentence, past participle
};
inline constexpr DocTable kDocs[] = {
    {"OB_ACT", "акт", " Акт № ", "не перенесён"},
    {"OB_PREDP", "предписание", " Предписание № ", "не перенесено"},
    {"OB_ADMPR", "адм. дело", " Протокол № ", "не перенесён"},
};
const DocTable* docTable(const QString& table);

// A generator that gives no key: the document is not written.
struct KeyFailure {};

// A carried row names a row (target, key) that the main database neither had
// nor got from the copy: the document is refused with text, or goes after
// the target when the same transfer carries it.
struct NamesUncarried {
    QString target;
    qint64 key = 0;
    QString text;
};

QString textOf(const RowValues& r, const char* column);
// How the summary names a row: an object card, an inspection, a document, or
// an item of the document named.
QString rowLabel(const QString& table, const RowValues& r, const QString& document);
bool connectionLost(const db::Error& e);
// A message as one line of the report, which ends it with ";".
QString withoutFullStop(const QString& message);
// Why a document of a copy of an earlier build whose key the office's
// document (office, its row) holds too is refused: which of the two it is cannot be told.
QString earlierUnknownText(const QString& table, const RowValues& office);

} // namespace portable::transfer_detail
