#pragma once
// "Журнал учета объектов защиты, органов власти и КНД": one sheet row per
// protected object of the chosen supervision, with its description, owner,
// inspector, case number, archive mark and ten year columns listing its
// inspections.
//
// Two layouts:
//   fire supervision (item 0):  blank 28, file "<blank>(ГПН).xlsx", years in G-P;
//     an inspection shows at every object its order covers (OB_PROV_TO_OBJCT);
//   civil defence (item 1), emergencies (item 2): blank 700018, files
//     "<blank>(ГО).xlsx" / "<blank>(ЗНТЧС).xlsx", years in I-R; an inspection
//     shows at the object named in it (PROV_OB.COD_IDENT).
// The ten years run from the report clock's year - 4.
//
// The journal is read with one statement per source whatever its size
// (objects with their street and department; inspections of the window;
// sub-objects; organisations; the kind groups) and written in one pass:
// room for the rows is made once below the blank's prepared row 4.
#include "platform/db/statement.h"
#include "reports/builders.h"
#include "shell/objectkinds.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace reports::journal {

constexpr int kTag = 13;
constexpr int kFireBlank = 28;
constexpr int kCivilBlank = 700018;
constexpr int kFirstRow = 4; // the blank's prepared row
constexpr int kYears = 10;

// What the journal lists.
struct Options {
    int supervision = 0;     // 0 ГПН, 1 ГНГО, 2 ГНЗНТЧС
    QList<int> departments;  // whose objects
    QString inspector;       // INSPEK; empty: every inspector
    ObjectKinds kinds;       // empty: every kind
    int firstYear = 0;       // Y0
};

// One row of the journal, its cells as written.
struct Row {
    QString number;   // column A; empty when it repeats the object above's case
    QString description;
    QString address;  // the second layout's own column
    QString owner;    // OGRN (second layout)
    QString inn;      // second layout
    QString inspector;
    QString caseNumber;
    QString archive;
    QStringList years; // kYears texts, inspection lines joined by LF
};

struct Journal {
    std::vector<Row> rows;
    bool numericOrder = true; // every case number listed was null or a number
    int statements = 0;       // statements the reading ran
};

// The blank code and the mark that takes the place of the blank file's extension.
int blankCode(int supervision);
QString fileMark(int supervision);
// "…/Журнал.xls" -> "…/Журнал(ГПН).xlsx": the extension, whatever its case,
// gives way to the mark and ".xlsx".
QString markedPath(const QString& blankPath, int supervision);
// Whether a case number orders numerically (null does; empty text does not).
bool numericCaseNumber(const QVariant& realKnd);

// The address as the journal writes it (empty parts left out).
QString addressText(const QString& settlement, const QString& streetType, const QString& street,
                    const QString& house, const QString& building, const QString& letter);
// An inspection line: "<kind> <dates>[ <sub-object>]".
QString inspectionLine(const QString& kind, const QVariant& planned, const QVariant& begun,
                       const QVariant& finished, const QString& subObject);

// Reads and orders the journal.
Journal read(db::Database& database, db::Transaction& transaction, const Options& options);

// Column of year k (0-based) and the columns of the texts, by layout.
int yearColumn(int supervision, int k);
// Writes the headers, year row and rows into sheet 1 of the active workbook.
void write(const Journal& journal, const Options& options, ReportProgress* progress = nullptr);

// The builder of tag 13 ("Сформировать отчет" in journal mode).
void Button4Click(const ReportRequest& request, ReportProgress& progress);

// Registers the builder of tag 13.
void registerObjectJournal();

} // namespace reports::journal
