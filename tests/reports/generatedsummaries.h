#pragma once
// What the supervision summaries read, added to a generated department-year
// (generatedyear.h): the objects' business kind and ownership, the
// inspections' objects (now and then a private house, an identity without a
// card or none), begun dates and the prescriptions that control inspections
// check (now and then another object's), the cases' kinds, persons,
// articles, resolutions, hearing dates and temporary prohibitions, and the
// representations' numbers. Deterministic for a given seed.
#include "platform/db/database.h"
#include "tests/reports/generatedyear.h"

#include <QList>

namespace reptest {

void addSummaryDetail(db::Database& database, int raion, const YearVolume& volume, int seed);

// A regional database's departments: codes first, first + 1, ... each a
// generated year with the summaries' detail, `factor` times the default volume.
QList<int> generateRegion(db::Database& database, int first, int count, int year, double factor);

} // namespace reptest
