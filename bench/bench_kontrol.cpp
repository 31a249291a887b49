// Form 1-kontrol of a regional database of 30 department-years (150,000
// objects, 45,000 inspections with their acts and covered objects, 9,000
// cases with penalties and payments), all departments ticked, for the first
// half of the year: the time to count it with the grouped statements, to
// write and save its workbook from blank 56, the whole build, and the count
// with one statement per cell.
//
// KESTOR_BENCH_PLANS set: at the end, every distinct statement of the run
// (from the counts on) that reads a table whole (bench/plans.h).
#include "bench/plans.h"
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "reports/form1kontrol.h"
#include "reports/paramcounts.h"
#include "schema/schema.h"
#include "tests/reports/form1kontrol_reference.h"
#include "tests/reports/generatedkontrol.h"
#include "tests/reports/generatedyear.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFirstDepartment = 123101;
constexpr int kDepartments = 30;
// The generated records cover the year 2014, while the form is counted for its first half, both
// dates given as the ends of the period.
const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 6, 30);

// Members are destroyed in reverse order: the transaction before its database, and the directory
// holding the database file and the blank after both.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    QList<int> departments;
    QString blankFile;

    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/region.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        for (int k = 0; k < kDepartments; ++k) {
            // Departments are numbered 123101 to 123130. The last arguments of the two generators
            // run from 100 and from 200, so each department gets its own numbers and a repeated
            // run passes the same ones.
            const int raion = kFirstDepartment + k;
            reptest::generateDepartmentYear(*database, raion, 2014, reptest::YearVolume{}, 100 + k);
            reptest::addKontrolRecords(*database, raion, 200 + k);
            departments << raion;
        }
        // Opened once the data is in place and then used by every count, so no timing includes
        // starting a transaction.
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (b.uni == reports::kontrol::kBlankCode) {
                // The blank is unpacked to disk once; writeWorkbook() copies it for each build and
                // leaves this file unchanged.
                blankFile = dir.path() + QStringLiteral("/blank56.xlsx");
                QFile f(blankFile);
                f.open(QIODevice::WriteOnly);
                f.write(schema::systemBlankData(b));
            }
        // Progress goes to stderr, which keeps the benchmark table on stdout free of other lines.
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
    }
};

// The first call pays for generating the region, so callers make it before their timed loop.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

reports::CellValues countGrouped()
{
    Fixture& f = fixture();
    return reports::kontrol::count(*f.database, *f.reading, f.departments, kFrom, kTo);
}

// The workbook as the builder writes it: blank opened, title and positions written, saved.
void writeWorkbook(const reports::CellValues& values, const QString& target)
{
    Fixture& f = fixture();
    // QFile::copy doesn't overwrite an existing file, and from the second iteration on the target
    // is there, so it has to be removed first.
    QFile::remove(target);
    QFile::copy(f.blankFile, target);
    // The office calls take no workbook argument: they act on the one opened here, so the order of
    // create, open, fill, save and quit has to be kept.
    office::CreateExcel();
    office::OpenWorkbook(target);
    office::SetCellValue(1, QStringLiteral("B5"), QString());
    office::SetCellValue(1, QStringLiteral("B7"), QStringLiteral("ОНД по г. Краснодару, ОНД по г. Сочи"));
    office::SetCellValue(1, QStringLiteral("B9"), QString());
    office::SetCellValue(1, QStringLiteral("C16"), reports::kontrol::halfYearMonth(kTo));
    office::SetCellValue(1, QStringLiteral("D16"), QStringLiteral("2014"));
    office::SetCellValue(1, QStringLiteral("B22"), QStringLiteral("Старший инспектор"));
    office::SetCellValue(1, QStringLiteral("B24"), QStringLiteral("Петренко Андрей Викторович"));
    office::SetCellValue(1, QStringLiteral("B26"), QStringLiteral("(861) 262-45-22"));
    office::SetCellValue(1, QStringLiteral("B28"), kTo);
    for (const reports::kontrol::KontrolPosition& p : reports::kontrol::positions()) {
        // A position without a counted value is passed on as a null variant, and positionText()
        // decides what that means for the cell.
        auto it = values.find(reports::kontrol::key(p.sheet, p.cell));
        const std::optional<QString> text =
            reports::kontrol::positionText(p, it == values.end() ? QVariant() : it->second);
        // No text at all leaves the cell as the blank has it, whereas an empty string would still
        // be written.
        if (text)
            office::SetCellValue(p.sheet, p.cell, *text);
    }
    office::SaveWorkbookAs(target);
    office::QuitExcel();
}

void BM_KontrolCount(benchmark::State& state)
{
    // Called for its side effect: the region is generated here and not inside the first timed
    // iteration.
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(countGrouped());
    state.counters["statements"] = double(reports::kontrol::sources().size());
}
// Real time is used because CPU time would leave out waiting for the disk and the database.
BENCHMARK(BM_KontrolCount)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KontrolPerCellStatements(benchmark::State& state)
{
    Fixture& f = fixture();
    // The arguments are the same as in countGrouped(), so the two times compare the same work done
    // in two ways.
    for (auto _ : state)
        benchmark::DoNotOptimize(reptest::form1kontrolPerCell(*f.database, *f.reading, f.departments, kFrom, kTo));
    state.counters["statements"] = double(reptest::form1kontrolPerCellStatements());
}
BENCHMARK(BM_KontrolPerCellStatements)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KontrolWorkbook(benchmark::State& state)
{
    Fixture& f = fixture();
    // Counted once ahead of the loop, so that only copying, filling and saving the workbook is
    // timed.
    const reports::CellValues values = countGrouped();
    const QString target = f.dir.path() + QStringLiteral("/Форма 1-контроль.xlsx");
    for (auto _ : state)
        writeWorkbook(values, target);
}
BENCHMARK(BM_KontrolWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KontrolWholeBuild(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString target = f.dir.path() + QStringLiteral("/Форма 1-контроль.xlsx");
    // Here the count is repeated in each iteration, so the result should lie near the sum of
    // BM_KontrolCount and BM_KontrolWorkbook.
    for (auto _ : state)
        writeWorkbook(countGrouped(), target);
}
BENCHMARK(BM_KontrolWholeBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Comes before anything else so that it holds for all later allocations, those of the fixture
    // included.
    office::keepFreedMemory(); // as the program does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() removes the options it knows; a mistyped one is left over and ends the run
    // before the costly fixture is generated.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Both counts must agree before their times mean anything.
    Fixture& f = fixture();
    // KESTOR_BENCH_PLANS: the statements of the run that read a table whole.
    benchplans::WholeReads wholeReads;
    // Stands after wholeReads is created, so the statements of this count are among those it
    // covers, while those that generated the region are not.
    const reports::CellValues grouped = countGrouped();
    const reports::CellValues perCell = reptest::form1kontrolPerCell(*f.database, *f.reading, f.departments, kFrom, kTo);
    for (const reports::kontrol::KontrolPosition& p : reports::kontrol::positions()) {
        const QString key = reports::kontrol::key(p.sheet, p.cell);
        // A constant position doesn't depend on the counts, so comparing it would prove nothing.
        // For every other position at() throws if either result lacks the key.
        if (p.form == reports::kontrol::ValueForm::Constant)
            continue;
        // The texts that would go into the cell are compared, not the raw values, so a difference
        // in number type alone doesn't count as one.
        if (reports::kontrol::positionText(p, grouped.at(key)) != reports::kontrol::positionText(p, perCell.at(key))) {
            std::fprintf(stderr, "%s differs\n", key.toLatin1().constData());
            return 1;
        }
    }
    // Each grouped statement alone, for the closing note.
    for (const reports::PositionSource& source : reports::kontrol::sources()) {
        QElapsedTimer t;
        t.start();
        // A list of one source and the same parameters as the full count show which statement the
        // time goes to.
        reports::countWithParams(*f.database, *f.reading, {source}, f.departments,
                                 reports::kontrol::parameters(kFrom, kTo));
        std::fprintf(stderr, "%s: %lld ms\n", source.name.toUtf8().constData(), static_cast<long long>(t.elapsed()));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed last, so that statements run by the benchmarks themselves are included.
    wholeReads.print();
    return 0;
}
