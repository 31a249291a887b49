// The portable copy over a large department: one department of 100,000
// objects (made from the program's schema script, rows inserted through one
// prepared statement). "bare" is a backup and a restore of the main and the
// documents database through the engine's services; "build" is the whole
// build of the copy (program copy, both databases restored beside, marked
// and renamed, settings and launcher). "transfer" carries 200 acts of 10
// violations each from a portable database into the main one; its
// documents_per_second counter is the rate. "left_behind" looks in a built
// copy, 200 objects corrected and 200 sub-objects added in it, for what no
// transfer carries, as the transfer's summary and the refresh's question do.
#include "platform/db/statement.h"
#include "platform/exchange/backup.h"
#include "schema/schema.h"
#include "service/portable.h"
#include "service/portablechanges.h"
#include "service/portabletransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kObjects = 100000;
constexpr int kRaion = 123001;
constexpr int kDocuments = 200;
constexpr int kItems = 10;

void exec(db::Database& d, db::Transaction& t, const QString& sql, const QVariantList& values = {})
{
    db::Statement s(d, t, sql);
    for (int i = 0; i < values.size(); ++i)
        s.setParam(i, values[i]);
    s.execute();
}

struct Data {
    QTemporaryDir dir;
    db::ConnectParams main, docs;

    Data()
    {
        main.path = dir.filePath(QStringLiteral("KESTOR.GDB"));
        docs.path = dir.filePath(QStringLiteral("KESTOR_DOCS.GDB"));
        schema::createDatabase(main, {schema::mainScript()});
        schema::createDatabase(docs, {schema::docsScript()});
        db::Database d(main);
        d.connect();
        db::Transaction t(d, db::ReadCommitted | db::RecVersion);
        exec(d, t, QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, TIP_BD, VERSION) values (:c, 'Отдел', "
                                  "'ОНД по району', 1, 'v14.04(30):29')"),
             {kRaion});
        db::Statement obj(d, t,
                          QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, INN, "
                                         "DOM, DIST_PCH) values (:r, :c, :ci, :n, :i, :inn, :dom, :dist)"));
        for (int i = 1; i <= kObjects; ++i) {
            obj.setParam(0, kRaion);
            obj.setParam(1, i);
            obj.setParam(2, QString::number(1000000 + i));
            obj.setParam(3, QStringLiteral("ОБЪЕКТ № %1").arg(i));
            obj.setParam(4, QStringLiteral("Инспектор%1 А.Б.").arg(i % 12));
            obj.setParam(5, QStringLiteral("23%1").arg(i, 8, 10, QLatin1Char('0')));
            obj.setParam(6, QString::number(1 + i % 120));
            obj.setParam(7, double(i % 500) / 10.0);
            obj.execute();
        }
        t.commit();
        d.disconnect();
    }
};

Data& data()
{
    static Data d;
    return d;
}

void bare(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    for (auto _ : state) {
        for (const db::ConnectParams* p : {&d.main, &d.docs}) {
            const QString backup = out.filePath(QStringLiteral("copy.gbk"));
            db::ConnectParams target = *p;
            target.path = out.filePath(QStringLiteral("copy.gdb"));
            QFile::remove(backup);
            QFile::remove(target.path);
            if (!exchange::backupDatabase(*p, backup).ok || !exchange::restoreDatabase(backup, target).ok)
                state.SkipWithError("backup or restore failed");
        }
    }
}

// A build of the department's copy into out.
portable::BuildInputs buildInputs(const Data& d, const QTemporaryDir& out)
{
    portable::BuildInputs in;
    in.layout = portable::Layout{out.filePath(QStringLiteral("GPNM"))};
    in.main = d.main;
    in.docs = d.docs;
    in.idRaion = kRaion;
    in.programFile = QCoreApplication::applicationFilePath();
    in.desktop = out.path();
    in.host = QStringLiteral("ond");
    return in;
}

void build(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    const portable::BuildInputs in = buildInputs(d, out);
    for (auto _ : state) {
        const portable::BuildResult r = portable::BuildMobileVersion(in);
        if (!r.ok)
            state.SkipWithError(r.message.toStdString().c_str());
    }
}

void transfer(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    const QString mainCopy = out.filePath(QStringLiteral("main.gdb"));
    const QString mobile = out.filePath(QStringLiteral("mobile.gdb"));
    int documents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(mainCopy);
        QFile::remove(mobile);
        QFile::copy(d.main.path, mainCopy);
        QFile::copy(d.main.path, mobile);
        db::ConnectParams mp = d.main, pp = d.main;
        mp.path = mainCopy;
        pp.path = mobile;
        db::Database mainDb(mp), portableDb(pp);
        mainDb.connect();
        portableDb.connect();
        {
            db::Transaction t(portableDb, db::ReadCommitted | db::RecVersion);
            exec(portableDb, t, QStringLiteral("update DISP_RAION set TIP_BD=99 where COD=:c"), {kRaion});
            db::Statement act(portableDb, t,
                              QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT, FAM, PRIM) "
                                             "values (:r, :u, :c, :n, current_date, 'Инспектор1 А.Б.', :p)"));
            db::Statement item(portableDb, t,
                               QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, NAIMEN) values "
                                              "(:r, :c, :a, :n, :name, :text)"));
            for (int i = 1; i <= kDocuments; ++i) {
                act.setParam(0, kRaion);
                act.setParam(1, i);
                act.setParam(2, QString::number(1000000 + i * 7));
                act.setParam(3, QStringLiteral("А-%1").arg(i));
                act.setParam(4, QStringLiteral("Акт проверки объекта %1").arg(i));
                act.execute();
                for (int k = 1; k <= kItems; ++k) {
                    item.setParam(0, kRaion);
                    item.setParam(1, i * 100 + k);
                    item.setParam(2, i);
                    item.setParam(3, k);
                    item.setParam(4, QStringLiteral("Нарушение %1").arg(k));
                    item.setParam(5, QStringLiteral("Не обеспечено выполнение требования п. %1").arg(k));
                    item.execute();
                }
            }
            t.commit();
        }
        std::vector<portable::ListRow> rows = portable::readTransferList(portableDb, kRaion, portable::DocKind::Acts);
        for (portable::ListRow& r : rows)
            r.ticked = true;
        state.ResumeTiming();
        portable::Transfer tr(portableDb, mainDb, kRaion);
        tr.run(rows);
        state.PauseTiming();
        if (tr.counters().actsAdded != kDocuments || tr.counters().actItemsAdded != kDocuments * kItems)
            state.SkipWithError(tr.summary().toStdString().c_str());
        documents += tr.counters().actsAdded;
        state.ResumeTiming();
    }
    state.counters["documents_per_second"] = benchmark::Counter(documents, benchmark::Counter::kIsRate);
}

void left_behind(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    const portable::BuildInputs in = buildInputs(d, out);
    const portable::BuildResult r = portable::BuildMobileVersion(in);
    if (!r.ok) {
        state.SkipWithError(r.message.toStdString().c_str());
        return;
    }
    db::ConnectParams p = d.main;
    p.path = in.layout.mainDatabase();
    db::Database copy(p), office(d.main);
    copy.connect();
    office.connect();
    {
        db::Transaction t(copy, db::ReadCommitted | db::RecVersion);
        db::Statement card(copy, t, QStringLiteral("update OBJCT set TELEFON='20-30-40' where ID_RAION=:r and OBJCT_COD=:c"));
        db::Statement sub(copy, t,
                          QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) values (:r, :u, :c, 'КОРПУС')"));
        for (int i = 1; i <= 200; ++i) {
            card.setParam(0, kRaion);
            card.setParam(1, i * 400);
            card.execute();
            sub.setParam(0, kRaion);
            sub.setParam(1, i);
            sub.setParam(2, QString::number(1000000 + i * 401));
            sub.execute();
        }
        t.commit();
    }
    for (auto _ : state) {
        const portable::LeftBehind left = portable::leftBehind(copy, portable::CopyBase::Main, &office);
        if (left.items.size() != 400)
            state.SkipWithError("not every change was found");
    }
    copy.disconnect();
    office.disconnect();
}

BENCHMARK(bare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(build)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(transfer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(left_behind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
