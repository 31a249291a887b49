#pragma once
// The acts window "Акты" (captioned by the supervision type): the acts of
// the opening context in a read-only grid, the formatted name of the current
// object, the card of the current act, the grid of its violation items, and
// the command buttons. The logic lives in ActsLogic; the window binds and
// forwards.
#include "inspections/acts.h"

#include <QDialog>
#include <memory>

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

class TACT_FORM : public QDialog {
    Q_OBJECT
public:
    // Selects the acts of the opening context (Global.Tag) at once.
    explicit TACT_FORM(QWidget* parent = nullptr);
    ~TACT_FORM() override;
    ActsLogic& logic() { return *logic_; }

    // "NEW_ZAP" of the openers.
    void NEW_ZAP();

    QTableView* DBGrid1 = nullptr;        // the acts
    QLabel* DBText1 = nullptr;            // FORMAT_OBJCT_NAME of the current object
    QComboBox* DBLookupComboBox1 = nullptr; // "Проверка по распоряжению №:" (UNI_PROVERKA)
    QLineEdit* DBEditBLANC_NOM = nullptr; // "№ акта:"
    QLineEdit* DBEditNOM = nullptr;       // "№ п/п"
    ui::DateEdit* DBDateDAT = nullptr;    // "Дата регистрации:"
    ui::DateEdit* DBDateDAT_VIP = nullptr; // "Дата выдачи:"
    QLineEdit* DBEditKOL_M = nullptr;     // "Кол-во выписанных пунктов :"
    QLineEdit* DBEditFAM = nullptr;
    QLineEdit* DBEditPOD_OBJ = nullptr;
    QPlainTextEdit* DBMemoPRIM = nullptr; // " Примечание"
    QTableView* DBGrid2 = nullptr;        // the act's violation items
    QPushButton* BitBtnNew = nullptr;     // "      Новая"
    QPushButton* BitBtnDelete = nullptr;  // "  Удалить"
    QPushButton* BitBtnPrint = nullptr;   // "Акт"
    QPushButton* BitBtnItems = nullptr;   // "Сформировать"
    QPushButton* BitBtnInspector = nullptr; // "Другой инспектор :"
    QPushButton* BitBtnSubObject = nullptr; // "Подобъект :"
    QPushButton* BitBtnClearSubObject = nullptr;
    QPushButton* BitBtnExit = nullptr;    // "Выход"
    QProgressBar* Gauge1 = nullptr;       // the print progress
    QMenu* PopupMenu1 = nullptr;          // "Выбрать бланк для печати"

public slots:
    // Runs the closing rules; the window stays open when they refuse.
    void done(int r) override;

private:
    void build();
    void bindFields();
    void showObjectName();
    void deleteClicked();

    std::unique_ptr<ActsLogic> logic_;
    bool closing_ = false;
};

// Registers "TACT_FORM" and "TPREDP_form" with the main window's dispatch
// (openWindow). The opener creates the window for the opening context in
// Global and shows it by the context's options (finishWindowLaunch).
void registerActWindows();

} // namespace inspections

using inspections::TACT_FORM;
