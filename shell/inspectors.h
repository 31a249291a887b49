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
#include <optional>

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
// %1 the short name; %2 the characters the records hold, %3 which records.
inline const QString kInspectorNameTaken =
    QStringLiteral("Краткое имя «%1» уже есть у другого инспектора района: по нему за инспектором закрепляются "
                   "объекты и организации. Измените фамилию, имя или отчество.");
inline const QString kInspectorNameTooLong =
    QStringLiteral("Краткое имя «%1» длиннее %2 символов: столько для него отведено в записях (%3). Сократите "
                   "фамилию.");
inline const QString kInspectorRecordsKept =
    QStringLiteral("Объекты и организации, закрепленные за «%1», остались за другим инспектором района с тем же "
                   "кратким именем.");

enum class InspectorFilter { Working = 0, Dismissed = 1, All = 2 };

// Why an inspector may not be deleted: kInspectorHasObjects (objects of his
// department assigned to him by his short name), kInspectorIsAuthor, or
// empty. One EXISTS per table, stopping at the first.
QString inspectorDeletionRefusal(TDataModule1& dm, int idRaion, const QString& shortName);

// Why a short name ("Иванов И.И.") cannot be an inspector's of the
// department, read in t: another inspector of it has the name (his records
// would be taken for this one's), or it is longer than a column that assigns
// work or rights by it holds (schema::inspectorNameColumns; a name is never
// cut). Empty when it can. ownPassword: the inspector's own stored row, left
// out (empty for a new one).
QString inspectorNameRefusal(db::Database& db, db::Transaction& t, int idRaion, const QString& shortName,
                             const QString& ownPassword);

// An inspector's changed short name written in t, before his own row: his
// row is locked, then every record of his department that assigns work or
// rights to him by the old name takes the new one. What records who wrote a
// document keeps the name it was signed with. Raises db::Error (t to be
// undone) with inspectorNameRefusal's reason. When another inspector of the
// department also has the old name, the records cannot say whose they are:
// nothing is carried, they stay with that namesake (keptByNamesake).
struct InspectorNameCarried {
    bool keptByNamesake = false;
};
InspectorNameCarried carryInspectorName(db::Database& db, db::Transaction& t, int idRaion, const QString& password,
                                        const QString& oldName, const QString& newName);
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
    void whileWriting(db::Dataset& d, db::Transaction& t);
    void afterPost(db::Dataset& d);
    // A short name carried by the write being posted, for what follows it.
    struct Renamed {
        int idRaion = 0;
        QString password, oldName, newName;
        bool keptByNamesake = false;
    };
    std::optional<Renamed> renamed_;
    TDataModule1& dm_;
    bool regional_ = false;
    int deptIndex_ = 0;
    QString deptFilter_;
    QVariant deptCode_;
    InspectorFilter filter_ = InspectorFilter::Working;
    QString newPassword_;
    QString refused_;
    std::function<void(db::Dataset&)> savedBeforePost_, savedAfterPost_;
    std::function<void(db::Dataset&, db::Transaction&)> savedWhileWriting_;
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
