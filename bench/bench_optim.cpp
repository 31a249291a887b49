// The register optimisation over a large department: 100,000 organisations
// (40% named by nothing, 5,000 INNs held twice, 3,000 long excluded, 30,000
// without a type) and 50,000 objects naming the used ones. Each of the four
// steps runs once on a fresh copy of the database and its time is printed;
// beside them, the road of one statement pair per INN (a look-up and a
// marking update) over 10,000 INNs, as a marking of used rows would take it.
#include "organisations/registeroptim.h"
#include "platform/db/statement.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Times the register optimisation on generated data. A master database is filled once and closed,
// and each benchmark works on its own copy of that file, so no step sees what another has changed.
// Copying and setting up happen while the library's timer is paused; a second clock around the
// work itself gives the printed milliseconds. The row numbers in the generator decide which
// organisations are duplicated, excluded, untyped or named by other records, so the ranges have to
// be changed together.
constexpr int kDept = 123001;
constexpr int kOrganisations = 100000;
constexpr int kDuplicated = 5000;
constexpr int kExcluded = 3000;
constexpr int kUntyped = 30000;
constexpr int kObjects = 50000;
constexpr int kPerInnRows = 10000;

// Ten digits: 77 and the number padded to eight, so 5001 gives 7700005001.
QString innOf(int i) { return QStringLiteral("77%1").arg(i, 8, 10, QLatin1Char('0')); }

struct Data {
    QTemporaryDir dir;
    QString master;

    Data()
    {
        master = dir.path() + QStringLiteral("/master.fdb");
        db::ConnectParams p;
        p.path = master;
        schema::createDatabase(p, {schema::mainScript()});
        db::Database d(p);
        d.connect();
        db::Transaction t(d, db::ReadCommitted | db::RecVersion);
        db::Statement okved(d, t, QStringLiteral("insert into OKVED (ID, COD, NAME, COD_TIP) values (:i, :c, :n, :t)"));
        // Row 1234 gets ID 901234, code 22.34, name number 1234 and COD_TIP 35. The codes run from
        // 10.0 to 29.99 without leading zeros, and the organisations below build theirs in the
        // same form.
        for (int i = 0; i < 2000; ++i) {
            okved.setParam(QStringLiteral("i"), 900000 + i);
            okved.setParam(QStringLiteral("c"), QStringLiteral("%1.%2").arg(10 + i / 100).arg(i % 100));
            okved.setParam(QStringLiteral("n"), QStringLiteral("Вид деятельности %1").arg(i));
            okved.setParam(QStringLiteral("t"), 1 + i % 40);
            okved.execute();
        }
        db::Statement org(d, t,
                          QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, SOST, DATE_INPUT_ABOUT_SOST, "
                                         "OKVAD, MAIN_VID_DEYAT, VID_ORGANIZ1) values (:r, :c, :n, :i, :v, :s, :d, :o, :m, :t)"));
        const QDate old = QDate::currentDate().addYears(-5);
        for (int i = 1; i <= kOrganisations; ++i) {
            // Rows 1..5000 repeat the INNs of rows 5001..10000.
            const int innNo = i <= kDuplicated ? i + kDuplicated : i;
            org.setParam(QStringLiteral("r"), kDept);
            org.setParam(QStringLiteral("c"), i);
            org.setParam(QStringLiteral("n"), QStringLiteral("ООО \"Организация %1\"").arg(i));
            org.setParam(QStringLiteral("i"), innOf(innNo));
            // Rows 90001 to 93000, whose INNs no object or OB_OBUH row names. Odd ones are marked
            // by both VID 6 and their state text, even ones by the text alone.
            const bool excluded = i > 90000 && i <= 90000 + kExcluded;
            org.setParam(QStringLiteral("v"), excluded && i % 2 ? 6 : 4);
            org.setParam(QStringLiteral("s"), excluded ? QVariant(i % 2 ? QStringLiteral("Прекратило деятельность")
                                                                          : QStringLiteral("Исключен из ЕГРЮЛ"))
                                                       : QVariant(QStringLiteral("Действующее")));
            // Excluded rows carry a date five years back, the others one from the last 700 days,
            // counted from the day of the run.
            org.setParam(QStringLiteral("d"), excluded ? old : QDate::currentDate().addDays(-(i % 700)));
            const bool untyped = i > 60000 && i <= 60000 + kUntyped;
            // Of the untyped rows 60001 to 90000, two in three carry a code, and each such code
            // exists in OKVED: row 60001 gets 11.1. Every third row has none and is left with its
            // activity name.
            org.setParam(QStringLiteral("o"), untyped && i % 3 ? QVariant(QStringLiteral("%1.%2").arg(10 + i % 20).arg(i % 100))
                                                               : QVariant());
            // Names run to number 2499 but OKVED holds them only to 1999, so a fifth match
            // nothing. Row 62100 gets name 2100 and, being divisible by 3, no code either.
            org.setParam(QStringLiteral("m"), QStringLiteral("Вид деятельности %1").arg(i % 2500));
            org.setParam(QStringLiteral("t"), untyped ? QVariant() : QVariant(7));
            org.execute();
        }
        // The used 60%: INNs of rows 5001..65000 named by objects and other records.
        db::Statement obj(d, t, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, INN) values (:r, :c, :i)"));
        for (int i = 1; i <= kObjects; ++i) {
            obj.setParam(QStringLiteral("r"), kDept);
            obj.setParam(QStringLiteral("c"), i);
            // Object 1 names the INN of row 5001, which row 1 holds too; object 50000 names that
            // of row 55000.
            obj.setParam(QStringLiteral("i"), innOf(kDuplicated + i));
            obj.execute();
        }
        db::Statement lic(d, t, QStringLiteral("insert into OB_OBUH (ID_RAION, UNI, INN) values (:r, :c, :i)"));
        for (int i = 1; i <= 10000; ++i) {
            lic.setParam(QStringLiteral("r"), kDept);
            lic.setParam(QStringLiteral("c"), i);
            // Continues where the objects stop, with the INNs of rows 55001 to 65000.
            lic.setParam(QStringLiteral("i"), innOf(kDuplicated + kObjects + i));
            lic.execute();
        }
        // Committed and disconnected before any copy is made, since copy() duplicates the file
        // itself and must find all the data in it.
        t.commit();
        d.disconnect();
    }

    // A fresh copy for one measurement.
    db::ConnectParams copy(const QString& name) const
    {
        db::ConnectParams p;
        p.path = dir.path() + QLatin1Char('/') + name + QStringLiteral(".fdb");
        // QFile::copy does not overwrite, so an earlier copy of the same name has to go first.
        QFile::remove(p.path);
        QFile::copy(master, p.path);
        QFile::setPermissions(p.path, QFile::ReadOwner | QFile::WriteOwner);
        return p;
    }
};

Data& data()
{
    static Data d;
    return d;
}

// which: 1 to 4, the step to run.
void step(benchmark::State& state, const char* name, int which)
{
    for (auto _ : state) {
        // The first call of data() also falls into this pause, so building the master is not
        // counted.
        state.PauseTiming();
        const db::ConnectParams p = data().copy(QString::fromLatin1(name));
        organisations::RegisterOptimisation r(p, {kDept});
        organisations::OptimOptions o;
        // Exactly one of the four options is on: with which = 3 only the excluded step runs.
        o.unused = which == 1;
        o.base = which == 2;
        o.excluded = which == 3;
        o.types = which == 4;
        state.ResumeTiming();
        // This clock covers run() alone. The library's time also includes destroying the
        // optimisation object at the end of the round.
        QElapsedTimer clock;
        clock.start();
        r.run(o);
        std::printf("%s: %lld ms\n", name, static_cast<long long>(clock.elapsed()));
    }
}

// The name serves both as the copy's file name and as the label of the printed time.
void BM_Step1Unused(benchmark::State& s) { step(s, "step1_unused", 1); }
void BM_Step2Base(benchmark::State& s) { step(s, "step2_base", 2); }
void BM_Step3Excluded(benchmark::State& s) { step(s, "step3_excluded", 3); }
void BM_Step4Types(benchmark::State& s) { step(s, "step4_types", 4); }

// All four in one run, as the window runs them.
void BM_AllSteps(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const db::ConnectParams p = data().copy(QStringLiteral("all"));
        organisations::RegisterOptimisation r(p, {kDept});
        organisations::OptimOptions o;
        o.unused = o.base = o.excluded = o.types = true;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        r.run(o);
        std::printf("all four steps: %lld ms\n", static_cast<long long>(clock.elapsed()));
    }
}

// One look-up and one update per INN, over 10,000 INNs.
void BM_PerInnRoad(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const db::ConnectParams p = data().copy(QStringLiteral("perinn"));
        db::Database d(p);
        d.connect();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        db::Transaction t(d, db::ReadCommitted | db::RecVersion);
        // Both statements are prepared once and run again with another INN, so the time shows the
        // cost of the calls, not of repeated preparing.
        db::Statement look(d, t, QStringLiteral("select INN from OB_ORGANIZ a where a.INN = :i"));
        // Setting STAT to itself keeps the value, yet the server still writes a new version of
        // each row it updates.
        db::Statement mark(d, t, QStringLiteral("update OB_ORGANIZ a set a.STAT = a.STAT where a.INN = :i"));
        for (int i = 0; i < kPerInnRows; ++i) {
            // Covers the INNs of rows 5001 to 15000. The first 5,000 are held by two rows each, so
            // the updates touch 15,000 rows in all.
            look.setParam(QStringLiteral("i"), innOf(kDuplicated + 1 + i));
            look.execute();
            look.close();
            mark.setParam(QStringLiteral("i"), innOf(kDuplicated + 1 + i));
            mark.execute();
        }
        // The commit belongs to the measured work; disconnecting does not.
        t.commit();
        std::printf("per-INN road over %d INNs: %lld ms\n", kPerInnRows, static_cast<long long>(clock.elapsed()));
        state.PauseTiming();
        d.disconnect();
        state.ResumeTiming();
    }
}

} // namespace

// One round each, since a round needs a fresh copy of the whole database.
BENCHMARK(BM_Step1Unused)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step2Base)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step3Excluded)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step4Types)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSteps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerInnRoad)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
