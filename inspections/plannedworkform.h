#pragma once
// The planned-work window TReal_plan_work_form over inspections::PlannedWorkLogic.
#include "inspections/plannedwork.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace ui {
class DateEdit;
}

namespace inspections {

class TReal_plan_work_form : public QDialog {
    Q_OBJECT
public:
    TReal_plan_work_form(const PlanningRow& row, QWidget* parent = nullptr);
    ~TReal_plan_work_form() override;

    PlannedWorkLogic& logic() { return *logic_; }
    // "Добавить", "Редактировать", "Удалить".
    void addRecord();
    void editRecord();
    void deleteRecord();
    // The edit fields enabled (and coloured) or not.
    void ThisEnableFormYes(bool on);

    QLabel* LabelObject;
    QLabel* LabelSubObject;
    QLabel* LabelCategory;
    QLabel* LabelPeriod;
    QTableView* DBGridConducted;
    QTableView* DBGridPlanned;
    QWidget* PanelEdit;
    ui::DateEdit* DBEditDAT_P;
    QLineEdit* DBEditNOM;
    QComboBox* ComboTIP_P;
    QComboBox* ComboTYP_NADZOR;
    QPushButton* BitBtnAdd;
    QPushButton* BitBtnEdit;
    QPushButton* BitBtnDelete;
    QPushButton* BitBtnExit;

protected:
    void done(int r) override;

private:
    void refreshHeader();

    std::unique_ptr<PlannedWorkLogic> logic_;
    bool closed_ = false;
};

// Registers "TReal_plan_work_form": the options ID_RAION, COD_IDENT,
// XAR_STREET and OBJCT_NAME name the planning row; an empty plan asks for a
// first record (No: the window does not show).
void registerPlannedWorkWindow();

} // namespace inspections
