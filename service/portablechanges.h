#pragma once
// What a portable copy holds that no transfer carries back, and the words
// that name it.
//
// The unit that makes a restored database a portable copy records in it
// (MOBILE_BUILT, in the main and in the documents database) its own
// transaction number and, for every table, how many rows it held and a
// fingerprint of each row's key and one of all its values. Every row
// written afterwards bears a higher transaction number (RDB$RECORD_VERSION),
// so a later look reads only those rows and counts the rest: a row whose
// values match what was recorded was rewritten unchanged (a lock, a save of
// the same values) and is no change; the other ones were changed or added
// in the field, and the count tells how many recorded rows were deleted
// there. Finding them reads the copy alone, and costs the office nothing.
//
// Of these changes, those a document marked for the transfer carries wait
// for it (carriedWithMarkedDocuments: the one place that says what a marked
// document carries), those a transfer already carried are in the copy's
// base as they are now (portablebase.h), and a row deleted in the field that
// the main database no longer has is no loss. The rest stays behind in the
// copy: the transfer's summary names it, and the refresh and a new build ask
// before replacing a copy holding it and keep the old one beside.
#include "platform/db/database.h"
#include "service/portablebase.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace portable {

// ---------------------------------------------------------------- what a marked document carries

// A row of table travels back with a document marked for the transfer
// (MOBILE_TABLE) when condition holds in the copy, the row's own columns
// standing as parameters (:ID_RAION, :UNI, ...). A marked document carries
// itself, its items, its case's grounds, appeals and representations, the
// inspection its act closes with that inspection's controlled prescription
// and its measures, and the card of its object.
struct CarriedWith {
    QString table;
    QString condition;
};
const std::vector<CarriedWith>& carriedWithMarkedDocuments();

// ---------------------------------------------------------------- the build's record

enum class CopyBase { Main, Documents };

// Records what a freshly restored copy holds, in the unit that makes it
// portable, after that unit's other writes. Raises db::Error.
void recordBuild(db::Database& d, db::Transaction& t, CopyBase which);

// ---------------------------------------------------------------- the rows a copy was built with

// The rows a copy held at its build, known by their keys as the build
// recorded them (MOBILE_BUILT): a row of the copy's own register that its
// records name by a value (an organisation by its INN, an inspector by his
// short name) is the office's row of the same key only when the copy held
// it then. Reads the copy through t; tables: those whose rows are asked for.
class BuiltRows {
public:
    BuiltRows(db::Database& copy, db::Transaction& t, const QStringList& tables);
    ~BuiltRows();
    // False when the copy recorded nothing at its build (an earlier build, or
    // restored again since): no row is known to have been there.
    bool recorded() const;
    struct Row {
        RowValues values;
        bool held = false; // the copy held a row of its key at the build
    };
    // The copy's rows of table that where (with its parameters) selects.
    std::vector<Row> rows(const QString& table, const QString& where, const QVariantMap& params);

private:
    struct State;
    db::Database& d_;
    db::Transaction& t_;
    std::unique_ptr<State> state_;
};

// ---------------------------------------------------------------- what stays behind

struct LeftBehind {
    // False when the database recorded nothing at its build (a copy of an
    // earlier build, or one restored again since): what it holds of its own
    // cannot be told.
    bool recorded = true;
    // One an object or a kind of record: "ЭКНД «Школа» (1721001): карточка
    // объекта, подобъекты — 2", "агитационная работа — 1".
    QStringList items;
    // True when the database could not be read at all.
    bool unreadable = false;
    bool empty() const { return recorded && items.isEmpty(); }
};

// The changes of the copy's database that no transfer carries. office,
// when given and connected, is the main database: a row deleted in the field that it no longer has is no loss
// (without it every such deletion counts). A documents database takes the
// copy's main database (main) to name the objects its files belong to.
// Raises db::Error when the database cannot be read.
LeftBehind leftBehind(db::Database& copy, CopyBase which, db::Database* office = nullptr,
                      db::Database* main = nullptr);

// The sentence of the transfer's summary naming what stays behind in the
// copy's main database and, when given, its documents database; empty when
// nothing does.
QString leftBehindText(const LeftBehind& main, const std::optional<LeftBehind>& docs = {});

// The summary's sentence for the copy the transfer reads: its changes left
// behind, read through connections of its own to the given databases (docs
// may be empty: the documents database is not the copy's). An unreadable
// database is said as such.
QString leftBehindSummary(const db::ConnectParams& copy, const std::optional<db::ConnectParams>& docs,
                          db::Database* office);

// A copy about to be replaced: its main database and, for a build, its
// documents database, each with the name it would be kept under.
struct CopyToReplace {
    db::ConnectParams main;
    QString keptMainAs;
    std::optional<db::ConnectParams> docs;
    QString keptDocsAs;
    std::optional<db::ConnectParams> office; // the main database, when at hand
};

// The question before the copy is replaced, when it holds what the
// replacement loses: documents not carried, clashes a summary has not named,
// changes no transfer carries, or, recorded nothing at its build, maybe
// some; empty when it holds none. Yes keeps both its databases beside.
QString replaceCopyQuestion(const CopyToReplace& c);

} // namespace portable
