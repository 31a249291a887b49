#pragma once
// "Реквизиты банков" / "КБК статей" (TBANK_Form). The window binds and
// forwards; BankLogic does the work.
#include "adminpractice/bank.h"
#include "platform/ui/teardown.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTableView;

namespace adminpractice {

class TBANK_Form : public QDialog {
    Q_OBJECT
public:
    TBANK_Form(TDataModule1& dm, int tag, QWidget* parent = nullptr);
    ~TBANK_Form() override { ui::silenceChildren(this); }
    BankLogic& logic() { return logic_; }

    void addClick();
    void deleteClick();
    void editClick();

    QTableView* DBGrid1 = nullptr;
    QGroupBox* PanelEdit = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnEdit = nullptr;

protected:
    void done(int result) override;

private:
    void updateButtons();
    BankLogic logic_;
};

} // namespace adminpractice
