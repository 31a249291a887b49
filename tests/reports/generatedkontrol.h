#pragma once
// A further step over a generated department-year (generateDepartmentYear)
// for form 1-kontrol: the cases get their inspection (now and then none),
// penalty, offender, sum and payments in up to three parts (now and then an
// empty part, dates before, in and after the year); the inspections their
// covered objects (one or two, now and then none), the flag of experts and
// the motives of planned inspections not carried out; the objects an INN
// (repeated among them, now and then empty or missing). The same seed gives
// the same records.
#include "platform/db/database.h"

namespace reptest {

// Rewrites the records of department raion in one committed transaction.
void addKontrolRecords(db::Database& database, int raion, unsigned seed);

} // namespace reptest
