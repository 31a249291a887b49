#pragma once
// What the administrative case card "Административные дела" does, without a
// screen. The card works on the shared datasets of the data module: the
// cases OB_ADMPR, the companion row OB_ADMDELO, the violation items ADMP_NAR
// and the articles AGS_ST; it owns the case's grounds and appeals.
//
// Opening context (Global.Tag at creation, put back when the card closes):
// 5 the cases of the current inspection (PROV_OBS), 10 of the current object
// (OBJ), 80 the journal of administrative practice's row (Q_PROSM), 95 and
// 96 the one case Global.ppr_result_id_raion / _uni; any other context
// reopens the statement the dataset holds.
//
// While the logic exists it hooks the case dataset: leaving a row keeps the
// appeals on the case, the edit keeps the article the case had, a save that
// changes the case's number (or its year) carries what names the case by it
// in the same write (carryCaseNumber), and every change of the case row runs
// stageChanged (the card applies the stage rules to its widgets). The hooks
// are taken off when the logic goes.
#include "adminpractice/casenumbers.h"
#include "adminpractice/stages.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class TDataModule1;

namespace adminpractice {

class AuthorityTables;

// Fixed texts of the card.
inline const QString kNoRightsNewCase = QStringLiteral("У Вас нет прав на создание нового ДАП!!!");
inline const QString kNoRightsEdit = QStringLiteral("У Вас нет прав для корректировки");
inline const QString kServerError =
    QStringLiteral("Ошибка сервера FireBird,\r возможно отсутсвует соединение с базой данных!!!");
inline const QString kSharedResolution =
    QStringLiteral("Данное ДАП НЕЛЬЗЯ удалить, т.к.\rв нем имеется постановление, в которое включенно(ы) др. ДАП!");
inline const QString kNoCasesOnObject = QStringLiteral("Информация о администрат. практике\rна данном объекте ОТСУТСТВУЕТ");
inline const QString kNumbersExhausted = QStringLiteral("Нумерация постановлений превысила лимит на текущий год");
inline const QString kNumberTaken =
    QStringLiteral("Постановление с таким номером уже зарегистрировано!\rНайти свободный номер?");
// Put after the reason a pending appeal was not saved while the card closes.
inline const QString kAppealNotSaved =
    QStringLiteral("\r\rЖалоба по делу не сохранена. Закрыть карточку без изменений жалобы?");
inline const QString kStatusMissing = QStringLiteral("Введите статус наказываемого(на кого заведено дело)");

// The grounds window's decision before a new case (the card's Tag): 1 create
// on the chosen ground, 2 create nothing, anything else create without one.
struct GroundDecision {
    int tag = 0;
    QVariant groundCod;  // OB_POVOD.COD of the chosen ground (tag 1)
    QVariant article;    // its COD_N
    int groundKind = 0;  // the grounds window's own Tag: 1 prosecutor, 2 police, 3 another body
};
// The grounds window registers how it is asked; not set: cases are created
// without a ground.
using GroundsStep = std::function<GroundDecision()>;
void setGroundsStep(GroundsStep step);

// The department's payee and OKATO, kept for the card's lifetime.
struct Payee {
    QString name, inn, kpp, account, bik, okato, kbk, bankName, bankAccount;
    bool found = false;
};

// The identification block of the hearing page.
struct IdentificationBlock {
    QString number;       // empty when none was formed
    QString firstLabel;   // number, bank, payee, INN (or the reason there is no number)
    QString secondLabel;  // accounts, BIK, KPP, OKATO
    QString groupCaption; // the execution group's caption
};

class AdmCaseLogic {
public:
    // Remembers Global.Tag and installs the hooks on the case dataset.
    explicit AdmCaseLogic(TDataModule1& dm);
    ~AdmCaseLogic();
    AdmCaseLogic(const AdmCaseLogic&) = delete;
    AdmCaseLogic& operator=(const AdmCaseLogic&) = delete;

    TDataModule1& dm() const { return dm_; }
    int context() const { return context_; }
    db::Dataset& cases() const;
    db::Dataset& companion() const;
    db::Dataset& items() const;
    db::Dataset& articles() const;
    db::Dataset& appeals() const { return *appeals_; }
    db::Dataset& grounds() const { return *grounds_; }
    // The hearing authorities and their officials of the current case's
    // department (current for the authorities windows while the card exists).
    AuthorityTables& authorityTables() const;

    // The card's own Tag: the grounds step's outcome (2: nothing created).
    int tag = 0;

    // "Административные дела ГПН" ... by supervision type; empty for others.
    static QString captionFor(int typNadzor);
    // Whether "   Новая" shows (not in contexts 80, 95, 96).
    bool canCreate() const;
    // Whether "Добавить из других" and "Сформировать" show (not in 80).
    bool itemsEditable() const { return context_ != 80; }

    // The creation of the card: the case kinds, articles and suspension kinds,
    // the cases of the context, the companion row and the appeals.
    void create();
    // (Re)selects the cases of the opening context.
    void RANGE_ZAP();

    // A new case of the current object. Returns whether one was stored; the
    // reason when not is in tag (2) and the messages shown.
    bool NEW_ZAP();
    // The companion row of the current case (appended and stored).
    void NEW_DELO();

    // "Удалить": refused when the case shares its resolution, and while a
    // representation made from it is stored (before the question, and again
    // in the deletion's own write with the case locked). What happened:
    enum class Deleted { Nothing, Deleted, LastDeletedNewCase, LastDeletedClose };
    Deleted deleteCase();

    // Closing: the required fields (raising db::Error keeps the card open),
    // pending edits stored. False (with the server message) when the case
    // could not be stored: the card stays open with the edits.
    bool closeCard();

    // Leaving the case-date field: a changed year gets the number of the new year.
    void caseDateLeft();
    // Leaving the case-number field after typing into it: a number another
    // case of the same numbering has is told at once (false), the typed
    // number kept; the save refuses it as well.
    bool caseNumberLeft();
    // The fine's identification number a receipt may already carry: formed
    // from the case as it is stored while it is being renumbered, when its
    // resolution imposes a fine with a sum; empty otherwise.
    QString issuedIdentifier() const;
    // Leaving the resolution-number field after typing into it.
    void typedResolutionNumberLeft(const QString& text);

    // The first free resolution number (quiet: no question). typed: the
    // candidate was typed in the resolution window. Nothing: none (refused or
    // exhausted, with the message).
    std::optional<int> FreeNumPost(int candidate, bool quiet, bool typed = false);
    // The resolution buttons' numbering: with NOM1 empty, FreeNumPost(NOM)
    // quietly, drawn and stored under the series' lock.
    void assignResolutionNumber();

    // The article chosen in the case's lookup: with a resolution number the
    // change is refused ("Нельзя сменить статью т.к. постановление уже
    // вынесено!") and the article the case had when its edit began put back.
    // Returns whether the change stands.
    bool articleChosen();

    // Leaving the fine field: the fine against its article. Returns whether
    // the field is to get the focus back.
    bool ADMPRShtraf();

    // ADMDELO_ORG: a legal entity's data copied into the case, found by the
    // INN the organisation picker put into the companion row (fromPicker) or
    // by the current object's INN. Returns whether it was found ("Не найдено
    // юр. лицо" otherwise; nothing is changed, nothing looked up without an INN).
    // The INN taken from the register is saved only while the register has it.
    bool ADMDELO_ORG(bool fromPicker);
    // ZAP_DOLG: the distinct non-empty values of a column, in order (the lists
    // of earlier entered posts). Table and column are names the program
    // gives; anything but a plain name lists nothing.
    QStringList ZAP_DOLG(const QString& table, const QString& column) const;

    // The identification number of the current case with the payee's requisites.
    IdentificationBlock identification();
    Payee payee(int department);

    // ---- stages
    // The stored values the stage rules read (article, companion row,
    // representation and appeals included).
    CaseStage stage();
    // After a change of the outcome, article, inspection or kind: the grounds
    // of the case reopened, a fine cleared by a non-fine outcome, and a case
    // whose article is heard elsewhere made kind 10. Returns whether the case
    // has grounds ("Повод возбуждения ДАП" shows).
    bool stageFieldChanged(const QString& field);
    // The case's grounds reopened; whether there are any.
    bool reopenGrounds();
    // A text chosen in the outcome box: false (the stored outcome kept, the
    // hint shown) when the stage does not allow it; otherwise the outcome
    // taken and what it clears cleared.
    bool outcomeChosen(const QString& text);

    // Runs after every change of the case row (changed field; empty for a move).
    std::function<void(const QString& field)> stageChanged;

private:
    void installHooks();
    void removeHooks();
    void followAppeals();
    // Before the case takes another number: the user is told the identifier
    // its receipt may carry (issuedIdentifier), if any.
    void warnIssuedIdentifier();
    std::optional<int> drawNumber(int candidate, bool typed, bool store);
    void storeNumber(std::optional<int> n);
    QVariant caseValue(const char* field) const;

    TDataModule1& dm_;
    int context_;
    std::unique_ptr<db::Dataset> appeals_, grounds_;
    std::unique_ptr<AuthorityTables> authorityTables_;
    std::function<void(db::Dataset&)> prevAfterScroll_, prevBeforeEdit_;
    std::function<void(db::Dataset&, db::Transaction&)> prevWhileWriting_;
    std::function<void(db::Dataset&)> prevAfterPost_;
    bool renumbered_ = false; // the save being written carries a new case number
    QMetaObject::Connection dataChanged_;
    QVariant articleAtEdit_;
    QMap<int, Payee> payees_;
    bool hooked_ = false;
};

// Whether the resolution numbering of a department is "same as the case number"
// (TIP_NUMERIC_DAP 0, 2 or empty).
bool sameNumberMode(TDataModule1& dm, int department);

} // namespace adminpractice
