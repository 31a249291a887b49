// The windows of the objects of an order and of the kinds reference.
#include "inspections/orderobjects.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace inspections {

namespace {

// Makes a header value that is bold, wraps when long and can be selected with the mouse, so that
// an order number or INN can be copied out of the window.
QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The columns both grids of the objects window show.
void objectColumns(ui::DatasetModel* m)
{
    // One set of columns serves the list and the search alike, so both selections have to deliver
    // these six fields under the same names.
    m->addColumn(QStringLiteral("OBJCT_NAME"), QStringLiteral("Наименование объекта ЭКНД"), 360);
    m->addColumn(QStringLiteral("INN"), QStringLiteral("ИНН"), 105);
    m->addColumn(QStringLiteral("INFOM_UT"), QStringLiteral("Нас. пункт"), 130);
    m->addColumn(QStringLiteral("ADR_NAME"), QStringLiteral("Улица"), 170);
    m->addColumn(QStringLiteral("DOM"), QStringLiteral("Дом"), 55);
    m->addColumn(QStringLiteral("KORP"), QStringLiteral("Корпус"), 60);
}

// The dataset is only borrowed: the search one belongs to the form's logic_, while the list is not
// held by that class at all. Both grids are therefore to be used only as long as their datasets
// exist.
QTableView* grid(const char* name, db::Dataset* ds, QWidget* parent)
{
    QTableView* v = ui::grid(QString::fromLatin1(name), parent);
    auto* m = new ui::DatasetModel(ds, v);
    objectColumns(m);
    ui::bindTableView(v, m);
    return v;
}

} // namespace

// ---------------------------------------------------------------- TPROV_OT_OBJCT_Form

TPROV_OT_OBJCT_Form::TPROV_OT_OBJCT_Form(TDataModule1& dm, QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<OrderObjectsLogic>(dm))
{
    // The order here matters: the list is opened before build() hands it to a grid, and the labels
    // and filter controls have to exist before showHeader() and filter() use them. openList() is
    // not guarded, so an error it throws leaves the constructor and no window comes up.
    setObjectName(QStringLiteral("PROV_OT_OBJCT_Form"));
    setWindowTitle(QStringLiteral("На какой объект выписано распоряжение"));
    logic_->openList();
    build();
    showHeader();
    // Shown with the objects at the current object's address.
    CheckBoxAddress->setChecked(true);
    EditName->clear();
    // filter() reads the controls, so this first search runs with sameAddress true,
    // sameOrganisation false (a new check box is unchecked) and an empty name. It is guarded,
    // unlike openList() above.
    ui::runGuarded([this] { logic_->FindObjects(filter()); });
    resize(960, 680);
}

// Members are destroyed before the QDialog base deletes the child widgets, so logic_ and its
// search dataset go while the grids still stand. The children are therefore silenced here, with
// the dataset still in place.
TPROV_OT_OBJCT_Form::~TPROV_OT_OBJCT_Form() { ui::silenceChildren(this); }

// Runs once, from the constructor. Creates the controls, hands the two datasets to their grids and
// connects the signals last, when every control they name exists.
void TPROV_OT_OBJCT_Form::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);

    auto* header = new QGroupBox(QStringLiteral("Информация о текущей проверке"), this);
    header->setObjectName(QStringLiteral("GroupBoxHeader"));
    auto* form = new QFormLayout(header);
    form->setLabelAlignment(Qt::AlignRight);
    LabelNom = valueLabel("LabelNom", header);
    LabelObjct = valueLabel("LabelObjct", header);
    LabelInn = valueLabel("LabelInn", header);
    form->addRow(QStringLiteral("Номер распоряжения:"), LabelNom);
    form->addRow(QStringLiteral("ЭКНД:"), LabelObjct);
    form->addRow(QStringLiteral("Информация о ЮЛ/ИП:"), LabelInn);
    root->addWidget(header);

    auto* listBox = new QGroupBox(QStringLiteral("ЭКНД, на которые выписано распоряжение"), this);
    listBox->setObjectName(QStringLiteral("GroupBoxList"));
    auto* listLayout = new QVBoxLayout(listBox);
    DBGridList = grid("DBGridList", &logic_->list(), listBox);
    listLayout->addWidget(DBGridList, 1);
    auto* listButtons = new QHBoxLayout;
    BitBtnDel = ui::button("BitBtnDel", QStringLiteral("Удалить из списка"), listBox);
    BitBtnDel->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    listButtons->addStretch(1);
    listButtons->addWidget(BitBtnDel);
    listLayout->addLayout(listButtons);
    // The two boxes share the spare height 2 to 3: of 500 spare pixels the list gets about 200 and
    // the search about 300. The header and the bottom row have no stretch and keep their own
    // height.
    root->addWidget(listBox, 2);

    auto* searchBox = new QGroupBox(QStringLiteral("Поиск ЭКНД района"), this);
    searchBox->setObjectName(QStringLiteral("GroupBoxSearch"));
    auto* searchLayout = new QVBoxLayout(searchBox);
    auto* filters = new QHBoxLayout;
    CheckBoxAddress = new QCheckBox(QStringLiteral("Оставить объекты только по текущему адресу"), searchBox);
    CheckBoxAddress->setObjectName(QStringLiteral("CheckBoxAddress"));
    CheckBoxInn = new QCheckBox(QStringLiteral("Оставить все ЭКНД текущего ЮЛ/ИП"), searchBox);
    CheckBoxInn->setObjectName(QStringLiteral("CheckBoxInn"));
    filters->addWidget(CheckBoxAddress);
    filters->addSpacing(12);
    filters->addWidget(CheckBoxInn);
    filters->addStretch(1);
    searchLayout->addLayout(filters);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Фильтр по названию"), searchBox));
    EditName = new QLineEdit(searchBox);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setClearButtonEnabled(true);
    nameRow->addWidget(EditName, 1);
    BitBtnFilter = ui::button("BitBtnFilter", QStringLiteral("Фильтровать"), searchBox);
    BitBtnFilter->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    nameRow->addWidget(BitBtnFilter);
    searchLayout->addLayout(nameRow);
    DBGridSearch = grid("DBGridSearch", &logic_->search(), searchBox);
    DBGridSearch->setToolTip(QStringLiteral("Двойной клик или Enter добавляет ЭКНД в список"));
    // Key presses in the grid pass through eventFilter() first, which is what makes Enter add the
    // object.
    DBGridSearch->installEventFilter(this);
    searchLayout->addWidget(DBGridSearch, 1);
    auto* searchButtons = new QHBoxLayout;
    BitBtnAdd = ui::button("BitBtnAdd", QStringLiteral("Добавить в список"), searchBox);
    BitBtnAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    searchButtons->addStretch(1);
    searchButtons->addWidget(BitBtnAdd);
    searchLayout->addLayout(searchButtons);
    root->addWidget(searchBox, 3);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BitBtnExit = ui::button("BitBtnExit", QStringLiteral("Выход"), this);
    BitBtnExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtnExit->setMinimumWidth(110);
    bottom->addWidget(BitBtnExit);
    root->addLayout(bottom);

    // Ticking a check box or typing a name starts no search by itself; only this button and Enter
    // in the name field do.
    connect(BitBtnFilter, &QPushButton::clicked, this, [this] { BitBtnFilterClick(); });
    connect(EditName, &QLineEdit::returnPressed, this, [this] { BitBtnFilterClick(); });
    connect(BitBtnAdd, &QPushButton::clicked, this, [this] { BitBtnAddClick(); });
    connect(BitBtnDel, &QPushButton::clicked, this, [this] { BitBtnDelClick(); });
    // The clicked index is dropped. addChosen() takes no row, so it relies on the search dataset
    // already standing on the clicked one.
    connect(DBGridSearch, &QTableView::doubleClicked, this, [this] { BitBtnAddClick(); });
    // accept() follows whatever the outcome of the guarded closeWindow(), so an error while
    // posting does not hold the user in the window.
    connect(BitBtnExit, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] { logic_->closeWindow(); });
        accept();
    });
}

// Filled once, from the constructor; the labels do not follow later changes. An empty order number
// shows as "б/н" and an empty INN as "ИНН не указан", so neither line is left blank.
void TPROV_OT_OBJCT_Form::showHeader()
{
    LabelNom->setText(logic_->orderNumber().isEmpty() ? QStringLiteral("б/н") : logic_->orderNumber());
    ui::showLongText(LabelObjct, logic_->objectName());
    LabelInn->setText(logic_->objectInn().isEmpty() ? QStringLiteral("ИНН не указан")
                                                    : QStringLiteral("ИНН ") + logic_->objectInn());
}

// Takes a snapshot of the controls, so the logic never touches a widget. The name is passed as
// typed, without trimming.
OrderObjectsLogic::Filter TPROV_OT_OBJCT_Form::filter() const
{
    OrderObjectsLogic::Filter f;
    f.sameAddress = CheckBoxAddress->isChecked();
    f.sameOrganisation = CheckBoxInn->isChecked();
    f.name = EditName->text();
    return f;
}

void TPROV_OT_OBJCT_Form::BitBtnFilterClick()
{
    ui::runGuarded([this] { logic_->FindObjects(filter()); });
}

// Shared by the button, the double click and Enter. The result of addChosen() is not needed: the
// logic itself tells the user about an object that is already listed.
void TPROV_OT_OBJCT_Form::BitBtnAddClick()
{
    ui::runGuarded([this] { logic_->addChosen(); });
}

// removeCurrent() asks its question and decides which rows must stay, so nothing is checked here.
void TPROV_OT_OBJCT_Form::BitBtnDelClick()
{
    ui::runGuarded([this] { logic_->removeCurrent(); });
}

void TPROV_OT_OBJCT_Form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show moves the focus to the search grid, where Enter adds at once; after a
    // hide and a new show the focus is left alone.
    if (!shown_) {
        shown_ = true;
        DBGridSearch->setFocus();
    }
}

bool TPROV_OT_OBJCT_Form::eventFilter(QObject* watched, QEvent* e)
{
    // Key_Return is the main key and Key_Enter the one on the keypad, so both are tested.
    // Returning true ends the event here: neither the grid nor the dialog sees the key, and one
    // press adds once. Other keys go on as usual.
    if (watched == DBGridSearch && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtnAddClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- TVID_PROVERKA_Help_form

TVID_PROVERKA_Help_form::TVID_PROVERKA_Help_form(TDataModule1& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), context_(Global.Tag)
{
    // context_ was copied from Global.Tag in the initialiser list, so a later change of that
    // global does not alter an open window.
    setObjectName(QStringLiteral("VID_PROVERKA_Help_form"));
    setWindowTitle(QStringLiteral("Справочник по видам проверок"));
    // A dataset of its own, so that moving through the rows here does not move the card's shared
    // kind list. It must exist before the model and the signal below take its pointer.
    kinds_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQ_VID_PROVERKA"));
    kinds_->setReadOnly(true);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* m = new ui::DatasetModel(kinds_.get(), DBGrid1);
    m->addColumn(QStringLiteral("NAME2"), QStringLiteral("Вид внеплановой"), 330);
    ui::bindTableView(DBGrid1, m);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    DBGrid1->setToolTip(QStringLiteral("Сделайте выбор двойным кликом мыши"));
    DBGrid1->setMinimumWidth(340);
    root->addWidget(DBGrid1, 1);

    auto* right = new QVBoxLayout;
    auto* nameBox = new QGroupBox(QStringLiteral("Полное наименование проверки"), this);
    auto* nameLayout = new QVBoxLayout(nameBox);
    DBMemoName = new QPlainTextEdit(nameBox);
    DBMemoName->setObjectName(QStringLiteral("DBMemoName"));
    DBMemoName->setReadOnly(true);
    DBMemoName->setMaximumHeight(70);
    nameLayout->addWidget(DBMemoName);
    auto* descrBox = new QGroupBox(QStringLiteral("Описание"), this);
    auto* descrLayout = new QVBoxLayout(descrBox);
    DBMemoDescr = new QPlainTextEdit(descrBox);
    DBMemoDescr->setObjectName(QStringLiteral("DBMemoDescr"));
    DBMemoDescr->setReadOnly(true);
    descrLayout->addWidget(DBMemoDescr);
    right->addWidget(nameBox);
    right->addWidget(descrBox, 1);
    auto* close = ui::button("BitBtnExit", QStringLiteral("Выход"), this);
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(close);
    right->addLayout(closeRow);
    root->addLayout(right, 1);

    // This button ends with reject() and a successful double click with accept(), so the caller
    // can tell leaving from choosing.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(kinds_.get(), &db::Dataset::currentChanged, this, [this] { showCurrent(); });

    // In another context the kinds stay closed: the grid is empty and DBGrid1DblClick() returns at
    // once.
    if (context_ == 5)
        ui::runGuarded([this] { OpenKinds(); });
    // Called directly as well, because a dataset that was not opened gives no reason for a
    // currentChanged signal.
    showCurrent();
    resize(820, 420);
}

// kinds_ is destroyed before the grid and its model, which hold a plain pointer to it, so the
// children are silenced first.
TVID_PROVERKA_Help_form::~TVID_PROVERKA_Help_form() { ui::silenceChildren(this); }

// Borrows the statement and the parameter values of the card's kind list, so this window offers
// the same kinds as the card. It can be called again, as it closes the old selection first.
void TVID_PROVERKA_Help_form::OpenKinds()
{
    db::Dataset& shared = dm_.ds(QStringLiteral("IBQTIP_P"));
    kinds_->close();
    kinds_->setSelectSql(shared.selectSql());
    // The names are asked for after the new statement is set, since they belong to it. A parameter
    // the shared list lacks is set to null instead of keeping an older value.
    for (const QString& p : kinds_->paramNames())
        kinds_->setParam(p, shared.hasParam(p) ? shared.param(p) : QVariant());
    kinds_->open();
    kinds_->fetchAll();
    db::Dataset& prov = dm_.ds(QStringLiteral("PROV_OBS"));
    if (prov.isOpen() && prov.recNo() >= 0) {
        const QVariant kind = prov.value(QStringLiteral("TIP_P"));
        // Null and 0 both count as no kind yet. With TIP_P = 2 the grid moves to the row whose
        // UNICOD is 2; with TIP_P = 0 it stays where opening left it. A kind missing from the list
        // is not reported.
        if (kind.isValid() && !kind.isNull() && kind.toInt() != 0)
            kinds_->locate(QStringLiteral("UNICOD"), kind);
    }
}

void TVID_PROVERKA_Help_form::DBGrid1DblClick()
{
    if (context_ != 5 || !kinds_->isOpen() || kinds_->recNo() < 0)
        return;
    const bool ok = ui::runGuarded([this] {
        db::Dataset& prov = dm_.ds(QStringLiteral("PROV_OBS"));
        if (!prov.isOpen() || prov.recNo() < 0)
            return;
        // A row already being edited keeps its pending changes; edit() is called only when none is
        // under way. The new kind is left unposted, so it is stored or dropped together with the
        // rest of that edit.
        if (!prov.editing())
            prov.edit();
        prov.field(QStringLiteral("TIP_P")) = kinds_->value(QStringLiteral("UNICOD"));
    });
    // After an error the window stays open and another kind can be tried.
    if (ok)
        accept();
}

// Without a current row both texts are blanked, so that those of an earlier row do not linger.
// NAME2 is also the grid's column; the memo gives it room to wrap.
void TVID_PROVERKA_Help_form::showCurrent()
{
    const bool has = kinds_->isOpen() && kinds_->recNo() >= 0;
    DBMemoName->setPlainText(has ? kinds_->value(QStringLiteral("NAME2")).toString() : QString());
    DBMemoDescr->setPlainText(has ? kinds_->value(QStringLiteral("NAME3")).toString() : QString());
}

} // namespace inspections
