#pragma once
// "Постановление" (Tpostan_form) and the joining dialog (TfrmDAP). The
// windows bind and forward; ResolutionLogic and JoinCasesLogic do the work.
#include "adminpractice/resolution.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace ui {
class DateEdit;
}

namespace adminpractice {

class IdentityGroup;

class Tpostan_form : public QDialog {
    Q_OBJECT
public:
    Tpostan_form(AdmCaseLogic& card, int tag, QWidget* parent = nullptr);
    ~Tpostan_form() override;
    ResolutionLogic& logic() { return *logic_; }

    void addClick(int tag); // "Добавить" (1) / "Удалить" (2) of the covered cases
    void deleteResolutionClick();
    // "Информация по другим ЮЛ" (12) / "Иформация из реестра ИП" (13): the
    // register's pick into the companion row, then the entity's data copied.
    void registerClick(int context);
    // "Информация из других ДАП": the copy window in mode 1 or 2.
    void copyFromOtherCases(int mode);

    QTabWidget* Tabs = nullptr;
    QLineEdit* EditNOM1 = nullptr;
    QComboBox* ComboDecision = nullptr;
    QComboBox* ComboTermination = nullptr;
    QLineEdit* EditSUMMA = nullptr;
    QGroupBox* PanelTermination = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnRemove = nullptr;
    QTableView* GridCovered = nullptr;
    IdentityGroup* Identity = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void build();
    void updateJoining();
    // The fine's sum box open for a fine only.
    void updateFine();

    AdmCaseLogic& card_;
    std::unique_ptr<ResolutionLogic> logic_;
    bool typed_ = false;
    bool shown_ = false;
};

class TfrmDAP : public QDialog {
    Q_OBJECT
public:
    TfrmDAP(TDataModule1& dm, db::Dataset& cases, int tag, QWidget* parent = nullptr);
    ~TfrmDAP() override;
    JoinCasesLogic& logic() { return logic_; }
    void refill();
    void acceptClick();

    QListWidget* CheckList = nullptr;
    QGroupBox* PanelFilter = nullptr;
    QSpinBox* EditYear = nullptr;
    QRadioButton* RadioObject = nullptr;
    QRadioButton* RadioOrganisation = nullptr;
    QRadioButton* RadioNotHeard = nullptr;

private:
    void showItems();
    JoinCasesLogic logic_;
};

} // namespace adminpractice
