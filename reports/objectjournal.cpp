/*
 * Builds the journal of supervised objects and writes it into the workbook that is open.
 * Button4Click fills the options and opens the blank under a marked path; read then fetches
 * objects, inspections, sub-objects, organisations and, for one layout, kind groups with separate
 * statements, and joins them in memory by department and COD_IDENT or by INN. It sorts and numbers
 * the rows before write lays them out. The supervision number picks one of two layouts through
 * firstLayout, and that choice has to agree in the SQL, the sort keys, the row fields and the
 * sheet columns.
 */
#include "reports/objectjournal.h"

#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "platform/text/russian_text.h"
#include "reports/frame.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace reports::journal {

namespace {

const QChar kLf(10);

// Objects and inspections of each supervision.
const char* objectCondition(int supervision)
{
    // Each text begins with "and" because objectFilter appends it to a started condition. Values
    // other than 1 and 2 take the default, the same split as in inspectionKind, firstLayout and
    // fileMark.
    switch (supervision) {
    case 1: return " and A.NADZOR_GO='Y'";
    case 2: return " and A.NADZOR_CHS='Y'";
    default: return " and A.NADZOR_GPN='Y'";
    }
}

int inspectionKind(int supervision) { return supervision == 1 || supervision == 2 ? supervision + 1 : 1; }

bool firstLayout(int supervision) { return supervision != 1 && supervision != 2; }

QString text(const db::Statement& st, int column) { return cellText(st.value(column)); }

// Joins objects to their inspections and sub-objects. The ident is compared exactly as read,
// trailing blanks included, and objects of one department with the same COD_IDENT share the same
// inspections and sub-objects.
struct ObjectKey {
    int department = 0;
    QString ident;
    bool operator==(const ObjectKey&) const = default;
};
size_t qHash(const ObjectKey& k, size_t seed = 0) { return ::qHash(k.ident, seed) ^ size_t(k.department); }

// One object as read, with what orders it.
struct Object {
    ObjectKey key;
    int code = 0;
    // realKnd alone decides the order and the shared row number; caseNumber is that text with the
    // department's KND_NAMENKALTUR in front, for the sheet.
    QString name, inn, inspector, realKnd, archive, caseNumber;
    bool realKndNull = true;
    double realKndValue = 0; // the case number as a number, where it is one
    QString house, building, letter;
    QVariant street; // C.ADR_COD: null without a street row
    QString settlement, streetType, streetName;
    qint64 streetRow = 0;
    int kind = -1;   // the first three characters of COD_IDENT as a number, -1 when they are none
};

// Numeric case numbers first by value (null first), else by text; then the
// layout's further keys; the object's code last, so that ties keep one order.
struct Ordering {
    bool numeric = true;
    bool first = true;

    // Returns -1, 0 or 1 with null before everything else, so that an absent value and an empty
    // text stay apart.
    static int compareText(const QString& a, bool aNull, const QString& b, bool bNull)
    {
        if (aNull != bNull)
            return aNull ? -1 : 1;
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }
    int compareKnd(const Object& a, const Object& b) const
    {
        // As text 10 comes before 9, as numbers after it. The numeric way is chosen in read only
        // when every case number can be parsed, so the 0 that realKndValue holds for other texts
        // never takes part.
        if (!numeric)
            return compareText(a.realKnd, a.realKndNull, b.realKnd, b.realKndNull);
        if (a.realKndNull != b.realKndNull)
            return a.realKndNull ? -1 : 1;
        if (a.realKndNull)
            return 0;
        const double x = a.realKndValue, y = b.realKndValue;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Each key is consulted only when the ones before it are equal. Department and code come last
    // and are unique per object after readObjects, so two different objects never compare equal.
    bool operator()(const Object& a, const Object& b) const
    {
        if (int c = compareKnd(a, b))
            return c < 0;
        if (int c = compareText(a.key.ident, false, b.key.ident, false))
            return c < 0;
        if (first) {
            const bool an = a.street.isNull(), bn = b.street.isNull();
            if (an != bn)
                return an;
            if (!an && a.street.toLongLong() != b.street.toLongLong())
                return a.street.toLongLong() < b.street.toLongLong();
            if (int c = compareText(a.house, a.house.isNull(), b.house, b.house.isNull()))
                return c < 0;
        } else if (int c = compareText(a.inn, a.inn.isNull(), b.inn, b.inn.isNull())) {
            return c < 0;
        }
        if (a.key.department != b.key.department)
            return a.key.department < b.key.department;
        return a.code < b.code;
    }
};

void bindAll(db::Statement& st, const QVariantMap& params)
{
    // Goes by the names the statement uses, so params may hold more than it needs. A name missing
    // from params is bound to an invalid QVariant, the default that value returns.
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
}

// The filters of the objects listed, on alias A, with their parameters.
QString objectFilter(const Options& o, QVariantMap& params)
{
    // The parts are strung together as they come, so each brings its own leading "and". The caller
    // has to bind the same params that are filled here.
    QString where = QStringLiteral("A.ID_RAION in ") + DistrictInList(o.departments, QStringLiteral("D"), params) +
                    QStringLiteral(" and A.OBJCT_NAME<>'' and A.COD_IDENT is not null") +
                    QString::fromLatin1(objectCondition(o.supervision));
    if (!o.inspector.isEmpty()) {
        where += QStringLiteral(" and A.INSPEK=:INSPEK");
        params.insert(QStringLiteral("INSPEK"), o.inspector);
    }
    where += o.kinds.condition(QStringLiteral("A.COD_IDENT"), QStringLiteral("K"), params);
    return where;
}

std::vector<Object> readObjects(db::Database& database, db::Transaction& transaction, const Options& o)
{
    QVariantMap params;
    const QString where = objectFilter(o, params);
    // The loop below reads by index, so the order of the columns matters. Both joins are left
    // joins: an object without a street or a department row is still listed.
    db::Statement st(database, transaction,
                     QStringLiteral("select A.ID_RAION, A.OBJCT_COD, A.COD_IDENT, A.OBJCT_NAME, A.INN, A.INSPEK, "
                                    "A.REAL_KND, A.ARJ, A.DOM, A.KORP, A.LITER, C.ADR_COD, C.INFOM_UT, C.ABR, "
                                    "C.ADR_NAME, D.KND_NAMENKALTUR, C.UNI from OBJCT A "
                                    "left join NADR C on C.ADMRN_COD=A.ID_RAION and C.ADR_COD=A.ADR_COD "
                                    "left join DISP_RAION D on D.COD=A.ID_RAION where ") +
                         where);
    bindAll(st, params);
    std::vector<Object> out;
    // Holds positions in out, not pointers, since out moves its elements as it grows. The key has
    // the department in the upper 32 bits and the code in the lower; the quint32 cast keeps a
    // negative code from spilling into the upper half.
    QHash<qint64, size_t> seen; // by department and object code
    for (st.execute(); !st.eof(); st.next()) {
        // A street of several rows joins each of them: its first row gives the address.
        const qint64 id = qint64(st.value(0).toInt()) << 32 | quint32(st.value(1).toInt());
        if (auto it = seen.constFind(id); it != seen.constEnd()) {
            Object& b = out[*it];
            // The statement sets no order, so the smallest C.UNI wins wherever it appears: after
            // 40, a row with 12 replaces the address and a later 25 does not.
            if (st.value(16).toLongLong() < b.streetRow) {
                b.settlement = text(st, 12);
                b.streetType = text(st, 13);
                b.streetName = text(st, 14);
                b.streetRow = st.value(16).toLongLong();
            }
            continue;
        }
        seen.insert(id, out.size());
        Object b;
        b.key.department = st.value(0).toInt();
        b.code = st.value(1).toInt();
        b.key.ident = st.value(2).toString();
        b.name = text(st, 3);
        b.inn = st.value(4).isNull() ? QString() : st.value(4).toString();
        b.inspector = text(st, 5);
        b.realKndNull = st.value(6).isNull();
        b.realKnd = text(st, 6);
        b.realKndValue = b.realKnd.trimmed().toDouble();
        b.archive = st.value(7).toString() == QLatin1String("Y") ? QStringLiteral("В архиве") : QString();
        b.house = st.value(8).isNull() ? QString() : st.value(8).toString();
        b.building = text(st, 9);
        b.letter = text(st, 10);
        b.street = st.value(11);
        b.settlement = text(st, 12);
        b.streetType = text(st, 13);
        b.streetName = text(st, 14);
        b.caseNumber = text(st, 15) + b.realKnd;
        b.streetRow = st.value(16).toLongLong();
        bool ok = false;
        // "045/12" gives 45; a start such as "1.2" cannot be parsed and gives -1, which leaves the
        // group line out of the description.
        const int kind = b.key.ident.left(3).toInt(&ok);
        b.kind = ok ? kind : -1;
        out.push_back(std::move(b));
    }
    st.close();
    return out;
}

// Inspection lines by object and year (0 to 9), each with the keys that order a cell's lines.
struct Line {
    // B.UNI of the inspection, followed by A.UNI of the row that ties it to the object; the second
    // layout has no such row and reads 0.
    qint64 inspection;
    qint64 link;
    QString text;
};
using YearLines = std::array<std::vector<Line>, kYears>;

// "dd.MM.yyyy" of a date value, empty for none; written out by hand, as the
// journal formats tens of thousands of dates.
QString dateText(const QVariant& value)
{
    // Values of another type, such as a date with a time, keep the formatting of cellText.
    if (value.typeId() != QMetaType::QDate)
        return cellText(value);
    const QDate d = value.toDate();
    if (!d.isValid())
        return {};
    const int y = d.year();
    // The digits below are cut out for a four-digit year, so other years go through cellText.
    if (y < 1000 || y > 9999)
        return cellText(value);
    // For 7 March 2024, 7 / 10 = 0 and 7 % 10 = 7 give "07" and the month gives "03"; 2024 / 100 %
    // 10 = 0 and 2024 / 10 % 10 = 2 are the middle digits of the year.
    const QChar text[10] = {QChar(u'0' + d.day() / 10),   QChar(u'0' + d.day() % 10),   QChar(u'.'),
                            QChar(u'0' + d.month() / 10), QChar(u'0' + d.month() % 10), QChar(u'.'),
                            QChar(u'0' + y / 1000),       QChar(u'0' + y / 100 % 10),   QChar(u'0' + y / 10 % 10),
                            QChar(u'0' + y % 10)};
    return QString(text, 10);
}

// One statement reads the departments' inspections for the whole span of years, without regard to
// the inspector and kind filters; lines of objects not listed are simply never looked up.
QHash<ObjectKey, YearLines> readInspections(db::Database& database, db::Transaction& transaction,
                                            const Options& o)
{
    QVariantMap params;
    const QString departments = DistrictInList(o.departments, QStringLiteral("D"), params);
    params.insert(QStringLiteral("Y0"), o.firstYear);
    params.insert(QStringLiteral("Y9"), o.firstYear + kYears - 1);
    params.insert(QStringLiteral("T"), inspectionKind(o.supervision));
    // These take positions 2 to 8 after department and ident. The link follows at 9, a constant 0
    // in the second layout, so that one loop can read both queries.
    const QString columns = QStringLiteral(
        "B.NOM_GOD, M.NAME2, B.DAT_P, B.DAT_BEG, B.DAT_F, B.POD_OBJ, B.UNI, ");
    const QString window = QStringLiteral(" and B.NOM_GOD between :Y0 and :Y9 and B.TYP_NADZOR=:T");
    // An order covering several objects shows at each of them in the first
    // layout; the second takes the object the inspection names.
    const QString sql =
        firstLayout(o.supervision)
            ? QStringLiteral("select A.ID_RAION, A.COD_IDENT, ") + columns +
                  QStringLiteral("A.UNI from OB_PROV_TO_OBJCT A join PROV_OB B on A.ID_RAION=B.ID_RAION and "
                                 "A.UNI_PROVERKA=B.UNI left join MASTER M on B.TIP_P=M.UNICOD where A.ID_RAION in ") +
                  departments + window
            : QStringLiteral("select B.ID_RAION, B.COD_IDENT, ") + columns +
                  QStringLiteral("0 from PROV_OB B left join MASTER M on B.TIP_P=M.UNICOD where B.ID_RAION in ") +
                  departments + window;
    db::Statement st(database, transaction, sql);
    bindAll(st, params);
    QHash<ObjectKey, YearLines> out;
    for (st.execute(); !st.eof(); st.next()) {
        if (st.value(1).isNull())
            continue;
        // With a first year of 2020, NOM_GOD 2023 gives k = 3. The range check guards the index
        // into the fixed array.
        const int k = st.value(2).toInt() - o.firstYear;
        if (k < 0 || k >= kYears)
            continue;
        out[ObjectKey{st.value(0).toInt(), st.value(1).toString()}][size_t(k)].push_back(
            {st.value(8).toLongLong(), st.value(9).toLongLong(),
             inspectionLine(text(st, 3), st.value(4), st.value(5), st.value(6), text(st, 7))});
    }
    st.close();
    return out;
}

// Sub-object names by object, in the order they were entered; null names as null texts.
QHash<ObjectKey, QStringList> readSubObjects(db::Database& database, db::Transaction& transaction,
                                             const Options& o)
{
    QVariantMap params;
    const QString departments = DistrictInList(o.departments, QStringLiteral("D"), params);
    db::Statement st(database, transaction,
                     QStringLiteral("select ID_RAION, COD_IDENT, XAR_STREET from POD_OBJ where ID_RAION in ") +
                         departments + QStringLiteral(" and COD_IDENT is not null order by ID_RAION, UNI"));
    bindAll(st, params);
    QHash<ObjectKey, QStringList> out;
    // Nulls are kept apart from empty names, as read shows the sub-object heading in the second
    // layout only if some name is not null.
    for (st.execute(); !st.eof(); st.next())
        out[ObjectKey{st.value(0).toInt(), st.value(1).toString()}]
            << (st.value(2).isNull() ? QString() : st.value(2).toString());
    st.close();
    return out;
}

struct Organisation {
    int department = 0;
    QString name, ogrn;
    int code = 0;
};

// Organisations of the listed objects' INN; for an INN held by several, the
// object's own department's first comes first, else the first of all (by
// department and code). Every organisation with an INN is read once and
// those of other INN passed over.
QHash<QString, std::vector<Organisation>> readOrganisations(db::Database& database, db::Transaction& transaction,
                                                            const std::vector<Object>& objects)
{
    // The wanted INNs go in first as keys with empty lists, so the loop can pass over the others
    // with find. Inserting an INN twice does no harm, as nothing has been read yet.
    QHash<QString, std::vector<Organisation>> out;
    for (const Object& b : objects)
        if (!b.inn.isEmpty())
            out.insert(b.inn, {});
    if (out.isEmpty())
        return out;
    db::Statement st(database, transaction,
                     QStringLiteral("select O.INN, O.ID_RAION, O.NAME, O.OGRN, O.COD from OB_ORGANIZ O where O.INN<>''"));
    for (st.execute(); !st.eof(); st.next()) {
        auto it = out.find(st.value(0).toString());
        if (it != out.end())
            it->push_back({st.value(1).toInt(), text(st, 2), text(st, 3), st.value(4).toInt()});
    }
    st.close();
    // The statement sets no order, and organisationOf relies on this one: it takes the first match
    // by department or else the front of the list.
    for (auto& list : out)
        std::sort(list.begin(), list.end(), [](const Organisation& a, const Organisation& b) {
            return a.department != b.department ? a.department < b.department : a.code < b.code;
        });
    return out;
}

// The pointer leads into the hash and holds while that stays alive and unchanged. With an INN held
// in departments 3 and 5, an object of 5 gets the organisation of 5, and an object of 8 the one of
// 3.
const Organisation* organisationOf(const QHash<QString, std::vector<Organisation>>& all, const Object& b)
{
    if (b.inn.isEmpty())
        return nullptr;
    auto it = all.constFind(b.inn);
    if (it == all.constEnd() || it->empty())
        return nullptr;
    for (const Organisation& org : *it)
        if (org.department == b.key.department)
            return &org;
    return &it->front();
}

// Group names of the kinds: the NAME of the parent of each kind.
std::map<int, QString> readKindGroups(db::Database& database, db::Transaction& transaction)
{
    // Two maps are filled first because a parent's row may come after its child's. Only one level
    // is climbed, and a kind whose parent has no row is left out.
    std::map<int, int> parent;
    std::map<int, QString> names;
    db::Statement st(database, transaction, QStringLiteral("select COD, PARENT, NAME from AGS_OB"));
    for (st.execute(); !st.eof(); st.next()) {
        parent[st.value(0).toInt()] = st.value(1).toInt();
        names[st.value(0).toInt()] = text(st, 2);
    }
    st.close();
    std::map<int, QString> out;
    for (const auto& [kind, up] : parent) {
        auto n = names.find(up);
        if (n != names.end())
            out[kind] = n->second;
    }
    return out;
}

// A year cell: its inspections in the order they were registered, one a line.
QString cellLines(const std::vector<Line>& lines)
{
    if (lines.empty())
        return {};
    if (lines.size() == 1)
        return lines.front().text;
    // Pointers are sorted, so the texts are not moved and the lines stay const. The link decides
    // when an object has the same inspection twice.
    std::vector<const Line*> sorted;
    for (const Line& l : lines)
        sorted.push_back(&l);
    std::sort(sorted.begin(), sorted.end(), [](const Line* a, const Line* b) {
        return a->inspection != b->inspection ? a->inspection < b->inspection : a->link < b->link;
    });
    QStringList texts;
    for (const Line* l : sorted)
        texts << l->text;
    return texts.join(kLf);
}

QString joinNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(separator);
}

} // namespace

int blankCode(int supervision) { return firstLayout(supervision) ? kFireBlank : kCivilBlank; }

QString fileMark(int supervision)
{
    switch (supervision) {
    case 1: return QStringLiteral("(ГО)");
    case 2: return QStringLiteral("(ЗНТЧС)");
    default: return QStringLiteral("(ГПН)");
    }
}

// Only the last extension is replaced: "journal.v2.xls" with supervision 1 becomes
// "journal.v2(ГО).xlsx". The 1 taken off along with the suffix is its dot.
QString markedPath(const QString& blankPath, int supervision)
{
    const QFileInfo fi(blankPath);
    const QString suffix = fi.suffix();
    const QString stem = suffix.isEmpty() ? blankPath : blankPath.left(blankPath.size() - suffix.size() - 1);
    return stem + fileMark(supervision) + QStringLiteral(".xlsx");
}

// Null counts as numeric, since the order puts it first either way. " 12 " passes after trimming;
// "12/3" and an empty text do not, and one such value switches the whole journal to text order.
bool numericCaseNumber(const QVariant& realKnd)
{
    if (realKnd.isNull())
        return true;
    bool ok = false;
    realKnd.toString().trimmed().toDouble(&ok);
    return ok;
}

QString addressText(const QString& settlement, const QString& streetType, const QString& street,
                    const QString& house, const QString& building, const QString& letter)
{
    // "УЛ", a street that CapitalizeName returns as "Садовая", "12А" and building "2" give "ул
    // Садовая 12а корп.2", with the settlement and a comma in front. When only the building is
    // known, the later trimming removes the blank before "корп.".
    QString place = joinNonEmpty({streetType.toLower(), rutext::CapitalizeName(street), house.toLower()},
                                 QStringLiteral(" "));
    if (!building.isEmpty())
        place += QStringLiteral(" корп.") + building.toLower();
    if (!letter.isEmpty())
        place += QStringLiteral(" лит.") + letter.toLower();
    return joinNonEmpty({settlement, place.trimmed()}, QStringLiteral(", "));
}

QString inspectionLine(const QString& kind, const QVariant& planned, const QVariant& begun,
                       const QVariant& finished, const QString& subObject)
{
    // Without a start date the planned date stands alone. With one, the dash is written even if
    // the finish gives no text, as in "01.03.2024-".
    const QString dates = begun.isNull() ? dateText(planned)
                                         : dateText(begun) + QLatin1Char('-') + dateText(finished);
    QString line = kind + QLatin1Char(' ') + dates;
    if (!subObject.isEmpty())
        line += QLatin1Char(' ') + subObject;
    return line;
}

Journal read(db::Database& database, db::Transaction& transaction, const Options& o)
{
    Journal j;
    std::vector<Object> objects = readObjects(database, transaction, o);
    ++j.statements;
    if (objects.empty())
        return j;
    const bool first = firstLayout(o.supervision);
    const QHash<ObjectKey, YearLines> inspections = readInspections(database, transaction, o);
    const QHash<ObjectKey, QStringList> subObjects = readSubObjects(database, transaction, o);
    const QHash<QString, std::vector<Organisation>> organisations = readOrganisations(database, transaction, objects);
    j.statements += 3;
    std::map<int, QString> groups;
    if (first) {
        groups = readKindGroups(database, transaction);
        ++j.statements;
    }

    // The order is settled on what was read: numeric only when every case number allows it.
    Ordering order;
    order.first = first;
    order.numeric = std::all_of(objects.begin(), objects.end(), [](const Object& b) {
        return numericCaseNumber(b.realKndNull ? QVariant() : QVariant(b.realKnd));
    });
    j.numericOrder = order.numeric;
    std::stable_sort(objects.begin(), objects.end(), order);

    j.rows.reserve(objects.size());
    int number = 0;
    QString lastCase;
    bool numbered = false;
    for (const Object& b : objects) {
        Row r;
        // Only the last numbered case is compared, which counts on the sort to bring equal case
        // numbers together. Objects with no case number are numbered one by one: none, none, 5, 5,
        // 7 give 1, 2, 3, blank, 4.
        if (numbered && !b.realKnd.isEmpty() && b.realKnd == lastCase) {
            // One case, one number: the first of its objects carries it.
        } else {
            r.number = QString::number(++number);
            lastCase = b.realKnd;
            numbered = true;
        }
        const QString address =
            addressText(b.settlement, b.streetType, b.streetName, b.house, b.building, b.letter);
        const Organisation* org = organisationOf(organisations, b);
        const auto subs = subObjects.constFind(b.key);
        if (first) {
            QString d;
            if (b.kind >= 0) {
                auto g = groups.find(b.kind);
                if (g != groups.end())
                    d = g->second + QStringLiteral(", ") + kLf;
            }
            d += b.name + QLatin1Char(',');
            if (org && !org->name.isEmpty())
                d += kLf + org->name + QLatin1Char(',');
            // Here null and empty names keep their place between the commas; the second layout
            // leaves them out.
            if (subs != subObjects.constEnd())
                d += QStringLiteral(" Подобъекты:") + subs->join(QLatin1Char(','));
            d += kLf + QStringLiteral("Адрес: ") + address;
            r.description = d;
        } else {
            r.description = b.name;
            if (subs != subObjects.constEnd()) {
                const QString names = joinNonEmpty(*subs, QStringLiteral(", "));
                // Names that are empty but not null still bring the heading, with nothing after
                // it.
                if (std::any_of(subs->begin(), subs->end(), [](const QString& s) { return !s.isNull(); }))
                    r.description += kLf + QStringLiteral(" Подобъекты:") + names;
            }
            r.address = address;
            if (!b.inn.isEmpty()) {
                r.inn = b.inn;
                r.owner = org ? org->ogrn : QString();
            }
        }
        r.inspector = b.inspector;
        r.caseNumber = b.caseNumber;
        r.archive = b.archive;
        const auto years = inspections.constFind(b.key);
        // Every row gets exactly kYears entries, empty ones included, because write indexes years
        // without checking its length.
        for (int k = 0; k < kYears; ++k)
            r.years << (years == inspections.constEnd() ? QString() : cellLines((*years)[size_t(k)]));
        j.rows.push_back(std::move(r));
    }
    return j;
}

// The years follow the fixed columns, six in the first layout and eight in the second: k = 3 gives
// column 10 or 12.
int yearColumn(int supervision, int k) { return (firstLayout(supervision) ? 7 : 9) + k; }

void write(const Journal& journal, const Options& o, ReportProgress* progress)
{
    // Works on whichever workbook is active, so the blank has to be opened before this call.
    office::Xlsx* book = office::ActiveWorkbook();
    if (!book)
        throw db::Error(QStringLiteral("Нет открытой книги журнала"));
    constexpr int sheet = 1;
    const bool first = firstLayout(o.supervision);
    if (first) {
        book->setValue(sheet, 1, 2,
                       QStringList{QStringLiteral("Наименование объекта защиты,"),
                                   QStringLiteral("перечень его правообладателей,"),
                                   QStringLiteral("наименование органа власти,"),
                                   QStringLiteral("адрес места нахождения")}
                           .join(kLf));
        book->setValue(sheet, 1, 3, QStringLiteral("За кем закреплен объект защиты"));
        book->setValue(sheet, 1, 5, QStringLiteral("№ контрольно-наблюдательного дела"));
        book->setValue(sheet, 1, 6, QStringLiteral("Отметка о прекращении существования (эксплуатации) объекта защиты"));
        book->setValue(sheet, 1, 7, QStringLiteral("Сроки и виды проводимых проверок"));
    }
    for (int k = 0; k < kYears; ++k)
        book->setValue(sheet, 2, yearColumn(o.supervision, k),
                       QString::number(o.firstYear + k) + QStringLiteral("г."));

    const int n = int(journal.rows.size());
    if (n == 0)
        return;
    // Numbers the journal keeps as written: case numbers, INN and OGRN.
    const QList<int> textColumns = first ? QList<int>{5} : QList<int>{4, 5, 6};
    // The format goes on before the rows are inserted, since those take over the formatting of the
    // prepared row; set later, it would reach the first row alone.
    for (int col : textColumns)
        book->setNumberFormat(sheet, kFirstRow, col, QStringLiteral("@"));
    // Room for every object at once, each new row formatted as the prepared one.
    if (n > 1)
        book->insertRows(sheet, kFirstRow + 1, n - 1);

    // A skipped value leaves the cell as the blank has it. A lone "0" is treated as no value.
    auto put = [&](int row, int col, const QString& value) {
        if (!value.isEmpty() && value != QLatin1String("0"))
            book->setValue(sheet, row, col, value);
    };
    const int maximum = progress ? progress->gaugeMaximum() : 0;
    int shown = -1;
    for (int i = 0; i < n; ++i) {
        const Row& r = journal.rows[size_t(i)];
        const int row = kFirstRow + i;
        put(row, 1, r.number);
        put(row, 2, r.description);
        if (first) {
            put(row, 3, r.inspector);
            put(row, 5, r.caseNumber);
            put(row, 6, r.archive);
        } else {
            put(row, 3, r.address);
            put(row, 4, r.owner);
            put(row, 5, r.inn);
            put(row, 6, r.caseNumber);
            put(row, 7, r.inspector);
            put(row, 8, r.archive);
        }
        for (int k = 0; k < kYears; ++k)
            if (!r.years[k].isEmpty())
                book->setValue(sheet, row, yearColumn(o.supervision, k), r.years[k]);
        if (progress) {
            // With a maximum of 100 and 400 objects, the first gives lround(0.25) = 0 and the
            // second lround(0.5) = 1; the comparison below then sets the gauge 101 times instead
            // of 400.
            const int position = int(std::lround(double(maximum) * (i + 1) / n));
            if (position != shown) {
                progress->setGaugePosition(position);
                shown = position;
            }
        }
    }
}

void Button4Click(const ReportRequest& request, ReportProgress& progress)
{
    Options o;
    o.supervision = request.supervision;
    o.departments = reportDepartments();
    o.inspector = request.inspector;
    o.kinds = ObjectKindFilter;
    // The years start four before the current one: 2020 when today is in 2024.
    o.firstYear = appclock::today().year() - 4;

    ExcelReport x(progress);
    const int supervision = o.supervision;
    // The blank is opened under the marked path before the journal is read; if that fails, neither
    // read nor write is called.
    if (!x.openBlankAs(blankCode(supervision), [supervision](const QString& path) {
            return markedPath(path, supervision);
        }))
        return;
    const Journal j = read(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, o);
    write(j, o, &progress);
    x.finish();
}

void registerObjectJournal() { registerReportBuilder(kTag, &Button4Click); }

} // namespace reports::journal
