/*
 * Reads and clears one department's rows of MERGE_JOURNAL and checks a password against FIO, each
 * query in a short transaction of its own.
 */
#include "fusion/journal.h"

#include "fusion/merger.h"
#include "platform/db/statement.h"

namespace fusion {

std::vector<JournalEntry> journalEntries(db::Database& common, int department)
{
    // Comes before the read-only transaction because it may create the table or its index; without
    // it the select would fail on a database with no journal yet.
    ensureJournal(common);
    std::vector<JournalEntry> out;
    db::inTransaction(common, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(common, t,
                        QStringLiteral("select EXPORTED, FILE_NAME, RUN_DT, CHECKSUM from MERGE_JOURNAL "
                                       "where ID_RAION = :P0 order by EXPORTED desc"));
        q.setParam(0, department);
        for (q.execute(); !q.eof(); q.next())
            out.push_back({q.value(0).toDateTime(), q.value(1).toString(), q.value(2).toDateTime(), q.value(3).toString()});
    });
    return out;
}

bool isAdministratorPassword(db::Database& common, const QString& password)
{
    if (password.isEmpty())
        return false;
    bool found = false;
    db::inTransaction(common, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        // A null UVOLEN counts as 'N'; compared bare with 'Y' it would give null and drop the row.
        db::Statement q(common, t,
                        QStringLiteral("select first 1 1 from FIO where F_PASSWORD = :P0 and SUPER = 'Y' "
                                       "and coalesce(UVOLEN, 'N') <> 'Y'"));
        q.setParam(0, password);
        q.executeSingle();
        found = !q.eof();
    });
    return found;
}

// Once its entry is gone, the same archive no longer hits the journal's unique key in
// Merger::merge, so it isn't turned away as a repeat.
int removeJournalEntries(db::Database& common, int department)
{
    int removed = 0;
    db::inTransaction(common, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement q(common, t, QStringLiteral("delete from MERGE_JOURNAL where ID_RAION = :P0"));
        q.setParam(0, department);
        q.execute();
        removed = int(q.rowsAffected());
    });
    return removed;
}

} // namespace fusion
