#pragma once
// Emergencies at an object ("Чрезвычайные ситуации", TCHS_FORM, table
// CHS_OBG) and the tree picker of their kinds ("Виды чрезвычайных
// ситуаций", Tvib_vida_chs).
//
// Contexts (Global.Tag at creation): 10 the emergencies of the object of
// OBJ; any other: CHS_OBG keeps the selection (and filter) its caller left.
//
// A kind in the picker carries the value 1000 × level + ID for a kind with
// sub-kinds and −(1000 × level + ID) for one without; the kind's ID is
// |value| mod 1000, its level |value| div 1000.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"
#include "platform/ui/teardown.h"

#include <QList>
#include <QString>
#include <memory>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QComboBox;
class QTableView;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace objects {

// ---------------------------------------------------------------- kind tree

struct EmergencyKind {
    int id = 0;
    int level = 1;
    bool hasChildren = false;
    QString name;
    int value() const { return (hasChildren ? 1 : -1) * (1000 * level + id); }
    // The name with its indentation.
    QString text() const;
};
inline int kindIdOf(int value) { return (value < 0 ? -value : value) % 1000; }
inline int kindLevelOf(int value) { return (value < 0 ? -value : value) / 1000; }
// The modal result of a cancelled picker.
inline constexpr int kPickerCancelled = 2;

// The kinds as the shared tree query lists them (in tree order).
QList<EmergencyKind> loadEmergencyKinds(db::Dataset& tree);
// The first kind whose text contains the search text (ignoring case); -1 when none.
int findEmergencyKind(const QList<EmergencyKind>& kinds, const QString& text);

class Tvib_vida_chs : public QDialog {
    Q_OBJECT
public:
    // The kind list is read (and closed afterwards); the item of currentId is selected.
    explicit Tvib_vida_chs(int currentId, QWidget* parent = nullptr);
    ~Tvib_vida_chs() override { ui::silenceChildren(this); }
    const QList<EmergencyKind>& kinds() const { return kinds_; }
    QString searchText() const;
    // "Поиск".
    void search(const QString& text);
    // "Применить": without a selection nothing happens.
    void apply();
    // "Отказ".
    void cancel();

    QLineEdit* EditSearch;
    QListWidget* ListBox1;
    QPushButton* BtnApply;
    QPushButton* BtnCancel;

private:
    QList<EmergencyKind> kinds_;
};

// ---------------------------------------------------------------- emergencies

class EmergenciesLogic {
public:
    explicit EmergenciesLogic(TDataModule1& dm);
    int context() const { return context_; }
    db::Dataset& emergencies() const; // CHS_OBG
    db::Dataset& kinds() const;       // AGS_VID_CHS
    db::Dataset& scales() const;      // AGS_SCALE_CHS

    void RANGE_ZAP();
    // A new emergency of the object: today, now, scale 0, the user; stored at once.
    void NEW_ZAP();
    void newClicked();
    // "  Удалить": true when the window is to close (the last row went and
    // no new one was wanted).
    bool deleteClicked();
    void chooseInspector();
    // "Тип ЧС" with the picker's modal result.
    void kindPicked(int result);
    // The lists the names come from, opened again when closed.
    void reopenLists();
    // Closing: the required fields (raises), pending changes posted, CHS_OBG
    // closed and unfiltered.
    void closing();

    // The names the grid shows.
    QString kindName(const QVariant& id) const;
    QString scaleName(const QVariant& id) const;

private:
    TDataModule1& dm_;
    int context_;
};

class TCHS_FORM : public RecordDialog {
    Q_OBJECT
public:
    explicit TCHS_FORM(QWidget* parent = nullptr);
    ~TCHS_FORM() override;
    EmergenciesLogic& logic() { return logic_; }

    void newClicked();
    void deleteClicked();
    void kindClicked();
    void showKind();

    QTableView* DBGrid1;
    ui::DateEdit* DBEditDATE_ZVK;
    QLineEdit* DBEditTIME_ZVK;
    ui::DateEdit* DBEditDATE_LIC;
    QLineEdit* DBEditTIME_LIC;
    QLineEdit* DBEditNAME;
    QLineEdit* EditVID_CHS;
    QPushButton* BtnKind;
    QComboBox* ComboSCALE;
    QLineEdit* DBEditREASON;
    QLineEdit* DBEditGIB;
    QLineEdit* DBEditTRAVM;
    QLineEdit* DBEditYSCHERB;
    QLineEdit* DBEditSPASENO;
    QLineEdit* DBEditFAM;
    QPushButton* BtnInspector;
    QPlainTextEdit* DBMemoTEXT;
    QPushButton* BtnNew;
    QPushButton* BtnDelete;
    QPushButton* BtnExit;

protected:
    bool mayClose() override;

private:
    EmergenciesLogic logic_;
};

} // namespace objects
