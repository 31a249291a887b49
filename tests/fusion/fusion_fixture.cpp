/*
 * Gives each test its own department database and common database, both copied from templates,
 * plus a folder of archives. Data runs one way: a test changes rows in a database, an export or a
 * hand-made change set puts an archive into that folder, and a merge run takes the folder and the
 * common database as its input. Database contents are then reduced to plain strings, so states can
 * be compared before and after a run. The helpers rely on the paths and connections that the setup
 * step prepares.
 */
#include "tests/fusion/fusion_fixture.h"

#include "platform/db/statement.h"
#include "platform/exchange/archive.h"
#include "platform/exchange/catalogue.h"
#include "platform/exchange/codec.h"
#include "platform/exchange/tables.h"
#include "service/changeset.h"
#include "service/wholedb.h"
#include "tests/support/appenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <set>

namespace testing_support {

void FusionFixture::SetUp()
{
    // The temporary area of the test alone: what the runs leave there is its own.
    oldTmp_ = qgetenv("TMPDIR");
    // The folder has to exist before TMPDIR names it, because QTemporaryDir does not create
    // missing parent folders.
    QDir().mkpath(root.filePath(QStringLiteral("tmp")));
    qputenv("TMPDIR", root.filePath(QStringLiteral("tmp")).toLocal8Bit());
    deptPath = root.filePath(QStringLiteral("dept/KESTOR.GDB"));
    commonPath = root.filePath(QStringLiteral("common/KESTOR.GDB"));
    archives = root.filePath(QStringLiteral("archives"));
    copyMainTemplate(true, deptPath);
    copyMainTemplate(false, commonPath);
    QDir().mkpath(archives);
    // One parameter object serves both connections and only the path changes between them. The
    // files must already be copied when connect() is called.
    db::ConnectParams p;
    p.path = deptPath;
    dept.setParams(p);
    dept.connect();
    p.path = commonPath;
    common.setParams(p);
    common.connect();
}

void FusionFixture::TearDown()
{
    dept.disconnect();
    common.disconnect();
    // A null value means TMPDIR was not set before the test, so it is removed again rather than
    // left behind as an empty string.
    if (oldTmp_.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp_);
}

void FusionFixture::exec(db::Database& d, const QString& sql, const QVariantMap& params)
{
    // Keys in params are the placeholder names without the colon: "c" fills :c.
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement st(d, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
    });
}

// Returns the first column of the first row. With no row the result is an invalid QVariant, whose
// toInt() is 0, so a missing row can look like a stored zero unless isValid() is checked.
QVariant FusionFixture::scalar(db::Database& d, const QString& sql, const QVariantMap& params)
{
    QVariant v;
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
        db::Statement st(d, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        v = st.eof() ? QVariant() : st.value(0);
    });
    return v;
}

// A null from means the department database, and an empty departments list means just the sender:
// code 7 with no list exports {7}. Returns the path of the copy in the archive folder.
QString FusionFixture::exportDepartment(const QDateTime& exported, db::Database* from, int code,
                                        const QList<int>& departments)
{
    // Deleted with its contents on return, so the archive has to be copied out before then.
    QTemporaryDir temp;
    service::ChangeSetRequest r;
    r.sender = code;
    r.departments = departments.isEmpty() ? QList<int>{code} : departments;
    r.version = QStringLiteral("v14.04(30):29");
    r.folder = temp.path();
    r.exported = exported;
    const service::ChangeSetResult res = service::writeChangeSet(from ? *from : dept, r);
    EXPECT_TRUE(res.ok) << res.message.toStdString();
    const QString target = QDir(archives).filePath(QFileInfo(res.archivePath).fileName());
    // QFile::copy refuses to overwrite, so a second export under the same file name would fail
    // without this.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(res.archivePath, target));
    return target;
}

QString FusionFixture::exportWhole(const QDateTime& exported, const QString& name, bool manifest)
{
    QTemporaryDir temp;
    service::WholeDatabaseRequest r;
    r.source = dept.params();
    r.sender = kDept;
    r.version = QStringLiteral("v14.04(30):29");
    r.folder = temp.path();
    r.exported = exported;
    const service::WholeDatabaseResult res = service::writeWholeDatabase(r);
    EXPECT_TRUE(res.ok()) << res.message.toStdString();
    const QString target = QDir(archives).filePath(name.isEmpty() ? QFileInfo(res.archivePath).fileName() : name);
    QFile::remove(target);
    // Without the manifest, the archive is built anew from the bare backup as its single member,
    // instead of copying the one the service wrote.
    if (manifest)
        EXPECT_TRUE(QFile::copy(res.archivePath, target));
    else
        EXPECT_TRUE(exchange::writeZip(target, service::kWholeBackupName, res.backupPath).ok);
    return target;
}

// The items are pasted in as they are, so the caller answers for their XML. The day element stays
// 40 whatever the export time, and ISODate drops milliseconds.
QByteArray FusionFixture::changeSet(int sender, const QDateTime& exported, const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kestor><ver>v14.04(30):29</ver><day>40</day><sender>" +
           QByteArray::number(sender) + "</sender><exported>" + exported.toString(Qt::ISODate).toUtf8() +
           "</exported>\n" + items + "</kestor>\n";
}

// The note is not escaped: a "<" or "&" in it goes straight into the markup.
QByteArray FusionFixture::actItem(int raion, int uni, const QString& note)
{
    return "<item table=\"OB_ACT\"><ID_RAION>" + QByteArray::number(raion) + "</ID_RAION><UNI>" + QByteArray::number(uni) +
           "</UNI><PRIM>" + note.toUtf8() + "</PRIM></item>\n";
}

QString FusionFixture::putArchive(const QString& name, const QByteArray& xml)
{
    QTemporaryDir temp;
    // Only the last suffix is replaced, so "a.b.zip" holds "a.b.xml".
    const QString member = QFileInfo(name).completeBaseName() + QStringLiteral(".xml");
    QFile f(QDir(temp.path()).filePath(member));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    // Closing flushes the buffered bytes before writeZip opens the file by name.
    f.close();
    const QString target = QDir(archives).filePath(name);
    EXPECT_TRUE(exchange::writeZip(target, member, f.fileName()).ok);
    return target;
}

// writeRows is read at the moment of the call, so a test must set it before starting a merge.
fusion::RunSettings FusionFixture::settings() const
{
    fusion::RunSettings s;
    s.common = common.params();
    s.archiveFolder = archives;
    s.oneBackup = true;
    s.toolFolder = root.filePath(QStringLiteral("ExeFile"));
    s.writeRows = writeRows;
    return s;
}

// Expects run() to succeed, so a test of a failing run should build its own MergeRun from
// settings(). The finished run is handed back for inspection.
std::unique_ptr<fusion::MergeRun> FusionFixture::runMerge(int days, bool synchronise)
{
    fusion::RunSettings s = settings();
    s.days = days;
    s.synchronise = synchronise;
    auto run = std::make_unique<fusion::MergeRun>(s);
    EXPECT_TRUE(run->run()) << run->connectError.toStdString();
    return run;
}

std::map<QString, QStringList> FusionFixture::departmentRows(db::Database& d, int code, bool asSent)
{
    std::map<QString, QStringList> out;
    // A snapshot transaction, so all tables are read in the same state even if another connection
    // commits meanwhile.
    db::inTransaction(d, db::Concurrency | db::ReadOnly, [&](db::Transaction& t) {
        for (const exchange::TableANDField& e : exchange::exportList()) {
            // A table listed more than once is read only for its first entry, using that entry's
            // department field.
            if (e.NameTable == exchange::kDeletionOrders || out.count(e.NameTable))
                continue;
            const exchange::TableInfo info = exchange::readTable(d, t, e.NameTable);
            QString sql = QStringLiteral("select * from ") + e.NameTable + QStringLiteral(" where ") + e.Field_raion +
                          QStringLiteral(" = :c");
            // Organisations count only if some object refers to their INN.
            if (e.NameTable == QLatin1String("OB_ORGANIZ"))
                sql += QStringLiteral(" and INN in (select INN from OBJCT)");
            // Key order makes the lists comparable position by position.
            sql += QStringLiteral(" order by ") + info.key.join(QLatin1Char(','));
            db::Statement q(d, t, sql);
            q.setParam(QStringLiteral("c"), code);
            // Creates the entry even when no row matches, so an empty table still appears in the
            // result.
            QStringList& rows = out[e.NameTable];
            for (q.execute(); !q.eof(); q.next()) {
                QStringList cells;
                for (const exchange::ColumnInfo& c : info.columns) {
                    // Differences in these columns do not show up in the comparison.
                    if (c.name == QLatin1String("STAT") || c.name == QLatin1String("KOLCHEL") ||
                        c.name == QLatin1String("SEND_DATE"))
                        continue;
                    const QVariant v = q.value(c.name);
                    // The marker keeps NULL distinct from an empty string.
                    QString text = v.isNull() ? QStringLiteral("<null>") : exchange::encodeValue(v, c);
                    // Puts source values through the same text filter, to match rows that have
                    // travelled through XML.
                    if (asSent)
                        text = exchange::xmlSafe(text);
                    cells << c.name + QLatin1Char('=') + text;
                }
                rows << cells.join(QLatin1Char('|'));
            }
        }
    });
    return out;
}

QString FusionFixture::digest(db::Database& d)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    db::inTransaction(d, db::Concurrency | db::ReadOnly, [&](db::Transaction& t) {
        // The set drops duplicates and fixes the table order, so the digest does not depend on the
        // order of the merge list.
        std::set<QString> tables{QStringLiteral("MERGE_JOURNAL")};
        for (const exchange::TableANDField& e : exchange::mergeList())
            tables.insert(e.NameTable);
        for (const QString& table : tables) {
            const exchange::TableInfo info = exchange::readTable(d, t, table);
            db::Statement q(d, t, QStringLiteral("select * from ") + table);
            QStringList rows;
            for (q.execute(); !q.eof(); q.next()) {
                QStringList cells;
                for (const exchange::ColumnInfo& c : info.columns) {
                    // Two states that differ only in these values give the same digest.
                    if ((table == exchange::kDeletionOrders && c.name == QLatin1String("UNI")) ||
                        c.name == QLatin1String("RUN_DT"))
                        continue;
                    const QVariant v = q.value(c.name);
                    cells << (v.isNull() ? QStringLiteral("<null>") : exchange::encodeValue(v, c));
                }
                rows << cells.join(QLatin1Char('|'));
            }
            // The query has no ORDER BY, so sorting keeps the physical row order out of the hash.
            rows.sort();
            // Hashing the name too means that equal rows moved to another table change the digest.
            h.addData(table.toUtf8());
            h.addData(rows.join(QLatin1Char('\n')).toUtf8());
        }
    });
    return QString::fromLatin1(h.result().toHex());
}

QStringList FusionFixture::filesIn(const QString& sub) const
{
    return QDir(sub.isEmpty() ? archives : QDir(archives).filePath(sub)).entryList(QDir::Files, QDir::Name);
}

QStringList FusionFixture::privateFolders() const
{
    // The last six characters of the template give way to a wildcard: "abc-XXXXXX" would be
    // searched as "abc-*".
    const QString pattern = QFileInfo(fusion::MergeRun::privateFolderTemplate()).fileName().chopped(6);
    return QDir(QDir::tempPath()).entryList({pattern + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::Hidden);
}

QString FusionFixture::today() const
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace testing_support
