/*
 * Fills spreadsheet blanks with one row per object listed in the register, and provides the dialog
 * that starts this. A click goes through runReport to printObjectReport, which obtains the blank
 * file, has readStateReport or readPassportReport build the rows, writes them with
 * writeReportRows, saves the workbook and opens it. Both readers load the objects with readListed,
 * then fetch related tables department by department into hashes keyed by keyOf, so building a row
 * needs no further query. The passport rows depend on the INN ordering set by passportQuery, and
 * the whole design depends on the register's statement keeping its line layout.
 */
#include "objects/printobjects.h"

#include "documents/datamodule3.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "platform/office/formula.h"
#include "platform/office/xlsx.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <string_view>

namespace objreg {

namespace {

int col(const char* letters) { return office::xl::columnNumber(QString::fromLatin1(letters)); }

// Codes are looked up together with their department, so the same code in two departments gives
// two keys: department 5 and code 12 give "5|12". A null becomes an empty part, as in "5|".
QString keyOf(const QVariant& raion, const QVariant& code) { return raion.toString() + QLatin1Char('|') + code.toString(); }

// The register's statement from its "from" on, without the ordering: the
// listed objects without the looked-up names of its selection (empty when
// the statement is not of that shape).
QString listedFrom(const Query& list)
{
    // The ordering is cut first so that callers can append their own. The returned text begins
    // with the line break before "from", so it can follow a select list directly.
    const QString sql = withoutOrdering(list).sql;
    const qsizetype at = sql.indexOf(QLatin1String("\nfrom OBJCT A"));
    return at < 0 ? QString() : sql.mid(at);
}

void bind(db::Statement& s, const Query& q)
{
    for (auto it = q.params.constBegin(); it != q.params.constEnd(); ++it)
        s.setParam(it.key(), it.value());
}

// The departments of the listed objects.
using Departments = QList<int>;

// Runs a statement with the parameter :R once for each department (prepared
// once), handing every row to take().
void perDepartment(db::Database& db, db::Transaction& read, const Departments& departments, const QString& sql,
                   const std::function<void(const db::Statement&)>& take)
{
    // One prepared statement serves the whole list; only R changes between runs. With no
    // departments the loop executes nothing and the callers get empty hashes.
    db::Statement s(db, read, sql);
    for (int r : departments) {
        s.setParam(QStringLiteral("R"), r);
        for (s.execute(); !s.eof(); s.next())
            take(s);
        // Ends this department's cursor before the same statement is executed for the next one.
        s.close();
    }
}

// The first row of each key (the first two columns), as take() reads it.
template <class T>
QHash<QString, T> firstPerKey(db::Database& db, db::Transaction& read, const Departments& departments,
                              const QString& sql, const std::function<T(const db::Statement&)>& take)
{
    // The statement's "order by" decides which row wins, because later rows with a known key are
    // skipped. Changing the ordering in a caller's SQL therefore changes the data in the report,
    // not just its sequence.
    QHash<QString, T> out;
    perDepartment(db, read, departments, sql, [&](const db::Statement& s) {
        const QString k = keyOf(s.value(0), s.value(1));
        if (!out.contains(k))
            out.insert(k, take(s));
    });
    return out;
}

// What the reports take of the fire-protection installations of one object;
// "present" is a row that records no missing installation (NADO other than
// "Y"), "serviced" a present one with a service organisation and a contract date.
struct Installations {
    // The "all" counts include rows marked NADO "Y"; the present and serviced counts leave them
    // out. So serviced <= present <= all holds within a group.
    int all19 = 0, present19 = 0, serviced19 = 0;       // types 1 to 9
    int present1216 = 0, serviced1216 = 0;              // types 12 to 16, present
    std::optional<int> firstPresentTip1216;             // type of the first present row of 12 to 16
    int all1017 = 0, present1017 = 0, serviced1017 = 0; // types 10, 11, 17
    // Two levels of emptiness are kept apart: no value means the object has no row of these types,
    // while a null QVariant inside means the first row exists but its T_SOST is null. The passport
    // report puts these cases in different columns.
    std::optional<QVariant> firstSost19;                // T_SOST of the first row of 1 to 9
    std::optional<QVariant> firstSost1216;              // T_SOST of the first row of 12 to 16
};

// Adds a row (ID_RAION, COD_IDENT, TIP, NADO, INN_SERVICING, DAT_TO, T_SOST)
// of an object's installations, the rows of an object in the order of UNI.
void addInstallation(QHash<QString, Installations>& out, const db::Statement& s)
{
    // The entry is created before the type is checked, so an object whose rows all lack TIP still
    // gets a record with zero counts. That reads the same as no record at all.
    Installations& in = out[keyOf(s.value(0), s.value(1))];
    const QVariant tipV = s.value(2);
    if (tipV.isNull())
        return;
    const int tip = tipV.toInt();
    // A null NADO converts to an empty string and so counts as present.
    const bool present = s.value(3).toString() != QLatin1String("Y");
    const bool serviced = present && !s.value(4).isNull() && !s.value(5).isNull();
    if (tip >= 1 && tip <= 9) {
        ++in.all19;
        // The bool adds 0 or 1. Three rows of types 1, 4 and 9, the second with NADO "Y" and the
        // first with both INN_SERVICING and DAT_TO filled, give all 3, present 2, serviced 1.
        in.present19 += present;
        in.serviced19 += serviced;
        if (!in.firstSost19)
            in.firstSost19 = s.value(6);
    } else if (tip >= 12 && tip <= 16) {
        // Taken before the presence test, so a row with NADO "Y" can supply the state.
        // firstPresentTip1216 below takes its value from present rows only, so the two may come
        // from different rows.
        if (!in.firstSost1216)
            in.firstSost1216 = s.value(6);
        if (present) {
            ++in.present1216;
            in.serviced1216 += serviced;
            if (!in.firstPresentTip1216)
                in.firstPresentTip1216 = tip;
        }
    } else if (tip == 10 || tip == 11 || tip == 17) {
        ++in.all1017;
        in.present1017 += present;
        in.serviced1017 += serviced;
    }
}

QHash<QString, Installations> readInstallations(db::Database& db, db::Transaction& read, const Departments& deps)
{
    QHash<QString, Installations> out;
    // Ordering by UNI within COD_IDENT is what gives the "first" fields of Installations a fixed
    // meaning; without it they would depend on the order in which the database happens to return
    // rows.
    perDepartment(db, read, deps,
                  QStringLiteral("select P.ID_RAION, P.COD_IDENT, P.TIP, P.NADO, P.INN_SERVICING, P.DAT_TO, P.T_SOST"
                                 " from SR_PPA P where P.ID_RAION=:R order by P.COD_IDENT, P.UNI"),
                  [&](const db::Statement& s) { addInstallation(out, s); });
    return out;
}

struct Water {
    int all = 0, working = 0, serviced = 0;
};

QHash<QString, Water> readWater(db::Database& db, db::Transaction& read, const Departments& deps)
{
    QHash<QString, Water> out;
    // The database does the counting: iif gives null for a row that does not qualify, and count
    // skips nulls. Grouping leaves one row per object, so insert has nothing to overwrite.
    perDepartment(db, read, deps,
                  QStringLiteral("select V.ID_RAION, V.OBJCT_COD, count(*), count(iif(V.ISPR=1, 1, null)),"
                                 " count(iif(V.OBSLUJ=1, 1, null)) from OB_VODOPR V where V.ID_RAION=:R"
                                 " group by V.ID_RAION, V.OBJCT_COD"),
                  [&](const db::Statement& s) {
                      out.insert(keyOf(s.value(0), s.value(1)),
                                 {s.value(2).toInt(), s.value(3).toInt(), s.value(4).toInt()});
                  });
    return out;
}

struct Street {
    QString abr, name, settlement;
};

// The streets of the listed objects by department and code (a code is looked
// for in the object's own department only), the lowest row of a code first.
QHash<QString, Street> readStreets(db::Database& db, db::Transaction& read, const Departments& deps)
{
    return firstPerKey<Street>(
        db, read, deps,
        QStringLiteral("select N.ADMRN_COD, N.ADR_COD, N.ABR, N.ADR_NAME, N.INFOM_UT from NADR N"
                       " where N.ADMRN_COD=:R order by N.ADR_COD, N.UNI"),
        [](const db::Statement& s) {
            return Street{s.value(2).toString(), s.value(3).toString(), s.value(4).toString()};
        });
}

QHash<int, QString> readDepartments(db::Database& db, db::Transaction& read)
{
    QHash<int, QString> out;
    db::Statement s(db, read, QStringLiteral("select COD, FULL_NAME from DISP_RAION"));
    for (s.execute(); !s.eof(); s.next())
        out.insert(s.value(0).toInt(), s.value(1).toString());
    s.close();
    return out;
}

struct Organisation {
    QString name, form, legalAddress;
};

QHash<QString, Organisation> readOrganisations(db::Database& db, db::Transaction& read, const Departments& deps)
{
    // The left join keeps organisations whose form has no entry in AGS_VID_OB; their form is then
    // empty. When an INN occurs more than once in a department, the row with the lowest COD is
    // used.
    return firstPerKey<Organisation>(
        db, read, deps,
        QStringLiteral("select O.ID_RAION, O.INN, O.NAME, B.NAME as BFORMA, O.UR_ADR from OB_ORGANIZ O"
                       " left join AGS_VID_OB B on O.VID_ORG_FORMA=B.COD"
                       " where O.ID_RAION=:R and O.INN is not null order by O.INN, O.COD"),
        [](const db::Statement& s) {
            return Organisation{s.value(2).toString(), s.value(3).toString(), s.value(4).toString()};
        });
}

// KOL_M of each listed object's newest act.
QHash<QString, QVariant> readNewestActs(db::Database& db, db::Transaction& read, const Departments& deps)
{
    // Sorting by date and then UNI, both descending, puts the newest act first for firstPerKey. If
    // that act has a null KOL_M, the null is kept and no older act replaces it.
    return firstPerKey<QVariant>(
        db, read, deps,
        QStringLiteral("select A.ID_RAION, A.COD_IDENT, A.KOL_M from OB_ACT A where A.ID_RAION=:R"
                       " order by A.COD_IDENT, A.DAT desc, A.UNI desc"),
        [](const db::Statement& s) { return s.value(2); });
}

// The object columns the reports read.
constexpr const char* kReportColumns[] = {
    "ID_RAION", "OBJCT_COD", "COD_IDENT", "OBJCT_NAME", "ADR_COD", "DOM", "RUKOV", "TELEFON", "INSPEK",
    "CREATE_YEAR", "OGNEST", "ETAG", "ADPI", "PKB", "INN", "SOBSTV", "LUDI", "MAJOR_REPEARS", "DIST_PCH", "PRIM",
    "STATUS_OBJCT", "CAPITAL_OGRAGDEN", "METAL_DOOR", "PROTECTION_OBJCT", "VIDEO_OBJCT", "SIGNALLING_POLICE",
    "POLICE_BUTTON", "WATTER_SUPPLY", "ALARM_IN_FIRE_STATION", "TEL_IN_FIRE_STATION", "EVACUATION_WAY_STATE",
    "RESPERATORY_APPRATUS", "STRETCHER"};
// A position in kReportColumns is also the position in an ObjectRow and in the result of
// columnsOf. New names can go at the end, but ID_RAION and OBJCT_COD must stay first because
// readListed builds its key from positions 0 and 1.
constexpr int kReportColumnCount = int(std::size(kReportColumns));

int field(std::string_view name)
{
    for (int i = 0; i < kReportColumnCount; ++i)
        if (name == kReportColumns[i])
            return i;
    return -1;
}

// One listed object: the values of kReportColumns.
using ObjectRow = std::vector<QVariant>;
// A name that is not in kReportColumns yields a null value and no error, so a column used by a
// report must also be added to that list. The reference points into the row or to the shared null,
// so it must not outlive the row.
const QVariant& val(const ObjectRow& o, const char* name)
{
    static const QVariant none;
    const int i = field(name);
    return i < 0 ? none : o[size_t(i)];
}
QString txt(const ObjectRow& o, const char* name) { return db::Dataset::displayText(val(o, name), db::FieldType::Unknown); }

ObjectRow readRow(const db::Statement& s, const std::vector<int>& at)
{
    // Starts with null values, and a column the statement does not return (negative index) stays
    // null.
    ObjectRow o(static_cast<size_t>(kReportColumnCount));
    for (int i = 0; i < kReportColumnCount; ++i)
        if (at[size_t(i)] >= 0)
            o[size_t(i)] = s.value(at[size_t(i)]);
    return o;
}

// Looks the positions up once per statement, so readRow does not search by name for every row. The
// result has one entry for each name in kReportColumns, in the same order.
std::vector<int> columnsOf(db::Statement& s)
{
    s.columns();
    std::vector<int> at;
    for (const char* name : kReportColumns)
        at.push_back(s.columnIndex(QLatin1String(name)));
    return at;
}

// The listed objects in the statement's order. The columns are read
// unordered and the order taken from the keys alone: a sort carries every
// column it reads, and the object's texts are wide.
std::vector<ObjectRow> readListed(db::Database& db, db::Transaction& read, const Query& q)
{
    std::vector<ObjectRow> out;
    const QString from = listedFrom(q);
    // What remains after the unordered text is the ordering itself with its leading line break,
    // for example "\n order by A.INN nulls last". It is empty when the statement has no ordering
    // line.
    const QString order = q.sql.mid(withoutOrdering(q).sql.size());
    // With a statement of another shape the wide columns cannot be split from the ordering, so it
    // runs once as it stands and its own row order is used.
    if (from.isEmpty()) {
        db::Statement s(db, read, q.sql);
        bind(s, q);
        s.execute();
        const std::vector<int> at = columnsOf(s);
        for (; !s.eof(); s.next())
            out.push_back(readRow(s, at));
        s.close();
        return out;
    }
    QStringList cols;
    for (const char* name : kReportColumns)
        cols << QStringLiteral("A.") + QLatin1String(name);
    // Holds the full rows until the second statement supplies their order.
    QHash<QString, ObjectRow> byKey;
    {
        db::Statement s(db, read, QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + from);
        bind(s, q);
        s.execute();
        const std::vector<int> at = columnsOf(s);
        for (; !s.eof(); s.next())
            byKey.insert(keyOf(s.value(at[0]), s.value(at[1])), readRow(s, at));
        s.close();
    }
    // The ordering by the street name needs the register's whole selection.
    const QString keys = order.contains(QLatin1String("STREET"))
                             ? q.sql
                             : QStringLiteral("select A.ID_RAION, A.OBJCT_COD") + from + order;
    db::Statement s(db, read, keys);
    // Both statements are built on the same "from" part with its conditions, so both need the
    // list's parameters.
    bind(s, q);
    s.execute();
    // Positions are looked up by name because the keys may come from the short two-column select
    // or from the register's whole selection, where they can stand elsewhere.
    const int raion = s.columnIndex(QStringLiteral("ID_RAION"));
    const int code = s.columnIndex(QStringLiteral("OBJCT_COD"));
    out.reserve(size_t(byKey.size()));
    // A key the first statement did not return is skipped. Rows are moved out of the map to avoid
    // copying their texts, so byKey must not be read after this loop.
    for (; !s.eof(); s.next())
        if (auto it = byKey.find(keyOf(s.value(raion), s.value(code))); it != byKey.end())
            out.push_back(std::move(*it));
    s.close();
    return out;
}

// Lists each department once, in order of first appearance. These are the values perDepartment
// runs through, so the related tables are read only for departments that occur among the objects.
Departments departmentsOf(const std::vector<ObjectRow>& objects)
{
    Departments out;
    const int f = field("ID_RAION");
    for (const ObjectRow& o : objects)
        if (const int r = o[size_t(f)].toInt(); !out.contains(r))
            out.append(r);
    return out;
}

// An empty text adds no cell, so whatever the blank holds there is left as it is.
void put(ReportRow& row, const char* letters, const QString& value)
{
    if (!value.isEmpty())
        row.push_back({col(letters), value});
}
// Unlike the text overload, this one writes zero too. A caller that wants an empty cell for
// "nothing" has to test before calling.
void put(ReportRow& row, const char* letters, int value) { row.push_back({col(letters), QString::number(value)}); }

} // namespace

// Only the last line is examined, and it must begin with a space followed by "order by "; an
// ordering written elsewhere stays in place. Parameters are carried over unchanged. Applying it to
// a statement already cut changes nothing unless a further ordering line is exposed.
Query withoutOrdering(const Query& q)
{
    Query out = q;
    const qsizetype nl = out.sql.lastIndexOf(QLatin1Char('\n'));
    if (nl >= 0 && out.sql.mid(nl + 1).startsWith(QLatin1String(" order by ")))
        out.sql.truncate(nl);
    return out;
}

// The KVO condition is appended with "and", so the list's statement has to end inside a condition.
// The new ordering goes on its own last line in the form withoutOrdering recognises, which lets
// readListed split it off again. Ordering by INN also brings an organisation's objects together,
// which the numbering in readPassportReport needs.
Query passportQuery(const Query& list, bool roundTheClockOnly)
{
    Query q = withoutOrdering(list);
    // The report reads the object's own columns only.
    if (const QString from = listedFrom(list); !from.isEmpty())
        q.sql = QStringLiteral("select A.*") + from;
    if (roundTheClockOnly)
        q.sql += QStringLiteral("\n and A.KVO=1");
    // Objects without INN after the organisations, as the report has always listed them.
    q.sql += QStringLiteral("\n order by A.INN nulls last");
    return q;
}

const std::vector<MatchGroup>& passportMatchGroups()
{
    // The order of the groups is part of the contract: readPassportReport addresses them by index
    // in the ranges 0-4, 5-6, 7-9 and 10-12. Inserting or moving a group means adjusting those
    // ranges.
    static const std::vector<MatchGroup> groups{
        {"STATUS_OBJCT", {"O", "P", "Q", "R"}},
        {"CAPITAL_OGRAGDEN", {"S", "T", "U"}},
        {"METAL_DOOR", {"V", "W"}},
        {"PROTECTION_OBJCT", {"X", "Y"}},
        {"VIDEO_OBJCT", {"Z", "AA"}},
        {"SIGNALLING_POLICE", {"AF", "AG", "AH"}},
        {"POLICE_BUTTON", {"AI", "AJ", "AK"}},
        {"WATTER_SUPPLY", {"AO", "AP", "AQ"}},
        {"ALARM_IN_FIRE_STATION", {"AR", "AS", "AT"}},
        {"TEL_IN_FIRE_STATION", {"AU", "AV", "AW"}},
        {"EVACUATION_WAY_STATE", {"AY", "AZ"}},
        {"RESPERATORY_APPRATUS", {"BA", "BB", "BC"}},
        {"STRETCHER", {"BD", "BE", "BF"}},
    };
    return groups;
}

// ---------------------------------------------------------------- report 47

std::vector<ReportRow> readStateReport(db::Database& db, db::Transaction& read, const Query& list)
{
    // The objects come first because their departments limit the other reads. After these calls
    // everything is in memory, and the loop below only looks up and formats.
    const std::vector<ObjectRow> objects = readListed(db, read, list);
    const Departments deps = departmentsOf(objects);
    const QHash<int, QString> departments = readDepartments(db, read);
    const QHash<QString, Street> streets = readStreets(db, read, deps);
    const QHash<QString, Installations> installations = readInstallations(db, read, deps);
    const QHash<QString, Water> water = readWater(db, read, deps);

    std::vector<ReportRow> rows;
    for (const ObjectRow& o : objects) {
        ReportRow row;
        const QVariant raion = val(o, "ID_RAION");
        // Column B collects several values in one text. Department "D", object "N", street "st."
        // and "Main" and house 5 give "D,N,st.Main 5"; a department code with no entry leaves its
        // part empty but keeps the comma.
        QString b = departments.value(raion.toInt()) + QLatin1Char(',') + txt(o, "OBJCT_NAME") + QLatin1Char(',');
        const QVariant adr = val(o, "ADR_COD");
        if (!adr.isNull()) {
            const auto st = streets.constFind(keyOf(raion, adr));
            if (st != streets.constEnd())
                b += st->abr + st->name + QLatin1Char(' ') + txt(o, "DOM");
        }
        if (const QString rukov = txt(o, "RUKOV"); !rukov.isEmpty())
            b += QLatin1Char(',') + rukov + QLatin1Char(',');
        if (const QString tel = txt(o, "TELEFON"); !tel.isEmpty())
            b += QLatin1Char(',') + tel;
        put(row, "B", b);
        put(row, "C", txt(o, "INSPEK"));
        put(row, "D", txt(o, "CREATE_YEAR"));
        put(row, "F", txt(o, "OGNEST"));
        put(row, "G", txt(o, "ETAG"));
        // Installations are matched by COD_IDENT, while the water supply further down is matched
        // by OBJCT_COD. An object without installations gets a record of zeros here.
        const Installations in = installations.value(keyOf(raion, val(o, "COD_IDENT")));
        if (in.all19 > 0) {
            put(row, "H", in.all19);
            put(row, "I", in.present19);
            put(row, "J", in.serviced19);
        }
        if (in.firstPresentTip1216) {
            // Types 12 to 16 become 1 to 5: type 12 gives "1" and type 14 gives "3". The same
            // digit goes into both columns.
            const QString digit = QString::number(*in.firstPresentTip1216 - 11);
            put(row, "K", digit);
            put(row, "L", digit);
        }
        // Written without a test, so an object with no such installation shows 0 here and in N.
        put(row, "M", in.present1216);
        put(row, "N", in.serviced1216);
        if (in.all1017 > 0) {
            put(row, "O", in.all1017);
            put(row, "P", in.present1017);
            put(row, "Q", in.serviced1017);
        }
        const auto w = water.constFind(keyOf(raion, val(o, "OBJCT_COD")));
        if (w != water.constEnd() && w->all > 0) {
            put(row, "R", w->all);
            put(row, "S", w->working);
            put(row, "T", w->serviced);
        }
        put(row, "U", txt(o, "ADPI"));
        put(row, "V", txt(o, "PKB"));
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---------------------------------------------------------------- report 48

std::vector<ReportRow> readPassportReport(db::Database& db, db::Transaction& read, const Query& q,
                                          const std::function<QString(int col)>& header)
{
    // The texts of row 2, read once.
    struct Match {
        const char* column;
        std::vector<std::pair<const char*, QString>> candidates;
    };
    // Heading texts are fetched before any object is read, so the workbook is asked once per
    // candidate column and not once per object. Without a header function they are empty and match
    // nothing, since empty object values are skipped later.
    std::vector<Match> matches;
    for (const MatchGroup& g : passportMatchGroups()) {
        Match m{g.column, {}};
        for (const char* letters : g.candidates)
            m.candidates.emplace_back(letters, header ? header(col(letters)) : QString());
        matches.push_back(std::move(m));
    }
    const std::vector<ObjectRow> objects = readListed(db, read, q);
    const Departments deps = departmentsOf(objects);
    const QHash<QString, Street> streets = readStreets(db, read, deps);
    const QHash<QString, Installations> installations = readInstallations(db, read, deps);
    const QHash<QString, Organisation> organisations = readOrganisations(db, read, deps);
    const QHash<QString, QVariant> acts = readNewestActs(db, read, deps);

    std::vector<ReportRow> rows;
    // A start value unlike an ordinary INN, so that the first row opens an organisation.
    QString previousInn = QStringLiteral("-1");
    int organisationNo = 0;
    for (const ObjectRow& o : objects) {
        ReportRow row;
        const QVariant raion = val(o, "ID_RAION");
        const QString inn = txt(o, "INN");
        // A row without INN is an organisation of its own.
        if (inn != previousInn || inn.isEmpty()) {
            previousInn = inn;
            const Organisation org = inn.isEmpty() ? Organisation{} : organisations.value(keyOf(raion, inn));
            put(row, "A", ++organisationNo);
            put(row, "B", org.name.isEmpty() || inn.isEmpty() ? txt(o, "OBJCT_NAME") : org.name);
            const QVariant sobstv = val(o, "SOBSTV");
            // G is the fallback: it takes a null SOBSTV and each code not listed in the switch,
            // such as 15.
            const char* ownership = "G";
            if (!sobstv.isNull()) {
                switch (sobstv.toInt()) {
                case 12: ownership = "C"; break;
                case 13: ownership = "D"; break;
                case 14: ownership = "E"; break;
                case 16: ownership = "F"; break;
                default: break;
                }
            }
            put(row, ownership, QStringLiteral("1"));
            put(row, "H", org.form);
            put(row, "I", org.legalAddress);
        }
        const QVariant adr = val(o, "ADR_COD");
        if (!adr.isNull()) {
            const auto st = streets.constFind(keyOf(raion, adr));
            if (st != streets.constEnd())
                put(row, "J", st->settlement + QLatin1Char(' ') + st->abr + st->name + QLatin1Char(' ') + txt(o, "DOM"));
        }
        put(row, "K", txt(o, "LUDI"));
        put(row, "L", txt(o, "RUKOV"));
        put(row, "M", txt(o, "CREATE_YEAR"));
        put(row, "N", txt(o, "MAJOR_REPEARS"));
        const QString codIdent = txt(o, "COD_IDENT");
        const Installations in = installations.value(keyOf(raion, codIdent));
        // Marks exactly one of three columns: "none" when the object has no row of the types,
        // "two" when the first row's T_SOST is 2, and "other" for a different or null state.
        const auto installed = [&](const std::optional<QVariant>& sost, const char* two, const char* other,
                                   const char* none) {
            if (!sost)
                put(row, none, QStringLiteral("1"));
            else
                put(row, !sost->isNull() && sost->toInt() == 2 ? two : other, QStringLiteral("1"));
        };
        // Handles groups from "from" up to but not including "to". It is split into ranges so that
        // the cells between them can be added in sheet order.
        const auto matched = [&](size_t from, size_t to) {
            for (size_t g = from; g < to && g < matches.size(); ++g) {
                const QString value = txt(o, matches[g].column);
                if (value.isEmpty())
                    continue;
                // The value must equal a heading exactly, including case. If no heading fits, no
                // column of the group is marked; if two headings are the same, the later one is
                // marked.
                const char* hit = nullptr;
                for (const auto& [letters, head] : matches[g].candidates)
                    if (head == value)
                        hit = letters;
                if (hit)
                    put(row, hit, QStringLiteral("1"));
            }
        };
        // Columns in the blank's order: O to AA, AB, AC to AE, AF to AK, AL to AN, AO to AW, AX, AY to BF.
        matched(0, 5);
        put(row, "AB", txt(o, "ETAG"));
        // Without COD_IDENT nothing can be looked up, so none of the three columns is marked, not
        // even the one for "no installation".
        if (!codIdent.isEmpty())
            installed(in.firstSost19, "AC", "AD", "AE");
        matched(5, 7);
        // The arguments do not follow the sheet order here: AM, the middle column, is the one for
        // no installation, and AN takes the other states.
        if (!codIdent.isEmpty())
            installed(in.firstSost1216, "AL", "AN", "AM");
        matched(7, 10);
        // AX stays as in the blank both when the object has no act and when its newest act has a
        // null KOL_M.
        if (const auto act = acts.constFind(keyOf(raion, codIdent)); act != acts.constEnd() && !act->isNull())
            put(row, "AX", act->toString());
        matched(10, 13);
        put(row, "BG", txt(o, "DIST_PCH"));
        put(row, "BH", txt(o, "PRIM"));
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---------------------------------------------------------------- writing

void writeReportRows(office::Xlsx& book, int firstRow, const std::vector<ReportRow>& rows,
                     const std::function<void(int, int)>& progress)
{
    // Example with firstRow 7 and 3 rows: two rows are inserted at row 8, which pushes the spare
    // row from 8 to 10; the data fills rows 7 to 9, and row 10 is deleted at the end. With a
    // single row nothing is inserted and row 8 is deleted.
    const int n = int(rows.size());
    // Room for every row at once below the prepared row (the spare row moves
    // below the last one); inserted rows take the prepared row's format.
    if (n > 1)
        book.insertRows(1, firstRow + 1, n - 1);
    for (int k = 0; k < n; ++k) {
        for (const ReportCell& cell : rows[size_t(k)])
            book.setValue(1, firstRow + k, cell.col, cell.text);
        if (progress)
            progress(k + 1, n);
    }
    book.deleteRows(1, firstRow + n, 1);
}

QString printObjectReport(int blank, const Query& list, bool roundTheClockOnly,
                          const std::function<void(int, int)>& progress)
{
    // Without the data module there is no source for the blank, so this raises an error. The later
    // early exits return an empty path instead.
    if (!DataModule3)
        throw db::Error(QStringLiteral("Нет подключения к базе бланков."));
    QString path;
    {
        GlobalContext keep;
        // The blank is selected through this global, which has to be set before
        // DATASET_BLANC_REOPEN runs. That call supplies the path.
        Global.blanc_type_doc = QString::number(blank);
        try {
            // An Abort ends the report quietly with an empty path; other exceptions pass on to the
            // caller.
            DataModule3->DATASET_BLANC_REOPEN(path, TDataModule3::ModeByCode);
        } catch (const db::Abort&) {
            return {};
        }
    }
    // Checked before the blank is written to the same path, so the user gets a message about the
    // locked file and the report stops there.
    if (documents::fileLocked(path)) {
        ui::messages().spravka(documents::lockedFileMessage(path));
        return {};
    }
    if (!DataModule3->writeCurrentBlank(path))
        return {};
    QString error;
    try {
        office::Xlsx book;
        if (!book.open(path, &error))
            throw db::Error(error);
        db::Database& db = DataModule1->IBDatabase_main;
        db::Transaction& read = DataModule1->IBTransaction1;
        std::vector<ReportRow> rows;
        int first = kStateFirstRow;
        // Only the passport takes the round-the-clock filter; the state report covers the whole
        // list whatever the flag says. The headings are read from the open workbook while the rows
        // are being built, which is why the book is opened first.
        if (blank == kPassportBlank) {
            first = kPassportFirstRow;
            rows = readPassportReport(db, read, passportQuery(list, roundTheClockOnly), [&](int c) {
                return book.value(1, kPassportHeaderRow, c).toString();
            });
        } else {
            rows = readStateReport(db, read, list);
        }
        writeReportRows(book, first, rows, progress);
        // All changes so far are in memory; a failed save takes the same route as a failed read.
        if (!book.save(&error))
            throw db::Error(error);
    } catch (const db::Error&) {
        // Nothing that looks finished is left or opened.
        QFile::remove(path);
        throw;
    }
    // Placed after the try block, so a problem while opening the program does not delete a report
    // that has already been saved.
    office::openInDefaultProgram(path);
    return path;
}

} // namespace objreg

// ---------------------------------------------------------------- the window

using namespace objreg;

Tprintobjct_form::Tprintobjct_form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tprintobjct_form"));
    setWindowTitle(QStringLiteral("Меню отчетов для выбранных объектов"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(8);
    BitBtn_card = ui::button("BitBtn_card", QStringLiteral("Информационная карта"), this);
    BitBtn_state = ui::button("BitBtn_state", QStringLiteral("Данные о противоп. состоянии объектов надзора"), this);
    BitBtn_passport = ui::button("BitBtn_passport", QStringLiteral("Паспорт комплексной безопасности"), this);
    CheckBox_kvo = new QCheckBox(QStringLiteral("Объекты с круглосуточным пребыванием людей"), this);
    CheckBox_kvo->setObjectName(QStringLiteral("CheckBox_kvo"));
    CheckBox_kvo->setToolTip(QStringLiteral("Печатать ПКБ только для объектов с круглосуточным пребыванием людей"));
    // The passport is limited to these objects unless the user clears the box.
    CheckBox_kvo->setChecked(true);
    for (QPushButton* b : {BitBtn_card, BitBtn_state, BitBtn_passport})
        b->setMinimumHeight(34);
    root->addWidget(BitBtn_card);
    root->addWidget(BitBtn_state);
    root->addWidget(BitBtn_passport);
    root->addWidget(CheckBox_kvo);
    auto* progressLine = new QHBoxLayout;
    Label_progress = new QLabel(QStringLiteral("Обработано объектов :"), this);
    Label_progress->setObjectName(QStringLiteral("Label_progress"));
    Label_count = new QLabel(this);
    Label_count->setObjectName(QStringLiteral("Label_count"));
    progressLine->addWidget(Label_progress);
    progressLine->addWidget(Label_count, 1);
    root->addLayout(progressLine);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    root->addWidget(Gauge1);
    BitBtn_exit = ui::button("BitBtn_exit", QStringLiteral("Выход"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtn_exit);
    root->addStretch(1);
    root->addLayout(bottom);
    // The progress widgets appear only while runReport is working.
    for (QWidget* w : std::initializer_list<QWidget*>{Label_progress, Label_count, Gauge1})
        w->hide();
    // Errors rethrown by printObjectReport leave the click handler and arrive in ui::runGuarded,
    // so the handlers have no error handling of their own.
    connect(BitBtn_card, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BitBtn_cardClick(); }); });
    connect(BitBtn_state, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BitBtn_stateClick(); }); });
    connect(BitBtn_passport, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { BitBtn_passportClick(); }); });
    connect(BitBtn_exit, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 260);
}

// Opens another window and does not pass through runReport, so lastFile still returns the result
// of the previous report.
void Tprintobjct_form::BitBtn_cardClick()
{
    OpenContext ctx;
    ctx.caption = QStringLiteral("Информационная карта");
    openWindow(QStringLiteral("TInfMap_Form"), ctx);
}

void Tprintobjct_form::BitBtn_stateClick() { runReport(kStateBlank); }

void Tprintobjct_form::BitBtn_passportClick() { runReport(kPassportBlank); }

// Runs after each written row but processes events only at intervals: for 1000 rows every 10th,
// for 250 every 2nd, and below 100 every row. The test for total < 100 must come before the
// modulo, as total / 100 would be zero there. User input is excluded, so a click cannot start a
// second report in the middle of the first.
void Tprintobjct_form::showProgress(int n, int total)
{
    // A maximum of 0 would turn a Qt progress bar into a busy indicator, hence at least 1.
    Gauge1->setMaximum(std::max(total, 1));
    Gauge1->setValue(n);
    Label_count->setText(QString::number(n) + QLatin1Char('/') + QString::number(total));
    // The display follows about a hundred times per report.
    if (n == total || total < 100 || n % (total / 100) == 0)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tprintobjct_form::runReport(int blank)
{
    // Cleared first, so a missing register, an early end or an exception leaves no path from an
    // earlier run.
    lastFile_.clear();
    ObjectRegister* reg = activeRegister();
    if (!reg)
        return;
    // The destructor hides the progress widgets on each way out of the function, including when
    // the report throws.
    struct Hide {
        Tprintobjct_form* f;
        ~Hide()
        {
            for (QWidget* w : std::initializer_list<QWidget*>{f->Label_progress, f->Label_count, f->Gauge1})
                w->hide();
        }
    } hide{this};
    for (QWidget* w : std::initializer_list<QWidget*>{Label_progress, Label_count, Gauge1})
        w->show();
    Gauge1->setValue(0);
    Label_count->clear();
    // Progress is reported only while rows are being written; during the database reads the bar
    // stays at 0 and the counter is empty.
    lastFile_ = printObjectReport(blank, reg->currentQuery(), CheckBox_kvo->isChecked(),
                                  [this](int n, int total) { showProgress(n, total); });
}

void registerPrintObjectsWindow()
{
    registerWindowOpener(QStringLiteral("Tprintobjct_form"), [](const OpenContext& ctx) {
        // The dialog lives on the stack of this opener, so it exists only until finishWindowLaunch
        // returns. A caption in the context replaces the title set by the constructor.
        Tprintobjct_form f(QApplication::activeWindow());
        if (!ctx.caption.isEmpty())
            f.setWindowTitle(ctx.caption);
        finishWindowLaunch(ctx, &f);
    });
}
