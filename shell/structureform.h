#pragma once
// "Настройка структуры ГПН" (TAdd_raion_form): the departments of a regional
// database, their tree, codes, names, kinds and superiors. The work is done
// by structure::DepartmentStructure; the form binds and forwards.
#include "shell/structure.h"
#include "platform/ui/teardown.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QWidget;

class TAdd_raion_form : public QDialog {
    Q_OBJECT
public:
    explicit TAdd_raion_form(TDataModule1& dm, QWidget* parent = nullptr);
    ~TAdd_raion_form() override { ui::silenceChildren(this); }

    structure::DepartmentStructure& logic() { return logic_; }
    // The department the grid stands on, 0 when none.
    int current() const;
    void selectDepartment(int cod);

    QTreeWidget* TreeView1;
    QListWidget* ListBox1;   // subjects, under "Выберите регион"
    QListWidget* ListBox2;   // regions, under "Выберите субъект"
    QTableWidget* DBGrid1;
    QWidget* Panel1;         // the detail panel
    QSpinBox* SpinEdit1;     // "Код:" (the last three digits)
    QLineEdit* DBEdit1;      // FULL_NAME
    QLineEdit* DBEdit2;      // NAME
    QComboBox* DBLookupComboBox1; // COD_PREDOK
    QToolButton* SpeedButton1;    // clears COD_PREDOK
    QComboBox* DBComboBox1;       // TIP_BD
    QPushButton* BitBtn1;    // "Добавить"
    QPushButton* BitBtn2;    // "Удалить"
    QPushButton* BitBtn3;    // "Выход"

    void FormActivate();
    void ListBox1Click();
    void ListBox2Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void SpinEdit1Exit();

private:
    // No region chosen: nothing listed, nothing to add or delete.
    void forgetRegion();
    void showList(int keep);
    void showCurrent();
    int subjectCode() const;
    QString regionCode() const;

    structure::DepartmentStructure logic_;
    QList<QPair<QString, QString>> regions_;
    bool filling_ = false;
};

void registerStructureWindow();
