#pragma once
// Group operations of the object register: the popup menu of the grid
// ("Групповые операции") and the update of one column on the selected
// objects.
//
// Every item is named by a two-letter prefix that chooses the column and,
// for the items taken from a reference, an underscore and the reference
// code, which is the value ("TN_1", "VO_8", "OW_3"); "N3" (another
// inspector) and "N9" (a legal entity) take their value from a picker.
//
// Each eligible row gets only the chosen column, written by its key
// (ID_RAION, OBJCT_COD) and committed at once, so that another user's change
// to any other column of the object stays.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QMenu;
class TFObiectInspektor;

namespace db {
class Database;
class Transaction;
} // namespace db

namespace objreg {

class ObjectRegister;

inline const QString kGroupNoRows = QStringLiteral("Объектов не выбрано");
inline const QString kGroupDone = QStringLiteral("Операция успешно выполнена. Обработано записей - ");
inline const QString kGroupRestart =
    QStringLiteral("После завершения работы с групповыми операциями перезапустите программу.");
inline const QString kGroupRefused = QStringLiteral(
    "Выбранные объекты не принадлежат вашему району или не закрепленны за вами. Операция отклонена!");
// Said after the failure of an object's write, when the objects before it
// were changed: how many.
inline const QString kGroupStopped =
    QStringLiteral("Операция прервана, остальные объекты не изменены. Обработано записей - ");
inline const QString kGroupOrganisationGone = QStringLiteral(
    "Выбранную организацию удалил из реестра ЮЛ/ИП другой пользователь. Операция отклонена, объекты не изменены!");

// One item of the group menu: a fixed item with its sub-items, or a leaf.
struct GroupMenuItem {
    QString name;    // objectName of the action ("N1", "TN_1", "GA")
    QString caption;
    QList<GroupMenuItem> children;
};

// The menu as it stands for the references of the database: "N9", a
// separator (an item with an empty name), "N1", "N3", "N2", "N4", "N5", "N6".
QList<GroupMenuItem> groupMenuItems(db::Database& db, db::Transaction& read);

// The column an item writes and, for reference and fixed items, the value;
// nothing for a name of no item or a supervision code other than 1 to 3.
struct GroupChange {
    QString column;
    QVariant value; // invalid for "N3" and "N9": the picker gives it
};
std::optional<GroupChange> groupChangeOf(const QString& itemName);

// The group update over the register's list.
class GroupUpdate {
public:
    explicit GroupUpdate(ObjectRegister& reg);

    // The pickers; by default the inspector picker of the own department
    // (FAM + " " + initials) and the organisation picker in context 2
    // (PickedOrganizationInn). Nothing returned: left without a choice.
    std::function<std::optional<QString>()> pickInspector;
    std::function<std::optional<QString>()> pickOrganisation;

    // Runs an item over the list's rows `rows` (in the order of selection)
    // with the cursor on row `current`. Returns how many objects were
    // changed; the messages are said here. The list is rebuilt after a
    // change and left on row `current` whatever happened, also when an
    // object's write fails after others were changed (the failure is told,
    // with their number).
    int run(const QString& itemName, const QList<int>& rows, int current);

private:
    ObjectRegister& reg_;
};

// Installs the group menu into every register window made afterwards
// (TFObiectInspektor::groupMenuBuilder).
void installGroupOperations();

} // namespace objreg
