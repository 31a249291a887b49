#pragma once
// "Обжалование(протест прокурора)" (TADMGALOB_FORM): the appeals of the
// case and the decisions on them. The window binds and forwards;
// AppealsLogic does the work.
#include "adminpractice/appeals.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QPlainTextEdit;
class QTableView;
class QWidget;

namespace adminpractice {

class TfrmProsm_ST;

class TADMGALOB_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TADMGALOB_FORM(AdmCaseLogic& card, QWidget* parent = nullptr);
    ~TADMGALOB_FORM() override;
    AppealsLogic& logic() { return logic_; }

    void createClick();
    void deleteClick();
    // The button beside the decision: the reference of the five decisions.
    TfrmProsm_ST* decisionReference();

    QTableView* DBGrid1 = nullptr;
    QWidget* PanelDetails = nullptr;
    QComboBox* ComboKind = nullptr;
    QComboBox* DBLookupCOD_N = nullptr;
    QPlainTextEdit* MemoDecision = nullptr;

protected:
    void done(int result) override;

private:
    void showDecision();
    AppealsLogic logic_;
    int savedTag_;
    QPointer<TfrmProsm_ST> reference_;
};

} // namespace adminpractice
