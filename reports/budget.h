#pragma once
// The budget revenue reports of the fines: the journal of charges and
// receipts of one budget classification code (blank 24, one document per
// budget, two for a code split between the federal budget and the other
// one) and the revenue summary by code (blank 25: charges, receipts and
// resolutions sent for enforced collection, each split by budget, with a
// totals row).
#include "platform/db/decimal.h"
#include "reports/frame.h"

#include <map>
#include <optional>
#include <vector>

namespace reports::budget {

constexpr int kJournalBlank = 24;
constexpr int kSummaryBlank = 25;
constexpr int kJournalTable = 3;
constexpr int kJournalFirstRow = 4;
constexpr int kSummaryTable = 2;
constexpr int kSummaryFirstRow = 3;

// The budget a code's fines go to, as the documents name it.
QString kindPhrase(const db::Decimal& federal, const db::Decimal& other);
bool splitCode(const db::Decimal& federal, const db::Decimal& other);

// A whole amount's share in per cent, rounded to the nearest whole number,
// a half to the even neighbour (125 at 50 % gives 62, 135 gives 68).
qint64 shareOf(qint64 amount, const db::Decimal& percent);

// An amount with two decimals and a point ("1234.50").
QString money(const db::Decimal& amount);

// The department row a journal is headed with: "ORGAN_FULL_NAME".
QString journalOrganName(const QList<int>& departments);

// One document of the journal.
struct JournalDocument {
    QString budget;      // "NAME_BUDJET" text, ending in a blank
    db::Decimal percent; // the share of each fine it accounts
};
// The documents of a code with the given shares.
std::vector<JournalDocument> journalDocuments(const db::Decimal& federal, const db::Decimal& other);

// One row of the journal's table, columns 1 to 9.
struct JournalRow {
    QStringList cells; // nine texts
};
// The rows of the code's fines decided in the period, ordered by number.
std::vector<JournalRow> journalRows(const QString& kbk, const db::Decimal& percent, const QList<int>& departments,
                                    const QDate& from, const QDate& to);

// The summary's figures of one code, each part when it has the code.
struct Charges {
    db::Decimal federalShares; // sum of FEDB over the cases ("FEDERAL")
    db::Decimal otherShares;   // sum of MESB ("MESTN")
    db::Decimal federal;       // the federal budget's amount
    db::Decimal other;         // the other budget's amount
    bool split() const { return !federalShares.isZero() && !otherShares.isZero(); }
};
struct Enforced {
    qint64 count = 0;
    db::Decimal sum;
};
struct SummaryRow {
    QString kbk; // empty for the fines under an article without a code
    std::optional<Charges> charged;
    std::optional<Charges> received;
    std::optional<Enforced> enforced;
};
// One row per code of the union of the three parts, ordered by code.
std::vector<SummaryRow> summaryRows(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments, const QDate& from, const QDate& to,
                                    bool paidBySlots);

// The texts of the summary's table: the rows, then the "Итого" row.
std::vector<QStringList> summaryTable(const std::vector<SummaryRow>& rows);

// Whether the paid amount is the three payment slots (years after 2012).
bool paidBySlots();

// The builders of the report window (tags 9 and 10).
void ReportKbkJournal(const ReportRequest& request, ReportProgress& progress);
void ReportKbkSummary(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::budget
