#pragma once
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// Schema objects switched off for a bulk write and switched on again at its
// end. Switching off fails when another attachment uses the table ("object
// in use"); then every object stays on and the write goes on as usual.
//
// The names are the caller's own fixed identifiers, never read from a user
// or a file.
class Suspended {
public:
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

    // The objects off now, to be switched on again.
    const QStringList& suspended() const { return off_; }
    // Why the last switch failed (empty when none did).
    const QString& error() const { return error_; }

protected:
    // Switches the named objects ("INDEX", "TRIGGER") off in one committed
    // transaction: all of them or, on a failure (see error()), none.
    Suspended(Database& base, const char* what, const QStringList& names);
    ~Suspended() = default;
    // Switches on, each in a committed transaction of its own, every object
    // still off; false when one of them stays off (its reason in error()).
    bool switchOnRest();

    const char* what_;
    Database* base_;
    QStringList off_;
    QString error_;
};

// Indexes: switching one on rebuilds it in one sorted pass, far cheaper than
// keeping it up row by row while many rows arrive.
class SuspendedIndexes : public Suspended {
public:
    SuspendedIndexes(Database& base, const QStringList& names) : Suspended(base, "INDEX", names) {}
    // Switches them on again (restore()).
    ~SuspendedIndexes();
    // Switches every suspended index on, each in a committed transaction of
    // its own; false when one of them stays off (its reason in error()).
    bool restore();
};

// Triggers whose work the bulk write does itself.
class SuspendedTriggers : public Suspended {
public:
    SuspendedTriggers(Database& base, const QStringList& names) : Suspended(base, "TRIGGER", names) {}
    ~SuspendedTriggers();
    bool restore() { return switchOnRest(); }
};

// Whether an index or a trigger exists and whether it is switched off.
enum class SwitchState { Missing, Active, Inactive };
SwitchState indexState(Database& base, const QString& name);
SwitchState triggerState(Database& base, const QString& name);
// Switches the named indexes on, rebuilding a few side by side, each on an
// attachment of its own and in a committed transaction of its own; one
// refused there is tried once more over `base`. Gives those still off, the
// last one's reason in *why.
QStringList activateIndexes(Database& base, const QStringList& names, QString* why = nullptr);
// Switches one index on (rebuilding it), or one trigger, in a committed
// transaction of its own.
void activateIndex(Database& base, const QString& name);
void activateTrigger(Database& base, const QString& name);

} // namespace db
