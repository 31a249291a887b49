#pragma once
// A generated department-year for the report tests and benchmarks: objects,
// inspections of every kind, acts with violations, prescriptions with items,
// administrative cases and letters, spread over the year (and a little past
// both of its ends), with the empty values and odd links real data has:
// documents without an inspection, violations of no group, missing dates.
// The same seed gives the same records.
#include "platform/db/database.h"

namespace reptest {

struct YearVolume {
    int objects = 5000;
    int inspections = 1500;
    int acts = 1200;
    int violations = 10000;
    int prescriptions = 1000;
    int items = 8000;
    int cases = 300;
    int letters = 500;
};

// The volume times factor (at least one of each).
YearVolume scaledVolume(double factor);

// Writes the records of department raion for the year, keys from 1, in one
// committed transaction. The department's DISP_RAION row is written too.
void generateDepartmentYear(db::Database& database, int raion, int year, const YearVolume& volume, unsigned seed);

} // namespace reptest
