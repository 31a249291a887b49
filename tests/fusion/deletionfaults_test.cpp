// A deletion order the common database fails to carry out refuses its
// archive, of either kind: to "Bugs" with the reason, nothing of it merged,
// nothing journaled, so that the department's deletions are not lost.
#include "tests/fusion/fusion_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

using testing_support::FusionFixture;

struct OrderFault {
    const char* name;
    bool whole;          // a whole database, else a change set
    const char* trigger; // made in the common database after the first merge
};

void PrintTo(const OrderFault& f, std::ostream* os) { *os << f.name; }

class DeletionOrderFaults : public FusionFixture, public ::testing::WithParamInterface<OrderFault> {
protected:
    QString exportAt(const QDateTime& at)
    {
        return GetParam().whole ? exportWhole(at) : exportDepartment(at);
    }
    int count(const QString& sql) { return scalar(common, sql).toInt(); }
};

TEST_P(DeletionOrderFaults, RefuseTheArchiveWithTheReasonAndChangeNothing)
{
    const QDateTime first(QDate::currentDate().addDays(-2), QTime(10, 0));
    for (int uni : {990001, 990002, 990003})
        exec(dept, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, :u, 'акт')"),
             {{QStringLiteral("u"), uni}});
    exportAt(first);
    auto merged = runMerge();
    ASSERT_EQ(merged->tally().run.errors, 0) << merged->finalLog().toStdString();
    ASSERT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI between 990001 and 990003")), 3);
    const int journaled = count(QStringLiteral("select count(*) from MERGE_JOURNAL"));

    // The department deletes its rows (their orders travel) and adds one.
    exec(dept, QStringLiteral("delete from OB_ACT where ID_RAION = 123001 and UNI between 990001 and 990003"));
    exec(dept, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 990010, 'новый')"));
    exec(common, QStringLiteral("create exception E_REFUSED 'удаление запрещено'"));
    exec(common, QString::fromUtf8(GetParam().trigger));
    const QString before = digest(common);
    const QString name = QFileInfo(exportAt(first.addDays(1))).fileName();
    auto run = runMerge();
    const std::string log = run->finalLog().toStdString();

    const QString reason = QStringLiteral("распоряжение об удалении строки таблицы OB_ACT с ключом ID_RAION=123001, "
                                          "UNI=990001 не выполнено общей базой: ");
    ASSERT_EQ(run->summaries().size(), 1) << log;
    EXPECT_TRUE(run->summaries().first().contains(QStringLiteral(" Данные не добавлены(") + reason)) << log;
    EXPECT_TRUE(run->summaries().first().contains(QStringLiteral("удаление запрещено"))) << log;
    EXPECT_TRUE(run->finalLog().contains(QStringLiteral("Архив отклонён: ") + reason)) << log;
    EXPECT_EQ(filesIn(today() + QStringLiteral("/Bugs")), QStringList{name});
    EXPECT_TRUE(filesIn().isEmpty());
    EXPECT_EQ(filesIn(today()).filter(name), QStringList{});
    EXPECT_EQ(digest(common), before) << log;
    EXPECT_EQ(count(QStringLiteral("select count(*) from MERGE_JOURNAL")), journaled);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI between 990001 and 990003")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI = 990010")), 0);
    EXPECT_GE(run->tally().run.errors, 1);
    EXPECT_TRUE(privateFolders().isEmpty());

    // Once the common database takes the deletions, the department's next archive carries them out.
    exec(common, QStringLiteral("drop trigger T_REFUSE"));
    exportAt(first.addDays(1).addSecs(60));
    auto again = runMerge();
    EXPECT_EQ(again->tally().run.errors, 0) << again->finalLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI between 990001 and 990003")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI = 990010")), 1);
}

// The order's row cannot be deleted, or the deletion's own order in the common
// database cannot be written: either way the deletion fails.
const char* const kRowRefused = "create trigger T_REFUSE for OB_ACT before delete as begin "
                                "if (old.UNI = 990001) then exception E_REFUSED; end";
const char* const kOrderWriteRefused = "create trigger T_REFUSE for STATISTICS_DEL_INFO before insert as begin "
                                       "if (new.PK_UNI = 990001) then exception E_REFUSED; end";

INSTANTIATE_TEST_SUITE_P(Cases, DeletionOrderFaults,
                         ::testing::Values(OrderFault{"change_set_row_delete", false, kRowRefused},
                                           OrderFault{"change_set_order_write", false, kOrderWriteRefused},
                                           OrderFault{"whole_database_row_delete", true, kRowRefused},
                                           OrderFault{"whole_database_order_write", true, kOrderWriteRefused}),
                         [](const ::testing::TestParamInfo<OrderFault>& i) { return std::string(i.param.name); });

} // namespace
