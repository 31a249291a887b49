// The report help window: every topic's caption, lines and number of
// positions; positions of one name told apart by their place; the texts
// quoted by the reports; the window's fields, its Esc from the grid, an
// unknown topic, and its opening through the main window's dispatch.
#include "reports/helpwindow.h"
#include "reports/helpwindowlogic.h"
#include "shell/mainlogic.h"
#include "tests/reports/reportfixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>

using namespace reports::help;

namespace {

// Ends in three blanks: a known topic's suffix follows them directly, and an unknown topic shows
// this base alone, trailing blanks included.
const QString kBase = QStringLiteral("Информационное окно   ");
const QString kDate = QStringLiteral("    Последняя дата редактирования: ");
const QString kFrom = QStringLiteral("    Открывается из: \"Отчеты и Справки\" -> ");

// One expected topic. The strings are UTF-8 literals and need QString::fromUtf8 before comparing;
// positions leaves out the grid's heading row.
struct TopicCase {
    int topic;
    const char* suffix;
    const char* header;
    const char* opened; // after "Открывается из: "Отчеты и Справки" -> "
    const char* date;
    int positions;
};

// Topics 4 and 5 share a caption suffix and are told apart by their header line; topics 7 to 10
// share a dashed header line and are told apart by their caption. Neither field alone identifies a
// topic.
const TopicCase kTopics[] = {
    {1, "(Сводный еженедельный отчет)", "   Информация по отчету: Сводный еженедельный отчет.",
     "\"Сводный еженедельный отчет\"", "17.10.2012", 18},
    {2, "(Сведения по объектам)",
     "   Информация по отчету: Отчет по объектам здравоохранения, соцзащиты, образования.",
     "\"Отчеты ОНД\" -> \"Сведения по объектам здравоохранения, соцзащиты....\"", "06.08.2013", 12},
    {3, "(Форма 3-ГПН)", "   Информация по отчету: Ежемесячный отчет ГПН с нарастающим итогом по ДАП",
     "\"Отчеты ОНД\" -> \"Форма 3-ГПН\"", "07.02.2014", 49},
    {4, "(Журнал по КБК)", "   Информация: Журнал по учету начислений и поступлений",
     "\"Отчеты ОНД\" -> \"Журнал по учету начислений и поступлений\"", "07.02.2014", 20},
    {5, "(Журнал по КБК)", "   Информация: Сведения по учету начислений и поступлений в доход бюджета",
     "\"Отчеты ОНД\" -> \"Сведения по учету начислений и поступлений в доход бюджета\"", "07.02.2014", 5},
    {6, "(Форма 1-ГПН)", "   Информация по отчету: Ежеквартальный отчет ГПН с нарастающим итогом",
     "\"Отчеты ОНД\" -> \"Форма 1-ГПН\"", "25.02.2014", 28},
    {7, "(Сведения о количестве проверок)", "   Информация по отчету: --------------",
     "\"Отчеты ОНД\" -> \"Сведения о количестве проверок\"", "04.07.2013", 16},
    {8, "(Форма 10-ГОЧС)", "   Информация по отчету: --------------", "\"Отчеты ОНД\" -> \"Форма 10-ГОЧС\"",
     "01.02.2014", 27},
    {9, "(Форма 11-ГОЧС)", "   Информация по отчету: --------------", "\"Отчеты ОНД\" -> \"Форма 11-ГОЧС\"",
     "01.02.2014", 12},
    {10, "(Форма 12-ГОЧС)", "   Информация по отчету: --------------", "\"Отчеты ОНД\" -> \"Форма 12-ГОЧС\"",
     "01.02.2014", 7},
};

TEST(HelpTopics, EachTopicHasItsCaptionLinesAndPositions)
{
    int total = 0;
    for (const TopicCase& c : kTopics) {
        SCOPED_TRACE(c.topic);
        HelpWindowLogic l;
        l.FormShow(c.topic);
        EXPECT_EQ(l.caption(), kBase + QString::fromUtf8(c.suffix));
        EXPECT_EQ(l.headerLine(), QString::fromUtf8(c.header));
        EXPECT_EQ(l.infoLines(), QStringList({kFrom + QString::fromUtf8(c.opened), kDate + QString::fromUtf8(c.date)}));
        // Row 0 holds the heading, so topic 1 with its 18 positions gives 19 rows.
        EXPECT_EQ(l.gridRowCount(), c.positions + 1);
        // Names and texts are parallel lists; a text missing from one topic would shift every
        // explanation after it.
        EXPECT_EQ(l.HelpPositionTexts.size(), c.positions);
        EXPECT_EQ(l.gridCell(0), QStringLiteral("Столбцы"));
        // Every position explains itself, and the first one is shown at once.
        for (const QString& t : l.HelpPositionTexts)
            EXPECT_FALSE(t.trimmed().isEmpty());
        // Logic rows start at 1 for positions, so row 1 is index 0 of both lists.
        EXPECT_EQ(l.currentRow(), 1);
        EXPECT_EQ(l.nameField(), l.HelpPositionNames.first());
        EXPECT_EQ(l.textField(), l.HelpPositionTexts.first());
        total += c.positions;
    }
    // 18+12+49+20+5+28+16+27+12+7 = 194. This total and the topic count below need changing
    // together with the table; the count also catches a topic added without a row here.
    EXPECT_EQ(total, 194);
    EXPECT_EQ(topics().size(), 10u);
}

TEST(HelpTopics, RepeatedNamesAreSeparatePositions)
{
    HelpWindowLogic l;
    l.FormShow(1);
    // Asserted rather than expected, because the selections below prove something only if these
    // rows really carry the same name.
    ASSERT_EQ(l.gridCell(7), QStringLiteral("В них пунктов"));
    ASSERT_EQ(l.gridCell(10), QStringLiteral("В них пунктов"));
    ASSERT_EQ(l.gridCell(14), QStringLiteral("В них пунктов"));
    // Row 10 is selected before row 7 so that the text has to change between two rows of one name.
    // A lookup by name would return the same text for both.
    ASSERT_TRUE(l.StringGrid1SelectCell(10));
    const QString second = l.textField();
    ASSERT_TRUE(l.StringGrid1SelectCell(7));
    EXPECT_NE(l.textField(), second);
    // Row 10 maps to index 9, one less for the heading row.
    EXPECT_EQ(second, l.HelpPositionTexts.at(9));
    EXPECT_EQ(l.currentRow(), 7);
    // The fixed row and rows past the end are not positions.
    EXPECT_FALSE(l.StringGrid1SelectCell(0));
    // With 18 positions the last valid row is 18, so 19 is the first one past the end. A refused
    // selection must leave row 7 current, as checked next.
    EXPECT_FALSE(l.StringGrid1SelectCell(19));
    EXPECT_EQ(l.currentRow(), 7);

    // The same object is shown again with another topic, so the rows below must come from topic
    // 4's lists and not from those left by topic 1.
    l.FormShow(4);
    EXPECT_EQ(l.HelpPositionNames.count(QStringLiteral("   Дата")), 4);
    EXPECT_EQ(l.HelpPositionNames.count(QStringLiteral("   Сумма, руб.")), 4);
    l.StringGrid1SelectCell(13); // the sum under "Фактически поступило  в доход бюджета"
    EXPECT_EQ(l.textField(), QStringLiteral("Часть суммы оплаты разделенная в соответсвии с бюджетами"));
    l.FormShow(3);
    EXPECT_EQ(l.gridCell(2), QStringLiteral("Версия"));
    // Topic 3 has 49 positions, so this is its last row, and it bears the same name as row 2.
    EXPECT_EQ(l.gridCell(49), QStringLiteral("Версия"));
}

TEST(HelpTopics, QuotedExplanationsAreKeptAsTheyAre)
{
    struct Quote {
        int topic;
        const char* name;
        QStringList lines;
    };
    // Spelling, leading blanks and punctuation are compared exactly, so tidying a literal here
    // without changing the topic's own text fails the test.
    const Quote quotes[] = {
        {1, "Постановл.(*******)",
         {QStringLiteral("Количество постановлений составленных инспектором и у которых дата рассмотрения деля "
                         "попадает в интервал. В скобках указно решение по данному виду постановлений. К примеру "
                         "если в скобках написано \"Предупреждение\" это значит, что в данной графе показаны лишь те "
                         "постановление решение по которым было \"Предупреждение\"")}},
        {2, "Общая информация.",
         {QStringLiteral("Ниже представлен перечь позиций данного отчета и алгоритм их формирования."),
          QStringLiteral(" Данный отчет на текущую дату имеет полное совпадение с отчетом на сайте \"АИС Ордемар\". "
                         "Перед тем как отправлять нам базу вы можете проконтроллировать цифры которые в дальнейшем "
                         "появятся на сайте")}},
        {3, "Б92-Б97", {QStringLiteral(" - заполняются самостоятельно")}},
        {6, "Б-13",
         {QStringLiteral("Всего проведено внеплановых выездных проверок."),
          QStringLiteral(" Считаем функцией Excel как сумму строк Б-14:Б-19.")}},
        {8, "Код строки: Б-56:Б-104",
         {QStringLiteral("Информация в данных строках считается аналогично информации в строках Б-1:Б-49(код строки "
                         "минус 55) с той лишь разницей"),
          QStringLiteral(", что в данных строках вид надзора используется ГНЗНТЧС. ")}},
        {9, "Код строки: Б-15",
         {QStringLiteral("Количество возвращённых протоколов и материалов в порядке ч 3 ст 28.8 и   п. 4 ч. 1 ст. "
                         "29.4 КоАП РФ"),
          QStringLiteral(" - позиция не считается автоматически")}},
    };
    for (const Quote& q : quotes) {
        SCOPED_TRACE(q.name);
        const Topic* t = topic(q.topic);
        ASSERT_NE(t, nullptr);
        // indexOf finds the first position of that name, so a quote can only check the first of
        // several namesakes. A missing name gives -1, and the assertion below stops before it is
        // used as an index.
        const int i = t->names.indexOf(QString::fromUtf8(q.name));
        ASSERT_GE(i, 0);
        // Lines of one explanation are separated by a carriage return: two quoted lines become
        // "first\rsecond", a single one has no separator.
        EXPECT_EQ(t->texts.at(i), q.lines.join(QLatin1Char('\r')));
    }
    // Form 11-GOCHS writes its department names into B11.
    EXPECT_EQ(topic(9)->names.first(), QStringLiteral("Ячейка B11"));
    EXPECT_EQ(topic(10)->names.first(), QStringLiteral("Ячейка B7"));
}

TEST(HelpTopics, UnknownTopicShowsTheBareCaptionAndNoPlan)
{
    // 0 and 11 lie just outside the valid range of 1 to 10; -1 covers negative tags.
    for (int tag : {0, 11, -1}) {
        HelpWindowLogic l;
        l.FormShow(tag);
        EXPECT_EQ(l.caption(), kBase);
        // Only the heading row remains, and current row 0 then means that no position is selected.
        EXPECT_EQ(l.gridRowCount(), 1);
        EXPECT_TRUE(l.headerLine().isEmpty());
        EXPECT_TRUE(l.nameField().isEmpty());
        EXPECT_EQ(l.currentRow(), 0);
    }
}

// ---------------------------------------------------------------- the window

class HelpWindowTest : public reptest::ReportsTest {
protected:
    // The opener is registered by name, outside the fixture object. Removing it here also covers a
    // test that stops early on a failed assertion, and it runs for tests that registered nothing.
    void TearDown() override
    {
        unregisterWindowOpener(QStringLiteral("THelp_form"));
        ReportsTest::TearDown();
    }
};

TEST_F(HelpWindowTest, WindowShowsTheTopicAndFollowsTheGrid)
{
    THelp_form f(2);
    f.show();
    EXPECT_EQ(f.windowTitle(), kBase + QStringLiteral("(Сведения по объектам)"));
    // The heading sits in the widget's horizontal header, so the widget has one row per position:
    // 12 here, where the logic counts 13. Widget row n is logic row n + 1.
    EXPECT_EQ(f.StringGrid1->rowCount(), 12);
    EXPECT_EQ(f.StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Столбцы"));
    EXPECT_EQ(f.StringGrid1->currentRow(), 0);
    EXPECT_EQ(f.JvEdit1->text(), QStringLiteral("Общая информация."));
    EXPECT_TRUE(f.JvEdit1->isReadOnly());
    EXPECT_TRUE(f.JvRichEdit1->isReadOnly());
    // The explanation's carriage returns are its lines.
    EXPECT_EQ(f.JvRichEdit1->toPlainText().split(QLatin1Char('\n')).size(), 2);
    EXPECT_EQ(f.MemoInfo->toPlainText().split(QLatin1Char('\n')).size(), 2);
    EXPECT_EQ(f.MemoHeader->toPlainText(),
              QStringLiteral("   Информация по отчету: Отчет по объектам здравоохранения, соцзащиты, образования."));
    EXPECT_EQ(f.GroupBoxPlan->title(), QStringLiteral("План подсчета"));
    EXPECT_EQ(f.GroupBoxInfo->title(), QStringLiteral("Общая информация"));
    EXPECT_EQ(f.GroupBoxName->title(), QStringLiteral("Полное наименование столбца"));
    EXPECT_EQ(f.Splitter1->count(), 2);

    // Widget row 5 is logic row 6 and index 5 of the lists. Changing the current cell is enough to
    // refresh both fields; no click is needed.
    f.StringGrid1->setCurrentCell(5, 0);
    EXPECT_EQ(f.JvEdit1->text(), QStringLiteral("ОгсЛ"));
    EXPECT_EQ(f.JvRichEdit1->toPlainText(),
              QStringLiteral("Количество объектов подлежащих надзору ГПН в данном ОНД(зарегистрированных в базе), не "
                             "являющиеся архивными и граничащих с лесными участками"));
}

TEST_F(HelpWindowTest, EscFromTheGridClosesTheWindowAndFreesTheLists)
{
    // The form lives on the stack and is read after it closes, so closing must hide it without
    // deleting it.
    THelp_form f(1);
    f.show();
    ASSERT_TRUE(f.isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the grid and not to the form, to show that Esc works from there. sendEvent delivers
    // synchronously, so the result can be checked on the next line.
    QApplication::sendEvent(f.StringGrid1, &esc);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.logic().HelpPositionNames.isEmpty());
    EXPECT_TRUE(f.logic().HelpPositionTexts.isEmpty());
}

TEST_F(HelpWindowTest, OpensThroughTheDispatchWithTheTopicOfTheTag)
{
    registerHelpWindow();
    QString title;
    // Stays -1 if the handler never runs or gets a dialog of another type, so the row check at the
    // end fails instead of passing by accident.
    int rows = -1;
    // The handler copies what it needs while it has the dialog, so nothing is read from the form
    // after openWindow returns. It captures locals by reference and must run before this test
    // ends.
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<THelp_form*>(d);
        if (f) {
            title = f->windowTitle();
            rows = f->StringGrid1->rowCount();
        }
        return int(QDialog::Rejected);
    });
    OpenContext ctx;
    // The tag selects the topic: 9 has 12 positions, hence 12 widget rows.
    ctx.formTag = 9;
    // Success means that the window was opened; the Rejected result returned by the handler does
    // not make it false.
    EXPECT_TRUE(openWindow(QStringLiteral("THelp_form"), ctx));
    EXPECT_EQ(title, kBase + QStringLiteral("(Форма 11-ГОЧС)"));
    EXPECT_EQ(rows, 12);
}

TEST_F(HelpWindowTest, UnknownTopicWindowIsEmpty)
{
    // Never shown: the constructor alone has to set the caption and the fields.
    THelp_form f(42);
    EXPECT_EQ(f.windowTitle(), kBase);
    // Zero rows here against one in the logic, since the heading is not a widget row.
    EXPECT_EQ(f.StringGrid1->rowCount(), 0);
    EXPECT_TRUE(f.JvEdit1->text().isEmpty());
    EXPECT_TRUE(f.JvRichEdit1->toPlainText().isEmpty());
}

} // namespace
