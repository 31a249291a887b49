/*
 * Keeps the filtered list of OBJCT rows, the counters shown with it, and the actions that add,
 * edit and delete an object. The filter setters store SQL fragments with their parameters in
 * numbered slots and open nothing themselves. openList() and countQuery() join those slots behind
 * one base condition, so the list and the counters describe the same rows. Counting runs either at
 * once or on a worker thread that reports back through a queued call, and request numbers decide
 * whether a result is still wanted. The actions check rights first, then work on the shared OBJ
 * dataset or the deletion routine, and bring the list up to date afterwards.
 */
#include "objects/objectregister.h"

#include "objects/objectidentity.h"
#include "platform/db/search.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

namespace objreg {

namespace {

// Not owned: setActiveRegister() stores it, and a register's destructor clears it if it still
// points to that register.
ObjectRegister* g_active = nullptr;

// newObject() and editObject() compare this text with the select OBJ holds and replace that select
// only when it differs.
const QString kObjSql = QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2");

// The organisation row an object names by its INN: the own department's row
// first, then the lowest code, so that name and OGRN come from one row.
QString organisationColumn(const QString& column)
{
    // The column is joined into the text as it stands, so it must be a fixed column name and not
    // user input. The subquery relies on the outer statement calling OBJCT "A".
    return QStringLiteral("(select first 1 O.") + column +
           QStringLiteral(" from OB_ORGANIZ O where O.INN=A.INN"
                          " order by case when O.ID_RAION=A.ID_RAION then 0 else 1 end, O.ID_RAION, O.COD)");
}

// NADZOR_GO becomes the column NADZOR_GO_YN. A null is not equal to 'Y', so it shows as "Нет" like
// any other value.
QString yesNo(const QString& column)
{
    return QStringLiteral("case when A.") + column + QStringLiteral("='Y' then 'Да' else 'Нет' end as ") + column +
           QStringLiteral("_YN");
}

// Null and blank text count as empty. A number 0 is a value, so a column holding 0 does not make a
// row incomplete.
bool isEmptyValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

// Runs a statement of countQuery() in tr.
Counters countWith(db::Database& db, db::Transaction& tr, const Query& q)
{
    // Called with this register's connection by recount() and with the worker's own connection by
    // startCount(), so it must use nothing but its arguments.
    db::Statement s(db, tr, q.sql);
    for (auto it = q.params.constBegin(); it != q.params.constEnd(); ++it)
        s.setParam(it.key(), it.value());
    s.execute();
    Counters c;
    // With no row the counters keep the values a new Counters starts with.
    if (!s.eof()) {
        c.kol = s.value(QStringLiteral("KOL")).toLongLong();
        c.kol1 = s.value(QStringLiteral("KOL1")).toLongLong();
        c.kol3 = s.value(QStringLiteral("KOL3")).toLongLong();
        c.innUl = s.value(QStringLiteral("INN_UL")).toLongLong();
        c.innIp = s.value(QStringLiteral("INN_IP")).toLongLong();
        c.ul = s.value(QStringLiteral("UL")).toLongLong();
    }
    s.close();
    return c;
}

} // namespace

// A count on a worker thread: what it counts, and what it found.
struct ObjectRegister::CountJob {
    // Compared with requests_ when the count is collected; a different number means that a newer
    // request has replaced this one.
    quint64 request = 0;
    // The thread must have ended before the job is destroyed, which is why collectCount() and the
    // destructor wait for it.
    std::unique_ptr<QThread> thread;
    Counters result;             // written by the worker before it reports
    std::exception_ptr failure;  // likewise
};

// ---------------------------------------------------------------- the filter table

const std::array<TFilt, kFilterCount>& filterDefinitions()
{
    // Built once, at the first call. Each register copies the table and writes its conditions into
    // its own copy, so this one keeps only names and fields.
    static const std::array<TFilt, kFilterCount> defs = [] {
        std::array<TFilt, kFilterCount> d;
        auto def = [&](int i, const char* name, const char* field) {
            d[size_t(i)].name = QString::fromUtf8(name);
            d[size_t(i)].field = QString::fromUtf8(field);
        };
        def(0, "Сортировка", "ORDER");
        def(1, "Район", "ID_RAION");
        def(2, "Инспектор", "INSPEK");
        def(3, "Улица", "ADR_COD");
        def(4, "Населенный пункт", "NP_COD");
        def(5, "Архивные объекты", "ARJ");
        def(6, "Название объекта", "OBJCT_NAME");
        def(7, "Номер КНД", "REAL_KND");
        def(8, "Муниципальные образования", "NP_COD in");
        def(9, "Организация(ИП, ЮЛ)", "INN");
        def(10, "Вид объекта", "COD_IDENT");
        def(11, "ОГРН", "OGRN");
        def(12, "Название ЮЛ/ИП", "INN IN");
        def(13, "Архивные объекты", "ARJ");
        def(14, "Фильтр по ПО", "VEDOM");
        def(15, "Объекты в области ГПН", "NADZOR_GPN");
        def(16, "Объекты в области ГО", "NADZOR_GO");
        def(17, "Объекты в области ЧС", "NADZOR_CHS");
        def(18, "Объекты МКБ", "KVO");
        def(19, "Тип организации", "");
        def(20, "Лесные участки", "TIMBERLINE");
        def(21, "Типы организаций по ОКВЭД", "");
        def(22, "Вид территории", "");
        def(23, "Фильтр по названию территории", "");
        def(24, "Отображать только объекты транспортной инфраструктуры", "");
        def(25, "", "");
        return d;
    }();
    return defs;
}

// ---------------------------------------------------------------- search fields

bool searchInForce(int tag, const QString& text)
{
    // The KND number is compared whole, so one character is enough. The other searches need three
    // characters after trimming: " ab " counts as two and is not in force.
    const QString t = text.trimmed();
    return tag == kTagKnd ? !t.isEmpty() : t.size() >= 3;
}

// Only the first comma splits: "Мира, 5а" gives street "Мира" and house "5А", while "Мира, 5, 2"
// gives house "5, 2".
StreetSearch parseStreetSearch(const QString& text)
{
    const QString t = text.trimmed();
    const int comma = t.indexOf(QLatin1Char(','));
    StreetSearch s;
    if (comma < 0) {
        s.street = t;
        return s;
    }
    s.street = t.left(comma).trimmed();
    // A comma at the very end leaves the house empty, so "Мира," searches by street alone.
    if (comma < t.size() - 1)
        s.house = t.mid(comma + 1).trimmed().toUpper();
    return s;
}

// ---------------------------------------------------------------- quality control

QString qualityCondition(const QualityChecks& q)
{
    // An empty text means no filter. It is returned when the control is off and also when it is on
    // with no check chosen.
    if (!q.on)
        return {};
    QStringList tests;
    if (q.legal)
        tests << QStringLiteral("(A.INN is null and A.SOBSTV<>16)");
    if (q.head)
        tests << QStringLiteral("A.RUKOV is null");
    if (q.basic)
        tests << QStringLiteral(
            "(A.VEDOM is null or A.OBJCT_NAME is null or A.INSPEK is null or A.COD_IDENT is null or A.OGNEST is null"
            " or A.SOBSTV is null or A.VID_OB is null or A.OWNER is null or A.VID_ORG is null or A.VID_ORGANIZ1 is null"
            " or A.PCHCOD_RW is null or A.DIST_PCH is null or A.ETAG is null"
            " or (A.PODVAL=1 and A.SOST_PODV is null))");
    if (q.water)
        tests << QStringLiteral("A.INFORM is null");
    if (tests.isEmpty())
        return {};
    // A row passes when at least one chosen check finds something missing. The outer brackets keep
    // the "or" tests from loosening the other filters, which are joined by "and".
    return QStringLiteral(" and (") + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// ---------------------------------------------------------------- orderings

QStringList orderingCaptions()
{
    // The position of a caption is the item number orderingClause() takes, so both must be changed
    // together; position 0 is its default case.
    return {QStringLiteral("По ИНН"),
            QStringLiteral("По виду объекта"),
            QStringLiteral("По наименованию объекта"),
            QStringLiteral("По адресу объекта"),
            QStringLiteral("По №КНД"),
            QStringLiteral("По классификации по ФПО")};
}

// Each text must begin with " order by " exactly, because listQuery() looks for these words to put
// the department in front. A number outside 1 to 5 orders by INN.
QString orderingClause(int item)
{
    switch (item) {
    case 1:
        return QStringLiteral(" order by A.COD_IDENT");
    case 2:
        return QStringLiteral(" order by A.OBJCT_NAME");
    case 3:
        // STREET is the name of the lowest row of that street code (see listSelectPart).
        return QStringLiteral(" order by STREET, A.DOM");
    case 4:
        // Fails on a number that is not numeric: the list then opens unordered.
        return QStringLiteral(" order by cast(A.REAL_KND as float)");
    case 5:
        return QStringLiteral(" order by A.VEDOM");
    default:
        return QStringLiteral(" order by A.INN");
    }
}

// ---------------------------------------------------------------- row marks

const QStringList& requiredColumns()
{
    // Close to the basic test of qualityCondition() but not equal: NP_COD is required only here,
    // and the basement state only there. A row can therefore be marked incomplete without being
    // found by that check.
    static const QStringList cols{
        QStringLiteral("NP_COD"),  QStringLiteral("PCHCOD_RW"),    QStringLiteral("DIST_PCH"),
        QStringLiteral("OBJCT_NAME"), QStringLiteral("COD_IDENT"), QStringLiteral("INSPEK"),
        QStringLiteral("OGNEST"),  QStringLiteral("VEDOM"),        QStringLiteral("SOBSTV"),
        QStringLiteral("VID_ORG"), QStringLiteral("VID_ORGANIZ1"), QStringLiteral("OWNER"),
        QStringLiteral("ETAG"),    QStringLiteral("VID_OB")};
    return cols;
}

// The archive mark is tested first, so an archived row with gaps is shown as archived. The getter
// is asked by column name, so the row may come from any source that has ARJ and the required
// columns.
RowMark rowMark(const std::function<QVariant(const QString&)>& value)
{
    if (value(QStringLiteral("ARJ")).toString().trimmed() == QLatin1String("Y"))
        return RowMark::Archived;
    for (const QString& c : requiredColumns())
        if (isEmptyValue(value(c)))
            return RowMark::Incomplete;
    return RowMark::Normal;
}

// A normal row gets an invalid QColor, which stands for no colour of its own.
QColor rowMarkColour(RowMark m)
{
    switch (m) {
    case RowMark::Archived:
        return QColor(0x80, 0x00, 0x80);
    case RowMark::Incomplete:
        return QColor(0xFF, 0x00, 0x00);
    default:
        return {};
    }
}

// ---------------------------------------------------------------- counters

QString countersCaption(const Counters& c)
{
    // The caption does not follow the order of the fields: kol1 is the number of address groups,
    // kol3 the distinct KND numbers, and kol the rows themselves.
    return QStringLiteral(" Объектов защиты - ") + QString::number(c.kol1) + QStringLiteral(",  Количество КНД - ") +
           QString::number(c.kol3) + QStringLiteral(",  Количество ЭКНД - ") + QString::number(c.kol) +
           QStringLiteral(", Организаций - ") + QString::number(c.ul) + QStringLiteral(" (ЮЛ - ") +
           QString::number(c.innUl) + QStringLiteral(", ИП - ") + QString::number(c.innIp) + QLatin1Char(')');
}

// ---------------------------------------------------------------- statements

QString listSelectPart()
{
    // Every looked-up name is part of the one statement: the street by the
    // lowest row of its code, the settlement and territory by their keys,
    // the organisation by its INN.
    return QStringLiteral("select A.*, B.FULL_NAME, C.NAME as FPONAME,"
                          " case when B.KND_NAMENKALTUR is null then A.REAL_KND"
                          " else B.KND_NAMENKALTUR||A.REAL_KND end as REAL_KND_NEW,"
                          " case when coalesce(A.INN,'')='' then null else coalesce(") +
           organisationColumn(QStringLiteral("NAME")) +
           QStringLiteral(", A.INN) end as ORGANIZ,"
                          " case when coalesce(A.INN,'')='' then null else ") +
           organisationColumn(QStringLiteral("OGRN")) +
           QStringLiteral(" end as OGRN,"
                          " (select first 1 N.ADR_NAME from NADR N where N.ADMRN_COD=A.ID_RAION"
                          " and N.ADR_COD=A.ADR_COD order by N.UNI) as STREET,"
                          " P.NAME as NASPUNKT, T.NAME as TERRITORY_NAME, ") +
           yesNo(QStringLiteral("NADZOR_GPN")) + QStringLiteral(", ") + yesNo(QStringLiteral("NADZOR_GO")) +
           QStringLiteral(", ") + yesNo(QStringLiteral("NADZOR_CHS")) +
           QStringLiteral("\nfrom OBJCT A"
                          " left join DISP_RAION B on A.ID_RAION=B.COD"
                          " left join AGS_VED C on A.VEDOM=C.COD"
                          " left join PUNKT P on P.ID_RAION=A.ID_RAION and P.ID=A.NP_COD"
                          " left join OB_TERRITORY T on T.ID_RAION=A.ID_RAION and T.UNI=A.ID_TERRITORY");
}

// Provides the "where" that lets each filter text start with " and ". A null COD_IDENT fails the
// comparison too, so objects without a number are neither listed nor counted.
QString baseCondition() { return QStringLiteral("where A.COD_IDENT<>''"); }

// ---------------------------------------------------------------- the register

ObjectRegister::ObjectRegister(db::Database& db, db::Transaction& read, db::Transaction& write)
    : db_(db), read_(read), write_(write), list_(db, read, QStringLiteral("IBDataSet_obiekt")),
      inbox_(std::make_unique<QObject>())
{
    filt_ = filterDefinitions();
    list_.setObjectName(QStringLiteral("IBDataSet_obiekt"));
    // The list is read in the read transaction, while changes to its rows go to OBJCT by these two
    // key columns in the write transaction.
    list_.setUpdateTable(QStringLiteral("OBJCT"), {QStringLiteral("ID_RAION"), QStringLiteral("OBJCT_COD")}, &write_);
    // The table's own update statements are made at each opening; a row is
    // read again with the looked-up columns too.
    list_.afterOpen = [](db::Dataset& d) {
        d.ownUpdate().refreshSql = listSelectPart() +
                                   QStringLiteral("\nwhere A.ID_RAION=:ID_RAION and A.OBJCT_COD=:OBJCT_COD");
    };
}

ObjectRegister::ObjectRegister(TDataModule1& dm)
    : ObjectRegister(dm.IBDatabase_main, dm.IBTransaction1, dm.IBTransaction2)
{
}

ObjectRegister::~ObjectRegister()
{
    // Another register may have become the active one meanwhile, so the pointer is cleared only if
    // it is still this one.
    if (g_active == this)
        g_active = nullptr;
    // A count on its way finishes first: its worker uses this register's inbox.
    waiting_.reset();
    // The worker's report may still be queued after the wait. Destroying the inbox removes it, so
    // collectCount() is not called on a register that is gone.
    if (running_)
        running_->thread->wait();
}

// An empty text empties the slot and drops its parameters, so none is bound that the statement
// does not name. Parameter names must differ between slots, because conditions() puts them all
// into one map; hence the slot number in F2, F3_DOM or F10_.
void ObjectRegister::set(int i, const QString& sql, const QVariantMap& params)
{
    filt_[size_t(i)].filt = sql;
    params_[size_t(i)] = sql.isEmpty() ? QVariantMap() : params;
}

void ObjectRegister::clearFilters()
{
    for (int i = 0; i < kFilterCount; ++i)
        clear(i);
}

// Clears first, since the defaults that follow are themselves kept in slots: archived objects
// hidden, order by INN, fire supervision only. Nothing is read until the list is opened.
void ObjectRegister::prepareForShow()
{
    clearFilters();
    setShowArchived(false);
    setOrdering(0);
    setSupervision(1);
}

// Called at each openList(), so a change in Global takes effect at the next opening and a cleared
// department slot is filled again before reading.
void ObjectRegister::setDepartmentCondition()
{
    QVariantMap p;
    singleDepartment_ = !(Global.tip_bd == 3 || Global.tip_bd == 4);
    // singleDepartment_ also steers the ordering in listQuery(). In this branch set() receives the
    // map by reference, so it sees the parameters added while the text was being built.
    if (!singleDepartment_) {
        set(kDepartment, QStringLiteral(" and A.ID_RAION in ") + DistrictInList(DistrictIds(), QStringLiteral("F1_"), p),
            p);
    } else {
        p.insert(QStringLiteral("F1"), Global.id_raion);
        set(kDepartment, QStringLiteral(" and A.ID_RAION=:F1"), p);
    }
}

void ObjectRegister::setInspector(const QString& shortName)
{
    if (shortName.isEmpty())
        clear(kInspector);
    else
        set(kInspector, QStringLiteral(" and A.INSPEK=:F2"), {{QStringLiteral("F2"), shortName}});
}

// A text too short to be in force clears its slot and gives false, so deleting characters in a
// search field lifts that filter. An unknown tag also gives false but changes no slot.
bool ObjectRegister::setSearch(int tag, const QString& text)
{
    const bool on = searchInForce(tag, text);
    const QString t = text.trimmed();
    switch (tag) {
    case kTagStreet: {
        if (!on) {
            clear(kStreet);
            break;
        }
        const StreetSearch s = parseStreetSearch(t);
        QString sql;
        QVariantMap p;
        // The house must match whole, whereas the street may match anywhere in its name. Upper
        // case on both sides makes the comparison ignore case.
        if (!s.house.isEmpty()) {
            sql = QStringLiteral(" and upper(A.DOM)=") + db::searchParam(QStringLiteral("F3_DOM"));
            p.insert(QStringLiteral("F3_DOM"), db::searchText(s.house));
        }
        // The subquery is tied to the department of each row, so an equal street code in another
        // department's streets does not bring the row in.
        sql += QStringLiteral(" and A.ADR_COD in (select N3.ADR_COD from NADR N3 where N3.ADMRN_COD=A.ID_RAION"
                              " and upper(N3.ADR_NAME) like ") +
               db::searchParam(QStringLiteral("F3_STREET")) + db::kLikeEscape + QLatin1Char(')');
        p.insert(QStringLiteral("F3_STREET"), db::likeContaining(s.street.toUpper()));
        set(kStreet, sql, p);
        break;
    }
    case kTagObjectName:
        if (on)
            set(kObjectName,
                QStringLiteral(" and upper(A.OBJCT_NAME) like ") + db::searchParam(QStringLiteral("F6")) + db::kLikeEscape,
                {{QStringLiteral("F6"), db::likeContaining(t.toUpper())}});
        else
            clear(kObjectName);
        break;
    // A whole match and not a part of the number: "12" does not find "112".
    case kTagKnd:
        if (on)
            set(kKnd, QStringLiteral(" and upper(A.REAL_KND)=") + db::searchParam(QStringLiteral("F7")),
                {{QStringLiteral("F7"), db::searchText(t.toUpper())}});
        else
            clear(kKnd);
        break;
    case kTagInn:
        if (on)
            set(kInn, QStringLiteral(" and A.INN starting with ") + db::searchParam(QStringLiteral("F9")),
                {{QStringLiteral("F9"), db::searchText(t)}});
        else
            clear(kInn);
        break;
    // The object row has no OGRN of its own here; it is found through the organisations whose OGRN
    // begins with the text, joined by INN.
    case kTagOgrn:
        if (on)
            set(kOgrn,
                QStringLiteral(" and A.INN in (select O11.INN from OB_ORGANIZ O11 where O11.OGRN starting with ") +
                    db::searchParam(QStringLiteral("F11")) + QLatin1Char(')'),
                {{QStringLiteral("F11"), db::searchText(t)}});
        else
            clear(kOgrn);
        break;
    case kTagOrgName:
        if (on)
            set(kOrgName,
                QStringLiteral(" and A.INN in (select O12.INN from OB_ORGANIZ O12 where upper(O12.NAME) like ") +
                    db::searchParam(QStringLiteral("F12")) + db::kLikeEscape + QLatin1Char(')'),
                {{QStringLiteral("F12"), db::likeContaining(t.toUpper())}});
        else
            clear(kOrgName);
        break;
    case kTagTerritory:
        if (on)
            set(kTerritoryName,
                QStringLiteral(" and A.ID_TERRITORY in (select K23.UNI from OB_TERRITORY K23"
                               " where K23.ID_RAION=A.ID_RAION and upper(K23.NAME) starting with ") +
                    db::searchParam(QStringLiteral("F23")) + QLatin1Char(')'),
                {{QStringLiteral("F23"), db::searchText(t.toUpper())}});
        else
            clear(kTerritoryName);
        break;
    default:
        return false;
    }
    return on;
}

void ObjectRegister::setSettlement(int id)
{
    if (id == 0)
        clear(kSettlement);
    else
        set(kSettlement, QStringLiteral(" and A.NP_COD=:F4"), {{QStringLiteral("F4"), id}});
}

void ObjectRegister::setMunicipality(int uni)
{
    // A formation without settlements matches nothing.
    if (uni == 0)
        clear(kMunicipality);
    else
        set(kMunicipality,
            QStringLiteral(" and A.NP_COD in (select P8.ID from PUNKT P8 where P8.ID_RAION=A.ID_RAION"
                           " and P8.MUNICIP=:F8)"),
            {{QStringLiteral("F8"), uni}});
}

// Returns whether a filter is now in force. The prefix F10_ keeps the parameters of several kinds
// apart from those of the other slots.
bool ObjectRegister::setKindFilter(const ObjectKinds& kinds)
{
    if (kinds.isEmpty()) {
        clear(kKind);
        return false;
    }
    QVariantMap p;
    const QString condition = kinds.condition(QStringLiteral("A.COD_IDENT"), QStringLiteral("F10_"), p);
    set(kKind, condition, p);
    return true;
}

// Showing archived objects means having no condition at all. When they are hidden, null must be
// tested separately, because ARJ<>'Y' is not true for a null and such rows would vanish.
void ObjectRegister::setShowArchived(bool show)
{
    if (show)
        clear(kArchive);
    else
        set(kArchive, QStringLiteral(" and (A.ARJ is null or A.ARJ<>'Y')"));
}

// An optional is used instead of 0 for "no class", so a class with code 0 can still be filtered.
void ObjectRegister::setFireHazardClass(std::optional<int> cod)
{
    if (cod)
        set(kFireHazard, QStringLiteral(" and A.VEDOM=:F14"), {{QStringLiteral("F14"), *cod}});
    else
        clear(kFireHazard);
}

// The three slots exclude each other, so all are cleared before one is set. A tag other than 1, 2
// or 3 leaves no condition on supervision.
void ObjectRegister::setSupervision(int tag)
{
    clear(kGpn);
    clear(kGo);
    clear(kChs);
    switch (tag) {
    case 1:
        set(kGpn, QStringLiteral(" and A.NADZOR_GPN='Y'"));
        break;
    case 2:
        set(kGo, QStringLiteral(" and A.NADZOR_GO='Y'"));
        break;
    case 3:
        set(kChs, QStringLiteral(" and A.NADZOR_CHS='Y'"));
        break;
    default:
        break;
    }
}

void ObjectRegister::setRoundTheClock(bool on)
{
    if (on)
        set(kRoundTheClock, QStringLiteral(" and A.KVO=1"));
    else
        clear(kRoundTheClock);
}

void ObjectRegister::setTimberline(bool on)
{
    if (on)
        set(kTimberline, QStringLiteral(" and A.TIMBERLINE='Y'"));
    else
        clear(kTimberline);
}

// COD_IDENT begins with the three-digit kind code, so "2584512" is taken by its first three
// characters, 258, and '6' takes all codes from 600 to 699. Brackets hold both alternatives
// together against the other filters.
void ObjectRegister::setTransportOnly(bool on)
{
    // On a territory of kind 1 to 8, or of a transport kind.
    if (on)
        set(kTransport,
            QStringLiteral(" and (A.ID_TERRITORY in (select K24.UNI from OB_TERRITORY K24"
                           " where K24.ID_RAION=A.ID_RAION and K24.VID between 1 and 8)"
                           " or A.COD_IDENT starting with '6'"
                           " or left(A.COD_IDENT,3) in ('258','264','266','267','268','269','332','344','345',"
                           "'361','362','414'))"));
    else
        clear(kTransport);
}

void ObjectRegister::setOrganisationType(int cod)
{
    if (cod == 0)
        clear(kOrgType);
    else
        set(kOrgType, QStringLiteral(" and A.VID_ORGANIZ1=:F19"), {{QStringLiteral("F19"), cod}});
}

// Tests the type stored with the organisation, whereas setOrganisationType() tests the column of
// the same name in the object row. An object without an INN is not found by this filter.
void ObjectRegister::setOkvedType(int cod)
{
    if (cod == 0)
        clear(kOkvedType);
    else
        set(kOkvedType,
            QStringLiteral(" and A.INN in (select O21.INN from OB_ORGANIZ O21 where O21.VID_ORGANIZ1=:F21)"),
            {{QStringLiteral("F21"), cod}});
}

void ObjectRegister::setTerritoryKind(int uni)
{
    if (uni == 0)
        clear(kTerritoryKind);
    else
        set(kTerritoryKind,
            QStringLiteral(" and A.ID_TERRITORY in (select K22.UNI from OB_TERRITORY K22"
                           " where K22.ID_RAION=A.ID_RAION and K22.VID=:F22)"),
            {{QStringLiteral("F22"), uni}});
}

// With the control off the condition is empty, and set() then clears the slot.
void ObjectRegister::setQuality(const QualityChecks& q) { set(kQuality, qualityCondition(q)); }

void ObjectRegister::setOrdering(int item) { set(kOrder, orderingClause(item)); }

void ObjectRegister::clearOrdering() { clear(kOrder); }

QString ObjectRegister::conditions(QVariantMap& params) const
{
    QString sql;
    // Starts at 1 because slot 0 holds the ordering, which must come after the whole "where" and
    // has no place in a count. The line break keeps fragments apart whether or not they start with
    // a blank.
    for (int i = 1; i < kFilterCount; ++i) {
        const TFilt& f = filt_[size_t(i)];
        if (f.filt.isEmpty())
            continue;
        sql += QLatin1Char('\n') + f.filt;
        for (auto it = params_[size_t(i)].constBegin(); it != params_[size_t(i)].constEnd(); ++it)
            params.insert(it.key(), it.value());
    }
    return sql;
}

Query ObjectRegister::listQuery(bool withOrdering) const
{
    Query q;
    q.sql = listSelectPart() + QLatin1Char('\n') + baseCondition() + conditions(q.params);
    // For one department " order by A.INN" becomes " order by A.ID_RAION, A.INN".
    if (withOrdering && !filt_[kOrder].filt.isEmpty()) {
        QString order = filt_[kOrder].filt;
        // Over one department the department leads the order: the same rows
        // in the same order, read along an index of that department alone.
        if (singleDepartment_)
            order.replace(QStringLiteral(" order by "), QStringLiteral(" order by A.ID_RAION, "));
        q.sql += QLatin1Char('\n') + order;
    }
    return q;
}

Query ObjectRegister::countQuery() const
{
    Query q;
    // The same text goes into both halves of the statement, so a filter must use only the alias A
    // and its own subqueries. Three objects at two addresses give groups of 2 and 1: KOL is 3 and
    // KOL1 is 2. With no rows the sum is null, which is why it is wrapped in coalesce.
    const QString where = baseCondition() + conditions(q.params);
    // Addresses (department, settlement, street, house, building, letter;
    // an empty part counts as one value) are counted as groups rather than
    // as distinct glued texts: the same number, a fraction of the work.
    q.sql = QStringLiteral("select coalesce(G.KOL, 0) as KOL, G.KOL1, D.KOL3, D.INN_UL, D.INN_IP, D.UL from"
                           "\n(select sum(N) as KOL, count(*) as KOL1 from (select count(*) as N"
                           "\nfrom OBJCT A\n") +
            where +
            QStringLiteral("\ngroup by A.ID_RAION, A.NP_COD, A.ADR_COD, A.DOM, A.KORP, A.LITER)) G,"
                           "\n(select count(distinct A.ID_RAION||A.REAL_KND) as KOL3,"
                           " count(distinct iif(char_length(A.INN)=10, A.INN, null)) as INN_UL,"
                           " count(distinct iif(char_length(A.INN)=12, A.INN, null)) as INN_IP,"
                           " count(distinct iif(char_length(A.INN) in (10,12), A.INN, null)) as UL"
                           "\nfrom OBJCT A\n") +
            where + QStringLiteral(") D");
    // Each half is an aggregate of exactly one row, so joining them without a condition gives one
    // row. KOL3 puts the department before the number, so equal numbers in different departments
    // count separately; rows without a number are left out. INN of 10 characters goes to INN_UL,
    // of 12 to INN_IP, and other lengths to neither.
    return q;
}

// Errors pass to the caller: openList() tries again without the ordering, and reopenLastGood()
// leaves the list closed.
void ObjectRegister::openWith(const Query& q)
{
    list_.close();
    list_.setSelectSql(q.sql);
    for (auto it = q.params.constBegin(); it != q.params.constEnd(); ++it)
        list_.setParam(it.key(), it.value());
    list_.open();
}

// Returns false when the list could be opened only without its ordering, so the caller can bring
// its sort box into line. Raises db::Error when it could not be opened at all.
bool ObjectRegister::openList()
{
    Global.check_raion_on = false;
    setDepartmentCondition();
    Query q = listQuery(true);
    bool ordered = true;
    try {
        // The inner try handles a failing order, for instance a KND number "12a" that cannot be
        // cast to a number. The outer one catches what is left, including a failure of the second
        // attempt.
        try {
            openWith(q);
        } catch (const db::Error& e) {
            // Only a failure of no known kind can come from the ordering;
            // a text too long or a lost connection is not the ordering's fault.
            if (filt_[kOrder].filt.isEmpty() || e.failure() != db::Failure::Other)
                throw;
            q = listQuery(false);
            openWith(q); // failing without the ordering too, the ordering stays
            ui::messages().warning(kSortFailed, QStringLiteral("Внимание"));
            clearOrdering();
            ordered = false;
        }
    } catch (const db::Error&) {
        // Brings back the previous list before the error goes on. reopenLastGood() swallows its
        // own db::Error, so the original error is the one thrown again.
        reopenLastGood();
        throw;
    }
    // Stored only after a successful opening, since reopenLastGood() depends on it being a query
    // that has worked.
    current_ = q;
    if (afterRebuild)
        afterRebuild();
    return ordered;
}

void ObjectRegister::reopenLastGood()
{
    // The list the counters and the sort box still describe.
    list_.close();
    // No list has been opened yet, so there is nothing to return to and the list stays closed.
    if (current_.sql.isEmpty())
        return;
    try {
        openWith(current_);
    } catch (const db::Error&) {
        list_.close();
    }
}

const Counters& ObjectRegister::recount()
{
    const Query q = countQuery();
    ++requests_; // a count still on its way is for older conditions
    // Forgotten before counting and set again only after success. If the count raises an error,
    // the next requestCounters() does not take these conditions as already counted.
    requested_.reset();
    // Otherwise collectCount() would start a count for conditions that this one has already
    // overtaken.
    waiting_.reset();
    ++statements_;
    const Counters c = countWith(db_, read_, q);
    requested_ = q;
    takeCounters(c);
    return counters_;
}

bool ObjectRegister::rebuild()
{
    // The list comes first: if opening it fails, the error leaves here and the counters still
    // describe the previous list.
    const bool ordered = openList();
    requestCounters(false);
    return ordered;
}

// Without force, a query equal to the last requested one is skipped. Force is for changes in the
// rows themselves, such as a new or deleted object, which leave the query text the same.
void ObjectRegister::requestCounters(bool force)
{
    const Query q = countQuery();
    if (!force && requested_ == q)
        return;
    if (!background_) {
        recount();
        return;
    }
    requested_ = q;
    // One count runs and at most one waits, and a newer request replaces the waiting one. With 5
    // running, requests 6 and 7 leave only 7 waiting, so quick filter changes do not pile up
    // counts.
    ++requests_;
    if (running_)
        waiting_.emplace(requests_, q);
    else
        startCount(requests_, q);
}

void ObjectRegister::takeCounters(const Counters& c)
{
    counters_ = c;
    if (countersChanged)
        countersChanged();
}

void ObjectRegister::startCount(quint64 request, const Query& q)
{
    auto job = std::make_unique<CountJob>();
    job->request = request;
    // The job stays at this address when its unique_ptr moves into running_, so the worker may
    // keep the plain pointer.
    CountJob* j = job.get();
    // The worker has its own attachment and a read-only transaction; it
    // touches nothing of this thread's but its job, and reports through
    // the inbox.
    job->thread.reset(QThread::create([this, j, q, params = db_.params(), inbox = inbox_.get()] {
        // An exception leaving the thread function would end the program, so every kind is caught
        // here and rethrown later by collectCount() on the register's own thread.
        try {
            db::Database d(params);
            d.connect();
            db::Transaction t(d, db::ReadCommitted | db::RecVersion | db::ReadOnly);
            ++statements_;
            j->result = countWith(d, t, q);
            t.commit();
            d.disconnect();
        } catch (...) {
            j->failure = std::current_exception();
        }
        const quint64 done = j->request;
        // Queued, so collectCount() runs in the thread of the inbox and needs that thread's event
        // loop. A number is sent and not the job, because waitForCounters() may already have
        // collected it.
        QMetaObject::invokeMethod(inbox, [this, done] { collectCount(done); }, Qt::QueuedConnection);
    }));
    // Must be stored before the thread starts, so that the job is in place whenever its report
    // arrives.
    running_ = std::move(job);
    running_->thread->start();
}

void ObjectRegister::collectCount(quint64 request)
{
    if (!running_ || running_->request != request)
        return; // taken already
    // The report is sent from inside the thread function, so the thread may still be finishing.
    // After the wait its result can be read and the job destroyed.
    running_->thread->wait();
    // Moved out first, because startCount() below puts the next job into running_.
    const std::unique_ptr<CountJob> done = std::move(running_);
    if (waiting_) {
        const auto [next, q] = *waiting_;
        waiting_.reset();
        startCount(next, q);
    }
    // If 5 ran while 7 was waiting, 7 has just been started and requests_ is 7, so the result of 5
    // is not shown.
    if (done->request != requests_)
        return; // counted for conditions changed meanwhile: dropped
    if (done->failure) {
        requested_.reset(); // the next rebuild tries again
        // Rethrown inside runGuarded() so that a failed count is handled there and does not escape
        // into the event loop. The counters keep their former values.
        ui::runGuarded([&] { std::rethrow_exception(done->failure); });
        return;
    }
    takeCounters(done->result);
}

// Collects directly, without the event loop. Collecting one count may start the waiting one, hence
// the loop; the reports still queued find no job with their number and return.
void ObjectRegister::waitForCounters()
{
    while (running_)
        collectCount(running_->request);
}

// ---------------------------------------------------------------- actions

bool ObjectRegister::mayChange(const QString& refusal)
{
    if (!CheckUserRights(false))
        return false;
    const QString inspek = list_.field(QStringLiteral("INSPEK")).asString();
    // Apart from an administrator, only the inspector named in the row may change it; the refusal
    // ends with that inspector's name.
    if (!Global.current_fio_Admin && inspek != Global.who_rab) {
        ui::messages().spravka(refusal + inspek);
        if (DataModule1)
            DataModule1->clear_cuurent_inspek();
        return false;
    }
    return true;
}

// Returns 0 when the user has no right to add. Otherwise it returns the new code even if the card
// was cancelled, so a value other than 0 does not prove that a row was saved.
qint64 ObjectRegister::newObject()
{
    if (!CheckUserRights(false))
        return 0;
    TDataModule1& dm = *DataModule1;
    const qint64 code = dm.NextGenId(QStringLiteral("GEN_OBJCT_ID"));
    db::Dataset& obj = dm.OBJ();
    obj.checkBrowse();
    obj.close();
    if (obj.selectSql() != kObjSql)
        obj.setSelectSql(kObjSql);
    obj.setParam(QStringLiteral("P1"), Global.id_raion);
    obj.setParam(QStringLiteral("P2"), code);
    obj.open();
    obj.append();
    // Both key columns must be filled here, since the parameters of the select only choose rows
    // and put nothing into the appended one.
    obj.field(QStringLiteral("ID_RAION")).setValue(Global.id_raion);
    obj.field(QStringLiteral("OBJCT_COD")).setValue(code);
    obj.field(QStringLiteral("INSPEK")).setValue(Global.who_rab);
    obj.field(QStringLiteral("RANK")).setValue(QStringLiteral("1"));
    obj.field(QStringLiteral("NADZOR_GPN")).setValue(QStringLiteral("Y"));
    obj.field(QStringLiteral("NADZOR_GO")).setValue(QStringLiteral("N"));
    obj.field(QStringLiteral("NADZOR_CHS")).setValue(QStringLiteral("N"));
    obj.field(QStringLiteral("TIMBERLINE")).setValue(QStringLiteral("N"));
    for (const char* f : {"GAZ", "CHERDAK", "PODVAL"})
        obj.field(QString::fromLatin1(f)).setValue(0);
    {
        // The block confines keep to the change of Global.Tag and the window call, so it is gone
        // before the list is opened again.
        GlobalContext keep;
        Global.Tag = 9;
        OpenContext ctx;
        ctx.caption = QStringLiteral("Объект");
        openWindow(QStringLiteral("TKOD_FORM"), ctx);
    }
    // The card posts or cancels its row; a row it left pending is dropped.
    if (obj.state() == db::DataSetState::Insert)
        obj.cancel();
    openList();
    // Forced because the conditions are the same as before, and an unforced request would skip the
    // count.
    requestCounters(true);
    return code;
}

bool ObjectRegister::editObject()
{
    if (!list_.isOpen() || list_.isEmpty()) {
        ui::messages().spravka(kNothingToEdit);
        return false;
    }
    if (!mayChange(kNoRightsEdit))
        return false;
    // The department is taken from the row and not from Global, as the list may cover several
    // departments.
    const int idRaion = list_.field(QStringLiteral("ID_RAION")).asInt();
    const qint64 code = list_.field(QStringLiteral("OBJCT_COD")).asInt64();
    {
        GlobalContext keep;
        Global.Tag = 9;
        db::Dataset& obj = DataModule1->OBJ();
        obj.checkBrowse();
        obj.close();
        if (obj.selectSql() != kObjSql)
            obj.setSelectSql(kObjSql);
        obj.setParam(QStringLiteral("P1"), idRaion);
        obj.setParam(QStringLiteral("P2"), code);
        obj.open();
        OpenContext ctx;
        ctx.caption = QStringLiteral("Объект");
        openWindow(QStringLiteral("TKOD_FORM"), ctx);
    }
    // Only this row is read again, by its key. It stays in the list even if it no longer meets the
    // filters, and the counters are not asked for again.
    if (list_.isOpen() && !list_.isEmpty())
        list_.refreshRecord();
    return true;
}

bool ObjectRegister::deleteObject()
{
    if (!list_.isOpen() || list_.isEmpty()) {
        ui::messages().spravka(kNothingToDelete);
        return false;
    }
    const int idRaion = list_.field(QStringLiteral("ID_RAION")).asInt();
    if (!CheckOwnDistrict(idRaion, QStringLiteral("D")))
        return false;
    if (!mayChange(kNoRightsDelete))
        return false;
    const int code = list_.field(QStringLiteral("OBJCT_COD")).asInt();
    QString refusal;
    // Asked before the question, so the user is not asked to confirm a deletion that would be
    // refused. deleteObjectWithSubRecords() repeats the check in its own write.
    if (objects::document_from_objct(QString::number(idRaion), list_.field(QStringLiteral("COD_IDENT")).asString(),
                                     QString::number(code), refusal)) {
        ui::messages().spravka(refusal);
        return false;
    }
    if (!ui::messages().question(kDeleteQuestion))
        return false;
    // The object goes with its own sub-records; the list is read again and
    // stays at the same position.
    const int at = list_.recNo();
    if (!objects::deleteObjectWithSubRecords(*DataModule1, idRaion, code))
        return false; // a document came meanwhile: the object stays
    openList();
    // The rows up to the old position must be fetched before moving there. If the last of ten
    // rows, position 9, was deleted, nine are left and the move goes to 8. An empty list is left
    // out because the limit would be -1.
    if (at > 0 && !list_.isEmpty()) {
        list_.fetchMore(at + 1);
        list_.moveTo(std::min(at, list_.fetchedCount() - 1));
    }
    requestCounters(true);
    return true;
}

ObjectRegister* activeRegister() { return g_active; }
// Takes no ownership; null means that no register is active.
void setActiveRegister(ObjectRegister* r) { g_active = r; }

} // namespace objreg
