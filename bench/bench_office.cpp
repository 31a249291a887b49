// Documents per second for the two fills every office tool is compared on:
// the act (60 tokens in 300 places, 40 table rows) and the report workbook
// (2,000 cells under a SUM row). Each iteration opens, fills and saves one file.
// Each is compared with its floor, timed in the same run: x_floor is the
// fill's time over the floor's, x_floor_cpu the same for the processor's time.
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "platform/office/word.h"
#include "platform/office/xlsx.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

QString sharedDir()
{
    const QByteArray env = qgetenv("KESTOR_SHARED");
    return env.isEmpty() ? QStringLiteral(KESTOR_SHARED_DIR) : QString::fromLocal8Bit(env);
}

QJsonObject values()
{
    QFile f(QDir(sharedDir()).filePath(QStringLiteral("bench/values.json")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QString columnLetters(int col)
{
    QString out;
    for (; col > 0; col = (col - 1) / 26)
        out.prepend(QChar(u'A' + (col - 1) % 26));
    return out;
}

// The least any tool must do to write a filled file: open the blank's
// package, rewrite the parts the fill changes with their own bytes, and save
// at the same compression, durably. Milliseconds per file over `rounds`
// files: waited and spent by the processor.
struct Times {
    double wall = 0, cpu = 0;
};

Times floorMs(const QString& blank, const QString& filled, const QString& out, int rounds)
{
    office::Package before, after;
    QString error;
    if (!before.open(blank, &error) || !after.open(filled, &error))
        return {};
    QStringList changed;
    for (const QString& name : after.partNames())
        if (!before.contains(name) || before.read(name) != after.read(name))
            changed << name;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int i = 0; i < rounds; ++i) {
        office::Package p;
        if (!p.open(blank, &error))
            return {};
        for (const QString& name : changed)
            p.write(name, p.contains(name) ? p.read(name) : after.read(name));
        if (!p.save(out, &error))
            return {};
    }
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds,
            1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / rounds};
}

// The counters of a fill run: files per second, and its times per file
// (`filling` waited in the loop, the processor's time since `cpuStart`)
// against its floor's, timed now over as many files (500 at most).
void reportFill(benchmark::State& state, std::chrono::steady_clock::duration filling, std::clock_t cpuStart,
                const QString& blank, const QString& filled, const QString& out)
{
    const double files = double(state.iterations());
    const Times fill{std::chrono::duration<double, std::milli>(filling).count() / files,
                     1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / files};
    state.counters["docs/s"] = benchmark::Counter(files, benchmark::Counter::kIsRate);
    const Times least = floorMs(blank, filled, out, int(std::min<qint64>(state.iterations(), 500)));
    if (least.wall > 0 && least.cpu > 0) {
        state.counters["floor_ms"] = least.wall;
        state.counters["x_floor"] = fill.wall / least.wall;
        state.counters["x_floor_cpu"] = fill.cpu / least.cpu;
    }
}

void BM_FillAct(benchmark::State& state)
{
    const QString blank = QDir(sharedDir()).filePath(QStringLiteral("bench/act.docx"));
    const QJsonObject json = values();
    if (!QFile::exists(blank) || json.isEmpty()) {
        state.SkipWithError("bench/act.docx or bench/values.json not found (set KESTOR_SHARED)");
        return;
    }
    const QJsonObject tokens = json.value(QStringLiteral("values")).toObject();
    const QJsonArray rows = json.value(QStringLiteral("rows")).toArray();
    const QStringList columns = {QStringLiteral("TBL_NUM"), QStringLiteral("TBL_ELEM"), QStringLiteral("TBL_REZ")};
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("act.docx"));
    office::CreateWord();
    std::chrono::steady_clock::duration filling{};
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!office::OpenDocument(blank)) {
            state.SkipWithError("the act does not open");
            return;
        }
        for (auto it = tokens.begin(); it != tokens.end(); ++it)
            office::ReplaceAll(QLatin1Char('#') + it.key() + QLatin1Char('#'), it.value().toString());
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0)
                office::AddTableRow(1);
            const QJsonObject row = rows[i].toObject();
            for (int c = 0; c < columns.size(); ++c)
                office::SetCellText(1, i + 2, c + 1, row.value(columns[c]).toString());
        }
        if (!office::SaveDocumentAs(out)) {
            state.SkipWithError("the act was not saved");
            return;
        }
        office::CreateWord(); // forget the document
        filling += std::chrono::steady_clock::now() - start;
    }
    reportFill(state, filling, cpuStart, blank, out, dir.filePath(QStringLiteral("floor.docx")));
}
BENCHMARK(BM_FillAct)->Unit(benchmark::kMillisecond);

void BM_FillReport(benchmark::State& state)
{
    const QString blank = QDir(sharedDir()).filePath(QStringLiteral("bench/report.xlsx"));
    const QJsonObject spec = values().value(QStringLiteral("xlsx")).toObject();
    if (!QFile::exists(blank) || spec.isEmpty()) {
        state.SkipWithError("bench/report.xlsx or bench/values.json not found (set KESTOR_SHARED)");
        return;
    }
    const QString sheet = spec.value(QStringLiteral("sheet")).toString();
    const int firstRow = spec.value(QStringLiteral("first_row")).toInt();
    const int rowCount = spec.value(QStringLiteral("rows")).toInt();
    const int colCount = spec.value(QStringLiteral("cols")).toInt();
    const int textCols = spec.value(QStringLiteral("text_cols")).toInt();
    // Addresses and values prepared once: the loop measures the workbook, not string building.
    struct Write {
        QString address;
        QVariant value;
    };
    std::vector<Write> writes;
    for (int r = 1; r <= rowCount; ++r) {
        for (int c = 1; c <= colCount; ++c) {
            const QString address = columnLetters(c) + QString::number(firstRow + r - 1);
            if (c <= textCols)
                writes.push_back({address, c == 1 ? QStringLiteral("Позиция %1 перечня").arg(r)
                                                  : QStringLiteral("Примечание к позиции %1").arg(r)});
            else
                writes.push_back({address, r * 1.5 + c * 0.25});
        }
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("report.xlsx"));
    office::CreateExcel();
    std::chrono::steady_clock::duration filling{};
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!office::OpenWorkbook(blank)) {
            state.SkipWithError("the report does not open");
            return;
        }
        for (const Write& w : writes)
            office::SetCellValue(sheet, w.address, w.value);
        if (!office::SaveWorkbookAs(out) || !office::CloseWorkbook()) {
            state.SkipWithError("the report was not saved");
            return;
        }
        filling += std::chrono::steady_clock::now() - start;
    }
    state.counters["cells"] = double(writes.size());
    reportFill(state, filling, cpuStart, blank, out, dir.filePath(QStringLiteral("floor.xlsx")));
}
BENCHMARK(BM_FillReport)->Unit(benchmark::kMillisecond);

// Saving a workbook whose 3,000 totals each add up the same 60,000 numbers:
// the layer stores every total, so it must not add the column up 3,000 times.
void BM_SaveSums(benchmark::State& state)
{
    office::Xlsx book;
    book.create();
    for (int r = 1; r <= 60000; ++r)
        book.setValue(1, r, 2, r % 97 + 0.5);
    for (int r = 1; r <= 3000; ++r)
        book.setFormula(1, r, 3, QStringLiteral("=SUM(B1:B60000)"));
    int round = 0;
    for (auto _ : state) {
        book.setValue(1, 1, 2, ++round); // every save has a changed column to add up
        QString error;
        if (book.toData(&error).isEmpty()) {
            state.SkipWithError("the workbook was not saved");
            return;
        }
    }
    state.counters["formulas"] = 3000;
}
BENCHMARK(BM_SaveSums)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    office::keepFreedMemory(); // as the program does
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
