// A department of about 250,000 rows (5,000 objects, 100,000 violation items
// of acts, 80,000 prescriptions, the rest in proportion) is exported as a
// whole database and merged: (a) into an empty common database, (b) again,
// unchanged, (c) after 5% of its rows changed and 1% deleted, every table
// synchronised. Prints the export beside the bare backup, the restore, each
// merge's time and rows per second, the key comparison of all tables, and
// the restore of the merge's private copy (indexes built only where it is read by).
#include "fusion/deptmerge.h"
#include "fusion/run.h"
#include "platform/db/statement.h"
#include "platform/exchange/archive.h"
#include "platform/exchange/backup.h"
#include "schema/schema.h"
#include "service/wholedb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

// This code goes into ID_RAION of every generated row and into COD of the DISP_RAION row, and it
// is the sender of the exports and of the key comparison, so all of them speak of one department.
constexpr int kDept = 125001;

// The strings are SQL fragments pasted into the statements of fill() and change(). The number of
// columns must match the number of values, and a value must not hold a percent sign followed by a
// digit, which QString::arg would take for a place to fill.
struct Table {
    const char* name;
    const char* keyColumn; // the second key column beside ID_RAION
    int rows;
    const char* columns;   // further columns
    const char* values;    // their values: :K is the row number
    const char* change;    // what a change does to a row
};

// Row numbers tie the tables together. ACT_NAR row 20001 gets ACT = mod(20001, 20000) + 1 = 2,
// which is an existing OB_ACT.UNI, and 100,000 items over 20,000 acts make five for each. PROV_OB
// builds its object code with the same ten-digit padding as OBJCT.COD_IDENT. Adding 1,000,000 to
// NOM moves it past every generated number, the greatest being 80,000.
const Table kTables[] = {
    {"OBJCT", "OBJCT_COD", 5000, "COD_IDENT, OBJCT_NAME, INN, INSPEK",
     "lpad(:K, 10, '0'), 'Object ' || :K, lpad(:K, 10, '7'), 'Petrenko A.V.'", "OBJCT_NAME = OBJCT_NAME || ' chg'"},
    {"OB_ORGANIZ", "COD", 5000, "INN, NAME", "lpad(:K, 10, '7'), 'Organization ' || :K", "NAME = NAME || ' chg'"},
    {"PROV_OB", "UNI", 20000, "COD_IDENT_OBJCT, NOM, NOM_GOD", "lpad(mod(:K, 5000) + 1, 10, '0'), :K, 2026",
     "NOM = NOM + 1000000"},
    {"OB_ACT", "UNI", 20000, "UNI_PROVERKA, NOM, NOM_GOD, PRIM, DAT", ":K, :K, 2026, 'Act ' || :K, date '2026-03-05'",
     "PRIM = PRIM || ' chg'"},
    {"ACT_NAR", "COD", 100000, "ACT, NUM_PP, NAME, NAIMEN",
     "mod(:K, 20000) + 1, mod(:K, 5), 'Violation ' || :K, 'Item ' || mod(:K, 977)", "NAME = NAME || ' chg'"},
    {"OB_PREDP", "UNI", 80000, "UNI_PROVERKA, NOM, NOM_GOD, DAT", "mod(:K, 20000) + 1, :K, 2026, date '2026-03-06'",
     "NOM = NOM + 1000000"},
    {"OB_PRED", "UNI", 20000, "COD_P, N_ISX, DAT_S", "1, 'P-' || :K, date '2026-03-07'", "N_ISX = N_ISX || 'c'"},
};

// The seven tables add up to 250,000, so the result is 250,001.
qint64 totalRows()
{
    qint64 n = 0;
    for (const Table& t : kTables)
        n += t.rows;
    return n + 1; // the department's own row
}

void fill(db::Database& d)
{
    // One transaction holds the department row and all tables, so the data is committed as a
    // whole.
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
        db::Statement(d, t,
                      QStringLiteral("insert into DISP_RAION (COD, FULL_NAME, TIP_BD, VERSION) values "
                                     "(%1, 'Department', 1, 'v14.04(30):29')")
                          .arg(kDept))
            .execute();
        // QString::arg fills the lowest number still open, so the order of the calls matters: rows
        // take %1, the three names %2 to %4, kDept %5 and the values %6. K runs from 1 to tb.rows
        // inclusive, which gives keys without gaps.
        for (const Table& tb : kTables) {
            // One block per table writes its rows in the engine.
            const QString sql = QStringLiteral("execute block as declare K integer = 1; begin while (K <= %1) do begin "
                                               "insert into %2 (ID_RAION, %3, %4) values (%5, :K, %6); K = K + 1; end end")
                                    .arg(tb.rows)
                                    .arg(QString::fromLatin1(tb.name), QString::fromLatin1(tb.keyColumn),
                                         QString::fromLatin1(tb.columns))
                                    .arg(kDept)
                                    .arg(QString::fromLatin1(tb.values));
            // The text is set raw because :K is a variable of the block itself. No parameter is
            // bound from here.
            db::Statement st(d, t);
            st.setSqlRaw(sql);
            st.execute();
        }
    });
}

// 5% of every table's rows changed, 1% deleted.
void change(db::Database& d)
{
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
        for (const Table& tb : kTables) {
            const QString key = QString::fromLatin1(tb.keyColumn), name = QString::fromLatin1(tb.name);
            auto run = [&](const QString& sql) {
                db::Statement st(d, t);
                st.setSqlRaw(sql);
                st.execute();
            };
            // Keys 3, 23, 43 and so on are changed, keys 7, 107, 207 and so on are deleted. A key
            // ending in 07 leaves 7 when divided by 20, never 3, so no row is both changed and
            // deleted. For the 5,000 rows of OBJCT the conditions match 250 and 50 keys.
            run(QStringLiteral("update %1 set %2 where mod(%3, 20) = 3").arg(name, QString::fromLatin1(tb.change), key));
            run(QStringLiteral("delete from %1 where mod(%2, 100) = 7").arg(name, key));
        }
    });
}

double seconds(const QElapsedTimer& c) { return double(c.nsecsElapsed()) / 1e9; }

// The process's processor seconds (the embedded engine's threads included):
// the machine may be shared, so the wall time alone says little.
double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Wall and processor seconds of one phase.
struct Phase {
    double wall = 0, cpu = 0;
};

// The result of f is dropped, so callers pass lambdas that store it in a captured variable. Cpu
// can exceed wall when several threads work at once.
template <typename F>
Phase measured(F&& f)
{
    QElapsedTimer c;
    c.start();
    const double cpu = cpuSeconds();
    f();
    return {seconds(c), cpuSeconds() - cpu};
}

// Everything lives under one temporary directory, which goes away with the scene. The constructor
// must finish before any phase: it creates both databases from the same script, fills the
// department's only, and prepares the archive folder.
struct Scene {
    QTemporaryDir dir;
    db::ConnectParams dept, common;
    QString archives;
    int exports = 0;
    Scene()
    {
        dept.path = dir.filePath(QStringLiteral("dept.gdb"));
        common.path = dir.filePath(QStringLiteral("common.gdb"));
        schema::createDatabase(dept, {schema::mainScript()});
        schema::createDatabase(common, {schema::mainScript()});
        db::Database d(dept);
        d.connect();
        fill(d);
        archives = dir.filePath(QStringLiteral("archives"));
        QDir().mkpath(archives);
        const QString dated = fusion::MergeRun::datedFolder(archives, QDate::currentDate());
        QDir().mkpath(dated);
        // Opening the temporary QFile for writing is enough to create an empty file, which is
        // closed at the end of the statement.
        QFile(QDir(dated).filePath(QStringLiteral("kestor.gbk"))).open(QIODevice::WriteOnly);
    }
    // Exports into the archive folder; the export's seconds.
    Phase exportWhole()
    {
        service::WholeDatabaseRequest r;
        r.source = dept;
        r.sender = kDept;
        r.version = QStringLiteral("v14.04(30):29");
        // The counter gives each export a folder of its own.
        r.folder = dir.filePath(QStringLiteral("temp%1").arg(++exports));
        QDir().mkpath(r.folder);
        // The stamp lies about an hour back, and the counter adds a second per export: the first
        // is now minus 3599 seconds, the second minus 3598. A later export thus carries a later
        // stamp even if the clock has hardly moved.
        r.exported = QDateTime::currentDateTime().addSecs(-3600 + exports);
        service::WholeDatabaseResult out;
        // Only the writing is timed; making the folder before and moving the archive after are
        // left out.
        const Phase p = measured([&] { out = service::writeWholeDatabase(r); });
        if (!out.ok())
            qFatal("export failed: %s", qPrintable(out.message));
        // The archive moves from its own folder to the one merge() reads, under the same file
        // name.
        QFile::rename(out.archivePath, QDir(archives).filePath(QFileInfo(out.archivePath).fileName()));
        return p;
    }
    // One run over the archive folder; its seconds and counters.
    Phase merge(bool synchronise, fusion::Counters& counters)
    {
        fusion::RunSettings s;
        s.common = common;
        s.archiveFolder = archives;
        s.days = 0;
        s.synchronise = synchronise;
        fusion::MergeRun run(s);
        bool ok = false;
        const Phase p = measured([&] { ok = run.run(); });
        // A run that returns true but counted errors also ends the benchmark, so no time is
        // reported for a partly failed merge. The log is printed first because qFatal does not
        // return.
        if (!ok || run.tally().run.errors != 0) {
            std::fprintf(stderr, "%s\n", qPrintable(run.finalLog()));
            qFatal("merge failed");
        }
        counters = run.tally().run;
        return p;
    }
};

// The key comparison of every table alone: nothing merged, nothing to delete.
class SyncOnly : public fusion::ItemSource {
public:
    // Only a reference is kept, so the source must outlive this object.
    explicit SyncOnly(fusion::DepartmentSource& d) : d_(d) {}
    QString version() override { return d_.version(); }
    QSet<int> districts(fusion::Merger& m) override { return d_.districts(m); }
    // The wrapped source's own mergeInto is not called; its synchronise is timed alone, inside the
    // transaction handling of the Merger that calls this.
    void mergeInto(fusion::Merger& m) override
    {
        taken = measured([&] { d_.synchronise(m, true); });
    }
    // Stays at zero if the merger gives up before it calls mergeInto.
    Phase taken;

private:
    fusion::DepartmentSource& d_;
};

// The order of the phases matters. The bare backup and both restores are made before change(),
// merge (a) needs the common database still empty, and (b) and (c) build on what the merge before
// them left. The results are the counters set at the end, since the library's own time covers all
// phases together.
void wholeDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        // Creating and filling the databases is kept out of the library's time.
        state.PauseTiming();
        Scene scene;
        state.ResumeTiming();
        const double rows = double(totalRows());
        const QString bare = scene.dir.filePath(QStringLiteral("bare.gbk"));
        const Phase backup = measured([&] {
            if (!exchange::backupDatabase(scene.dept, bare).ok)
                qFatal("backup failed");
        });
        db::ConnectParams restored = scene.dept;
        restored.path = scene.dir.filePath(QStringLiteral("restored.gdb"));
        const Phase restore = measured([&] {
            if (!exchange::restoreDatabase(bare, restored).ok)
                qFatal("restore failed");
        });
        // The merge's private copy: indexes left inactive but those it reads by.
        db::ConnectParams copy = scene.dept;
        copy.path = scene.dir.filePath(QStringLiteral("copy.gdb"));
        const Phase restoreCopy = measured([&] {
            if (!exchange::restoreDatabase(bare, copy, {}, {}, {true, true}).ok)
                qFatal("restore failed");
            // Set after the restore, so it applies to the connection opened next. Activating the
            // indexes is inside the timed phase and counts towards restore_copy.
            copy.forcedWrites = 0;
            db::Database d(copy);
            d.connect();
            if (!fusion::activateReadingIndexes(d))
                qFatal("indexes not activated");
        });
        // Only this export's time is reported; the two later ones just supply archives for merges
        // (b) and (c).
        const Phase exportA = scene.exportWhole();
        fusion::Counters a, b, cc;
        const Phase mergeA = scene.merge(false, a);
        scene.exportWhole();
        const Phase mergeB = scene.merge(false, b);
        {
            // The block ends the connection before the next export starts.
            db::Database d(scene.dept);
            d.connect();
            change(d);
        }
        scene.exportWhole();
        const Phase mergeC = scene.merge(true, cc);
        // The key comparison of all tables, the restored copy against the common database.
        Phase keys;
        {
            // The restored copy dates from before change(), so it still has the 1% of keys that
            // merge (c) deleted. Every generated key left in the common database is found in it,
            // which is why nothing is there to delete.
            db::Database incoming(restored), common(scene.common);
            incoming.connect();
            common.connect();
            fusion::Tally tally;
            fusion::Merger merger(common, tally, [](const QString& l) {
                if (l.startsWith(QStringLiteral("Ошибка")))
                    std::fprintf(stderr, "%s\n", qPrintable(l));
            });
            fusion::DepartmentSource source(incoming, kDept, {0, true}, [](const QString&) {}, [](const QString&) {});
            SyncOnly sync(source);
            fusion::ArchiveInput in;
            // No archive stands behind this input. The merger is given made-up names and the
            // current time, and the rows come from the open database.
            in.sender = kDept;
            in.exported = QDateTime::currentDateTime();
            in.fileName = QStringLiteral("keys");
            in.checksum = QStringLiteral("keys");
            in.runStarted = in.exported;
            const fusion::ArchiveResult r = merger.merge(in, sync);
            // Another verdict is printed but does not stop the benchmark, unlike a failed merge;
            // the time may then be zero.
            if (r.verdict != fusion::Verdict::Merged)
                std::fprintf(stderr, "key comparison: %s\n", qPrintable(r.reason));
            keys = sync.taken;
        }
        auto both = [&](const char* name, const Phase& p) {
            state.counters[std::string(name) + "_s"] = p.wall;
            state.counters[std::string(name) + "_cpu_s"] = p.cpu;
        };
        state.counters["rows"] = rows;
        both("bare_backup", backup);
        both("export", exportA);
        // Above 1 the export is slower than the bare backup: 30 s against 20 s gives 1.5.
        state.counters["export_over_backup"] = exportA.wall / backup.wall;
        state.counters["export_over_backup_cpu"] = exportA.cpu / backup.cpu;
        both("restore", restore);
        both("restore_copy", restoreCopy);
        both("merge_a", mergeA);
        state.counters["merge_a_rows_per_s"] = rows / mergeA.wall;
        both("merge_b", mergeB);
        state.counters["merge_b_over_a"] = mergeB.wall / mergeA.wall;
        state.counters["merge_b_over_a_cpu"] = mergeB.cpu / mergeA.cpu;
        both("merge_c", mergeC);
        // The rate counts the whole starting set of 250,001 rows, not just the changed ones, so it
        // compares with that of merge (a).
        state.counters["merge_c_rows_per_s"] = rows / mergeC.wall;
        both("key_comparison", keys);
        std::fprintf(stderr, "(a) inserted %lld; (b) updated %lld; (c) updated %lld deleted %lld\n",
                     static_cast<long long>(a.inserted), static_cast<long long>(b.updated),
                     static_cast<long long>(cc.updated), static_cast<long long>(cc.deleted));
        // Sixteen numbers follow in the order of the eight labels, wall before cpu; a new phase
        // must be added to both the text and the arguments.
        std::fprintf(stderr,
                     "phase            wall s   cpu s\n"
                     "bare backup     %7.2f %7.2f\nexport          %7.2f %7.2f\nrestore         %7.2f %7.2f\n"
                     "merge (a)       %7.2f %7.2f\nmerge (b)       %7.2f %7.2f\nmerge (c)       %7.2f %7.2f\n"
                     "key comparison  %7.2f %7.2f\nrestore (copy)  %7.2f %7.2f\n",
                     backup.wall, backup.cpu, exportA.wall, exportA.cpu, restore.wall, restore.cpu, mergeA.wall,
                     mergeA.cpu, mergeB.wall, mergeB.cpu, mergeC.wall, mergeC.cpu, keys.wall, keys.cpu, restoreCopy.wall,
                     restoreCopy.cpu);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // One iteration, because a single pass already builds, exports and merges whole databases.
    // Real time is used as the work may run in threads of the engine.
    benchmark::RegisterBenchmark("BM_WholeDatabase", wholeDatabase)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
