/*
 * Shows the passport list in a window whose logic object owns the list query, the inspector filter
 * and the row count. The handlers first change shared state (the inspector in the logic, the kinds
 * in ObjectKindFilter, the ticked departments), and sql_execute() then turns that state into one
 * condition used by both the list and its count. Choosing or clearing an inspector and closing the
 * district tree rerun the query at once, while kind changes and ticks made in the combo wait for
 * the apply button. The editor and the reports are opened by window name with their options in an
 * OpenContext.
 */
#include "objects/passportjournal.h"

#include "platform/db/statement.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspekpicker.h"
#include "shell/objectkinds.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace objects {

namespace {

const QString kCaption = QStringLiteral("Состояние комплексной безопасности учреждений");

// Shared by the list and its count. The left joins keep a passport whose object, address or type
// row is missing, and the neutral (1=1) lets the later parts start with "and" whichever of them
// are present.
const QString kListFrom = QStringLiteral(
    "from OB_PASPORT_OBJ A left join OBJCT O on A.ID_RAION=O.ID_RAION and A.OBJCT_COD=O.OBJCT_COD "
    "left join NADR N on O.ID_RAION=N.ADMRN_COD and O.ADR_COD=N.ADR_COD "
    "left join TYPE_OBJECT T on A.TYPE_OBJ=T.ID where (1=1)");

// Tests the same two values as passportReportDepartments(): this one decides whether the district
// panel shows, that one which departments are queried, so the two must change together.
bool regional() { return Global.tip_bd == 3 || Global.tip_bd == 4; }

} // namespace

// ---------------------------------------------------------------- logic

PassportJournalLogic::PassportJournalLogic(TDataModule1& dm)
    : dm_(dm), list_(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQuery_pkb"))
{
    // The rows are joined from four tables and only shown here; a passport is changed in the
    // editor that correct() opens.
    list_.setReadOnly(true);
}

// Builds the condition text and its parameters side by side, then runs them twice: once for the
// rows, once for the number of them. The list ends on its first row.
void PassportJournalLogic::sql_execute()
{
    QVariantMap params;
    // The kind, inspector and department parts put their values into this one map, so the K and D
    // handed over here and the name FAM have to stay distinct.
    QString where = ObjectKindFilter.condition(QStringLiteral("A.COD_IDENT"), QStringLiteral("K"), params);
    if (!inspector_.isEmpty()) {
        where += QStringLiteral(" and (A.FAM=:FAM)");
        // The name is bound as a parameter, so a quote in a surname cannot break the statement. It
        // is compared as a whole with the name stored in the passport.
        params.insert(QStringLiteral("FAM"), inspector_);
    }
    // Lowers the flag that districtChanged() raises, because the current department choice goes
    // into this query.
    Global.check_raion_on = false;
    where += QStringLiteral(" and A.ID_RAION in ") +
             DistrictInList(passportReportDepartments(), QStringLiteral("D"), params);

    // The grid's columns are bound to these names (OBJCT_NAME, INFOM_UT, ADR_NAME, DOM, T_O);
    // renaming an alias here needs the same change in the window's constructor.
    reopen(list_,
           QStringLiteral("select A.*, O.OBJCT_NAME, O.DOM, N.ADR_NAME, T.TEXT as T_O, N.INFOM_UT ") + kListFrom +
               where,
           params);
    // Counts over the same joins and condition as the list, so the number agrees with the rows
    // shown.
    db::Statement st(dm_.IBDatabase_main, dm_.IBTransaction1,
                     QStringLiteral("select count(*) ") + kListFrom + where);
    for (auto it = params.begin(); it != params.end(); ++it)
        st.setParam(it.key(), it.value());
    st.executeSingle();
    // An ungrouped count(*) gives one row, also when nothing matches; the zero for eof is just a
    // fallback.
    count_ = st.eof() ? 0 : st.value(0).toLongLong();
    st.close();
    list_.first();
}

// Uses the count of the last sql_execute(); before the first run it says 0.
QString PassportJournalLogic::countText() const
{
    return QStringLiteral("Всего ") + QString::number(count_) + QStringLiteral(" паспортов КБ");
}

// Loads the passport's object into the shared OBJ dataset before the editor opens and closes it
// again afterwards, also when the editor throws. The list is not reopened here, so edits show up
// in it with the next sql_execute().
void PassportJournalLogic::correct()
{
    // Also covers a double click while the list has no current row.
    if (!list_.isOpen() || list_.recNo() < 0)
        return;
    // ID_RAION and UNI are the key by which the editor finds this very passport; without them it
    // would show the object's first one.
    const QVariant raion = list_.value(QStringLiteral("ID_RAION"));
    const QVariant uni = list_.value(QStringLiteral("UNI"));
    db::Dataset& obj = dm_.OBJ();
    reopen(obj, QStringLiteral("select * from OBJCT where ID_RAION=:R and OBJCT_COD=:O"),
           {{QStringLiteral("R"), raion}, {QStringLiteral("O"), list_.value(QStringLiteral("OBJCT_COD"))}});
    // A negative record number means the query found no object.
    if (obj.recNo() >= 0) {
        // Global outlives this call, so the tag has to go back to 0 on the normal way out and in
        // the catch block alike.
        Global.Tag = 70;
        OpenContext ctx;
        ctx.caption = QStringLiteral("Паспорт безопасности");
        ctx.options.insert(QStringLiteral("ID_RAION"), raion);
        ctx.options.insert(QStringLiteral("UNI"), uni);
        // The handler only restores the shared state; the error itself travels on to the guard
        // around the click.
        try {
            openWindow(QStringLiteral("TPKB_FORM"), ctx);
        } catch (...) {
            Global.Tag = 0;
            obj.close();
            throw;
        }
        Global.Tag = 0;
    } else {
        // Reachable because the list joins OBJCT with a left join and so still shows a passport
        // whose object is gone.
        ui::messages().spravka(QStringLiteral("Объект не найден"));
    }
    obj.close();
}

// Takes everything from Global and the report kind, hence static. The option names and the report
// words are read back by the opener of "TFmWait", which treats an unknown word as the register.
OpenContext PassportJournalLogic::reportContext(PassportReport kind)
{
    OpenContext ctx;
    ctx.caption = kind == PassportReport::Register ? QStringLiteral("Печать обобщеных сведений ПКБ")
                                                   : QStringLiteral("Печать статистических сведений");
    ctx.options.insert(QStringLiteral("report"), kind == PassportReport::Register     ? QStringLiteral("register")
                                                 : kind == PassportReport::Statistics ? QStringLiteral("statistics")
                                                                                      : QStringLiteral("summary"));
    // Tells the opener to report on the departments and not on the object currently in OBJ.
    ctx.options.insert(QStringLiteral("singleObject"), false);
    ctx.options.insert(QStringLiteral("ID_RAION"), Global.id_raion);
    // Looked up here so that the opener has a name at hand; it queries one itself only when this
    // option is blank.
    ctx.options.insert(QStringLiteral("raionName"), passportDepartmentName(Global.id_raion));
    return ctx;
}

// ---------------------------------------------------------------- window

TFmStatPB::TFmStatPB(QWidget* parent) : QDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("FmStatPB"));
    setWindowTitle(kCaption);
    // Turns a member function into a slot that runs under ui::runGuarded. The outer lambda copies
    // the member pointer because it outlives this constructor; the inner one may capture by
    // reference since it runs at once.
    auto guarded = [this](void (TFmStatPB::*m)()) { return [this, m] { ui::runGuarded([&] { (this->*m)(); }); }; };
    auto* top = new QVBoxLayout(this);

    auto* filters = new QGroupBox(QStringLiteral("Фильтр"), this);
    filters->setObjectName(QStringLiteral("GroupBox_filtr"));
    auto* fg = new QGridLayout(filters);
    BitBtn_inspek = ui::button(QStringLiteral("BitBtn_inspek"), QStringLiteral("Инспектор :"), filters,
                               QStyle::SP_FileDialogDetailedView);
    Label_inspek = new QLabel(filters);
    Label_inspek->setObjectName(QStringLiteral("Label_inspek"));
    Label_inspek->setMinimumWidth(140);
    QFont bold = Label_inspek->font();
    bold.setBold(true);
    Label_inspek->setFont(bold);
    SpeedButton_all = ui::button(QStringLiteral("SpeedButton_all"), QStringLiteral("Отразить все объекты района"), filters);
    fg->addWidget(BitBtn_inspek, 0, 0);
    fg->addWidget(Label_inspek, 0, 1);
    fg->addWidget(SpeedButton_all, 0, 2);

    BitBtn_vid = ui::button(QStringLiteral("BitBtn_vid"), QStringLiteral("Тип объекта :"), filters,
                            QStyle::SP_FileDialogListView);
    CheckBox_vid = ui::checkBox(QStringLiteral("CheckBox_vid"), QStringLiteral("Использовать фильтр по виду объекта"),
                                filters);
    SpeedButton_clear_vid = ui::button(QStringLiteral("SpeedButton_clear_vid"), QString(), filters,
                                       QStyle::SP_DialogResetButton);
    SpeedButton_clear_vid->setToolTip(QStringLiteral("Очистить поле ТИП ОБЪЕКТА"));
    auto* vid = new QHBoxLayout;
    vid->addWidget(CheckBox_vid);
    vid->addWidget(SpeedButton_clear_vid);
    vid->addStretch(1);
    fg->addWidget(BitBtn_vid, 1, 0);
    fg->addLayout(vid, 1, 1, 1, 2);
    BitBtn_apply = ui::button(QStringLiteral("BitBtn_apply"), QStringLiteral("Применить"), filters,
                              QStyle::SP_DialogApplyButton);
    fg->addWidget(BitBtn_apply, 0, 3, 2, 1);
    fg->setColumnStretch(4, 1);
    top->addWidget(filters);

    const DistrictPanel dp = makeDistrictPanel(this, QStringLiteral("Panel_raion"), QStringLiteral("BitBtn_raion"),
                                               QStringLiteral("ComboBox_raion"), 260);
    Panel_raion = dp.panel;
    BitBtn_raion = dp.button;
    ComboBox_raion = dp.combo;
    // Stays hidden until showEvent() finds a regional database.
    Panel_raion->setVisible(false);
    top->addWidget(Panel_raion);

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    // The model reads the dataset inside logic_ through a pointer, so logic_ has to exist as long
    // as the grid is in use.
    auto* model = new ui::DatasetModel(&logic_.list(), DBGrid1);
    model->addColumn(QStringLiteral("OBJCT_NAME"), QStringLiteral("Объект"), 227);
    model->addColumn(QStringLiteral("INFOM_UT"), QStringLiteral("Нас. пункт"), 137);
    model->addColumn(QStringLiteral("ADR_NAME"), QStringLiteral("Адрес"), 162);
    model->addColumn(QStringLiteral("DOM"), QStringLiteral("Дом"));
    model->addColumn(QStringLiteral("T_O"), QStringLiteral("Тип объекта МКБ"), 281);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    top->addWidget(StatusBar1);

    auto* buttons = new QHBoxLayout;
    BitBtn_correct = ui::button(QStringLiteral("BitBtn_correct"), QStringLiteral("Корректировка"), this,
                                QStyle::SP_FileDialogContentsView);
    BitBtn_pkb = ui::button(QStringLiteral("BitBtn_pkb"), QStringLiteral("Паспорта КБ"), this);
    BitBtn_stat = ui::button(QStringLiteral("BitBtn_stat"), QStringLiteral("Статистика"), this);
    BitBtn_stat_small = ui::button(QStringLiteral("BitBtn_stat_small"), QStringLiteral("Статистика для селектора"), this);
    BitBtn_exit = ui::button(QStringLiteral("BitBtn_exit"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    buttons->addWidget(BitBtn_correct);
    buttons->addSpacing(16);
    buttons->addWidget(BitBtn_pkb);
    buttons->addWidget(BitBtn_stat);
    buttons->addWidget(BitBtn_stat_small);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn_exit);
    top->addLayout(buttons);

    connect(BitBtn_inspek, &QPushButton::clicked, this, guarded(&TFmStatPB::inspectorClicked));
    connect(SpeedButton_all, &QPushButton::clicked, this, guarded(&TFmStatPB::allClicked));
    connect(BitBtn_vid, &QPushButton::clicked, this, guarded(&TFmStatPB::kindClicked));
    // Connected to clicked, which setChecked() does not emit, so showKindTick() cannot open the
    // kind dialog again.
    connect(CheckBox_vid, &QCheckBox::clicked, this, guarded(&TFmStatPB::kindClicked));
    connect(SpeedButton_clear_vid, &QPushButton::clicked, this, guarded(&TFmStatPB::clearKindClicked));
    connect(BitBtn_apply, &QPushButton::clicked, this, guarded(&TFmStatPB::sql_execute));
    connect(BitBtn_raion, &QPushButton::clicked, this, guarded(&TFmStatPB::districtTreeClicked));
    connect(BitBtn_correct, &QPushButton::clicked, this, guarded(&TFmStatPB::correctClicked));
    // The three report buttons pass an argument, which guarded() cannot do, so each has its own
    // guarded lambda.
    connect(BitBtn_pkb, &QPushButton::clicked, this,
            [this] { ui::runGuarded([&] { reportClicked(PassportReport::Register); }); });
    connect(BitBtn_stat, &QPushButton::clicked, this,
            [this] { ui::runGuarded([&] { reportClicked(PassportReport::Statistics); }); });
    connect(BitBtn_stat_small, &QPushButton::clicked, this,
            [this] { ui::runGuarded([&] { reportClicked(PassportReport::Summary); }); });
    connect(BitBtn_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded(&TFmStatPB::correctClicked));
    resize(1040, 620);
}

// logic_ is destroyed before the QDialog base deletes the child widgets, so the children are
// silenced here, while the dataset behind the grid still exists.
TFmStatPB::~TFmStatPB() { ui::silenceChildren(this); }

// Fills the window on its first show only; a later show keeps the list and the filters as they
// are.
void TFmStatPB::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    // Set before the work starts, so a failing first query is not repeated at the next show.
    shown_ = true;
    ui::runGuarded([this] {
        Panel_raion->setVisible(regional());
        if (regional()) {
            FillDistrictList(*ComboBox_raion);
            LoadDistrictChecks(*ComboBox_raion);
            // Attached after the stored ticks are loaded, so that loading them cannot reach
            // districtChanged() and count as a choice of the user.
            ComboBox_raion->onChange = [this] { districtChanged(); };
            Global.check_raion_on = false;
        }
        setWindowTitle(kCaption);
        // The box tells the kind filter the list is made with, even one another window left.
        showKindTick();
        sql_execute();
    });
}

// Takes the tick from the filter and not from the click, so a click that leaves the filter
// unchanged leaves the box unchanged too. The blocker keeps setChecked() from emitting signals.
void TFmStatPB::showKindTick()
{
    const QSignalBlocker b(CheckBox_vid);
    CheckBox_vid->setChecked(!ObjectKindFilter.isEmpty());
}

// The status line is read after the query, since countText() shows the number that query stored.
void TFmStatPB::sql_execute()
{
    logic_.sql_execute();
    StatusBar1->setText(logic_.countText());
}

void TFmStatPB::inspectorClicked()
{
    Tsprav_Form f(this);
    // The own department goes in as bracketed text: id 5 gives "(5)".
    f.inspek_vibor(QLatin1Char('(') + QString::number(Global.id_raion) + QLatin1Char(')'));
    f.setWindowTitle(QStringLiteral("Выбор инспектора"));
    ui::messages().exec(&f);
    const bool chosen = f.takeChoice();
    // The name sits in the shared query IBQ_main, so it is read before the close below, which has
    // to happen whether or not something was chosen.
    const QString name = chosen ? DataModule1->IBQ_main().field(QStringLiteral("TMP")).asString() : QString();
    DataModule1->IBQ_main().close();
    if (!chosen)
        return;
    Label_inspek->setText(name);
    logic_.setInspector(name);
    sql_execute();
}

// Drops the inspector filter alone; the kind filter and the ticked departments still apply to the
// new list.
void TFmStatPB::allClicked()
{
    Label_inspek->clear();
    logic_.setInspector(QString());
    sql_execute();
}

void TFmStatPB::kindClicked()
{
    pickers::chooseObjectKinds(this);
    // The box tells whether a kind filter is set, whatever was clicked; the list waits for "Применить".
    showKindTick();
}

// The list keeps its rows until the apply button is pressed.
void TFmStatPB::clearKindClicked()
{
    ObjectKindFilter.clear();
    showKindTick();
}

// Stores the ticks at once but runs no query; the raised flag stays up until the next
// sql_execute().
void TFmStatPB::districtChanged()
{
    StoreDistrictChecks(*ComboBox_raion);
    Global.check_raion_on = true;
}

// The way the tree was closed is not looked at: the ticks are reloaded into the combo, stored and
// queried in each case.
void TFmStatPB::districtTreeClicked()
{
    TFormCheckTreeView tree(this);
    tree.setWindowTitle(QStringLiteral("Выберите район за который необходимо отобразить информацию"));
    ui::messages().exec(&tree);
    LoadDistrictChecks(*ComboBox_raion);
    districtChanged();
    sql_execute();
}

void TFmStatPB::correctClicked() { logic_.correct(); }

// The inspector and kind filters are not handed over, so a report can cover more passports than
// the list shows.
void TFmStatPB::reportClicked(PassportReport kind)
{
    const OpenContext ctx = PassportJournalLogic::reportContext(kind);
    openWindow(QStringLiteral("TFmWait"), ctx);
}

// Registers the report window as well, because the report buttons open it by its name.
void registerPassportJournalWindows()
{
    registerPassportReportWindow();
    // The window lives only for this modal call: the inspector filter goes with it, while
    // ObjectKindFilter remains for the next opening.
    registerWindowOpener(QStringLiteral("TFmStatPB"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TFmStatPB f(QApplication::activeWindow());
            Q_UNUSED(ctx);
            ui::messages().exec(&f);
        });
    });
}

} // namespace objects
