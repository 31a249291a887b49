/*
 * Keeps the list of territories and lets the user pick one for an object. TerritoryLogic works on
 * shared datasets that depend on each other: the territory's kind decides the categories, its
 * region the settlements, and its settlement the streets, so a change higher up must be followed
 * by reopening what lies below. TForm_territory lays a search box, a grid and bound edits over
 * these datasets and sends its buttons to the logic. The tag given at construction selects what is
 * queried, copied and shown, and is also the result that the picker returns. Choosing and closing
 * both pass through closing(), which posts and checks the current row.
 */
#include "objects/territories.h"

#include "platform/db/search.h"
#include "platform/db/statement.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "schema/ownership.h"
#include "objects/objectcardlogic.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/ownerdeletion.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QApplication>
#include <QComboBox>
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

const QString kUni = QStringLiteral("UNI");

// Tells whether a code counts as not set: null, blank text and 0 do, and so does text that is not
// a whole number, because toLongLong then gives 0. For example \"12\" is set, while \" \" and
// \"0\" are not.
bool zero(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty() || v.toLongLong() == 0; }

// A row already in edit or insert is left in that state, so changes pending in it are kept.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// Reads in the whole result at once, so the lists and lookups built on the dataset do not depend
// on how far someone has scrolled.
void reopenWith(db::Dataset& d, const QString& sql, const QVariantMap& params)
{
    reopen(d, sql, params);
    d.fetchAll();
}

} // namespace

// ---------------------------------------------------------------- logic

TerritoryLogic::TerritoryLogic(TDataModule1& dm, int tag) : dm_(dm), tag_(tag) {}

db::Dataset& TerritoryLogic::territories() const { return dm_.ds(QStringLiteral("OB_TERRITORY")); }
db::Dataset& TerritoryLogic::settlements() const { return dm_.ds(QStringLiteral("PUNKT")); }
db::Dataset& TerritoryLogic::streets() const { return dm_.ds(QStringLiteral("TERR_NADR")); }
db::Dataset& TerritoryLogic::kinds() const { return dm_.ds(QStringLiteral("IBDS_TERR_VID")); }
db::Dataset& TerritoryLogic::categories() const { return dm_.ds(QStringLiteral("IBDS_TERR_KATEG")); }

bool TerritoryLogic::hasRows() const { return territories().isOpen() && !territories().isEmpty(); }

// Only tag 3 replaces the territory query; with other tags the dataset keeps its own SQL and, if
// already open, its rows and position. The dependent lists are brought in line at the end in
// either case.
void TerritoryLogic::show()
{
    db::Dataset& t = territories();
    if (tag_ == 3) {
        // The own department, or the ticked ones of a regional database.
        t.checkBrowse();
        t.close();
        if (Global.tip_bd == 3 || Global.tip_bd == 4) {
            QVariantMap p;
            // Returns the text of the in-list and fills p with the matching parameters, which can
            // be set only after the SQL that names them.
            const QString in = DistrictInList(DistrictIds(), QStringLiteral("D"), p);
            t.setSelectSql(QStringLiteral("select * from OB_TERRITORY where ID_RAION in ") + in +
                           QStringLiteral(" order by NAME"));
            for (auto it = p.constBegin(); it != p.constEnd(); ++it)
                t.setParam(it.key(), it.value());
        } else {
            t.setSelectSql(QStringLiteral("select * from OB_TERRITORY where ID_RAION=:R order by NAME"));
            t.setParam(QStringLiteral("R"), Global.id_raion);
        }
    }
    // An open dataset is not reread. With tag 3 the territories were closed above, so they are
    // opened here with the new query.
    for (db::Dataset* d : {&t, &kinds()}) {
        if (!d->isOpen()) {
            d->open();
            d->fetchAll();
        }
    }
    followTerritory();
}

// Brings kinds, categories, settlements and streets in line with the current territory. The kind
// must be located before the categories are read, because their query takes its code from the
// current row of kinds.
void TerritoryLogic::followTerritory()
{
    db::Dataset& t = territories();
    const bool row = t.isOpen() && t.recNo() >= 0;
    // The categories of the territory's kind.
    db::Dataset& k = kinds();
    // Without a territory, or with no kind set, kinds stays on whatever row it has, and the
    // categories below follow that row.
    if (row && !t.field(QStringLiteral("VID")).isNull())
        k.locate({kUni}, {t.value(QStringLiteral("VID"))});
    // Closed before the test, so that a kind without a code leaves the list closed and not filled
    // with the categories of the previous kind.
    categories().close();
    if (k.isOpen() && k.recNo() >= 0 && !zero(k.value(QStringLiteral("AGS_OB_COD"))))
        reopenWith(categories(), QStringLiteral("select * from AGS_TERRITORY_CATEGORY where AGS_OB_COD=:C order by UNI"),
                   {{QStringLiteral("C"), k.value(QStringLiteral("AGS_OB_COD"))}});
    // With no current territory, or a region of 0, the settlements of Global.id_raion are listed
    // instead.
    const int raion = row ? t.field(QStringLiteral("ID_RAION")).asInt() : 0;
    reopenWith(settlements(), QStringLiteral("select * from PUNKT where ID_RAION=:P1 order by NAME"),
               {{QStringLiteral("P1"), raion != 0 ? raion : Global.id_raion}});
    reopenStreets();
}

// Streets are read by region and settlement together. Without a settlement the dataset is closed,
// so no streets of an earlier one remain on offer.
void TerritoryLogic::reopenStreets()
{
    db::Dataset& t = territories();
    if (t.isOpen() && t.recNo() >= 0 && !t.field(QStringLiteral("NP_COD")).isNull())
        reopenWith(streets(), QStringLiteral("select * from NADR where ADMRN_COD=:R and NP_COD=:N order by ADR_NAME"),
                   {{QStringLiteral("R"), t.value(QStringLiteral("ID_RAION"))},
                    {QStringLiteral("N"), t.value(QStringLiteral("NP_COD"))}});
    else
        streets().close();
}

// Stores a new territory at once, prefilled from the current object where there is one. The user
// then edits a row that already exists in the table.
void TerritoryLogic::newTerritory()
{
    db::Dataset& t = territories();
    db::Dataset& o = dm_.OBJ();
    if (t.editing())
        t.post();
    const bool object = o.isOpen() && o.recNo() >= 0;
    // Drawn before the append, so a failure here leaves no half-made row behind.
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_OB_TERRITORY"));
    t.append();
    // Tag 10 takes the program's region even when an object is current; with other tags the
    // object's region wins.
    t.field(QStringLiteral("ID_RAION")) =
        object && tag_ != 10 ? o.value(QStringLiteral("ID_RAION")) : QVariant(Global.id_raion);
    t.field(kUni) = uni;
    t.field(QStringLiteral("VID")) = 1;
    t.field(QStringLiteral("KATEG")) = 1;
    if (object && !o.field(QStringLiteral("INN")).asString().trimmed().isEmpty())
        t.field(QStringLiteral("INN")) = o.field(QStringLiteral("INN")).asString().trimmed();
    // With tag 2 the territory takes over the object's address. Codes of 0 and blank texts are
    // skipped and those fields stay unset: an object with NP_COD 57, ADR_COD 0 and DOM 4 gives a
    // territory with settlement 57, house 4 and no street. In the other cases only the settlement
    // current in the list is taken.
    if (tag_ == 2 && object) {
        for (const char* f : {"NP_COD", "ADR_COD"})
            if (!zero(o.value(QString::fromLatin1(f))))
                t.field(QString::fromLatin1(f)) = o.value(QString::fromLatin1(f));
        for (const char* f : {"DOM", "KORP", "LITER"})
            if (!o.field(QString::fromLatin1(f)).asString().trimmed().isEmpty())
                t.field(QString::fromLatin1(f)) = o.value(QString::fromLatin1(f));
    } else {
        db::Dataset& p = settlements();
        if (p.isOpen() && p.recNo() >= 0 && !zero(p.value(QStringLiteral("ID"))))
            t.field(QStringLiteral("NP_COD")) = p.value(QStringLiteral("ID"));
    }
    t.post();
    // Run after the post to test the copied street against the settlement and to load the streets
    // for the new row.
    settlementChosen();
}

// To be called after NP_COD changes. It drops a street that does not belong to the new settlement
// and then reloads the street list.
void TerritoryLogic::settlementChosen()
{
    db::Dataset& t = territories();
    if (!t.isOpen() || t.recNo() < 0)
        return;
    if (t.field(QStringLiteral("NP_COD")).isNull()) {
        ui::messages().spravka(QStringLiteral("Выберите населенный пункт"));
        return;
    }
    if (!zero(t.value(QStringLiteral("ADR_COD")))) {
        // A street of another settlement does not stay.
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                        QStringLiteral("select count(*) from NADR where ADMRN_COD=:R and NP_COD=:N and ADR_COD=:A"));
        q.setParam(QStringLiteral("R"), t.value(QStringLiteral("ID_RAION")));
        q.setParam(QStringLiteral("N"), t.value(QStringLiteral("NP_COD")));
        q.setParam(QStringLiteral("A"), t.value(QStringLiteral("ADR_COD")));
        q.execute();
        // The street stays only if NADR holds it for this very region and settlement; the code
        // alone is not enough.
        const bool belongs = !q.eof() && q.value(0).toLongLong() > 0;
        q.close();
        if (!belongs) {
            // The row is put into edit and not posted here, so the cleared street is stored with
            // the next post. The code becomes 0 and not null, which zero() treats as no street.
            editIfBrowsing(t);
            t.field(QStringLiteral("ADR_COD")) = 0;
        }
    }
    reopenStreets();
}

// One routine for all five choices: the switch describes the list, the common part below shows it
// and copies the chosen key into the territory. A new kind of choice needs a case here and, if
// other lists depend on it, a follow-up call after the copy.
void TerritoryLogic::pick(Pick what)
{
    db::Dataset& t = territories();
    if (!t.isOpen() || t.recNo() < 0)
        return;
    // source names the data source to list, key is the column read from the chosen row, and field
    // is the territory column it is written to. Cases that leave out panel get no search panel.
    struct Spec {
        QString source, caption, field, key;
        QList<std::tuple<QString, QString, int>> columns;
        Tsprav_Form::SearchPanel panel = Tsprav_Form::NoPanel;
    } s;
    switch (what) {
    case Pick::Settlement:
        s = {QStringLiteral("DS_PUNKT"), QStringLiteral("Выбор населенного пункта"), QStringLiteral("NP_COD"),
             QStringLiteral("ID"), {{QStringLiteral("NAME"), QStringLiteral("Название"), 500}}, Tsprav_Form::Settlements};
        break;
    case Pick::Street:
        // The street list is read for one settlement, so without one there is nothing to choose
        // from.
        if (t.field(QStringLiteral("NP_COD")).isNull()) {
            ui::messages().spravka(QStringLiteral("Выберите сначала населенный пункт"));
            return;
        }
        s = {QStringLiteral("DS_TERR_NADR"), QStringLiteral("Выбор улицы"), QStringLiteral("ADR_COD"),
             QStringLiteral("ADR_COD"), {{QStringLiteral("ADR_NAME"), QStringLiteral("Название"), 500}},
             Tsprav_Form::Streets};
        break;
    case Pick::Kind:
        s = {QStringLiteral("DS_VID"), QStringLiteral("Вид территории"), QStringLiteral("VID"), kUni,
             {{QStringLiteral("NAME"), QStringLiteral("Вид территории"), 500}}};
        break;
    case Pick::Category:
        s = {QStringLiteral("DS_KATEG"), QStringLiteral("Выбор территории"), QStringLiteral("KATEG"), kUni,
             {{QStringLiteral("CATEGORY"), QStringLiteral("Категории безопасности ОТИ"), 105},
              {QStringLiteral("DEATH"),
               QStringLiteral("Возможное количество погибших или получивших вред здоровью людей, чел."), 100},
              {QStringLiteral("DAMAGE"), QStringLiteral("Возможный материальный ущерб, руб."), 100},
              {QStringLiteral("TEXT"), QStringLiteral("Описание"), 400}}};
        break;
    case Pick::Ownership:
        s = {QStringLiteral("DS_SOB"), QStringLiteral("Выбор формы собственности"), QStringLiteral("SOBSTV"),
             QStringLiteral("COD"), {{QStringLiteral("NAME"), QStringLiteral("Форма собственности"), 500}}};
        break;
    }
    db::DataSource& src = dm_.src(s.source);
    db::Dataset* list = src.dataset();
    if (!list)
        return;
    // Opened on first use only; a list that is already open is shown as it stands.
    if (!list->isOpen()) {
        list->open();
        list->fetchAll();
    }
    Tsprav_Form f;
    f.setWindowTitle(s.caption);
    f.setDataSource(&src);
    for (const auto& [field, title, width] : s.columns)
        f.addColumn(field, title, width);
    if (s.panel != Tsprav_Form::NoPanel)
        f.showPanel(s.panel);
    ui::messages().exec(&f);
    // The choice is the row on which the list stands after the dialog, so a list without a current
    // row changes nothing. For a settlement, its ID goes into NP_COD.
    if (f.takeChoice() && list->recNo() >= 0) {
        editIfBrowsing(t);
        t.field(s.field) = list->value(s.key);
        // The dependent data follows the new value: the street and its list after a settlement,
        // the categories after a kind.
        if (what == Pick::Settlement)
            settlementChosen();
        if (what == Pick::Kind)
            kindChosen();
    } else if (!t.field(s.field).isNull()) {
        // Nothing was chosen, but browsing in the dialog may have moved the shared list. It is put
        // back on the row that the territory refers to.
        list->locate({s.key}, {t.value(s.field)});
    }
}

// Kinds is positioned by the territory's VID first, because the value may come from the combo box
// as well as from pick, and the categories are read from the code on that row.
void TerritoryLogic::kindChosen()
{
    db::Dataset& k = kinds();
    db::Dataset& t = territories();
    if (t.isOpen() && t.recNo() >= 0)
        k.locate({kUni}, {t.value(QStringLiteral("VID"))});
    if (k.isOpen() && k.recNo() >= 0 && !zero(k.value(QStringLiteral("AGS_OB_COD"))))
        reopenWith(categories(), QStringLiteral("select * from AGS_TERRITORY_CATEGORY where AGS_OB_COD=:C order by UNI"),
                   {{QStringLiteral("C"), k.value(QStringLiteral("AGS_OB_COD"))}});
}

void TerritoryLogic::clearStreet()
{
    db::Dataset& t = territories();
    // Without a street there is nothing to clear, and the test keeps the row from going into edit
    // for no change.
    if (t.isOpen() && t.recNo() >= 0 && !zero(t.value(QStringLiteral("ADR_COD")))) {
        editIfBrowsing(t);
        t.field(QStringLiteral("ADR_COD")) = 0;
    }
}

void TerritoryLogic::chooseOrganisation()
{
    db::Dataset& t = territories();
    // The dataset itself is passed along with the trimmed INN of the current row, so there must be
    // a current row.
    if (t.isOpen() && t.recNo() >= 0)
        pickers::pickOrganisation({14, t.field(QStringLiteral("INN")).asString().trimmed(), &t});
}

// Finds the first territory whose name or INN contains the text and moves the list to it. The
// result is false when nothing matches or the row found is not in the open list.
bool TerritoryLogic::search(const QString& text, bool byInn)
{
    const QString s = text.trimmed();
    // Measured after trimming: two characters search nothing, three do. This keeps the first
    // keystrokes from running a query that matches nearly everything.
    if (s.size() <= 2)
        return false;
    db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                    QStringLiteral("select first 1 UNI from OB_TERRITORY where UPPER(") +
                        (byInn ? QStringLiteral("INN") : QStringLiteral("NAME")) + QStringLiteral(") like ") +
                        db::searchParam(QStringLiteral("S")) + db::kLikeEscape);
    // The text is put in capitals here and the column in the SQL, so case does not matter. Only
    // the column name, one of two fixed words, is joined into the statement; the text goes in as a
    // parameter.
    q.setParam(QStringLiteral("S"), db::likeContaining(s.toUpper()));
    q.execute();
    // An invalid QVariant stands for no match, which the return below tells apart from a value
    // that was read.
    const QVariant uni = q.eof() ? QVariant() : q.value(0);
    q.close();
    return uni.isValid() && territories().locate({kUni}, {uni});
}

// Deletes the current territory unless objects still refer to it. The references are counted
// twice, before the question and again during the deletion, since another user may add one in
// between. True means that the list is now empty.
bool TerritoryLogic::deleteClicked()
{
    db::Dataset& t = territories();
    if (!t.isOpen() || t.recNo() < 0 || t.state() == db::DataSetState::Insert)
        return DeleteCurrentRecord(&t); // nothing stored to keep
    const QStringList keyColumns{QStringLiteral("ID_RAION"), kUni};
    // Region and number together identify the territory; they are read while the row is still the
    // current one.
    const QVariantList key{t.value(QStringLiteral("ID_RAION")), t.value(kUni)};
    db::Database& db = dm_.IBDatabase_main;
    // Adds up the counts and reports a refusal only when the sum is above 0. Counts of 2 and 3,
    // for example, give one message with 5.
    const auto refused = [](const std::vector<db::Database::OwnedCount>& counts) {
        qint64 used = 0;
        for (const db::Database::OwnedCount& c : counts)
            used += c.count;
        if (used > 0)
            ui::messages().spravka(
                QStringLiteral("Территория указана у объектов (%1), удаление невозможно!").arg(used));
        return used > 0;
    };
    // Asked before the confirmation, so the user is not made to confirm a deletion that is going
    // to be refused.
    if (refused(db.countOwnedRows(dm_.IBTransaction1, schema::kTerritoryTable,
                                  {{keyColumns[0], key[0]}, {keyColumns[1], key[1]}})))
        return false;
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    // The territory is locked first in its own write: an object placed on it
    // before the lock is counted again here and keeps it.
    const schema::OwnerDeletion d = deleteOwnerRow(dm_, t, schema::kTerritoryTable, keyColumns);
    const std::vector<db::Database::OwnedCount>& late = d.refusing;
    if (refused(late))
        return false;
    return t.isEmpty();
}

// Posts the row, checks it, and posts again in case the check has left it in edit. CheckRecord can
// raise, and then the tag is not handed over and the caller must keep the window open.
void TerritoryLogic::closing()
{
    db::Dataset& t = territories();
    if (t.editing())
        t.post();
    if (t.isOpen() && t.recNo() >= 0)
        dm_.CheckRecord(t);
    if (t.editing())
        t.post();
    // Leaves the tag on the shared dataset, where it can still be read after the window is gone.
    t.tag = tag_;
}

// ---------------------------------------------------------------- window

TForm_territory::TForm_territory(int tag, QWidget* parent) : RecordDialog(parent), logic_(*DataModule1, tag)
{
    setObjectName(QStringLiteral("Form_territory"));
    setWindowTitle(QStringLiteral("Выбор территории"));
    TDataModule1& dm = *DataModule1;
    // Opens the datasets before the model and the lookups below are attached to them.
    logic_.show();
    db::DataSource* src = &dm.src(QStringLiteral("DS_OB_TERRITORY"));

    auto* top = new QVBoxLayout(this);
    auto* searchBox = new QGroupBox(QStringLiteral("Система поиска"), this);
    searchBox->setObjectName(QStringLiteral("GroupSearch"));
    auto* sl = new QGridLayout(searchBox);
    EditSearchName = ui::edit(QStringLiteral("EditSearchName"), searchBox);
    EditSearchInn = ui::edit(QStringLiteral("EditSearchInn"), searchBox, 12);
    sl->addWidget(ui::caption(QStringLiteral("Поиск по наименованию территории"), searchBox), 0, 0);
    sl->addWidget(EditSearchName, 0, 1);
    sl->addWidget(ui::caption(QStringLiteral("Поиск по ИНН"), searchBox), 1, 0);
    sl->addWidget(EditSearchInn, 1, 1);
    top->addWidget(searchBox);

    auto* body = new QHBoxLayout;
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_.territories(), DBGrid1);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование территории"), 360);
    ui::bindTableView(DBGrid1, model);
    body->addWidget(DBGrid1, 1);

    PanelEdit = new QWidget(this);
    PanelEdit->setObjectName(QStringLiteral("PanelEdit"));
    auto* g = new QGridLayout(PanelEdit);
    DBEditNAME = ui::edit(QStringLiteral("DBEditNAME"), PanelEdit, 1000);
    g->addWidget(ui::caption(QStringLiteral("Наименование территории"), PanelEdit), 0, 0);
    g->addWidget(DBEditNAME, 0, 1, 1, 3);
    auto* address = new QGroupBox(QStringLiteral("Адрес"), PanelEdit);
    address->setObjectName(QStringLiteral("GroupAddress"));
    auto* al = new QGridLayout(address);
    BtnNP = actionButton(QStringLiteral("BtnNP"), QStringLiteral("Нас. пункт"), address,
                         [this] { logic_.pick(TerritoryLogic::Pick::Settlement); });
    ComboNP = ui::combo(QStringLiteral("ComboNP"), address);
    BtnStreet = actionButton(QStringLiteral("BtnStreet"), QStringLiteral("Улица"), address,
                             [this] { logic_.pick(TerritoryLogic::Pick::Street); });
    ComboStreet = ui::combo(QStringLiteral("ComboStreet"), address);
    BtnClearStreet = ui::navButton(QStringLiteral("BtnClearStreet"), QStyle::SP_DialogDiscardButton,
                                   QStringLiteral("Удалить улицу"), address);
    // This button does not come from actionButton, so the guard is written out here.
    connect(BtnClearStreet, &QToolButton::clicked, this, [this] { ui::runGuarded([this] { logic_.clearStreet(); }); });
    DBEditDOM = ui::edit(QStringLiteral("DBEditDOM"), address, 9);
    DBEditKORP = ui::edit(QStringLiteral("DBEditKORP"), address, 10);
    DBEditLITER = ui::edit(QStringLiteral("DBEditLITER"), address, 10);
    al->addWidget(BtnNP, 0, 0);
    al->addWidget(ComboNP, 0, 1, 1, 5);
    al->addWidget(BtnStreet, 1, 0);
    al->addWidget(ComboStreet, 1, 1, 1, 4);
    al->addWidget(BtnClearStreet, 1, 5);
    al->addWidget(ui::caption(QStringLiteral("дом"), address), 2, 0);
    al->addWidget(DBEditDOM, 2, 1);
    al->addWidget(ui::caption(QStringLiteral("Корпус (строение)"), address), 2, 2);
    al->addWidget(DBEditKORP, 2, 3);
    al->addWidget(ui::caption(QStringLiteral("Литера"), address), 2, 4);
    al->addWidget(DBEditLITER, 2, 5);
    g->addWidget(address, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Организация которой принадлежит территория"), PanelEdit), 2, 0, 1, 4);
    BtnOrg = actionButton(QStringLiteral("BtnOrg"), QStringLiteral("Организация"), PanelEdit,
                          [this] { logic_.chooseOrganisation(); });
    EditOrg = ui::edit(QStringLiteral("EditOrg"), PanelEdit);
    // Shows INN_ORG for reading only; the organisation is changed through the button, which works
    // with the INN field.
    EditOrg->setReadOnly(true);
    g->addWidget(BtnOrg, 3, 0);
    g->addWidget(EditOrg, 3, 1, 1, 3);
    BtnKind = actionButton(QStringLiteral("BtnKind"), QStringLiteral("Вид территории"), PanelEdit,
                           [this] { logic_.pick(TerritoryLogic::Pick::Kind); });
    ComboKind = ui::combo(QStringLiteral("ComboKind"), PanelEdit);
    BtnCategory = actionButton(QStringLiteral("BtnCategory"), QStringLiteral("Категория"), PanelEdit,
                               [this] { logic_.pick(TerritoryLogic::Pick::Category); });
    ComboCategory = ui::combo(QStringLiteral("ComboCategory"), PanelEdit);
    BtnOwnership = actionButton(QStringLiteral("BtnOwnership"), QStringLiteral("Форма собственности"), PanelEdit,
                                [this] { logic_.pick(TerritoryLogic::Pick::Ownership); });
    ComboOwnership = ui::combo(QStringLiteral("ComboOwnership"), PanelEdit);
    g->addWidget(BtnKind, 4, 0);
    g->addWidget(ComboKind, 4, 1, 1, 3);
    g->addWidget(BtnCategory, 5, 0);
    g->addWidget(ComboCategory, 5, 1, 1, 3);
    g->addWidget(BtnOwnership, 6, 0);
    g->addWidget(ComboOwnership, 6, 1, 1, 3);
    g->setRowStretch(7, 1);
    body->addWidget(PanelEdit, 2);
    top->addLayout(body, 1);

    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));
    // The combo shows NAME and stores ID in NP_COD. Its list is replaced whenever the settlements
    // are reopened, and the same holds for the streets and categories below.
    ui::Binder::bindLookup(ComboNP, src, QStringLiteral("NP_COD"), &logic_.settlements(), QStringLiteral("ID"),
                           QStringLiteral("NAME"));
    ui::Binder::bindLookup(ComboStreet, src, QStringLiteral("ADR_COD"), &logic_.streets(), QStringLiteral("ADR_COD"),
                           QStringLiteral("ADR_NAME"));
    ui::Binder::bind(DBEditDOM, src, QStringLiteral("DOM"));
    ui::Binder::bind(DBEditKORP, src, QStringLiteral("KORP"));
    ui::Binder::bind(DBEditLITER, src, QStringLiteral("LITER"));
    ui::Binder::bind(EditOrg, src, QStringLiteral("INN_ORG"));
    ui::Binder::bindLookup(ComboKind, src, QStringLiteral("VID"), &logic_.kinds(), QStringLiteral("UNI"),
                           QStringLiteral("NAME"));
    ui::Binder::bindLookup(ComboCategory, src, QStringLiteral("KATEG"), &logic_.categories(), QStringLiteral("UNI"),
                           QStringLiteral("CATEGORY"));
    ui::Binder::bindLookup(ComboOwnership, src, QStringLiteral("SOBSTV"), &dm.ds(QStringLiteral("AGS_SOB")),
                           QStringLiteral("COD"), QStringLiteral("NAME"));
    // activated comes only from a choice by the user, not from changes made in code, so refreshing
    // the combo does not start these steps again.
    connect(ComboNP, &QComboBox::activated, this, [this] { ui::runGuarded([this] { logic_.settlementChosen(); }); });
    connect(ComboKind, &QComboBox::activated, this, [this] { ui::runGuarded([this] { logic_.kindChosen(); }); });
    // Runs on every change of the text. The result is ignored: when nothing is found, the list
    // stays where it was.
    connect(EditSearchName, &QLineEdit::textChanged, this,
            [this](const QString& t) { ui::runGuarded([&] { logic_.search(t, false); }); });
    connect(EditSearchInn, &QLineEdit::textChanged, this,
            [this](const QString& t) { ui::runGuarded([&] { logic_.search(t, true); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { chooseClicked(); });

    auto* buttons = new QHBoxLayout;
    BtnNew = actionButton(QStringLiteral("BtnNew"), QStringLiteral("Новая"), this, [this] { newClicked(); });
    BtnChoose = actionButton(QStringLiteral("BtnChoose"), QStringLiteral("Выбрать"), this, [this] { chooseClicked(); });
    BtnDelete = actionButton(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this, [this] { deleteClicked(); });
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    buttons->addWidget(BtnNew);
    buttons->addWidget(BtnChoose);
    buttons->addWidget(BtnDelete);
    buttons->addStretch(1);
    buttons->addWidget(BtnExit);
    top->addLayout(buttons);

    // What each context shows.
    BtnChoose->setVisible(tag != 10);
    BtnNew->setVisible(tag != 3);
    BtnDelete->setVisible(tag != 3);
    PanelEdit->setVisible(tag != 3);
    EnableControls(logic_.hasRows());
    resize(tag == 3 ? 520 : 1000, 620);
}

TForm_territory::~TForm_territory() = default;

// Switches everything that needs a territory to work on. BtnNew and BtnExit are left out, so an
// empty list still allows a first row to be made or the window to be left. Disabling PanelEdit
// also disables the fields inside it.
void TForm_territory::EnableControls(bool on)
{
    // Taken from the form's own palette, so the switched-off colour can be undone by a later call
    // with true.
    const QColor colour = on ? palette().color(QPalette::Base) : palette().color(QPalette::Midlight);
    for (QWidget* w : QList<QWidget*>{BtnChoose, BtnDelete, PanelEdit, DBGrid1, EditSearchName, EditSearchInn}) {
        w->setEnabled(on);
        QPalette p = w->palette();
        p.setColor(QPalette::Base, colour);
        w->setPalette(p);
    }
}

void TForm_territory::newClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    logic_.newTerritory();
    // Needed before setFocus: after an empty list the edit panel is still disabled, and a disabled
    // field does not take the focus.
    EnableControls(logic_.hasRows());
    DBEditNAME->setFocus();
}

void TForm_territory::chooseClicked()
{
    if (!logic_.hasRows() || !ui::Binder::storeFocused())
        return;
    // The double click in the grid calls this method without a guard around it, so a failed check
    // is caught here. It also stops the choice and leaves the window open.
    if (!ui::runGuarded([this] { logic_.closing(); }))
        return;
    logic_.choose();
    // closing() has already written the tag, but from before choose(); it is written again to
    // carry the value after the choice.
    logic_.territories().tag = logic_.tag();
    closeNow();
}

void TForm_territory::deleteClicked()
{
    // True means that the list is empty, so there is no row for closing() to check.
    if (logic_.deleteClicked())
        closeNow();
}

bool TForm_territory::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    // An exception from here is caught in RecordDialog::reject and counts as a refusal to close.
    logic_.closing();
    return true;
}

void registerTerritoryWindow()
{
    setTerritoryPicker([](int tag) {
        // Starts as the tag passed in, so a failure while the window is built or shown returns it
        // unchanged, which does not read as a choice.
        int result = tag;
        ui::runGuarded([&] {
            TForm_territory f(tag, QApplication::activeWindow());
            ui::messages().exec(&f);
            // Read while the form still exists; it is destroyed at the end of this lambda.
            result = f.logic().tag();
        });
        return result;
    });
    registerWindowOpener(QStringLiteral("TForm_territory"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // Opened by name without a tag, the window works in mode 10: formTag 0 becomes 10,
            // while 3 stays 3.
            TForm_territory f(ctx.formTag == 0 ? 10 : ctx.formTag, QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}

} // namespace objects
