#pragma once
// Propaganda work ("Агитационная работа", TAGIT_RAB_FORM, table AGIT_RAB)
// and the tree picker of its kinds (TFormTreeAGSAGIT).
//
// Contexts (Global.Tag at creation): 5 the work done in the current
// inspection (PROV_OBS; of its supervision type when it has one); 10 the
// work recorded on the object card's object or in any inspection whose order
// covered it (of the card's supervision type when set); 90 the journal
// viewer's rows, positioned on its row.
#include "inspections/journalrecords.h"
#include "platform/db/dataset.h"

#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace inspections {

// Whether a kind of work has a second count (KOL_L).
bool hasSecondCount(int kind);

// The headings of the kind tree, by heading index 0 to 6.
const QStringList& propagandaHeadings();

class PropagandaLogic {
public:
    explicit PropagandaLogic(TDataModule1& dm);
    ~PropagandaLogic();
    int context() const { return context_; }
    db::Dataset& works() const; // AGIT_RAB
    db::Dataset& kinds() const { return *kinds_; }   // AGS_AGIT
    db::Dataset& themes() const { return *themes_; } // AGS_TEM

    void Range_zap();
    // A new row, stored at once and read back with its names.
    void New_zap();
    // A kind or theme list left: the row is posted and read again.
    void lookupLeft();
    // The kind chosen in the tree (posted and read again).
    void setKind(int cod);
    // Another inspection chosen: its kind is copied into TIP_O.
    void inspectionChosen();
    void closing();

private:
    // Posts and reads the rows again, staying on the current row.
    void reread();
    TDataModule1& dm_;
    int context_;
    int supervision_;
    std::unique_ptr<db::Dataset> kinds_, themes_;
};

class TAGIT_RAB_FORM : public JournalRecordWindow {
    Q_OBJECT
public:
    explicit TAGIT_RAB_FORM(QWidget* parent = nullptr);
    ~TAGIT_RAB_FORM() override;
    PropagandaLogic& logic() { return logic_; }
    void New_zap();
    // "Вид агит. работы": the kind tree.
    void kindClicked();
    // The kind's texts and the second count follow the row's kind.
    void showKind();

    QTableView* DBGrid1 = nullptr;
    ui::DateEdit* DBDateDAT = nullptr;
    QPushButton* BtnKind = nullptr;
    QComboBox* DBLookupVID = nullptr;
    QLabel* DBTextTEXT = nullptr;
    QLabel* DBTextPARAM = nullptr;
    QLineEdit* DBEditKOL = nullptr;
    QLineEdit* DBEditKOL_L = nullptr;
    QComboBox* DBLookupTEMA = nullptr;
    QComboBox* DBLookupUNI_PROVERKA = nullptr;
    QLabel* DBTextNPRIM = nullptr;
    QPlainTextEdit* DBMemoPRIM = nullptr;
    QLabel* LabelDOC = nullptr;

protected:
    db::Dataset& recordRows() override { return logic_.works(); }
    void newRecord() override { logic_.New_zap(); }
    void closeRecordRows() override { logic_.closing(); }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    PropagandaLogic logic_;
};

class TFormTreeAGSAGIT : public QDialog {
    Q_OBJECT
public:
    // Reads the kinds; target is the row the choice is written into.
    explicit TFormTreeAGSAGIT(db::Dataset& target, QWidget* parent = nullptr);
    ~TFormTreeAGSAGIT() override;
    // "Применить" (and a double click): nothing on a heading or without a
    // selection; otherwise the kind of that name (ignoring case) is written,
    // the row posted and the picker closed.
    void apply();

    QTreeWidget* TreeView1 = nullptr;
    QPushButton* BtnApply = nullptr;
    QPushButton* BtnExit = nullptr;

private:
    db::Dataset& target_;
    std::unique_ptr<db::Transaction> tr_;
    std::unique_ptr<db::Dataset> query_;
};

} // namespace inspections
