#pragma once
// The control reports of departments' data, each on a new workbook:
//
// - "Контроль ввода данных в КЕСТОР" (tag 23) and the directorate's
//   "Контроль сведений из подразделений" share one table: per department the
//   orders, acts and prescriptions of the period with the items they declare
//   and the items really entered; an entered count that differs from the
//   declared one is red.
// - "Сведения по объектам здравоохранения, соцзащиты...." (tag 22): per
//   department the current objects by supervision and four social kinds,
//   each kind set against the count the department recorded, the program
//   version and the date of the last merge.
//
// Each table is counted with one grouped statement per source table over all
// departments at once; departments and the period reach SQL as parameters.
#include "platform/db/database.h"
#include "reports/builders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

namespace reports::control {

// A progress box that is never shown (a report without one, benchmarks).
class SilentProgress : public ReportProgress {
public:
    void showProgress() override {}
    void hideProgress() override {}
    bool progressShown() const override { return false; }
    void setGaugePosition(int) override {}
    int gaugePosition() const override { return 0; }
    int gaugeMaximum() const override { return 100; }
};

// ---------------------------------------------------------------- data-entry control

// The counts of one department; a sum over no row is empty.
struct EntryRow {
    int department = 0;
    QString name;       // DISP_RAION.NAME, empty when the department has no row
    qint64 orders = 0;  // PROV_OB started in the period
    qint64 acts = 0;    // OB_ACT dated in the period
    QString actItems;   // sum of the acts' KOL_M
    qint64 actEntered = 0;
    qint64 prescriptions = 0;
    QString prescriptionItems;
    qint64 prescriptionEntered = 0;
};

// The departments of the table: the own one, or on a regional database every
// department of the tree in tree order, whatever is ticked ("Все районы",
// code 0, is no department and is left out).
QList<int> entryDepartments();

// One row per department, in the given order; both ends of the period count.
std::vector<EntryRow> countEntries(db::Database& database, db::Transaction& transaction,
                                   const QList<int>& departments, const QDate& from, const QDate& to);

// "Информация предоставленная подразделениями за период: 01.01.2014 - 31.05.2014".
QString entryTitle(const QDate& from, const QDate& to);
// Whether an entered count is shown red against the declared sum (empty = 0).
bool entryDiffers(qint64 entered, const QString& declared);

// Writes the title, headers and rows into sheet 1 of the active workbook;
// the progress moves once per department.
void writeEntryTable(const QDate& from, const QDate& to, const std::vector<EntryRow>& rows,
                     ReportProgress& progress);
// Builds the table on a new workbook and shows it; the progress moves once
// per department.
void buildEntryControl(const QDate& from, const QDate& to, ReportProgress& progress);

// Tag 23: the same table with no progress box.
void ReportDataEntryControl(const ReportRequest& request, ReportProgress& progress);

// ---------------------------------------------------------------- object statistics

// The four social kinds: column header, kind codes, recorded field.
struct SocialKind {
    QString header;
    QStringList codes;
    QString recordedField;
};
const std::vector<SocialKind>& socialKinds();

struct ObjectRow {
    int department = 0;
    QString fullName;
    qint64 gpn = 0, go = 0, chs = 0, forest = 0;
    qint64 social[4] = {0, 0, 0, 0};
    QVariant recorded[4];  // OB_NEED_DATA's value (invalid: no row or null)
    QString version;       // VERSION as stored
    QDate sendDate;
};

// One row per DISP_RAION row of the departments, in code order.
std::vector<ObjectRow> countObjects(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments);

// "count/recorded", or "count/нет данных" when the recorded value is 0, null or missing.
QString socialCellText(qint64 count, const QVariant& recorded);
// Red when the count's text differs from the recorded value's text.
bool socialDiffers(qint64 count, const QVariant& recorded);
// The version up to its first ":" (none: empty).
QString versionText(const QString& version);

// Writes headers, widths and rows into sheet 1 of the active workbook.
void writeObjectTable(const std::vector<ObjectRow>& rows, ReportProgress& progress);

// Tag 22.
void ReportObjectStatistics(const ReportRequest& request, ReportProgress& progress);

// ---------------------------------------------------------------- registration

// Builders of tags 22, 23 and 24 and the directorate's window "TForm_otchet_orvel".
void registerControlReports();

} // namespace reports::control
