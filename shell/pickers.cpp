/*
 * Holds one callback per picker, empty until an owner registers one; a later registration replaces
 * the earlier. Callers get an empty optional, after a message, while none is there.
 */
#include "shell/pickers.h"

#include "shell/mainlogic.h"

namespace pickers {

namespace {

OrganisationPicker& organisationPicker()
{
    // Built on first use, so even a registration during static initialisation finds it ready.
    static OrganisationPicker p;
    return p;
}

KindPicker& kindPicker()
{
    static KindPicker p;
    return p;
}

} // namespace

void setOrganisationPicker(OrganisationPicker picker) { organisationPicker() = std::move(picker); }

std::optional<int> pickOrganisation(const OrganisationRequest& request)
{
    if (!organisationPicker()) {
        notAvailable(kOrganisationPickerName);
        return std::nullopt;
    }
    return organisationPicker()(request);
}

void setKindPicker(KindPicker picker) { kindPicker() = std::move(picker); }

std::optional<bool> chooseObjectKinds(QWidget* parent)
{
    if (!kindPicker()) {
        notAvailable(kKindPickerName);
        return std::nullopt;
    }
    return kindPicker()(parent);
}

} // namespace pickers
