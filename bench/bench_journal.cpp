// The journal of inspections of a department-year (about 2,000 inspections
// with their acts, prescriptions, cases and letters, beside a smaller second
// department): the time to its first page (the statement opened and 100 rows
// fetched), to its two counts, and to fill and save each journal-wide
// printout from its blank ("Журнал НПР", "Журнал учета проверок",
// "Результат НД"). The same over a regional year (30 departments of such a
// year, about 60,000 begun inspections, every department ticked): the first
// page, both counts and "Журнал учета проверок", with the growth of the
// process's peak resident memory while the printout is made (its bound:
// 200 MB, whatever the journal's length). With KESTOR_BENCH_PLANS set, the
// plans of the regional journal's statements are printed first, and at the
// end every distinct statement of the run that reads a table whole.
#include "bench/plans.h"
#include "inspections/journal.h"
#include "inspections/journalprint.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/office/docx.h"
#include "schema/schema.h"
#include "shell/global.h"
#include "tests/reports/generatedyear.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kDepartment = 123001;
constexpr int kNeighbour = 123002;
constexpr int kFirstRegional = 124001;
constexpr int kRegionalDepartments = 30;

struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    inspections::JournalStatement statement;
    bool regional = false;
    QList<int> departments;

    // departments: code and volume factor of each generated department-year.
    Fixture(bool regionalBase, const QList<QPair<int, double>>& generated) : regional(regionalBase)
    {
        QElapsedTimer t;
        t.start();
        // KESTOR_BENCH_DB_DIR names a folder where the generated databases are
        // kept between runs (made when missing), so that runs compared with
        // each other read the same rows; otherwise they are made for the run.
        const QString kept = qEnvironmentVariable("KESTOR_BENCH_DB_DIR");
        params.path = (kept.isEmpty() ? dir.path() : kept) +
                      (regional ? QStringLiteral("/journal-region.fdb") : QStringLiteral("/journal.fdb"));
        const bool made = kept.isEmpty() || !QFileInfo::exists(params.path);
        if (made)
            schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        unsigned seed = 7;
        for (const auto& [code, factor] : generated) {
            if (made)
                reptest::generateDepartmentYear(*database, code, 2014, reptest::scaledVolume(factor), seed++);
            departments << code;
        }
        if (made)
            complete();
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        use();
        inspections::JournalFilter f;
        f.from = QDate(2014, 1, 1);
        f.to = QDate(2014, 12, 31);
        f.byEnd = false;
        statement = inspections::journalStatement(f);
        std::fprintf(stderr, "fixture (%s): %lld ms\n", regional ? "region" : "department",
                     static_cast<long long>(t.elapsed()));
    }

    // The program's state for this database: a department's own, or a
    // regional one with every department ticked.
    void use() const
    {
        Global.id_raion = departments.first();
        Global.typ_nadzor = 0;
        Global.subordinate_raion.clear();
        if (!regional) {
            Global.tip_bd = 1;
            return;
        }
        Global.tip_bd = 3;
        TSubordinateR& sub = Global.subordinate_raion;
        sub.List_nameraion << QStringLiteral("Все районы");
        sub.List_codraion << QStringLiteral("0");
        sub.List_checkraion << QStringLiteral("N");
        for (int code : departments) {
            sub.List_nameraion << QStringLiteral("ОНД %1").arg(code);
            sub.List_codraion << QString::number(code);
            sub.List_checkraion << QStringLiteral("Y");
        }
    }

    // The generated year leaves the journal's own columns empty: every
    // inspection begins, gets an order number, an inspector and its object,
    // and every third planned order covers two more objects.
    void complete()
    {
        db::inTransaction(*database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            for (const char* sql :
                 {"update PROV_OB A set DAT_BEG=coalesce(A.DAT_F - 3, A.DAT_P, date '2014-06-01'), NOM=A.UNI, "
                  "DAT_VINES=coalesce(A.DAT_F - 5, A.DAT_P), FAM=(select first 1 F.TMP from FIO F where "
                  "F.ID_RAION=A.ID_RAION), COD_IDENT=(select O.COD_IDENT from OBJCT O where O.ID_RAION=A.ID_RAION "
                  "and O.OBJCT_COD=mod(A.UNI * 7, 5000) + 1)",
                  "insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) select A.ID_RAION, A.UNI, "
                  "A.UNI, A.COD_IDENT from PROV_OB A",
                  "insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) select A.ID_RAION, "
                  "100000 + A.UNI, A.UNI, O.COD_IDENT from PROV_OB A join OBJCT O on O.ID_RAION=A.ID_RAION and "
                  "O.OBJCT_COD=mod(A.UNI * 11, 5000) + 1 where A.TIP_P=1 and mod(A.UNI, 3)=0",
                  "insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) select A.ID_RAION, "
                  "200000 + A.UNI, A.UNI, O.COD_IDENT from PROV_OB A join OBJCT O on O.ID_RAION=A.ID_RAION and "
                  "O.OBJCT_COD=mod(A.UNI * 13, 5000) + 1 where A.TIP_P=1 and mod(A.UNI, 3)=0"}) {
                db::Statement st(*database, t, QString::fromUtf8(sql));
                st.execute();
            }
        });
    }

    QByteArray blank(int code) const
    {
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (b.uni == code)
                return schema::systemBlankData(b);
        return {};
    }
};

Fixture& fixture()
{
    static Fixture f(false, {{kDepartment, 4.0 / 3.0}, {kNeighbour, 0.3}});
    f.use();
    return f;
}

Fixture& region()
{
    static Fixture f(true, [] {
        QList<QPair<int, double>> out;
        for (int i = 0; i < kRegionalDepartments; ++i)
            out.append({kFirstRegional + i, 4.0 / 3.0});
        return out;
    }());
    f.use();
    return f;
}

using Base = Fixture& (*)();

// The plans of the journal's statement and its two counts over the region's
// year, with the tables each reads whole.
void printPlans()
{
    Fixture& f = region();
    for (const auto& [name, sql] : {std::pair{"journal", f.statement.text()},
                                    std::pair{"count", f.statement.countText()},
                                    std::pair{"holders", f.statement.holdersText()}}) {
        db::Statement q(*f.database, *f.reading, sql);
        const QStringList whole = benchplans::readWhole(q.plan(true));
        std::printf("plan region %s: %s\n  read whole: %s\n", name, qPrintable(q.plan()),
                    whole.isEmpty() ? "none" : qPrintable(whole.join(QStringLiteral(", "))));
    }
    std::fflush(stdout);
}

void firstPage(benchmark::State& state, Base base)
{
    Fixture& f = base();
    for (auto _ : state) {
        db::Dataset d(*f.database, *f.reading);
        d.setSelectSql(f.statement.text());
        for (auto it = f.statement.params.begin(); it != f.statement.params.end(); ++it)
            d.setParam(it.key(), it.value());
        d.setReadOnly(true);
        d.open();
        d.fetchMore(100);
        benchmark::DoNotOptimize(d.fetchedCount());
    }
}

void count(benchmark::State& state, Base base, QString (inspections::JournalStatement::*text)() const)
{
    Fixture& f = base();
    const QString sql = (f.statement.*text)();
    for (auto _ : state) {
        db::Statement q(*f.database, *f.reading, sql);
        for (auto it = f.statement.params.begin(); it != f.statement.params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        qint64 n = 0;
        while (!q.eof()) {
            n += q.value(q.columnIndex(QStringLiteral("KOL"))).toLongLong();
            q.next();
        }
        q.close();
        state.counters["rows"] = double(n);
    }
}

constexpr double kPrintoutBoundMb = 200;

// Resident memory of the process in MB: the peak (VmHWM) or the current
// (VmRSS). Resetting makes the peak the current one from then on.
double residentMb(const char* which)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(which))
            return line.mid(int(std::strlen(which))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
void resetPeak()
{
    QFile c(QStringLiteral("/proc/self/clear_refs"));
    if (c.open(QIODevice::WriteOnly))
        c.write("5");
}

void print(benchmark::State& state, Base base, inspections::JournalPrintout p, int code)
{
    Fixture& f = base();
    const QByteArray blank = f.blank(code);
    const QString target = f.dir.path() + QStringLiteral("/journal%1.docx").arg(code);
    double grown = 0;
    for (auto _ : state) {
        office::Docx d;
        QString error;
        d.openData(blank, &error);
        inspections::JournalPrintRequest rq;
        rq.printout = p;
        rq.from = QDate(2014, 1, 1);
        rq.to = QDate(2014, 12, 31);
        resetPeak();
        const double before = residentMb("VmRSS:");
        if (!inspections::saveJournalDocument({*f.database, *f.reading}, f.statement, rq, d, target, &error))
            state.SkipWithError(error.toStdString().c_str());
        grown = std::max(grown, residentMb("VmHWM:") - before);
    }
    state.counters["MB_peak_growth"] = grown;
    state.counters["MB_file"] = double(QFileInfo(target).size()) / (1024.0 * 1024.0);
    if (p == inspections::JournalPrintout::JournalOfInspections) {
        std::printf("\"Журнал учета проверок\" (%s): peak memory grew by %.1f MB (bound %.0f MB)\n",
                    f.regional ? "region" : "department", grown, kPrintoutBoundMb);
        if (grown > kPrintoutBoundMb)
            state.SkipWithError("the printout went over its memory bound");
    }
}

using inspections::JournalPrintout;
using inspections::JournalStatement;

void BM_FirstPage(benchmark::State& s) { firstPage(s, fixture); }
void BM_CountRows(benchmark::State& s) { count(s, fixture, &JournalStatement::countText); }
void BM_CountHolders(benchmark::State& s) { count(s, fixture, &JournalStatement::holdersText); }
void BM_PrintJournalNpr(benchmark::State& s) { print(s, fixture, JournalPrintout::JournalNpr, 41); }
void BM_PrintJournalOfInspections(benchmark::State& s)
{
    print(s, fixture, JournalPrintout::JournalOfInspections, 40);
}
void BM_PrintResult(benchmark::State& s) { print(s, fixture, JournalPrintout::Result, 60); }
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountHolders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintJournalNpr)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrintJournalOfInspections)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrintResult)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RegionFirstPage(benchmark::State& s) { firstPage(s, region); }
void BM_RegionCountRows(benchmark::State& s) { count(s, region, &JournalStatement::countText); }
void BM_RegionCountHolders(benchmark::State& s) { count(s, region, &JournalStatement::holdersText); }
void BM_RegionPrintJournalOfInspections(benchmark::State& s)
{
    print(s, region, JournalPrintout::JournalOfInspections, 40);
}
BENCHMARK(BM_RegionFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionCountRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionCountHolders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionPrintJournalOfInspections)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<benchplans::WholeReads> wholeReads;
    if (qEnvironmentVariableIsSet("KESTOR_BENCH_PLANS")) {
        // Both databases first, so that only the run's statements are heard.
        fixture();
        region();
        wholeReads = std::make_unique<benchplans::WholeReads>();
        printPlans();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (wholeReads)
        wholeReads->print();
    return 0;
}
