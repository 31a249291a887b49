#pragma once
// Civil-defence structures ("Объекты(сооружения) ГО", TForm_objct_GO, table
// GO_OBJCT) and property ("Имущество ГО", TForm_go_veshi, table GO_VESHI)
// of the object of OBJ. Both windows share one design and one logic: a grid,
// a detail group and "Добавить", "Удалить", "Выход".
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace objects {

class CivilDefenceLogic {
public:
    enum class Kind { Structures, Property };
    CivilDefenceLogic(TDataModule1& dm, Kind kind);
    ~CivilDefenceLogic();

    Kind kind() const { return kind_; }
    db::Dataset& rows() const;                  // GO_OBJCT or GO_VESHI
    db::Dataset& kinds() const { return *kinds_; }   // AGS_GO list 3 or 4
    db::Dataset& states() const { return *states_; } // AGS_GO list 5 (property)

    // The object's rows and the reference lists.
    void RANGE_ZAP();
    // A new row: NOM = the rows listed + 1, VID = the first kind; stored at once.
    void NEW_ZAP();
    // "Удалить": true when no row is left (the window closes).
    bool deleteClicked();
    // Closing: pending changes posted, the lists closed.
    void closing();

private:
    TDataModule1& dm_;
    Kind kind_;
    std::unique_ptr<db::Dataset> kinds_, states_;
};

// The common part of both windows.
class CivilDefenceWindow : public RecordDialog {
    Q_OBJECT
public:
    CivilDefenceLogic& logic() { return logic_; }
    void addClicked();
    void deleteClicked();

    QTableView* DBGrid1;
    QGroupBox* GroupInfo;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BtnExit;

protected:
    CivilDefenceWindow(CivilDefenceLogic::Kind kind, QWidget* parent);
    bool mayClose() override;
    CivilDefenceLogic logic_;
};

class TForm_objct_GO : public CivilDefenceWindow {
    Q_OBJECT
public:
    explicit TForm_objct_GO(QWidget* parent = nullptr);
    QLineEdit* DBEditNOM;
    QLineEdit* DBEditNAME;
    QComboBox* ComboVID;
    QLineEdit* DBEditADRES;
    QLineEdit* DBEditTEL;
    QLineEdit* DBEditOTV_FAM;
    QLineEdit* DBEditOTV_NAME;
    QLineEdit* DBEditOTV_OTCH;
    QPlainTextEdit* DBMemoINFO;
};

class TForm_go_veshi : public CivilDefenceWindow {
    Q_OBJECT
public:
    explicit TForm_go_veshi(QWidget* parent = nullptr);
    QLineEdit* DBEditNOM;
    ui::DateEdit* DBEditDT;
    QComboBox* ComboVID;
    QLineEdit* DBEditNORMA_POLOG;
    QLineEdit* DBEditFACT_NALICH;
    QComboBox* ComboSOST;
    QPlainTextEdit* DBMemoINFO;
};

} // namespace objects
