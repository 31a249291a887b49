#pragma once
// Pickers one subsystem offers the others. The owner of a picker window
// registers its picker at start; a caller asks through the functions here
// and never includes the owner's window. When nothing is registered (the
// owner is not installed yet), the call says "<name>: функция пока
// недоступна" and answers that nothing was chosen.
//
//   organisation picker   the register of legal entities in a picking
//                         context (organisations registers it);
//   object-kind picker    several object kinds into ObjectKindFilter
//                         (objects registers it).
// The sub-object list of the current object follows the same pattern
// through SubObjectPicker (shell/routines.h).
#include <QString>
#include <functional>
#include <optional>

class QWidget;
namespace db {
class Dataset;
}

namespace pickers {

// ---------------------------------------------------------------- organisations

// Which INNs already used for a role of the fire automatics restrict the list.
enum class UsedInn { None, Planner, Installer, Servicing };

struct OrganisationRequest {
    int context = 0;                  // the register's picking context (its Tag)
    QString callerInn;                // presets the search by this INN when not empty
    db::Dataset* target = nullptr;    // the row the choice goes into; none: the context's own dataset
    UsedInn usedInn = UsedInn::None;
};
// Shows the register in the request's context and returns its Tag after it
// closed (the context raised by 100 after a pick).
using OrganisationPicker = std::function<int(const OrganisationRequest&)>;
void setOrganisationPicker(OrganisationPicker picker);
inline const QString kOrganisationPickerName = QStringLiteral("Реестр ЮЛ/ИП");
// The register's Tag after it closed; nothing when no picker is registered.
std::optional<int> pickOrganisation(const OrganisationRequest& request);

// ---------------------------------------------------------------- object kinds

// Shows the object-kind picker for several kinds; "Применить" leaves the
// ticked kinds in ObjectKindFilter ("Отказ" leaves it as it was). Returns
// whether the kinds were applied.
using KindPicker = std::function<bool(QWidget* parent)>;
void setKindPicker(KindPicker picker);
inline const QString kKindPickerName = QStringLiteral("Виды объекта");
// Whether the kinds were applied; nothing when no picker is registered.
std::optional<bool> chooseObjectKinds(QWidget* parent = nullptr);

} // namespace pickers
