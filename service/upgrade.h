#pragma once
// "Обновить базу": brings a main database of build 27 to 29 (and its
// documents database) up to the program's build in place.
//
// The gate reads the department's DISP_RAION.VERSION and refuses what cannot
// be upgraded; the step sets add what is missing (every step is idempotent, so
// a second run changes nothing); payload files placed in the program folder
// are loaded once and removed; the version is stamped only when no guarded
// step failed. Each step commits its own work at once. A failure of an
// unguarded statement (the department select, catalogue probes, the selects
// that decide whether a step is needed, plain corrections) raises db::Error
// out of run(): no stamp, no final message.
//
// The logic needs no window: the progress of the workbook imports goes to a
// callback (the main window's status bar).
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace service {

// ---------------------------------------------------------------- step data

// A column that a step set adds (type text as written after ADD).
struct AddedColumn {
    int set; // 1: from builds 27-28, 2: from builds 27-29
    const char* table;
    const char* column;
    const char* type;
};
const std::vector<AddedColumn>& upgradeColumns();

// A text column widened while its declared length is still the old one.
struct WidenedColumn {
    int set;
    const char* table;
    const char* column;
    int oldLength;
    int newLength;
};
const std::vector<WidenedColumn>& upgradeWidenings();

// An index made when missing (activated when inactive); columns as
// "#ID_RAION##FAM#".
struct UpgradeIndex {
    const char* table;
    const char* name;
    const char* columns;
};
const std::vector<UpgradeIndex>& upgradeIndexes();

// A reference row inserted when a select on its key finds none.
struct ReferenceRow {
    QString table;
    QString keyColumn;
    int key;
    QStringList columns; // the key column first
    QVariantList values;
    QString note;        // appended to the error list when the insert fails
};
const std::vector<ReferenceRow>& upgradeReferenceRows();

// An administrative article inserted into AGS_ST, after room is made for it.
struct UpgradeArticle {
    int cod, numPp, st;
    QString name, name2, name3, text;
    QVariant flL, flH, dolL, dolH, ulL, ulH, ipL, ipH; // null when not set
};
const std::vector<UpgradeArticle>& upgradeArticles();

// The kinds of propaganda work (AGS_AGIT): the 25 rows the reference is
// refilled with. Null and empty text are kept apart.
struct AgitRow {
    int cod;
    QVariant name, param, text, doc, nprim, zagolovok;
};
const std::vector<AgitRow>& agitReference();

// The subjects of remarks (AGS_MESSAGE_TYPE), ids 1 to 5.
const QStringList& messageSubjects();

// A closing data fix: run once when its test finds a row.
struct ClosingFix {
    const char* test;
    const char* fix;
    const char* note;
};
const std::vector<ClosingFix>& closingFixes();

// The payload files of this release, in the program folder.
namespace payload {
inline const QString kTokenBlank = QStringLiteral("05F4022A9D9F4D88A9D91BF49ACC2E65.XLS");
inline const QString kFireStatistics = QStringLiteral("032C5246A1EB46E186481057DE52A4AB.xls");
inline const QString kLicences = QStringLiteral("4C956CF7DEFC4CE3A3605DBEBFEC06EE.xls");
inline const QString kBlank700015 = QStringLiteral("E10EC00C69D547159B1D89F0093141CA.DOC");
inline const QString kCatalogue = QStringLiteral("455924A034F649EBA6335ACDA9A433B5.XLS");
} // namespace payload

// ---------------------------------------------------------------- messages

inline const QString kNoVersionColumn = QStringLiteral("У вас слишком старая версия базы. Обновление невозможно!");
inline const QString kUpgradeDone = QStringLiteral("Данные успешно добавлены. Перезапустите программу");

// The build of a version text: what follows the first colon, or the whole
// text without one. A text that is no whole number raises db::Error naming it.
int buildOf(const QString& version);

// ---------------------------------------------------------------- the run

struct UpgradeOutcome {
    bool refused = false;  // the gate refused: nothing was touched
    bool stamped = false;  // VERSION now holds the program's version
    QString message;       // the one message shown at the end
    QString errors;        // the notes of failed guarded steps
    QString undeleted;     // payload files that could not be removed
    int refusedRows = 0;   // workbook rows the database refused
    QStringList keptBlanks; // system blanks the department changed, left as they are (their names)
};

class SchemaUpgrade {
public:
    // docs may be null or not connected (the documents steps then note
    // their failure). programDir is where the payload files are.
    SchemaUpgrade(db::Database& main, db::Database* docs, int idRaion, const QString& programVersion,
                  const QString& programDir);

    // Progress of the workbook imports ("... Обработано: N записей").
    std::function<void(const QString&)> progress;

    // The whole upgrade. Raises db::Error for an unguarded failure.
    UpgradeOutcome run();

    // ---- the schema routines (each guarded: its failure becomes a note; the
    // catalogue probe before it is not)
    void AddColumnIfMissing(const QString& table, const QString& column, const QString& type);
    void CreateGeneratorIfMissing(const QString& name);
    void WidenVarcharColumn(const QString& table, const QString& column, int oldLength, int newLength);
    void CreateTriggerIfMissing(const QString& name, const QString& table, const QString& kind,
                                const QString& declarations, const QString& body);
    void CreateIndexIfMissing(const QString& table, const QString& columns, const QString& name);
    // Makes the stored procedure as the program's main script makes it, when
    // its stored text is another (an earlier release's) or it is missing.
    void RenewProcedure(const QString& name);
    void DeleteUpdateFile(const QString& fileName);

    // ---- the step sets and their helpers
    void UpgradeFrom28();
    void UpgradeFrom29();
    // The portable copy's tables and marking triggers, where missing (builds 27 to 29).
    void AddPortableCopyTables();
    void RunClosingFixes();
    void ShiftArticleNumbers(db::Transaction& t, int st, int numPp);
    void ReloadAgitReference();
    // Makes DOC of a documents table a binary blob, bytes unchanged; resumes
    // an interrupted swap. Nothing when it already is one.
    void MakeDocumentBlobBinary(const QString& table, const QString& failureNote);
    void NumberCauseTree(const QString& table);

    // ---- the data loads
    void ReplaceSystemBlank(const QString& fileName);
    void ReplaceBlank700015(const QString& fileName);
    // The system blanks of the documents (those chosen by their kind) this
    // program carries, each in place of the blank an earlier release shipped
    // (or of an empty one); a system blank holding anything else is the
    // department's own and stays (named in keptBlanks()).
    void ReplaceShippedBlanks();
    void AddFireStatisticsBlank(const QString& fileName);
    void ImportOrgLicencesFromXls(const QString& fileName);
    void UpdateDocumentCatalogue(const QString& fileName);

    const QString& errors() const { return errors_; }
    const QString& undeleted() const { return undeleted_; }
    int refusedRows() const { return refusedRows_; }
    const QStringList& keptBlanks() const { return keptBlanks_; }
    // Where refused rows are written: <program folder>/LOG/upgrade.log.
    QString logPath() const;

private:
    struct Workbook;
    bool openWorkbook(const QString& fileName, Workbook& wb, const QString& failureNote);
    void logRefusedRow(const QString& file, int row, const QString& message);
    bool docsConnected() const;
    bool found(db::Database& d, const QString& sql, const QVariantMap& params = {});
    void exec(db::Database& d, const QString& sql, const QVariantMap& params = {});
    void execRaw(db::Database& d, const QString& sql);
    void guarded(const QString& note, const std::function<void()>& step);
    qint64 nextKey(db::Database& d, const QString& generator);
    void replaceBlank(const QString& fileName, int uni, const QString& mark, bool byInfo, bool setDate);

    db::Database& main_;
    db::Database* docs_;
    int idRaion_;
    QString programVersion_;
    QString programDir_;
    QString errors_;
    QString undeleted_;
    int refusedRows_ = 0;
    QStringList keptBlanks_;
};

// The menu item: runs the upgrade of DataModule1's databases, shows the
// outcome (an unguarded failure in the error box) and the progress in the
// main window's status bar.
void N31Click();
// Registers "TMain.N31Click" with the main window's dispatcher.
void registerUpgradeAction();

} // namespace service
