/*
 * Offers a menu of changes for a selection of objects and writes the chosen one to the OBJCT
 * table, one column and one value at a time. The item name ties the steps together: groupMenuItems
 * composes it, addItems attaches it to the menu action, and groupChangeOf decodes it after the
 * click. From there runFromWindow gathers the selected rows and GroupUpdate::run checks rights,
 * asks for a value the name doesn't carry, and updates each object in its own transaction. The
 * list is reopened only after the last write, because the rows are positions in it.
 */
#include "objects/groupops.h"

#include "objects/objectregister.h"
#include "objects/objectregisterform.h"
#include "organisations/orgregister.h"
#include "platform/db/statement.h"
#include "platform/ui/messages.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/pickers.h"
#include "shell/routines.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSet>
#include <QTableView>
#include <algorithm>

namespace objreg {

namespace {

// Sub-items "prefix + code" with NAME as caption, from a reference.
QList<GroupMenuItem> referenceItems(db::Database& db, db::Transaction& read, const QString& sql,
                                    const QString& codeColumn, const QString& prefix)
{
    // The prefix already ends in the underscore that groupChangeOf looks for at index 2, so prefix
    // VO_ and COD 17 give the name VO_17.
    QList<GroupMenuItem> out;
    db::Statement s(db, read, sql);
    for (s.execute(); !s.eof(); s.next())
        out.append({prefix + s.value(codeColumn).toString(), s.value(QStringLiteral("NAME")).toString(), {}});
    s.close();
    return out;
}

// The columns the items may write, by prefix, and whether they hold numbers.
struct PrefixColumn {
    const char* prefix;
    const char* column;
    bool number;
};
// TN is left out because its code selects the column instead of being the value; groupChangeOf
// deals with it before searching here.
constexpr PrefixColumn kPrefixes[] = {
    {"VO", "VID_ORGANIZ1", true}, {"IP", "VID_OB", true}, {"OW", "OWNER", true},
};

} // namespace

// The reference tables are queried on each call, so the items reflect their rows at that moment.
// An entry with an empty name stands for a separator.
QList<GroupMenuItem> groupMenuItems(db::Database& db, db::Transaction& read)
{
    QList<GroupMenuItem> menu;
    menu.append({QStringLiteral("N9"), QStringLiteral("Выбрать юридическое лицо"), {}});
    menu.append({QString(), QString(), {}});
    menu.append({QStringLiteral("N1"), QStringLiteral("Добавить к списку надзора"),
                 referenceItems(db, read, QStringLiteral("select * from AGS_TYP_NADZOR"), QStringLiteral("UNICOD"),
                                QStringLiteral("TN_"))});
    menu.append({QStringLiteral("N3"), QStringLiteral("Закрепить объекты за другим инспектором"), {}});
    menu.append({QStringLiteral("N2"), QStringLiteral("Выбрать тип организации"),
                 referenceItems(db, read,
                                QStringLiteral("select * from AGS_ORGANIZ where (cod in (17,34,35) or (cod between 7 "
                                               "and 9)) order by ID"),
                                QStringLiteral("COD"), QStringLiteral("VO_"))});
    menu.append({QStringLiteral("N4"), QStringLiteral("Установить характеристики ОЗ"),
                 {{QStringLiteral("GA"), QStringLiteral("Газифицирован"), {}},
                  {QStringLiteral("KV"), QStringLiteral("С круглосуточным пребыванием людей"), {}},
                  {QStringLiteral("TI"), QStringLiteral("Граничит с лесн. уч-ками"), {}}}});
    menu.append({QStringLiteral("N5"), QStringLiteral("Определить предпринимательство"),
                 referenceItems(db, read, QStringLiteral("select * from AGS_VID_OB where (id=3)or(id=4)"),
                                QStringLiteral("COD"), QStringLiteral("IP_"))});
    menu.append({QStringLiteral("N6"), QStringLiteral("Установить собственность ОЗ"),
                 referenceItems(db, read, QStringLiteral("select * from AGS_OWNER"), QStringLiteral("COD"),
                                QStringLiteral("OW_"))});
    return menu;
}

// Three outcomes are possible: a column with its value, a column whose value is still to be asked
// for, or nullopt for a name that stands for no change. VO_17 splits into VO and 17 and gives
// VID_ORGANIZ1 = 17. Submenu names such as N1 are too short for a code and give nullopt, as does a
// bare VO_ from a reference row with an empty code.
std::optional<GroupChange> groupChangeOf(const QString& name)
{
    // N3 and N9 leave the value invalid, which is the sign for run to open a picker.
    if (name == QLatin1String("N3"))
        return GroupChange{QStringLiteral("INSPEK"), {}};
    if (name == QLatin1String("N9"))
        return GroupChange{QStringLiteral("INN"), {}};
    if (name == QLatin1String("GA"))
        return GroupChange{QStringLiteral("GAZ"), 1};
    if (name == QLatin1String("KV"))
        return GroupChange{QStringLiteral("KVO"), 1};
    if (name == QLatin1String("TI"))
        return GroupChange{QStringLiteral("TIMBERLINE"), QStringLiteral("Y")};
    // The code is the name from its fourth character on.
    if (name.size() < 4 || name.at(2) != QLatin1Char('_'))
        return std::nullopt;
    const QString prefix = name.left(2);
    bool ok = false;
    const int code = name.mid(3).toInt(&ok);
    // Without this test a code that isn't a number would be written as 0, since toInt returns 0 on
    // failure.
    if (!ok)
        return std::nullopt;
    if (prefix == QLatin1String("TN")) {
        switch (code) {
        case 1:
            return GroupChange{QStringLiteral("NADZOR_GPN"), QStringLiteral("Y")};
        case 2:
            return GroupChange{QStringLiteral("NADZOR_GO"), QStringLiteral("Y")};
        case 3:
            return GroupChange{QStringLiteral("NADZOR_CHS"), QStringLiteral("Y")};
        // The menu lists AGS_TYP_NADZOR unfiltered, so a code other than 1 to 3 can reach this
        // point; choosing it changes nothing.
        default:
            return std::nullopt;
        }
    }
    for (const PrefixColumn& p : kPrefixes)
        if (prefix == QLatin1String(p.prefix))
            return GroupChange{QString::fromLatin1(p.column), code};
    return std::nullopt;
}

// ---------------------------------------------------------------- the update

GroupUpdate::GroupUpdate(ObjectRegister& reg) : reg_(reg)
{
    // The result is the short name built from the current FIO row, not a key. It goes into INSPEK,
    // the column run compares with Global.who_rab.
    pickInspector = []() -> std::optional<QString> {
        if (!PickInspector(Global.id_raion))
            return std::nullopt;
        db::Dataset& fio = DataModule1->FIO();
        return TDataModule1::shortName(fio.field(QStringLiteral("FAM")).asString(),
                                       fio.field(QStringLiteral("NAME")).asString(),
                                       fio.field(QStringLiteral("OTCH")).asString());
    };
    pickOrganisation = []() -> std::optional<QString> {
        // Cleared first so that a choice left from an earlier call can't be returned as this one.
        orgs::PickedOrganizationInn.clear();
        orgs::PickedOrganizationName.clear();
        const int ctx = orgs::kGroupInn;
        if (pickers::pickOrganisation({.context = ctx}) != ctx + orgs::kPickedRaise)
            return std::nullopt;
        // An empty INN is still a choice and differs from nullopt, which makes run stop without
        // writing.
        return orgs::PickedOrganizationInn;
    };
}

// Returns the number of objects changed, 0 when refused or abandoned. Rights, list and selection
// are checked before any picker opens, so nobody is asked for a value that couldn't be used. A
// database error on the first write is passed on to the caller.
int GroupUpdate::run(const QString& itemName, const QList<int>& rows, int current)
{
    db::Dataset& list = reg_.list();
    if (!CheckUserRights(false))
        return 0;
    if (!list.isOpen() || list.isEmpty())
        return 0;
    // std::clamp needs a lower bound no greater than the upper one, so an empty list has to be
    // turned away before this. A current row of -1 becomes 0.
    const int at = std::clamp(current, 0, list.fetchedCount() - 1);
    list.moveTo(at);
    if (!reg_.mayChange(kNoRightsEdit))
        return 0;
    if (rows.isEmpty()) {
        ui::messages().spravka(kGroupNoRows);
        return 0;
    }
    std::optional<GroupChange> change = groupChangeOf(itemName);
    if (!change)
        return 0;
    if (!change->value.isValid()) {
        const std::optional<QString> picked =
            change->column == QLatin1String("INSPEK") ? pickInspector() : pickOrganisation();
        if (!picked)
            return 0; // left without a choice: nothing changes
        change->value = *picked;
    }

    // The column is one of the fixed names above; the value and the key travel as parameters.
    const QString sql = QStringLiteral("update OBJCT set ") + change->column +
                        QStringLiteral("=:V where ID_RAION=:R and OBJCT_COD=:C");
    const int fRaion = list.fieldIndex(QStringLiteral("ID_RAION"));
    const int fCode = list.fieldIndex(QStringLiteral("OBJCT_COD"));
    const int fInspek = list.fieldIndex(QStringLiteral("INSPEK"));
    // An organisation is written only while the register has it: each
    // object's write locks its entries first, so that none goes in between
    // (once an object names it, the register keeps it). No organisation
    // ("нет организации") needs none.
    const QString inn = change->column == QLatin1String("INN") ? change->value.toString().trimmed() : QString();
    db::Database& db = DataModule1->IBDatabase_main;
    int changed = 0;
    bool organisationGone = false;
    std::optional<QString> stopped; // why a write failed after others were stored
    for (int row : rows) {
        if (row < 0 || row >= list.fetchedCount())
            continue;
        // Rows that fail this test or the next are passed over without a message and aren't
        // counted. A user who isn't an administrator changes only objects whose INSPEK equals
        // Global.who_rab.
        if (list.valueAt(row, fRaion).toInt() != Global.id_raion)
            continue;
        if (!Global.current_fio_Admin && list.valueAt(row, fInspek).toString() != Global.who_rab)
            continue;
        try {
            // One transaction per object keeps the earlier objects stored when a later one fails.
            DataModule1->inWriteTransaction([&](db::Transaction& t) {
                if (!inn.isEmpty() &&
                    db.lockRow(t, schema::kOrganisationTable, {QStringLiteral("INN")}, {inn}).isEmpty()) {
                    organisationGone = true;
                    // This leaves only the lambda, so the flag has to be tested again after the
                    // transaction to end the loop.
                    return; // nothing written
                }
                db::Statement st(db, t, sql);
                st.setParam(QStringLiteral("V"), change->value);
                st.setParam(QStringLiteral("R"), list.valueAt(row, fRaion));
                st.setParam(QStringLiteral("C"), list.valueAt(row, fCode));
                st.execute();
            });
        } catch (const db::Error& e) {
            // Nothing stored yet: the failure is told as any other. Otherwise
            // the objects before stay changed, and the list shows them so.
            if (changed == 0)
                throw;
            // If the fourth of five writes fails, changed is 3 and the fifth isn't tried. The text
            // is kept so that it can be shown after the list has been reopened.
            stopped = ui::failureText(e);
            break;
        }
        if (organisationGone)
            break;
        ++changed;
    }
    if (organisationGone && changed == 0) {
        ui::messages().spravka(kGroupOrganisationGone);
        return 0;
    }
    if (changed > 0) {
        // The changed column may move objects in or out of the list: the
        // list and its counters are read anew.
        reg_.openList();
        reg_.recount();
        if (!list.isEmpty()) {
            // Row 40 can be reached only once 41 rows are fetched, hence at + 1 before the move.
            // If the list has shrunk to 30 rows, the minimum puts the cursor on row 29.
            list.fetchMore(at + 1);
            list.moveTo(std::min(at, list.fetchedCount() - 1));
        }
        if (stopped)
            ui::messages().error(*stopped + QLatin1Char('\r') + kGroupStopped + QString::number(changed) +
                                 QStringLiteral("."));
        else
            ui::messages().spravka(kGroupDone + QString::number(changed) + QStringLiteral(". ") + kGroupRestart);
    } else {
        // Reached when every selected row was passed over by the tests in the loop.
        ui::messages().spravka(kGroupRefused);
    }
    return changed;
}

// ---------------------------------------------------------------- the menu of the window

namespace {

// Collects the selection, runs the change with the grid frozen, and restores the grid whether run
// returns or throws.
void runFromWindow(TFObiectInspektor& w, const QString& item)
{
    QTableView* grid = w.JvDBGrid1;
    QList<int> rows;
    // Ranges 2 to 4 and 3 to 6 give 2, 3, 4, 5, 6, so no object is updated or counted twice.
    QSet<int> seen; // ranges may overlap
    // The order of selection: the selection model keeps the ranges as they were made.
    for (const QItemSelectionRange& r : grid->selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (!seen.contains(row)) {
                seen.insert(row);
                rows.append(row);
            }
    const int current = grid->currentIndex().isValid() ? grid->currentIndex().row() : w.logic().list().recNo();
    grid->setUpdatesEnabled(false);
    GroupUpdate update(w.logic());
    // The record number is read after run, so the grid follows the cursor to where the reopened
    // list left it. A negative number leaves the grid's current index alone.
    const auto resume = [&] {
        grid->setUpdatesEnabled(true);
        const int row = w.logic().list().recNo();
        if (row >= 0) {
            const QModelIndex index = grid->model()->index(row, std::max(0, grid->currentIndex().column()));
            // NoUpdate moves the current index without altering the selection.
            grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            grid->scrollTo(index);
        }
    };
    try {
        update.run(item, rows, current);
    } catch (...) {
        resume();
        throw;
    }
    resume();
}

void addItems(TFObiectInspektor& w, QMenu& menu, const QList<GroupMenuItem>& items)
{
    for (const GroupMenuItem& it : items) {
        if (it.name.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        // The named items stay submenus even when their reference returned no rows; testing the
        // children alone would turn them into clickable actions.
        if (!it.children.isEmpty() || it.name == QLatin1String("N1") || it.name == QLatin1String("N2") ||
            it.name == QLatin1String("N4") || it.name == QLatin1String("N5") || it.name == QLatin1String("N6")) {
            QMenu* sub = menu.addMenu(it.caption);
            sub->setObjectName(it.name + QStringLiteral("_menu"));
            sub->menuAction()->setObjectName(it.name);
            addItems(w, *sub, it.children);
            continue;
        }
        QAction* a = menu.addAction(it.caption);
        a->setObjectName(it.name);
        // The handler needs its own copy, because the item list is gone by the time the action is
        // triggered.
        const QString name = it.name;
        // With the window as context object, Qt drops the connection when the window is destroyed,
        // so the captured reference isn't used after that.
        QObject::connect(a, &QAction::triggered, &w,
                         [&w, name] { ui::runGuarded([&] { runFromWindow(w, name); }); });
    }
}

} // namespace

// Has to run before a window builds its menu. The builder captures nothing and looks up
// DataModule1 when called, so the data module must exist by then.
void installGroupOperations()
{
    TFObiectInspektor::groupMenuBuilder = [](TFObiectInspektor& w, QMenu& menu) {
        addItems(w, menu, groupMenuItems(DataModule1->IBDatabase_main, DataModule1->IBTransaction1));
    };
}

} // namespace objreg
