// Documents per second for the two fills every office tool is compared on:
// the act (60 tokens in 300 places, 40 table rows) and the report workbook
// (2,000 cells under a SUM row). Each iteration opens, fills and saves one file.
// Beside each fill its floor: the same package opened, the parts the fill
// changes written back unchanged and saved the same way; the run ends with
// the ratio of each fill to its floor.
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "platform/office/word.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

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

QString sharedFile(const char* name) { return QDir(sharedDir()).filePath(QString::fromLatin1(name)); }

// One fill of the act from `blank` into `out`, as the printing of an act does it.
bool fillAct(const QString& blank, const QJsonObject& json, const QString& out)
{
    const QJsonObject tokens = json.value(QStringLiteral("values")).toObject();
    const QJsonArray rows = json.value(QStringLiteral("rows")).toArray();
    const QStringList columns = {QStringLiteral("TBL_NUM"), QStringLiteral("TBL_ELEM"), QStringLiteral("TBL_REZ")};
    if (!office::OpenDocument(blank))
        return false;
    for (auto it = tokens.begin(); it != tokens.end(); ++it)
        office::ReplaceAll(QLatin1Char('#') + it.key() + QLatin1Char('#'), it.value().toString());
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            office::AddTableRow(1);
        const QJsonObject row = rows[i].toObject();
        for (int c = 0; c < columns.size(); ++c)
            office::SetCellText(1, i + 2, c + 1, row.value(columns[c]).toString());
    }
    return office::SaveDocumentAs(out);
}

// The act and its values; false (the benchmark skipped) when they are not there.
bool actInputs(benchmark::State& state, QString* blank, QJsonObject* json)
{
    *blank = sharedFile("bench/act.docx");
    *json = values();
    if (QFile::exists(*blank) && !json->isEmpty())
        return true;
    state.SkipWithError("bench/act.docx or bench/values.json not found (set KESTOR_SHARED)");
    return false;
}

void BM_FillAct(benchmark::State& state)
{
    QString blank;
    QJsonObject json;
    if (!actInputs(state, &blank, &json))
        return;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("act.docx"));
    office::CreateWord();
    for (auto _ : state) {
        if (!fillAct(blank, json, out)) {
            state.SkipWithError("the act was not filled and saved");
            return;
        }
        office::CreateWord(); // forget the document
    }
    state.counters["docs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillAct)->Unit(benchmark::kMillisecond);

// The parts that differ between two packages (changed or added).
QStringList changedParts(const QString& before, const QString& after)
{
    office::Package a, b;
    QStringList out;
    if (!a.open(before, nullptr) || !b.open(after, nullptr))
        return out;
    for (const QString& name : b.partNames())
        if (!a.contains(name) || a.read(name) != b.read(name))
            out << name;
    return out;
}

// The floor under a fill: open the blank, write the parts the fill changes
// back as they are (compressed anew), save the package durably.
void floorLoop(benchmark::State& state, const QString& blank, const QStringList& parts, const QString& out)
{
    for (auto _ : state) {
        office::Package p;
        QString error;
        if (!p.open(blank, &error)) {
            state.SkipWithError("the blank does not open");
            return;
        }
        for (const QString& name : parts)
            p.write(name, p.read(name));
        if (!p.save(out, &error)) {
            state.SkipWithError("the package was not saved");
            return;
        }
    }
}

void BM_FloorAct(benchmark::State& state)
{
    QString blank;
    QJsonObject json;
    if (!actInputs(state, &blank, &json))
        return;
    QTemporaryDir dir;
    const QString filled = dir.filePath(QStringLiteral("filled.docx"));
    office::CreateWord();
    const bool ok = fillAct(blank, json, filled);
    office::CreateWord();
    const QStringList parts = ok ? changedParts(blank, filled) : QStringList();
    if (parts.isEmpty()) {
        state.SkipWithError("the act was not filled");
        return;
    }
    floorLoop(state, blank, parts, dir.filePath(QStringLiteral("act.docx")));
    state.counters["parts"] = double(parts.size());
}
BENCHMARK(BM_FloorAct)->Unit(benchmark::kMillisecond);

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
    for (auto _ : state) {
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
    }
    state.counters["docs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cells"] = double(writes.size());
}
BENCHMARK(BM_FillReport)->Unit(benchmark::kMillisecond);

// The workbook's floor goes here (BM_FloorReport), timed like BM_FloorAct.

// Keeps the fastest time of each benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> best;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            Times& t = best[r.run_name.function_name];
            const double real = r.GetAdjustedRealTime();
            const double cpu = r.GetAdjustedCPUTime();
            if (t.real == 0 || real < t.real)
                t.real = real;
            if (t.cpu == 0 || cpu < t.cpu)
                t.cpu = cpu;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each fill against its floor (fastest runs; CPU time leaves out the wait for the disk).
    const std::pair<const char*, const char*> pairs[] = {{"BM_FillAct", "BM_FloorAct"},
                                                         {"BM_FillReport", "BM_FloorReport"}};
    for (const auto& [fill, floor] : pairs) {
        const auto f = reporter.best.find(fill);
        const auto b = reporter.best.find(floor);
        if (f == reporter.best.end() || b == reporter.best.end() || b->second.real <= 0 || b->second.cpu <= 0)
            continue;
        std::printf("%s / %s: %.2fx real time (%.2f / %.2f ms), %.2fx CPU time (%.2f / %.2f ms)\n", fill, floor,
                    f->second.real / b->second.real, f->second.real, b->second.real, f->second.cpu / b->second.cpu,
                    f->second.cpu, b->second.cpu);
    }
    benchmark::Shutdown();
    return 0;
}
