/*
 * Makes the pairs of main and documents databases the upgrade tests work on, and reads them back
 * for comparison. A Fixture copies a fresh pair into its own temporary folder and connects to it,
 * then either stamps it with the program's version or strips it down to build 27 and fills it with
 * records of that time. The stripping has to come before the filling, because it drops columns and
 * deletes rows. The statements go through small helpers that open one transaction per call, and
 * the catalogue is flattened into a map so that two databases can be compared as values.
 */
#include "tests/service/upgrade_fixture.h"

#include "platform/office/xlsx.h"
#include "schema/schema.h"
#include "service/portable.h"
#include "service/upgrade.h"
#include "shell/global.h"
#include "tests/support/appenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace upgrade_test {

namespace {
// Reads see what other connections have committed, and a write that meets another's lock waits for
// it instead of failing at once.
constexpr unsigned kRw = db::ReadCommitted | db::RecVersion | db::Wait;
}

// Joins all the columns of a row, not just the first. A null becomes <null> so that it differs
// from an empty text, and the blanks that pad CHAR columns are trimmed: the row (1, null, 'A ')
// comes back as 1|<null>|A.
QStringList rows(db::Database& d, const QString& sql, const QVariantMap& params)
{
    QStringList out;
    db::inTransaction(d, kRw, [&](db::Transaction& t) {
        db::Statement q(d, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (size_t i = 0; i < q.columns().size(); ++i) {
                const QVariant v = q.value(int(i));
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
            }
            out << cells.join(QLatin1Char('|'));
        }
    });
    return out;
}

// Gives the first column of the first row and ignores the rest. With no rows the result is an
// invalid QVariant, whose toInt() is 0, so a test that must tell "no row" from zero has to check
// for that.
QVariant value(db::Database& d, const QString& sql, const QVariantMap& params)
{
    QVariant out;
    db::inTransaction(d, kRw, [&](db::Transaction& t) {
        db::Statement q(d, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        if (!q.eof())
            out = q.value(0);
    });
    return out;
}

// Each call is a transaction of its own, so a changed table is there for the next statement. This
// lets a column be dropped and added again under the same name in two calls.
void exec(db::Database& d, const QString& sql, const QVariantMap& params)
{
    db::inTransaction(d, kRw, [&](db::Transaction& t) {
        // Without parameters the text goes in raw. The bodies of stored procedures put a colon
        // before their variables, and these must not be taken for named parameters.
        db::Statement q(d, t);
        if (params.isEmpty())
            q.setSqlRaw(sql);
        else
            q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
    });
}

// The map is sorted by key, so two databases compare equal whatever order their system tables are
// read in. A difference shows up under the name of the object concerned.
QMap<QString, QString> catalogue(db::Database& d)
{
    QMap<QString, QString> out;
    // The prefix keeps kinds apart, so a trigger and an index of the same name do not overwrite
    // each other.
    auto add = [&](const QString& prefix, const QString& sql) {
        for (const QString& r : rows(d, sql)) {
            // The first bar parts the key from the description, so a query must select at least
            // two columns and its first must be unique. With one column indexOf() gives -1, and
            // the whole row would serve as both key and value.
            const int bar = r.indexOf(QLatin1Char('|'));
            out.insert(prefix + r.left(bar), r.mid(bar + 1));
        }
    };
    // A column's own null flag wins over its domain's, and neither set counts as 0. Positions are
    // left out because a column dropped and added again moves to the end of its table, which would
    // make equal tables look different.
    add(QStringLiteral("column "),
        QStringLiteral("select trim(R.RDB$RELATION_NAME) || '.' || trim(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                       "F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID, "
                       "coalesce(R.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), F.RDB$FIELD_SCALE "
                       "from RDB$RELATION_FIELDS R join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                       "join RDB$RELATIONS T on T.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                       "where coalesce(T.RDB$SYSTEM_FLAG, 0) = 0"));
    add(QStringLiteral("index "),
        QStringLiteral("select trim(I.RDB$INDEX_NAME), trim(I.RDB$RELATION_NAME), coalesce(I.RDB$INDEX_INACTIVE, 0), "
                       "coalesce(I.RDB$UNIQUE_FLAG, 0), coalesce(I.RDB$INDEX_TYPE, 0) "
                       "from RDB$INDICES I where coalesce(I.RDB$SYSTEM_FLAG, 0) = 0"));
    // A segment a line, keyed by its position: list() would join them in
    // whatever order the engine reads them.
    add(QStringLiteral("index segment "),
        QStringLiteral("select trim(S.RDB$INDEX_NAME) || '.' || S.RDB$FIELD_POSITION, trim(S.RDB$FIELD_NAME) "
                       "from RDB$INDEX_SEGMENTS S join RDB$INDICES I on I.RDB$INDEX_NAME = S.RDB$INDEX_NAME "
                       "where coalesce(I.RDB$SYSTEM_FLAG, 0) = 0"));
    // A generator has nothing to describe but its name; the constant 1 supplies the second column
    // that add() needs.
    add(QStringLiteral("generator "),
        QStringLiteral("select trim(RDB$GENERATOR_NAME), 1 from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    // Covers a trigger's table, type and activity but not its body, so two triggers that differ in
    // their code alone compare equal.
    add(QStringLiteral("trigger "),
        QStringLiteral("select trim(RDB$TRIGGER_NAME), trim(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
                       "coalesce(RDB$TRIGGER_INACTIVE, 0) from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    return out;
}

// Takes the first .docx among the program's own blanks, and gives empty bytes when there is none.
QByteArray docxBytes()
{
    for (const schema::SystemBlank& b : schema::systemBlanks())
        if (b.ras == QLatin1String(".docx"))
            return schema::systemBlankData(b);
    return {};
}

// Rows and columns count from 1 on the sheet, so table[0][0] lands in row 1, column 1 of sheet 1.
// Empty texts are skipped, which leaves the cell unset instead of holding an empty string, and the
// rows may differ in length.
QByteArray workbookBytes(const QList<QStringList>& table)
{
    office::Xlsx x;
    x.create();
    for (int r = 0; r < table.size(); ++r)
        for (int c = 0; c < table[r].size(); ++c)
            if (!table[r][c].isEmpty())
                x.setValue(1, r + 1, c + 1, table[r][c]);
    QString error;
    return x.toData(&error);
}

// Expects a pair as the current scripts make it, since it drops objects by name. What depends on a
// column or table goes first: the indexes on UNICOD before the column, the triggers before their
// tables. Columns brought back to an old length are dropped and added, so their contents are lost.
void downgradeToBuild27(db::Database& main, db::Database& docs)
{
    db::Database& M = main;
    // What the step sets add, taken away.
    for (const char* sql : {
             "DROP INDEX AGS_PRIC_IDX_UNICOD", "DROP INDEX AGS_MEST_IDX_UNICOD", "DROP TRIGGER BUG_MESSAGE_AI_UPDST", "DROP TRIGGER BUG_MESSAGE_UPDST", "DROP TRIGGER BUG_MESSAGE_AD_ORDER",
             "DROP TABLE BUG_MESSAGE", "DROP TABLE AGS_MESSAGE_TYPE", "DROP GENERATOR GENERATOR_BUG_MESSAGE_ID",
             "ALTER TABLE AGS_PRIC DROP UNICOD, DROP ORD1", "ALTER TABLE AGS_MEST DROP UNICOD, DROP ORD1",
             "ALTER TABLE NASTR DROP PATH_SAVE_DOC", "ALTER TABLE COMMISSION_INSPEK DROP STATUS",
             "ALTER TABLE OB_ADMPR DROP OP_DAT_V3_1", "ALTER TABLE AGS_AGIT DROP ZAGOLOVOK",
             // the four columns at their old lengths
             "ALTER TABLE OBJCT DROP INFSTROEN", "ALTER TABLE OBJCT ADD INFSTROEN VARCHAR(2000)",
             "ALTER TABLE OB_PRED DROP POD_OBJ", "ALTER TABLE OB_PRED ADD POD_OBJ VARCHAR(25)",
             "ALTER TABLE OB_ADMDELO DROP TEL", "ALTER TABLE OB_ADMDELO ADD TEL VARCHAR(25)",
             "DELETE FROM AGS_AGIT", "ALTER TABLE AGS_AGIT DROP NAME", "ALTER TABLE AGS_AGIT ADD NAME VARCHAR(30)",
             // a build-27 register has its INN index only
             "DROP INDEX OB_ORGANIZ_IDX_INN_COD",
         })
        exec(M, QString::fromLatin1(sql));
    // An earlier build had neither the portable copy's marking triggers nor its tables.
    for (const portable::ScriptObject& t : portable::markingTriggers())
        exec(M, QStringLiteral("DROP TRIGGER ") + t.name);
    // These tables go after the marking triggers, which would otherwise still refer to them.
    for (const char* table : {"MOBILE_CARRIED", "MOBILE_COPY", "MOBILE_TABLE", "MOBILE_BASE"})
        exec(M, QStringLiteral("DROP TABLE ") + QString::fromLatin1(table));
    // One index is spared here and only made inactive below, so the old database shows both
    // states: indexes that are missing, and one that is there but switched off.
    for (const service::UpgradeIndex& i : service::upgradeIndexes())
        if (qstrcmp(i.name, "OB_ACT_I_DAT") != 0)
            exec(M, QStringLiteral("DROP INDEX ") + QString::fromLatin1(i.name));
    exec(M, QStringLiteral("ALTER INDEX OB_ACT_I_DAT INACTIVE"));
    restoreEarlierRoutines(M);

    // Documents database: DOC of both tables a text blob holding a .docx.
    db::Database& D = docs;
    // Table names cannot be bound as parameters, hence the text substitution. Dropping DOC throws
    // away the stored documents, so rows with documents are to be inserted after this.
    for (const char* table : {"DOCUMENT", "BLANC"}) {
        exec(D, QStringLiteral("ALTER TABLE %1 DROP DOC").arg(QString::fromLatin1(table)));
        exec(D, QStringLiteral("ALTER TABLE %1 ADD DOC BLOB SUB_TYPE 1 SEGMENT SIZE 4096 CHARACTER SET NONE").arg(QString::fromLatin1(table)));
    }
}

void restoreEarlierRoutines(db::Database& main)
{
    // The statement is used as found in the script and has to begin with the word CREATE, because
    // that many characters are cut off below.
    const QString earlier =
        schema::procedureStatement(schema::earlierRoutinesScript(), QStringLiteral("GET_SERIAL_NOM"));
    // Turns "CREATE PROCEDURE ..." into "CREATE OR ALTER PROCEDURE ...", which replaces the
    // procedure in place; a plain CREATE would fail because it already exists.
    exec(main, QStringLiteral("CREATE OR ALTER") + earlier.mid(int(qstrlen("CREATE"))));
}

// The triggers are dropped ahead of the tables, and the numbering procedure is put back last. Like
// the step to build 27, it needs the objects to be there.
void downgradeToPreviousRelease(db::Database& main)
{
    for (const char* sql : {"DROP TRIGGER OB_POVOD_AIUD_MOBILE", "DROP TRIGGER OB_ADMGALOB_AIUD_MOBILE",
                            "DROP TRIGGER OB_PRED_AIUD_MOBILE", "DROP TABLE MOBILE_BUILT", "DROP TABLE MOBILE_BUILT_KEYS",
                            "DROP TABLE MOBILE_BUILT_BASE"})
        exec(main, QString::fromLatin1(sql));
    restoreEarlierRoutines(main);
}

// The folder must exist, as QFile does not create one; files of the same names are overwritten.
void writeCleanPayloads(const QString& folder)
{
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    write(service::payload::kTokenBlank, workbookBytes({{QStringLiteral("#FIO#")}}));
    write(service::payload::kFireStatistics, workbookBytes({{QStringLiteral("Статистика пожаров")}}));
    write(service::payload::kBlank700015, docxBytes());
    // The first row names the columns and two licences follow. The second leaves the address and
    // all the dates empty, so a reader of the workbook meets cells that are not set at all.
    write(service::payload::kLicences,
          workbookBytes({{"NOM_LIC", "NAME_ORG", "ADRES", "VID_DEYAT", "NAPRAVL_DEYAT", "INN", "D_AKRED", "SROK_AKRED",
                          "OSN_START", "D_PREKR", "OSN_PREK"},
                         {"Л-1", "ООО Огнезащита", "г. Примерск", "1", "монтаж", "2301000001", "01.02.2013", "", "", "",
                          ""},
                         {"Л-2", "ИП Петров", "", "2", "", "2301000002", "", "", "", "", ""}}));
    write(service::payload::kCatalogue, workbookBytes({{"POLE_ZAM", "TEXT_NOTE", "ID_STR", "ID_PUNKT", "ADD_DATA"},
                                                       {"#NEW_WORD#", "Новое слово", "1", "24", ""}}));
}

namespace {

// The process number keeps test programs running side by side out of each other's templates, while
// the name stays the same for the whole life of one process.
QString templateFolder()
{
    return QDir::tempPath() + QStringLiteral("/kestor-upgrade-fresh-") + QString::number(QCoreApplication::applicationPid());
}

} // namespace

db::ConnectParams Fixture::freshMain()
{
    // The static is filled on the first call only; later calls just give the path again. The file
    // is therefore shared by the whole process, and a test that wrote to it would change it for
    // those that follow.
    static const QString path = [] {
        const QString p = templateFolder() + QStringLiteral("/KESTOR.GDB");
        testing_support::copyMainTemplate(false, p);
        return p;
    }();
    db::ConnectParams c;
    c.path = path;
    return c;
}

db::ConnectParams Fixture::freshDocs()
{
    static const QString path = [] {
        const QString p = templateFolder() + QStringLiteral("/KESTOR_DOCS.GDB");
        // Process numbers are used again, so a file left by an earlier run may be in the way of
        // creating the database.
        QFile::remove(p);
        db::ConnectParams c;
        c.path = p;
        schema::createDatabase(c, {schema::docsScript()});
        return p;
    }();
    db::ConnectParams c;
    c.path = path;
    return c;
}

// With oldBuild false it stops after the version and one blank, and stFrom is then not used.
Fixture::Fixture(bool oldBuild, int stFrom)
{
    // Creates the folder that writeFile() and writePayloads() write into; neither of them makes
    // it.
    QDir().mkpath(programDir());
    db::ConnectParams m, d;
    m.path = dir_.path() + QStringLiteral("/KESTOR.GDB");
    d.path = dir_.path() + QStringLiteral("/KESTOR_DOCS.GDB");
    testing_support::copyMainTemplate(false, m.path);
    QFile::copy(freshDocs().path, d.path);
    // QFile::copy() carries the permissions over from the source, so the copy is made writable
    // before it is opened.
    QFile::setPermissions(d.path, QFile::ReadOwner | QFile::WriteOwner);
    main_ = std::make_unique<db::Database>(m);
    docs_ = std::make_unique<db::Database>(d);
    main_->connect();
    docs_->connect();

    db::Database& M = *main_;
    exec(M, QStringLiteral("insert into DISP_RAION (COD, FULL_NAME, VERSION) values (:c, 'ОНД', :v)"),
         {{QStringLiteral("c"), kDept}, {QStringLiteral("v"), oldBuild ? kOldVersion : kProgramVersion}});
    // The system blanks the upgrade replaces.
    storedDocument = docxBytes();
    // The fresh pair gets only the file of replacements, already of the type .xlsx, and is neither
    // stripped nor filled any further.
    if (!oldBuild) {
        exec(docs(), QStringLiteral("insert into BLANC (ID_RAION, UNI, INFO_DOC, FAM, RAS, DOC) values (0, 51, "
                                    "'Файл замен', 'v14.02', '.xlsx', :d)"),
             {{QStringLiteral("d"), storedDocument}});
        return;
    }

    // Has to come before the inserts below: it empties AGS_AGIT and drops the DOC columns, and
    // would take the fixture's own rows with them.
    downgradeToBuild27(M, *docs_);

    // 24 kinds of propaganda work of an older release.
    for (int cod = 0; cod < 24; ++cod)
        exec(M, QStringLiteral("insert into AGS_AGIT (COD, NAME, PARAM) values (:c, :n, 'Количество')"),
             {{QStringLiteral("c"), cod}, {QStringLiteral("n"), QStringLiteral("Вид %1").arg(cod)}});
    // Four articles; the fixture's first ST is stFrom.
    const int nums[] = {90, 96, 97, 150};
    // COD runs from 1 to 4 while ST starts at stFrom: with the default of 2 the articles get ST 2,
    // 3, 4 and 5, and NUM_PP 90, 96, 97 and 150.
    for (int i = 0; i < 4; ++i)
        exec(M, QStringLiteral("insert into AGS_ST (COD, NAME, ST, NUM_PP) values (:c, :n, :s, :p)"),
             {{QStringLiteral("c"), i + 1},
              {QStringLiteral("n"), QStringLiteral("статья %1").arg(i + 1)},
              {QStringLiteral("s"), stFrom + i},
              {QStringLiteral("p"), nums[i]}});
    exec(M, QStringLiteral("insert into AGS_COUNT (ID, ORG, ORG_LIC) values (1, 0, 3)"));
    // Records without a supervision type: an object, an inspection with its
    // act, and an act whose inspection is gone.
    exec(M, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:r, 1, "
                           "'1010000001', 'Склад')"),
         {{QStringLiteral("r"), kDept}});
    exec(M, QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT) values (:r, 1, '1010000001')"),
         {{QStringLiteral("r"), kDept}});
    exec(M, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:r, 1, 1, "
                           "'1010000001')"),
         {{QStringLiteral("r"), kDept}});
    // Act 2 names inspection 99, but PROV_OB has just number 1, so nothing can be looked up for it
    // through its inspection.
    exec(M, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:r, 2, 99, "
                           "'1010000001')"),
         {{QStringLiteral("r"), kDept}});

    db::Database& D = *docs_;
    exec(D, QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, RAS, DOC) values (:r, 1, 'Паспорт', '.docx', :d)"),
         {{QStringLiteral("r"), kDept}, {QStringLiteral("d"), storedDocument}});
    // The department's own blank carries its ID_RAION, while the system blanks below carry 0. This
    // is the row to look at for a blank that is not the program's.
    exec(D, QStringLiteral("insert into BLANC (ID_RAION, UNI, NAME, RAS, DOC) values (:r, 5000, 'Свой бланк', "
                           "'.docx', :d)"),
         {{QStringLiteral("r"), kDept}, {QStringLiteral("d"), storedDocument}});
    exec(D, QStringLiteral("insert into BLANC (ID_RAION, UNI, INFO_DOC, RAS, DOC) values (0, 51, 'Файл замен', "
                           "'.xls', :d)"),
         {{QStringLiteral("d"), storedDocument}});
    // The clean payload for this blank is made by docxBytes() too, so its bytes equal the stored
    // ones. The old type .doc is what tells this row from a replaced one.
    exec(D, QStringLiteral("insert into BLANC (ID_RAION, UNI, NAME, RAS, DOC) values (0, 700015, 'Бланк', '.doc', :d)"),
         {{QStringLiteral("d"), storedDocument}});
}

// Disconnects before the members go. dir_ is declared first and so destroyed last, which means the
// folder is removed once the database files are closed.
Fixture::~Fixture()
{
    if (main_)
        main_->disconnect();
    if (docs_)
        docs_->disconnect();
}

// Replaces the whole file, so a test can put a payload of its own over one from writePayloads().
// The file is closed on return and can be read at once.
void Fixture::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(payloadPath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

void Fixture::writePayloads() { writeCleanPayloads(programDir()); }

} // namespace upgrade_test
