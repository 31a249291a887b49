/*
 * Builds the SQL behind the read-only planning grid and runs it. Each setter turns one choice into
 * a fragment of SQL plus its named parameters, kept in filt_ and params_ or in the kind slot;
 * query() joins them to the base statement of the current view, and apply() opens the grid with
 * the result. The two views give their tables different aliases, so execution_ decides which
 * column a fragment names, and setExecution() rebuilds the dependent fragments after changing it.
 * From a row of the execution view, openPlannedInspection() goes on to the inspection card.
 */
#include "inspections/planning.h"

#include "inspections/actsshared.h"
#include "inspections/printrows.h"
#include "platform/db/search.h"
#include "platform/ui/messages.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"
#include "shell/objectcard.h"
#include "shell/objectkinds.h"
#include "shell/routines.h"

namespace planning {

namespace {

const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                               "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

// The month of a date expression by name, for the month view.
QString monthCase(const QString& expr)
{
    // A null date matches no branch and the case has no else, so the result stays null instead of
    // naming a month. For m = 3 the loop adds " when 3 then 'март'".
    QString s = QStringLiteral("case extract(month from ") + expr + QLatin1Char(')');
    for (int m = 1; m <= 12; ++m)
        s += QStringLiteral(" when ") + QString::number(m) + QStringLiteral(" then '") +
             QString::fromUtf8(kMonths[m - 1]) + QLatin1Char('\'');
    return s + QStringLiteral(" end");
}

// The organisation an object names by its INN: the own department's row
// first, then the lowest code, so that one object gives one row.
QString organisationName(const QString& alias)
{
    // The blank test keeps an object without an INN from being matched to organisations whose INN
    // is blank too. The subquery refers to the outer row through the alias, so the alias must be
    // in scope wherever this text is placed and must offer INN and ID_RAION.
    return QStringLiteral("case when coalesce(") + alias + QStringLiteral(".INN,'')='' then null else "
                                                                          "(select first 1 O.NAME from OB_ORGANIZ O "
                                                                          "where O.INN=") +
           alias + QStringLiteral(".INN order by case when O.ID_RAION=") + alias +
           QStringLiteral(".ID_RAION then 0 else 1 end, O.ID_RAION, O.COD) end");
}

QString streetJoin(const QString& street, const QString& object) { return inspections::lowestStreetJoin(street, object); }

// Objects the object register counts as not archived.
const QString kNotArchived = QStringLiteral(" (A.ARJ is null or A.ARJ<>'Y')");

// Names Y0 to Y4 stand for the start year and the four after it; objectsQuery() uses them both in
// the cells and as the bounds of its year range.
QString yearParam(int k) { return QStringLiteral("Y") + QString::number(k); }

} // namespace

QString modeCaption(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("Перспективное планирование");
    case 2:
        return QStringLiteral("Ежегодное планирование");
    case 3:
        return QStringLiteral("Ежемесячное планирование");
    case 4:
        return QStringLiteral("Исполнение АП");
    default:
        return kCaption;
    }
}

// The table is built once, on the first call, and each PlanningLogic then copies it into filt_.
// The position of a name is its Entry value, so the list and the enum must keep the same order.
const std::array<TFilt, kFilterCount>& filterDefinitions()
{
    static const std::array<TFilt, kFilterCount> defs = [] {
        std::array<TFilt, kFilterCount> d;
        const char* names[] = {"Сортировка",       "По виду объекта",       "По инспектору",
                               "По виду надзора",  "По району",             "По улице",
                               "По наименованию ЮЛ/ИП", "По наименованию объекта", "По номеру КНД",
                               "По типу организации"};
        for (int i = 0; i < kFilterCount; ++i)
            d[size_t(i)].name = QString::fromUtf8(names[i]);
        return d;
    }();
    return defs;
}

// Lengths are compared after trimming, so " аб " counts as 2 and sets no name filter, while the
// same text with one more letter does. The minimum of 1 still keeps an empty field from becoming a
// condition.
int searchMinimum(Entry e)
{
    switch (e) {
    case kObjectName:
    case kOrgName:
        return 3;
    case kStreet:
        return 4;
    case kKnd:
        return 1;
    default:
        return 1;
    }
}

bool searchInForce(Entry e, const QString& text) { return text.trimmed().size() >= searchMinimum(e); }

QStringList sortCaptions()
{
    return {QStringLiteral("Нет сортировки"), QStringLiteral("По наименованию объекта"), QStringLiteral("По улице"),
            QStringLiteral("По № КНД")};
}

// k is the offset from the start year: for 2024, k = 1 and kind 2 the title is "2025: внепл.".
QString dateTitle(int startYear, int k, int kind)
{
    return QString::number(startYear + k) + (kind == 1 ? QStringLiteral(": пл.") : QStringLiteral(": внепл."));
}

// The name is tied to the calendar year and not to the start year, so the grid columns keep their
// fields when the start year changes. With 2024 as the current year, k = 1 and kind 2 it gives
// DAT_P22025, the digit 2 being the kind.
QString dateField(int currentYear, int k, int kind)
{
    return QStringLiteral("DAT_P") + QString::number(kind) + QString::number(currentYear + k);
}

// An invalid QDate has month 0, which falls outside the range and gives an empty string, so
// kMonths is never indexed below its start.
QString monthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonths[month - 1]) : QString();
}

// Seven fixed columns, ten date columns and the district make 18. The date columns run year by
// year with kind 1 before kind 2, the order in which objectsQuery() numbers D1 to D10; code that
// finds a date column by position relies on it.
QList<PlanColumn> planColumns(int currentYear)
{
    QList<PlanColumn> c{
        {QStringLiteral("ORGANIZ"), QStringLiteral("Наименование ЮЛ/ИП"), 180, true},
        {QStringLiteral("OBJCT_NAME"), QStringLiteral("Наименование объекта"), 180, true},
        {QStringLiteral("XAR_STREET"), QStringLiteral("Подобъект"), 180, false},
        {QStringLiteral("REAL_KND"), QStringLiteral("№ дела"), 56, false},
        {QStringLiteral("ADR_NAME"), QStringLiteral("Улица"), 140, false},
        {QStringLiteral("DOM"), QStringLiteral("Дом"), 40, false},
        {QStringLiteral("INSPEK"), QStringLiteral("Инспектор"), 100, false},
    };
    for (int k = 0; k < 5; ++k)
        for (int kind = 1; kind <= 2; ++kind)
            c << PlanColumn{dateField(currentYear, k, kind), dateTitle(currentYear, k, kind), 90, false};
    c << PlanColumn{QStringLiteral("RAION"), QStringLiteral("Район"), 80, true};
    return c;
}

// Dates later in the current month are not overdue yet: on 15 March, a plan for 1 March is overdue
// and one for 2 March is not. An invalid date is never overdue.
bool overdue(const QDate& datP, const QDate& today)
{
    return datP.isValid() && datP <= QDate(today.year(), today.month(), 1);
}

// ---------------------------------------------------------------- the logic

PlanningLogic::PlanningLogic(db::Database& db, db::Transaction& read)
    : db_(db), read_(read), grid_(std::make_unique<db::Dataset>(db, read, QStringLiteral("IBQuery_planproverka")))
{
    grid_->setObjectName(QStringLiteral("IBQuery_planproverka"));
    grid_->setReadOnly(true);
    filt_ = filterDefinitions();
}

PlanningLogic::PlanningLogic(TDataModule1& dm) : PlanningLogic(dm.IBDatabase_main, dm.IBTransaction1) {}

PlanningLogic::~PlanningLogic() = default;

// Parameters are dropped together with an empty fragment, so conditions() never passes on a value
// whose name is no longer in the statement.
void PlanningLogic::set(int i, const QString& sql, const QVariantMap& params)
{
    filt_[size_t(i)].filt = sql;
    params_[size_t(i)] = sql.isEmpty() ? QVariantMap() : params;
}

// Modes 1 and 2 start from next year and the others from the current one. Mode 4 first takes the
// same defaults and then switches through setExecution(), which also sets the period and the
// fragments of that view.
void PlanningLogic::prepareForShow(int mode)
{
    mode_ = mode;
    const int year = appclock::today().year();
    clearKindSlot();
    objectSupervision = ObjectSupervision::All;
    setDepartmentCondition();
    setInspector(Global.who_rab);
    execution_ = false;
    completedView = false;
    hideUnplanned = mode == 1;
    monthView = mode == 1 || mode == 2;
    startYearText = QString::number(mode <= 2 ? year + 1 : year);
    if (mode == 4)
        setExecution(true);
}

// Text that is not wholly a number, such as "2024 г", gives no value, and neither does zero or a
// negative number; surrounding spaces are allowed.
std::optional<int> PlanningLogic::startYear() const
{
    bool ok = false;
    const int y = startYearText.trimmed().toInt(&ok);
    if (!ok || y < 1)
        return std::nullopt;
    return y;
}

// execution_ has to change first, because the three calls at the end read it to choose their
// columns. Switching on also sets the current year and a period from 1 January to the end of this
// month, for example 1 January to 31 May on any day in May. Switching off leaves the year and the
// period as they are.
void PlanningLogic::setExecution(bool on)
{
    execution_ = on;
    if (on) {
        startYearText = QString::number(appclock::today().year());
        completedView = false;
        const QDate t = appclock::today();
        periodFrom = QDate(t.year(), 1, 1);
        periodTo = QDate(t.year(), t.month(), t.daysInMonth());
    }
    // setSort() gets the sort already chosen: the choice stays the same, but the street ordering
    // names A.ADR_NAME in one view and B.ADR_NAME in the other.
    refreshTypedConditions();
    setSort(sort_);
    setDepartmentCondition();
}

// With an invalid start year the period keeps its former value.
void PlanningLogic::resetPeriod()
{
    const std::optional<int> s = startYear();
    if (!s)
        return;
    const QDate t = appclock::today();
    if (*s == t.year()) {
        periodFrom = QDate(*s, 1, 1);
        periodTo = QDate(t.year(), t.month(), t.daysInMonth());
    } else {
        periodFrom = QDate(*s, 1, 1);
        periodTo = QDate(*s, 12, 31);
    }
}

// The month must be 1 to 12. periodFrom is set before periodTo because its month supplies the last
// day, so February ends on the 29th in a leap year.
void PlanningLogic::periodOfMonth(int month)
{
    const int y = startYear().value_or(appclock::today().year());
    periodFrom = QDate(y, month, 1);
    periodTo = QDate(y, month, periodFrom.daysInMonth());
}

void PlanningLogic::setInspector(const QString& shortName)
{
    inspector_ = shortName;
    refreshTypedConditions();
}

// The text is stored even when it is too short to filter, so searchText() returns what was typed
// while the result tells whether a condition came of it.
bool PlanningLogic::setSearch(Entry e, const QString& text)
{
    typed_[size_t(e)] = text;
    refreshTypedConditions();
    return !filt_[size_t(e)].filt.isEmpty();
}

QString PlanningLogic::searchText(Entry e) const { return typed_[size_t(e)]; }

// The conditions that name a column of the view's own tables: the
// inspector is the object's in the objects view and the inspection's in the
// execution view; the street is the object's street row in either.
void PlanningLogic::refreshTypedConditions()
{
    if (inspector_.isEmpty())
        set(kInspector, {});
    else
        set(kInspector, execution_ ? QStringLiteral(" and D.FAM=:F2") : QStringLiteral(" and A.INSPEK=:F2"),
            {{QStringLiteral("F2"), inspector_}});

    const QString street = typed_[kStreet];
    if (searchInForce(kStreet, street))
        set(kStreet,
            (execution_ ? QStringLiteral(" and A.ADR_NAME like ") : QStringLiteral(" and B.ADR_NAME like ")) +
                db::searchParam(QStringLiteral("F5")) + db::kLikeEscape,
            {{QStringLiteral("F5"), db::likeContaining(street.trimmed())}});
    else
        set(kStreet, {});

    const QString org = typed_[kOrgName];
    if (searchInForce(kOrgName, org))
        set(kOrgName,
            QStringLiteral(" and A.INN in (select O6.INN from OB_ORGANIZ O6 where upper(O6.NAME) like ") +
                db::searchParam(QStringLiteral("F6")) + db::kLikeEscape + QLatin1Char(')'),
            {{QStringLiteral("F6"), db::likeContaining(org.trimmed().toUpper())}});
    else
        set(kOrgName, {});

    const QString name = typed_[kObjectName];
    if (searchInForce(kObjectName, name))
        set(kObjectName,
            QStringLiteral(" and upper(A.OBJCT_NAME) like ") + db::searchParam(QStringLiteral("F7")) + db::kLikeEscape,
            {{QStringLiteral("F7"), db::likeContaining(name.trimmed().toUpper())}});
    else
        set(kObjectName, {});

    const QString knd = typed_[kKnd];
    if (searchInForce(kKnd, knd))
        set(kKnd, QStringLiteral(" and A.REAL_KND=") + db::searchParam(QStringLiteral("F8")),
            {{QStringLiteral("F8"), db::searchText(knd.trimmed())}});
    else
        set(kKnd, {});
}

// The old parameters are cleared before the picker's condition adds its own, otherwise those of an
// earlier choice, such as OT, would remain. An empty condition leaves the slot empty and returns
// false.
bool PlanningLogic::setKinds(const ObjectKinds& kinds)
{
    slotParams_.clear();
    slot_ = kinds.condition(QStringLiteral("A.COD_IDENT"), QStringLiteral("K"), slotParams_);
    return !slot_.isEmpty();
}

void PlanningLogic::setOrganisationType(int cod)
{
    slotParams_.clear();
    if (cod == 0) {
        slot_.clear();
        return;
    }
    slot_ = QStringLiteral(" and A.VID_ORGANIZ1=:OT");
    slotParams_.insert(QStringLiteral("OT"), cod);
}

void PlanningLogic::clearKindSlot()
{
    slot_.clear();
    slotParams_.clear();
}

// An item outside the list becomes 0, no ordering.
void PlanningLogic::setSort(int item)
{
    sort_ = item >= 0 && item < sortCaptions().size() ? item : 0;
    switch (sort_) {
    case 1:
        set(kSort, QStringLiteral(" order by A.OBJCT_NAME"));
        break;
    case 2:
        set(kSort, execution_ ? QStringLiteral(" order by A.ADR_NAME") : QStringLiteral(" order by B.ADR_NAME"));
        break;
    // The cast orders case numbers by value, so 9 comes before 10. A value that cannot become an
    // integer makes the statement fail, which apply() answers by dropping this sort.
    case kSortByKnd:
        set(kSort, QStringLiteral(" order by cast(A.REAL_KND as integer)"));
        break;
    default:
        set(kSort, {});
        break;
    }
}

// The district column belongs to the inspection in the execution view and to the object in the
// other, so this must run again after a change of view. apply() also calls it each time, so a
// change in Global takes effect without any setter being called.
void PlanningLogic::setDepartmentCondition()
{
    const QString column = execution_ ? QStringLiteral("D.ID_RAION") : QStringLiteral("A.ID_RAION");
    QVariantMap p;
    // p is handed over while the fragment is being built and is also the third argument. set()
    // takes it by reference, so it reads p only after the list has been made.
    if (Global.tip_bd == 3 || Global.tip_bd == 4) {
        set(kDepartment, QStringLiteral(" and ") + column + QStringLiteral(" in ") +
                             DistrictInList(DistrictIds(), QStringLiteral("F4_"), p),
            p);
    } else {
        p.insert(QStringLiteral("F4"), Global.id_raion);
        set(kDepartment, QStringLiteral(" and ") + column + QStringLiteral("=:F4"), p);
    }
}

// Fragments are simply appended, each beginning with " and ", which works because both base
// statements end in a where condition. Parameters share one map, so two fragments using the same
// name would overwrite each other's value.
QString PlanningLogic::conditions(QVariantMap& params) const
{
    QString s = slot_;
    for (auto it = slotParams_.begin(); it != slotParams_.end(); ++it)
        params.insert(it.key(), it.value());
    switch (objectSupervision) {
    case ObjectSupervision::Gpn:
        s += QStringLiteral(" and A.NADZOR_GPN='Y'");
        break;
    case ObjectSupervision::Go:
        s += QStringLiteral(" and A.NADZOR_GO='Y'");
        break;
    case ObjectSupervision::Chs:
        s += QStringLiteral(" and A.NADZOR_CHS='Y'");
        break;
    case ObjectSupervision::All:
        break;
    }
    // Starts at 1 to leave out kSort, whose ordering query() must put after the last condition.
    for (int i = 1; i < kFilterCount; ++i) {
        if (filt_[size_t(i)].filt.isEmpty())
            continue;
        s += QLatin1Char('\n') + filt_[size_t(i)].filt;
        for (auto it = params_[size_t(i)].begin(); it != params_[size_t(i)].end(); ++it)
            params.insert(it.key(), it.value());
    }
    return s;
}

// Starts from the objects and outer-joins the dates, so an object without inspections still gets a
// row with empty cells. The start year s selects the data, while the current year c names the
// fields: with c = 2024 and s = 2026, field DAT_P12025 holds the planned inspections of 2027.
Query PlanningLogic::objectsQuery(int s) const
{
    const int c = appclock::today().year();
    Query q;
    // The ten date columns: one grouped pass over the department's five
    // years of inspections of the chosen supervision type, per object and
    // sub-object key. A cell lists every inspection of its year and kind in
    // the order of their dates: each inspection's place among them (N) is
    // numbered first, the first kPlaces are put in their places, any further
    // ones follow them.
    const QString value = completedView ? QStringLiteral("D.DAT_F") : QStringLiteral("D.DAT_P");
    // Dates become text, as month names or formatted dates, because a cell may join several of
    // them.
    const QString text =
        monthView ? QStringLiteral("trim(") + monthCase(value) + QLatin1Char(')') : inspections::sqlDate(value);
    constexpr int kPlaces = 4;
    QString dates;
    QString select;
    for (int k = 0; k < 5; ++k) {
        for (int kind = 1; kind <= 2; ++kind) {
            const QString col = QStringLiteral("D") + QString::number(2 * k + kind);
            const QString mine = QStringLiteral("D.NOM_GOD=:") + yearParam(k) + QStringLiteral(" and D.TIP_P=") +
                                 QString::number(kind) + QStringLiteral(" and D.N");
            // Only one row of a group has a given N for its year and kind, so max merely picks
            // that row's text out of the group. If there is no first inspection, the null carries
            // through every || and the whole cell stays null.
            QString cell = QStringLiteral("max(case when ") + mine + QStringLiteral("=1 then D.T end)");
            for (int n = 2; n <= kPlaces; ++n)
                cell += QStringLiteral(" || coalesce(', ' || max(case when ") + mine + QLatin1Char('=') +
                        QString::number(n) + QStringLiteral(" then D.T end), '')");
            // The coalesce turns a missing piece into an empty string, comma included; without it
            // one absent place would blank the whole cell. With six inspections, places 1 to 4
            // come from the max pieces and 5 and 6 from list.
            cell += QStringLiteral(" || coalesce(', ' || list(case when ") + mine + QLatin1Char('>') +
                    QString::number(kPlaces) + QStringLiteral(" then D.T end, ', '), '')");
            dates += QStringLiteral(", cast(") + cell + QStringLiteral(" as varchar(1000)) as ") + col;
            select += QStringLiteral(", P.") + col + QStringLiteral(" as ") + dateField(c, k, kind);
        }
        // The years must stay consecutive, since the range test uses Y0 and Y4 only.
        q.params.insert(yearParam(k), s + k);
    }
    q.params.insert(QStringLiteral("TN"), inspectionSupervision);
    // "+ 0": the emptiness of a date is tested on the object's few rows, never
    // through the department-wide index of that date.
    const QString state = completedView ? QStringLiteral(" and D.DAT_F + 0 is not null")
                                        : QStringLiteral(" and D.DAT_F + 0 is null and D.DAT_OTKAZ + 0 is null");
    // Table C adds to the sub-objects one row with an empty key for the object itself. Inspections
    // without a sub-object are brought to the same empty key by coalesce, so they join that row
    // and not a sub-object's. Ties on the date are settled by UNI, which keeps the numbering
    // stable. The line break before "from" is the mark at which countQuery() cuts.
    q.sql = QStringLiteral("select A.OBJCT_NAME, A.COD_IDENT, A.REAL_KND, C.NAME, C.XAR_STREET, A.ID_RAION, A.RUKOV, "
                           "A.INSPEK, B.ADR_NAME, A.DOM, ") +
            organisationName(QStringLiteral("A")) + QStringLiteral(" as ORGANIZ, A.INN, L.FULL_NAME as RAION") +
            select +
            QStringLiteral("\nfrom OBJCT A"
                           " left join (select XAR_STREET, COD_IDENT, ID_RAION, NAME from POD_OBJ"
                           " where XAR_STREET<>''"
                           " union select '', COD_IDENT, ID_RAION, '' from OBJCT) C"
                           " on C.ID_RAION=A.ID_RAION and C.COD_IDENT=A.COD_IDENT") +
            streetJoin(QStringLiteral("B"), QStringLiteral("A")) +
            QStringLiteral(" left join DISP_RAION L on L.COD=A.ID_RAION"
                           " left join (select D.ID_RAION, D.COD_IDENT, D.POD") +
            dates +
            QStringLiteral(" from (select D.ID_RAION, D.COD_IDENT, coalesce(D.POD_OBJ,'') as POD, D.NOM_GOD, "
                           "D.TIP_P, ") +
            text +
            QStringLiteral(" as T, row_number() over (partition by D.ID_RAION, D.COD_IDENT, coalesce(D.POD_OBJ,''), "
                           "D.NOM_GOD, D.TIP_P order by ") +
            value +
            QStringLiteral(", D.UNI) as N from PROV_OB D where D.NOM_GOD between :Y0 and :Y4 and D.TIP_P in (1,2)"
                           " and D.TYP_NADZOR=:TN") +
            state + QStringLiteral(") D group by D.ID_RAION, D.COD_IDENT, D.POD) P"
                           " on P.ID_RAION=A.ID_RAION and P.COD_IDENT=A.COD_IDENT and P.POD=C.XAR_STREET"
                           "\nwhere") +
            kNotArchived;
    return q;
}

// Rows are chosen by the period and not by the start year: an inspection whose NOM_GOD differs
// from :S is still listed, with both date columns empty. An inspection covering three objects
// gives three rows, and one with no entry in OB_PROV_TO_OBJCT still gives one.
Query PlanningLogic::executionQuery(int s) const
{
    const int c = appclock::today().year();
    Query q;
    QString dates;
    for (int kind = 1; kind <= 2; ++kind) {
        const QString expr = QStringLiteral("D.DAT_P");
        dates += QStringLiteral(", case when D.TIP_P=") + QString::number(kind) +
                 QStringLiteral(" and D.NOM_GOD=:S then ") + (monthView ? monthCase(expr) : expr) +
                 QStringLiteral(" end as ") + dateField(c, 0, kind);
    }
    q.params.insert(QStringLiteral("S"), s);
    q.params.insert(QStringLiteral("TN"), inspectionSupervision);
    q.params.insert(QStringLiteral("P1"), periodFrom);
    q.params.insert(QStringLiteral("P2"), periodTo);
    // The object's card is wrapped in a derived table named A that exposes the columns used by the
    // shared conditions, such as A.INN, A.REAL_KND and A.VID_ORGANIZ1. A new condition on another
    // object column needs that column added to the inner list as well.
    q.sql = QStringLiteral("select D.ID_RAION, D.UNI, D.TYP_NADZOR, D.POD_OBJ as XAR_STREET, A.OBJCT_NAME, "
                           "A.NADZOR_GPN, A.NADZOR_GO, A.NADZOR_CHS, D.COD_IDENT, A.REAL_KND, A.ADR_NAME, A.DOM, "
                           "D.FAM as INSPEK, D.DAT_P, ") +
            organisationName(QStringLiteral("A")) + QStringLiteral(" as ORGANIZ, A.INN, L.FULL_NAME as RAION") +
            dates +
            QStringLiteral("\nfrom PROV_OB D"
                           " left join OB_PROV_TO_OBJCT K on K.ID_RAION=D.ID_RAION and K.UNI_PROVERKA=D.UNI"
                           " left join (select B.VAGN, B.OBJCT_NAME, B.COD_IDENT, B.REAL_KND, B.ID_RAION, B.OBJCT_COD, "
                           "N2.ADR_NAME, B.DOM, B.INN, B.NADZOR_GPN, B.NADZOR_GO, B.NADZOR_CHS, B.VID_ORGANIZ1 "
                           "from OBJCT B") +
            streetJoin(QStringLiteral("N2"), QStringLiteral("B")) +
            // The covered object's one card (a copied card lists nothing twice).
            QStringLiteral(") A on ") +
            oneObjectCard(QStringLiteral("A"), QStringLiteral("K.ID_RAION"), QStringLiteral("K.COD_IDENT")) +
            QStringLiteral(
                           " left join DISP_RAION L on L.COD=D.ID_RAION"
                           "\nwhere D.DAT_F is null and D.DAT_OTKAZ is null and D.DAT_P between :P1 and :P2"
                           " and D.TIP_P in (1,2) and D.TYP_NADZOR=:TN");
    return q;
}

// An invalid start year falls back to the current one here, so a statement can always be built;
// apply() refuses such a year before it gets this far.
Query PlanningLogic::query() const
{
    const int s = startYear().value_or(appclock::today().year());
    Query q = execution_ ? executionQuery(s) : objectsQuery(s);
    q.sql += conditions(q.params);
    if (!filt_[kSort].filt.isEmpty())
        q.sql += QLatin1Char('\n') + filt_[kSort].filt;
    return q;
}

// Derived from query(), so the count always follows the same joins and conditions as the grid.
Query PlanningLogic::countQuery() const
{
    Query q = query();
    // The same rows without their columns and order.
    const int from = q.sql.indexOf(QStringLiteral("\nfrom "));
    // Searching with the line break finds the main from clause and passes over those inside the
    // subqueries of the select list. The ordering is cut from the end with the line break query()
    // put before it: " order by A.OBJCT_NAME" has 22 characters, so 23 go.
    q.sql = QStringLiteral("select count(*) as COUNT1") + q.sql.mid(from);
    if (!filt_[kSort].filt.isEmpty())
        q.sql.chop(filt_[kSort].filt.size() + 1);
    // Parameters of the select list only (the start year of the date
    // columns) are not named in the count.
    if (!q.sql.contains(QStringLiteral(":S")))
        q.params.remove(QStringLiteral("S"));
    return q;
}

// The count and the dropped-sort mark are reset first, so a failed attempt does not leave the
// results of an earlier one.
bool PlanningLogic::apply()
{
    sortDropped_ = false;
    count_ = -1;
    if (!startYear()) {
        ui::messages().spravka(kBadYear);
        return false;
    }
    setDepartmentCondition();
    const Query q = query();
    try {
        reopen(*grid_, q.sql, q.params);
    } catch (const db::Error& e) {
        grid_->close();
        // The sort is set to 0 before the repeat, so a second failure goes to the general message
        // and the recursion ends after one step. sortDropped_ is set after the inner call because
        // that call clears it on entry.
        if (sort_ == kSortByKnd) {
            ui::messages().spravka(kSortFailed);
            setSort(0);
            const bool ok = apply();
            sortDropped_ = true;
            return ok;
        }
        ui::messages().spravka(e.message());
        return false;
    }
    if (execution_) {
        const Query c = countQuery();
        db::Statement st(db_, read_, c.sql);
        // Only names present in the count's text are bound, as some values may belong to parts
        // that were cut away.
        for (auto it = c.params.begin(); it != c.params.end(); ++it)
            if (st.hasParam(it.key()))
                st.setParam(it.key(), it.value());
        st.execute();
        count_ = st.eof() ? 0 : st.value(0).toLongLong();
        st.close();
    }
    return true;
}

// Testing execution_ as well hides a count left from before the view was switched; a count of zero
// is still shown.
QString PlanningLogic::statusText() const
{
    return execution_ && count_ >= 0 ? kTotal + QString::number(count_) : QString();
}

// The objects view selects no UNI, so there the key stays zero and the user gets the not-found
// message. Otherwise the key is looked up again in PROV_OB, since the inspection may have gone
// after the grid was filled.
bool PlanningLogic::openPlannedInspection()
{
    db::Dataset& g = *grid_;
    const bool row = inspections::hasCurrentRow(g) && !g.isEmpty() && g.hasField(QStringLiteral("UNI"));
    const int raion = row ? g.value(QStringLiteral("ID_RAION")).toInt() : 0;
    const int uni = row ? g.value(QStringLiteral("UNI")).toInt() : 0;
    const int typ = row ? g.value(QStringLiteral("TYP_NADZOR")).toInt() : 0;
    bool found = false;
    if (raion != 0 && uni != 0 && typ != 0) {
        db::Statement st(db_, read_, QStringLiteral("select UNI from PROV_OB where ID_RAION=:R and UNI=:U"));
        st.setParam(QStringLiteral("R"), raion);
        st.setParam(QStringLiteral("U"), uni);
        st.execute();
        found = !st.eof();
        st.close();
    }
    if (!found) {
        ui::messages().spravka(kNotFound);
        return false;
    }
    {
        // The block ends the life of keep before typ_nadzor is zeroed below, so nothing done on
        // its destruction can overwrite that zero.
        GlobalContext keep;
        Global.Tag = 35;
        Global.ppr_result_id_raion = raion;
        Global.ppr_result_uni = uni;
        Global.typ_nadzor = quint8(typ);
        OpenContext ctx;
        ctx.caption = QStringLiteral("Отработка проверки");
        openWindow(QStringLiteral("TPR_OB_FORM"), ctx);
    }
    Global.typ_nadzor = 0;
    return true;
}

// ObjectKindFilter is not a member of this object, so clearing the slot alone would leave the
// picker's choice standing.
void PlanningLogic::closeWindow()
{
    ObjectKindFilter.clear();
    clearKindSlot();
    grid_->close();
}

} // namespace planning
