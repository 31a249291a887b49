/*
 * Gives the tests a data root of their own, with a staging database and an import folder, and
 * short ways to fill, query and upgrade them. Each variant of the database is built once, on first
 * use, and place() copies that file into the root, so environments share the cost of building but
 * none of the data. Queries and statements open an attachment, work in one transaction and
 * disconnect, so no connection is kept between calls.
 */
#include "tests/organisations/stagingfixture.h"

#include "organisations/staging.h"
#include "platform/db/statement.h"
#include "platform/text/codepage.h"
#include "platform/settings/paths.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace stagingtest {

QByteArray cp1251(const QString& text)
{
    return rutext::toWindows1251(text, '?');
}

QString validInn(const QString& leading)
{
    // Weighted sum of the digits, modulo 11 and then 10, so a remainder of 10 becomes 0. For
    // "123456789" the sum is 279, 279 % 11 = 4, and the result is 1234567894. The text needs at
    // least as many digits as there are weights.
    auto digit = [](const QString& s, std::initializer_list<int> w) {
        int sum = 0, i = 0;
        for (int k : w)
            sum += k * s.at(i++).digitValue();
        return QString::number(sum % 11 % 10);
    };
    if (leading.size() == 9)
        return leading + digit(leading, {2, 4, 10, 3, 5, 9, 4, 6, 8});
    // The second check digit is worked over eleven digits, the first check digit among them, so
    // the two must be computed in this order.
    QString s = leading + digit(leading, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
    return s + digit(s, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
}

QString fixturesDir() { return QStringLiteral(KESTOR_ORG_FIXTURES); }

namespace {

// The staging database made once per test program (bare and upgraded);
// each environment gets a copy.
QString stagingTemplate(bool upgrade)
{
    // Lives until the program ends, which keeps the built files available to every later
    // environment; both variants lie in it under different names.
    static QTemporaryDir dir;
    const QString path = dir.path() + (upgrade ? QStringLiteral("/upgraded.fdb") : QStringLiteral("/bare.fdb"));
    if (!QFile::exists(path)) {
        db::ConnectParams p;
        p.path = path;
        schema::createStagingDatabase(p);
        if (upgrade) {
            db::Database d(p);
            d.connect();
            taxreg::upgradeStaging(d, {});
            // Detached before the path is returned, because the caller copies the file itself.
            d.disconnect();
        }
    }
    return path;
}

} // namespace

StagingEnv::StagingEnv(bool upgrade) : root_(dir_.path())
{
    paths::setDataRoot(root_);
    place(upgrade);
}

// Leaves the program's data root setting alone, here and in the destructor, but still replaces the
// database under `root` with a fresh upgraded copy.
StagingEnv::StagingEnv(const QString& root) : root_(root), ownRoot_(false) { place(true); }

void StagingEnv::place(bool upgrade)
{
    const QString tpl = stagingTemplate(upgrade);
    QDir().mkpath(importDir());
    // QFile::copy neither overwrites a file nor creates folders, so the old database goes first
    // and the target folder is made before the copy.
    QFile::remove(path());
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile::copy(tpl, path());
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

StagingEnv::~StagingEnv()
{
    // Runs before dir_ is destroyed, so the setting is reset while the temporary folder still
    // exists.
    if (ownRoot_)
        paths::setDataRoot({});
}

QString StagingEnv::importDir() const { return root_ + QStringLiteral("/GPN/Import"); }

QString StagingEnv::path() const { return root_ + QStringLiteral("/GPN/Base/ProjectBase/XML.GDB"); }

db::ConnectParams StagingEnv::params() const
{
    db::ConnectParams p;
    p.path = path();
    return p;
}

void StagingEnv::writeXml(const QString& name, const QString& body) const
{
    writeBytes(name, cp1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n") + body));
}

taxreg::UpgradeReport StagingEnv::upgrade() const
{
    db::Database d(params());
    d.connect();
    const taxreg::UpgradeReport rep = taxreg::upgradeStaging(d, {});
    d.disconnect();
    return rep;
}

void StagingEnv::writeBytes(const QString& name, const QByteArray& bytes) const
{
    QFile f(importDir() + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void StagingEnv::copyFixture(const QString& name, const QString& as) const
{
    // An empty `as` keeps the fixture's own name.
    const QString target = importDir() + QLatin1Char('/') + (as.isEmpty() ? name : as);
    QFile::remove(target);
    QFile::copy(fixturesDir() + QLatin1Char('/') + name, target);
}

void StagingEnv::clearImport() const
{
    QDir d(importDir());
    for (const QString& f : d.entryList(QDir::Files))
        d.remove(f);
}

QVariant StagingEnv::value(const QString& sql, const QVariantMap& params) const
{
    return firstValueIn(this->params(), sql, params);
}

QVariant firstValueIn(const db::ConnectParams& p, const QString& sql, const QVariantMap& params)
{
    db::Database d(p);
    d.connect();
    QVariant v;
    // The value is taken inside the transaction, while the statement is still alive; with no row
    // `v` stays invalid.
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& tr) {
        db::Statement s(d, tr, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            s.setParam(it.key(), it.value());
        s.execute();
        if (!s.eof())
            v = s.value(0);
    });
    d.disconnect();
    return v;
}

qint64 StagingEnv::count(const QString& table) const
{
    // A table name cannot be a statement parameter, so it is joined into the text.
    return value(QStringLiteral("select count(*) from ") + table).toLongLong();
}

void StagingEnv::exec(const QString& sql) const
{
    db::Database d(params());
    d.connect();
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& tr) {
        db::Statement s(d, tr);
        s.setSqlRaw(sql);
        s.execute();
    });
    d.disconnect();
}

QString StagingEnv::logText() const
{
    QFile f(taxreg::logFilePath());
    // A log that cannot be opened, such as one not yet written, reads as empty text.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace stagingtest
