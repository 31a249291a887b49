#pragma once
// The merge journal of the common database, as the window shows it: a
// department's entries (one per archive merged), and their removal by an
// administrator, so that an archive wrongly taken as newest (a sender's
// clock that ran ahead) no longer holds the department's later archives back.
#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace fusion {

struct JournalEntry {
    QDateTime exported; // the archive's export time
    QString fileName;
    QDateTime merged;   // when the run that merged it began
    QString checksum;
};

// The department's entries, the newest export first.
std::vector<JournalEntry> journalEntries(db::Database& common, int department);
// Whether the password is that of an inspector marked administrator (and not
// dismissed) in the common database.
bool isAdministratorPassword(db::Database& common, const QString& password);
// Removes every entry of the department (committed at once); how many went.
int removeJournalEntries(db::Database& common, int department);

} // namespace fusion
