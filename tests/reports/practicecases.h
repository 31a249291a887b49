#pragma once
// Generated administrative practice of a department for the report tests
// and benchmarks: inspectors (one with an apostrophe in the short name, one
// without a short name), cases of every kind of person, decision, execution
// and cancellation spread over two years with missing dates and numbers,
// grounds, case records, representations with and without answers, and the
// department-0 budget codes (federal, local and split 40/60, one of them
// with an apostrophe). The same seed gives the same records.
#include "platform/db/database.h"

#include <QStringList>

namespace reptest {

struct PracticeVolume {
    int inspectors = 10;
    int cases = 300;
    int grounds = 200;
    int representations = 60;
};

// The article codes the generated cases use, and their budget codes.
void generateBudgetCodes(db::Database& database);

// Writes the department's inspectors, cases, grounds and representations of
// year and year - 1 in one committed transaction (keys from firstKey). The
// short names of the inspectors are returned; the department's DISP_RAION
// row is written when it is missing.
QStringList generateDepartmentCases(db::Database& database, int raion, int year, const PracticeVolume& volume,
                                    unsigned seed, int firstKey = 1);

} // namespace reptest
