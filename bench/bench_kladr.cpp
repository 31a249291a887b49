// The street classifier import over a district of 5,000 streets in 400
// settlements (the classifier made from the program's script, the main
// database from its own): listing the district's streets, importing them
// into an empty department, importing them again (nothing to add), and an
// import that first re-codes 400 settlements with their 5,000 streets.
#include "objects/kladrimport.h"
#include "platform/db/statement.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 5,000 streets over 400 settlements come to twelve and a half each: settlements 1 to 200 get 13
// streets, the other 200 get 12.
constexpr int kSettlements = 400;
constexpr int kStreets = 5000;
constexpr int kDepartment = 123001;
const QString kDistrict = QStringLiteral("23008");

// Thirteen characters: the district's five digits, "000", the settlement in three digits and a
// closing "00". Settlement 7 gives "2300800000700". Its first eleven characters are the part that
// the settlement's street codes begin with.
QString settlementCode(int s) { return kDistrict + QStringLiteral("000%1").arg(s, 3, 10, QLatin1Char('0')) + "00"; }
// The same settlement under the code the classifier replaced (settlement part + 500).
QString oldSettlementCode(int s)
{
    // With 400 settlements the replaced numbers run from 501 to 900. They stay within three digits
    // and can't meet a current number, so 7 becomes "2300800050700".
    return kDistrict + QStringLiteral("000%1").arg(s + 500, 3, 10, QLatin1Char('0')) + "00";
}

// The order of the members matters: they are destroyed from the last to the first, so the
// transactions go before the databases they were made on, and the directory with both database
// files goes last.
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> main, kladr;
    std::unique_ptr<db::Transaction> write, read;
    std::vector<objects::kladr::Entry> streets;

    Data()
    {
        db::ConnectParams m, k;
        m.path = dir.path() + QStringLiteral("/main.fdb");
        k.path = dir.path() + QStringLiteral("/kladr.gdb");
        schema::createDatabase(m, {schema::mainScript()});
        schema::createDatabase(k, {schema::kladrScript()});
        main = std::make_unique<db::Database>(m);
        kladr = std::make_unique<db::Database>(k);
        main->connect();
        kladr->connect();
        // The classifier has to be filled before list() runs at the end of the constructor, or
        // streets would stay empty and the imports would have nothing to add.
        fillClassifier();
        // The imports share this one transaction for the whole run. clear() and oldCodes() work in
        // transactions of their own, which see only what has been committed through it.
        write = std::make_unique<db::Transaction>(*main, db::ReadCommitted | db::RecVersion | db::NoWait);
        read = std::make_unique<db::Transaction>(*kladr, db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly);
        // The list is read once and kept, so the import timings don't include reading it;
        // BM_ListStreets times that part.
        streets = list();
    }

    void fillClassifier()
    {
        db::inTransaction(*kladr, db::Concurrency, [&](db::Transaction& t) {
            // One prepared statement serves the district's own row and then every settlement; N, S
            // and C are set anew before each execution.
            db::Statement s(*kladr, t,
                            QStringLiteral("insert into KLADR (NAME, SOCR, CODE, \"INDEX\", GNINMB, OCATD, STATUS) "
                                           "values (:N, :S, :C, '353200', '2330', '03214801001', '0')"));
            s.setParam(QStringLiteral("N"), QStringLiteral("Динской"));
            s.setParam(QStringLiteral("S"), QStringLiteral("р-н"));
            s.setParam(QStringLiteral("C"), kDistrict + QStringLiteral("00000000"));
            s.execute();
            db::Statement alt(*kladr, t, QStringLiteral("insert into ALTNAMES (OLDCODE, NEWCODE) values (:O, :N)"));
            // Numbering starts at 1 because settlementCode(0) would equal the district's own code,
            // "2300800000000", inserted just above.
            for (int p = 1; p <= kSettlements; ++p) {
                s.setParam(QStringLiteral("N"), QStringLiteral("Поселок %1").arg(p));
                s.setParam(QStringLiteral("S"), QStringLiteral("п"));
                s.setParam(QStringLiteral("C"), settlementCode(p));
                s.execute();
                // Each pair leads from the replaced code to the current one, for example
                // "2300800050100" to "2300800000100". oldCodes() puts the same old codes into the
                // main database.
                alt.setParam(QStringLiteral("O"), oldSettlementCode(p));
                alt.setParam(QStringLiteral("N"), settlementCode(p));
                alt.execute();
            }
            db::Statement st(*kladr, t,
                             QStringLiteral("insert into STREET (NAME, SOCR, CODE, \"INDEX\", GNINMB, OCATD) "
                                            "values (:N, 'ул', :C, '353200', '2330', '03214801001')"));
            for (int i = 0; i < kStreets; ++i) {
                // Streets are dealt out in turn, one to each settlement per round, so neighbouring
                // rows belong to different settlements.
                const int p = 1 + i % kSettlements;
                st.setParam(QStringLiteral("N"), QStringLiteral("Улица %1").arg(i + 1));
                // Seventeen characters: the settlement's first eleven, a four-digit number within
                // the settlement and "00". For i = 400 the settlement is 1 again and the number is
                // 2, giving "23008000001000200". The pair of remainder and quotient differs for
                // each i, so no code repeats.
                st.setParam(QStringLiteral("C"), settlementCode(p).left(11) +
                                                     QStringLiteral("%1").arg(1 + i / kSettlements, 4, 10, QLatin1Char('0')) +
                                                     QStringLiteral("00"));
                st.execute();
            }
        });
    }

    // The district's street list as the window reads it.
    std::vector<objects::kladr::Entry> list()
    {
        std::vector<objects::kladr::Entry> out;
        db::Transaction t(*kladr, db::ReadCommitted | db::RecVersion | db::ReadOnly);
        // STARTING WITH can be served by an index on CODE, which a LIKE with a parameter can't;
        // the LIKE then only narrows what the prefix has found.
        db::Statement q(*kladr, t,
                        QStringLiteral("select A.CODE, A.NAME, A.SOCR, A.\"INDEX\", A.GNINMB, A.UNO, A.OCATD from STREET A "
                                       "where A.CODE starting with :AREA and A.CODE like :PATTERN order by A.CODE"));
        q.setParam(QStringLiteral("AREA"), kDistrict);
        // Five digits, ten characters of any kind and "00" make 17, so shorter codes such as a
        // settlement's 13 characters don't match.
        q.setParam(QStringLiteral("PATTERN"), kDistrict + QStringLiteral("__________00"));
        for (q.execute(); !q.eof(); q.next()) {
            auto v = [&](int i) { return q.value(i).toString(); };
            // The values follow the order of the selected columns, so a change to the select list
            // must be made here too. The last field has no column and is left empty.
            out.push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), QString()});
        }
        return out;
    }

    objects::kladr::ImportCounts import()
    {
        // Each database is paired with the transaction opened on it: main with write, the
        // classifier with read.
        const objects::kladr::ImportTarget t{*main, *write, kDepartment, *kladr, *read};
        return objects::kladr::importArea(t, {kDistrict, false}, streets);
    }

    void clear()
    {
        db::inTransaction(*main, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
            // The two tables keep the department under different column names, but both statements
            // take it as :R. Rows of other departments are left alone.
            for (const char* sql : {"delete from NADR where ADMRN_COD = :R", "delete from PUNKT where ID_RAION = :R"}) {
                db::Statement s(*main, t, QString::fromLatin1(sql));
                s.setParam(QStringLiteral("R"), kDepartment);
                s.execute();
            }
        });
    }

    // The department as an older classifier left it: every settlement and
    // street under the replaced settlement codes.
    void oldCodes()
    {
        // Starting from an empty department, the import stores the current codes, and the updates
        // below then turn them back into the replaced ones.
        clear();
        import();
        db::inTransaction(*main, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
            db::Statement p(*main, t, QStringLiteral("update PUNKT set CODE = :O where ID_RAION = :R and CODE = :C"));
            // Only the settlement part of a street code is exchanged; everything from the twelfth
            // character on is kept. For settlement 7, "23008000007000100" becomes
            // "23008000507000100".
            db::Statement s(*main, t,
                            QStringLiteral("update NADR set CODE = :O || substring(CODE from 12) where ADMRN_COD = :R "
                                           "and CODE starting with :C"));
            for (int i = 1; i <= kSettlements; ++i) {
                for (db::Statement* x : {&p, &s}) {
                    const bool street = x == &s;
                    x->setParam(QStringLiteral("R"), kDepartment);
                    // A settlement is matched and replaced by its full 13 characters, a street by
                    // the first eleven, because at the twelfth a street code goes on with its own
                    // number.
                    x->setParam(QStringLiteral("O"), street ? oldSettlementCode(i).left(11) : oldSettlementCode(i));
                    x->setParam(QStringLiteral("C"), street ? settlementCode(i).left(11) : settlementCode(i));
                    x->execute();
                }
            }
        });
    }
};

// Built on the first call and shared by all benchmarks, so each one must bring the department into
// the state it needs and can't rely on what the previous one left.
Data& data()
{
    static Data d;
    return d;
}

// The counts come from the last iteration only; they are not summed over the run.
void report(benchmark::State& state, const objects::kladr::ImportCounts& c)
{
    state.counters["settlements_added"] = c.settlementsAdded;
    state.counters["settlements_recoded"] = c.settlementsRecoded;
    state.counters["streets_added"] = c.streetsAdded;
    state.counters["streets_seen"] = c.streetsSeen;
}

void BM_ListStreets(benchmark::State& state)
{
    Data& d = data();
    size_t n = 0;
    for (auto _ : state)
        n = d.list().size();
    state.counters["streets"] = double(n);
}

void BM_ImportDistrict(benchmark::State& state)
{
    Data& d = data();
    objects::kladr::ImportCounts c;
    for (auto _ : state) {
        // Emptying the department is kept out of the time. Without it the second iteration would
        // find the streets of the first and measure the same as BM_ImportAgain.
        state.PauseTiming();
        d.clear();
        state.ResumeTiming();
        c = d.import();
    }
    report(state, c);
}

void BM_ImportAgain(benchmark::State& state)
{
    Data& d = data();
    d.clear();
    // This untimed import fills the department, so that even the first timed one meets rows that
    // are already there.
    d.import();
    objects::kladr::ImportCounts c;
    for (auto _ : state)
        c = d.import();
    report(state, c);
}

void BM_ImportRecodingAll(benchmark::State& state)
{
    Data& d = data();
    objects::kladr::ImportCounts c;
    for (auto _ : state) {
        state.PauseTiming();
        // The preparation contains a complete import of its own plus 800 updates, so it has to
        // stay outside the measured time.
        d.oldCodes();
        state.ResumeTiming();
        c = d.import();
    }
    report(state, c);
}

} // namespace

// The number of iterations is fixed because the library would otherwise choose it from the
// measured time alone, which doesn't show how long the paused preparation takes.
BENCHMARK(BM_ListStreets)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDistrict)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAgain)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRecodingAll)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
