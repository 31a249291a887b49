#pragma once
// The inspectors' ledger and the prosecutor's documents counted the old
// way, one statement per figure (per inspector) and three per act, as the
// reports' original description gives them: the reference the grouped
// statements are held to, and the comparison figures of the benchmark.
// Every value is bound as a parameter.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>

namespace reptest {

// The values of one inspector's row by column (D to BD), F computed from
// its two sums.
std::map<QString, QVariant> ledgerRowPerCell(db::Database& database, db::Transaction& transaction, int department,
                                             const QString& tmp, const QDate& from, const QDate& to);
// The statements one inspector's row takes that way.
int ledgerPerCellStatements();

// The results text's lines of one inspection: prescriptions, protocols,
// representations, each kind by its own statement.
QStringList prosecutorDocumentsPerAct(db::Database& database, db::Transaction& transaction, int department,
                                      int inspection);

} // namespace reptest
