#pragma once
// "Возбуждение ДАП" (TfrmPovod) and the ground card (TfrmPostPovod). The
// windows bind and forward; GroundsLogic and GroundCardLogic do the work.
#include "adminpractice/grounds.h"
#include "platform/ui/teardown.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace adminpractice {

class TfrmPostPovod : public QDialog {
    Q_OBJECT
public:
    TfrmPostPovod(GroundCardLogic& logic, const QString& caption, QWidget* parent = nullptr);
    ~TfrmPostPovod() override;
    GroundCardLogic& logic() { return logic_; }
    void deleteClick();
    // "i": the article reference over the ground's articles.
    void articleClick();

    QComboBox* DBLookupCOD_N = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnExit = nullptr;

protected:
    void done(int result) override;

private:
    GroundCardLogic& logic_;
    int savedTag_;
};

class TfrmPovod : public QDialog {
    Q_OBJECT
public:
    // decisions: whether the decision panel shows (not from "Повод возбуждения ДАП").
    TfrmPovod(AdmCaseLogic& card, bool decisions, QWidget* parent = nullptr);
    ~TfrmPovod() override { ui::silenceChildren(this); }
    GroundsLogic& logic() { return logic_; }

    void sourceClick(int source);
    void decisionClick(int decision);
    void gridDoubleClick();

    QMap<int, QPushButton*> sourceButtons;   // by source code
    QMap<int, QPushButton*> decisionButtons; // by decision
    QGroupBox* PanelDecision = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* StatusBar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCard(GroundCardLogic& ground, const QString& caption);

    GroundsLogic logic_;
};

} // namespace adminpractice
