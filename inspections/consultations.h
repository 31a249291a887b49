#pragma once
// The journal of consultations ("Журнал учета консультаций", Tkonsult_form,
// table OB_KONSULT): the personal consultations the department's inspectors
// give to citizens and to representatives of organisations, for a period of
// whole days and a supervision type, each with a card number running within
// the calendar year, and the consultation's personal card as a .docx.
//
// The ministry's two lines at the head of the card come from the settings
// file, section [Konsult], keys MinistryLine1 and MinistryLine2.
#include "platform/db/dataset.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
class TDataModule1;

namespace office {
class Docx;
}
namespace ui {
class DateEdit;
}

namespace inspections {

// The value of a card number: its leading digits once trimmed (0 when it
// does not begin with a digit).
qint64 cardNumberValue(const QString& number);

// The answer kinds that carry the number and date of an outgoing letter.
bool answerHasLetter(int kind);

// The head of the card: the two lines of the ministry (installation settings).
QStringList ministryLines();

class ConsultationsLogic {
public:
    explicit ConsultationsLogic(TDataModule1& dm);
    ~ConsultationsLogic();
    db::Dataset& journal() const; // OB_KONSULT
    db::Dataset& kinds() const { return *kinds_; }     // AGS_TYP_KONSULT
    db::Dataset& appeals() const { return *appeals_; } // AGS_TYP_OBR
    db::Dataset& answers() const { return *answers_; } // AGS_TYP_OTVET

    QDate from;         // the period, both days included
    QDate to;
    int supervision = 0; // 0 "Все", 1 to 3

    // Selects the period's consultations of the own department (and
    // supervision); when the selection fails, "Ошибка даты" and every date.
    void apply();
    bool hasRow() const;
    // The next card number of the own department's consultations of this year.
    qint64 nextCardNumber();
    // "Добавить": a new consultation by the identified user, stored at once.
    void add();
    // "Удалить": true when a row was deleted.
    bool remove();
    // "Кто принимал": the inspector chosen from the department's list.
    void chooseInspector();
    // The box "Представитель организации :" changed by the user; unticked,
    // the organisation and the address are cleared.
    void representativeChanged(bool ticked);
    // "Выбрать": the organisation register (context 11).
    void chooseOrganisation();
    // "Вид обращения :" closed on a kind; keepQuestion tells whether the
    // question held a text of its own when the list was opened.
    void appealChosen(bool keepQuestion);
    // Whether the question holds a text of its own (not empty, not the
    // current kind's name).
    bool questionIsOwn() const;
    // The answer kind changed: the letter's number is cleared for a kind without one.
    void answerChanged();
    // The personal card of the current consultation.
    void buildCard(office::Docx& doc);
    // Writes the card and opens it; the file written.
    QString printCard();
    // Closing: a pending edit posted, the journal and the lists closed.
    void closing();

private:
    QString lookupName(db::Dataset& list, const QVariant& cod) const;
    TDataModule1& dm_;
    std::unique_ptr<db::Dataset> kinds_, appeals_, answers_;
};

class Tkonsult_form : public QDialog {
    Q_OBJECT
public:
    explicit Tkonsult_form(QWidget* parent = nullptr);
    ~Tkonsult_form() override;
    ConsultationsLogic& logic() { return logic_; }

    // "Применить" (also a click on the supervision choice).
    void applyClicked();
    void addClicked();
    void deleteClicked();
    // The panel follows the current row: enabled with a row, the
    // representative's box, the address caption and the letter's number.
    void showRow();
    // "Экспорт в Word": the grid as one table of a landscape document.
    QString exportWord();
    QString exportExcel();

    QComboBox* ComboNadzor = nullptr;
    QGroupBox* GroupBoxPeriod = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QPushButton* BtnApply = nullptr;
    QPushButton* BtnMenu = nullptr; // "Основное меню"
    QPushButton* BtnExit = nullptr;
    QTableView* DBGrid1 = nullptr;
    QGroupBox* GroupBoxRecord = nullptr; // "Работа с текущей записью"
    QLineEdit* DBEditN_KARTA = nullptr;
    ui::DateEdit* DBDateDAT = nullptr;
    QLineEdit* DBEditTIM = nullptr;
    ui::DateEdit* DBDatePLAN_DAT = nullptr;
    QLineEdit* DBEditPLAN_TIM = nullptr;
    QLineEdit* DBEditMESTO_PRIEMA = nullptr;
    QComboBox* DBLookupTYP_KONSULT = nullptr;
    QLineEdit* DBEditZVAN = nullptr;
    QLineEdit* DBEditFAM = nullptr;
    QLineEdit* DBEditDOLG = nullptr;
    QPushButton* BtnInspector = nullptr; // "Кто принимал"
    QLineEdit* DBEditFIO = nullptr;
    QCheckBox* CheckOrg = nullptr;       // "Представитель организации :"
    QLineEdit* DBEditORG_NAME = nullptr;
    QPushButton* BtnOrg = nullptr;       // "Выбрать"
    QLabel* LabelAddress = nullptr;
    QLineEdit* DBEditMESTO = nullptr;
    QLineEdit* DBEditDOCUMENT = nullptr;
    QComboBox* DBLookupTYP_OBR = nullptr;
    QCheckBox* DBCheckPOVTORNO = nullptr;
    QComboBox* ComboTYP_NADZOR = nullptr;
    QPlainTextEdit* DBMemoVOPROS = nullptr;
    QPlainTextEdit* DBMemoSODERGANIE = nullptr;
    QPlainTextEdit* DBMemoREHENIE = nullptr;
    QComboBox* DBLookupTYP_OTVET = nullptr;
    ui::DateEdit* DBDateOTVET_DAT = nullptr;
    QLabel* Label21 = nullptr;           // "№ и дата исх."
    QLineEdit* DBEdit12 = nullptr;       // NUM_ISHOD
    QPlainTextEdit* DBMemoPRIM = nullptr;

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void enablePanel(bool on);
    void readFilter();
    ConsultationsLogic logic_;
    bool questionOwn_ = false;
    bool showing_ = false;
    QVariant tickedRow_; // UNI of the row the user ticked "Представитель организации :" on
};

} // namespace inspections
