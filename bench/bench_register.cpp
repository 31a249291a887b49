// The object register over a large database: 100,000 objects of 30
// departments (made from the program's schema script, rows inserted through
// one prepared statement). Measures the time to the first page of the list
// (the statement opened and the first 100 rows fetched, as the grid asks
// for them) and the time of the counters, plain and with a name search and
// a kind filter, for one department and for all 30 of a regional database;
// then what the sort box costs (the list in another order: no count
// statement runs, count_statements stays 0) beside what a filter change
// costs when its counters are counted at once.
#include "objects/objectregister.h"
#include "schema/schema.h"
#include "shell/global.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kObjects = 100000;
constexpr int kDepartments = 30;
constexpr int kFirstDepartment = 123101;
constexpr int kFirstPage = 100;

const char* const kNames[] = {"МАГАЗИН", "ШКОЛА", "СКЛАД", "ДЕТСКИЙ САД", "ПОЛИКЛИНИКА", "КАФЕ",
                              "ОБЩЕЖИТИЕ", "КОТЕЛЬНАЯ", "ГАРАЖ", "АДМИНИСТРАТИВНОЕ ЗДАНИЕ"};
const int kKinds[] = {101, 102, 201, 301, 401, 402, 403, 501, 502, 171, 172, 230, 231, 276, 272, 281, 282, 611, 801, 131};

struct Data {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Transaction> read, write;

    Data()
    {
        // KESTOR_BENCH_DB names a database file to keep between runs (made
        // when missing); otherwise a temporary one is made for the run.
        const QString kept = qEnvironmentVariable("KESTOR_BENCH_DB");
        params.path = kept.isEmpty() ? dir.path() + QStringLiteral("/register.fdb") : kept;
        const bool made = !QFileInfo::exists(params.path);
        if (made)
            schema::createDatabase(params, {schema::mainScript()});
        db = std::make_unique<db::Database>(params);
        db->connect();
        if (made)
            fill();
        read = std::make_unique<db::Transaction>(*db, db::ReadCommitted | db::RecVersion | db::Wait);
        write = std::make_unique<db::Transaction>(*db, db::ReadCommitted | db::RecVersion | db::NoWait);
    }

    void fill()
    {
        db::Transaction t(*db, db::ReadCommitted | db::RecVersion);
        auto run = [&](const QString& sql, const QVariantList& values) {
            db::Statement s(*db, t, sql);
            for (int i = 0; i < values.size(); ++i)
                s.setParam(i, values[i]);
            s.execute();
        };
        for (int d = 0; d < kDepartments; ++d) {
            const int raion = kFirstDepartment + d;
            run(QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, KND_NAMENKALTUR, TIP_BD) "
                               "values (:c, :n, :f, :k, 1)"),
                {raion, QStringLiteral("Отдел %1").arg(raion), QStringLiteral("ОНД %1").arg(d + 1),
                 QStringLiteral("23-%1-").arg(d + 1)});
            for (int p = 1; p <= 5; ++p)
                run(QStringLiteral("insert into PUNKT (ID_RAION, ID, NAME, MUNICIP) values (:r, :i, :n, :m)"),
                    {raion, p, QStringLiteral("Поселок %1").arg(p), p % 3});
            for (int s = 1; s <= 50; ++s)
                run(QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD) "
                                   "values (:r, :u, :c, 'ул.', :n, :p)"),
                    {raion, s, s, QStringLiteral("УЛИЦА %1").arg(s), 1 + s % 5});
            for (int u = 1; u <= 10; ++u)
                run(QStringLiteral("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID) values (:r, :u, :n, :v)"),
                    {raion, u, QStringLiteral("ТЕРРИТОРИЯ %1").arg(u), u});
        }
        // Organisations: one for every five objects.
        {
            db::Statement org(*db, t,
                              QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, OGRN, VID_ORGANIZ1) "
                                             "values (:r, :c, :n, :i, :o, :t)"));
            for (int o = 1; o <= kObjects / 5; ++o) {
                org.setParam(0, kFirstDepartment + o % kDepartments);
                org.setParam(1, o);
                org.setParam(2, QStringLiteral("ООО \"Организация %1\"").arg(o));
                org.setParam(3, QStringLiteral("23%1").arg(o, 8, 10, QLatin1Char('0')));
                org.setParam(4, QStringLiteral("102230%1").arg(o, 7, 10, QLatin1Char('0')));
                org.setParam(5, 7 + o % 20);
                org.execute();
            }
        }
        db::Statement obj(*db, t,
                          QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, "
                                         "INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS, ARJ, KVO, VEDOM, INN, ADR_COD, "
                                         "NP_COD, DOM, ID_TERRITORY, TIMBERLINE, VID_ORGANIZ1, OGNEST, ETAG) "
                                         "values (:r, :c, :ci, :k, :n, :i, :gpn, :go, :chs, :arj, :kvo, :ved, :inn, "
                                         ":adr, :np, :dom, :ter, :tim, :vo, '2', '3')"));
        quint32 seed = 20260101;
        auto next = [&seed](int n) { // a fixed pseudo-random sequence
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(n));
        };
        for (int i = 1; i <= kObjects; ++i) {
            const int kind = kKinds[next(int(std::size(kKinds)))];
            obj.setParam(0, kFirstDepartment + i % kDepartments);
            obj.setParam(1, i);
            obj.setParam(2, QString::number(kind) + QString::number(1000 + i));
            obj.setParam(3, QString::number(1 + i / kDepartments));
            obj.setParam(4, QStringLiteral("%1 № %2").arg(QString::fromUtf8(kNames[next(10)])).arg(i));
            obj.setParam(5, QStringLiteral("Инспектор%1 А.Б.").arg(next(12)));
            obj.setParam(6, next(10) ? QStringLiteral("Y") : QStringLiteral("N"));
            obj.setParam(7, next(4) ? QStringLiteral("N") : QStringLiteral("Y"));
            obj.setParam(8, next(6) ? QStringLiteral("N") : QStringLiteral("Y"));
            obj.setParam(9, next(20) ? QStringLiteral("N") : QStringLiteral("Y"));
            obj.setParam(10, next(9) ? 0 : 1);
            obj.setParam(11, 1 + next(20));
            obj.setParam(12, next(5) ? QVariant(QStringLiteral("23%1").arg(1 + next(kObjects / 5), 8, 10, QLatin1Char('0')))
                                    : QVariant());
            obj.setParam(13, 1 + next(50));
            obj.setParam(14, 1 + next(5));
            obj.setParam(15, QString::number(1 + next(120)));
            obj.setParam(16, next(3) ? QVariant() : QVariant(1 + next(10)));
            obj.setParam(17, next(15) ? QStringLiteral("N") : QStringLiteral("Y"));
            obj.setParam(18, 7 + next(20));
            obj.execute();
        }
        t.commit();
        // Index statistics as a maintained database has them (the indexes
        // were made on empty tables).
        db::Transaction st(*db, db::ReadCommitted | db::RecVersion);
        db::Statement stats(*db, st);
        stats.setSqlRaw(QStringLiteral(
            "execute block as declare n varchar(63); begin"
            " for select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME in"
            " ('OBJCT', 'NADR', 'PUNKT', 'OB_ORGANIZ', 'OB_TERRITORY', 'DISP_RAION') into :n do"
            " execute statement 'set statistics index \"' || n || '\"'; end"));
        stats.execute();
        st.commit();
    }
};

Data& data()
{
    static Data d;
    return d;
}

enum class Filter { Plain, NameAndKind };

// The register as the window has it after showing, with or without the
// name search and the kind filter; one department or all of them.
std::unique_ptr<objreg::ObjectRegister> makeRegister(Filter f, bool regional)
{
    Data& d = data();
    Global.reset();
    Global.id_raion = kFirstDepartment;
    Global.tip_bd = regional ? 3 : 1;
    if (regional) {
        TSubordinateR& s = Global.subordinate_raion;
        s.List_nameraion << QStringLiteral("Все районы");
        s.List_codraion << QStringLiteral("0");
        s.List_checkraion << QStringLiteral("Y");
        for (int i = 0; i < kDepartments; ++i) {
            s.List_nameraion << QStringLiteral("ОНД %1").arg(i + 1);
            s.List_codraion << QString::number(kFirstDepartment + i);
            s.List_checkraion << QStringLiteral("N");
        }
    }
    auto r = std::make_unique<objreg::ObjectRegister>(*d.db, *d.read, *d.write);
    r->prepareForShow();
    if (f == Filter::NameAndKind) {
        r->setSearch(objreg::kTagObjectName, QStringLiteral("магазин"));
        r->setKindFilter(ObjectKinds{401, 402, 403});
    }
    return r;
}

void firstRows(benchmark::State& state, Filter f, bool regional)
{
    auto r = makeRegister(f, regional);
    r->openList(); // warm the page cache
    int rows = 0;
    for (auto _ : state) {
        r->openList();
        r->list().fetchMore(kFirstPage - 1);
        rows = r->list().fetchedCount();
        benchmark::DoNotOptimize(rows);
    }
    r->list().close();
    state.counters["rows_shown"] = rows;
}

void counters(benchmark::State& state, Filter f, bool regional)
{
    auto r = makeRegister(f, regional);
    r->setDepartmentCondition();
    qint64 n = 0;
    for (auto _ : state) {
        n = r->recount().kol;
        benchmark::DoNotOptimize(n);
    }
    state.counters["objects_counted"] = double(n);
}

// The sort box: the same conditions in another order, the first page shown.
void orderChange(benchmark::State& state, bool regional)
{
    auto r = makeRegister(Filter::Plain, regional);
    r->rebuild(); // shown and counted once, as the window opens
    const int counted = r->countStatements();
    int item = 0;
    for (auto _ : state) {
        item = item == 1 ? 0 : 1; // by kind, by INN (both read along an index)
        r->setOrdering(item);
        r->rebuild();
        r->list().fetchMore(kFirstPage - 1);
    }
    r->list().close();
    state.counters["count_statements"] = r->countStatements() - counted;
}

// A filter button: other conditions, the first page shown and the counters
// counted before returning.
void filterChange(benchmark::State& state, bool regional)
{
    auto r = makeRegister(Filter::Plain, regional);
    r->rebuild();
    const int counted = r->countStatements();
    int tag = 1;
    for (auto _ : state) {
        tag = tag == 1 ? 0 : 1; // all supervisions, fire safety
        r->setSupervision(tag);
        r->rebuild();
        r->list().fetchMore(kFirstPage - 1);
    }
    r->list().close();
    state.counters["count_statements"] =
        benchmark::Counter(r->countStatements() - counted, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(firstRows, department, Filter::Plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstRows, department_name_and_kind, Filter::NameAndKind, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstRows, region, Filter::Plain, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstRows, region_name_and_kind, Filter::NameAndKind, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(counters, department, Filter::Plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(counters, department_name_and_kind, Filter::NameAndKind, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(counters, region, Filter::Plain, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(counters, region_name_and_kind, Filter::NameAndKind, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(orderChange, department, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(orderChange, region, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterChange, department, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterChange, region, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
