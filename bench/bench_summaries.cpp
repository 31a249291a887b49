// The supervision summaries on a regional database of 30 departments, each a
// generated year (about 150,000 objects, 45,000 inspections, 36,000 acts,
// 30,000 prescriptions and 9,000 cases in all), every department ticked:
// the grouped count of the inspection summary over the year, of the summary
// by departments over a week and over the year, the summary's workbook of 30
// columns with their notes written and saved, and, for one department, the
// old one-statement-per-figure count. Google Benchmark prints wall ("Time")
// and processor ("CPU") time of each.
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "reports/inspectioncounts.h"
#include "reports/ondsummary.h"
#include "schema/schema.h"
#include "tests/reports/generatedsummaries.h"
#include "tests/reports/summaries_reference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFirst = 123101;
constexpr int kDepartments = 30;
const QDate kYearFrom(2014, 1, 1);
const QDate kYearTo(2014, 12, 31);
const QDate kWeekFrom(2014, 5, 8);
const QDate kWeekTo(2014, 5, 14);

struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    QList<int> region;
    QString blankFile;

    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/region.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        region = reptest::generateRegion(*database, kFirst, kDepartments, 2014, 1.0);
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (b.uni == reports::ondsummary::kBlankCode) {
                blankFile = dir.path() + QStringLiteral("/blank20.xlsx");
                QFile f(blankFile);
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

reports::DepartmentValues summary(const QDate& from, const QDate& to)
{
    Fixture& f = fixture();
    return reports::countByDepartment(*f.database, *f.reading, reports::ondsummary::sources(), f.region,
                                      reports::ondsummary::periodParams(from, to));
}

void BM_InspectionCountsYear(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::countPositions(*f.database, *f.reading, reports::inspectioncounts::sources(),
                                                         f.region, kYearFrom, kYearTo));
    state.counters["statements"] = double(reports::inspectioncounts::sources().size());
}
BENCHMARK(BM_InspectionCountsYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InspectionCountsPerCellYear(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(reptest::inspectionCountsPerCell(*f.database, *f.reading, f.region, kYearFrom, kYearTo));
    state.counters["statements"] = 8;
}
BENCHMARK(BM_InspectionCountsPerCellYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DepartmentSummaryWeek(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(summary(kWeekFrom, kWeekTo));
    state.counters["statements"] = double(reports::ondsummary::sources().size());
}
BENCHMARK(BM_DepartmentSummaryWeek)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DepartmentSummaryYear(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(summary(kYearFrom, kYearTo));
    state.counters["statements"] = double(reports::ondsummary::sources().size());
}
BENCHMARK(BM_DepartmentSummaryYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// The old count of one department's column: one statement per figure.
void BM_DepartmentSummaryPerCellOneDepartment(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            reptest::departmentSummaryPerCell(*f.database, *f.reading, f.region.first(), kYearFrom, kYearTo));
    state.counters["statements"] = double(reptest::departmentSummaryPerCellStatements());
}
BENCHMARK(BM_DepartmentSummaryPerCellOneDepartment)->Unit(benchmark::kMillisecond)->UseRealTime();

// The workbook: 30 columns with their figures and notes, the title, saved.
void BM_DepartmentSummaryWorkbook(benchmark::State& state)
{
    Fixture& f = fixture();
    const reports::DepartmentValues values = summary(kYearFrom, kYearTo);
    std::map<int, QString> names;
    for (int d : f.region)
        names[d] = QStringLiteral("ОНД %1").arg(d);
    const QString target = f.dir.path() + QStringLiteral("/Sved_work_insp2.xlsx");
    for (auto _ : state) {
        QFile::remove(target);
        QFile::copy(f.blankFile, target);
        office::CreateExcel();
        office::OpenWorkbook(target);
        reports::ondsummary::writeColumns(f.region, values, names, {});
        reports::ondsummary::writeTitle(kYearFrom, kYearTo, QStringLiteral("ОНД по г. Краснодару"));
        office::SaveWorkbookAs(target);
        office::QuitExcel();
    }
}
BENCHMARK(BM_DepartmentSummaryWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    const reports::DepartmentValues grouped = summary(kYearFrom, kYearTo);
    const reports::CellValues perCell =
        reptest::departmentSummaryPerCell(*f.database, *f.reading, f.region.first(), kYearFrom, kYearTo);
    for (const auto& [cell, v] : perCell)
        if (reports::cellText(grouped.at(f.region.first()).at(cell)) != reports::cellText(v)) {
            std::fprintf(stderr, "%s differs\n", cell.toLatin1().constData());
            return 1;
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
