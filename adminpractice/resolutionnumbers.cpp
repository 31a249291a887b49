/*
 * Draws resolution numbers from OB_ADMPR and keeps two draws in one series apart by writing that
 * series' row in SERIAL_NOM. withSeriesLock opens the write transaction, takes the row and only
 * then runs the caller's work, which has to pick and store the number before the commit.
 * waitSeriesLock waits in the same way inside a transaction the caller already has. The functions
 * that look for a number only read and take no lock, so they belong in the transaction that holds
 * it; outside it two users could be given the same number.
 */
#include "adminpractice/resolutionnumbers.h"

#include "adminpractice/admcase.h"
#include "adminpractice/casenumbers.h"
#include "shell/datamodule.h"

#include <QDate>
#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <utility>
#include <vector>

namespace adminpractice {

ResolutionCase resolutionCase(db::Dataset& c)
{
    ResolutionCase rc;
    rc.raion = c.field(QStringLiteral("ID_RAION")).asInt();
    rc.uni = c.value(QStringLiteral("UNI"));
    rc.nom = c.value(QStringLiteral("NOM"));
    rc.nomGod = c.field(QStringLiteral("NOM_GOD")).asInt();
    rc.typNadzor = c.field(QStringLiteral("TYP_NADZOR")).asInt();
    const QDate post = c.field(QStringLiteral("DAT_POST")).asDate();
    // postYear selects the running series, while candidateFree compares by nomGod: a case of 2023
    // resolved in January 2024 searches the series of 2024 but checks its candidate against cases
    // of 2023.
    rc.postYear = post.isValid() ? post.year() : rc.nomGod;
    return rc;
}

namespace {

// Shared by both waiting functions and read again after each failed attempt, so a change also
// affects a wait already under way.
std::chrono::milliseconds seriesWait{3000};

} // namespace

const QString kSeriesBusy = QStringLiteral("Номер постановления сейчас выдаётся другому пользователю. Подождите "
                                           "несколько секунд и повторите.");

std::chrono::milliseconds setSeriesLockWait(std::chrono::milliseconds wait)
{
    return std::exchange(seriesWait, wait);
}

namespace {

// Another user holds the series, or wrote its first row of the year at the
// same moment (the key is then already there).
bool heldByAnother(const db::Error& e)
{
    const db::Failure f = e.failure();
    return f == db::Failure::LockConflict || f == db::Failure::UniqueKey;
}

} // namespace

QString seriesName(const ResolutionSeries& s)
{
    return s.typed ? QStringLiteral("OB_ADMPR.NOM1.TYPED") : QStringLiteral("OB_ADMPR.NOM1");
}

void takeSeriesLock(db::Database& db, db::Transaction& t, const QString& name, int raion, int typNadzor, int year)
{
    // The write itself is the lock, and the stored 0 is no counter: the numbers are read from
    // OB_ADMPR. All four key columns must match for two users to meet on the same row.
    db::Statement lock(db, t,
                       QStringLiteral("update or insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, "
                                      "NOM) values (:N, :T, :R, :G, 0) matching (TABLE_NAME, TYP_NADZOR, ID_RAION, "
                                      "NOM_GOD)"));
    lock.setParam(QStringLiteral("N"), name);
    lock.setParam(QStringLiteral("T"), typNadzor);
    lock.setParam(QStringLiteral("R"), raion);
    lock.setParam(QStringLiteral("G"), year);
    lock.execute();
}

void waitSeriesLock(db::Database& db, db::Transaction& t, const QString& name, int raion, int typNadzor, int year,
                    const QString& busy)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            takeSeriesLock(db, t, name, raion, typNadzor, year);
            return;
        } catch (const db::Error& e) {
            // The failed statement alone is undone; the write goes on.
            if (!heldByAnother(e))
                throw;
            // The limit is tested only after a failed attempt, so the lock is tried once even with
            // a wait of zero. Whatever the caller wrote earlier in t stays in place between
            // attempts.
            if (waited.elapsed() >= seriesWait.count()) {
                qWarning().noquote() << name << "series:" << e.message();
                throw db::Error(busy);
            }
        }
        QThread::msleep(50);
    }
}

void withSeriesLock(TDataModule1& dm, std::initializer_list<db::Dataset*> datasets, const ResolutionSeries& s,
                    const std::function<void(db::Transaction&)>& work)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        {
            // Each attempt gets its own write unit, and the inner block ends it before the sleep.
            // Work therefore runs in a transaction begun after the previous failure.
            db::WriteUnit unit = dm.writeUnit(datasets);
            bool taken = false;
            try {
                takeSeriesLock(dm.IBDatabase_main, unit.transaction(), seriesName(s), s.raion, s.typNadzor, s.year);
                taken = true;
            } catch (const db::Error& e) {
                // Wait until the other user has stored his number and draw again.
                if (!heldByAnother(e))
                    throw;
                if (waited.elapsed() >= seriesWait.count()) {
                    qWarning().noquote() << "resolution series:" << e.message();
                    throw db::Error(kSeriesBusy);
                }
            }
            // Work runs outside the try, so a lock conflict or duplicate key raised by work itself
            // reaches the caller instead of being taken for a busy series and repeated.
            if (taken) {
                work(unit.transaction());
                unit.commit();
                return;
            }
        } // the failed attempt rolled back: nothing is held while waiting
        QThread::msleep(50);
    }
}

bool sameNumberMode(db::Database& db, db::Transaction& t, int department)
{
    db::Statement q(db, t, QStringLiteral("select TIP_NUMERIC_DAP from DISP_RAION where COD=:R"));
    q.setParam(QStringLiteral("R"), department);
    q.execute();
    const QVariant mode = q.eof() ? QVariant() : q.value(0);
    q.close();
    // A department without a row counts as same-number mode too; only the value 1 turns the mode
    // off.
    return mode.isNull() || mode.toInt() != 1;
}

bool candidateFree(db::Database& db, db::Transaction& t, const ResolutionCase& rc, int candidate, bool withKinds)
{
    // Rows with the case's own number are left out, so they never block the candidate. One
    // matching row is enough to call it held.
    db::Statement q(db, t,
                    QStringLiteral("select first 1 NOM from OB_ADMPR where NOM<>:NOM and NOM_GOD=:G") +
                        (withKinds ? QStringLiteral(" and (TIP_O not in (10,11,12))") : QString()) +
                        QStringLiteral(" and ID_RAION=:R and NOM1=:C and TIP_AD_PR<>:OTHER and TYP_NADZOR=:T"));
    q.setParam(QStringLiteral("NOM"), rc.nom);
    q.setParam(QStringLiteral("G"), rc.nomGod);
    q.setParam(QStringLiteral("R"), rc.raion);
    q.setParam(QStringLiteral("C"), candidate);
    q.setParam(QStringLiteral("OTHER"), kInOtherCase);
    q.setParam(QStringLiteral("T"), rc.typNadzor);
    q.execute();
    const bool free = q.eof();
    q.close();
    return free;
}

std::optional<int> firstFreeInSeries(TDataModule1& dm, db::Transaction& t, const ResolutionCase& rc)
{
    // One row: the running series' greatest number and count (kinds 10 to 12
    // not counted) and the numbers held by cases of another case number.
    db::Statement q(dm.IBDatabase_main, t,
                    QStringLiteral("select max(case when TIP_O not in (10,11,12) then NOM1 end), count(case when TIP_O "
                                   "not in (10,11,12) then NOM1 end), list(case when NOM<>:NOM then NOM1 end, ',') from "
                                   "OB_ADMPR where ID_RAION=:R and TYP_NADZOR=:T and DAT_POST between :D1 and :D2 and "
                                   "NOM1 between 1 and 9999 and TIP_AD_PR<>:OTHER"));
    q.setParam(QStringLiteral("R"), rc.raion);
    q.setParam(QStringLiteral("T"), rc.typNadzor);
    q.setParam(QStringLiteral("D1"), QDate(rc.postYear, 1, 1));
    q.setParam(QStringLiteral("D2"), QDate(rc.postYear, 12, 31));
    q.setParam(QStringLiteral("OTHER"), kInOtherCase);
    // -1 stands for a missing case number, because comparing NOM with null would be true for no
    // row and leave the list of held numbers empty.
    q.setParam(QStringLiteral("NOM"), rc.nom.isValid() && !rc.nom.isNull() ? rc.nom.toLongLong() : -1);
    q.execute();
    const int ll = q.eof() || q.value(0).isNull() ? 0 : q.value(0).toInt();
    const int cc = q.eof() ? 0 : q.value(1).toInt();
    const QString held = q.eof() ? QString() : q.value(2).toString();
    q.close();
    // Numbers 1, 2, 3 give maximum 3 and count 3, so 4 is next; an empty series gives 0 and 0, so
    // 1. With 1, 2, 5 the maximum 5 differs from the count 3 and the scan below looks for the gap.
    // At 9999 the next number would leave the series, so the scan decides there as well.
    if (ll < 9999 && ll == cc)
        return ll + 1;
    // Indexed by the number itself, hence 10000 slots with slot 0 unused. Unlike the maximum and
    // count, the list includes kinds 10 to 12, so their numbers are not handed out as gaps.
    std::vector<bool> taken(10000, false);
    for (const QStringView n : QStringView(held).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int v = n.toInt();
        if (v >= 1 && v <= 9999)
            taken[size_t(v)] = true;
    }
    for (int i = 1; i <= 9999; ++i)
        if (!taken[size_t(i)])
            return i;
    return std::nullopt;
}

std::optional<int> findResolutionNumber(TDataModule1& dm, db::Transaction& t, const ResolutionCase& rc, int candidate,
                                        bool typed, bool sameMode)
{
    const bool same = sameMode && sameNumberMode(dm, rc.raion);
    if ((same || typed) && candidateFree(dm.IBDatabase_main, t, rc, candidate, true))
        return candidate;
    // The case number is checked more strictly than the candidate: here kinds 10 to 12 count as
    // holders. If the candidate 7 is held and case number 12 is free, the result is 12; if both
    // are held, the running series decides.
    if (same && rc.nom.isValid() && !rc.nom.isNull() && candidateFree(dm.IBDatabase_main, t, rc, rc.nom.toInt(), false))
        return rc.nom.toInt();
    return firstFreeInSeries(dm, t, rc);
}

int nextTypedResolutionNumber(TDataModule1& dm, db::Transaction& t, int raion, int year)
{
    db::Statement q(dm.IBDatabase_main, t,
                    QStringLiteral("select max(NOM1) from OB_ADMPR where DAT_POST between :D1 and :D2 and ID_RAION=:R "
                                   "and NOM1>10000"));
    q.setParam(QStringLiteral("D1"), QDate(year, 1, 1));
    q.setParam(QStringLiteral("D2"), QDate(year, 12, 31));
    q.setParam(QStringLiteral("R"), raion);
    q.execute();
    // max over no rows still returns one row holding null, which becomes 0 and starts the series.
    // Gaps are not refilled: 10001 and 10007 give 10008. The supervision type is not part of the
    // condition, unlike in the running series.
    const int ll = q.eof() || q.value(0).isNull() ? 0 : q.value(0).toInt();
    q.close();
    return ll == 0 ? 10001 : ll + 1;
}

} // namespace adminpractice
