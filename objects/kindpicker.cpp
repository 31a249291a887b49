/*
 * Lets the user tick several object kinds or pick one, from rows read for a display group.
 * KindPickerLogic holds the rows of the shown group and, apart from them, the set of ticked codes;
 * the window mirrors the rows into two lists with equal row numbers. A click or Space goes through
 * eventFilter() and toggle() to the logic, and showChecks() copies the recomputed marks back.
 * apply() ends the visit by writing ObjectKindFilter or by returning the row's id as the dialog
 * result. DataModule1 must exist before the window is built.
 */
#include "objects/kindpicker.h"

#include "objects/objectidentity.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace objects {

// The position in this list is stored as the combo entry's data and reaches readKinds() as the
// parameter gr, so changing the order would put captions over the rows of other groups.
QStringList kindGroupCaptions()
{
    return {QStringLiteral("Все"),
            QStringLiteral("Объекты соц.защиты, здравоохранения и образования"),
            QStringLiteral("Объекты транспортной инфраструктуры"),
            QStringLiteral("Объекты промышленности и складские помещения"),
            QStringLiteral("Объекты торговли и бытового обслуживания"),
            QStringLiteral("Объекты культурно массовых мероприятий"),
            QStringLiteral("Административные объекты"),
            QStringLiteral("Объекты временного проживания и жилого назначения"),
            QStringLiteral("Объекты сельского хозяйства"),
            QStringLiteral("Строящиеся  (реконструируемые) объекты")};
}

// ---------------------------------------------------------------- logic

namespace {

// The rows of the kind dataset OB for a display group. The dataset is
// closed again afterwards.
std::vector<KindItem> readKinds(TDataModule1& dm, int group)
{
    db::Dataset& ob = dm.ds(QStringLiteral("OB"));
    std::vector<KindItem> out;
    // The dataset belongs to the data module and may still be open, so it is closed before gr
    // changes and the next open() selects by the new value.
    ob.close();
    ob.setParam(QStringLiteral("gr"), group);
    ob.open();
    ob.fetchAll();
    // A selection that comes back with one row is read again (at most ten times).
    for (int tries = 0; tries < 10 && ob.recordCount() == 1; ++tries) {
        // A list that really has a single row goes through all ten rereads and is then accepted as
        // it is.
        ob.close();
        ob.open();
        ob.fetchAll();
    }
    const int cod = ob.fieldIndex(QStringLiteral("COD"));
    const int name = ob.fieldIndex(QStringLiteral("NAME"));
    const int id = ob.fieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < ob.fetchedCount(); ++r) {
        KindItem it;
        it.text = ob.valueAt(r, cod).toString() + QLatin1Char('.') + ob.valueAt(r, name).toString();
        // The id packs group and code, and its sign picks the row style: -3012 is code 12 of group
        // 3, drawn with "- "; 3000 has code 0 and is the header of group 3; 5001 is a bold kind,
        // code 1 of group 5.
        it.id = ob.valueAt(r, id).toInt();
        out.push_back(it);
    }
    ob.close();
    return out;
}

} // namespace

// Takes the order of codes from group 0 before anything is shown, because items_ later holds just
// the rows of the chosen display group and can't give the order of the whole list.
KindPickerLogic::KindPickerLogic(TDataModule1& dm, const ObjectKinds& filter) : dm_(dm)
{
    for (const KindItem& it : readKinds(dm_, 0))
        if (!it.header())
            order_ << it.code();
    for (int code : filter.codes())
        ticked_.insert(code);
    // Must follow the filling of ticked_, from which refreshChecks() derives the marks of the rows
    // loaded here.
    setGroup(0);
}

// Replaces items_, so earlier row numbers and references from items() no longer apply and the
// lists have to be refilled. ticked_ is left alone, which keeps the ticks of kinds that drop out
// of view.
void KindPickerLogic::setGroup(int group)
{
    group_ = group;
    items_ = readKinds(dm_, group);
    refreshChecks();
}

// Recomputes every mark from ticked_, so checked is a derived value and is not to be set
// elsewhere. Ticks are kept by code alone, so rows with the same code share one tick.
void KindPickerLogic::refreshChecks()
{
    for (KindItem& it : items_) {
        if (!it.header()) {
            it.checked = ticked_.contains(it.code());
            continue;
        }
        // With kinds 1 and 2 in a group, ticking 1 leaves the header off and ticking both turns it
        // on. any keeps a header without listed kinds unticked, since all would stay true for it.
        // Only the loaded rows are counted.
        bool any = false, all = true;
        for (const KindItem& k : items_)
            if (!k.header() && k.group() == it.group()) {
                any = true;
                all = all && ticked_.contains(k.code());
            }
        it.checked = any && all;
    }
}

void KindPickerLogic::setChecked(int row, bool on)
{
    if (row < 0 || row >= int(items_.size()))
        return;
    // The reference stays valid through the loop below, as mark() changes ticked_ and not items_.
    const KindItem& it = items_[size_t(row)];
    auto mark = [this, on](int code) {
        if (on)
            ticked_.insert(code);
        else
            ticked_.remove(code);
    };
    // A header's own code 0 is not put into ticked_; its mark follows from its kinds. Kinds of the
    // group that are not among the loaded rows keep their state.
    if (it.header()) {
        for (const KindItem& k : items_)
            if (!k.header() && k.group() == it.group())
                mark(k.code());
    } else {
        mark(it.code());
    }
    // One tick can change the header, and a header can change many kinds, so all marks are derived
    // anew.
    refreshChecks();
}

void KindPickerLogic::clearTicks()
{
    ticked_.clear();
    refreshChecks();
}

// Codes that the filter brought along but the list doesn't contain are kept and put last, so
// applying does not drop them. With the list order 5, 2, 9 and ticks 9, 400, 5, 77 the result is
// 5, 9, 77, 400.
QList<int> KindPickerLogic::tickedKinds() const
{
    QList<int> known, unknown;
    for (int code : order_)
        if (ticked_.contains(code) && !known.contains(code))
            known << code;
    for (int code : ticked_)
        if (!order_.contains(code))
            unknown << code;
    // QSet has no fixed order; sorting makes the result repeatable.
    std::sort(unknown.begin(), unknown.end());
    return known + unknown;
}

int KindPickerLogic::find(const QString& text) const
{
    // An empty string is contained in every text and would match the first row.
    if (text.isEmpty())
        return -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].text.contains(text, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

// Headers are skipped, so code 0 gives -1. A kind outside the shown display group gives -1 too.
int KindPickerLogic::rowOfKind(int code) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].header() && items_[i].code() == code)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------- drawing

namespace {

// Item data role of the pick id: the delegate takes the row style from it and apply() the dialog
// result.
constexpr int kIdRole = Qt::UserRole + 1;

// Both lists: bold headers and one-kind kinds, "- " before the kinds of larger
// groups, a check box (check list) or a radio mark (single-choice list), and
// the part of the text that matches the search painted red.
class KindDelegate : public QStyledItemDelegate {
public:
    // Keeps a pointer to the window's search text rather than a copy, so a changed text takes
    // effect at the next repaint.
    KindDelegate(bool checkList, const QString* search, QObject* parent)
        : QStyledItemDelegate(parent), checkList_(checkList), search_(search)
    {
    }
    void setCell(const QSize& s) { cell_ = s; }
    // The fallback size serves until layoutColumns() has called setCell().
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex&) const override
    {
        return cell_.isValid() ? cell_ : QSize(300, o.fontMetrics.height() + 6);
    }

    // Where the check box of a row is drawn.
    QRect indicatorRect(const QRect& row, const QWidget* w) const
    {
        const QStyle* st = w ? w->style() : QApplication::style();
        const int iw = st->pixelMetric(QStyle::PM_IndicatorWidth);
        const int ih = st->pixelMetric(QStyle::PM_IndicatorHeight);
        return QRect(row.left() + 4, row.top() + (row.height() - ih) / 2, iw, ih);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* st = w ? w->style() : QApplication::style();
        const int id = index.data(kIdRole).toInt();
        const bool selected = opt.state & QStyle::State_Selected;

        // Text and check box are drawn by hand further down, so they are taken out of opt and the
        // style paints just the row's background and selection.
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        st->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, w);

        int x = opt.rect.left() + 4;
        const QRect ind = indicatorRect(opt.rect, w);
        if (checkList_) {
            QStyleOptionButton b;
            b.rect = ind;
            b.state = QStyle::State_Enabled |
                      (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            st->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, w);
            x = ind.right() + 6;
        } else if (id < 0) {
            // The radio mark follows the selection, not a check state. Rows with an id of 0 or
            // more get none, one-kind kinds included.
            QStyleOptionButton b;
            b.rect = ind;
            b.state = QStyle::State_Enabled | (selected ? QStyle::State_On : QStyle::State_Off);
            st->drawPrimitive(QStyle::PE_IndicatorRadioButton, &b, p, w);
            x = ind.right() + 6;
        } else {
            x = ind.right() + 6; // headers line up with the kinds
        }

        // The prefix exists only in the drawing, not in the item's text. The match is looked up in
        // the prefixed text, so its offset fits what is drawn: "12" in "- 12.X" is found at 2.
        const QString text = (id < 0 ? QStringLiteral("- ") : QString()) + index.data(Qt::DisplayRole).toString();
        QFont f = opt.font;
        f.setBold(id >= 0);
        p->save();
        p->setFont(f);
        const QFontMetrics fm(f);
        const QRect tr(x, opt.rect.top(), opt.rect.right() - x - 2, opt.rect.height());
        const QString shown = fm.elidedText(text, Qt::ElideRight, tr.width());
        p->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, shown);

        // The match, painted again in red on the button face.
        if (search_ && !search_->isEmpty()) {
            const int at = text.indexOf(*search_, 0, Qt::CaseInsensitive);
            const bool elided = shown != text;
            // The last character of an elided text is the ellipsis and does not count as visible.
            // With 10 characters shown, 9 are visible: a match of 4 starting at 7 is painted for 2
            // characters, and one starting at 9 not at all.
            const int visible = elided ? int(shown.size()) - 1 : int(shown.size());
            if (at >= 0 && at < visible) {
                const QString part = text.mid(at, std::min<qsizetype>(search_->size(), visible - at));
                // Measured with the same bold or plain font as the first drawing; other metrics
                // would shift the red part off the letters beneath it.
                const int px = tr.left() + fm.horizontalAdvance(text.left(at));
                const QRect pr(px, tr.top() + (tr.height() - fm.height()) / 2, fm.horizontalAdvance(part), fm.height());
                // Covers the letters already drawn there, which would otherwise show through
                // around the red ones.
                p->fillRect(pr, opt.palette.color(QPalette::Button));
                p->setPen(Qt::red);
                p->drawText(pr, Qt::AlignLeft | Qt::AlignVCenter, part);
            }
        }
        p->restore();
    }

private:
    bool checkList_;
    const QString* search_;
    QSize cell_;
};

QListWidget* makeList(const char* name, QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    // Rows fill a column downwards and wrap into the next one on the right; Adjust repeats this
    // when the list is resized.
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    l->setUniformItemSizes(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return l;
}

} // namespace

// ---------------------------------------------------------------- window

Tvib_objct::Tvib_objct(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("vib_objct"));
    setWindowTitle(QStringLiteral("Виды объекта"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    Label1 = new QLabel(QStringLiteral("Группа объектов"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    const QStringList groups = kindGroupCaptions();
    for (int i = 0; i < groups.size(); ++i)
        ComboBox1->addItem(groups[i], i);
    ComboBox1->setMinimumWidth(420);
    Label2 = new QLabel(QStringLiteral("Поиск"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setClearButtonEnabled(true);
    Edit1->setPlaceholderText(QStringLiteral("часть кода или названия вида"));
    top->addWidget(Label1, 0, 0);
    top->addWidget(ComboBox1, 0, 1);
    top->addWidget(Label2, 0, 2);
    top->addWidget(Edit1, 0, 3);
    top->setColumnStretch(1, 3);
    top->setColumnStretch(3, 2);
    root->addLayout(top);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    CheckListBox1 = makeList("CheckListBox1", Pages);
    ListBox1 = makeList("ListBox1", Pages);
    // setItemDelegate() does not take ownership, so each delegate gets its list as parent. Two
    // objects are needed because the mode is fixed at construction.
    CheckListBox1->setItemDelegate(new KindDelegate(true, &searchText_, CheckListBox1));
    ListBox1->setItemDelegate(new KindDelegate(false, &searchText_, ListBox1));
    Pages->addWidget(CheckListBox1);
    Pages->addWidget(ListBox1);
    root->addWidget(Pages, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Очистить"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("Очистить поле ТИП ОБЪЕКТА"));
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Применить"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отказ"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setMinimumWidth(120);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { apply(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { cancel(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { clear(); });
    // activated comes from the user's choice alone, so setGroup() can move the combo itself
    // without being called a second time.
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int i) { ui::runGuarded([this, i] { setGroup(ComboBox1->itemData(i).toInt()); }); });
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { apply(); });
    // Mouse events reach the viewport and key events the list itself, so the filter is installed
    // on both.
    CheckListBox1->viewport()->installEventFilter(this);
    CheckListBox1->installEventFilter(this);

    // Creation: entry 0 and its group.
    logic_ = std::make_unique<KindPickerLogic>(*DataModule1, ObjectKindFilter);
    // The logic was just made from the current ObjectKindFilter; later changes to that filter
    // don't reach this window. fillLists() needs the logic, so it can't run earlier.
    ComboBox1->setCurrentIndex(0);
    fillLists();
    setTag(0);
    // Wide enough for two columns of the longest names, as far as the screen allows.
    int width = 2 * widestItem() + 2 * CheckListBox1->frameWidth() + 4 + 16 + 24;
    // A widest row of 700 with a 1-pixel frame asks for 1400 + 2 + 44 = 1446; a screen area 1280
    // wide cuts that to 1240.
    if (const QRect area = ui::screenArea(this); !area.isEmpty())
        width = std::min(width, area.width() - 40);
    resize(std::max(1180, width), 640);
}

// Runs while logic_ and searchText_ still exist; the child widgets are deleted later, by the base
// class destructor.
Tvib_objct::~Tvib_objct() { ui::silenceChildren(this); }

void Tvib_objct::setTag(int tag)
{
    tag_ = tag;
    activateMode();
}

// Any tag other than 0 shows the single-choice list, where clearing ticks has no meaning and the
// button is hidden.
void Tvib_objct::activateMode()
{
    Pages->setCurrentWidget(tag_ == 0 ? CheckListBox1 : ListBox1);
    BitBtn3->setVisible(tag_ == 0);
}

void Tvib_objct::showEvent(QShowEvent* e)
{
    activateMode();
    QDialog::showEvent(e);
    // Pages gets its real width from the layout, so the columns are computed again once the window
    // is shown.
    layoutColumns();
}

void Tvib_objct::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutColumns();
}

int Tvib_objct::widestItem() const
{
    // As the delegate draws a row: margin, mark, gap, text ("- " before a kind, headers bold), margin.
    QFont bold = CheckListBox1->font();
    bold.setBold(true);
    const QFontMetrics plain(CheckListBox1->font()), strong(bold);
    int text = 0;
    for (const KindItem& it : logic_->items())
        text = std::max(text, it.id < 0 ? plain.horizontalAdvance(QStringLiteral("- ") + it.text)
                                        : strong.horizontalAdvance(it.text));
    // Has to agree with the offsets in paint(). A mark of 13 and a text of 200 give 227; in a row
    // that wide paint() leaves 227 - 13 - 12 = 202 for the text, so the longest name is not
    // elided.
    return 4 + style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6 + text + 4;
}

void Tvib_objct::layoutColumns()
{
    // Two columns side by side; a name longer than half the list widens the
    // columns (the list then scrolls sideways) rather than being cut.
    const int widest = widestItem();
    for (QListWidget* l : {CheckListBox1, ListBox1}) {
        // With Pages 1164 wide and a 1-pixel frame, half is (1164 - 2 - 4) / 2 = 579. A widest row
        // of 450 gives cells of 579, one of 700 gives cells of 700. The 200 is a floor for a
        // window still very narrow.
        const int w = std::max({200, (Pages->width() - 2 * l->frameWidth() - 4) / 2, widest});
        const QSize cell(w, l->fontMetrics().height() + 8);
        static_cast<KindDelegate*>(l->itemDelegate())->setCell(cell);
        // The grid and the delegate's size hint are given the same cell, so rows are drawn as wide
        // as they are spaced.
        l->setGridSize(cell);
        l->doItemsLayout();
    }
}

void Tvib_objct::fillLists()
{
    filling_ = true;
    // Both lists are rebuilt in the order of items(), which lets a row number serve for either
    // list and for the logic.
    CheckListBox1->clear();
    ListBox1->clear();
    for (const KindItem& it : logic_->items()) {
        for (QListWidget* l : {CheckListBox1, ListBox1}) {
            auto* item = new QListWidgetItem(it.text, l);
            item->setData(kIdRole, it.id);
            item->setToolTip(it.text);
            if (l == CheckListBox1) {
                item->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable); // the window ticks, by its rule
            }
        }
    }
    // No row is preselected after a refill, so selectKind() has to come after setGroup() to have a
    // lasting effect.
    CheckListBox1->setCurrentRow(-1);
    ListBox1->setCurrentRow(-1);
    CheckListBox1->clearSelection();
    ListBox1->clearSelection();
    filling_ = false;
    layoutColumns();
}

// Changes the marks in place, so selection and scroll position survive a tick; a refill would lose
// both.
void Tvib_objct::showChecks()
{
    const auto& items = logic_->items();
    for (int i = 0; i < CheckListBox1->count() && i < int(items.size()); ++i)
        CheckListBox1->item(i)->setCheckState(items[size_t(i)].checked ? Qt::Checked : Qt::Unchecked);
}

void Tvib_objct::setGroup(int group)
{
    // A group without a combo entry leaves the combo where it is, but its rows are still
    // requested.
    const int at = ComboBox1->findData(group);
    if (at >= 0 && ComboBox1->currentIndex() != at)
        ComboBox1->setCurrentIndex(at);
    logic_->setGroup(group);
    fillLists();
}

void Tvib_objct::selectKind(int code)
{
    const int row = logic_->rowOfKind(code);
    ListBox1->setCurrentRow(row);
    if (row >= 0)
        ListBox1->scrollToItem(ListBox1->item(row));
}

// Looks only through the rows of the shown group. A hit becomes the selected row, so in the
// single-choice list it is also what apply() would return; without a hit the selection stays.
void Tvib_objct::search(const QString& text)
{
    searchText_ = text;
    const int row = logic_->find(text);
    for (QListWidget* l : {CheckListBox1, ListBox1}) {
        if (row >= 0) {
            l->setCurrentRow(row);
            l->scrollToItem(l->item(row));
        }
        // The red match depends on searchText_, not on item data, so the views don't notice the
        // change and must be repainted even when no row moves.
        l->viewport()->update();
    }
}

void Tvib_objct::toggle(int row)
{
    if (row < 0 || row >= int(logic_->items().size()))
        return;
    // A header with only some kinds ticked counts as unticked, so the first click ticks its whole
    // group and the second clears it.
    logic_->setChecked(row, !logic_->items()[size_t(row)].checked);
    showChecks();
}

void Tvib_objct::apply()
{
    if (tag_ == 0) {
        // The only place here that writes the shared filter, so leaving by cancel() keeps the
        // previous one.
        ObjectKindFilter = logic_->chosenKinds();
        done(QDialog::Accepted);
        return;
    }
    const int row = ListBox1->currentRow();
    // A row can be current without being selected, for instance when the list merely takes the
    // keyboard focus; that is not taken as a choice.
    if (row < 0 || !ListBox1->item(row)->isSelected())
        return; // nothing chosen: the window stays
    // The result keeps its sign: a kind of a larger group comes back negative, such as -3012.
    done(ListBox1->item(row)->data(kIdRole).toInt());
}

void Tvib_objct::cancel() { done(kPickCancelled); }

void Tvib_objct::clear()
{
    // Also drops ticks of groups not shown. ObjectKindFilter changes only when apply() follows.
    logic_->clearTicks();
    showChecks();
}

bool Tvib_objct::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == CheckListBox1->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // A click on a row (its box or its text) ticks or unticks it.
        const QModelIndex idx = CheckListBox1->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        // The row under the release counts, not the one pressed; empty space gives no valid index.
        // The event is then passed on, so the list still handles its selection.
        if (idx.isValid())
            toggle(idx.row());
    } else if (watched == CheckListBox1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // A double click already brings two releases, which tick and untick the row; the extra
        // event is kept from the list.
        return true;
    } else if (watched == CheckListBox1 && e->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        // Consumed so that the list doesn't handle Space as well. Without a current row toggle()
        // gets -1 and does nothing.
        toggle(CheckListBox1->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace objects
