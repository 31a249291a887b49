#include "platform/ui/binder.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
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

TEST_F(BinderTest, DateEditWritesDatesBlanksAndReportsBadOnes)
{
    struct Case {
        const char* name;
        QString typed;     // digits over the mask into the blanked box
        QVariant expected; // field value afterwards; invalid = unchanged
        bool error;
    };
    const std::vector<Case> cases = {
        {"no such day", QStringLiteral("31022026"), QVariant(), true},
        {"half a date", QStringLiteral("0502"), QVariant(), true},
        {"a date", QStringLiteral("05022026"), QDate(2026, 2, 5), false},
        {"blank", QString(), QVariant(QMetaType(QMetaType::QDate)), false},
    };
    QWidget form;
    auto* date = new DateEdit(&form);
    auto* other = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(date);
    layout->addWidget(other);
    Binder::bind(date, src.get(), QStringLiteral("DAT"));
    showActive(form);

    go(2);
    EXPECT_TRUE(date->isBlank());
    go(1);
    EXPECT_EQ(date->text(), QStringLiteral("10.01.2026"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.said.clear();
        org->cancel();
        const QVariant before = org->value(QStringLiteral("DAT"));
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        date->setCursorPosition(0);
        typeText(date, c.typed);
        other->setFocus(); // leaving the box finishes the edit
        QCoreApplication::processEvents();

        if (c.error) {
            EXPECT_EQ(org->value(QStringLiteral("DAT")), before);
            ASSERT_EQ(said.texts(MessageKind::Error).size(), 1);
            EXPECT_TRUE(said.texts(MessageKind::Error)[0].contains(date->text()));
            EXPECT_TRUE(said.texts(MessageKind::Error)[0].contains(QStringLiteral("DAT")));
            EXPECT_EQ(QApplication::focusWidget(), date);
        } else {
            // A null date reads back as an empty QDate variant or an invalid one: compare as dates.
            EXPECT_EQ(org->field(QStringLiteral("DAT")).asDate(), c.expected.toDate());
            EXPECT_EQ(org->field(QStringLiteral("DAT")).isNull(), c.expected.isNull());
            EXPECT_TRUE(said.said.isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), other);
            org->post();
            EXPECT_EQ(stored(QStringLiteral("DAT"), 1).toDate(), c.expected.toDate());
        }
    }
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
