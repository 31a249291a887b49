// The register import end to end: a generated windows-1251 file of 200,000
// entrepreneurs (KESTOR_BENCH_IMPORT_RECORDS overrides the number) imported
// into an empty staging database, then the same file again (every record
// found and left unchanged). Reports records per second and the peak
// resident memory of the process (VmHWM) after each run; the reader streams
// the file, so the peak does not grow with it (the rebuilt indexes are sorted
// in the engine's temporary cache, whose size has a fixed limit). The row counts kept by the
// triggers are checked against the tables after each run. The first run
// switches the filter indexes and the counting triggers off (it counts its
// own rows) and rebuilds the indexes at its end (within its time); the
// second, into a full table, keeps them up. Three such pairs run, each on a
// fresh database; the rates of the best and of the middle one are reported.
#include "bench/runstats.h"
#include "organisations/registerimport.h"
#include "organisations/staging.h"
#include "platform/db/statement.h"
#include "platform/settings/paths.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

int recordCount()
{
    const int n = qEnvironmentVariableIntValue("KESTOR_BENCH_IMPORT_RECORDS");
    return n > 0 ? n : 200000;
}

QString checkDigit(const QString& s, std::initializer_list<int> weights)
{
    int sum = 0, i = 0;
    for (int w : weights)
        sum += w * s.at(i++).digitValue();
    return QString::number(sum % 11 % 10);
}

QString inn(int n)
{
    QString s = QStringLiteral("77%1").arg(n, 8, 10, QLatin1Char('0'));
    s += checkDigit(s, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
    return s + checkDigit(s, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
}

// Cyrillic letters of windows-1251 written directly as bytes.
void writeFile(const QString& path, int records)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<EGRIP>\n"
            "<HEADER TIMESTAMP=\"15.07.2013_10.20.30\"/>\n");
    const char surname[] = "\xC8\xE2\xE0\xED\xEE\xE2";     // Иванов
    const char name[] = "\xCF\xE5\xF2\xF0";                // Петр
    const char organ[] = "\xC8\xD4\xCD\xD1 \xB9 1";        // ИФНС № 1
    const char status[] = "\xC4\xE5\xE9\xF1\xF2\xE2\xF3\xE5\xF2"; // Действует
    QByteArray buf;
    for (int i = 0; i < records; ++i) {
        buf += "<IP OGRNIP=\"3047701" + QByteArray::number(10000000 + i) + "\" INN=\"" + inn(i).toLatin1() +
               "\">\n <FL FAM_FL=\"" + surname + QByteArray::number(i % 1000) + "\" NAME_FL=\"" + name +
               "\" OTCH_FL=\"" + name + "\" DTSTART=\"01.02.2004\"/>\n <REGORG NAME=\"" + organ +
               "\"/>\n <STATUS NAME=\"" + status + "\" ID=\"101\"/>\n"
               " <REGEGRIP DTREG=\"01.02.2004\"><SVSV SER_SV=\"77\" NUM_SV=\"001122\"/><SOSTZAP/></REGEGRIP>\n"
               " <OKVED MAIN=\"1\" KOD_OKVED=\"47.11\" NAME=\"" + status + "\"/>\n"
               " <OKVED MAIN=\"0\" KOD_OKVED=\"47.19\"/><OKVED MAIN=\"0\" KOD_OKVED=\"56.10\"/>\n"
               " <ADDRESS_REAL><GOROD NAME=\"" + name + "\"/><STREET NAME=\"" + surname +
               "\" KOD_ST=\"77000001000001\" DOM=\"1\" INDEKS=\"101000\"/></ADDRESS_REAL>\n</IP>\n";
        if (buf.size() > (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    buf += "</EGRIP>\n";
    f.write(buf);
}

long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

qint64 scalar(const db::ConnectParams& p, const QString& sql)
{
    db::Database d(p);
    d.connect();
    qint64 v = 0;
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& tr) {
        db::Statement s(d, tr, sql);
        s.execute();
        v = s.value(0).toLongLong();
    });
    d.disconnect();
    return v;
}

void BM_ImportEntrepreneurs(benchmark::State& state)
{
    const int records = recordCount();
    std::vector<double> firstRates, againRates, firstCpuRates, againCpuRates;
    long peakFirst = 0, peakAgain = 0; // of the first pair: later ones add what the heap keeps of earlier runs
    bool countsMatch = true;
    double indexesOff = 0, triggersOff = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        paths::setDataRoot(dir.path());
        const QString import = dir.path() + QStringLiteral("/GPN/Import");
        QDir().mkpath(import);
        writeFile(import + QStringLiteral("/RIV_BENCH.xml"), records);
        db::ConnectParams p;
        p.path = dir.path() + QStringLiteral("/XML.GDB");
        schema::createStagingDatabase(p);
        {
            db::Database d(p);
            d.connect();
            taxreg::upgradeStaging(d, {});
            d.disconnect();
        }
        state.ResumeTiming();

        taxreg::ImportProgress progress;
        std::clock_t cpu = std::clock();
        const taxreg::ImportSummary first = taxreg::importFolder(p, import, progress);
        const double firstCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        state.PauseTiming();
        if (firstRates.empty())
            peakFirst = peakKb();
        const double firstRate = first.elapsedMs > 0 ? records * 1000.0 / double(first.elapsedMs) : 0;
        const bool countsFirst =
            scalar(p, QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")) ==
            scalar(p, QStringLiteral("select count(*) from IP"));
        state.ResumeTiming();

        cpu = std::clock();
        const taxreg::ImportSummary second = taxreg::importFolder(p, import, progress);
        const double secondCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        state.PauseTiming();
        const double secondRate = second.elapsedMs > 0 ? records * 1000.0 / double(second.elapsedMs) : 0;
        const bool countsSecond =
            scalar(p, QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")) ==
            scalar(p, QStringLiteral("select count(*) from IP"));
        if (firstRates.empty())
            peakAgain = peakKb();
        firstRates.push_back(firstRate);
        againRates.push_back(secondRate);
        // Per second of processor time: what the import costs where other work shares the machine.
        firstCpuRates.push_back(firstCpu > 0 ? records / firstCpu : 0);
        againCpuRates.push_back(secondCpu > 0 ? records / secondCpu : 0);
        state.counters["added"] = first.added;
        state.counters["again_changed"] = second.changed;
        countsMatch = countsMatch && countsFirst && countsSecond;
        // The filter indexes and counting triggers switched off for the first run are on again.
        indexesOff = std::max(indexesOff, double(scalar(p, QStringLiteral("select count(*) from rdb$indices where "
                                                                          "rdb$relation_name in ('IP', 'UL') and "
                                                                          "coalesce(rdb$index_inactive, 0) = 1"))));
        triggersOff = std::max(triggersOff, double(scalar(p, QStringLiteral("select count(*) from rdb$triggers where "
                                                                            "rdb$relation_name in ('IP', 'UL') and "
                                                                            "coalesce(rdb$trigger_inactive, 0) = 1"))));
        state.counters["file_mb"] = double(QFileInfo(import + QStringLiteral("/RIV_BENCH.xml")).size()) / (1 << 20);
        paths::setDataRoot({});
        state.ResumeTiming();
    }
    const benchstats::Spread first = benchstats::spread(firstRates), again = benchstats::spread(againRates);
    state.counters["records"] = records;
    state.counters["first_records_per_s"] = first.best;
    state.counters["first_records_per_s_median"] = first.median;
    state.counters["again_records_per_s"] = again.best;
    state.counters["again_records_per_s_median"] = again.median;
    state.counters["first_records_per_cpu_s"] = benchstats::spread(firstCpuRates).best;
    state.counters["again_records_per_cpu_s"] = benchstats::spread(againCpuRates).best;
    state.counters["peak_kb_after_first"] = double(peakFirst);
    state.counters["peak_kb_after_again"] = double(peakAgain);
    state.counters["counts_match"] = countsMatch ? 1 : 0;
    state.counters["indexes_off_after"] = indexesOff;
    state.counters["triggers_off_after"] = triggersOff;
}
// The reader alone over the same file: records per second and peak memory
// without the database.
void BM_ReadEntrepreneurs(benchmark::State& state)
{
    const int records = recordCount();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/RIV_BENCH.xml");
    writeFile(path, records);
    for (auto _ : state) {
        int seen = 0;
        const taxreg::ReadResult r =
            taxreg::readRegisterFile(path, taxreg::FileKind::Entrepreneurs, [&](taxreg::RegisterRecord&) { ++seen; });
        benchmark::DoNotOptimize(r.ok);
        state.counters["records"] = seen;
    }
    state.counters["records_per_s"] = benchmark::Counter(double(records), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_kb"] = double(peakKb());
}
BENCHMARK(BM_ReadEntrepreneurs)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK(BM_ImportEntrepreneurs)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
