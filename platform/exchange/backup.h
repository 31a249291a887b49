#pragma once
// Database backups. A local database is backed up through the engine's
// services in this process (the embedded engine keeps an open database from
// any outside tool); a "host:path" database is backed up onto this machine by
// the backup tool gbak, its password handed over in the environment. Either
// way the backup is written under a temporary name beside the target and
// renamed over it only when complete: a failure leaves no file behind.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace exchange {

struct BackupOutcome {
    bool ok = false;
    QString message; // the failure's text; empty on success
    // When the backup tool ran and failed: its exit code and the command line
    // it ran by (the password is not on it). -1 and empty otherwise.
    int exitCode = -1;
    QString commandLine{};
};

// Receives each line of the engine's or the tool's verbose output (progress).
using LineSink = std::function<void(const QString&)>;

// Writes a backup of the database named by source.path into target (never
// over that database itself, over any other database this process has
// attached or the settings file names, over any database file, a file the
// program reads its settings from, or a file of a settings file's name in any
// folder; never to a "host:path" target, nor into a folder that is not there).
// gbakPath is needed only for a server database.
BackupOutcome backupDatabase(const db::ConnectParams& source, const QString& target, const QString& gbakPath = {},
                             const LineSink& line = {});

// What a restore may leave out, for a copy that is only read and then thrown
// away: its indexes restored inactive (the reader activates those it reads
// by) and the validity constraints of its rows not checked again.
struct RestoreOptions {
    bool inactiveIndexes = false;
    bool noValidity = false;
};

// Restores a backup into a new database (which must not exist yet); a local
// target through the engine's services, a server one through gbak.
BackupOutcome restoreDatabase(const QString& backupFile, const db::ConnectParams& target,
                              const QString& gbakPath = {}, const LineSink& line = {},
                              const RestoreOptions& options = {});

// The tool's file name on this system: "gbak" here, "gbak.exe" on Windows.
QString toolFileName(const QString& stem);
// The first folder of the list holding the tool, then the folders of PATH;
// the tool's full path, or empty when it is nowhere.
QString findTool(const QString& fileName, const QStringList& folders);

// Why a backup of source may not be written to target, in the user's
// words; empty when it may. What backupDatabase refuses by.
QString backupRefusal(const db::ConnectParams& source, const QString& target);
// Whether a file is a database: a Firebird or InterBase header page.
bool isDatabaseFile(const QString& path);
// Whether two paths name one file: the same existing file (sameFile), or the
// same path once resolved, for a file not there yet.
bool samePath(const QString& a, const QString& b);

// Whether two paths name one existing file: links followed, ".." resolved,
// and letter case as the file system takes it (a hard link counts too).
bool sameFile(const QString& a, const QString& b);
// The file a database path names on its computer: the path itself, or the
// part after "host:" of a server path.
QString localFileOf(const QString& databasePath);

// Renames from over to, replacing a file of that name. False on failure.
bool replaceFile(const QString& from, const QString& to);
// A name for a temporary file beside target ("<target>.<random>.part").
QString partName(const QString& target);

} // namespace exchange
