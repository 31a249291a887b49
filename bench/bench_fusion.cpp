// Merges the change sets of 30 departments, about 10,000 records each (new,
// changed and unchanged rows, deletion orders), into a common database that
// already holds the departments' older rows: once embedded, and once through
// a Firebird server when KESTOR_TEST_FBSERVER ("host/port") and
// KESTOR_TEST_FBSERVER_DIR name one. Prints the merge's records per second
// beside the rate at which one prepared statement inserts rows here (what
// bench_db measures), and their ratio; beside the rate at which the engine
// does the same writes by itself, the floor under any merge; and beside the
// rate of the plain way, a look-up and a write per record from here.
//
// The load of this machine changes from minute to minute, and it only ever
// slows a run down. So the merge runs three times, each on fresh copies of
// the same database and archives, with insert runs before, between and after
// them; the ratio is that of the best merge to the best insert run, and the
// medians stand beside it.
#include "bench/runstats.h"
#include "fusion/run.h"
#include "platform/db/statement.h"
#include "platform/exchange/archive.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kDepartments = 30;
constexpr int kOld = 6000;       // rows of each department already there
constexpr int kNew = 4000;       // new rows sent
constexpr int kChanged = 2500;   // old rows sent changed
constexpr int kUnchanged = 2500; // old rows sent as they are
constexpr int kDeleted = 1000;   // old rows ordered deleted
constexpr int kRecords = kDepartments * (kNew + kChanged + kUnchanged + kDeleted);

int code(int d) { return 124001 + d; }

QString note(int dept, int uni, bool changed)
{
    return QStringLiteral("Акт %1/%2%3").arg(dept).arg(uni).arg(changed ? QStringLiteral(" изм.") : QString());
}

QByteArray act(int dept, int uni, bool changed)
{
    return "<item table=\"OB_ACT\"><ID_RAION>" + QByteArray::number(dept) + "</ID_RAION><UNI>" + QByteArray::number(uni) +
           "</UNI><UNI_PROVERKA>" + QByteArray::number(uni / 3) + "</UNI_PROVERKA><COD_IDENT>101" +
           QByteArray::number(1000000 + uni % 9000000) + "</COD_IDENT><TIP_O>1</TIP_O><TYP_NADZOR>1</TYP_NADZOR><NOM>" +
           QByteArray::number(uni) + "</NOM><NOM_GOD>2026</NOM_GOD><DAT>05.03.2026</DAT><KOL_M>" +
           QByteArray::number(uni % 7) + "</KOL_M><FAM>Ковалев С.Н.</FAM><PRIM>" + note(dept, uni, changed).toUtf8() +
           "</PRIM><STAT>1</STAT></item>\n";
}

// One act of a department, unchanged, as its archive carries it.
const QString kInsertAct = QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, "
                                          "NOM, NOM_GOD, DAT, KOL_M, FAM, PRIM) values "
                                          "(:P0, :P1, :P2, :P3, 1, 1, :P4, 2026, :P5, :P6, :P7, :P8)");

void insertAct(db::Statement& ins, int dept, int uni)
{
    ins.setParam(0, dept);
    ins.setParam(1, uni);
    ins.setParam(2, uni / 3);
    ins.setParam(3, QStringLiteral("101") + QString::number(1000000 + uni % 9000000));
    ins.setParam(4, uni);
    ins.setParam(5, QDate(2026, 3, 5));
    ins.setParam(6, uni % 7);
    ins.setParam(7, QStringLiteral("Ковалев С.Н."));
    ins.setParam(8, note(dept, uni, false));
    ins.execute();
}

// A common database with the departments' older rows, and their archives.
struct Scene {
    QTemporaryDir dir;
    QString archives;
    db::ConnectParams common;
    int rounds = 0;

    struct Round {
        db::ConnectParams common;
        QString archives;
        QString file; // the copy of the common database
    };

    // Copies of the common database and, unless told not to, the archive
    // folder for one merge: through the server when one is named.
    Round round(const QString& server, const QString& serverDir, bool withArchives = true)
    {
        ++rounds;
        Round r;
        r.common = common;
        if (server.isEmpty()) {
            r.file = dir.filePath(QStringLiteral("common%1.gdb").arg(rounds));
            r.common.path = r.file;
        } else {
            r.file = QDir(serverDir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".gdb"));
            r.common.path = server + QLatin1Char(':') + r.file;
        }
        QFile::copy(common.path, r.file);
        if (withArchives) {
            r.archives = dir.filePath(QStringLiteral("archives%1").arg(rounds));
            copyFolder(archives, r.archives);
        }
        return r;
    }

    static void copyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo& f : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = QDir(to).filePath(f.fileName());
            if (f.isDir())
                copyFolder(f.filePath(), target);
            else
                QFile::copy(f.filePath(), target);
        }
    }

    Scene()
    {
        common.path = dir.filePath(QStringLiteral("common.gdb"));
        schema::createDatabase(common, {schema::mainScript()});
        db::Database d(common);
        d.connect();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
            db::Statement ins(d, t, kInsertAct);
            for (int dd = 0; dd < kDepartments; ++dd)
                for (int u = 1; u <= kOld; ++u)
                    insertAct(ins, code(dd), u);
        });
        archives = dir.filePath(QStringLiteral("archives"));
        QDir().mkpath(archives);
        // Today's backup is there already: the run merges and nothing else.
        const QString dated = fusion::MergeRun::datedFolder(archives, QDate::currentDate());
        QDir().mkpath(dated);
        QFile(QDir(dated).filePath(QStringLiteral("kestor.gbk"))).open(QIODevice::WriteOnly);
        const QDateTime exported(QDate::currentDate().addDays(-1), QTime(9, 0));
        for (int dd = 0; dd < kDepartments; ++dd) {
            const int c = code(dd);
            QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kestor><ver>v14.04(30):29</ver><day>40</day><sender>" +
                             QByteArray::number(c) + "</sender><exported>" + exported.toString(Qt::ISODate).toUtf8() +
                             "</exported>\n";
            for (int u = 1; u <= kChanged; ++u)
                xml += act(c, u, true);
            for (int u = kChanged + 1; u <= kChanged + kUnchanged; ++u)
                xml += act(c, u, false);
            for (int u = kOld + 1; u <= kOld + kNew; ++u)
                xml += act(c, u, false);
            for (int u = kOld - kDeleted + 1; u <= kOld; ++u)
                xml += "<item table=\"STATISTICS_DEL_INFO\"><UNI>" + QByteArray::number(u) +
                       "</UNI><TABLE_NAME>OB_ACT</TABLE_NAME><PK_ID_RAION>" + QByteArray::number(c) +
                       "</PK_ID_RAION><PK_UNI>" + QByteArray::number(u) + "</PK_UNI><STAT>1</STAT></item>\n";
            xml += "</kestor>\n";
            const QString stem = QStringLiteral("vexo%1_%2_%3").arg(c).arg(exported.date().day()).arg(exported.date().month());
            const QString xmlPath = dir.filePath(stem + QStringLiteral(".xml"));
            QFile f(xmlPath);
            f.open(QIODevice::WriteOnly);
            f.write(xml);
            f.close();
            exchange::writeZip(QDir(archives).filePath(stem + QStringLiteral(".zip")), stem + QStringLiteral(".xml"), xmlPath);
            QFile::remove(xmlPath);
        }
    }
};

struct Rate {
    double wall = 0, cpu = 0; // per second of elapsed and of processor time
};

// The rate of `count` things done by `work`.
template <typename Work>
Rate timed(double count, Work&& work)
{
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpu = std::clock();
    work();
    return {count / (double(clock.nsecsElapsed()) / 1e9), count / (double(std::clock() - cpu) / CLOCKS_PER_SEC)};
}

// Rows per second through one prepared insert in one transaction, as
// bench_db counts them: the statement's executions, not the commit after.
Rate preparedInsertRate()
{
    QTemporaryDir dir;
    db::ConnectParams p;
    p.path = dir.filePath(QStringLiteral("insert.fdb"));
    db::Database::create(p);
    db::Database d(p);
    d.connect();
    db::inTransaction(d, db::ReadCommitted, [&](db::Transaction& t) {
        db::Statement(d, t, QStringLiteral("create table OBJ (ID_RAION integer not null, UNI integer not null, "
                                           "NAME varchar(200), primary key (ID_RAION, UNI))"))
            .execute();
    });
    constexpr int kRows = 200000;
    db::Transaction t(d, db::ReadCommitted | db::RecVersion);
    db::Statement ins(d, t, QStringLiteral("insert into OBJ (ID_RAION, UNI, NAME) values (:r, :u, :n)"));
    const Rate rate = timed(kRows, [&] {
        for (int i = 1; i <= kRows; ++i) {
            ins.setParam(0, 1);
            ins.setParam(1, i);
            ins.setParam(2, QStringLiteral("Объект"));
            ins.execute();
        }
    });
    t.commit();
    return rate;
}

// A department's archive written by the engine itself: one block inside
// the database that inserts, changes, reads and deletes the rows the
// archive names, with no file read, no value passed in and no row sent out.
// Its rate is the floor under any merge on this schema and machine. (The block's variables are named in
// quotes where a colon goes before them: a bare colon and name would be read
// as a parameter of the statement.)
void engineAlone(db::Database& d, db::Transaction& t, int dept)
{
    db::Statement block(
        d, t,
        QStringLiteral(
            "execute block (R integer = :P0, OLD_ROWS integer = :P1, NEW_ROWS integer = :P2, "
            "CHANGED integer = :P3, UNCHANGED integer = :P4, DELETED integer = :P5) as\n"
            "declare i integer; declare p varchar(300);\n"
            "begin\n"
            "  i = 1;\n"
            "  while (i <= CHANGED) do begin\n"
            "    update OB_ACT set PRIM = 'Акт ' || :\"R\" || '/' || :\"I\" || ' изм.' where ID_RAION = :\"R\" and UNI = :\"I\";\n"
            "    i = i + 1;\n"
            "  end\n"
            "  while (i <= CHANGED + UNCHANGED) do begin\n"
            "    select PRIM from OB_ACT where ID_RAION = :\"R\" and UNI = :\"I\" into :\"P\";\n"
            "    i = i + 1;\n"
            "  end\n"
            "  i = OLD_ROWS + 1;\n"
            "  while (i <= OLD_ROWS + NEW_ROWS) do begin\n"
            "    insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, DAT, "
            "KOL_M, FAM, PRIM, STAT) values (:\"R\", :\"I\", :\"I\" / 3, '101' || (1000000 + mod(:\"I\", 9000000)), 1, 1, :\"I\", "
            "2026, date '2026-03-05', mod(:\"I\", 7), 'Ковалев С.Н.', 'Акт ' || :\"R\" || '/' || :\"I\", 1);\n"
            "    i = i + 1;\n"
            "  end\n"
            "  i = OLD_ROWS - DELETED + 1;\n"
            "  while (i <= OLD_ROWS) do begin\n"
            "    delete from OB_ACT where ID_RAION = :\"R\" and UNI = :\"I\";\n"
            "    i = i + 1;\n"
            "  end\n"
            "end"));
    block.setParam(0, dept);
    block.setParam(1, kOld);
    block.setParam(2, kNew);
    block.setParam(3, kChanged);
    block.setParam(4, kUnchanged);
    block.setParam(5, kDeleted);
    block.execute();
}

// A department's archive done the plain way: the same rows written as the
// merge writes them, each record's stored row looked up by its key through
// one prepared statement, then written through another (changed, inserted
// or deleted), with no file read and nothing compared. Its rate is what one
// keyed look-up and one prepared write per record cost on this schema and
// machine, without any of the merge's own work.
void plainLoop(db::Database& d, db::Transaction& t, int dept)
{
    db::Statement look(d, t, QStringLiteral("select OB_ACT.*, RDB$DB_KEY from OB_ACT where ID_RAION = :r and UNI = :u"));
    db::Statement change(d, t, QStringLiteral("update OB_ACT set PRIM = :p where RDB$DB_KEY = :k"));
    db::Statement remove(d, t, QStringLiteral("delete from OB_ACT where ID_RAION = :r and UNI = :u"));
    db::Statement insert(d, t, kInsertAct);
    // The stored row's address; none when the key has no row.
    auto stored = [&](int u) {
        look.setParam(0, dept);
        look.setParam(1, u);
        look.execute();
        QVariant address;
        if (!look.eof())
            address = look.value(int(look.columns().size()) - 1);
        look.close();
        return address;
    };
    for (int u = 1; u <= kChanged; ++u) {
        change.setParam(0, note(dept, u, true));
        change.setParam(1, stored(u));
        change.execute();
    }
    for (int u = kChanged + 1; u <= kChanged + kUnchanged; ++u)
        stored(u);
    for (int u = kOld + 1; u <= kOld + kNew; ++u) {
        stored(u);
        insertAct(insert, dept, u);
    }
    for (int u = kOld - kDeleted + 1; u <= kOld; ++u) {
        remove.setParam(0, dept);
        remove.setParam(1, u);
        remove.execute();
    }
}

// Records per second of `work` done for every department, each in one
// transaction, on a fresh copy of the common database.
template <typename Work>
Rate perDepartment(Scene& scene, const QString& server, const QString& serverDir, Work&& work)
{
    const Scene::Round copy = scene.round(server, serverDir, false);
    Rate rate;
    {
        db::Database d(copy.common);
        d.connect();
        rate = timed(kRecords, [&] {
            for (int dd = 0; dd < kDepartments; ++dd)
                db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait,
                                  [&](db::Transaction& t) { work(d, t, code(dd)); });
        });
    }
    QFile::remove(copy.file);
    return rate;
}

void merge(benchmark::State& state, const QString& server, const QString& serverDir)
{
    constexpr int kRounds = 3;
    Scene scene;
    std::vector<Rate> inserts{preparedInsertRate()};
    std::vector<Rate> merges, engine, plain;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            state.PauseTiming();
            const Scene::Round round = scene.round(server, serverDir);
            fusion::RunSettings s;
            s.common = round.common;
            s.archiveFolder = round.archives;
            auto run = std::make_unique<fusion::MergeRun>(s);
            state.ResumeTiming();
            bool ok = false;
            merges.push_back(timed(kRecords, [&] { ok = run->run(); }));
            const fusion::Counters c = run->tally().run;
            const QStringList failures = run->log().filter(QStringLiteral("Ошибка")).mid(0, 6);
            run.reset(); // lets go of the copy
            QFile::remove(round.file);
            if (!ok || c.errors != 0 || c.inserted != kDepartments * kNew || c.updated != kDepartments * kChanged ||
                c.deleted != kDepartments * kDeleted) {
                // Kept past the call: the library may keep the pointer.
                static std::string why;
                why = QStringLiteral("the merge did not do what was sent: inserted %1, updated %2, deleted %3, errors %4\n%5")
                          .arg(c.inserted)
                          .arg(c.updated)
                          .arg(c.deleted)
                          .arg(c.errors)
                          .arg(failures.join(QLatin1Char('\n')))
                          .toStdString();
                state.SkipWithError(why.c_str());
                return;
            }
            state.PauseTiming();
            inserts.push_back(preparedInsertRate());
            engine.push_back(perDepartment(scene, server, serverDir, engineAlone));
            plain.push_back(perDepartment(scene, server, serverDir, plainLoop));
            state.ResumeTiming();
        }
    }
    auto of = [](const std::vector<Rate>& runs, double Rate::*measure) {
        std::vector<double> v;
        for (const Rate& r : runs)
            v.push_back(r.*measure);
        return benchstats::spread(std::move(v));
    };
    const benchstats::Spread merged = of(merges, &Rate::wall), inserted = of(inserts, &Rate::wall);
    state.counters["records_per_second"] = merged.best;
    state.counters["prepared_insert_rows_per_second"] = inserted.best;
    state.counters["ratio"] = merged.best / inserted.best;
    state.counters["records_per_second_median"] = merged.median;
    state.counters["prepared_insert_median"] = inserted.median;
    state.counters["ratio_of_medians"] = merged.median / inserted.median;
    // What the merge reaches of the engine doing the same writes alone.
    const benchstats::Spread alone = of(engine, &Rate::wall);
    state.counters["engine_alone_records_per_second"] = alone.best;
    state.counters["engine_alone_median"] = alone.median;
    state.counters["ratio_to_engine_alone"] = merged.best / alone.best;
    // The same ratio for the engine alone: the most any merge could reach.
    state.counters["engine_alone_ratio"] = alone.best / inserted.best;
    // And for the plain look-up and write of each record.
    const benchstats::Spread plainly = of(plain, &Rate::wall);
    state.counters["plain_loop_records_per_second"] = plainly.best;
    state.counters["plain_loop_ratio"] = plainly.best / inserted.best;
    // Processor time of the whole process (the embedded engine included):
    // what the merge costs where other work shares the machine.
    state.counters["records_per_cpu_s"] = of(merges, &Rate::cpu).best;
    state.counters["prepared_insert_rows_per_cpu_s"] = of(inserts, &Rate::cpu).best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_MergeThirtyDepartments/embedded", merge, QString(), QString())
        ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    const QString server = qEnvironmentVariable("KESTOR_TEST_FBSERVER");
    const QString serverDir = qEnvironmentVariable("KESTOR_TEST_FBSERVER_DIR");
    if (!server.isEmpty() && !serverDir.isEmpty())
        benchmark::RegisterBenchmark("BM_MergeThirtyDepartments/served", merge, server, serverDir)
            ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
