#pragma once
// Resolution numbers of administrative cases. The automatic series (1 to
// 9999) runs per department, supervision type and year of the resolution;
// numbers typed by the user run from 10001 per department and year.
//
// A number is drawn and stored under the lock of its series: the series'
// row in SERIAL_NOM is written first in the same transaction, so a second
// user drawing in that series waits until the first has stored his number
// and then sees it.
#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>

class TDataModule1;

namespace adminpractice {

// What the numbering reads of a case.
struct ResolutionCase {
    int raion = 0;
    QVariant uni;
    QVariant nom;     // the case number (may be empty)
    int nomGod = 0;   // the case's year
    int typNadzor = 0;
    int postYear = 0; // the year of DAT_POST (the case's year when empty)
};
ResolutionCase resolutionCase(db::Dataset& cases);

struct ResolutionSeries {
    int raion = 0;
    int typNadzor = 0;
    int year = 0;
    bool typed = false;
};

// Runs work in one write transaction that first takes the series' lock; the
// given datasets post into it. A lock held by another user, or the series'
// first row written by him at the same moment, is waited for and the draw
// repeated; when he holds it past the wait, db::Error with kSeriesBusy.
extern const QString kSeriesBusy;
// The longest wait for another user's lock (3 s); returns the former wait.
std::chrono::milliseconds setSeriesLockWait(std::chrono::milliseconds wait);
void withSeriesLock(TDataModule1& dm, std::initializer_list<db::Dataset*> datasets, const ResolutionSeries& series,
                    const std::function<void(db::Transaction&)>& work);

// Takes in t the lock of a series of numbers (name: whose numbers, the row
// of SERIAL_NOM that stands for it): another write numbering in the series
// waits until t ends. Raises the engine's error when another user holds it.
void takeSeriesLock(db::Database& db, db::Transaction& t, const QString& name, int raion, int typNadzor, int year);
// The same, waiting for another user's lock as withSeriesLock does (the
// statement alone repeated); busy: what the user is told when he holds it past the wait.
void waitSeriesLock(db::Database& db, db::Transaction& t, const QString& name, int raion, int typNadzor, int year,
                    const QString& busy);
// The row of SERIAL_NOM standing for a resolution series.
QString seriesName(const ResolutionSeries& series);

// Whether the resolution number follows the case number in the department
// (TIP_NUMERIC_DAP 0, 2 or empty), read in t.
bool sameNumberMode(db::Database& db, db::Transaction& t, int department);

// Whether no other case of the same department, supervision type and case
// year holds the candidate (withKinds: cases of kinds 10 to 12 do not count).
bool candidateFree(db::Database& db, db::Transaction& t, const ResolutionCase& rc, int candidate, bool withKinds);

// The number for the case once the user accepted a search: the candidate
// when free (same-number mode or typed), the case number in same-number
// mode, else the next of the running series when it has no gaps, else its
// first gap. Nothing when the series is full. Reads the running series in
// one statement.
std::optional<int> findResolutionNumber(TDataModule1& dm, db::Transaction& t, const ResolutionCase& rc, int candidate,
                                        bool typed, bool sameMode);

// The first free number of a running series, read in one statement
// (exposed for the benchmark).
std::optional<int> firstFreeInSeries(TDataModule1& dm, db::Transaction& t, const ResolutionCase& rc);

// The next typed number of a department's year: the greatest above 10000
// plus one, 10001 for the first.
int nextTypedResolutionNumber(TDataModule1& dm, db::Transaction& t, int raion, int year);

} // namespace adminpractice
