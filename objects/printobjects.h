#pragma once
// "Меню отчетов для выбранных объектов": the reports over exactly the objects
// the register lists, each filled into its system blank (by code) and opened
// in the desktop's spreadsheet program:
//   46 "Информационная карта"                              (its own window, TInfMap_Form)
//   47 "Данные о противоп. состоянии объектов надзора"      one row per object from row 7
//   48 "Паспорт комплексной безопасности"                   one row per object from row 4,
//                                                           organisation columns once per organisation
//
// Reading and writing are apart: the rows are read first (the register's
// statement walked once; installations, water supply, streets,
// organisations and acts each read by one statement over the register's
// statement as a derived table), then written in order into the workbook in
// memory, each row in the format of the blank's prepared row, the spare row
// below it deleted.
#include "objects/objectregister.h"
#include "platform/ui/teardown.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace db {
class Database;
class Transaction;
} // namespace db
namespace office {
class Xlsx;
}

namespace objreg {

constexpr int kCardBlank = 46;
constexpr int kStateBlank = 47;
constexpr int kPassportBlank = 48;
// The prepared object row of each blank (the spare row lies below it).
constexpr int kStateFirstRow = 7;
constexpr int kPassportFirstRow = 4;
// The row of blank 48 whose cells name what a matched column stands for.
constexpr int kPassportHeaderRow = 2;

// One cell of a report row, written in this order.
struct ReportCell {
    int col;
    QString text;
    bool operator==(const ReportCell&) const = default;
};
using ReportRow = std::vector<ReportCell>;

// The statement without its ordering (the register puts it on the last line).
Query withoutOrdering(const Query& q);
// Report 48's statement: the list without its ordering, only objects with
// KVO 1 when asked, ordered by INN (objects without INN last).
Query passportQuery(const Query& list, bool roundTheClockOnly);

// The matched columns of report 48: the object's column and its candidates.
struct MatchGroup {
    const char* column;
    std::vector<const char*> candidates;
};
const std::vector<MatchGroup>& passportMatchGroups();

// Report 47's rows for the objects of `list`, in its order.
std::vector<ReportRow> readStateReport(db::Database& db, db::Transaction& read, const Query& list);
// Report 48's rows for the objects of `q` (see passportQuery); header(col)
// gives the text of a matched column's cell in row 2 (asked once per column).
std::vector<ReportRow> readPassportReport(db::Database& db, db::Transaction& read, const Query& q,
                                          const std::function<QString(int col)>& header);

// Writes the rows on sheet 1 from `firstRow` (the prepared row), every row
// in the prepared row's format; the spare row below the last object row is
// deleted. progress(n, total) after each row.
void writeReportRows(office::Xlsx& book, int firstRow, const std::vector<ReportRow>& rows,
                     const std::function<void(int, int)>& progress = {});

// Report 47 or 48 over the register's statement: the blank by code, the
// lock message, the rows read and written, the workbook saved as the blank's
// file and opened. Returns the file (empty when the report ended early).
QString printObjectReport(int blank, const Query& list, bool roundTheClockOnly,
                          const std::function<void(int, int)>& progress = {});

} // namespace objreg

class Tprintobjct_form : public QDialog {
    Q_OBJECT
public:
    explicit Tprintobjct_form(QWidget* parent = nullptr);
    ~Tprintobjct_form() override { ui::silenceChildren(this); }

    QPushButton* BitBtn_card = nullptr;     // "Информационная карта"
    QPushButton* BitBtn_state = nullptr;    // "Данные о противоп. состоянии объектов надзора"
    QPushButton* BitBtn_passport = nullptr; // "Паспорт комплексной безопасности"
    QPushButton* BitBtn_exit = nullptr;     // "Выход"
    QCheckBox* CheckBox_kvo = nullptr;      // "Объекты с круглосуточным пребыванием людей"
    QProgressBar* Gauge1 = nullptr;
    QLabel* Label_progress = nullptr;       // "Обработано объектов :"
    QLabel* Label_count = nullptr;          // n + "/" + total

    void BitBtn_cardClick();
    void BitBtn_stateClick();
    void BitBtn_passportClick();
    // The file the last report wrote (empty when it ended early).
    QString lastFile() const { return lastFile_; }

private:
    void runReport(int blank);
    void showProgress(int n, int total);
    QString lastFile_;
};

// Registers "Tprintobjct_form" with the main window's dispatch.
void registerPrintObjectsWindow();
