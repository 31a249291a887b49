// Inserts 100,000 rows through one prepared statement in one transaction,
// then reads them back through a dataset; reports rows per second.
#include "platform/db/dataset.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
            db::Statement ins(d, t,
                              QStringLiteral("insert into OBJ (ID_RAION, UNI, NAME, SUMMA, DAT) values "
                                             "(:r, :u, :n, :s, :d)"));
            const QDate base(2026, 1, 1);
            for (int i = 0; i < kRows; ++i) {
                ins.setParam(0, 123001);
                ins.setParam(1, i + 1);
                ins.setParam(2, QStringLiteral("Объект защиты № %1").arg(i));
                ins.setParam(3, QVariant::fromValue(db::Decimal(i * 101LL, 2)));
                ins.setParam(4, base.addDays(i % 365));
                ins.execute();
            }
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

} // namespace

BENCHMARK_MAIN();
