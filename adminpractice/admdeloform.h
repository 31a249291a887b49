#pragma once
// "Административные дела" (TADM_DELO): the case card. The list of the cases
// of the opening context at the top, the case header below it, four pages
// that follow the stages of a case, the violation items, the workflow
// picture and the commands on the right. The window binds and forwards;
// what it does lives in AdmCaseLogic.
#include "adminpractice/admcase.h"

#include <QDialog>
#include <QMap>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QTimer;

namespace adminpractice {

inline const QString kAskRepresentation = QStringLiteral("Ввести представление\rпо данному Административному делу?");
class ExecutionPage;
}

namespace ui {
class DateEdit;
}

namespace adminpractice {

class TADM_DELO : public QDialog {
    Q_OBJECT
public:
    // Creates the card for the opening context in Global: the cases are
    // selected at once.
    explicit TADM_DELO(QWidget* parent = nullptr);
    ~TADM_DELO() override;
    AdmCaseLogic& logic() { return *logic_; }

    // ---- published methods
    void NEW_ZAP();
    void RANGE_ZAP() { logic_->RANGE_ZAP(); }
    // Restyles the document buttons of a group (100: all) and refreshes the
    // identification block.
    void OpredFont(int group = 100);
    // The page of the case's stage.
    void PAGE();
    // The stage rules on the widgets (changed field; empty for a move).
    void VisibleEnableADMDELO(const QString& field = {});

    // ---- commands (public for the tests)
    void newClick();
    void deleteClick();
    void documentClick(QPushButton* button);
    void whoHeardClick();
    void inspectorClick();
    void outcomeChanged(const QString& text);
    void workflowClick();
    // The fine field left with its text: stored, then checked against the
    // article. Whether the field gets the focus back.
    bool fineLeft(const QString& text);

    // ---- controls the tests find
    QTableView* DBGrid1 = nullptr;
    QLineEdit* DBEditNOM = nullptr;
    QLabel* LabelNom = nullptr;
    ui::DateEdit* DBDateDAT_V = nullptr;
    QComboBox* DBComboLISO = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QLineEdit* DBEditNUM_POST = nullptr;
    QComboBox* DBComboTIP_AD_PR = nullptr;
    QLineEdit* DBEdit7 = nullptr; // the fine
    QGroupBox* GroupResolution = nullptr;
    QGroupBox* GroupExecution = nullptr;
    ExecutionPage* ExecutionPage1 = nullptr; // "Исполнение ДАП"
    QLabel* LabelId1 = nullptr;
    QLabel* LabelId2 = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnPovod = nullptr;
    QPushButton* BtnPrintPD = nullptr;
    QLabel* Workflow = nullptr;
    QMap<QString, QPushButton*> documentButtons; // by objectName

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void bind();
    // The case number's label, the object's name and the fine's text.
    void showCase();
    QPushButton* docButton(const QString& name, int tag, QWidget* parent);

    std::unique_ptr<AdmCaseLogic> logic_;
    QTimer* workflowTimer_ = nullptr;
    int workflowStep_ = 0;
    bool typedNumber_ = false;
    bool typedCaseNumber_ = false;
    bool closing_ = false;
    bool guarding_ = false;
};

// Registers "TADM_DELO" with the main window's
// dispatch (openWindow). The opener creates the card for the opening
// context and shows it by the context's options; a refused new case (the
// card's Tag 2) closes it unshown.
void registerAdminPracticeWindows();

} // namespace adminpractice
