#pragma once
// A generated regional database for the inspectors' ledger and the
// prosecutor's report: departments with their inspectors (now and then a
// dismissed one, one without a short name, a surname with an apostrophe),
// objects with streets, inspections of the three supervisions with acts,
// prescriptions, cases, representations and fires, dated over the year and a
// little past both of its ends. Documents name their inspector by his short
// name, now and then a dismissed one's, none, or one with trailing blanks.
// The same seed gives the same records.
#include "platform/db/database.h"

#include <QList>

namespace reptest {

struct RegionVolume {
    int departments = 30;
    int inspectors = 10; // per department
    int objects = 5000;  // per department, and so on
    int inspections = 1500;
    int acts = 1200;
    int prescriptions = 1000;
    int cases = 300;
    int representations = 100;
    int fires = 100;
};

// The per-department volume times factor (at least one of each); the number
// of departments stays.
RegionVolume scaledRegion(double factor, int departments);

// Writes the departments firstCode, firstCode + 1, ... (one committed
// transaction each) and returns their codes.
QList<int> generateRegion(db::Database& database, int firstCode, int year, const RegionVolume& volume, unsigned seed);

} // namespace reptest
