#pragma once
// A further generation step over the administrative cases of a department
// (generateAdmCases): how the resolutions were carried out and contested.
// Every case of the department gets payments (in one, two or three parts,
// short or complete), deferral and instalment dates, enforcement by the
// bailiffs, cancellations, an offender's name out of a few (so that one
// official has several cases) and, now and then, the identity of one of the
// department's public bodies (objects of organisation kinds 7, 8, 9, other
// or none; now and then the object is gone); appeals of every kind are
// added to its cases. Dates spread over the year and the year before. The
// same seed gives the same records.
#include "platform/db/database.h"

namespace reptest {

void generateExecution(db::Database& database, int raion, int year, unsigned seed);

} // namespace reptest
