#pragma once
// The database scripts kept with the program, and the creation of fresh
// databases and of a data root from them.
#include "platform/db/database.h"
#include "platform/db/keygenerators.h"

#include <QString>
#include <QByteArray>
#include <functional>
#include <vector>

namespace schema {

QString mainScript();
// The statement of a script that makes the stored procedure name ("CREATE
// PROCEDURE name ...", the comments before it and its terminator removed);
// empty when the script makes none.
QString procedureStatement(const QString& script, const QString& name);
// The stored routines as earlier releases made them (what a department that
// has not been upgraded since holds).
QString earlierRoutinesScript();
QString docsScript();
QString demoMainScript();
QString demoDocsScript();
// More demonstration objects, for a data root a person looks at.
QString demoObjectsScript();
// The department's inspections, acts, prescriptions, cases and letters of
// the current year, and its head among its inspectors (after demoObjectsScript).
QString demoActivityScript();
// The base tables of the register import's staging database (XML.GDB).
QString stagingScript();
// The tables of a street classifier database, and the demonstration rows.
QString kladrScript();
QString demoKladrScript();

// The system blanks (department 0) of a demonstration documents database:
// the inspection order, act and prescription of each supervision type and
// the title sheet of an object's file (.docx, chosen by kind), and the
// report blanks (.xlsx, chosen by their fixed code, no kind).
struct SystemBlank {
    int uni;      // BLANC.UNI
    QString kind; // BLANC.TYPE_DOC; empty (null) for a report blank
    QString name; // BLANC.NAME, the stem of the work file
    QString info; // BLANC.INFO_DOC
    QString ras = QStringLiteral(".docx"); // BLANC.RAS
    QString file = {};                     // resource stem when not the kind
};
const std::vector<SystemBlank>& systemBlanks();
// The .docx of a system blank by its kind; empty for an unknown kind.
QByteArray systemBlankData(const QString& kind);
// The file of any system blank; empty when it is missing.
QByteArray systemBlankData(const SystemBlank& blank);
// Writes every system blank into BLANC of a documents database (committed).
void insertSystemBlanks(db::Database& docs);
// Whether data is the system blank as an earlier release shipped it, not as
// this one does: what the upgrade may put this release's blank in place of
// (anything else in a system blank's row is the department's own).
bool shippedEarlier(const SystemBlank& blank, const QByteArray& data);

// Every generator of a main database and of a documents database, with the
// key it gives: what NextGenId and the other key requests draw from, and what
// the schema's triggers draw for a key of their own.
const std::vector<db::KeyGenerator>& mainKeyGenerators();
const std::vector<db::KeyGenerator>& docsKeyGenerators();

// Creates a database file and runs the scripts over it, in order; the file
// is left with its page writes forced to disk when forcedWrites is set.
void createDatabase(const db::ConnectParams& p, const QStringList& scripts,
                    const std::function<void(int, int)>& progress = {}, bool forcedWrites = true);
// Creates the register import's staging database at p: the staging script,
// writes left to the system's cache (a scratch copy of the tax service's
// files, see taxreg::stagingFirstAttachment).
void createStagingDatabase(const db::ConnectParams& p);

// Creates a fresh main + documents database pair at the given paths;
// with demo, fills them with the demonstration department and writes the
// system blanks into the documents database. Every generator of both ends at
// or above the largest key of the rows it serves.
// manyObjects adds a few hundred demonstration objects and the department's work of
// the current year (tests keep the small set).
void createPair(const QString& mainPath, const QString& docsPath, bool demo,
                const std::function<void(const QString&)>& log = {}, bool manyObjects = false);

// The register import's demonstration files: an entrepreneurs' and a legal
// entities' file in <root>/GPN/Import and the activity classifier workbook.
void writeDemoImportFiles(const QString& root);
// The treasury registries of the payment window (reestr_fk.xlsx and
// reestr_fk.docx) in folder, paying some of the department's unpaid fines.
void writeDemoPaymentRegistries(const QString& folder, db::Database& main, int department,
                                const QString& regionPrefix);
// Creates <root>/GPN/Base/ProjectBase/XML.GDB from the staging script when it is
// missing (with the demonstration files when asked).
void ensureStagingDatabase(const QString& root, bool demo);
// The demonstration street classifier: <root>/GPN/Base/FIAS/kladr.gdb.
QString demoClassifierPath(const QString& root);
// Creates it with the demonstration rows when it is missing.
void ensureDemoClassifier(const QString& root);

// The user manual of the program, relative to the program folder <root>/GPN
// (what "Справка → Документация → Новое в версии 14.02" opens).
inline const QString kUserManual = QStringLiteral("Описание/Новое КЕСТОР14.02.docx");
// Writes it into the program folder of a data root when it is not there.
void ensureUserManual(const QString& root);

// A department of its own in a main database made without the demonstration:
// its row (code; name shown at login and in the documents; the program's
// version) when the code is not there yet, and its first administrator,
// "Администратор" with the password given, when the department has no user.
// False when there was nothing to add.
bool addDepartment(const db::ConnectParams& main, int code, const QString& name, const QString& version,
                   const QString& adminPassword);

// Lays out a data root: <root>/GPN/Base/ProjectBase/KESTOR.GDB,
// KESTOR_DOCS.GDB and the staging database XML.GDB beside them, and <root>/GPN/kestor.ini pointing at them.
// Existing files are left alone unless overwrite is true. Every data root gets the user manual.
void createDataRoot(const QString& root, bool demo, bool overwrite = false,
                    const std::function<void(const QString&)>& log = {});

} // namespace schema
