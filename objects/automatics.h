#pragma once
// Fire-protection automatics of an object ("Средства противопожарной
// автоматики  (ППА)", TPPA_FORM): the installations of SR_PPA (alarm,
// warning, smoke control, signal transmission) by tab, with the
// organisations that designed, mounted and service them.
//
// Contexts (Global.Tag at creation): 10 the installations of the object of
// OBJ, by tab; 90 and 91 the one installation Global.ppr_result_id_raion /
// Global.ppr_result_uni names (the journal viewer), without tabs.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableView;
class QToolButton;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace objects {

// The kinds of installation of a tab, as the condition that follows "COD"
// or "TIP" in the selections (fixed texts, never typed).
QString automaticsTabCondition(int tab);
inline const QStringList kAutomaticsTabs{QStringLiteral("Пожарная сигнализация"),
                                         QStringLiteral("Системы оповещения"),
                                         QStringLiteral("Противодымная защита"),
                                         QStringLiteral("Системы вывода сигнала АУПС в ПО")};

class AutomaticsLogic {
public:
    explicit AutomaticsLogic(TDataModule1& dm);
    ~AutomaticsLogic();

    int context() const { return context_; }
    bool byTab() const { return context_ != 90 && context_ != 91; }
    db::Dataset& installations() const; // SR_PPA
    db::Dataset& kinds() const;         // AGS_PPA
    db::Dataset& states() const;        // PROBAS
    int tab() const { return tab_; }

    // The lists of the context (the kinds and installations of a tab).
    void RANGE_ZAP(int tab);
    // A new installation of the current tab, stored at once; NOMER is the
    // next number of its year in the department (any supervision type).
    void NEW_ZAP();
    // "      Новая".
    void newClicked();
    // "  Удалить": true when no installation is left (the window closes).
    bool deleteClicked();
    // "Наименование": the tab's kinds in the pick list.
    void chooseKind();
    // "Подобъект" and the clearing button.
    void chooseSubObject();
    void clearSubObject();
    // "Другой инспектор".
    void chooseInspector();
    // "Проектировщик" (6), "Монтировал" (7), "Орган ТО и Р" (8).
    void chooseOrganisation(int role);
    // "Необходима установка" changed: ticked clears the installation date.
    void needsInstallationChanged(bool ticked);
    // "Скопировать из имеющихся": true when a copy was made.
    bool copyFromExisting();
    // The list of the copy (for the tests).
    static QString copySelect();
    // Whether the editors are enabled (the list has rows).
    bool hasRows() const;
    // Closing: the required fields (raises), pending changes posted, lists closed.
    void closing();

private:
    TDataModule1& dm_;
    int context_;
    int tab_ = 0;
    QString kindsCondition_;
};

class TPPA_FORM : public RecordDialog {
    Q_OBJECT
public:
    explicit TPPA_FORM(QWidget* parent = nullptr);
    ~TPPA_FORM() override;
    AutomaticsLogic& logic() { return *logic_; }

    void tabChanged(int tab);
    void newClicked();
    void deleteClicked();
    void copyClicked();
    // Enables or disables the editors together.
    void EnableEditors(bool on);
    // "Необходима установка" shows or hides the installed-fields groups.
    void ToggleInstalledFields(bool needed);

    QTabBar* TabControl1 = nullptr;
    QTableView* DBGrid1;
    QLabel* LabelObject;
    QWidget* PanelDetail;
    QLineEdit* EditKind;
    QPushButton* BtnKind;
    QCheckBox* CheckNado;
    QLabel* LabelDatY;
    ui::DateEdit* DBEditDAT_Y;
    QLineEdit* DBEditKOL_PPA;
    QComboBox* ComboT_SOST;
    ui::DateEdit* DBEditDAT_P;
    QLineEdit* DBEditPOM;
    QLineEdit* DBEditPOD_OBJ;
    QPushButton* BtnSubObject;
    QToolButton* BtnClearSubObject;
    QLineEdit* DBEditFAM;
    QPushButton* BtnInspector;
    QGroupBox* GroupPlanner;
    QGroupBox* GroupInstall;
    QGroupBox* GroupServicing;
    QLineEdit* EditPlannerOrg;
    QLineEdit* EditInstallOrg;
    QLineEdit* EditServicingOrg;
    QPushButton* BtnPlanner;
    QPushButton* BtnInstall;
    QPushButton* BtnServicing;
    ui::DateEdit* DBEditDAT_PROEKT;
    QLineEdit* DBEditN_PR;
    QLineEdit* DBEditPLOSAD;
    ui::DateEdit* DBEditDAT_TO;
    QWidget* PanelNotes;
    QPlainTextEdit* DBMemoTIP_AVTO;
    QPlainTextEdit* DBMemoMER;
    QPlainTextEdit* DBMemoPRGPN;
    QPushButton* BtnNew;
    QPushButton* BtnDelete;
    QPushButton* BtnCopy;
    QPushButton* BtnExit;
    QPushButton* BtnTR;
    QPushButton* BtnND;
    QPushButton* BtnPPB;

protected:
    bool mayClose() override;

private:
    void build();
    void refresh();
    std::unique_ptr<AutomaticsLogic> logic_;
    bool editorsOn_ = true;
};

} // namespace objects
