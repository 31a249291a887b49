// A department's whole database is a file anyone could have written: one
// that would run code of its own (on being attached, when its tables are
// read or its orders weighed) is refused before anything of it is read, and
// nothing outside its private copy changes.
#include "tests/fusion/fusion_fixture.h"

#include "fusion/run.h"

#include <QDir>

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
                   "вычисляемый столбец OB_REYD.FORGED"}),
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

} // namespace
