// The portable copy over a large department: one department of 100,000
// objects with a department's documents (40,000 inspections, 30,000 acts of
// 5 violations, 15,000 prescriptions of 5 measures, 8,000 cases with their
// record, 2 violations, a ground and, for one in eight, an appeal, and 5,000
// letters), made from the program's schema script, rows inserted through
// prepared statements. "bare" is a backup and a restore of the main and the
// documents database through the engine's services; "build" is the whole
// build of the copy (program copy, both databases restored beside, marked
// and renamed, settings and launcher). "transfer" carries 200 acts of 10
// violations each from a portable database into the main one; its
// documents_per_second counter is the rate. "left_behind" looks in a built
// copy, 200 objects corrected and 200 sub-objects added in it, for what no
// transfer carries, as the transfer's summary and the refresh's question do.
#include "platform/db/statement.h"
#include "platform/exchange/backup.h"
#include "schema/schema.h"
#include "service/portable.h"
#include "service/portablechanges.h"
#include "service/portabletransfer.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// The benchmarks measure copying, building, transferring and searching over one shared pair of
// databases. The first call of data() makes the pair, and it stays until the process ends. Filling
// runs in a fixed order: schema, department, objects, documents, one commit, then the generators.
// bare and build take these databases as their source, transfer works on file copies of the main
// one made anew for each iteration, and left_behind compares a built copy with the shared
// original. Setup is kept out of the timed part, and a result that doesn't match the expected
// counts is reported as an error.
constexpr int kObjects = 100000;
constexpr int kRaion = 123001;
constexpr int kDocuments = 200;
constexpr int kItems = 10;
// The counts depend on one another. Act, prescription, case and letter number i all point to
// inspection i, so none of those counts may exceed kInspections. The inspections past kActs name
// prescriptions 1 to kInspections - kActs, here 10,000, which must not exceed kPrescriptions.
constexpr int kInspections = 40000;
constexpr int kActs = 30000;
constexpr int kPrescriptions = 15000;
constexpr int kCases = 8000;
constexpr int kLetters = 5000;
// Also written to KOL_M of acts and prescriptions, so the stored count agrees with the item rows
// inserted for each.
constexpr int kPerDocument = 5;

// For single statements: the text is prepared anew on each call. Values go in by position and the
// caller commits.
void exec(db::Database& d, db::Transaction& t, const QString& sql, const QVariantList& values = {})
{
    db::Statement s(d, t, sql);
    for (int i = 0; i < values.size(); ++i)
        s.setParam(i, values[i]);
    s.execute();
}

// Owns the temporary directory with both database files, so the files last as long as this object.
// Connections are not kept here: each user opens its own from the parameters.
struct Data {
    QTemporaryDir dir;
    db::ConnectParams main, docs;

    Data()
    {
        main.path = dir.filePath(QStringLiteral("KESTOR.GDB"));
        docs.path = dir.filePath(QStringLiteral("KESTOR_DOCS.GDB"));
        schema::createDatabase(main, {schema::mainScript()});
        // The documents database gets its schema only; the rows below all go into the main one.
        schema::createDatabase(docs, {schema::docsScript()});
        db::Database d(main);
        d.connect();
        // One transaction holds the department, the objects and all 356,000 document rows, so
        // nothing is stored until the single commit below.
        db::Transaction t(d, db::ReadCommitted | db::RecVersion);
        exec(d, t, QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, TIP_BD, VERSION) values (:c, 'Отдел', "
                                  "'ОНД по району', 1, 'v14.04(30):29')"),
             {kRaion});
        db::Statement obj(d, t,
                          QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, INN, "
                                         "DOM, DIST_PCH) values (:r, :c, :ci, :n, :i, :inn, :dom, :dist)"));
        for (int i = 1; i <= kObjects; ++i) {
            obj.setParam(0, kRaion);
            obj.setParam(1, i);
            // The key by which documents name their object: object 1 is 1000001 and object 100,000
            // is 1100000. addDocuments and both copy-changing benchmarks compute it by the same
            // base.
            obj.setParam(2, QString::number(1000000 + i));
            obj.setParam(3, QStringLiteral("ОБЪЕКТ № %1").arg(i));
            obj.setParam(4, QStringLiteral("Инспектор%1 А.Б.").arg(i % 12));
            // Padded to eight digits after the prefix, so the length stays ten: object 1 gets
            // 2300000001.
            obj.setParam(5, QStringLiteral("23%1").arg(i, 8, 10, QLatin1Char('0')));
            obj.setParam(6, QString::number(1 + i % 120));
            // Runs from 0.0 to 49.9 in steps of a tenth.
            obj.setParam(7, double(i % 500) / 10.0);
            obj.execute();
        }
        addDocuments(d, t);
        t.commit();
        // Each generator beyond the keys it gave.
        const std::pair<const char*, int> given[] = {
            {"GEN_OBJCT_ID", kObjects}, {"GEN_PROV_OB_ID", kInspections}, {"GEN_OB_ACT_ID", kActs},
            {"GEN_ACT_NAR", kActs * kPerDocument}, {"GEN_OB_PREDP_ID", kPrescriptions},
            {"GEN_PREDP", kPrescriptions * kPerDocument}, {"GEN_OB_ADMPR_ID", kCases}, {"GEN_OB_ADMDELO", kCases},
            {"GEN_ADMP_NAR_ID", kCases * 2}, {"GEN_OB_POVOD_ID", kCases}, {"GEN_OB_ADMGALOB", kCases / 8},
            {"GEN_OB_PRED_ID", kLetters}};
        // The rows were inserted with explicit keys, which leaves the generators where the schema
        // put them. Without this step a program asking for a new key would get one already in use.
        // A change to a row count must be followed in the list above.
        for (const auto& g : given) {
            // SET GENERATOR takes no parameters, so the name and value are put into the text. Both
            // come from the fixed list above.
            const QString sql =
                QStringLiteral("set generator %1 to %2").arg(QString::fromLatin1(g.first)).arg(g.second);
            db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t2) {
                db::Statement s(d, t2);
                s.setSqlRaw(sql);
                s.execute();
            });
        }
        // transfer copies this database as a plain file, so no connection may still hold it with
        // pages not yet written.
        d.disconnect();
    }

    // Runs the statement once for each i from 1 to n with the values made of i.
    static void each(db::Database& d, db::Transaction& t, const QString& sql, int n,
                     const std::function<QVariantList(int)>& values)
    {
        db::Statement s(d, t, sql);
        for (int i = 1; i <= n; ++i) {
            const QVariantList v = values(i);
            // A name used twice in the SQL takes one position, that of its first use. The
            // inspections' statement has :d twice, yet its list holds eight values for r, u, c, n,
            // d, f, p and k.
            for (int k = 0; k < v.size(); ++k)
                s.setParam(k, v[k]);
            s.execute();
        }
    }

    static void addDocuments(db::Database& d, db::Transaction& t)
    {
        // Spreads documents over the objects. As 7 and 100,000 share no factor, different i up to
        // kObjects give different objects: i = 1 gives 1000008, and i = 14,286 wraps round to
        // 1000003. Documents with the same i get the same object, so an inspection and its act
        // agree.
        auto object = [](int i) { return QString::number(1000000 + 1 + (i * 7) % kObjects); };
        // The largest shift of 299 days ends on 25 December 2026, so the dates stay within the
        // year written to NOM_GOD.
        const QDate day(2026, 3, 1);
        each(d, t,
             QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P, "
                            "DAT_BEG, FAM, PRIM, UNI_PREDP) values (:r, :u, :c, 1, 1, :n, 2026, :d, :d, :f, :p, :k)"),
             kInspections, [&](int i) {
                 // Inspections 30,001 to 40,000 have no act and name prescriptions 1 to 10,000
                 // instead; the others get null there. Those prescriptions are inserted further
                 // down in the same transaction.
                 return QVariantList{kRaion, i, object(i), i, day.addDays(i % 300),
                                     QStringLiteral("Инспектор%1 А.Б.").arg(i % 12),
                                     QStringLiteral("плановая проверка %1").arg(i),
                                     i > kActs ? QVariant(i - kActs) : QVariant()};
             });
        each(d, t,
             QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, BLANC_NOM, DAT, "
                            "DAT_VIP, KOL_M, FAM, PRIM) values (:r, :u, :p, :c, 1, :n, :d, :d, :k, :f, :t)"),
             kActs, [&](int i) {
                 // Act i takes the number and the object of inspection i, so the two can be
                 // matched by either.
                 return QVariantList{kRaion, i, i, object(i), QStringLiteral("А-%1").arg(i), day.addDays(i % 300),
                                     kPerDocument, QStringLiteral("Инспектор%1 А.Б.").arg(i % 12),
                                     QStringLiteral("Акт проверки объекта %1").arg(i)};
             });
        each(d, t,
             QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, COD_MEROPR, NAME, NAIMEN, MESTO_NAR, "
                            "COD_IDENT) values (:r, :c, :a, :n, 1, :name, :text, 'коридор', :o)"),
             kActs * kPerDocument, [&](int i) {
                 // Five rows in a run belong to one act: i = 5 is item 5 of act 1, and i = 6 is
                 // item 1 of act 2. The object is computed from the act's number, not from i, so
                 // that items share their act's object.
                 const int act = (i - 1) / kPerDocument + 1;
                 return QVariantList{kRaion, i, act, (i - 1) % kPerDocument + 1,
                                     QStringLiteral("Нарушение %1").arg(i),
                                     QStringLiteral("Не обеспечено выполнение требования п. %1").arg(i % 500),
                                     object(act)};
             });
        each(d, t,
             QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, COD_IDENT_OBJCT, "
                            "TYP_NADZOR, BLANC_NOM, DAT, DAT_VIEP, KOL_M, FAM) values (:r, :u, :p, :c, :c, 1, :n, :d, "
                            ":e, :k, :f)"),
             kPrescriptions, [&](int i) {
                 // The second date is always 180 days after the first, so late prescriptions fall
                 // due in 2027.
                 return QVariantList{kRaion, i, i, object(i), QStringLiteral("П-%1").arg(i), day.addDays(i % 300),
                                     day.addDays(i % 300 + 180), kPerDocument,
                                     QStringLiteral("Инспектор%1 А.Б.").arg(i % 12)};
             });
        each(d, t,
             QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, COD_MEROPR, NAME, NAIMEN, SROK_VIP, "
                            "COD_IDENT) values (:r, :c, :p, :n, 1, :name, :text, :d, :o)"),
             kPrescriptions * kPerDocument, [&](int i) {
                 // The same grouping as for the acts' items: measure 11 is number 1 of
                 // prescription 3, and it takes that prescription's object.
                 const int predp = (i - 1) / kPerDocument + 1;
                 return QVariantList{kRaion, i, predp, (i - 1) % kPerDocument + 1,
                                     QStringLiteral("Мероприятие %1").arg(i),
                                     QStringLiteral("Обеспечить выполнение требования п. %1").arg(i % 500),
                                     day.addDays(180 + i % 300), object(predp)};
             });
        each(d, t,
             QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, DAT_V, NOM, NOM_GOD, "
                            "TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK, FAM, TIP_AD_PR, SUMMA, DAT_POST, NOM1, "
                            "NUM_POST, NUM_UNI) values (:r, :u, :c, :p, :d, :n, 2026, 1, 9, 1, 'Юридическое лицо', "
                            ":f, :i, 'Штраф', 150000, :d, :n, :t, :u)"),
             kCases, [&](int i) {
                 // The case number is bound as a number for NOM and NOM1 and once more as text for
                 // NUM_POST.
                 return QVariantList{kRaion, i, object(i), i, day.addDays(i % 300), i,
                                     QStringLiteral("ООО «Объект %1»").arg(i),
                                     QStringLiteral("Инспектор%1 А.Б.").arg(i % 12), QString::number(i)};
             });
        each(d, t,
             QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, POST_TIP, NOM_GOD, NARUH, TYP_NADZOR, INN, "
                            "TEL) values (:r, :u, :u, 1, 2026, '(-1)', 1, :inn, '20-00-00')"),
             kCases, [&](int i) {
                 // The record repeats the case's number in both UNI and COD, through the one
                 // parameter :u.
                 return QVariantList{kRaion, i, QStringLiteral("23%1").arg(i, 8, 10, QLatin1Char('0'))};
             });
        each(d, t,
             QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, NAME, NAIMEN, COD_IDENT) values "
                            "(:r, :u, :c, :n, :name, :text, :o)"),
             kCases * 2, [&](int i) {
                 // Two rows for each case: i = 1 and 2 give case 1 with numbers 1 and 2, and i = 3
                 // gives case 2 with number 1.
                 const int c = (i + 1) / 2;
                 return QVariantList{kRaion, i, c, 2 - i % 2, QStringLiteral("Нарушение %1").arg(i),
                                     QStringLiteral("ст. 20.4 ч. %1").arg(1 + i % 4), object(c)};
             });
        each(d, t,
             QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, UNI_PROVERKA, COD_IDENT, "
                            "TYP_NADZOR, FAM, DAT_P, FIO_MES, COD_N) values (:r, :c, 7, 1, :c, :c, :o, 1, :f, :d, "
                            "'инспектор', 1)"),
             kCases, [&](int i) {
                 // The single value i fills COD, UNI and UNI_PROVERKA, so ground i belongs to case
                 // i and inspection i.
                 return QVariantList{kRaion, i, object(i), QStringLiteral("Инспектор%1 А.Б.").arg(i % 12),
                                     day.addDays(i % 300)};
             });
        // Appeal i goes to case i * 8, so cases 8, 16 and so on up to 8,000 have one.
        each(d, t,
             QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT, VID_GALOB, WHO_GAL, MEMO1) values "
                            "(:r, :u, :c, :d, 1, 1, 'не согласен')"),
             kCases / 8, [&](int i) { return QVariantList{kRaion, i, i * 8, day.addDays(i % 300)}; });
        each(d, t,
             QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, DAT_S, TEXT, UNI_PROVERKA, GOD, COD_IDENT, "
                            "FAM, TYP_NADZOR) values (:r, :u, 31, :d, 'информационное письмо', :p, 2026, :o, :f, 1)"),
             kLetters, [&](int i) {
                 return QVariantList{kRaion, i, day.addDays(i % 300), i, object(i),
                                     QStringLiteral("Инспектор%1 А.Б.").arg(i % 12)};
             });
    }
};

// The databases are made on the first call and reused afterwards. The benchmarks call this before
// their timed loop, so the long filling is not measured.
Data& data()
{
    static Data d;
    return d;
}

// Both databases pass through the same two file names, one after the other, so at most one backup
// and one restored file exist at a time.
void bare(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    for (auto _ : state) {
        for (const db::ConnectParams* p : {&d.main, &d.docs}) {
            const QString backup = out.filePath(QStringLiteral("copy.gbk"));
            db::ConnectParams target = *p;
            target.path = out.filePath(QStringLiteral("copy.gdb"));
            // Leftovers of the previous pass are removed first, so that each backup and restore
            // makes its file anew. The removal is part of the measured time.
            QFile::remove(backup);
            QFile::remove(target.path);
            // The restore runs only when the backup succeeded, as it reads the file just written.
            if (!exchange::backupDatabase(*p, backup).ok || !exchange::restoreDatabase(backup, target).ok)
                state.SkipWithError("backup or restore failed");
        }
    }
}

// A build of the department's copy into out.
portable::BuildInputs buildInputs(const Data& d, const QTemporaryDir& out)
{
    // The inputs hold only paths, so the caller must keep the temporary directory alive while the
    // copy is in use.
    portable::BuildInputs in;
    in.layout = portable::Layout{out.filePath(QStringLiteral("GPNM"))};
    in.main = d.main;
    in.docs = d.docs;
    in.idRaion = kRaion;
    // The running benchmark executable serves as the program file to be copied. Its path is known
    // only once main has made the application object.
    in.programFile = QCoreApplication::applicationFilePath();
    // Points into the temporary directory, so that a build does not touch the user's real desktop.
    in.desktop = out.path();
    in.host = QStringLiteral("ond");
    return in;
}

void build(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    // The inputs are the same for each iteration, so the second and third builds find the previous
    // copy in place.
    const portable::BuildInputs in = buildInputs(d, out);
    for (auto _ : state) {
        const portable::BuildResult r = portable::BuildMobileVersion(in);
        if (!r.ok)
            state.SkipWithError(r.message.toStdString().c_str());
    }
}

void transfer(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    const QString mainCopy = out.filePath(QStringLiteral("main.gdb"));
    const QString mobile = out.filePath(QStringLiteral("mobile.gdb"));
    int documents = 0;
    for (auto _ : state) {
        // Making the two files and adding the new acts is preparation and stays off the clock. It
        // is repeated for each iteration because a transfer changes the main copy, and a second
        // run on it would no longer add the same acts.
        state.PauseTiming();
        // QFile::copy refuses to overwrite, so without the removal the later iterations would go
        // on with the used files.
        QFile::remove(mainCopy);
        QFile::remove(mobile);
        QFile::copy(d.main.path, mainCopy);
        QFile::copy(d.main.path, mobile);
        db::ConnectParams mp = d.main, pp = d.main;
        mp.path = mainCopy;
        pp.path = mobile;
        db::Database mainDb(mp), portableDb(pp);
        mainDb.connect();
        portableDb.connect();
        {
            db::Transaction t(portableDb, db::ReadCommitted | db::RecVersion);
            // Both files start as equal copies of the department's database; only the portable
            // side gets this value.
            exec(portableDb, t, QStringLiteral("update DISP_RAION set TIP_BD=99 where COD=:c"), {kRaion});
            db::Statement act(portableDb, t,
                              QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT, FAM, PRIM) "
                                             "values (:r, :u, :c, :n, current_date, 'Инспектор1 А.Б.', :p)"));
            db::Statement item(portableDb, t,
                               QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, NAIMEN) values "
                                              "(:r, :c, :a, :n, :name, :text)"));
            // Keys the copy's generators would give after the department's.
            for (int i = 1; i <= kDocuments; ++i) {
                act.setParam(0, kRaion);
                // Keys 30,001 to 30,200 lie above those of the department, so no new act shares a
                // key with an act already in the main copy.
                act.setParam(1, kActs + i);
                act.setParam(2, QString::number(1000000 + i * 7));
                act.setParam(3, QStringLiteral("А-%1").arg(i));
                act.setParam(4, QStringLiteral("Акт проверки объекта %1").arg(i));
                act.execute();
                for (int k = 1; k <= kItems; ++k) {
                    item.setParam(0, kRaion);
                    // Each act has a block of 100 keys: the first item is 150,101 and the last,
                    // for act 200, is 170,010. Blocks would overlap if kItems went over 100.
                    item.setParam(1, kActs * kPerDocument + i * 100 + k);
                    item.setParam(2, kActs + i);
                    item.setParam(3, k);
                    item.setParam(4, QStringLiteral("Нарушение %1").arg(k));
                    item.setParam(5, QStringLiteral("Не обеспечено выполнение требования п. %1").arg(k));
                    item.execute();
                }
            }
            // Must come before the list is read, since other transactions see the new acts only
            // after the commit.
            t.commit();
        }
        std::vector<portable::ListRow> rows = portable::readTransferList(portableDb, kRaion, portable::DocKind::Acts);
        for (portable::ListRow& r : rows)
            r.ticked = true;
        // Only making the Transfer and running it is timed; the list was read and ticked
        // beforehand.
        state.ResumeTiming();
        portable::Transfer tr(portableDb, mainDb, kRaion);
        tr.run(rows);
        state.PauseTiming();
        // Expects exactly 200 acts and 2,000 items. A transfer that skips some would look faster
        // than it is, so a mismatch makes the result an error with the summary as its text.
        if (tr.counters().actsAdded != kDocuments || tr.counters().actItemsAdded != kDocuments * kItems)
            state.SkipWithError(tr.summary().toStdString().c_str());
        documents += tr.counters().actsAdded;
        // The clock must run again before the loop takes its next step, as the library stops it
        // itself after the last one.
        state.ResumeTiming();
    }
    // The library divides the total by the measured time: 600 acts in 30 seconds would show as 20.
    // The paused parts do not count.
    state.counters["documents_per_second"] = benchmark::Counter(documents, benchmark::Counter::kIsRate);
}

void left_behind(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    const portable::BuildInputs in = buildInputs(d, out);
    // The copy is built once, outside the loop; without it there is nothing to search, so a failed
    // build ends the benchmark here.
    const portable::BuildResult r = portable::BuildMobileVersion(in);
    if (!r.ok) {
        state.SkipWithError(r.message.toStdString().c_str());
        return;
    }
    db::ConnectParams p = d.main;
    p.path = in.layout.mainDatabase();
    db::Database copy(p), office(d.main);
    copy.connect();
    office.connect();
    {
        // The block ends the transaction and its statements before the search starts, so the
        // changes are committed and nothing of the preparation stays open.
        db::Transaction t(copy, db::ReadCommitted | db::RecVersion);
        db::Statement card(copy, t, QStringLiteral("update OBJCT set TELEFON='20-30-40' where ID_RAION=:r and OBJCT_COD=:c"));
        db::Statement sub(copy, t,
                          QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) values (:r, :u, :c, 'КОРПУС')"));
        for (int i = 1; i <= 200; ++i) {
            card.setParam(0, kRaion);
            // Corrects objects 400, 800 and so on up to 80,000, all of which exist.
            card.setParam(1, i * 400);
            card.execute();
            sub.setParam(0, kRaion);
            sub.setParam(1, i);
            // The step of 401 differs from the 400 above so that no object is both corrected and
            // given a sub-object: the two series first meet at 160,400, beyond the last one used.
            // The changes therefore stay 400 separate ones.
            sub.setParam(2, QString::number(1000000 + i * 401));
            sub.execute();
        }
        t.commit();
    }
    for (auto _ : state) {
        const portable::LeftBehind left = portable::leftBehind(copy, portable::CopyBase::Main, &office);
        // 200 corrected objects and 200 sub-objects make 400. The same number is expected in each
        // iteration, so the search must leave its findings in place.
        if (left.items.size() != 400)
            state.SkipWithError("not every change was found");
    }
    // Frees the copy before its directory is removed, and the shared main file, which transfer
    // copies as a file.
    copy.disconnect();
    office.disconnect();
}

// Wall time is reported because much of the work is waiting for the disk, which processor time
// would leave out. The fixed three iterations keep the library from choosing its own, larger count
// for such slow runs.
BENCHMARK(bare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(build)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(transfer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(left_behind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before any benchmark runs, since the build inputs ask it for the path of the
    // executable.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the options it knows, so whatever is left is a mistake. The program
    // then ends with 1 before any database is made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
