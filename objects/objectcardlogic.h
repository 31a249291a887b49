#pragma once
// What the object card does, without a screen. The card edits the one
// object row of DataModule1's shared dataset OBJ (the caller positions it:
// reopened on ID_RAION + OBJCT_COD, or appended as a new object) and opens
// every record that belongs to the object.
//
// Opening context: Global.Tag 9 (from the object register) or 15 (from an
// inspection card: the three supervision pages stay hidden). While a record
// window is open the card sets Global.Tag 10 (and Global.typ_nadzor to the
// supervision of its page where the record has one) and puts both back when
// it closes.
//
// Record windows are not created here: the card dispatches them through the
// main window's registry (openWindow) with an OpenContext whose options tell
// the window's opener what the card expects (shell/launch.h); a window that
// is not installed yet says so.
#include "objects/objectidentity.h"
#include "platform/db/dataset.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TDataModule1;

namespace objects {

// ---------------------------------------------------------------- pages

// The lower pages of the card.
enum CardPage : int { kPageEknd = 0, kPageGpn = 1, kPageGngo = 2, kPageChs = 3, kPageDocuments = 4 };
// The upper pages (switched by "Информация по ЭКНД" and "Данные ОЗ").
enum class UpperPage { Identity, Building };

// The first required field that is missing: where it is and which field.
struct RequiredCheck {
    bool ok = true;
    UpperPage upper = UpperPage::Identity; // the upper page to show
    bool lowerEknd = false;                // the lower pages go to "Данные ЭКНД"
    QString field;                         // the field whose control gets the focus
};

// ---------------------------------------------------------------- record launchers

enum class Launcher {
    Prescriptions,    // "Предписания" (1, 2, 3)
    InfoLetters,      // "Информационные письма по ПБ" (1), "Информационные письма" (2, 3)
    Propaganda,       // "Агит. работа" (1, 2, 3)
    Acts,             // "Акты" (1, 2, 3)
    AdminCase,        // "Административное дело" (1, 2, 3)
    Training,         // "Обучение ППБ" (1), "Обучение" (2, 3)
    FireProofing,     // "Огнезащитные работы" (1)
    Fires,            // "Пожары" (1)
    Planned,          // "Плановые" (1, 2, 3), button tag 1
    ControlOfOrder,   // "По контролю предписания" (1, 2, 3), button tag 2
    OtherUnplanned,   // "Другие внеплановые" (1, 2, 3), button tag 3
    FireInquiry,      // "Дознание по пожару" (1), button tag 4
    InspectionResults,// "Результаты НПР" (1, 2, 3)
    SubObjects,       // "Подобъекты" (0)
    Authorities,      // Алг. "Органы гос. власти" (0), web menu 37
    Declarations,     // "Декларация" (0)
    RiskAssessments,  // "НОР" (0)
    FireAutomatics,   // "Системы защиты СППЗ" (0)
    Passports,        // "Паспорт безопасности" (0)
    WaterSupply,      // "Внутренний водопровод" (0)
    CivilDefenceObjects,  // "Объекты(сооружения) ГО" (2)
    CivilDefenceProperty, // "Имущество ГО" (2)
    Emergencies,      // "Проишествия и ЧС" (3)
};

// How a launcher opens its window.
struct LauncherSpec {
    Launcher launcher;
    QString formClass;   // "TPREDP_form"
    QString dataset;     // the shared dataset the window's creation fills ("OB_PREDP"); empty: none
    QString caption;     // the name the card gives the window (also when it is not available)
    bool savesTag;       // Global.Tag := 10 while open, restored afterwards
    bool pageSupervision;// Global.typ_nadzor := the page's supervision type, 0 afterwards
    bool lastRow;        // rows: the last one is made current
    // What happens when the window's dataset is empty.
    enum class Empty { Show, Refuse, RefuseActs, AskNew, AskNewShared } empty;
    QString emptyText;   // the box's text or the question's first line
};
const LauncherSpec& launcherSpec(Launcher l);

// "Не введен обязательный пункт." and the other fixed texts.
inline const QString kRequiredItemMissing = QStringLiteral("Не введен обязательный пункт.");
inline const QString kRequiredOnClose =
    QStringLiteral("Не введены обязательные поля. Введите поля или удалите карточку объекта.");
inline const QString kNothingToDelete = QStringLiteral("Нет данных для удаления!");
inline const QString kNoKindForWater = QStringLiteral("Введите \"Вид объекта\" и повторите попытку");

// ---------------------------------------------------------------- hooks of other windows

// The territory window in its picking mode (tag 2): returns the window's tag
// after it closed (20 when a territory was chosen; OB_TERRITORY then stands
// on it). Not set: territories are not available.
using TerritoryPicker = std::function<int(int tag)>;
void setTerritoryPicker(TerritoryPicker picker);
// The page "Документы" of the card: a widget made for the card's page, and a
// function run when the user turns to it. Not set: the page says that the
// attached documents are not available.
struct DocumentsPage {
    std::function<QWidget*(QWidget* parent)> create;
    std::function<void(QWidget* page)> enter;
    // Stores what is pending on the page (a file just attached) as the user
    // leaves it or closes the card; false (told) keeps the user there.
    std::function<bool(QWidget* page)> leave;
};
void setDocumentsPage(DocumentsPage page);
const DocumentsPage& documentsPage();

// ---------------------------------------------------------------- the card

class ObjectCardLogic {
public:
    explicit ObjectCardLogic(TDataModule1& dm);
    ~ObjectCardLogic();
    ObjectCardLogic(const ObjectCardLogic&) = delete;
    ObjectCardLogic& operator=(const ObjectCardLogic&) = delete;

    TDataModule1& dm() const { return dm_; }
    db::Dataset& obj() const;
    // The card's own datasets.
    db::Dataset& kateg() const { return *kateg_; }             // IBdataSet_kateg: kind groups
    db::Dataset& vidObLoc() const { return *vidObLoc_; }       // AGS_VID_OB_LOC: entrepreneurship
    db::Dataset& currentRasp() const { return *currentRasp_; } // IBQ_Current_rasp

    // ---- creation and activation
    // Settlements and streets of the object's department, the street's name,
    // the water supply and the lists.
    void create();
    const QString& streetText() const { return streetText_; }
    bool hasWaterSupply() const;
    // Activation: territories reopened, Global.typ_nadzor := 0.
    void activate();
    // Opened from an inspection card.
    bool fromInspection() const;
    // Whether a lower page is shown (the supervision pages by the object's flags).
    bool pageVisible(int page) const;
    // A text field that the building page marks with a ticked box.
    bool textFilled(const QString& field) const;

    // ---- lower pages
    // The user turns to a page: its list is reopened, the corrector stamped,
    // the required fields checked (posting the row). False when the check
    // fails (the card then says so and returns to page 0).
    bool pageChanging(int page, RequiredCheck* failed = nullptr);
    // The inspections of the object for a supervision page (1 to 3).
    void openInspectionList(int page);
    // WHO_KOR := the first 14 characters of the user, a blank, today.
    void stampCorrector();
    static QString correctorStamp(const QString& user, const QDate& today);
    // CheckRequiredCardFields: posts the row, then the first missing field.
    RequiredCheck checkRequiredCardFields();
    // The card's caption of a required field ("Этажность"), and a refusal's
    // message followed by the caption of the field it stopped at.
    static QString requiredFieldCaption(const QString& field);
    static QString requiredMessage(const QString& text, const RequiredCheck& c);

    // ---- address
    // The street selection for the typed text: the object's department (and
    // settlement), each blank-separated word contained in the name.
    struct StreetQuery {
        QString sql;
        QVariantMap params;
    };
    StreetQuery streetQuery(const QString& text, bool withWords) const;
    void reopenStreets(const QString& text, bool withWords);
    // A street row chosen (double click, Enter, arrows): ADR_COD := its code.
    void streetChosen();
    // Leaving the street edit with its text; returns the text it shows afterwards.
    QString streetLeft(const QString& editText);
    // "Удалить улицу".
    void clearStreet();
    // Leaving "Дом", "Корпус(строение)" or "Литера": another object at the
    // address while the building data are incomplete offers to copy its
    // building data. Returns whether they were copied.
    bool checkAddressDuplicate();

    // ---- identity
    // "Вид объекта :" with the picker's result.
    KindChange kindPicked(int pickResult);
    // "Номер КНД".
    KndResult kndButton();
    // Leaving the KND edit: warns about a duplicate number.
    void kndLeft();
    // " ЮЛ/ИП/УО МЖФ": the organisation picker writes into the row; the INN
    // chosen is checked as the row is saved (one typed by hand is not).
    void chooseOrganisation();
    // "Закрепленный инспектор ".
    void chooseInspector();
    // "Территория ОТИ".
    void chooseTerritory();
    // Reference pickers of the table (button objectName -> field).
    struct ReferencePicker {
        QString button;    // objectName of the button
        QString source;    // data source of DataModule1
        QString caption;   // dialog caption
        QStringList fields, titles;
        QList<int> widths;
        QString field;     // OBJ's field
        QString key;       // the list's key
        bool settlementPanel = false;
    };
    static const QList<ReferencePicker>& referencePickers();
    // Runs the shared pick list for one of them.
    void pickReference(const ReferencePicker& p);
    // The full name of the fire-danger class.
    QString fireClassFullName() const;

    // ---- texts of the building page (the memo window)
    void editText(const QString& field, const QString& caption);

    // ---- deletion, printing, closing
    // "  Удалить": true when the object was deleted (the card closes).
    bool deleteObject();
    // "Печать КНД".
    void print();
    // "Выход": true when the card may close; failed tells what is missing.
    bool closeCard(RequiredCheck* failed = nullptr);

    // ---- record launchers (the card's pages 0 to 3)
    // The supervision type of a lower page (1 to 3; 0 for others).
    static int pageSupervision(int page);
    // Runs a launcher from a page. sender: objectName of the pressed button.
    void launch(Launcher l, int page, const QString& sender = {});
    // Double click in an inspection grid (the current row of IBQ_Current_rasp).
    void inspectionDoubleClicked(int page);
    // The captions of the inspection windows and of the journal.
    static QString inspectionCaption(int kind, int typNadzor);
    static QString journalCaption(int typNadzor);
    // The hint of "Внутренний водопровод".
    QString waterSupplyHint() const { return hasWaterSupply() ? QStringLiteral("есть информация") : QStringLiteral("нет информации"); }

    // The window the card shows its own messages over (web pages).
    QWidget* window = nullptr;

private:
    void launchInspection(int buttonTag, int page, const QString& sender);
    void launchWaterSupply(int page);
    void launchSubObjects();
    void reopenWaterSupply();
    QVariant idRaion() const;
    QString codIdent() const;

    TDataModule1& dm_;
    std::unique_ptr<db::Dataset> kateg_, vidObLoc_, currentRasp_;
    QString streetText_;
    int inspectionPage_ = 0;
};

} // namespace objects
