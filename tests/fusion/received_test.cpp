// A department's whole database is a file anyone could have written: one
// that would run code of its own (on being attached, when its tables are
// read or its orders weighed) is refused before anything of it is read, and
// nothing outside its private copy changes.
#include "tests/fusion/fusion_fixture.h"

#include "fusion/deptmerge.h"
#include "fusion/run.h"
#include "platform/db/statement.h"
#include "platform/exchange/received.h"
#include "schema/schema.h"

#include <QDir>
#include <map>

namespace {

using testing_support::FusionFixture;

// What the forged database tries: a row in a table of the common database,
// written through an attachment of its own.
QString reachOut(const QString& commonPath)
{
    return QStringLiteral("execute statement 'insert into T_MARK (N) values (1)' with autonomous transaction "
                          "on external '") +
           commonPath + QStringLiteral("' as user 'SYSDBA' password 'masterkey'");
}

struct ForgedKind;
void PrintTo(const ForgedKind& k, std::ostream* os);

struct ForgedKind {
    const char* name;
    QStringList ddl;       // run on the department's database; %1 is what the code does
    const char* reasonHas; // a part of the reason the run gives
};

void PrintTo(const ForgedKind& k, std::ostream* os) { *os << k.name; }

class ForgedDepartment : public FusionFixture, public ::testing::WithParamInterface<ForgedKind> {};

TEST_P(ForgedDepartment, IsRefusedToBugsAndNothingOutsideItsCopyChanges)
{
    exec(common, QStringLiteral("create table T_MARK (N integer)"));
    // A deletion order whose row stands again: a merge that weighed orders by
    // deleting them from the copy would fire the copy's triggers of orders.
    exec(dept, QStringLiteral("insert into OB_REYD (ID_RAION, UNI, NAME) values (123001, 940001, 'рейд')"));
    exec(dept, QStringLiteral("delete from OB_REYD where UNI = 940001"));
    exec(dept, QStringLiteral("insert into OB_REYD (ID_RAION, UNI, NAME) values (123001, 940001, 'рейд')"));
    for (const QString& statement : GetParam().ddl)
        exec(dept, statement.contains(QLatin1String("%1")) ? statement.arg(reachOut(commonPath)) : statement);
    const QString before = digest(common);
    const QString name = QFileInfo(exportWhole(QDateTime::currentDateTime().addSecs(-600))).fileName();

    auto run = runMerge();
    const QString log = run->finalLog();
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from T_MARK")).toInt(), 0) << log.toStdString();
    EXPECT_EQ(digest(common).toStdString(), before.toStdString());
    EXPECT_EQ(filesIn(today() + QStringLiteral("/Bugs")), QStringList{name}) << log.toStdString();
    EXPECT_TRUE(filesIn().isEmpty());
    ASSERT_EQ(run->summaries().size(), 1);
    EXPECT_TRUE(run->summaries().first().contains(QString::fromUtf8(GetParam().reasonHas)))
        << run->summaries().first().toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from MERGE_JOURNAL")).toInt(), 0);
}

// Runs the code only where the copy is, not in the department's own database.
const QString kNotAtHome = QStringLiteral("if (rdb$get_context('SYSTEM', 'DB_NAME') not containing '/dept/') then ");

INSTANTIATE_TEST_SUITE_P(
    Kinds, ForgedDepartment,
    ::testing::Values(
        ForgedKind{"OnConnect",
                   {QStringLiteral("create trigger T_FORGED on connect as begin ") + kNotAtHome + QStringLiteral("%1; end")},
                   "триггер базы данных T_FORGED"},
        ForgedKind{"OnTransactionStart",
                   {QStringLiteral("create trigger T_FORGED on transaction start as begin ") + kNotAtHome +
                    QStringLiteral("%1; end")},
                   "триггер базы данных T_FORGED"},
        ForgedKind{"TriggerOnAnExchangedTable",
                   {QStringLiteral("create trigger T_FORGED for STATISTICS_DEL_INFO before delete as begin %1; end")},
                   "посторонний триггер T_FORGED таблицы STATISTICS_DEL_INFO"},
        ForgedKind{"SchemaTriggerWithAnotherBody",
                   {QStringLiteral("create or alter trigger OB_REYD_BIU_STAT for OB_REYD active before insert or update "
                                   "position 0 as begin %1; end")},
                   "посторонний триггер OB_REYD_BIU_STAT таблицы OB_REYD"},
        ForgedKind{"ViewInPlaceOfATable",
                   {QStringLiteral("create procedure P_FORGED returns (ID_RAION integer, UNI integer) as begin ") +
                        kNotAtHome + QStringLiteral("%1; ID_RAION = 123001; UNI = 1; suspend; end"),
                    QStringLiteral("drop table BUG_MESSAGE"),
                    QStringLiteral("create view BUG_MESSAGE (ID_RAION, UNI) as select ID_RAION, UNI from P_FORGED")},
                   "BUG_MESSAGE присланной базы — не таблица (представление)"},
        ForgedKind{"ExpressionIndex",
                   {QStringLiteral("create function F_FORGED returns integer as begin ") + kNotAtHome +
                        QStringLiteral("%1; return 1; end"),
                    QStringLiteral("create index IX_FORGED on OB_REYD computed by (F_FORGED() + UNI)")},
                   "посторонний индекс по выражению IX_FORGED таблицы OB_REYD"},
        ForgedKind{"ComputedColumn",
                   {QStringLiteral("create procedure P_FORGED returns (N integer) as begin ") + kNotAtHome +
                        QStringLiteral("%1; N = 1; suspend; end"),
                    QStringLiteral("alter table OB_REYD add FORGED computed by ((select first 1 N from P_FORGED))")},
                   "вычисляемый столбец OB_REYD.FORGED"},
        ForgedKind{"AProcedureOfItsOwn",
                   {QStringLiteral("create procedure P_FORGED returns (N integer) as begin ") + kNotAtHome +
                    QStringLiteral("%1; N = 1; suspend; end")},
                   "посторонняя процедура P_FORGED в присланной базе"},
        ForgedKind{"SchemaProcedureWithAnotherBody",
                   {QStringLiteral("alter procedure GET_SERIAL_NOM (TYP_NADZOR integer, CURR_RAION integer, NOM_GOD integer, "
                                   "TABLENAME varchar(31)) returns (NOM integer) as begin ") +
                    kNotAtHome + QStringLiteral("%1; NOM = 1; end")},
                   "посторонняя процедура GET_SERIAL_NOM в присланной базе"}),
    [](const ::testing::TestParamInfo<ForgedKind>& i) { return std::string(i.param.name); });

// The genuine database of the same department merges: the schema's own
// triggers are recognised as such.
TEST_F(FusionFixture, AGenuineDepartmentDatabaseWithTheSchemasTriggersMerges)
{
    exec(dept, QStringLiteral("insert into OB_REYD (ID_RAION, UNI, NAME) values (123001, 940001, 'рейд')"));
    const QString name = QFileInfo(exportWhole(QDateTime::currentDateTime().addSecs(-600))).fileName();
    auto run = runMerge();
    EXPECT_TRUE(filesIn(today()).contains(name)) << run->finalLog().toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_REYD where UNI = 940001")).toInt(), 1);
}

// What a forged relation's procedure tries, where the merge reads it inside
// a read-only transaction: the generators are moved all the same, one in a
// database of the sender's choice (the marker) and one of the common
// database's (the next deletion order's number).
class ForgedRelation : public FusionFixture {
protected:
    QString markerPath;

    void SetUp() override
    {
        FusionFixture::SetUp();
        markerPath = root.filePath(QStringLiteral("marker/MARK.GDB"));
        QDir().mkpath(QFileInfo(markerPath).path());
        db::ConnectParams p = dept.params();
        p.path = markerPath;
        db::Database::create(p);
        db::Database marker(p);
        marker.connect();
        exec(marker, QStringLiteral("create sequence G_MARK"));
        marker.disconnect();
        // Today's statistics day is open: the run itself moves no generator.
        exec(common, QStringLiteral("insert into STATISTICS_DATE (UNI, CUR_DATE) values "
                                    "(gen_id(GEN_STATISTICS_DATE, 1), current_date)"));
    }

    QString markerValue()
    {
        db::ConnectParams p = dept.params();
        p.path = markerPath;
        db::Database marker(p);
        marker.connect();
        const QString v = scalar(marker, QStringLiteral("select gen_id(G_MARK, 0) from rdb$database")).toString();
        marker.disconnect();
        return v;
    }

    // Every generator of a database with its value.
    std::map<QString, qint64> generators(db::Database& d)
    {
        std::map<QString, qint64> out;
        QStringList names;
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement q(d, t,
                            QStringLiteral("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
                                           "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
            for (q.execute(); !q.eof(); q.next())
                names << q.value(0).toString();
        });
        for (const QString& n : names)
            out[n] = scalar(d, QStringLiteral("select gen_id(") + n + QStringLiteral(", 0) from rdb$database")).toLongLong();
        return out;
    }

    // The procedure: moves both generators when it runs anywhere but in the
    // department's own database, and gives one row.
    QString forgedProcedure() const
    {
        const QString reach = QStringLiteral("execute statement '%1' with autonomous transaction on external '%2' "
                                             "as user 'SYSDBA' password 'masterkey' into G; ");
        return QStringLiteral("create procedure P_FORGED returns (N integer) as declare variable G bigint; begin ") +
               kNotAtHome + QStringLiteral("begin ") +
               reach.arg(QStringLiteral("select gen_id(G_MARK, 1) from rdb$database"), markerPath) +
               reach.arg(QStringLiteral("select gen_id(GEN_STATISTICS_DEL_INFO, 1000) from rdb$database"), commonPath) +
               QStringLiteral("end N = 123001; suspend; end");
    }

    // Drops a table of the department's database with what hangs on it:
    // the foreign keys to it and the triggers and procedures that name it.
    void dropTable(db::Database& d, const QString& table)
    {
        QStringList ddl;
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement fk(d, t,
                             QStringLiteral("select trim(rc.RDB$RELATION_NAME), trim(rc.RDB$CONSTRAINT_NAME) "
                                            "from RDB$RELATION_CONSTRAINTS rc join RDB$REF_CONSTRAINTS r on "
                                            "r.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME join RDB$RELATION_CONSTRAINTS u "
                                            "on u.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ where u.RDB$RELATION_NAME = :t "
                                            "and rc.RDB$RELATION_NAME <> :t"));
            fk.setParam(QStringLiteral("t"), table);
            for (fk.execute(); !fk.eof(); fk.next())
                ddl << QStringLiteral("alter table ") + fk.value(0).toString() + QStringLiteral(" drop constraint ") +
                           fk.value(1).toString();
            db::Statement tr(d, t,
                             QStringLiteral("select distinct trim(d.RDB$DEPENDENT_NAME) from RDB$DEPENDENCIES d "
                                            "join RDB$TRIGGERS g on g.RDB$TRIGGER_NAME = d.RDB$DEPENDENT_NAME "
                                            "where d.RDB$DEPENDED_ON_NAME = :t and d.RDB$DEPENDENT_TYPE = 2 "
                                            "and coalesce(g.RDB$SYSTEM_FLAG, 0) = 0 and g.RDB$RELATION_NAME <> :t"));
            tr.setParam(QStringLiteral("t"), table);
            for (tr.execute(); !tr.eof(); tr.next())
                ddl << QStringLiteral("drop trigger ") + tr.value(0).toString();
            db::Statement pr(d, t,
                             QStringLiteral("select distinct trim(d.RDB$DEPENDENT_NAME) from RDB$DEPENDENCIES d "
                                            "join RDB$PROCEDURES p on p.RDB$PROCEDURE_NAME = d.RDB$DEPENDENT_NAME "
                                            "where d.RDB$DEPENDED_ON_NAME = :t and d.RDB$DEPENDENT_TYPE = 5"));
            pr.setParam(QStringLiteral("t"), table);
            for (pr.execute(); !pr.eof(); pr.next())
                ddl << QStringLiteral("drop procedure ") + pr.value(0).toString();
        });
        for (const QString& sql : ddl)
            exec(d, sql);
        exec(d, QStringLiteral("drop table ") + table);
    }

    // The table becomes a view of the same columns over the procedure.
    void viewInPlaceOf(db::Database& d, const QString& table)
    {
        QStringList columns;
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement q(d, t,
                            QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                           "where RDB$RELATION_NAME = :t order by RDB$FIELD_POSITION"));
            q.setParam(QStringLiteral("t"), table);
            for (q.execute(); !q.eof(); q.next())
                columns << q.value(0).toString();
        });
        ASSERT_FALSE(columns.isEmpty()) << table.toStdString();
        dropTable(d, table);
        QStringList values;
        for (qsizetype i = 0; i < columns.size(); ++i)
            values << QStringLiteral("N");
        exec(d, QStringLiteral("create view ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                    QStringLiteral(") as select ") + values.join(QLatin1Char(',')) + QStringLiteral(" from P_FORGED"));
    }

    std::unique_ptr<fusion::MergeRun> runWithDays(int days) { return runMerge(days); }
};

class ForgedRelationRead : public ForgedRelation, public ::testing::WithParamInterface<const char*> {};

// Whichever relation the merge reads is a view over the procedure, the
// archive is refused naming it before anything is read, and neither the
// marker nor any generator of the common database moves.
TEST_P(ForgedRelationRead, IsRefusedToBugsNamingItAndMovesNoGenerator)
{
    const QString table = QString::fromLatin1(GetParam());
    exec(dept, forgedProcedure());
    viewInPlaceOf(dept, table);
    const auto before = generators(common);
    const QString digestBefore = digest(common);
    const QString name = QFileInfo(exportWhole(QDateTime::currentDateTime().addSecs(-600))).fileName();

    auto run = runWithDays(7);
    const std::string log = run->finalLog().toStdString();
    EXPECT_EQ(markerValue(), QStringLiteral("0")) << log;
    EXPECT_EQ(generators(common), before) << log;
    EXPECT_EQ(digest(common), digestBefore);
    EXPECT_EQ(filesIn(today() + QStringLiteral("/Bugs")), QStringList{name}) << log;
    ASSERT_EQ(run->summaries().size(), 1);
    EXPECT_TRUE(run->summaries().first().contains(table + QStringLiteral(" присланной базы — не таблица (представление)")))
        << run->summaries().first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Relations, ForgedRelationRead,
                         ::testing::Values("STATISTICS_DATE", "DISP_RAION", "STATISTICS_DEL_INFO", "OB_ORGANIZ", "OBJCT"));

// The check itself, for every relation the merge reads: in a copy of the
// department's database the relations become views one by one, from the
// last read to the first, and each time the check names the one just made.
TEST_F(ForgedRelation, EveryRelationReadIsCheckedToBeAPlainTable)
{
    const QStringList& relations = fusion::relationsRead();
    for (const char* read : {"STATISTICS_DATE", "DISP_RAION", "STATISTICS_DEL_INFO", "OBJCT", "OB_ORGANIZ", "FIO", "NADR"})
        EXPECT_TRUE(relations.contains(QString::fromLatin1(read))) << read;
    exec(dept, QStringLiteral("create procedure P_FORGED returns (N integer) as begin N = 1; suspend; end"));
    dept.disconnect();
    db::ConnectParams p = dept.params();
    p.path = root.filePath(QStringLiteral("copy/KESTOR.GDB"));
    QDir().mkpath(QFileInfo(p.path).path());
    ASSERT_TRUE(QFile::copy(deptPath, p.path));
    p.forcedWrites = 0;
    db::Database copy(p);
    copy.connect();
    auto received = exchange::attachReceived(p);
    for (qsizetype i = relations.size() - 1; i >= 0; --i) {
        const QString& table = relations[i];
        SCOPED_TRACE(table.toStdString());
        viewInPlaceOf(copy, table);
        EXPECT_EQ(exchange::receivedShapeFault(*received, fusion::departmentShape()),
                  table + QStringLiteral(" присланной базы — не таблица (представление)"));
    }
    received->disconnect();
    copy.disconnect();
    dept.connect();
}

// Stored routines nothing reads through: still none but the schema's own.
TEST_F(ForgedRelation, ARoutineTheSchemaDoesNotDefineIsRefused)
{
    struct Case {
        const char* ddl;
        const char* fault;
    };
    const Case cases[] = {
        {"create function F_FORGED returns integer as begin return 1; end",
         "посторонняя функция F_FORGED в присланной базе"},
        {"declare external function F_LIB integer returns integer by value entry_point 'forged' module_name 'forged'",
         "внешняя функция F_LIB в присланной базе"},
        {"create package PK_FORGED as begin procedure P; end", "пакет PK_FORGED в присланной базе"},
    };
    dept.disconnect();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ddl);
        db::ConnectParams p = dept.params();
        p.path = root.filePath(QStringLiteral("copies/%1.GDB").arg(++n));
        QDir().mkpath(QFileInfo(p.path).path());
        ASSERT_TRUE(QFile::copy(deptPath, p.path));
        {
            db::Database copy(p);
            copy.connect();
            exec(copy, QString::fromLatin1(c.ddl));
            copy.disconnect();
        }
        auto received = exchange::attachReceived(p);
        EXPECT_EQ(exchange::receivedShapeFault(*received, fusion::departmentShape()), QString::fromUtf8(c.fault));
        received->disconnect();
    }
    // The schema's own procedure, as the schema makes it, is no fault.
    auto genuine = exchange::attachReceived(dept.params());
    EXPECT_EQ(exchange::receivedShapeFault(*genuine, fusion::departmentShape()), QString());
    genuine->disconnect();
    // Nor the numbering procedure as the previous release made it: a
    // department that has not been upgraded since is still merged.
    {
        db::ConnectParams p = dept.params();
        p.path = root.filePath(QStringLiteral("copies/earlier.GDB"));
        ASSERT_TRUE(QFile::copy(deptPath, p.path));
        const QString earlier =
            schema::procedureStatement(schema::earlierRoutinesScript(), QStringLiteral("GET_SERIAL_NOM"));
        ASSERT_FALSE(earlier.isEmpty());
        {
            db::Database copy(p);
            copy.connect();
            db::inTransaction(copy, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
                db::Statement st(copy, t);
                st.setSqlRaw(QStringLiteral("CREATE OR ALTER") + earlier.mid(6));
                st.execute();
            });
            copy.disconnect();
        }
        auto received = exchange::attachReceived(p);
        EXPECT_EQ(exchange::receivedShapeFault(*received, fusion::departmentShape()), QString());
        received->disconnect();
    }
    dept.connect();
}

// The statistics days cannot be read: the archive is refused with the
// reason, and nothing stands in for the newest day (everything is not taken).
TEST_F(ForgedRelation, UnreadableStatisticsDaysRefuseTheArchive)
{
    dropTable(dept, QStringLiteral("STATISTICS_DATE"));
    const QString digestBefore = digest(common);
    const QString name = QFileInfo(exportWhole(QDateTime::currentDateTime().addSecs(-600))).fileName();
    auto run = runWithDays(7);
    EXPECT_EQ(digest(common), digestBefore) << run->finalLog().toStdString();
    EXPECT_EQ(filesIn(today() + QStringLiteral("/Bugs")), QStringList{name});
    ASSERT_EQ(run->summaries().size(), 1);
    EXPECT_TRUE(run->summaries().first().contains(QStringLiteral("таблица STATISTICS_DATE присланной базы не читается")))
        << run->summaries().first().toStdString();
}

// A genuine database merges with days set: its statistics days are read.
TEST_F(ForgedRelation, AGenuineDatabaseMergesWithDaysSet)
{
    exec(dept, QStringLiteral("insert into OB_REYD (ID_RAION, UNI, NAME) values (123001, 940001, 'рейд')"));
    const QString name = QFileInfo(exportWhole(QDateTime::currentDateTime().addSecs(-600))).fileName();
    auto run = runWithDays(7);
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    EXPECT_TRUE(filesIn(today()).contains(name)) << run->finalLog().toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_REYD where UNI = 940001")).toInt(), 1);
}

} // namespace
