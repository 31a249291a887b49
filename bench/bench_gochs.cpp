// Forms 10-, 11- and 12-ГОЧС of a regional database of 30 generated
// department-years (150,000 objects, 45,000 inspections, 36,000 acts,
// 30,000 prescriptions, 9,000 cases), every department ticked: for each
// form the grouped count, the workbook written and saved from its blank,
// the whole build, and the old one-statement-per-cell count.
//
// KESTOR_BENCH_DB_DIR names a folder where the generated database is kept
// between runs (made when missing).
//
// KESTOR_BENCH_PLANS set: at the end, every distinct statement of the run
// (from the counts on) that reads a table whole (bench/plans.h).
#include "bench/plans.h"
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "reports/gochsforms.h"
#include "reports/paramcounts.h"
#include "schema/schema.h"
#include "tests/reports/generatedyear.h"
#include "tests/reports/gochsforms_reference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// Department ids run on from here without gaps: kFirst + i for i from 0 to 29, so 125001 to
// 125030. The fixture generates the departments under these ids and hands the same ids to both
// counts.
constexpr int kFirst = 125001;
constexpr int kDepartments = 30;
// The period has to stay within the year the fixture generates, 2014. kTo also picks the quarter
// named in the workbook's title.
const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 12, 31);

using reptest::GochsForm;

// What differs between the forms, so that one set of benchmark functions serves all three. The
// cells list drives both the writing of the workbook and the comparison in main.
struct Form {
    GochsForm form;
    const char* name;
    int blank;
    QString namesCell, titleCell;
    reports::CellValues (*count)(db::Database&, db::Transaction&, const QList<int>&, const QDate&, const QDate&);
    QStringList cells;
};

const Form& form(GochsForm f)
{
    // Looked up by the enumerator's number, so the rows must stand in the order of GochsForm,
    // counted from zero. Being static, the table outlives every reference handed out.
    static const Form forms[] = {
        {GochsForm::Form10, "10-GOCHS", reports::gochs::kBlank10, QStringLiteral("A10"), QStringLiteral("A13"),
         &reports::gochs::count10, reports::gochs::cells10()},
        {GochsForm::Form11, "11-GOCHS", reports::gochs::kBlank11, QStringLiteral("B11"), QStringLiteral("B13"),
         &reports::gochs::count11, reports::gochs::cells11()},
        {GochsForm::Form12, "12-GOCHS", reports::gochs::kBlank12, QStringLiteral("B7"), QStringLiteral("C9"),
         &reports::gochs::count12, reports::gochs::cells12()},
    };
    return forms[int(f)];
}

// Members are destroyed in reverse order: the transaction goes before its database, and the
// temporary folder is removed last, once the database in it is let go.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    QList<int> departments;

    Fixture()
    {
        QElapsedTimer t;
        t.start();
        const QString kept = qEnvironmentVariable("KESTOR_BENCH_DB_DIR");
        params.path = (kept.isEmpty() ? dir.path() : kept) + QStringLiteral("/gochs-region.fdb");
        // A kept database is taken as it stands as soon as its file exists. After a change to the
        // schema, the generator or its arguments, delete the file so that it is made anew.
        const bool made = kept.isEmpty() || !QFileInfo::exists(params.path);
        if (made)
            schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        for (int i = 0; i < kDepartments; ++i) {
            // The last argument runs from 500 to 529, different for each department and the same
            // in every run.
            if (made)
                reptest::generateDepartmentYear(*database, kFirst + i, 2014, reptest::YearVolume{}, 500 + unsigned(i));
            // Filled for a kept database too, since the counts need the ids whether or not
            // anything was generated.
            departments << kFirst + i;
        }
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
    }

    // Writes the blank out on the first request for its code and afterwards only returns the path,
    // so just the first workbook of a form bears that cost.
    QString blankFile(int code)
    {
        const QString path = dir.path() + QStringLiteral("/blank%1.xlsx").arg(code);
        if (!QFileInfo::exists(path))
            for (const schema::SystemBlank& b : schema::systemBlanks())
                if (b.uni == code) {
                    QFile f(path);
                    f.open(QIODevice::WriteOnly);
                    f.write(schema::systemBlankData(b));
                }
        return path;
    }
};

Fixture& fixture()
{
    // Built on the first call, which is the one in main, so the generating falls outside every
    // timed loop.
    static Fixture f;
    return f;
}

reports::CellValues countGrouped(const Form& f)
{
    Fixture& x = fixture();
    return f.count(*x.database, *x.reading, x.departments, kFrom, kTo);
}

// The workbook as the builder writes it: the blank opened, the names, the
// quarter and every counted cell written, saved.
void writeWorkbook(const Form& f, const reports::CellValues& values)
{
    Fixture& x = fixture();
    const QString target = x.dir.path() + QStringLiteral("/%1.xlsx").arg(QString::fromLatin1(f.name));
    // QFile::copy refuses to overwrite, so without this removal a repeat would open the workbook
    // filled by the round before instead of an empty blank.
    QFile::remove(target);
    QFile::copy(x.blankFile(f.blank), target);
    // These calls pass no workbook handle, so their order matters: open, write the cells, save,
    // quit.
    office::CreateExcel();
    office::OpenWorkbook(target);
    office::SetCellValue(1, f.namesCell, QStringLiteral("ОНД по г. Краснодару, ОНД по Северскому району"));
    office::SetCellValue(1, f.titleCell, reports::gochs::quarterTitle(kTo));
    for (const QString& cell : f.cells) {
        // A value with empty text is skipped, which leaves the blank's own content in that cell.
        const QString text = reports::valueText(values.at(cell));
        if (!text.isEmpty())
            office::SetCellValue(1, cell, text);
    }
    office::SaveWorkbookAs(target);
    office::QuitExcel();
}

void BM_Count(benchmark::State& state, GochsForm which)
{
    const Form& f = form(which);
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(countGrouped(f));
    state.counters["cells"] = double(f.cells.size());
}

void BM_PerCell(benchmark::State& state, GochsForm which)
{
    Fixture& x = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(reptest::gochsPerCell(which, *x.database, *x.reading, x.departments, kFrom, kTo));
    // Reported beside the time, so that the cost of a single statement can be worked out.
    state.counters["statements"] = double(reptest::gochsPerCellStatements(which));
}

void BM_Workbook(benchmark::State& state, GochsForm which)
{
    const Form& f = form(which);
    // Counted once ahead of the loop, so only the writing is timed.
    const reports::CellValues values = countGrouped(f);
    for (auto _ : state)
        writeWorkbook(f, values);
}

void BM_WholeBuild(benchmark::State& state, GochsForm which)
{
    const Form& f = form(which);
    // Counts afresh in each round, so the time covers both the count and the workbook.
    for (auto _ : state)
        writeWorkbook(f, countGrouped(f));
}

// The second argument serves twice: Form10 becomes part of the benchmark's name and also the
// enumerator GochsForm::Form10. Real time is used so that waiting on the disk counts as well.
#define GOCHS_BENCH(fn, form)                                                                                   \
    BENCHMARK_CAPTURE(fn, form, GochsForm::form)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)

GOCHS_BENCH(BM_Count, Form10);
GOCHS_BENCH(BM_Count, Form11);
GOCHS_BENCH(BM_Count, Form12);
GOCHS_BENCH(BM_Workbook, Form10);
GOCHS_BENCH(BM_Workbook, Form11);
GOCHS_BENCH(BM_Workbook, Form12);
GOCHS_BENCH(BM_WholeBuild, Form10);
GOCHS_BENCH(BM_WholeBuild, Form11);
GOCHS_BENCH(BM_WholeBuild, Form12);
GOCHS_BENCH(BM_PerCell, Form10);
GOCHS_BENCH(BM_PerCell, Form11);
GOCHS_BENCH(BM_PerCell, Form12);

} // namespace

int main(int argc, char** argv)
{
    office::keepFreedMemory(); // as the program does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken its own flags out of argv by now; anything left over ends the run
    // before the costly fixture is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Both counts must agree before their times mean anything.
    Fixture& x = fixture();
    // KESTOR_BENCH_PLANS: the statements of the run that read a table whole.
    benchplans::WholeReads wholeReads;
    for (GochsForm which : {GochsForm::Form10, GochsForm::Form11, GochsForm::Form12}) {
        const Form& f = form(which);
        const reports::CellValues grouped = countGrouped(f);
        const reports::CellValues perCell =
            reptest::gochsPerCell(which, *x.database, *x.reading, x.departments, kFrom, kTo);
        // Compared as the text that would go into the workbook. The first difference ends the
        // program with 1, before any benchmark has run.
        for (const QString& cell : f.cells)
            if (reports::valueText(grouped.at(cell)) != reports::valueText(perCell.at(cell))) {
                std::fprintf(stderr, "%s %s differs\n", f.name, cell.toLatin1().constData());
                return 1;
            }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after the benchmarks so that their statements are included along with those of the
    // check above.
    wholeReads.print();
    return 0;
}
