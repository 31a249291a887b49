#pragma once
// The portable copy of the program that an inspector takes out on a laptop:
// its layout on disk, its build from the running program and its databases,
// the backup tool's routines with their result codes, the replacement of a
// database by a restored backup, and the refresh of the portable database
// from the main one. Nothing here touches a widget; the build and the
// refresh's long steps run on worker threads with connections of their own.
#include "platform/db/database.h"
#include "platform/exchange/backup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace portable {

// The database kind of a portable copy's own department.
constexpr int kPortableKind = 99;

// Result codes of the backup tool's routines.
enum ToolCode {
    ToolOk = 0,
    FileBlocked = 1, // backup: the file exists and cannot be removed; restore: the backup file is missing
    ToolMissing = 2, // the backup tool is not there
    ToolFailed = 10, // 10 + the tool's exit code (a failure inside the engine counts as exit code 1)
    Unreachable = 6, // backup: the database's server does not answer
};

// A path written Windows-fashion ("C:\GpnM\BaseM\") mapped under the data
// root, each existing folder found whatever the case of its letters.
QString mapIgnoringCase(const QString& stored);

// Where a portable copy lives: its own data root (the mapped "C:\GPNM"),
// its program folder "GPN" and its database folder "BaseM".
struct Layout {
    QString root;
    QString programFolder() const;
    QString databaseFolder() const;
    QString program() const; // the program copy, "KESTOR" with the platform's suffix
    QString toolFolder() const; // "ExeFile"
    QString settings() const;  // "kestor.ini"
    QString mainBackup() const;
    QString mainDatabase() const;
    QString docsBackup() const;
    QString docsDatabase() const;
    static Layout standard(); // under the running program's data root
};

// The main database as the laptop reaches it: a local path becomes
// "<host>:<path>" (this computer's server), a server path stays.
QString mainPathFromMobile(const QString& mainPath, const QString& host);

// Writes a backup of the database into file. The file is removed first
// (FileBlocked when it stays); a server database needs the tool (ToolMissing
// without it) and must answer (Unreachable, message the engine's text).
// ToolFailed + exit code otherwise; message gets the cause.
int BackupDatabaseToFile(const db::ConnectParams& database, const QString& file, const QString& gbak,
                         QString* message = nullptr, const exchange::LineSink& line = {});

// Replaces the database by the backup: the backup is restored into a new file
// beside it, opened once and, when markRaion is not 0, its department row
// marked portable, its marks emptied, the base of what it can carry back
// written (portablebase.h) and what it holds recorded (portablechanges.h);
// a copy's documents database (documentsCopy) has what it holds recorded;
// only then is it renamed over the
// database, which stays as it was until that moment. When keepOldAs is not
// empty the old file is first renamed to it. FileBlocked: the backup is
// missing; ToolFailed + code: the restore failed; MarkFailed / OpenFailed: the
// restored file could not be marked / opened (it is removed again); RenameFailed.
enum ReplaceCode { OpenFailed = 3, MarkFailed = 4, RenameFailed = 5 };
int RestoreDatabaseFromFile(const QString& backup, const db::ConnectParams& database, const QString& gbak,
                            int markRaion = 0, const QString& keepOldAs = {}, QString* message = nullptr,
                            const exchange::LineSink& line = {}, bool documentsCopy = false);
// Called once the old database is kept under its other name, before the new
// one takes its place (a test looks at the folder then).
inline std::function<void()> onOldDatabaseKept;

// The marks (documents not yet carried back) that a database holds; -1 when
// it cannot be read. Opens a connection of its own.
int countMarks(const db::ConnectParams& database);

// The tables of the portable road (marks, the copy's identity, the carried
// documents) and the triggers that mark what a portable copy writes, as the
// main database's script makes them. A database of an earlier build may lack
// them; these create what is missing, each statement committed, and return
// the names created. Raise db::Error.
QStringList ensurePortableTables(db::Database& d);
// The same for the documents database of a copy.
QStringList ensurePortableDocsTables(db::Database& d);
QStringList createMissingMarkingTriggers(db::Database& d);
// The marking triggers' names and their statements.
struct ScriptObject {
    QString name;
    QString statement;
};
const std::vector<ScriptObject>& markingTriggers();
// "<file stem>_<yyyyMMdd_HHmmss>.<suffix>" beside the file: where an old
// portable database with marks is kept.
QString datedCopyName(const QString& file, const QDateTime& when = QDateTime::currentDateTime());
// The question before a database holding marks (or one that cannot be
// read, marks -1, which may hold some) is replaced.
QString marksQuestion(int marks, const QString& keptAs);
// The question before a portable database is replaced, when it holds what
// the replacement would lose: marks, or clashes kept by a transfer whose
// summary was not shown (portabletransfer.h), or, unreadable, maybe either.
// Empty when it holds none; then it is replaced without a question.
QString replaceQuestion(const db::ConnectParams& database, const QString& keptAs);
// The dated copies kept beside a portable database, oldest first.
QStringList keptCopies(const QString& database);

// ---------------------------------------------------------------- build

struct BuildInputs {
    Layout layout;
    db::ConnectParams main;   // the program's main database as configured
    db::ConnectParams docs;   // and its documents database
    int idRaion = 0;
    QString gbak;             // the backup tool, needed for a server database
    QString programFile;      // the running program
    QString toolFolder;       // the running program's "ExeFile"
    QString desktop;          // where the launcher goes
    QString host;             // this computer's name
    QString keepOldMainAs;    // an old portable database holding what a replacement loses goes here (empty: replaced)
    QString keepOldDocsAs;    // and its documents database here
};

struct BuildResult {
    bool ok = false;
    QString message; // what the build says at its end
};

// The build, step by step; each step's caption goes to progress.
BuildResult BuildMobileVersion(const BuildInputs& in, const std::function<void(const QString&)>& progress = {});

// The launcher's name on the desktop and its text.
QString launcherFileName();
QString launcherText(const Layout& layout);
// Writes the settings file of the copy through a temporary file; false on failure.
bool writeSettings(const BuildInputs& in);

// ---------------------------------------------------------------- refresh

// "1мин 15сек" / "42сек".
QString elapsedText(int seconds);
// Whether a typed main database path names the current database's file:
// the same text, or another spelling of the same file (this computer's
// server name before it, dots, doubled separators, links).
bool samePath(const QString& typed, const QString& current, const QString& host);

// The refresh's steps whose times are shown.
enum class RefreshStep { None, Backup, Disconnect, Restore, Marking };

// The cause of a failed backup or restore in the user's words, from the
// engine's or the tool's text; " Причина: ...", empty without a text.
QString failureCause(const QString& detail);

// Messages of the refresh; detail is what the failure said.
QString refreshBackupMessage(int code, const QString& backupFile, const QString& toolPath,
                             const QString& detail = {});
QString refreshRestoreMessage(int code, const QString& backupFile, const QString& detail = {});
// What the user reads when the main database cannot be reached (its server
// does not answer), and what to do about it; the engine's text goes to the log.
QString mainUnreachableMessage(const QString& mainPath, const QString& engineText);
extern const QString kSamePathMessage;
extern const QString kRefreshDoneMessage;

} // namespace portable
