/*
 * Counts a period's supervision records for three Excel forms and writes them into the forms'
 * blanks. Forms 10 and 12 are lists of sources, whose positions pair a cell of column J with a
 * conditional aggregate; the same lists give both the SQL and the order in which cells are
 * written. Form 11 instead runs one statement grouped by supervision type and article and spreads
 * each group over the columns of a table. The common builder opens the blank, writes the
 * department names and the quarter, runs the form's count once and then writes the cells. The
 * period and the texts compared in SQL travel as named parameters, so a name used in a condition
 * needs its entry in the shared parameter map.
 */
#include "reports/gochsforms.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"
#include "reports/builders.h"
#include "reports/paramcounts.h"
#include "shell/datamodule.h"
#include "shell/objectcard.h"
#include "shell/routines.h"

#include <map>
#include <utility>

namespace reports::gochs {

namespace {

// Both ends of the period are included, and a record with a null date does not pass.
QString inPeriod(const QString& field) { return field + QStringLiteral(" between :P1 and :P2"); }
// No brackets are added, so a condition with an "or" at its top level must bring its own, as
// kActive, kOnSite and kPersons do; otherwise the "and" would bind to one branch only.
QString both(const QString& a, const QString& b) { return a + QStringLiteral(" and ") + b; }
QString cellJ(int row) { return QStringLiteral("J") + QString::number(row); }

// The case has no else, so a row that fails the condition yields null and count skips it; a row
// whose counted column is null is skipped too. With no match the result is 0, not null.
Position countOf(int row, const QString& condition, const QString& counted)
{
    return {cellJ(row), QStringLiteral("count(case when ") + condition + QStringLiteral(" then ") + counted +
                            QStringLiteral(" end)"),
            WriteRule::NonEmpty};
}

// Unlike countOf, this gives null when no row matches or every matching value is null, and the
// cell is then left as the blank has it.
Position sumOf(int row, const QString& condition, const QString& summed)
{
    return {cellJ(row), QStringLiteral("sum(case when ") + condition + QStringLiteral(" then ") + summed +
                            QStringLiteral(" end)"),
            WriteRule::NonEmpty};
}

// The object card of a record: the one card of its department and identity.
const QString kObjectJoin = oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A"));

// The same rows read twice: the totals from the records alone, the rows split
// by a property of the object through the join.
struct SplitSources {
    // Only alias A exists here, so a condition on the object (alias B) in these positions would
    // make the statement invalid.
    PositionSource total;
    // Holds the positions that test a column of B. It shares the where clause with the total, so a
    // change of the row filter reaches both.
    PositionSource joined;
    // `table` must name its alias A, which the join refers to, and the join text is appended with
    // no space put in between.
    SplitSources(const QString& name, const QString& table, const QString& where)
        : total{name, table, where, {}}, joined{name + QStringLiteral(" по объектам"), table + kObjectJoin, where, {}}
    {
    }
};

// A null mark counts as active, and a value other than 'N' excludes the object.
const QString kActive = QStringLiteral("(A.ARJ is null or A.ARJ='N')");
const QString kDocumentary = QStringLiteral("A.DOCUMENTAR='Y'");
// The null test is needed because null<>'Y' is not true in SQL. With it each record is either
// documentary or on site, so such a pair of rows adds up to the row it divides.
const QString kOnSite = QStringLiteral("(A.DOCUMENTAR is null or A.DOCUMENTAR<>'Y')");
// Types 6, 7 and 8 are neither planned (type 1) nor unplanned, and a null type fails this test as
// well.
const QString kUnplanned = QStringLiteral("A.TIP_P not in (1,6,7,8)");

// The four rows of a kind split: ordinary organisations, local
// self-government, constituent-entity and federal bodies. A null kind is
// none of them.
QStringList kindSplit(const QString& alias)
{
    // The order of the list is the order of the form's rows: starting at row 19, "not in (7,8,9)"
    // goes to J19, 9 to J20, 8 to J21 and 7 to J22. Because a null kind matches none, the four may
    // add up to less than their total.
    const QString f = alias + QStringLiteral(".VID_ORGANIZ1");
    return {f + QStringLiteral(" not in (7,8,9)"), f + QStringLiteral("=9"), f + QStringLiteral("=8"),
            f + QStringLiteral("=7")};
}

// Rows from `first` on, one per condition added to `base`.
void split(std::vector<Position>& out, int first, const QString& base, const QStringList& conditions,
           const std::function<Position(int, const QString&)>& make)
{
    // Takes as many consecutive rows as there are conditions, so the caller must keep them free:
    // four kinds from row 27 fill J27 to J30, and the next total stands in J31.
    for (int k = 0; k < conditions.size(); ++k)
        out.push_back(make(first + k, both(base, conditions[k])));
}

// ---------------------------------------------------------------- form 10

struct Block {
    // Added to each row number of form 10. The first block lies within rows 18 to 66, so the
    // second lies within 74 to 122 and the two never share a cell.
    int offset;           // 0 for civil defence, 56 for emergencies
    QString departmentOf; // the object's department when it is under the supervision (an index of its own)
    QString type;         // the records' supervision type
};

// An object without the flag gives null, and null is in no list, so one comparison tests both the
// flag and the department.
const QString kGoDepartment = QStringLiteral("iif(A.NADZOR_GO='Y', A.ID_RAION, null)");
const QString kChsDepartment = QStringLiteral("iif(A.NADZOR_CHS='Y', A.ID_RAION, null)");

// These entries copy the two department expressions when the program starts, and objects of one
// source file are initialised in the order of definition, so the table must stay below them.
const Block kBlocks[] = {
    {0, kGoDepartment, QStringLiteral("A.TYP_NADZOR=2")},
    {56, kChsDepartment, QStringLiteral("A.TYP_NADZOR=3")},
};

// The objects under one supervision (read through its flag's index).
PositionSource objects10(const Block& b)
{
    PositionSource s{b.offset == 0 ? QStringLiteral("Объекты ГО") : QStringLiteral("Объекты ЧС"), QStringLiteral("OBJCT A"),
                     b.departmentOf + QStringLiteral(" in {departments} and ") + kActive,
                     {}};
    auto count = [&](int row, const QString& c) { return countOf(row, c, QStringLiteral("A.OBJCT_COD")); };
    // The where clause has already chosen the objects, so the condition that is always true counts
    // them all; it also gives the split below a base to add its kinds to.
    s.positions.push_back(count(18 + b.offset, QStringLiteral("1=1")));
    split(s.positions, 19 + b.offset, QStringLiteral("1=1"), kindSplit(QStringLiteral("A")), count);
    return s;
}

SplitSources inspections10()
{
    // `done` is an inspection finished in the period; `due` is one of type 1 planned for the
    // period whose start date is still empty.
    const QString done = inPeriod(QStringLiteral("A.DAT_F"));
    const QString due = QStringLiteral("A.DAT_BEG is null and ") + inPeriod(QStringLiteral("A.DAT_P")) +
                        QStringLiteral(" and A.TIP_P=1");
    // The rows are the union of finished and due inspections of both supervision types. Each
    // position therefore has to repeat its own type and date condition, or it would count rows let
    // in for another cell.
    SplitSources s(QStringLiteral("Проверки ГО и ЧС"), QStringLiteral("PROV_OB A"),
                   QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR in (2,3) and (") + done +
                       QStringLiteral(" or (") + due + QStringLiteral("))"));
    const QString key = QStringLiteral("A.UNI");
    auto count = [&](int row, const QString& c) { return countOf(row, c, key); };
    const QStringList kinds = kindSplit(QStringLiteral("B"));
    std::vector<Position>& t = s.total.positions;
    for (const Block& b : kBlocks) {
        const int o = b.offset;
        t.push_back(count(23 + o, both(b.type, done)));
        // Counts only inspections not yet begun: one planned for the period that has a start date
        // is missing from rows 24 to 30 and appears from row 31 on once finished.
        const QString planned = both(b.type, due);
        t.push_back(count(24 + o, planned));
        t.push_back(count(25 + o, both(planned, kDocumentary)));
        t.push_back(count(26 + o, both(planned, kOnSite)));
        // The kind of organisation is a column of the object card, so these rows go to the joined
        // source while their total above is counted without the join.
        split(s.joined.positions, 27 + o, planned, kinds, count);
        // The planned date is not tested: a type 1 inspection finished in the period counts here
        // even if it was planned for another one.
        const QString plannedDone = both(both(b.type, done), QStringLiteral("A.TIP_P=1"));
        t.push_back(count(31 + o, plannedDone));
        t.push_back(count(32 + o, both(plannedDone, kDocumentary)));
        t.push_back(count(33 + o, both(plannedDone, kOnSite)));
        split(s.joined.positions, 34 + o, plannedDone, kinds, count);
        const QString unplanned = both(both(b.type, done), kUnplanned);
        t.push_back(count(41 + o, unplanned));
        t.push_back(count(42 + o, both(unplanned, kDocumentary)));
        t.push_back(count(43 + o, both(unplanned, kOnSite)));
        // This row and the next three divide the unplanned total by type, but not completely: an
        // inspection of type 9 would count in J41 and in none of J44 to J47.
        t.push_back(count(44 + o, both(unplanned, QStringLiteral("A.TIP_P=2"))));
        t.push_back(count(45 + o, both(unplanned, QStringLiteral("A.TIP_P in (3,5,18)"))));
        t.push_back(count(46 + o, both(unplanned, QStringLiteral("A.TIP_P=24"))));
        t.push_back(count(47 + o, both(unplanned, QStringLiteral("A.TIP_P=4"))));
        split(s.joined.positions, 48 + o, unplanned, kinds, count);
    }
    return s;
}

PositionSource acts10()
{
    PositionSource s{QStringLiteral("Акты ГО и ЧС"), QStringLiteral("OB_ACT A"),
                     QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR in (2,3) and ") +
                         inPeriod(QStringLiteral("A.DAT")),
                     {}};
    const QString violations = QStringLiteral("A.KOL_M");
    for (const Block& b : kBlocks) {
        // Row 38 is a part of row 55, not an addition to it. Two acts of one block, with KOL_M 3
        // and TIP_O 1, and KOL_M 5 and TIP_O 2, give 3 in J38 and 8 in J55.
        s.positions.push_back(sumOf(38 + b.offset, both(b.type, QStringLiteral("A.TIP_O=1")), violations));
        s.positions.push_back(sumOf(55 + b.offset, b.type, violations));
    }
    return s;
}

// The cell of the mean fulfilment percentage, read at nine decimals.
QString meanCell(const Block& b) { return cellJ(66 + b.offset); }

SplitSources prescriptions10()
{
    // A prescription both issued and checked in the period satisfies both conditions and enters
    // the rows of each; one issued earlier but checked now enters only the control rows.
    const QString issued = inPeriod(QStringLiteral("A.DAT"));
    const QString checked = inPeriod(QStringLiteral("A.DAT_K_P"));
    SplitSources s(QStringLiteral("Предписания ГО и ЧС"), QStringLiteral("OB_PREDP A"),
                   QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR in (2,3) and (") + issued +
                       QStringLiteral(" or ") + checked + QLatin1Char(')'));
    std::vector<Position>& t = s.total.positions;
    const QStringList kinds = kindSplit(QStringLiteral("B"));
    const QString notDone = QStringLiteral("A.KOL_NV");
    // Null when either number is null, which is why the positions using it first require both to
    // be present.
    const QString done = QStringLiteral("A.KOL_M-A.KOL_NV");
    for (const Block& b : kBlocks) {
        const int o = b.offset;
        t.push_back(countOf(52 + o, both(b.type, issued), QStringLiteral("A.UNI")));
        // A check date alone is not enough: without KOL_NV the prescription is left out of all the
        // control rows.
        const QString control = both(both(b.type, checked), QStringLiteral("A.KOL_NV is not null"));
        auto sumNotDone = [&](int row, const QString& c) { return sumOf(row, c, notDone); };
        t.push_back(sumNotDone(56 + o, control));
        split(s.joined.positions, 57 + o, control, kinds, sumNotDone);
        const QString measured = both(control, QStringLiteral("A.KOL_M is not null"));
        auto sumDone = [&](int row, const QString& c) { return sumOf(row, c, done); };
        t.push_back(sumDone(61 + o, measured));
        split(s.joined.positions, 62 + o, measured, kinds, sumDone);
        // The mean of the prescriptions' own percentages; none without measures.
        const QString rated = both(measured, QStringLiteral("A.KOL_M<>0"));
        // Averages percentages rather than dividing the totals: KOL_M 3 with KOL_NV 1 gives 66.67
        // and KOL_M 4 with KOL_NV 0 gives 100, so the mean is about 83.33, while 6 of 7 measures
        // would be 85.71. The cast keeps the decimals of the quotient, the KOL_M<>0 test keeps
        // zero out of the divisor, and nullif turns a count of 0 into null instead of a division
        // error.
        t.push_back({meanCell(b),
                               QStringLiteral("sum(case when ") + rated +
                                   QStringLiteral(" then cast((A.KOL_M-A.KOL_NV)*100 as numeric(18,9))/A.KOL_M end)"
                                                  "/nullif(count(case when ") +
                                   rated + QStringLiteral(" then 1 end),0)"),
                               WriteRule::NonEmpty});
    }
    return s;
}

// ---------------------------------------------------------------- form 12

QStringList classes(const QString& alias)
{
    QStringList out;
    // Class k lands k-1 rows below the first row of its split, so from row 14 class 3 is J16. An
    // object with no class, or one outside 1 to 6, counts only in the total row.
    for (int k = 1; k <= 6; ++k)
        out << alias + QStringLiteral(".CLASS_CHS=") + QString::number(k);
    return out;
}

const QString kEmergencyObject = QStringLiteral("B.NADZOR_CHS='Y'");

PositionSource objects12()
{
    // The same filter and key as the second block of form 10, so J13 here and J74 there agree for
    // the same departments; a change to one needs the other.
    PositionSource s{QStringLiteral("Объекты ЧС"), QStringLiteral("OBJCT A"),
                     kChsDepartment + QStringLiteral(" in {departments} and ") + kActive,
                     {}};
    auto count = [&](int row, const QString& c) { return countOf(row, c, QStringLiteral("A.OBJCT_COD")); };
    s.positions.push_back(count(13, QStringLiteral("1=1")));
    split(s.positions, 14, QStringLiteral("1=1"), classes(QStringLiteral("A")), count);
    return s;
}

PositionSource inspections12()
{
    // The object's flag is tested in the positions, not in the rows read, so
    // that the object cards are looked up by identity.
    PositionSource s{QStringLiteral("Проверки ЧС"), QStringLiteral("PROV_OB A") + kObjectJoin,
                     QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=3 and ") +
                         inPeriod(QStringLiteral("A.DAT_F")),
                     {}};
    auto count = [&](int row, const QString& c) { return countOf(row, c, QStringLiteral("A.UNI")); };
    const QStringList byClass = classes(QStringLiteral("B"));
    // The rows read are limited to inspections finished in the period, so planned here means type
    // 1 and finished; those only due are not counted in this form.
    const QString planned = both(kEmergencyObject, QStringLiteral("A.TIP_P=1"));
    s.positions.push_back(count(20, planned));
    split(s.positions, 21, planned, byClass, count);
    s.positions.push_back(count(27, both(planned, kDocumentary)));
    s.positions.push_back(count(28, both(planned, kOnSite)));
    const QString unplanned = both(kEmergencyObject, kUnplanned);
    s.positions.push_back(count(29, unplanned));
    split(s.positions, 30, unplanned, byClass, count);
    // Type 2 already passes the unplanned test, so rows 36 to 38 show a part of row 29 again.
    const QString control = both(unplanned, QStringLiteral("A.TIP_P=2"));
    s.positions.push_back(count(36, control));
    s.positions.push_back(count(37, both(control, kDocumentary)));
    s.positions.push_back(count(38, both(control, kOnSite)));
    return s;
}

PositionSource prescriptions12()
{
    const QString issued = inPeriod(QStringLiteral("A.DAT"));
    const QString checked = inPeriod(QStringLiteral("A.DAT_K_P"));
    // As in form 10, rows come in by either date and each position repeats the date it needs. The
    // object's flag stays out of the where clause because row 46 counts without it.
    PositionSource s{QStringLiteral("Предписания ЧС"), QStringLiteral("OB_PREDP A") + kObjectJoin,
                     QStringLiteral("A.id_raion in {departments} and A.TYP_NADZOR=3 and (") + issued +
                         QStringLiteral(" or ") + checked + QLatin1Char(')'),
                     {}};
    const QStringList byClass = classes(QStringLiteral("B"));
    auto count = [&](int row, const QString& c) { return countOf(row, c, QStringLiteral("A.UNI")); };
    const QString issuedHere = both(issued, kEmergencyObject);
    s.positions.push_back(count(39, issuedHere));
    split(s.positions, 40, issuedHere, byClass, count);
    // Measures proposed: whatever the object.
    s.positions.push_back(sumOf(46, issued, QStringLiteral("A.KOL_M")));
    auto proposed = [&](int row, const QString& c) { return sumOf(row, c, QStringLiteral("A.KOL_M")); };
    // Narrows the prescriptions issued in the period for flagged objects to TIP_O 2, so rows 47 to
    // 53 cover only a part of what row 46 sums.
    const QString afterControl = both(issuedHere, QStringLiteral("A.TIP_O=2"));
    s.positions.push_back(proposed(47, afterControl));
    split(s.positions, 48, afterControl, byClass, proposed);
    auto done = [&](int row, const QString& c) { return sumOf(row, c, QStringLiteral("A.KOL_M-A.KOL_NV")); };
    // Goes by the check date, not the issue date. A prescription issued last quarter with KOL_M 5
    // and checked in this one with KOL_NV 2 adds 3 to J54 and nothing to J47, so done may exceed
    // proposed.
    const QString measured = both(both(both(checked, kEmergencyObject), QStringLiteral("A.TIP_O=2")),
                                  QStringLiteral("A.KOL_M is not null and A.KOL_NV is not null"));
    s.positions.push_back(done(54, measured));
    split(s.positions, 55, measured, byClass, done);
    return s;
}

// ---------------------------------------------------------------- form 11

// Rows 18 to 31: what each counts (count of UNI or sum of SUMMA) under which condition.
struct CaseRow {
    int row;
    // Chooses the aggregate in the statement, the starting value of the cell (null for a sum, 0
    // for a count) and the way groups are added; the three must agree.
    bool sum;
    QString condition;
};

// A case with a null or different LISO is neither a person nor a legal entity, so it appears in a
// total row but in neither of its parts.
const QString kPersons = QStringLiteral("(A.LISO=:GL or A.LISO=:CP or A.LISO=:DL)");
const QString kLegal = QStringLiteral("A.LISO=:UL");

std::vector<CaseRow> caseRows()
{
    // Protocols go by DAT_V and the decisions below by DAT_POST, so one case can count in row 18
    // and in row 21 of the same form, or in the forms of two different quarters.
    const QString protocol = inPeriod(QStringLiteral("A.DAT_V")) + QStringLiteral(" and A.TIP_O in (9,10,16)");
    // Ends in "and", so it must always be followed by a condition. Of the rows built on it, 29
    // also takes :TCR, which has no row of its own, so 30 and 31 may add up to less than 29.
    const QString resolved = inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" and ");
    const QString fine = resolved + QStringLiteral("A.TIP_AD_PR=:FINE");
    const QString warning = resolved + QStringLiteral("A.TIP_AD_PR=:WARN");
    return {
        {18, false, protocol},
        {19, false, both(protocol, kPersons)},
        {20, false, both(protocol, kLegal)},
        {21, false, fine},
        {22, false, both(fine, kPersons)},
        {23, true, both(fine, kPersons)},
        {24, false, both(fine, kLegal)},
        {25, true, both(fine, kLegal)},
        {26, false, warning},
        {27, false, both(warning, kPersons)},
        {28, false, both(warning, kLegal)},
        {29, false, resolved + QStringLiteral("A.TIP_AD_PR in (:T245,:T29,:TCR)")},
        {30, false, resolved + QStringLiteral("A.TIP_AD_PR=:T245")},
        {31, false, resolved + QStringLiteral("A.TIP_AD_PR=:T29")},
    };
}

// Columns D to S: supervision type and article (0: any article, the total).
struct CaseColumn {
    char letter;
    int type;
    int article;
};

// One group may feed two columns: type 2 with article 8 goes to E and to the total J, while type 2
// with an article not listed, or with none, goes to J alone. The totals are therefore not the sum
// of the columns beside them.
const CaseColumn kColumns[] = {{'D', 2, 7},  {'E', 2, 8},  {'F', 2, 9},  {'G', 2, 10}, {'H', 2, 43}, {'I', 2, 56},
                               {'J', 2, 0},  {'K', 3, 54}, {'L', 3, 7},  {'M', 3, 8},  {'N', 3, 9},  {'O', 3, 10},
                               {'P', 3, 49}, {'Q', 3, 41}, {'R', 3, 42}, {'S', 3, 0}};

// Names a result column after its form row, since one value of a group may serve several cells;
// the statement and the reading loop must use the same name.
QString rowAlias(int row) { return QStringLiteral("R") + QString::number(row); }
QString caseCell(const CaseColumn& c, int row) { return QLatin1Char(c.letter) + QString::number(row); }

// Adds a value of one group of cases to a cell: counts as integers, sums as
// exact decimals (null while no group had one).
QVariant added(const QVariant& total, const QVariant& value, bool sum)
{
    if (!sum)
        return total.toLongLong() + value.toLongLong();
    // A group without a matching case brings a null sum. Skipping it keeps the cell null, and so
    // unwritten, instead of turning it into 0.
    if (value.isNull() || !value.isValid())
        return total;
    const db::Decimal v = value.value<db::Decimal>();
    // The first sum replaces the null start value; adding begins with the second group.
    if (total.isNull() || !total.isValid())
        return QVariant::fromValue(v);
    return QVariant::fromValue(total.value<db::Decimal>() + v);
}

// ---------------------------------------------------------------- builders

CellValues countSources(db::Database& database, db::Transaction& transaction,
                        const std::vector<PositionSource>& sources, const QList<int>& departments, const QDate& from,
                        const QDate& to)
{
    // The parameter map also carries the texts of form 11, although the sources of forms 10 and 12
    // name only :P1 and :P2.
    return countWithParams(database, transaction, sources, departments, parameters(from, to));
}

QStringList cellsOf(const std::vector<PositionSource>& sources)
{
    // Keyed by the row number because the sources do not list their cells in form order, and
    // sorting the names as text would put J100 before J18. It relies on a one-letter column and
    // one cell per row: a second cell in the same row would replace the first.
    std::map<int, QString> byRow;
    for (const PositionSource& s : sources)
        for (const Position& p : s.positions)
            byRow[p.cell.mid(1).toInt()] = p.cell;
    QStringList out;
    for (const auto& [row, cell] : byRow)
        out << cell;
    return out;
}

// Filled by position by the three builders. The last two fields are both cell names, so swapping
// them would compile and put the quarter where the departments belong.
struct FormCells {
    int blank;
    QString names;
    QString title;
};

// The frame of the three forms: the names, the quarter, then every counted
// cell in order, one gauge step each, written unless null.
void build(const FormCells& form, const QStringList& cells,
           const std::function<CellValues(const QList<int>&)>& count, const ReportRequest& request,
           ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openBlank(form.blank))
        return;
    // One step per cell and one for the quarter title; form 11 has 14 rows by 16 columns, so 225
    // steps. The department names are written without moving the gauge and are not included.
    const GaugeSteps steps(int(cells.size()) + 1);
    const QList<int> departments = reportDepartments();
    const QString names = readDepartmentTitle(departments).names;
    if (!names.isEmpty())
        x.setCellValue(kSheet, form.names, names);
    x.setRangeGauge(kSheet, form.title, quarterTitle(request.to));
    const CellValues values = count(departments);
    for (const QString& cell : cells) {
        // A cell the count did not return is treated like a null value, without adding it to the
        // map.
        auto it = values.find(cell);
        const QString text = valueText(it == values.end() ? QVariant() : it->second);
        // The gauge moves for an empty value too, otherwise it would stop short of the expected
        // steps; the blank's own content stays in the cell.
        if (text.isEmpty())
            advanceGauge(progress);
        else
            x.setRangeGauge(kSheet, cell, text);
    }
    x.finish();
}

} // namespace

QString quarterTitle(const QDate& end)
{
    // Integer division groups the months by three: May gives (5-1)/3+1 = 2 and December (12-1)/3+1
    // = 4. Only the end of the period is looked at, so a longer period is titled with its last
    // quarter.
    return QStringLiteral("за ") + QString::number((end.month() - 1) / 3 + 1) + QStringLiteral(" квартал ") +
           QString::number(end.year()) + QStringLiteral(" года");
}

QVariantMap parameters(const QDate& from, const QDate& to)
{
    // The texts are compared for equality with LISO and TIP_AD_PR, so changing a single letter,
    // even to mend a spelling, changes which cases are counted without raising an error.
    return {{QStringLiteral("P1"), from},
            {QStringLiteral("P2"), to},
            {QStringLiteral("GL"), QStringLiteral("Гражданское лицо")},
            {QStringLiteral("CP"), QStringLiteral("Частный предпр.")},
            {QStringLiteral("DL"), QStringLiteral("Должностное лицо")},
            {QStringLiteral("UL"), QStringLiteral("Юридическое лицо")},
            {QStringLiteral("FINE"), QStringLiteral("Штраф")},
            {QStringLiteral("WARN"), QStringLiteral("Предупреждение")},
            {QStringLiteral("T245"), QStringLiteral("Прекрашение по ст.24.5")},
            {QStringLiteral("T29"), QStringLiteral("Прекрашение по ст.2.9")},
            {QStringLiteral("TCR"), QStringLiteral("Прекр.(преступление)")}};
}

std::vector<PositionSource> sources10()
{
    const SplitSources inspections = inspections10();
    const SplitSources prescriptions = prescriptions10();
    // The objects need one statement per block because each block filters by its own flag; the
    // other sources read both supervision types at once.
    return {objects10(kBlocks[0]), objects10(kBlocks[1]), inspections.total, inspections.joined, acts10(),
            prescriptions.total, prescriptions.joined};
}
std::vector<PositionSource> sources12() { return {objects12(), inspections12(), prescriptions12()}; }

// Taken from the positions that are counted, so a position added to a source is written and gets
// its gauge step without a second list to maintain.
QStringList cells10() { return cellsOf(sources10()); }
QStringList cells12() { return cellsOf(sources12()); }

QStringList cells11()
{
    // Row by row across the columns: D18 to S18, then D19, down to S31.
    QStringList out;
    for (const CaseRow& r : caseRows())
        for (const CaseColumn& c : kColumns)
            out << caseCell(c, r.row);
    return out;
}

QString statement11(const QString& departmentList)
{
    QStringList columns{QStringLiteral("A.TYP_NADZOR as SUP"), QStringLiteral("A.COD_N as ART")};
    for (const CaseRow& r : caseRows())
        columns << (r.sum ? QStringLiteral("sum(case when ") + r.condition + QStringLiteral(" then A.SUMMA end)")
                          : QStringLiteral("count(case when ") + r.condition + QStringLiteral(" then A.UNI end)")) +
                       QStringLiteral(" as ") + rowAlias(r.row);
    // A case is read if either date lies in the period, and each column tests its own date again.
    // The brackets around the two dates keep the department and type filters in force for both.
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" from OB_ADMPR A where A.id_raion in ") + departmentList +
           QStringLiteral(" and A.TYP_NADZOR in (2,3) and (") + inPeriod(QStringLiteral("A.DAT_V")) +
           QStringLiteral(" or ") + inPeriod(QStringLiteral("A.DAT_POST")) +
           QStringLiteral(") group by A.TYP_NADZOR, A.COD_N");
}

QVariant twoDecimals(const QVariant& mean)
{
    if (!mean.isValid() || mean.isNull())
        return {};
    // Only an exact decimal is cut to two places; a value of another type is passed on as it came.
    if (mean.userType() == qMetaTypeId<db::Decimal>())
        return QVariant::fromValue(mean.value<db::Decimal>().rescaled(2));
    return mean;
}

CellValues count10(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                   const QDate& from, const QDate& to)
{
    CellValues values = countSources(database, transaction, sources10(), departments, from, to);
    // Rounding comes after the query, so the division keeps its nine decimals until the end. If a
    // mean is missing, the lookup creates an empty value, which leaves the cell unwritten.
    for (const Block& b : kBlocks)
        values[meanCell(b)] = twoDecimals(values[meanCell(b)]);
    return values;
}

CellValues count12(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                   const QDate& from, const QDate& to)
{
    return countSources(database, transaction, sources12(), departments, from, to);
}

CellValues count11(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                   const QDate& from, const QDate& to)
{
    QVariantMap params = parameters(from, to);
    // Returns the list for the SQL text and puts the department codes into params, so it has to
    // run before the statement is built and its parameters are set.
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    const std::vector<CaseRow> rows = caseRows();
    CellValues out;
    // Each cell gets a start value because a type and article without cases returns no group:
    // counts then show 0, and sums stay null and unwritten.
    for (const CaseRow& r : rows)
        for (const CaseColumn& c : kColumns)
            out[caseCell(c, r.row)] = r.sum ? QVariant() : QVariant(qlonglong(0));
    db::Statement st(database, transaction, statement11(list));
    // Goes by the names the statement really contains; a name absent from params would be set to
    // an empty value, not reported.
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    for (st.execute(); !st.eof(); st.next()) {
        const int type = st.value(QStringLiteral("SUP")).toInt();
        const QVariant article = st.value(QStringLiteral("ART"));
        for (const CaseColumn& c : kColumns) {
            // Article 0 marks a total column, which takes every group of its supervision type; a
            // group with a null article reaches only such a column.
            if (c.type != type || (c.article != 0 && (article.isNull() || article.toInt() != c.article)))
                continue;
            for (const CaseRow& r : rows) {
                QVariant& cell = out[caseCell(c, r.row)];
                // Adds rather than assigns, because a total column receives one group per article:
                // counts of 3 for article 8 and 2 for article 9 of type 2 make J18 = 5.
                cell = added(cell, st.value(rowAlias(r.row)), r.sum);
            }
        }
    }
    st.close();
    return out;
}

// This overload and those of the other two forms supply the main database and its transaction; the
// longer ones do the counting on whatever connection they are given.
CellValues count10(const QList<int>& departments, const QDate& from, const QDate& to)
{
    return count10(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, departments, from, to);
}

CellValues count11(const QList<int>& departments, const QDate& from, const QDate& to)
{
    return count11(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, departments, from, to);
}

CellValues count12(const QList<int>& departments, const QDate& from, const QDate& to)
{
    return count12(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, departments, from, to);
}

void ReportForm10Gochs(const ReportRequest& request, ReportProgress& progress)
{
    // The lambda holds the request by reference, which is sound because the builder calls it
    // before returning. It receives the departments chosen inside the builder, so the title and
    // the numbers cover the same ones.
    build({kBlank10, QStringLiteral("A10"), QStringLiteral("A13")}, cells10(),
          [&](const QList<int>& d) { return count10(d, request.from, request.to); }, request, progress);
}

void ReportForm11Gochs(const ReportRequest& request, ReportProgress& progress)
{
    build({kBlank11, QStringLiteral("B11"), QStringLiteral("B13")}, cells11(),
          [&](const QList<int>& d) { return count11(d, request.from, request.to); }, request, progress);
}

void ReportForm12Gochs(const ReportRequest& request, ReportProgress& progress)
{
    build({kBlank12, QStringLiteral("B7"), QStringLiteral("C9")}, cells12(),
          [&](const QList<int>& d) { return count12(d, request.from, request.to); }, request, progress);
}

void registerGochsForms()
{
    // The tags are tied to their builders only when this function is called; no static object here
    // does it at start-up.
    registerReportBuilder(kTag10, &ReportForm10Gochs);
    registerReportBuilder(kTag11, &ReportForm11Gochs);
    registerReportBuilder(kTag12, &ReportForm12Gochs);
}

} // namespace reports::gochs
