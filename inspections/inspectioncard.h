#pragma once
// "Целевые проверки" (TPR_OB_FORM): the inspection card. The upper half is
// the list of the inspections of the opening context with the current
// object's name under it; the lower half is the card of the current
// inspection with its order, dates, head and commission, cancellation,
// controlled prescription and covered objects, a column of commands on the
// right and the bar of the inspection's documents at the bottom. The window
// binds and forwards; what it does lives in InspectionCardLogic.
//
// A caller sets the opening context in Global (see inspectioncardlogic.h),
// creates the card, calls FormCreate (which selects the rows and may refuse
// the context), replaces the caption when it wants and shows the card
// through ui::messages().exec. Closing runs the card's close check (a
// refused check keeps it open) and leaves Global.ID_PR_OB at 0.
#include "inspections/inspectioncardlogic.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace ui {
class DateEdit;
class DatasetModel;
} // namespace ui

namespace inspections {

class TPR_OB_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TPR_OB_FORM(QWidget* parent = nullptr);
    ~TPR_OB_FORM() override;

    InspectionCardLogic& logic() { return *logic_; }

    // Creation: the rows of the context, the card locked. Raises db::Error
    // for a context the card does not serve.
    void FormCreate();
    // NEW_ZAP with the card unlocked.
    void newRecord();
    // Locks or unlocks the card's editors.
    void EnableEditing(bool on);
    bool editingEnabled() const { return logic_->editingEnabled(); }
    // The panels of the shown kind, then FitFormHeight.
    void ShowDetailPanels();
    // The window height from the taller of the card and the button columns.
    void FitFormHeight();
    // The controlled prescription's figures.
    void ShowPointCount(bool on);
    // Whether a control is shown (its own flag; the window itself may be hidden).
    static bool shown(const QWidget* w);

    // ---- commands (public for the tests)
    void BitBtnNewClick();
    void BitBtnEditClick();
    void BitBtnDeleteClick();
    void BitBtnExitClick();
    void BitBtnPrintClick();
    void documentClick(Document d);
    void DatesExit();        // "Когда вынес" / "Дата начала проверки" left
    void NomExit();          // the number left
    void KolDExit();         // the working days left
    void DatOtkazExit();     // the cancellation date left
    void MotiveOtkazExit();  // the reason list left
    void UniPredpCloseUp();  // the controlled prescription chosen

    // ---- the list
    QTableView* DBGrid1 = nullptr;
    QLabel* LabelObject = nullptr; // FORMAT_OBJCT_NAME of OBJ

    // ---- the card
    QWidget* PanelCard = nullptr;
    QWidget* PanelKind = nullptr;
    QComboBox* DBLookupComboBoxTIP_P = nullptr;
    QPushButton* BitBtnKinds = nullptr; // "Справочник по видам проверок"
    QWidget* PanelNom = nullptr;
    QLineEdit* DBEditNOM = nullptr;
    QLineEdit* DBEditNOM_GOD = nullptr;
    QWidget* PanelSovm = nullptr;
    QLineEdit* DBEditSOVMESTNO = nullptr;
    QWidget* PanelVines = nullptr;
    QPushButton* BitBtnVines = nullptr; // "Распоряжение вынес :"
    QLineEdit* DBEditFAM_VINES = nullptr;
    ui::DateEdit* DBDateDAT_VINES = nullptr;
    QWidget* PanelPlan = nullptr;
    ui::DateEdit* DBDateDAT_P = nullptr;
    QWidget* PanelProc = nullptr;
    ui::DateEdit* DBDateDATE_PROCURAT = nullptr;
    QLineEdit* DBEditNOM_PROCURAT = nullptr;
    QWidget* PanelChecks = nullptr;
    QCheckBox* DBCheckBoxDOCUMENTAR = nullptr;
    QCheckBox* DBCheckBoxNTO = nullptr;
    QWidget* PanelDates = nullptr;
    ui::DateEdit* DBDateDAT_BEG = nullptr;
    ui::DateEdit* DBDateDAT_F = nullptr;
    QLineEdit* DBEditKOL_D = nullptr;
    QLineEdit* DBEditKOL_HOURS = nullptr;
    QWidget* PanelHead = nullptr;
    QLineEdit* DBEditFAM = nullptr;
    QPushButton* BitBtnCommission = nullptr; // "Состав комиссии :"
    QPushButton* BitBtnExperts = nullptr;    // "Привлеченные эксперты"
    QWidget* PanelPodObj = nullptr;
    QPushButton* BitBtnPodObj = nullptr;     // "Подобъект :"
    QLineEdit* DBEditPOD_OBJ = nullptr;
    QToolButton* BitBtnClearPodObj = nullptr;
    QWidget* PanelPrim = nullptr;
    QPlainTextEdit* DBMemoPRIM = nullptr;
    QGroupBox* GroupBoxControl = nullptr;    // "Контроллируемое предписание"
    QComboBox* DBLookupComboBoxUNI_PREDP = nullptr;
    QWidget* PanelPoints = nullptr;
    QLineEdit* DBEditKOL_M = nullptr;
    QLineEdit* DBEditDAT_K_P = nullptr;
    QLineEdit* DBEditKOL_NV = nullptr;
    QLineEdit* DBEditPROZ = nullptr;
    QPushButton* BitBtnControl = nullptr;    // "Контроль предписания"
    QGroupBox* GroupBoxCancel = nullptr;     // cancellation
    ui::DateEdit* DBDateDAT_OTKAZ = nullptr;
    QComboBox* DBLookupComboBoxMOTIVE_OTKAZ = nullptr;
    QGroupBox* GroupBoxObjects = nullptr;
    QTableView* DBGridObjects = nullptr;
    QPushButton* BitBtnObjects = nullptr;    // "На какие ЭКНД выписано распоряжение"

    // ---- the command column
    QWidget* PanelButtons = nullptr;
    QPushButton* BitBtnNew = nullptr;        // "      Новая"
    QPushButton* BitBtnEdit = nullptr;       // "Редактировать"
    QPushButton* BitBtnDelete = nullptr;     // "  Удалить"
    QPushButton* BitBtnPrint = nullptr;      // "Распоряжение"
    QPushButton* BitBtnAlgorithm = nullptr;  // "Алгоритм 'Проверка'"
    QPushButton* BitBtnObjectCard = nullptr; // "Карточка объекта >>"
    QPushButton* BitBtnExit = nullptr;       // "Выход"

    // ---- the documents bar
    QWidget* PanelDocs = nullptr;
    QPushButton* BitBtnAct = nullptr;        // "Акт проверки"
    QPushButton* BitBtnPredp = nullptr;      // "Предписания"
    QPushButton* BitBtnAdm = nullptr;        // "Административное дело"
    QPushButton* BitBtnLetters = nullptr;    // "Инф. письма по ПБ"
    QPushButton* BitBtnAgit = nullptr;       // "Агит. работа"
    QPushButton* BitBtnFire = nullptr;       // "О пожаре"

    void done(int result) override;

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    QWidget* buildCard();
    QWidget* buildButtons();
    QWidget* buildDocuments();
    void bindFields();
    void rowChanged();
    void updatePointCount();
    void loadKindNames();

    std::unique_ptr<InspectionCardLogic> logic_;
    QList<QWidget*> lockable_;    // editors and lists locked with the card
    QList<QWidget*> lockButtons_; // buttons locked with the card
    QMap<int, QString> kindNames_;
    bool closing_ = false;
    bool countingPoints_ = false;
};

// Opens the card for an opener's context: creation, the caption, and for
// the object card ("objectCard" option) its rule for an empty list (the
// question and a new inspection on Yes, the card closed unshown otherwise).
void showInspectionCard(const OpenContext& ctx);

// Registers with the main window's dispatch: "TPR_OB_FORM" (the card),
// "TPROV_OT_OBJCT_Form" (the objects of the current inspection) and
// "TVID_PROVERKA_Help_form" (the kinds reference).
void registerInspectionCardWindows();

} // namespace inspections

using inspections::TPR_OB_FORM;
