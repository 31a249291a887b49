#include "platform/ui/binder.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ui;

namespace {

class BinderTest : public UiDbTest {
protected:
    void SetUp() override
    {
        UiDbTest::SetUp();
        src = std::make_unique<db::DataSource>(org.get());
    }
    void TearDown() override
    {
        src.reset();
        UiDbTest::TearDown();
    }
    // Shows the form and gives it the focus, so that leaving a control finishes its editing.
    static void showActive(QWidget& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void go(int id) { ASSERT_TRUE(org->locate(QStringLiteral("ID"), id)); }

    std::unique_ptr<db::DataSource> src;
};

TEST_F(BinderTest, TypingInALineEditEditsTheRowAndIsPosted)
{
    QWidget form;
    auto* name = new QLineEdit(&form);
    auto* twin = new QLineEdit(&form); // another control over the same field
    Binder::bind(name, src.get(), QStringLiteral("NAME"));
    Binder::bind(twin, src.get(), QStringLiteral("NAME"));
    EXPECT_EQ(name->text(), QStringLiteral("Альфа"));
    EXPECT_FALSE(name->isReadOnly());

    name->end(false);
    typeText(name, QStringLiteral(" и К"));
    EXPECT_EQ(org->state(), db::DataSetState::Edit);
    EXPECT_EQ(org->value(QStringLiteral("NAME")).toString(), QStringLiteral("Альфа и К"));
    EXPECT_EQ(twin->text(), QStringLiteral("Альфа и К"));
    EXPECT_EQ(name->text(), QStringLiteral("Альфа и К"));

    org->next(); // posts, as leaving the row does
    EXPECT_EQ(stored(QStringLiteral("NAME"), 1).toString(), QStringLiteral("Альфа и К"));
    EXPECT_EQ(name->text(), QStringLiteral("Бета"));

    // Clearing the text clears the field.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_TRUE(org->field(QStringLiteral("NAME")).isNull());
    org->post();
    EXPECT_TRUE(stored(QStringLiteral("NAME"), 2).isNull());
}

TEST_F(BinderTest, TypingIntoAnEmptyDatasetAppendsARow)
{
    org->setSelectSql(QStringLiteral("select * from ORG where ID > 100"));
    org->open();
    ASSERT_TRUE(org->isEmpty());
    QWidget form;
    auto* name = new QLineEdit(&form);
    Binder::bind(name, src.get(), QStringLiteral("NAME"));
    typeText(name, QStringLiteral("Эпсилон"));
    EXPECT_EQ(org->state(), db::DataSetState::Insert);
    EXPECT_EQ(name->text(), QStringLiteral("Эпсилон"));
    org->setValue(QStringLiteral("ID"), 7);
    org->post();
    EXPECT_EQ(stored(QStringLiteral("NAME"), 7).toString(), QStringLiteral("Эпсилон"));
}

TEST_F(BinderTest, RefusedEditIsReportedAndTheControlShowsTheFieldAgain)
{
    org->beforeEdit = [](db::Dataset&) { throw db::Error(QStringLiteral("Нет прав на изменение")); };
    QWidget form;
    auto* name = new QLineEdit(&form);
    Binder::bind(name, src.get(), QStringLiteral("NAME"));
    typeText(name, QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(org->state(), db::DataSetState::Browse);
    EXPECT_EQ(name->text(), QStringLiteral("Альфа"));
    EXPECT_EQ(said.texts(MessageKind::Error), QStringList{QStringLiteral("Нет прав на изменение")});
}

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
        flag->click();
        EXPECT_EQ(org->state(), db::DataSetState::Edit);
        org->post();
        EXPECT_EQ(stored(QStringLiteral("FLAG"), c.id).toString().trimmed(), c.after);
        EXPECT_EQ(flag->isChecked(), c.after == QLatin1String("Y"));
    }
}

TEST_F(BinderTest, LookupComboShowsTheListTextAndWritesTheKey)
{
    db::Dataset kinds(d, read, QStringLiteral("KIND"));
    kinds.setSelectSql(QStringLiteral("select * from KIND order by COD"));
    kinds.open();
    QWidget form;
    auto* kind = new QComboBox(&form);
    Binder::bindLookup(kind, src.get(), QStringLiteral("KIND"), &kinds, QStringLiteral("COD"), QStringLiteral("NAME"));
    EXPECT_EQ(kind->count(), 3);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Больница")); // ORG 1 has KIND 2
    go(4);
    EXPECT_EQ(kind->currentIndex(), -1); // no kind
    go(3);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Склад"));
    EXPECT_EQ(kinds.recNo(), 0); // the list is read, not moved

    go(2); // KIND 1, "Школа"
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
        tool->setFocusPolicy(Qt::NoFocus);
        g->addWidget(exit, 4, 0);
        g->addWidget(tool, 4, 1);
        Binder::bind(date, src, QStringLiteral("DAT"));
        Binder::bind(summa, src, QStringLiteral("SUMMA"));
        Binder::bind(kind, src, QStringLiteral("KIND"));
        Binder::bind(name, src, QStringLiteral("NAME"));
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(exit), static_cast<QAbstractButton*>(tool)})
            QObject::connect(b, &QAbstractButton::clicked, &form, [this] { ++pressed; });
    }
    QWidget form;
    DateEdit* date;
    QLineEdit* summa;
    QLineEdit* kind;
    QLineEdit* name;
    QPushButton* exit;
    QToolButton* tool;
    int pressed = 0;
};

TEST_F(BinderTest, ParsedFieldsAreWrittenWhenLeftAndOnlyAsWholeValues)
{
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
    const QVariant unchanged;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedFieldsForm f(src.get());
        if (c.required)
            Binder::bindingOf(f.date)->setRequired(true);
        showActive(f.form);
        go(1);
        said.said.clear();
        QLineEdit* edit = c.control == Control::Date ? f.date : c.control == Control::Summa ? f.summa : f.kind;
        const QString field = c.control == Control::Date ? QStringLiteral("DAT")
                              : c.control == Control::Summa ? QStringLiteral("SUMMA")
                                                            : QStringLiteral("KIND");
        const QVariant before = org->value(field);
        const QString shownBefore = edit->text();

        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->setCursorPosition(0);
        for (QChar ch : c.typed) {
            typeText(edit, QString(ch));
            // Nothing reaches the row while the text is being typed.
            ASSERT_EQ(org->value(field), before);
        }
        switch (c.leave) {
        case Leave::Tab: QTest::keyClick(edit, Qt::Key_Tab); break;
        case Leave::Enter: QTest::keyClick(edit, Qt::Key_Return); break;
        case Leave::Esc: QTest::keyClick(edit, Qt::Key_Escape); break;
        case Leave::ExitButton: QTest::mouseClick(f.exit, Qt::LeftButton); break;
        case Leave::ToolButton: QTest::mouseClick(f.tool, Qt::LeftButton); break;
        }
        QCoreApplication::processEvents();

        const bool refused = c.said != nullptr;
        auto shown = [](const QVariant& v) { return db::Dataset::displayText(v, db::FieldType::Unknown); };
        if (c.expected.isValid())
            EXPECT_EQ(shown(org->value(field)), shown(c.expected));
        else
            EXPECT_EQ(org->value(field), before);
        if (refused) {
            ASSERT_EQ(said.texts(MessageKind::Error).size(), 1);
            const QString text = said.texts(MessageKind::Error)[0];
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.said))) << text.toStdString();
            EXPECT_FALSE(text.contains(field)) << text.toStdString();
            // The typed text stays to be mended, with the focus.
            EXPECT_EQ(edit->text(), edit == f.date ? f.date->text() : c.typed);
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(f.pressed, 0);
            // Leaving again, or another button, says nothing more and does nothing.
            QTest::mouseClick(f.exit, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(said.said.size(), 1);
            EXPECT_EQ(f.pressed, 0);
            EXPECT_EQ(QApplication::focusWidget(), edit);
            // Esc brings the field's value back; then the button acts.
            QTest::keyClick(edit, Qt::Key_Escape);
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
            EXPECT_EQ(f.pressed, button ? 1 : 0);
        }
        // What is stored is the field's value: never a refused or half-typed text.
        const QVariant expectedStored = c.expected.isValid() ? c.expected : before;
        if (org->editing())
            org->post();
        EXPECT_EQ(shown(stored(field, 1)), shown(expectedStored));
        org->refresh();
    }
}

TEST_F(BinderTest, AButtonActsOnTheValueJustTyped)
{
    ParsedFieldsForm f(src.get());
    QDate seen;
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
    EXPECT_EQ(seen, QDate(2026, 3, 3));
    // storeFocused refuses while the text is no date.
    f.date->setFocus();
    f.date->selectAll();
    QTest::keyClick(f.date, Qt::Key_Delete);
    typeText(f.date, QStringLiteral("3113"));
    EXPECT_FALSE(Binder::storeFocused());
    EXPECT_EQ(said.texts(MessageKind::Error).size(), 1);
    EXPECT_EQ(org->value(QStringLiteral("DAT")).toDate(), QDate(2026, 3, 3));
}

TEST_F(BinderTest, ARequiredRuleRefusesBlanks)
{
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
    Binder::setRequiredRule({});
    EXPECT_EQ(said.texts(MessageKind::Error), QStringList{QStringLiteral(
        "Поле «Сумма» должно быть заполнено. Введите значение или нажмите Esc, чтобы вернуть прежнее значение.")});
    EXPECT_FALSE(org->field(QStringLiteral("SUMMA")).isNull());
}

TEST_F(BinderTest, MemoAndTextComboWriteText)
{
    QWidget form;
    auto* memo = new QPlainTextEdit(&form);
    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма")});
    Binder::bind(memo, src.get(), QStringLiteral("PASS"));
    Binder::bind(combo, src.get(), QStringLiteral("NAME"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("secret"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Альфа"));

    memo->moveCursor(QTextCursor::End);
    typeText(memo, QStringLiteral("2"));
    EXPECT_EQ(org->value(QStringLiteral("PASS")).toString(), QStringLiteral("secret2"));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(org->value(QStringLiteral("NAME")).toString(), QStringLiteral("Бета"));
    org->post();
    EXPECT_EQ(stored(QStringLiteral("PASS"), 1).toString(), QStringLiteral("secret2"));
    EXPECT_EQ(stored(QStringLiteral("NAME"), 1).toString(), QStringLiteral("Бета"));
    go(4); // "Дельта" is not among the items
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

TEST_F(BinderTest, ControlsOfReadOnlyDatasetsAndFieldsAreReadOnly)
{
    auto ro = openOrg(true);
    db::DataSource roSrc(ro.get());
    db::Dataset calc(d, read, QStringLiteral("CALC"));
    calc.setSelectSql(QStringLiteral("select * from ORG order by ID"));
    calc.setUpdateObject(&upd);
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
    EXPECT_FALSE(roFlag->isEnabled());
    EXPECT_TRUE(roDate->isReadOnly());
    EXPECT_EQ(roName->text(), QStringLiteral("Альфа"));
    EXPECT_TRUE(caption->isReadOnly());
    EXPECT_EQ(caption->text(), QStringLiteral("Альфа!"));
    EXPECT_FALSE(name->isReadOnly());

    Binder::bindingOf(name)->setReadOnly(true);
    EXPECT_TRUE(name->isReadOnly());
    calc.close();
    Binder::bindingOf(name)->setReadOnly(false);
    EXPECT_TRUE(name->isReadOnly()); // nothing to edit in a closed dataset
    EXPECT_TRUE(name->text().isEmpty());
}

TEST_F(BinderTest, ControlsForFindsTheFormsControlsOfAFieldAndColoursThem)
{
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
    Binder::bind(nested, src.get(), QStringLiteral("name"));
    Binder::bind(date, src.get(), QStringLiteral("DAT"));
    Binder::bind(otherName, &otherSrc, QStringLiteral("NAME"));
    Binder::bind(outside, src.get(), QStringLiteral("NAME"));

    const QList<QWidget*> found = Binder::controlsFor(&form, org.get(), QStringLiteral("NAME"));
    EXPECT_EQ(QSet<QWidget*>(found.begin(), found.end()), (QSet<QWidget*>{name, nested}));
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
    date->setPalette(own);
    const QColor plain = name->palette().color(QPalette::Base);
    for (QWidget* w : found + QList<QWidget*>{date})
        setColour(w, missing);
    setColour(name, missing); // twice keeps the first original
    EXPECT_EQ(name->palette().color(QPalette::Base), missing);
    EXPECT_EQ(date->palette().color(QPalette::Base), missing);
    EXPECT_EQ(nested->palette().color(QPalette::Button), missing);
    for (QWidget* w : found + QList<QWidget*>{date})
        restoreColour(w);
    EXPECT_EQ(name->palette().color(QPalette::Base), plain);
    EXPECT_FALSE(name->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(date->palette().color(QPalette::Base), QColor(Qt::yellow));
}

} // namespace
