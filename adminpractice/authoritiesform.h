#pragma once
// "Окно ввода организации" (TInput_organiz_form) and "Список должностных
// лиц" (Tvibor_fio_ved_form). The windows bind and forward; the work is in
// AuthoritiesLogic and OfficialsLogic.
#include "platform/ui/teardown.h"
#include "adminpractice/authorities.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class DataSource;
}

namespace adminpractice {

// What both windows share: the grid, the detail panel and the side buttons.
class ReferenceDialog : public QDialog {
    Q_OBJECT
public:
    void addClick();    // "Добавить": the focus goes to the first field
    void deleteClick(); // "Удалить"
    void chooseClick(); // "Выбрать": the result code raised, then closed
    virtual void applyVisibility() = 0;
    ~ReferenceDialog() override { ui::silenceChildren(this); }

    QTableView* DBGrid1 = nullptr;
    QGroupBox* PanelDetail = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnChoose = nullptr;

protected:
    using QDialog::QDialog;
    // The side column; the buttons wired to the commands above.
    QLayout* sideButtons();
    virtual bool addRow() = 0;
    virtual bool removeRow() = 0;
    virtual void chooseRow() = 0;
    virtual void closeTables() = 0;
    virtual QWidget* firstField() const = 0;
    void done(int result) override;
};

class TInput_organiz_form : public ReferenceDialog {
    Q_OBJECT
public:
    TInput_organiz_form(AuthorityTables& tables, int context, QWidget* parent = nullptr);
    AuthoritiesLogic& logic() { return logic_; }
    void applyVisibility() override;

    QLineEdit* DBEditNAME = nullptr;

protected:
    bool addRow() override
    {
        logic_.add();
        return true;
    }
    bool removeRow() override { return logic_.remove(); }
    void chooseRow() override { logic_.choose(); }
    void closeTables() override { logic_.close(); }
    QWidget* firstField() const override;

private:
    AuthoritiesLogic logic_;
    db::DataSource* src_ = nullptr;
};

class Tvibor_fio_ved_form : public ReferenceDialog {
    Q_OBJECT
public:
    Tvibor_fio_ved_form(AuthorityTables& tables, db::Dataset* companion, QWidget* parent = nullptr);
    OfficialsLogic& logic() { return logic_; }
    void applyVisibility() override;

    QLabel* LabelHeading = nullptr;
    QLineEdit* DBEditFAM = nullptr;

protected:
    bool addRow() override { return logic_.add(); }
    bool removeRow() override { return logic_.remove(); }
    void chooseRow() override { logic_.choose(); }
    void closeTables() override { logic_.close(); }
    QWidget* firstField() const override;

private:
    OfficialsLogic logic_;
    db::DataSource* src_ = nullptr;
};

// Registers "TInput_organiz_form" and "Tvibor_fio_ved_form": they work on the
// current card's tables, or (the menu's reference, option "hiddenCaseForm",
// or no card) on tables of the user's own department made for the window.
void registerAuthorityWindows();

} // namespace adminpractice
