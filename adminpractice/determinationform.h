#pragma once
// "Определение" (TOpred_form): one determination of the case, the tab of its
// kind under the offender's header. The window binds and forwards;
// DeterminationLogic does the work.
#include "adminpractice/determination.h"
#include "platform/ui/teardown.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace adminpractice {

class TOpred_form : public QDialog {
    Q_OBJECT
public:
    TOpred_form(AdmCaseLogic& card, int tag, QWidget* parent = nullptr);
    ~TOpred_form() override { ui::silenceChildren(this); }
    DeterminationLogic& logic() { return logic_; }

    void deleteClick();

    QTabWidget* PageControl1 = nullptr;
    QGroupBox* PanelUL = nullptr;
    QGroupBox* PanelFL = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnExit = nullptr;
    QLabel* LabelPersonal = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    QWidget* page();
    QWidget* authorityPanel(QWidget* parent);

    DeterminationLogic logic_;
    bool shown_ = false;
};

} // namespace adminpractice
