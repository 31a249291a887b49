#pragma once
// A department's database for the benchmarks of the reports over the
// register's list: objects with organisations, streets (the same street
// codes in a neighbour department), fire-protection installations, water
// supply, inspections with their acts, violations (measures) and
// prescriptions. Rows are inserted through statements prepared once, with a
// fixed pseudo-random sequence, so that every run sees the same data.
#include "platform/db/database.h"

namespace benchdata {

struct ListedObjectsSpec {
    int department = 123001;  // the department that lists the objects
    int neighbour = 123002;   // holds streets of the same codes
    int objects = 20000;      // all of fire-safety supervision, none archived
    int settlements = 400;
    int streets = 5000;
};

// Adds the data to a database made from the program's schema script
// (DISP_RAION rows for both departments included), committed at the end,
// with index statistics refreshed.
void fillListedObjects(db::Database& db, const ListedObjectsSpec& spec = {});

} // namespace benchdata
