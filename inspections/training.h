#pragma once
// The per-object journals of training ("Обучение", TOBUH_FORM, table
// OB_OBUH) and of fire-proofing works ("Огнезащитные работы",
// TFireProof_Form, table OB_PROP).
//
// Contexts (Global.Tag at creation): 10 the rows of the object card's
// object (training: of the card page's supervision type, Global.typ_nadzor,
// when it is set); 90 the journal viewer's rows (its query Q_PROSM with its
// parameters), positioned on the viewer's row. New rows are made only for
// the object card: training numbered per year and supervision type,
// fire-proofing per year of creation.
#include "inspections/journalrecords.h"
#include "platform/db/dataset.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace inspections {

enum class ObjectJournal { Training, FireProofing };

// The training window's caption by supervision type.
QString trainingCaption(int supervision);

class TrainingLogic {
public:
    TrainingLogic(TDataModule1& dm, ObjectJournal journal);
    ObjectJournal journal() const { return journal_; }
    int context() const { return context_; }
    int supervision() const { return supervision_; }
    QString caption() const;
    // Whether the context lets the window make rows (the object card).
    bool createsRecords() const { return context_ == 10; }
    db::Dataset& records() const; // OB_OBUH or OB_PROP

    void Range_zap();
    // A new row of the object, stored at once. Nothing is stored when a key
    // or a number cannot be had (raised).
    void New_zap();
    // "Дата направления на обучение" left: a date of another year than GOD
    // renumbers the row in that year's series and says so.
    void trainingDateLeft();
    // "Фирма": the organisation register, searching the row's INN.
    void chooseFirm();
    // The closing rules (raises when a required field is missing).
    void closing();

private:
    TDataModule1& dm_;
    ObjectJournal journal_;
    int context_;
    int supervision_;
};

// Training and fire-proofing share the frame: the list, the card, the firm,
// the sub-object and inspector rows, the object's name and the commands.
class ObjectJournalWindow : public JournalRecordWindow {
    Q_OBJECT
public:
    TrainingLogic& logic() { return logic_; }
    void New_zap();
    void NEW_ZAP() { New_zap(); }

    QTableView* DBGrid1 = nullptr;
    QPushButton* BtnFirm = nullptr; // "Фирма"
    QLineEdit* DBEditINN = nullptr;
    QLabel* DBTextINN_ORG = nullptr; // the firm's name

protected:
    ObjectJournalWindow(ObjectJournal journal, QWidget* parent);
    // The frame around the card's own grid (filled by the window before).
    void build(QGridLayout* card, int nextRow, const QString& firmCaption);
    db::Dataset& recordRows() override { return logic_.records(); }
    void newRecord() override { logic_.New_zap(); }
    void closeRecordRows() override { logic_.closing(); }
    void showFirm();

    TrainingLogic logic_;
};

class TOBUH_FORM : public ObjectJournalWindow {
    Q_OBJECT
public:
    explicit TOBUH_FORM(QWidget* parent = nullptr);
    // Leaving "Дата направления на обучение".
    void JvDBDatePickerEdit3Exit();

    QLineEdit* DBEditNOMER = nullptr;           // "№ п/п", read-only
    ui::DateEdit* DBDateDAT_NAPR = nullptr;     // "Дата направления на обучение"
    ui::DateEdit* DBDateDAT_OBUH = nullptr;     // "Дата проведения обучения"
    QLineEdit* DBEditDOLGN = nullptr;
    QLineEdit* DBEditFIO = nullptr;
    QLineEdit* DBEditN_DOC = nullptr;
};

class TFireProof_Form : public ObjectJournalWindow {
    Q_OBJECT
public:
    explicit TFireProof_Form(QWidget* parent = nullptr);

    ui::DateEdit* DBDateDAT_PROP = nullptr;
    ui::DateEdit* DBDateDAT_K_P = nullptr;
    QLineEdit* DBEditSOSTAV = nullptr;
    QLineEdit* DBEditWHAT_PROP = nullptr;
    QComboBox* DBComboGR_PR = nullptr;
    QLineEdit* DBEditPLOSAD = nullptr;
    QComboBox* DBComboVID_PR = nullptr;
    QCheckBox* DBCheckNADO = nullptr;
    ui::DateEdit* DBDateDAT_PROV = nullptr;
    QLineEdit* DBEditN_IPL = nullptr;
    QPlainTextEdit* DBMemoPRIM = nullptr;
    QComboBox* ComboSOST = nullptr; // "Соответствует" (Y) / "Не соответствует" (N)

private:
    void showState();
};

} // namespace inspections
