// The keys of a fresh demonstration data root as kestor-db --demo lays it out
// (what scripts/run starts the program on): in every database it makes, each
// generator is declared with the key it gives, and none stands below the
// largest key its rows already hold, so a new record is never handed the key
// of a stored one; and every record that names an object names a stored one.
#include "fusion/settingsbase.h"
#include "objects/objectidentity.h"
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

// One demonstration root for the tests of this file, made on an empty folder.
class DemoRootKeys : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(QStringLiteral(KESTOR_DB_PROGRAM), {QStringLiteral("--demo"), dir_->path()});
        made_ = dir_->isValid() && make.waitForFinished(-1) && make.exitStatus() == QProcess::NormalExit &&
                make.exitCode() == 0;
        output_ = make.readAll().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(made_) << output_; }

    static QTemporaryDir* dir_;
    static bool made_;
    static std::string output_;
};
QTemporaryDir* DemoRootKeys::dir_ = nullptr;
bool DemoRootKeys::made_ = false;
std::string DemoRootKeys::output_;

TEST_F(DemoRootKeys, EveryGeneratorOfEveryDatabaseStandsAtOrAboveTheKeysOfItsRows)
{
    const QTemporaryDir& dir = *dir_;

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

// A record naming an object no stored object is (its number or its code in
// the department) shows no organisation, object or address in its journal.
// The columns that carry an object's number are the program's own list (what
// a change of number rewrites); those naming it by its code are listed here;
// together they are every column of the main database that names an object.
TEST_F(DemoRootKeys, EveryRowOfTheMainDatabaseThatNamesAnObjectNamesAStoredOne)
{
    struct Reference {
        QString table, column, objectColumn;
    };
    std::vector<Reference> references;
    for (const objects::CodIdentColumn& c : objects::codIdentColumns())
        references.push_back({QString::fromLatin1(c.table), QString::fromLatin1(c.column), QStringLiteral("COD_IDENT")});
    for (const char* table : {"OB_NOR", "OB_DECLAR", "OB_VODOPR", "GO_OBJCT", "GO_VESHI", "OB_PASPORT_OBJ"})
        references.push_back({QString::fromLatin1(table), QStringLiteral("OBJCT_COD"), QStringLiteral("OBJCT_COD")});

    db::ConnectParams p;
    p.path = dir_->filePath(QStringLiteral("GPN/Base/ProjectBase/KESTOR.GDB"));
    db::Database d(p);
    d.connect();
    QStringList named, listed, unknown, filled;
    for (const Reference& r : references)
        listed << r.table + QLatin1Char('.') + r.column;
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        // Every column of a table of the departments that names an object.
        db::Statement columns(
            d, t,
            QStringLiteral("select trim(f.rdb$relation_name), trim(f.rdb$field_name) from rdb$relation_fields f "
                           "join rdb$relations r on r.rdb$relation_name = f.rdb$relation_name "
                           "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null "
                           "and f.rdb$relation_name <> 'OBJCT' "
                           "and f.rdb$field_name in ('COD_IDENT', 'COD_IDENT_OBJCT', 'OBJCT_COD') "
                           "and exists (select 1 from rdb$relation_fields g where g.rdb$relation_name = "
                           "f.rdb$relation_name and g.rdb$field_name = 'ID_RAION')"));
        columns.execute();
        for (; !columns.eof(); columns.next())
            named << columns.value(0).toString() + QLatin1Char('.') + columns.value(1).toString();
        for (const Reference& r : references) {
            const QString column = QStringLiteral("r.") + r.column;
            db::Statement q(d, t,
                            QStringLiteral("select r.ID_RAION, ") + column + QStringLiteral(", count(*) from ") +
                                r.table + QStringLiteral(" r where ") + column + QStringLiteral(" is not null and ") +
                                QStringLiteral("trim(") + column + QStringLiteral(") <> '' group by 1, 2"));
            q.execute();
            int rows = 0;
            for (; !q.eof(); q.next()) {
                ++rows;
                db::Statement o(d, t,
                                QStringLiteral("select count(*) from OBJCT where ID_RAION = :R and ") + r.objectColumn +
                                    QStringLiteral(" = :V"));
                o.setParam(QStringLiteral("R"), q.value(0));
                o.setParam(QStringLiteral("V"), q.value(1));
                o.execute();
                if (o.value(0).toLongLong() == 0)
                    unknown << r.table + QLatin1Char('.') + r.column + QStringLiteral(" = ") + q.value(1).toString() +
                                   QStringLiteral(" (department ") + q.value(0).toString() + QStringLiteral(", ") +
                                   q.value(2).toString() + QStringLiteral(" rows)");
            }
            if (rows > 0)
                filled << r.table;
        }
    });
    d.disconnect();
    named.sort();
    listed.sort();
    EXPECT_EQ(named, listed);
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QLatin1Char('\n')).toStdString();
    // The demonstration does fill the tables whose rows were named wrongly.
    for (const char* table : {"POG_OBG", "OB_ACT", "PROV_OB", "OB_PREDP", "OB_ADMPR"})
        EXPECT_TRUE(filled.contains(QString::fromLatin1(table))) << table;
}

} // namespace
