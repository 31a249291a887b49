// Reports 47 and 48 over a register list of 20,000 objects (with
// installations, water supply, inspections, acts, violations and
// prescriptions; see listedobjects.h): reading the rows (the register's
// statement walked once, each source read by one statement over it as a
// derived table) and writing them into the blank in memory are timed apart.
// For comparison, the per-object way (about nine statements prepared anew
// for every object, as the window once did) over 2,000 objects.
#include "bench/listedobjects.h"
#include "objects/objectregister.h"
#include "objects/printobjects.h"
#include "platform/db/statement.h"
#include "platform/office/package.h"
#include "platform/office/xlsx.h"
#include "schema/schema.h"
#include "shell/global.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times two reports over one register list that all its benchmarks share. The first call of data()
// opens the database, creating and filling it if need be, and sets up the register whose query
// each benchmark then uses. The read benchmarks time the readers alone; the write ones read their
// rows before the loop and time opening a blank, filling it and saving it. The last benchmark
// walks the same list but runs nine small statements for each object, which gives the figure to
// compare with.
constexpr int kDepartment = 123001;

struct Data {
    // Members are destroyed in reverse order: the register before the transactions, these before
    // the database, and the directory with its temporary file last. Keep that order when adding a
    // member.
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Transaction> read, write;
    std::unique_ptr<objreg::ObjectRegister> reg;

    Data()
    {
        // KESTOR_BENCH_DB names a database file to keep between runs (made
        // when missing); otherwise a temporary one is made for the run.
        const QString kept = qEnvironmentVariable("KESTOR_BENCH_DB");
        params.path = kept.isEmpty() ? dir.path() + QStringLiteral("/listed.fdb") : kept;
        // Has to be asked before createDatabase, after which the file exists in either case. A
        // file already there is used as it stands, neither created nor filled again.
        const bool made = !QFileInfo::exists(params.path);
        if (made)
            schema::createDatabase(params, {schema::mainScript()});
        db = std::make_unique<db::Database>(params);
        db->connect();
        if (made)
            benchdata::fillListedObjects(*db);
        // On a lock conflict the reading transaction waits, while the writing one reports it at
        // once.
        read = std::make_unique<db::Transaction>(*db, db::ReadCommitted | db::RecVersion | db::Wait);
        write = std::make_unique<db::Transaction>(*db, db::ReadCommitted | db::RecVersion | db::NoWait);
        Global.id_raion = kDepartment;
        Global.tip_bd = 1;
        reg = std::make_unique<objreg::ObjectRegister>(*db, *read, *write);
        reg->prepareForShow();
        reg->setDepartmentCondition();
    }
    objreg::Query list() const { return reg->listQuery(true); }
};

Data& data()
{
    // Built on the first call. The benchmarks call data() before their loops, so creating and
    // filling the database stays out of the measured time.
    static Data d;
    return d;
}

QByteArray blank(const char* file)
{
    for (const schema::SystemBlank& b : schema::systemBlanks())
        if (b.file == QLatin1String(file))
            return schema::systemBlankData(b);
    // A name that no system blank bears gives an empty array, not an error.
    return {};
}

void BM_Report47_Read(benchmark::State& state)
{
    Data& d = data();
    size_t rows = 0;
    for (auto _ : state) {
        const auto r = objreg::readStateReport(*d.db, *d.read, d.list());
        rows = r.size();
        // Keeps the compiler from dropping a result nobody uses. The rows are freed at the end of
        // the round, so their release is timed as well.
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["objects"] = double(rows);
}

void BM_Report47_Write(benchmark::State& state)
{
    Data& d = data();
    // Read once, before the loop, so that only the workbook's work is measured.
    const auto rows = objreg::readStateReport(*d.db, *d.read, d.list());
    const QByteArray data47 = blank("objects47");
    for (auto _ : state) {
        // A new workbook each round, so that every filling starts from the untouched blank.
        // Opening it and saving it count in the time.
        office::Xlsx book;
        QString error;
        if (!book.openData(data47, &error))
            state.SkipWithError(error.toStdString().c_str());
        objreg::writeReportRows(book, objreg::kStateFirstRow, rows);
        if (!book.saveAs(d.dir.path() + QStringLiteral("/47.xlsx"), &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["objects"] = double(rows.size());
}

void BM_Report48_Read(benchmark::State& state)
{
    Data& d = data();
    office::Xlsx book;
    QString error;
    book.openData(blank("objects48"), &error);
    size_t rows = 0;
    for (auto _ : state) {
        // The reader gets the column headings through the callback: for column c it returns the
        // text of the blank's heading row on sheet 1. The workbook is opened before the loop and
        // only read from.
        const auto r = objreg::readPassportReport(*d.db, *d.read, objreg::passportQuery(d.list(), false),
                                                  [&](int c) { return book.value(1, objreg::kPassportHeaderRow, c).toString(); });
        rows = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["objects"] = double(rows);
}

void BM_Report48_Write(benchmark::State& state)
{
    Data& d = data();
    const QByteArray data48 = blank("objects48");
    // This workbook only supplies headings to the reader; the loop opens its own from the same
    // bytes.
    office::Xlsx headers;
    QString error;
    headers.openData(data48, &error);
    const auto rows = objreg::readPassportReport(*d.db, *d.read, objreg::passportQuery(d.list(), false), [&](int c) {
        return headers.value(1, objreg::kPassportHeaderRow, c).toString();
    });
    for (auto _ : state) {
        office::Xlsx book;
        if (!book.openData(data48, &error))
            state.SkipWithError(error.toStdString().c_str());
        objreg::writeReportRows(book, objreg::kPassportFirstRow, rows);
        if (!book.saveAs(d.dir.path() + QStringLiteral("/48.xlsx"), &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["objects"] = double(rows.size());
}

// The per-object way for report 47: for each listed object its department,
// its street and eight counts of installations and water supply, each
// statement prepared anew (as text built per object once was).
void BM_Report47_PerObjectStatements(benchmark::State& state)
{
    Data& d = data();
    const int limit = int(state.range(0));
    for (auto _ : state) {
        db::Statement s(*d.db, *d.read, d.list().sql);
        for (auto it = d.list().params.constBegin(); it != d.list().params.constEnd(); ++it)
            s.setParam(it.key(), it.value());
        int n = 0;
        qint64 sum = 0;
        // Stops at the limit or at the end of the list, whichever comes first.
        for (s.execute(); !s.eof() && n < limit; s.next(), ++n) {
            const QVariant raion = s.value(QStringLiteral("ID_RAION"));
            const QVariant cod = s.value(QStringLiteral("COD_IDENT"));
            // Prepares, runs and closes one statement, giving the first column of its first row,
            // or 0 without a row. R is the department of the current list row, K the key passed
            // in.
            const auto one = [&](const QString& sql, const QVariant& key) {
                db::Statement q(*d.db, *d.read, sql);
                q.setParam(QStringLiteral("R"), raion);
                q.setParam(QStringLiteral("K"), key);
                q.execute();
                const qint64 v = q.eof() ? 0 : q.value(0).toLongLong();
                q.close();
                return v;
            };
            // The test of K is there because one() sets both R and K, so the text needs both
            // parameters.
            sum += one(QStringLiteral("select count(*) from DISP_RAION where COD=:R and :K is not null"), raion);
            sum += one(QStringLiteral("select count(*) from NADR where ADMRN_COD=:R and ADR_COD=:K"), s.value(QStringLiteral("ADR_COD")));
            // Six counts over SR_PPA, which with the department, the street and the water supply
            // make nine statements per object, or 18,000 for 2,000 objects. NADO is also tested
            // for null because a comparison with null is never true and would leave those rows
            // out.
            for (const char* cond : {"TIP in (1,2,3,4,5,6,7,8,9)", "TIP in (1,2,3,4,5,6,7,8,9) AND (NADO<>'Y' or NADO is null)",
                                     "TIP in (1,2,3,4,5,6,7,8,9) AND (NADO<>'Y' or NADO is null) AND INN_SERVICING is not null AND DAT_TO is not null",
                                     "(TIP between 12 AND 16) AND (NADO<>'Y' or NADO is null)",
                                     "(TIP between 12 AND 16) AND (NADO<>'Y' or NADO is null) AND INN_SERVICING is not null AND DAT_TO is not null",
                                     "TIP in (10,11,17)"})
                sum += one(QStringLiteral("select count(*) from SR_PPA where ID_RAION=:R and COD_IDENT=:K and ") +
                               QLatin1String(cond),
                           cod);
            sum += one(QStringLiteral("select count(*) from OB_VODOPR where ID_RAION=:R and COD_IDENT=:K"), cod);
        }
        s.close();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["objects"] = double(limit);
}

// A fixed number of rounds spares the trial runs by which the library would otherwise choose one.
BENCHMARK(BM_Report47_Read)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report47_Write)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report48_Read)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report48_Write)->Unit(benchmark::kMillisecond)->Iterations(3);
// The argument reaches the function as state.range(0), the number of objects to walk.
BENCHMARK(BM_Report47_PerObjectStatements)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // As the program does: the memory of one workbook serves the next.
    office::keepFreedMemory();
    QCoreApplication app(argc, argv);
    // Takes the library's own flags, such as a filter, out of the arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
