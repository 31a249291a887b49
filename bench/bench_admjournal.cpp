// The journal of administrative practice and the treasury payments over a
// generated regional year: 30 departments with 1,000 fines each (30,000),
// an appeal for every fifth case and a representation for every tenth, and
// a registry of 20,000 payments of which half carry their fine's index.
// Measured: "Применить" for one department and for the region, the import
// of the registry (reading, checking, matching and storing), and the
// registration of 10,000 assigned payments. Goals: journal under 0.5 s per
// department and 3 s per region, import under 10 s, registration under 10 s.
#include "adminpractice/admjournal.h"
#include "adminpractice/payments.h"
#include "documents/check_digits.h"
#include "documents/fill.h"
#include "platform/db/statement.h"
#include "platform/office/xlsx.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "tests/support/appenv.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDepartments = 30;
constexpr int kFinesPerDepartment = 1000;
constexpr int kPayments = 20000;

int department(int i) { return 123100 + i; }

struct Data {
    std::unique_ptr<testing_support::AppEnv> env;
    TDataModule1* dm = nullptr;
    QTemporaryDir dir;
    QString registry;

    Data()
    {
        env = std::make_unique<testing_support::AppEnv>(true);
        dm = &env->startDataModule();
        installDataModuleHandlers(*dm);
        documents::setRegionPrefix(QStringLiteral("123"));
        Global.who_rab = QStringLiteral("Петренко А.В.");
        Global.id_raion = department(0);
        db::inTransaction(dm->IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement st(dm->IBDatabase_main, t);
            st.setSqlRaw(QStringLiteral(
                "execute block as declare d integer = 0; declare i integer; declare r integer; begin "
                "while (d < 30) do begin r = 123100 + d; "
                "update or insert into DISP_RAION (COD, NAME, FULL_NAME, OKATO) values (:r, 'ОНД ' || :d, 'ОНД ' || "
                ":d, '12345000') matching (COD); i = 1; "
                "while (i <= 1000) do begin "
                "insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK, "
                "TIP_AD_PR, DAT_V, DAT_POST, DAT_VR_POST, NOM1, SUMMA, FAM) values (:r, :i, '1721001', :i, 2014, 1, 9, "
                "46, 'Юридическое лицо', 'Нарушитель ' || :i, 'Штраф', dateadd(mod(:i, 360) day to date '2014-01-01'), "
                "dateadd(mod(:i, 360) + 5 day to date '2014-01-01'), dateadd(mod(:i, 360) + 6 day to date "
                "'2014-01-01'), :i, 1000 + mod(:i, 50) * 100, 'Петренко А.В.'); "
                "insert into OB_ADMDELO (ID_RAION, UNI, COD, POST_TIP, NARUH, INN) values (:r, :i, :i, 1, '(-1)', "
                "'77' || lpad(:i, 8, '0')); "
                "if (mod(:i, 5) = 0) then insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT, COD_N) values (:r, :i, :i, "
                "'2014-06-01', 46); "
                "if (mod(:i, 10) = 0) then insert into OB_PRED (ID_RAION, UNI, COD_P, N_ADM, GOD, COD_IDENT, FAM, "
                "DAT_S, TEXT) values (:r, :i, 1, :i, 2014, '1721001', 'Петренко', '2014-06-02', 'Главе'); "
                "i = i + 1; end d = d + 1; end end"));
            st.execute();
        });
        // The registry: payment i pays fine i of department i mod 30; the
        // even ones carry its index.
        office::Xlsx x;
        x.create();
        x.setValue(1, 1, 1, QStringLiteral("№"));
        for (int i = 1; i <= kPayments; ++i) {
            const int dep = department(i % kDepartments);
            const int nom = (i - 1) / kDepartments + 1;
            const int row = i + 1;
            x.setValue(1, row, 1, i);
            x.setValue(1, row, 2, QDate(2014, 1, 1).addDays(nom % 360 + 20).toString(QStringLiteral("dd.MM.yyyy")));
            x.setValue(1, row, 3, QStringLiteral("%1,00").arg(1000 + nom % 50 * 100));
            x.setValue(1, row, 4, QStringLiteral("77") + QString::number(nom).rightJustified(8, QLatin1Char('0')));
            x.setValue(1, row, 27, QStringLiteral("12345000"));
            if (i % 2 == 0)
                x.setValue(1, row, 35,
                           docs::BuildPaymentIdentifier(QString::number(dep), QString::number(nom),
                                                        QStringLiteral("2014"), 1, 1, QStringLiteral("123")));
        }
        registry = dir.filePath(QStringLiteral("reestr.xlsx"));
        QString error;
        x.saveAs(registry, &error);
    }
};

Data& data()
{
    static Data* d = new Data;
    return *d;
}

void apply(benchmark::State& state, int tipBd)
{
    Data& d = data();
    Global.tip_bd = quint8(tipBd);
    Global.subordinate_raion.List_nameraion = {QStringLiteral("Все районы")};
    Global.subordinate_raion.List_codraion = {QString()};
    Global.subordinate_raion.List_checkraion = {QStringLiteral("Y")};
    for (int i = 0; i < kDepartments; ++i) {
        Global.subordinate_raion.List_nameraion << QStringLiteral("ОНД %1").arg(i);
        Global.subordinate_raion.List_codraion << QString::number(department(i));
        Global.subordinate_raion.List_checkraion << QStringLiteral("N");
    }
    Global.Tag = 0;
    adminpractice::AdmJournalLogic l(*d.dm);
    l.create();
    l.from = QDate(2014, 1, 1);
    l.to = QDate(2014, 12, 31);
    for (auto _ : state) {
        l.apply();
        for (int r = 0; r < l.journal().fetchedCount(); ++r)
            benchmark::DoNotOptimize(l.look(r));
    }
    state.counters["rows"] = l.journal().fetchedCount();
    l.closeWindow();
    Global.tip_bd = 1;
}

void BM_JournalApplyDepartment(benchmark::State& state) { apply(state, 1); }
BENCHMARK(BM_JournalApplyDepartment)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JournalApplyRegion(benchmark::State& state) { apply(state, 3); }
BENCHMARK(BM_JournalApplyRegion)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportAndRegister(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        db::inTransaction(d.dm->IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait,
                          [&](db::Transaction& t) {
                              db::Statement st(d.dm->IBDatabase_main, t, QStringLiteral("delete from PLAT_TMP"));
                              st.execute();
                          });
        adminpractice::PaymentImport imp(d.dm->IBDatabase_main, QStringLiteral("Петренко А.В.|bench"), department(0),
                                         QStringLiteral("123"));
        const auto started = std::chrono::steady_clock::now();
        const adminpractice::ImportReport r = imp.import(d.registry);
        const auto imported = std::chrono::steady_clock::now();
        const adminpractice::RegistrationReport reg = adminpractice::registerPayments(d.dm->IBDatabase_main);
        const auto registered = std::chrono::steady_clock::now();
        state.counters["stored"] = r.stored;
        state.counters["matched"] = r.matched;
        state.counters["written"] = reg.written;
        state.counters["import_s"] = std::chrono::duration<double>(imported - started).count();
        state.counters["register_s"] = std::chrono::duration<double>(registered - imported).count();
    }
}
BENCHMARK(BM_ImportAndRegister)->Unit(benchmark::kMillisecond)->Iterations(1);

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
