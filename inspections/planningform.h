#pragma once
// The planning window TPlanirovanie_Form: binds the controls to
// planning::PlanningLogic and forwards to it.
#include "inspections/planning.h"

#include <QDialog>
#include <memory>

class CheckedComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace ui {
class DatasetModel;
class Debounce;
} // namespace ui

namespace inspections {

class TPlanirovanie_Form : public QDialog {
    Q_OBJECT
public:
    // mode: the form Tag (1 to 4); adminButtons: the inspector choice and
    // "Отразить все объекты района" are enabled (shown disabled otherwise).
    explicit TPlanirovanie_Form(int mode, bool adminButtons = true, QWidget* parent = nullptr);
    ~TPlanirovanie_Form() override;

    planning::PlanningLogic& logic() { return *logic_; }

    // "Применить" with the controls read.
    void apply();
    // "OK" of the start year.
    void startYearOk();
    // The month of "План-график" (0-11 this year, 12 January of the next); -1 none chosen.
    int planScheduleItem() const { return scheduleItem_; }
    void setPlanScheduleItem(int item) { scheduleItem_ = item; }
    // Whether the red drawing applies to a grid row.
    bool rowOverdue(int row) const;

    QLineEdit* EditYear;
    QPushButton* BitBtnYearOk;
    QPushButton* BitBtnApply;
    QComboBox* ComboBoxSort;
    QPushButton* BitBtnInspek;
    QLineEdit* EditInspek;
    QPushButton* BitBtnAllInspek;
    QCheckBox* CheckBoxKinds;
    QPushButton* BitBtnKind;
    QPushButton* BitBtnKindClear;
    QComboBox* ComboBoxOrgType;
    QPushButton* BitBtnOrgTypeClear;
    QRadioButton* RadioObjects[4];
    QRadioButton* RadioInspections[3];
    QCheckBox* CheckBoxMonth;
    QCheckBox* CheckBoxCompleted;
    QCheckBox* CheckBoxHideUnplanned;
    QCheckBox* CheckBoxExecution;
    QCheckBox* CheckBoxAllObjects;
    QLineEdit* EditObjectName;
    QLineEdit* EditStreet;
    QLineEdit* EditOrgName;
    QLineEdit* EditKnd;
    QWidget* PanelDistrict;
    QPushButton* BitBtnDistrict;
    CheckedComboBox* ComboDistrict;
    QGroupBox* PanelPeriod;
    QDateEdit* DateTimePicker1;
    QDateEdit* DateTimePicker2;
    QPushButton* BitBtnCarryOut;   // "Отработать проверку"
    QPushButton* BitBtnPlanWork;   // "Запланировать плановые проверки"
    QPushButton* BitBtnWeb;        // "ИС \"Планирование\""
    QPushButton* BitBtnExport;     // "Экспорт в Excel"
    QPushButton* BitBtnPlan5;      // "План(5 лет)"
    QPushButton* BitBtnPlan1;      // "План(1 год)"
    QPushButton* BitBtnSchedule;   // "План-график"
    QPushButton* BitBtnPlanFl;     // "План(на ФЛ)"
    QPushButton* BitBtn14;         // the plan by organisations (never shown)
    QPushButton* BitBtnExit;
    QTableView* DBGrid1;
    QLabel* StatusBar;
    QProgressBar* Gauge1;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void build(bool adminButtons);
    void bind();
    void readControls();
    void showSettings();
    void retitle();
    void columnVisibility();
    void setExecution(bool on);
    void chooseInspector();
    void chooseKinds();
    void planWork();
    void plan(int which);

    std::unique_ptr<planning::PlanningLogic> logic_;
    ui::DatasetModel* model_ = nullptr;
    QList<planning::PlanColumn> columns_;
    ui::Debounce* debounce_[4] = {};
    QMenu* monthMenu_ = nullptr;
    QMenu* scheduleMenu_ = nullptr;
    int scheduleItem_ = -1;
    int year_ = 0; // the calendar year of the field names
};

// Registers the opener of "TPlanirovanie_Form" with the main window.
void registerPlanningWindow();

} // namespace inspections
