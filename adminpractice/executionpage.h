#pragma once
// The case card's page "Исполнение ДАП": the execution kind with its
// deadline, up to three payments and their remainder, who executed the
// penalty and the bailiffs. The page binds and forwards; ExecutionLogic
// does the work.
#include "adminpractice/execution.h"
#include "platform/ui/teardown.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateEdit;
}

namespace adminpractice {

class AmountBinding;

class ExecutionPage : public QWidget {
    Q_OBJECT
public:
    ExecutionPage(AdmCaseLogic& card, QWidget* parent = nullptr);
    ~ExecutionPage() override { ui::silenceChildren(this); }
    ExecutionLogic& logic() { return logic_; }

    // The case shown changed: the kind follows the stored deadlines.
    void reset();
    // A kind chosen in the box.
    void kindChosen(int index);
    // An amount field left (its column's name).
    void amountLeft(const QString& field);
    void bailiffNoticeClick();
    // The remainder of the typed payments.
    void showRemainder();

    QGroupBox* GroupControl = nullptr; // "Контрольная дата исполнения", its caption set by the card
    QComboBox* ComboKind = nullptr;
    QLabel* LabelHint = nullptr;
    ui::DateEdit* DBDateDeferral = nullptr;    // OP_DAT_V6
    ui::DateEdit* DBDateInstalments = nullptr; // OP_DAT_V7
    QPushButton* BtnPrintPD = nullptr;
    QComboBox* DBComboWHO_ISP = nullptr;
    QLineEdit* EditN_PLAT[3] = {};
    QLineEdit* EditSUM_PL[3] = {};
    QGroupBox* GroupInstalments = nullptr;
    QLineEdit* EditRemainder = nullptr;
    QPushButton* BtnNotice = nullptr;
    QPushButton* BtnBailiffs = nullptr;
    ui::DateEdit* DBDateDAT_PRINUD = nullptr;

private:
    void show(const ExecutionView& v);

    AdmCaseLogic& card_;
    ExecutionLogic logic_;
    AmountBinding* amounts_[3] = {};
    bool applying_ = false;
};

// The texts "Кем исполнено" offers.
const QStringList& executorTexts();

} // namespace adminpractice
