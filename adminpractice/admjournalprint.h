#pragma once
// The printouts of the journal of administrative practice: the journal of
// cases (16 columns for fire supervision, 11 for the others), the list of
// offenders and the register of one offender's repeat offences (7 columns).
// Each is a Word document written directly: landscape, the journal's
// margins, a title, a dates block with the page count, and one table whose
// two header lines repeat on every page.
#include "adminpractice/admjournal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

namespace adminpractice {

enum class PrintLayout { FireSafety, Other, Offenders };

// One table: its header line, number line, rows (the parts of a cell
// joined by '\n') and the column widths (a bare number in points, a text
// with a comma in centimetres).
struct PrintTable {
    QStringList header;
    QStringList numbers;
    QList<QStringList> rows;
    QStringList widths;
};

// The table of the rows of a dataset in a layout.
PrintTable printTable(db::Dataset& rows, PrintLayout layout, const std::function<QString(int)>& caseKindName = {});

// What the document says around its table.
struct PrintFrame {
    QString department; // the journal: the department's full name
    QDate from, to;     // the journal's dates, the lists' period
    QString offender;   // the repeat register: the offender
    bool repeats = false;
};

// Writes the document; false with the reason in `error`.
bool writeJournalDocument(const QString& path, PrintLayout layout, const PrintTable& table, const PrintFrame& frame,
                          QString* error);

// "По номеру": the cases numbered from..to (to 0: from and above) of a year,
// of the own department (the chosen ones in a regional database), for the
// supervision choice (3: all).
AdmJournalStatement byNumberStatement(int from, int to, int year, int supervision);

// ---- the journal's printouts, written into the documents folder and opened
// in the desktop's program (`open` false: only written). Each returns the
// file written, empty when nothing was.

// "Журнал ДАП" by the journal's current selection ("По дате").
QString printJournal(AdmJournalLogic& journal, bool open = true);
// "По номеру": "Информация отсутствует" when the range selects nothing;
// otherwise the journal's period becomes the year and the range is printed.
QString printJournalByNumber(AdmJournalLogic& journal, int from, int to, int year, bool open = true);
// "Нарушители" of the journal's selection.
QString printOffenders(AdmJournalLogic& journal, bool open = true);
// The repeat register of the journal's last "&Рецидив".
QString printRepeats(AdmJournalLogic& journal, bool open = true);

} // namespace adminpractice
