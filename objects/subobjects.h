#pragma once
// Sub-objects of the current object ("Подобъекты", TPOD_FORM): the parts of
// an object (buildings of a site, sections of a building) that documents
// name separately. Documents keep no key of a sub-object: the chooser copies
// its name XAR_STREET into the document's own POD_OBJ.
//
// The window is opened only through ChooseSubObject (shell/routines.h):
// without a target the list is only managed (Tag 0); with one the window
// gets Tag 1 (choice mode, "    Выбрать" shown) and answers Tag 10 when a
// sub-object was chosen.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TDataModule1;

namespace objects {

class SubObjectsLogic {
public:
    explicit SubObjectsLogic(TDataModule1& dm);
    db::Dataset& pod() const;

    // POD_OBJ reopened on the object of OBJ.
    void RANGE_ZAP();
    // A sub-object of the current object, stored at once (its name is typed afterwards).
    void NEW_ZAP();
    // "    Новая": pending changes posted, then NEW_ZAP.
    void newClicked();
    // "Удалить": true when no sub-object is left (the window closes).
    bool deleteClicked();
    // Closing: the current row's required fields (raises), pending changes posted.
    void closing();

    int tag = 0;
    bool choosing() const { return tag == 1; }
    // "    Выбрать" (and a double click in choice mode).
    void choose() { tag *= 10; }

private:
    TDataModule1& dm_;
};

class TPOD_FORM : public RecordDialog {
    Q_OBJECT
public:
    explicit TPOD_FORM(QWidget* parent = nullptr);
    ~TPOD_FORM() override;
    SubObjectsLogic& logic() { return logic_; }

    // The panel of "    Выбрать" follows the Tag.
    void setTag(int tag);
    void newClicked();
    void deleteClicked();
    void chooseClicked();
    void gridDoubleClicked();

    QTableView* DBGrid1;
    QLineEdit* DBEditXAR_STREET;
    QLineEdit* DBEditKOL_DOM;
    QLineEdit* DBEditNAME;
    QPushButton* BtnNew;
    QPushButton* BtnDelete;
    QPushButton* BtnExit;
    QWidget* PanelChoose;
    QPushButton* BtnChoose;

protected:
    bool mayClose() override;

private:
    SubObjectsLogic logic_;
};

// Makes the window the list behind ChooseSubObject.
void registerSubObjectPicker();

} // namespace objects
