// The journal of protected objects of a large department: 20,000 objects
// under every supervision, 60,000 fire inspections and 60,000 civil-defence
// inspections in the ten-year window (a tenth of the fire orders cover a
// second object), 5,000 sub-objects, 8,000 organisations and 400 streets.
// Each layout is read, written into its blank and saved; the reading alone
// is measured as well. Peak memory (VmHWM) is printed at the end.
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "reports/objectjournal.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kDepartment = 123001;
constexpr int kObjects = 20000;
constexpr int kInspections = 60000; // of each of the two supervisions
// Inspections are spread over this year and the nine after it, and the journal is asked for from
// the same year, so the generated data falls into its window.
constexpr int kFirstYear = 2010;

// Values are bound by position: the first to :p0, the second to :p1 and so on. A name used twice
// in a statement, like :p0 in the street insert, takes one value.
void run(db::Statement& st, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        st.setParam(i, values[i]);
    st.execute();
}

void generate(db::Database& database)
{
    // The fixed seed makes each run generate the same data. Adding, removing or moving a call of
    // between() changes everything drawn after it, so times from before and after such a change
    // are not comparable.
    std::mt19937 gen(29);
    // Both bounds are included.
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement(database, t,
                      QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, KND_NAMENKALTUR, TIP_BD) values "
                                     "(123001, 'ОНД', 'ОНД', '23-', 1)"))
            .execute();
        // Six groups with parent 0 and ten kinds under each. The kinds of group 3 are 300 to 309,
        // the form in which the objects below draw theirs.
        db::Statement kind(database, t, QStringLiteral("insert into AGS_OB (COD, PARENT, NAME) values (:p0, :p1, :p2)"));
        for (int g = 1; g <= 6; ++g) {
            run(kind, {g, 0, QStringLiteral("Группа %1").arg(g)});
            for (int k = 0; k < 10; ++k)
                run(kind, {100 * g + k, g, QStringLiteral("Вид %1").arg(100 * g + k)});
        }
        db::Statement master(database, t, QStringLiteral("insert into MASTER (UNICOD, NAME2) values (:p0, :p1)"));
        // The inspections below draw their kind from the same range, 1 to 5.
        for (int m = 1; m <= 5; ++m)
            run(master, {m, QStringLiteral("Вид проверки %1").arg(m)});
        // The street number goes into both UNI and ADR_COD; objects refer to it with a number from
        // 1 to 400.
        db::Statement street(database, t,
                             QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, INFOM_UT) values "
                                            "(123001, :p0, :p0, 'ул.', :p1, 'г. Краснодар')"));
        for (int s = 1; s <= 400; ++s)
            run(street, {s, QStringLiteral("улица %1").arg(s)});
        db::Statement org(database, t,
                          QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, OGRN) values "
                                         "(123001, :p0, :p1, :p2, :p3)"));
        // Organisation 57 gets the INN "2300000057" and the OGRN "1022300000057". Objects build
        // their INN in the same way from a number up to 8,000, so each INN they carry belongs to
        // an organisation.
        for (int o = 1; o <= 8000; ++o)
            run(org, {o, QStringLiteral("23%1").arg(o, 8, 10, QLatin1Char('0')), QStringLiteral("ООО \"Организация %1\"").arg(o),
                      QStringLiteral("10223%1").arg(o, 8, 10, QLatin1Char('0'))});
        db::Statement obj(database, t,
                          QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, "
                                         "INSPEK, INN, ARJ, ADR_COD, DOM, NADZOR_GPN, NADZOR_GO, NADZOR_CHS) values "
                                         "(123001, :p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, 'Y', 'Y', 'Y')"));
        // COD_IDENT is the kind followed by the object's number in five digits: object 42 of kind
        // 305 is "30500042", unique because of the number. Each seventh object takes the REAL_KND
        // of the one before it, so 6 and 7 share "6". Each third object has no INN, and each
        // fiftieth has ARJ set.
        for (int i = 1; i <= kObjects; ++i)
            run(obj, {i, QStringLiteral("%1%2").arg(100 * between(1, 6) + between(0, 9)).arg(i, 5, 10, QLatin1Char('0')),
                      // consecutive pairs share a case now and then
                      QString::number(i - (i % 7 == 0 ? 1 : 0)), QStringLiteral("Объект защиты № %1").arg(i),
                      QStringLiteral("Инспектор %1").arg(i % 12), i % 3 ? QVariant(QStringLiteral("23%1").arg(between(1, 8000), 8, 10, QLatin1Char('0'))) : QVariant(),
                      i % 50 == 0 ? QVariant(QStringLiteral("Y")) : QVariant(), between(1, 400), QString::number(between(1, 120))});
        // COD_IDENT contains a randomly drawn kind that isn't kept here, so it is looked up by the
        // object's number. The objects must be inserted first: for a number that isn't there the
        // select finds nothing and no row is added.
        db::Statement sub(database, t,
                          QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) "
                                         "select 123001, :p0, COD_IDENT, :p1 from OBJCT where ID_RAION=123001 and OBJCT_COD=:p2"));
        for (int s = 1; s <= 5000; ++s)
            run(sub, {s, QStringLiteral("Корпус %1").arg(s % 5 + 1), between(1, kObjects)});
        db::Statement insp(database, t,
                           QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, NOM_GOD, TYP_NADZOR, TIP_P, "
                                          "DAT_P, DAT_BEG, DAT_F) select 123001, :p0, COD_IDENT, :p1, :p2, :p3, :p4, :p5, :p6 "
                                          "from OBJCT where ID_RAION=123001 and OBJCT_COD=:p7"));
        db::Statement link(database, t,
                           QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                                          "select 123001, :p0, :p1, COD_IDENT from OBJCT where ID_RAION=123001 and "
                                          "OBJCT_COD=:p2"));
        // Links are numbered separately, because a fire inspection may have two of them and its
        // own number can't serve.
        int links = 0;
        // One numbering runs through both supervisions: 1 to 60,000 are fire inspections, 60,001
        // to 120,000 civil-defence ones.
        for (int i = 1; i <= 2 * kInspections; ++i) {
            const int typ = i <= kInspections ? 1 : 2;
            const int year = kFirstYear + between(0, 9);
            // Days stop at 28, so that the date is valid in every month.
            const QDate planned(year, between(1, 12), between(1, 28));
            // Inspections before 2014 have all begun; of the later ones about half have.
            const bool begun = year < 2014 || between(0, 1);
            const int object = between(1, kObjects);
            // Only inspections before 2014 get an end date, three days after the start. Later ones
            // are either begun and open or merely planned, so the journal meets all three states.
            run(insp, {i, year, typ, between(1, 5), planned, begun ? QVariant(planned) : QVariant(),
                       begun && year < 2014 ? QVariant(planned.addDays(3)) : QVariant(), object});
            if (typ == 1) {
                run(link, {++links, i, object});
                // Each tenth fire inspection also covers the next object. The remainder takes
                // object 20,000 on to 1, so the second object exists and differs from the first.
                // In all this makes 66,000 links.
                if (i % 10 == 0)
                    run(link, {++links, i, object % kObjects + 1});
            }
        }
    });
}

// The directory is declared first and so removed last, after the transaction and the database that
// use the file in it.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectParams params;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Transaction> reading;
    // Indexed by layout: 0 for supervision 0, 1 for the others, as build() chooses.
    QString blanks[2];

    Fixture()
    {
        QElapsedTimer t;
        t.start();
        params.path = dir.path() + QStringLiteral("/journal.fdb");
        schema::createDatabase(params, {schema::mainScript()});
        database = std::make_unique<db::Database>(params);
        database->connect();
        generate(*database);
        // Begun after the data has been generated and shared by all readings.
        reading = std::make_unique<db::Transaction>(*database, db::ReadCommitted | db::RecVersion | db::Wait);
        for (const schema::SystemBlank& b : schema::systemBlanks())
            for (int layout : {0, 1})
                if (b.uni == reports::journal::blankCode(layout)) {
                    blanks[layout] = dir.path() + QStringLiteral("/blank%1.xlsx").arg(b.uni);
                    QFile f(blanks[layout]);
                    f.open(QIODevice::WriteOnly);
                    f.write(schema::systemBlankData(b));
                }
        std::fprintf(stderr, "fixture: %lld ms\n", static_cast<long long>(t.elapsed()));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Reading and building get their options from here, so both benchmarks deal with the same
// department and years.
reports::journal::Options options(int supervision)
{
    reports::journal::Options o;
    o.supervision = supervision;
    o.departments = {kDepartment};
    o.firstYear = kFirstYear;
    return o;
}

// The whole build but for the window: read, blank opened, written, saved.
size_t build(int supervision)
{
    Fixture& f = fixture();
    const reports::journal::Options o = options(supervision);
    const reports::journal::Journal j = reports::journal::read(*f.database, *f.reading, o);
    // Each supervision has its own target file, which build() replaces every time; it is removed
    // first because QFile::copy won't overwrite.
    const QString target = f.dir.path() + QStringLiteral("/journal%1.xlsx").arg(supervision);
    QFile::remove(target);
    QFile::copy(f.blanks[supervision == 0 ? 0 : 1], target);
    office::CreateExcel();
    office::OpenWorkbook(target);
    // Fills the workbook opened just above, with the same options the rows were read with.
    reports::journal::write(j, o);
    office::SaveWorkbookAs(target);
    office::QuitExcel();
    return j.rows.size();
}

void BM_JournalRead(benchmark::State& state)
{
    Fixture& f = fixture();
    // The argument given at registration, 0 or 1, is the supervision, so each benchmark appears
    // twice in the results, once per layout.
    const int supervision = int(state.range(0));
    size_t rows = 0;
    for (auto _ : state)
        rows = reports::journal::read(*f.database, *f.reading, options(supervision)).rows.size();
    state.counters["objects"] = double(rows);
}
BENCHMARK(BM_JournalRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_JournalBuildAndSave(benchmark::State& state)
{
    // Generates the data before the loop; build() would otherwise do so within the first timed
    // iteration.
    fixture();
    const int supervision = int(state.range(0));
    size_t rows = 0;
    for (auto _ : state)
        rows = build(supervision);
    state.counters["objects"] = double(rows);
}
BENCHMARK(BM_JournalBuildAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Takes the number from a line such as "VmHWM:   524288 kB", giving 524288. The result is -1 where
// the file can't be opened or has no such line, as on systems other than Linux.
long peakKilobytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    office::keepFreedMemory(); // as the program does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    fixture();
    // The high-water mark doesn't fall when memory is released. The second number printed
    // therefore exceeds this one only if the builds needed more than generating the data did, and
    // the difference is not their whole use.
    const long before = peakKilobytes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "peak memory: %ld kB after the fixture, %ld kB after the builds\n", before, peakKilobytes());
    return 0;
}
