/*
 * Maintains the settlements, streets and municipal formations of the area whose id is in
 * Global.id_raion. Each window builds its widgets and forwards clicks to a logic object, which
 * runs the queries and writes. Settlements and streets use the data module's PUNKT and NADR
 * datasets, edited through bound widgets, with a pending edit posted on closing. Formations use
 * two datasets of their own, and the member list is read again whenever the current formation or
 * its members change. In each case the logic opens its data before models are attached and closes
 * it when the window ends.
 */
#include "objects/addressref.h"

#include "platform/db/search.h"
#include "platform/db/statement.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/debounce.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/routines.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace objects {

namespace {

// Skips edit() when the dataset is already editing, so a new record that has not been posted keeps
// its insert state.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// Returns the first column of the first row as a number, or 0 when the query gives no row. The map
// keys are the parameter names in the SQL without the colon.
qint64 countOf(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const qint64 n = q.eof() ? 0 : q.value(0).toLongLong();
    q.close();
    return n;
}

// Reopens a dataset for the current area; the SQL must name the area parameter :P1.
void reopenOwn(db::Dataset& d, const QString& sql)
{
    reopen(d, sql, {{QStringLiteral("P1"), Global.id_raion}});
}

} // namespace

// ---------------------------------------------------------------- settlements

SettlementsLogic::SettlementsLogic(TDataModule1& dm) : dm_(dm) {}

db::Dataset& SettlementsLogic::settlements() const { return dm_.ds(QStringLiteral("PUNKT")); }

void SettlementsLogic::open()
{
    reopenOwn(settlements(), QStringLiteral("select * from PUNKT where ID_RAION=:P1 order by NAME"));
}

// Flips the flag by subtraction: 0 becomes 1 and 1 becomes 0. The value goes into the edit buffer
// only; closing() posts it if nothing has done so earlier. Without a current record nothing
// happens.
void SettlementsLogic::toggleForest()
{
    db::Dataset& p = settlements();
    if (!p.isOpen() || p.recNo() < 0)
        return;
    editIfBrowsing(p);
    p.field(QStringLiteral("TIMBERLINE")) = 1 - p.field(QStringLiteral("TIMBERLINE")).asInt();
}

// Finds the settlement in two steps: a query picks the id of the first name that contains the
// text, then locate moves the dataset to it. Both sides are in upper case, so "сос" also finds
// "Сосновка". When nothing matches, the current row stays where it is.
bool SettlementsLogic::search(const QString& text)
{
    // The order by NAME is the one open() uses, so the first match is also the topmost one in the
    // grid.
    db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                    QStringLiteral("select first 1 ID from PUNKT where ID_RAION=:R and UPPER(NAME) like ") +
                        db::searchParam(QStringLiteral("S")) + db::kLikeEscape + QStringLiteral(" order by NAME"));
    q.setParam(QStringLiteral("R"), Global.id_raion);
    q.setParam(QStringLiteral("S"), db::likeContaining(text.toUpper()));
    q.execute();
    // Zero stands for "no match" and keeps locate from being called.
    const int id = q.eof() ? 0 : q.value(0).toInt();
    q.close();
    return id != 0 && settlements().locate({QStringLiteral("ID")}, {id});
}

void SettlementsLogic::closing()
{
    // The post has to come before the close, as the toggle and the bound editors leave their
    // changes in the edit buffer.
    db::Dataset& p = settlements();
    if (p.editing())
        p.post();
    p.close();
}

TForm_punkt::TForm_punkt(QWidget* parent) : RecordDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("Form_punkt"));
    setWindowTitle(QStringLiteral("Редактирование населенных пунктов"));
    // The dataset is opened first, so the grid model and the bindings below start with rows to
    // show.
    logic_.open();
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_PUNKT"));
    auto* top = new QVBoxLayout(this);
    auto* sr = new QHBoxLayout;
    sr->addWidget(new QLabel(QStringLiteral("Поиск по названию"), this));
    EditSearch = ui::edit(QStringLiteral("EditSearch"), this);
    sr->addWidget(EditSearch, 1);
    QToolButton* clear = ui::navButton(QStringLiteral("BtnClearSearch"), QStyle::SP_DialogDiscardButton,
                                       QStringLiteral("Удалить улицу"), this);
    connect(clear, &QToolButton::clicked, EditSearch, &QLineEdit::clear);
    sr->addWidget(clear);
    top->addLayout(sr);

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_.settlements(), DBGrid1);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Название"), 381);
    ui::GridColumn forest{.field = QStringLiteral("TIMBERLINE"), .title = QStringLiteral("Граничит с лесными участками"),
                          .width = 169, .alignment = Qt::AlignCenter};
    // Only the value 1 is drawn as ticked; 0 and null both show the empty box.
    forest.format = [](const QVariant& v) { return v.toInt() == 1 ? QStringLiteral("☑") : QStringLiteral("☐"); };
    model->addColumn(forest);
    ui::bindTableView(DBGrid1, model);
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { gridClicked(i.column()); });
    top->addWidget(DBGrid1, 1);

    auto* info = new QGroupBox(QStringLiteral("Информация"), this);
    info->setObjectName(QStringLiteral("GroupInfo"));
    auto* g = new QGridLayout(info);
    DBEditNAME = ui::edit(QStringLiteral("DBEditNAME"), info);
    DBEditKLADR_INDEX = ui::edit(QStringLiteral("DBEditKLADR_INDEX"), info, 6);
    DBEditOCATD = ui::edit(QStringLiteral("DBEditOCATD"), info, 11);
    ComboTimberline = ui::combo(QStringLiteral("ComboTimberline"), info);
    // The order of the items matters: the index itself is stored in TIMBERLINE, so "Нет" must be 0
    // and "Да" must be 1.
    ComboTimberline->addItems({QStringLiteral("Нет"), QStringLiteral("Да")});
    g->addWidget(ui::caption(QStringLiteral("Название"), info), 0, 0);
    g->addWidget(DBEditNAME, 0, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Индекс"), info), 1, 0);
    g->addWidget(DBEditKLADR_INDEX, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("ОКАТО"), info), 1, 2);
    g->addWidget(DBEditOCATD, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Граничит с лесными участками"), info), 2, 0);
    g->addWidget(ComboTimberline, 2, 1);
    top->addWidget(info);
    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));
    ui::Binder::bind(DBEditKLADR_INDEX, src, QStringLiteral("KLADR_INDEX"));
    ui::Binder::bind(DBEditOCATD, src, QStringLiteral("OCATD"));
    // activated is emitted for a choice made by the user and not for setCurrentIndex, so the
    // refresh below does not write back into the record.
    connect(ComboTimberline, &QComboBox::activated, this, [this](int i) {
        ui::runGuarded([&] {
            db::Dataset& p = logic_.settlements();
            if (p.recNo() < 0)
                return;
            editIfBrowsing(p);
            p.field(QStringLiteral("TIMBERLINE")) = i;
        });
    });
    // Keeps the box in step with the record, also when a click in the grid flips the flag. A
    // change of some other field is ignored; an empty field name is treated as a change that may
    // concern the whole record.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (!f.isEmpty() && f != QLatin1String("TIMBERLINE"))
            return;
        db::Dataset& p = logic_.settlements();
        // Index -1 leaves the box blank when there is no current record.
        ComboTimberline->setCurrentIndex(p.isOpen() && p.recNo() >= 0 ? p.field(QStringLiteral("TIMBERLINE")).asInt()
                                                                      : -1);
    });
    // The search goes through a debounce, so that typing a name does not start a query for each
    // letter.
    SearchTimer = new ui::Debounce(500, [this] { logic_.search(EditSearch->text()); }, this);
    connect(EditSearch, &QLineEdit::textChanged, SearchTimer, &ui::Debounce::trigger);
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(BtnExit);
    top->addLayout(b);
    resize(640, 560);
}

TForm_punkt::~TForm_punkt() = default;

void TForm_punkt::gridClicked(int column)
{
    // Column 1 is the forest mark, the second column added to the model. If the columns are
    // reordered, this number must change with them.
    if (column == 1)
        ui::runGuarded([this] { logic_.toggleForest(); });
}

bool TForm_punkt::mayClose()
{
    // The value in the focused editor has to reach the dataset before closing() posts it. When it
    // cannot be stored, the method returns before the dataset is closed, so the input is still
    // there to correct.
    if (!ui::Binder::storeFocused())
        return false;
    logic_.closing();
    return true;
}

// ---------------------------------------------------------------- streets

StreetsLogic::StreetsLogic(TDataModule1& dm) : dm_(dm) {}

// The dataset belongs to the data module and outlives this object, so the hook set by activate()
// is taken off here.
StreetsLogic::~StreetsLogic() { streets().beforeScroll = nullptr; }

db::Dataset& StreetsLogic::streets() const { return dm_.ds(QStringLiteral("NADR")); }
db::Dataset& StreetsLogic::settlements() const { return dm_.ds(QStringLiteral("PUNKT")); }

// isOpen comes first, so isEmpty is not asked of a closed dataset.
bool StreetsLogic::hasRows() const { return streets().isOpen() && !streets().isEmpty(); }

// Reads both lists again and returns to the street that was current. It runs when the window is
// built and again each time the window becomes active, so it must be harmless to repeat.
void StreetsLogic::activate()
{
    db::Dataset& n = streets();
    if (n.editing())
        return; // a street being entered stays, and so do the settlements it may be given
    reopenOwn(settlements(), QStringLiteral("select * from PUNKT where ID_RAION=:P1 order by NAME"));
    // All rows are fetched because add() relies on the record count and settlementLeft() looks
    // names up among them.
    settlements().fetchAll();
    // Reopening loses the position, so the key is remembered: on street 57 the cursor goes back to
    // 57. If that street has gone, locate finds nothing and the position after reopening stands.
    const QVariant current = n.isOpen() && n.recNo() >= 0 ? n.value(QStringLiteral("UNI")) : QVariant();
    // The hook is off while the dataset is reopened and repositioned, so these moves do not run
    // the data module's BeforeScroll. It goes back on once the cursor is in place.
    n.beforeScroll = nullptr;
    reopenOwn(n, QStringLiteral("select * from NADR where ADMRN_COD=:P1 order by INFOM_UT, ADR_NAME"));
    if (!current.isNull())
        n.locate(QStringList{QStringLiteral("UNI")}, QVariantList{current});
    // Captures the address of the data module and not this object, so the hook does not depend on
    // where the logic object lives.
    n.beforeScroll = [m = &dm_](db::Dataset& d) { m->BeforeScroll(d); };
}

// Starts a new street with its keys filled in and leaves it unposted for the user to complete.
void StreetsLogic::add()
{
    db::Dataset& n = streets();
    // The number is taken before append, so a failure here leaves no half-made record. It serves
    // as both UNI and ADR_COD: for 812 both fields hold 812.
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_NADR_ID"));
    n.append();
    n.field(QStringLiteral("ADMRN_COD")) = Global.id_raion;
    n.field(QStringLiteral("UNI")) = uni;
    n.field(QStringLiteral("ADR_COD")) = uni;
    n.field(QStringLiteral("ABR")) = QStringLiteral("ул.");
    db::Dataset& p = settlements();
    // When the area has exactly one settlement, the street is given it at once. With none or
    // several, the choice is left to the user.
    if (p.isOpen() && p.recordCount() == 1) {
        // value() reads the current row, so the cursor must be on the only record.
        p.first();
        n.field(QStringLiteral("NP_COD")) = p.value(QStringLiteral("ID"));
        n.field(QStringLiteral("INFOM_UT")) = p.value(QStringLiteral("NAME"));
    }
}

// INFOM_UT holds a copy of the settlement's name, which the grid shows and the street query sorts
// by. This brings the copy into line with NP_COD after a choice; an empty code clears the name.
void StreetsLogic::settlementLeft()
{
    db::Dataset& n = streets();
    if (!n.isOpen() || n.recNo() < 0)
        return;
    const QVariant np = n.value(QStringLiteral("NP_COD"));
    const QVariant name =
        np.isNull() ? QVariant() : settlements().lookup({QStringLiteral("ID")}, {np}, QStringLiteral("NAME"));
    // When the name already agrees, the record is not put into edit state, so choosing the same
    // settlement again causes no write.
    if (n.value(QStringLiteral("INFOM_UT")) == name)
        return;
    editIfBrowsing(n);
    n.field(QStringLiteral("INFOM_UT")) = name;
}

// Refuses to delete a street that objects of the same area still refer to by its ADR_COD. The
// result tells the window whether to close.
bool StreetsLogic::deleteStreet()
{
    db::Dataset& n = streets();
    // A street in insert state has not been stored yet, so the count is skipped for it. The count
    // also needs a current row, because both parameters are read from it.
    if (hasRows() && n.recNo() >= 0 && n.state() != db::DataSetState::Insert &&
        countOf(dm_, QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and ADR_COD=:A"),
                {{QStringLiteral("R"), n.value(QStringLiteral("ADMRN_COD"))},
                 {QStringLiteral("A"), n.value(QStringLiteral("ADR_COD"))}}) > 0) {
        ui::messages().spravka(kStreetInUse);
        return false;
    }
    // Also reached with an empty list; the outcome is then whatever DeleteCurrentRecord reports.
    return DeleteCurrentRecord(&n);
}

// The record is checked, then posted, then the dataset is closed. The editing test comes after
// CheckRecord, so it sees the state the check left behind.
void StreetsLogic::closing()
{
    db::Dataset& n = streets();
    if (hasRows() && n.recNo() >= 0)
        dm_.CheckRecord(n);
    if (n.editing())
        n.post();
    n.close();
    // Cleared only after the close, so the hook is still in force while the record is checked and
    // posted.
    n.beforeScroll = nullptr;
}

TFStreet::TFStreet(QWidget* parent) : RecordDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("FStreet"));
    setWindowTitle(QStringLiteral("Ввод, корректировка улиц"));
    // Opens both datasets before the model and the settlement lookup are attached to them.
    logic_.activate();
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_NADR"));
    auto* top = new QVBoxLayout(this);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_.streets(), DBGrid1);
    model->addColumn(QStringLiteral("INFOM_UT"), QStringLiteral("Населенный пункт"), 189);
    model->addColumn(QStringLiteral("ABR"), QStringLiteral("абр."), 50);
    model->addColumn(QStringLiteral("ADR_NAME"), QStringLiteral("Улица"), 333);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);
    PanelEdit = new QWidget(this);
    PanelEdit->setObjectName(QStringLiteral("PanelEdit"));
    auto* g = new QGridLayout(PanelEdit);
    ComboNP = ui::combo(QStringLiteral("ComboNP"), PanelEdit);
    DBEditADR_NAME = ui::edit(QStringLiteral("DBEditADR_NAME"), PanelEdit, 200);
    upperCaseInput(DBEditADR_NAME);
    ComboABR = ui::combo(QStringLiteral("ComboABR"), PanelEdit);
    // The list only offers common values; being editable, the box also accepts an abbreviation
    // that is not in it.
    ComboABR->setEditable(true);
    ComboABR->addItems({"УЛ.", "ПЛ.", "ПЕР.", "ТУПИК", "ПРОСП", "ШОССЕ", "ТРАССА", "МРН", "БУЛ.", "СПСК.", "ПРЗД.",
                        "ХОЗ.", "ЛОГ", "КАР.", "Г.", "Д.", "С."});
    g->addWidget(ui::caption(QStringLiteral("Населеный пункт"), PanelEdit), 0, 0);
    g->addWidget(ComboNP, 0, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Название"), PanelEdit), 1, 0);
    g->addWidget(ComboABR, 1, 1);
    g->addWidget(DBEditADR_NAME, 1, 2, 1, 2);
    top->addWidget(PanelEdit);
    // The box shows NAME but stores ID in NP_COD, taking its choices from the PUNKT rows that
    // activate() has read.
    ui::Binder::bindLookup(ComboNP, src, QStringLiteral("NP_COD"), &logic_.settlements(), QStringLiteral("ID"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBEditADR_NAME, src, QStringLiteral("ADR_NAME"));
    ui::Binder::bind(ComboABR, src, QStringLiteral("ABR"));
    // The binding covers the code only; the copied name in INFOM_UT has to be brought up to date
    // separately.
    connect(ComboNP, &QComboBox::activated, this, [this] { ui::runGuarded([this] { logic_.settlementLeft(); }); });
    auto* b = new QHBoxLayout;
    BtnAdd = actionButton(QStringLiteral("BtnAdd"), QStringLiteral("Добавить"), this, [this] { addClicked(); });
    BtnDelete =
        actionButton(QStringLiteral("BtnDelete"), QStringLiteral("Удалить улицу"), this, [this] { deleteClicked(); });
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    b->addWidget(BtnAdd);
    b->addWidget(BtnDelete);
    b->addStretch(1);
    b->addWidget(BtnExit);
    top->addLayout(b);
    // With no street in the list there is no record to edit, so the fields are disabled until one
    // is added.
    PanelEdit->setEnabled(logic_.hasRows());
    resize(720, 560);
}

TFStreet::~TFStreet() = default;

// Picks up settlements and streets changed elsewhere while another window was active.
void TFStreet::changeEvent(QEvent* e)
{
    RecordDialog::changeEvent(e);
    // The event comes both when the window gains and when it loses activation; only the gain is of
    // interest.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    ui::runGuarded([this] {
        logic_.activate();
        PanelEdit->setEnabled(logic_.hasRows());
    });
}

// The focused editor is stored first, while the old street is still current; after append its text
// would belong to the new record. If it cannot be stored, no street is added.
void TFStreet::addClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    // Enabled before setFocus, because a disabled widget cannot take the focus, and the panel is
    // disabled when the list was empty.
    PanelEdit->setEnabled(true);
    logic_.add();
    DBEditADR_NAME->setFocus();
}

// A completed deletion ends the window; a refused or cancelled one leaves it open on the same
// list.
void TFStreet::deleteClicked()
{
    if (logic_.deleteStreet())
        closeNow();
}

bool TFStreet::mayClose()
{
    // As in the settlements window, closing() may run only after the focused value has reached the
    // dataset.
    if (!ui::Binder::storeFocused())
        return false;
    logic_.closing();
    return true;
}

// ---------------------------------------------------------------- formations

FormationsLogic::FormationsLogic(TDataModule1& dm)
    : dm_(dm),
      formations_(std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBTable1"))),
      members_(std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBDS_LIST_PUNKT")))
{
    // Ordered by the two key fields, so the formations appear in the order of their UNI numbers
    // within the area.
    formations_->setSelectSql(QStringLiteral("select * from OB_MUNIC_OFFICE where ID_RAION=:R order by ID_RAION, UNI"));
    // Each change is committed at once.
    formations_->setUpdateTable(QStringLiteral("OB_MUNIC_OFFICE"), {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                                &dm.IBTransaction2);
    members_->setSelectSql(QStringLiteral("select * from PUNKT where ID_RAION=:R and MUNICIP=:M order by NAME"));
    // Only for display: membership is changed by the update statements in assign() and release(),
    // never through this dataset.
    members_->setReadOnly(true);
}

FormationsLogic::~FormationsLogic() = default;

// The parameter is set while the dataset is closed, so reopening picks up the current area. The
// members are loaded last, as they depend on the formation that is current after the fetch.
void FormationsLogic::open()
{
    formations_->close();
    formations_->setParam(QStringLiteral("R"), Global.id_raion);
    formations_->open();
    formations_->fetchAll();
    followFormation();
}

// Loads the settlements of the current formation. It must run after each move or write, since
// remove() and release() judge by what members_ holds.
void FormationsLogic::followFormation()
{
    db::Dataset& f = *formations_;
    members_->close();
    members_->setParam(QStringLiteral("R"), Global.id_raion);
    // With no current formation the query looks for MUNICIP = -1, so the members of the formation
    // shown before do not stay in the list.
    members_->setParam(QStringLiteral("M"), f.isOpen() && f.recNo() >= 0 ? f.value(QStringLiteral("UNI")) : -1);
    members_->open();
    members_->fetchAll();
}

// Lists settlements that belong to no formation. Both 0 and null count as free: release() writes
// 0, and a row may have no value at all.
QList<QPair<int, QString>> FormationsLogic::freeSettlements() const
{
    QList<QPair<int, QString>> out;
    db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                    QStringLiteral("select ID, NAME from PUNKT where ((MUNICIP=0) or (MUNICIP is null)) and "
                                   "ID_RAION=:R order by NAME"));
    q.setParam(QStringLiteral("R"), Global.id_raion);
    q.execute();
    while (!q.eof()) {
        out.append({q.value(0).toInt(), q.value(1).toString()});
        q.next();
    }
    q.close();
    return out;
}

// Adds a formation under a name that is unique in the area. False means nothing was added, and the
// window then keeps the typed text.
bool FormationsLogic::create(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Введите название образования!"));
        return false;
    }
    // The comparison ignores case and works on the trimmed name: " Северное " is refused when
    // "СЕВЕРНОЕ" exists.
    if (countOf(dm_, QStringLiteral("select count(*) from OB_MUNIC_OFFICE where ID_RAION=:R and upper(NAME)=upper(:N)"),
                {{QStringLiteral("R"), Global.id_raion}, {QStringLiteral("N"), n}}) > 0) {
        ui::messages().spravka(QStringLiteral("Образование с таким именем уже существует"));
        return false;
    }
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_OB_MUNIC_OFFICE"));
    db::Dataset& f = *formations_;
    f.append();
    f.field(QStringLiteral("ID_RAION")) = Global.id_raion;
    f.field(QStringLiteral("UNI")) = uni;
    f.field(QStringLiteral("NAME")) = n;
    // The update table is tied to IBTransaction2, so the post stores the new formation at once
    // instead of when the window closes.
    f.post();
    followFormation();
    return true;
}

// Deletes the current formation, but only when it has no members; otherwise their MUNICIP would go
// on naming a formation that no longer exists.
bool FormationsLogic::remove()
{
    db::Dataset& f = *formations_;
    if (!f.isOpen() || f.isEmpty() || f.recNo() < 0) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    if (!members_->isEmpty()) {
        ui::messages().spravka(QStringLiteral("Сначала удалите все пункты из образования и затем повторите попытку."));
        return false;
    }
    f.remove();
    followFormation();
    return true;
}

// Puts a settlement into the current formation by writing the formation's UNI into MUNICIP:
// formation 12 and settlement 5 give MUNICIP = 12 in the row with ID 5. A negative id means that
// nothing was picked.
bool FormationsLogic::assign(int settlementId)
{
    db::Dataset& f = *formations_;
    if (!f.isOpen() || f.isEmpty() || f.recNo() < 0) {
        ui::messages().spravka(QStringLiteral("Не выбрано образование для добавления"));
        return false;
    }
    if (settlementId < 0) {
        ui::messages().spravka(QStringLiteral("Выберите пункт!"));
        return false;
    }
    dm_.execWrite(QStringLiteral("update PUNKT set MUNICIP=:M where ID_RAION=:R and ID=:ID"),
                  {{QStringLiteral("M"), f.value(QStringLiteral("UNI"))},
                   {QStringLiteral("R"), Global.id_raion},
                   {QStringLiteral("ID"), settlementId}});
    // The update bypasses members_, so the list has to be read again to show the new settlement.
    followFormation();
    return true;
}

bool FormationsLogic::release(int settlementId)
{
    if (settlementId < 0) {
        ui::messages().spravka(QStringLiteral("Выберите пункт!"));
        return false;
    }
    // Confirms that the settlement is in the current formation, so that one belonging to another
    // is not released by mistake.
    if (!members_->locate({QStringLiteral("ID")}, {settlementId})) {
        ui::messages().spravka(QStringLiteral("Ошибка удаления!"));
        return false;
    }
    // Zero makes the settlement free again, so it returns to the list of freeSettlements().
    dm_.execWrite(QStringLiteral("update PUNKT set MUNICIP=0 where ID_RAION=:R and ID=:ID"),
                  {{QStringLiteral("R"), Global.id_raion}, {QStringLiteral("ID"), settlementId}});
    followFormation();
    return true;
}

void FormationsLogic::closing()
{
    // Only the formations can have a pending edit; members_ is read-only and is simply closed.
    if (formations_->editing())
        formations_->post();
    formations_->close();
    members_->close();
}

TForm_mucip_office::TForm_mucip_office(QWidget* parent) : QDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("Form_mucip_office"));
    setWindowTitle(QStringLiteral("Муниципальные образования"));
    // Opened before the models are created and before currentChanged is connected below, so the
    // first load does not trigger the refresh.
    logic_.open();
    auto* top = new QVBoxLayout(this);
    auto* grids = new QHBoxLayout;
    auto* lf = new QGroupBox(QStringLiteral("Список муниципальных образований"), this);
    auto* ll = new QVBoxLayout(lf);
    DBGridFormations = ui::grid(QStringLiteral("DBGridFormations"), lf);
    auto* fm = new ui::DatasetModel(&logic_.formations(), DBGridFormations);
    fm->addColumn(QStringLiteral("NAME"), QStringLiteral("Муниципальные образования"), 300);
    ui::bindTableView(DBGridFormations, fm);
    ll->addWidget(DBGridFormations);
    grids->addWidget(lf, 1);
    auto* rf = new QGroupBox(QStringLiteral("Список пунктов в муниципальном образовании"), this);
    auto* rl = new QVBoxLayout(rf);
    DBGridMembers = ui::grid(QStringLiteral("DBGridMembers"), rf);
    auto* mm = new ui::DatasetModel(&logic_.members(), DBGridMembers);
    mm->addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование"), 260);
    mm->addColumn(QStringLiteral("POPULATION"), QStringLiteral("Население"), 90, Qt::AlignRight | Qt::AlignVCenter);
    ui::bindTableView(DBGridMembers, mm);
    rl->addWidget(DBGridMembers);
    grids->addWidget(rf, 1);
    top->addLayout(grids, 1);

    auto* g = new QGridLayout;
    EditNewName = ui::edit(QStringLiteral("EditNewName"), this, 200);
    BtnCreate = ui::button(QStringLiteral("BtnCreate"), QStringLiteral("Создать мун. образование"), this);
    EditCurrent = ui::edit(QStringLiteral("EditCurrent"), this);
    EditCurrent->setReadOnly(true);
    BtnDeleteFormation = ui::button(QStringLiteral("BtnDeleteFormation"), QStringLiteral("Удалить образование"), this);
    g->addWidget(ui::caption(QStringLiteral("Введите название нового муниципального образования"), this), 0, 0);
    g->addWidget(EditNewName, 0, 1);
    g->addWidget(BtnCreate, 0, 2);
    g->addWidget(ui::caption(QStringLiteral("Текущее образование:"), this), 1, 0);
    g->addWidget(EditCurrent, 1, 1);
    g->addWidget(BtnDeleteFormation, 1, 2);
    top->addLayout(g);
    auto* boxes = new QHBoxLayout;
    auto* addBox = new QGroupBox(QStringLiteral("Добавление пункта в текущее мун. образование"), this);
    auto* al = new QHBoxLayout(addBox);
    Combo_add = ui::combo(QStringLiteral("Combo_add"), addBox);
    Combo_add->setToolTip(QStringLiteral("В списке только пункты не принадлежащие другим образованиям"));
    BtnAdd = ui::button(QStringLiteral("BtnAdd"), QStringLiteral("Добавить"), addBox);
    al->addWidget(Combo_add, 1);
    al->addWidget(BtnAdd);
    auto* delBox = new QGroupBox(QStringLiteral("Удаление пункта из текущего мун. образования"), this);
    auto* dl = new QHBoxLayout(delBox);
    Combo_del = ui::combo(QStringLiteral("Combo_del"), delBox);
    BtnRelease = ui::button(QStringLiteral("BtnRelease"), QStringLiteral("Удалить"), delBox);
    dl->addWidget(Combo_del, 1);
    dl->addWidget(BtnRelease);
    boxes->addWidget(addBox, 1);
    boxes->addWidget(delBox, 1);
    top->addLayout(boxes);
    BtnExit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(BtnExit);
    top->addLayout(b);

    // Turns "nothing selected" into -1, which assign() and release() answer with a message to the
    // user.
    auto id = [](QComboBox* c) { return c->currentIndex() < 0 ? -1 : c->currentData().toInt(); };
    connect(BtnCreate, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // The field is emptied only on success, so a refused name can be corrected without
            // typing it again.
            if (logic_.create(EditNewName->text()))
                EditNewName->clear();
        });
        // Done whatever create() returned, so the boxes show the actual state of the data.
        refillBoxes();
    });
    connect(BtnDeleteFormation, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] { logic_.remove(); });
        refillBoxes();
    });
    connect(BtnAdd, &QPushButton::clicked, this, [this, id] {
        ui::runGuarded([&] { logic_.assign(id(Combo_add)); });
        refillBoxes();
    });
    connect(BtnRelease, &QPushButton::clicked, this, [this, id] {
        ui::runGuarded([&] { logic_.release(id(Combo_del)); });
        refillBoxes();
    });
    // When another formation becomes current, its members are loaded first and the boxes filled
    // afterwards, as Combo_del is built from the member list.
    connect(&logic_.formations(), &db::Dataset::currentChanged, this, [this] {
        ui::runGuarded([this] { logic_.followFormation(); });
        refillBoxes();
    });
    connect(BtnExit, &QPushButton::clicked, this, [this] { accept(); });
    // Opening happened before the connection was made, so the boxes need this first fill.
    refillBoxes();
    resize(860, 560);
}

TForm_mucip_office::~TForm_mucip_office() { ui::silenceChildren(this); }

// Rebuilds the name field and both boxes from the data: free settlements to add, members to
// remove. Both boxes end with nothing selected, so each action needs a fresh choice.
void TForm_mucip_office::refillBoxes()
{
    db::Dataset& f = logic_.formations();
    EditCurrent->setText(f.isOpen() && f.recNo() >= 0 ? f.field(QStringLiteral("NAME")).asString() : QString());
    Combo_add->clear();
    for (const auto& [id, name] : logic_.freeSettlements())
        Combo_add->addItem(name, id);
    // A combo box selects the first item added to it when empty; clearing the index keeps a
    // settlement from being added without being picked.
    Combo_add->setCurrentIndex(-1);
    Combo_del->clear();
    db::Dataset& m = logic_.members();
    // Reads the rows by number, which leaves the cursor of the member grid alone. The fetched
    // count covers the whole list because followFormation() fetches all rows.
    for (int r = 0; m.isOpen() && r < m.fetchedCount(); ++r)
        Combo_del->addItem(m.valueAt(r, m.fieldIndex(QStringLiteral("NAME"))).toString(),
                           m.valueAt(r, m.fieldIndex(QStringLiteral("ID"))));
    Combo_del->setCurrentIndex(-1);
}

// The exit button, Esc and the close box all end in done(), so this one place posts and closes the
// datasets however the dialog is left.
void TForm_mucip_office::done(int r)
{
    ui::runGuarded([this] { logic_.closing(); });
    QDialog::done(r);
}

// ---------------------------------------------------------------- registration

void registerAddressWindows()
{
    // The window lives on the stack for the length of exec(), so its logic object goes with it and
    // the next opening reads the data afresh. The context is not used: these windows depend on the
    // global area alone.
    registerWindowOpener(QStringLiteral("TForm_punkt"), [](const OpenContext&) {
        ui::runGuarded([] {
            TForm_punkt f(QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
    registerWindowOpener(QStringLiteral("TFStreet"), [](const OpenContext&) {
        ui::runGuarded([] {
            TFStreet f(QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
    registerWindowOpener(QStringLiteral("TForm_mucip_office"), [](const OpenContext&) {
        ui::runGuarded([] {
            TForm_mucip_office f(QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}

} // namespace objects
