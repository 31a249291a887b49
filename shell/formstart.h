#pragma once
// The department choice on a machine where no department is configured yet:
// the user picks his department from DISP_RAION, and the choice is kept in
// the machine-wide local settings file for later runs.
#include "platform/db/dataset.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTableView;

namespace ui {
class DatasetModel;
}

// What the department choice does, without a screen.
class FormStartLogic {
public:
    // Opens the departments on the main connection and its reading transaction.
    FormStartLogic();
    db::Dataset& IBQuery1() { return *query_; }
    bool hasRows() const { return query_->isOpen() && !query_->isEmpty(); }

    // "Выбрать": Global.id_raion := COD of the current row, written as decimal
    // text to the local settings file (section Region, key Region; the file is
    // made when missing). False, with nothing changed, without a current row.
    bool choose();

private:
    std::unique_ptr<db::Dataset> query_;
};

// "Выберите свой район из предложенного списка".
class TForm_start : public QDialog {
    Q_OBJECT
public:
    explicit TForm_start(QWidget* parent = nullptr);
    ~TForm_start() override;
    FormStartLogic& logic() { return *logic_; }

    QTableView* DBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Выбрать"

private:
    void BitBtn1Click();

    std::unique_ptr<FormStartLogic> logic_;
    ui::DatasetModel* model_ = nullptr;
};

// Start-up's department choice: only when Global.id_raion is 0, and only when
// the department table has rows, the dialog is shown. Returns whether a
// department was chosen.
bool chooseDepartmentIfNeeded();
