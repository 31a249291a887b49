#pragma once
// "Отчеты УНД": the regional directorate's window with one report,
// "Контроль сведений из подразделений" (the data-entry control of every
// department of the tree on a new workbook). The logic lives in
// OrvelWindowLogic; the form binds its controls and forwards.
#include "reports/builders.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace reports {

class OrvelWindowLogic {
public:
    OrvelWindowLogic();
    // FormShow: 1 January of this year to the last day of this month.
    void FormShow();

    QDate from;
    QDate to;
    // RadioButton1 ("Контроль сведений из подразделений", Tag 1).
    bool reportChosen = false;

    // BitBtn2Click: the chosen report built; none chosen:
    // "Не выбран отчет для формирования". Returns whether a report ran.
    bool dispatch(ReportProgress& progress);
};

class TForm_otchet_orvel : public QDialog, public ReportProgress {
    Q_OBJECT
public:
    explicit TForm_otchet_orvel(QWidget* parent = nullptr);
    ~TForm_otchet_orvel() override;

    OrvelWindowLogic& logic() { return logic_; }

    void FormShow();
    void BitBtn2Click();

    // The progress box "Выполняется".
    void showProgress() override;
    void hideProgress() override;
    bool progressShown() const override;
    void setGaugePosition(int position) override;
    int gaugePosition() const override;
    int gaugeMaximum() const override;

    QGroupBox* GroupBox2;
    QRadioButton* RadioButton1;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox6;
    QDateEdit* DateTimePicker1;
    QDateEdit* DateTimePicker2;
    QLabel* Label_hint;
    QPushButton* BitBtn2;
    QGroupBox* GroupBox3;
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showDates();
    OrvelWindowLogic logic_;
    bool shown_ = false;
};

// Opens the window modally (the opener of "TForm_otchet_orvel").
void registerOrvelWindow();

} // namespace reports
