// Database upkeep over a generated regional database of 30 departments
// (100,000 objects, 60,000 register entries, 120,000 acts with 600,000
// violations, 100,000 prescriptions with 400,000 measures, about 2% of each
// faulty): each of the nine checks of the data-quality control lists and
// counts its rows (at most 10000) as the window does; and a build-27 copy of
// the database is upgraded to the program's build.
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "schema/schema.h"
#include "service/dataquality.h"
#include "service/upgrade.h"
#include "shell/global.h"
#include "tests/service/upgrade_fixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFirst = 124001;
constexpr int kDepartments = 30;
constexpr unsigned kRw = db::ReadCommitted | db::RecVersion | db::Wait;

void execRaw(db::Database& d, const QString& sql)
{
    db::inTransaction(d, kRw, [&](db::Transaction& t) {
        db::Statement q(d, t);
        q.setSqlRaw(sql);
        q.execute();
    });
}

// The regional database: 30 departments of objects, register entries, acts
// and prescriptions, each kind with about 2% of faulty records.
QStringList generation()
{
    QStringList s;
    s << QStringLiteral(
        "execute block as declare i integer = 0; begin "
        "while (i < 30) do begin insert into DISP_RAION (COD, FULL_NAME, TIP_BD, VERSION) values "
        "(124001 + :i, 'ОНД № ' || (:i + 1), 1, 'v14.04(30):29'); i = i + 1; end end");
    // Register entries: every 50th shares the INN of the one before; the last
    // 1,200 are referred to by nothing.
    s << QStringLiteral(
        "execute block as declare i integer = 0; begin while (i < 60000) do begin "
        "insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, NAME_SOCR, UR_ADR) values (124001, :i + 1, "
        "'23' || lpad(iif(mod(:i, 50) = 49, :i - 1, :i), 8, '0'), 'Организация ' || :i, 'Орг. ' || :i, "
        "'ул. Садовая, ' || mod(:i, 200)); i = i + 1; end end");
    // Objects: every 50th repeats the code of the one before, every 50th
    // (another) lacks its main data.
    s << QStringLiteral(
        "execute block as declare i integer = 0; begin while (i < 100000) do begin "
        "insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, INN, SOBSTV, VEDOM, OGNEST, VID_OB, "
        "OWNER, VID_ORG, VID_ORGANIZ1, PCHCOD_RW, DIST_PCH, ETAG, RUKOV, INFORM, NADZOR_GPN) values ("
        "124001 + mod(:i, 30), :i + 1, '101' || lpad(iif(mod(:i, 50) = 49, :i - 30, :i), 7, '0'), "
        "'Объект ' || :i, 'Петренко А.В.', '23' || lpad(mod(:i, 58800), 8, '0'), 1, "
        "iif(mod(:i, 50) = 10, null, 1), 1, 1, 1, 1, 1, 1, 1, 2, 'Иванов', 'гидрант', 'Y'); i = i + 1; end end");
    // Acts with five violations each: every 100th without its inspection,
    // every 97th without its number of items.
    s << QStringLiteral(
        "execute block as declare i integer = 0; declare k integer; begin while (i < 120000) do begin "
        "insert into OB_ACT (ID_RAION, UNI, BLANC_NOM, DAT, FAM, UNI_PROVERKA, KOL_M, TIP_O, COD_IDENT, TYP_NADZOR) "
        "values (124001 + mod(:i, 30), :i + 1, :i + 1, dateadd(mod(:i, 700) day to date '2019-01-01'), "
        "'Петренко А.В.', iif(mod(:i, 100) = 7, null, :i + 1), iif(mod(:i, 97) = 3, null, 5), 1, "
        "'101' || lpad(mod(:i, 100000), 7, '0'), 1); "
        "k = 0; while (k < 5) do begin insert into ACT_NAR (ID_RAION, COD, ACT, NAIMEN) values "
        "(124001 + mod(:i, 30), :i * 5 + :k + 1, :i + 1, 'Нарушение ' || :k); k = k + 1; end "
        "i = i + 1; end end");
    // Prescriptions with four measures each, faulty alike (and every 97th without its deadline).
    s << QStringLiteral(
        "execute block as declare i integer = 0; declare k integer; begin while (i < 100000) do begin "
        "insert into OB_PREDP (ID_RAION, UNI, BLANC_NOM, DAT, FAM, UNI_PROVERKA, KOL_M, TIP_O, COD_IDENT, DAT_VIEP, "
        "TYP_NADZOR) values (124001 + mod(:i, 30), :i + 1, :i + 1, dateadd(mod(:i, 700) day to date '2019-01-01'), "
        "'Петренко А.В.', iif(mod(:i, 100) = 7, null, :i + 1), 4, 1, '101' || lpad(mod(:i, 100000), 7, '0'), "
        "iif(mod(:i, 97) = 3, null, date '2021-01-01'), 1); "
        "k = 0; while (k < 4) do begin insert into AGS_WORK (ID_RAION, COD, PREDP, NAIMEN) values "
        "(124001 + mod(:i, 30), :i * 4 + :k + 1, :i + 1, 'Мероприятие ' || :k); k = k + 1; end "
        "i = i + 1; end end");
    return s;
}

// Generating the region takes half a minute, so the files are kept in the
// build folder between runs under a key of everything they are made from: the
// two schema scripts, the generating statements and the layout version below
// (raise it when the way the files are made changes otherwise). Each run
// works on fresh copies; only the generation is skipped.
constexpr int kRegionCacheLayout = 1;

QString regionCacheKey()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray::number(kRegionCacheLayout));
    for (const QString& part : QStringList{schema::mainScript(), schema::docsScript()} + generation()) {
        h.addData(QByteArrayView("\n--\n"));
        h.addData(part.toUtf8());
    }
    return QString::fromLatin1(h.result().toHex().left(16));
}

// The copy appears under its name only whole: an interrupted run leaves no
// truncated file for the next one to take.
bool copyWritable(const QString& from, const QString& to)
{
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    QFile::remove(to);
    if (!QFile::copy(from, part) || !QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    return QFile::rename(part, to);
}

struct Region {
    QTemporaryDir dir;
    db::ConnectParams main, docs;
    Region()
    {
        QElapsedTimer t;
        t.start();
        main.path = dir.filePath(QStringLiteral("region.fdb"));
        docs.path = dir.filePath(QStringLiteral("region_docs.fdb"));
        const QDir cacheRoot(QCoreApplication::applicationDirPath() + QStringLiteral("/upkeep-region-cache"));
        const QString key = regionCacheKey();
        const QString cachedMain = cacheRoot.filePath(key + QStringLiteral("/region.fdb"));
        const QString cachedDocs = cacheRoot.filePath(key + QStringLiteral("/region_docs.fdb"));
        if (QFile::exists(cachedMain) && QFile::exists(cachedDocs) && copyWritable(cachedMain, main.path) &&
            copyWritable(cachedDocs, docs.path)) {
            std::fprintf(stderr, "region from cache %s: %lld ms\n", qPrintable(key),
                         static_cast<long long>(t.elapsed()));
            return;
        }
        schema::createDatabase(main, {schema::mainScript()});
        schema::createDatabase(docs, {schema::docsScript()});
        db::Database d(main);
        d.connect();
        for (const QString& sql : generation())
            execRaw(d, sql);
        d.disconnect();
        std::fprintf(stderr, "generated region: %lld ms\n", static_cast<long long>(t.elapsed()));
        // Files of other keys are stale: only the current pair is kept.
        QDir(cacheRoot).removeRecursively();
        if (!QDir().mkpath(cacheRoot.filePath(key)) || !copyWritable(main.path, cachedMain) ||
            !copyWritable(docs.path, cachedDocs))
            QDir(cacheRoot.filePath(key)).removeRecursively();
    }
};

Region& region()
{
    static Region r;
    return r;
}

// The program's state: a regional database with every department chosen.
void useRegion()
{
    Global.id_raion = kFirst;
    Global.tip_bd = 3;
    TSubordinateR& s = Global.subordinate_raion;
    s.clear();
    s.List_nameraion << QStringLiteral("Все районы");
    s.List_codraion << QStringLiteral("0");
    s.List_checkraion << QStringLiteral("Y");
    for (int i = 0; i < kDepartments; ++i) {
        s.List_nameraion << QStringLiteral("ОНД %1").arg(i + 1);
        s.List_codraion << QString::number(kFirst + i);
        s.List_checkraion << QStringLiteral("Y");
    }
}

enum Check { ActsNotLinked, ActsMissing, PredpNotLinked, PredpMissing, ObjectsSameCode, ObjectsMain, OrgSameInn,
             OrgMissing, OrgUnused };

service::ControlQuery queryOf(Check c, db::Database& d)
{
    using namespace service;
    const QList<int> depts = controlledDepartments(Global.tip_bd, Global.id_raion);
    const QDate today = QDate::currentDate();
    switch (c) {
    case ActsNotLinked: return actsQuery(DocumentCheck::NotLinked, depts, today);
    case ActsMissing: return actsQuery(DocumentCheck::MissingFields, depts, today);
    case PredpNotLinked: return prescriptionsQuery(DocumentCheck::NotLinked, depts, today);
    case PredpMissing: return prescriptionsQuery(DocumentCheck::MissingFields, depts, today);
    case ObjectsSameCode:
        ensureObjectListIndexes(d);
        return objectsQuery(true, ObjectGroups{}, depts);
    case ObjectsMain:
        ensureObjectListIndexes(d);
        return objectsQuery(false, ObjectGroups{}, depts);
    case OrgSameInn: return registerQuery(RegisterCheck::SameInn);
    case OrgMissing: return registerQuery(RegisterCheck::MissingFields);
    case OrgUnused:
        ensureRegisterIndexes(d);
        return registerQuery(RegisterCheck::Unused);
    }
    return {};
}

// Lists and counts as the window does: the dataset opened and walked to its end.
void BM_ControlCheck(benchmark::State& state)
{
    Region& r = region();
    useRegion();
    db::Database d(r.main);
    d.connect();
    db::Transaction reading(d, db::ReadCommitted | db::RecVersion | db::ReadOnly);
    const Check check = Check(state.range(0));
    int rows = 0;
    for (auto _ : state) {
        const service::ControlQuery q = queryOf(check, d);
        db::Dataset ds(d, reading);
        ds.setSelectSql(q.sql);
        for (auto it = q.params.begin(); it != q.params.end(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
        rows = ds.recordCount();
        ds.close();
    }
    state.counters["rows"] = rows;
    reading.commit();
    d.disconnect();
}
BENCHMARK(BM_ControlCheck)
    ->ArgNames({"check"})
    ->DenseRange(ActsNotLinked, OrgUnused)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The upgrade of a build-27 copy of the region (payloads of a clean release).
void BM_UpgradeBuild27(benchmark::State& state)
{
    Region& r = region();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        db::ConnectParams m = r.main, k = r.docs;
        m.path = dir.filePath(QStringLiteral("copy.fdb"));
        k.path = dir.filePath(QStringLiteral("copy_docs.fdb"));
        QFile::copy(r.main.path, m.path);
        QFile::copy(r.docs.path, k.path);
        QFile::setPermissions(m.path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(k.path, QFile::ReadOwner | QFile::WriteOwner);
        db::Database main(m), docs(k);
        main.connect();
        docs.connect();
        upgrade_test::downgradeToBuild27(main, docs);
        execRaw(main, QStringLiteral("update DISP_RAION set VERSION = 'v13.10(26):27'"));
        execRaw(main, QStringLiteral("update OBJCT set NADZOR_GPN = null where mod(OBJCT_COD, 50) = 0"));
        const QString programDir = dir.filePath(QStringLiteral("GPN"));
        QDir().mkpath(programDir);
        upgrade_test::writeCleanPayloads(programDir);
        state.ResumeTiming();
        service::SchemaUpgrade u(main, &docs, kFirst, kProgramVersion, programDir);
        const service::UpgradeOutcome out = u.run();
        state.PauseTiming();
        if (!out.stamped)
            state.SkipWithError(out.message.toUtf8().constData());
        main.disconnect();
        docs.disconnect();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpgradeBuild27)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
