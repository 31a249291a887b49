#pragma once
// The journal of inspections window (Tresult_PPR): the filter panel of the
// department journal, the journal grid with its counts and column choice,
// the four document grids with their "Корректировка" buttons, and the
// printout buttons. Its logic is JournalLogic (journal.h).
#include "inspections/journal.h"

#include <QDialog>
#include <functional>
#include <memory>

class CheckedComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace ui {
class DatasetModel;
}

namespace inspections {

class Tresult_PPR : public QDialog {
    Q_OBJECT
public:
    explicit Tresult_PPR(QWidget* parent = nullptr);
    ~Tresult_PPR() override;
    JournalLogic& logic() { return *logic_; }

    // "Применить".
    void apply();
    // Which columns of the journal grid are shown (the column choice).
    void setColumnShown(const QString& field, bool shown);
    bool columnShown(const QString& field) const;

    QGroupBox* PanelFilter = nullptr;
    QDateEdit* DateTimePicker1 = nullptr; // "С"
    QDateEdit* DateTimePicker2 = nullptr; // "ПО"
    QRadioButton* RadioBegin = nullptr;   // "По дате начала"
    QRadioButton* RadioEnd = nullptr;     // "По дате оконч."
    QComboBox* ComboBoxSort = nullptr;
    QComboBox* ComboBoxType = nullptr;    // "Тип проверки:"
    QPushButton* BitBtnKind = nullptr;    // "Тип объекта :"
    QCheckBox* CheckBoxKind = nullptr;    // "Вид объекта"
    QPushButton* BitBtnKindClear = nullptr;
    QWidget* PanelDistrict = nullptr;     // "Фильтр по району"
    CheckedComboBox* ComboDistrict = nullptr;
    QPushButton* BitBtnDistrict = nullptr;
    QPushButton* BitBtnApply = nullptr;   // "Применить"
    QLabel* LabelJournal = nullptr;       // "Проведенные проверки(...)"
    QTableView* DBGridJournal = nullptr;
    QPushButton* BitBtnColumns = nullptr; // "Выбрать колонки"
    QCheckBox* CheckBoxAllDocs = nullptr; // "Все документы по объекту"
    QTableView* DBGridActs = nullptr;
    QTableView* DBGridPredp = nullptr;
    QTableView* DBGridPredst = nullptr;
    QTableView* DBGridAdm = nullptr;
    QPushButton* BitBtnCorrect[5] = {}; // "Корректировка": journal, acts, prescriptions, representations, cases
    QPushButton* BitBtnControlSheet = nullptr; // "Лист контроля НПР"
    QPushButton* BitBtnJournalNpr = nullptr;   // "Журнал НПР"
    QPushButton* BitBtnJournal = nullptr;      // "Журнал учета проверок"
    QPushButton* BitBtnResult = nullptr;       // "Результат НД"
    QProgressBar* Gauge1 = nullptr;
    QPushButton* BitBtnExit = nullptr;         // "Выход" of the department journal
    QPushButton* BitBtnExit2 = nullptr;        // "Выход" of the object journal

public slots:
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void bind();
    void readFilters();
    void chooseKinds();
    void refreshKindBox();
    void print(const QString& which);

    std::unique_ptr<JournalLogic> logic_;
    ui::DatasetModel* journalModel_ = nullptr;
    QList<JournalColumn> columns_;
};

void registerJournalWindow();

} // namespace inspections
