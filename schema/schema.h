#pragma once
// The database scripts kept with the program, and the creation of fresh
// databases and of a data root from them.
#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace schema {

QString mainScript();
QString docsScript();
QString demoMainScript();
QString demoDocsScript();

// Creates a database file and runs the scripts over it, in order.
void createDatabase(const db::ConnectParams& p, const QStringList& scripts,
                    const std::function<void(int, int)>& progress = {});

// Creates a fresh main + documents database pair at the given paths;
// with demo, fills them with the demonstration department.
void createPair(const QString& mainPath, const QString& docsPath, bool demo,
                const std::function<void(const QString&)>& log = {});

// Lays out a data root: <root>/GPN/Base/ProjectBase/KESTOR.GDB and
// KESTOR_DOCS.GDB beside it, and <root>/GPN/kestor.ini pointing at them.
// Existing files are left alone unless overwrite is true.
void createDataRoot(const QString& root, bool demo, bool overwrite = false,
                    const std::function<void(const QString&)>& log = {});

} // namespace schema
