/*
 * Drives real Qt controls with simulated keys and clicks and checks what the binder does to the
 * dataset row behind them and to the database. Two fixtures prepare the data: one puts a data
 * source over the shared ORG dataset, the other creates a table FIT with narrow columns. Small
 * forms bind controls to a source, a test types into them and leaves them in some way, then
 * compares the control's text, the row in memory, the stored row and the messages shown. Text
 * boxes write to the row as they are typed in, while dates and numbers are written when the
 * control is left. The focus decides when a control counts as left, so forms that depend on it
 * must be shown and active before a test types.
 */
#include "platform/ui/binder.h"
#include "closewindow.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

using namespace ui;

namespace {

// Adds a data source over the base fixture's org dataset. The source holds a bare pointer to org,
// so it is made after the base set-up and dropped before the base tear-down.
class BinderTest : public UiDbTest {
protected:
    void SetUp() override
    {
        UiDbTest::SetUp();
        src = std::make_unique<db::DataSource>(org.get());
    }
    void TearDown() override
    {
        // The source goes first because it points at org, which the base class looks after; the
        // other order would leave it pointing at a dataset already gone.
        src.reset();
        UiDbTest::TearDown();
    }
    // Shows the form and gives it the focus, so that leaving a control finishes its editing.
    static void showActive(QWidget& form)
    {
        form.show();
        form.activateWindow();
        // Focus events reach only an active window, so typing before this wait could leave a
        // control without ever finishing its editing. A failed ASSERT returns from this helper
        // alone; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Moves the shared dataset to the row with this ID, and the controls bound through src follow
    // it. Being an ASSERT in a void helper, a failed search is reported but does not stop the
    // caller.
    void go(int id) { ASSERT_TRUE(org->locate(QStringLiteral("ID"), id)); }

    std::unique_ptr<db::DataSource> src;
};

// A plain text field goes to the row with every key, so a second control on the same field shows
// the change before anything is posted. Moving to another row then stores it.
TEST_F(BinderTest, TypingInALineEditEditsTheRowAndIsPosted)
{
    QWidget form;
    auto* name = new QLineEdit(&form);
    auto* twin = new QLineEdit(&form); // another control over the same field
    Binder::bind(name, src.get(), QStringLiteral("NAME"));
    Binder::bind(twin, src.get(), QStringLiteral("NAME"));
    // Binding alone fills the control from the current row; no move or event is needed first.
    EXPECT_EQ(name->text(), QStringLiteral("Альфа"));
    EXPECT_FALSE(name->isReadOnly());

    // Puts the cursor at the end without selecting, so the typed " и К" is added to "Альфа" and
    // does not replace it.
    name->end(false);
    typeText(name, QStringLiteral(" и К"));
    EXPECT_EQ(org->state(), db::DataSetState::Edit);
    EXPECT_EQ(org->value(QStringLiteral("NAME")).toString(), QStringLiteral("Альфа и К"));
    EXPECT_EQ(twin->text(), QStringLiteral("Альфа и К"));
    EXPECT_EQ(name->text(), QStringLiteral("Альфа и К"));

    org->next(); // posts, as leaving the row does
    // Read from the database, not from the dataset, so it proves that next() posted the edit and
    // did not merely keep it in memory.
    EXPECT_EQ(stored(QStringLiteral("NAME"), 1).toString(), QStringLiteral("Альфа и К"));
    EXPECT_EQ(name->text(), QStringLiteral("Бета"));

    // Clearing the text clears the field.
    name->selectAll();
    // An emptied text box must give a null field, not an empty string; both the row and the stored
    // column are checked for it.
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_TRUE(org->field(QStringLiteral("NAME")).isNull());
    org->post();
    EXPECT_TRUE(stored(QStringLiteral("NAME"), 2).isNull());
}

// With no current row there is nothing to edit, so the first key must start a new row: the state
// becomes Insert, not Edit, and the typed text must survive the change of state.
TEST_F(BinderTest, TypingIntoAnEmptyDatasetAppendsARow)
{
    // The condition matches no row of the test data, which the ASSERT below confirms before the
    // typing starts.
    org->setSelectSql(QStringLiteral("select * from ORG where ID > 100"));
    org->open();
    ASSERT_TRUE(org->isEmpty());
    QWidget form;
    auto* name = new QLineEdit(&form);
    Binder::bind(name, src.get(), QStringLiteral("NAME"));
    typeText(name, QStringLiteral("Эпсилон"));
    EXPECT_EQ(org->state(), db::DataSetState::Insert);
    EXPECT_EQ(name->text(), QStringLiteral("Эпсилон"));
    // No control is bound to the key, so the test gives it itself before posting; the stored row
    // is then looked up by the same 7.
    org->setValue(QStringLiteral("ID"), 7);
    org->post();
    EXPECT_EQ(stored(QStringLiteral("NAME"), 7).toString(), QStringLiteral("Эпсилон"));
}

// An exception thrown by the dataset's beforeEdit must not escape through the key event: it
// becomes one error message, the dataset stays in Browse and the control drops the typed letter.
TEST_F(BinderTest, RefusedEditIsReportedAndTheControlShowsTheFieldAgain)
{
    org->beforeEdit = [](db::Dataset&) { throw db::Error(QStringLiteral("Нет прав на изменение")); };
    QWidget form;
    auto* name = new QLineEdit(&form);
    Binder::bind(name, src.get(), QStringLiteral("NAME"));
    typeText(name, QStringLiteral("x"));
    // Lets anything the refusal has put in the event queue run before the control's text and the
    // messages are looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(org->state(), db::DataSetState::Browse);
    EXPECT_EQ(name->text(), QStringLiteral("Альфа"));
    EXPECT_EQ(said.texts(MessageKind::Error), QStringList{QStringLiteral("Нет прав на изменение")});
}

// Walks the three starting values of a flag, set, not set and empty, and clicks each once. The
// click has to start an edit, and the post has to store the opposite letter.
TEST_F(BinderTest, CheckBoxWritesYesNoFlags)
{
    struct Case {
        int id;
        bool checked;   // as shown
        QString after;  // stored after a click
    };
    const std::vector<Case> cases = {{1, true, QStringLiteral("N")}, {2, false, QStringLiteral("Y")},
                                     {3, false, QStringLiteral("Y")}}; // 3: empty counts as "N"
    QWidget form;
    auto* flag = new QCheckBox(QStringLiteral("Признак"), &form);
    Binder::bind(flag, src.get(), QStringLiteral("FLAG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        go(c.id);
        EXPECT_EQ(flag->isChecked(), c.checked);
        // A click is used and not setChecked, because it is the user's action that must edit the
        // row; moving between rows also changes the box but must not.
        flag->click();
        EXPECT_EQ(org->state(), db::DataSetState::Edit);
        org->post();
        // Trimmed so that blanks padding the stored flag do not spoil the comparison with a single
        // letter.
        EXPECT_EQ(stored(QStringLiteral("FLAG"), c.id).toString().trimmed(), c.after);
        EXPECT_EQ(flag->isChecked(), c.after == QLatin1String("Y"));
    }
}

// The combo gets its texts from one dataset and writes the matching key into another. Here the
// list comes from KIND, ordered by COD, and the key goes to the KIND field of the current ORG row.
TEST_F(BinderTest, LookupComboShowsTheListTextAndWritesTheKey)
{
    // Declared before the form, so it is destroyed after it: the combo's binding is given this
    // dataset's address and must not outlive it.
    db::Dataset kinds(d, read, QStringLiteral("KIND"));
    kinds.setSelectSql(QStringLiteral("select * from KIND order by COD"));
    kinds.open();
    QWidget form;
    auto* kind = new QComboBox(&form);
    // The arguments after the source are the field that is written, the list dataset, the column
    // giving the key and the column giving the text.
    Binder::bindLookup(kind, src.get(), QStringLiteral("KIND"), &kinds, QStringLiteral("COD"), QStringLiteral("NAME"));
    EXPECT_EQ(kind->count(), 3);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Больница")); // ORG 1 has KIND 2
    go(4);
    // A row without a key must select nothing; falling back to the first item would show a kind
    // the row does not have.
    EXPECT_EQ(kind->currentIndex(), -1); // no kind
    go(3);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Склад"));
    // Filling the combo and finding texts for rows 1, 4 and 3 must leave the list dataset on its
    // first record, since others may be using its position.
    EXPECT_EQ(kinds.recNo(), 0); // the list is read, not moved

    go(2); // KIND 1, "Школа"
    // One step down from "Школа" (key 1) is "Больница" (key 2). The row must receive the key 2,
    // not the position in the list, which is 1.
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Больница"));
    EXPECT_EQ(org->state(), db::DataSetState::Edit);
    EXPECT_EQ(org->field(QStringLiteral("KIND")).asInt(), 2);
    org->post();
    EXPECT_EQ(stored(QStringLiteral("KIND"), 2).toInt(), 2);
}

// A record form in small: captions before their controls, a text field to
// leave to, a "Выход" that takes the focus when clicked and a tool button that
// does not. Row 1 stands on ("10.01.2026", 10.50, kind 2).
class ParsedFieldsForm {
public:
    // Binds three parsed fields and one text field, each on a grid row with its control in column
    // 1. The captions matter: messages name a field by the label before it, less a trailing colon,
    // so "Дата по плану :" is reported as «Дата по плану».
    explicit ParsedFieldsForm(db::DataSource* src)
    {
        auto* g = new QGridLayout(&form);
        date = new DateEdit(&form);
        summa = new QLineEdit(&form);
        kind = new QLineEdit(&form);
        name = new QLineEdit(&form);
        g->addWidget(new QLabel(QStringLiteral("Дата по плану :"), &form), 0, 0);
        g->addWidget(date, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Сумма:"), &form), 1, 0);
        g->addWidget(summa, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Вид"), &form), 2, 0);
        g->addWidget(kind, 2, 1);
        g->addWidget(name, 3, 1);
        exit = new QPushButton(QStringLiteral("Выход"), &form);
        tool = new QToolButton(&form);
        // Clicking this button leaves the focus in the box being edited, so no focus change
        // finishes the editing. It tests that the binder stores the value for the click itself.
        tool->setFocusPolicy(Qt::NoFocus);
        g->addWidget(exit, 4, 0);
        g->addWidget(tool, 4, 1);
        Binder::bind(date, src, QStringLiteral("DAT"));
        Binder::bind(summa, src, QStringLiteral("SUMMA"));
        Binder::bind(kind, src, QStringLiteral("KIND"));
        Binder::bind(name, src, QStringLiteral("NAME"));
        // The casts give both elements one type, which the braced list needs. The handler captures
        // this, so the object has to stay where it was built.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(exit), static_cast<QAbstractButton*>(tool)})
            QObject::connect(b, &QAbstractButton::clicked, &form, [this] { ++pressed; });
    }
    // Owns the controls below through Qt's parent links; the plain pointers are only for reaching
    // them and die with the form.
    QWidget form;
    DateEdit* date;
    QLineEdit* summa;
    QLineEdit* kind;
    QLineEdit* name;
    QPushButton* exit;
    QToolButton* tool;
    // Counts the clicks that got through to either button. A click held back by a refused value
    // must leave it as it was.
    int pressed = 0;
};

// Runs a table of typed texts against ways of leaving a control. A value that parses reaches the
// row once, at leaving; one that does not is refused with a single message, and the focus and the
// buttons stay blocked until the text is mended or dropped with Esc.
TEST_F(BinderTest, ParsedFieldsAreWrittenWhenLeftAndOnlyAsWholeValues)
{
    // The ways differ in what moves the focus: Tab and the push button take it away, while Enter
    // and the tool button leave it where it is and must still store the value.
    enum class Leave { Tab, Enter, Esc, ExitButton, ToolButton };
    enum class Control { Date, Summa, Kind };
    struct Case {
        const char* name;
        Control control;
        QString typed; // over the whole text (selected), key by key
        Leave leave;
        bool required;
        QVariant expected; // the field afterwards; invalid: unchanged
        const char* said;  // part of the one message shown; null: none
    };
    // An invalid QVariant marks a field that must keep its value. It is not the same as null,
    // which is an expected value of its own.
    const QVariant unchanged;
    // A QVariant of type QDate without a date: isValid() is true though it is null, so the case
    // "blank, allowed" takes the branch that compares values and really checks that the field was
    // cleared.
    const QVariant null{QMetaType(QMetaType::QDate)};
    const std::vector<Case> cases = {
        {"whole date, Tab", Control::Date, QStringLiteral("15012027"), Leave::Tab, false, QDate(2027, 1, 15), nullptr},
        {"whole date, Enter", Control::Date, QStringLiteral("15012027"), Leave::Enter, false, QDate(2027, 1, 15), nullptr},
        {"whole date, Выход", Control::Date, QStringLiteral("15012027"), Leave::ExitButton, false, QDate(2027, 1, 15), nullptr},
        {"whole date, tool button", Control::Date, QStringLiteral("15012027"), Leave::ToolButton, false, QDate(2027, 1, 15), nullptr},
        {"31.02.2024, Tab", Control::Date, QStringLiteral("31022024"), Leave::Tab, false, unchanged, "«31.02.2024» не является датой"},
        {"31.02.2024, Enter", Control::Date, QStringLiteral("31022024"), Leave::Enter, false, unchanged, "«31.02.2024» не является датой"},
        {"31.02.2024, Выход", Control::Date, QStringLiteral("31022024"), Leave::ExitButton, false, unchanged, "«31.02.2024» не является датой"},
        {"31.02.2024, tool button", Control::Date, QStringLiteral("31022024"), Leave::ToolButton, false, unchanged, "«31.02.2024» не является датой"},
        {"31.02.2024, Esc", Control::Date, QStringLiteral("31022024"), Leave::Esc, false, unchanged, nullptr},
        {"00.00.0000", Control::Date, QStringLiteral("00000000"), Leave::Tab, false, unchanged, "«00.00.0000» не является датой"},
        {"half a year", Control::Date, QStringLiteral("311220"), Leave::Tab, false, unchanged, "не является датой"},
        {"blank, allowed", Control::Date, QString(), Leave::Tab, false, null, nullptr},
        {"blank, required", Control::Date, QString(), Leave::Tab, true, unchanged, "Поле «Дата по плану» должно быть заполнено"},
        {"blank, required, Выход", Control::Date, QString(), Leave::ExitButton, true, unchanged, "должно быть заполнено"},
        {"amount", Control::Summa, QStringLiteral("1234,56"), Leave::Tab, false, QVariant::fromValue(db::Decimal(123456, 2)), nullptr},
        {"no amount", Control::Summa, QStringLiteral("12,5x"), Leave::ExitButton, false, unchanged, "Поле «Сумма»: «12,5x» не является числом"},
        {"number", Control::Kind, QStringLiteral("7"), Leave::Tab, false, 7, nullptr},
        {"too large a number", Control::Kind, QStringLiteral("99999999999"), Leave::Tab, false, unchanged, "Поле «Вид»: «99999999999» не является целым числом"},
    };
    // The form is new for each case but the row is not: what one case posts is the starting value
    // of the next. That is why before and shownBefore are read anew inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedFieldsForm f(src.get());
        // Set on the binding of this form's date control, which goes with the form, so nothing has
        // to be put back for the next case.
        if (c.required)
            Binder::bindingOf(f.date)->setRequired(true);
        showActive(f.form);
        go(1);
        // Empties the list of messages after the form is set up, so the counts below concern this
        // case only.
        said.said.clear();
        QLineEdit* edit = c.control == Control::Date ? f.date : c.control == Control::Summa ? f.summa : f.kind;
        const QString field = c.control == Control::Date ? QStringLiteral("DAT")
                              : c.control == Control::Summa ? QStringLiteral("SUMMA")
                                                            : QStringLiteral("KIND");
        // Both are kept because they answer different questions: the field's value shows that the
        // row was left alone, the text shows what Esc must bring back.
        const QVariant before = org->value(field);
        const QString shownBefore = edit->text();

        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // The date box puts the dots in itself, so "15012027" reads as 15.01.2027 only if the
        // digits start at the first place.
        edit->setCursorPosition(0);
        // Typed one character at a time so that the row can be checked after each key, including
        // moments when the text happens to be a valid number, such as "1" on the way to "1234,56".
        for (QChar ch : c.typed) {
            typeText(edit, QString(ch));
            // Nothing reaches the row while the text is being typed.
            ASSERT_EQ(org->value(field), before);
        }
        // Keys go to the edit box and clicks to the button itself, so each case exercises one way
        // of leaving and no other.
        switch (c.leave) {
        case Leave::Tab: QTest::keyClick(edit, Qt::Key_Tab); break;
        case Leave::Enter: QTest::keyClick(edit, Qt::Key_Return); break;
        case Leave::Esc: QTest::keyClick(edit, Qt::Key_Escape); break;
        case Leave::ExitButton: QTest::mouseClick(f.exit, Qt::LeftButton); break;
        case Leave::ToolButton: QTest::mouseClick(f.tool, Qt::LeftButton); break;
        }
        QCoreApplication::processEvents();

        // A message is expected in just those cases that must be refused. Esc on a bad date
        // expects neither a message nor a change, so it counts as not refused.
        const bool refused = c.said != nullptr;
        // Compares values by their display text, so that two variants holding the same value in
        // different types still match.
        auto shown = [](const QVariant& v) { return db::Dataset::displayText(v, db::FieldType::Unknown); };
        if (c.expected.isValid())
            EXPECT_EQ(shown(org->value(field)), shown(c.expected));
        else
            EXPECT_EQ(org->value(field), before);
        if (refused) {
            // An ASSERT, because the next line takes element 0 of this list.
            ASSERT_EQ(said.texts(MessageKind::Error).size(), 1);
            const QString text = said.texts(MessageKind::Error)[0];
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.said))) << text.toStdString();
            // The message has to use the caption the user sees; the column name, such as SUMMA,
            // must not appear in it.
            EXPECT_FALSE(text.contains(field)) << text.toStdString();
            // The typed text stays to be mended, with the focus.
            EXPECT_EQ(edit->text(), edit == f.date ? f.date->text() : c.typed);
            EXPECT_EQ(QApplication::focusWidget(), edit);
            // The click on "Выход" is what caused the refusal in some cases, and even then its
            // handler must not have run.
            EXPECT_EQ(f.pressed, 0);
            // Leaving again, or another button, says nothing more and does nothing.
            QTest::mouseClick(f.exit, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(said.said.size(), 1);
            EXPECT_EQ(f.pressed, 0);
            EXPECT_EQ(QApplication::focusWidget(), edit);
            // Esc brings the field's value back; then the button acts.
            QTest::keyClick(edit, Qt::Key_Escape);
            // Esc restores the text and does not close the form, so a single Esc is enough to free
            // the buttons again.
            EXPECT_EQ(edit->text(), shownBefore);
            EXPECT_TRUE(f.form.isVisible());
            QTest::mouseClick(f.exit, Qt::LeftButton);
            EXPECT_EQ(f.pressed, 1);
        } else {
            EXPECT_TRUE(said.said.isEmpty()) << said.said.value(0).text.toStdString();
            if (c.leave == Leave::Esc) {
                EXPECT_EQ(edit->text(), shownBefore);
            }
            const bool button = c.leave == Leave::ExitButton || c.leave == Leave::ToolButton;
            // With an accepted value the click does both things: it stores the field and still
            // reaches the button, exactly once.
            EXPECT_EQ(f.pressed, button ? 1 : 0);
        }
        // What is stored is the field's value: never a refused or half-typed text.
        const QVariant expectedStored = c.expected.isValid() ? c.expected : before;
        // A refused case may never have started an edit, so there is not always something to post.
        if (org->editing())
            org->post();
        EXPECT_EQ(shown(stored(field, 1)), shown(expectedStored));
        // Reads the data again before the next case; that case's go(1) then sets the row.
        org->refresh();
    }
}

// The order is what matters here: the value has to be in the row before the button's handler runs,
// whether the click makes the binder store it or code calls storeFocused itself.
TEST_F(BinderTest, AButtonActsOnTheValueJustTyped)
{
    ParsedFieldsForm f(src.get());
    QDate seen;
    // Runs inside the click, so it records what a handler finds in the row at that moment; looking
    // at the row after the click could not tell a late write from a timely one.
    QObject::connect(f.exit, &QPushButton::clicked, &f.form, [&] { seen = org->value(QStringLiteral("DAT")).toDate(); });
    showActive(f.form);
    go(1);
    f.date->setFocus();
    f.date->selectAll();
    QTest::keyClick(f.date, Qt::Key_Delete);
    f.date->setCursorPosition(0);
    typeText(f.date, QStringLiteral("01022026"));
    // A button that calls storeFocused itself before acting sees the value too.
    EXPECT_TRUE(Binder::storeFocused());
    EXPECT_EQ(org->value(QStringLiteral("DAT")).toDate(), QDate(2026, 2, 1));
    typeText(f.date, QStringLiteral("2")); // "21.02.2026"? the cursor stands after the year: nothing changes
    f.date->selectAll();
    QTest::keyClick(f.date, Qt::Key_Delete);
    f.date->setCursorPosition(0);
    typeText(f.date, QStringLiteral("03032026"));
    QTest::mouseClick(f.exit, Qt::LeftButton);
    // The box was never left by hand between the typing and the click, so the value seen must come
    // from the storing done for the click.
    EXPECT_EQ(seen, QDate(2026, 3, 3));
    // storeFocused refuses while the text is no date.
    f.date->setFocus();
    f.date->selectAll();
    QTest::keyClick(f.date, Qt::Key_Delete);
    typeText(f.date, QStringLiteral("3113"));
    // "3113" gives day 31 and month 13 with no year. The call returns false, shows a message and
    // leaves the row with 03.03.2026 from the click before.
    EXPECT_FALSE(Binder::storeFocused());
    // A count of one also shows that the two earlier successful stores said nothing.
    EXPECT_EQ(said.texts(MessageKind::Error).size(), 1);
    EXPECT_EQ(org->value(QStringLiteral("DAT")).toDate(), QDate(2026, 3, 3));
}

// A card in small as the windows make them: a field's binding (SUMMA), a box
// of the window's own that writes KIND when left (an amount or a number the
// window checks), and one whose check refuses "0" and takes the focus back.
// Closing saves the row, as the cards do, and tells what it saved.
class ClosingCard : public QDialog {
public:
    // The box kind is filled once from the row's present values and does not follow it, so the row
    // has to be located before a card is made.
    ClosingCard(db::DataSource* src, db::Dataset* row) : row_(row)
    {
        auto* g = new QGridLayout(this);
        summa = new QLineEdit(this);
        kind = new QLineEdit(this);
        checked = new QLineEdit(this);
        g->addWidget(new QLabel(QStringLiteral("Сумма:"), this), 0, 0);
        g->addWidget(summa, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Вид"), this), 1, 0);
        g->addWidget(kind, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Проверяемое"), this), 2, 0);
        g->addWidget(checked, 2, 1);
        tool = new QToolButton(this);
        tool->setFocusPolicy(Qt::NoFocus);
        g->addWidget(tool, 3, 1);
        Binder::bind(summa, src, QStringLiteral("SUMMA"));
        kind->setText(row->field(QStringLiteral("KIND")).asString());
        // Stands for a window's own leaving handler. It writes to the row without the binder,
        // starting an edit if there is none, and counts its calls so that a box left twice is
        // noticed.
        connect(kind, &QLineEdit::editingFinished, this, [this] {
            ++kindLeft;
            if (!row_->editing())
                row_->edit();
            row_->field(QStringLiteral("KIND")) = kind->text().toInt();
        });
        // A check that rejects by message and focus only. It has no return value to refuse with,
        // so the binder has to notice the refusal from what the handler did.
        connect(checked, &QLineEdit::editingFinished, this, [this] {
            ++checks;
            if (checked->text() == QLatin1String("0")) {
                messages().error(QStringLiteral("Ноль здесь не годится"));
                checked->setFocus();
            }
        });
        // Reads the row at the moment of the click, to show whether kind's leaving handler had
        // already written to it.
        connect(tool, &QToolButton::clicked, this, [this] { kindAtPress = row_->field(QStringLiteral("KIND")).asInt(); });
    }
    QLineEdit* summa;
    QLineEdit* kind;
    QLineEdit* checked;
    QToolButton* tool;
    int kindLeft = 0, checks = 0, kindAtPress = 0, closings = 0;

protected:
    // Both the close button and Esc end up here, as QDialog turns them into reject() and that
    // calls done(). The row is posted before the dialog is closed, so a box not finished by then
    // would lose its text.
    void done(int r) override
    {
        ++closings;
        if (row_->editing())
            row_->post();
        QDialog::done(r);
    }

private:
    // Not owned; the dataset must outlive the card, as its handlers and done() use it.
    db::Dataset* row_;
};

// Closing a window by its close button (as the window manager's close and
// Alt+F4 do) or Esc finishes the box being typed in first, bound or not, so
// that the window saves what was typed; a box that refuses keeps the window
// open with its message, and closing again closes it. Esc over a field's
// binding still drops what was typed there first.
TEST_F(BinderTest, ClosingAWindowFinishesTheBoxBeingTypedIn)
{
    enum class Way { CloseButton, Esc };
    enum class Box { Bound, Own };
    struct Case {
        const char* name;
        Way way;
        Box box;
    };
    const Case cases[] = {
        {"close button, a field's binding", Way::CloseButton, Box::Bound},
        {"close button, the window's own box", Way::CloseButton, Box::Own},
        {"Esc, the window's own box", Way::Esc, Box::Own},
    };
    // Esc is sent to the widget that has the focus, as a real key would be, so the box sees it
    // before the window does. The events are then run so that the closing is complete when the
    // checks start.
    const auto close = [](QDialog& w, Way way) {
        if (way == Way::CloseButton)
            closeByTitleBar(&w);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go(2);
        ClosingCard w(src.get(), org.get());
        showActive(w);
        QLineEdit* box = c.box == Box::Bound ? w.summa : w.kind;
        box->setFocus();
        box->selectAll();
        // Gives 41, 42 and 43 in turn. Since all cases use row 2, different values make sure that
        // a number stored by an earlier case is not taken for this one's.
        const QString typed = QString::number(++n + 40);
        typeText(box, typed);
        // No focus is moved by the test before this, so the box can be finished only by the
        // closing itself.
        close(w, c.way);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.closings, 1);
        if (c.box == Box::Bound)
            EXPECT_EQ(stored(QStringLiteral("SUMMA"), 2).value<db::Decimal>(), *db::Decimal::parse(typed));
        else
            EXPECT_EQ(stored(QStringLiteral("KIND"), 2).toInt(), typed.toInt());
        // Left once, before the window saved; not again as it went.
        EXPECT_EQ(w.kindLeft, c.box == Box::Own ? 1 : 0);
        EXPECT_TRUE(said.said.isEmpty());
    }

    // A box that refuses: the window stays open with the message and the
    // focus in the box; closed again as it is, it closes.
    for (Way way : {Way::CloseButton, Way::Esc}) {
        // The first attempt runs the check, which refuses the "0". The second finds nothing newly
        // typed, so it does not run the check again and the user is not locked in; the single
        // message at the end proves it.
        said.said.clear();
        go(2);
        ClosingCard w(src.get(), org.get());
        showActive(w);
        w.checked->setFocus();
        typeText(w.checked, QStringLiteral("0"));
        close(w, way);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.closings, 0);
        EXPECT_EQ(said.texts(MessageKind::Error), QStringList{QStringLiteral("Ноль здесь не годится")});
        EXPECT_EQ(QApplication::focusWidget(), w.checked);
        close(w, way);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.closings, 1);
        EXPECT_EQ(said.said.size(), 1);
    }

    // Nothing typed: closing leaves no box (no window's check runs).
    {
        go(2);
        ClosingCard w(src.get(), org.get());
        showActive(w);
        // setText is not typing, so the box holds a value its check would refuse but counts as
        // untouched. Closing must then leave checks at 0.
        w.checked->setText(QStringLiteral("0"));
        w.checked->setFocus();
        close(w, Way::CloseButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.checks, 0);
    }

    // Esc over a field's binding drops what was typed; the next Esc closes.
    {
        said.said.clear();
        go(2);
        // Read here and not assumed, because the first loop has already stored 41 in SUMMA of this
        // row.
        const QVariant before = stored(QStringLiteral("SUMMA"), 2);
        ClosingCard w(src.get(), org.get());
        showActive(w);
        const QString shown = w.summa->text();
        w.summa->setFocus();
        w.summa->selectAll();
        typeText(w.summa, QStringLiteral("777"));
        // The first Esc belongs to the binding, which restores the text and keeps the key from the
        // dialog; only when there is nothing to restore does the key reach the window.
        close(w, Way::Esc);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.summa->text(), shown);
        close(w, Way::Esc);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(stored(QStringLiteral("SUMMA"), 2), before);
    }

    // A button that takes no focus acts on the value typed in the window's
    // own box too, and the box has the focus again afterwards.
    {
        // The tool button takes no focus, so editingFinished would not come from the click by
        // itself; the box has to be finished for it before the handler reads KIND.
        go(2);
        ClosingCard w(src.get(), org.get());
        showActive(w);
        w.kind->setFocus();
        w.kind->selectAll();
        typeText(w.kind, QStringLiteral("3"));
        QTest::mouseClick(w.tool, Qt::LeftButton);
        EXPECT_EQ(w.kindAtPress, 3);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w.kind);
        // The box's handler has started an edit on the row. It is dropped so that this 3 is not
        // stored.
        org->cancel();
    }
}

// A rule decides by field name which bindings must not be blank, with no flag set on any of them.
// Here only SUMMA is named, so the date on the same form stays optional.
TEST_F(BinderTest, ARequiredRuleRefusesBlanks)
{
    // The rule is given to Binder as a whole and not to one form, and is in place before the
    // form's bindings are made.
    Binder::setRequiredRule([](const db::Dataset&, const QString& field) { return field == QLatin1String("SUMMA"); });
    ParsedFieldsForm f(src.get());
    showActive(f.form);
    go(1);
    EXPECT_TRUE(Binder::bindingOf(f.summa)->isRequired());
    EXPECT_FALSE(Binder::bindingOf(f.date)->isRequired());
    f.summa->setFocus();
    f.summa->selectAll();
    QTest::keyClick(f.summa, Qt::Key_Delete);
    QTest::keyClick(f.summa, Qt::Key_Tab);
    // Takes the rule away as soon as the keys have been sent, or it would go on refusing a blank
    // SUMMA in later tests. The checks below need only the message already shown.
    Binder::setRequiredRule({});
    EXPECT_EQ(said.texts(MessageKind::Error), QStringList{QStringLiteral(
        "Поле «Сумма» должно быть заполнено. Введите значение или нажмите Esc, чтобы вернуть прежнее значение.")});
    EXPECT_FALSE(org->field(QStringLiteral("SUMMA")).isNull());
}

// Covers the two text controls that are not line edits. Both write to the row at once, with no
// leaving, and one post stores both fields.
TEST_F(BinderTest, MemoAndTextComboWriteText)
{
    QWidget form;
    auto* memo = new QPlainTextEdit(&form);
    auto* combo = new QComboBox(&form);
    // The items are there before the binding, so the binding can select "Альфа" from the row when
    // it first shows the field.
    combo->addItems({QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма")});
    Binder::bind(memo, src.get(), QStringLiteral("PASS"));
    Binder::bind(combo, src.get(), QStringLiteral("NAME"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("secret"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Альфа"));

    // The memo's cursor is taken to the end so that the "2" follows "secret".
    memo->moveCursor(QTextCursor::End);
    typeText(memo, QStringLiteral("2"));
    EXPECT_EQ(org->value(QStringLiteral("PASS")).toString(), QStringLiteral("secret2"));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(org->value(QStringLiteral("NAME")).toString(), QStringLiteral("Бета"));
    org->post();
    EXPECT_EQ(stored(QStringLiteral("PASS"), 1).toString(), QStringLiteral("secret2"));
    EXPECT_EQ(stored(QStringLiteral("NAME"), 1).toString(), QStringLiteral("Бета"));
    go(4); // "Дельта" is not among the items
    // A text that is not in the list selects nothing, so the combo does not show another row's
    // name in its place.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

// Checks four grounds for refusing edits: a read-only dataset, a calculated field, a flag set on
// the binding and a closed dataset. Any one of them is enough, whatever the others say.
TEST_F(BinderTest, ControlsOfReadOnlyDatasetsAndFieldsAreReadOnly)
{
    auto ro = openOrg(true);
    db::DataSource roSrc(ro.get());
    db::Dataset calc(d, read, QStringLiteral("CALC"));
    calc.setSelectSql(QStringLiteral("select * from ORG order by ID"));
    // The dataset gets an update object so that it can be edited; NAME then stays writable, and
    // CAPTION is read-only for being calculated and not because of its dataset.
    calc.setUpdateObject(&upd);
    // The calculated field is added and its handler set before open(), so the first row already
    // has its caption, "Альфа!", when the control is bound.
    calc.addCalcField(QStringLiteral("CAPTION"));
    calc.onCalcFields = [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("CAPTION"), ds.field(QStringLiteral("NAME")).asString() + QStringLiteral("!"));
    };
    calc.open();
    db::DataSource calcSrc(&calc);

    QWidget form;
    auto* roName = new QLineEdit(&form);
    auto* roFlag = new QCheckBox(&form);
    auto* roDate = new DateEdit(&form);
    auto* caption = new QLineEdit(&form);
    auto* name = new QLineEdit(&form);
    Binder::bind(roName, &roSrc, QStringLiteral("NAME"));
    Binder::bind(roFlag, &roSrc, QStringLiteral("FLAG"));
    Binder::bind(roDate, &roSrc, QStringLiteral("DAT"));
    Binder::bind(caption, &calcSrc, QStringLiteral("CAPTION"));
    Binder::bind(name, &calcSrc, QStringLiteral("NAME"));
    EXPECT_TRUE(roName->isReadOnly());
    // A QCheckBox has no read-only state of its own, so it is disabled instead; the line edits
    // stay enabled and their text can still be selected.
    EXPECT_FALSE(roFlag->isEnabled());
    EXPECT_TRUE(roDate->isReadOnly());
    EXPECT_EQ(roName->text(), QStringLiteral("Альфа"));
    EXPECT_TRUE(caption->isReadOnly());
    EXPECT_EQ(caption->text(), QStringLiteral("Альфа!"));
    EXPECT_FALSE(name->isReadOnly());

    Binder::bindingOf(name)->setReadOnly(true);
    EXPECT_TRUE(name->isReadOnly());
    calc.close();
    // Clearing the flag does not by itself make the control writable: the binding looks at the
    // dataset as well, and that one is closed.
    Binder::bindingOf(name)->setReadOnly(false);
    EXPECT_TRUE(name->isReadOnly()); // nothing to edit in a closed dataset
    EXPECT_TRUE(name->text().isEmpty());
}

// The search goes through a widget's descendants and matches by dataset and field. The second half
// colours the controls found and puts their palettes back.
TEST_F(BinderTest, ControlsForFindsTheFormsControlsOfAFieldAndColoursThem)
{
    // A second dataset over the same table. Its control on NAME must not be found, which shows
    // that the dataset itself is compared and not just the field's name.
    auto other = openOrg();
    db::DataSource otherSrc(other.get());
    QWidget form, elsewhere;
    auto* name = new QLineEdit(&form);
    auto* panel = new QWidget(&form);
    auto* nested = new QComboBox(panel);
    auto* date = new DateEdit(&form);
    auto* otherName = new QLineEdit(&form);
    auto* outside = new QLineEdit(&elsewhere);
    Binder::bind(name, src.get(), QStringLiteral("NAME"));
    // Bound with a lower-case name on purpose: the search for "NAME" has to find it, so field
    // names match without regard to case.
    Binder::bind(nested, src.get(), QStringLiteral("name"));
    Binder::bind(date, src.get(), QStringLiteral("DAT"));
    Binder::bind(otherName, &otherSrc, QStringLiteral("NAME"));
    Binder::bind(outside, src.get(), QStringLiteral("NAME"));

    const QList<QWidget*> found = Binder::controlsFor(&form, org.get(), QStringLiteral("NAME"));
    // Compared as sets, because the order in which the controls are found is not part of what is
    // promised here.
    EXPECT_EQ(QSet<QWidget*>(found.begin(), found.end()), (QSet<QWidget*>{name, nested}));
    // The same search started from the panel finds only what lies inside it, so name, which lies
    // beside the panel, is left out.
    EXPECT_EQ(Binder::controlsFor(panel, org.get(), QStringLiteral("NAME")), QList<QWidget*>{nested});
    EXPECT_EQ(Binder::controlsFor(&form, org.get(), QStringLiteral("DAT")), QList<QWidget*>{date});
    EXPECT_TRUE(Binder::controlsFor(&form, org.get(), QStringLiteral("SUMMA")).isEmpty());
    EXPECT_EQ(Binder::bindingOf(date)->fieldName(), QStringLiteral("DAT"));
    EXPECT_EQ(Binder::bindingOf(date)->dataSource(), src.get());
    EXPECT_EQ(Binder::bindingOf(panel), nullptr);

    // Marking and unmarking: a control with its own palette gets it back.
    const QColor missing(255, 202, 202);
    QPalette own = date->palette();
    own.setColor(QPalette::Base, Qt::yellow);
    // Gives this control a palette of its own, unlike name and nested. Restoring has to return the
    // yellow here and the inherited colours there.
    date->setPalette(own);
    const QColor plain = name->palette().color(QPalette::Base);
    for (QWidget* w : found + QList<QWidget*>{date})
        setColour(w, missing);
    // If the second call saved the palette again, it would take the marked one for the original
    // and restoring would leave the control coloured.
    setColour(name, missing); // twice keeps the first original
    EXPECT_EQ(name->palette().color(QPalette::Base), missing);
    EXPECT_EQ(date->palette().color(QPalette::Base), missing);
    // The combo is checked by its Button colour, while the edits are checked by Base.
    EXPECT_EQ(nested->palette().color(QPalette::Button), missing);
    for (QWidget* w : found + QList<QWidget*>{date})
        restoreColour(w);
    EXPECT_EQ(name->palette().color(QPalette::Base), plain);
    // The attribute must be off again, not just the colour right: a widget with its own palette
    // set would no longer follow its parent's or the application's palette.
    EXPECT_FALSE(name->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(date->palette().color(QPalette::Base), QColor(Qt::yellow));
}

// A card over a row of every kind of column a card shows: a text of 12
// characters, an amount DECIMAL(18,2), a SMALLINT, an INTEGER, a date and a
// memo of 10 characters, each captioned, with a name to leave to and "Выход".
class FitTest : public UiDbTest {
protected:
    void SetUp() override
    {
        UiDbTest::SetUp();
        // The table is created and filled before the dataset is opened on it. Its columns are
        // narrow on purpose, as the tests type values that just fit and values that just do not.
        tdb.exec({QStringLiteral("create table FIT (ID integer not null primary key, TEL varchar(12), DIST "
                                 "decimal(18,2), PCH smallint, AREA integer, DAT date, NOTE varchar(10), NAME "
                                 "varchar(50))"),
                  QStringLiteral("insert into FIT values (1, '22-33-44', 5.50, 12, 300, '2026-01-10', 'прим', 'Склад')")});
        // Rows are found by the key's old value and all other columns are written, so a post
        // stores the whole row and not just the changed field.
        fitUpd.modifySql = QStringLiteral("update FIT set TEL=:TEL, DIST=:DIST, PCH=:PCH, AREA=:AREA, DAT=:DAT, "
                                          "NOTE=:NOTE, NAME=:NAME where ID=:OLD_ID");
        fitUpd.transaction = &write;
        fit = std::make_unique<db::Dataset>(d, read, QStringLiteral("FIT"));
        fit->setSelectSql(QStringLiteral("select * from FIT order by ID"));
        fit->setUpdateObject(&fitUpd);
        fit->open();
        fitSrc = std::make_unique<db::DataSource>(fit.get());
    }
    void TearDown() override
    {
        // Taken down from the outside in: the source points at the dataset, and the dataset uses
        // the base fixture's connection and transaction.
        fitSrc.reset();
        fit.reset();
        UiDbTest::TearDown();
    }
    // Reads a column of row 1 in a transaction of its own, so it sees what has been committed and
    // not what the dataset holds in memory.
    QVariant storedFit(const QString& column)
    {
        QVariant v;
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement st(d, t, QStringLiteral("select * from FIT where ID=1"));
            st.execute();
            v = st.value(column);
        });
        return v;
    }
    // Declared before the dataset, which is given its address, so that it is destroyed after it.
    db::UpdateSql fitUpd;
    std::unique_ptr<db::Dataset> fit;
    std::unique_ptr<db::DataSource> fitSrc;
};

// One captioned control for each column of FIT except the key. The controls are found again by
// field name, so a table of cases can pick them by text.
class FitForm : public QDialog {
public:
    explicit FitForm(db::DataSource* src)
    {
        auto* g = new QGridLayout(this);
        int row = 0;
        // Adds the label and the control on the same grid row, then binds by the control's type. A
        // DateEdit takes the QLineEdit branch, as it derives from that class. The object name is
        // the field's name, which is what control() searches for.
        auto add = [&](const char* caption, QWidget* w, const char* field) {
            g->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
            g->addWidget(w, row++, 1);
            w->setObjectName(QString::fromLatin1(field));
            if (auto* e = qobject_cast<QLineEdit*>(w))
                Binder::bind(e, src, QString::fromLatin1(field));
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                Binder::bind(m, src, QString::fromLatin1(field));
        };
        add("Телефон:", new QLineEdit(this), "TEL");
        add("Расстояние до ПЧ(км)", new QLineEdit(this), "DIST");
        add("Пожарная часть", new QLineEdit(this), "PCH");
        add("Площадь", new QLineEdit(this), "AREA");
        add("Дата", date = new DateEdit(this), "DAT");
        add("Примечание", new QPlainTextEdit(this), "NOTE");
        add("Наименование", name = new QLineEdit(this), "NAME");
        exit = new QPushButton(QStringLiteral("Выход"), this);
        g->addWidget(exit, row, 0);
        connect(exit, &QPushButton::clicked, this, [this] { ++pressed; });
    }
    // Gives null for a name that was not added; the tests dereference the result, so a case has to
    // use one of the names given to add().
    QWidget* control(const char* field) const { return findChild<QWidget*>(QString::fromLatin1(field)); }
    DateEdit* date;
    QLineEdit* name;
    QPushButton* exit;
    int pressed = 0;
};

// Whatever a column cannot hold is refused when the field is left, naming
// the field; the row keeps its value, the typed text stays with the focus
// until Esc brings the stored value back; what fits is written and stored.
TEST_F(FitTest, EveryFieldRefusesWhatItsColumnCannotHoldWhenLeft)
{
    struct Case {
        const char* name;
        const char* field;
        QString typed;      // over the whole text, key by key
        QVariant expected;  // the field afterwards when taken
        const char* said;   // part of the one message; null: taken
    };
    // The amount is given in hundredths: amount(1250) is 12,50.
    const auto amount = [](qint64 mantissa) { return QVariant::fromValue(db::Decimal(mantissa, 2)); };
    // The limits of DIST are those of a 64-bit count of hundredths: 9223372036854775807 is
    // 92233720368547758,07. So 92233720368547758 fits as ...5800 hundredths, while the next whole
    // number does not. The least value ends in ,08, and ,09 is one too far.
    const std::vector<Case> cases = {
        {"telephone", "TEL", QStringLiteral("22-33-55"), QStringLiteral("22-33-55"), nullptr},
        {"telephone outside the code page", "TEL", QStringLiteral("8☎(495)1"), {},
         "Поле «Телефон»: знаки «☎» не сохраняются"},
        {"telephone too long", "TEL", QStringLiteral("+7 495 123-45-67"), {}, "Поле «Телефон»: текст длиннее 12 знаков"},
        {"Cyrillic and signs of the code page", "TEL", QStringLiteral("№ 5 «доп.»"), QStringLiteral("№ 5 «доп.»"),
         nullptr},
        {"amount", "DIST", QStringLiteral("12,5"), amount(1250), nullptr},
        {"amount of three places", "DIST", QStringLiteral("12,345"), {},
         "Поле «Расстояние до ПЧ(км)»: «12,345» — слишком много знаков после запятой"},
        {"amount beyond the column", "DIST", QStringLiteral("99999999999999999"), {},
         "Поле «Расстояние до ПЧ(км)»: число «99999999999999999» больше, чем вмещает это поле"},
        {"amount just beyond the column", "DIST", QStringLiteral("92233720368547759"), {}, "больше, чем вмещает"},
        {"greatest whole amount", "DIST", QStringLiteral("92233720368547758"), amount(9223372036854775800), nullptr},
        {"least amount", "DIST", QStringLiteral("-92233720368547758,08"),
         amount(std::numeric_limits<qint64>::min()), nullptr},
        {"amount just below the column", "DIST", QStringLiteral("-92233720368547758,09"), {},
         "больше, чем вмещает это поле (от -92233720368547758,08 до 92233720368547758,07)"},
        {"amount in groups of a no-break space", "DIST", QStringLiteral("1\u00a0234,5"), amount(123450), nullptr},
        {"amount of too many digits to read", "DIST", QStringLiteral("123456789012345678901234"), {},
         "больше, чем вмещает"},
        {"no amount", "DIST", QStringLiteral("12,5км"), {}, "Поле «Расстояние до ПЧ(км)»: «12,5км» не является числом"},
        {"small integer", "PCH", QStringLiteral("32767"), 32767, nullptr},
        {"small integer beyond the column", "PCH", QStringLiteral("40000"), {},
         "Поле «Пожарная часть»: «40000» не является целым числом допустимой величины (от -32768 до 32767)"},
        {"integer", "AREA", QStringLiteral("-2147483648"), int(INT_MIN), nullptr},
        {"integer in groups", "AREA", QStringLiteral("1 234"), 1234, nullptr},
        {"integer in groups of a no-break space", "AREA", QStringLiteral("-2\u00a0147\u00a0483\u00a0648"),
         int(INT_MIN), nullptr},
        {"integer in groups with a fraction", "AREA", QStringLiteral("1 234,5"), {},
         "Поле «Площадь»: «1 234,5» не является целым числом"},
        {"integer in groups beyond the column", "AREA", QStringLiteral("2 147 483 648"), {},
         "не является целым числом допустимой величины (от -2147483648 до 2147483647)"},
        {"no integer", "AREA", QStringLiteral("T4-77"), {}, "Поле «Площадь»: «T4-77» не является целым числом"},
        {"integer beyond the column", "AREA", QStringLiteral("2147483648"), {}, "не является целым числом"},
        {"date", "DAT", QStringLiteral("15012027"), QDate(2027, 1, 15), nullptr},
        {"no date", "DAT", QStringLiteral("31022024"), {}, "Поле «Дата»: «31.02.2024» не является датой"},
        {"memo", "NOTE", QStringLiteral("заметка"), QStringLiteral("заметка"), nullptr},
        {"memo too long", "NOTE", QStringLiteral("длинная заметка"), {}, "Поле «Примечание»: текст длиннее 10 знаков"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitForm f(fitSrc.get());
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        said.said.clear();
        const QString field = QString::fromLatin1(c.field);
        const QVariant before = fit->value(field);
        QWidget* w = f.control(c.field);
        auto* edit = qobject_cast<QLineEdit*>(w);
        auto* memo = qobject_cast<QPlainTextEdit*>(w);
        // Lets the checks below treat line edits and the memo alike; exactly one of the two
        // pointers is set.
        const auto shownText = [&] { return edit ? edit->text() : memo->toPlainText(); };
        const QString shownBefore = shownText();

        w->setFocus();
        if (edit) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            edit->setCursorPosition(0);
        } else {
            // The memo has no cursor position to set: once its whole text is deleted, the cursor
            // is already at the start.
            memo->selectAll();
            QTest::keyClick(memo, Qt::Key_Delete);
        }
        typeText(w, c.typed);
        // The focus moves without a key or click, so the refusal cannot rely on stopping an event;
        // it has to bring the focus back, which may need the event loop to run.
        f.name->setFocus(); // leaving the field
        QCoreApplication::processEvents();

        // Amounts compare as numbers, "12,5" = "12,50".
        auto shown = [](const QVariant& v) {
            // Without bringing both to two places, a value kept with another scale would differ as
            // text, 12.5 against 12.50, though the number is the same.
            if (v.userType() == qMetaTypeId<db::Decimal>())
                return v.value<db::Decimal>().rescaled(2).toString();
            return db::Dataset::displayText(v, db::FieldType::Unknown);
        };
        if (!c.said) {
            EXPECT_TRUE(said.said.isEmpty()) << said.said.value(0).text.toStdString();
            EXPECT_EQ(shown(fit->value(field)), shown(c.expected));
            // An accepted value must leave nothing behind that blocks the buttons.
            QTest::mouseClick(f.exit, Qt::LeftButton);
            EXPECT_EQ(f.pressed, 1);
            if (fit->editing())
                fit->post();
            EXPECT_EQ(shown(storedFit(field)), shown(c.expected));
        } else {
            ASSERT_EQ(said.texts(MessageKind::Error).size(), 1);
            const QString text = said.texts(MessageKind::Error)[0];
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.said))) << text.toStdString();
            // The row never holds what its column cannot: a save stores the old value.
            EXPECT_EQ(fit->value(field), before);
            EXPECT_EQ(QApplication::focusWidget(), w);
            EXPECT_EQ(shownText(), edit == f.date ? f.date->text() : c.typed);
            // The window's buttons wait for the text to be mended or dropped.
            QTest::mouseClick(f.exit, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(f.pressed, 0);
            EXPECT_EQ(said.said.size(), 1);
            EXPECT_EQ(QApplication::focusWidget(), w);
            // Esc: the stored value again, and the button acts.
            QTest::keyClick(w, Qt::Key_Escape);
            EXPECT_EQ(shownText(), shownBefore);
            EXPECT_EQ(fit->value(field), before);
            QTest::mouseClick(f.exit, Qt::LeftButton);
            // Exactly one press in all: the click held back earlier is dropped, not delivered
            // late.
            EXPECT_EQ(f.pressed, 1);
            if (fit->editing())
                fit->post();
            // The old value is compared after the post, to show that a refused text does not get
            // stored by a later save either.
            EXPECT_EQ(shown(storedFit(field)), shown(before));
        }
        fit->refresh();
    }
}

// A window torn down, or hidden, with the focus in a field: the field is not
// left. Neither the window's own leaving handlers (they may use what its
// destructor already freed) nor the binding's check of a refused text run.
TEST_F(FitTest, AFieldOfAWindowTornDownIsNotLeft)
{
    struct Case {
        const char* name;
        const char* field;
        QString typed;
        bool hide; // hidden first, then torn down
    };
    const std::vector<Case> cases = {
        {"text", "TEL", QStringLiteral("1"), false},
        {"text its column cannot hold", "TEL", QStringLiteral("☎"), false},
        {"amount of three places", "DIST", QStringLiteral("1,234"), false},
        {"amount", "DIST", QStringLiteral("7"), false},
        {"no integer", "AREA", QStringLiteral("T4-77"), false},
        {"date half typed", "DAT", QStringLiteral("3102"), false},
        {"memo too long", "NOTE", QStringLiteral("длинная заметка"), false},
        {"text, hidden first", "TEL", QStringLiteral("☎"), true},
        {"no integer, hidden first", "AREA", QStringLiteral("T4-77"), true},
    };
    // A window whose handlers of its fields use a part of it its destructor frees.
    class Card : public FitForm {
    public:
        // The handlers are connected to the edits the base constructor has already made, and late
        // points outside the card, so the count can be read after the card is gone.
        Card(db::DataSource* src, int* late) : FitForm(src), late_(late)
        {
            for (QLineEdit* e : findChildren<QLineEdit*>())
                connect(e, &QLineEdit::editingFinished, this, [this] {
                    if (!logic_)
                        ++*late_;
                });
        }
        // The child controls are deleted later, by the base class destructors. With logic_ emptied
        // here, a leaving handler that runs from then on finds it null and is counted.
        ~Card() override { logic_.reset(); }

    private:
        int* late_;
        std::unique_ptr<int> logic_ = std::make_unique<int>(0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int late = 0;
        said.said.clear();
        {
            // The card lives only in this inner block, so it is destroyed with the focus still in
            // the field and before the events below are run.
            auto card = std::make_unique<Card>(fitSrc.get(), &late);
            card->show();
            card->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
            QWidget* w = card->control(c.field);
            w->setFocus();
            typeText(w, c.typed);
            // Makes sure that the case tests what it says: without the focus in the box there
            // would be nothing to leave when the window goes.
            ASSERT_EQ(QApplication::focusWidget(), w);
            if (c.hide)
                card->hide();
        }
        // Catches work the binding may have queued as the window went, such as a message shown
        // later from the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(late, 0) << "a leaving handler ran on the window torn down";
        EXPECT_TRUE(said.said.isEmpty()) << said.said.value(0).text.toStdString();
        // Text typed into a plain field has already started an edit of the row. It is dropped so
        // that the next case starts from the stored values.
        if (fit->editing())
            fit->cancel();
    }
}

} // namespace
