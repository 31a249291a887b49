#pragma once
// "Отчеты ОНД": the department's report window. The report list on the
// left, the options of the chosen report on the right, the progress box and
// "Сформировать отчет" below. The window binds its controls to
// reports::ReportWindowLogic and shows the progress of a build.
//
// Opened through the main window's dispatch ("TForm1_APD"); the option
// "objectJournal" opens it as the journal of protected objects alone (list
// hidden, window narrowed, the journal's button checked). The help window
// ("THelp_form", tag = topic) opens through the same dispatch, the
// object-kind picker through the shell's pickers.
#include "reports/builders.h"
#include "reports/reportwindowlogic.h"

#include <QDialog>
#include <map>
#include <memory>

class CheckedComboBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

class TForm1_APD : public QDialog, public reports::ReportProgress {
    Q_OBJECT
public:
    explicit TForm1_APD(QWidget* parent = nullptr);
    ~TForm1_APD() override;

    reports::ReportWindowLogic& logic() { return *logic_; }

    // The journal of protected objects alone (the main window's journal button).
    void enterJournalMode(const QString& caption);

    // ---- handlers
    void FormCreate();
    void FormShow();
    void RadioButton23Click(QRadioButton* sender);
    void BitBtn6Click();
    void SpeedButton4Click();
    void BitBtn7Click();
    void JvCheckedComboBox1Change();
    void BitBtn_inspekClick();
    void BitBtn_inspekallClick();
    void Button33Click();
    void CheckBox2Click();
    void SpeedButton2Click();
    void FormClose();

    // The radio button of a report tag; nullptr for an unknown tag.
    QRadioButton* radio(int tag) const;

    // ---- ReportProgress (GroupBox1 and Gauge1)
    void showProgress() override;
    void hideProgress() override;
    bool progressShown() const override;
    void setGaugePosition(int position) override;
    int gaugePosition() const override;
    int gaugeMaximum() const override;

    // ---- the report list
    QGroupBox* GroupBox3;               // "Выберите интересующий вас отчет"
    QButtonGroup* reportButtons;
    std::map<int, QRadioButton*> radios; // by tag
    // ---- options
    QGroupBox* GroupBox5;               // "Дополнительные опции "
    QFrame* Panel15;                    // departments (regional databases)
    QPushButton* BitBtn7;               // "Фильтр по району"
    CheckedComboBox* JvCheckedComboBox1;
    QGroupBox* GroupBox6;               // "Период анализа"
    QDateEdit* DateTimePicker1;         // "С"
    QDateEdit* DateTimePicker2;         // "ПО"
    QFrame* Panel8;                     // "Наименование КБК:"
    QComboBox* ComboBox1;
    QFrame* Panel6;
    QComboBox* ComboBox_vid_obj;
    QFrame* Panel5;
    QPushButton* Button33;              // "Тип объекта :"
    QCheckBox* CheckBox2;               // " Использовать фильтр по виду объекта"
    QToolButton* SpeedButton2;          // "Очистить поле ТИП ОБЪЕКТА"
    QFrame* Panel2;
    QPushButton* BitBtn_inspek;         // "Оставить только объекты инспектора:"
    QLabel* StaticText1;
    QPushButton* BitBtn_inspekall;      // "Выбрать все"
    QLabel* Label_info;                 // "Информация об отчете:"
    QPlainTextEdit* Memo1;
    // ---- below
    QToolButton* SpeedButton4;          // help
    QGroupBox* GroupBox1;               // "Выполняется"
    QProgressBar* Gauge1;
    QPushButton* BitBtn6;               // "Сформировать отчет"
    QPushButton* BitBtn2;               // "Выход"

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    QWidget* buildReportList();
    QWidget* buildOptions();
    void showView();
    std::unique_ptr<reports::ReportWindowLogic> logic_;
    bool shown_ = false;
    bool closed_ = false;
};

// Registers "TForm1_APD" with the main window's dispatch and the report
// builders of this installation. Start-up calls it once.
void registerReportWindows();
