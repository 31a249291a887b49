// The keys of a fresh demonstration data root as kestor-db --demo lays it out
// (what scripts/run starts the program on): in every database it makes, each
// generator is declared with the key it gives, and none stands below the
// largest key its rows already hold, so a new record is never handed the key
// of a stored one.
#include "fusion/settingsbase.h"
#include "platform/db/keygenerators.h"
#include "platform/db/statement.h"
#include "schema/schema.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using KeyList = std::vector<db::KeyGenerator>;

std::set<std::string> generatorsOf(db::Database& d)
{
    std::set<std::string> names;
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(d, t,
                        QStringLiteral("select trim(rdb$generator_name) from rdb$generators "
                                       "where coalesce(rdb$system_flag, 0) = 0"));
        q.execute();
        for (; !q.eof(); q.next())
            names.insert(q.value(0).toString().toStdString());
    });
    return names;
}

TEST(DemoRootKeys, EveryGeneratorOfEveryDatabaseStandsAtOrAboveTheKeysOfItsRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral(KESTOR_DB_PROGRAM), {QStringLiteral("--demo"), dir.path()});
    ASSERT_TRUE(make.waitForFinished(-1));
    ASSERT_EQ(make.exitCode(), 0) << make.readAll().toStdString();

    // Each database file of the root and the declared generators of its kind.
    static const KeyList none;
    const std::map<QString, const KeyList*> declared{
        {QStringLiteral("GPN/Base/ProjectBase/KESTOR.GDB"), &schema::mainKeyGenerators()},
        {QStringLiteral("GPN/Base/ProjectBase/KESTOR_DOCS.GDB"), &schema::docsKeyGenerators()},
        {QStringLiteral("GPN/Base/Common/KESTOR_COMMON.GDB"), &schema::mainKeyGenerators()},
        {QStringLiteral("GPN/Base/base_merg.gdb"), &fusion::settingsKeyGenerators()},
        {QStringLiteral("GPN/Base/ProjectBase/XML.GDB"), &none},
        {QStringLiteral("GPN/Base/FIAS/kladr.gdb"), &none},
    };
    QStringList found;
    QDirIterator it(dir.path(), {QStringLiteral("*.gdb"), QStringLiteral("*.GDB"), QStringLiteral("*.fdb")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir.path()).relativeFilePath(it.next());
    found.sort();
    QStringList expected;
    for (const auto& [file, list] : declared)
        expected << file;
    expected.sort();
    ASSERT_EQ(found, expected);

    for (const auto& [file, list] : declared) {
        SCOPED_TRACE(file.toStdString());
        db::ConnectParams p;
        p.path = dir.filePath(file);
        db::Database d(p);
        d.connect();
        // The declaration names every generator of the database, and only those.
        std::set<std::string> names;
        for (const db::KeyGenerator& g : *list)
            names.insert(g.generator);
        EXPECT_EQ(generatorsOf(d), names);
        for (const db::KeyGenerator& g : *list) {
            const std::string key = std::string(g.generator) + " -> " + g.table + "." + g.column;
            ASSERT_TRUE(d.hasColumn(QString::fromLatin1(g.table), QString::fromLatin1(g.column))) << key;
            db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
                const qint64 largest = db::largestKey(d, t, g);
                EXPECT_GE(db::generatorValue(d, t, QString::fromLatin1(g.generator)), largest) << key;
            });
        }
        d.disconnect();
    }
}

} // namespace
