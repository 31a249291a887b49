#pragma once
// The department's address reference: settlements ("Редактирование
// населенных пунктов", TForm_punkt), streets ("Ввод, корректировка улиц",
// TFStreet) over the shared datasets PUNKT and NADR, and the municipal
// formations that group settlements ("Муниципальные образования",
// TForm_mucip_office). Every change is committed at once.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataModule1;

namespace ui {
class Debounce;
}

namespace objects {

// ---------------------------------------------------------------- settlements

class SettlementsLogic {
public:
    explicit SettlementsLogic(TDataModule1& dm);
    db::Dataset& settlements() const; // PUNKT
    void open();
    // A click in the forest column: TIMBERLINE := 1 − its value (empty counts as 0).
    void toggleForest();
    // The search: the first settlement in name order whose name contains the
    // text (every settlement for an empty text). True when the list moved.
    bool search(const QString& text);
    void closing();

private:
    TDataModule1& dm_;
};

class TForm_punkt : public RecordDialog {
    Q_OBJECT
public:
    explicit TForm_punkt(QWidget* parent = nullptr);
    ~TForm_punkt() override;
    SettlementsLogic& logic() { return logic_; }
    // A click in a grid column (1 is the forest flag).
    void gridClicked(int column);

    QTableView* DBGrid1;
    QLineEdit* DBEditNAME;
    QLineEdit* DBEditKLADR_INDEX;
    QLineEdit* DBEditOCATD;
    QComboBox* ComboTimberline;
    QLineEdit* EditSearch;
    QPushButton* BtnExit;
    ui::Debounce* SearchTimer;

protected:
    bool mayClose() override;

private:
    SettlementsLogic logic_;
};

// ---------------------------------------------------------------- streets

inline const QString kStreetInUse = QStringLiteral("В базе есть объекты по данной улице, удаление невозможно!");

class StreetsLogic {
public:
    explicit StreetsLogic(TDataModule1& dm);
    ~StreetsLogic();
    db::Dataset& streets() const;     // NADR
    db::Dataset& settlements() const; // PUNKT
    // Each activation: the department's settlements and streets.
    void activate();
    bool hasRows() const;
    // "Добавить": a new street (the settlement filled when there is only one).
    void add();
    // Leaving the settlement choice: INFOM_UT follows NP_COD.
    void settlementLeft();
    // "Удалить улицу": true when the list is empty afterwards (the window closes).
    bool deleteStreet();
    // Closing: the required fields (raises), the pending row saved, NADR closed.
    void closing();

private:
    TDataModule1& dm_;
};

class TFStreet : public RecordDialog {
    Q_OBJECT
public:
    explicit TFStreet(QWidget* parent = nullptr);
    ~TFStreet() override;
    StreetsLogic& logic() { return logic_; }
    void addClicked();
    void deleteClicked();

    QTableView* DBGrid1;
    QWidget* PanelEdit;
    QComboBox* ComboNP;
    QLineEdit* DBEditADR_NAME;
    QComboBox* ComboABR;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BtnExit;

protected:
    bool mayClose() override;
    // Each activation reloads the settlements and streets.
    void changeEvent(QEvent* e) override;

private:
    StreetsLogic logic_;
};

// ---------------------------------------------------------------- formations

class FormationsLogic {
public:
    explicit FormationsLogic(TDataModule1& dm);
    ~FormationsLogic();
    db::Dataset& formations() const { return *formations_; } // OB_MUNIC_OFFICE of the department
    db::Dataset& members() const { return *members_; }       // settlements of the current formation
    // The department's settlements of no formation (ID, NAME), by name.
    QList<QPair<int, QString>> freeSettlements() const;

    void open();
    // The settlement list follows the current formation.
    void followFormation();
    // "Создать мун. образование": true when made.
    bool create(const QString& name);
    // "Удалить образование": true when deleted.
    bool remove();
    // "Добавить": settlement id (−1 none chosen).
    bool assign(int settlementId);
    // "Удалить": settlement id (−1 none chosen).
    bool release(int settlementId);
    void closing();

private:
    TDataModule1& dm_;
    std::unique_ptr<db::Dataset> formations_, members_;
};

class TForm_mucip_office : public QDialog {
    Q_OBJECT
public:
    explicit TForm_mucip_office(QWidget* parent = nullptr);
    ~TForm_mucip_office() override;
    FormationsLogic& logic() { return logic_; }
    void refillBoxes();

    QTableView* DBGridFormations;
    QTableView* DBGridMembers;
    QLineEdit* EditNewName;
    QPushButton* BtnCreate;
    QLineEdit* EditCurrent;
    QPushButton* BtnDeleteFormation;
    QComboBox* Combo_add;
    QPushButton* BtnAdd;
    QComboBox* Combo_del;
    QPushButton* BtnRelease;
    QPushButton* BtnExit;

protected:
    void done(int r) override;

private:
    FormationsLogic logic_;
};

void registerAddressWindows();

} // namespace objects
