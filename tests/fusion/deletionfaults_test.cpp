// A deletion the common database fails to carry out, a deletion order's or
// the organisation rule's of the older cards a newer card replaces, refuses
// its archive, of either kind: to "Bugs" with the reason, nothing of it
// merged, nothing journaled, so that the department's deletions and cards
// are not lost.
#include "tests/fusion/fusion_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using testing_support::FusionFixture;

struct OrderFault {
    const char* name;
    bool whole;          // a whole database, else a change set
    const char* trigger; // made in the common database after the first merge
};

void PrintTo(const OrderFault& f, std::ostream* os) { *os << f.name; }

// The department's archive of the case's kind.
template <class Case>
class ArchiveFaults : public FusionFixture, public ::testing::WithParamInterface<Case> {
protected:
    QString exportAt(const QDateTime& at)
    {
        return this->GetParam().whole ? exportWhole(at) : exportDepartment(at);
    }
    int count(const QString& sql, const QVariantMap& params = {}) { return scalar(common, sql, params).toInt(); }
};

class DeletionOrderFaults : public ArchiveFaults<OrderFault> {};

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

struct CardFault {
    const char* name;
    bool whole; // a whole database, else a change set
};

void PrintTo(const CardFault& f, std::ostream* os) { *os << f.name; }

class CardDeletionFaults : public ArchiveFaults<CardFault> {};

// The department's newer card of an organisation replaces another
// department's older one, but the common database will not let the older
// go: the archive waits in "Bugs" with the reason, its card and its other
// rows unmerged, until the common database lets it, and then merges whole.
TEST_P(CardDeletionFaults, RefuseTheArchiveWithTheReasonUntilTheOlderCardMayGo)
{
    const QVariantMap inn{{QStringLiteral("i"), QStringLiteral("7700000077")}};
    exec(common, QStringLiteral("update or insert into DISP_RAION (COD, FULL_NAME) values (123002, 'ОНД') matching (COD)"));
    exec(common, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INN) "
                                "values (123002, 1, '1230020001', 'Склад', :i)"),
         inn);
    exec(common, QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, DATE_INPUT_ABOUT_SOST) values "
                                "(123002, 5, :i, 'карточка второго отдела', '2020-06-01')"),
         inn);
    const QDateTime at(QDate::currentDate().addDays(-1), QTime(10, 0));
    exec(dept, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INN) "
                              "values (123001, 990001, '1230019901', 'Магазин', :i)"),
         inn);
    exec(dept, QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, DATE_INPUT_ABOUT_SOST) values "
                              "(123001, 990031, :i, 'карточка первого отдела', :d)"),
         {{QStringLiteral("i"), inn.first()}, {QStringLiteral("d"), at.date()}});
    exec(dept, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 990010, 'акт')"));
    exec(common, QStringLiteral("create exception E_REFUSED 'удаление запрещено'"));
    exec(common, QStringLiteral("create trigger T_REFUSE for OB_ORGANIZ before delete as begin "
                                "if (old.INN = '7700000077') then exception E_REFUSED; end"));
    const QString before = digest(common);
    const int journaled = count(QStringLiteral("select count(*) from MERGE_JOURNAL"));
    const QString name = QFileInfo(exportAt(at)).fileName();
    auto run = runMerge();
    const std::string log = run->finalLog().toStdString();

    const QString reason = QStringLiteral("удаление более старых карточек таблицы OB_ORGANIZ с ИНН 7700000077, "
                                          "заменяемых записью с ключом COD=990031, ID_RAION=123001, "
                                          "не выполнено общей базой: удаление запрещено");
    ASSERT_EQ(run->summaries().size(), 1) << log;
    EXPECT_TRUE(run->summaries().first().contains(QStringLiteral(" Данные не добавлены(") + reason)) << log;
    EXPECT_TRUE(run->finalLog().contains(QStringLiteral("Архив отклонён: ") + reason)) << log;
    const QString bugs = today() + QStringLiteral("/Bugs");
    EXPECT_EQ(filesIn(bugs), QStringList{name});
    EXPECT_TRUE(filesIn().isEmpty());
    EXPECT_EQ(filesIn(today()).filter(name), QStringList{});
    EXPECT_EQ(digest(common), before) << log;
    EXPECT_EQ(count(QStringLiteral("select count(*) from MERGE_JOURNAL")), journaled);
    const QString cards = QStringLiteral("select count(*) from OB_ORGANIZ where INN = :i and ID_RAION = :d");
    EXPECT_EQ(count(cards, {{QStringLiteral("i"), inn.first()}, {QStringLiteral("d"), 123002}}), 1);
    EXPECT_EQ(count(cards, {{QStringLiteral("i"), inn.first()}, {QStringLiteral("d"), 123001}}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI = 990010")), 0);
    EXPECT_GE(run->tally().run.errors, 1);
    EXPECT_TRUE(privateFolders().isEmpty());

    // The common database lets the older card go: the same archive, put back, merges whole.
    exec(common, QStringLiteral("drop trigger T_REFUSE"));
    ASSERT_TRUE(QFile::rename(QDir(archives).filePath(bugs + QLatin1Char('/') + name), QDir(archives).filePath(name)));
    auto again = runMerge();
    EXPECT_EQ(again->tally().run.errors, 0) << again->finalLog().toStdString();
    EXPECT_TRUE(filesIn(today()).contains(name)) << again->finalLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from MERGE_JOURNAL")), journaled + 1);
    EXPECT_EQ(count(cards, {{QStringLiteral("i"), inn.first()}, {QStringLiteral("d"), 123002}}), 0);
    EXPECT_EQ(count(cards, {{QStringLiteral("i"), inn.first()}, {QStringLiteral("d"), 123001}}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI = 990010")), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardDeletionFaults,
                         ::testing::Values(CardFault{"change_set", false}, CardFault{"whole_database", true}),
                         [](const ::testing::TestParamInfo<CardFault>& i) { return std::string(i.param.name); });

} // namespace
