#pragma once
// The printouts of the journal of inspections, written from stored blanks
// into .docx documents: "Лист контроля НПР" (blank 42, one object),
// "Журнал НПР" (41), "Журнал учета проверок" (40, or 700019 for civil
// defence and emergencies) and "Результат НД" (60). The journal-wide ones
// print exactly the journal's rows in its order, by running its statement
// again with its parameters; the look-ups of each kind run as one statement
// over the journal's rows and are grouped in memory. The finished document
// is saved in the documents folder and opened in the desktop's program.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class TDataModule1;

namespace db {
class Database;
class Transaction;
} // namespace db
namespace office {
class Docx;
}

namespace inspections {

class JournalLogic;
struct JournalStatement;

// Where the printouts read: the main database in a reading transaction.
struct JournalSource {
    db::Database& database;
    db::Transaction& reading;
};

enum class JournalPrintout { ControlSheet, JournalNpr, JournalOfInspections, Result };

// The blank code of a printout ("42", "41", "40" / "700019", "60").
QString journalBlankCode(JournalPrintout p, int typNadzor);

struct JournalPrintRequest {
    JournalPrintout printout = JournalPrintout::JournalNpr;
    QDate from, to;                  // the period pickers (tokens date1, date2)
    std::function<void(int, int)> progress; // done, total
};

// Fills an opened blank of a journal-wide printout from the rows of the
// journal's statement s and saves it as path; "Журнал учета проверок" is
// written row by row as the journal is read, whatever its length. Raises
// db::Error when a look-up fails; false with the reason when the document
// cannot be written.
bool saveJournalDocument(const JournalSource& source, const JournalStatement& s, const JournalPrintRequest& request,
                         office::Docx& document, const QString& path, QString* error);
// Fills an opened blank 42 for one object (the object journal leaves out
// fires without a place or cause).
void fillControlSheet(const JournalSource& source, office::Docx& document, const QVariant& raion,
                      const QString& code, bool objectJournal);

// Runs a printout over the journal. Returns the path of the saved document,
// empty when nothing was produced (the user was told why).
QString printJournal(TDataModule1& dm, const JournalLogic& journal, const JournalPrintRequest& request);

} // namespace inspections
