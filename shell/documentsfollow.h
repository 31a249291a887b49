#pragma once
// A value that rows of the documents database name (an organisation's INN in
// its attached files, an inspector's short name on his personal blanks),
// carried there right after the main database's write that changed it: the
// two databases are not written in one transaction.
#include "schema/ownership.h"

class TDataModule1;

// Every row of the department in the link's table naming oldValue takes
// newValue, committed at once. When the documents database is not connected,
// or the rows cannot follow, the user is told: kept (what stays as it was)
// and why.
void carryIntoDocuments(TDataModule1& dm, const schema::OutsideLink& link, int idRaion, const QString& oldValue,
                        const QString& newValue, const QString& kept);
