#pragma once
// The journal of complex-safety passports ("Состояние комплексной
// безопасности учреждений", TFmStatPB): the passports of the own department
// (or of the ticked departments of a regional database), filtered by the
// inspector who filled them and by the object kinds of ObjectKindFilter; a
// passport opened for correction in its editor, and the three passport
// reports started in the wait window.
#include "objects/passportreports.h"
#include "platform/db/dataset.h"
#include "shell/mainlogic.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class CheckedComboBox;
class TDataModule1;

namespace objects {

class PassportJournalLogic {
public:
    explicit PassportJournalLogic(TDataModule1& dm);
    db::Dataset& list() { return list_; }

    // The inspector filter (the passport's FAM); empty = every inspector.
    void setInspector(const QString& name) { inspector_ = name; }
    const QString& inspector() const { return inspector_; }

    // Rebuilds and reopens the list and counts it.
    void sql_execute();
    qint64 count() const { return count_; }
    // "Всего " + count + " паспортов КБ".
    QString countText() const;

    // "Корректировка": the current row's passport in its editor (Global.Tag
    // 70 meanwhile); "Объект не найден" when its object is gone.
    void correct();

    // The wait window's opening for a report of the department choice.
    static OpenContext reportContext(PassportReport kind);

private:
    TDataModule1& dm_;
    db::Dataset list_;
    QString inspector_;
    qint64 count_ = 0;
};

class TFmStatPB : public QDialog {
    Q_OBJECT
public:
    explicit TFmStatPB(QWidget* parent = nullptr);
    ~TFmStatPB() override;
    PassportJournalLogic& logic() { return logic_; }

    void sql_execute();
    void inspectorClicked();
    void allClicked();
    void kindClicked();
    void clearKindClicked();
    void districtChanged();
    void districtTreeClicked();
    void correctClicked();
    void reportClicked(PassportReport kind);

    QTableView* DBGrid1;
    QLabel* Label_inspek;
    QPushButton* BitBtn_inspek;
    QPushButton* SpeedButton_all;
    QPushButton* BitBtn_vid;
    QCheckBox* CheckBox_vid;
    QPushButton* SpeedButton_clear_vid;
    QPushButton* BitBtn_apply;
    QWidget* Panel_raion;
    QPushButton* BitBtn_raion;
    CheckedComboBox* ComboBox_raion;
    QPushButton* BitBtn_correct;
    QPushButton* BitBtn_pkb;
    QPushButton* BitBtn_stat;
    QPushButton* BitBtn_stat_small;
    QPushButton* BitBtn_exit;
    QLabel* StatusBar1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showKindTick();
    PassportJournalLogic logic_;
    bool shown_ = false;
};

// Registers "TFmStatPB" (the journal) and "TFmWait" (its reports).
void registerPassportJournalWindows();

} // namespace objects
