// The memory of a big export: a register's entrepreneurs (INN, OGRNIP,
// names, activity code, dates, an amount) written row by row through the
// streaming workbook writer, beside the same rows put into the in-memory
// workbook for a tenth of them. The streamed export must stay under a fixed
// bound however many rows it writes; the run fails when it does not.
//
//     bench_export [--rows=N]     (300,000 by default)
//
// Counters: rows, MB_peak (growth of the process's peak resident memory over
// the run), rows_per_s.
#include "platform/office/xlsx.h"
#include "platform/office/xlsxstream.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int g_rows = 300000;
bool g_over = false; // the streamed export went over its bound
// What the streamed export may add to the process's peak memory, whatever its length.
constexpr double kBoundMb = 64;

// Peak resident memory of the process in MB (VmHWM), after it was reset to
// the current resident memory when `reset` is set.
double peakMb(bool reset)
{
    if (reset) {
        QFile c(QStringLiteral("/proc/self/clear_refs"));
        if (c.open(QIODevice::WriteOnly))
            c.write("5");
    }
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

using Cell = office::XlsxStreamWriter::Cell;

std::vector<Cell> rowOf(int i)
{
    const QString n = QString::number(i);
    return {
        Cell::fromText(QStringLiteral("2301%1").arg(i, 8, 10, QLatin1Char('0'))),
        Cell::fromText(QStringLiteral("30423%1").arg(i, 10, 10, QLatin1Char('0'))),
        Cell::fromText(QStringLiteral("Фамилия") + n),
        Cell::fromText(QStringLiteral("Имя")),
        Cell::fromText(QStringLiteral("Отчество")),
        Cell::fromText(i % 3 ? QStringLiteral("Действующий") : QStringLiteral("Прекратил деятельность")),
        Cell::date(QDate(2004, 1, 1).addDays(i % 3650)),
        Cell::fromText(QStringLiteral("Межрайонная ИФНС России № 16 по Краснодарскому краю")),
        Cell::fromText(QStringLiteral("23")),
        Cell::fromText(QStringLiteral("00%1").arg(i % 9999999, 7, 10, QLatin1Char('0'))),
        Cell::fromText(i % 2 ? QStringLiteral("55.10") : QStringLiteral("47.11.2")),
        Cell::exactNumber(QStringLiteral("%1.50").arg(i % 100000)),
    };
}

void BM_StreamedExport(benchmark::State& state)
{
    QTemporaryDir dir;
    double grown = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const double before = peakMb(true);
        const auto t0 = std::chrono::steady_clock::now();
        const QString path = dir.filePath(QStringLiteral("ИП.xlsx"));
        office::XlsxStreamWriter w(path);
        w.beginSheet(QStringLiteral("Лист1"), {14, 17, 20, 14, 16, 22, 12, 40, 6, 10, 9, 12});
        w.writeRow({Cell::fromText(QStringLiteral("ИНН ФЛ")), Cell::fromText(QStringLiteral("ОГРНИП"))}, true);
        for (int i = 0; i < g_rows; ++i) {
            if (w.sheetFull())
                w.beginSheet(QStringLiteral("Лист%1").arg(w.sheetCount() + 1));
            w.writeRow(rowOf(i));
        }
        QString error;
        if (!w.finish(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        grown = peakMb(false) - before;
        bytes = QFile(path).size();
        state.counters["rows_per_s"] = g_rows / seconds;
    }
    state.counters["rows"] = g_rows;
    state.counters["MB_peak"] = grown;
    state.counters["MB_file"] = double(bytes) / (1024.0 * 1024.0);
    std::printf("streamed export of %d rows: peak memory grew by %.1f MB (bound %.0f MB), file %.1f MB\n", g_rows,
                grown, kBoundMb, double(bytes) / (1024.0 * 1024.0));
    g_over = grown > kBoundMb;
    if (g_over)
        state.SkipWithError("the streamed export went over its memory bound");
}
BENCHMARK(BM_StreamedExport)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same rows, a tenth of them, in the in-memory workbook the exports used
// before: what it costs per row, for comparison.
void BM_InMemoryTenth(benchmark::State& state)
{
    QTemporaryDir dir;
    const int rows = g_rows / 10;
    double grown = 0;
    for (auto _ : state) {
        const double before = peakMb(true);
        office::Xlsx book;
        book.create();
        for (int i = 0; i < rows; ++i) {
            const std::vector<Cell> r = rowOf(i);
            for (size_t c = 0; c < r.size(); ++c)
                if (r[c].kind == Cell::Text)
                    book.setText(1, i + 1, int(c) + 1, r[c].text);
                else if (r[c].kind == Cell::Date)
                    book.setValue(1, i + 1, int(c) + 1, r[c].when.date());
                else
                    book.setValue(1, i + 1, int(c) + 1, r[c].text.toDouble());
        }
        QString error;
        book.saveAs(dir.filePath(QStringLiteral("ИП.xlsx")), &error);
        grown = peakMb(false) - before;
    }
    state.counters["rows"] = rows;
    state.counters["MB_peak"] = grown;
    std::printf("in-memory workbook of %d rows: peak memory grew by %.1f MB\n", rows, grown);
}
BENCHMARK(BM_InMemoryTenth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            g_rows = std::max(1, std::atoi(argv[i] + 7));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_over ? 1 : 0;
}
