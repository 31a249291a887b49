#pragma once
// The register of supervised objects without a screen: the list statement
// over OBJCT with its filter table, the orderings, the counters over the
// filtered set, the row marks, and the actions on the current row (new
// object, edit, delete) that open the object card through the main window's
// dispatch.
//
// The filter table has 26 entries: entry 0 is the ordering clause, entries 1
// to 25 are conditions appended to the base statement in ascending order,
// each one line, empty while its filter is off. Every condition is a fixed
// fragment; what the user typed or picked travels as a named parameter of
// that entry (":F<entry>..."), kept beside the table.
#include "platform/db/dataset.h"
#include "shell/global.h"
#include "shell/objectkinds.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QObject;
class TDataModule1;

namespace objreg {

// ---------------------------------------------------------------- captions and messages

inline const QString kCaption = QStringLiteral("Реестр ЭКНД объектов надзора");
inline const QString kSortFailed = QStringLiteral(
    "Ошибка выполнения запроса, возможно применимый порядок сортировки недопустим из-за некорректной информации. "
    "Сортировка была отключена!");
inline const QString kNothingToEdit = QStringLiteral(
    "Нет объектов для отображения! Для ввода нового объекта нажмите кнопку \"Новый объект\".");
inline const QString kNoRightsEdit =
    QStringLiteral("Недостаточно прав. Возможность корректировки этого объекта имеет Администратор и ");
inline const QString kNoRightsDelete =
    QStringLiteral("Недостаточно прав. Возможность удаления этого объекта имеет Администратор и ");
inline const QString kNothingToDelete = QStringLiteral("Нет данных для удаления");
inline const QString kDeleteQuestion = QStringLiteral("Удалить запись?");

// ---------------------------------------------------------------- the filter table

constexpr int kFilterCount = 26;

enum Entry : int {
    kOrder = 0,          // ordering clause, added last
    kDepartment = 1,     // own department / ticked departments (every rebuild)
    kInspector = 2,      // "Инспектор :"
    kStreet = 3,         // street search, optionally with a house
    kSettlement = 4,     // settlement box / "Фильтр по нас. пункту"
    kArchiveUnused = 5,  // always empty
    kObjectName = 6,     // object name search
    kKnd = 7,            // KND number, exact
    kMunicipality = 8,   // municipal formation
    kInn = 9,            // INN prefix
    kKind = 10,          // object kinds from the kind picker
    kOgrn = 11,          // OGRN prefix of the object's organisation
    kOrgName = 12,       // organisation name part
    kArchive = 13,       // archived objects hidden
    kFireHazard = 14,    // class of functional fire hazard (VEDOM)
    kGpn = 15,           // fire-safety supervision
    kGo = 16,            // civil-defence supervision
    kChs = 17,           // emergencies supervision
    kRoundTheClock = 18, // people stay day and night
    kOrgType = 19,       // type of organisation of the object
    kTimberline = 20,    // borders on forest
    kOkvedType = 21,     // type of the object's organisation
    kTerritoryKind = 22, // kind of territory
    kTerritoryName = 23, // territory name prefix
    kTransport = 24,     // transport infrastructure only
    kQuality = 25,       // quality control: objects lacking data
};

// Captions and fields of the 26 entries (set once, not read by the register).
const std::array<TFilt, kFilterCount>& filterDefinitions();

// ---------------------------------------------------------------- search fields

// The search fields by their tag.
enum SearchTag : int {
    kTagStreet = 4,
    kTagObjectName = 7,
    kTagKnd = 8,
    kTagInn = 10,
    kTagOgrn = 12,
    kTagOrgName = 13,
    kTagTerritory = 24,
};
// Whether a search text switches its filter on: 3 characters or more after
// trimming; the KND number from the first character.
bool searchInForce(int tag, const QString& text);

// "street, house": the part after the first comma, trimmed and upper-cased,
// is the house when that comma is not the last character; the part before
// it is the street. A text without a comma (or with one only at its end) is
// the street alone.
struct StreetSearch {
    QString street;
    QString house; // empty: no house condition
};
StreetSearch parseStreetSearch(const QString& text);


// ---------------------------------------------------------------- quality control

// The boxes of "Контроль качества ЭКНД" and its group "Отобразить ЭКНД без".
struct QualityChecks {
    bool on = false;      // "Контроль качества ЭКНД"
    bool legal = false;   // "Юридических данных"
    bool head = false;    // "Инф. о руководителе, тел."
    bool basic = true;    // "Основных ПТХ"
    bool water = false;   // "Наружного водоснабжения"
};
// Entry 25: empty when off or nothing is ticked; otherwise the ticked tests
// joined by "or".
QString qualityCondition(const QualityChecks& q);

// ---------------------------------------------------------------- orderings

// The sort box: "По ИНН", "По виду объекта", ...
QStringList orderingCaptions();
// The ordering clause of a sort-box item (-1, no item, orders by INN).
QString orderingClause(int item);

// ---------------------------------------------------------------- row marks

enum class RowMark { Normal, Archived, Incomplete };
// The columns an object must have filled not to be marked incomplete.
const QStringList& requiredColumns();
// Archived (ARJ "Y") before incomplete (any required column empty).
RowMark rowMark(const std::function<QVariant(const QString&)>& value);
// Purple for archived, red for incomplete, invalid for normal rows.
QColor rowMarkColour(RowMark m);

// ---------------------------------------------------------------- counters

struct Counters {
    qint64 kol = 0;    // rows (ЭКНД)
    qint64 kol1 = 0;   // distinct addresses (objects of protection)
    qint64 kol3 = 0;   // distinct department + KND number
    qint64 innUl = 0;  // distinct 10-digit INNs (legal entities)
    qint64 innIp = 0;  // distinct 12-digit INNs (entrepreneurs)
    qint64 ul = 0;     // both
    bool operator==(const Counters&) const = default;
};
// " Объектов защиты - ...,  Количество КНД - ...,  Количество ЭКНД - ..., Организаций - ... (ЮЛ - ..., ИП - ...)"
QString countersCaption(const Counters& c);

// ---------------------------------------------------------------- statements

struct Query {
    QString sql;
    QVariantMap params;
    bool operator==(const Query&) const = default;
};

// The selection part of the list statement (every OBJCT column, the
// department's name, the fire-hazard class, the KND number with the
// department's prefix, the organisation's name and OGRN, street, settlement,
// territory, the supervision flags as "Да"/"Нет"), without its where clause.
QString listSelectPart();
// The base where clause: objects with a non-empty identification number.
QString baseCondition();

// ---------------------------------------------------------------- the register

class ObjectRegister {
public:
    // The list reads through the reading transaction; deletions and group
    // updates write through the writing one, committed at once.
    ObjectRegister(db::Database& db, db::Transaction& read, db::Transaction& write);
    // Over the data module's main connection, IBTransaction1 / IBTransaction2.
    explicit ObjectRegister(TDataModule1& dm);
    ~ObjectRegister();
    ObjectRegister(const ObjectRegister&) = delete;
    ObjectRegister& operator=(const ObjectRegister&) = delete;

    // ---- the filter table
    const TFilt& entry(int i) const { return filt_[size_t(i)]; }
    const QVariantMap& entryParams(int i) const { return params_[size_t(i)]; }
    // All 26 conditions cleared.
    void clearFilters();
    // What showing the window does: everything cleared, then archived objects
    // hidden, ordered by INN, fire-safety supervision only.
    void prepareForShow();

    // ---- the setters of the window's controls (none rebuilds the list)
    // Entry 1 from Global: the own department, or in a regional database
    // (kinds 3 and 4) the ticked departments.
    void setDepartmentCondition();
    void setInspector(const QString& shortName); // empty: off
    // A search field by tag; returns whether its filter is on afterwards.
    bool setSearch(int tag, const QString& text);
    void setSettlement(int id);         // 0: off
    void setMunicipality(int uni);      // 0: off
    // The kinds chosen in the kind picker; returns whether a kind filter is on.
    bool setKindFilter(const ObjectKinds& kinds);
    void setShowArchived(bool show);
    void setFireHazardClass(std::optional<int> cod);
    // Supervision buttons "Все", "ГПН", "ГНГО", "ГНЗНТЧС" (tags 0 to 3).
    void setSupervision(int tag);
    void setRoundTheClock(bool on);
    void setTimberline(bool on);
    void setTransportOnly(bool on);
    void setOrganisationType(int cod);  // 0: off
    void setOkvedType(int cod);         // 0: off
    void setTerritoryKind(int uni);     // 0: off
    void setQuality(const QualityChecks& q);
    // The sort box; -1 (no item) orders by INN.
    void setOrdering(int item);
    void clearOrdering();

    // ---- statements
    // The base statement, conditions 1..25 each on its own line, then the
    // ordering when asked and set.
    Query listQuery(bool withOrdering = true) const;
    // The counters over the same conditions.
    Query countQuery() const;
    // The statement the list was last opened with (what the report windows read).
    const Query& currentQuery() const { return current_; }

    // ---- the list
    db::Dataset& list() { return list_; }
    db::UpdateSql& updateObject() { return list_.ownUpdate(); }
    // Opens the list anew over the current conditions. When it fails with an
    // ordering for no known reason and opens without it, says so, drops the
    // ordering and returns false. Any other failure is raised with the list
    // opened again as it last stood, so that it, the counters and the sort
    // box still agree.
    bool openList();
    // Runs the counters now.
    const Counters& recount();
    const Counters& counters() const { return counters_; }
    // openList, then the counters unless they are already counted (or being
    // counted) for the same conditions: a change of the ordering alone never
    // counts again. False when the ordering was dropped.
    bool rebuild();

    // ---- the counters after the list
    // Off (the default): the counters are counted before rebuild and the
    // actions return. On: they are counted on a worker thread over an
    // attachment of its own while the list is already shown, and arrive
    // through countersChanged; one count runs at a time, the latest request
    // waits for it, and a result for conditions changed meanwhile is dropped.
    void setCountInBackground(bool on) { background_ = on; }
    bool countInBackground() const { return background_; }
    // Whether a count is running or waiting to run.
    bool counting() const { return running_ != nullptr; }
    // Waits until no count runs or waits, taking the latest result.
    void waitForCounters();
    // Called whenever new counters have been taken.
    std::function<void()> countersChanged;
    // How many count statements have run for this register.
    int countStatements() const { return statements_.load(); }

    // ---- the actions on objects
    // "Новая": the user must be identified; a new OBJCT_COD, OBJ reopened and
    // a row appended with the defaults, the card opened in context 9, then
    // the list rebuilt. Returns the new code (0 when nothing happened).
    qint64 newObject();
    // "Корректировка": the card over the current row in context 9, then the
    // row read again. Returns whether the card was opened.
    bool editObject();
    // "Удалить": own department, identified user, the object's inspector or
    // an administrator, no documents (objects::document_from_objct),
    // "Удалить запись?" answered Yes; the object goes with its own
    // sub-records. Returns whether it was deleted.
    bool deleteObject();

    // Called after every opening of the list (the window lays out its grid).
    std::function<void()> afterRebuild;

    // Whether the identified user may change the current row: an
    // administrator or its inspector; otherwise refusal + the row's
    // inspector is said and the identity forgotten.
    bool mayChange(const QString& refusal);

private:
    struct CountJob;
    void set(int i, const QString& sql, const QVariantMap& params = {});
    void clear(int i) { set(i, QString()); }
    QString conditions(QVariantMap& params) const;
    void openWith(const Query& q);
    void reopenLastGood();
    // The counters for the current conditions: nothing when they are counted
    // or being counted for them already, unless the data changed (force).
    void requestCounters(bool force);
    void takeCounters(const Counters& c);
    void startCount(quint64 request, const Query& q);
    // Takes the result of the running count serving `request` (nothing when
    // it was taken already) and starts the waiting one.
    void collectCount(quint64 request);

    db::Database& db_;
    db::Transaction& read_;
    db::Transaction& write_;
    db::Dataset list_;
    std::array<TFilt, kFilterCount> filt_;
    std::array<QVariantMap, kFilterCount> params_;
    Query current_;
    Counters counters_;
    bool singleDepartment_ = false; // entry 1 names one department

    bool background_ = false;
    quint64 requests_ = 0;              // the latest request for counters
    std::optional<Query> requested_;    // its conditions
    std::unique_ptr<CountJob> running_; // the count on its way
    std::optional<std::pair<quint64, Query>> waiting_;
    std::atomic<int> statements_{0};
    std::unique_ptr<QObject> inbox_;    // receives the workers' results on this thread
};

// The register window open at the moment (the report windows read its
// statement); nullptr when none.
ObjectRegister* activeRegister();
void setActiveRegister(ObjectRegister* r);

} // namespace objreg
