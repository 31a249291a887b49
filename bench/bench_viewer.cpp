// The journal viewer over a generated regional year: 30 departments with
// about 100,000 objects, 60,000 inspections, 50,000 acts, 40,000
// prescriptions with 200,000 items, 20,000 rows each of propaganda,
// training, fire-proofing and fires, and 450 inspectors. For every journal
// the first screen (the statement opened, 100 rows fetched, the count), for
// one department's week and for the region's year; and the weekly summary
// over the region's year.
#include "inspections/viewer.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "schema/schema.h"
#include "shell/global.h"
#include "tests/reports/generatedyear.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFirst = 125001;
constexpr int kDepartments = 30;
constexpr int kInspectors = 15; // per department
constexpr int kJournalRows = 667; // per department and journal table

struct Region {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;

    Region()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/viewer.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        reptest::YearVolume v;
        v.objects = 3334;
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
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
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
            for (const char* sql :
                 {"update PROV_OB set FAM='Инспектор ' || (1 + mod(UNI, 15)), DAT_BEG=coalesce(DAT_F - 3, DAT_P)",
                  "update OB_ACT set FAM='Инспектор ' || (1 + mod(UNI, 15)), BLANC_NOM=UNI",
                  "update OB_PREDP set FAM='Инспектор ' || (1 + mod(UNI, 15))",
                  "update AGS_WORK set SROK_VIP=DATE_VIP"}) {
                db::Statement st(*database, t, QString::fromUtf8(sql));
                st.execute();
            }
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

// The first screen of a journal: opened, 100 rows fetched, counted.
void firstScreen(benchmark::State& state, bool wholeRegion)
{
    Region& r = region();
    const int tag = int(state.range(0));
    wholeRegion ? useRegion() : useDepartment();
    inspections::ViewerFilters f;
    if (wholeRegion) {
        f.from = QDate(2014, 1, 1);
        f.to = QDate(2014, 12, 31);
    } else {
        f.from = QDate(2014, 6, 2);
        f.to = QDate(2014, 6, 9);
    }
    const inspections::ViewerJournal& j = inspections::viewerJournal(tag);
    if (j.firstOrderChosen)
        f.orderIndex = 0;
    if (!j.supervisionColumn.isEmpty())
        f.supervision = 1;
    const inspections::ViewerStatement s = inspections::viewerStatement(tag, f);
    for (auto _ : state) {
        db::Dataset d(*r.database, *r.reading);
        d.setSelectSql(s.text());
        for (auto it = s.params.begin(); it != s.params.end(); ++it)
            d.setParam(it.key(), it.value());
        d.setReadOnly(true);
        d.open();
        d.fetchMore(100);
        db::Statement q(*r.database, *r.reading, s.countText());
        for (auto it = s.params.begin(); it != s.params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        state.counters["rows"] = double(q.value(0).toLongLong());
        q.close();
    }
}

void BM_DepartmentWeek(benchmark::State& s) { firstScreen(s, false); }
void BM_RegionYear(benchmark::State& s) { firstScreen(s, true); }
BENCHMARK(BM_DepartmentWeek)->DenseRange(1, 15)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RegionYear)->DenseRange(1, 15)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
