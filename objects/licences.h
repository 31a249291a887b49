#pragma once
// Licences of organisations ("Лицензия ЗЕМК", TForm_LIC_ZEMK) over the shared
// dataset OB_ORG_LICENCE: searched from the two main-menu items (window Tag 6
// fire-safety services, Tag 4 risk assessment) and kept per organisation
// from the register (context 0, the organisation's INN).
//
// Licences link to organisations by INN; the first digit of a licence number
// is the ministry's regional centre that issued it.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"
#include "shell/mainlogic.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace objects {

// One entry of the regional-centre box: its caption and the first digit of
// the licence numbers it issues (0: no filter).
struct RegionalCentre {
    QString caption;
    int value;
};
// The box's entries, in the order shown.
const QList<RegionalCentre>& regionalCentres();
// The entry preselected for a department code; -1 when none is.
int preselectedCentre(int idRaion);

// The search modes, in the order of the mode box.
enum class LicenceSearch { ByName = 0, ByInn = 1, ByNumber = 2 };

inline const QString kLicenceNoInn = QStringLiteral("ИНН организации не определён. Введите ИНН и повторите попытку!");
inline const QString kLicenceIncomplete =
    QStringLiteral(" Удалите запись или заполните обязательные поля: номер лицензии, дата регистрации!");

class LicenceLogic {
public:
    // options: those of the opener (readOnlyList, LicenceKindCondition,
    // allRegionalCentres, disableDetailGroups, INN, NEW_ZAP, hideSearchPanel).
    LicenceLogic(TDataModule1& dm, int formTag, const QVariantMap& options);
    ~LicenceLogic();
    LicenceLogic(const LicenceLogic&) = delete;
    LicenceLogic& operator=(const LicenceLogic&) = delete;

    db::Dataset& licences() const; // OB_ORG_LICENCE
    db::Dataset& kinds() const;    // AGS_VID_LICENCE

    int formTag() const { return tag_; }
    QString caption() const { return caption_; }
    QString kindCondition() const { return kindCondition_; }
    QString inn() const { return inn_; }
    bool searchPanel() const { return !hideSearch_; }
    bool registerContext() const { return hideSearch_; }
    bool readOnlyList() const { return readOnlyList_; }
    bool allCentres() const { return allCentres_; }
    bool detailGroupsDisabled() const { return disableDetails_; }
    // The centre box's choice (-1: none) and whether the user may change it.
    int centre() const { return centre_; }
    void setCentre(int index) { centre_ = index; }

    // "&Поиск" and every change of the centre box.
    void search(LicenceSearch mode, const QString& text);
    // The licences of the context's INN.
    void openOwn();
    // A new licence for the INN, stored at once.
    void NEW_ZAP(const QString& inn);
    // "Добавить": false (and the user told) without an INN.
    bool addClicked();
    // "Удалить": true when the window is to close (the list is empty).
    bool deleteClicked();
    // Closing: false (and the user told) while a licence added or changed here
    // lacks its number or date; an empty licence added here is removed.
    bool closing();

    // Whether a row was added or edited in this window.
    bool touchedHere(const QVariant& idRaion, const QVariant& uni) const;
    bool addedHere(const QVariant& idRaion, const QVariant& uni) const;

private:
    static QString key(const QVariant& idRaion, const QVariant& uni);
    TDataModule1& dm_;
    int tag_;
    QString caption_;
    QString kindCondition_;
    QString inn_;
    bool readOnlyList_ = false;
    bool allCentres_ = false;
    bool disableDetails_ = false;
    bool hideSearch_ = false;
    int centre_ = -1;
    QSet<QString> added_;
    QSet<QString> touched_;
    QMetaObject::Connection stateConn_;
};

class TForm_LIC_ZEMK : public RecordDialog {
    Q_OBJECT
public:
    TForm_LIC_ZEMK(int formTag, const QVariantMap& options, QWidget* parent = nullptr);
    ~TForm_LIC_ZEMK() override;
    LicenceLogic& logic() { return logic_; }

    void searchClicked();
    void addClicked();
    void deleteClicked();
    // After a new licence: the kind text hidden, both groups enabled.
    void showNewLicence();

    QWidget* Panel6;
    QComboBox* ComboMode;
    QLineEdit* EditSearch;
    QComboBox* ComboCentre;
    QPushButton* BtnSearch;
    QTableView* DBGrid1;
    QGroupBox* GroupOrg;
    QGroupBox* GroupLic;
    QLineEdit* DBEditINN;
    QLineEdit* DBEditNAME_ORG;
    QLineEdit* DBEditADRES;
    QLineEdit* DBEditVID_LIC;
    QComboBox* ComboVID_DEYAT;
    QLineEdit* DBEditNAPRAVL;
    QLineEdit* DBEditNOM_LIC;
    ui::DateEdit* DBEditD_AKRED;
    QLineEdit* DBEditSROK;
    ui::DateEdit* DBEditD_PREKR;
    QLineEdit* DBEditOSN_START;
    QLineEdit* DBEditOSN_PREK;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BtnExit;

protected:
    bool mayClose() override;

private:
    LicenceLogic logic_;
};

// Registers the window with the main window's dispatch ("TForm_LIC_ZEMK").
void registerLicenceWindow();

} // namespace objects
