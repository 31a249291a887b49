#pragma once
// The inspectors of the department ("Инспекторский состав", TINSPEK_FORM)
// over the shared dataset FIO, keyed by the password and the department.
//
// A password is never shown: the list masks it and the detail box is a
// password box that starts empty; what is typed there becomes the new
// password when the row is stored, an empty box keeps the old one. A new
// password that another inspector of the department already has (letter
// case ignored, as the login compares) is refused before anything is
// written.
#include "platform/db/dataset.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataModule1;

inline const QString kInspectorNeedsPassword = QStringLiteral("Необходимо ввести пароль инспектора");
inline const QString kInspectorNeedsSurname = QStringLiteral("Необходимо ввести фамилию инспектора");
inline const QString kInspectorHasObjects = QStringLiteral("За инспектором закреплены объекты\rУДАЛЕНИЕ НЕВОЗМОЖНО !");
inline const QString kInspectorIsAuthor =
    QStringLiteral("Фамилия инспектора фигурирует в базе\rУДАЛЕНИЕ НЕВОЗМОЖНО !");
inline const QString kInspectorPasswordTaken = QStringLiteral("Совпадение пароля, измените пароль!");

enum class InspectorFilter { Working = 0, Dismissed = 1, All = 2 };

// Why an inspector may not be deleted: kInspectorHasObjects,
// kInspectorIsAuthor, or empty. One EXISTS per table, stopping at the first.
QString inspectorDeletionRefusal(TDataModule1& dm, int idRaion, const QString& shortName);
// Whether another inspector of the department has the password (case ignored).
// The row (ownRaion, ownPassword) itself is left out; an empty ownPassword
// leaves nothing out.
bool passwordTaken(TDataModule1& dm, int idRaion, const QString& password, const QString& ownPassword);

class InspectorsLogic {
public:
    explicit InspectorsLogic(TDataModule1& dm);
    ~InspectorsLogic();
    InspectorsLogic(const InspectorsLogic&) = delete;
    InspectorsLogic& operator=(const InspectorsLogic&) = delete;

    db::Dataset& fio() const;
    // Regional databases (kinds 3 and 4) filter by department.
    bool departmentBoxShown() const { return regional_; }
    int departmentIndex() const { return deptIndex_; }
    InspectorFilter filter() const { return filter_; }

    void buildList();
    // The department box; item 0: every department.
    void departmentChanged(int index);
    // False (the user told) while the current row lacks its password or surname.
    bool filterChanged(InspectorFilter f);
    void add();
    // "Удалить": true when the row was deleted.
    bool remove();
    // The password box's text: the new password of the current row.
    void setNewPassword(const QString& text) { newPassword_ = text; }
    QString newPassword() const { return newPassword_; }
    // Closing: false (told) while the current row lacks its password or
    // surname; then TMP brought up to date and FIO reselected for the program.
    bool closing();
    // Which control should take the focus after a refusal: "password" or "surname".
    QString refusedField() const { return refused_; }

private:
    bool rowComplete();
    void beforePost(db::Dataset& d);
    TDataModule1& dm_;
    bool regional_ = false;
    int deptIndex_ = 0;
    QString deptFilter_;
    QVariant deptCode_;
    InspectorFilter filter_ = InspectorFilter::Working;
    QString newPassword_;
    QString refused_;
    std::function<void(db::Dataset&)> savedBeforePost_;
    QMetaObject::Connection rowConn_;
};

class TINSPEK_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TINSPEK_FORM(QWidget* parent = nullptr);
    ~TINSPEK_FORM() override;
    InspectorsLogic& logic() { return logic_; }

    void addClicked();
    void deleteClicked();
    void filterChosen(int index);
    void departmentChosen(int index);
    void closeWindow();
    void reject() override;
    bool wasClosed() const { return closed_; }

    QComboBox* ComboFilter;
    QComboBox* ComboRaion;
    QTableView* DBGrid1;
    QGroupBox* GroupInfo;
    QLineEdit* DBEditFAM;
    QLineEdit* DBEditNAME;
    QLineEdit* DBEditOTCH;
    QLineEdit* EditPassword;
    QComboBox* ComboDOLG;
    QComboBox* ComboZVAN;
    QComboBox* ComboSTATUS;
    QLineEdit* DBEditTEL;
    QCheckBox* CheckSUPER;
    QCheckBox* CheckPODPIS;
    QCheckBox* CheckUVOLEN;
    QLineEdit* DBEditPRIM;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BtnExit;

private:
    void listShown();
    void focusRefused();
    InspectorsLogic logic_;
    bool closed_ = false;
};

void registerInspectorsWindow();
