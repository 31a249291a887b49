/*
 * Gives each portable test its own pair of databases: an office database and the portable copy
 * that a real build made from it. The pair is built once into a shared template folder, after the
 * office rows are written, and SetUp copies both files for each test. A Side wraps one database
 * file and opens its connection at first use, so its path must be set before any query. Tests add
 * rows through either Side, then carry() lists the copy's documents, ticks some and runs the
 * transfer into the office database, returning the results for comparison.
 */
#include "tests/service/portable_built_fixture.h"

#include "service/portablechanges.h"

#include "objects/objectidentity.h"
#include "service/portablewindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using testing_support::AppEnv;

namespace portable_testing {

namespace {

// Bound as :R in the statements below and passed to the transfer, so rows, lookups and transfers
// agree on one department.
constexpr int kRaion = AppEnv::kDemoRaion;

// What the office holds when the copy is built, besides the demonstration
// department: two stores; of store A an act and a prescription of no
// inspection (2 violations, 2 measures), an inspection with its act of 5
// violations, an inspection (no act yet) controlling a prescription of 2
// measures, a case with its record, 2 violations and its ground, and a
// ground registered and not yet decided; of store B an inspection with no act.
void officeBeforeTheBuild(const Side& office)
{
    // One year value serves the dates, the case's number and its NOM_GOD, so the three agree.
    const int year = QDate::currentDate().year();
    const QDate day(year, 1, 15);
    const QString a = office.newObject(QStringLiteral("Склад А"));
    const QString b = office.newObject(QStringLiteral("Склад Б"));
    // The head row goes in first because each violation stores its key in ACT. A null inspection
    // leaves UNI_PROVERKA null, which makes an act of no inspection. Acts made here belong to
    // store A, whose number is captured.
    auto act = [&](const QVariant& inspection, const char* number, int violations) {
        const qint64 uni = office.key("GEN_OB_ACT_ID");
        office.exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, DAT, FAM, "
                                   "TYP_NADZOR) values (:R, :U, :P, :C, :N, :D, 'Петренко А.В.', 1)"),
                    {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), uni}, {QStringLiteral("P"), inspection},
                     {QStringLiteral("C"), a}, {QStringLiteral("N"), QString::fromUtf8(number)},
                     {QStringLiteral("D"), day}});
        for (int i = 1; i <= violations; ++i)
            office.exec(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, MESTO_NAR, COD_IDENT) "
                                       "values (:R, :K, :A, :I, :N, 'коридор', :C)"),
                        {{QStringLiteral("R"), kRaion}, {QStringLiteral("K"), office.key("GEN_ACT_NAR")},
                         {QStringLiteral("A"), uni}, {QStringLiteral("I"), i},
                         {QStringLiteral("N"), QStringLiteral("нарушение %1").arg(i)}, {QStringLiteral("C"), a}});
    };
    // Returns the new key so that an inspection can name this prescription as the one it controls.
    auto prescription = [&](const char* number) {
        const qint64 uni = office.key("GEN_OB_PREDP_ID");
        office.exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, BLANC_NOM, DAT, "
                                   "FAM, TYP_NADZOR, KOL_M) values (:R, :U, :C, :C, :N, :D, 'Петренко А.В.', 1, 2)"),
                    {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), uni}, {QStringLiteral("C"), a},
                     {QStringLiteral("N"), QString::fromUtf8(number)}, {QStringLiteral("D"), day}});
        // The two measures must match the literal 2 written to KOL_M above; change both together.
        for (int i = 1; i <= 2; ++i)
            office.exec(QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAME, SROK_VIP, COD_IDENT) "
                                       "values (:R, :K, :P, :I, :N, :S, :C)"),
                        {{QStringLiteral("R"), kRaion}, {QStringLiteral("K"), office.key("GEN_PREDP")},
                         {QStringLiteral("P"), uni}, {QStringLiteral("I"), i},
                         {QStringLiteral("N"), QStringLiteral("мероприятие %1").arg(i)},
                         {QStringLiteral("S"), day.addMonths(3)}, {QStringLiteral("C"), a}});
        return uni;
    };
    // Takes the object as a parameter, unlike the two helpers above, because store B needs an
    // inspection too. The key in controlled goes to UNI_PREDP, and null means that no prescription
    // is controlled.
    auto inspection = [&](const QString& object, const QVariant& controlled) {
        const qint64 uni = office.key("GEN_PROV_OB_ID");
        office.exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, "
                                   "DAT_P, DAT_BEG, FAM, UNI_PREDP) values (:R, :U, :C, :C, 1, 1, :D, :D, "
                                   "'Петренко А.В.', :P)"),
                    {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), uni}, {QStringLiteral("C"), object},
                     {QStringLiteral("D"), day}, {QStringLiteral("P"), controlled}});
        return uni;
    };
    act(QVariant(), "ОФИС-А-БЕЗ-ПРОВЕРКИ", 2);
    prescription("ОФИС-П-БЕЗ-ПРОВЕРКИ");
    // The inner call runs first, so the inspection row already exists when the act stores its key.
    act(inspection(a, QVariant()), "ОФИС-А-1", 5);
    // Innermost first again: the prescription is written and its key goes to the inspection's
    // UNI_PREDP. The returned inspection key is dropped, which leaves this inspection without an
    // act.
    inspection(a, prescription("ОФИС-П-КОНТРОЛЬ"));
    inspection(b, QVariant());
    // The case, numbered as the office numbers its cases.
    const qint64 c = office.key("GEN_OB_ADMPR_ID");
    // caseNumber() is evaluated while the parameters are put together, so its own transaction is
    // over before this insert starts.
    office.exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, "
                               "LISO, FIO_NAK, FAM, TIP_AD_PR) values (:R, :U, :C, :D, :N, :Y, 1, 9, "
                               "'Юридическое лицо', 'ООО «Склад»', 'Петренко А.В.', 'Не рассмотренно')"),
                {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), c}, {QStringLiteral("C"), a},
                 {QStringLiteral("D"), day}, {QStringLiteral("N"), office.caseNumber(year)},
                 {QStringLiteral("Y"), year}});
    // COD points to the case's UNI here, while this row's own UNI comes from another generator.
    // The violations below are tied to the case in the same way.
    office.exec(QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR, NARUH) values "
                               "(:R, :U, :C, :Y, 1, '(-1)')"),
                {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), office.key("GEN_OB_ADMDELO")},
                 {QStringLiteral("C"), c}, {QStringLiteral("Y"), year}});
    for (int i = 1; i <= 2; ++i)
        office.exec(QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, NAME, COD_IDENT) values "
                                   "(:R, :U, :C, :I, :N, :O)"),
                    {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), office.key("GEN_ADMP_NAR_ID")},
                     {QStringLiteral("C"), c}, {QStringLiteral("I"), i},
                     {QStringLiteral("N"), QStringLiteral("ст. 20.4 ч. %1").arg(i)}, {QStringLiteral("O"), a}});
    // In this table COD is the ground's own key and UNI is the case it led to, the reverse of the
    // two tables above.
    auto ground = [&](const QVariant& decision, const QVariant& caseKey, const char* from) {
        office.exec(QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, COD_IDENT, TYP_NADZOR, "
                                   "FAM, DAT_REG, DAT_P, FIO_MES, COD_N) values (:R, :K, 4, :S, :U, :C, 1, "
                                   "'Петренко А.В.', :T, :D, :F, 1)"),
                    {{QStringLiteral("R"), kRaion}, {QStringLiteral("K"), office.key("GEN_OB_POVOD_ID")},
                     {QStringLiteral("S"), decision}, {QStringLiteral("U"), caseKey}, {QStringLiteral("C"), a},
                     {QStringLiteral("T"), QDateTime(day, QTime(10, 0))}, {QStringLiteral("D"), day},
                     {QStringLiteral("F"), QString::fromUtf8(from)}});
    };
    // Needs the case written above, since it stores that case's key with decision 1. The next
    // ground has neither and so stays undecided.
    ground(1, c, "Иванов И.И.");
    ground(QVariant(), QVariant(), "Сидоров С.С.");
}

// Returns the folder that holds office.gdb and copy.gdb. They are a matching pair: the copy was
// built from that very office database, so they must be replaced together.
QString builtTemplate()
{
    // A test program built anew builds its copy anew.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // A program file of 5000 bytes modified at 1700000000000 ms gives
    // "portable-built-1700000000000-5000". Linking the program again changes the time, and with it
    // the key.
    const QString key = QStringLiteral("portable-built-%1-%2")
                            .arg(program.lastModified().toMSecsSinceEpoch())
                            .arg(program.size());
    return testing_support::sharedTemplateDir(key, [](const QString& dir) {
        // QFile::copy refuses to overwrite, so files left by a filling that was cut short would
        // make the copying below fail.
        QFile::remove(dir + QStringLiteral("/office.gdb"));
        QFile::remove(dir + QStringLiteral("/copy.gdb"));
        AppEnv env;
        TDataModule1& dm = env.startDataModule();
        Global.id_raion = kRaion;
        {
            // The rows must be in place before the build, as the copy gets only what the main
            // database holds at that moment. The connection is closed here so that the build does
            // not meet it.
            Side office;
            office.path = env.mainPath();
            officeBeforeTheBuild(office);
            office.disconnect();
        }
        // The launcher goes into a temporary folder and not onto the desktop of whoever runs the
        // tests.
        QTemporaryDir desktop;
        portable::MobileInspLogic builder(dm);
        builder.desktopFolder = desktop.path();
        const portable::BuildResult built = builder.build();
        // An exception leaves the whole filling. A fatal test assertion would only return from
        // this lambda, and the caller would go on as if the folder were filled.
        if (!built.ok)
            throw db::Error(QStringLiteral("the copy was not built: ") + built.message);
        // Closed before the files are copied: a plain file copy of a database still in use may
        // catch it between writes.
        dm.CloseConnections();
        if (!QFile::copy(env.mainPath(), dir + QStringLiteral("/office.gdb")) ||
            !QFile::copy(builder.layout.mainDatabase(), dir + QStringLiteral("/copy.gdb")))
            throw db::Error(QStringLiteral("the built copy was not kept"));
        // A test's copies need no durability across a power cut.
        for (const char* file : {"/office.gdb", "/copy.gdb"}) {
            // Forced writes are a setting kept in the database file itself, so connecting once
            // with 0 is enough, and the files that SetUp copies from here inherit it.
            db::ConnectParams p = fileParams(dir + QString::fromLatin1(file));
            p.forcedWrites = 0;
            db::Database d(p);
            d.connect();
            d.disconnect();
        }
    });
}

} // namespace

// Connects at the first call and returns the same connection afterwards. A path changed later has
// no effect until disconnect() is called.
db::Database& Side::database() const
{
    if (!db_) {
        db_ = std::make_shared<db::Database>(fileParams(path));
        db_->connect();
    }
    return *db_;
}

// Does nothing when no connection was opened. Dropping the pointer lets the next query connect
// again through database().
void Side::disconnect() const
{
    if (db_)
        db_->disconnect();
    db_.reset();
}

void Side::exec(const QString& sql, const QVariantMap& params) const { execIn(database(), sql, params); }

QVariant Side::value(const QString& sql, const QVariantMap& params) const { return valueIn(database(), sql, params); }

// Uses up a value even though the method is const: a generator at 41 moves to 42 and returns 42.
// Generators stand outside transactions, so a failed insert leaves a gap and no key is handed out
// twice. The name is joined into the text because an identifier cannot be a bound parameter.
qint64 Side::key(const char* generator) const
{
    return value(QStringLiteral("select gen_id(") + QString::fromLatin1(generator) +
                 QStringLiteral(", 1) from rdb$database"))
        .toLongLong();
}

int Side::caseNumber(int year) const
{
    int nom = 0;
    db::Database& d = database();
    // Wait makes the call queue behind another transaction that holds the numbering row, where
    // NoWait would fail at once.
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement q(d, t, QStringLiteral("execute procedure GET_SERIAL_NOM(1, :R, :Y, 'OB_ADMPR')"));
        q.setParam(QStringLiteral("R"), kRaion);
        q.setParam(QStringLiteral("Y"), year);
        q.execute();
        // Read inside the lambda, because the statement and its transaction are gone once it
        // returns.
        nom = q.value(0).toInt();
    });
    return nom;
}

// Draws on two generators: GEN_OBJCT_ID for the internal key OBJCT_COD, and GEN_OBJCT for the
// serial part of the visible number. The number is returned because the documents refer to the
// object by COD_IDENT.
QString Side::newObject(const QString& name) const
{
    const qint64 cod = key("GEN_OBJCT_ID");
    const QString number = objects::composeCodIdent(101, key("GEN_OBJCT"));
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, VAGN, INSPEK, RANK, NADZOR_GPN) "
                        "values (:R, :O, :C, :N, 1, 'Петренко А.В.', '1', 'Y')"),
         {{QStringLiteral("R"), kRaion}, {QStringLiteral("O"), cod}, {QStringLiteral("C"), number},
          {QStringLiteral("N"), name}});
    return number;
}

// Gives the object a number of another kind with a fresh serial, while OBJCT_COD is looked up by
// the old number and passed on. Callers must use the returned number from then on.
QString Side::changeKind(const QString& number, int kind) const
{
    const QString next = objects::composeCodIdent(kind, key("GEN_OBJCT"));
    const QVariant cod = value(QStringLiteral("select OBJCT_COD from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                               {{QStringLiteral("R"), kRaion}, {QStringLiteral("C"), number}});
    db::Database& d = database();
    // NoWait turns a lock left by another open connection into an immediate error instead of a
    // hanging test.
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        objects::carryObjectNumber(d, t, kRaion, cod, number, next, QVariant());
    });
    return next;
}

// A null result becomes 0. The form number should be unique on this side, since only one key is
// returned.
qint64 Side::act(const QString& number) const
{
    return value(QStringLiteral("select UNI from OB_ACT where ID_RAION=:R and BLANC_NOM=:N"),
                 {{QStringLiteral("R"), kRaion}, {QStringLiteral("N"), number}})
        .toLongLong();
}

qint64 Side::prescription(const QString& number) const
{
    return value(QStringLiteral("select UNI from OB_PREDP where ID_RAION=:R and BLANC_NOM=:N"),
                 {{QStringLiteral("R"), kRaion}, {QStringLiteral("N"), number}})
        .toLongLong();
}

// Asks for the object as well as the number, because tests may give cases of different objects the
// same NOM.
qint64 Side::caseOf(int nom, const QString& object) const
{
    return value(QStringLiteral("select UNI from OB_ADMPR where ID_RAION=:R and NOM=:N and COD_IDENT=:C"),
                 {{QStringLiteral("R"), kRaion}, {QStringLiteral("N"), nom}, {QStringLiteral("C"), object}})
        .toLongLong();
}

// These must stay equal to the names written by officeBeforeTheBuild(), as numberOf() finds the
// stores by name.
const QString PortableBuilt::kStoreA = QStringLiteral("Склад А");
const QString PortableBuilt::kStoreB = QStringLiteral("Склад Б");

// The first test to need the template pays for the build; later ones only copy two files. Each
// test may therefore change both databases freely.
void PortableBuilt::SetUp()
{
    const QString tpl = builtTemplate();
    office_.path = dir_.filePath(QStringLiteral("office.gdb"));
    field_.path = dir_.filePath(QStringLiteral("copy.gdb"));
    for (const auto& [from, to] : {std::pair{QStringLiteral("/office.gdb"), office_.path},
                                   std::pair{QStringLiteral("/copy.gdb"), field_.path}}) {
        ASSERT_TRUE(QFile::copy(tpl + from, to)) << to.toStdString();
        // QFile::copy carries the permissions over too, so write access is set explicitly for the
        // connections to come.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Closes both connections while the files still exist, before the fixture's members are destroyed.
void PortableBuilt::TearDown()
{
    office_.disconnect();
    field_.disconnect();
}

int PortableBuilt::year() { return QDate::currentDate().year(); }

// Adds the department to the given values: with({{"N", 5}}) yields R and N. Names are written
// without the colon, and a value given for R would replace the default.
QVariantMap PortableBuilt::with(std::initializer_list<std::pair<const char*, QVariant>> values) const
{
    QVariantMap p{{QStringLiteral("R"), kRaion}};
    for (const auto& [k, v] : values)
        p.insert(QString::fromLatin1(k), v);
    return p;
}

int PortableBuilt::inOffice(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> values) const
{
    // A statement that does not filter by department must not be handed a parameter it does not
    // name, so R is taken out again.
    QVariantMap p = with(values);
    if (!sql.contains(QLatin1String(":R")))
        p.remove(QStringLiteral("R"));
    return office_.count(sql, p);
}

// Works on either side, and the caller chooses nom instead of drawing it from caseNumber(), so
// office and copy can be given the same number on purpose. In the inserts U is the case's key and
// K the key of the dependent row.
qint64 PortableBuilt::newCase(const Side& side, const QString& object, int nom, int violations) const
{
    const qint64 uni = side.key("GEN_OB_ADMPR_ID");
    side.exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, "
                             "TIP_O, LISO, FIO_NAK, FAM, TIP_AD_PR) values (:R, :U, :C, current_date, :N, :Y, 1, 9, "
                             "'Юридическое лицо', 'ООО «Склад»', 'Шевченко О.И.', 'Не рассмотренно')"),
              with({{"U", uni}, {"C", object}, {"N", nom}, {"Y", year()}}));
    side.exec(QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR, NARUH) values "
                             "(:R, :K, :U, :Y, 1, '(-1)')"),
              with({{"K", side.key("GEN_OB_ADMDELO")}, {"U", uni}, {"Y", year()}}));
    for (int i = 1; i <= violations; ++i)
        side.exec(QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, NAME, COD_IDENT) values "
                                 "(:R, :K, :U, :I, :N, :C)"),
                  with({{"K", side.key("GEN_ADMP_NAR_ID")},
                        {"U", uni},
                        {"I", i},
                        {"N", QStringLiteral("дело %1, нарушение %2").arg(nom).arg(i)},
                        {"C", object}}));
    return uni;
}

// With number "А-5" and 2 violations the rows are named "А-5 н1" and "А-5 н2", so a test can tell
// whose violations it finds. A null inspection leaves the act without one.
qint64 PortableBuilt::act(const Side& side, const QString& object, const QString& number, int violations,
                      const QVariant& inspection) const
{
    const qint64 uni = side.key("GEN_OB_ACT_ID");
    side.exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, DAT, FAM) "
                             "values (:R, :U, :P, :C, :N, current_date, 'Шевченко О.И.')"),
              with({{"U", uni}, {"P", inspection}, {"C", object}, {"N", number}}));
    for (int i = 1; i <= violations; ++i)
        side.exec(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, COD_IDENT) values "
                                 "(:R, :K, :A, :I, :N, :C)"),
                  with({{"K", side.key("GEN_ACT_NAR")},
                        {"A", uni},
                        {"I", i},
                        {"N", number + QStringLiteral(" н%1").arg(i)},
                        {"C", object}}));
    return uni;
}

// Counts instead of fetching, so a test can tell an act that is absent (0), carried once (1) or
// duplicated (2).
int PortableBuilt::acts(const QString& number) const
{
    return inOffice(QStringLiteral("select count(*) from OB_ACT where ID_RAION=:R and BLANC_NOM=:N"), {{"N", number}});
}

// Reads the current number each time, since changeKind() may have replaced the one a test saw
// earlier.
QString PortableBuilt::numberOf(const Side& side, const QString& name) const
{
    return side.text(QStringLiteral("select COD_IDENT from OBJCT where ID_RAION=:R and OBJCT_NAME=:N"),
                     {{QStringLiteral("R"), kRaion}, {QStringLiteral("N"), name}});
}

// An empty list ticks everything. Otherwise a row is ticked when its trimmed number is listed,
// whatever its table, so an act and a prescription that share a number are both ticked.
PortableBuilt::Carried PortableBuilt::carry(const QStringList& only)
{
    db::Database& copy = field_.database();
    db::Database& main = office_.database();
    Carried out;
    out.rows = portable::readTransferList(copy, kRaion, portable::DocKind::All);
    for (portable::ListRow& r : out.rows)
        r.ticked = only.isEmpty() || only.contains(r.blancNom.trimmed());
    {
        portable::Transfer t(copy, main, kRaion);
        // The transfer works on a copy of the list, so out.rows keeps the rows as they were listed
        // and ticked before the run.
        std::vector<portable::ListRow> rows = out.rows;
        t.run(rows);
        out.summary = t.summary();
        out.report = t.report();
        out.clashes = t.clashes();
        out.counters = t.counters();
        // Called last, once the results are taken out. It tells the transfer that its summary
        // reached the user; a test about clashes of an unshown summary has to run Transfer itself.
        t.summaryShown();
    }
    return out;
}

// A row of table OB_ACT with the number "А-5 " becomes "OB_ACT:А-5". Sorting makes comparisons
// independent of the order in which the list is read.
QStringList PortableBuilt::listed() const
{
    QStringList out;
    for (const portable::ListRow& r : portable::readTransferList(field_.database(), kRaion, portable::DocKind::All))
        out << r.tableName + QLatin1Char(':') + r.blancNom.trimmed();
    out.sort();
    return out;
}

QStringList PortableBuilt::leftBehind() const
{
    // The namespace is needed: the bare name would find this method and not the function.
    return portable::leftBehind(field_.database(), portable::CopyBase::Main, &office_.database()).items;
}

} // namespace portable_testing
