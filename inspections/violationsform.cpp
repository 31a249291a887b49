/*
 * Builds the window where violations are entered and passes the user's actions on to
 * ViolationEditor, which holds the data and the rules. Construction goes in a fixed order:
 * controls are built, the editor is created, controls are bound to its datasets, then the state is
 * shown. The grid and the item fields share one dataset, so moving the record moves both. Handlers
 * that change data go through run(), which stores the field being typed in, runs the action
 * guarded and refreshes the window. Closing takes a similar path in done() and is refused if
 * storing or the editor's close fails.
 */
#include "inspections/violationsform.h"

#include "inspections/violations.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using inspections::ViolationEditor;

namespace {

const QColor kDisabledColour(0xF0, 0xF0, 0xF0); // clBtnFace of a disabled item control

} // namespace

// ---------------------------------------------------------------- group tabs

ViolationTabs::ViolationTabs(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TabControl1"));
    group_->setExclusive(true);
    // idClicked comes from a click and not from setChecked(), so setTabs() can move the check mark
    // during a refresh without starting another tab change.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { emit tabChosen(id); });
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The number of button rows depends on the width, so the height has to be asked for through
    // heightForWidth() instead of being taken from a fixed hint.
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

// Called on each refresh, so existing buttons are kept and relabelled, and only the difference in
// number is made or deleted. Work is done at the end of the list, which keeps a button's id equal
// to its index: going from 5 captions to 3 deletes ids 4 and 3 and leaves 0 to 2.
void ViolationTabs::setTabs(const QStringList& captions, int current)
{
    while (buttons_.size() > captions.size()) {
        QPushButton* b = buttons_.takeLast();
        group_->removeButton(b);
        delete b;
    }
    while (buttons_.size() < captions.size()) {
        QPushButton* b = ui::button(QStringLiteral("Tab%1").arg(buttons_.size()), QString(), this);
        b->setCheckable(true);
        // A click on a tab leaves the keyboard focus in the field being edited, so run() still
        // finds that field focused and can store it before the tab changes.
        b->setFocusPolicy(Qt::NoFocus);
        // Captions bold, size 9, in the hot-light blue.
        QFont f = b->font();
        f.setBold(true);
        f.setPointSize(9);
        b->setFont(f);
        b->setStyleSheet(QStringLiteral("QPushButton { color: #0066CC; text-align: left; padding: 3px 8px 3px 5px; }"
                                        "QPushButton:checked { color: #003399; background: #FFFFFF; }"));
        // The id is the list size before the append below, that is, the index the button is about
        // to get. current() and tabChosen rely on this.
        group_->addButton(b, int(buttons_.size()));
        // Qt does not show a child added to an already visible parent by itself.
        b->show();
        buttons_.append(b);
    }
    for (int i = 0; i < captions.size(); ++i) {
        buttons_[i]->setText(captions[i]);
        // In an exclusive group the checked button ignores setChecked(false); it is released when
        // another one gets setChecked(true). The loop therefore works whichever of the old and new
        // tabs comes first, but with a current outside the range the old tab stays checked.
        buttons_[i]->setChecked(i == current);
    }
    int h = 0;
    // New captions change the button sizes although the widget may keep its own size and get no
    // resize event, so the buttons are placed here at once.
    place(width(), true, &h);
    // The captions may now need more or fewer rows, so the parent layout has to ask for the height
    // again.
    updateGeometry();
}

// Gives -1 when no tab is checked.
int ViolationTabs::current() const { return group_->checkedId(); }

QString ViolationTabs::caption(int i) const { return i >= 0 && i < buttons_.size() ? buttons_[i]->text() : QString(); }

int ViolationTabs::heightForWidth(int w) const
{
    int h = 0;
    // A trial run that moves nothing: the layout may ask about widths it will not use.
    place(w, false, &h);
    return h;
}

void ViolationTabs::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    int h = 0;
    place(width(), true, &h);
}

// Flows the buttons left to right, starting a new row when the next one does not fit, and returns
// the total height through the pointer. With a width of 200 and three buttons of 90 by 26, the
// first two go to x = 0 and x = 92; the third would end at 184 + 90 = 274, so it goes to x = 0, y
// = 28, and the height is 54. Without buttons the height is 0. With apply false only the height is
// worked out.
void ViolationTabs::place(int width, bool apply, int* height) const
{
    const int gap = 2;
    int x = 0, y = 0, rowH = 0;
    for (QPushButton* b : buttons_) {
        const QSize s = b->sizeHint();
        // The test x > 0 keeps a button wider than the whole widget at the start of its row;
        // otherwise it would wrap from a row that is still empty and leave a stray gap above it.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowH + gap;
            rowH = 0;
        }
        if (apply)
            b->setGeometry(x, y, s.width(), s.height());
        x += s.width() + gap;
        rowH = std::max(rowH, s.height());
    }
    *height = y + rowH;
}

// ---------------------------------------------------------------- the window

Tact_meropr_form::Tact_meropr_form(QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<ViolationEditor>(*DataModule1, Global.Tag))
{
    setObjectName(QStringLiteral("Tact_meropr_form"));
    setWindowTitle(logic_->caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The order matters: bindControls() and refresh() use the controls made by build(), and
    // binding reads the visibility flags and fills the filter list from the editor once, so
    // create() has to come before it.
    build();
    logic_->create();
    bindControls();
    refresh();
    resize(1240, 860);
}

// The base class deletes the child controls after logic_ is already gone, while their handlers use
// logic_. The call therefore belongs in the destructor body, when both still exist.
Tact_meropr_form::~Tact_meropr_form() { ui::silenceChildren(this); }

// Creates and lays out the controls and connects their handlers, without reading any records.
// Controls that only some contexts need are created as well; bindControls() hides them later, so
// other methods can use the pointers without checking.
void Tact_meropr_form::build()
{
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);
    auto* main = new QVBoxLayout;
    main->setSpacing(6);
    root->addLayout(main, 1);

    // ---- the document and its object
    auto* head = new QGridLayout;
    head->setHorizontalSpacing(8);
    head->addWidget(ui::caption(QStringLiteral("Объект :"), this), 0, 0);
    // The object's name and address over as many lines as they take, in a field's frame.
    Edit_object = ui::wrappedLabel(QStringLiteral("Edit_object"), this);
    Edit_object->setFrameShape(QFrame::StyledPanel);
    Edit_object->setMargin(2);
    Edit_object->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(Edit_object, 0, 1);
    Label_nom = new QLabel(this);
    Label_nom->setObjectName(QStringLiteral("Label_nom"));
    QFont bold = Label_nom->font();
    bold.setBold(true);
    Label_nom->setFont(bold);
    head->addWidget(Label_nom, 0, 2);
    head->setColumnStretch(1, 1);
    main->addLayout(head);

    RadioGroup1 = new QGroupBox(QStringLiteral("Фильтр нарушений"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* rg = new QHBoxLayout(RadioGroup1);
    rg->setContentsMargins(8, 2, 8, 4);
    RadioAll = new QRadioButton(QStringLiteral("Отобразить все нарушения по проверке"), RadioGroup1);
    RadioAll->setObjectName(QStringLiteral("RadioAll"));
    RadioObject = new QRadioButton(QStringLiteral("Отобразить нарушения по объекту"), RadioGroup1);
    RadioObject->setObjectName(QStringLiteral("RadioObject"));
    RadioAll->setChecked(true);
    // Lists of objects and documents, sized to a share of their names rather than to the longest
    // (an object's name would hold the window wider than the screen).
    ComboBox1 = ui::combo(QStringLiteral("ComboBox1"), RadioGroup1, 40);
    // Stays disabled until RadioObject is chosen; RadioGroup1Click() switches it.
    ComboBox1->setEnabled(false);
    ComboBox1->setMinimumWidth(320);
    rg->addWidget(RadioAll);
    rg->addWidget(RadioObject);
    rg->addWidget(ComboBox1, 1);
    main->addWidget(RadioGroup1);

    TabControl1 = new ViolationTabs(this);
    main->addWidget(TabControl1);

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::kCompactGrid);
    main->addWidget(DBGrid1, 1);

    auto* nav = new QHBoxLayout;
    nav->setSpacing(2);
    NavFirst = ui::navButton("NavFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Первая запись"), this);
    NavPrior = ui::navButton("NavPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Предыдущая запись"), this);
    NavNext = ui::navButton("NavNext", QStyle::SP_MediaSeekForward, QStringLiteral("Следующая запись"), this);
    NavLast = ui::navButton("NavLast", QStyle::SP_MediaSkipForward, QStringLiteral("Последняя запись"), this);
    for (QToolButton* b : {NavFirst, NavPrior, NavNext, NavLast})
        nav->addWidget(b);
    nav->addStretch(1);
    main->addLayout(nav);

    // ---- the current item
    GroupBoxItem = new QGroupBox(QStringLiteral("Текущее нарушение"), this);
    GroupBoxItem->setObjectName(QStringLiteral("GroupBoxItem"));
    auto* g = new QGridLayout(GroupBoxItem);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    BitBtn2 = ui::button("BitBtn2", QStringLiteral("Вид нарушения"), GroupBoxItem, QStyle::SP_FileDialogListView);
    DBEdit_name = ui::edit("DBEdit_name", GroupBoxItem);
    DBEdit_name->setReadOnly(true);
    g->addWidget(BitBtn2, 0, 0);
    g->addWidget(DBEdit_name, 0, 1, 1, 5);

    g->addWidget(ui::caption(QStringLiteral("№ п/п"), GroupBoxItem), 1, 0);
    DBEdit_num = ui::edit("DBEdit_num", GroupBoxItem);
    DBEdit_num->setMaximumWidth(80);
    g->addWidget(DBEdit_num, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Объект"), GroupBoxItem), 1, 2);
    DBLookupComboBox2 = ui::combo(QStringLiteral("DBLookupComboBox2"), GroupBoxItem, 30);
    g->addWidget(DBLookupComboBox2, 1, 3, 1, 2);
    BitBtn15 = new QToolButton(GroupBoxItem);
    BitBtn15->setObjectName(QStringLiteral("BitBtn15"));
    BitBtn15->setText(QStringLiteral("↓"));
    BitBtn15->setToolTip(QStringLiteral("Скопировать наименование объекта в поле \"Место нарушения\""));
    g->addWidget(BitBtn15, 1, 5);

    BitBtn3 = ui::button("BitBtn3", QStringLiteral("Основной документ"), GroupBoxItem, QStyle::SP_FileDialogDetailedView);
    DBLookupComboBox1 = ui::combo(QStringLiteral("DBLookupComboBox1"), GroupBoxItem, 30);
    // Lets eventFilter() see the focus leave this box. A choice from the list is handled
    // separately, by the connection in bindControls().
    DBLookupComboBox1->installEventFilter(this);
    btn_show_document = ui::button("btn_show_document", QStringLiteral("Просмотреть документ"), GroupBoxItem,
                               QStyle::SP_FileDialogContentsView);
    g->addWidget(BitBtn3, 2, 0);
    g->addWidget(DBLookupComboBox1, 2, 1, 1, 3);
    g->addWidget(btn_show_document, 2, 4, 1, 2);

    g->addWidget(ui::caption(QStringLiteral("Полное наименование документа"), GroupBoxItem), 3, 0);
    DBEdit_full = ui::edit("DBEdit_full", GroupBoxItem);
    g->addWidget(DBEdit_full, 3, 1, 1, 5);
    g->addWidget(ui::caption(QStringLiteral("Место нарушения"), GroupBoxItem), 4, 0);
    DBEdit_mesto = ui::edit("DBEdit_mesto", GroupBoxItem);
    g->addWidget(DBEdit_mesto, 4, 1, 1, 5);

    BitBtn1 = ui::button("BitBtn1", QStringLiteral("Наименование нарушения"), GroupBoxItem, QStyle::SP_FileDialogListView);
    DBMemo1 = new QPlainTextEdit(GroupBoxItem);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setFixedHeight(130);
    g->addWidget(BitBtn1, 5, 0, Qt::AlignTop);
    g->addWidget(DBMemo1, 5, 1, 1, 5);

    Label_otv = ui::caption(QStringLiteral("Ответственное лицо"), GroupBoxItem);
    DBEdit_otv = ui::edit("DBEdit_otv", GroupBoxItem);
    g->addWidget(Label_otv, 6, 0);
    g->addWidget(DBEdit_otv, 6, 1, 1, 5);

    Label_srok = ui::caption(QStringLiteral("Срок выполнения"), GroupBoxItem);
    DBEdit_srok = new ui::DateEdit(GroupBoxItem);
    DBEdit_srok->setObjectName(QStringLiteral("DBEdit_srok"));
    DBEdit_srok->setMaximumWidth(110);
    Label_vip = ui::caption(QStringLiteral("Дата выполнения"), GroupBoxItem);
    DBEdit_vip = new ui::DateEdit(GroupBoxItem);
    DBEdit_vip->setObjectName(QStringLiteral("DBEdit_vip"));
    DBEdit_vip->setMaximumWidth(110);
    BitBtn6 = ui::button("BitBtn6", QStringLiteral("Отметить по дате контрольной проверки"), GroupBoxItem,
                     QStyle::SP_DialogApplyButton);
    g->addWidget(Label_srok, 7, 0);
    g->addWidget(DBEdit_srok, 7, 1);
    g->addWidget(Label_vip, 7, 2);
    g->addWidget(DBEdit_vip, 7, 3);
    g->addWidget(BitBtn6, 7, 4, 1, 2);
    // Column 3 takes the spare width, so the object list and the fields that span this column grow
    // with the window.
    g->setColumnStretch(3, 1);
    main->addWidget(GroupBoxItem, 0);

    // ---- buttons
    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    BitBtn_add_new = ui::button("BitBtn_add_new", QStringLiteral("Добавить новое"), this, QStyle::SP_FileIcon);
    BitBtn_Delete = ui::button("BitBtn_Delete", QStringLiteral("Удалить нарушение"), this, QStyle::SP_TrashIcon);
    BitBtn_copy = ui::button("BitBtn_copy", QStringLiteral("Скопировать из других"), this, QStyle::SP_FileDialogStart);
    BitBtn4 = ui::button("BitBtn4", QStringLiteral("Скопировать из акта"), this, QStyle::SP_ArrowDown);
    BitBtn5 = ui::button("BitBtn5", QStringLiteral("Скопировать невып.\nмероприятия предписания"), this,
                     QStyle::SP_ArrowDown);
    BitBtn7 = ui::button("BitBtn7", QStringLiteral("Отметить все\nкак выполненные"), this, QStyle::SP_DialogYesButton);
    BitBtn11 = ui::button("BitBtn11", QStringLiteral("ППБ"), this);
    BitBtn11->setToolTip(QStringLiteral("Правила пожарной безопасности"));
    BitBtn12 = ui::button("BitBtn12", QStringLiteral("ИС \"ТР\""), this);
    BitBtn12->setToolTip(QStringLiteral("Информационная система технических регламентов"));
    BitBtn13 = ui::button("BitBtn13", QStringLiteral("ИС \"НД\""), this);
    BitBtn13->setToolTip(QStringLiteral("Информационная система нормативных документов"));
    SpeedButton19 = ui::button("SpeedButton19", QStringLiteral("Экспорт в Excel"), this, QStyle::SP_DialogSaveButton);
    BitBtn_Close = ui::button("BitBtn_Close", QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    for (QPushButton* b : {BitBtn_add_new, BitBtn_Delete, BitBtn_copy, BitBtn4, BitBtn5, BitBtn7}) {
        b->setMinimumHeight(34);
        side->addWidget(b);
    }
    side->addSpacing(12);
    auto* web = new QHBoxLayout;
    web->setSpacing(4);
    for (QPushButton* b : {BitBtn11, BitBtn12, BitBtn13})
        web->addWidget(b);
    side->addLayout(web);
    side->addWidget(SpeedButton19);
    side->addStretch(1);
    side->addWidget(BitBtn_Close);
    auto* sideBox = new QWidget(this);
    sideBox->setLayout(side);
    // With the button column fixed, all extra width of the window goes to the grid and the item
    // fields.
    sideBox->setFixedWidth(240);
    root->addWidget(sideBox);

    // ---- handlers
    connect(BitBtn_add_new, &QPushButton::clicked, this, [this] { BitBtn_add_newClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(btn_show_document, &QPushButton::clicked, this, [this] { btn_show_documentClick(); });
    connect(BitBtn15, &QToolButton::clicked, this, [this] { BitBtn15Click(); });
    connect(BitBtn_Delete, &QPushButton::clicked, this, [this] { BitBtn_DeleteClick(); });
    connect(BitBtn_copy, &QPushButton::clicked, this, [this] { BitBtn_copyClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(SpeedButton19, &QPushButton::clicked, this, [this] { SpeedButton19Click(); });
    connect(BitBtn_Close, &QPushButton::clicked, this, [this] { BitBtn_CloseClick(); });
    connect(TabControl1, &ViolationTabs::tabChosen, this, [this](int i) { TabControl1Change(i); });
    // clicked fires once, for the button the user pressed; toggled would fire for both buttons on
    // one change and run the handler twice.
    connect(RadioAll, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    connect(RadioObject, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    // activated reports only a choice by the user, so filling the list or resetting it to -1 in
    // code does not start filtering.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    const std::pair<QPushButton*, int> webTags[] = {{BitBtn11, 27}, {BitBtn12, 4}, {BitBtn13, 7}};
    // These buttons do not go through run(): opening the menu neither stores the focused field nor
    // refreshes the window. The tag is copied into the lambda because the array is gone once
    // build() returns.
    for (const auto& [b, tag] : webTags)
        connect(b, &QPushButton::clicked, this, [this, tag = tag] { OpenWebMenu(tag, this); });
    // Takes the dataset step as a member pointer, so the four buttons share one handler. The step
    // goes through run(), so the typed text is stored in the record it belongs to before the
    // current record changes; if storing fails, the record does not move.
    auto navigate = [this](QToolButton* b, void (db::Dataset::*step)()) {
        connect(b, &QToolButton::clicked, this, [this, step] {
            run([this, step] { (logic_->items().*step)(); });
        });
    };
    navigate(NavFirst, &db::Dataset::first);
    navigate(NavPrior, &db::Dataset::prior);
    navigate(NavNext, &db::Dataset::next);
    navigate(NavLast, &db::Dataset::last);
}

// Ties the controls to the editor's datasets and sets what this context shows. Runs once, from the
// constructor; refresh() does not repeat it, so visibility set here stays until something changes
// it directly.
void Tact_meropr_form::bindControls()
{
    db::DataSource* src = &logic_->itemsSource();
    auto* model = new ui::DatasetModel(&logic_->items(), DBGrid1);
    model->addColumn(QStringLiteral("NUM_PP"), QStringLiteral("№ п/п"), 50, Qt::AlignCenter);
    model->addColumn(QStringLiteral("NAIMEN"), QStringLiteral("Наименование"), 600);
    model->addColumn(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("Полное наименование документа"), 260);
    ui::bindTableView(DBGrid1, model);
    // Column 1 is NAIMEN. Stretching gives it the width the other columns leave, in place of its
    // initial 600.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    ui::Binder::bind(DBEdit_name, src, QStringLiteral("NAME"))->setReadOnly(true);
    ui::Binder::bind(DBEdit_num, src, QStringLiteral("NUM_PP"));
    ui::Binder::bindLookup(DBLookupComboBox2, src, QStringLiteral("COD_IDENT"), &logic_->objectList(),
                           QStringLiteral("COD_IDENT"), QStringLiteral("OBJCT_NAME"));
    // The key has different names on the two sides: the item keeps DOC_COD, which is matched with
    // NOM in the list of regulations, and NAIM is what the user sees.
    ui::Binder::bindLookup(DBLookupComboBox1, src, QStringLiteral("DOC_COD"), &logic_->regulations(),
                           QStringLiteral("NOM"), QStringLiteral("NAIM"));
    // After the binding has written the chosen regulation.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1Exit(); });
    ui::Binder::bind(DBEdit_full, src, QStringLiteral("FULL_NAME_DOC"));
    ui::Binder::bind(DBEdit_mesto, src, QStringLiteral("MESTO_NAR"));
    ui::Binder::bind(DBMemo1, src, QStringLiteral("NAIMEN"));
    // Fields that the context does not show are left unbound as well as hidden, so they neither
    // read nor write the record.
    if (logic_->responsibleVisible())
        ui::Binder::bind(DBEdit_otv, src, QStringLiteral("OTV_LISO"));
    if (logic_->datesVisible()) {
        ui::Binder::bind(DBEdit_srok, src, QStringLiteral("SROK_VIP"));
        ui::Binder::bind(DBEdit_vip, src, QStringLiteral("DATE_VIP"));
    }

    // Controls of the context.
    Label_otv->setVisible(logic_->responsibleVisible());
    DBEdit_otv->setVisible(logic_->responsibleVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{Label_srok, DBEdit_srok, Label_vip, DBEdit_vip, BitBtn6, BitBtn7})
        w->setVisible(logic_->datesVisible());
    BitBtn5->setVisible(logic_->copyUnexecutedVisible());
    BitBtn4->setVisible(logic_->copyFromActVisible());

    // Objects of "Фильтр нарушений".
    RadioGroup1->setVisible(logic_->objectFilterVisible());
    db::Dataset& objs = logic_->objectFilterList();
    ComboBox1->clear();
    // If the list is not open, the box simply stays empty. Otherwise each entry shows the name and
    // carries the code as its data, which ComboBox1Change() reads back.
    if (objs.isOpen()) {
        const int c = objs.fieldIndex(QStringLiteral("COD_IDENT"));
        const int n = objs.fieldIndex(QStringLiteral("OBJCT_NAME"));
        for (int r = 0; r < objs.recordCount(); ++r)
            ComboBox1->addItem(objs.valueAt(r, n).toString(), objs.valueAt(r, c));
    }
    // Adding the first entry to an empty box makes it current, which would look like a chosen
    // object while no filter is on.
    ComboBox1->setCurrentIndex(-1);
}

void Tact_meropr_form::setCopyFromActVisible(bool on)
{
    logic_->setCopyFromActVisible(on);
    // The constructor has already applied the flag to the button, so changing it in the editor
    // alone would not show.
    BitBtn4->setVisible(on);
}

// Reads the title, number, tabs and item state from the editor anew, since an action may change
// several of them at once. It must not start an action itself, because run() calls it at the end
// of each one.
void Tact_meropr_form::refresh()
{
    ui::showLongText(Edit_object, logic_->objectTitle());
    Label_nom->setText(logic_->numberText());
    QStringList captions;
    for (const auto& t : logic_->tabs())
        captions << t.caption();
    TabControl1->setTabs(captions, logic_->currentTab());
    SetItemControlsEnabled(logic_->hasItems());
}

// Switches what needs a current item. The buttons for adding and copying are left out on purpose
// of use: with an empty list they are the way to fill it. DBEdit_name is also absent, being
// read-only anyway.
void Tact_meropr_form::SetItemControlsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit_num, DBLookupComboBox1, DBEdit_full, DBEdit_mesto,
                                                      DBMemo1, DBEdit_otv, DBEdit_srok, DBEdit_vip,
                                                      DBLookupComboBox2}) {
        w->setEnabled(on);
        if (on)
            ui::restoreColour(w);
        else
            ui::setColour(w, kDisabledColour);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn2, BitBtn1, BitBtn3, btn_show_document, BitBtn_Delete,
                                                      BitBtn15})
        w->setEnabled(on);
}

// The common path of the handlers. If the focused field cannot be stored, the action does not
// start and the window is left as it is, with the typed text in place. The caller is not told
// whether the action ran or failed.
void Tact_meropr_form::run(const std::function<void()>& handler)
{
    if (!ui::Binder::storeFocused()) // what is being typed reaches the record first
        return;
    ui::runGuarded(handler);
    // Runs after a failed action too, since it may have changed part of the data before failing.
    refresh();
}

void Tact_meropr_form::BitBtn_add_newClick()
{
    run([this] { logic_->addNewItem(); });
}

void Tact_meropr_form::BitBtn2Click()
{
    run([this] { logic_->chooseKind(); });
}

void Tact_meropr_form::BitBtn1Click()
{
    run([this] { logic_->chooseWording(); });
}

void Tact_meropr_form::BitBtn3Click()
{
    run([this] { logic_->chooseRegulation(); });
}

// Reached both when a regulation is picked and when the focus leaves the box, so one choice
// followed by leaving passes the same text to regulationBoxLeft() twice.
void Tact_meropr_form::DBLookupComboBox1Exit()
{
    run([this] { logic_->regulationBoxLeft(DBLookupComboBox1->currentText()); });
}

void Tact_meropr_form::btn_show_documentClick()
{
    run([this] { logic_->viewDocument(); });
}

void Tact_meropr_form::BitBtn15Click()
{
    run([this] { logic_->copyObjectNameToPlace(); });
}

void Tact_meropr_form::BitBtn_DeleteClick()
{
    // Stays false if storing fails or the deletion raises an error, because the assignment is then
    // not reached; the window closes only after a deletion that returned true.
    bool empty = false;
    run([&] { empty = logic_->deleteItem(); });
    if (empty)
        BitBtn_CloseClick();
}

void Tact_meropr_form::BitBtn_copyClick()
{
    run([this] { logic_->copyFromOthers(); });
}

void Tact_meropr_form::BitBtn4Click()
{
    run([this] { logic_->copyFromAct(); });
}

void Tact_meropr_form::BitBtn5Click()
{
    run([this] { logic_->copyUnexecutedMeasures(); });
}

void Tact_meropr_form::BitBtn6Click()
{
    run([this] { logic_->markByControlDate(); });
}

void Tact_meropr_form::BitBtn7Click()
{
    run([this] { logic_->markAllExecuted(); });
}

void Tact_meropr_form::TabControl1Change(int index)
{
    // The index is the button id, which follows the order of logic_->tabs(). If selectTab() fails,
    // the refresh puts the check mark back on the editor's current tab.
    run([this, index] { logic_->selectTab(index); });
}

// Showing everything takes effect at once. Choosing the filter by object only enables the list;
// the grid keeps its items until an object is picked and ComboBox1Change() runs.
void Tact_meropr_form::RadioGroup1Click()
{
    if (RadioAll->isChecked()) {
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEnabled(false);
        run([this] { logic_->showAllItems(); });
    } else {
        ComboBox1->setEnabled(true);
    }
}

void Tact_meropr_form::ComboBox1Change()
{
    // With no object chosen there is no code to filter by, and the current items stay.
    if (ComboBox1->currentIndex() < 0)
        return;
    const QString code = ComboBox1->currentData().toString();
    run([this, code] { logic_->filterByObject(code); });
}

void Tact_meropr_form::SpeedButton19Click()
{
    // Going through run() puts the text still being typed into the record before the grid is
    // exported.
    run([this] { ExportGridToExcelFile(logic_->kind().exportName, DBGrid1); });
}

void Tact_meropr_form::BitBtn_CloseClick() { done(QDialog::Accepted); }

// The Close button, Escape and the window's close box all end up here, the last two through
// QDialog::reject(). The window stays open if the focused field cannot be stored or the editor
// refuses to close; in the second case it is refreshed to show the editor's state.
void Tact_meropr_form::done(int result)
{
    if (closing_)
        return;
    if (!ui::Binder::storeFocused()) // what is being typed reaches the record first
        return;
    if (!ui::runGuarded([this] { logic_->close(); })) {
        refresh();
        return;
    }
    // Set before the window hides, because hiding can take the focus from DBLookupComboBox1 and
    // eventFilter() would then run an action on a closed editor. It is not reset, so one window
    // object serves one showing.
    closing_ = true;
    QDialog::done(result);
}

bool Tact_meropr_form::eventFilter(QObject* watched, QEvent* e)
{
    // Any loss of focus counts, whatever its reason. The event is only observed and still goes on
    // to the box.
    if (watched == DBLookupComboBox1 && e->type() == QEvent::FocusOut && !closing_)
        DBLookupComboBox1Exit();
    return QDialog::eventFilter(watched, e);
}

void Tact_meropr_form::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The grid takes at least a quarter of the window; the wording column what the others leave.
    DBGrid1->setMinimumHeight(std::max(140, height() / 4));
}
