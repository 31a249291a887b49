/*
 * Keeps one settings row and a log of runs in a small SQL database, which it creates or upgrades
 * while opening. SettingsBase holds the single connection db_, and open() has to come first,
 * because the reading, writing and log methods use db_ without connecting it. Each of those
 * methods runs one transaction of its own, so two calls in a row are not atomic together.
 */
#include "fusion/settingsbase.h"

#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/settings/databases.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFileInfo>

namespace fusion {

namespace {

// NoWait makes a lock held by another transaction raise an error at once instead of blocking the
// program.
constexpr unsigned kShort = db::ReadCommitted | db::RecVersion | db::NoWait;

// SET TERM changes the terminator so that the semicolons inside the trigger body do not end the
// statement early. The trigger overwrites UNI and DT on insert, and the last line seeds the row
// UNI 1 that read() and write() address.
const char* const kSchema = R"sql(
CREATE TABLE SETTING_TABLE (
    UNI         INTEGER NOT NULL,
    PATHBD      VARCHAR(500),
    PATHARCHIV  VARCHAR(500),
    KOL_D       INTEGER,
    ONE_BACKUP  CHAR(1) CHARACTER SET WIN1251,
    CONSTRAINT PK_SETTING_TABLE PRIMARY KEY (UNI)
);
CREATE TABLE INFO_STAT (
    UNI   INTEGER NOT NULL,
    LOG   BLOB SUB_TYPE TEXT,
    DT    TIMESTAMP,
    NOTE  VARCHAR(500),
    CONSTRAINT PK_INFO_STAT PRIMARY KEY (UNI)
);
CREATE GENERATOR GEN_INFO_STAT;
SET TERM ^ ;
CREATE TRIGGER INFO_STAT_BI FOR INFO_STAT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  NEW.UNI = GEN_ID(GEN_INFO_STAT, 1);
  NEW.DT = CURRENT_TIMESTAMP;
END^
SET TERM ; ^
INSERT INTO SETTING_TABLE (UNI, KOL_D, ONE_BACKUP) VALUES (1, 0, 'Y');
)sql";

} // namespace

db::ConnectParams settingsConnection()
{
    const IniFile ini(paths::settingsFile());
    db::ConnectParams p;
    p.path = paths::mergeSettingsDatabase(ini);
    // The value already in p is passed as the fallback, so a missing key leaves the connection's
    // own default in place.
    p.user = ini.value(QStringLiteral("User"), QStringLiteral("UserName"), p.user);
    p.password = ini.value(QStringLiteral("User"), QStringLiteral("Password"), p.password);
    return p;
}

const std::vector<db::KeyGenerator>& settingsKeyGenerators()
{
    static const std::vector<db::KeyGenerator> list{{"GEN_INFO_STAT", "INFO_STAT", "UNI"}};
    return list;
}

SettingsBase::SettingsBase(db::ConnectParams p) : db_(std::move(p)) {}

void SettingsBase::create()
{
    // The folder has to exist before the database file can be made in it, and the script needs the
    // connection opened just before it.
    QDir().mkpath(QFileInfo(db_.path()).absolutePath());
    db::Database::create(db_.params());
    db_.connect();
    db::runScript(db_, QString::fromUtf8(kSchema));
}

void SettingsBase::open()
{
    // QFileInfo can test local files only, so a server path skips the existence check and goes
    // straight to connecting.
    if (!paths::isServerPath(db_.path()) && !QFileInfo::exists(db_.path()))
        create();
    else
        db_.connect();
    if (!db_.hasColumn(QStringLiteral("SETTING_TABLE"), QStringLiteral("ONE_BACKUP"))) {
        try {
            db::inTransaction(db_, kShort, [&](db::Transaction& t) {
                db::Statement(db_, t, QStringLiteral("ALTER TABLE SETTING_TABLE ADD ONE_BACKUP CHAR(1) CHARACTER SET WIN1251"))
                    .execute();
            });
            // A second transaction, because the new column can be used only after the ALTER has
            // been committed. Old rows then get 'Y', the same default as in a new database.
            db::inTransaction(db_, kShort, [&](db::Transaction& t) {
                db::Statement(db_, t, QStringLiteral("update SETTING_TABLE set ONE_BACKUP='Y' where ONE_BACKUP is null"))
                    .execute();
            });
        } catch (const db::Error&) {
        }
    }
}

Settings SettingsBase::read()
{
    Settings s;
    db::inTransaction(db_, kShort, [&](db::Transaction& t) {
        db::Statement q(db_, t, QStringLiteral("select PATHBD, PATHARCHIV, KOL_D, ONE_BACKUP from SETTING_TABLE where UNI=1"));
        q.execute();
        // A missing row is stored again with the values that a fresh Settings holds (KOL_D 0,
        // ONE_BACKUP true), so the returned defaults match the database.
        if (q.eof()) {
            q.close();
            db::Statement(db_, t, QStringLiteral("insert into SETTING_TABLE (UNI, KOL_D, ONE_BACKUP) values (1, 0, 'Y')"))
                .execute();
            return;
        }
        s.PATHBD = q.value(0).toString();
        s.PATHARCHIV = q.value(1).toString();
        s.KOL_D = q.value(2).toInt();
        // Only "N" switches the flag off; NULL or an empty value counts as true.
        s.ONE_BACKUP = q.value(3).toString() != QLatin1String("N");
    });
    return s;
}

void SettingsBase::write(const Settings& s)
{
    db::inTransaction(db_, kShort, [&](db::Transaction& t) {
        db::Statement q(db_, t,
                        QStringLiteral("update SETTING_TABLE set PATHBD = :P0, PATHARCHIV = :P1, KOL_D = :P2, "
                                       "ONE_BACKUP = :P3 where UNI = 1"));
        q.setParam(0, s.PATHBD);
        q.setParam(1, s.PATHARCHIV);
        q.setParam(2, s.KOL_D);
        q.setParam(3, s.ONE_BACKUP ? QStringLiteral("Y") : QStringLiteral("N"));
        q.execute();
    });
}

std::vector<LogRow> SettingsBase::logRows()
{
    std::vector<LogRow> out;
    db::inTransaction(db_, kShort, [&](db::Transaction& t) {
        db::Statement q(db_, t, QStringLiteral("select UNI, DT, LOG, NOTE from INFO_STAT order by UNI desc"));
        for (q.execute(); !q.eof(); q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toDateTime(), q.value(2).toString(), q.value(3).toString()});
    });
    return out;
}

void SettingsBase::addLog(const QString& text)
{
    db::inTransaction(db_, kShort, [&](db::Transaction& t) {
        // The 1 is a placeholder: the insert trigger replaces it with the next generator value, so
        // repeated calls do not collide on the primary key.
        db::Statement q(db_, t, QStringLiteral("insert into INFO_STAT (UNI, LOG) values (1, :P0)"));
        q.setParam(0, text);
        q.execute();
    });
}

void SettingsBase::deleteLog(int uni)
{
    db::inTransaction(db_, kShort, [&](db::Transaction& t) {
        db::Statement q(db_, t, QStringLiteral("delete from INFO_STAT where UNI = :P0"));
        q.setParam(0, uni);
        q.execute();
    });
}

} // namespace fusion
