#pragma once
// The workbooks of the complex-safety passports and the wait window that
// writes them (TFmWait): the register of passports (blank 700004, a workbook
// per BOOK of TYPE_OBJECT, a sheet per type, a totals row per sheet), the
// statistics (blanks 700006, 700005, 700007: counts by group and deficiency)
// and the summary (blank 700008, named after the department and the day).
//
// Every report counts the passports of the chosen departments whose object
// exists and is not in KVO 99 (an object whose KVO was never set counts).
// Each workbook is read with one statement: the statistics and the summary
// are grouped statements with a conditional count per column; the condition
// texts, the departments and the object reach SQL as parameters.
//
// The workbooks are filled in memory and saved into the folder of the report
// family (passportFolder); the folder is then opened for the user.
#include "platform/ui/teardown.h"
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QProgressBar;
class QTimer;

namespace db {
class Database;
class Transaction;
} // namespace db

namespace objects {

enum class PassportReport { Register, Statistics, Summary };

// ---------------------------------------------------------------- the folder

// Where a report family goes: base = the saving folder of the settings, or
// the personal documents folder when that is empty, + "/ПКБ"; a base that
// cannot be made falls back to the home folder. Then + "/Паспорта" (the
// register) or "/Статистика" (statistics and summary); a folder that cannot
// be made gives the program's folder. The result ends with "/".
struct PassportFolderPlaces {
    QString savePath; // Path_save_doc as stored (mapped under the data root)
    QString personal; // the user's documents folder
    QString home;
    QString program;
};
QString passportFolderFrom(PassportReport family, const PassportFolderPlaces& places);
QString passportFolder(PassportReport family);

// ---------------------------------------------------------------- names

constexpr int kPassportBooks = 5;
// The register workbook of a BOOK (1 to 5), e.g. "УО с круглосуточным пребыванием.xlsx".
QString passportBookFile(int book);
// The statistics workbooks 1 to 3 (groups 18, groups 1/7/14, type 24).
QString passportStatisticsFile(int workbook);
// " Варнинской обл. " (101), " ВРО " (100), " г.Варнинска " (99); any other
// code: the department's name without its last two characters + "ого ".
QString summaryDepartmentWord(int departmentCode, const QString& departmentName);
// "Представленные  сведения по ПКБ " + word + dd.MM.yyyy + ".xlsx".
QString summaryFileName(int departmentCode, const QString& departmentName, const QDate& day);
// FULL_NAME of the department in DISP_RAION; "Мой район" when it is empty.
QString passportDepartmentName(const QVariant& departmentCode);

// The phone in an object's TELEFON: the text between "?1" and a "#2" after it.
QString passportPhone(const QString& telefon);
// The values a fault column counts for a field: "неисправно" and the fault
// word the editor offers for that field ("неисправна", "неисправен").
QStringList passportFaultWords(const QString& field);

// ---------------------------------------------------------------- the reports

struct PassportReportInput {
    PassportReport kind = PassportReport::Register;
    // The register of one object's passports (from the passport editor).
    bool singleObject = false;
    QVariant objectRaion, objectCod;
    // The department the summary is named after.
    int departmentCode = 0;
    QString departmentName;
    // The departments whose passports are reported.
    QList<int> departments;
};

// The departments of the journal's reports: the own one, or on a regional
// database (kinds 3 and 4) the ticked ones.
QList<int> passportReportDepartments();

class PassportReportRun {
public:
    // Reads on the given connection (the main database's reading transaction
    // in the program).
    PassportReportRun(db::Database& database, db::Transaction& transaction);

    // Progress 0 to 100.
    std::function<void(int)> progress;
    // The blank of a code written to its file: its path, or empty after the
    // user was told why not. The default fetches it from the documents
    // database (a file open elsewhere is refused).
    std::function<QString(int code)> fetchBlank;

    // Runs the report into folder (ending with "/") and opens the folder for
    // the user. Returns the workbooks written; empty when the report was
    // refused (the user told).
    QStringList run(const PassportReportInput& input, const QString& folder);

private:
    QStringList printRegister(const PassportReportInput& input, const QString& folder);
    QStringList printStatistics(const PassportReportInput& input, const QString& folder);
    QStringList printSummary(const PassportReportInput& input, const QString& folder);
    QString blank(int code);
    void step(int percent);

    db::Database& db_;
    db::Transaction& tr_;
};

// ---------------------------------------------------------------- the window

// The wait window: a progress bar; the report runs when the window is shown
// and the window closes itself when it ends, whatever the end.
class TFmWait : public QDialog {
    Q_OBJECT
public:
    TFmWait(const PassportReportInput& input, QWidget* parent = nullptr);
    ~TFmWait() override { ui::silenceChildren(this); }
    // Runs the report (once) and closes the window.
    void run();
    const QStringList& written() const { return written_; }
    QProgressBar* ProgressBar1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    PassportReportInput input_;
    QStringList written_;
    bool started_ = false;
};

// Registers "TFmWait". Options: "report" ("register", "statistics",
// "summary"), "singleObject" (the current row of OBJ), "ID_RAION" (the
// department code) and "raionName"; the context's caption is the window's.
void registerPassportReportWindow();

} // namespace objects
