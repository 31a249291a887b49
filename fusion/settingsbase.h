#pragma once
// The merge tool's own small database: its settings (one row of
// SETTING_TABLE) and the log of past runs (INFO_STAT). Found through the key
// PathMerg of the main program's settings file; made when it is missing.
#include "platform/db/database.h"
#include "platform/db/keygenerators.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace fusion {

// The settings database's connection: PathMerg of kestor.ini (section Path),
// else "Base/base_merg.gdb" in the program folder; the account of section User.
db::ConnectParams settingsConnection();

// The settings database's generator and the key it gives (a log row's UNI,
// through the insert trigger).
const std::vector<db::KeyGenerator>& settingsKeyGenerators();

struct Settings {
    QString PATHBD;      // the common database
    QString PATHARCHIV;  // the archive folder, kept with a trailing separator
    int KOL_D = 0;       // days of whole-database archives to merge (0: everything)
    bool ONE_BACKUP = true;
};

struct LogRow {
    int uni = 0;
    QDateTime dt;
    QString log;
    QString note;
};

class SettingsBase {
public:
    explicit SettingsBase(db::ConnectParams p);
    // Connects, making a local database that is missing and the column
    // ONE_BACKUP that an older one lacks. Raises db::Error when it cannot.
    void open();
    db::Database& database() { return db_; }

    Settings read();
    void write(const Settings& s);

    // The log of past runs, newest first.
    std::vector<LogRow> logRows();
    // Stores a run's log; the row gets its own number and the insertion time.
    void addLog(const QString& text);
    void deleteLog(int uni);

private:
    void create();
    db::Database db_;
};

} // namespace fusion
