// The administrative practice by inspectors of 30 departments (300
// inspectors, 9,000 cases over two years, 6,000 grounds, 1,800
// representations): its two grouped statements, the old statements per
// cell and inspector, and the workbook written from blank 26 (300 columns
// inserted and filled, the totals formulas, saved); and the budget revenue
// summary's three grouped statements over the same cases.
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "reports/admbyinspector.h"
#include "reports/budget.h"
#include "schema/schema.h"
#include "tests/reports/admbyinspector_reference.h"
#include "tests/reports/practicecases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int kFirstDepartment = 123101;
constexpr int kDepartments = 30;
const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 12, 31);

namespace adm = reports::admbyinspector;

// Members are destroyed in reverse order, so the transaction goes before its connection, and the
// connection before the temporary directory that holds the database file. Keep dir, database and
// reading in this order.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    QString blankFile;
    QList<int> departments;
    std::vector<adm::Inspector> inspectors;

    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/report.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        reptest::generateBudgetCodes(*database);
        for (int k = 0; k < kDepartments; ++k) {
            const int raion = kFirstDepartment + k;
            departments << raion;
            // The sizes are per department: 30 times {10, 300, 200, 60} gives the 300 inspectors,
            // 9,000 cases, 6,000 grounds and 1,800 representations. The last argument runs from
            // 100 to 129, a different value for each department but the same in every run. Each
            // name is kept with its department because the counts are looked up by that pair.
            for (const QString& name :
                 reptest::generateDepartmentCases(*database, raion, 2014, {10, 300, 200, 60}, unsigned(100 + k)))
                inspectors.push_back({raion, name});
        }
        // Created after the departments are filled, and shared by the check in main and the
        // benchmarks that count.
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (b.uni == adm::kBlankCode) {
                blankFile = dir.path() + QStringLiteral("/blank26.xlsx");
                // The blank goes to disk once because writeWorkbook copies it by path. Leaving
                // this block destroys f, which closes the file and flushes its data.
                QFile f(blankFile);
                f.open(QIODevice::WriteOnly);
                f.write(schema::systemBlankData(b));
            }
        std::fprintf(stderr, "fixture: %lld ms, %d inspectors\n", static_cast<long long>(t.elapsed()),
                     int(inspectors.size()));
    }
};

// Built on the first call. main makes that call before the benchmarks run, so generating the data
// is not part of a measured time.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

adm::Counts countGrouped()
{
    Fixture& f = fixture();
    return adm::count(*f.database, *f.reading, f.departments, kFrom, kTo);
}

// Gives the number of cells, worked out from the same inspectors and counts rather than tallied
// while writing, so the sum below has to follow what writeColumns puts in the sheet.
int writeWorkbook(const adm::Counts& counts, const QString& target)
{
    Fixture& f = fixture();
    // QFile::copy does not overwrite an existing file, and the iterations reuse one target name,
    // so the previous workbook has to go first.
    QFile::remove(target);
    QFile::copy(f.blankFile, target);
    office::CreateExcel();
    office::OpenWorkbook(target);
    office::SetCellValue(1, QStringLiteral("A2"), adm::titleText(kFrom, kTo, 12, QStringLiteral("ОНД")));
    adm::writeColumns(f.inspectors, counts, nullptr);
    office::SaveWorkbookAs(target);
    office::QuitExcel();
    // The cells written: each column's texts and the totals.
    int cells = 0;
    const adm::ColumnValues none;
    for (const adm::Inspector& i : f.inspectors) {
        // An inspector absent from the counts still has a column, so the empty values take the
        // place of the missing entry.
        auto it = counts.find({i.department, i.tmp});
        cells += 1 + int(adm::columnTexts(it == counts.end() ? none : it->second).size());
    }
    return cells + (adm::kLastRow - adm::kFirstRow + 1);
}

// Call it after the loop, with a start taken just before it. std::clock gives the processor time
// of the whole process: 500,000 ticks at 1,000,000 per second over 10 iterations come to 50 ms
// each.
void processorTime(benchmark::State& state, std::clock_t start)
{
    state.counters["cpu_ms_per_iter"] = benchmark::Counter(
        1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC / double(state.iterations()));
}

void BM_AdmByInspectorCount(benchmark::State& state)
{
    fixture();
    const std::clock_t start = std::clock();
    for (auto _ : state)
        benchmark::DoNotOptimize(countGrouped());
    processorTime(state, start);
    // A fixed figure, not measured: it has to be changed by hand when adm::count runs a different
    // number of statements.
    state.counters["statements"] = 2;
}
BENCHMARK(BM_AdmByInspectorCount)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdmByInspectorPerCellStatements(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::clock_t start = std::clock();
    // One iteration goes through all the inspectors, so its time compares directly with one
    // grouped count.
    for (auto _ : state)
        for (const adm::Inspector& i : f.inspectors)
            benchmark::DoNotOptimize(
                reptest::admByInspectorPerCell(*f.database, *f.reading, i.department, i.tmp, kFrom, kTo));
    processorTime(state, start);
    // 28 statements for each inspector, so 300 inspectors make 8,400.
    state.counters["statements"] = double(f.inspectors.size()) * 28;
}
BENCHMARK(BM_AdmByInspectorPerCellStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_AdmByInspectorWorkbook(benchmark::State& state)
{
    Fixture& f = fixture();
    // Counted before either clock starts, so the loop times only copying the blank, filling it and
    // saving.
    const adm::Counts counts = countGrouped();
    const QString target = f.dir.path() + QStringLiteral("/Form1_APD_FAM.xlsx");
    int cells = 0;
    const std::clock_t start = std::clock();
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state)
        cells = writeWorkbook(counts, target);
    processorTime(state, start);
    state.counters["cells"] = cells;
    // The timer gives whole milliseconds, hence the factor 1000: 3,000 ms over 10 iterations of
    // 9,000 cells is about 33 us per cell.
    state.counters["us_per_cell"] =
        benchmark::Counter(1000.0 * double(wall.elapsed()) / double(state.iterations()) / double(cells));
}
BENCHMARK(BM_AdmByInspectorWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdmByInspectorWholeBuild(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString target = f.dir.path() + QStringLiteral("/Form1_APD_FAM.xlsx");
    const std::clock_t start = std::clock();
    // Counts afresh in each iteration, unlike the workbook benchmark, so the time covers both
    // halves of the report.
    for (auto _ : state)
        writeWorkbook(countGrouped(), target);
    processorTime(state, start);
}
BENCHMARK(BM_AdmByInspectorWholeBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KbkSummaryCount(benchmark::State& state)
{
    Fixture& f = fixture();
    size_t rows = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        const auto r = reports::budget::summaryRows(*f.database, *f.reading, f.departments, kFrom, kTo, true);
        rows = r.size();
        benchmark::DoNotOptimize(reports::budget::summaryTable(r));
    }
    processorTime(state, start);
    state.counters["statements"] = 3;
    state.counters["codes"] = double(rows);
}
BENCHMARK(BM_KbkSummaryCount)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    office::keepFreedMemory(); // as the program does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The grouped and the per-cell counts must agree before their times mean anything.
    Fixture& f = fixture();
    const adm::Counts grouped = countGrouped();
    const adm::ColumnValues none;
    // Goes by the generated inspectors, not by the grouped result, so one that the grouped
    // statements left out is still compared, as empty values. The check runs even when a filter
    // selects a single benchmark.
    for (const adm::Inspector& i : f.inspectors) {
        auto it = grouped.find({i.department, i.tmp});
        const auto want =
            adm::columnTexts(reptest::admByInspectorPerCell(*f.database, *f.reading, i.department, i.tmp, kFrom, kTo));
        if (adm::columnTexts(it == grouped.end() ? none : it->second) != want) {
            std::fprintf(stderr, "%s of %d differs\n", i.tmp.toUtf8().constData(), i.department);
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
