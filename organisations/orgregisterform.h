#pragma once
// "Реестр ЮЛ/ИП": the register of legal entities and entrepreneurs and the
// organisation picker of the other windows. The window binds the shared
// dataset OB_ORGANIZ and forwards every action to orgs::OrgRegister.
//
// A caller creates the window, sets its Tag (orgs::Context), may preset the
// search by its own INN, shows it through ui::messages().exec and reads Tag
// afterwards: the context + 100 after a pick (context 11 excepted).
#include "organisations/orgregister.h"
#include "platform/ui/teardown.h"

#include <QDialog>
#include <QLabel>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace ui {
class DateEdit;
class DatasetModel;
class Debounce;
} // namespace ui

namespace orgs {

// A bar that toggles the detail panel when clicked.
class ClickBar : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace orgs

class Turidit_org_form : public QDialog {
    Q_OBJECT
public:
    // Needs the data module connected (raises db::Error otherwise).
    explicit Turidit_org_form(QWidget* parent = nullptr);
    ~Turidit_org_form() override;

    orgs::OrgRegister& logic() { return *logic_; }
    // The opening context; after a pick the context + 100.
    int Tag() const { return logic_->tag(); }
    void setTag(int tag) { logic_->setTag(tag); }
    // The caller's own INN: search mode "по ИНН" with that text.
    void presetInn(const QString& inn);

    // ---- "Система поиска"
    QGroupBox* GroupBoxSearch = nullptr;
    QComboBox* ComboBox1 = nullptr;            // search mode
    QLineEdit* Edit1 = nullptr;                // search text
    QComboBox* DBLookupComboBox3 = nullptr;    // "По типу организации"
    QPushButton* BitBtnSearch = nullptr;       // "&Поиск"
    QPushButton* BitBtnSearchXML = nullptr;    // "Поиск в &ФНС"
    QCheckBox* CheckBox1 = nullptr;            // "Только с лицензиями"
    QPushButton* BitBtn4 = nullptr;            // "Выбрать"
    QPushButton* BitBtn3 = nullptr;            // "Выход"
    ui::Debounce* Timer1 = nullptr;            // 500 ms

    // ---- "Список организаций"
    QTableView* DBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;            // "Добавить"
    QPushButton* BitBtn6 = nullptr;            // "Добавить выбранные в организацию"
    QPushButton* btnUpdate = nullptr;          // "&Обновить из ФНС"
    QPushButton* BitBtn2 = nullptr;            // "Удалить"
    orgs::ClickBar* Panel6 = nullptr;          // the detail panel toggle

    // ---- the detail panel
    QWidget* PanelDetail = nullptr;
    QLineEdit* DBEditNAME = nullptr;
    QLineEdit* DBEditNAME_SOCR = nullptr;
    QComboBox* DBLookupComboBoxVID = nullptr;
    QLabel* LabelVidDescrip = nullptr;
    ui::DateEdit* DBDateDAT_REG = nullptr;
    QLineEdit* DBEditSOST = nullptr;
    ui::DateEdit* DBDateINPUT_ABOUT_SOST = nullptr;
    QLineEdit* EditINN = nullptr;              // plain box: checked when left
    QLineEdit* DBEditKPP = nullptr;
    QLineEdit* DBEditOGRN = nullptr;
    QLineEdit* DBEditOKATO = nullptr;
    QLineEdit* DBEditMAIN_VID_DEYAT = nullptr;
    QPushButton* btnOkved = nullptr;           // "Прочие ВЭД"
    QLineEdit* DBEditFIO_RUK = nullptr;
    QLineEdit* DBEditNAME_RUK = nullptr;
    QLineEdit* DBEditOTCH_RUK = nullptr;
    QLineEdit* DBEditSUBIEKT_RF = nullptr;
    QLineEdit* DBEditNAME_RAION = nullptr;
    QLineEdit* DBEditNAME_GOROD = nullptr;
    QLineEdit* DBEditNAME_PUNKT = nullptr;
    QLineEdit* DBEditUR_ADR = nullptr;
    QLineEdit* DBEditNOM_DOM = nullptr;
    QLineEdit* DBEditNOM_KORPUS = nullptr;
    QLineEdit* DBEditNOM_KVARTIRA = nullptr;
    QLineEdit* DBEditPOCHT_INDEX = nullptr;
    QLineEdit* DBEditTEL_RUK = nullptr;
    QLineEdit* DBEditKOD_GORODA = nullptr;
    QLineEdit* DBEditFAX = nullptr;
    QLineEdit* DBEditEMAIL = nullptr;
    QLineEdit* DBEditORGAN_REG = nullptr;
    QLineEdit* DBEditNAIM_BANK = nullptr;
    QLineEdit* DBEditREKV_BANK = nullptr;
    QComboBox* DBLookupComboBoxFORMA = nullptr;    // "Организ.-правовая форма"
    QComboBox* DBLookupComboBoxORGANIZ1 = nullptr; // "Тип организации"
    QGroupBox* GroupBoxLicences = nullptr;         // "Лицензии ЗЕМК"
    QTableView* DBGridLicences = nullptr;
    QPushButton* BitBtn7 = nullptr;                // "Добавить лицензию ЗЕМК"

    // ---- handlers
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtnSearchClick();
    void BitBtnSearchXMLClick();
    void btnUpdateClick();
    void btnOkvedClick();
    void Timer1Timer();
    void ComboBox1Change();
    void DBLookupComboBox3CloseUp();
    void Panel6Click();
    void DBGrid1DblClick();
    void EditINNExit();
    void DBEditNAMEExit();
    void DBEditKPPExit();
    void DBEditOGRNExit();
    void DBEditOKATOChange();

    // Enables and colours the controls for the current row and the flags.
    void updateControls();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void bindFields();
    void fillSearchTypes();
    void rowChanged();
    void showKindDescription();

    std::unique_ptr<orgs::OrgRegister> logic_;
    ui::DatasetModel* model_ = nullptr;
    ui::DatasetModel* licenceModel_ = nullptr;
    int timerMode_ = 0;
    bool shown_ = false;
    bool checkingInn_ = false;
    bool closing_ = false;
    QList<QWidget*> restricted_; // read-only for rows the user may not edit
};

// "Прочие виды экономической деятельности организации": the names of the
// organisation's additional activity codes.
class TfrmOkved : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOkved(const QStringList& names, QWidget* parent = nullptr);
    ~TfrmOkved() override { ui::silenceChildren(this); }
    QTableWidget* DBGrid1 = nullptr;
};

// Opens the picker in a context (orgs::Context) for a caller: presets the
// search by the caller's INN when it has one, writes into target instead of
// the data module's dataset of the context when given, restricts context 6
// to the used INNs. Returns the window's Tag when it closed: context + 100
// after a pick.
int ShowOrganisationPicker(int context, const QString& callerInn = {}, db::Dataset* target = nullptr,
                           orgs::UsedInnColumn usedInn = orgs::UsedInnColumn::None);

// Registers the window's opener with the main window's dispatch
// ("Turidit_org_form") and ShowOrganisationPicker as the shell's
// organisation picker.
void registerOrganisationWindows();
