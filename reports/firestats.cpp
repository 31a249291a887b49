/*
 * Counts the fires of a period and of the same period a year earlier, and writes the comparison
 * into an Excel blank. countFires loads both reference trees, runs one grouped statement twice
 * with different dates and adds each result row to the totals and to the groups that readTree
 * linked to its codes. In the paired arrays index 0 is the current period and index 1 the earlier
 * one. ReportFireStatistics fills the fixed cells first and the two group lists after them,
 * because inserted rows shift what lies below.
 */
#include "reports/firestats.h"

#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "reports/frame.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

#include <algorithm>
#include <map>

namespace reports::fires {

namespace {

constexpr int kSheet = 1;

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// Walks the statement's own names, not the map's, so the map may hold extra entries. A name the
// map lacks gets an invalid QVariant, so P1 and P2 must be in the map before the fire query is
// bound.
void bind(db::Statement& st, const QVariantMap& params)
{
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
}

// The top-level groups of a reference tree in code order, and for every
// code the groups it is a direct child of (a code may stand under several).
struct Tree {
    std::vector<Group> groups;
    // Positions are stored rather than pointers, because they stay right while the vector grows.
    // The keys are text so that the kind prefix read from the database can be looked up as it
    // comes.
    std::multimap<QString, size_t> parentOf; // child code as text -> index in groups
};

// The first pass collects the rows with PARENT=0 and notes the position of each code; the second
// links the other rows to those positions. The first must be complete before the second starts, or
// children of groups not yet indexed would be dropped.
Tree readTree(db::Database& database, db::Transaction& transaction, const QString& table)
{
    Tree t;
    std::map<int, size_t> index;
    {
        db::Statement st(database, transaction,
                         QStringLiteral("select COD, NAME from ") + table + QStringLiteral(" where PARENT=0 order by COD"));
        for (st.execute(); !st.eof(); st.next()) {
            Group g;
            g.code = st.value(0).toInt();
            g.name = st.value(1).toString();
            index.emplace(g.code, t.groups.size());
            t.groups.push_back(g);
        }
        st.close();
    }
    db::Statement st(database, transaction,
                     QStringLiteral("select COD, PARENT from ") + table + QStringLiteral(" where PARENT<>0"));
    for (st.execute(); !st.eof(); st.next()) {
        // Only top-level codes are in the index, so deeper descendants get no link: with group 10,
        // code 11 under it and 12 under 11, only 11 is linked.
        auto it = index.find(st.value(1).toInt());
        if (it != index.end())
            t.parentOf.emplace(QString::number(st.value(0).toInt()), it->second);
    }
    st.close();
    return t;
}

} // namespace

QDate yearBefore(const QDate& d)
{
    if (!d.isValid())
        return d;
    const int year = d.year() - 1;
    // Keeps the day within the target month: 29.02.2024 gives min(29, 28) = 28, while day 29 in
    // February 2023 would make an invalid date.
    const int day = std::min(d.day(), QDate(year, d.month(), 1).daysInMonth());
    return QDate(year, d.month(), day);
}

// Works in whole numbers, so ties are found exactly. From 8 to 5, 300 / 8 is 37 remainder 4, a tie
// with an odd quotient, so the result is "-38"; from 8 to 9, 100 / 8 is 12 remainder 4, and the
// even 12 stays.
QString percentChange(qint64 current, qint64 previous)
{
    if (previous == 0)
        return {};
    qint64 num = (current - previous) * 100;
    qint64 den = previous;
    // The sign moves to the numerator, so one rounding test on non-negative numbers serves both
    // rises and falls.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const qint64 a = negative ? -num : num;
    qint64 q = a / den;
    const qint64 r = a % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return QString::number(negative ? -q : q);
}

FireStatistics countFires(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                          const QDate& from, const QDate& to)
{
    FireStatistics s;
    Tree kinds = readTree(database, transaction, QStringLiteral("AGS_OB"));
    Tree causes = readTree(database, transaction, QStringLiteral("AGS_PRIC"));

    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    // One statement serves both periods: the department parameters stay in the map and only P1 and
    // P2 change. Null kinds and causes form SQL groups of their own, so their fires still reach
    // the totals.
    db::Statement st(database, transaction,
                     QStringLiteral("select left(A.COD_IDENT,3) as KND, A.ID_PRICH, count(*), sum(A.GIB), "
                                    "sum(A.TRAVM), sum(A.YSCHERB) from POG_OBG A "
                                    "where A.DAT_POG between :P1 and :P2 and A.ID_RAION in ") +
                         list + QStringLiteral(" group by 1, 2"));
    const QDate periods[2][2] = {{from, to}, {yearBefore(from), yearBefore(to)}};
    for (int p = 0; p < 2; ++p) {
        params.insert(QStringLiteral("P1"), periods[p][0]);
        params.insert(QStringLiteral("P2"), periods[p][1]);
        bind(st, params);
        Totals& total = s.totals[p];
        for (st.execute(); !st.eof(); st.next()) {
            const QVariant kind = st.value(0);
            const QVariant cause = st.value(1);
            const qint64 fires = st.value(2).toLongLong();
            const qint64 dead = st.value(3).toLongLong();
            const qint64 injured = st.value(4).toLongLong();
            total.fires += fires;
            total.dead += dead;
            total.injured += injured;
            const QVariant damage = st.value(5);
            // A decimal sum is added as it is and another non-null value as a whole number; a null
            // sum, from rows without a damage value, adds nothing.
            if (damage.userType() == qMetaTypeId<db::Decimal>())
                total.damage += damage.value<db::Decimal>();
            else if (!damage.isNull())
                total.damage += db::Decimal::fromInt(damage.toLongLong());
            if (!kind.isNull()) {
                // A code listed under two groups adds its fires to both, so the groups together
                // can exceed the total.
                const auto range = kinds.parentOf.equal_range(kind.toString());
                for (auto it = range.first; it != range.second; ++it)
                    kinds.groups[it->second].fires[p] += fires;
            }
            if (!cause.isNull()) {
                // The cause is turned into text the same way as the keys in readTree, otherwise
                // the lookup would not match.
                const auto range = causes.parentOf.equal_range(QString::number(cause.toInt()));
                for (auto it = range.first; it != range.second; ++it) {
                    Group& g = causes.groups[it->second];
                    g.fires[p] += fires;
                    g.dead[p] += dead;
                    g.injured[p] += injured;
                }
            }
        }
        // Closed here because the next pass binds new dates and executes the same statement again.
        st.close();
    }
    // The groups may be moved out only after both passes, since the links in parentOf point into
    // these vectors.
    s.kinds = std::move(kinds.groups);
    s.causes = std::move(causes.groups);
    return s;
}

namespace {

// Names of the departments in code order, joined by ", ".
QString departmentNames(const QList<int>& departments)
{
    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    db::Statement st(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                     QStringLiteral("select FULL_NAME from DISP_RAION where COD in ") + list +
                         QStringLiteral(" order by COD"));
    bind(st, params);
    QStringList names;
    for (st.execute(); !st.eof(); st.next())
        names << st.value(0).toString();
    st.close();
    return names.join(QStringLiteral(", "));
}

} // namespace

void ReportFireStatistics(const ReportRequest& request, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode))
        return;
    const QList<int> departments = reportDepartments();
    const FireStatistics s = countFires(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, departments,
                                        request.from, request.to);

    auto put = [&](const QString& cell, const QString& text) { x.setRangeGauge(kSheet, cell, text); };
    auto at = [](char column, int row) { return QLatin1Char(column) + QString::number(row); };

    x.setCellValue(kSheet, QStringLiteral("A4"),
                   QStringLiteral("Сводная таблица оперативной обстановки с пожарами с ") + dateText(request.from) +
                       QStringLiteral(" по ") + dateText(request.to));
    const QString names = departmentNames(departments);
    if (!names.isEmpty())
        x.setCellValue(kSheet, QStringLiteral("A1"), names);

    // The year headings come from the end of the period, also when it began in an earlier year.
    const QString year = QString::number(request.to.year());
    const QString lastYear = QString::number(request.to.year() - 1);
    for (const char* cell : {"E5", "B15", "D15", "F15"})
        put(QString::fromLatin1(cell), year);
    for (const char* cell : {"F5", "C15", "E15", "G15"})
        put(QString::fromLatin1(cell), lastYear);

    const Totals& now = s.totals[0];
    const Totals& before = s.totals[1];
    auto damage = [](const Totals& t) { return t.fires == 0 ? QStringLiteral("0") : t.damage.toString(); };
    // These fixed addresses hold only while no row has been inserted, so the totals must be
    // written before the loops below.
    put(QStringLiteral("E6"), QString::number(now.fires));
    put(QStringLiteral("B17"), QString::number(now.fires));
    put(QStringLiteral("F6"), QString::number(before.fires));
    put(QStringLiteral("C17"), QString::number(before.fires));
    put(QStringLiteral("E7"), QString::number(now.dead));
    put(QStringLiteral("D17"), QString::number(now.dead));
    put(QStringLiteral("F7"), QString::number(before.dead));
    put(QStringLiteral("E17"), QString::number(before.dead));
    put(QStringLiteral("E8"), QString::number(now.injured));
    put(QStringLiteral("F17"), QString::number(now.injured));
    put(QStringLiteral("F8"), QString::number(before.injured));
    put(QStringLiteral("G17"), QString::number(before.injured));
    put(QStringLiteral("E11"), damage(now));
    put(QStringLiteral("F11"), damage(before));

    // The first group of a list fills the prepared row; each later one gets
    // a new row under the previous one, in its format.
    auto prepare = [&](bool first, int row) {
        if (!first)
            office::InsertSheetRows(kSheet, row, 1);
    };
    int r = kKindRow;
    bool first = true;
    for (const Group& g : s.kinds) {
        prepare(first, r);
        first = false;
        put(at('A', r), g.name);
        put(at('E', r), QString::number(g.fires[0]));
        put(at('F', r), QString::number(g.fires[1]));
        // A group without fires a year earlier gets an empty text, as there is no base for a
        // percentage.
        put(at('G', r), percentChange(g.fires[0], g.fires[1]));
        ++r;
    }
    // Six rows below the last kind row (the prepared one when there is no kind).
    r = std::max(r - 1, kKindRow) + kCauseRowOffset;
    // With three kinds r ends at 13, so the causes start at max(12, 10) + 6 = 18, where the
    // prepared row 16 stands after two insertions. The flag is reset because the first cause uses
    // that prepared row too.
    first = true;
    for (const Group& g : s.causes) {
        prepare(first, r);
        first = false;
        put(at('A', r), g.name);
        put(at('B', r), QString::number(g.fires[0]));
        put(at('C', r), QString::number(g.fires[1]));
        put(at('D', r), QString::number(g.dead[0]));
        put(at('E', r), QString::number(g.dead[1]));
        put(at('F', r), QString::number(g.injured[0]));
        put(at('G', r), QString::number(g.injured[1]));
        ++r;
    }
    x.finish();
}

} // namespace reports::fires
