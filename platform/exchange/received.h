#pragma once
// A database received from outside (a department's whole database, a blank
// exchange) is a file anyone could have written: it is attached with its own
// database triggers off and read only through base tables whose rows carry
// nothing that runs. Before anything is read, its catalogue is checked: the
// tables read must be plain tables (no views, no external files), without
// computed columns or expression indexes, with no triggers but the schema's
// own, and the database may hold no database-level trigger at all, and no
// stored procedure, function or package but the schema's own (no external
// routine whatever). Nothing then runs code of the received database, and
// nothing of it can reach another database.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace exchange {

// A piece of code the received database keeps on a table read: a trigger
// or an expression index.
struct ReceivedCode {
    QString name;   // trimmed
    QString table;  // trimmed
    QString source; // as stored: a trigger's body from "AS" on, an index's expression
};

// A stored routine written in the database's own language.
struct ReceivedRoutine {
    QString kind;   // "PROCEDURE" or "FUNCTION"
    QString name;   // trimmed
    QString source; // as stored: the body after "AS"
};

struct ReceivedShape {
    // Every relation any statement of the reader names (upper case). A
    // relation the database lacks is the reader's business; a present one
    // must be a plain table.
    QStringList tables;
    // Whether a trigger, or an expression index, on one of those tables is
    // one the schema itself makes; none is accepted when unset.
    std::function<bool(const ReceivedCode&)> ownTrigger;
    std::function<bool(const ReceivedCode&)> ownIndex;
    // Whether a procedure or function is one the schema itself makes; none
    // is accepted when unset.
    std::function<bool(const ReceivedRoutine&)> ownRoutine;
};

// A trigger body or an index expression with blanks collapsed to one,
// upper-cased, without a leading "AS": for comparing what a received
// database holds with the schema's text.
QString normalizedSource(const QString& source);

// Connects to a received database with its database triggers off (the
// parameters' other settings kept). Raises db::Error when it cannot.
std::unique_ptr<db::Database> attachReceived(db::ConnectParams p);

// Checks the catalogue of a received database (attached by attachReceived)
// against the shape: empty when it may be read, otherwise why not. Raises
// db::Error when the catalogue cannot be read.
QString receivedShapeFault(db::Database& received, const ReceivedShape& shape);

} // namespace exchange
