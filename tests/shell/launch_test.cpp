/*
 * Checks finishWindowLaunch(), which decides from an OpenContext and a dataset whether a window is
 * shown, a message is given or a new record is started. Each parameterised case sets two global
 * values, queues answers to the question, opens a list with or without rows and compares the
 * outcome with the messages AppEnv recorded. A shown window counts as a message of kind Exec that
 * carries its object name. The last test makes the call without a dataset.
 */
#include "shell/launch.h"

#include "platform/db/dataset.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/appenv.h"

#include <QDialog>
#include <gtest/gtest.h>

using testing_support::AppEnv;

namespace {

const QString kText = QStringLiteral("Информация о пожарах\rна данном объекте ОТСУТСТВУЕТ");

// The fields up to refusesNewRecord are the input, the rest the expected outcome. Cases are filled
// by position, so a field added or moved in the middle shifts the values after it.
struct Case {
    const char* name;
    bool rows;                 // the window's dataset has rows
    bool lastRow;              // "lastRow"
    const char* empty;         // "empty"; nullptr: not set
    std::deque<bool> answers;  // to the question
    quint8 flagsKartaZemk = 0;
    quint8 tipBd = 1;
    bool refusesNewRecord = false;
    // What comes of it.
    bool shown = false;
    bool appended = false;
    ui::MessageKind said = ui::MessageKind::Exec; // Exec: nothing said but the window
    QString text = {};
    QString caption = {}; // the box's caption, when the case says one
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Launch : public testing::TestWithParam<Case> {
protected:
    void SetUp() override { dm_ = &env_.startDataModule(); }
    void TearDown() override
    {
        // Global outlives the test, so a case that set 1 or 99 must not leak into the next one.
        // The values put back equal the defaults in Case.
        Global.Flags_karta_zemk = 0;
        Global.tip_bd = 1;
    }
    // A list of a few rows, or none.
    std::unique_ptr<db::Dataset> list(bool rows)
    {
        // Uses the data module's database and transaction, so SetUp must have run. The rows come
        // from a Firebird system table, and 1=0 empties the result without changing its columns.
        auto d = std::make_unique<db::Dataset>(dm_->IBDatabase_main, dm_->IBTransaction1, QStringLiteral("LIST"));
        d->setSelectSql(QStringLiteral("select RDB$RELATION_ID as N from RDB$RELATIONS where RDB$RELATION_ID < 5") +
                        (rows ? QString() : QStringLiteral(" and 1=0")) + QStringLiteral(" order by 1"));
        d->setReadOnly(true);
        d->open();
        d->fetchAll();
        d->first();
        return d;
    }
    AppEnv env_;
    TDataModule1* dm_ = nullptr;
};

TEST_P(Launch, FollowsTheContextsRule)
{
    const Case c = GetParam();
    Global.Flags_karta_zemk = c.flagsKartaZemk;
    Global.tip_bd = c.tipBd;
    env_.messages().answers = c.answers;
    std::unique_ptr<db::Dataset> ds = list(c.rows);
    int checks = 0;
    // Bound after list() has opened and positioned the dataset, so that only moves made from here
    // on are counted.
    ds->beforeScroll = [&checks](db::Dataset&) { ++checks; };

    OpenContext ctx;
    ctx.formClass = QStringLiteral("TPOG_Form");
    ctx.options.insert(launch_option::kLastRow, c.lastRow);
    // With a null pointer the key stays out of the options, which tests the default rule.
    if (c.empty)
        ctx.options.insert(launch_option::kEmpty, QString::fromLatin1(c.empty));
    ctx.options.insert(launch_option::kEmptyText, kText);
    QDialog window;
    window.setObjectName(QStringLiteral("TPOG_Form"));
    bool appended = false;
    const bool shown = finishWindowLaunch(ctx, &window, ds.get(), [&] { appended = true; },
                                          [&] { return c.refusesNewRecord; });

    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(env_.messages().texts(ui::MessageKind::Exec).contains(QStringLiteral("TPOG_Form")), c.shown);
    EXPECT_EQ(appended, c.appended);
    // Only the expected kind of box may hold the text, and the other kinds in the loop must be
    // empty. When said is Exec, all of them must be empty.
    const QStringList said = c.said == ui::MessageKind::Exec ? QStringList{} : QStringList{c.text};
    for (ui::MessageKind k : {ui::MessageKind::Spravka, ui::MessageKind::Warning, ui::MessageKind::Question,
                              ui::MessageKind::Plain, ui::MessageKind::Information, ui::MessageKind::Error})
        EXPECT_EQ(env_.messages().texts(k), k == c.said ? said : QStringList{}) << int(k);
    if (!c.caption.isEmpty()) {
        EXPECT_EQ(env_.messages().captioned(c.said), QStringList{c.caption + QStringLiteral(": ") + c.text});
    }
    if (c.rows) {
        // The last row when asked for, reached without the required-field
        // check, which is bound again afterwards.
        EXPECT_EQ(ds->recNo(), c.lastRow ? ds->recordCount() - 1 : 0);
        EXPECT_EQ(checks, 0);
        ASSERT_TRUE(ds->beforeScroll);
        // From the last row this is a real move and runs the check once; on the first row already,
        // it moves nothing and the count stays 0.
        ds->first();
        EXPECT_EQ(checks, c.lastRow ? 1 : 0);
    }
}

// Must stand after kText, because namespace-scope objects in one file are initialised in the order
// of their definitions.
const QString kAskText = kText + QStringLiteral("\rВвести НОВУЮ ЗАПИСЬ ?");
const QString kSharedText = kText + QStringLiteral("\rВвести новую запись?");

// In no_rights_for_a_new_record and portable_database_refuses a yes is queued, yet the Question
// list must stay empty: the refusal comes instead of the question. In refused_new_record the
// append callback runs, but the window stays closed because the last callback returns true.
INSTANTIATE_TEST_SUITE_P(
    Contexts, Launch,
    testing::Values(
        Case{"last_row", true, true, "refuse", {}, 0, 1, false, true},
        Case{"rows_stay_on_the_first", true, false, "ask", {}, 0, 1, false, true},
        Case{"empty_shown_by_default", false, true, nullptr, {}, 0, 1, false, true},
        Case{"empty_refused", false, true, "refuse", {}, 0, 1, false, false, false, ui::MessageKind::Spravka, kText},
        Case{"empty_refused_acts", false, true, "refuseActs", {}, 0, 1, false, false, false,
             ui::MessageKind::Information, kText, QStringLiteral("Внимание")},
        Case{"empty_closes_silently", false, true, "close", {}, 0, 1, false, false},
        Case{"empty_list_question_yes", false, true, "ask", {true}, 0, 1, false, true, true, ui::MessageKind::Question,
             kAskText, QStringLiteral("Справка")},
        Case{"empty_list_question_no", false, true, "ask", {false}, 0, 1, false, false, false,
             ui::MessageKind::Question, kAskText},
        Case{"no_rights_for_a_new_record", false, true, "ask", {true}, 1, 1, false, false, false,
             ui::MessageKind::Plain, kText + QStringLiteral(" У вас недостаточно прав для создания новой записи."),
             QStringLiteral("Отказано в доступе!")},
        Case{"portable_database_refuses", false, true, "ask", {true}, 0, 99, false, false, false,
             ui::MessageKind::Plain,
             kText + QStringLiteral(". В мобильной базе данных создание записи доступно только из "
                                    "соответствующей проверки."),
             QStringLiteral("Отказано в доступе!")},
        Case{"shared_question_yes", false, true, "askShared", {true}, 0, 1, false, true, true,
             ui::MessageKind::Question, kSharedText},
        Case{"new_record_at_once", false, true, "new", {}, 0, 1, false, true, true},
        Case{"refused_new_record", false, true, "ask", {true}, 0, 1, true, false, true, ui::MessageKind::Question,
             kAskText}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LaunchWithoutDataset, TheWindowIsShownOrRefusedByTheRule)
{
    AppEnv env;
    QDialog window;
    window.setObjectName(QStringLiteral("TFObiectInspektor"));
    EXPECT_TRUE(finishWindowLaunch(OpenContext{}, &window));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec), QStringList{QStringLiteral("TFObiectInspektor")});
    OpenContext refuse;
    // With no dataset the refuse rule still applies, and its text is given as Spravka.
    refuse.options.insert(launch_option::kEmpty, empty_rule::kRefuse);
    refuse.options.insert(launch_option::kEmptyText, kText);
    EXPECT_FALSE(finishWindowLaunch(refuse, &window));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka), QStringList{kText});
    // Messages pile up over both calls: the single Exec entry is from the first, so the refused
    // window added none.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec).size(), 1);
}

} // namespace
