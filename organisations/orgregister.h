#pragma once
// The register of legal entities and individual entrepreneurs (OB_ORGANIZ)
// and the one organisation picker of the program, without a screen.
//
// The register works on the shared dataset OB_ORGANIZ of the data module
// (update statements keyed COD + ID_RAION, committed at once) and on the
// shared licences dataset OB_ORG_LICENCE; it owns only its four small
// reference lists.
//
// Opening context (the window's Tag): 1 is the register itself; 2 to 15 are
// the pick contexts of the calling windows. A pick writes the chosen
// organisation straight into the caller's current row (put into editing, not
// posted) and raises the context by 100, so the caller knows after the modal
// window has closed whether something was chosen. Context 11 (consultations)
// writes without raising; context 2 (group update of the objects' INN) only
// fills PickedOrganizationInn / PickedOrganizationName.
//
// Every text the user types reaches SQL as a parameter.
#include "platform/db/dataset.h"
#include "shell/pickers.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orgs {

// ---------------------------------------------------------------- contexts

enum Context : int {
    kNoContext = 0,
    kRegister = 1,         // main menu "Реестр ЮЛ"
    kGroupInn = 2,         // object register: group update of the objects' INN
    kObjectCard = 3,       // object card " ЮЛ/ИП/УО МЖФ" -> OBJ
    kRiskAssessment = 4,   // risk assessments "Экспертная организация" -> NOR.INN
    kUnused5 = 5,          // no caller: a pick writes nothing and raises the context
    kPlanner = 6,          // fire automatics "Проектировщик" -> SR_PPA.INN_PLANNER (+ empty roles)
    kInstaller = 7,        // fire automatics "Монтировал" -> SR_PPA.INN_INSTALL
    kServicing = 8,        // fire automatics "Орган ТО и Р" -> SR_PPA.INN_SERVICING
    kFireProofing = 9,     // fire-proofing works "Фирма" -> OB_PROP.INN
    kTraining = 10,        // training "Фирма" -> OB_OBUH.INN
    kConsultation = 11,    // consultations "Выбрать" -> OB_KONSULT (no raise)
    kCaseLegalEntity = 12, // administrative-case documents, legal entities -> OB_ADMDELO.INN
    kCaseEntrepreneur = 13,// administrative-case documents, entrepreneurs -> OB_ADMDELO.INN
    kTerritory = 14,       // territories "Организация" -> OB_TERRITORY.INN
    kAuthority = 15,       // reference of authorities "Реестр ЮЛ/ИП" -> AGS_VEDOMSTVO (caller's dataset)
};
// What a successful pick adds to the context.
constexpr int kPickedRaise = 100;

// The choice of context 2; the caller clears both before showing the picker.
extern QString PickedOrganizationInn;
extern QString PickedOrganizationName;

// ---------------------------------------------------------------- messages

inline const QString kCaption = QStringLiteral("Реестр ЮЛ/ИП");
inline const QString kDefineType = QStringLiteral("Перед выбором определите \"Тип организации\"");
inline const QString kInnEmpty = QStringLiteral("Введите ИНН!\rВ противном случае данные не сохранятся");
inline const QString kInnInvalid = QStringLiteral("Неправильный ИНН");
inline const QString kInnDuplicate =
    QStringLiteral("Организации с таким ИНН уже зарегестрированы в справочнике");
inline const QString kBaseNameLocked =
    QStringLiteral("Нельзя редактировать название этой организации. Отказано в доступе!");
inline const QString kBaseInnLocked = QStringLiteral("Нельзя редактировать ИНН этой организации. Отказано в доступе!");
inline const QString kBaseRowDelete = QStringLiteral("Нельзя удалить эту организацию. Отказано в доступе!");
inline const QString kNothingToDelete = QStringLiteral("Записей для удаления нет!");
inline const QString kNoRights = QStringLiteral("У Вас нет прав для корректировки");
inline const QString kBoundToObject = QStringLiteral("Нельзя удалить организацию, т.к. она привязана к объекту!");
inline const QString kNewRecordHasErrors = QStringLiteral(
    "Добавляемая новая запись в реестр ЮЛ/ИП имеет ошибочные данные и\rбудет удалена\rВернуться для исправления?");
inline const QString kRecordHasErrors = QStringLiteral("Запись имеет ошибки в данных!!!\rПри закрытии без исправления "
                                                       "редактируемые записи не сохранятся\rВернуться для исправления?");
inline const QString kFixRecordFirst =
    QStringLiteral("Запись имеет ошибки в данных!!!\rИсправьте название и ИНН организации.");
inline const QString kNotSavedCloseAnyway =
    QStringLiteral("Изменения не сохранены.\rЗакрыть окно без сохранения изменений?");
inline const QString kEnterSearchText = QStringLiteral("Введите данные для поиска");
inline const QString kNoDataToRefresh = QStringLiteral("Нет данных для обновления!!!");
inline const QString kInnNotRight = QStringLiteral("Данные ИНН не корректны!!!");
inline const QString kLicenceNeedsInn = QStringLiteral("Перед добавлением лицензии введите ИНН организации.");
inline const QString kNoTargetRow = QStringLiteral("Нет записи, в которую записывается выбранная организация.");

// Panel toggle captions.
inline const QString kHideDetails = QStringLiteral("Кликните сюда, чтобы скрыть информацию по организациям");
inline const QString kShowDetails = QStringLiteral("Кликните сюда, чтобы показать информацию по организациям");

// ---------------------------------------------------------------- list query

// Search modes of the search mode box, in its order.
enum class SearchMode : int { NameOrHead = 0, Inn = 1, Ogrn = 2, Kpp = 3 };
QStringList searchModeCaptions();

// Which column of the fire automatics restricts context 6 while nothing is
// searched: the organisations already named in that role (and the base row).
using UsedInnColumn = pickers::UsedInn;

struct ListRequest {
    int tag = kRegister;
    SearchMode mode = SearchMode::NameOrHead;
    QString text;         // as typed; shorter than 3 characters (trimmed) searches nothing
    int typeCode = 0;     // type of organisation (AGS_ORGANIZ.COD); 0 = every type
    bool onlyLicensed = false;
    UsedInnColumn usedInn = UsedInnColumn::None;
};

enum class ListKind {
    Search,         // "&Поиск": plain list, or only organisations with licences
    AfterTaxSearch, // after a search in the tax registers: ordered by COD
    Refresh,        // after "&Обновить из ФНС": no restriction to used INNs
};

struct ListQuery {
    QString sql;
    QVariantMap params;
};

// The selection of the list. SQL text from fixed fragments only; the search
// text and the type travel as parameters (LIKE with '!' as escape character,
// so quotes, "%" and "_" are matched as typed).
ListQuery composeListQuery(const ListRequest& r, ListKind kind);
// The search condition is in force (the text has 3 characters or more after trimming).
bool searchTextCounts(const QString& text);

// ---------------------------------------------------------------- small pure rules

// The legal address as one line (the calculated ADR of OB_ORGANIZ): postal
// index, subject, city, district, settlement, street, house, building, flat
// joined by single spaces, trimmed at both ends.
QString addressLine(const db::Dataset& org);
// The additional activity codes of OKBAD_O: each code is closed by "|";
// text after the last "|" is not a code.
QStringList okvedCodes(const QString& okbadO);
// "Select NAME from OKVED where COD in (...)" for those codes; empty sql when there is none.
ListQuery okvedQuery(const QString& okbadO);
// KPP of 9 characters; OGRN of 13 or 15 characters (a wrong length only colours the box).
bool kppLengthRight(const QString& kpp);
bool ogrnLengthRight(const QString& ogrn);
// Keys the INN, KPP, OGRN and OKATO boxes accept: digits and the comma.
bool digitBoxAccepts(QChar c);

enum class InnVerdict {
    Accepted,
    Empty,
    Invalid,
    Duplicate,
    Refused, // a corrected INN the records naming the old one cannot follow (the user told why)
};
QString innVerdictText(InnVerdict v);

// ---------------------------------------------------------------- outside entries

// The tax-register module (searching the state registers and refreshing one
// organisation from them) plugs in here. Not set: the functions say that
// they are not available.
struct TaxRegisterEntries {
    // Searches the registers (mode as SearchMode); may copy chosen rows into
    // OB_ORGANIZ; returns the INN chosen, or empty.
    std::function<QString(const QString& text, int mode)> SearchTaxRegister;
    // Update the organisation of that INN from the register; false when it has no data.
    std::function<bool(const QString& inn)> LoadEntrepreneursByInn;
    std::function<bool(const QString& inn)> LoadLegalEntitiesByInn;
};
void setTaxRegisterEntries(TaxRegisterEntries entries);
const TaxRegisterEntries& taxRegisterEntries();

// ---------------------------------------------------------------- the register

class OrgRegister {
public:
    // Needs DataModule1 connected. Opens the four own lists (FormCreate).
    explicit OrgRegister(int tag = kRegister);
    ~OrgRegister();
    OrgRegister(const OrgRegister&) = delete;
    OrgRegister& operator=(const OrgRegister&) = delete;

    // ---- context
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The contexts that pick with "Выбрать" (not 0, 1 and 2).
    bool picksWithChoose() const;
    // Context 11 only browses the organisations: nothing is edited there.
    bool listEditable() const { return tag_ != kConsultation; }
    // Context 6: the roles already used restrict the list while nothing is searched.
    void setUsedInnColumn(UsedInnColumn c) { usedInn_ = c; }
    // The dataset a pick writes into, for callers that keep their own (context 15).
    // Not set: the data module's dataset of the context.
    void setPickTarget(db::Dataset* target) { target_ = target; }

    // ---- datasets
    db::Dataset& org() const;        // DataModule1 OB_ORGANIZ
    db::Dataset& licences() const;   // DataModule1 OB_ORG_LICENCE
    db::Dataset& legalForms() const { return *legalForms_; }     // AGS_VID_OB, ID 5..40
    db::Dataset& typesForEdit() const { return *typesEdit_; }    // AGS_ORGANIZ 7..10, 14..32
    db::Dataset& typesForSearch() const { return *typesSearch_; }// AGS_ORGANIZ 7..10, >13
    db::Dataset& kinds() const { return *kinds_; }               // AGS_ORGANIZ 4..6
    bool hasRows() const;

    // ---- search state (the controls of "Система поиска")
    SearchMode searchMode() const { return mode_; }
    // Changing the mode clears the text and rebuilds the list at once.
    void setSearchMode(SearchMode m);
    const QString& searchText() const { return text_; }
    void setSearchText(const QString& t) { text_ = t; }
    // A caller's own INN: mode "по ИНН" with that text (the window searches at once on showing).
    void presetInn(const QString& inn);
    int searchTypeCode() const { return typeCode_; }
    void setSearchTypeCode(int cod) { typeCode_ = cod; }
    bool onlyLicensed() const { return onlyLicensed_; }
    void setOnlyLicensed(bool on) { onlyLicensed_ = on; }
    ListRequest request() const;

    // On showing: context below 2 lists at once, otherwise the search runs
    // so that a preset text takes effect.
    void show();
    // The debounced search (timer mode 0): posts a pending edit of a sound
    // row (refuses one with errors) and rebuilds the list.
    void runSearch();
    // The search in the tax registers (timer mode 1). Returns the INN chosen there.
    QString runTaxSearch();
    // "&Обновить из ФНС" for the current row.
    void refreshFromTaxRegister();

    // ---- adding (AppendOrganization)
    // New COD from GEN_OB_ORGANIZ; the list then holds only the new row,
    // appended with ID_RAION, EDIT_US, COD and VID 4; flags set.
    void appendOrganization();
    bool newRecord() const { return newRecord_; }
    bool nameMissing() const { return nameMissing_; }
    bool innInvalid() const { return innInvalid_; }
    // The row being edited has errors that make saving it wrong.
    bool rowHasErrors() const { return org().editing() && (nameMissing_ || innInvalid_); }

    // ---- the current row
    struct RowRights {
        bool editable = false;   // author or administrator
        bool canDelete = false;
        bool baseRow = false;    // COD 0
        bool hasOkved = false;   // "Прочие ВЭД"
    };
    RowRights rowRights() const;
    // Reopens the licences of the current row's INN (closed when it has none).
    void openLicences();
    // A new current row: the flags of an abandoned row go.
    void rowChanged();
    // Leaving the name box.
    void nameLeft(const QString& text);
    // Leaving the INN box: checks digits and uniqueness in the department;
    // accepted: written to the row and posted (committed at once). A stored
    // organisation's corrected INN is carried, in the same write, into every
    // record of the department naming the old one (orginn.h), and then into
    // its attached files; when it cannot be (Refused), the user is told why
    // and the row keeps what was typed. Every save of the register's rows
    // carries a corrected INN so, not only this one.
    InnVerdict innLeft(const QString& text);
    // The OKATO box changed: the street reference may give the city or the
    // settlement (written into the empty one of the row).
    void okatoChanged(const QString& text);
    // Names of the additional activities ("Прочие ВЭД").
    QStringList okvedNames() const;
    // Posts a pending edit. A row with errors is refused (db::Error), and the
    // base row's name and INN cannot change.
    void settleRow();

    // ---- deleting ("Удалить")
    enum class DeleteResult { Deleted, Discarded, Refused, Declined };
    DeleteResult deleteCurrent();
    // Where the INN is in use: the labels of the links to the organisation
    // (schema/ownership.h) whose rows name it, in their order, then the
    // attached files; empty when nowhere.
    QStringList innUsedIn(const QString& inn) const;

    // ---- closing (FormCloseQuery); true when the window may close
    bool closeQuery();

    // ---- picking
    // "Выбрать": writes the current organisation into the caller's row and
    // raises the context. False (with the message said) when refused.
    bool pick();
    // "Добавить выбранные в организацию" (context 2).
    bool pickForGroupUpdate();
    // The dataset a pick of this context writes into (null when none).
    db::Dataset* pickTarget() const;

private:
    void rebuildWith(const ListRequest& r, ListKind kind);
    // In the write of a save: a corrected INN carried (orginn.h).
    void carryInn(db::Dataset& d, db::Transaction& t);
    // After the save: the attached files follow the INN carried.
    void innStored(db::Dataset& d);
    struct InnCarried {
        int idRaion = 0;
        QString oldInn, newInn;
    };
    std::optional<InnCarried> innCarried_;
    std::function<void(db::Dataset&, db::Transaction&)> savedWhileWriting_;
    std::function<void(db::Dataset&)> savedAfterPost_;
    void writePick(db::Dataset& target);
    void requireSoundRow() const;

    int tag_;
    SearchMode mode_ = SearchMode::NameOrHead;
    QString text_;
    int typeCode_ = 0;
    bool onlyLicensed_ = false;
    UsedInnColumn usedInn_ = UsedInnColumn::None;
    db::Dataset* target_ = nullptr;
    bool newRecord_ = false;
    bool nameMissing_ = false;
    bool innInvalid_ = false;
    std::unique_ptr<db::Dataset> legalForms_, typesEdit_, typesSearch_, kinds_;
};

} // namespace orgs
