// The information card over a register list of 20,000 objects (one
// department, made from the program's schema script): each object with fire
// installations and water supply, two completed inspections (the latest of
// fire-safety type 1), prescriptions with measures of several kinds and, on
// every third inspection, an administrative case.
//
//   card_read        the grouped statements over the register's statement
//                    (what the card counts);
//   card_write       the rows written into blank 46 and the workbook saved;
//   card_run         the whole printout: the worker with its own attachment
//                    and workbook, from its start until it has saved;
//   per_object_2000  for comparison, the five statements per object of the
//                    old way (each prepared anew, as a spliced text is) over
//                    the first 2,000 objects of the list.
//
// KESTOR_BENCH_DB names a database file kept between runs (made when missing).
#include "objects/infmap.h"
#include "objects/objectregister.h"
#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "platform/office/xlsx.h"
#include "schema/schema.h"
#include "shell/global.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds one shared database fixture and times four ways of reading or printing the card from it.
// Each benchmark calls data(), which builds the fixture once; the setup before each loop stays out
// of the measured time. The register's current query is the common input: readCard takes it
// directly, the printout job carries it to the worker, and the per-object variant cuts its key
// list from it. The counters repeat totals that follow from the rules in fill(), so a wrong result
// shows beside the timings.
constexpr int kObjects = 20000;
constexpr int kRaion = 123101;
constexpr int kPerObjectSample = 2000;

// Members are destroyed in reverse order: the register goes before the transactions and the
// database it was built on, and the temporary directory goes last, once the connection to a file
// inside it is gone.
struct Data {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Transaction> read, write;
    std::unique_ptr<objreg::ObjectRegister> reg;
    QString blank;

    Data()
    {
        // An existing file is used as it stands, without fill(). After a change to kObjects or to
        // the generated rows, a kept file must be deleted for the change to show.
        const QString kept = qEnvironmentVariable("KESTOR_BENCH_DB");
        params.path = kept.isEmpty() ? dir.path() + QStringLiteral("/infmap.fdb") : kept;
        const bool made = !QFileInfo::exists(params.path);
        if (made)
            schema::createDatabase(params, {schema::mainScript()});
        db = std::make_unique<db::Database>(params);
        db->connect();
        if (made)
            fill();
        read = std::make_unique<db::Transaction>(*db, db::ReadCommitted | db::RecVersion | db::Wait);
        write = std::make_unique<db::Transaction>(*db, db::ReadCommitted | db::RecVersion | db::NoWait);
        Global.reset();
        // This must be the code fill() writes into ID_RAION, and it is set before the register is
        // created and rebuilt.
        Global.id_raion = kRaion;
        Global.tip_bd = 1;
        reg = std::make_unique<objreg::ObjectRegister>(*db, *read, *write);
        reg->prepareForShow();
        reg->rebuild();
        // The path stays empty if no system blank has the card's code. The copy goes to the
        // temporary directory even when the database is kept elsewhere.
        for (const schema::SystemBlank& b : schema::systemBlanks()) {
            if (b.uni == infmap::kBlankCode) {
                blank = dir.path() + QStringLiteral("/InfMap_p1.xlsx");
                // The file is closed at the end of this block, so the blank is completely on disk
                // before a benchmark opens or copies it.
                QFile f(blank);
                f.open(QIODevice::WriteOnly);
                f.write(schema::systemBlankData(b));
            }
        }
    }

    // Prepares one insert per table and executes it again with new values for each row, all in a
    // single transaction. The values depend only on the loop counters, so every newly made
    // database gets the same rows.
    void fill()
    {
        db::Transaction t(*db, db::ReadCommitted | db::RecVersion);
        auto prepared = [&](const char* sql) { return std::make_unique<db::Statement>(*db, t, QString::fromUtf8(sql)); };
        // Values are bound by position, so each list must follow the order in which the parameters
        // stand in its SQL text.
        auto run = [](db::Statement& s, const QVariantList& values) {
            for (int i = 0; i < values.size(); ++i)
                s.setParam(i, values[i]);
            s.execute();
        };
        run(*prepared("insert into DISP_RAION (COD, NAME, FULL_NAME, TIP_BD) values (:c, :n, :f, 1)"),
            {kRaion, QStringLiteral("ОНД"), QStringLiteral("ОНД и ПР по городу")});
        auto obj = prepared("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, INSPEK, "
                            "NADZOR_GPN, ARJ, INN, RUKOV, TELEFON, SOBSTV, OGNEST, ETAG) values "
                            "(:r, :c, :k, :kn, :n, 'Инспектор А.Б.', 'Y', 'N', :inn, :ru, :t, :s, 'II', :e)");
        auto ppa = prepared("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, NADO, T_SOST, INN_SERVICING, DAT_TO) "
                            "values (:r, :u, :k, :t, 'N', 2, '2300000001', '2024-01-01')");
        auto water = prepared("insert into OB_VODOPR (ID_RAION, OBJCT_COD, COD_IDENT, VODOPROV, ISPR, OBSLUJ) "
                              "values (:r, :c, :k, 1, 1, 1)");
        auto prov = prepared("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, DAT_BEG, DAT_F) "
                             "values (:r, :u, :k, :t, 1, :n, :b, :f)");
        auto link = prepared("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                             "values (:r, :u, :p, :k)");
        auto predp = prepared("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT_OBJCT, KOL_M) "
                              "values (:r, :u, :p, :k, :m)");
        // NAME is filled because the per-object count by kind skips measures whose name is null.
        auto work = prepared("insert into AGS_WORK (ID_RAION, COD, PREDP, COD_MEROPR, NAME) values "
                             "(:r, :c, :p, :m, 'Мероприятие')");
        auto admpr = prepared("insert into OB_ADMPR (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:r, :u, :p, :k)");
        // The counters run on across all objects, which keeps the numbers unique within the
        // department; object i gets inspections 2i-1 and 2i.
        int ppaUni = 0, provUni = 0, predpUni = 0, workCod = 0, caseUni = 0;
        for (int i = 1; i <= kObjects; ++i) {
            // Padding to six digits keeps the keys the same length: object 1 becomes 172000001 and
            // object 20000 becomes 172020000.
            const QString knd = QStringLiteral("172%1").arg(i, 6, 10, QLatin1Char('0'));
            run(*obj, {kRaion, i, knd, QString::number(i), QStringLiteral("ОБЪЕКТ № %1").arg(i),
                       QStringLiteral("23%1").arg(i % 4000, 8, 10, QLatin1Char('0')), QStringLiteral("Руководитель %1").arg(i),
                       QStringLiteral("8-861-%1").arg(i), 12 + i % 5, QString::number(1 + i % 9)});
            for (int tip : {1, 3, 12, 10})
                run(*ppa, {kRaion, ++ppaUni, knd, tip});
            run(*water, {kRaion, i, knd});
            // An older completed inspection, then the latest one.
            for (int k = 0; k < 2; ++k) {
                ++provUni;
                // Days stay within 1 to 27, so the date is valid in every month. Object 1 gets
                // 2022-02-02 and 2023-02-02, ending on the 6th; the second inspection is always a
                // year later and so the latest.
                const QDate beg = QDate(2022 + k, 1 + i % 12, 1 + i % 27);
                run(*prov, {kRaion, provUni, knd, k == 0 ? 2 : 1, provUni, beg, beg.addDays(4)});
                run(*link, {kRaion, provUni, provUni, knd});
                // Odd objects get two prescriptions per inspection and even ones get one, which
                // gives the average of 1.5.
                for (int p = 0; p <= i % 2; ++p) {
                    ++predpUni;
                    // The last value, KOL_M, has to agree with the three measures inserted below,
                    // since one old statement sums KOL_M and another counts the measure rows.
                    run(*predp, {kRaion, predpUni, provUni, knd, 3});
                    for (int m = 0; m < 3; ++m)
                        run(*work, {kRaion, ++workCod, predpUni, 1 + (i + m) % 14});
                }
                // Cases fall on either inspection: number 3 is the older one of object 2, number 6
                // the latest one of object 3.
                if (provUni % 3 == 0)
                    run(*admpr, {kRaion, ++caseUni, provUni, knd});
            }
        }
        // Committed first, so that the statistics transaction below sees the rows.
        t.commit();
        db::Transaction st(*db, db::ReadCommitted | db::RecVersion);
        db::Statement stats(*db, st);
        // Firebird does not refresh index selectivity as rows are inserted, and its optimizer
        // plans by it. Recomputing it here lets the statements run with plans that suit the filled
        // tables. The :n is the block's own variable, not a parameter to bind.
        stats.setSqlRaw(QStringLiteral(
            "execute block as declare n varchar(63); begin"
            " for select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME in"
            " ('OBJCT', 'PROV_OB', 'OB_PROV_TO_OBJCT', 'OB_PREDP', 'AGS_WORK', 'OB_ADMPR', 'SR_PPA', 'OB_VODOPR',"
            " 'DISP_RAION') into :n do execute statement 'set statistics index \"' || n || '\"'; end"));
        stats.execute();
        st.commit();
    }
};

Data& data()
{
    // Built on the first call, which comes from a running benchmark and so after main has created
    // the application object.
    static Data d;
    return d;
}

void card_read(benchmark::State& state)
{
    Data& d = data();
    size_t rows = 0;
    qint64 inspected = 0, prescriptions = 0, measures = 0;
    for (auto _ : state) {
        const infmap::CardData c = infmap::readCard(*d.db, *d.read, d.reg->currentQuery());
        rows = c.list.size();
        state.counters["keys_ms"] = double(c.keysMs);
        state.counters["grouped_ms"] = double(c.groupedMs);
        // Cleared in each pass, so the totals describe one reading and not the sum of all
        // iterations.
        inspected = prescriptions = measures = 0;
        for (const infmap::CardRow& r : c.rows) {
            inspected += r.inspected;
            prescriptions += r.prescriptions;
            for (qint64 n : r.byKind)
                measures += n;
        }
    }
    // Every object inspected, 1.5 prescriptions an object, 3 measures each of
    // which 13 in 14 have a column.
    state.counters["objects"] = double(rows);
    state.counters["inspected"] = double(inspected);
    // Expected 30,000 over the latest inspections: 10,000 odd objects with two and 10,000 even
    // ones with one. Their 90,000 measures leave about 83,571 in the columns.
    state.counters["prescriptions"] = double(prescriptions);
    state.counters["measures"] = double(measures);
}

void card_write(benchmark::State& state)
{
    Data& d = data();
    // Read once before the loop, so that only the workbook's work is timed.
    const infmap::CardData c = infmap::readCard(*d.db, *d.read, d.reg->currentQuery());
    const QString out = d.dir.path() + QStringLiteral("/written.xlsx");
    int written = 0;
    for (auto _ : state) {
        // A new book from the blank in each pass keeps earlier rows from piling up.
        office::Xlsx book;
        book.open(d.blank, nullptr);
        written = infmap::writeRows(book, c);
        infmap::writeNote(book, written, written);
        book.saveAs(out, nullptr);
    }
    state.counters["objects"] = written;
}

void card_run(benchmark::State& state)
{
    Data& d = data();
    // The hook only answers true and opens nothing itself.
    office::setOpenFileHook([](const QString&) { return true; });
    infmap::Printout p;
    infmap::Job job;
    job.params = d.params;
    job.source = d.reg->currentQuery();
    job.blankPath = d.dir.path() + QStringLiteral("/run.xlsx");
    job.cancelledPath = d.dir.path() + QStringLiteral("/cancelled.xlsx");
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite an existing file, so the previous run's workbook must go
        // first. The timer is paused to keep this preparation out of the result.
        QFile::remove(job.blankPath);
        QFile::copy(d.blank, job.blankPath);
        p.prepareShow();
        state.ResumeTiming();
        p.start(job);
        // Waiting inside the timed part makes the measurement cover the worker's whole run, and
        // the fields of p are read only after it has ended.
        p.waitForWorker();
    }
    state.counters["read_ms"] = double(p.readMs);
    state.counters["write_ms"] = double(p.writeMs);
    state.counters["objects"] = p.progress;
}

// The old way: per object its row, its latest inspection, the counts, the
// measures' sum and the measures by kind, each statement prepared anew.
void per_object_2000(benchmark::State& state)
{
    Data& d = data();
    std::vector<infmap::ObjectKey> keys;
    {
        // The register's query is wrapped to fetch just the two key columns. Its parameters keep
        // their names inside the wrapper and are bound below.
        db::Statement list(*d.db, *d.read, QStringLiteral("select L.ID_RAION, L.COD_IDENT from (") +
                                                d.reg->currentQuery().sql + QStringLiteral(") L"));
        for (auto it = d.reg->currentQuery().params.constBegin(); it != d.reg->currentQuery().params.constEnd(); ++it)
            list.setParam(it.key(), it.value());
        for (list.execute(); !list.eof() && int(keys.size()) < kPerObjectSample; list.next())
            keys.push_back({list.value(0).toInt(), list.value(1).toString()});
    }
    // Constructs a new statement on every call, so the cost of preparing is part of what is
    // measured, then hands each row to take. The map should hold just the names its SQL uses.
    auto once = [&](const QString& sql, const QVariantMap& params, const std::function<void(db::Statement&)>& take) {
        db::Statement s(*d.db, *d.read, sql);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            s.setParam(it.key(), it.value());
        for (s.execute(); !s.eof(); s.next())
            take(s);
    };
    qint64 found = 0;
    for (auto _ : state) {
        for (const infmap::ObjectKey& k : keys) {
            const QVariantMap key{{"R", k.raion}, {"K", k.knd}};
            once(QStringLiteral("select A.OBJCT_NAME, B.FULL_NAME AS RAION, C.NAME AS SOBSTV, A.RUKOV, A.TELEFON,"
                                " A.OGNEST, A.ETAG from OBJCT A left join DISP_RAION B on A.id_raion=B.cod"
                                " left join AGS_SOB C on A.SOBSTV=C.COD where A.COD_IDENT=:K AND A.ID_RAION=:R"),
                 key, [&](db::Statement&) { ++found; });
            // Stays invalid when the object has no completed inspection; the three statements that
            // need its number are then skipped.
            QVariant uni;
            once(QStringLiteral("select first 1 D.UNI from PROV_OB D where D.ID_RAION=:R and D.UNI in"
                                " (select A.UNI_PROVERKA from OB_PROV_TO_OBJCT A where A.ID_RAION=:R and"
                                " A.COD_IDENT=:K) and D.TIP_P in (1,2) and DAT_F is not null and D.typ_nadzor=1"
                                " ORDER BY D.DAT_F DESC"),
                 key, [&](db::Statement& s) { uni = s.value(0); });
            if (!uni.isValid())
                continue;
            const QVariantMap p{{"R", k.raion}, {"K", k.knd}, {"U", uni}};
            // The letter keeps the two rows apart: object 6 has one prescription and one case on
            // its latest inspection, and UNION would merge two bare counts of 1 into one row.
            once(QStringLiteral("select 'P' AS N, count(A.UNI) AS COUNT1 from OB_PREDP A where A.id_raion=:R AND"
                                " A.uni_proverka=:U and A.COD_IDENT_OBJCT=:K UNION select 'A' AS N, count(A.UNI)"
                                " AS COUNT1 from OB_ADMPR A where A.id_raion=:R AND A.uni_proverka=:U"),
                 p, [&](db::Statement&) { ++found; });
            once(QStringLiteral("select sum(B.KOL_M) as KOL_M from OB_PREDP B where B.id_raion=:R AND"
                                " B.uni_proverka=:U and B.COD_IDENT_OBJCT=:K"),
                 p, [&](db::Statement&) { ++found; });
            // Object 1 has two prescriptions with kinds 2, 3 and 4 each, so this returns three
            // rows with a count of 2.
            once(QStringLiteral("select A.COD_MEROPR, count(A.COD_MEROPR) as Count1 from AGS_WORK A, OB_PREDP B"
                                " where A.id_raion=:R AND A.predp=B.uni AND B.uni_proverka=:U and"
                                " B.COD_IDENT_OBJCT=:K AND A.id_raion=B.id_raion AND A.name is not null"
                                " Group by A.COD_MEROPR"),
                 p, [&](db::Statement&) { ++found; });
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["objects"] = double(keys.size());
}

// Wall time sets the iteration count, and CPU time is taken for the whole process, so work done on
// the worker's thread is counted too.
BENCHMARK(card_read)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(card_write)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(card_run)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// One pass already prepares up to 10,000 statements, five for each of 2,000 objects.
BENCHMARK(per_object_2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argv; whatever is left is reported as unrecognized and
    // ends the program with 1 before any database is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
