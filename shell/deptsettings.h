#pragma once
// The department's settings ("Параметры ОНД", TFNastr): its DISP_RAION row
// (names, head, staff, numbering and modes, database kind, superior
// department), the program-wide folders of NASTR and the object counts of
// OB_NEED_DATA. "OK" writes the three together and commits; "Отмена"
// writes nothing; closing the window otherwise writes the object counts only. The folders, the reference-system path and the numbering
// apply at once on "OK"; the rest at the next start.
#include "platform/db/dataset.h"
#include "shell/choicelist.h"

#include <QDialog>
#include <QSet>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TDataModule1;

// The reference-system folder with its separator: "/" when it contains one,
// else "\"; a folder that already ends with it is left as it is.
QString withFolderSeparator(const QString& path);
// The departments below code in DISP_RAION (through COD_PREDOK, any depth;
// a cycle ends where it closes).
QSet<int> descendantDepartments(TDataModule1& dm, int code);

const CodedChoices& databaseKinds();     // TIP_BD
const CodedChoices& workingModes();      // MODE_WORK
const CodedChoices& numberingKinds();    // TIP_NUMERIC
const CodedChoices& resolutionNumbering(); // TIP_NUMERIC_DAP
const CodedChoices& referenceSystems();  // NASTR.TYP_NSIS

class SettingsLogic {
public:
    explicit SettingsLogic(TDataModule1& dm);
    ~SettingsLogic();
    db::Dataset& department() const; // DISP_RAION: the own row
    db::Dataset& nastr() const { return *nastr_; }
    db::Dataset& counts() const { return *counts_; }
    db::Dataset& superiors() const { return *superiors_; }
    db::Dataset& list(const QString& field) const;

    // Showing: the counted objects, the own row (a new one when missing),
    // the counts row (made and stored when missing).
    void showing();
    // Whether the superior department may be chosen (not for kind 3).
    bool superiorShown() const;

    // The folder choices: the value the box then shows (empty: cancelled).
    QString chooseInfosystemFolder(const QString& current);
    QString chooseCivilDefenceProgram();
    QString chooseSaveFolder();

    // "OK": the three tables written together and committed, then Global.
    void ok(const QString& infosystem, const QString& civilDefence);
    // "Отмена": nothing written.
    void cancel();
    // The window closed otherwise (its close button, Esc): the object counts
    // typed are written and committed, the rest is dropped.
    void close();

private:
    void setField(db::Dataset& d, const QString& field, const QVariant& v);
    // Posts those of the datasets being edited in one write unit and commits it.
    void postTogether(std::initializer_list<db::Dataset*> datasets);
    TDataModule1& dm_;
    std::unique_ptr<db::Dataset> nastr_, counts_, superiors_;
    std::unique_ptr<db::Dataset> kinds_, modes_, numbering_, dapNumbering_, systems_;
    QSet<int> descendants_;
    QString saveFolder_;
    bool saveFolderChosen_ = false;
};

class TFNastr : public QDialog {
    Q_OBJECT
public:
    explicit TFNastr(QWidget* parent = nullptr);
    ~TFNastr() override;
    SettingsLogic& logic() { return logic_; }

    void okClicked();
    void cancelClicked();
    void showPage(int page);

    QPushButton* BtnPageMain;
    QPushButton* BtnPageCounts;
    QPushButton* BtnPageProgram;
    QStackedWidget* Pages;
    QLabel* LabelPredok;
    QComboBox* ComboPredok;
    QComboBox* ComboTIP_BD;
    QComboBox* ComboMODE_WORK;
    QComboBox* ComboTIP_NUMERIC;
    QComboBox* ComboTIP_NUMERIC_DAP;
    QComboBox* ComboTYP_NSIS;
    QLineEdit* EditPATHYEAR;
    QLineEdit* EditPATHOLDYEAR;
    QLineEdit* EditPATH_SAVE_DOC;
    QPushButton* BtnPathYear;
    QPushButton* BtnPathGoChs;
    QPushButton* BtnPathSave;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    // Esc and the close button: the window closes as SettingsLogic::close
    // has it; a failure to write keeps it open.
    void reject() override;

private:
    SettingsLogic logic_;
};

// Registers the administration windows (settings, inspectors) with the main
// window's dispatch.
void registerAdministrationWindows();
