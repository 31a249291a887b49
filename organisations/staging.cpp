/*
 * Brings a Firebird staging database up to the layout the program needs, and gives out its
 * location, its row counts and the names of its indexes and triggers. The one-argument
 * upgradeStaging() reads the classifier workbook, logs what could not be read and passes the rows
 * to the two-argument one, which looks at what the database has and adds what is lacking. The
 * constant tables of columns, indexes and triggers drive that work, and filterIndexes() and
 * insertCountingTriggers() answer from the same tables. OB_COUNTS is filled once by counting, kept
 * current by the triggers and read back by readRowCounts(), so it has to exist before the triggers
 * do. Notes on failed steps gather in the report.
 */
#include "organisations/staging.h"

#include "platform/db/statement.h"
#include "platform/db/suspendedindexes.h"
#include "platform/office/convert.h"
#include "platform/office/xlsx.h"
#include "platform/settings/databases.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>

namespace taxreg {

// ---------------------------------------------------------------- location

QString stagingPathFrom(const QString& pathBdXml, const QString& pathBd)
{
    return paths::stagingDatabaseFrom(pathBdXml, pathBd);
}

QString stagingPath()
{
    IniFile ini(paths::settingsFile());
    return stagingPathFrom(ini.value(QStringLiteral("Path"), QStringLiteral("PathBDXML")),
                           ini.value(QStringLiteral("Path"), QStringLiteral("PathBD")));
}

// Everything but the path carries over from the main database's parameters, so whatever else is
// set there holds for the staging database too.
db::ConnectParams stagingParams(const db::ConnectParams& mainParams)
{
    db::ConnectParams p = mainParams;
    p.path = stagingPath();
    return p;
}

// Works on a copy: the caller's parameters keep their own forcedWrites for later attachments.
db::ConnectParams stagingFirstAttachment(const db::ConnectParams& staging)
{
    db::ConnectParams p = staging;
    p.forcedWrites = 0;
    return p;
}

// ---------------------------------------------------------------- module log

QString logFilePath() { return paths::programDir() + QStringLiteral("/LOG/log.ini"); }

// Appends one stamped line, opening and closing the file on each call. A file that cannot be
// opened loses the line silently, so callers may log from inside their own error handling without
// a second failure to deal with.
void writeLog(const QString& text)
{
    static QMutex mutex;
    try {
        // Held until after the file is closed, since f is declared later and destroyed first;
        // lines from two threads of this process cannot mix. It does not hold back another
        // process.
        QMutexLocker lock(&mutex);
        const QString path = logFilePath();
        // QFile creates a missing file but not a missing directory, so the directory has to be
        // there before the open.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        // The file is opened without the Text flag, so the line end is written here in full and
        // reaches the disk unchanged.
        const QString line = QStringLiteral("[") +
                             QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                             QStringLiteral("] ") + text + QStringLiteral("\r\n");
        f.write(line.toUtf8());
    } catch (...) {
        // the log never stops the work
    }
}

// ---------------------------------------------------------------- classifier

QString classifierWorkbookPath()
{
    return paths::programDir() + QStringLiteral("/FF5CB9638ACA4BC79004CA904100FF88.xls");
}

namespace {

// A cell as text: whole numbers without a fraction.
QString cellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // A workbook may hold an ID as a floating-point number. 12.0 equals its whole part and
        // becomes "12", which toInt() accepts in readClassifier(); 12.5 does not and goes on to
        // the general form.
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 comes out as
        // "0.3", not as 0.30000000000000004.
        return QString::number(d, 'g', 15);
    }
    // A cell of blanks alone becomes empty here, so readClassifier() treats it like a cell that
    // was never filled.
    return v.toString().trimmed();
}

} // namespace

// Picks the file to open, then turns its rows into records in sheet order, repeated IDs included.
// A missing workbook gives no rows and no error; one that cannot be converted, opened or accepted
// gives no rows and sets the error. A row with an unreadable number is only listed in `bad` while
// the rest are kept. Both pointers may be null.
std::vector<ClassifierRow> readClassifier(const QString& path, QStringList* bad, QString* error)
{
    std::vector<ClassifierRow> rows;
    QString file = path;
    const QFileInfo info(path);
    // completeBaseName() drops the last suffix only: "a.b.xls" looks for "a.b.xlsx" in the same
    // directory.
    const QString xlsx = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xlsx");
    if (!info.suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive)) {
        // The .xlsx beside the .xls is taken when it is the only one there or is not older; equal
        // times favour it, which spares a conversion. Once the .xls has been changed later than
        // its neighbour, the .xls is read again.
        if (QFile::exists(xlsx) && (!info.exists() || QFileInfo(xlsx).lastModified() >= info.lastModified()))
            file = xlsx;
        else if (info.exists()) {
            // The content decides, not the suffix: a file named .xls that is really Open XML is
            // opened directly.
            if (office::isOpenXmlFile(path)) {
                file = path;
            } else {
                QString why;
                // An empty path is the converter's sign of failure, with the reason in `why`.
                file = office::convertLegacyOffice(path, &why, office::OfficeKind::Workbook);
                if (file.isEmpty()) {
                    if (error)
                        *error = why;
                    return rows;
                }
            }
        } else {
            return rows;
        }
    }
    // Also catches a path with some other suffix, which skipped the choice above and has not been
    // checked for existence yet.
    if (!QFile::exists(file))
        return rows;
    office::Xlsx book;
    QString why;
    if (!book.open(file, &why)) {
        if (error)
            *error = why;
        return rows;
    }
    const int last = book.lastRow(1);
    // Reading starts at row 2; row 1 is never looked at.
    for (int r = 2; r <= last; ++r) {
        // Each cell measured against the column it fills (OKVED's COD and
        // NAME; the numbers alike) before it is read: one long text standing
        // in many cells refuses the file, never copied for each of them.
        static const std::pair<int, int> kWidths[] = {{1, 50}, {2, 50}, {3, 500}, {4, 50}};
        // The check runs before the test for an empty ID, so an overlong cell refuses the file
        // even in a row that would have been skipped.
        for (const auto& [col, width] : kWidths) {
            const QString tooLong = office::cellTextTooLong(book.value(1, r, col), r, col, width);
            if (!tooLong.isEmpty()) {
                if (error)
                    *error = QStringLiteral("Файл ") + path + QStringLiteral(" не принят: ") + tooLong;
                // Rows already gathered are dropped too: an overlong cell in row 5 discards rows 2
                // to 4, so the caller never gets part of a refused file.
                return {};
            }
        }
        const QString a = cellText(book.value(1, r, 1));
        if (a.isEmpty())
            continue;
        bool okId = false;
        const int id = a.toInt(&okId);
        const QString d = cellText(book.value(1, r, 4));
        bool okTip = true;
        // An empty type is allowed and leaves okTip true; only text that is present and not a
        // whole number spoils the row.
        const int tip = d.isEmpty() ? 0 : d.toInt(&okTip);
        if (!okId || !okTip) {
            // Names the sheet row and the value at fault, the ID first: "12a" in column 1 of row 7
            // gives "строка 7: 12a", even if column 4 is wrong as well.
            if (bad)
                bad->append(QStringLiteral("строка %1: %2").arg(r).arg(!okId ? a : d));
            continue;
        }
        ClassifierRow row;
        row.id = id;
        row.cod = cellText(book.value(1, r, 2));
        row.name = cellText(book.value(1, r, 3));
        // A null QVariant keeps "no type" apart from a type of 0 when the row is inserted.
        row.codTip = d.isEmpty() ? QVariant() : QVariant(tip);
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---------------------------------------------------------------- upgrade

namespace {

struct Column {
    const char* name;
    const char* type;
};

// An entry added here reaches existing databases at their next upgrade. Changing the type of an
// entry does nothing where the column already exists, since addColumns() looks only at the name.
const Column kIpColumns[] = {
    {"ID_SOST", "VARCHAR(10) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"DATE_ZAP", "DATE"},
    {"DATE_FNS", "TIMESTAMP"},
    {"VID_DEYAT", "VARCHAR(500) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"OKVAD", "VARCHAR(20) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"OKBAD_O", "VARCHAR(1100) CHARACTER SET WIN1251 COLLATE WIN1251"},
};

const Column kUlColumns[] = {
    {"KOD_OPF", "VARCHAR(10) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"OKATO", "VARCHAR(100) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"DT_ABOUT", "DATE"},
    {"DATE_FNS", "TIMESTAMP"},
    {"RAION", "VARCHAR(100) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"NASPUNKT", "VARCHAR(100) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"OKVAD", "VARCHAR(20) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"ID_SOST", "VARCHAR(20) CHARACTER SET WIN1251 COLLATE WIN1251"},
    {"OKBAD_O", "VARCHAR(1100) CHARACTER SET WIN1251 COLLATE WIN1251"},
};

// Rows of this table are found in the database by name alone: an index that exists under the name
// is kept whatever its definition, so a changed definition needs a new name to take effect.
struct Index {
    const char* name;
    const char* table;
    const char* definition; // what follows "ON <table>"
};

// The lookups by INN and OGRN, and the prefix filters of the window as
// expression indexes searched with STARTING WITH.
const Index kIndexes[] = {
    {"IP_IDX1", "IP", "(INN)"},
    {"IP_OGRN", "IP", "(OGRN)"},
    {"IP_FAM_RUK", "IP", "(FAM_RUK)"},
    {"IP_ORGAN_REG", "IP", "(ORGAN_REG)"},
    {"UL_IDX1", "UL", "(INN)"},
    {"UL_OGRN", "UL", "(OGRN)"},
    {"UL_SOCR_NAME", "UL", "(SOCR_NAME)"},
    {"UL_ORGAN_REG", "UL", "(ORGAN_REG)"},
    {"UL_REGION", "UL", "(REGION)"},
    {"UL_RAION", "UL", "(RAION)"},
    {"UL_GOROD", "UL", "(GOROD)"},
    {"UL_NASPUNKT", "UL", "(NASPUNKT)"},
    {"UL_REAL_INN", "UL_REAL", "(INN)"},
    {"IP_UP_FAM_RUK", "IP", "COMPUTED BY (UPPER(FAM_RUK))"},
    {"IP_UP_ORGAN_REG", "IP", "COMPUTED BY (UPPER(ORGAN_REG))"},
    {"UL_UP_ORGAN_REG", "UL", "COMPUTED BY (UPPER(ORGAN_REG))"},
    {"UL_UP_REGION", "UL", "COMPUTED BY (UPPER(REGION))"},
    {"UL_UP_RAION", "UL", "COMPUTED BY (UPPER(RAION))"},
    {"UL_UP_GOROD", "UL", "COMPUTED BY (UPPER(GOROD))"},
    {"UL_UP_NASPUNKT", "UL", "COMPUTED BY (UPPER(NASPUNKT))"},
};

// The look-ups of the import itself; the other indexes of IP and UL serve the
// window's filters only.
const char* const kImportLookups[] = {"IP_IDX1", "UL_IDX1", "UL_REAL_INN"};

struct Trigger {
    const char* name;
    const char* table;
    // insertCountingTriggers() compares this text exactly with "AFTER INSERT"; another spelling
    // would create the same trigger but leave it out of that list.
    const char* event;
    // Has to mention KESTOR_COUNTS: triggerYields() searches the stored source for it, and a body
    // without it would be taken for an older trigger and replaced at every upgrade.
    const char* body;
};

// A transaction that keeps the counts itself (the import) says so in its
// context; the triggers count for every other writer.
const Trigger kTriggers[] = {
    {"IP_AI0", "IP", "AFTER INSERT",
     "if (rdb$get_context('USER_TRANSACTION', 'KESTOR_COUNTS') is null) then\n"
     "update ob_counts set col=col+1 where NAME_TABLE='IP';"},
    {"IP_AD0", "IP", "AFTER DELETE",
     "if (rdb$get_context('USER_TRANSACTION', 'KESTOR_COUNTS') is null) then\n"
     "update ob_counts set col=col-1 where NAME_TABLE='IP';"},
    {"UL_AI0", "UL", "AFTER INSERT",
     "if (rdb$get_context('USER_TRANSACTION', 'KESTOR_COUNTS') is null) then\n"
     "update ob_counts set col=col+1 where NAME_TABLE='UL';"},
    {"UL_AD0", "UL", "AFTER DELETE",
     "if (rdb$get_context('USER_TRANSACTION', 'KESTOR_COUNTS') is null) then\n"
     "update ob_counts set col=col-1 where NAME_TABLE='UL';"},
};

// One statement in a transaction of its own.
void run(db::Database& db, const QString& sql)
{
    // Firebird carries out DDL at commit. With a transaction for each statement, a table is there
    // before the next statement indexes or alters it, and a later failure does not undo earlier
    // steps.
    db::inTransaction(db, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& tr) {
        db::Statement s(db, tr);
        s.setSqlRaw(sql);
        s.execute();
    });
}

// Runs a query for a single number. A result without rows gives 0; the callers here ask for
// count(*), which always returns one row.
qint64 scalar(db::Database& db, const QString& sql, const QVariantMap& params = {})
{
    qint64 v = 0;
    db::inTransaction(db, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& tr) {
        db::Statement s(db, tr, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            s.setParam(it.key(), it.value());
        s.execute();
        if (!s.eof())
            v = s.value(0).toLongLong();
    });
    return v;
}

// Any index on the table counts, including the one Firebird makes for a primary key. The name is
// compared as the system table stores it, in capitals for unquoted names.
bool relationIndexed(db::Database& db, const QString& table)
{
    return scalar(db, QStringLiteral("select count(*) from rdb$indices where rdb$relation_name = :t"),
                  {{QStringLiteral("t"), table}}) > 0;
}

// The trigger yields to a transaction that keeps the counts itself.
bool triggerYields(db::Database& db, const QString& name)
{
    // CONTAINING ignores case. A missing trigger gives false just like an older one, so the caller
    // has to know that the trigger exists before it draws a conclusion.
    return scalar(db,
                  QStringLiteral("select count(*) from rdb$triggers where rdb$trigger_name = :n and "
                                 "rdb$trigger_source containing 'KESTOR_COUNTS'"),
                  {{QStringLiteral("n"), name}}) > 0;
}

// Columns already there are skipped, so an upgrade that stopped halfway goes on from the first
// missing one. `structural` is only ever set, never cleared, which lets several calls share it.
void addColumns(db::Database& db, const QString& table, const Column* begin, const Column* end, bool& structural)
{
    for (const Column* c = begin; c != end; ++c) {
        const QString name = QString::fromLatin1(c->name);
        if (db.hasColumn(table, name))
            continue;
        run(db, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + name + QLatin1Char(' ') +
                    QString::fromLatin1(c->type));
        // UL.DATE_FNS alone does not count as a structural change: a database lacking just that
        // column gets it without the upgrade line in the log, while adding IP.DATE_FNS does set
        // the flag.
        if (!(table == QLatin1String("UL") && name == QLatin1String("DATE_FNS")))
            structural = true;
    }
}

// Inserts the rows whose ID is not in the table and leaves existing ones as they are, even if the
// workbook now has another name for them. The look-up shares the transaction with the inserts, so
// a second row with the same ID finds the first and is skipped. True when at least one row went
// in.
bool fillClassifier(db::Database& db, const std::vector<ClassifierRow>& rows, QString& note)
{
    bool inserted = false;
    db::inTransaction(db, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& tr) {
        db::Statement present(db, tr, QStringLiteral("select count(*) from OKVED where ID = :ID"));
        db::Statement insert(db, tr,
                             QStringLiteral("insert into OKVED (ID, COD, NAME, COD_TIP) values (:ID, :COD, :NAME, :COD_TIP)"));
        for (const ClassifierRow& r : rows) {
            present.setParam(QStringLiteral("ID"), r.id);
            present.execute();
            const bool has = !present.eof() && present.value(0).toLongLong() > 0;
            // Closed on every pass, before the `continue`, so that the prepared statement can be
            // executed again for the next row.
            present.close();
            if (has)
                continue;
            // Caught inside the transaction's function, so one refused row is logged and noted
            // while the rows before and after it are still committed together.
            try {
                insert.setParam(QStringLiteral("ID"), r.id);
                insert.setParam(QStringLiteral("COD"), r.cod);
                insert.setParam(QStringLiteral("NAME"), r.name);
                insert.setParam(QStringLiteral("COD_TIP"), r.codTip);
                insert.execute();
                inserted = true;
            } catch (const db::Error& e) {
                const QString line = QStringLiteral("OKVED ID=%1: ").arg(r.id) + e.message();
                writeLog(line);
                note += QStringLiteral(" Error OKVED ID=%1;").arg(r.id);
            }
        }
    });
    return inserted;
}

} // namespace

// Each step checks before it acts, so repeated runs are harmless to what is in place. The order
// matters: UL_RAION and UL_NASPUNKT index columns that may have been added just above, UL_REAL_INN
// needs its table, and the triggers update OB_COUNTS. Errors from the columns and from UL_REAL
// leave the function; from the classifier on, a database error becomes a note and the work
// continues.
UpgradeReport upgradeStaging(db::Database& db, const std::vector<ClassifierRow>& classifier)
{
    UpgradeReport rep;

    // 1-2. Later columns; a failing ALTER ends the upgrade.
    addColumns(db, QStringLiteral("IP"), std::begin(kIpColumns), std::end(kIpColumns), rep.structural);
    addColumns(db, QStringLiteral("UL"), std::begin(kUlColumns), std::end(kUlColumns), rep.structural);

    // 3. Actual addresses.
    if (!db.hasTable(QStringLiteral("UL_REAL"))) {
        QString sql = QStringLiteral("CREATE TABLE UL_REAL (INN VARCHAR(20) CHARACTER SET WIN1251 COLLATE WIN1251");
        // The names are unquoted, so Firebird stores "raion" as RAION like the others.
        for (const char* c : {"STREET", "KLADR_STREET", "GOROD", "raion", "NASPUNKT", "REGION", "INDEKS", "DOM", "KVART",
                              "OKATO", "KORP"})
            sql += QStringLiteral(",") + QString::fromLatin1(c) +
                   QStringLiteral(" VARCHAR(100) CHARACTER SET WIN1251 COLLATE WIN1251");
        sql += QLatin1Char(')');
        run(db, sql);
        rep.structural = true;
    }

    // 4. The classifier table: created when missing; a populated one that
    // lost its index gets it back instead of being dropped.
    try {
        if (!db.hasTable(QStringLiteral("OKVED"))) {
            run(db, QStringLiteral("CREATE TABLE OKVED (ID INTEGER NOT NULL, COD VARCHAR(50) CHARACTER SET WIN1251 COLLATE "
                                   "WIN1251, NAME VARCHAR(500) CHARACTER SET WIN1251 COLLATE WIN1251, COD_TIP INTEGER, "
                                   "constraint PK_OKVED primary key (ID))"));
            run(db, QStringLiteral("CREATE INDEX OKVED_IDX1 ON OKVED (COD)"));
            rep.structural = true;
        } else if (!relationIndexed(db, QStringLiteral("OKVED"))) {
            run(db, QStringLiteral("CREATE INDEX OKVED_IDX1 ON OKVED (COD)"));
            rep.structural = true;
        }
    } catch (const db::Error&) {
        rep.note += QStringLiteral(" Error CREATE TABLE OKVED;");
    }

    // 5. Its contents: complete when every row of the workbook is there.
    try {
        // An empty classifier, as from a missing workbook, leaves the table's contents alone. The
        // table is looked for again because the step above may have failed to create it and only
        // noted that.
        if (!classifier.empty() && db.hasTable(QStringLiteral("OKVED"))) {
            // Distinct IDs are counted because ID is the primary key. With workbook IDs 1, 2, 2
            // the table can hold two rows at most; measured against three rows it would look
            // incomplete at every upgrade.
            QSet<int> ids;
            for (const ClassifierRow& r : classifier)
                ids.insert(r.id);
            const qint64 have = scalar(db, QStringLiteral("select count(*) from OKVED"));
            if (have < ids.size() && fillClassifier(db, classifier, rep.note))
                rep.structural = true;
        }
    } catch (const db::Error& e) {
        rep.note += QStringLiteral(" Error OKVED: ") + e.message() + QLatin1Char(';');
    }

    // 7. Indexes. One an import switched off and could not switch on again
    // (killed, or refused at its end) is rebuilt here.
    for (const Index& ix : kIndexes) {
        const QString name = QString::fromLatin1(ix.name);
        // Each index has its own try, so one that cannot be built leaves only a note and the next
        // is still attempted. An active index matches neither branch and costs just the state
        // query.
        try {
            const db::SwitchState state = db::indexState(db, name);
            if (state == db::SwitchState::Missing)
                run(db, QStringLiteral("CREATE INDEX ") + name + QStringLiteral(" ON ") + QString::fromLatin1(ix.table) +
                            QLatin1Char(' ') + QString::fromLatin1(ix.definition));
            else if (state == db::SwitchState::Inactive) {
                // A separate catch keeps a failed activation apart from a failed creation: the
                // note then says ALTER INDEX, not CREATE INDEX.
                try {
                    db::activateIndex(db, name);
                    writeLog(QStringLiteral("ALTER INDEX ") + name + QStringLiteral(" ACTIVE"));
                } catch (const db::Error&) {
                    rep.note += QStringLiteral(" Error ALTER INDEX ") + name + QStringLiteral(" ACTIVE;");
                }
            }
        } catch (const db::Error&) {
            rep.note += QStringLiteral("CREATE INDEX ") + name + QStringLiteral(" ON ") + QString::fromLatin1(ix.table) +
                        QString::fromLatin1(ix.definition) + QLatin1Char(';');
        }
    }

    // 8. Row counts.
    if (!db.hasTable(QStringLiteral("OB_COUNTS")) || !relationIndexed(db, QStringLiteral("OB_COUNTS"))) {
        // Entered when the table is missing or has no index at all. The primary key is added in a
        // statement after the CREATE TABLE, so a table without one marks a creation that broke off
        // between the two; it is dropped and made anew.
        try {
            if (db.hasTable(QStringLiteral("OB_COUNTS")))
                run(db, QStringLiteral("DROP TABLE OB_COUNTS"));
            run(db, QStringLiteral("CREATE TABLE OB_COUNTS (ID INTEGER NOT NULL, NAME_TABLE VARCHAR(20), COL INTEGER)"));
            run(db, QStringLiteral("ALTER TABLE OB_COUNTS ADD CONSTRAINT PK_OB_COUNTS PRIMARY KEY (ID)"));
            // A snapshot transaction: both counts are taken from the same state of the database,
            // whatever other connections commit meanwhile.
            db::inTransaction(db, db::Concurrency | db::NoWait, [&](db::Transaction& tr) {
                db::Statement ins(db, tr,
                                  QStringLiteral("insert into OB_COUNTS (ID, NAME_TABLE, COL) "
                                                 "values (:pID, :pNAME_TABLE, :pCOL)"));
                db::Statement count(db, tr);
                const std::pair<int, const char*> tables[] = {{1, "IP"}, {2, "UL"}};
                for (const auto& [id, table] : tables) {
                    // A table name cannot be a parameter, so the statement gets new text for each
                    // table, and is closed below before the next text is set.
                    count.setSql(QStringLiteral("select count(*) from ") + QString::fromLatin1(table));
                    count.execute();
                    const qint64 n = count.value(0).toLongLong();
                    count.close();
                    ins.setParam(QStringLiteral("pID"), id);
                    ins.setParam(QStringLiteral("pNAME_TABLE"), QString::fromLatin1(table));
                    ins.setParam(QStringLiteral("pCOL"), n);
                    ins.execute();
                }
            });
            rep.structural = true;
        } catch (const db::Error& e) {
            rep.countsError = e.message();
            rep.note += QStringLiteral(" Error CREATE TABLE OB_COUNTS;");
            // A half-made table is removed so that the next upgrade starts afresh. The drop fails
            // as well when the table was never created, and that is ignored.
            try {
                run(db, QStringLiteral("DROP TABLE OB_COUNTS"));
            } catch (const db::Error&) {
            }
        }
    }

    // 9. Triggers that keep the counts.
    for (const Trigger& t : kTriggers) {
        const QString name = QString::fromLatin1(t.name);
        try {
            // An older trigger that counts for the import too is replaced.
            const db::SwitchState state = db::triggerState(db, name);
            const bool exists = state != db::SwitchState::Missing;
            // Tested only for an existing trigger, since triggerYields() is false for a missing
            // one too.
            const bool older = exists && !triggerYields(db, name);
            // Set before the replacement is tried, so the upgrade line is logged even if that
            // fails. Creating a trigger that was missing does not set it.
            if (older)
                rep.structural = true;
            if (!exists || older) {
                // Creates or replaces in one statement. ACTIVE is part of the text, so an older
                // trigger that was also switched off ends up switched on without passing through
                // the branch below.
                run(db, QStringLiteral("CREATE OR ALTER TRIGGER ") + name + QStringLiteral(" FOR ") + QString::fromLatin1(t.table) +
                            QStringLiteral("\nACTIVE ") + QString::fromLatin1(t.event) +
                            QStringLiteral(" POSITION 0\nAS\nbegin\n") + QString::fromLatin1(t.body) +
                            QStringLiteral("\nend"));
            } else if (state == db::SwitchState::Inactive) {
                // Switched off by an import that could not switch it on again.
                db::activateTrigger(db, name);
                writeLog(QStringLiteral("ALTER TRIGGER ") + name + QStringLiteral(" ACTIVE"));
            }
        } catch (const db::Error&) {
            rep.note += QStringLiteral(" Error CREATE TRIGGER ") + name + QLatin1Char(';');
        }
    }

    // Notes reach the log only together with a structural change; otherwise the caller finds them
    // in the returned report alone.
    if (rep.structural)
        writeLog(kUpgradeLogLine + rep.note);
    return rep;
}

// An unreadable workbook does not stop the upgrade: its error is logged, the rows are empty, and
// everything but the filling of OKVED still runs. Bad rows are logged one by one and the good ones
// used.
UpgradeReport upgradeStaging(db::Database& db)
{
    QStringList bad;
    QString error;
    const std::vector<ClassifierRow> rows = readClassifier(classifierWorkbookPath(), &bad, &error);
    for (const QString& b : bad)
        writeLog(QStringLiteral("OKVED: ") + b);
    if (!error.isEmpty())
        writeLog(QStringLiteral("OKVED: ") + error);
    return upgradeStaging(db, rows);
}

// Gives the table's indexes without the import's look-ups, in the order of kIndexes. For "IP" that
// is all but IP_IDX1; for "UL_REAL" the list is empty, as its one index is a look-up. The table
// name has to be in capitals.
QStringList filterIndexes(const QString& table)
{
    QStringList names;
    for (const Index& ix : kIndexes) {
        if (table != QLatin1String(ix.table))
            continue;
        const bool lookup = std::any_of(std::begin(kImportLookups), std::end(kImportLookups),
                                        [&](const char* l) { return !qstrcmp(l, ix.name); });
        if (!lookup)
            names << QString::fromLatin1(ix.name);
    }
    return names;
}

// For "IP" this gives IP_AI0 alone; the delete trigger IP_AD0 is left out. A table without
// counting triggers gives an empty list.
QStringList insertCountingTriggers(const QString& table)
{
    QStringList names;
    for (const Trigger& t : kTriggers)
        if (table == QLatin1String(t.table) && !qstrcmp(t.event, "AFTER INSERT"))
            names << QString::fromLatin1(t.name);
    return names;
}

// ---------------------------------------------------------------- counts

RowCounts readRowCounts(db::Database& db)
{
    // Reads the stored counts instead of counting the tables, which would mean going through every
    // row. A table with no row in OB_COUNTS keeps the initial value of RowCounts, and a missing
    // OB_COUNTS is a database error for the caller.
    RowCounts c;
    db::inTransaction(db, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& tr) {
        db::Statement s(db, tr, QStringLiteral("select NAME_TABLE, COL from OB_COUNTS"));
        for (s.execute(); !s.eof(); s.next()) {
            const QString t = s.value(0).toString().trimmed();
            if (t == QLatin1String("IP"))
                c.ip = s.value(1).toLongLong();
            else if (t == QLatin1String("UL"))
                c.ul = s.value(1).toLongLong();
        }
    });
    return c;
}

} // namespace taxreg
