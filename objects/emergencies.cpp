/*
 * Registers emergencies of an object in a grid with detail editors, and lets the user pick the
 * kind of emergency from a searchable tree shown as an indented list. The logic opens the
 * reference lists and the rows at construction; the window binds its editors to the same
 * data-module dataset. The picker borrows the dataset of kinds, copies it and closes it, so the
 * logic must reopen the lists after each pick, cancelled or not. The picked value returns as the
 * dialog result and is written to the current row. On closing, the row is checked, posted and the
 * dataset closed, in that order.
 */
#include "objects/emergencies.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace objects {

namespace {

// Each list item carries the number the dialog returns, and the level and leaf flag that the
// delegate needs for painting.
const int kValueRole = Qt::UserRole;
const int kLevelRole = Qt::UserRole + 1;
const int kLeafRole = Qt::UserRole + 2;

// Leaves an open dataset untouched, including its current row, so it can be called again at any
// time.
void openAndFetch(db::Dataset& d)
{
    if (!d.isOpen()) {
        d.open();
        d.fetchAll();
    }
}

// Levels 1 and 2 in bold; kinds without sub-kinds with a radio mark; the
// part of the text that matches the search in red on the button face.
class KindDelegate : public QStyledItemDelegate {
public:
    // The picker is also the Qt parent and so deletes the delegate, which keeps picker_ valid for
    // as long as the delegate paints.
    KindDelegate(Tvib_vida_chs* picker) : QStyledItemDelegate(picker), picker_(picker) {}
    // Paints in layers: the style draws the empty item, then come the radio mark, the whole text,
    // and last the matching part over it. The search text is asked from the picker at every paint,
    // so typing needs no change to the items.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const int level = index.data(kLevelRole).toInt();
        const bool leaf = index.data(kLeafRole).toBool();
        o.font.setBold(level <= 2);
        const QString text = o.text;
        // The text is kept aside and cleared, so that the style draws only background and
        // selection; otherwise it would appear twice, the second time shifted.
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        QRect r = o.rect.adjusted(2, 0, -2, 0);
        if (leaf) {
            QStyleOptionButton radio;
            // Centres the 12-pixel mark in the row: with a height of 20 it starts (20 - 12) / 2 =
            // 4 pixels below the top.
            radio.rect = QRect(r.left(), r.top() + (r.height() - 12) / 2, 12, 12);
            radio.state = QStyle::State_Enabled | ((o.state & QStyle::State_Selected) ? QStyle::State_On
                                                                                       : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, p, o.widget);
        }
        // The space is reserved on rows without a mark too, so that only the prefix from text()
        // decides the indentation.
        r.setLeft(r.left() + 16);
        p->save();
        p->setFont(o.font);
        p->setPen(o.palette.color((o.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, text);
        const QString s = picker_->searchText();
        // Only the first match in a row is marked. In " -Fire alarm" a search for "AR" gives 9, so
        // the mark starts after the width of the first nine characters. An empty search gives -1
        // and marks nothing.
        const int at = s.isEmpty() ? -1 : text.indexOf(s, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            // Measured with the same font that drew the text, bold included; with another one the
            // red part would not lie over its letters.
            const QFontMetrics fm(o.font);
            const int x = r.left() + fm.horizontalAdvance(text.left(at));
            const QString part = text.mid(at, s.size());
            const QRect hr(x, r.top(), fm.horizontalAdvance(part), r.height());
            // Covers the letters already drawn, so the red ones do not blend with them.
            p->fillRect(hr, o.palette.color(QPalette::Button));
            p->setPen(Qt::red);
            p->drawText(hr, Qt::AlignVCenter | Qt::AlignLeft, part);
        }
        p->restore();
    }

private:
    Tvib_vida_chs* picker_;
};

} // namespace

// ---------------------------------------------------------------- kind tree

QString EmergencyKind::text() const
{
    // The top level carries no prefix, not even the dash of a kind without sub-kinds.
    if (level <= 1)
        return name;
    // Four characters per level below the second: a leaf of level 3 gets " -" and four spaces, and
    // a level 4 kind with children gets 4 + 2 * 4 = 12 spaces.
    QString prefix = hasChildren ? QStringLiteral("    ") : QStringLiteral(" -");
    for (int i = 2; i < level; ++i)
        prefix += QStringLiteral("    ");
    // The leftmost unit stands first; the others follow it.
    return prefix + name;
}

// Copies the tree in the order of the dataset, which is also the order of the rows in the picker.
// The dataset stays open; closing it is up to the caller.
QList<EmergencyKind> loadEmergencyKinds(db::Dataset& tree)
{
    QList<EmergencyKind> out;
    if (tree.isOpen())
        tree.first();
    else
        tree.open();
    tree.fetchAll();
    // Fetching may leave the cursor elsewhere, so the loop is started from the first row
    // explicitly.
    tree.first();
    while (!tree.eof()) {
        EmergencyKind k;
        k.id = tree.field(QStringLiteral("ID")).asInt();
        // A level of 0 or below counts as 1, so such a kind is shown as a top one, without prefix
        // and in bold.
        k.level = qMax(1, tree.field(QStringLiteral("NODELEVEL")).asInt());
        k.hasChildren = tree.field(QStringLiteral("HAS_CHILD")).asInt() != 0;
        k.name = tree.field(QStringLiteral("NAME")).asString();
        out << k;
        tree.next();
    }
    return out;
}

// Returns the index of the first kind whose displayed text, prefix included, contains the search,
// or -1. The check for empty text is needed because every string contains the empty one, which
// would make the first row a match.
int findEmergencyKind(const QList<EmergencyKind>& kinds, const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < kinds.size(); ++i)
        if (kinds[i].text().contains(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

Tvib_vida_chs::Tvib_vida_chs(int currentId, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("vib_vida_chs"));
    setWindowTitle(QStringLiteral("Виды чрезвычайных ситуаций"));
    db::Dataset& tree = DataModule1->ds(QStringLiteral("AGS_VID_CHS"));
    kinds_ = loadEmergencyKinds(tree);
    // From here on the picker uses its own copy. This is the dataset that the logic uses for kind
    // names, so kindPicked has to reopen it.
    tree.close();

    auto* top = new QVBoxLayout(this);
    auto* sr = new QHBoxLayout;
    sr->addWidget(new QLabel(QStringLiteral("Поиск"), this));
    EditSearch = ui::edit(QStringLiteral("EditSearch"), this);
    sr->addWidget(EditSearch, 1);
    top->addLayout(sr);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setItemDelegate(new KindDelegate(this));
    // Items are added in the order of kinds_, so an index there is also a list row; search() and
    // the preselection below rely on it.
    for (const EmergencyKind& k : kinds_) {
        auto* it = new QListWidgetItem(k.text(), ListBox1);
        it->setData(kValueRole, k.value());
        it->setData(kLevelRole, k.level);
        it->setData(kLeafRole, !k.hasChildren);
    }
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1);
    // An id that is not in the tree leaves nothing selected, and apply() then does nothing until a
    // row is chosen.
    for (int i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].id == currentId) {
            ListBox1->setCurrentRow(i);
            break;
        }
    top->addWidget(ListBox1, 1);
    auto* b = new QHBoxLayout;
    BtnApply = ui::button(QStringLiteral("BtnApply"), QStringLiteral("Применить"), this);
    BtnCancel = ui::button(QStringLiteral("BtnCancel"), QStringLiteral("Отказ"), this);
    b->addStretch(1);
    b->addWidget(BtnApply);
    b->addWidget(BtnCancel);
    top->addLayout(b);
    connect(EditSearch, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { apply(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { apply(); });
    resize(640, 560);
}

QString Tvib_vida_chs::searchText() const { return EditSearch ? EditSearch->text() : QString(); }

// Called by textChanged and also usable directly. A direct call sets the editor, whose signal runs
// search() once more with equal text, and the comparison stops it there.
void Tvib_vida_chs::search(const QString& text)
{
    if (EditSearch->text() != text)
        EditSearch->setText(text);
    const int i = findEmergencyKind(kinds_, text);
    // Without a match the current row stays where it was.
    if (i >= 0)
        ListBox1->setCurrentRow(i);
    // The red marks change with every letter, even when the current row does not, so the visible
    // rows are repainted in any case.
    ListBox1->viewport()->update();
}

void Tvib_vida_chs::apply()
{
    QListWidgetItem* it = ListBox1->currentItem();
    // The list can have a current item that is not selected; without a visible choice the dialog
    // stays open.
    if (!it || !it->isSelected())
        return;
    // The value is returned as the dialog result, which kindPicked turns back into an id with
    // kindIdOf.
    done(it->data(kValueRole).toInt());
}

void Tvib_vida_chs::cancel() { done(kPickerCancelled); }

// ---------------------------------------------------------------- logic

EmergenciesLogic::EmergenciesLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag)
{
    // The lists come before the rows, so that kind and scale names can be found as soon as rows
    // are shown.
    reopenLists();
    RANGE_ZAP();
}

// The three datasets belong to the data module and outlive this object, so the state left in them
// at closing matters to their next user.
db::Dataset& EmergenciesLogic::emergencies() const { return dm_.ds(QStringLiteral("CHS_OBG")); }
db::Dataset& EmergenciesLogic::kinds() const { return dm_.ds(QStringLiteral("AGS_VID_CHS")); }
db::Dataset& EmergenciesLogic::scales() const { return dm_.ds(QStringLiteral("AGS_SCALE_CHS")); }

void EmergenciesLogic::reopenLists()
{
    openAndFetch(kinds());
    openAndFetch(scales());
}

// Only context 10 narrows the rows to the object of OBJ, by date and then by key. In other
// contexts the dataset is opened with whatever selection it already carries.
void EmergenciesLogic::RANGE_ZAP()
{
    db::Dataset& c = emergencies();
    c.checkBrowse();
    c.close();
    if (context_ == 10) {
        db::Dataset& o = dm_.OBJ();
        c.setSelectSql(QStringLiteral("select * from CHS_OBG where COD_IDENT=:C and id_raion=:R order by DATE_ZVK, UNI"));
        // Trimmed here and in NEW_ZAP alike, so that a new row matches the selection when it is
        // run again.
        c.setParam(QStringLiteral("C"), o.field(QStringLiteral("COD_IDENT")).asString().trimmed());
        c.setParam(QStringLiteral("R"), o.value(QStringLiteral("ID_RAION")));
    }
    c.open();
}

// Stores a row with the keys of the object, the current date and time, scale 0 and the name in
// Global.who_rab. It is posted at once, so later edits apply to a stored row. Callers settle a
// pending edit first, as newClicked does.
void EmergenciesLogic::NEW_ZAP()
{
    db::Dataset& o = dm_.OBJ();
    db::Dataset& c = emergencies();
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_CHS_OBG_ID"));
    c.append();
    c.field(QStringLiteral("UNI")) = uni;
    c.field(QStringLiteral("COD_IDENT")) = o.field(QStringLiteral("COD_IDENT")).asString().trimmed();
    c.field(QStringLiteral("ID_RAION")) = o.value(QStringLiteral("ID_RAION"));
    c.field(QStringLiteral("DATE_ZVK")) = QDate::currentDate();
    c.field(QStringLiteral("TIME_ZVK")) = QTime::currentTime();
    c.field(QStringLiteral("ID_SCALE")) = 0;
    c.field(QStringLiteral("FAM")) = Global.who_rab;
    c.post();
}

void EmergenciesLogic::newClicked()
{
    db::Dataset& c = emergencies();
    if (c.editing())
        c.post();
    NEW_ZAP();
}

// True means that no row is left and the user declined to add one, so the window should close.
// Every refusal along the way gives false and changes nothing.
bool EmergenciesLogic::deleteClicked()
{
    db::Dataset& c = emergencies();
    if (!c.isOpen() || c.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    // The date is checked before the question is put, so the user is not asked about a row that
    // checkdate refuses. The field holds a date only, hence its start of day is passed.
    if (!dm_.checkdate(c.field(QStringLiteral("DATE_ZVK")).asDate().startOfDay()))
        return false;
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    if (c.state() == db::DataSetState::Insert)
        c.cancel();
    else
        c.remove();
    if (!c.isEmpty())
        return false;
    // With the list emptied, the user may start a new row at once; then the window stays open on
    // it.
    if (AskNewRecord(QStringLiteral("Информация о ЧС\rна данном объекте ОТСУТСТВУЕТ"))) {
        newClicked();
        return false;
    }
    return true;
}

void EmergenciesLogic::chooseInspector()
{
    db::Dataset& c = emergencies();
    // An inspector can only be written into a current row, so an empty or closed list is passed
    // over.
    if (c.isOpen() && c.recNo() >= 0)
        ChooseInspector(c, QStringLiteral("FAM"));
}

void EmergenciesLogic::kindPicked(int result)
{
    db::Dataset& c = emergencies();
    // Both kPickerCancelled and 0, which QDialog gives when it is rejected, leave the row as it
    // is.
    if (result != kPickerCancelled && result != 0 && c.isOpen() && c.recNo() >= 0) {
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("ID_VIDCHS")) = kindIdOf(result);
        c.post();
        // The key is remembered before the refresh and looked up after it, so the user stays on
        // the same emergency even if the cursor moved.
        const QVariant uni = c.value(QStringLiteral("UNI"));
        c.refresh();
        c.locate({QStringLiteral("UNI")}, {uni});
    }
    // Stands outside the condition because the picker closed the kinds even when it was cancelled;
    // without it the names in the grid would stay blank.
    reopenLists();
}

// The current row is checked before it is posted. If the check or the post throws, the dataset
// stays open with the user's changes still in it.
void EmergenciesLogic::closing()
{
    db::Dataset& c = emergencies();
    if (c.isOpen() && !c.isEmpty() && c.recNo() >= 0)
        dm_.CheckRecord(c);
    if (c.editing())
        c.post();
    c.close();
    // The dataset is shared, so a filter is not left behind for the next opening.
    c.setFilter({});
}

// A row without a kind gives an empty text. So does a closed list, which is the case while the
// picker is open, when the grid may still repaint.
QString EmergenciesLogic::kindName(const QVariant& id) const
{
    if (id.isNull() || !kinds().isOpen())
        return {};
    return kinds().lookup({QStringLiteral("ID")}, {id}, QStringLiteral("NAME")).toString();
}

QString EmergenciesLogic::scaleName(const QVariant& id) const
{
    if (id.isNull() || !scales().isOpen())
        return {};
    return scales().lookup({QStringLiteral("ID")}, {id}, QStringLiteral("NAME")).toString();
}

// ---------------------------------------------------------------- window

TCHS_FORM::TCHS_FORM(QWidget* parent) : RecordDialog(parent), logic_(*DataModule1)
{
    // logic_ is built in the initialiser list, so rows and reference lists are already open when
    // the model and the editors are attached.
    setObjectName(QStringLiteral("CHS_FORM"));
    setWindowTitle(QStringLiteral("Чрезвычайные ситуации"));
    auto* top = new QVBoxLayout(this);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_.emergencies(), DBGrid1);
    model->addColumn(QStringLiteral("DATE_ZVK"), QStringLiteral("Дата ЧС"), 90, Qt::AlignCenter);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование ЧС"), 300);
    // The columns for kind and scale hold ids; their format functions turn each id into a name at
    // display time, so the selection needs no join.
    ui::GridColumn kind{.field = QStringLiteral("ID_VIDCHS"), .title = QStringLiteral("Тип ЧС"), .width = 260};
    kind.format = [this](const QVariant& v) { return logic_.kindName(v); };
    model->addColumn(kind);
    ui::GridColumn scale{.field = QStringLiteral("ID_SCALE"), .title = QStringLiteral("Масштаб"), .width = 160};
    scale.format = [this](const QVariant& v) { return logic_.scaleName(v); };
    model->addColumn(scale);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);

    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_CHS_OBG"));
    auto* g = new QGridLayout;
    auto shortEdit = [this](const char* name) {
        QLineEdit* e = ui::edit(QString::fromLatin1(name), this, 8);
        e->setMaximumWidth(90);
        return e;
    };
    DBEditDATE_ZVK = new ui::DateEdit(this);
    DBEditDATE_ZVK->setObjectName(QStringLiteral("DBEditDATE_ZVK"));
    DBEditTIME_ZVK = shortEdit("DBEditTIME_ZVK");
    DBEditDATE_LIC = new ui::DateEdit(this);
    DBEditDATE_LIC->setObjectName(QStringLiteral("DBEditDATE_LIC"));
    DBEditTIME_LIC = shortEdit("DBEditTIME_LIC");
    g->addWidget(ui::caption(QStringLiteral("Дата и время возникновения ЧС :"), this), 0, 0);
    g->addWidget(DBEditDATE_ZVK, 0, 1);
    g->addWidget(DBEditTIME_ZVK, 0, 2);
    g->addWidget(ui::caption(QStringLiteral("Дата и время ликвидации ЧС :"), this), 0, 3);
    g->addWidget(DBEditDATE_LIC, 0, 4);
    g->addWidget(DBEditTIME_LIC, 0, 5);
    DBEditNAME = ui::edit(QStringLiteral("DBEditNAME"), this, 300);
    g->addWidget(ui::caption(QStringLiteral("Наименование ЧС :"), this), 1, 0);
    g->addWidget(DBEditNAME, 1, 1, 1, 5);
    BtnKind = actionButton(QStringLiteral("BtnKind"), QStringLiteral("Тип ЧС"), this, [this] { kindClicked(); });
    // Not bound to a field: showKind writes the name here, and the id changes only through the
    // picker.
    EditVID_CHS = ui::edit(QStringLiteral("EditVID_CHS"), this);
    EditVID_CHS->setReadOnly(true);
    g->addWidget(BtnKind, 2, 0, Qt::AlignRight);
    g->addWidget(EditVID_CHS, 2, 1, 1, 5);
    ComboSCALE = ui::combo(QStringLiteral("ComboSCALE"), this);
    g->addWidget(ui::caption(QStringLiteral("Масштаб ЧС :"), this), 3, 0);
    g->addWidget(ComboSCALE, 3, 1, 1, 2);
    DBEditREASON = ui::edit(QStringLiteral("DBEditREASON"), this, 300);
    g->addWidget(ui::caption(QStringLiteral("Причина ЧС :"), this), 4, 0);
    g->addWidget(DBEditREASON, 4, 1, 1, 5);
    DBEditGIB = shortEdit("DBEditGIB");
    DBEditTRAVM = shortEdit("DBEditTRAVM");
    DBEditYSCHERB = shortEdit("DBEditYSCHERB");
    DBEditSPASENO = shortEdit("DBEditSPASENO");
    g->addWidget(ui::caption(QStringLiteral("Погибло :"), this), 5, 0);
    g->addWidget(DBEditGIB, 5, 1);
    g->addWidget(ui::caption(QStringLiteral("Травмировано :"), this), 5, 2);
    g->addWidget(DBEditTRAVM, 5, 3);
    g->addWidget(ui::caption(QStringLiteral("Ушерб (руб) :"), this), 6, 0);
    g->addWidget(DBEditYSCHERB, 6, 1);
    g->addWidget(ui::caption(QStringLiteral("Спасено :"), this), 6, 2);
    g->addWidget(DBEditSPASENO, 6, 3);
    BtnInspector = actionButton(QStringLiteral("BtnInspector"), QStringLiteral("Другой инспектор :"), this,
                                [this] { logic_.chooseInspector(); });
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), this);
    g->addWidget(ui::caption(QStringLiteral("Работал инспектор :"), this), 7, 0);
    g->addWidget(DBEditFAM, 7, 1, 1, 2);
    g->addWidget(BtnInspector, 7, 3);
    DBMemoTEXT = new QPlainTextEdit(this);
    DBMemoTEXT->setObjectName(QStringLiteral("DBMemoTEXT"));
    DBMemoTEXT->setMaximumHeight(90);
    g->addWidget(ui::caption(QStringLiteral("Краткая характеристика ЧС :"), this), 8, 0);
    g->addWidget(DBMemoTEXT, 8, 1, 1, 5);
    top->addLayout(g);

    ui::Binder::bind(DBEditDATE_ZVK, src, QStringLiteral("DATE_ZVK"));
    ui::Binder::bind(DBEditTIME_ZVK, src, QStringLiteral("TIME_ZVK"));
    ui::Binder::bind(DBEditDATE_LIC, src, QStringLiteral("DATE_LIC"));
    ui::Binder::bind(DBEditTIME_LIC, src, QStringLiteral("TIME_LIC"));
    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));
    ui::Binder::bindLookup(ComboSCALE, src, QStringLiteral("ID_SCALE"), &logic_.scales(), QStringLiteral("ID"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBEditREASON, src, QStringLiteral("REASON"));
    ui::Binder::bind(DBEditGIB, src, QStringLiteral("GIB"));
    ui::Binder::bind(DBEditTRAVM, src, QStringLiteral("TRAVM"));
    ui::Binder::bind(DBEditYSCHERB, src, QStringLiteral("YSCHERB"));
    ui::Binder::bind(DBEditSPASENO, src, QStringLiteral("SPASENO"));
    // Read-only, because the name is changed through the inspector button rather than typed.
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
    ui::Binder::bind(DBMemoTEXT, src, QStringLiteral("TEXT"));
    // An empty field name is treated as a change of the whole row, so the kind text follows the
    // cursor as well as a change of the id itself.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty() || f == QLatin1String("ID_VIDCHS"))
            showKind();
    });

    auto* buttons = new QHBoxLayout;
    BtnNew = actionButton(QStringLiteral("BtnNew"), QStringLiteral("      Новая"), this, [this] { newClicked(); });
    BtnDelete = actionButton(QStringLiteral("BtnDelete"), QStringLiteral("  Удалить"), this, [this] { deleteClicked(); });
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    buttons->addWidget(BtnNew);
    buttons->addWidget(BtnDelete);
    buttons->addStretch(1);
    buttons->addWidget(BtnExit);
    top->addLayout(buttons);
    // The rows were opened before the signal was connected, so the first text has to be set by
    // hand.
    showKind();
    resize(980, 720);
}

TCHS_FORM::~TCHS_FORM() = default;

void TCHS_FORM::showKind()
{
    db::Dataset& c = logic_.emergencies();
    EditVID_CHS->setText(c.isOpen() && c.recNo() >= 0 ? logic_.kindName(c.value(QStringLiteral("ID_VIDCHS")))
                                                      : QString());
}

// The focused editor is stored into the old row first; if that fails, no new row is created.
void TCHS_FORM::newClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    logic_.newClicked();
}

// The logic is closed under runGuarded before closeNow, as there is no row left whose editors
// would need storing.
void TCHS_FORM::deleteClicked()
{
    if (logic_.deleteClicked()) {
        ui::runGuarded([this] { logic_.closing(); });
        closeNow();
    }
}

void TCHS_FORM::kindClicked()
{
    db::Dataset& c = logic_.emergencies();
    if (!c.isOpen() || c.recNo() < 0)
        return;
    // The picked kind will be posted together with the row, so typed text has to reach the dataset
    // before the picker opens.
    if (!ui::Binder::storeFocused())
        return;
    int result = kPickerCancelled;
    {
        // The block destroys the picker before the logic goes on, so the delegate and the copied
        // tree are gone when the lists are reopened.
        Tvib_vida_chs picker(c.field(QStringLiteral("ID_VIDCHS")).asInt(), this);
        result = ui::messages().exec(&picker);
    }
    logic_.kindPicked(result);
    showKind();
}

// The focused editor has to be stored while the dataset is still open, since closing() shuts it. A
// false result keeps the window open so the entry can be corrected.
bool TCHS_FORM::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    logic_.closing();
    return true;
}

} // namespace objects
