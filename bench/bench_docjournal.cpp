// The journal of attached documents over 20,000 documents of 5,000 objects
// (the main and the documents database made from the program's schema
// scripts; each document carries a 64 KB file). Measures the time to the
// first page with object names: the list opened for a period holding every
// document, the first 100 rows fetched as the grid asks for them, and the
// object names of those rows read. name_statements counts the statements
// that named the objects of the page.
#include "documents/docjournal.h"
#include "platform/db/statement.h"
#include "schema/schema.h"
#include "shell/global.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kObjects = 5000;
constexpr int kDocuments = 20000;
constexpr int kRaion = 123001;
constexpr int kFirstPage = 100;

// Members are destroyed in reverse order, so the read transaction goes before the database it runs
// on.
struct Side {
    db::ConnectParams params;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Transaction> read;
};

// The folder is declared first and so destroyed last, after both databases in it are closed.
struct Data {
    QTemporaryDir dir;
    Side main, docs;

    Data()
    {
        main.params.path = dir.path() + QStringLiteral("/main.fdb");
        docs.params.path = dir.path() + QStringLiteral("/docs.fdb");
        schema::createDatabase(main.params, {schema::mainScript()});
        schema::createDatabase(docs.params, {schema::docsScript()});
        for (Side* s : {&main, &docs}) {
            s->db = std::make_unique<db::Database>(s->params);
            s->db->connect();
        }
        fill();
        // One read transaction per database is opened after the fill and shared by all iterations,
        // so its start is not part of the measured time.
        for (Side* s : {&main, &docs})
            s->read = std::make_unique<db::Transaction>(*s->db, db::ReadCommitted | db::RecVersion | db::Wait);
    }

    void fill()
    {
        {
            db::Transaction t(*main.db, db::ReadCommitted | db::RecVersion);
            db::Statement obj(*main.db, t,
                              QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) "
                                             "values (:r, :c, :i, :n)"));
            for (int c = 1; c <= kObjects; ++c) {
                obj.setParam(0, kRaion);
                obj.setParam(1, c);
                // The number is padded to four digits: object 7 gets 1710007, object 5000 gets
                // 1715000.
                obj.setParam(2, QStringLiteral("171%1").arg(c, 4, 10, QLatin1Char('0')));
                obj.setParam(3, QStringLiteral("ОБЪЕКТ № %1").arg(c));
                obj.execute();
            }
            t.commit();
        }
        db::Transaction t(*docs.db, db::ReadCommitted | db::RecVersion);
        db::Statement doc(*docs.db, t,
                          QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, DATE_CREATE, DOC, OBJCT_COD, "
                                         "WHO_CREATE, RAS, VID) values (:r, :u, :n, :d, :b, :o, :w, '.pdf', :v)"));
        // One buffer serves every row, yet each row stores its own 64 KB, about 1.3 GB of file
        // content in all.
        const QByteArray file(64 * 1024, 'x');
        const QDate today = QDate::currentDate();
        for (int u = 1; u <= kDocuments; ++u) {
            doc.setParam(0, kRaion);
            doc.setParam(1, u);
            doc.setParam(2, QStringLiteral("Документ %1").arg(u));
            // Dates run from today back to 299 days ago, so the 400-day period in firstPage()
            // covers every row.
            doc.setParam(3, today.addDays(-(u % 300)));
            doc.setParam(4, file);
            // Codes stay within 1 to kObjects: document 4999 gets object 5000 and document 5000
            // gets object 1. Each object ends up with four documents.
            doc.setParam(5, 1 + u % kObjects);
            doc.setParam(6, QStringLiteral("Петренко А.В."));
            doc.setParam(7, 1 + u % 5);
            doc.execute();
        }
        t.commit();
    }
};

Data& data()
{
    // Built on the first call only. The library may call firstPage() several times while it
    // settles the iteration count, and the fill must not be repeated.
    static Data d;
    return d;
}

void firstPage(benchmark::State& state)
{
    // Taken before the loop, so filling the databases is not timed.
    Data& d = data();
    int rows = 0, statements = 0;
    for (auto _ : state) {
        // A new object for each iteration, so nothing it holds carries over from the previous
        // pass.
        documents::DocumentJournalLogic l(*d.main.db, *d.main.read, *d.docs.db, *d.docs.read);
        l.from = QDate::currentDate().addDays(-400);
        l.rebuild();
        db::Dataset& list = l.list();
        // Asks only for what is still lacking: with 40 rows already fetched by rebuild(), 60 more
        // are requested.
        list.fetchMore(kFirstPage - list.fetchedCount());
        const int key = list.fieldIndex(QStringLiteral("OBJ_KEY"));
        for (int r = 0; r < list.fetchedCount(); ++r)
            benchmark::DoNotOptimize(l.objectNameOf(list.valueAt(r, key).toString()));
        rows = list.fetchedCount();
        statements = l.nameStatements();
        list.close();
    }
    // Both counters show the last iteration, not a sum over all of them.
    state.counters["rows_shown"] = rows;
    state.counters["name_statements"] = statements;
}

BENCHMARK(firstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the flags it knows, so whatever remains is an error, reported
    // before the costly fill starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
