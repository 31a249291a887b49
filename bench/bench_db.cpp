// Inserts 100,000 rows through one prepared statement in one transaction,
// then reads them back through a dataset; reports rows per second. Then the
// cost of the dataset's row path: the same 100,000 rows read through a
// dataset (every row fetched, made current and its amount read) beside the
// engine's floor, the same rows fetched through the statement as the
// client's messages with only the amount read from each, the two ways in
// turn; the ratio of the best of several runs of each, of their medians and
// of each pair of runs is printed at the end (the process's processor time,
// which the load of a shared machine disturbs less than the wall clock;
// bound: 1.3). The heap keeps freed memory as the program's does.
#include "bench/runstats.h"
#include "platform/db/dataset.h"
#include "platform/office/package.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int kRows = 100000;

struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    Fixture()
    {
        params.path = dir.path() + QStringLiteral("/bench.fdb");
        db::Database::create(params);
        db::Database d(params);
        d.connect();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
            db::Statement(d, t,
                          QStringLiteral("create table OBJ (ID_RAION integer not null, UNI integer not null, "
                                         "NAME varchar(200), SUMMA numeric(15,2), DAT date, "
                                         "primary key (ID_RAION, UNI))"))
                .execute();
        });
    }
};

// The 100,000 rows, through one prepared statement.
void insertRows(db::Database& d, db::Transaction& t)
{
    db::Statement ins(d, t,
                      QStringLiteral("insert into OBJ (ID_RAION, UNI, NAME, SUMMA, DAT) values (:r, :u, :n, :s, :d)"));
    const QDate base(2026, 1, 1);
    for (int i = 0; i < kRows; ++i) {
        ins.setParam(0, 123001);
        ins.setParam(1, i + 1);
        ins.setParam(2, QStringLiteral("Объект защиты № %1").arg(i));
        ins.setParam(3, QVariant::fromValue(db::Decimal(i * 101LL, 2)));
        ins.setParam(4, base.addDays(i % 365));
        ins.execute();
    }
}

void BM_InsertThenRead(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f;
        db::Database d(f.params);
        d.connect();
        state.ResumeTiming();
        {
            db::Transaction t(d, db::ReadCommitted | db::RecVersion);
            insertRows(d, t);
            t.commit();
        }
        db::Transaction r(d);
        db::Dataset ds(d, r);
        ds.setSelectSql(QStringLiteral("select * from OBJ"));
        ds.open();
        qint64 sum = 0;
        for (ds.first(); !ds.eof(); ds.next())
            sum += ds.field(QStringLiteral("SUMMA")).asDecimal().mantissa();
        benchmark::DoNotOptimize(sum);
        if (ds.recordCount() != kRows)
            state.SkipWithError("row count differs");
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(kRows) * 2 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertThenRead)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Insert(benchmark::State& state)
{
    Fixture f;
    db::Database d(f.params);
    d.connect();
    int next = 0;
    db::Transaction t(d, db::ReadCommitted | db::RecVersion);
    db::Statement ins(d, t, QStringLiteral("insert into OBJ (ID_RAION, UNI, NAME) values (:r, :u, :n)"));
    for (auto _ : state) {
        ins.setParam(0, 1);
        ins.setParam(1, ++next);
        ins.setParam(2, QStringLiteral("Объект"));
        ins.execute();
    }
    t.commit();
    state.counters["rows_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Insert)->Iterations(kRows)->UseRealTime();

// The rows written once for the reading benchmarks.
struct Filled {
    Fixture f;
    std::unique_ptr<db::Database> d;
    Filled()
    {
        d = std::make_unique<db::Database>(f.params);
        d->connect();
        db::inTransaction(*d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) { insertRows(*d, t); });
    }
};
Filled& filled()
{
    static Filled f;
    return f;
}

// The rows per second of processor time of each run of each way of reading,
// and the ratio of the two runs of each pair.
std::vector<double> g_floor, g_dataset, g_pairs;

double processSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The floor: the rows fetched through the statement as the client's
// messages, only the amount read from each. Gives the processor seconds.
[[gnu::noinline]] double readFloor(db::Database& d, qint64& rows)
{
    const double t0 = processSeconds();
    db::Transaction r(d);
    db::Statement q(d, r, QStringLiteral("select * from OBJ"));
    q.setDecodeOnDemand(true);
    q.execute();
    const int summa = q.columnIndex(QStringLiteral("SUMMA"));
    const db::RowLayout& layout = q.layout();
    qint64 sum = 0;
    rows = 0;
    for (; !q.eof(); q.next()) {
        sum += layout.value(q.message(), size_t(summa)).value<db::Decimal>().mantissa();
        ++rows;
    }
    q.close();
    benchmark::DoNotOptimize(sum);
    return processSeconds() - t0;
}

// The same rows through a dataset: every row fetched, made current and its
// amount read. Gives the processor seconds (the dataset's end not counted).
[[gnu::noinline]] double readDataset(db::Database& d, qint64& rows)
{
    const double t0 = processSeconds();
    db::Transaction r(d);
    db::Dataset ds(d, r);
    ds.setSelectSql(QStringLiteral("select * from OBJ"));
    ds.setReadOnly(true);
    ds.open();
    const int summa = ds.fieldIndex(QStringLiteral("SUMMA"));
    qint64 sum = 0;
    rows = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        sum += ds.value(summa).value<db::Decimal>().mantissa();
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    return processSeconds() - t0;
}

// Each iteration reads the rows both ways, one right after the other, the
// floor first in every other iteration: a load that comes and goes on a
// shared machine weighs on both ways alike, not on all the runs of one.
void BM_ReadDatasetBesideFloor(benchmark::State& state)
{
    Filled& f = filled();
    int i = 0;
    for (auto _ : state) {
        qint64 floorRows = 0, datasetRows = 0;
        double floorSeconds = 0, datasetSeconds = 0;
        if (i++ % 2 == 0) {
            floorSeconds = readFloor(*f.d, floorRows);
            datasetSeconds = readDataset(*f.d, datasetRows);
        } else {
            datasetSeconds = readDataset(*f.d, datasetRows);
            floorSeconds = readFloor(*f.d, floorRows);
        }
        g_floor.push_back(kRows / floorSeconds);
        g_dataset.push_back(kRows / datasetSeconds);
        g_pairs.push_back(datasetSeconds / floorSeconds);
        if (floorRows != kRows || datasetRows != kRows)
            state.SkipWithError("row count differs");
    }
    const double runs = double(state.iterations());
    state.counters["floor_rows_per_cpu_s"] = benchstats::spread(g_floor).best;
    state.counters["dataset_rows_per_cpu_s"] = benchstats::spread(g_dataset).best;
    state.counters["rows_per_second"] = benchmark::Counter(double(kRows) * 2 * runs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadDatasetBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(11)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    office::keepFreedMemory(); // as the program does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The figure: the dataset's processor time over the floor's, of the
    // best runs (what the code costs here), of the medians, and pair by pair.
    const benchstats::Spread floor = benchstats::spread(g_floor), dataset = benchstats::spread(g_dataset);
    if (floor.best > 0 && dataset.best > 0) {
        const auto ms = [](double rate) { return 1000.0 * kRows / rate; };
        const auto worst = [](const std::vector<double>& rates) { return *std::min_element(rates.begin(), rates.end()); };
        std::vector<double> pairs = g_pairs;
        std::sort(pairs.begin(), pairs.end());
        const double best = floor.best / dataset.best, median = floor.median / dataset.median;
        constexpr double kBound = 1.30;
        std::printf("\nReading %d rows, processor time of the process, %zu runs of each way:\n", kRows, g_dataset.size());
        std::printf("  the engine's floor  best %7.1f ms   median %7.1f ms   worst %7.1f ms\n", ms(floor.best),
                    ms(floor.median), ms(worst(g_floor)));
        std::printf("  through a dataset   best %7.1f ms   median %7.1f ms   worst %7.1f ms\n", ms(dataset.best),
                    ms(dataset.median), ms(worst(g_dataset)));
        std::printf("  run beside run      ratio %.2f to %.2f, median %.2f\n", pairs.front(), pairs.back(),
                    pairs[pairs.size() / 2]);
        std::printf("dataset / floor: %.2f of the best runs, %.2f of the medians (bound %.2f: %s)\n", best, median,
                    kBound, best <= kBound && median <= kBound ? "within" : "OVER");
    }
    return 0;
}
