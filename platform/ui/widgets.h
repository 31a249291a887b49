#pragma once
// The controls as the windows build them: each made with its object name
// (what the tests and the bindings find it by) and the look the windows
// share, so that a form only places them.
#include <QString>
#include <QStyle>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace ui {

class DateEdit;

// A push button that never becomes the dialog's default button (Enter in an
// editor does not press it), with a standard icon unless SP_CustomBase.
QPushButton* button(const QString& name, const QString& text, QWidget* parent,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase);

// A flat icon button of a record navigator, with its hint.
QToolButton* navButton(const QString& name, QStyle::StandardPixmap icon, const QString& hint, QWidget* parent);

// A one-line editor; maxLength 0 leaves the length free.
QLineEdit* edit(const QString& name, QWidget* parent, int maxLength = 0);

// The caption left of a control: right-aligned, vertically centred, with
// its hint when one is given.
QLabel* caption(const QString& text, QWidget* parent, const QString& hint = {});

// A label for a long value that belongs to no column (an object's name and
// address): wrapped over as many lines as it takes at the width its window
// gives it, so that it never widens the window past the screen.
QLabel* wrappedLabel(const QString& name, QWidget* parent);
// Shows a long value in a label: wrapped, with the whole text in its hint.
void showLongText(QLabel* label, const QString& text);

// A drop-down list; minimumLength > 0 sizes it to that many characters
// rather than to its longest item.
QComboBox* combo(const QString& name, QWidget* parent, int minimumLength = 0);

QCheckBox* checkBox(const QString& name, const QString& text, QWidget* parent);

// A date editor (dd.MM.yyyy) as wide as a date.
DateEdit* dateEdit(const QString& name, QWidget* parent);

// How a grid of records looks. Row numbers are never shown.
struct GridLook {
    int rowHeight = 0;       // pixels; 0: the grid's font height + 6
    bool stretchLast = true; // the last column takes the spare width
    bool alternate = true;   // rows in alternating colours
    bool wordWrap = true;
};
// Fixed 22-pixel rows of one line each, columns as wide as set.
inline constexpr GridLook kCompactGrid{22, false, true, false};

QTableView* grid(const QString& name, QWidget* parent, const GridLook& look = {});

// Controls shown for some records only keep their place while hidden, so
// that nothing around them moves when another record is chosen.
void keepPlaceWhenHidden(std::initializer_list<QWidget*> controls);

} // namespace ui
