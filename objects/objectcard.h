#pragma once
// The object card "Карточка объекта" (TKOD_FORM): the one object row of
// DataModule1's OBJ, its identity and building data, its address, its
// entrepreneurship data, the inspections and records of the three kinds of
// supervision, and the buttons that open every record of the object. The
// window binds and forwards; what it does lives in ObjectCardLogic.
//
// A caller sets Global.Tag (9 from the register, 15 from an inspection card),
// positions OBJ on the object (or appends a new one with appendNewObject),
// shows the card through ui::messages().exec and restores its Tag. The card
// has no close box: it is left through "Выход" (which insists on the
// required fields for an object of the own department) or by deleting the
// object.
#include "objects/objectcardlogic.h"

#include <QDialog>
#include <QMap>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace ui {
class DateEdit;
}

namespace objects {

class TKOD_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TKOD_FORM(QWidget* parent = nullptr);
    ~TKOD_FORM() override;

    ObjectCardLogic& logic() { return *logic_; }

    // ---- what the buttons and events do (public for the tests)
    void showUpper(UpperPage p);
    UpperPage upperPage() const;
    // The user turns the lower pages.
    void turnToPage(int page);
    // Stores what the documents page holds pending; false keeps the user on it.
    bool leaveDocumentsPage();
    int lowerPage() const;
    bool lowerPageVisible(int page) const;
    // Every activation (also after a child window closed).
    void activateCard();
    void chooseKind();     // "Вид объекта :"
    void exitCard();       // "Выход"
    void deleteCard();     // "  Удалить"
    void printCard();      // "Печать КНД"
    // The street edit: text typed, the timer, leaving.
    void streetTyped(const QString& text);
    void streetTimer();
    void streetLeave();
    void streetListChosen(); // double click in the street list
    bool streetListShown() const;
    // A launcher button.
    void runLauncher(Launcher l, int page, const QString& sender);
    // The widget that shows an OBJ field (for the focus of the required check).
    QWidget* controlOf(const QString& field) const;
    // Where a failed required check leaves the user.
    void showRequiredFailure(const RequiredCheck& c);

    // ---- upper part
    QToolButton* SpeedButton1; // "Информация по ЭКНД"
    QToolButton* SpeedButton2; // "Данные ОЗ"
    QStackedWidget* UpperPages;
    QWidget* PageIdentity;
    QWidget* PageBuilding;
    // identity page
    QLineEdit* EditName;
    QPushButton* BtnOrg;
    QLineEdit* EditOrg;
    QCheckBox* CheckGPN;
    QCheckBox* CheckGNGO;
    QCheckBox* CheckCHS;
    QPushButton* BtnKnd;
    QLineEdit* EditKnd;
    ui::DateEdit* EditDateCreat;
    QCheckBox* CheckArj;
    QPushButton* BtnInspek;
    QLineEdit* EditInspek;
    QPushButton* BtnKind;
    QLineEdit* EditCodIdent;
    QLineEdit* EditKindName;
    QComboBox* ComboKateg;
    QPushButton* BtnVEDOM;
    QComboBox* ComboVedom;
    QLabel* LabelVedomFull;
    QCheckBox* CheckKvo;
    QPlainTextEdit* MemoRukov;
    QLineEdit* EditTelefon;
    // building page
    QLineEdit* EditDistPch;
    QLineEdit* EditPch;
    QLineEdit* EditArea;
    QLineEdit* EditCreateYear;
    QLineEdit* EditMajorRepairs;
    QLineEdit* EditEtag;
    QLineEdit* EditOgnest;
    QCheckBox* CheckGaz;
    QCheckBox* CheckTimberline;
    QCheckBox* CheckInfstroen; // "Характ. строения"
    QCheckBox* CheckInform;    // "Наружное водоснабжение"
    QCheckBox* CheckVidPo;     // "Вид пожарной охраны"
    QComboBox* ComboElshit;
    QComboBox* ComboKrovl;
    QComboBox* ComboEtagPerSg;
    QCheckBox* CheckCherdak;
    QCheckBox* CheckPodval;
    QGroupBox* FramePodval;
    QComboBox* ComboSovmPodv;
    QComboBox* ComboPodvPerSg;
    QComboBox* ComboSostPodv;
    // address
    QGroupBox* GroupAddress;
    QLineEdit* EditStreet;
    QTableView* StreetList;
    QToolButton* BtnClearStreet;
    QPushButton* BtnNpCod;
    QComboBox* ComboNpCod;
    QLineEdit* EditDom;
    QLineEdit* EditKorp;
    QLineEdit* EditLiter;
    QPushButton* BtnTerritory;
    QComboBox* ComboTerritory;
    QLineEdit* EditNomInTerritory;
    QPushButton* BtnExit;
    // lower pages
    QTabWidget* PageControl;
    std::array<QWidget*, 5> Pages{};
    QPushButton* BtnSOBSTV;
    QComboBox* ComboSobstv;
    QComboBox* ComboVidOb;
    QPushButton* BtnOWNER;
    QComboBox* ComboOwner;
    QPushButton* BtnVID_ORG;
    QComboBox* ComboVidOrg;
    QPushButton* BtnVID_ORGANIZ1;
    QComboBox* ComboVidOrganiz;
    QCheckBox* CheckAdpi;
    QCheckBox* CheckPkb;
    QPushButton* BtnWaterSupply;
    std::array<QTableView*, 4> GridRasp{}; // pages 1..3
    QPushButton* BtnTERR_GO;
    QComboBox* ComboTerrGo;
    QPushButton* BtnKATEG_GO; // hidden
    QComboBox* ComboKategGo;  // hidden
    QPushButton* BtnCLASS_CHS;
    QComboBox* ComboClassChs;
    QWidget* DocumentsHost;
    // bottom
    QPushButton* BtnDelete;
    QPushButton* BtnPrint;
    QTimer* Timer1;

    // Launcher buttons by objectName.
    QMap<QString, QPushButton*> launcherButtons;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    QWidget* buildIdentityPage();
    QWidget* buildBuildingPage();
    QGroupBox* buildAddress();
    QWidget* buildEkndPage();
    QWidget* buildSupervisionPage(int page);
    QWidget* buildDocumentsPage();
    void bindFields();
    void refreshDerived();
    void updateSupervisionPages();
    void updateTextBoxes(bool untick);
    void positionStreetList();
    void hideStreetList();
    void setLowerPage(int page);
    QPushButton* launcherButton(Launcher l, int page, const QString& caption, const QString& name);

    std::unique_ptr<ObjectCardLogic> logic_;
    QMap<QString, QWidget*> controls_;
    bool programmaticPage_ = false;
    bool closing_ = false;
    bool shownOnce_ = false;
};

// Registers the card ("TKOD_FORM") with the main window's dispatch and the
// kind picker (several kinds, Tag 0) as the shell's object-kind picker. The
// card's opener reopens OBJ on the context's options "ID_RAION" and
// "OBJCT_COD" when given, or appends a new object for "new" = true.
// Also reads the per-administration KND settings ([KND] of kestor.ini).
// Start-up calls it once, after the data module has loaded the settings.
void registerObjectWindows();

} // namespace objects

using objects::TKOD_FORM;
