/*
 * Builds and runs the inspection planning dialog: filters on top, a row of actions, and a grid
 * over the dataset that PlanningLogic holds. The logic keeps the settings; showSettings() copies
 * them to the controls, and readControls() copies back the year and, in execution mode, the
 * period. Handlers of the filters store a change in the logic and call apply(), which reads the
 * controls, reloads the grid and refreshes titles, columns and status. Code that changes the
 * period in the logic must therefore update the date pickers before apply(), or their old dates
 * are read back. Object kinds and district changes also pass through the shared ObjectKindFilter
 * and Global.
 */
#include "inspections/planningform.h"

#include "inspections/actsshared.h"
#include "inspections/planprint.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/debounce.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspekpicker.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/objectkinds.h"
#include "shell/periodmenu.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace inspections {

using namespace planning;

namespace {

// Draws the text of overdue rows red over the normal drawing.
class OverdueDelegate : public QStyledItemDelegate {
public:
    // form_ is a plain pointer that is not owned. The delegate belongs to the form's own grid, and
    // the form must exist for as long as the grid paints.
    OverdueDelegate(TPlanirovanie_Form* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
    // Runs for every cell drawn, so the test in rowOverdue() has to stay cheap. It passes the
    // view's row number straight on as the dataset row, which holds only while the view shows rows
    // in dataset order.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!form_->rowOverdue(index.row())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        // The option is const, so a copy carries the colours. Text covers ordinary cells and
        // HighlightedText selected ones; without the second, an overdue row would lose its mark
        // when selected.
        o.palette.setColor(QPalette::Text, Qt::red);
        o.palette.setColor(QPalette::HighlightedText, QColor(255, 200, 200));
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    TPlanirovanie_Form* form_;
};

QDateEdit* datePicker(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(110);
    return d;
}

// Creates a filter field and, if upper is set, turns typed text into capitals as it is entered.
// The handler listens to textEdited, which setText() does not emit, so rewriting the text cannot
// call it again. textChanged is still emitted, and the delayed search in bind() relies on that.
QLineEdit* searchEdit(const char* name, QWidget* parent, bool upper)
{
    QLineEdit* e = ui::edit(QString::fromLatin1(name), parent);
    e->setMinimumWidth(150);
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString u = t.toUpper();
            if (u != t) {
                // setText() moves the cursor to the end, so the position is saved first. Typing
                // "x" after "AB" in "ABCD" gives "ABxCD" with the cursor at 3; the text becomes
                // "ABXCD" and the cursor returns to 3 instead of 5.
                const int pos = e->cursorPosition();
                e->setText(u);
                e->setCursorPosition(pos);
            }
        });
    return e;
}

} // namespace

// The order matters: bind() needs both the columns and the widgets from build(), and
// showSettings() needs the defaults that prepareForShow() sets for the mode. The mode also decides
// which plan buttons are visible. The first load comes last and happens once, either directly or
// through setExecution().
TPlanirovanie_Form::TPlanirovanie_Form(int mode, bool adminButtons, QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<PlanningLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("Planirovanie_Form"));
    setWindowTitle(modeCaption(mode));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    year_ = appclock::today().year();
    // The headings start from the current year; retitle() replaces them once a load succeeds with
    // another start year.
    columns_ = planColumns(year_);
    build(adminButtons);
    bind();

    // Show: the district bar of regional databases, then the mode's defaults.
    const bool regional = Global.tip_bd == 3 || Global.tip_bd == 4;
    PanelDistrict->setVisible(regional);
    if (regional) {
        FillDistrictList(*ComboDistrict);
        // Clears the mark for a pending district change. Without this, a mark left in the shared
        // Global would make the first closing of the list reload the grid although nothing was
        // changed.
        Global.check_raion_on = false;
    }
    logic_->prepareForShow(mode);
    BitBtnPlan1->setVisible(mode >= 2);
    BitBtnSchedule->setVisible(mode >= 3);
    BitBtnPlanFl->setVisible(mode != 1);
    BitBtn14->setVisible(false);
    showSettings();
    resize(1280, 820);
    // Mode 4 opens in execution mode. setExecution() ends in apply() itself, so calling both would
    // load the grid twice.
    if (mode == 4)
        setExecution(true);
    else
        apply();
}

// Members such as logic_ are destroyed before the base class deletes the child widgets, and the
// handlers of those widgets use logic_. The children therefore have to be silenced here, while the
// members still exist.
TPlanirovanie_Form::~TPlanirovanie_Form() { ui::silenceChildren(this); }

// Creates the widgets and the two popup menus. The menus are connected here; the other controls
// get their handlers in bind(). The upper part is a grid of four columns with the actions in a
// separate row below it.
void TPlanirovanie_Form::build(bool adminButtons)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    auto* top = new QWidget(this);
    auto* g = new QGridLayout(top);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);

    // ---- column 0: year, sort, inspector, kinds, the view boxes
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(ui::caption(QStringLiteral("Начинать просмотр с года:"), top));
    EditYear = ui::edit(QStringLiteral("EditYear"), top, 4);
    EditYear->setFixedWidth(60);
    yearRow->addWidget(EditYear);
    BitBtnYearOk = ui::button(QStringLiteral("BitBtnYearOk"), QStringLiteral("OK"), top);
    BitBtnYearOk->setFixedWidth(44);
    yearRow->addWidget(BitBtnYearOk);
    yearRow->addStretch(1);
    g->addLayout(yearRow, 0, 0);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(ui::caption(QStringLiteral("Порядок сортировки:"), top));
    ComboBoxSort = ui::combo(QStringLiteral("ComboBoxSort"), top);
    ComboBoxSort->addItems(sortCaptions());
    sortRow->addWidget(ComboBoxSort, 1);
    g->addLayout(sortRow, 1, 0);
    auto* inspRow = new QHBoxLayout;
    BitBtnInspek = ui::button(QStringLiteral("BitBtnInspek"), QStringLiteral("Инспектор :"), top,
                              QStyle::SP_FileDialogDetailedView);
    EditInspek = ui::edit(QStringLiteral("EditInspek"), top);
    EditInspek->setReadOnly(true);
    EditInspek->setMinimumWidth(120);
    BitBtnAllInspek = ui::button(QStringLiteral("BitBtnAllInspek"), QStringLiteral("Отразить все объекты района"),
                                 top);
    // Without adminButtons the inspector cannot be changed here: the field is read-only, and the
    // two buttons that pick or clear the name are disabled.
    BitBtnInspek->setEnabled(adminButtons);
    BitBtnAllInspek->setEnabled(adminButtons);
    inspRow->addWidget(BitBtnInspek);
    inspRow->addWidget(EditInspek, 1);
    inspRow->addWidget(BitBtnAllInspek);
    g->addLayout(inspRow, 2, 0);
    auto* kindRow = new QHBoxLayout;
    BitBtnKind = ui::button(QStringLiteral("BitBtnKind"), QStringLiteral("Тип объекта :"), top,
                            QStyle::SP_FileDialogListView);
    CheckBoxKinds = ui::checkBox(QStringLiteral("CheckBoxKinds"), QStringLiteral("Виды объектов"), top);
    BitBtnKindClear = ui::button(QStringLiteral("BitBtnKindClear"), QString(), top, QStyle::SP_DialogDiscardButton);
    BitBtnKindClear->setFixedWidth(32);
    BitBtnKindClear->setToolTip(QStringLiteral("Очистить поле ТИП ОБЪЕКТА"));
    kindRow->addWidget(BitBtnKind);
    kindRow->addWidget(CheckBoxKinds);
    kindRow->addWidget(BitBtnKindClear);
    kindRow->addStretch(1);
    g->addLayout(kindRow, 3, 0);
    auto* orgRow = new QHBoxLayout;
    orgRow->addWidget(ui::caption(QStringLiteral("Типы организаций:"), top));
    ComboBoxOrgType = ui::combo(QStringLiteral("ComboBoxOrgType"), top, 24);
    BitBtnOrgTypeClear = ui::button(QStringLiteral("BitBtnOrgTypeClear"), QString(), top,
                                    QStyle::SP_DialogDiscardButton);
    BitBtnOrgTypeClear->setFixedWidth(32);
    orgRow->addWidget(ComboBoxOrgType, 1);
    orgRow->addWidget(BitBtnOrgTypeClear);
    g->addLayout(orgRow, 4, 0);

    // ---- column 1: supervision groups
    auto* objects = new QGroupBox(QStringLiteral("Объекты надзора"), top);
    objects->setObjectName(QStringLiteral("RadioGroupObjects"));
    // Two buttons a row: the panel keeps to a laptop's screen.
    auto* oh = new QGridLayout(objects);
    oh->setContentsMargins(6, 2, 6, 2);
    oh->setVerticalSpacing(0);
    // A button's index is also its ObjectSupervision value: bind() casts the index, showSettings()
    // uses the value to find the button, and plan() tests for 2 and 3. Reordering the captions
    // alone would attach them to the wrong filter.
    const char* objectCaptions[] = {"Все", "ГПН", "ГНГО", "ГНЗНТЧС"};
    for (int i = 0; i < 4; ++i) {
        RadioObjects[i] = new QRadioButton(QString::fromUtf8(objectCaptions[i]), objects);
        RadioObjects[i]->setObjectName(QStringLiteral("RadioObjects") + QString::number(i));
        oh->addWidget(RadioObjects[i], i / 2, i % 2);
    }
    g->addWidget(objects, 0, 1, 2, 1);
    auto* shown = new QGroupBox(QStringLiteral("Отображать проверки"), top);
    shown->setObjectName(QStringLiteral("RadioGroupInspections"));
    auto* sh = new QGridLayout(shown);
    sh->setContentsMargins(6, 2, 6, 2);
    sh->setVerticalSpacing(0);
    // There is no button for "everything" here, so the logic's value is the index plus one: the
    // three buttons stand for 1, 2 and 3.
    const char* inspectionCaptions[] = {"ГПН", "ГНГО", "ГНЗНТЧС"};
    for (int i = 0; i < 3; ++i) {
        RadioInspections[i] = new QRadioButton(QString::fromUtf8(inspectionCaptions[i]), shown);
        RadioInspections[i]->setObjectName(QStringLiteral("RadioInspections") + QString::number(i));
        sh->addWidget(RadioInspections[i], i / 2, i % 2);
    }
    g->addWidget(shown, 2, 1, 2, 1);
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(1);
    CheckBoxMonth = ui::checkBox(QStringLiteral("CheckBoxMonth"), QStringLiteral("Отображать не число, а месяц"), top);
    CheckBoxCompleted = ui::checkBox(QStringLiteral("CheckBoxCompleted"),
                                     QStringLiteral("Отображать только проведенные плановые проверки"), top);
    CheckBoxHideUnplanned =
        ui::checkBox(QStringLiteral("CheckBoxHideUnplanned"), QStringLiteral("Убрать из таблицы внепл."), top);
    for (QCheckBox* b : {CheckBoxMonth, CheckBoxCompleted, CheckBoxHideUnplanned})
        boxes->addWidget(b);
    g->addLayout(boxes, 5, 0);

    // ---- column 2: typed filters
    auto* filters = new QGridLayout;
    filters->setVerticalSpacing(2);
    EditObjectName = searchEdit("EditObjectName", top, true);
    EditStreet = searchEdit("EditStreet", top, false);
    EditStreet->setToolTip(QStringLiteral("Введите улицу"));
    EditOrgName = searchEdit("EditOrgName", top, true);
    EditKnd = searchEdit("EditKnd", top, false);
    filters->addWidget(ui::caption(QStringLiteral("По наименованию объекта:"), top), 0, 0);
    filters->addWidget(EditObjectName, 0, 1);
    filters->addWidget(ui::caption(QStringLiteral("Объекты по улице:"), top), 1, 0);
    filters->addWidget(EditStreet, 1, 1);
    filters->addWidget(ui::caption(QStringLiteral("По наименованию ЮЛ/ИП:"), top), 2, 0);
    filters->addWidget(EditOrgName, 2, 1);
    filters->addWidget(ui::caption(QStringLiteral("По № КНД"), top), 3, 0);
    filters->addWidget(EditKnd, 3, 1);
    g->addLayout(filters, 0, 2, 4, 1);
    const DistrictPanel district = makeDistrictPanel(top, QStringLiteral("PanelDistrict"),
                                                     QStringLiteral("BitBtnDistrict"), QStringLiteral("ComboDistrict"), 200);
    PanelDistrict = district.panel;
    BitBtnDistrict = district.button;
    ComboDistrict = district.combo;
    g->addWidget(PanelDistrict, 4, 2);

    // ---- column 3: the view and the period
    auto* view = new QVBoxLayout;
    view->setSpacing(2);
    CheckBoxAllObjects = ui::checkBox(QStringLiteral("CheckBoxAllObjects"), QStringLiteral("Показать все объекты"), top);
    CheckBoxExecution = ui::checkBox(QStringLiteral("CheckBoxExecution"), QStringLiteral("Режим отработки"), top);
    view->addWidget(CheckBoxAllObjects);
    view->addWidget(CheckBoxExecution);
    PanelPeriod = new QGroupBox(QStringLiteral("Период"), top);
    PanelPeriod->setObjectName(QStringLiteral("PanelPeriod"));
    PanelPeriod->setToolTip(QStringLiteral("Используйте дополнительный выбор даты по правой кнопке мыши"));
    auto* ph = new QHBoxLayout(PanelPeriod);
    ph->setContentsMargins(6, 2, 6, 2);
    DateTimePicker1 = datePicker("DateTimePicker1", PanelPeriod);
    DateTimePicker2 = datePicker("DateTimePicker2", PanelPeriod);
    ph->addWidget(new QLabel(QStringLiteral("С"), PanelPeriod));
    ph->addWidget(DateTimePicker1);
    ph->addWidget(new QLabel(QStringLiteral("ПО"), PanelPeriod));
    ph->addWidget(DateTimePicker2);
    need_component_Form().attach(PanelPeriod);
    view->addWidget(PanelPeriod);
    BitBtnApply = ui::button(QStringLiteral("BitBtnApply"), QStringLiteral("Применить"), top, QStyle::SP_BrowserReload);
    BitBtnApply->setMinimumHeight(30);
    view->addWidget(BitBtnApply);
    g->addLayout(view, 0, 3, 5, 1);

    // ---- the actions
    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    BitBtnCarryOut = ui::button(QStringLiteral("BitBtnCarryOut"), QStringLiteral("Отработать проверку"), top,
                                QStyle::SP_DialogApplyButton);
    BitBtnPlanWork = ui::button(QStringLiteral("BitBtnPlanWork"), QStringLiteral("Запланировать плановые проверки"),
                                top, QStyle::SP_FileDialogNewFolder);
    BitBtnWeb = ui::button(QStringLiteral("BitBtnWeb"), QStringLiteral("ИС \"Планирование\""), top,
                           QStyle::SP_DriveNetIcon);
    BitBtnWeb->setProperty("webMenu", 8);
    BitBtnExport = ui::button(QStringLiteral("BitBtnExport"), QStringLiteral("Экспорт в Excel"), top,
                              QStyle::SP_DialogSaveButton);
    BitBtnPlan5 = ui::button(QStringLiteral("BitBtnPlan5"), QStringLiteral("План(5 лет)"), top,
                             QStyle::SP_FileDialogContentsView);
    BitBtnPlan1 = ui::button(QStringLiteral("BitBtnPlan1"), QStringLiteral("План(1 год)"), top,
                             QStyle::SP_FileDialogContentsView);
    BitBtnSchedule = ui::button(QStringLiteral("BitBtnSchedule"), QStringLiteral("План-график"), top,
                                QStyle::SP_FileDialogContentsView);
    BitBtnSchedule->setToolTip(QStringLiteral("Используйте правую кнопку мыши, для выбора месяца"));
    BitBtnPlanFl = ui::button(QStringLiteral("BitBtnPlanFl"), QStringLiteral("План(на ФЛ)"), top,
                              QStyle::SP_FileDialogContentsView);
    BitBtn14 = ui::button(QStringLiteral("BitBtn14"), QStringLiteral("План по организациям"), top);
    BitBtnExit = ui::button(QStringLiteral("BitBtnExit"), QStringLiteral("Выход"), top, QStyle::SP_DialogCloseButton);
    for (QPushButton* b : {BitBtnCarryOut, BitBtnPlanWork, BitBtnPlan5, BitBtnPlan1, BitBtnSchedule, BitBtnPlanFl,
                           BitBtnWeb, BitBtnExport, BitBtn14})
        actions->addWidget(b);
    actions->addStretch(1);
    actions->addWidget(BitBtnExit);
    g->setColumnStretch(2, 1);
    root->addWidget(top);
    // The actions in a row of their own under the filters: the window fits a laptop's screen.
    root->addLayout(actions);

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::kCompactGrid);
    // A view does not take ownership of its delegate, so the grid is given as parent to have it
    // deleted along with the grid.
    DBGrid1->setItemDelegate(new OverdueDelegate(this, DBGrid1));
    root->addWidget(DBGrid1, 1);
    auto* bottom = new QHBoxLayout;
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFrameShape(QFrame::StyledPanel);
    StatusBar->setMinimumWidth(220);
    bottom->addWidget(StatusBar);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setVisible(false);
    bottom->addWidget(Gauge1, 1);
    bottom->addStretch(1);
    root->addLayout(bottom);

    monthMenu_ = new QMenu(this);
    monthMenu_->setObjectName(QStringLiteral("PopupMenuMonths"));
    QMenu* only = monthMenu_->addMenu(QStringLiteral("Оставить только запланированные на"));
    for (int m = 1; m <= 12; ++m)
        connect(only->addAction(monthName(m)), &QAction::triggered, this, [this, m] {
            // The pickers must receive the new period before apply(), because readControls()
            // copies their dates over the logic's. Without the two setDate() calls the chosen
            // month would be lost.
            logic_->periodOfMonth(m);
            DateTimePicker1->setDate(logic_->periodFrom);
            DateTimePicker2->setDate(logic_->periodTo);
            apply();
        });

    scheduleMenu_ = new QMenu(this);
    scheduleMenu_->setObjectName(QStringLiteral("PopupMenuSchedule"));
    auto* group = new QActionGroup(scheduleMenu_);
    // Items 0 to 11 are January to December and item 12 is January of the next year. The exclusive
    // group keeps a single month checked.
    for (int k = 0; k < 13; ++k) {
        QAction* a = scheduleMenu_->addAction(k < 12 ? monthName(k + 1) : QStringLiteral("январь след. года"));
        a->setCheckable(true);
        group->addAction(a);
        // Choosing a month only remembers the item. The schedule is written when BitBtnSchedule is
        // clicked, and plan() then passes the number on.
        connect(a, &QAction::triggered, this, [this, k] { scheduleItem_ = k; });
    }
    connect(scheduleMenu_, &QMenu::aboutToShow, this, [this] {
        // A negative value means that no month has been chosen yet, and the next month is then
        // proposed. Items count from 0 and months from 1, so the month number itself points one
        // month ahead: March gives 3, which is April, and December gives 12, January of the next
        // year. The default is stored only when the menu opens.
        if (scheduleItem_ < 0)
            scheduleItem_ = appclock::today().month() % 12 == 0 ? 12 : appclock::today().month();
        scheduleMenu_->actions().at(scheduleItem_)->setChecked(true);
    });
    BitBtnSchedule->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(BitBtnSchedule, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { scheduleMenu_->exec(BitBtnSchedule->mapToGlobal(p)); });
}

// Attaches the model to the grid, fills the organisation types and connects the controls. Choices
// are connected through clicked and activated, which only the user triggers, so code may set these
// controls without starting a reload.
void TPlanirovanie_Form::bind()
{
    // The model reads the dataset inside logic_ through a pointer, so the logic must not be
    // replaced while the grid is in use.
    model_ = new ui::DatasetModel(&logic_->grid(), DBGrid1);
    // The model's columns follow the order of columns_. retitle() and columnVisibility() address
    // columns 7 to 17 by number, so a column inserted before them shifts both.
    for (const PlanColumn& c : columns_) {
        ui::GridColumn g;
        g.field = c.field;
        g.title = c.title;
        g.width = c.width;
        g.alignment = c.left ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        model_->addColumn(g);
    }
    model_->setFetchBatch(100);
    ui::bindTableView(DBGrid1, model_);
    // A cell hint shows the whole text of the cell.
    DBGrid1->setMouseTracking(true);
    // The entered signal arrives on plain mouse movement only with mouse tracking on. The text
    // replaces the status that apply() sets as the grid's tooltip.
    connect(DBGrid1, &QTableView::entered, this, [this](const QModelIndex& i) {
        DBGrid1->setToolTip(model_->data(i, Qt::DisplayRole).toString());
    });

    // The organisation types.
    ComboBoxOrgType->addItem(QString(), 0);
    ui::runGuarded([this] {
        db::Statement st(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                         QStringLiteral("select COD, NAME from AGS_ORGANIZ where COD in (17,34,35) or COD between 7 "
                                        "and 9 order by COD"));
        st.execute();
        while (!st.eof()) {
            ComboBoxOrgType->addItem(st.value(1).toString().trimmed(), st.value(0).toInt());
            st.next();
        }
        st.close();
    });

    connect(BitBtnApply, &QPushButton::clicked, this, [this] { apply(); });
    connect(BitBtnYearOk, &QPushButton::clicked, this, [this] { startYearOk(); });
    connect(EditYear, &QLineEdit::returnPressed, this, [this] { startYearOk(); });
    connect(ComboBoxSort, &QComboBox::activated, this, [this](int i) {
        logic_->setSort(i);
        apply();
    });
    connect(BitBtnInspek, &QPushButton::clicked, this, [this] { chooseInspector(); });
    connect(BitBtnAllInspek, &QPushButton::clicked, this, [this] {
        EditInspek->clear();
        logic_->setInspector(QString());
        apply();
    });
    connect(CheckBoxKinds, &QCheckBox::clicked, this, [this](bool) {
        // The click has already toggled the box, so its real state is put back while the picker is
        // open: checked only if kinds are set and no organisation type is chosen. chooseKinds()
        // then sets the final state.
        CheckBoxKinds->setChecked(logic_->kindSlotSet() && ComboBoxOrgType->currentIndex() <= 0);
        chooseKinds();
        apply();
    });
    // Unlike the check box, this button does not reload the grid; the chosen kinds wait for the
    // next apply().
    connect(BitBtnKind, &QPushButton::clicked, this, [this] { chooseKinds(); });
    connect(BitBtnKindClear, &QPushButton::clicked, this, [this] {
        CheckBoxKinds->setChecked(false);
        // The shared selection is emptied along with the logic's, because chooseKinds() hands
        // ObjectKindFilter to the logic each time.
        ObjectKindFilter.clear();
        logic_->clearKindSlot();
        apply();
    });
    connect(ComboBoxOrgType, &QComboBox::activated, this, [this](int i) {
        logic_->setOrganisationType(ComboBoxOrgType->itemData(i).toInt());
        // Organisation type and object kinds are shown as alternatives: choosing a type unchecks
        // the kinds, and accepted kinds set this list back to its blank item.
        CheckBoxKinds->setChecked(false);
        apply();
    });
    connect(BitBtnOrgTypeClear, &QPushButton::clicked, this, [this] {
        // setCurrentIndex() does not emit activated, so the handler above does not run and the
        // logic has to be told separately.
        ComboBoxOrgType->setCurrentIndex(0);
        logic_->setOrganisationType(0);
        apply();
    });
    for (int i = 0; i < 4; ++i)
        connect(RadioObjects[i], &QRadioButton::clicked, this, [this, i] {
            logic_->objectSupervision = ObjectSupervision(i);
            apply();
        });
    for (int i = 0; i < 3; ++i)
        connect(RadioInspections[i], &QRadioButton::clicked, this, [this, i] {
            // showSettings() moves the bold font to the new choice. startYearOk() is used instead
            // of apply() because it also checks the year and, in execution mode, resets the
            // period.
            logic_->inspectionSupervision = i + 1;
            showSettings();
            startYearOk();
        });
    connect(CheckBoxMonth, &QCheckBox::clicked, this, [this](bool on) {
        logic_->monthView = on;
        apply();
    });
    connect(CheckBoxCompleted, &QCheckBox::clicked, this, [this](bool on) {
        logic_->completedView = on;
        apply();
    });
    connect(CheckBoxHideUnplanned, &QCheckBox::clicked, this, [this](bool on) {
        // Only columns are shown or hidden, so the data need not be loaded again.
        logic_->hideUnplanned = on;
        columnVisibility();
    });
    // The two boxes are opposites of one setting. Either click goes through setExecution(), whose
    // showSettings() brings the other box into line.
    connect(CheckBoxExecution, &QCheckBox::clicked, this, [this](bool on) { setExecution(on); });
    connect(CheckBoxAllObjects, &QCheckBox::clicked, this, [this](bool on) { setExecution(!on); });

    // The typed filters, each after 500 ms without typing.
    struct Typed {
        QLineEdit* edit;
        Entry entry;
    };
    const Typed typed[] = {{EditObjectName, kObjectName}, {EditStreet, kStreet}, {EditOrgName, kOrgName},
                           {EditKnd, kKnd}};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* e = typed[i].edit;
        const Entry entry = typed[i].entry;
        debounce_[i] = new ui::Debounce(
            500,
            [this, e, entry] {
                // The text is read when the delay ends, so the latest input counts. Focus and
                // cursor are then put back, so that typing can go on at the end of the field after
                // the reload.
                logic_->setSearch(entry, e->text());
                apply();
                e->setFocus();
                e->setCursorPosition(e->text().size());
            },
            this);
        connect(e, &QLineEdit::textChanged, this, [this, i, entry](const QString& t) {
            // A text that is no search by itself still starts the delay while the entry has a
            // filter set. Otherwise, emptying a field would leave the old filter on the grid.
            if (searchInForce(entry, t) || !logic_->entry(entry).filt.isEmpty())
                debounce_[i]->trigger();
        });
    }

    // Each change in the list is stored at once but only marked as pending. Checking three
    // districts thus stores three times and reloads once, when activated arrives.
    ComboDistrict->onChange = [this] {
        StoreDistrictChecks(*ComboDistrict);
        Global.check_raion_on = true;
    };
    connect(BitBtnDistrict, &QPushButton::clicked, this, [this] {
        TFormCheckTreeView tree(this);
        ui::messages().exec(&tree);
        // The combo takes over the choice made in the tree, and its checks are then stored again
        // so that both agree before the reload. The dialog's result is not looked at, so the
        // reload also follows a plain close.
        LoadDistrictChecks(*ComboDistrict);
        StoreDistrictChecks(*ComboDistrict);
        apply();
    });
    // A change made in the drop-down list takes effect when it closes.
    connect(ComboDistrict, &QComboBox::activated, this, [this](int) {
        if (Global.check_raion_on) {
            Global.check_raion_on = false;
            apply();
        }
    });

    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The months set the period, which readControls() takes into account only in execution
        // mode, so the menu is offered only there.
        if (logic_->execution())
            monthMenu_->exec(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(BitBtnCarryOut, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->openPlannedInspection(); }); });
    connect(BitBtnPlanWork, &QPushButton::clicked, this, [this] { planWork(); });
    connect(BitBtnWeb, &QPushButton::clicked, this, [this] { OpenWebMenu(8, this); });
    connect(BitBtnExport, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { ExportGridToExcelFile(kExportName, DBGrid1); }); });
    connect(BitBtnPlan5, &QPushButton::clicked, this, [this] { plan(0); });
    connect(BitBtnPlanFl, &QPushButton::clicked, this, [this] { plan(1); });
    connect(BitBtnSchedule, &QPushButton::clicked, this, [this] { plan(2); });
    connect(BitBtnPlan1, &QPushButton::clicked, this, [this] { plan(3); });
    connect(BitBtn14, &QPushButton::clicked, this, [this] { plan(4); });
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

// The controls from the logic's settings.
void TPlanirovanie_Form::showSettings()
{
    // setChecked() does not emit clicked, so none of these lines runs a handler or starts a
    // reload. That lets handlers call this method freely.
    PlanningLogic& l = *logic_;
    EditYear->setText(l.startYearText);
    EditInspek->setText(l.inspector());
    CheckBoxMonth->setChecked(l.monthView);
    CheckBoxCompleted->setChecked(l.completedView);
    CheckBoxCompleted->setVisible(!l.execution());
    CheckBoxHideUnplanned->setChecked(l.hideUnplanned);
    CheckBoxExecution->setChecked(l.execution());
    CheckBoxAllObjects->setChecked(!l.execution());
    RadioObjects[int(l.objectSupervision)]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        // In an exclusive group the checked button ignores setChecked(false) and is released when
        // another one is checked, so the loop ends correctly whatever button was checked before.
        RadioInspections[i]->setChecked(l.inspectionSupervision == i + 1);
        QFont f = RadioInspections[i]->font();
        f.setBold(l.inspectionSupervision == i + 1);
        RadioInspections[i]->setFont(f);
    }
    BitBtnCarryOut->setEnabled(l.execution());
    BitBtnPlanWork->setEnabled(!l.execution());
    PanelPeriod->setEnabled(l.execution());
    // An unset date leaves the picker as it was; in execution mode readControls() will then take
    // that date into the logic.
    if (l.periodFrom.isValid())
        DateTimePicker1->setDate(l.periodFrom);
    if (l.periodTo.isValid())
        DateTimePicker2->setDate(l.periodTo);
}

void TPlanirovanie_Form::readControls()
{
    // The year is stored as typed, without a check; startYear() gives no value if it is unusable.
    // Outside execution mode the pickers are disabled and the logic keeps its period.
    PlanningLogic& l = *logic_;
    l.startYearText = EditYear->text();
    if (l.execution()) {
        l.periodFrom = DateTimePicker1->date();
        l.periodTo = DateTimePicker2->date();
    }
}

// Renames the date columns to match the start year. Without a valid year the old headings stay.
void TPlanirovanie_Form::retitle()
{
    const std::optional<int> s = logic_->startYear();
    if (!s)
        return;
    QList<ui::GridColumn> c = model_->columns();
    bool changed = false;
    for (int k = 0; k < 5; ++k)
        for (int kind = 1; kind <= 2; ++kind) {
            // Five years with two kinds each fill columns 7 to 16, planned first and unplanned
            // second. For k = 2 and kind = 2 the index is 7 + 4 + 1 = 12.
            ui::GridColumn& col = c[7 + 2 * k + (kind - 1)];
            const QString title = dateTitle(*s, k, kind);
            changed = changed || col.title != title;
            col.title = title;
        }
    // The columns are set again only if a heading differs, so an ordinary reload with the same
    // year leaves the model's columns alone.
    if (changed)
        model_->setColumns(c);
}

// The three steps build on each other and must keep their order: the second reads what the first
// has hidden, and the last overrides the first for column 17, which depends only on the database
// type.
void TPlanirovanie_Form::columnVisibility()
{
    const bool exec = logic_->execution();
    for (int c = 8; c <= 17; ++c)
        DBGrid1->setColumnHidden(c, exec);
    // The even columns hold unplanned inspections and follow hideUnplanned only if the planned
    // column to their left is visible. In execution mode 9, 11, 13 and 15 are hidden, so of these
    // only column 8, next to the visible 7, can appear.
    for (int c = 8; c <= 16; c += 2)
        if (!DBGrid1->isColumnHidden(c - 1))
            DBGrid1->setColumnHidden(c, logic_->hideUnplanned);
    DBGrid1->setColumnHidden(17, !(Global.tip_bd == 3 || Global.tip_bd == 4));
}

void TPlanirovanie_Form::apply()
{
    // Comes first so that the load uses the year and period now on screen, even if they were not
    // confirmed.
    readControls();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays false unless the logic reports success; headings and column visibility then keep
    // matching the previous result. The status text is refreshed in both cases.
    bool ok = false;
    ui::runGuarded([&] { ok = logic_->apply(); });
    QApplication::restoreOverrideCursor();
    // The logic can give up the chosen sort order during a load; the list then goes back to its
    // first entry to show what is in force.
    if (logic_->sortDropped())
        ComboBoxSort->setCurrentIndex(0);
    if (ok) {
        retitle();
        columnVisibility();
    }
    const QString status = logic_->statusText();
    StatusBar->setText(status);
    DBGrid1->setToolTip(status);
}

// Confirms the start year. An unusable year brings a message and no reload, which apply() alone
// does not ensure.
void TPlanirovanie_Form::startYearOk()
{
    readControls();
    if (!logic_->startYear()) {
        ui::messages().spravka(kBadYear);
        return;
    }
    if (logic_->execution()) {
        // The period is reset for the confirmed year and shown at once, since apply() would
        // otherwise read the old dates back from the pickers.
        logic_->resetPeriod();
        showSettings();
    }
    apply();
}

void TPlanirovanie_Form::setExecution(bool on)
{
    logic_->setExecution(on);
    // Has to run before apply(): on entering execution mode the pickers must show the logic's
    // period before they are read.
    showSettings();
    apply();
}

bool TPlanirovanie_Form::rowOverdue(int row) const
{
    if (!logic_->execution())
        return false;
    db::Dataset& g = logic_->grid();
    const int f = g.fieldIndex(QStringLiteral("DAT_P"));
    // A negative index means the dataset has no DAT_P field, for instance before a load. Rows not
    // fetched yet have no value to read, so they count as not overdue.
    if (f < 0 || row < 0 || row >= g.fetchedCount())
        return false;
    return overdue(g.valueAt(row, f).toDate(), appclock::today());
}

void TPlanirovanie_Form::chooseInspector()
{
    Tsprav_Form f(this);
    const bool regional = Global.tip_bd == 3 || Global.tip_bd == 4;
    // The picker expects a bracketed list of district ids. A regional database passes the selected
    // districts; otherwise it is the single own district, so id 12 becomes "(12)".
    f.inspek_vibor(regional ? BuildDistrictIdList()
                            : QLatin1Char('(') + QString::number(Global.id_raion) + QLatin1Char(')'));
    ui::messages().exec(&f);
    const bool chosen = f.takeChoice();
    if (chosen) {
        // The chosen name is read from the shared query IBQ_main, so the query must stay open
        // until here and is closed on both paths before the reload.
        const QString name = DataModule1->IBQ_main().field(QStringLiteral("TMP")).asString().trimmed();
        // Field and logic are set together: plan() and planWork() take the name from the field,
        // while the logic keeps it for the grid.
        EditInspek->setText(name);
        logic_->setInspector(name);
    }
    DataModule1->IBQ_main().close();
    if (chosen)
        apply();
}

// Opens the kind picker and hands the selection to the logic. It does not reload, so a caller that
// wants the result at once must call apply().
void TPlanirovanie_Form::chooseKinds()
{
    pickers::chooseObjectKinds(this);
    const bool on = logic_->setKinds(ObjectKindFilter);
    if (on)
        ComboBoxOrgType->setCurrentIndex(0);
    CheckBoxKinds->setChecked(on);
}

void TPlanirovanie_Form::planWork()
{
    // Planning needs an inspector and a current object. A missing inspector brings a message,
    // while an empty grid or no current row ends quietly.
    if (EditInspek->text().trimmed().isEmpty()) {
        ui::messages().spravka(QStringLiteral("Выберите инспектора"));
        return;
    }
    db::Dataset& g = logic_->grid();
    if (!hasCurrentRow(g) || g.isEmpty())
        return;
    OpenContext ctx;
    ctx.caption = QStringLiteral("Планирование работы на объекте");
    ctx.options.insert(QStringLiteral("ID_RAION"), g.value(QStringLiteral("ID_RAION")));
    ctx.options.insert(QStringLiteral("COD_IDENT"), g.value(QStringLiteral("COD_IDENT")).toString().trimmed());
    ctx.options.insert(QStringLiteral("XAR_STREET"), g.value(QStringLiteral("XAR_STREET")).toString().trimmed());
    ctx.options.insert(QStringLiteral("OBJCT_NAME"), g.value(QStringLiteral("OBJCT_NAME")).toString().trimmed());
    // keep is created before Global.Tag changes and lives until the function ends, after
    // openWindow() has returned. Keep this order when adding further changes to Global.
    GlobalContext keep;
    Global.Tag = 35;
    openWindow(QStringLiteral("TReal_plan_work_form"), ctx);
}

// Writes one plan document. The number comes from the button connected in bind(): 0 five years, 1
// individuals, 2 schedule, 3 one year, anything else organisations.
void TPlanirovanie_Form::plan(int which)
{
    readControls();
    PlanRequest rq;
    rq.inspector = EditInspek->text().trimmed();
    // Year and inspector come from the fields as they stand, so a year typed but not confirmed
    // with OK counts as well.
    rq.startYear = EditYear->text().trimmed();
    rq.objectSupervision = int(logic_->objectSupervision);
    rq.scheduleItem = scheduleItem_;
    rq.progress = [this](int done, int total) {
        // A progress bar whose minimum and maximum are both 0 shows a busy animation, so a total
        // of 0 is raised to 1.
        Gauge1->setMaximum(std::max(total, 1));
        Gauge1->setValue(done);
    };
    Gauge1->setValue(1);
    Gauge1->setVisible(true);
    PlanSource src{DataModule1->IBDatabase_main, DataModule1->IBTransaction1};
    ui::runGuarded([&] {
        switch (which) {
        case 0:
            writePlan(src, PlanKind::FiveYears, rq);
            break;
        case 1:
            writePlan(src, PlanKind::Individuals, rq);
            break;
        case 2:
            writePlan(src, PlanKind::Schedule, rq);
            break;
        case 3:
            // The one-year plan depends on the chosen supervision group: 2 gives civil defence, 3
            // emergencies, and both 0 and 1 give fire safety.
            writePlan(src, rq.objectSupervision == 2   ? PlanKind::CivilDefence
                           : rq.objectSupervision == 3 ? PlanKind::Emergencies
                                                       : PlanKind::FireSafety,
                      rq);
            break;
        default:
            writePlan(src, PlanKind::Organisations, rq);
            break;
        }
    });
    Gauge1->setVisible(false);
}

void TPlanirovanie_Form::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget* f = QApplication::focusWidget();
    // Focus may be in a picker or in the line edit inside it, so the test asks for any descendant
    // of the panel. Returning early keeps QDialog from also pressing its default button on Enter.
    if (enter && f && (PanelPeriod->isAncestorOf(f))) {
        apply();
        return;
    }
    if (enter && f == EditYear) {
        startYearOk();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The exit button, Escape and the close box all end up here, since QDialog routes accept and
// reject through done(). That makes it the one place to tell the logic that the window is closing.
void TPlanirovanie_Form::done(int r)
{
    logic_->closeWindow();
    QDialog::done(r);
}

// Registers the dialog under its name, so that other windows can open it without knowing the
// class. The context's formTag becomes the mode, and adminButtons counts as true if it is not
// given.
void registerPlanningWindow()
{
    registerWindowOpener(QStringLiteral("TPlanirovanie_Form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            const bool admin = ctx.options.value(QStringLiteral("adminButtons"), true).toBool();
            // The form lives on the stack and is destroyed when the opener returns, so its pointer
            // must not be kept after finishWindowLaunch(). It is built inside runGuarded() because
            // the constructor already loads data.
            TPlanirovanie_Form form(ctx.formTag, admin, QApplication::activeWindow());
            finishWindowLaunch(ctx, &form);
        });
    });
}

} // namespace inspections
