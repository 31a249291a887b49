#pragma once
// The prescriptions window "Предписания" (captioned by the supervision
// type): the prescriptions of the opening context in a read-only grid, the
// formatted name of the current object, the card of the current
// prescription with its control result, the grid of its measures with the
// pop-up menu that marks them carried out, and the command buttons. The
// logic lives in PrescriptionsLogic; the window binds and forwards.
#include "inspections/prescriptions.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace ui {
class DateEdit;
}

namespace inspections {

class TPREDP_form : public QDialog {
    Q_OBJECT
public:
    // Selects the prescriptions of the opening context (Global.Tag) at once.
    explicit TPREDP_form(QWidget* parent = nullptr);
    ~TPREDP_form() override;
    PrescriptionsLogic& logic() { return *logic_; }

    void NEW_ZAP();

    QTableView* DBGrid1 = nullptr;            // the prescriptions
    QLabel* DBText1 = nullptr;                // FORMAT_OBJCT_NAME of the current object
    QComboBox* DBLookupComboBox1 = nullptr;   // "Проверка по распоряжению №:" (UNI_PROVERKA)
    QComboBox* DBLookupComboBox2 = nullptr;   // "На какой объект составлено предписание:" (COD_IDENT_OBJCT)
    QComboBox* DBLookupComboBox3 = nullptr;   // "Вид предписания" (VID)
    QLineEdit* DBEditBLANC_NOM = nullptr;     // "№ предписания:"
    QLineEdit* DBEditNOM = nullptr;           // "№ п/п :"
    ui::DateEdit* DBDateDAT = nullptr;        // "Дата выдачи :"
    ui::DateEdit* DBDateDAT_VIEP = nullptr;   // "Срок выполнения предписания :"
    QLineEdit* DBEditKOL_M = nullptr;         // "Кол-во выписанных пунктов :"
    ui::DateEdit* DBDateDAT_K_P = nullptr;    // "Дата контрольной проверки:"
    QLineEdit* DBEditKOL_NV = nullptr;        // items not carried out
    QLineEdit* DBEditPROZ = nullptr;          // percentage carried out, read-only
    QLineEdit* DBEditFAM = nullptr;
    QLineEdit* DBEditPOD_OBJ = nullptr;
    QPlainTextEdit* DBMemoPRIM = nullptr;     // " Предписание для исполнения получил: "
    QTableView* DBGrid2 = nullptr;            // the measures
    QMenu* PopupMenu2 = nullptr;              // the measures' pop-up menu
    QAction* N_MarkCurrent = nullptr;
    QAction* N_MarkAll = nullptr;
    QPushButton* BitBtnNew = nullptr;         // "      Новая"
    QPushButton* BitBtnDelete = nullptr;      // "  Удалить"
    QPushButton* BitBtnPrint = nullptr;       // "Предписание"
    QPushButton* BitBtnItems = nullptr;       // "Сформировать"
    QPushButton* BitBtnInspector = nullptr;   // "Другой инспектор :"
    QPushButton* BitBtnSubObject = nullptr;   // "Подобъект :"
    QPushButton* BitBtnClearSubObject = nullptr;
    QPushButton* BitBtnExit = nullptr;        // "Выход"
    QProgressBar* Gauge1 = nullptr;
    QMenu* PopupMenu1 = nullptr;              // "Выбрать бланк для печати"

    // "Выход": the control checks and the offer of the control inspection, then closing.
    void exitClicked();

public slots:
    // Runs the closing rules; the window stays open when they refuse.
    void done(int r) override;

private:
    void build();
    void bindFields();
    void showObjectName();
    void deleteClicked();

    std::unique_ptr<PrescriptionsLogic> logic_;
    bool closing_ = false;
};

} // namespace inspections

using inspections::TPREDP_form;
