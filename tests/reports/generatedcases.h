#pragma once
// Generated administrative practice of a department for the report tests
// and benchmarks: cases of every kind, offender, article, decision and
// execution, with the grounds that opened them, their case records and the
// representations, spread over two years (and a little past their ends),
// with the empty values real data has. The same seed gives the same records.
#include "platform/db/database.h"

namespace reptest {

struct CaseVolume {
    int cases = 300;
    int grounds = 200;
    int letters = 100;
    int inspectors = 10;
};

// Writes the records of department raion for the year and the year before
// in one committed transaction. Keys start above those of
// generateDepartmentYear, so both can fill one department.
void generateAdmCases(db::Database& database, int raion, int year, const CaseVolume& volume, unsigned seed);

} // namespace reptest
