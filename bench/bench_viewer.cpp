// The journal viewer over a generated regional year: 30 departments with
// about 100,000 objects, 60,000 inspections, 50,000 acts, 40,000
// prescriptions with 200,000 items, 20,000 rows each of propaganda,
// training, fire-proofing and fires, and 450 inspectors. For every journal
// the first screen (the statement opened, 100 rows fetched) and the count,
// each with its time and the pages the engine fetched for it, and both
// together ("fetches"), for one department's week
// and for the region's year; and the weekly summary over the region's year. Before the runs, the plan of every journal's
// statement over both periods is printed, and every table it reads whole is
// named ("read whole:"), the small reference tables aside.
#include "bench/plans.h"
#include "inspections/viewer.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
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
#include <map>
#include <memory>

namespace {

constexpr int kFirst = 125001;
constexpr int kDepartments = 30;
constexpr int kInspectors = 15; // per department
constexpr int kJournalRows = 667; // per department and journal table
constexpr int kObjects = 3334;    // per department

struct Region {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;

    Region()
    {
        QElapsedTimer t;
        t.start();
        // KESTOR_BENCH_DB names a database file to keep between runs (made
        // when missing); otherwise a temporary one is made for the run.
        const QString kept = qEnvironmentVariable("KESTOR_BENCH_DB");
        params.path = kept.isEmpty() ? dir.path() + QStringLiteral("/viewer.fdb") : kept;
        const bool made = !QFileInfo::exists(params.path);
        if (made)
            schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        if (made)
            fill();
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        // The engine loads its character set library when a statement first
        // changes the case of a text (half a second, once per process): not
        // a cost of whichever journal happens to be the first to do so.
        db::Statement warm(*database, *reading, QStringLiteral("select first 1 lower(ADR_NAME) from NADR"));
        warm.execute();
        warm.close();
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
    }

    void fill()
    {
        reptest::YearVolume v;
        v.objects = kObjects;
        v.inspections = 2000;
        v.acts = 1667;
        v.violations = 2000;
        v.prescriptions = 1334;
        v.items = 6667;
        v.cases = 300;
        v.letters = 500;
        for (int i = 0; i < kDepartments; ++i)
            reptest::generateDepartmentYear(*database, kFirst + i, 2014, v, 11 + unsigned(i));
        complete();
    }

    // Inspectors, and the journal tables the generated year leaves empty.
    void complete()
    {
        db::inTransaction(*database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement fio(*database, t,
                              QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, TMP) values (:R, :P, :F, :F)"));
            struct Table {
                const char* sql;
            };
            const Table tables[] = {
                {"insert into AGIT_RAB (ID_RAION, UNI, DAT, FAM, COD_IDENT, TYP_NADZOR, VID, TEMA) values (:R, :U, :D, "
                 ":F, :C, 1, 1, 1)"},
                {"insert into OB_OBUH (ID_RAION, UNI, DAT_OBUH, DAT_NAPR, FAM, COD_IDENT, TYP_NADZOR, INN) values (:R, "
                 ":U, :D, :D, :F, :C, 1, '2300000001')"},
                {"insert into OB_PROP (ID_RAION, UNI, DAT_PROP, FAM, COD_IDENT, INN) values (:R, :U, :D, :F, :C, "
                 "'2300000001')"},
                {"insert into POG_OBG (ID_RAION, UNI, DAT_POG, FAM, COD_IDENT) values (:R, :U, :D, :F, :C)"},
            };
            for (int d = 0; d < kDepartments; ++d) {
                const int raion = kFirst + d;
                for (int i = 1; i <= kInspectors; ++i) {
                    fio.setParam(QStringLiteral("R"), raion);
                    fio.setParam(QStringLiteral("P"), QStringLiteral("p%1").arg(i));
                    fio.setParam(QStringLiteral("F"), QStringLiteral("Инспектор %1").arg(i));
                    fio.execute();
                }
                for (const Table& tb : tables) {
                    db::Statement st(*database, t, QString::fromUtf8(tb.sql));
                    for (int i = 1; i <= kJournalRows; ++i) {
                        st.setParam(QStringLiteral("R"), raion);
                        st.setParam(QStringLiteral("U"), i);
                        st.setParam(QStringLiteral("D"), QDate(2014, 1, 1).addDays((i * 7) % 365));
                        st.setParam(QStringLiteral("F"), QStringLiteral("Инспектор %1").arg(1 + i % kInspectors));
                        st.setParam(QStringLiteral("C"), QStringLiteral("%1%2").arg(101 + i % 599).arg(i % 3334 + 1, 6, 10,
                                                                                                        QLatin1Char('0')));
                        st.execute();
                    }
                }
            }
            // Settlements and streets of the objects.
            db::Statement punkt(*database, t,
                                QStringLiteral("insert into PUNKT (ID_RAION, ID, NAME) values (:R, :I, :N)"));
            db::Statement street(*database, t,
                                 QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD) "
                                                "values (:R, :U, :U, 'ул.', :N, :P)"));
            for (int d = 0; d < kDepartments; ++d) {
                for (int p = 1; p <= 5; ++p) {
                    punkt.setParam(QStringLiteral("R"), kFirst + d);
                    punkt.setParam(QStringLiteral("I"), p);
                    punkt.setParam(QStringLiteral("N"), QStringLiteral("Поселок %1").arg(p));
                    punkt.execute();
                }
                for (int u = 1; u <= 50; ++u) {
                    street.setParam(QStringLiteral("R"), kFirst + d);
                    street.setParam(QStringLiteral("U"), u);
                    street.setParam(QStringLiteral("N"), QStringLiteral("УЛИЦА %1").arg(u));
                    street.setParam(QStringLiteral("P"), 1 + u % 5);
                    street.execute();
                }
            }
            // Each document names its object (an act or a prescription the
            // object of its inspection), one prescription in ten a
            // sub-object; the inspectors wrote the documents.
            const QString object = QStringLiteral("(select O.COD_IDENT from OBJCT O where O.ID_RAION=X.ID_RAION and "
                                                  "O.OBJCT_COD=1 + mod(X.UNI * %1, %2))")
                                       .arg(7)
                                       .arg(kObjects);
            const QString ofInspection = QStringLiteral("coalesce((select I.COD_IDENT from PROV_OB I where "
                                                        "I.ID_RAION=X.ID_RAION and I.UNI=X.UNI_PROVERKA), ") +
                                         object + QLatin1Char(')');
            const QString updates[] = {
                QStringLiteral("update OBJCT set NP_COD=1 + mod(OBJCT_COD, 5), ADR_COD=1 + mod(OBJCT_COD, 50), "
                               "DOM=1 + mod(OBJCT_COD, 90)"),
                QStringLiteral("update PROV_OB X set FAM='Инспектор ' || (1 + mod(UNI, 15)), "
                               "DAT_BEG=coalesce(DAT_F - 3, DAT_P), COD_IDENT=") + object,
                QStringLiteral("update OB_ACT X set FAM='Инспектор ' || (1 + mod(UNI, 15)), BLANC_NOM=UNI, "
                               "COD_IDENT=") + ofInspection,
                QStringLiteral("update OB_PREDP X set FAM='Инспектор ' || (1 + mod(UNI, 15)), DAT_VIEP=DAT + 90, "
                               "COD_IDENT=") + ofInspection,
                QStringLiteral("update OB_PREDP set COD_IDENT_OBJCT=COD_IDENT where mod(UNI, 10)=0"),
                // A control inspection now and then names the prescription
                // it controls (one inspection in sixty or so, as in a real
                // department): the index on it then looks no better than
                // the department's own.
                QStringLiteral("update PROV_OB X set UNI_PREDP=1 + mod(X.UNI * 7, 1334) where X.TIP_P=2 and "
                               "mod(X.UNI, 8)=0"),
                QStringLiteral("update OB_ADMPR X set FAM='Инспектор ' || (1 + mod(UNI, 15)), DAT_POST=DAT_PRTCL + 5, "
                               "TIP_AD_PR=iif(mod(UNI, 2)=0, 'Штраф', null), SUMMA=iif(mod(UNI, 2)=0, 3000, null), "
                               "COD_IDENT=") + ofInspection,
                QStringLiteral("update OB_PRED X set FAM='Инспектор ' || (1 + mod(UNI, 15)), COD_IDENT=") + object,
                QStringLiteral("update AGIT_RAB X set COD_IDENT=") + object,
                QStringLiteral("update OB_OBUH X set COD_IDENT=") + object,
                QStringLiteral("update OB_PROP X set COD_IDENT=") + object,
                QStringLiteral("update POG_OBG X set COD_IDENT=") + object,
                QStringLiteral("update AGS_WORK set SROK_VIP=DATE_VIP"),
            };
            for (const QString& sql : updates) {
                db::Statement st(*database, t, sql);
                st.execute();
            }
        });
        // Index statistics as a maintained database has them (the indexes
        // were made on empty tables).
        db::inTransaction(*database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement stats(*database, t);
            stats.setSqlRaw(QStringLiteral(
                "execute block as declare n varchar(63); begin"
                " for select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0)=0 into :n do"
                " execute statement 'set statistics index \"' || n || '\"'; end"));
            stats.execute();
        });
    }
};

Region& region()
{
    static Region r;
    return r;
}

void useDepartment()
{
    Global.tip_bd = 1;
    Global.id_raion = kFirst;
    Global.subordinate_raion.clear();
}

void useRegion()
{
    Global.tip_bd = 3;
    Global.id_raion = kFirst;
    TSubordinateR& sub = Global.subordinate_raion;
    sub.clear();
    sub.List_nameraion << QStringLiteral("Все районы");
    sub.List_codraion << QStringLiteral("0");
    sub.List_checkraion << QStringLiteral("Y");
    for (int i = 0; i < kDepartments; ++i) {
        sub.List_nameraion << QStringLiteral("ОНД %1").arg(kFirst + i);
        sub.List_codraion << QString::number(kFirst + i);
        sub.List_checkraion << QStringLiteral("N");
    }
}

// KESTOR_BENCH_SQL names a folder where each statement is written with its
// values in place of the parameters, for reading its plan in isql.
void writeStatement(const QString& name, const inspections::ViewerStatement& s)
{
    const QString folder = qEnvironmentVariable("KESTOR_BENCH_SQL");
    if (folder.isEmpty())
        return;
    QString text = s.text();
    QStringList names = s.params.keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& n : names) {
        const QVariant v = s.params.value(n);
        QString literal = v.toString();
        if (v.typeId() == QMetaType::QDate)
            literal = QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
        else if (v.typeId() == QMetaType::QString)
            literal = QLatin1Char('\'') + literal + QLatin1Char('\'');
        text.replace(QLatin1Char(':') + n, literal, Qt::CaseInsensitive);
    }
    QFile f(folder + QLatin1Char('/') + name + QStringLiteral(".sql"));
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8() + ";\n");
}

// Prints the plan of every journal's statement over a department's week and
// the region's year, and the aliases each reads whole.
void printPlans()
{
    Region& r = region();
    int whole = 0;
    for (const bool wholeRegion : {false, true}) {
        wholeRegion ? useRegion() : useDepartment();
        for (int tag = 1; tag <= 15; ++tag) {
            inspections::ViewerFilters f = inspections::viewerDefaultFilters(tag);
            f.from = wholeRegion ? QDate(2014, 1, 1) : QDate(2014, 6, 2);
            f.to = wholeRegion ? QDate(2014, 12, 31) : QDate(2014, 6, 9);
            const inspections::ViewerStatement s = inspections::viewerStatement(tag, f);
            db::Statement q(*r.database, *r.reading, s.text());
            const QString plan = q.plan();
            const QStringList natural = benchplans::readWhole(q.plan(true));
            whole += int(natural.size());
            std::printf("plan %s %d: %s%s\n", wholeRegion ? "region" : "week", tag, qPrintable(plan),
                        natural.isEmpty() ? "" : qPrintable(QStringLiteral("\n  read whole: ") +
                                                            natural.join(QStringLiteral(", "))));
        }
    }
    std::printf("journal statements reading a table whole: %d\n", whole);
    std::fflush(stdout);
}

// The pages the engine has fetched for this attachment so far (read in a
// transaction of its own: the monitoring tables hold still within one).
qint64 pageFetches()
{
    Region& r = region();
    db::Transaction t(*r.database, db::Concurrency | db::Wait);
    db::Statement q(*r.database, t,
                    QStringLiteral("select S.MON$PAGE_FETCHES from MON$ATTACHMENTS A join MON$IO_STATS S on "
                                   "S.MON$STAT_ID=A.MON$STAT_ID where A.MON$ATTACHMENT_ID=current_connection"));
    q.execute();
    const qint64 n = q.eof() ? 0 : q.value(0).toLongLong();
    q.close();
    t.commit();
    return n;
}

// What a journal's opening took, apart: the first screen (the statement
// opened and its first page fetched) and the count, each in milliseconds of
// wall time and pages fetched.
struct Opening {
    double screenMs = 0, countMs = 0;
    qint64 screenFetches = 0, countFetches = 0;
};
std::map<std::pair<bool, int>, Opening>& openings()
{
    static std::map<std::pair<bool, int>, Opening> all;
    return all;
}

// The pages one reading of the monitoring tables fetches itself, taken off
// each difference of two readings.
qint64 monitoringFetches()
{
    static const qint64 own = [] {
        const qint64 a = pageFetches();
        return pageFetches() - a;
    }();
    return own;
}

// The first screen of a journal: opened, 100 rows fetched, counted; with
// the pages the engine fetched for it, for the first screen and the count apart.
void firstScreen(benchmark::State& state, bool wholeRegion)
{
    Region& r = region();
    const int tag = int(state.range(0));
    wholeRegion ? useRegion() : useDepartment();
    inspections::ViewerFilters f = inspections::viewerDefaultFilters(tag);
    if (wholeRegion) {
        f.from = QDate(2014, 1, 1);
        f.to = QDate(2014, 12, 31);
    } else {
        f.from = QDate(2014, 6, 2);
        f.to = QDate(2014, 6, 9);
    }
    const inspections::ViewerJournal& j = inspections::viewerJournal(tag);
    const inspections::ViewerStatement s = inspections::viewerStatement(tag, f);
    writeStatement(QStringLiteral("%1-%2").arg(wholeRegion ? "region" : "week").arg(tag), s);
    const qint64 monitoring = monitoringFetches();
    Opening o;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = pageFetches();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        db::Dataset d(*r.database, *r.reading);
        d.setSelectSql(s.text());
        for (auto it = s.params.begin(); it != s.params.end(); ++it)
            d.setParam(it.key(), it.value());
        d.setReadOnly(true);
        d.open();
        // As the window: the first page (the weekly summary whole); a journal
        // read to its end is counted by its rows, any other by the statement.
        if (j.readWhole)
            d.fetchAll();
        else
            d.fetchMore(inspections::kViewerFirstPage);
        qint64 count = d.fetchedCount();
        o.screenMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const qint64 screen = pageFetches();
        state.ResumeTiming();
        t.restart();
        if (!d.fetchedAll()) {
            db::Statement q(*r.database, *r.reading, s.countText());
            for (auto it = s.params.begin(); it != s.params.end(); ++it)
                q.setParam(it.key(), it.value());
            q.execute();
            count = q.value(0).toLongLong();
            q.close();
        }
        o.countMs += double(t.nsecsElapsed()) / 1e6;
        state.counters["rows"] = double(count);
        state.PauseTiming();
        const qint64 after = pageFetches();
        o.screenFetches += screen - before - monitoring;
        o.countFetches += after - screen - monitoring;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    o.screenMs /= n;
    o.countMs /= n;
    o.screenFetches = qint64(double(o.screenFetches) / n);
    o.countFetches = qint64(double(o.countFetches) / n);
    state.counters["fetches"] = double(o.screenFetches + o.countFetches);
    state.counters["screen_ms"] = o.screenMs;
    state.counters["screen_fetches"] = double(o.screenFetches);
    state.counters["count_ms"] = o.countMs;
    state.counters["count_fetches"] = double(o.countFetches);
    openings()[{wholeRegion, tag}] = o;
}

// The figures of every journal, the first screen and the count apart, with
// the totals of the fifteen.
void printOpenings()
{
    for (const bool wholeRegion : {false, true}) {
        Opening total;
        std::printf("%s: journal, first screen ms, its fetches, count ms, its fetches\n",
                    wholeRegion ? "region year" : "department week");
        for (const auto& [key, o] : openings()) {
            if (key.first != wholeRegion)
                continue;
            std::printf("  %2d %9.1f %10lld %9.1f %10lld\n", key.second, o.screenMs,
                        static_cast<long long>(o.screenFetches), o.countMs, static_cast<long long>(o.countFetches));
            total.screenMs += o.screenMs;
            total.countMs += o.countMs;
            total.screenFetches += o.screenFetches;
            total.countFetches += o.countFetches;
        }
        std::printf("  all %8.1f %10lld %9.1f %10lld (fetches together %lld)\n", total.screenMs,
                    static_cast<long long>(total.screenFetches), total.countMs,
                    static_cast<long long>(total.countFetches),
                    static_cast<long long>(total.screenFetches + total.countFetches));
    }
    std::fflush(stdout);
}

void BM_DepartmentWeek(benchmark::State& s) { firstScreen(s, false); }
void BM_RegionYear(benchmark::State& s) { firstScreen(s, true); }
// Wall time, and the processor time of the whole process (the embedded
// engine works in it), which the load of a shared machine disturbs less.
void everyJournal(benchmark::internal::Benchmark* b)
{
    b->DenseRange(1, 15)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_DepartmentWeek)->Apply(everyJournal);
BENCHMARK(BM_RegionYear)->Apply(everyJournal);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    printPlans();
    benchmark::RunSpecifiedBenchmarks();
    printOpenings();
    benchmark::Shutdown();
    return 0;
}
