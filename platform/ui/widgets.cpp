/*
 * Makes controls as children of the parent passed in, gives them the name and look the caller asks
 * for and returns them for the form to lay out. Qt deletes each one with its parent; made with a
 * null parent, it is the caller's to delete. No state is kept between calls. showLongText and
 * keepPlaceWhenHidden work on controls that already exist.
 */
#include "platform/ui/widgets.h"

#include "platform/ui/binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

namespace ui {

QPushButton* button(const QString& name, const QString& text, QWidget* parent, QStyle::StandardPixmap icon)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(b->style()->standardIcon(icon));
    b->setAutoDefault(false);
    return b;
}

QToolButton* navButton(const QString& name, QStyle::StandardPixmap icon, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(b->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QLineEdit* edit(const QString& name, QWidget* parent, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Zero or less keeps Qt's own limit of 32767 characters.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLabel* caption(const QString& text, QWidget* parent, const QString& hint)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!hint.isEmpty())
        l->setToolTip(hint);
    return l;
}

namespace {

// A hint that shows text as typed, even when it looks like markup.
QString plainHint(const QString& text) { return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text; }

} // namespace

QLabel* wrappedLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

// The format is set before the text, so a value such as "<b>1</b>" shows its tags. A tooltip has
// no format setting, hence plainHint.
void showLongText(QLabel* label, const QString& text)
{
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setToolTip(plainHint(text));
}

QComboBox* combo(const QString& name, QWidget* parent, int minimumLength)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    if (minimumLength > 0) {
        // Under this policy the items no longer affect the size hint, so filling the list later
        // does not widen the form.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(minimumLength);
    }
    return c;
}

QCheckBox* checkBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

DateEdit* dateEdit(const QString& name, QWidget* parent)
{
    auto* e = new DateEdit(parent);
    e->setObjectName(name);
    // Measured with one digit more than a date has; the 16 pixels are added for what surrounds the
    // text. The width stays fixed if the font changes later.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    return e;
}

QTableView* grid(const QString& name, QWidget* parent, const GridLook& look)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->verticalHeader()->setVisible(false);
    // A font 16 pixels high gives rows of 22.
    g->verticalHeader()->setDefaultSectionSize(look.rowHeight > 0 ? look.rowHeight : g->fontMetrics().height() + 6);
    g->horizontalHeader()->setStretchLastSection(look.stretchLast);
    // Titles keep their weight whatever is chosen: a bold title outgrows the width set for it.
    g->horizontalHeader()->setHighlightSections(false);
    g->setAlternatingRowColors(look.alternate);
    g->setWordWrap(look.wordWrap);
    return g;
}

void keepPlaceWhenHidden(std::initializer_list<QWidget*> controls)
{
    for (QWidget* w : controls) {
        // sizePolicy() returns a copy, so the changed policy has to be set back.
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

} // namespace ui
