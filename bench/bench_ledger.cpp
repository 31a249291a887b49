// The inspectors' ledger (blank 700009) and the prosecutor's report (blank
// 27) over a generated regional database: 30 departments of 10 inspectors
// (8 active), 5,000 objects, 1,500 inspections, 1,200 acts, 1,000
// prescriptions, 300 cases, 100 representations and 100 fires each (150,000
// objects, 45,000 inspections, 36,000 acts in all), every department
// counted, the year 2014. Counting and writing are timed apart; the ledger's
// old way, one statement per figure and inspector, is timed for one
// department. The prosecutor's build prints the process's peak memory.
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "reports/inspectorledger.h"
#include "reports/prosecutorreport.h"
#include "schema/schema.h"
#include "tests/reports/generatedregion.h"
#include "tests/reports/ledger_reference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

constexpr int kFirst = 124001;
const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 12, 31);

// The order of declaration sets the order of destruction: transaction, then database, and last the
// directory with their files.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    QList<int> departments;
    QString ledgerBlank, listBlank;

    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/region.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        // The department codes come from the generator and are the list every count below works
        // on; the fixed last argument is the same in each run.
        departments = reptest::generateRegion(*database, kFirst, 2014, reptest::RegionVolume{}, 11);
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        for (const schema::SystemBlank& b : schema::systemBlanks()) {
            // Picks the member that this blank's path belongs to. Blanks of other forms give null
            // and are skipped, so one pass over the system blanks finds both files.
            QString* target = b.uni == reports::ledger::kBlankCode       ? &ledgerBlank
                              : b.uni == reports::prosecutor::kBlankCode ? &listBlank
                                                                         : nullptr;
            if (!target)
                continue;
            *target = dir.path() + QStringLiteral("/blank%1.xlsx").arg(b.uni);
            QFile f(*target);
            f.open(QIODevice::WriteOnly);
            f.write(schema::systemBlankData(b));
        }
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Leaves the copied workbook open as the current one, so each call needs a saveAndQuit() after the
// writing. The old target is removed first because QFile::copy refuses to overwrite.
void openCopy(const QString& blank, const QString& target)
{
    QFile::remove(target);
    QFile::copy(blank, target);
    office::CreateExcel();
    office::OpenWorkbook(target);
}

void saveAndQuit(const QString& target)
{
    // Saves under the name the copy was opened with, so the blank itself is not touched and the
    // next iteration starts from it again.
    office::SaveWorkbookAs(target);
    office::QuitExcel();
}

// ---------------------------------------------------------------- ledger

void BM_LedgerCount(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Reading the departments with their inspectors belongs to the counting time, since the
        // figures are laid out by them when the ledger is written.
        benchmark::DoNotOptimize(reports::ledger::readDepartments(*f.database, *f.reading, f.departments));
        benchmark::DoNotOptimize(reports::ledger::countFigures(*f.database, *f.reading, f.departments, kFrom, kTo));
    }
    // The counter is computed and not observed: one per entry of sources() plus a fixed two. If
    // the two calls come to run a different number of statements, it must be changed by hand.
    state.counters["statements"] = double(reports::ledger::sources().size() + 2);
}
// The reported time is wall-clock time, and the CPU column covers all threads of the process, not
// just the one running the loop.
BENCHMARK(BM_LedgerCount)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_LedgerWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto departments = reports::ledger::readDepartments(*f.database, *f.reading, f.departments);
    const auto figures = reports::ledger::countFigures(*f.database, *f.reading, f.departments, kFrom, kTo);
    // One row for each department and one for each of its inspectors: a department with 8
    // inspectors adds 9.
    int rows = 0;
    for (const auto& d : departments)
        rows += 1 + int(d.inspectors.size());
    const QString target = f.dir.path() + QStringLiteral("/ledger.xlsx");
    for (auto _ : state) {
        openCopy(f.ledgerBlank, target);
        // The callback has nothing to do here, so no window or progress display enters the time.
        reports::ledger::writeLedger(departments, figures, [] {});
        saveAndQuit(target);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LedgerWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The old way for the first department: one statement per figure and inspector.
void BM_LedgerPerCellOneDepartment(benchmark::State& state)
{
    Fixture& f = fixture();
    // Limited to one department because the number of statements grows with every inspector. The
    // time stands for one of thirty departments and can't be set directly against BM_LedgerCount.
    const auto departments = reports::ledger::readDepartments(*f.database, *f.reading, {f.departments.first()});
    int statements = 0;
    for (auto _ : state) {
        // Reset in each iteration, so that the counter gives the statements of one pass and not of
        // all passes together.
        statements = 0;
        for (const auto& d : departments)
            for (const auto& i : d.inspectors) {
                benchmark::DoNotOptimize(reptest::ledgerRowPerCell(*f.database, *f.reading, d.code, i.tmp, kFrom, kTo));
                statements += reptest::ledgerPerCellStatements();
            }
    }
    state.counters["statements"] = statements;
}
BENCHMARK(BM_LedgerPerCellOneDepartment)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// ---------------------------------------------------------------- prosecutor

void BM_ProsecutorActs(benchmark::State& state)
{
    Fixture& f = fixture();
    size_t rows = 0;
    for (auto _ : state)
        rows = reports::prosecutor::readActs(*f.database, *f.reading, f.departments, kFrom, kTo).size();
    // The number of acts found in the period, which is also the number of rows BM_ProsecutorWrite
    // reports.
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ProsecutorActs)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ProsecutorDocuments(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::prosecutor::readDocuments(*f.database, *f.reading, f.departments, kFrom, kTo));
    // A number kept by hand; it has to follow readDocuments() if that comes to use more or fewer
    // statements.
    state.counters["statements"] = 3;
}
BENCHMARK(BM_ProsecutorDocuments)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ProsecutorWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto acts = reports::prosecutor::readActs(*f.database, *f.reading, f.departments, kFrom, kTo);
    const auto documents = reports::prosecutor::readDocuments(*f.database, *f.reading, f.departments, kFrom, kTo);
    // The title needs a query for the department names, so it is prepared ahead of the loop with
    // the acts and documents.
    const QString title = reports::prosecutor::titleText(
        reports::prosecutor::departmentNames(*f.database, *f.reading, f.departments), kFrom, kTo);
    const QString target = f.dir.path() + QStringLiteral("/procuror1.xlsx");
    for (auto _ : state) {
        openCopy(f.listBlank, target);
        // This callback receives a number, which is ignored here.
        reports::prosecutor::writeList(acts, documents, title, [](int) {});
        saveAndQuit(target);
    }
    state.counters["rows"] = double(acts.size());
}
BENCHMARK(BM_ProsecutorWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The old way for the documents: three statements per act.
void BM_ProsecutorDocumentsPerActOneDepartment(benchmark::State& state)
{
    Fixture& f = fixture();
    // The acts are read beforehand; only the lookups made for each of them are timed.
    const auto acts = reports::prosecutor::readActs(*f.database, *f.reading, {f.departments.first()}, kFrom, kTo);
    for (auto _ : state)
        for (const auto& a : acts)
            benchmark::DoNotOptimize(reptest::prosecutorDocumentsPerAct(*f.database, *f.reading, a.department, a.inspection));
    // Three statements per act, so 1,200 acts would make 3,600.
    state.counters["statements"] = double(acts.size() * 3);
}
BENCHMARK(BM_ProsecutorDocumentsPerActOneDepartment)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    office::keepFreedMemory(); // as the program does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An option left over after Initialize() is unknown and ends the run before the region is
    // generated.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The grouped rows must be the per-figure ones before their times mean anything.
    Fixture& f = fixture();
    // The figures are counted for all departments, as in the benchmark, but checked for the first
    // one only, because the statements per figure would take too long for thirty.
    const auto figures = reports::ledger::countFigures(*f.database, *f.reading, f.departments, kFrom, kTo);
    for (const auto& d : reports::ledger::readDepartments(*f.database, *f.reading, {f.departments.first()}))
        for (const auto& i : d.inspectors) {
            const auto grouped = reports::ledger::rowValues(figures, d.code, i.tmp);
            // The reference row decides which columns are compared. A column missing from the
            // grouped row makes at() throw, and values are compared as text, so their types may
            // differ.
            for (const auto& [column, v] : reptest::ledgerRowPerCell(*f.database, *f.reading, d.code, i.tmp, kFrom, kTo))
                if (grouped.at(column).toString() != v.toString()) {
                    std::fprintf(stderr, "%s of %s differs\n", column.toLatin1().constData(), i.tmp.toUtf8().constData());
                    return 1;
                }
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#if defined(__unix__)
    rusage usage{};
    // The peak covers the whole process up to now, with the fixture and the check above included.
    // Linux gives ru_maxrss in kilobytes, so 512,000 is printed as 500 MB.
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "peak memory: %ld MB\n", usage.ru_maxrss / 1024);
#endif
    return 0;
}
