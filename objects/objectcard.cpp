/*
 * Shows and edits one inspected object in a modal card: two switchable upper pages, an address box
 * and five lower tabs. The rules live in ObjectCardLogic; the form builds the controls, binds them
 * to the current row of DS_OBJCT and passes clicks on. Construction must go in the order logic,
 * controls, bindings, activation. A change in the row leads to refreshDerived(), and return from
 * another window leads to activateCard(), which also goes back to the first tab. The street edit
 * is not bound to a field but works through an event filter, a timer and the NADR list. The card
 * closes through exitCard() or deleteCard() alone.
 */
#include "objects/objectcard.h"
#include "objects/recordwindows.h"

#include "objects/kindpicker.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "platform/settings/paths.h"
#include "shell/pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace objects {

namespace {

const QColor kReadOnlyColour(0xE1, 0xE1, 0xE1);

// A 1/0 flag of a small-integer column as a check box.
class IntFlagBinding : public ui::FieldBinding {
public:
    IntFlagBinding(QCheckBox* b, db::DataSource* s, const QString& f) : FieldBinding(b, s, f), b_(b)
    {
        // The signal is clicked and not toggled: display() also changes the tick when a row is
        // loaded, and that must not be taken for the user's input.
        connect(b, &QCheckBox::clicked, this, [this] { chosen(); });
    }

protected:
    // Null and any number other than 1 show as unticked.
    void display(const QVariant& v, db::FieldType) override { b_->setChecked(!v.isNull() && v.toInt() == 1); }
    // A click stores 1 or 0, so a column that was null loses its null once the user has used the
    // box.
    QVariant value() const override { return b_->isChecked() ? 1 : 0; }
    // A check box has no read-only state of its own, so it is disabled instead.
    void setControlReadOnly(bool r) override { b_->setEnabled(!r); }

private:
    QCheckBox* b_;
};

// A column with a few fixed values shown by their words ("сгораемые" = "Y").
class ChoiceBinding : public ui::FieldBinding {
public:
    ChoiceBinding(QComboBox* c, db::DataSource* s, const QString& f) : FieldBinding(c, s, f), c_(c)
    {
        // activated comes from the user's choice alone, so the setCurrentIndex() in display() does
        // not write back into the row.
        connect(c, &QComboBox::activated, this, [this] { chosen(); });
    }

protected:
    void display(const QVariant& v, db::FieldType) override
    {
        // The stored value is looked up among the items' data, trimmed so that "Y " from a padded
        // column finds "Y". Null or an unknown value leaves the box empty.
        c_->setCurrentIndex(v.isNull() ? -1 : c_->findData(v.toString().trimmed()));
    }
    // An empty box gives a null value rather than an empty string.
    QVariant value() const override { return c_->currentIndex() >= 0 ? c_->currentData() : QVariant(); }
    void setControlReadOnly(bool r) override { c_->setEnabled(!r); }

private:
    QComboBox* c_;
};

// Creates a binding of the given class and shows the current value at once. load() is called on
// the finished object, because a virtual display() called from the base constructor would not
// reach B's version.
template <class B, class W>
void bindWith(W* w, db::DataSource* s, const QString& f)
{
    auto* b = new B(w, s, f);
    b->load();
}

// The asterisk beside a required control.
QLabel* star(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("*"), parent);
    l->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    l->setToolTip(QStringLiteral("Обязательное поле"));
    l->setFixedWidth(8);
    return l;
}

// The width of the card's drop-down lists, in characters.
constexpr int kComboChars = 12;

// The text can still be clicked into and copied, but Tab passes the field by.
void greyed(QLineEdit* e)
{
    e->setReadOnly(true);
    ui::setColour(e, kReadOnlyColour);
    e->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

// ---------------------------------------------------------------- construction

TKOD_FORM::TKOD_FORM(QWidget* parent) : QDialog(parent), logic_(std::make_unique<ObjectCardLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("KOD_FORM"));
    setWindowTitle(QStringLiteral("Карточка объекта"));
    // No close box: the card is left through "Выход" or by deleting the object.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    // The window is handed over before create(), so the logic already has it while it prepares its
    // data.
    logic_->window = this;
    // Starting a running timer begins its wait anew, so the street query runs 200 ms after the
    // last keystroke and not once for each letter.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { ui::runGuarded([this] { streetTimer(); }); });

    // This comes before build() and bindFields(), which take datasets from the logic for the
    // inspection grids and for two of the lookup lists.
    ui::runGuarded([this] { logic_->create(); });
    build();
    bindFields();
    // The street edit has no binding, so its first text is set by hand, as are all later ones.
    EditStreet->setText(logic_->streetText());
    showUpper(UpperPage::Identity);
    // Called explicitly because changeEvent() does nothing until the card has been shown once.
    activateCard();
    resize(1200, 820);
}

// The child widgets are destroyed by the base class, after logic_ is already gone. Silencing them
// first keeps a late signal from running a handler that uses it.
TKOD_FORM::~TKOD_FORM() { ui::silenceChildren(this); }

// Creates the controls and their connections without touching any field; bindFields() relies on
// every control and object name made here.
void TKOD_FORM::build()
{
    const ui::ScrolledWindow parts = ui::scrolledWithCommands(this, Qt::BottomEdge);
    auto* root = new QVBoxLayout(parts.content);
    root->setContentsMargins(8, 6, 8, 8);
    root->setSpacing(6);

    // ---- upper part: two pages switched by two buttons, the address beside them
    auto* switcher = new QHBoxLayout;
    switcher->setSpacing(4);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Информация по ЭКНД"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("Данные ОЗ"));
    // Auto-exclusive buttons under one parent behave as a pair: checking one releases the other.
    for (QToolButton* b : {SpeedButton1, SpeedButton2}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(170);
        b->setMinimumHeight(26);
        switcher->addWidget(b);
    }
    switcher->addStretch(1);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { showUpper(UpperPage::Identity); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { showUpper(UpperPage::Building); });
    root->addLayout(switcher);

    auto* upper = new QHBoxLayout;
    upper->setSpacing(8);
    // Both pages exist from the start and are merely switched, so the bindings of the hidden page
    // go on following the row.
    UpperPages = new QStackedWidget(this);
    UpperPages->setObjectName(QStringLiteral("UpperPages"));
    PageIdentity = buildIdentityPage();
    PageBuilding = buildBuildingPage();
    UpperPages->addWidget(PageIdentity);
    UpperPages->addWidget(PageBuilding);
    upper->addWidget(UpperPages, 1);
    GroupAddress = buildAddress();
    upper->addWidget(GroupAddress, 0);
    root->addLayout(upper, 0);

    // ---- lower pages
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    // The array slots and the tabs are filled in the same order, because the page constants are
    // used both as indexes into Pages and as tab positions in setLowerPage() and refreshDerived().
    Pages[kPageEknd] = buildEkndPage();
    Pages[kPageGpn] = buildSupervisionPage(kPageGpn);
    Pages[kPageGngo] = buildSupervisionPage(kPageGngo);
    Pages[kPageChs] = buildSupervisionPage(kPageChs);
    Pages[kPageDocuments] = buildDocumentsPage();
    PageControl->addTab(Pages[kPageEknd], QStringLiteral("Данные ЭКНД"));
    PageControl->addTab(Pages[kPageGpn], QStringLiteral("Карточка ГПН"));
    PageControl->addTab(Pages[kPageGngo], QStringLiteral("Карточка ГНГО"));
    PageControl->addTab(Pages[kPageChs], QStringLiteral("Карточка ГНЗНТЧС"));
    PageControl->addTab(Pages[kPageDocuments], QStringLiteral("Документы"));
    // Connected after the tabs are added, since adding the first one already changes the current
    // tab and would run the page checks before anything is bound. Changes made by setLowerPage()
    // are told apart by the flag.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
        if (!programmaticPage_)
            turnToPage(i);
    });
    root->addWidget(PageControl, 1);

    // ---- bottom panel, in sight however far the card scrolls
    QBoxLayout* bottom = parts.commands;
    bottom->setContentsMargins(8, 0, 8, 8);
    BtnDelete = ui::button("BtnDelete", QStringLiteral("  Удалить"), this);
    BtnDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BtnPrint = ui::button("BtnPrint", QStringLiteral("Печать КНД"), this);
    BtnPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (QPushButton* b : {BtnDelete, BtnPrint}) {
        b->setMinimumWidth(140);
        bottom->addWidget(b);
    }
    bottom->addStretch(1);
    auto* note = new QLabel(QStringLiteral("<span style='color:#c00000'><b>*</b></span> — обязательные поля"), this);
    bottom->addWidget(note);
    connect(BtnDelete, &QPushButton::clicked, this, [this] { deleteCard(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { printCard(); });

    // The street list floats under the street edit while typing.
    StreetList = new QTableView(this);
    // The list is a child of the card and not of the address box, so it can be wider than that box
    // and lie over its neighbours.
    StreetList->setObjectName(QStringLiteral("DBGridStreet"));
    auto* model = new ui::DatasetModel(&DataModule1->ds(QStringLiteral("NADR")), StreetList);
    model->addColumn(QStringLiteral("ADR_NAME"), QStringLiteral("Улица"), 230);
    model->addColumn(QStringLiteral("ABR"), QStringLiteral("Тип"), 60);
    model->addColumn(QStringLiteral("INFOM_UT"), QStringLiteral("Нас. пункт"), 140);
    ui::bindTableView(StreetList, model);
    StreetList->verticalHeader()->hide();
    // The fixed row height is what positionStreetList() multiplies to find the height of the list.
    StreetList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    StreetList->setFrameShape(QFrame::Box);
    StreetList->hide();
    // Kept disabled while hidden, so that it cannot receive the focus; whoever shows it enables it
    // first.
    StreetList->setEnabled(false);
    // Focus changes arrive at the view and mouse events at its viewport, so the filter watches
    // both.
    StreetList->installEventFilter(this);
    StreetList->viewport()->installEventFilter(this);
    connect(StreetList, &QTableView::doubleClicked, this, [this] { streetListChosen(); });
}

// Lays the page out row by row. Each row is a grid line with the caption or picker button at the
// left and a horizontal strip of controls at the right.
QWidget* TKOD_FORM::buildIdentityPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetIdentity"));
    auto* g = new QGridLayout(page);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    int r = 0;
    // Column 0 holds the captions and the picker buttons, column 1 a row of controls.
    auto row = [&](QWidget* head) {
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        // A null head leaves the left cell empty; the round-the-clock check box uses this to stand
        // in the control column.
        if (head) {
            // Picker buttons are stretched to the width of the caption column, while labels keep
            // their own size policy.
            if (qobject_cast<QPushButton*>(head))
                head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            g->addWidget(head, r, 0);
        }
        g->addLayout(h, r, 1);
        ++r;
        return h;
    };

    EditName = ui::edit("DBEditOBJCT_NAME", page, 200);
    auto* h = row(ui::caption(QStringLiteral("Наименование объекта :"), page));
    h->addWidget(EditName, 1);
    h->addWidget(star(page));

    BtnOrg = ui::button("BtnOrg", QStringLiteral(" ЮЛ/ИП/УО МЖФ"), page);
    BtnOrg->setToolTip(QStringLiteral("Юр. лицо, Инд. предприниматель, УО жил. фонда"));
    EditOrg = ui::edit("DBEditINN_NAME", page);
    // The organisation is not typed here: the button before the field chooses it, and the field
    // shows the resulting name.
    greyed(EditOrg);
    h = row(BtnOrg);
    h->addWidget(EditOrg, 1);
    h->addSpacing(14);

    CheckGPN = ui::checkBox("DBCheckBoxGPN", QStringLiteral("ГПН"), page);
    CheckGNGO = ui::checkBox("DBCheckBoxGNGO", QStringLiteral("ГНГО"), page);
    CheckCHS = ui::checkBox("DBCheckBoxCHS", QStringLiteral("ГНЗНТЧС"), page);
    EditDateCreat = new ui::DateEdit(page);
    EditDateCreat->setObjectName(QStringLiteral("DBEditDATE_CREAT"));
    EditDateCreat->setMinimumWidth(96);
    EditDateCreat->setMaximumWidth(110);
    CheckArj = ui::checkBox("DBCheckBoxARJ", QStringLiteral("Сдать ЭКНД в архив"), page);
    CheckArj->setToolTip(QStringLiteral("Объекты сданые в архив не входят\nв общий список объектов района.\nДанные по "
                                        "НПР включены в отчет."));
    h = row(ui::caption(QStringLiteral("Объект подлежит надзорам:"), page));
    for (QCheckBox* b : {CheckGPN, CheckGNGO, CheckCHS}) {
        h->addWidget(b);
        h->addSpacing(8);
    }
    h->addStretch(1);
    h->addWidget(new QLabel(QStringLiteral("Дата ЭКНД:"), page));
    h->addWidget(EditDateCreat);
    h->addSpacing(12);
    h->addWidget(CheckArj);

    BtnInspek = ui::button("BtnInspek", QStringLiteral("Закрепленный инспектор "), page);
    EditInspek = ui::edit("DBEditINSPEK", page);
    greyed(EditInspek);
    EditInspek->setMinimumWidth(200);
    BtnKnd = ui::button("BtnKnd", QStringLiteral("Номер КНД"), page);
    BtnKnd->setToolTip(QStringLiteral("Чтобы задать номер нажмите на кнопку"));
    BtnKnd->setMinimumWidth(110);
    EditKnd = ui::edit("DBEditREAL_KND", page, 10);
    EditKnd->setMaximumWidth(100);
    h = row(BtnInspek);
    h->addWidget(EditInspek, 1);
    h->addWidget(star(page));
    h->addSpacing(20);
    h->addWidget(BtnKnd);
    h->addWidget(EditKnd);
    h->addSpacing(14);

    BtnKind = ui::button("BtnKind", QStringLiteral("Вид объекта :"), page);
    BtnKind->setToolTip(QStringLiteral("Выбор вида объекта"));
    EditCodIdent = ui::edit("DBEditCOD_IDENT", page);
    greyed(EditCodIdent);
    EditCodIdent->setFixedWidth(96);
    EditCodIdent->setToolTip(QStringLiteral("Идентификационный номер объекта"));
    EditKindName = ui::edit("DBEditCOD_IDENT_NAME", page);
    greyed(EditKindName);
    h = row(BtnKind);
    h->addWidget(EditCodIdent);
    h->addWidget(EditKindName, 1);
    h->addWidget(star(page));

    ComboKateg = ui::combo("DBLookupComboBoxVAGN", page, kComboChars);
    ComboKateg->setMinimumContentsLength(40);
    h = row(ui::caption(QStringLiteral("Категория объекта:"), page));
    h->addWidget(ComboKateg, 1);
    h->addSpacing(14);

    BtnVEDOM = ui::button("BtnVEDOM", QStringLiteral("Классификация по ПО:"), page);
    ComboVedom = ui::combo("DBLookupComboBoxVEDOM", page, kComboChars);
    ComboVedom->setMinimumContentsLength(8);
    ComboVedom->setFixedWidth(110);
    LabelVedomFull = new QLabel(page);
    LabelVedomFull->setObjectName(QStringLiteral("DBTextVEDOM_NAME1"));
    LabelVedomFull->setWordWrap(true);
    LabelVedomFull->setStyleSheet(QStringLiteral("color: #303060;"));
    // Room for two lines is kept even when the class name is short or missing, so the rows below
    // do not move when another class is chosen.
    LabelVedomFull->setMinimumHeight(2 * fontMetrics().height() + 4);
    LabelVedomFull->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h = row(BtnVEDOM);
    h->addWidget(ComboVedom, 0, Qt::AlignTop);
    h->addWidget(star(page), 0, Qt::AlignTop);
    h->addSpacing(6);
    h->addWidget(LabelVedomFull, 1);

    CheckKvo = ui::checkBox("DBCheckBoxKVO", QStringLiteral("с круглосуточным пребыванием людей"), page);
    h = row(nullptr);
    h->addWidget(CheckKvo);
    h->addStretch(1);

    auto* heads = new QGroupBox(QStringLiteral("Руководители объекта"), page);
    heads->setObjectName(QStringLiteral("GroupBoxRukov"));
    auto* hg = new QGridLayout(heads);
    hg->setContentsMargins(6, 4, 6, 6);
    hg->addWidget(new QLabel(QStringLiteral("Должности, ФИО руководителей объекта:"), heads), 0, 0);
    hg->addWidget(new QLabel(QStringLiteral("Телефоны"), heads), 0, 1);
    MemoRukov = new QPlainTextEdit(heads);
    MemoRukov->setObjectName(QStringLiteral("DBMemoRUKOV"));
    MemoRukov->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoRukov->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoRukov->setFixedHeight(3 * fontMetrics().height() + 10);
    hg->addWidget(MemoRukov, 1, 0);
    EditTelefon = ui::edit("DBEditTELEFON", heads, 50);
    hg->addWidget(EditTelefon, 1, 1, Qt::AlignTop);
    hg->setColumnStretch(0, 3);
    hg->setColumnStretch(1, 1);
    // The group spans both columns below the last row made by the helper, which left r at the next
    // free line.
    g->addWidget(heads, r, 0, 1, 2);
    ++r;
    // The empty line after the last one takes the spare height, which keeps the controls together
    // at the top.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);

    connect(BtnOrg, &QPushButton::clicked, this, [this] {
        // The organisation's name is a calculated column, so it is loaded again after the choice,
        // even if choosing ended in an error.
        ui::runGuarded([this] { logic_->chooseOrganisation(); });
        refreshDerived();
    });
    connect(BtnKnd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { logic_->kndButton(); }); });
    // The number can be typed as well as set by the button; a typed one is given to the logic when
    // the edit is finished, by Enter or by leaving the field.
    connect(EditKnd, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { logic_->kndLeft(); }); });
    connect(BtnInspek, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { logic_->chooseInspector(); }); });
    connect(BtnKind, &QPushButton::clicked, this, [this] { chooseKind(); });
    return page;
}

QWidget* TKOD_FORM::buildBuildingPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetBuilding"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(8);

    auto* common = new QGroupBox(QStringLiteral("Общая информация по зданию"), page);
    common->setObjectName(QStringLiteral("GroupBoxCommon"));
    auto* g = new QGridLayout(common);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    EditDistPch = ui::edit("DBEditDIST_PCH", common);
    EditPch = ui::edit("DBEditPCHCOD_RW", common);
    EditArea = ui::edit("DBEditAREA", common);
    EditCreateYear = ui::edit("DBEditCREATE_YEAR", common);
    EditMajorRepairs = ui::edit("DBEditMAJOR_REPEARS", common);
    EditEtag = ui::edit("DBEditETAG", common, 10);
    EditEtag->setToolTip(QStringLiteral("Укажите этажность 1/9, если это требуется"));
    EditOgnest = ui::edit("DBEditOGNEST", common, 2);
    for (QLineEdit* e : {EditDistPch, EditPch, EditArea, EditCreateYear, EditMajorRepairs, EditEtag, EditOgnest}) {
        e->setMinimumWidth(84);
        e->setMaximumWidth(110);
    }
    g->addWidget(ui::caption(QStringLiteral("Расстояние до ПЧ(км)"), common), 0, 0);
    g->addWidget(EditDistPch, 0, 1);
    g->addWidget(star(common), 0, 2);
    g->addWidget(ui::caption(QStringLiteral("ПЧ :"), common), 0, 3);
    g->addWidget(EditPch, 0, 4);
    g->addWidget(star(common), 0, 5);
    g->addWidget(ui::caption(QStringLiteral("Площадь(м^2)"), common), 1, 0);
    g->addWidget(EditArea, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Год ввода в экспл."), common), 1, 3);
    g->addWidget(EditCreateYear, 1, 4);
    g->addWidget(ui::caption(QStringLiteral("Год кап. ремонта"), common), 2, 0);
    g->addWidget(EditMajorRepairs, 2, 1);
    auto* etagLabel = ui::caption(QStringLiteral("Этажность "), common, QStringLiteral("Укажите этажность 1/9, если это требуется"));
    g->addWidget(etagLabel, 2, 3);
    g->addWidget(EditEtag, 2, 4);
    g->addWidget(star(common), 2, 5);
    g->addWidget(ui::caption(QStringLiteral("Степень огнестойкости "), common), 3, 0);
    g->addWidget(EditOgnest, 3, 1);
    g->addWidget(star(common), 3, 2);
    CheckGaz = ui::checkBox("DBCheckBoxGAZ", QStringLiteral("Газифицирован"), common);
    CheckTimberline = ui::checkBox("DBCheckBoxTIMBERLINE", QStringLiteral("Граничит с лесн. уч-ками"), common);
    g->addWidget(CheckGaz, 4, 0, 1, 2);
    g->addWidget(CheckTimberline, 4, 3, 1, 3);
    CheckInfstroen = ui::checkBox("CheckBoxINFSTROEN", QStringLiteral("Характ. строения"), common);
    CheckInform = ui::checkBox("CheckBoxINFORM", QStringLiteral("Наружное водоснабжение"), common);
    CheckVidPo = ui::checkBox("CheckBoxVID_PO", QStringLiteral("Вид пожарной охраны"), common);
    // The ticks of these three boxes tell whether a text is filled in and are not values of the
    // row. The event filter takes their clicks and opens the text instead.
    for (QCheckBox* b : {CheckInfstroen, CheckInform, CheckVidPo}) {
        b->setToolTip(QStringLiteral("Нажмите, чтобы открыть текст"));
        b->installEventFilter(this);
    }
    g->addWidget(CheckInfstroen, 5, 0, 1, 2);
    g->addWidget(CheckInform, 5, 3, 1, 3);
    g->addWidget(CheckVidPo, 6, 0, 1, 2);
    g->setRowStretch(7, 1);
    h->addWidget(common, 0);

    auto* other = new QGroupBox(QStringLiteral("Другая информация"), page);
    other->setObjectName(QStringLiteral("GroupBoxOther"));
    auto* og = new QGridLayout(other);
    og->setHorizontalSpacing(6);
    og->setVerticalSpacing(5);
    ComboElshit = ui::combo("DBLookupComboBoxELSHIT", other, kComboChars);
    ComboKrovl = ui::combo("DBLookupComboBoxTYP_KROVL", other, kComboChars);
    ComboEtagPerSg = ui::combo("DBComboBoxETAG_PER_SG", other, kComboChars);
    // The word is what the user sees and the letter is what goes into the column; ChoiceBinding
    // searches for the letter.
    ComboEtagPerSg->addItem(QStringLiteral("сгораемые"), QStringLiteral("Y"));
    ComboEtagPerSg->addItem(QStringLiteral("несгораемые"), QStringLiteral("N"));
    og->addWidget(ui::caption(QStringLiteral("Здание:"), other), 0, 0);
    og->addWidget(ComboElshit, 0, 1, 1, 2);
    og->addWidget(ui::caption(QStringLiteral("Кровля:"), other), 1, 0);
    og->addWidget(ComboKrovl, 1, 1, 1, 2);
    og->addWidget(ui::caption(QStringLiteral("Перекр. межэтажные."), other), 2, 0);
    og->addWidget(ComboEtagPerSg, 2, 1, 1, 2);
    CheckCherdak = ui::checkBox("DBCheckBoxCHERDAK", QStringLiteral("Чердак"), other);
    CheckPodval = ui::checkBox("DBCheckBoxPODVAL", QStringLiteral("Подвал"), other);
    og->addWidget(CheckCherdak, 3, 1);
    og->addWidget(CheckPodval, 3, 2);
    FramePodval = new QGroupBox(QStringLiteral("Подвал"), other);
    // The cellar's details form a group of their own so that they can be shown and hidden as one.
    FramePodval->setObjectName(QStringLiteral("GroupBoxPodval"));
    auto* pg = new QGridLayout(FramePodval);
    pg->setVerticalSpacing(4);
    ComboSovmPodv = ui::combo("DBComboBoxSOVM_PODV", FramePodval, kComboChars);
    ComboSovmPodv->addItem(QStringLiteral("совмещен"), QStringLiteral("Y"));
    ComboSovmPodv->addItem(QStringLiteral("не совмещен"), QStringLiteral("N"));
    ComboPodvPerSg = ui::combo("DBComboBoxPODV_PER_SG", FramePodval, kComboChars);
    ComboPodvPerSg->addItem(QStringLiteral("сгораемые"), QStringLiteral("Y"));
    ComboPodvPerSg->addItem(QStringLiteral("несгораемые"), QStringLiteral("N"));
    ComboSostPodv = ui::combo("DBLookupComboBoxSOST_PODV", FramePodval, kComboChars);
    pg->addWidget(ui::caption(QStringLiteral("С лестн. клеткой"), FramePodval), 0, 0);
    pg->addWidget(ComboSovmPodv, 0, 1);
    pg->addWidget(ui::caption(QStringLiteral("Перекр. надподвал."), FramePodval), 1, 0);
    pg->addWidget(ComboPodvPerSg, 1, 1);
    // The state's choices are long: the box takes the frame's whole width under its caption.
    QLabel* sostCaption = ui::caption(QStringLiteral("Состояние:"), FramePodval);
    sostCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pg->addWidget(sostCaption, 2, 0, 1, 2);
    pg->addWidget(ComboSostPodv, 3, 0, 1, 2);
    pg->addWidget(star(FramePodval), 3, 2);
    pg->setColumnStretch(1, 1);
    og->addWidget(FramePodval, 4, 0, 1, 3);
    og->setRowStretch(5, 1);
    og->setColumnStretch(1, 1);
    og->setColumnStretch(2, 1);
    h->addWidget(other, 1);
    // This replaces the smaller width given when the boxes were created.
    for (QComboBox* c : {ComboElshit, ComboKrovl, ComboEtagPerSg, ComboSovmPodv, ComboPodvPerSg, ComboSostPodv})
        c->setMinimumContentsLength(18);
    // The state's box keeps room for its longest choice.
    ComboSostPodv->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboSostPodv->setSizePolicy(QSizePolicy::Minimum, ComboSostPodv->sizePolicy().verticalPolicy());

    // Here toggled is the right signal: the frame must follow the tick both when the user clicks
    // it and when a loaded row sets it.
    connect(CheckPodval, &QCheckBox::toggled, this, [this](bool on) { FramePodval->setVisible(on); });
    return page;
}

// Builds the address box. The street is handled by hand through its edit and list; the settlement,
// house and territory fields are bound like the others.
QGroupBox* TKOD_FORM::buildAddress()
{
    auto* box = new QGroupBox(QStringLiteral("Адрес"), this);
    box->setObjectName(QStringLiteral("GroupBoxAddress"));
    box->setFixedWidth(360);
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(6);
    const QString streetHint = QStringLiteral(
        " Нажмите Ctrl для вывода списка всех улиц или вбейте две буквы из названия улицы для включения фильтра");
    g->addWidget(ui::caption(QStringLiteral("Улица"), box, streetHint), 0, 0);
    auto* street = new QHBoxLayout;
    street->setSpacing(2);
    EditStreet = ui::edit("EditStreet", box);
    EditStreet->setToolTip(streetHint);
    // The filter handles Ctrl, the arrows, Enter and the loss of focus for the street list.
    EditStreet->installEventFilter(this);
    BtnClearStreet = new QToolButton(box);
    BtnClearStreet->setObjectName(QStringLiteral("BtnClearStreet"));
    BtnClearStreet->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    BtnClearStreet->setToolTip(QStringLiteral("Удалить улицу"));
    street->addWidget(EditStreet, 1);
    street->addWidget(BtnClearStreet);
    g->addLayout(street, 0, 1, 1, 5);

    BtnNpCod = ui::button("BtnNP_COD", QStringLiteral("Нас. пункт"), box);
    g->addWidget(BtnNpCod, 1, 0);
    ComboNpCod = ui::combo("DBLookupComboBoxNP_COD", box, kComboChars);
    g->addWidget(ComboNpCod, 1, 1, 1, 4);
    g->addWidget(star(box), 1, 5);

    EditDom = ui::edit("DBEditDOM", box, 9);
    EditKorp = ui::edit("DBEditKORP", box, 10);
    EditLiter = ui::edit("DBEditLITER", box, 10);
    g->addWidget(ui::caption(QStringLiteral("Дом"), box), 2, 0);
    g->addWidget(EditDom, 2, 1);
    g->addWidget(ui::caption(QStringLiteral("Литера"), box), 2, 2);
    g->addWidget(EditLiter, 2, 3, 1, 2);
    g->addWidget(ui::caption(QStringLiteral("Корпус(строение)"), box), 3, 0);
    g->addWidget(EditKorp, 3, 1);

    BtnTerritory = ui::button("BtnTerritory", QStringLiteral("Территория ОТИ"), box);
    g->addWidget(BtnTerritory, 4, 0);
    ComboTerritory = ui::combo("DBLookupComboBoxID_TERRITORY", box, kComboChars);
    g->addWidget(ComboTerritory, 4, 1, 1, 4);
    g->addWidget(ui::caption(QStringLiteral("Вн. №"), box), 5, 0);
    EditNomInTerritory = ui::edit("DBEditNOM_IN_TERRITORY", box);
    EditNomInTerritory->setMaximumWidth(90);
    g->addWidget(EditNomInTerritory, 5, 1);
    g->setRowStretch(6, 1);
    BtnExit = ui::button("BtnExit", QStringLiteral("Выход"), box);
    BtnExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BtnExit->setMinimumHeight(30);
    g->addWidget(BtnExit, 7, 0, 1, 6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // textEdited is sent for typing but not for setText(), so the names written here by the
    // program do not open the list.
    connect(EditStreet, &QLineEdit::textEdited, this, [this](const QString& t) { streetTyped(t); });
    connect(BtnClearStreet, &QToolButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // The edit is emptied after the logic has done its part; if that raises an error, the
            // old street stays in view.
            logic_->clearStreet();
            EditStreet->clear();
        });
    });
    connect(BtnTerritory, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { logic_->chooseTerritory(); }); });
    // The house, building and letter together tell one address from another, so leaving any of the
    // three repeats the check.
    for (QLineEdit* e : {EditDom, EditKorp, EditLiter})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // When the check answers true, the ticks of the three text boxes are worked out
            // afresh, including taking them away.
            ui::runGuarded([this] {
                if (logic_->checkAddressDuplicate())
                    updateTextBoxes(true);
            });
        });
    connect(BtnExit, &QPushButton::clicked, this, [this] { exitCard(); });
    return box;
}

// Creates a button that opens one kind of record window for the given page. The name serves as the
// object name, as the key in launcherButtons and as the sender passed to the logic, so it must be
// unique across the pages.
QPushButton* TKOD_FORM::launcherButton(Launcher l, int page, const QString& caption, const QString& name)
{
    // The page is the parent if it is already in Pages; that is why the page builders store their
    // page before they make the first button.
    QPushButton* b = ui::button(name, caption, Pages[size_t(page)] ? Pages[size_t(page)] : this);
    b->setMinimumHeight(26);
    // The lambda keeps its own copies of the arguments, as it runs long after this call has
    // returned.
    connect(b, &QPushButton::clicked, this, [this, l, page, name] { runLauncher(l, page, name); });
    launcherButtons.insert(name, b);
    return b;
}

QWidget* TKOD_FORM::buildEkndPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetEKND"));
    // Stored here already, not just when build() assigns the result, because launcherButton()
    // looks the parent up in this array.
    Pages[kPageEknd] = page;
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(6, 6, 6, 6);
    h->setSpacing(10);

    auto* panel = new QGroupBox(QStringLiteral("Предпринимательство:"), page);
    panel->setObjectName(QStringLiteral("PanelBusiness"));
    auto* g = new QGridLayout(panel);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    BtnSOBSTV = ui::button("BtnSOBSTV", QStringLiteral("Форма собственности:"), panel);
    ComboSobstv = ui::combo("DBLookupComboBoxSOBSTV", panel, kComboChars);
    ComboVidOb = ui::combo("DBLookupComboBoxVID_OB", panel, kComboChars);
    BtnOWNER = ui::button("BtnOWNER", QStringLiteral("Собственность к объекту"), panel);
    ComboOwner = ui::combo("DBLookupComboBoxOWNER", panel, kComboChars);
    BtnVID_ORG = ui::button("BtnVID_ORG", QStringLiteral("Организационно-правовая форма"), panel);
    ComboVidOrg = ui::combo("DBLookupComboBoxVID_ORG", panel, kComboChars);
    BtnVID_ORGANIZ1 = ui::button("BtnVID_ORGANIZ1", QStringLiteral("Тип организации"), panel);
    ComboVidOrganiz = ui::combo("DBLookupComboBoxVID_ORGANIZ1", panel, kComboChars);
    g->addWidget(BtnSOBSTV, 0, 0);
    g->addWidget(ComboSobstv, 0, 1);
    g->addWidget(star(panel), 0, 2);
    g->addWidget(ui::caption(QStringLiteral("Субъект предпринимательства:"), panel), 1, 0);
    g->addWidget(ComboVidOb, 1, 1);
    g->addWidget(star(panel), 1, 2);
    g->addWidget(BtnOWNER, 2, 0);
    g->addWidget(ComboOwner, 2, 1);
    g->addWidget(star(panel), 2, 2);
    g->addWidget(BtnVID_ORG, 3, 0);
    g->addWidget(ComboVidOrg, 3, 1);
    g->addWidget(star(panel), 3, 2);
    g->addWidget(BtnVID_ORGANIZ1, 4, 0);
    g->addWidget(ComboVidOrganiz, 4, 1);
    g->addWidget(star(panel), 4, 2);
    CheckAdpi = ui::checkBox("DBCheckBoxADPI",
                         QStringLiteral("На объекте установлены автономные дымовые пожарные извещатели(АДПИ)"), panel);
    CheckPkb = ui::checkBox("DBCheckBoxPKB", QStringLiteral("ПК-Б"), panel);
    auto* flags = new QHBoxLayout;
    flags->addWidget(CheckAdpi);
    flags->addSpacing(16);
    flags->addWidget(CheckPkb);
    flags->addStretch(1);
    g->addLayout(flags, 5, 0, 1, 3);
    g->setRowStretch(6, 1);
    g->setColumnStretch(1, 1);
    h->addWidget(panel, 3);

    auto* records = new QGroupBox(QStringLiteral("Сведения об объекте"), page);
    records->setObjectName(QStringLiteral("GroupBoxRecords"));
    auto* rg = new QGridLayout(records);
    rg->setSpacing(6);
    rg->addWidget(launcherButton(Launcher::SubObjects, kPageEknd, QStringLiteral("Подобъекты"), QStringLiteral("BtnPodObj")), 0, 0);
    QPushButton* web = launcherButton(Launcher::Authorities, kPageEknd, QStringLiteral("Алг. \"Органы гос. власти\""),
                                      QStringLiteral("BtnAlgorithm"));
    web->setToolTip(QStringLiteral("Интерактивный алгоритм \"Органы гос.власти\""));
    web->setProperty("Tag", 37);
    rg->addWidget(web, 0, 1);
    rg->addWidget(launcherButton(Launcher::Declarations, kPageEknd, QStringLiteral("Декларация"), QStringLiteral("BtnDeclar")), 1, 0);
    rg->addWidget(launcherButton(Launcher::RiskAssessments, kPageEknd, QStringLiteral("НОР"), QStringLiteral("BtnNor")), 1, 1);
    QPushButton* ppa = launcherButton(Launcher::FireAutomatics, kPageEknd, QStringLiteral("Системы защиты СППЗ"),
                                      QStringLiteral("BtnPpa"));
    ppa->setToolTip(QStringLiteral("Системы противопожарной защиты (СППЗ)"));
    rg->addWidget(ppa, 2, 0);
    rg->addWidget(launcherButton(Launcher::Passports, kPageEknd, QStringLiteral("Паспорт безопасности"), QStringLiteral("BtnPasport")), 2, 1);
    // This button is kept in a member because activateCard() changes its hint and makes it bold
    // when there is a water supply.
    BtnWaterSupply = launcherButton(Launcher::WaterSupply, kPageEknd, QStringLiteral("Внутренний водопровод"),
                                    QStringLiteral("BtnVodopr"));
    rg->addWidget(BtnWaterSupply, 3, 0, 1, 2);
    rg->setRowStretch(4, 1);
    h->addWidget(records, 2);
    return page;
}

// One builder serves three tabs. The page number goes into the object names and the button
// handlers, and decides which special buttons and groups are added.
QWidget* TKOD_FORM::buildSupervisionPage(int p)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet%1").arg(p));
    Pages[size_t(p)] = page;
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(6, 6, 6, 6);
    h->setSpacing(8);

    auto* left = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Текущие и запланированные проверки объекта"), page);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    left->addWidget(title);
    auto* grid = new QTableView(page);
    grid->setObjectName(QStringLiteral("DBGridRasp%1").arg(p));
    grid->setToolTip(QStringLiteral("Используйте двойной клик мышью для быстрого открытия текущей проверки"));
    // Every supervision page has a grid and a model of its own, but they all look at the same
    // dataset of the logic, so reopening it changes all three.
    auto* model = new ui::DatasetModel(&logic_->currentRasp(), grid);
    model->addColumn(QStringLiteral("NAME2"), QStringLiteral("Тип проверки"), 210);
    model->addColumn(QStringLiteral("POD_OBJ"), QStringLiteral("Подобъект"), 150);
    model->addColumn(QStringLiteral("DAT_P"), QStringLiteral("По плану"), 85);
    model->addColumn(QStringLiteral("DAT_BEG"), QStringLiteral("Начало"), 85);
    model->addColumn(QStringLiteral("NOM"), QStringLiteral("№"), 50);
    model->addColumn(QStringLiteral("STATUS"), QStringLiteral("Статус"), 110);
    ui::bindTableView(grid, model);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // The page number goes along so that the logic knows from which supervision the inspection was
    // opened. activateCard() afterwards brings the card back to its first tab.
    connect(grid, &QTableView::doubleClicked, this, [this, p] {
        ui::runGuarded([this, p] { logic_->inspectionDoubleClicked(p); });
        activateCard();
    });
    GridRasp[size_t(p)] = grid;
    left->addWidget(grid, 1);
    h->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    // The number is added to the names of the buttons that occur on all three pages: on page 2
    // "BtnAct" becomes "BtnAct2".
    const QString s = QString::number(p);
    auto* checks = new QGroupBox(QStringLiteral("Проверки"), page);
    auto* cg = new QGridLayout(checks);
    cg->setSpacing(5);
    cg->addWidget(launcherButton(Launcher::Planned, p, QStringLiteral("Плановые"), QStringLiteral("BtnPlanned") + s), 0, 0);
    cg->addWidget(launcherButton(Launcher::ControlOfOrder, p, QStringLiteral("По контролю предписания"),
                                 QStringLiteral("BtnControl") + s), 0, 1);
    cg->addWidget(launcherButton(Launcher::OtherUnplanned, p, QStringLiteral("Другие внеплановые"),
                                 QStringLiteral("BtnUnplanned") + s), 1, 0);
    // Fire inquiries exist on this page alone; on the other two the cell stays empty.
    if (p == kPageGpn)
        cg->addWidget(launcherButton(Launcher::FireInquiry, p, QStringLiteral("Дознание по пожару"),
                                     QStringLiteral("BtnFireInquiry") + s), 1, 1);
    cg->addWidget(launcherButton(Launcher::InspectionResults, p, QStringLiteral("Результаты НПР"),
                                 QStringLiteral("BtnResults") + s), 2, 0, 1, 2);
    right->addWidget(checks);

    auto* docs = new QGroupBox(QStringLiteral("Документы и записи"), page);
    auto* dg = new QGridLayout(docs);
    dg->setSpacing(5);
    int r = 0, c = 0;
    // Fills the grid two to a row: the first button goes to row 0, column 0, the second to row 0,
    // column 1, the third to row 1, column 0. The order of the calls below is therefore the order
    // on the screen.
    auto add = [&](QPushButton* b) {
        dg->addWidget(b, r, c);
        if (++c == 2) {
            c = 0;
            ++r;
        }
    };
    add(launcherButton(Launcher::Prescriptions, p, QStringLiteral("Предписания"), QStringLiteral("BtnPredp") + s));
    add(launcherButton(Launcher::Acts, p, QStringLiteral("Акты"), QStringLiteral("BtnAct") + s));
    add(launcherButton(Launcher::InfoLetters, p,
                       p == kPageGpn ? QStringLiteral("Информационные письма по ПБ") : QStringLiteral("Информационные письма"),
                       QStringLiteral("BtnInfLetter") + s));
    add(launcherButton(Launcher::Propaganda, p, QStringLiteral("Агит. работа"), QStringLiteral("BtnAgit") + s));
    add(launcherButton(Launcher::AdminCase, p, QStringLiteral("Административное дело"), QStringLiteral("BtnAdmDelo") + s));
    add(launcherButton(Launcher::Training, p, p == kPageGpn ? QStringLiteral("Обучение ППБ") : QStringLiteral("Обучение"),
                       QStringLiteral("BtnObuh") + s));
    // These buttons occur on one page each, so their names go without the page number.
    if (p == kPageGpn) {
        add(launcherButton(Launcher::FireProofing, p, QStringLiteral("Огнезащитные работы"), QStringLiteral("BtnFireProof")));
        add(launcherButton(Launcher::Fires, p, QStringLiteral("Пожары"), QStringLiteral("BtnPog")));
    } else if (p == kPageGngo) {
        add(launcherButton(Launcher::CivilDefenceObjects, p, QStringLiteral("Объекты(сооружения) ГО"),
                           QStringLiteral("BtnGoObjct")));
        add(launcherButton(Launcher::CivilDefenceProperty, p, QStringLiteral("Имущество ГО"), QStringLiteral("BtnGoVeshi")));
    } else {
        add(launcherButton(Launcher::Emergencies, p, QStringLiteral("Проишествия и ЧС"), QStringLiteral("BtnChs")));
    }
    right->addWidget(docs);

    if (p == kPageGngo) {
        auto* go = new QGroupBox(QStringLiteral("Гражданская оборона"), page);
        auto* gg = new QGridLayout(go);
        BtnTERR_GO = ui::button("BtnTERR_GO", QStringLiteral("Группа территории ГО"), go);
        ComboTerrGo = ui::combo("DBLookupComboBoxTERR_GO", go, kComboChars);
        BtnKATEG_GO = ui::button("BtnKATEG_GO", QStringLiteral("Категория ГО"), go);
        ComboKategGo = ui::combo("DBLookupComboBoxKATEG_GO", go, kComboChars);
        // The category stays hidden but is still created, because bindFields() binds its box like
        // any other.
        BtnKATEG_GO->hide();
        ComboKategGo->hide();
        gg->addWidget(BtnTERR_GO, 0, 0);
        gg->addWidget(ComboTerrGo, 0, 1);
        gg->addWidget(BtnKATEG_GO, 1, 0);
        gg->addWidget(ComboKategGo, 1, 1);
        gg->setColumnStretch(1, 1);
        right->addWidget(go);
    } else if (p == kPageChs) {
        // The object name of the button in this group matters: the reference pickers are attached
        // to buttons found by name.
        auto* chs = new QGroupBox(QStringLiteral("Защита от ЧС"), page);
        auto* cg2 = new QGridLayout(chs);
        BtnCLASS_CHS = ui::button("BtnCLASS_CHS", QStringLiteral("Класс опасности"), chs);
        ComboClassChs = ui::combo("DBLookupComboBoxCLASS_CHS", chs, kComboChars);
        cg2->addWidget(BtnCLASS_CHS, 0, 0);
        cg2->addWidget(ComboClassChs, 0, 1);
        cg2->setColumnStretch(1, 1);
        right->addWidget(chs);
    }
    right->addStretch(1);
    h->addLayout(right, 2);
    return page;
}

// The content comes from a hook registered elsewhere; without one a label takes its place.
// DocumentsHost is set in both cases and is what the enter and leave hooks receive.
QWidget* TKOD_FORM::buildDocumentsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetDocuments"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    if (documentsPage().create) {
        DocumentsHost = documentsPage().create(page);
        v->addWidget(DocumentsHost);
    } else {
        DocumentsHost = new QLabel(QStringLiteral("Прикрепленные документы объекта: функция пока недоступна"), page);
        static_cast<QLabel*>(DocumentsHost)->setAlignment(Qt::AlignCenter);
        DocumentsHost->setObjectName(QStringLiteral("LabelNoDocuments"));
        v->addWidget(DocumentsHost, 1);
    }
    return page;
}

// ---------------------------------------------------------------- bindings

void TKOD_FORM::bindFields()
{
    // Ties the controls to the fields of the object's row. The small helpers also record each
    // control under its field name in controls_, where controlOf() finds it when a required field
    // is empty.
    TDataModule1& dm = *DataModule1;
    db::DataSource* s = &dm.src(QStringLiteral("DS_OBJCT"));
    auto text = [&](QLineEdit* e, const char* f) {
        ui::Binder::bind(e, s, QString::fromLatin1(f));
        controls_.insert(QString::fromLatin1(f), e);
    };
    auto lookup = [&](QComboBox* c, const char* f, db::Dataset& list, const char* key, const char* display = "NAME") {
        ui::Binder::bindLookup(c, s, QString::fromLatin1(f), &list, QString::fromLatin1(key), QString::fromLatin1(display));
        controls_.insert(QString::fromLatin1(f), c);
    };
    // Two kinds of check box are needed: this one leaves the conversion to the general binder,
    // while intFlag is for columns that hold the numbers 1 and 0.
    auto flag = [&](QCheckBox* b, const char* f) {
        ui::Binder::bind(b, s, QString::fromLatin1(f));
        controls_.insert(QString::fromLatin1(f), b);
    };
    auto intFlag = [&](QCheckBox* b, const char* f) {
        bindWith<IntFlagBinding>(b, s, QString::fromLatin1(f));
        controls_.insert(QString::fromLatin1(f), b);
    };
    auto choice = [&](QComboBox* c, const char* f) {
        bindWith<ChoiceBinding>(c, s, QString::fromLatin1(f));
        controls_.insert(QString::fromLatin1(f), c);
    };

    text(EditName, "OBJCT_NAME");
    text(EditOrg, "INN_NAME");
    flag(CheckGPN, "NADZOR_GPN");
    flag(CheckGNGO, "NADZOR_GO");
    flag(CheckCHS, "NADZOR_CHS");
    text(EditKnd, "REAL_KND");
    // The creation date is bound without being recorded in controls_, so a failed check cannot put
    // the focus there.
    ui::Binder::bind(EditDateCreat, s, QStringLiteral("DATE_CREAT"))->setReadOnly(true);
    flag(CheckArj, "ARJ");
    text(EditInspek, "INSPEK");
    // The binding is made read-only as well as the control, since the inspector is chosen through
    // the button.
    ui::Binder::bindingOf(EditInspek)->setReadOnly(true);
    text(EditCodIdent, "COD_IDENT");
    ui::Binder::bindingOf(EditCodIdent)->setReadOnly(true);
    // Replaces the entry that text() has just made, so it must come after it. A missing kind then
    // puts the focus on the button that can supply it and not on a read-only field.
    controls_.insert(QStringLiteral("COD_IDENT"), BtnKind);
    text(EditKindName, "COD_IDENT_NAME");
    lookup(ComboKateg, "VAGN", logic_->kateg(), "COD");
    // The category is displayed from its list but cannot be chosen by hand; the box is also
    // disabled below.
    ui::Binder::bindingOf(ComboKateg)->setReadOnly(true);
    lookup(ComboVedom, "VEDOM", dm.ds(QStringLiteral("AGS_VED")), "COD");
    intFlag(CheckKvo, "KVO");
    ui::Binder::bind(MemoRukov, s, QStringLiteral("RUKOV"));
    text(EditTelefon, "TELEFON");
    // Captions of the controls that do not stand right after their label.
    const std::pair<QWidget*, const char*> captions[] = {{EditName, "Наименование объекта"},
                                                         {EditKnd, "Номер КНД"},
                                                         {MemoRukov, "Руководители объекта"},
                                                         {EditTelefon, "Телефоны"}};
    for (const auto& [control, caption] : captions)
        ui::Binder::bindingOf(control)->setCaption(QString::fromUtf8(caption));

    text(EditDistPch, "DIST_PCH");
    text(EditPch, "PCHCOD_RW");
    text(EditArea, "AREA");
    text(EditCreateYear, "CREATE_YEAR");
    text(EditMajorRepairs, "MAJOR_REPEARS");
    text(EditEtag, "ETAG");
    text(EditOgnest, "OGNEST");
    intFlag(CheckGaz, "GAZ");
    flag(CheckTimberline, "TIMBERLINE");
    lookup(ComboElshit, "ELSHIT", dm.ds(QStringLiteral("AGS_ELSHIT")), "COD");
    lookup(ComboKrovl, "TYP_KROVL", dm.ds(QStringLiteral("AGS_TYP_KROVLY")), "COD");
    choice(ComboEtagPerSg, "ETAG_PER_SG");
    intFlag(CheckCherdak, "CHERDAK");
    intFlag(CheckPodval, "PODVAL");
    choice(ComboSovmPodv, "SOVM_PODV");
    choice(ComboPodvPerSg, "PODV_PER_SG");
    lookup(ComboSostPodv, "SOST_PODV", dm.ds(QStringLiteral("AGS_SOST_PODV")), "COD");

    // The key column differs from list to list: ID for settlements, UNI for territories, UNICOD
    // for the civil defence lists and COD for most others. A wrong one would leave the box without
    // a match.
    lookup(ComboNpCod, "NP_COD", dm.ds(QStringLiteral("PUNKT")), "ID");
    text(EditDom, "DOM");
    text(EditKorp, "KORP");
    text(EditLiter, "LITER");
    lookup(ComboTerritory, "ID_TERRITORY", dm.ds(QStringLiteral("OB_TERRITORY")), "UNI");
    text(EditNomInTerritory, "NOM_IN_TERRITORY");

    lookup(ComboSobstv, "SOBSTV", dm.ds(QStringLiteral("AGS_SOB")), "COD");
    // The choices for this field come from a dataset of the logic, while AGS_VID_OB, in spite of
    // its name, serves VID_ORG two lines below.
    lookup(ComboVidOb, "VID_OB", logic_->vidObLoc(), "COD");
    lookup(ComboOwner, "OWNER", dm.ds(QStringLiteral("AGS_OWNER")), "COD");
    lookup(ComboVidOrg, "VID_ORG", dm.ds(QStringLiteral("AGS_VID_OB")), "COD");
    lookup(ComboVidOrganiz, "VID_ORGANIZ1", dm.ds(QStringLiteral("AGS_ORGANIZ")), "COD");
    intFlag(CheckAdpi, "ADPI");
    intFlag(CheckPkb, "PKB");
    lookup(ComboTerrGo, "TERR_GO", dm.ds(QStringLiteral("AGS_GO_TERR")), "UNICOD");
    lookup(ComboKategGo, "KATEG_GO", dm.ds(QStringLiteral("AGS_GO_KATEG")), "UNICOD");
    lookup(ComboClassChs, "CLASS_CHS", dm.ds(QStringLiteral("AGS_CHS_CLASS")), "UNICOD");
    for (QComboBox* c : {ComboKateg})
        c->setEnabled(false);

    // The reference pickers.
    for (const ObjectCardLogic::ReferencePicker& p : ObjectCardLogic::referencePickers()) {
        // The buttons are found by object name, so renaming one in a page builder would silently
        // leave it without its picker: a name that is not found is skipped.
        auto* b = findChild<QPushButton*>(p.button);
        if (!b)
            continue;
        // The picker's description is copied into the handler, which therefore does not depend on
        // the loop variable.
        connect(b, &QPushButton::clicked, this, [this, p] {
            ui::runGuarded([this, &p] { logic_->pickReference(p); });
            refreshDerived();
        });
    }

    // Connected after the fields are bound; the direct call that follows fills in the derived
    // parts for the row already loaded.
    connect(s, &db::DataSource::dataChanged, this, [this](const QString&) { refreshDerived(); });
    refreshDerived();
}

// Brings everything that is worked out from the row up to date: calculated names, the full class
// name, bold captions, visible tabs and the cellar's frame. It may be called at any time after
// build().
void TKOD_FORM::refreshDerived()
{
    // Calculated names follow every change of the row.
    for (QWidget* w : {static_cast<QWidget*>(EditOrg), static_cast<QWidget*>(EditKindName)})
        if (ui::FieldBinding* b = ui::Binder::bindingOf(w))
            b->load();
    // The grey is set again each time because loading a binding may have changed the look of the
    // control.
    for (QLineEdit* e : {EditOrg, EditKindName, EditInspek, EditCodIdent})
        ui::setColour(e, kReadOnlyColour);
    QString full;
    // If the lookup raises an error, the text stays empty and the label is cleared instead of
    // showing the name of the former class.
    ui::runGuarded([&] { full = logic_->fireClassFullName(); });
    LabelVedomFull->setText(full);
    LabelVedomFull->setToolTip(full);
    // The supervision boxes: bold while ticked; "ГНГО" and "ГНЗНТЧС" show their pages.
    for (QCheckBox* b : {CheckGPN, CheckGNGO, CheckCHS}) {
        QFont f = b->font();
        f.setBold(b->isChecked());
        b->setFont(f);
    }
    // The tabs are hidden and not removed, so the positions of the others do not shift and the
    // page constants stay valid.
    for (int p : {kPageGpn, kPageGngo, kPageChs})
        PageControl->setTabVisible(p, logic_->pageVisible(p));
    // The toggled signal is not sent when the tick stays as it was, so a box that starts unticked
    // would leave the frame visible without this line.
    FramePodval->setVisible(CheckPodval->isChecked());
}

// ---------------------------------------------------------------- pages and activation

void TKOD_FORM::showUpper(UpperPage p)
{
    // The buttons are set together with the page because this is also called from code, for
    // instance to show a required field.
    UpperPages->setCurrentWidget(p == UpperPage::Identity ? PageIdentity : PageBuilding);
    SpeedButton1->setChecked(p == UpperPage::Identity);
    SpeedButton2->setChecked(p == UpperPage::Building);
}

UpperPage TKOD_FORM::upperPage() const
{
    // Judged by the page in view and not by the buttons; anything other than the building page
    // counts as the identity page.
    return UpperPages->currentWidget() == PageBuilding ? UpperPage::Building : UpperPage::Identity;
}

int TKOD_FORM::lowerPage() const { return PageControl->currentIndex(); }

bool TKOD_FORM::lowerPageVisible(int page) const { return PageControl->isTabVisible(page); }

// Changes the tab without the checks of turnToPage(). Without the flag, the return to the first
// tab after a failed check would itself start the page-changing steps again.
void TKOD_FORM::setLowerPage(int page)
{
    programmaticPage_ = true;
    PageControl->setCurrentIndex(page);
    programmaticPage_ = false;
}

void TKOD_FORM::updateSupervisionPages() { refreshDerived(); }

// With untick false a filled text sets its tick and an empty one leaves the tick as it is. With
// untick true the tick follows the text both ways.
void TKOD_FORM::updateTextBoxes(bool untick)
{
    const std::pair<QCheckBox*, const char*> boxes[] = {
        {CheckInfstroen, "INFSTROEN"}, {CheckInform, "INFORM"}, {CheckVidPo, "VID_PO"}};
    for (const auto& [box, field] : boxes) {
        const bool filled = logic_->textFilled(QString::fromLatin1(field));
        if (filled || untick)
            box->setChecked(filled);
    }
}

// Refreshes the card after construction, when its window becomes active again and after a record
// window has closed. It takes the card back to the first lower tab, whichever one was open.
void TKOD_FORM::activateCard()
{
    updateTextBoxes(false);
    FramePodval->setVisible(CheckPodval->isChecked());
    setLowerPage(kPageEknd);
    // Guarded, so that an error here is reported and the refreshing below still takes place.
    ui::runGuarded([this] { logic_->activate(); });
    updateSupervisionPages();
    // Asked after activate() and on each activation, since water supply records may have been
    // added or removed in the window just closed.
    const bool water = logic_->hasWaterSupply();
    BtnWaterSupply->setToolTip(logic_->waterSupplyHint());
    QFont f = BtnWaterSupply->font();
    f.setBold(water);
    BtnWaterSupply->setFont(f);
}

// Runs after the tab has already changed, so a refusal means going back. First the documents page
// may object, then it is entered if it is the target, and last the logic checks the required
// fields.
void TKOD_FORM::turnToPage(int page)
{
    // The leave hook is asked on a move to any other tab, even if the documents page was not the
    // one in view.
    if (page != kPageDocuments && !leaveDocumentsPage()) {
        setLowerPage(kPageDocuments);
        return;
    }
    if (page == kPageDocuments && documentsPage().enter)
        ui::runGuarded([&] { documentsPage().enter(DocumentsHost); });
    RequiredCheck failed;
    bool ok = true;
    // If the check itself raises an error, the new tab stays; going back is reserved for a check
    // that answered no.
    if (!ui::runGuarded([&] { ok = logic_->pageChanging(page, &failed); }))
        return;
    if (!ok) {
        QApplication::beep();
        ui::messages().spravka(ObjectCardLogic::requiredMessage(kRequiredItemMissing, failed));
        showRequiredFailure(failed);
        // Set once more because showRequiredFailure() turns to the first tab only if the missing
        // field is on it, while a refused page must be left in any case.
        setLowerPage(kPageEknd);
    }
}

void TKOD_FORM::showRequiredFailure(const RequiredCheck& c)
{
    if (c.ok)
        return;
    // The page is turned before the focus is set, since a control on a hidden page could not take
    // it.
    showUpper(c.upper);
    if (c.lowerEknd)
        setLowerPage(kPageEknd);
    // A field without a recorded control leaves the focus where it is; the pages have still been
    // turned.
    if (QWidget* w = controlOf(c.field))
        w->setFocus(Qt::OtherFocusReason);
}

// The controls are recorded under upper-case names, so the name is converted and the caller may
// use either case.
QWidget* TKOD_FORM::controlOf(const QString& field) const { return controls_.value(field.toUpper(), nullptr); }

void TKOD_FORM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The name gets the focus on the first showing alone; later ones leave the cursor where the
    // user had it.
    if (!shownOnce_) {
        shownOnce_ = true;
        EditName->setFocus();
    }
}

void TKOD_FORM::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // The event comes on losing the activation as well, hence isActiveWindow(). Before the first
    // showing it is ignored, because the constructor has already activated the card.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && shownOnce_)
        activateCard();
}

// ---------------------------------------------------------------- buttons

void TKOD_FORM::chooseKind()
{
    ui::runGuarded([this] {
        int r = 0;
        {
            // The inner block ends the picker's life before kindPicked() goes on with the result.
            Tvib_objct picker(this);
            picker.setTag(1);
            // The picker opens at the present kind, taken from the first three characters of the
            // code: "1234567" gives 123. An empty or non-numeric code gives 0.
            const QString code = logic_->obj().field(QStringLiteral("COD_IDENT")).asString().trimmed().left(3);
            picker.selectKind(code.toInt());
            r = ui::messages().exec(&picker);
        }
        // The result is passed on whatever it is, including that of a cancelled picker, so telling
        // the cases apart is up to the logic.
        logic_->kindPicked(r);
    });
    refreshDerived();
    EditInspek->setFocus();
}

// The card is activated even if the launch failed, since the window may have changed records
// before the error.
void TKOD_FORM::runLauncher(Launcher l, int page, const QString& sender)
{
    ui::runGuarded([&] { logic_->launch(l, page, sender); });
    activateCard();
}

void TKOD_FORM::deleteCard()
{
    bool deleted = false;
    ui::runGuarded([&] { deleted = logic_->deleteObject(); });
    // A deletion that was declined or raised an error leaves the card open. closing_ is set before
    // done(), so that a close event arising from it is accepted.
    if (deleted) {
        closing_ = true;
        done(QDialog::Accepted);
    }
}

// With no host or no leave hook there is nothing to object, and the answer is true.
bool TKOD_FORM::leaveDocumentsPage()
{
    return !DocumentsHost || !documentsPage().leave || documentsPage().leave(DocumentsHost);
}

void TKOD_FORM::printCard()
{
    ui::runGuarded([this] { logic_->print(); });
}

void TKOD_FORM::exitCard()
{
    BtnExit->setFocus(Qt::OtherFocusReason); // the control being edited hands its value over
    // A value the binder refuses keeps the card open, and so does unfinished work on the documents
    // page. Both are asked before the logic checks and closes the card.
    if (!ui::Binder::storeFocused() || !leaveDocumentsPage())
        return;
    RequiredCheck failed;
    bool ok = false;
    // An error leaves the card open with its data in view, just as a failed check does; the check
    // also shows the field that is missing.
    if (!ui::runGuarded([&] { ok = logic_->closeCard(&failed); }))
        return;
    if (!ok) {
        showRequiredFailure(failed);
        return;
    }
    closing_ = true;
    done(QDialog::Accepted);
}

void TKOD_FORM::reject()
{
    // Esc does not leave the card: "Выход" does.
}

// A close request from outside, such as one from the window system, is ignored unless exitCard()
// or deleteCard() has already decided to close.
void TKOD_FORM::closeEvent(QCloseEvent* e)
{
    if (closing_)
        e->accept();
    else
        e->ignore();
}

// ---------------------------------------------------------------- street type-ahead

bool TKOD_FORM::streetListShown() const { return !StreetList->isHidden(); }

void TKOD_FORM::positionStreetList()
{
    // The lower left corner of the edit is converted to the card's coordinates, in which the list
    // is placed.
    const QPoint at = EditStreet->mapTo(this, QPoint(0, EditStreet->height()));
    const int w = std::max(EditStreet->width() + BtnClearStreet->width(), 460);
    // As high as its rows need, from three to ten of them.
    const db::Dataset& nadr = DataModule1->ds(QStringLiteral("NADR"));
    // A closed or empty dataset still gets three rows and fifty fetched rows get ten; seven rows
    // get exactly seven.
    const int rows = std::clamp(nadr.isOpen() ? nadr.fetchedCount() : 0, 3, 10);
    const int h = StreetList->horizontalHeader()->sizeHint().height() +
                  rows * StreetList->verticalHeader()->defaultSectionSize() + 2 * StreetList->frameWidth() + 2;
    // The list is pushed left if it would stick out: in a card 1200 wide with a list 460 wide, an
    // edit at 850 puts it at 736. In a card narrower than the list it starts at 0.
    StreetList->setGeometry(std::max(0, std::min(at.x(), width() - w - 4)), at.y() + 1, w, h);
    StreetList->raise();
}

void TKOD_FORM::hideStreetList()
{
    StreetList->hide();
    StreetList->setEnabled(false);
}

// From two characters on, the list is shown at once with its old rows and the query follows when
// the timer fires. With fewer the list goes away; a timer still running may fire, but
// streetTimer() does not bring the list back.
void TKOD_FORM::streetTyped(const QString& text)
{
    if (text.trimmed().size() > 1) {
        positionStreetList();
        StreetList->setEnabled(true);
        StreetList->show();
        Timer1->start();
    } else {
        hideStreetList();
    }
}

void TKOD_FORM::streetTimer()
{
    // Needed when streetLeave() calls this directly with the timer still running; otherwise the
    // query would run a second time.
    Timer1->stop();
    logic_->reopenStreets(EditStreet->text(), true);
    // Ten rows are fetched because the list shows at most ten at once.
    DataModule1->ds(QStringLiteral("NADR")).fetchMore(10);
    // The list is placed again now that the number of rows is known, and the cursor goes to the
    // end of the text so that typing can go on.
    if (!StreetList->isHidden()) {
        positionStreetList();
        EditStreet->setFocus();
        EditStreet->setCursorPosition(int(EditStreet->text().size()));
    }
}

// Settles what the street edit holds when the focus leaves both the edit and the list. Its order
// matters: finish the filter, take the current street, write the final text, hide the list.
void TKOD_FORM::streetLeave()
{
    ui::runGuarded([this] {
        // With a query still waiting, the list would belong to an earlier text, and the wrong
        // street could be taken from it.
        if (Timer1->isActive())
            streetTimer();
        db::Dataset& nadr = DataModule1->ds(QStringLiteral("NADR"));
        // Text typed over the filtered list takes the list's current street.
        if (!StreetList->isHidden() && !EditStreet->text().trimmed().isEmpty() && nadr.isOpen() && nadr.recNo() >= 0 &&
            EditStreet->text() != logic_->streetText())
            logic_->streetChosen();
        // The logic decides what the edit finally shows, and the text typed by the user is
        // replaced by its answer.
        EditStreet->setText(logic_->streetLeft(EditStreet->text()));
    });
    // Outside the guarded part, so the list goes away even after an error. It cannot be hidden
    // earlier, because the test above depends on whether it is shown.
    hideStreetList();
}

void TKOD_FORM::streetListChosen()
{
    ui::runGuarded([this] {
        logic_->streetChosen();
        EditStreet->setText(logic_->streetLeft(logic_->streetText()));
    });
    // Hidden before the focus moves on: if the street edit loses the focus here, streetLeave()
    // finds no open list and does not choose a second time.
    hideStreetList();
    if (EditDom->isEnabled() && EditDom->isVisible())
        EditDom->setFocus();
}

// Watches the three text check boxes, the street edit and the street list. Returning true consumes
// the event; everything not handled here goes on to its control.
bool TKOD_FORM::eventFilter(QObject* watched, QEvent* e)
{
    // The three text boxes of the building page open their text.
    const std::pair<QCheckBox*, std::pair<const char*, const char*>> texts[] = {
        {CheckInfstroen, {"INFSTROEN", "Характеристика строения"}},
        {CheckInform, {"INFORM", "Наружное водоснабжение"}},
        {CheckVidPo, {"VID_PO", "Вид пожарной охраны"}}};
    for (const auto& [box, what] : texts) {
        if (watched != box)
            continue;
        // Tab and Shift+Tab are let through so that the boxes can still be passed by keyboard; any
        // other key opens the text like a click.
        const bool press = e->type() == QEvent::MouseButtonPress ||
                           (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Tab &&
                            static_cast<QKeyEvent*>(e)->key() != Qt::Key_Backtab);
        // A check box changes its tick on release, so the release is consumed along with the
        // press; the tick is set by the text alone.
        if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick)
            return true;
        if (!press)
            return false;
        const QString field = QString::fromLatin1(what.first);
        const QString caption = QString::fromUtf8(what.second);
        ui::runGuarded([&] { logic_->editText(field, caption); });
        // Set even when the editor was cancelled or failed, so the tick agrees with the text as it
        // now stands.
        box->setChecked(logic_->textFilled(field));
        return true;
    }

    if (watched == EditStreet) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            db::Dataset& nadr = DataModule1->ds(QStringLiteral("NADR"));
            // Ctrl opens the list without waiting for typed letters. The second argument is false
            // here and true for the typed filter.
            if (ke->key() == Qt::Key_Control) {
                ui::runGuarded([this] {
                    logic_->reopenStreets(EditStreet->text(), false);
                    DataModule1->ds(QStringLiteral("NADR")).fetchMore(10);
                });
                positionStreetList();
                StreetList->setEnabled(true);
                StreetList->show();
                // The key is passed on, so that combinations with Ctrl, such as copying, still
                // work in the edit.
                return false;
            }
            // The arrows move the dataset's cursor while the focus stays in the edit, and the
            // street reached is chosen at once. With the list hidden they keep their usual
            // meaning.
            if ((ke->key() == Qt::Key_Down || ke->key() == Qt::Key_Up) && !StreetList->isHidden()) {
                ui::runGuarded([&] {
                    if (ke->key() == Qt::Key_Down)
                        nadr.next();
                    else
                        nadr.prior();
                    logic_->streetChosen();
                });
                return true;
            }
            // Consumed after choosing, because Enter would otherwise go on to the dialog, where it
            // could press a default button.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !StreetList->isHidden()) {
                streetListChosen();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // The application's focus widget is already the new one here. A move into the list is
            // part of choosing a street and does not count as leaving.
            QWidget* to = QApplication::focusWidget();
            if (to != StreetList && to != EditStreet)
                streetLeave();
        }
        return false;
    }
    if (watched == StreetList || watched == StreetList->viewport()) {
        // The list takes the focus as soon as the mouse enters it, so the street edit sees the
        // focus go to the list and keeps it open for the click.
        if (e->type() == QEvent::Enter)
            StreetList->setFocus();
        else if (e->type() == QEvent::FocusOut && watched == StreetList) {
            // The counterpart of the test in the street edit: going back to the edit is not
            // leaving, anything else is.
            QWidget* to = QApplication::focusWidget();
            if (to != EditStreet)
                streetLeave();
        }
        return false;
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- registration

void registerObjectWindows()
{
    // The designated department of the per-administration KND numbering.
    setMunicipalKndSettings(loadMunicipalKndSettings(paths::settingsFile()));
    registerWindowOpener(QStringLiteral("TKOD_FORM"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // A request for a new object goes before a given code. With neither, the card opens on
            // whatever row the object dataset stands at.
            if (ctx.options.value(QStringLiteral("new")).toBool()) {
                appendNewObject(*DataModule1);
            } else if (ctx.options.contains(QStringLiteral("OBJCT_COD"))) {
                db::Dataset& obj = DataModule1->OBJ();
                // A pending edit of the former object is settled before its dataset is closed and
                // given another query.
                obj.checkBrowse();
                obj.close();
                obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2"));
                // Without a department in the options the user's own is taken. Both values are
                // needed, since the object is looked up by department and code together.
                obj.setParam(QStringLiteral("P1"), ctx.options.value(QStringLiteral("ID_RAION"), Global.id_raion));
                obj.setParam(QStringLiteral("P2"), ctx.options.value(QStringLiteral("OBJCT_COD")));
                obj.open();
            }
            // Created after the dataset is open, because the constructor already loads the row
            // into the controls.
            TKOD_FORM card(QApplication::activeWindow());
            finishWindowLaunch(ctx, &card);
        });
    });
    // Gives other windows the kind picker without making them depend on its class. The answer is
    // true if the user accepted, and stays false after cancelling or an error.
    pickers::setKindPicker([](QWidget* parent) {
        bool applied = false;
        ui::runGuarded([&] {
            Tvib_objct picker(parent ? parent : QApplication::activeWindow());
            picker.setTag(0);
            applied = ui::messages().exec(&picker) == QDialog::Accepted;
        });
        return applied;
    });
    // ---- the per-object record windows (sub-objects, water supply, texts, ...)
    registerObjectRecordWindows();
}

} // namespace objects
