// The shared period menu: its items, captions and tags, the period each
// item sets (with "today" fixed), and the windows it serves.
#include "shell/clock.h"
#include "shell/periodmenu.h"

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// A window as the menu sees it: a name and the two pickers.
struct PeriodWindow {
    // The starting dates lie in 2010, a year no test case uses, so a picker the menu left alone
    // can be told from one it set.
    explicit PeriodWindow(const QString& name)
    {
        dialog.setObjectName(name);
        box = new QGroupBox(&dialog);
        from = new QDateEdit(box);
        from->setObjectName(QStringLiteral("DateTimePicker1"));
        to = new QDateEdit(box);
        to->setObjectName(QStringLiteral("DateTimePicker2"));
        from->setDate(QDate(2010, 7, 7));
        to->setDate(QDate(2010, 8, 8));
    }
    // Owns the widgets below through Qt parenting: the box is its child and the pickers are
    // children of the box, so the raw pointers need no delete and are valid only as long as this
    // object.
    QDialog dialog;
    QGroupBox* box;
    QDateEdit* from;
    QDateEdit* to;
};

} // namespace

TEST(PeriodMenu, ItemsCaptionsAndTags)
{
    // Each call returns the same form, so a target set in one test is still there in the next
    // unless it is cleared.
    Tneed_component_Form& m = need_component_Form();
    ASSERT_EQ(&m, &need_component_Form());
    EXPECT_EQ(m.PopupMenu_period_analiza->objectName(), QStringLiteral("PopupMenu_period_analiza"));
    struct Item {
        QAction* action;
        const char* name;
        const char* caption;
        int tag;
    };
    // The tag tells the items apart: a quarter has its number times 100, a month its number from 1
    // to 12, and 50 and 99 stand for the current month and the start of the year. A new tag must
    // not collide with these.
    const Item items[] = {
        {m.N_SY, "N_SY", "Установить первую дату анализа на начало года", 99},
        {m.N16, "N16", "Установить период анализа за текущий месяц", 50},
        {m.N11, "N11", "1 квартал", 100},
        {m.N21, "N21", "2 квартал", 200},
        {m.N31, "N31", "3 квартал", 300},
        {m.N41, "N41", "4 квартал", 400},
    };
    for (const Item& i : items) {
        EXPECT_EQ(i.action->objectName(), QString::fromLatin1(i.name));
        EXPECT_EQ(i.action->text(), QString::fromUtf8(i.caption));
        // An action without data would read as 0, which is no item's tag, so a forgotten tag fails
        // here too.
        EXPECT_EQ(i.action->data().toInt(), i.tag);
    }
    EXPECT_EQ(m.N1->title(), QStringLiteral("Установить период анализа за квартал"));
    EXPECT_EQ(m.N2->title(), QStringLiteral("Установить период анализа за месяц"));
    EXPECT_EQ(m.N1->actions().size(), 4);
    const QStringList months{QStringLiteral("январь"),  QStringLiteral("февраль"), QStringLiteral("март"),
                             QStringLiteral("апрель"),  QStringLiteral("май"),     QStringLiteral("июнь"),
                             QStringLiteral("июль"),    QStringLiteral("август"),  QStringLiteral("сентябрь"),
                             QStringLiteral("октябрь"), QStringLiteral("ноябрь"),  QStringLiteral("декабрь")};
    // Both sizes are asserted, not just expected, because the loop below indexes the two lists up
    // to 11.
    ASSERT_EQ(m.months.size(), 12u);
    ASSERT_EQ(m.N2->actions().size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m.months[size_t(i)]->text(), months[i]);
        EXPECT_EQ(m.months[size_t(i)]->data().toInt(), i + 1);
        EXPECT_EQ(m.N2->actions()[i], m.months[size_t(i)]);
    }
    // The top level: two items and the two submenus, in this order.
    const QList<QAction*> top = m.PopupMenu_period_analiza->actions();
    // QMenu::actions() also lists separators, so adding one to the menu changes this count and the
    // positions below.
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0], m.N_SY);
    EXPECT_EQ(top[1], m.N16);
    EXPECT_EQ(top[2]->menu(), m.N1);
    EXPECT_EQ(top[3]->menu(), m.N2);
}

TEST(PeriodMenu, EachItemSetsItsPeriodOfTheCurrentYear)
{
    struct Case {
        QDate today;
        // A function instead of a pointer to the action lets the table be built without the form.
        // The lambdas capture nothing, which is what allows them to convert to this type.
        QAction* (*item)(Tneed_component_Form&);
        QDate from;
        QDate to; // invalid: unchanged
    };
    auto quarter1 = [](Tneed_component_Form& m) { return m.N11; };
    auto quarter2 = [](Tneed_component_Form& m) { return m.N21; };
    auto quarter3 = [](Tneed_component_Form& m) { return m.N31; };
    auto quarter4 = [](Tneed_component_Form& m) { return m.N41; };
    auto yearStart = [](Tneed_component_Form& m) { return m.N_SY; };
    auto month = [](Tneed_component_Form& m) { return m.N16; };
    auto february = [](Tneed_component_Form& m) { return m.months[1]; };
    auto december = [](Tneed_component_Form& m) { return m.months[11]; };
    // Only the year of today matters for quarters and named months: on 12.02.2014 December still
    // gives 01.12 to 31.12.2014, although it lies ahead. The 2016 rows cover the leap year, where
    // February must end on the 29th both as the current month and when picked in November.
    const Case cases[] = {
        {QDate(2014, 2, 12), quarter1, QDate(2014, 1, 1), QDate(2014, 3, 31)},
        {QDate(2014, 2, 12), quarter2, QDate(2014, 4, 1), QDate(2014, 6, 30)},
        {QDate(2014, 2, 12), quarter3, QDate(2014, 7, 1), QDate(2014, 9, 30)},
        {QDate(2014, 2, 12), quarter4, QDate(2014, 10, 1), QDate(2014, 12, 31)},
        {QDate(2014, 2, 12), yearStart, QDate(2014, 1, 1), QDate()},
        {QDate(2014, 2, 12), month, QDate(2014, 2, 1), QDate(2014, 2, 28)},
        {QDate(2016, 2, 29), month, QDate(2016, 2, 1), QDate(2016, 2, 29)},
        {QDate(2016, 11, 3), february, QDate(2016, 2, 1), QDate(2016, 2, 29)},
        {QDate(2014, 2, 12), december, QDate(2014, 12, 1), QDate(2014, 12, 31)},
    };
    Tneed_component_Form& m = need_component_Form();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(QStringLiteral("dd.MM.yyyy")).toStdString() + " " +
                     c.item(m)->text().toStdString());
        // Today has to be fixed before the item is triggered, as the expected period is worked out
        // from it.
        appclock::FixedNow fixed(c.today);
        // A new window for each case brings the pickers back to their 2010 dates. It dies at the
        // end of the pass while the form lives on, so the next pass sets its own target before
        // triggering anything.
        PeriodWindow w(QStringLiteral("Form1_APD"));
        m.setTarget(&w.dialog);
        // The dates are read straight after this call with no event loop running, so the item has
        // to do its work before trigger() returns.
        c.item(m)->trigger();
        EXPECT_EQ(w.from->date(), c.from);
        EXPECT_EQ(w.to->date(), c.to.isValid() ? c.to : QDate(2010, 8, 8));
    }
    // The last window is already destroyed, and the shared form must not carry it into another
    // test.
    m.setTarget(nullptr);
}

TEST(PeriodMenu, ServesTheListedWindowsOnly)
{
    struct Case {
        const char* name;
        bool served;
    };
    // MyForm1_APD2 is served although it has extra text on both sides of Form1_APD. An empty name
    // is not served.
    const Case cases[] = {
        {"result_PPR", true},        {"Form1_APD", true},        {"Form_otchet_orvel", true},
        {"konsult_form", true},      {"Planirovanie_Form", true}, {"MyForm1_APD2", true},
        {"FObiectInspektor", false}, {"Main", false},            {"", false},
    };
    appclock::FixedNow fixed(QDate(2014, 2, 12));
    Tneed_component_Form& m = need_component_Form();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer of periodMenuServes is checked together with its effect: for a refused window
        // the same trigger must leave both pickers at their 2010 dates.
        EXPECT_EQ(periodMenuServes(QString::fromLatin1(c.name)), c.served);
        PeriodWindow w(QString::fromLatin1(c.name));
        m.setTarget(&w.dialog);
        m.N11->trigger();
        EXPECT_EQ(w.from->date(), c.served ? QDate(2014, 1, 1) : QDate(2010, 7, 7));
        EXPECT_EQ(w.to->date(), c.served ? QDate(2014, 3, 31) : QDate(2010, 8, 8));
    }
    // A served window without the pickers changes nothing and does not fail.
    QDialog bare;
    bare.setObjectName(QStringLiteral("Form1_APD"));
    // The tag 100 is the first quarter. The date is passed in directly, and false reports that no
    // period was set, which also holds for a null window.
    EXPECT_FALSE(applyPeriod(&bare, 100, QDate(2014, 2, 12)));
    EXPECT_FALSE(applyPeriod(nullptr, 100, QDate(2014, 2, 12)));
    m.setTarget(nullptr);
}

TEST(PeriodMenu, AttachedBoxCarriesTheHint)
{
    PeriodWindow w(QStringLiteral("Form1_APD"));
    // The hint goes on the box passed in, and no target has to be set first.
    need_component_Form().attach(w.box);
    EXPECT_EQ(w.box->toolTip(), QStringLiteral("Используйте дополнительный выбор даты по правой кнопке мыши"));
}
