/*
 * Builds widgets through the ui:: factory functions and reads their Qt properties back: the object
 * name a form finds them by, their texts, size limits and looks. Optional arguments are tried both
 * given and left out. Several expected defaults come from a fresh Qt widget or from the font in
 * use, so they follow the platform and not a literal. Widgets made for a parent on the stack are
 * handed that parent and need no delete in the tests.
 */
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A button made for a form never takes Enter from an editor of its dialog:
// the editor's Enter reaches the dialog, which neither presses the button
// nor closes.
TEST(WidgetsTest, ButtonsAreFoundByNameAndNeverTakeTheDialogsEnter)
{
    QDialog d;
    auto* editor = ui::edit(QStringLiteral("Edit1"), &d);
    QPushButton* plain = ui::button(QStringLiteral("BitBtn1"), QStringLiteral("Выбрать"), &d);
    QPushButton* icon = ui::button(QStringLiteral("BitBtn2"), QStringLiteral("Удалить"), &d, QStyle::SP_TrashIcon);
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), plain);
    EXPECT_EQ(plain->text(), QStringLiteral("Выбрать"));
    EXPECT_TRUE(plain->icon().isNull());
    EXPECT_FALSE(icon->icon().isNull());
    // QDialog passes Enter to its default button, and a QPushButton inside a dialog is autoDefault
    // unless told otherwise. With the dialog shown and the focus in the editor, an ordinary button
    // would therefore be clicked by the key press below.
    d.show();
    editor->setFocus();
    QSignalSpy clicked1(plain, &QPushButton::clicked);
    QSignalSpy clicked2(icon, &QPushButton::clicked);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(clicked1.count() + clicked2.count(), 0);
    // Accepting or rejecting the dialog would have hidden it.
    EXPECT_TRUE(d.isVisible());

    QToolButton* nav = ui::navButton(QStringLiteral("NavFirst"), QStyle::SP_MediaSkipBackward,
                                     QStringLiteral("Первая запись"), &d);
    EXPECT_EQ(nav->objectName(), QStringLiteral("NavFirst"));
    EXPECT_EQ(nav->toolTip(), QStringLiteral("Первая запись"));
    EXPECT_TRUE(nav->autoRaise());
    EXPECT_FALSE(nav->icon().isNull());
}

TEST(WidgetsTest, EditorsCaptionsListsAndBoxes)
{
    QWidget w;
    QLineEdit* free = ui::edit(QStringLiteral("DBEditNOM"), &w);
    QLineEdit* limited = ui::edit(QStringLiteral("DBEditBLANC_NOM"), &w, 99);
    EXPECT_EQ(free->objectName(), QStringLiteral("DBEditNOM"));
    // Without a limit the editor keeps Qt's own maximum, read here from a fresh QLineEdit.
    EXPECT_EQ(free->maxLength(), QLineEdit().maxLength());
    EXPECT_EQ(limited->maxLength(), 99);

    QLabel* plain = ui::caption(QStringLiteral("№ акта:"), &w);
    QLabel* hinted = ui::caption(QStringLiteral("Этажность "), &w, QStringLiteral("Укажите этажность"));
    EXPECT_EQ(plain->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(plain->toolTip().isEmpty());
    EXPECT_EQ(hinted->toolTip(), QStringLiteral("Укажите этажность"));

    QComboBox* natural = ui::combo(QStringLiteral("DBLookupComboBox1"), &w);
    QComboBox* narrow = ui::combo(QStringLiteral("ComboBox_np"), &w, 24);
    EXPECT_EQ(natural->objectName(), QStringLiteral("DBLookupComboBox1"));
    EXPECT_EQ(natural->sizeAdjustPolicy(), QComboBox().sizeAdjustPolicy());
    // The width argument switches the policy as well: the size hint then comes from the 24
    // characters set as minimum contents length, not from the longest item, so long items do not
    // widen the form.
    EXPECT_EQ(narrow->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EXPECT_EQ(narrow->minimumContentsLength(), 24);

    QCheckBox* box = ui::checkBox(QStringLiteral("CheckBox_arj"), QStringLiteral("Отображать архивные объекты"), &w);
    EXPECT_EQ(w.findChild<QCheckBox*>(QStringLiteral("CheckBox_arj")), box);
    EXPECT_EQ(box->text(), QStringLiteral("Отображать архивные объекты"));
}

// A long value (an object's name and address) never widens its window: its
// label wraps it and keeps its whole text in the hint, text that looks like
// markup shown as typed in both.
TEST(WidgetsTest, ALongValueWrapsAndKeepsItsWholeTextInTheHint)
{
    QWidget w;
    QLabel* l = ui::wrappedLabel(QStringLiteral("LabelObject"), &w);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LabelObject")), l);
    const QString name = QStringLiteral("Спальный корпус ГБУ СО КК \"Краснодарский дом-интернат для престарелых и "
                                        "инвалидов\" Адрес: п.Знаменский ул. ПРИРОДНАЯ д.12");
    ui::showLongText(l, name);
    EXPECT_EQ(l->text(), name);
    EXPECT_EQ(l->toolTip(), name);
    EXPECT_TRUE(l->wordWrap());
    // On one line the label would need about the full width of the text; less than a quarter of it
    // shows that the wrapping really lets the window stay narrow.
    EXPECT_LT(l->minimumSizeHint().width(), l->fontMetrics().horizontalAdvance(name) / 4);
    // A label made elsewhere wraps once it shows a long value.
    QLabel plain;
    const QString markup = QStringLiteral("Кафе <b>Ромашка</b> & бар");
    ui::showLongText(&plain, markup);
    EXPECT_TRUE(plain.wordWrap());
    EXPECT_EQ(plain.textFormat(), Qt::PlainText);
    EXPECT_EQ(plain.text(), markup);
    // A label can be switched to plain text, but a tooltip has no such setting and Qt guesses from
    // the text whether it is rich. The angle brackets and the ampersand are therefore expected as
    // entities, which the tooltip shows as the characters typed.
    EXPECT_TRUE(plain.toolTip().contains(QStringLiteral("&lt;b&gt;Ромашка&lt;/b&gt;")) &&
                plain.toolTip().contains(QStringLiteral("&amp;")))
        << plain.toolTip().toStdString();
}

TEST(WidgetsTest, GridLooks)
{
    QWidget w;
    QTableView* standard = ui::grid(QStringLiteral("DBGrid1"), &w);
    EXPECT_EQ(standard->objectName(), QStringLiteral("DBGrid1"));
    // The parent is never shown, so isVisible() would be false for any child; isVisibleTo() tells
    // what would appear if the parent were shown.
    EXPECT_FALSE(standard->verticalHeader()->isVisibleTo(&w));
    // The standard row follows the font: a font 16 pixels high gives rows of 22.
    EXPECT_EQ(standard->verticalHeader()->defaultSectionSize(), standard->fontMetrics().height() + 6);
    EXPECT_TRUE(standard->horizontalHeader()->stretchLastSection());
    EXPECT_TRUE(standard->alternatingRowColors());
    EXPECT_TRUE(standard->wordWrap());

    QTableView* compact = ui::grid(QStringLiteral("DBGrid4"), &w, ui::kCompactGrid);
    EXPECT_FALSE(compact->verticalHeader()->isVisibleTo(&w));
    // The compact row is 22 whatever the font.
    EXPECT_EQ(compact->verticalHeader()->defaultSectionSize(), 22);
    EXPECT_FALSE(compact->horizontalHeader()->stretchLastSection());
    EXPECT_TRUE(compact->alternatingRowColors());
    EXPECT_FALSE(compact->wordWrap());

    // Only the named member is changed; the stretched last column checked below shows that the
    // other options keep their defaults.
    QTableView* plain = ui::grid(QStringLiteral("DBGridLicences"), &w, {.alternate = false});
    EXPECT_FALSE(plain->alternatingRowColors());
    EXPECT_TRUE(plain->horizontalHeader()->stretchLastSection());
}

} // namespace
