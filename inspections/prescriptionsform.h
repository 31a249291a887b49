#pragma once
// The prescriptions window "Предписания" (captioned by the supervision
// type): the prescriptions of the opening context in a read-only grid, the
// formatted name of the current object, the card of the current
// prescription with its control result, the grid of its measures with the
// pop-up menu that marks them carried out, and the command buttons. The
// logic lives in PrescriptionsLogic; the window binds and forwards.
#include "inspections/documentwindow.h"
#include "inspections/prescriptions.h"

#include <memory>

class QAction;

namespace inspections {

// The shared frame with the prescription's card rows: "На какой объект
// составлено предписание:", "№ предписания:", "№ п/п :", "Дата выдачи :"
// (DBDateDAT), "Срок выполнения предписания :", "Вид предписания", the count
// of items, the control result and " Предписание для исполнения получил: ";
// the print button "Предписание".
class TPREDP_form : public DocumentWindow {
    Q_OBJECT
public:
    // Selects the prescriptions of the opening context (Global.Tag) at once.
    explicit TPREDP_form(QWidget* parent = nullptr);
    ~TPREDP_form() override;
    PrescriptionsLogic& logic() { return *logic_; }

    QComboBox* DBLookupComboBox2 = nullptr;   // "На какой объект составлено предписание:" (COD_IDENT_OBJCT)
    QComboBox* DBLookupComboBox3 = nullptr;   // "Вид предписания" (VID)
    ui::DateEdit* DBDateDAT_VIEP = nullptr;   // "Срок выполнения предписания :"
    ui::DateEdit* DBDateDAT_K_P = nullptr;    // "Дата контрольной проверки:"
    QLineEdit* DBEditKOL_NV = nullptr;        // items not carried out
    QLineEdit* DBEditPROZ = nullptr;          // percentage carried out, read-only
    QMenu* PopupMenu2 = nullptr;              // the measures' pop-up menu
    QAction* N_MarkCurrent = nullptr;
    QAction* N_MarkAll = nullptr;

    // "Выход": the control checks and the offer of the control inspection, then closing.
    void exitClicked() override;

private:
    void build();
    void bindFields();

    std::unique_ptr<PrescriptionsLogic> logic_;
};

} // namespace inspections

using inspections::TPREDP_form;
