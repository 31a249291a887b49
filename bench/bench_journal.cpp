// The journal of inspections of a department-year (about 2,000 inspections
// with their acts, prescriptions, cases and letters, beside a smaller second
// department): the time to its first page (the statement opened and 100 rows
// fetched), to its two counts, and to fill and save each journal-wide
// printout from its blank ("Журнал НПР", "Журнал учета проверок",
// "Результат НД").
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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDepartment = 123001;
constexpr int kNeighbour = 123002;

struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    inspections::JournalStatement statement;

    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/journal.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        reptest::generateDepartmentYear(*database, kDepartment, 2014, reptest::scaledVolume(4.0 / 3.0), 7);
        reptest::generateDepartmentYear(*database, kNeighbour, 2014, reptest::scaledVolume(0.3), 8);
        complete();
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        Global.id_raion = kDepartment;
        Global.tip_bd = 1;
        Global.typ_nadzor = 0;
        inspections::JournalFilter f;
        f.from = QDate(2014, 1, 1);
        f.to = QDate(2014, 12, 31);
        f.byEnd = false;
        statement = inspections::journalStatement(f);
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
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
    static Fixture f;
    return f;
}

void BM_FirstPage(benchmark::State& state)
{
    Fixture& f = fixture();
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
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);

void count(benchmark::State& state, const QString& sql)
{
    Fixture& f = fixture();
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
void BM_CountRows(benchmark::State& state) { count(state, fixture().statement.countText()); }
void BM_CountHolders(benchmark::State& state) { count(state, fixture().statement.holdersText()); }
BENCHMARK(BM_CountRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountHolders)->Unit(benchmark::kMillisecond);

void print(benchmark::State& state, inspections::JournalPrintout p, int code)
{
    Fixture& f = fixture();
    const QByteArray blank = f.blank(code);
    const QString target = f.dir.path() + QStringLiteral("/journal%1.docx").arg(code);
    for (auto _ : state) {
        office::Docx d;
        QString error;
        d.openData(blank, &error);
        inspections::JournalPrintRequest rq;
        rq.printout = p;
        rq.from = QDate(2014, 1, 1);
        rq.to = QDate(2014, 12, 31);
        inspections::fillJournalDocument({*f.database, *f.reading}, f.statement, rq, d);
        d.saveAs(target, &error);
    }
}
void BM_PrintJournalNpr(benchmark::State& s) { print(s, inspections::JournalPrintout::JournalNpr, 41); }
void BM_PrintJournalOfInspections(benchmark::State& s)
{
    print(s, inspections::JournalPrintout::JournalOfInspections, 40);
}
void BM_PrintResult(benchmark::State& s) { print(s, inspections::JournalPrintout::Result, 60); }
BENCHMARK(BM_PrintJournalNpr)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrintJournalOfInspections)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrintResult)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
