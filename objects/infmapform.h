#pragma once
// "Печать информационной карты" (TInfMap_Form): the progress of the
// information card printed on a worker thread, its elapsed and remaining
// times and the buttons that stop or cancel it. The printout itself is
// infmap::Printout; the form shows its state and forwards the buttons and
// the timer. One window serves every printout of a run of the program.
#include "objects/infmap.h"
#include "platform/ui/teardown.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

class TInfMap_Form : public QDialog {
    Q_OBJECT
public:
    explicit TInfMap_Form(QWidget* parent = nullptr);
    ~TInfMap_Form() override { ui::silenceChildren(this); }

    infmap::Printout& logic() { return logic_; }

    QWidget* Panel3;               // the waiting text
    QLabel* PanelText;
    QProgressBar* JvProgressBar1;
    QLabel* StTxt_objct;           // "Обработано объектов :"
    QLabel* StTxt_ObrTime;         // "Время обработки :"
    QLabel* StTxt_EndTime;         // "Время до завершения :"
    QPushButton* BitBtn_stop;      // "Остановить и открыть обработанное"
    QPushButton* BitBtn_cancel;    // "Отменить"
    QPushButton* BitBtn_exit;      // "Выйти"
    QTimer* Timer1;

    // Closing from the title bar acts as "Выйти".
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void refresh();

    infmap::Printout logic_;
};

namespace infmap {

// The button "Информационная карта": the question with the number of the
// register's listed objects; on Yes the window (made on first use, then
// reused) prints the register's current list.
void startInformationCard();
// The window of the run (nullptr before the first printout).
TInfMap_Form* informationCardWindow();
// Frees that window (its worker waited for); at the end of the program and in tests.
void releaseInformationCardWindow();

} // namespace infmap

// Registers the opener "TInfMap_Form" (startInformationCard).
void registerInformationCardWindow();
