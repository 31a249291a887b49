// The report window "Отчеты ОНД": the choice of each report (period, option
// panels, help button and hint), the control week of tag 12, the locked
// start of tag 3, the KBK list of tag 9, the dispatcher and the help button,
// the department panel of regional databases, the journal mode with its
// object-kind and inspector filters, and the shared period menu.
#include "platform/office/excel.h"
#include "reports/catalogue.h"
#include "reports/reportwindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/periodmenu.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/inspekpicker.h"
#include "shell/spravform.h"
#include "tests/reports/reportfixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace reptest;
using namespace reports;

namespace {

// Adds one lazily built report window to the report environment. Tests set up globals and rows
// first, then call window(); resetting win_ makes the next call build a new window over the
// current state.
class ReportWindowTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The kind of a department's own database. It is a global that regionalTree changes, so it
        // is set anew for each test.
        Global.tip_bd = 1;
    }
    void TearDown() override
    {
        // The window goes while the data module and the clock are still there; the base TearDown
        // destroys both.
        win_.reset();
        pickers::setKindPicker({});
        for (const char* c : {"THelp_form", "TForm1_APD"})
            unregisterWindowOpener(QString::fromLatin1(c));
        // Builders, openers and the kind picker are registered program-wide, and the tests'
        // lambdas capture locals by reference. Left in place, they would be called after those
        // locals are gone.
        for (int tag : {13, 15, 16})
            registerReportBuilder(tag, {});
        ReportsTest::TearDown();
    }
    TForm1_APD& window()
    {
        // show() matters as much as the construction: isVisible() is false for every child of a
        // window that is not shown.
        if (!win_) {
            win_ = std::make_unique<TForm1_APD>();
            win_->show();
        }
        return *win_;
    }
    void choose(int tag)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Checking a button
        // that is already checked emits no signal, so a test that wants a choice to act again must
        // go through another tag.
        QRadioButton* b = window().radio(tag);
        ASSERT_NE(b, nullptr) << tag;
        b->setChecked(true);
    }
    void setPeriod(const QDate& from, const QDate& to)
    {
        window().DateTimePicker1->setDate(from);
        window().DateTimePicker2->setDate(to);
    }
    // The demonstration department as a regional database over two more departments.
    void regionalTree()
    {
        // The demonstration department becomes the parent of two new ones through COD_PREDOK. The
        // rows and the database kind are in place before Create_tree runs. The lists then hold
        // four rows: all, the own department, the western and the eastern one.
        exec(QStringLiteral("update DISP_RAION set TIP_BD=3 where COD=123001"));
        for (auto [cod, name] : {std::pair{123081, "ОНД Западного района"}, {123082, "ОНД Восточного района"}})
            insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                                  {QStringLiteral("FULL_NAME"), QString::fromUtf8(name)},
                                                  {QStringLiteral("COD_PREDOK"), kDemo},
                                                  {QStringLiteral("TIP_BD"), 1}});
        Global.tip_bd = 3;
        Create_tree();
    }
    std::unique_ptr<TForm1_APD> win_;
};

// The default period for the fixture's day, 16.05.2014: from 1 January to the end of the current
// month, not to the day itself.
const QDate kYearStart(2014, 1, 1);
const QDate kMonthEnd(2014, 5, 31);
// The period the choices start from, so that a choice that keeps it shows.
const QDate kOwnFrom(2014, 2, 10);
const QDate kOwnTo(2014, 2, 20);

} // namespace

TEST_F(ReportWindowTest, OpensWithNoReportChosenAndTheYearToDate)
{
    TForm1_APD& w = window();
    EXPECT_EQ(w.objectName(), QStringLiteral("Form1_APD"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Отчеты ОНД"));
    EXPECT_EQ(w.reportButtons->checkedButton(), nullptr);
    EXPECT_EQ(w.DateTimePicker1->date(), kYearStart);
    EXPECT_EQ(w.DateTimePicker2->date(), kMonthEnd);
    EXPECT_TRUE(w.DateTimePicker1->isEnabled());
    EXPECT_TRUE(w.GroupBox6->isVisible());
    // The casts give the list one element type; the members are pointers to different widget
    // classes.
    for (QWidget* hidden : {static_cast<QWidget*>(w.Panel8), static_cast<QWidget*>(w.Panel6),
                            static_cast<QWidget*>(w.Panel5), static_cast<QWidget*>(w.Panel2),
                            static_cast<QWidget*>(w.SpeedButton4), static_cast<QWidget*>(w.GroupBox1),
                            static_cast<QWidget*>(w.Panel15)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(w.GroupBox6->toolTip(), QStringLiteral("Используйте дополнительный выбор даты по правой кнопке мыши"));
    // Eighteen reports in the list, the journal's button hidden.
    int listed = 0;
    // isVisibleTo asks whether the button would show with the window, and each true adds 1: 18
    // buttons less the hidden one of tag 13 make 17.
    for (const auto& [tag, b] : w.radios)
        listed += b->isVisibleTo(&w);
    EXPECT_EQ(listed, 17);
    EXPECT_EQ(w.radios.size(), 18u);
    EXPECT_FALSE(w.radio(13)->isVisibleTo(&w));
    EXPECT_EQ(w.radio(16)->text(), QStringLiteral("Форма 1-ГПН"));
    EXPECT_EQ(w.radio(16)->objectName(), QStringLiteral("RadioButton16"));
    // Object names do not always follow the tag: 24 belongs to RadioButton1. That is why the tests
    // look buttons up by tag through radio().
    EXPECT_EQ(w.radio(24)->objectName(), QStringLiteral("RadioButton1"));
    EXPECT_EQ(w.radio(14)->text(), QStringLiteral("Сведения о надзорной деятельности по ПБ, ГО и ЗНТЧС "));
}

TEST_F(ReportWindowTest, EachChoiceSetsPeriodPanelsAndHelp)
{
    // Tag 9 shows its list and help button only when codes exist; with an empty table it brings up
    // a message instead, and its row below would fail.
    insert(QStringLiteral("AGS_ST_KBK"), {{QStringLiteral("ID_RAION"), 0}, {QStringLiteral("COD"), 46},
                                          {QStringLiteral("KBK"), QStringLiteral("17711607000010000140")}});
    insert(QStringLiteral("AGS_ST_KBK"), {{QStringLiteral("ID_RAION"), 0}, {QStringLiteral("COD"), 47},
                                          {QStringLiteral("KBK"), QStringLiteral("17711601191010005140")}});
    // One row is the state expected after a choice. The flags after fromEnabled stand for
    // GroupBox6, Panel6, Panel5, Panel2, Panel8 and SpeedButton4, in that order.
    struct Case {
        int tag;
        QDate from, to;
        bool fromEnabled;
        bool period, supervision, kinds, inspector, kbk, help;
    };
    const QDate week0(2014, 5, 8), week1(2014, 5, 14); // Friday the 16th: the week up to Wednesday the 14th
    // The periods fall into three groups: kept as the user set it, year start to month end, and
    // the control week of tag 12. Only tag 3 locks the start, only 13 shows the supervision, kinds
    // and inspector panels, only 9 shows the code list, and 13 and 22 hide the period.
    const Case cases[] = {
        {3, kYearStart, kMonthEnd, false, true, false, false, false, false, false},
        {8, kOwnFrom, kOwnTo, true, true, false, false, false, false, false},
        {9, kOwnFrom, kOwnTo, true, true, false, false, false, true, true},
        {10, kOwnFrom, kOwnTo, true, true, false, false, false, false, true},
        {11, kOwnFrom, kOwnTo, true, true, false, false, false, false, false},
        {12, week0, week1, true, true, false, false, false, false, false},
        {13, kOwnFrom, kOwnTo, true, false, true, true, true, false, false},
        {14, kYearStart, kMonthEnd, true, true, false, false, false, false, true},
        {15, kYearStart, kMonthEnd, true, true, false, false, false, false, true},
        {16, kYearStart, kMonthEnd, true, true, false, false, false, false, true},
        {17, kYearStart, kMonthEnd, true, true, false, false, false, false, false},
        {18, kOwnFrom, kOwnTo, true, true, false, false, false, false, true},
        {19, kOwnFrom, kOwnTo, true, true, false, false, false, false, true},
        {20, kOwnFrom, kOwnTo, true, true, false, false, false, false, true},
        {21, kYearStart, kMonthEnd, true, true, false, false, false, false, false},
        {22, kOwnFrom, kOwnTo, true, false, false, false, false, false, true},
        {23, kYearStart, kMonthEnd, true, true, false, false, false, false, false},
        {24, kYearStart, kMonthEnd, true, true, false, false, false, false, false},
    };
    TForm1_APD& w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // From another report, with a period of the user's own.
        choose(c.tag == 8 ? 11 : 8);
        // Set after the switch to 8 or 11, which both keep the period and leave the start enabled,
        // and before the choice under test. A date still at 10.02 or 20.02 afterwards shows that
        // the choice left it alone. Going through another report also gives tag 8 a real change of
        // button.
        setPeriod(kOwnFrom, kOwnTo);
        choose(c.tag);
        EXPECT_EQ(w.DateTimePicker1->date(), c.from);
        EXPECT_EQ(w.DateTimePicker2->date(), c.to);
        EXPECT_EQ(w.DateTimePicker1->isEnabled(), c.fromEnabled);
        EXPECT_EQ(w.GroupBox6->isVisible(), c.period);
        EXPECT_EQ(w.Panel6->isVisible(), c.supervision);
        EXPECT_EQ(w.Panel5->isVisible(), c.kinds);
        EXPECT_EQ(w.Panel2->isVisible(), c.inspector);
        EXPECT_EQ(w.Panel8->isVisible(), c.kbk);
        EXPECT_EQ(w.SpeedButton4->isVisible(), c.help);
        // Compared with the catalogue's own entry, so this proves that the right hint is shown,
        // not what it says; HintsAsTheReportsCarryThem pins the wording.
        EXPECT_EQ(w.Memo1->toPlainText(), reportByTag(c.tag)->hint);
        // What a builder would be given.
        const ReportRequest r = w.logic().request();
        EXPECT_EQ(r.tag, c.tag);
        EXPECT_EQ(r.from, c.from);
        EXPECT_EQ(r.to, c.to);
    }
    // The two codes are still in the list although many reports were chosen after tag 9: leaving
    // it hides the panel without emptying the box.
    EXPECT_EQ(w.ComboBox1->count(), 2);
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join('\n').toStdString();
}

TEST_F(ReportWindowTest, HintsAsTheReportsCarryThem)
{
    TForm1_APD& w = window();
    // Leading and trailing spaces and the line breaks are part of the expected text. Tag 23 has an
    // empty hint, which must also replace the hint of the report chosen before it.
    const std::pair<int, const char*> cases[] = {
        {8, "  Сведения по административной практике\n"
            "  Файл используемый программой: Form1_APD_FAM.xls, документ MS Excel  "},
        {11, "  Информация о проверках\n  Файл используемый программой: procuror1.xls, документ MS Excel"},
        {12, "     Файл используемый программой: Sved_work_insp2.xls, документ MS Excel"},
        {14, " Приказом ЗЕМК России от 22.03.2011 №133 "},
        {17, " Полугодовая. Приказ Росстата: Об утверждении формы от 21.12.2011 № 503"},
        {24, "   Отчет по статистике пожаров"},
        {23, ""},
    };
    for (const auto& [tag, hint] : cases) {
        choose(tag);
        EXPECT_EQ(w.Memo1->toPlainText(), QString::fromUtf8(hint)) << tag;
        EXPECT_EQ(w.radio(tag)->toolTip(), QString::fromUtf8(hint)) << tag;
    }
}

// The week ends on the latest Wednesday that is not after today and starts six days earlier. For
// Monday 12.05 that Wednesday is 07.05, so the start is 01.05; on a Wednesday today itself is the
// end.
TEST_F(ReportWindowTest, ControlWeekRunsFromThursdayToWednesday)
{
    struct Case {
        QDate today, from, to;
    };
    const Case cases[] = {
        {QDate(2014, 5, 14), QDate(2014, 5, 8), QDate(2014, 5, 14)},  // Wednesday: the week up to today
        {QDate(2014, 5, 15), QDate(2014, 5, 8), QDate(2014, 5, 14)},  // Thursday: the Thursday a week ago to yesterday
        {QDate(2014, 5, 12), QDate(2014, 5, 1), QDate(2014, 5, 7)},   // Monday: eleven to five days ago
        {QDate(2014, 5, 17), QDate(2014, 5, 8), QDate(2014, 5, 14)},  // Saturday
        {QDate(2014, 5, 18), QDate(2014, 5, 8), QDate(2014, 5, 14)},  // Sunday
        {QDate(2014, 1, 2), QDate(2013, 12, 26), QDate(2014, 1, 1)},  // across the year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        EXPECT_EQ(controlWeek(c.today), std::make_pair(c.from, c.to));
        // Overrides the fixture's fixed clock until the end of this round. The old window is
        // dropped next, so that tag 12 is chosen afresh under the new date: in a window where it
        // is already checked, nothing would happen.
        appclock::FixedNow fixed(c.today);
        win_.reset();
        choose(12);
        EXPECT_EQ(window().DateTimePicker1->date(), c.from);
        EXPECT_EQ(window().DateTimePicker2->date(), c.to);
    }
}

TEST_F(ReportWindowTest, LockedStartOnlyWhileTagThreeIsChosen)
{
    TForm1_APD& w = window();
    setPeriod(kOwnFrom, kOwnTo);
    choose(3);
    EXPECT_FALSE(w.DateTimePicker1->isEnabled());
    EXPECT_EQ(w.DateTimePicker1->date(), kYearStart);
    EXPECT_EQ(w.DateTimePicker2->date(), kMonthEnd);
    // The end stays editable under tag 3. The date set here must survive the switch to tag 8,
    // which unlocks the start but brings back neither the earlier 10.02 nor any default.
    w.DateTimePicker2->setDate(QDate(2014, 3, 31));
    choose(8);
    EXPECT_TRUE(w.DateTimePicker1->isEnabled());
    EXPECT_EQ(w.DateTimePicker1->date(), kYearStart);
    EXPECT_EQ(w.DateTimePicker2->date(), QDate(2014, 3, 31));
    // The second round leaves for a different report, showing that the unlocking does not depend
    // on tag 8.
    choose(3);
    choose(11);
    EXPECT_TRUE(w.DateTimePicker1->isEnabled());
}

TEST_F(ReportWindowTest, KbkListOfTagNine)
{
    TForm1_APD& w = window();
    // No codes are entered yet, so the choice answers with one message and shows neither the list
    // nor the help button.
    choose(9);
    EXPECT_EQ(messages().texts(ui::MessageKind::Plain), QStringList{QStringLiteral("КБК для статей не введены")});
    EXPECT_FALSE(w.Panel8->isVisible());
    EXPECT_FALSE(w.SpeedButton4->isVisible());

    // Codes of several articles, one of them twice: distinct, as the database returns them.
    for (auto [raion, cod, kbk] : {std::tuple{0, 46, "18811607000010000140"}, {0, 47, "17711601191010005140"},
                                   {kDemo, 46, "18811607000010000140"}})
        insert(QStringLiteral("AGS_ST_KBK"), {{QStringLiteral("ID_RAION"), raion},
                                              {QStringLiteral("COD"), cod},
                                              {QStringLiteral("KBK"), QString::fromLatin1(kbk)}});
    // Tag 9 is still checked from the first attempt, so another report has to be chosen before it
    // can read the new rows.
    choose(8);
    choose(9);
    // With codes entered the list fills and no box comes again.
    EXPECT_EQ(messages().texts(ui::MessageKind::Plain).size(), 1);
    EXPECT_TRUE(w.Panel8->isVisible());
    EXPECT_TRUE(w.SpeedButton4->isVisible());
    // Three rows hold two different codes, one of them stored under two departments, so the list
    // has two items. Their order is not pinned: the checks below compare with itemText instead of
    // a literal.
    ASSERT_EQ(w.ComboBox1->count(), 2);
    EXPECT_NE(w.ComboBox1->itemText(0), w.ComboBox1->itemText(1));
    // Nothing is chosen at first: the builder is given no code and asks for one ("КБК не выбран").
    EXPECT_EQ(w.ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(w.ComboBox1->currentText().isEmpty());
    EXPECT_TRUE(w.logic().request().kbk.isEmpty());
    w.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(w.logic().request().kbk, w.ComboBox1->itemText(1));
    // Another report and back: the list is filled again with nothing chosen.
    choose(8);
    choose(9);
    EXPECT_EQ(w.ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(w.logic().request().kbk.isEmpty());
    w.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(w.logic().request().kbk, w.ComboBox1->itemText(0));
}

TEST_F(ReportWindowTest, DispatcherRunsTheChosenReportsBuilder)
{
    TForm1_APD& w = window();
    // Nothing chosen.
    w.BitBtn6->click();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Не выбран отчет для формирования")});

    // A report without a builder yet says so with its caption.
    choose(15);
    w.BitBtn6->click();
    EXPECT_EQ(spravki().last(), QStringLiteral("Форма 3-ГПН: функция пока недоступна"));

    // A builder gets the options and the window's progress box.
    ReportRequest seen;
    ReportProgress* progress = nullptr;
    // Registered while the window is open with tag 15 already chosen, so the builder must be
    // looked up at the click. The progress box is checked inside the builder because it is visible
    // only between showProgress and hideProgress.
    registerReportBuilder(15, [&](const ReportRequest& r, ReportProgress& p) {
        seen = r;
        progress = &p;
        p.showProgress();
        p.setGaugePosition(40);
        EXPECT_TRUE(w.GroupBox1->isVisible());
        EXPECT_EQ(w.Gauge1->value(), 40);
        p.hideProgress();
    });
    // Changed after the report was chosen: the request must carry the pickers' dates at the click,
    // not the defaults set by the choice.
    w.DateTimePicker2->setDate(QDate(2014, 3, 31));
    w.BitBtn6->click();
    EXPECT_EQ(seen.tag, 15);
    EXPECT_EQ(seen.from, kYearStart);
    EXPECT_EQ(seen.to, QDate(2014, 3, 31));
    // The window itself is the progress object. The cast gives the address of its ReportProgress
    // base, which may differ from that of the window.
    EXPECT_EQ(progress, static_cast<ReportProgress*>(&w));
    EXPECT_FALSE(w.GroupBox1->isVisible());

    // What a builder raises reaches the error box; the window stays usable.
    registerReportBuilder(15, [](const ReportRequest&, ReportProgress&) { throw db::Error(QStringLiteral("Ошибка БД")); });
    // The exception has to be caught inside the click handler, since it must not pass through Qt's
    // event code. The message goes to the error box, and the button still being enabled means
    // another build can be started.
    w.BitBtn6->click();
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Ошибка БД")});
    EXPECT_TRUE(w.BitBtn6->isEnabled());
}

TEST_F(ReportWindowTest, HelpButtonOpensTheTopicOfTheChosenReport)
{
    TForm1_APD& w = window();
    // Called directly because the help button is hidden while no report is chosen.
    w.SpeedButton4Click();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Не выбран отчет для справки")});

    // Until the help window is there, the dispatch says so.
    choose(16);
    ASSERT_TRUE(w.SpeedButton4->isVisible());
    w.SpeedButton4->click();
    EXPECT_EQ(spravki().last(), QStringLiteral("Информационное окно: функция пока недоступна"));

    int topic = -1;
    // The topic number travels in formTag of the open context. TearDown removes this opener, which
    // writes to a local of the test.
    registerWindowOpener(QStringLiteral("THelp_form"), [&](const OpenContext& ctx) { topic = ctx.formTag; });
    // One code is enough for tag 9 to show its help button, which the loop below asserts before
    // clicking.
    insert(QStringLiteral("AGS_ST_KBK"), {{QStringLiteral("ID_RAION"), 0}, {QStringLiteral("COD"), 46},
                                          {QStringLiteral("KBK"), QStringLiteral("1")}});
    // Pairs of report tag and help topic. The topics follow no order of the tags, so a new report
    // needs its own pair.
    const std::pair<int, int> topics[] = {{9, 4}, {10, 5}, {14, 7}, {15, 3}, {16, 6},
                                          {18, 8}, {19, 9}, {20, 10}, {22, 2}};
    for (const auto& [tag, expected] : topics) {
        choose(tag);
        ASSERT_TRUE(w.SpeedButton4->isVisible()) << tag;
        // Put back to -1 each round, so that a click that opens nothing cannot pass on the topic
        // of the previous report.
        topic = -1;
        w.SpeedButton4->click();
        EXPECT_EQ(topic, expected) << tag;
    }
    // A report without a topic has no help button; its help is refused.
    choose(8);
    EXPECT_FALSE(w.SpeedButton4->isVisible());
    topic = -1;
    w.SpeedButton4Click();
    EXPECT_EQ(topic, -1);
    EXPECT_EQ(spravki().last(), QStringLiteral("Не выбран отчет для справки"));
}

TEST_F(ReportWindowTest, DepartmentPanelOnlyOnRegionalDatabases)
{
    // A department's own database: never, whatever is chosen.
    for (int tag : {16, 13, 22}) {
        choose(tag);
        EXPECT_FALSE(window().Panel15->isVisible()) << tag;
    }
    // The next window must be built with the regional kind and lists already in force.
    win_.reset();

    regionalTree();
    // One flag for each row of the tree: all, own, western, eastern. Only the eastern department
    // is ticked, which the box must show as item 3.
    Global.subordinate_raion.List_checkraion = {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                                                QStringLiteral("Y")};
    TForm1_APD& w = window();
    ASSERT_TRUE(w.Panel15->isVisible());
    CheckedComboBox& box = *w.JvCheckedComboBox1;
    ASSERT_EQ(box.itemCount(), 4);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Все районы"));
    EXPECT_EQ(box.itemText(2), QStringLiteral("ОНД Западного района"));
    // The box shows the choice in force.
    EXPECT_FALSE(box.checked(0));
    EXPECT_TRUE(box.checked(3));
    for (int tag : {16, 13, 22}) {
        choose(tag);
        EXPECT_TRUE(w.Panel15->isVisible()) << tag;
    }

    // A tick in the box writes the program-wide flags.
    box.setChecked(2, true);
    // Item 2 is added to item 3, which was ticked already, and DistrictIds turns the two flags
    // into the codes 123081 and 123082.
    EXPECT_EQ(Global.subordinate_raion.List_checkraion,
              (QStringList{QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")}));
    EXPECT_EQ(DistrictIds(), (QList<int>{123081, 123082}));
    box.setChecked(0, true);
    // Ticking "all" clears the single departments, so the flags go from N N Y Y to Y N N N.
    EXPECT_EQ(Global.subordinate_raion.List_checkraion,
              (QStringList{QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")}));

    // The tree dialog: its choice comes back into the box and the flags.
    messages().dialogs.push_back([](QDialog* d) {
        auto* tree = qobject_cast<TFormCheckTreeView*>(d);
        EXPECT_NE(tree, nullptr);
        tree->checks().setTicked(1, true);
        tree->apply();
        return int(QDialog::Accepted);
    });
    // The handler queued above answers the dialog this click opens, so it has to be queued first.
    // Its tick on row 1, the own department, must in turn clear "all".
    w.BitBtn7->click();
    EXPECT_TRUE(box.checked(1));
    EXPECT_FALSE(box.checked(0));
    EXPECT_EQ(DistrictIds(), QList<int>{kDemo});

    // The flags outlive the window.
    w.reject();
    // w refers to the window destroyed here, so the last check goes through window(), which builds
    // a new one from the flags.
    win_.reset();
    EXPECT_EQ(DistrictIds(), QList<int>{kDemo});
    EXPECT_TRUE(window().JvCheckedComboBox1->checked(1));
}

TEST_F(ReportWindowTest, JournalModeShowsTheJournalsOptionsOnly)
{
    // Registers the opener that openWindow looks up by class name; TearDown takes it out again.
    registerReportWindows();
    int builds = 0;
    registerReportBuilder(13, [&](const ReportRequest& r, ReportProgress&) {
        ++builds;
        EXPECT_EQ(r.tag, 13);
        EXPECT_EQ(r.supervision, 1);
    });
    int normalWidth = 0;
    // The plain opening serves to measure the usual width, which the journal mode must stay below.
    messages().dialogs.push_back([&](QDialog* d) {
        normalWidth = d->width();
        return int(QDialog::Rejected);
    });
    OpenContext plain;
    plain.caption = QStringLiteral("Отчеты ОНД");
    openWindow(QStringLiteral("TForm1_APD"), plain);
    ASSERT_GT(normalWidth, 0);

    messages().dialogs.push_back([&](QDialog* d) {
        auto* w = qobject_cast<TForm1_APD*>(d);
        EXPECT_NE(w, nullptr);
        // EXPECT does not stop the handler, and ASSERT cannot be used in a lambda that returns a
        // value, so a wrong dialog type is turned away here before the pointer is used.
        if (!w)
            return int(QDialog::Rejected);
        // Shown by hand, since the visibility checks below would otherwise all read false.
        w->show();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Журнал учета объектов защиты, органов власти и КНД"));
        EXPECT_FALSE(w->GroupBox3->isVisible());
        EXPECT_LT(w->width(), normalWidth);
        EXPECT_TRUE(w->radio(13)->isChecked());
        EXPECT_FALSE(w->GroupBox6->isVisible());
        EXPECT_TRUE(w->Panel6->isVisible());
        EXPECT_TRUE(w->Panel5->isVisible());
        EXPECT_TRUE(w->Panel2->isVisible());
        EXPECT_EQ(w->ComboBox_vid_obj->count(), 3);
        EXPECT_EQ(w->ComboBox_vid_obj->currentText(), QStringLiteral("Обрабатывать объекты ГПН"));
        // Index 1 of the box must arrive as supervision 1 in the request; the builder registered
        // above checks it on the click.
        w->ComboBox_vid_obj->setCurrentIndex(1);
        w->BitBtn6->click();
        return int(QDialog::Rejected);
    });
    // The objectJournal option selects the journal mode; the caption passed here is the one the
    // window must carry.
    openWindow(QStringLiteral("TForm1_APD"), OpenContext{QString(), QStringLiteral("Журнал учета объектов защиты, органов власти и КНД"), 0,
                                                         QStringLiteral("BitBtn17"), {{QStringLiteral("objectJournal"), true}}});
    // Exactly one build proves that the second handler ran to its end and that the plain opening
    // built nothing.
    EXPECT_EQ(builds, 1);
}

TEST_F(ReportWindowTest, ObjectKindFilterIsReportedAndNotLeftBehind)
{
    TForm1_APD& w = window();
    choose(13);
    // Without the picker installed the box stays as it is.
    w.Button33->click();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Виды объекта: функция пока недоступна")});
    EXPECT_FALSE(w.CheckBox2->isChecked());

    const ObjectKinds chosen{101, 172};
    QWidget* pickerParent = nullptr;
    std::optional<ObjectKinds> pickerChoice = chosen; // what "Применить" leaves; nothing: "Отказ"
    // Stands in for the kind dialog: true means applied, with the filter written first, and false
    // means refused, with the filter untouched.
    pickers::setKindPicker([&](QWidget* parent) {
        pickerParent = parent;
        if (!pickerChoice)
            return false;
        ObjectKindFilter = *pickerChoice;
        return true;
    });
    w.Button33->click();
    EXPECT_EQ(pickerParent, &w);
    EXPECT_TRUE(w.CheckBox2->isChecked());
    EXPECT_EQ(ObjectKindFilter, chosen);

    // A click on the box itself opens the picker; "Отказ" leaves the filter and the tick.
    pickerChoice.reset();
    pickerParent = nullptr;
    // click() flips the box before its handler runs, so a refusal must set the tick back. The tick
    // follows the filter, not the mouse.
    w.CheckBox2->click();
    EXPECT_EQ(pickerParent, &w);
    EXPECT_TRUE(w.CheckBox2->isChecked());

    // "Применить" with no kind ticked.
    pickerChoice = ObjectKinds();
    // Applying an empty set means no filter, so the box loses its tick even though the picker
    // returned true.
    w.CheckBox2->click();
    EXPECT_FALSE(w.CheckBox2->isChecked());

    pickerChoice = chosen;
    w.Button33->click();
    // Clears the filter and the tick together, without opening the picker.
    w.SpeedButton2->click();
    EXPECT_FALSE(w.CheckBox2->isChecked());
    EXPECT_TRUE(ObjectKindFilter.isEmpty());

    // Closing the window leaves no filter for the next one.
    w.Button33->click();
    EXPECT_EQ(ObjectKindFilter, chosen);
    // The filter is program-wide, so closing the window has to empty it; otherwise the next window
    // would start with kinds nobody chose there.
    w.BitBtn2->click();
    EXPECT_TRUE(ObjectKindFilter.isEmpty());
}

TEST_F(ReportWindowTest, InspectorFilterOfTheJournal)
{
    TForm1_APD& w = window();
    choose(13);
    messages().dialogs.push_back([](QDialog* d) {
        auto* f = qobject_cast<Tsprav_Form*>(d);
        EXPECT_NE(f, nullptr);
        // Moves the open query to the inspector's row, so that choose() takes that row.
        EXPECT_TRUE(DataModule1->IBQ_main().locate(QStringLiteral("TMP"), QStringLiteral("Шевченко О.И.")));
        f->choose();
        return int(QDialog::Accepted);
    });
    w.BitBtn_inspek->click();
    EXPECT_EQ(w.StaticText1->text(), QStringLiteral("Шевченко О.И."));
    EXPECT_EQ(w.logic().request().inspector, QStringLiteral("Шевченко О.И."));
    // The query is shared through the data module, so it must be closed again after a choice and
    // after a refusal alike.
    EXPECT_FALSE(DataModule1->IBQ_main().isOpen());

    // "Отказ" keeps the previous choice.
    messages().dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
    w.BitBtn_inspek->click();
    EXPECT_EQ(w.StaticText1->text(), QStringLiteral("Шевченко О.И."));
    EXPECT_FALSE(DataModule1->IBQ_main().isOpen());

    w.BitBtn_inspekall->click();
    EXPECT_TRUE(w.StaticText1->text().isEmpty());
    EXPECT_TRUE(w.logic().request().inspector.isEmpty());
}

TEST_F(ReportWindowTest, PeriodMenuSetsThePickersOfThisWindow)
{
    // Replaces the fixture's day in May before the window is built, so the expected dates below
    // belong to February 2014.
    appclock::FixedNow february(QDate(2014, 2, 12));
    TForm1_APD& w = window();
    choose(16);
    // The menu form is obtained by reference and not owned by the test. It acts on the window set
    // as its target.
    Tneed_component_Form& menu = need_component_Form();
    menu.setTarget(&w);
    menu.N11->trigger(); // "1 квартал"
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2014, 1, 1));
    EXPECT_EQ(w.DateTimePicker2->date(), QDate(2014, 3, 31));
    EXPECT_EQ(w.logic().request().to, QDate(2014, 3, 31));
    // The months count from 0, so index 10 is November, and its end is the 30th.
    menu.months[10]->trigger(); // "ноябрь"
    EXPECT_EQ(w.logic().request().from, QDate(2014, 11, 1));
    EXPECT_EQ(w.logic().request().to, QDate(2014, 11, 30));
    // Only the start moves, to 1 January; the end stays at 30.11 from the month chosen before.
    menu.N_SY->trigger(); // the start only
    EXPECT_EQ(w.logic().request().from, QDate(2014, 1, 1));
    EXPECT_EQ(w.logic().request().to, QDate(2014, 11, 30));
    // Detached before TearDown destroys the window, so that the menu does not keep a pointer to
    // it.
    menu.setTarget(nullptr);
}
