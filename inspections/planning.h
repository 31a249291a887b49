#pragma once
// What the planning window ("Планирование", TPlanirovanie_Form) does,
// without a screen. Two views over one read-only grid:
//
//  - the objects view: one row for every supervised object of the
//    department and one for each of its sub-objects, with ten date columns
//    over five years from a start year, two a year: the planned inspections
//    (kind 1, ": пл.") and the prescription-control inspections (kind 2,
//    ": внепл."). A date column shows the earliest open planned date of its
//    year and kind, or in the completed view the latest completion;
//  - the execution view ("Режим отработки"): one row for every open
//    planned or control inspection planned within a period, per covered
//    object; overdue rows are drawn red.
//
// The grid's statement is assembled from fixed fragments: the view's select
// list, from clause and base condition, the object-kind slot, the
// supervision condition of objects, then the ten TFilt entries (entry 0, the
// ordering, last). Whatever the user typed or picked travels as a named
// parameter kept beside its entry. The ten date columns of the objects view
// come from one grouped derived table of PROV_OB joined on department,
// object and sub-object key. The field names of the date columns follow the
// current calendar year (DAT_P1<year>, DAT_P2<year>); only their titles
// follow the start year.
#include "platform/db/dataset.h"
#include "shell/global.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>

class TDataModule1;
class ObjectKinds;

namespace planning {

inline const QString kCaption = QStringLiteral("Планирование");
inline const QString kBadYear = QStringLiteral("Год введен некорректно");
inline const QString kSortFailed = QStringLiteral(
    "Ошибка выполнения запроса. Возможная причина, недопустимый формат сортировка. Сортировка была отключена.");
inline const QString kNotFound = QStringLiteral("Проверка не найдена");
inline const QString kTotal = QStringLiteral("Всего записей - ");
inline const QString kExportName = QStringLiteral("Планирование.xls");

// The window's caption by its mode (form Tag 1 to 4).
QString modeCaption(int mode);

// ---------------------------------------------------------------- the filter table

constexpr int kFilterCount = 10;
enum Entry : int {
    kSort = 0,          // "Сортировка": the ordering clause, last
    kKindEntry = 1,     // "По виду объекта": unused (the object-kind slot)
    kInspector = 2,     // "По инспектору"
    kSupervision = 3,   // "По виду надзора": unused (held separately)
    kDepartment = 4,    // "По району"
    kStreet = 5,        // "По улице"
    kOrgName = 6,       // "По наименованию ЮЛ/ИП"
    kObjectName = 7,    // "По наименованию объекта"
    kKnd = 8,           // "По номеру КНД"
    kOrgTypeEntry = 9,  // "По типу организации": unused (the object-kind slot)
};
const std::array<TFilt, kFilterCount>& filterDefinitions();

// The typed filters and the trimmed length from which each is set.
int searchMinimum(Entry e);
bool searchInForce(Entry e, const QString& text);

// The sort list: "Нет сортировки", "По наименованию объекта", "По улице", "По № КНД".
QStringList sortCaptions();
constexpr int kSortByKnd = 3;

// ---------------------------------------------------------------- columns

struct PlanColumn {
    QString field;
    QString title;
    int width;
    bool left; // cells aligned left (the others centred)
};
// The 18 grid columns for the current calendar year; the date columns carry
// the titles of a start year equal to it until retitled.
QList<PlanColumn> planColumns(int currentYear);
// Title of date column 7 + 2k (kind 1) or 8 + 2k (kind 2) for a start year.
QString dateTitle(int startYear, int k, int kind);
// The field of that column: "DAT_P" + kind + (current year + k).
QString dateField(int currentYear, int k, int kind);

// The month name of a date column in the month view (empty for no date).
QString monthName(int month);

// ---------------------------------------------------------------- statements

struct Query {
    QString sql;
    QVariantMap params;
};

// Whether a planned date is overdue on `today`: on or before the first day
// of the current month.
bool overdue(const QDate& datP, const QDate& today);

// "Отображать проверки" and "Объекты надзора" choices.
enum class ObjectSupervision { All = 0, Gpn = 1, Go = 2, Chs = 3 };

class PlanningLogic {
public:
    PlanningLogic(db::Database& db, db::Transaction& read);
    explicit PlanningLogic(TDataModule1& dm);
    ~PlanningLogic();
    PlanningLogic(const PlanningLogic&) = delete;
    PlanningLogic& operator=(const PlanningLogic&) = delete;

    // ---- the settings of the window's controls
    // The defaults of a show in the mode (1 to 4): the department, the
    // inspector Global.who_rab, the start year, the month view,
    // "Убрать из таблицы внепл." and the view.
    void prepareForShow(int mode);
    int mode() const { return mode_; }

    QString startYearText;          // "Начинать просмотр с года:"
    std::optional<int> startYear() const; // a whole number of at least 1
    bool monthView = false;         // "Отображать не число, а месяц"
    bool completedView = false;     // "Отображать только проведенные плановые проверки"
    bool hideUnplanned = false;     // "Убрать из таблицы внепл."
    int inspectionSupervision = 1;  // "Отображать проверки": 1, 2 or 3
    ObjectSupervision objectSupervision = ObjectSupervision::All;
    QDate periodFrom, periodTo;     // the execution view's period

    bool execution() const { return execution_; }
    // "Режим отработки" ticked / "Показать все объекты" ticked: the start
    // year, the period and the inspector's column follow (Algorithm of the view).
    void setExecution(bool on);
    // "OK" of the start year in the execution view: the first day of the
    // start year (or of the current year) to the end of the current month,
    // or the whole start year.
    void resetPeriod();
    // "Оставить только запланированные на" a month of the start year.
    void periodOfMonth(int month);

    // The inspector (surname and initials); empty: the whole department.
    void setInspector(const QString& shortName);
    const QString& inspector() const { return inspector_; }
    // A typed filter (entries 5 to 8); returns whether it is set afterwards.
    bool setSearch(Entry e, const QString& text);
    QString searchText(Entry e) const;
    // The object-kind slot: the kinds of the picker, or an organisation type
    // (0: none); each choice replaces the other.
    bool setKinds(const ObjectKinds& kinds);
    void setOrganisationType(int cod);
    void clearKindSlot();
    bool kindSlotSet() const { return !slot_.isEmpty(); }
    void setSort(int item);
    int sort() const { return sort_; }
    // Entry 4 from Global: the own department, or the ticked ones.
    void setDepartmentCondition();

    const TFilt& entry(int i) const { return filt_[size_t(i)]; }
    const QVariantMap& entryParams(int i) const { return params_[size_t(i)]; }

    // ---- statements (the start year must be valid)
    Query query() const;
    Query countQuery() const;

    // ---- the grid
    db::Dataset& grid() { return *grid_; }
    // "Применить": the start year checked ("Год введен некорректно"), the
    // grid opened; a failing ordering by case number is dropped with its
    // message and the grid applied again; any other failure is told. In the
    // execution view the rows are counted. Returns whether the grid opened.
    bool apply();
    // The count of the last apply in the execution view (-1 otherwise).
    qint64 count() const { return count_; }
    // "Всего записей - N" in the execution view, else empty.
    QString statusText() const;
    // Whether the sort was dropped by the last apply.
    bool sortDropped() const { return sortDropped_; }

    // "Отработать проверку": the inspection of the grid's current row in
    // the inspection card, context 35. False when it was not found.
    bool openPlannedInspection();

    // Closing: the object-kind filter dropped for the next window.
    void closeWindow();

private:
    void set(int i, const QString& sql, const QVariantMap& params = {});
    void refreshTypedConditions();
    QString conditions(QVariantMap& params) const;
    Query objectsQuery(int s) const;
    Query executionQuery(int s) const;

    db::Database& db_;
    db::Transaction& read_;
    std::unique_ptr<db::Dataset> grid_;
    std::array<TFilt, kFilterCount> filt_;
    std::array<QVariantMap, kFilterCount> params_;
    std::array<QString, kFilterCount> typed_;
    QString slot_;
    QVariantMap slotParams_;
    QString inspector_;
    int sort_ = 0;
    int mode_ = 1;
    bool execution_ = false;
    bool sortDropped_ = false;
    qint64 count_ = -1;
};

} // namespace planning
