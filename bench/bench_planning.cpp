// The planning window and its plans over a generated department: 20,000
// objects (the first 2,000 belonging to 500 organisations of four objects),
// 2,858 sub-objects and 18,000 inspections over five years from 2027 with
// their links. Times the objects view (first page unordered and ordered,
// the whole view), the execution view with its count, and each plan of a
// year filled into its blank and saved.
#include "inspections/planning.h"
#include "inspections/planprint.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/office/xlsx.h"
#include "schema/schema.h"
#include "shell/clock.h"
#include "shell/global.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Times the planning window's queries and the filling of its yearly plans on a generated
// department. The fixture is built on first use and then shared: a database filled by SQL blocks,
// one reading transaction, a fixed current date and the global department settings. The window
// benchmarks each make their own logic object, set its mode, sorting or period, and then apply and
// fetch in the loop. The plan benchmarks skip that object and pass the connection straight to the
// workbook filler.
constexpr int kDepartment = 123001;

struct Fixture {
    // Declared first and so destroyed last, after the connection to the database file inside it is
    // gone.
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    std::unique_ptr<appclock::FixedNow> clock;

    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/planning.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        // Filled and committed before the reading transaction starts.
        generate();
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        // A fixed day shortly before the first planned year, so that results do not shift with the
        // date of the run. As a member it lasts as long as the fixture.
        clock = std::make_unique<appclock::FixedNow>(QDate(2026, 12, 12));
        Global.id_raion = kDepartment;
        Global.tip_bd = 1;
        // Goes to the error stream so as not to mix with the results on standard output.
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
    }

    void generate()
    {
        // One transaction for all seven statements, so the department is stored whole or not at
        // all.
        db::inTransaction(*database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            // The order matters: sub-objects and inspections are inserted by selecting from OBJCT,
            // and the links from PROV_OB, so run earlier they would silently add nothing. Objects
            // 1 to 4 share INN 2300000001, objects 1997 to 2000 share 2300000500, and from 2001
            // each has its own beginning with 77. Inspections up to 4000 fall on the first 2,000
            // objects, two each; the later ones step by 7919, which spreads them over different
            // objects.
            for (const char* sql : {
                     "insert into DISP_RAION (COD, NAME, FULL_NAME, ADRES, FIO_NACH) values (123001, 'ОНД', "
                     "'ОНД полный', 'г. Краснодар', 'Начальник')",
                     "execute block as declare i integer = 1; begin"
                     " while (i <= 200) do begin"
                     "  insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, INFOM_UT, KLADR_INDEX, OCATD)"
                     "  values (123001, :i, :i, 'ул', 'Улица ' || :i, 'г. Краснодар', '350000', '03401000000');"
                     "  i = i + 1; end end",
                     "execute block as declare i integer = 1; begin"
                     " while (i <= 20000) do begin"
                     "  insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INN, ARJ, INSPEK, VID_ORGANIZ1,"
                     "   ADR_COD, NP_COD, DOM, REAL_KND, NADZOR_GPN, CREATE_YEAR)"
                     "  values (123001, :i, decode(mod(:i, 5), 0, '192', 1, '172', 2, '401', 3, '227', '333')"
                     "   || lpad(:i, 7, '0'), 'Объект ' || :i,"
                     "   iif(:i <= 2000, '23' || lpad((:i - 1) / 4 + 1, 8, '0'), '77' || lpad(:i, 8, '0')),"
                     "   iif(mod(:i, 53) = 0, 'Y', 'N'), 'Инспектор ' || mod(:i, 7),"
                     "   decode(mod(:i, 10), 0, 7, 1, 8, 2, 9, 3, 7, 4, 8, 5, 9, 6, 7, 7, 34, 17),"
                     "   mod(:i, 200) + 1, 1, mod(:i, 90) + 1, :i, 'Y', 1970 + mod(:i, 50));"
                     "  i = i + 1; end end",
                     "execute block as declare i integer = 1; begin"
                     " while (i <= 2858) do begin"
                     "  insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET, NAME)"
                     "  select 123001, :i, COD_IDENT, 'К' || :i, 'Корпус' from OBJCT"
                     "  where ID_RAION = 123001 and OBJCT_COD = mod(:i * 7, 20000) + 1;"
                     "  i = i + 1; end end",
                     "execute block as declare i integer = 1; begin"
                     " while (i <= 500) do begin"
                     "  insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, OGRN, VID)"
                     "  values (123001, :i, 'Организация ' || :i, '23' || lpad(:i, 8, '0'), '10223' || lpad(:i, 8, '0'), 1);"
                     "  i = i + 1; end end",
                     "execute block as declare i integer = 1; declare y integer; declare d date; begin"
                     " while (i <= 18000) do begin"
                     "  y = 2027 + mod(:i / 5 + :i, 5);"
                     "  d = dateadd(mod(:i * 13, 360) day to cast(y || '-01-01' as date));"
                     "  insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM_GOD, DAT_P, DAT_F, DAT_OTKAZ,"
                     "   FAM, KOL_D, DOCUMENTAR)"
                     "  select 123001, :i, COD_IDENT, iif(mod(:i / 3, 10) < 8, 1, 2),"
                     "   iif(mod(:i / 7, 20) < 17, 1, iif(mod(:i / 7, 20) < 19, 2, 3)), :y, :d,"
                     "   iif(mod(:i / 11, 9) = 0, :d + 3, null), iif(mod(:i / 13, 13) = 0, :d - 3, null), INSPEK, 20, 'N'"
                     "  from OBJCT where ID_RAION = 123001 and OBJCT_COD = iif(:i <= 4000, mod(:i, 2000) + 1,"
                     "   mod(:i * 7919, 20000) + 1);"
                     "  i = i + 1; end end",
                     "insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)"
                     " select ID_RAION, UNI, UNI, COD_IDENT from PROV_OB",
                 }) {
                // Inspection 100 shows how the rows come about: year 2027 + mod(20 + 100, 5) =
                // 2027, day 1 January + mod(1300, 360) = 220 days, that is 9 August, on object
                // 101. As 100 / 11 = 9 divides by 9, DAT_F is set three days later; 100 / 13 = 7
                // does not divide by 13, so DAT_OTKAZ stays null. The day offset is below 360 and
                // never leaves the year.
                db::Statement st(*database, t);
                // Given raw because :i, :y and :d in these blocks are variables of the block, not
                // parameters to be set from here.
                st.setSqlRaw(QString::fromUtf8(sql));
                st.execute();
            }
        });
    }

    // Matches the blank's number, written as text, against the code. Without a match the result is
    // an empty array.
    QByteArray blank(const QString& code) const
    {
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (QString::number(b.uni) == code)
                return schema::systemBlankData(b);
        return {};
    }
};

Fixture& fixture()
{
    // Built on the first call, which the benchmarks make before their loops, so generating is not
    // measured.
    static Fixture f;
    return f;
}

std::unique_ptr<planning::PlanningLogic> planningLogic(int mode)
{
    Fixture& f = fixture();
    auto l = std::make_unique<planning::PlanningLogic>(*f.database, *f.reading);
    // Global state outlives a single benchmark, so it is cleared before the new logic prepares
    // itself.
    Global.who_rab.clear();
    l->prepareForShow(mode);
    return l;
}

void BM_ObjectsFirstPage(benchmark::State& state)
{
    auto l = planningLogic(2);
    // The registration below passes 0 and 1, which gives one result per sort setting.
    l->setSort(int(state.range(0)));
    for (auto _ : state) {
        // Applied again in every round, so the time holds the query itself as well as fetching the
        // first hundred rows.
        l->apply();
        l->grid().fetchMore(100);
        state.counters["rows"] = double(l->grid().fetchedCount());
    }
}
BENCHMARK(BM_ObjectsFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ObjectsWhole(benchmark::State& state)
{
    auto l = planningLogic(2);
    for (auto _ : state) {
        l->apply();
        // Reads the view to its end, where the first-page benchmark stops after a hundred rows.
        l->grid().fetchAll();
        state.counters["rows"] = double(l->grid().fetchedCount());
    }
}
BENCHMARK(BM_ObjectsWhole)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExecutionWithCount(benchmark::State& state)
{
    auto l = planningLogic(4);
    l->startYearText = QStringLiteral("2027");
    // Called after the year text is set and before the first apply, so that the period comes from
    // 2027.
    l->resetPeriod();
    for (auto _ : state) {
        l->apply();
        l->grid().fetchMore(100);
        // The count is taken inside the loop and so belongs to the measured time.
        state.counters["count"] = double(l->count());
    }
}
BENCHMARK(BM_ExecutionWithCount)->Unit(benchmark::kMillisecond);

void BM_ExecutionCountOnly(benchmark::State& state)
{
    auto l = planningLogic(4);
    l->startYearText = QStringLiteral("2027");
    l->resetPeriod();
    // The query is built once outside the loop; preparing, running and reading it are timed.
    const planning::Query q = l->countQuery();
    Fixture& f = fixture();
    for (auto _ : state) {
        db::Statement st(*f.database, *f.reading, q.sql);
        for (auto it = q.params.begin(); it != q.params.end(); ++it)
            if (st.hasParam(it.key()))
                st.setParam(it.key(), it.value());
        st.execute();
        // Read before close(), while the row is still there.
        state.counters["count"] = st.value(0).toDouble();
        st.close();
    }
}
BENCHMARK(BM_ExecutionCountOnly)->Unit(benchmark::kMillisecond);

void plan(benchmark::State& state, inspections::PlanKind kind)
{
    Fixture& f = fixture();
    const QByteArray blank = f.blank(inspections::planBlankCode(kind));
    // The kind's number keeps the five plans in separate files.
    const QString target = f.dir.path() + QStringLiteral("/plan%1.xlsx").arg(int(kind));
    inspections::PlanRequest rq;
    // The year goes in twice, as text here and as a number in the call below; keep the two equal.
    rq.startYear = QStringLiteral("2027");
    for (auto _ : state) {
        // A new workbook each round, so that a plan is never written over an already filled one.
        office::Xlsx book;
        QString error;
        book.openData(blank, &error);
        const int rows = inspections::fillPlanWorkbook({*f.database, *f.reading}, kind, rq, 2027, book);
        book.saveAs(target, &error);
        state.counters["rows"] = double(rows);
    }
}
void BM_PlanFiveYears(benchmark::State& s) { plan(s, inspections::PlanKind::FiveYears); }
void BM_PlanIndividuals(benchmark::State& s) { plan(s, inspections::PlanKind::Individuals); }
void BM_PlanFireSafety(benchmark::State& s) { plan(s, inspections::PlanKind::FireSafety); }
void BM_PlanCivilDefence(benchmark::State& s) { plan(s, inspections::PlanKind::CivilDefence); }
void BM_PlanOrganisations(benchmark::State& s) { plan(s, inspections::PlanKind::Organisations); }
// Each plan is filled once, so its figure is a single reading and not an average.
BENCHMARK(BM_PlanFiveYears)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlanIndividuals)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlanFireSafety)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlanCivilDefence)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlanOrganisations)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
