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
#include <functional>

class TDataModule1;

namespace inspections {

class JournalLogic;

enum class JournalPrintout { ControlSheet, JournalNpr, JournalOfInspections, Result };

// The blank code of a printout ("42", "41", "40" / "700019", "60").
QString journalBlankCode(JournalPrintout p, int typNadzor);

struct JournalPrintRequest {
    JournalPrintout printout = JournalPrintout::JournalNpr;
    QDate from, to;                  // the period pickers (tokens date1, date2)
    std::function<void(int, int)> progress; // done, total
};

// Runs a printout over the journal. Returns the path of the saved document,
// empty when nothing was produced (the user was told why).
QString printJournal(TDataModule1& dm, const JournalLogic& journal, const JournalPrintRequest& request);

} // namespace inspections
