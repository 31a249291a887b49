#pragma once
// The acts window "Акты" (captioned by the supervision type): the acts of
// the opening context in a read-only grid, the formatted name of the current
// object, the card of the current act, the grid of its violation items, and
// the command buttons. The logic lives in ActsLogic; the window binds and
// forwards.
#include "inspections/acts.h"
#include "inspections/documentwindow.h"

#include <memory>

namespace inspections {

// The shared frame with the act's card rows: "№ акта:", "№ п/п",
// "Дата регистрации:" (DBDateDAT), "Дата выдачи:" (DBDateDAT_VIP), the
// count of items and " Примечание"; the print button "Акт".
class TACT_FORM : public DocumentWindow {
    Q_OBJECT
public:
    // Selects the acts of the opening context (Global.Tag) at once.
    explicit TACT_FORM(QWidget* parent = nullptr);
    ~TACT_FORM() override;
    ActsLogic& logic() { return *logic_; }

    ui::DateEdit* DBDateDAT_VIP = nullptr; // "Дата выдачи:"

private:
    void build();
    void bindFields();

    std::unique_ptr<ActsLogic> logic_;
};

// Registers "TACT_FORM" and "TPREDP_form" with the main window's dispatch
// (openWindow). The opener creates the window for the opening context in
// Global and shows it by the context's options (finishWindowLaunch).
void registerActWindows();

} // namespace inspections

using inspections::TACT_FORM;
