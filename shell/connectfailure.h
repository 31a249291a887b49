#pragma once
// Why the main database could not be opened at start-up, in Russian: what
// the settings file lacks and what the engine refused. The engine's own text
// goes to the log.
#include "platform/db/error.h"

#include <QString>

struct ConnectSettings {
    QString iniPath;
    bool pathGiven = true;    // [Path] PathBd
    bool accountGiven = true; // [User] UserName and Password
};

QString connectFailureCause(const db::Error& e, const ConnectSettings& settings);
