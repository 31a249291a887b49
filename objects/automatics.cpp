/*
 * Edits the SR_PPA rows of one object in a window, with the kinds from AGS_PPA and the states from
 * PROBAS as lookups. RANGE_ZAP() decides what is shown: the object's rows whose type belongs to
 * the current tab, or the single row named by keys in Global. Bound controls write straight into
 * the dataset, and its change signal brings the window back to refresh(), which fills what is not
 * bound. The datasets belong to the data module and outlive the window, so closing() has to post,
 * close them and put the scroll check back. Actions that change the list store the focused control
 * first.
 */
#include "objects/automatics.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace objects {

namespace {

const QString kSrPpa = QStringLiteral("SR_PPA");

// Leaves an edit already under way alone, so that several changes to a row end in one post.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// Null, empty and all-space values count alike, so a column padded with spaces is not taken for a
// real value.
bool blankValue(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

} // namespace

// Gives the tail of a condition, to be put after COD for the kinds and after TIP for the
// installations, so both lists are cut the same way. The four ranges place each code from 1 to 19
// on exactly one tab; 20 would appear on none. Tab 0 and any unknown number get 1 to 9. The cases
// must keep the order of kAutomaticsTabs.
QString automaticsTabCondition(int tab)
{
    switch (tab) {
    case 1:
        return QStringLiteral("between 12 and 16");
    case 2:
        return QStringLiteral("in (10,11,17)");
    case 3:
        return QStringLiteral("in (18,19)");
    default:
        return QStringLiteral("between 1 and 9");
    }
}

// ---------------------------------------------------------------- logic

AutomaticsLogic::AutomaticsLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag)
{
    // context_ was copied from Global.Tag above, so a later change of the global does not alter
    // this window. The states are read only if they are not open yet, and before build() binds the
    // state list to them; closing() closes them again.
    db::Dataset& s = states();
    if (!s.isOpen()) {
        s.setSelectSql(QStringLiteral("select * from PROBAS order by COD"));
        s.open();
        s.fetchAll();
    }
}

// The handler captures the data module and not this object, so it stays valid after the window is
// gone.
AutomaticsLogic::~AutomaticsLogic()
{
    // The journal's row was browsed without the check: it goes back on.
    if (context_ == 91)
        installations().beforeScroll = [m = &dm_](db::Dataset& d) { m->BeforeScroll(d); };
}

db::Dataset& AutomaticsLogic::installations() const { return dm_.ds(kSrPpa); }
db::Dataset& AutomaticsLogic::kinds() const { return dm_.ds(QStringLiteral("AGS_PPA")); }
db::Dataset& AutomaticsLogic::states() const { return dm_.ds(QStringLiteral("PROBAS")); }

// Says only that the list is open and not empty; callers that need a current row test recNo() too.
bool AutomaticsLogic::hasRows() const
{
    const db::Dataset& s = installations();
    return s.isOpen() && !s.isEmpty();
}

// Rereads the installations on every call, for a tab or for the single row, and the kinds when
// needed. It must run before the list is used, and the window calls it after build() so that the
// bound controls receive the data.
void AutomaticsLogic::RANGE_ZAP(int tab)
{
    tab_ = tab;
    db::Dataset& k = kinds();
    db::Dataset& s = installations();
    // The pending edit belongs to the row shown so far, so it is posted before the select is
    // replaced.
    if (s.editing())
        s.post();
    if (byTab()) {
        const QString cond = automaticsTabCondition(tab);
        // Returning to the same condition keeps the kinds already read. They are read again when
        // closed or when the condition differs.
        if (!k.isOpen() || kindsCondition_ != cond) {
            k.close();
            k.setSelectSql(QStringLiteral("select * from AGS_PPA where (COD ") + cond + QStringLiteral(") order by COD"));
            k.open();
            k.fetchAll();
            // Recorded last: if the open or the fetch throws, the new condition is not remembered
            // as loaded.
            kindsCondition_ = cond;
        }
        db::Dataset& o = dm_.OBJ();
        s.close();
        // The same condition now applies to TIP. For tab 2 the text becomes "(TIP in (10,11,17))".
        // Only fixed text goes into the statement this way; the object's keys are passed as
        // parameters.
        s.setSelectSql(QStringLiteral("select * from SR_PPA where ID_RAION=:R and COD_IDENT=:C and (TIP ") + cond +
                       QStringLiteral(") order by DAT_Y, UNI"));
        s.setParam(QStringLiteral("R"), o.value(QStringLiteral("ID_RAION")));
        s.setParam(QStringLiteral("C"), o.field(QStringLiteral("COD_IDENT")).asString().trimmed());
    } else {
        // The single row may be of any type, so all kinds are read here, with no tab condition.
        k.close();
        k.setSelectSql(QStringLiteral("select * from AGS_PPA order by COD"));
        k.open();
        k.fetchAll();
        // An empty text equals no tab condition, so a later call by tab is bound to read the kinds
        // again.
        kindsCondition_.clear();
        s.close();
        s.setSelectSql(QStringLiteral("select * from SR_PPA where ID_RAION=:R and UNI=:U order by DAT_Y"));
        // The row is named by the two globals, not by OBJ, so they must be set before the window
        // is opened.
        s.setParam(QStringLiteral("R"), Global.ppr_result_id_raion);
        s.setParam(QStringLiteral("U"), Global.ppr_result_uni);
    }
    s.open();
    // Leaving a row checks its required fields, except on the journal's own row.
    if (context_ == 91)
        s.beforeScroll = nullptr;
    else
        s.beforeScroll = [m = &dm_](db::Dataset& d) { m->BeforeScroll(d); };
}

// Appends a row with defaults and posts it at once, so callers that go on to fill it must put it
// back into edit. It needs OBJ on the right object and the installations open.
void AutomaticsLogic::NEW_ZAP()
{
    db::Dataset& o = dm_.OBJ();
    db::Dataset& s = installations();
    db::Dataset& k = kinds();
    // Taken once, so that both dates, GOD and the year used for the number agree even if midnight
    // passes meanwhile.
    const QDate today = QDate::currentDate();
    // Key and number first: a failure stops here with nothing appended.
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_SR_PPA_ID"));
    const int nomer = dm_.GetSerialNom(QStringLiteral("sr_ppa"), today.year(), 0);
    s.append();
    s.field(QStringLiteral("ID_RAION")) = o.value(QStringLiteral("ID_RAION"));
    s.field(QStringLiteral("COD_IDENT")) = o.field(QStringLiteral("COD_IDENT")).asString().trimmed();
    s.field(QStringLiteral("UNI")) = uni;
    // The user at work is preferred; without one the object's own inspector is entered.
    s.field(QStringLiteral("FAM")) =
        Global.who_rab.isEmpty() ? o.value(QStringLiteral("INSPEK")) : QVariant(Global.who_rab);
    // The type comes from the kind the lookup list stands on, which in tab mode is one of the
    // tab's own. Without a current kind TIP stays null, and a null meets none of the tab
    // conditions when the list is next read.
    if (k.isOpen() && k.recNo() >= 0)
        s.field(QStringLiteral("TIP")) = k.value(QStringLiteral("COD"));
    s.field(QStringLiteral("KOL_PPA")) = 1;
    s.field(QStringLiteral("DAT_P")) = today;
    s.field(QStringLiteral("DAT_Y")) = today;
    s.field(QStringLiteral("T_SOST")) = 1;
    // "N" marks the installation as in place, which agrees with DAT_Y being filled:
    // needsInstallationChanged() empties that date when the flag becomes "Y".
    s.field(QStringLiteral("NADO")) = QStringLiteral("N");
    s.field(QStringLiteral("GOD")) = today.year();
    s.field(QStringLiteral("NOMER")) = nomer;
    s.post();
}

void AutomaticsLogic::newClicked() { NEW_ZAP(); }

// The result matters to the window, which closes after a deletion and only refreshes otherwise.
bool AutomaticsLogic::deleteClicked() { return DeleteCurrentRecord(&installations()); }

// Offers the kinds that RANGE_ZAP() has loaded, so in tab mode the choice stays within the tab.
// The choice is read from the row the kinds dataset stands on after the dialog.
void AutomaticsLogic::chooseKind()
{
    db::Dataset& s = installations();
    db::Dataset& k = kinds();
    if (!hasRows())
        return;
    Tsprav_Form f;
    f.setWindowTitle(QStringLiteral("Наименование ППА"));
    f.setDataSource(&dm_.src(QStringLiteral("DS_AGS_PPA")));
    f.addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование ППА"), 500);
    ui::messages().exec(&f);
    // A confirmed choice without a current kind is treated like a cancelled one.
    if (f.takeChoice() && k.recNo() >= 0) {
        editIfBrowsing(s);
        s.field(QStringLiteral("TIP")) = k.value(QStringLiteral("COD"));
    } else if (!s.field(QStringLiteral("TIP")).isNull()) {
        // Without a choice the list goes back to the kind of the current installation. NEW_ZAP()
        // takes the type from this position, so a cancelled search should not decide the type of
        // the next row.
        k.locate({QStringLiteral("COD")}, {s.value(QStringLiteral("TIP"))});
    }
}

void AutomaticsLogic::chooseSubObject()
{
    if (hasRows())
        ChooseSubObject(&installations());
}

void AutomaticsLogic::clearSubObject()
{
    if (hasRows())
        ClearField(installations(), QStringLiteral("POD_OBJ"));
}

void AutomaticsLogic::chooseInspector()
{
    if (hasRows())
        ChooseInspector(installations(), QStringLiteral("FAM"));
}

// The roles 6, 7 and 8 are given by the three organisation buttons in build(). Each selects the
// INN column and the matching marker for the picker; any other number ends the call without
// opening it.
void AutomaticsLogic::chooseOrganisation(int role)
{
    db::Dataset& s = installations();
    if (!hasRows())
        return;
    QString column;
    pickers::UsedInn used = pickers::UsedInn::None;
    switch (role) {
    case 6:
        column = QStringLiteral("INN_PLANNER");
        used = pickers::UsedInn::Planner;
        break;
    case 7:
        column = QStringLiteral("INN_INSTALL");
        used = pickers::UsedInn::Installer;
        break;
    case 8:
        column = QStringLiteral("INN_SERVICING");
        used = pickers::UsedInn::Servicing;
        break;
    default:
        return;
    }
    // Hands over the role, the INN now in the row and the dataset itself. This method writes no
    // field of its own.
    pickers::pickOrganisation({role, s.field(column).asString().trimmed(), &s, used});
}

void AutomaticsLogic::needsInstallationChanged(bool ticked)
{
    db::Dataset& s = installations();
    if (!hasRows())
        return;
    const QString flag = ticked ? QStringLiteral("Y") : QStringLiteral("N");
    // Compared first, so that a click which leaves the flag as it is does not start an edit.
    if (s.field(QStringLiteral("NADO")).asString() != flag) {
        editIfBrowsing(s);
        s.field(QStringLiteral("NADO")) = flag;
    }
    // An installation still needed has no installation date. Ticking a row dated today gives "Y"
    // and a null DAT_Y; unticking gives "N", but the date stays null until it is entered again.
    if (ticked && !s.field(QStringLiteral("DAT_Y")).isNull()) {
        editIfBrowsing(s);
        s.field(QStringLiteral("DAT_Y")).clear();
    }
}

// Finds the object's installations in place that name at least one organisation. A null flag needs
// its own test because null='N' is not true in SQL. No tab condition applies, so rows of other
// tabs are offered too, and the left join keeps rows whose type has no entry among the kinds;
// their NAME is null.
QString AutomaticsLogic::copySelect()
{
    return QStringLiteral(
        "select A.*, B.NAME from SR_PPA A left join AGS_PPA B on A.TIP=B.COD where A.ID_RAION=:R and "
        "A.COD_IDENT=:C and ((A.NADO is null) or (A.NADO='N')) and ((A.INN_PLANNER is not null) or "
        "(A.INN_INSTALL is not null) or (A.INN_SERVICING is not null)) order by A.DAT_Y, A.UNI");
}

// Adds a new installation that takes its state and organisations from one the user picks. Every
// way out with false comes before NEW_ZAP(), so a cancelled copy adds no row.
bool AutomaticsLogic::copyFromExisting()
{
    db::Dataset& o = dm_.OBJ();
    const QString cod = o.field(QStringLiteral("COD_IDENT")).asString().trimmed();
    // COD_IDENT is what ties installations to the object in the query, so without it there is
    // nothing to search by.
    if (cod.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Ошибка запроса. Не введен COD_IDENT объекта!"));
        return false;
    }
    db::Dataset& s = installations();
    if (s.editing())
        s.post();
    // The list, its source and the form are local and are destroyed in reverse order: the form
    // goes first, then the source, then the data they read.
    db::Dataset list(dm_.IBDatabase_main, dm_.IBTransaction1, QStringLiteral("IBQ_copy_ppa"));
    list.setReadOnly(true);
    list.setSelectSql(copySelect());
    list.setParam(QStringLiteral("R"), o.value(QStringLiteral("ID_RAION")));
    list.setParam(QStringLiteral("C"), cod);
    list.open();
    if (list.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для копирования."));
        return false;
    }
    db::DataSource src(&list, QStringLiteral("DS_copy_ppa"));
    Tsprav_Form f;
    f.setWindowTitle(QStringLiteral("Копирование информации о проектировщике/монтировщике/орган ТО и Р"));
    f.setDataSource(&src);
    f.addColumn(QStringLiteral("DAT_Y"), QStringLiteral("Дата установки"), 100);
    f.addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование ППА"), 200);
    f.addColumn(QStringLiteral("INN_PLANNER"), QStringLiteral("Проектировал(ИНН)"), 150);
    f.addColumn(QStringLiteral("INN_INSTALL"), QStringLiteral("Монтировал(ИНН)"), 150);
    f.addColumn(QStringLiteral("INN_SERVICING"), QStringLiteral("Орган ТО и Р(ИНН)"), 150);
    ui::messages().exec(&f);
    if (!f.takeChoice() || list.recNo() < 0)
        return false;
    NEW_ZAP();
    // NEW_ZAP() has already posted the row, so it is put back into edit for the copied values.
    // They stay pending until a later post.
    editIfBrowsing(s);
    // Replaces the default state 1. The type, dates, quantity and number keep what NEW_ZAP() gave
    // them.
    s.field(QStringLiteral("T_SOST")) = list.value(QStringLiteral("T_SOST"));
    // Copies an organisation's INN together with the fields that depend on it. With INN_SERVICING
    // "7701", PLOSAD "12" and a null DAT_TO, the first two are copied and DAT_TO is left alone.
    // With a blank INN nothing of the group is copied, even if PLOSAD is filled.
    auto copyIf = [&](const char* key, std::initializer_list<const char*> withIt) {
        const QString k = QString::fromLatin1(key);
        if (blankValue(list.value(k)))
            return;
        s.field(k) = list.value(k);
        for (const char* f2 : withIt) {
            const QString n = QString::fromLatin1(f2);
            if (!list.field(n).isNull())
                s.field(n) = list.value(n);
        }
    };
    copyIf("INN_PLANNER", {});
    copyIf("INN_INSTALL", {"DAT_PROEKT", "N_PR"});
    copyIf("INN_SERVICING", {"DAT_TO", "PLOSAD"});
    return true;
}

// The counterpart of the constructor and RANGE_ZAP(). The order matters: the current row is
// checked, then posted, and only then are the datasets closed.
void AutomaticsLogic::closing()
{
    db::Dataset& s = installations();
    // Checked while the edit is still open. If this throws, nothing below runs and the datasets
    // stay open.
    if (hasRows() && s.recNo() >= 0)
        dm_.CheckRecord(s);
    if (s.editing())
        s.post();
    s.close();
    // The dataset is shared, so it must not be left without the check that RANGE_ZAP() takes off
    // in context 91.
    s.beforeScroll = [m = &dm_](db::Dataset& d) { m->BeforeScroll(d); };
    kinds().close();
    states().close();
    kindsCondition_.clear();
}

// ---------------------------------------------------------------- window

TPPA_FORM::TPPA_FORM(QWidget* parent) : RecordDialog(parent), logic_(std::make_unique<AutomaticsLogic>(*DataModule1))
{
    // The logic object already exists here, and build() relies on it for the tab mode and the
    // states. Data is loaded after the controls are bound, and refresh() then fills the unbound
    // ones.
    setObjectName(QStringLiteral("PPA_FORM"));
    setWindowTitle(QStringLiteral("Средства противопожарной автоматики  (ППА)"));
    build();
    logic_->RANGE_ZAP(0);
    refresh();
    resize(1100, 760);
}

TPPA_FORM::~TPPA_FORM() = default;

void TPPA_FORM::build()
{
    TDataModule1& dm = *DataModule1;
    db::DataSource* src = &dm.src(QStringLiteral("DS_SR_PPA"));
    const ui::ScrolledWindow parts = ui::scrolledWithCommands(this, Qt::BottomEdge);
    auto* top = new QVBoxLayout(parts.content);

    auto* objRow = new QHBoxLayout;
    objRow->addWidget(new QLabel(QStringLiteral("Объект"), this));
    LabelObject = ui::wrappedLabel(QStringLiteral("LabelObject"), this);
    ui::showLongText(LabelObject, ObjectTitle(dm.OBJ()));
    QFont bold = LabelObject->font();
    bold.setBold(true);
    LabelObject->setFont(bold);
    objRow->addWidget(LabelObject, 1);
    top->addLayout(objRow);

    // In single-row mode there is no tab bar, so code that uses TabControl1 has to test it first,
    // as refresh() does.
    if (logic_->byTab()) {
        TabControl1 = new QTabBar(this);
        TabControl1->setObjectName(QStringLiteral("TabControl1"));
        // Only the current tab's caption is bold.
        TabControl1->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
        for (const QString& t : kAutomaticsTabs)
            TabControl1->addTab(t);
        top->addWidget(TabControl1);
        // Connected after the tabs are added: adding the first one makes it current and raises
        // this signal, which would load the list before the window is ready.
        connect(TabControl1, &QTabBar::currentChanged, this, [this](int t) { tabChanged(t); });
    }

    auto* body = new QHBoxLayout;
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_->installations(), DBGrid1);
    model->addColumn(QStringLiteral("NOMER"), QStringLiteral("№ п/п"), 50, Qt::AlignRight | Qt::AlignVCenter);
    model->addColumn(QStringLiteral("DAT_Y"), QStringLiteral("Дата устан."), 90, Qt::AlignCenter);
    model->addColumn(QStringLiteral("KOL_PPA"), QStringLiteral("Кол-во"), 60, Qt::AlignRight | Qt::AlignVCenter);
    model->addColumn(QStringLiteral("DAT_P"), QStringLiteral("Дата проведения"), 120, Qt::AlignCenter);
    ui::bindTableView(DBGrid1, model);
    DBGrid1->setMaximumWidth(340);
    body->addWidget(DBGrid1);

    PanelDetail = new QWidget(this);
    PanelDetail->setObjectName(QStringLiteral("PanelDetail"));
    auto* d = new QGridLayout(PanelDetail);
    // The grid row being filled. The last control placed on a row advances it with r++, and the
    // groups built further down continue the same count.
    int r = 0;
    BtnKind = actionButton(QStringLiteral("BtnKind"), QStringLiteral("Наименование"), PanelDetail,
                           [this] { logic_->chooseKind(); refresh(); });
    // Not bound: the row holds only the code TIP, and refresh() looks up the name to show.
    EditKind = ui::edit(QStringLiteral("EditKind"), PanelDetail);
    EditKind->setReadOnly(true);
    d->addWidget(BtnKind, r, 0);
    d->addWidget(EditKind, r++, 1, 1, 3);
    CheckNado = ui::checkBox(QStringLiteral("CheckNado"), QStringLiteral("Необходима установка"), PanelDetail);
    d->addWidget(CheckNado, r++, 1, 1, 3);
    // clicked is raised by the user and not by setChecked(), so refresh() can set the box without
    // writing to the row.
    connect(CheckNado, &QCheckBox::clicked, this, [this](bool on) {
        ui::runGuarded([&] { logic_->needsInstallationChanged(on); });
        ToggleInstalledFields(on);
    });
    LabelDatY = ui::caption(QStringLiteral("Дата установки :"), PanelDetail);
    DBEditDAT_Y = new ui::DateEdit(PanelDetail);
    DBEditDAT_Y->setObjectName(QStringLiteral("DBEditDAT_Y"));
    DBEditKOL_PPA = ui::edit(QStringLiteral("DBEditKOL_PPA"), PanelDetail, 9);
    d->addWidget(LabelDatY, r, 0);
    d->addWidget(DBEditDAT_Y, r, 1);
    d->addWidget(ui::caption(QStringLiteral("Кол-во единиц :"), PanelDetail), r, 2);
    d->addWidget(DBEditKOL_PPA, r++, 3);
    ComboT_SOST = ui::combo(QStringLiteral("ComboT_SOST"), PanelDetail);
    DBEditDAT_P = new ui::DateEdit(PanelDetail);
    DBEditDAT_P->setObjectName(QStringLiteral("DBEditDAT_P"));
    d->addWidget(ui::caption(QStringLiteral("Техн. состояние :"), PanelDetail), r, 0);
    d->addWidget(ComboT_SOST, r, 1);
    d->addWidget(ui::caption(QStringLiteral("Дата проверки :"), PanelDetail), r, 2);
    d->addWidget(DBEditDAT_P, r++, 3);
    DBEditPOM = ui::edit(QStringLiteral("DBEditPOM"), PanelDetail, 50);
    d->addWidget(ui::caption(QStringLiteral("Расположение установки на объекте:"), PanelDetail), r, 0);
    d->addWidget(DBEditPOM, r++, 1, 1, 3);
    BtnSubObject = actionButton(QStringLiteral("BtnSubObject"), QStringLiteral("Подобъект"), PanelDetail,
                                [this] { logic_->chooseSubObject(); });
    DBEditPOD_OBJ = ui::edit(QStringLiteral("DBEditPOD_OBJ"), PanelDetail);
    DBEditPOD_OBJ->setReadOnly(true);
    BtnClearSubObject = ui::navButton(QStringLiteral("BtnClearSubObject"), QStyle::SP_DialogDiscardButton,
                                      QStringLiteral("Удалить улицу"), PanelDetail);
    connect(BtnClearSubObject, &QToolButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->clearSubObject(); }); });
    d->addWidget(BtnSubObject, r, 0);
    d->addWidget(DBEditPOD_OBJ, r, 1, 1, 2);
    d->addWidget(BtnClearSubObject, r++, 3, Qt::AlignLeft);
    BtnInspector = actionButton(QStringLiteral("BtnInspector"), QStringLiteral("Другой инспектор"), PanelDetail,
                                [this] { logic_->chooseInspector(); });
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), PanelDetail);
    DBEditFAM->setReadOnly(true);
    d->addWidget(BtnInspector, r, 0);
    d->addWidget(DBEditFAM, r++, 1, 1, 3);

    // Builds one organisation group and returns its layout, so that more controls can be put on
    // row 1. The button and the edit come back through the reference parameters. The click handler
    // keeps only this and a copy of role, since the locals of build() are gone by the time it
    // runs.
    auto orgGroup = [&](const QString& name, const QString& title, const QString& button, int role, QLineEdit*& org,
                        QPushButton*& btn) {
        auto* gb = new QGroupBox(title, PanelDetail);
        gb->setObjectName(name);
        auto* gl = new QGridLayout(gb);
        // mid(5) drops the leading "Group": "GroupPlanner" gives "BtnPlanner" and
        // "EditOrgPlanner". A group name passed here must therefore begin with that word.
        btn = actionButton(QStringLiteral("Btn") + name.mid(5), button, gb,
                           [this, role] { logic_->chooseOrganisation(role); refresh(); });
        org = ui::edit(QStringLiteral("EditOrg") + name.mid(5), gb);
        org->setReadOnly(true);
        gl->addWidget(btn, 0, 0);
        gl->addWidget(org, 0, 1, 1, 3);
        d->addWidget(gb, r++, 0, 1, 4);
        return gl;
    };
    orgGroup(QStringLiteral("GroupPlanner"), QStringLiteral("Проектная организация"), QStringLiteral("Проектировщик"), 6,
             EditPlannerOrg, BtnPlanner);
    // orgGroup returns only the layout, so the box is found by its object name; the two texts must
    // be the same.
    GroupPlanner = PanelDetail->findChild<QGroupBox*>(QStringLiteral("GroupPlanner"));
    QGridLayout* gi = orgGroup(QStringLiteral("GroupInstall"), QStringLiteral("Монтажная организация"),
                               QStringLiteral("Монтировал"), 7, EditInstallOrg, BtnInstall);
    GroupInstall = PanelDetail->findChild<QGroupBox*>(QStringLiteral("GroupInstall"));
    DBEditDAT_PROEKT = new ui::DateEdit(GroupInstall);
    DBEditDAT_PROEKT->setObjectName(QStringLiteral("DBEditDAT_PROEKT"));
    DBEditN_PR = ui::edit(QStringLiteral("DBEditN_PR"), GroupInstall, 12);
    gi->addWidget(ui::caption(QStringLiteral("Дата приемки в эксплуатацию"), GroupInstall), 1, 0);
    gi->addWidget(DBEditDAT_PROEKT, 1, 1);
    gi->addWidget(ui::caption(QStringLiteral("№исх."), GroupInstall), 1, 2);
    gi->addWidget(DBEditN_PR, 1, 3);
    QGridLayout* gs = orgGroup(QStringLiteral("GroupServicing"), QStringLiteral("Обслуживающая организация"),
                               QStringLiteral("Орган ТО и Р"), 8, EditServicingOrg, BtnServicing);
    GroupServicing = PanelDetail->findChild<QGroupBox*>(QStringLiteral("GroupServicing"));
    DBEditPLOSAD = ui::edit(QStringLiteral("DBEditPLOSAD"), GroupServicing, 100);
    DBEditDAT_TO = new ui::DateEdit(GroupServicing);
    DBEditDAT_TO->setObjectName(QStringLiteral("DBEditDAT_TO"));
    gs->addWidget(ui::caption(QStringLiteral("№ договора"), GroupServicing), 1, 0);
    gs->addWidget(DBEditPLOSAD, 1, 1);
    gs->addWidget(ui::caption(QStringLiteral("Дата заключения договора"), GroupServicing), 1, 2);
    gs->addWidget(DBEditDAT_TO, 1, 3);

    PanelNotes = new QWidget(PanelDetail);
    PanelNotes->setObjectName(QStringLiteral("PanelNotes"));
    auto* nl = new QGridLayout(PanelNotes);
    nl->setContentsMargins(0, 0, 0, 0);
    // Each memo takes two grid rows, its title above its editor: number 1 uses rows 2 and 3.
    auto memo = [&](const char* name, const QString& title, int row) {
        auto* m = new QPlainTextEdit(PanelNotes);
        m->setObjectName(QString::fromLatin1(name));
        m->setMaximumHeight(52);
        nl->addWidget(new QLabel(title, PanelNotes), row * 2, 0);
        nl->addWidget(m, row * 2 + 1, 0);
        return m;
    };
    DBMemoTIP_AVTO = memo("DBMemoTIP_AVTO", QStringLiteral("Примечание: "), 0);
    DBMemoMER = memo("DBMemoMER", QStringLiteral("Принятые меры к приведению УПА в работоспособное состояние:"), 1);
    DBMemoPRGPN = memo("DBMemoPRGPN", QStringLiteral("Представители УГПН:"), 2);
    d->addWidget(PanelNotes, r++, 0, 1, 4);
    // An installation still needed keeps the place of what one in place shows: no button moves.
    ui::keepPlaceWhenHidden({LabelDatY, DBEditDAT_Y, GroupPlanner, GroupInstall, GroupServicing, PanelNotes});
    body->addWidget(PanelDetail, 1);
    top->addLayout(body, 1);

    // Bindings.
    ui::Binder::bind(DBEditDAT_Y, src, QStringLiteral("DAT_Y"));
    ui::Binder::bind(DBEditKOL_PPA, src, QStringLiteral("KOL_PPA"));
    // The list shows NAME from the states while the row stores their COD in T_SOST.
    ui::Binder::bindLookup(ComboT_SOST, src, QStringLiteral("T_SOST"), &logic_->states(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBEditDAT_P, src, QStringLiteral("DAT_P"));
    ui::Binder::bind(DBEditPOM, src, QStringLiteral("POM"));
    ui::Binder::bind(DBEditPOD_OBJ, src, QStringLiteral("POD_OBJ"))->setReadOnly(true);
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
    ui::Binder::bind(EditPlannerOrg, src, QStringLiteral("PLANNER_ORG"));
    ui::Binder::bind(EditInstallOrg, src, QStringLiteral("INSTALL_ORG"));
    ui::Binder::bind(EditServicingOrg, src, QStringLiteral("SERVICING_ORG"));
    ui::Binder::bind(DBEditDAT_PROEKT, src, QStringLiteral("DAT_PROEKT"));
    ui::Binder::bind(DBEditN_PR, src, QStringLiteral("N_PR"));
    ui::Binder::bind(DBEditPLOSAD, src, QStringLiteral("PLOSAD"));
    ui::Binder::bind(DBEditDAT_TO, src, QStringLiteral("DAT_TO"));
    ui::Binder::bind(DBMemoTIP_AVTO, src, QStringLiteral("TIP_AVTO"));
    ui::Binder::bind(DBMemoMER, src, QStringLiteral("MER"));
    ui::Binder::bind(DBMemoPRGPN, src, QStringLiteral("PRGPN"));
    // Refreshes only for fields that affect what refresh() fills. An empty name is treated as a
    // change of the whole row. Typing in a field such as POM passes without a refresh.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty() || f == QLatin1String("TIP") || f == QLatin1String("NADO") ||
            f.endsWith(QLatin1String("_ORG")) || f.startsWith(QLatin1String("INN_")))
            refresh();
    });

    // Buttons.
    QBoxLayout* buttons = parts.commands;
    BtnNew = actionButton(QStringLiteral("BtnNew"), QStringLiteral("      Новая"), this, [this] { newClicked(); });
    BtnDelete = actionButton(QStringLiteral("BtnDelete"), QStringLiteral("  Удалить"), this, [this] { deleteClicked(); });
    BtnCopy = actionButton(QStringLiteral("BtnCopy"), QStringLiteral("Скопировать из имеющихся"), this,
                           [this] { copyClicked(); });
    // The handler keeps its own copy of tag, because it runs long after this helper has returned.
    auto web = [this](const char* name, const QString& text, const QString& hint, int tag) {
        QPushButton* b = actionButton(QString::fromLatin1(name), text, this, [this, tag] { OpenWebMenu(tag, this); });
        b->setToolTip(hint);
        return b;
    };
    BtnTR = web("BtnTR", QStringLiteral("ИСЭС \"ТР\""), QStringLiteral("ИСЭС \"Техрегулирование\""), 4);
    BtnND = web("BtnND", QStringLiteral("ИС \"НД\""), QStringLiteral("ИС \"Нормативные документы\""), 7);
    BtnPPB = web("BtnPPB", QStringLiteral("\"ППБ\""), QStringLiteral("\"Правила пожарной безопасности\""), 27);
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    buttons->addWidget(BtnNew);
    buttons->addWidget(BtnDelete);
    buttons->addWidget(BtnCopy);
    buttons->addStretch(1);
    buttons->addWidget(BtnTR);
    buttons->addWidget(BtnND);
    buttons->addWidget(BtnPPB);
    buttons->addWidget(BtnExit);
}

// Brings everything that is not bound into line with the current row and writes nothing to the
// dataset, so it can be called after any action, including a failed or cancelled one.
void TPPA_FORM::refresh()
{
    db::Dataset& s = logic_->installations();
    const bool rows = logic_->hasRows();
    EnableEditors(rows);
    if (TabControl1) {
        for (int i = 0; i < TabControl1->count(); ++i)
            TabControl1->setTabTextColor(i, palette().color(QPalette::Highlight));
    }
    // Without a current row the unbound controls are emptied. The fields for an installation in
    // place are shown again, so an empty list does not keep the layout of the last row.
    if (!rows || s.recNo() < 0) {
        EditKind->clear();
        CheckNado->setChecked(false);
        ToggleInstalledFields(false);
        return;
    }
    db::Dataset& k = logic_->kinds();
    // Finds the name by COD equal to TIP among the loaded kinds. With the kinds closed, the field
    // is left blank.
    EditKind->setText(k.isOpen() ? k.lookup({QStringLiteral("COD")}, {s.value(QStringLiteral("TIP"))},
                                            QStringLiteral("NAME"))
                                       .toString()
                                 : QString());
    const bool nado = s.field(QStringLiteral("NADO")).asFlag();
    CheckNado->setChecked(nado);
    ToggleInstalledFields(nado);
    // A long organisation name may not fit its field; the tooltip gives it in full.
    for (QLineEdit* e : {EditPlannerOrg, EditInstallOrg, EditServicingOrg})
        e->setToolTip(e->text());
}

void TPPA_FORM::tabChanged(int tab)
{
    // Stored first because RANGE_ZAP() posts the row and then replaces the list; text still in the
    // focused control has to be in the row by then.
    if (!ui::Binder::storeFocused())
        return;
    ui::runGuarded([&] { logic_->RANGE_ZAP(tab); });
    refresh();
}

void TPPA_FORM::newClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    // On an empty list the editors are disabled, so they are opened before the row is appended.
    // refresh() then sets them by what the list really holds.
    if (!logic_->hasRows())
        EnableEditors(true);
    logic_->newClicked();
    refresh();
}

void TPPA_FORM::deleteClicked()
{
    // After a deletion the whole window shuts, so the datasets are put in order by closing()
    // before closeNow(). If nothing was deleted, it stays open.
    if (logic_->deleteClicked()) {
        ui::runGuarded([this] { logic_->closing(); });
        closeNow();
        return;
    }
    refresh();
}

void TPPA_FORM::copyClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    // The result is not needed: refresh() suits a copied row as well as an unchanged list.
    logic_->copyFromExisting();
    refresh();
}

void TPPA_FORM::EnableEditors(bool on)
{
    editorsOn_ = on;
    // Disabling PanelDetail already disables its children, but a control disabled by its own call
    // must also be enabled by its own call, so the list is used in both directions. BtnNew and
    // BtnCopy are left out on purpose of use: they must work on an empty list, or no first row
    // could be added.
    const QList<QWidget*> controls{PanelDetail, BtnDelete, PanelNotes, DBEditDAT_Y, DBEditDAT_P, DBEditDAT_PROEKT,
                                   DBEditDAT_TO, ComboT_SOST, EditKind, DBEditPLOSAD, DBEditN_PR, CheckNado, BtnKind,
                                   BtnPlanner, BtnInstall, BtnServicing, DBEditKOL_PPA, DBEditPOD_OBJ};
    const QColor colour = on ? palette().color(QPalette::Base) : palette().color(QPalette::Button);
    for (QWidget* w : controls) {
        w->setEnabled(on);
        // Only line edits and combo boxes get the background colour: the usual one when enabled,
        // the button colour when disabled. The other controls change state alone.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, colour);
            w->setPalette(p);
        }
    }
}

void TPPA_FORM::ToggleInstalledFields(bool needed)
{
    // Note the reversed sense: true hides these fields, because an installation still needed has
    // no date, organisations or notes to show.
    for (QWidget* w : QList<QWidget*>{GroupPlanner, GroupInstall, GroupServicing, PanelNotes, LabelDatY, DBEditDAT_Y})
        w->setVisible(!needed);
}

// False keeps the window open, when the focused control cannot be stored. Its text must reach the
// row before closing() checks and posts it.
bool TPPA_FORM::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    logic_->closing();
    return true;
}

} // namespace objects
