#pragma once
// The windows of outgoing papers: information letters (TInf_letter_Form) and
// representations (TPredst_Form), on the document frame without items. Their
// logic is PapersLogic (letters.h); the commission and experts windows
// (TForm_commision_inspek, TForm1_commission_expert) are here too, over
// CommissionLogic and ExpertsLogic (commission.h).
#include "inspections/commission.h"
#include "inspections/documentwindow.h"
#include "inspections/letters.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace inspections {

class PaperWindow : public DocumentWindow {
    Q_OBJECT
public:
    PaperWindow(Paper paper, QWidget* parent);
    ~PaperWindow() override;
    PapersLogic& logic() { return *logic_; }

    void exitClicked() override;

    QComboBox* DBLookupComboBoxCOD_P = nullptr; // the kind
    QLineEdit* DBEditN_ISX = nullptr;           // "№ исходящий"
    ui::DateEdit* DBDateDAT_S = nullptr;        // "Дата отправления"
    ui::DateEdit* DBDateDAT_P = nullptr;        // "Дата получения"
    ui::DateEdit* DBDateDAT_OTVET = nullptr;    // "Дата получения ответа"
    QPlainTextEdit* DBMemoTEXT = nullptr;       // "Кому и по какому поводу"
    QComboBox* DBLookupComboBoxN_VX = nullptr;  // "Результат"
    QLineEdit* DBEditNOMP = nullptr;            // "№ представления: " (representations)
    QLineEdit* DBEditN_ADM = nullptr;           // "№ ДАП:" (representations)
    QComboBox* DBLookupComboBoxOUT_ORG = nullptr; // "Орган представления:" (representations)
    QComboBox* DBLookupComboBoxTIP_O = nullptr;   // the event (representations)

private:
    void build();
    void bindFields();

    std::unique_ptr<PapersLogic> logic_;
    std::unique_ptr<db::Dataset> organs_;
    std::unique_ptr<db::Dataset> events_;
};

class TInf_letter_Form : public PaperWindow {
    Q_OBJECT
public:
    explicit TInf_letter_Form(QWidget* parent = nullptr) : PaperWindow(Paper::Letter, parent) {}
};

class TPredst_Form : public PaperWindow {
    Q_OBJECT
public:
    explicit TPredst_Form(QWidget* parent = nullptr) : PaperWindow(Paper::Representation, parent) {}
};

class TForm_commision_inspek : public QDialog {
    Q_OBJECT
public:
    TForm_commision_inspek(PeopleOwner owner, QWidget* parent = nullptr);
    ~TForm_commision_inspek() override;
    CommissionLogic& logic() { return *logic_; }

    QTableView* DBGrid1 = nullptr;        // "Участники проверки"
    QLineEdit* DBEditFAM = nullptr;
    QLineEdit* DBEditNAME = nullptr;
    QLineEdit* DBEditOTCH = nullptr;
    QComboBox* DBComboBoxDOLG = nullptr;
    QComboBox* DBComboBoxSTATUS = nullptr;
    QComboBox* ComboBoxPRED = nullptr;    // "Является председателем комиссии"
    QPlainTextEdit* DBMemoTEXT = nullptr;
    QPushButton* BitBtnAdd = nullptr;     // "Добавить"
    QPushButton* BitBtnCopy = nullptr;    // "Скопировать из имеющихся"
    QPushButton* BitBtnDelete = nullptr;  // " Удалить"
    QPushButton* BitBtnExit = nullptr;    // "Выход"

public slots:
    void done(int r) override;

private:
    void showChairman();
    std::unique_ptr<CommissionLogic> logic_;
    bool closing_ = false;
};

class TForm1_commission_expert : public QDialog {
    Q_OBJECT
public:
    TForm1_commission_expert(PeopleOwner owner, QWidget* parent = nullptr);
    ~TForm1_commission_expert() override;
    ExpertsLogic& logic() { return *logic_; }

    // Enables or greys the list and the detail panel.
    void EnableExpertEditors(bool on);

    QTableView* DBGrid1 = nullptr;        // "Список экспертов"
    QGroupBox* GroupBoxDetails = nullptr; // "Сведения об эксперте"
    QLineEdit* DBEditFAM = nullptr;
    QLineEdit* DBEditNAME = nullptr;
    QLineEdit* DBEditOTCH = nullptr;
    QLineEdit* DBEditDOLG = nullptr;
    QPlainTextEdit* DBMemoORGAN_AKKRED = nullptr;
    QPlainTextEdit* DBMemoREKV_AKKRED = nullptr;
    ui::DateEdit* DBDateD_START = nullptr;
    ui::DateEdit* DBDateD_END = nullptr;
    QPlainTextEdit* DBMemoTEXT = nullptr;
    QPushButton* BitBtnAdd = nullptr;       // "Добавить"
    QPushButton* BitBtnCopy = nullptr;      // "Скопировать из ранее введенных"
    QPushButton* BitBtnDelete = nullptr;    // " Удалить"
    QPushButton* BitBtnTransfer = nullptr;  // "Перенести в НОР"
    QPushButton* BitBtnLabs = nullptr;      // "Реестр лабораторий"
    QPushButton* BitBtnExit = nullptr;      // "Выход"

public slots:
    void done(int r) override;

private:
    std::unique_ptr<ExpertsLogic> logic_;
    bool closing_ = false;
};

// The owner a people window is opened for: the inspection named by the
// card's options, else the current inspection (PROV_OBS); for "OB_NOR" the
// current assessment (NOR).
PeopleOwner peopleOwner(const QVariantMap& options, const QString& table);

// Registers the four windows' openers.
void registerPaperWindows();

} // namespace inspections
