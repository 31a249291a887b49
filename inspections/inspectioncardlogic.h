#pragma once
// What the inspection card ("Целевые проверки") does, without a screen.
//
// The card works on DataModule1's shared dataset PROV_OBS (one row = one
// inspection with its order). Its details follow the current row through the
// data module's data-change handler: the kinds the row may take (IBQTIP_P),
// the objects the order covers (OB_PROV_TO_OBJCT) and the prescriptions a
// control inspection may check (PROV_OB_PREDP).
//
// Opening contexts (Global.Tag when the card is created):
//   10  the object card: the inspections whose order covers OBJ, of the list
//       Global.ID_PR_OB (1 planned, 2 control of a prescription, 3 other
//       unscheduled, 4 fire inquiry) and of Global.typ_nadzor (when not 0);
//       Global.my_flag with Global.ppr_result_uni names the row to stand on;
//   35  the planning window, 95 / 96 the journal of inspections: the one
//       inspection Global.ppr_result_id_raion / Global.ppr_result_uni;
//   90  the journal viewer: the viewer's query Q_PROSM (its text and its
//       first two parameters), standing on the viewer's row.
// Any other context is refused when the card is created.
//
// The windows of the inspection's documents are opened through the main
// window's dispatch (openWindow) with Global.Tag 5 (6 for the control of a
// prescription) and an OpenContext whose options say what the card expects
// of them (see documentContext).
#include "platform/db/dataset.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;
class TDataModule1;

namespace inspections {

// ---------------------------------------------------------------- kinds and lists

// Codes of MASTER (PROV_OB.TIP_P).
constexpr int kKindPlanned = 1;
constexpr int kKindControl = 2;
constexpr int kKindOther = 3;
constexpr int kKindFire = 8;

// The lists the object card opens (Global.ID_PR_OB).
constexpr int kListPlanned = 1;
constexpr int kListControl = 2;
constexpr int kListOther = 3;
constexpr int kListFire = 4;

// The condition on TIP_P of a list (a fixed fragment, " and ..."); empty for other values.
QString kindFilter(int list);
// The kind a new inspection of a list gets (0 for other values).
int kindOfList(int list);
// The list an inspection of that kind belongs to.
int listOfKind(int tipP);

// What an inspection is, from its dates: cancelled when cancelled is set;
// finished when end is set and not later than today; otherwise planned while
// begin is empty, current once it is set.
enum class InspectionState { Planned, Current, Finished, Cancelled };
InspectionState inspectionState(const QDate& begin, const QDate& end, const QDate& cancelled, const QDate& today);

// ---------------------------------------------------------------- document checks

// The order data a document needs.
struct OrderData {
    QDate datVines; // the order was issued
    QDate datBeg;   // the inspection began
    QString famVines;
    QVariant nom;   // number of the order (null = none)
    int tipP = 0;
};
// Empty when a document may be made; otherwise the message that says what
// to enter ("Прежде чем создать документ введите: ...") or what to correct.
QString documentCheckMessage(const OrderData& d);

// ---------------------------------------------------------------- panels by kind

struct KindLayout {
    bool orderPanels = true;   // number, "Совместно с кем:", issuer, planned date, prosecutor, check boxes
    bool controlGroup = false; // "Контроллируемое предписание"
    bool cancelGroup = true;   // cancellation date and reason
    bool fireButton = false;   // "О пожаре"
    bool kindsButton = false;  // "Справочник по видам проверок" is to be shown
};
KindLayout kindLayout(int tipP);

// ---------------------------------------------------------------- dependants

// Deletes the current inspection of p (the shared PROV_OBS or a list over
// PROV_OB with its update object) after "Удалить запись?", together with the
// objects of its order and its commission and experts, in one transaction.
// Refused with the list of its documents while any refers to it (counted
// again inside the transaction, with the inspection locked so that nothing
// is added meanwhile). One another user deleted first is told and the list
// read again. Returns whether the list changed (the inspection deleted, or
// the list read again).
bool deleteInspectionWithDependants(TDataModule1& dm, db::Dataset& p);

// ---------------------------------------------------------------- documents

enum class Document {
    Act,                 // "Акт проверки"
    Prescriptions,       // "Предписания"
    AdminCase,           // "Административное дело"
    Letters,             // "Инф. письма по ПБ"
    Propaganda,          // "Агит. работа"
    Fire,                // "О пожаре"
    PrescriptionControl, // "Контроль предписания"
};

// Option keys of the OpenContext a document window's opener receives from
// the card, besides the shell's launch options (shell/launch.h: "dataset",
// "lastRow", "empty", "emptyText"):
namespace card_option {
inline const QString kInspectionCard = QStringLiteral("inspectionCard"); // true
inline const QString kIdRaion = QStringLiteral("ID_RAION");             // the inspection's department
inline const QString kUniProverka = QStringLiteral("UNI_PROVERKA");     // the inspection's UNI
inline const QString kUniPredp = QStringLiteral("UNI_PREDP");           // the controlled prescription (control only)
inline const QString kTypNadzor = QStringLiteral("TYP_NADZOR");         // the inspection's supervision type
inline const QString kOwner = QStringLiteral("owner");                  // commission and experts: "PROV_OB"
} // namespace card_option

// The window class and context the card opens a document window with. The
// window's creation selects its rows for context 5 (6: the one prescription
// UNI_PREDP); its opener then, as the options say, moves to the last row
// ("lastRow"), or when there is none: "askShared" asks the shared question
// with "emptyText" and appends a record on Yes (closing unshown on No);
// "close" closes the window unshown.
struct DocumentLaunch {
    QString formClass;
    OpenContext context;
};
DocumentLaunch documentLaunch(Document d, const QVariant& idRaion, const QVariant& uni, const QVariant& uniPredp,
                              const QVariant& typNadzor);

// ---------------------------------------------------------------- the card

// Cancellation: what the card does after the rule applied.
enum class CancelStep { Done, FocusReason };

class InspectionCardLogic {
public:
    explicit InspectionCardLogic(TDataModule1& dm);
    ~InspectionCardLogic();
    InspectionCardLogic(const InspectionCardLogic&) = delete;
    InspectionCardLogic& operator=(const InspectionCardLogic&) = delete;

    TDataModule1& dm() const { return dm_; }
    db::Dataset& prov() const;       // PROV_OBS
    db::Dataset& objects() const;    // OB_PROV_TO_OBJCT
    db::Dataset& kinds() const;      // IBQTIP_P
    db::Dataset& controlled() const; // PROV_OB_PREDP
    db::Dataset& reasons() const { return *reasons_; } // cancellation reasons (MASTER, COD 6 and 8)
    bool hasRow() const;

    // ---- creation
    // The opening context (Global.Tag at creation).
    int context() const { return context_; }
    // "      Новая" is offered (not in contexts 90, 95 and 96).
    bool newAllowed() const;
    // "Карточка объекта >>" is shown (contexts 35, 95 and 96).
    bool objectCardButtonVisible() const;
    // Opens the reason list and selects the rows of the context (RANGE_ZAP).
    // Raises db::Error for a context the card does not serve.
    void create();
    // (Re)selects the rows of the opening context and positions on the row
    // the opener named, the row-leave check detached meanwhile.
    void RANGE_ZAP();

    // ---- records
    // A new inspection of the current object OBJ (the list Global.ID_PR_OB;
    // outside 1 to 4 the list of the current row's kind, else the other
    // unscheduled ones), together with the row of its object in
    // OB_PROV_TO_OBJCT, written in one transaction. Unlocks the card.
    void NEW_ZAP();
    // "  Удалить": refuses while documents of the inspection exist; otherwise
    // asks and deletes the inspection with its objects list and its commission
    // and experts in one transaction. True when no row is left (the card closes).
    bool deleteInspection();
    // What "  Удалить" would list for the current row: " Актов - 1;..." (empty when nothing).
    QString dependantsText();

    // ---- editing
    bool editingEnabled() const { return editing_; }
    void setEditingEnabled(bool on) { editing_ = on; }

    // Leaving "Когда вынес" or "Дата начала проверки": the two dates complete
    // each other, the numbering year follows the issue date (a new number of
    // that year), a missing number is taken.
    void orderDatesLeft();
    // Leaving the number: warns about another order with the same number.
    void numberLeft();
    // Leaving "Кол-во раб. дней:": warns above 20 days.
    void workingDaysLeft();
    // Leaving the cancellation date / reason.
    CancelStep cancellationDateLeft();
    void cancellationReasonLeft(bool dateEditorFocused);

    // ---- documents
    // The checks before any document; false after the message.
    bool CheckBeforeDocument();
    // A document button; nothing happens when its checks fail.
    void openDocument(Document d);

    // ---- other commands
    void chooseIssuer();     // "Распоряжение вынес :"
    void chooseSubObject();  // "Подобъект :"
    void clearSubObject();   // the clear button beside it
    void openCommission();   // "Состав комиссии :"
    void openExperts();      // "Привлеченные эксперты"
    void openObjects();      // "На какие ЭКНД выписано распоряжение"
    void openKinds();        // "Справочник по видам проверок"
    void openObjectCard();   // "Карточка объекта >>"
    // "Распоряжение": tag 0 the newest blank of the kind, 1 through the chooser.
    void printOrder(int tag);

    // ---- layout state
    // The panels for the shown kind; the kinds-reference button, once shown,
    // stays until the card closes.
    KindLayout layout();
    // The figures of the controlled prescription are shown: the chosen
    // UNI_PREDP is (or is made) the current row of PROV_OB_PREDP.
    bool pointCountVisible();
    // FORMAT_OBJCT_NAME of OBJ.
    QString objectText() const;

    // ---- closing
    // False keeps the card open (the required-field check or a post failed).
    // Runs once: a closed card closes again without a word.
    bool closeCard();
    bool closed() const { return closed_; }

private:
    void positionOnOpenersRow();
    QVariant current(const QString& field) const;
    int newList() const;
    QString signerOfDepartment();

    TDataModule1& dm_;
    std::unique_ptr<db::Dataset> reasons_;
    int context_ = 0;
    bool editing_ = false;
    bool kindsButtonShown_ = false;
    bool closed_ = false;
};

} // namespace inspections
