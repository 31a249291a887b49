#pragma once
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace db {

// Indexes switched off for a bulk write and switched on again at its end:
// switching an index on rebuilds it in one sorted pass, far cheaper than
// keeping it up row by row while many rows arrive. Switching off fails when
// another attachment uses the table ("object in use"); then every index
// stays on and the write goes on as usual.
//
// The names are the caller's own fixed identifiers, never read from a user
// or a file.
class SuspendedIndexes {
public:
    // Switches the named indexes off in one committed transaction: all of
    // them or, on a failure (see error()), none.
    SuspendedIndexes(Database& base, const QStringList& names);
    // Switches them on again (restore()).
    ~SuspendedIndexes();
    SuspendedIndexes(const SuspendedIndexes&) = delete;
    SuspendedIndexes& operator=(const SuspendedIndexes&) = delete;

    // The indexes off now, to be switched on again.
    const QStringList& suspended() const { return off_; }
    // Why the last switch failed (empty when none did).
    const QString& error() const { return error_; }
    // Switches every suspended index on, each in a committed transaction of
    // its own; false when one of them stays off (its reason in error()).
    bool restore();

private:
    Database* base_;
    QStringList off_;
    QString error_;
};

// Triggers switched off for a bulk write that does their work itself, and
// switched on again at its end. As with the indexes, switching off fails
// while another attachment uses the table; then every trigger stays on.
class SuspendedTriggers {
public:
    // Switches the named triggers off in one committed transaction: all of
    // them or, on a failure (see error()), none.
    SuspendedTriggers(Database& base, const QStringList& names);
    // Switches them on again (restore()).
    ~SuspendedTriggers();
    SuspendedTriggers(const SuspendedTriggers&) = delete;
    SuspendedTriggers& operator=(const SuspendedTriggers&) = delete;

    const QStringList& suspended() const { return off_; }
    const QString& error() const { return error_; }
    // Switches every suspended trigger on, each in a committed transaction
    // of its own; false when one of them stays off (its reason in error()).
    bool restore();

private:
    Database* base_;
    QStringList off_;
    QString error_;
};

// Whether a trigger exists and is switched off.
bool triggerInactive(Database& base, const QString& name);
// Switches one trigger on in a committed transaction of its own.
void activateTrigger(Database& base, const QString& name);

// Whether the index exists and whether it is switched off.
enum class IndexState { Missing, Active, Inactive };
IndexState indexState(Database& base, const QString& name);
// Switches one index on (rebuilding it) in a committed transaction of its own.
void activateIndex(Database& base, const QString& name);

} // namespace db
