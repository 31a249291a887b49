#pragma once
// The staging database of the tax-register import (XML.GDB): where it lives,
// how it is reached, its schema upgrade, its classifier and row counts, and
// the module log.
//
// The staging database keeps one row per entrepreneur (IP) and per legal
// entity (UL) as the tax service's files last gave them, their actual
// addresses (UL_REAL), the activity classifier (OKVED) and the row counts
// that triggers keep (OB_COUNTS), so that the module's window never counts
// the large tables itself.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace taxreg {

// ---------------------------------------------------------------- texts

inline const QString kConnectFailed = QStringLiteral("Не могу присоединится к базе XML.GDB\rERROR 1003");
inline const QString kUpgradeLogLine = QStringLiteral("__ Обновление БАЗЫ __");

// ---------------------------------------------------------------- location

// The staging database as written in the settings: PathBDXML when it is
// not empty, else the folder of PathBD (up to its last "\" or "/") +
// "XML.GDB"; mapped under the data root.
QString stagingPathFrom(const QString& pathBdXml, const QString& pathBd);
// The same from kestor.ini (section Path).
QString stagingPath();
// The staging connection: the staging path with the user and password of
// the main database's connection.
db::ConnectParams stagingParams(const db::ConnectParams& mainParams);
// The staging database is a scratch copy of the tax service's register files
// that can always be read in again, so it is kept writing through the
// system's cache for good (kestor-db creates it so): with forced writes a
// large import waits on the disk for most of its time. The mode is set only
// by the process's first attachment of the file (the module's own), through
// its connection: the engine reopens the file when the mode changes, and
// doing so beside another attachment of the process that writes, or still
// has pages to write, fails now and then with an I/O error. Any other
// attachment leaves the mode as it is.
db::ConnectParams stagingFirstAttachment(const db::ConnectParams& staging);

// ---------------------------------------------------------------- module log

// "<program folder>/LOG/log.ini".
QString logFilePath();
// Appends "[dd.MM.yyyy HH:mm:ss] text" to the module log, creating its folder.
// Never raises; a failure is silent. Safe from any thread.
void writeLog(const QString& text);

// ---------------------------------------------------------------- classifier

struct ClassifierRow {
    int id = 0;
    QString cod;
    QString name;
    QVariant codTip; // null when the cell is empty
};

// The classifier workbook in the program folder, as the installations kept it.
QString classifierWorkbookPath();
// The rows of the workbook's first sheet from row 2 on (A id, B code,
// C name, D organisation type). Rows without an id are left out; a row
// whose id or type is not a whole number goes into `bad` with its row
// number. A stored .xls is converted once to .xlsx beside it. An absent
// workbook gives nothing and says nothing; an unreadable one gives nothing
// and its reason in `error`.
std::vector<ClassifierRow> readClassifier(const QString& path, QStringList* bad, QString* error);

// ---------------------------------------------------------------- upgrade

struct UpgradeReport {
    bool structural = false; // a column or table added, or the classifier filled
    QString note;            // failures of the optional steps
    QString countsError;     // the row-count table could not be made (shown to the user)
};

// Brings the staging schema up to date: later columns of IP and UL, UL_REAL,
// OKVED (created, or given its missing index) and its contents from the
// classifier rows, the indexes, OB_COUNTS with its triggers. A failing ALTER
// raises db::Error (the caller leaves the module disconnected). Writes the
// log line "__ Обновление БАЗЫ __" + note after a structural change.
UpgradeReport upgradeStaging(db::Database& db, const std::vector<ClassifierRow>& classifier);
// The same reading the classifier from classifierWorkbookPath().
UpgradeReport upgradeStaging(db::Database& db);

// The indexes of a staging table (IP, UL) that serve the window's filters
// only: the import looks rows up by INN and may switch these off while it
// writes many rows.
QStringList filterIndexes(const QString& table);
// The triggers of a staging table that count its inserted rows: the import
// counts its own, and may switch these off while it writes many rows.
QStringList insertCountingTriggers(const QString& table);

// ---------------------------------------------------------------- counts

struct RowCounts {
    qint64 ip = 0;
    qint64 ul = 0;
};
// The counts kept in OB_COUNTS (0 for a missing row).
RowCounts readRowCounts(db::Database& db);

} // namespace taxreg
