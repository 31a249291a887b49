#pragma once
// Territories ("Выбор территории", TForm_territory): the register of the
// named sites objects are placed on (OB_TERRITORY) and their picker.
// Contexts (the window's Tag): 10 from the main menu (no picking), 2 from
// the object card (register and picking), 3 from the object register
// (picking only). "Выбрать" (a double click too) multiplies the Tag by 10;
// the chosen territory is the current row of OB_TERRITORY, whose tag
// carries the window's Tag afterwards.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"

#include <QString>

class QLineEdit;
class QComboBox;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;
class TDataModule1;

namespace objects {

class TerritoryLogic {
public:
    TerritoryLogic(TDataModule1& dm, int tag);
    int tag() const { return tag_; }
    db::Dataset& territories() const; // OB_TERRITORY
    db::Dataset& settlements() const; // PUNKT
    db::Dataset& streets() const;     // TERR_NADR
    db::Dataset& kinds() const;       // IBDS_TERR_VID
    db::Dataset& categories() const;  // IBDS_TERR_KATEG

    // Showing: the lists of the context.
    void show();
    bool hasRows() const;
    // The lists that follow the current territory (categories, settlements, streets).
    void followTerritory();
    // "Новая".
    void newTerritory();
    // The settlement check (after a settlement was chosen).
    void settlementChosen();
    // The five pick lists: "Нас. пункт", "Улица", "Вид территории", "Категория", "Форма собственности".
    enum class Pick { Settlement, Street, Kind, Category, Ownership };
    void pick(Pick what);
    // Closing the kind lookup: the categories of the chosen kind.
    void kindChosen();
    // "Удалить улицу".
    void clearStreet();
    // "Организация".
    void chooseOrganisation();
    // The search fields: from the third character the list moves to the
    // first territory (of any department) whose name / INN contains the text.
    bool search(const QString& text, bool byInn);
    // "Удалить": refused while objects refer to the territory; true when the
    // list is empty afterwards (the window closes).
    bool deleteClicked();
    // "Выбрать".
    void choose() { tag_ *= 10; }
    // Closing: pending changes, the required fields (raises).
    void closing();

private:
    void reopenStreets();
    TDataModule1& dm_;
    int tag_;
};

class TForm_territory : public RecordDialog {
    Q_OBJECT
public:
    explicit TForm_territory(int tag, QWidget* parent = nullptr);
    ~TForm_territory() override;
    TerritoryLogic& logic() { return logic_; }

    void newClicked();
    void chooseClicked();
    void deleteClicked();
    void EnableControls(bool on);

    QLineEdit* EditSearchName;
    QLineEdit* EditSearchInn;
    QTableView* DBGrid1;
    QWidget* PanelEdit;
    QLineEdit* DBEditNAME;
    QComboBox* ComboNP;
    QPushButton* BtnNP;
    QComboBox* ComboStreet;
    QPushButton* BtnStreet;
    QToolButton* BtnClearStreet;
    QLineEdit* DBEditDOM;
    QLineEdit* DBEditKORP;
    QLineEdit* DBEditLITER;
    QPushButton* BtnOrg;
    QLineEdit* EditOrg;
    QPushButton* BtnKind;
    QComboBox* ComboKind;
    QPushButton* BtnCategory;
    QComboBox* ComboCategory;
    QPushButton* BtnOwnership;
    QComboBox* ComboOwnership;
    QPushButton* BtnNew;
    QPushButton* BtnChoose;
    QPushButton* BtnDelete;
    QPushButton* BtnExit;

protected:
    bool mayClose() override;

private:
    TerritoryLogic logic_;
};

// The card's territory picker and the main window's and register's opener.
void registerTerritoryWindow();

} // namespace objects
