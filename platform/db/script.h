#pragma once
// Runs SQL scripts (schema creation and upgrades): statements end with the
// current terminator, "SET TERM x ;" changes it for procedure and trigger
// bodies; every statement runs in its own transaction and is committed.
#include "platform/db/database.h"

#include <QStringList>
#include <functional>

namespace db {

// Splits a script into its statements, terminators removed, "SET TERM",
// "SET SQL DIALECT", "SET AUTODDL", "SET NAMES" and "COMMIT" handled or
// dropped. Literals and comments may contain the terminator.
QStringList splitScript(const QString& script);

// Runs every statement; the progress callback gets (done, total).
// A failure raises db::Error naming the statement's first line.
void runScript(Database& db, const QString& script,
               const std::function<void(int, int)>& progress = {});

} // namespace db
