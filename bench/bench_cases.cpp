// Administrative cases over a large department: 3,000 resolutions of one
// department-year with a gap near the end (the first free resolution number,
// found by one statement), and a move between the cases of a department with
// 2,000 cases on the case card (the details following the case, the stage of
// the case and its identification block). Goal: each under 20 ms.
#include "adminpractice/admcase.h"
#include "adminpractice/resolutionnumbers.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "tests/support/appenv.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRaion = 123001;

struct Data {
    std::unique_ptr<testing_support::AppEnv> env;
    TDataModule1* dm = nullptr;

    Data()
    {
        env = std::make_unique<testing_support::AppEnv>(true);
        dm = &env->startDataModule();
        installDataModuleHandlers(*dm);
        Global.who_rab = QStringLiteral("Петренко А.В.");
        // 3,000 resolutions of 2014 (number 2,990 free) and 2,000 cases of 2013
        // with their companion rows, items and appeals.
        db::inTransaction(dm->IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement st(dm->IBDatabase_main, t);
            st.setSqlRaw(QStringLiteral(
                "execute block as declare i integer = 1; begin "
                "while (i <= 3000) do begin if (i <> 2990) then insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, "
                "NOM_GOD, TYP_NADZOR, TIP_O, TIP_AD_PR, DAT_POST, NOM1, NUM_UNI) values (123001, 200000 + :i, '1721001', "
                ":i, 2014, 1, 9, 'Штраф', '2014-03-01', :i, 200000 + :i); i = i + 1; end "
                "i = 1; while (i <= 2000) do begin insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, NOM_GOD, "
                "TYP_NADZOR, TIP_O, COD_N, LISO, TIP_AD_PR, DAT_V, DAT_POST, NOM1, SUMMA) values (123001, 300000 + "
                ":i, '1721002', :i, 2013, 1, 9, 46, 'Юридическое лицо', 'Штраф', '2013-03-01', '2013-04-01', :i, "
                "1000); insert into OB_ADMDELO (ID_RAION, UNI, COD, POST_TIP, NARUH) values (123001, 300000 + :i, "
                "300000 + :i, 1, '(-1)'); insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, NAIMEN) values (123001, "
                "300000 + :i, 300000 + :i, 1, 'Нарушение'); insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT) values "
                "(123001, 300000 + :i, 300000 + :i, '2013-05-01'); i = i + 1; end end"));
            st.execute();
        });
    }
};

// Made once, kept for the run (the databases outlive every benchmark).
Data& data()
{
    static Data* d = new Data;
    return *d;
}

void BM_FirstFreeResolutionNumber(benchmark::State& state)
{
    Data& d = data();
    adminpractice::ResolutionCase rc;
    rc.raion = kRaion;
    rc.nom = 5000;
    rc.nomGod = 2014;
    rc.typNadzor = 1;
    rc.postYear = 2014;
    db::Transaction t(d.dm->IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait | db::ReadOnly);
    t.start();
    for (auto _ : state) {
        const std::optional<int> n = adminpractice::firstFreeInSeries(*d.dm, t, rc);
        if (n != 2990)
            state.SkipWithError("wrong number");
        benchmark::DoNotOptimize(n);
    }
    t.commit();
}
BENCHMARK(BM_FirstFreeResolutionNumber)->Unit(benchmark::kMillisecond);

void BM_MoveBetweenCases(benchmark::State& state)
{
    Data& d = data();
    db::Dataset& obj = d.dm->OBJ();
    obj.close();
    obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and COD_IDENT=:P2"));
    obj.setParam(QStringLiteral("P1"), kRaion);
    obj.setParam(QStringLiteral("P2"), QStringLiteral("1721002"));
    obj.open();
    Global.Tag = 10;
    Global.typ_nadzor = 0;
    adminpractice::AdmCaseLogic logic(*d.dm);
    logic.create();
    // What the card does on every move: the stage rules and the identification block.
    logic.stageChanged = [&](const QString&) {
        benchmark::DoNotOptimize(adminpractice::availability(logic.stage()));
        benchmark::DoNotOptimize(logic.identification());
    };
    db::Dataset& c = logic.cases();
    c.fetchAll();
    const int rows = c.fetchedCount();
    if (rows < 2000)
        state.SkipWithError("cases missing");
    int row = 0;
    for (auto _ : state) {
        row = (row + 997) % rows; // a move to a case far away
        c.moveTo(row);
    }
    logic.stageChanged = nullptr;
}
BENCHMARK(BM_MoveBetweenCases)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
