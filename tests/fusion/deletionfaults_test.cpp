// A deletion the common database fails to carry out, a deletion order's,
// the organisation rule's of the older cards a newer card replaces, or the
// synchronisation's of a row the department no longer has, refuses its
// archive: to "Bugs" with the reason, nothing of it merged, nothing
// journaled, so that the department's deletions and cards are not lost.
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
    // The run refused its one archive, name, with the reason in its summary
    // and log, moved it to "Bugs" and left the common database as before
    // with its journal of journaled archives.
    void expectRefused(const fusion::MergeRun& run, const QString& name, const QString& reason, const QString& before,
                       int journaled)
    {
        const std::string log = run.finalLog().toStdString();
        ASSERT_EQ(run.summaries().size(), 1) << log;
        EXPECT_TRUE(run.summaries().first().contains(QStringLiteral(" Данные не добавлены(") + reason +
                                                     QStringLiteral(").")))
            << log;
        EXPECT_TRUE(run.finalLog().contains(QStringLiteral("Архив отклонён: ") + reason)) << log;
        EXPECT_EQ(filesIn(bugs()), QStringList{name});
        EXPECT_TRUE(filesIn().isEmpty());
        EXPECT_EQ(filesIn(today()).filter(name), QStringList{});
        EXPECT_EQ(digest(common), before) << log;
        EXPECT_EQ(count(QStringLiteral("select count(*) from MERGE_JOURNAL")), journaled);
        EXPECT_GE(run.tally().run.errors, 1);
        EXPECT_TRUE(privateFolders().isEmpty());
    }
    QString bugs() const { return today() + QStringLiteral("/Bugs"); }
    // Puts the archive refused to "Bugs" back into the archive folder.
    void putBack(const QString& name)
    {
        ASSERT_TRUE(QFile::rename(QDir(archives).filePath(bugs() + QLatin1Char('/') + name), QDir(archives).filePath(name)));
    }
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

    expectRefused(*run, name,
                  QStringLiteral("распоряжение об удалении строки таблицы OB_ACT с ключом ID_RAION=123001, "
                                 "UNI=990001 не выполнено общей базой: удаление запрещено"),
                  before, journaled);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI between 990001 and 990003")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI = 990010")), 0);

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

    expectRefused(*run, name,
                  QStringLiteral("удаление более старых карточек таблицы OB_ORGANIZ с ИНН 7700000077, "
                                 "заменяемых записью с ключом COD=990031, ID_RAION=123001, "
                                 "не выполнено общей базой: удаление запрещено"),
                  before, journaled);
    const QString cards = QStringLiteral("select count(*) from OB_ORGANIZ where INN = :i and ID_RAION = :d");
    EXPECT_EQ(count(cards, {{QStringLiteral("i"), inn.first()}, {QStringLiteral("d"), 123002}}), 1);
    EXPECT_EQ(count(cards, {{QStringLiteral("i"), inn.first()}, {QStringLiteral("d"), 123001}}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI = 990010")), 0);

    // The common database lets the older card go: the same archive, put back, merges whole.
    exec(common, QStringLiteral("drop trigger T_REFUSE"));
    putBack(name);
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

struct SyncFault {
    const char* name;
    int days;         // the run's days (0: every row walked, every table synchronised)
    bool synchronise; // "Режим синхронизации данных" (else FIO alone with days set)
    const char* kept; // a row of the department the common database alone holds
    const char* trigger;
    const char* row;   // that row, as the reason names it
    const char* where; // and as a condition
};

void PrintTo(const SyncFault& f, std::ostream* os) { *os << f.name; }

class SyncDeletionFaults : public ArchiveFaults<SyncFault> {};

// The department's whole database lacks a row the common database holds, and
// the common database will not let it go: the archive waits in "Bugs" with
// the reason, its new inspector unmerged, until the common database lets the
// row go, and then the same archive merges whole.
TEST_P(SyncDeletionFaults, RefuseTheArchiveWithTheReasonUntilTheRowMayGo)
{
    const SyncFault& c = GetParam();
    // Days enough that a run of seven days reads the recent rows alone.
    for (int day = 2; day <= 20; ++day)
        exec(dept, QStringLiteral("insert into STATISTICS_DATE (UNI, CUR_DATE) values (:u, :d)"),
             {{QStringLiteral("u"), day}, {QStringLiteral("d"), QDate::currentDate().addDays(day - 20)}});
    // Two days back: its name (by day and month) is never the one of the
    // archive below, made an hour ago, whatever the time of day.
    exportWhole(QDateTime(QDate::currentDate().addDays(-2), QTime(10, 0)));
    auto first = runMerge();
    ASSERT_EQ(first->tally().run.errors, 0) << first->finalLog().toStdString();
    exec(common, QString::fromUtf8(c.kept));
    exec(dept, QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM) values (123001, 'new1', 'Новый')"));
    exec(common, QStringLiteral("create exception E_REFUSED 'удаление запрещено'"));
    exec(common, QString::fromUtf8(c.trigger));
    const QString before = digest(common);
    const int journaled = count(QStringLiteral("select count(*) from MERGE_JOURNAL"));
    const QString name = QFileInfo(exportWhole(QDateTime::currentDateTime().addSecs(-3600))).fileName();
    auto run = runMerge(c.days, c.synchronise);

    expectRefused(*run, name,
                  QStringLiteral("удаление строки таблицы ") + QString::fromUtf8(c.row) +
                      QStringLiteral(", которой нет в присланной базе, не выполнено общей базой: удаление запрещено"),
                  before, journaled);
    const QString kept = QStringLiteral("select count(*) from ") + QString::fromUtf8(c.where);
    const QString added = QStringLiteral("select count(*) from FIO where F_PASSWORD = 'new1'");
    EXPECT_EQ(count(kept), 1);
    EXPECT_EQ(count(added), 0);

    // The common database lets the row go: the same archive, put back, merges whole.
    exec(common, QStringLiteral("drop trigger T_REFUSE"));
    putBack(name);
    auto again = runMerge(c.days, c.synchronise);
    EXPECT_EQ(again->tally().run.errors, 0) << again->finalLog().toStdString();
    EXPECT_TRUE(filesIn(today()).contains(name)) << again->finalLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from MERGE_JOURNAL")), journaled + 1);
    EXPECT_EQ(count(kept), 0);
    EXPECT_EQ(count(added), 1);
}

// The row missing from a walk of every row, from the side-by-side comparison
// of whole-number keys, and from the comparison of the inspectors' text keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncDeletionFaults,
    ::testing::Values(
        SyncFault{"walked_table", 0, false, "insert into OB_ACT (ID_RAION, UNI) values (123001, 990020)",
                  "create trigger T_REFUSE for OB_ACT before delete as begin "
                  "if (old.UNI = 990020) then exception E_REFUSED; end",
                  "OB_ACT с ключом ID_RAION=123001, UNI=990020", "OB_ACT where UNI = 990020"},
        SyncFault{"compared_table", 7, true, "insert into OB_ACT (ID_RAION, UNI) values (123001, 990020)",
                  "create trigger T_REFUSE for OB_ACT before delete as begin "
                  "if (old.UNI = 990020) then exception E_REFUSED; end",
                  "OB_ACT с ключом ID_RAION=123001, UNI=990020", "OB_ACT where UNI = 990020"},
        SyncFault{"inspectors", 7, false,
                  "insert into FIO (ID_RAION, F_PASSWORD, FAM) values (123001, 'gone', 'Ушедший')",
                  "create trigger T_REFUSE for FIO before delete as begin "
                  "if (old.F_PASSWORD = 'gone') then exception E_REFUSED; end",
                  "FIO с ключом ID_RAION=123001, F_PASSWORD=gone", "FIO where F_PASSWORD = 'gone'"}),
    [](const ::testing::TestParamInfo<SyncFault>& i) { return std::string(i.param.name); });

} // namespace
