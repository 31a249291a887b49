#pragma once
// Inside the blank filler: one Filler per fill, holding the open document,
// the printed record, the progress bar and what went wrong. The families live
// in fill.cpp (1-3), fill_object.cpp (4-6) and fill_kinds.cpp (7-10).
#include "documents/fill.h"
#include "platform/office/docx.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

class QProgressBar;

namespace documents::fill_detail {

// One row read by a look-up; columns are found without regard to letter
// case. A row that was not found answers empty text / null for every column.
class Record {
public:
    bool found() const { return found_; }
    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const;
    // The column's text: dates dd.MM.yyyy, decimals with a comma, null empty.
    QString text(const QString& column) const;
    QDate date(const QString& column) const;
    int toInt(const QString& column) const;

    static Record from(const db::Statement& st);

private:
    bool found_ = false;
    std::vector<db::Column> columns_;
    db::Row values_;
};

// The form's progress bar, or nothing.
class Progress {
public:
    Progress(bool show, const QString& formName, const QString& gaugeName);
    ~Progress();
    void step();
    // Row index of count rows written: the bar at maximum * index / count.
    void rows(int index, int count);

private:
    QPointer<QProgressBar> bar_;
};

class Filler {
public:
    Filler(office::Docx& doc, db::Dataset* source, const QString& kind, Progress& progress);

    // Legacy tokens, then the families in order.
    void run();
    const QStringList& failures() const { return failures_; }

    // ---- the printed record
    bool has(const QString& field) const;
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    int toInt(const QString& field) const;
    QDate date(const QString& field) const;

    // ---- the document
    void put(const QString& token, const QString& text);
    // The same for the token standing alone: not where it begins a longer token.
    void putToken(const QString& token, const QString& text);
    // Text of the blank's own put in place of a token, whose tokens and
    // optional parts are filled after it (not a value: braces in it are the
    // blank's).
    void putBlankText(const QString& token, const QString& text);
    bool contains(const QString& token) const;

    // ---- look-ups on the main database (reading transaction)
    using Params = std::vector<std::pair<QString, QVariant>>;
    Record one(const QString& sql, const Params& params);
    std::vector<Record> all(const QString& sql, const Params& params);

    // Runs one part of a family; a database error is noted under `what` and
    // the fill goes on without that part.
    void section(const QString& what, const std::function<void()>& part);

    void step() { progress_.step(); }

    // ---- families
    void department();        // 1
    void territorialBody();   // 2
    void inspection();        // 3
    void object();            // 4
    void inspectorByFam();    // 5
    void inspectorByInspek(); // 6
    void act();               // 7
    void orderTexts();        // 8
    void prescription();      // 9
    void objectForm13();      // 10
    // The administrative-case families, by the case kind.
    void caseFamilies();
    void determinations();    // 11
    void parties();           // 12
    void resolutionPenalty(); // 13
    void representation();    // 14
    void caseWide();          // 15
    void payment();           // 16
    // The receipt table repeated once per instalment, each copy's tokens
    // numbered for its instalment.
    void copyReceiptPerInstalment();
    void hearingPlace();
    void protocolViolations();
    // An identity document: label by kind, unmasked series and number, issuer and date.
    QString identityText(int kind, const QString& series, const QString& number, const QString& issuer,
                         const QString& issued);
    // Whether the case document's decision is a fine.
    bool fineImposed() const;
    // The cells' texts of a table from a row on, joined by line breaks.
    QString tableText(int table, int fromRow) const;
    // The fine's identification number, or why there is none.
    QString caseIdentifierText();
    // The case's companion row (OB_ADMDELO of the data module standing on the case).
    QVariant deloValue(const QString& field) const;
    QString delo(const QString& field) const;
    QDate deloDate(const QString& field) const;

    // Families 5 and 6: the inspector named by the record's field FAM or INSPEK.
    void inspectorFrom(const QString& field);
    // Day / "месяца год" / full-date tokens of one date.
    void putDate(const QDate& d, const QString& fullToken, const QString& dayToken, const QString& monthToken);
    // A violation list into a table: first record into cell index `firstCell`
    // of each column, a row appended before every further record.
    void writeList(int table, const std::vector<Record>& rows, int firstCell,
                   const std::function<QStringList(const Record&)>& columns);

private:
    office::Docx& doc_;
    db::Dataset* source_;
    QString kind_;
    Progress& progress_;
    QStringList failures_;
    int inspectionTipP_ = 0; // TIP_P of the inspection read by family 3
    QString departmentTel_;  // the department's telephone, read with the department
};

// The eighteen blank kinds of an administrative case.
bool isCaseKind(const QString& kind);
// The violation numbers of a protocol of temporary ban: "(12,15)"; ok false
// for any other text.
QList<int> violationNumbers(const QString& list, bool* ok);
// The instalments of a fine: two parts of a third of the roubles (to the
// nearest rouble) and the rest, kopecks included, as the last.
struct Instalments {
    bool valid = false;
    qint64 part = 0; // kopecks of each of the first two
    qint64 last = 0; // kopecks of the last
};
Instalments instalments(const std::optional<qint64>& fineKopecks);
// A fine paid by instalments is paid in this many.
constexpr int kInstalments = 3;
// The 46th day after the resolution was handed over, moved off a weekend.
QDate dueDate46(const QDate& handed);

// Every text the filler puts in stands between these two marks until the fill
// ends, so that an optional part knows whether its tokens received text.
inline const QChar kFieldOpen = QChar(0xE000);
inline const QChar kFieldClose = QChar(0xE001);
// What the end of a fill deletes from a paragraph's text: the field marks,
// the braces of each optional part ("{{" … "}}" within one paragraph; parts
// nest), the whole part when every token in it received empty text (a part
// without tokens stays), with one of the spaces around it, and a separator
// ("," ";" "/") a kept part opens with when nothing printed stands before it,
// or an opening bracket, colon or separator does, or a token that received
// nothing; and a full stop of the blank's own right after a token's text that
// ends with one.
std::vector<office::Docx::Cut> optionalPartCuts(const QString& text);
// A record's text as the filler writes it, into a token's place, a table
// cell, a row or the selection: between the field marks, a line break
// closing and opening them again (a cell's lines are paragraphs of their
// own), so that braces in it are its own text wherever it goes.
QString fieldText(const QString& text);

// Text on one line: every CR and every LF becomes a space.
QString oneLine(const QString& s);
// "января 2014": genitive month name, a space, the year; empty for no date.
QString monthYear(const QDate& d);
// Day of the month without a leading zero; empty for no date.
QString dayText(const QDate& d);
// A decimal text without trailing zero decimals ("8,00" -> "8", "7,50" -> "7,5").
QString trimDecimal(const QString& s);

} // namespace documents::fill_detail
