// The control reports of a regional database: 30 departments with 150,000
// objects, 60,000 orders, 45,000 acts with 150,000 violation rows and 30,000
// prescriptions with 90,000 items. Each benchmark counts its table with the
// report's own statements, writes it into a new workbook and saves it; the
// processor time is reported beside the wall time.
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "reports/controlreports.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDepartments = 30;
constexpr int kFirst = 123001;
// Generated dates run from 2013-06-01 over 600 days, to 2015-01-21, so rows fall on both sides of
// this period. Day offsets 214 to 578 lie inside it: per department 1,095 of the 2,000 orders, 816
// of the 1,500 acts and 551 of the 1,000 prescriptions.
const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 12, 31);

// Runs one generating block in a transaction of its own. Names such as :d and :i in the blocks are
// their own PSQL variables, not parameters to bind, so the text is set raw and nothing is bound
// before execute.
void run(db::Database& database, const QString& block)
{
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement st(database, t);
        st.setSqlRaw(block);
        st.execute();
    });
}

// Destruction runs from the last member up: the transaction, then the connection, then the
// directory with the database file. Moving dir below database would remove the directory while the
// connection is still open.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    QList<int> departments;

    // The rows follow from the loop counters, so each run gets the same data. Object 50 gets k =
    // 350 mod 300 + 100 = 150 and the identifier 1500050. The recorded number of an act can differ
    // from its violation rows: act counter 5 records 0 but has one row, counter 11 records 1 but
    // has none, and each seventh records null.
    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/control.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        // The blocks below repeat 30 and 123001 as literals, so a change to kDepartments or kFirst
        // has to be made there too, or the reports would be asked about departments without data.
        for (int d = 0; d < kDepartments; ++d)
            departments << kFirst + d;
        // Departments, their recorded counts, objects of every kind and
        // supervision, a tenth archived.
        run(*database, QStringLiteral(R"(execute block as
declare d int = 0; declare i int; declare k int;
begin
  while (d < 30) do begin
    insert into DISP_RAION (COD, NAME, FULL_NAME, VERSION, SEND_DATE)
      values (123001 + :d, 'ОНД-' || :d, 'Отдел надзорной деятельности № ' || :d, '13.10.2:' || :d, date '2014-05-01' + :d);
    insert into OB_NEED_DATA (ID_RAION, UNI, OBJ_DEF_KND, OBJ_HEALTH_KND, OBJ_EDUC_KND, OBJ_HOSPICE_KND)
      values (123001 + :d, 1, 200, mod(:d, 3), 0, null);
    i = 0;
    while (i < 5000) do begin
      k = mod(i * 7, 300) + 100;
      insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, ARJ, NADZOR_GPN, NADZOR_GO, NADZOR_CHS, TIMBERLINE)
        values (123001 + :d, :i + 1, :k || lpad(:i, 4, '0'), iif(mod(:i, 10) = 0, 'Y', iif(mod(:i, 3) = 0, null, 'N')),
                iif(mod(:i, 5) = 4, 'N', 'Y'), iif(mod(:i, 4) = 0, 'Y', 'N'), iif(mod(:i, 6) = 0, 'Y', 'N'),
                iif(mod(:i, 9) = 0, 'Y', null));
      i = i + 1;
    end
    d = d + 1;
  end
end)"));
        // Orders, acts with their violation rows, prescriptions with their items.
        run(*database, QStringLiteral(R"(execute block as
declare d int = 0; declare i int; declare j int; declare n int = 0;
begin
  while (d < 30) do begin
    i = 0;
    while (i < 2000) do begin
      insert into PROV_OB (ID_RAION, UNI, DAT_BEG) values (123001 + :d, :i + 1, date '2013-06-01' + mod(:i, 600));
      i = i + 1;
    end
    i = 0;
    while (i < 1500) do begin
      insert into OB_ACT (ID_RAION, UNI, DAT, KOL_M)
        values (123001 + :d, :i + 1, date '2013-06-01' + mod(:i, 600), iif(mod(:i, 7) = 0, null, mod(:i, 5)));
      j = 0;
      while (j < mod(:i, 5) + iif(mod(:i, 11) = 0, -1, 0) + iif(mod(:i, 5) = 0, 1, 0)) do begin
        n = n + 1;
        insert into ACT_NAR (ID_RAION, COD, ACT, NAIMEN) values (123001 + :d, :n, :i + 1, iif(mod(:n, 13) = 0, null, 'п. ' || :j));
        j = j + 1;
      end
      i = i + 1;
    end
    i = 0;
    while (i < 1000) do begin
      insert into OB_PREDP (ID_RAION, UNI, DAT, KOL_M)
        values (123001 + :d, :i + 1, date '2013-06-01' + mod(:i, 600), mod(:i, 4) + 1);
      j = 0;
      while (j < 3) do begin
        n = n + 1;
        insert into AGS_WORK (ID_RAION, COD, PREDP, NAIMEN) values (123001 + :d, :n, :i + 1, 'Устранить ' || :j);
        j = j + 1;
      end
      i = i + 1;
    end
    d = d + 1;
  end
end)"));
        // Created after both generating blocks have run, and used by the counts in main and in the
        // benchmarks.
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The office calls take no workbook handle and work on the current one, so write has to run
// between AddWorkbook and SaveWorkbookAs. What write does, counting included, falls into the
// measured time.
template <class Write> void saveNewWorkbook(const QString& target, Write write)
{
    office::CreateExcel();
    office::AddWorkbook();
    write();
    office::SaveWorkbookAs(target);
    office::QuitExcel();
}

void BM_ObjectStatistics(benchmark::State& state)
{
    Fixture& f = fixture();
    reports::control::SilentProgress progress;
    const QString target = f.dir.path() + QStringLiteral("/objects.xlsx");
    for (auto _ : state)
        saveNewWorkbook(target, [&] {
            // The count is an argument, so its statements finish before the first cell is written.
            reports::control::writeObjectTable(
                reports::control::countObjects(*f.database, *f.reading, f.departments), progress);
        });
    state.counters["departments"] = kDepartments;
}
// The processor time is that of the whole process, so work on other threads counts too, while the
// wall time decides how many iterations run.
BENCHMARK(BM_ObjectStatistics)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The data-entry control and the directorate's control table are one table.
void BM_DataEntryControl(benchmark::State& state)
{
    Fixture& f = fixture();
    reports::control::SilentProgress progress;
    const QString target = f.dir.path() + QStringLiteral("/entries.xlsx");
    for (auto _ : state)
        saveNewWorkbook(target, [&] {
            // The period goes in twice, to the writer and to the count; the two have to match for
            // the table to describe its own figures.
            reports::control::writeEntryTable(
                kFrom, kTo, reports::control::countEntries(*f.database, *f.reading, f.departments, kFrom, kTo),
                progress);
        });
    state.counters["departments"] = kDepartments;
}
BENCHMARK(BM_DataEntryControl)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    office::keepFreedMemory();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the run here, before the long generation of data starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Fixture& f = fixture();
    // The counts must be what was generated before their times mean anything.
    const auto objects = reports::control::countObjects(*f.database, *f.reading, f.departments);
    const auto entries = reports::control::countEntries(*f.database, *f.reading, f.departments, kFrom, kTo);
    qint64 all = 0;
    for (const auto& r : objects)
        all += r.gpn;
    // Looks for missing data, not for exact figures: both tables need a row for each of the 30
    // departments, and the gpn sum over them must not be zero. A failure returns 1 before any
    // benchmark runs.
    if (objects.size() != size_t(kDepartments) || entries.size() != size_t(kDepartments) || all == 0) {
        std::fprintf(stderr, "generated data not counted\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
