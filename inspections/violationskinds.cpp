/*
 * Shows a modal list in which the sign of a line's id decides how it behaves: a positive id is a
 * kind that can be chosen, anything else is a heading. addLine extends the list widget and List
 * together, so one row number serves both. A change of the current row runs lineChanged, which
 * refreshes the memo and the button, and choose repeats the id test before it ends the dialog with
 * the encoded result. The delegate applies the same test when it decides how to paint a line.
 */
#include "inspections/violationskinds.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The line id has an item role of its own, so the delegate can read it from the model index
// without knowing the dialog.
constexpr int kIdRole = Qt::UserRole + 1;

// Groups bold across the line; kinds as "- text" after a radio mark in a
// square as high as the line.
class KindLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class paint is not called, so background, text colour, mark and text all have to be
    // drawn here.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool selected = o.state & QStyle::State_Selected;
        const int id = index.data(kIdRole).toInt();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        // The view uses the same painter for the lines that follow, so pen and font changes must
        // be undone by the restore at the end.
        p->save();
        p->fillRect(o.rect, selected ? o.palette.highlight() : o.palette.base());
        p->setPen(selected ? o.palette.highlightedText().color() : o.palette.text().color());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (id > 0) {
            const int side = o.rect.height();
            QStyleOptionButton radio;
            radio.rect = QRect(o.rect.left() + 2, o.rect.top() + 1, side - 2, side - 2);
            radio.state = QStyle::State_Enabled | (selected ? QStyle::State_On : QStyle::State_Off);
            radio.palette = o.palette;
            style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, p, w);
            const QRect tr = o.rect.adjusted(side + 1, 0, -2, 0);
            p->setFont(o.font);
            p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("- ") + text);
        } else {
            QFont f = o.font;
            f.setBold(true);
            p->setFont(f);
            p->drawText(o.rect.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Keeps at least 6 pixels beyond the font height: a font 16 high gives a line of 22 or
        // more.
        s.setHeight(std::max(s.height(), option.fontMetrics.height() + 6));
        return s;
    }
};

} // namespace

Tvibor_meropr_Form::Tvibor_meropr_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tvibor_meropr_Form"));
    setWindowTitle(QStringLiteral("Выбор вида мероприятия"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);
    rg1 = new QListWidget(this);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setItemDelegate(new KindLineDelegate(rg1));
    rg1->setSelectionMode(QAbstractItemView::SingleSelection);
    rg1->setUniformItemSizes(true);
    root->addWidget(rg1, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(64);
    root->addWidget(Memo1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Выбрать"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Stays disabled until lineChanged sees a kind as the current line.
    BitBtn1->setEnabled(false);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отказ"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Keeps Enter with "Выбрать" even when the focus moves to this button.
    BitBtn2->setAutoDefault(false);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);

    connect(rg1, &QListWidget::currentRowChanged, this, [this](int row) { lineChanged(row); });
    // A double click on a group must not end the dialog; the button state already tells whether
    // the current line is a kind.
    connect(rg1, &QListWidget::itemDoubleClicked, this, [this] {
        if (BitBtn1->isEnabled())
            choose();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { choose(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
    resize(640, 560);
}

void Tvibor_meropr_Form::addLine(const QString& text, int id, const QString& fullName, int cod)
{
    auto* item = new QListWidgetItem(text, rg1);
    item->setData(kIdRole, id);
    item->setToolTip(fullName);
    // The item constructor has already added the row to rg1, so List must grow here too, or
    // lineChanged would show the name of another line.
    List.append(Entry{fullName, cod});
}

int Tvibor_meropr_Form::lineCount() const { return rg1->count(); }

// A row outside the list gives 0, which callers treat like a group: not choosable.
int Tvibor_meropr_Form::lineId(int row) const
{
    const QListWidgetItem* item = rg1->item(row);
    return item ? item->data(kIdRole).toInt() : 0;
}

QString Tvibor_meropr_Form::lineText(int row) const
{
    const QListWidgetItem* item = rg1->item(row);
    return item ? item->text() : QString();
}

void Tvibor_meropr_Form::selectLine(int row)
{
    if (row < 0 || row >= rg1->count())
        return;
    rg1->setCurrentRow(row);
    // setCurrentRow emits nothing when the row is already current, so the memo and the button are
    // refreshed directly as well.
    lineChanged(row);
}

bool Tvibor_meropr_Form::selectId(int id)
{
    // Group ids are negative and are refused before the search. With ids -5, 7, 9, selectId(9)
    // selects row 2 and selectId(-5) returns false.
    if (id <= 0)
        return false;
    for (int i = 0; i < rg1->count(); ++i)
        if (lineId(i) == id) {
            selectLine(i);
            rg1->scrollToItem(rg1->item(i), QAbstractItemView::PositionAtCenter);
            return true;
        }
    return false;
}

int Tvibor_meropr_Form::selectedLine() const { return rg1->currentRow(); }

void Tvibor_meropr_Form::lineChanged(int row)
{
    Memo1->setPlainText(row >= 0 && row < List.size() ? List[row].name : QString());
    BitBtn1->setEnabled(row >= 0 && lineId(row) > 0);
}

void Tvibor_meropr_Form::choose()
{
    const int row = selectedLine();
    if (row < 0 || lineId(row) <= 0)
        return;
    // Kind 42 ends the dialog with 1042, which cannot be confused with QDialog::Rejected, which is
    // 0.
    done(1000 + std::abs(lineId(row)));
}
