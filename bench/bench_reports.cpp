// Form 1-GPN of a department-year (about 5,000 objects, 1,500 inspections,
// 1,200 acts with 10,000 violations, 1,000 prescriptions with 8,000 items,
// 300 cases, 500 letters, beside a smaller second department): the time to
// count it with the grouped statements, to write and save its workbook from
// blank 21, the whole build, and the old one-statement-per-cell count.
//
// KESTOR_BENCH_PLANS set: at the end, every distinct statement of the run
// (from the counts on) that reads a table whole (bench/plans.h).
#include "bench/plans.h"
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "reports/form1gpn.h"
#include "schema/schema.h"
#include "tests/reports/form1gpn_reference.h"
#include "tests/reports/generatedyear.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDepartment = 123001;
// No count asks for this department: its rows share the tables, so the counts have to filter by
// department.
constexpr int kNeighbour = 123002;
const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 12, 31);

// The order of the members matters, as they are destroyed in reverse: the transaction goes before
// the connection it belongs to, and both go before dir deletes the folder that holds the database
// file.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    QString blankFile;

    // Builds in dependency order: database file, connection, both generated years, then the one
    // transaction that every count here reads through. The elapsed time goes to stderr, apart from
    // the results Google Benchmark prints on stdout.
    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/report.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        reptest::generateDepartmentYear(*database, kDepartment, 2014, reptest::YearVolume{}, 7);
        reptest::generateDepartmentYear(*database, kNeighbour, 2014, reptest::scaledVolume(0.3), 8);
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (b.uni == reports::form1gpn::kBlankCode) {
                blankFile = dir.path() + QStringLiteral("/blank21.xlsx");
                // f closes when this block ends, so the bytes are flushed before writeWorkbook
                // copies the file.
                QFile f(blankFile);
                f.open(QIODevice::WriteOnly);
                f.write(schema::systemBlankData(b));
            }
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
    }
};

Fixture& fixture()
{
    // Built on the first call and shared by all benchmarks, so the database is generated once per
    // process.
    static Fixture f;
    return f;
}

reports::CellValues countGrouped()
{
    Fixture& f = fixture();
    return reports::countPositions(*f.database, *f.reading, reports::form1gpn::sources(), {kDepartment}, kFrom, kTo);
}

// The workbook as the builder writes it: blank opened, title and lines written, saved.
void writeWorkbook(const reports::CellValues& values, const QString& target)
{
    Fixture& f = fixture();
    // QFile::copy does not overwrite an existing file, and every earlier iteration leaves one
    // under this name.
    QFile::remove(target);
    QFile::copy(f.blankFile, target);
    // The office calls take no workbook handle, so their order carries the state: create, open,
    // set cells, save, quit.
    office::CreateExcel();
    office::OpenWorkbook(target);
    office::SetCellValue(1, QStringLiteral("B6"), QStringLiteral("ОНД по г. Краснодару"));
    office::SetCellValue(1, QStringLiteral("B7"), QString());
    // The quarter is taken from the end of the period, not from its start.
    office::SetCellValue(1, QStringLiteral("B9"), reports::form1gpn::quarterOf(kTo));
    office::SetCellValue(1, QStringLiteral("D9"), QStringLiteral("2014 год"));
    office::SetCellValue(1, QStringLiteral("B11"), QStringLiteral("Начальник отдела"));
    office::SetCellValue(1, QStringLiteral("B13"), QStringLiteral("полковник внутренней службы Бондаренко В.А."));
    office::SetCellValue(1, QStringLiteral("B15"), QStringLiteral("Петренко Андрей Викторович"));
    office::SetCellValue(1, QStringLiteral("B17"), QStringLiteral("(861) 262-45-22"));
    office::SetCellValue(1, QStringLiteral("B19"), QDate(2014, 12, 31));
    for (const reports::PositionSource& s : reports::form1gpn::sources())
        for (const reports::Position& p : s.positions) {
            // values must come from a count over the same sources(), since each position's cell is
            // looked up and expected to be there.
            const QString text = reports::cellText(values.at(p.cell));
            if (reports::writesValue(text, p.rule))
                office::SetCellValue(reports::form1gpn::kTableSheet, p.cell, text);
        }
    office::SaveWorkbookAs(target);
    office::QuitExcel();
}

void BM_Form1GpnCount(benchmark::State& state)
{
    // Called before the loop so that building the fixture can never fall into the measured time.
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(countGrouped());
    // One statement per source; set beside the same counter of the per-cell benchmark, it shows
    // how many statements the grouping saves.
    state.counters["statements"] = double(reports::form1gpn::sources().size());
}
// UseRealTime makes wall time decide the number of iterations, so time spent waiting for the disk
// counts too.
BENCHMARK(BM_Form1GpnCount)->Unit(benchmark::kMillisecond)->UseRealTime();

// Uses the same department, period and transaction as countGrouped, so the two times can be
// compared.
void BM_Form1GpnPerCellStatements(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(reptest::form1gpnPerCell(*f.database, *f.reading, {kDepartment}, kFrom, kTo));
    state.counters["statements"] = double(reptest::form1gpnPerCellStatements());
}
BENCHMARK(BM_Form1GpnPerCellStatements)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Form1GpnWorkbook(benchmark::State& state)
{
    Fixture& f = fixture();
    // Counted once outside the loop: only the writing is timed, while BM_Form1GpnWholeBuild counts
    // again in each iteration.
    const reports::CellValues values = countGrouped();
    const QString target = f.dir.path() + QStringLiteral("/Форма 1-ГПН.xlsx");
    for (auto _ : state)
        writeWorkbook(values, target);
}
BENCHMARK(BM_Form1GpnWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Form1GpnWholeBuild(benchmark::State& state)
{
    Fixture& f = fixture();
    // The same path as in BM_Form1GpnWorkbook; the benchmarks run one after another and
    // writeWorkbook removes the old file first.
    const QString target = f.dir.path() + QStringLiteral("/Форма 1-ГПН.xlsx");
    for (auto _ : state)
        writeWorkbook(countGrouped(), target);
}
BENCHMARK(BM_Form1GpnWholeBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    office::keepFreedMemory(); // as the program does
    QCoreApplication app(argc, argv);
    // Initialize takes the flags it knows out of argv, so whatever is left is unrecognized and
    // ends the run before the costly fixture is built.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Both counts must agree before their times mean anything.
    Fixture& f = fixture();
    // KESTOR_BENCH_PLANS: the statements of the run that read a table whole.
    benchplans::WholeReads wholeReads;
    const reports::CellValues grouped = countGrouped();
    // Drives the comparison below: each of its cells must also be in grouped, and the values are
    // compared as cell text, the form in which the workbook gets them.
    const reports::CellValues perCell = reptest::form1gpnPerCell(*f.database, *f.reading, {kDepartment}, kFrom, kTo);
    for (const auto& [cell, v] : perCell)
        if (reports::cellText(grouped.at(cell)) != reports::cellText(v)) {
            // The first differing cell ends the program with 1, before any benchmark runs.
            std::fprintf(stderr, "%s differs\n", cell.toLatin1().constData());
            return 1;
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wholeReads.print();
    return 0;
}
