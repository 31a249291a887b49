/*
 * Fills the half-yearly control form for the chosen departments and one period. Five builder
 * functions describe SQL sources whose result columns are named by sheet and cell; a separate
 * table lists the cells in writing order, with the way each value becomes text. The report opens
 * the blank, writes the title, counts all sources, then walks the table and looks each value up by
 * the shared key. A counted cell therefore has to stand in both places under the same sheet and
 * cell. Dates and compared texts enter only as parameters, so the lists are built once and serve
 * each period.
 */
#include "reports/form1kontrol.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"
#include "reports/admbyinspector.h"
#include "reports/form3gpn.h"
#include "reports/paramcounts.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

namespace reports::kontrol {

namespace {

// The case a penalty has not been decided on yet.
const QString kNotReviewed = QStringLiteral("Не рассмотренно");

// Both end days belong to the period. An empty date makes the test unknown, so a record without
// that date is not counted by it.
QString inPeriod(const QString& field) { return field + QStringLiteral(" between :P1 and :P2"); }

// A record's key (department and UNI) as one exact number, for distinct counts
// over joins that repeat the record.
QString recordKey(const QString& alias)
{
    // The cast makes the product 64-bit before it is formed. The factor is 2^32, so departments
    // cannot overlap while UNI fits 32 bits: department 2 with UNI 5 gives 8589934592 + 5 =
    // 8589934597. If either part is null the key is null, and a distinct count skips it; the left
    // join in actsWithViolations() relies on that.
    return QStringLiteral("cast(") + alias + QStringLiteral(".ID_RAION as bigint)*4294967296+") + alias +
           QStringLiteral(".UNI");
}

const QString kPlanned = QStringLiteral("A.TIP_P=1");
// This condition alone also accepts fires (kind 8), so a source that uses it has to carry kNoFire
// in its where, as the ones below do. An empty TIP_P meets none of the three conditions.
const QString kUnplanned = QStringLiteral("A.TIP_P<>1");
const QString kNoFire = QStringLiteral("A.TIP_P<>8");

Position on(int sheet, const QString& cell, const QString& aggregate)
{
    return {key(sheet, cell), aggregate, WriteRule::NonEmpty};
}

Position countOn(int sheet, const QString& cell, const QString& condition, const QString& counted)
{
    // Fits sources whose join gives each counted record one row; where a join repeats the record,
    // distinctOn() is needed.
    return countWhen(key(sheet, cell), condition, counted, WriteRule::NonEmpty);
}

// Each record once: "count(distinct case when <condition> then <key> end)".
Position distinctOn(int sheet, const QString& cell, const QString& condition, const QString& recordKey)
{
    // The case has no else: a row that fails the condition yields null, which the distinct count
    // leaves out.
    return on(sheet, cell,
              QStringLiteral("count(distinct case when ") + condition + QStringLiteral(" then ") + recordKey +
                  QStringLiteral(" end)"));
}

QString row(const char* column, int r) { return QString::fromLatin1(column) + QString::number(r); }

// The finished inspections by kind (sheet 2) and the planned, refused and
// agreed ones (sheet 4), each by its own date.
PositionSource inspections()
{
    PositionSource s;
    s.name = QStringLiteral("Проверки");
    s.from = QStringLiteral("PROV_OB A");
    // A row may enter through any one of the four dates, so each position has to repeat the test
    // of its own date. For January to June, an inspection with DAT_P in May and DAT_F in July is
    // read because of DAT_P; it counts in F26 of sheet 4 but in no cell of sheet 2.
    s.where = QStringLiteral("A.id_raion in {departments} and (") + inPeriod(QStringLiteral("A.DAT_F")) +
              QStringLiteral(" or ") + inPeriod(QStringLiteral("A.DAT_P")) + QStringLiteral(" or ") +
              inPeriod(QStringLiteral("A.DATE_PROCURAT")) + QStringLiteral(" or ") +
              inPeriod(QStringLiteral("A.DAT_OTKAZ")) + QLatin1Char(')');
    const QString uni = QStringLiteral("A.UNI");
    // Ends in "and", so a further condition must follow. The positions that name their kinds need
    // no separate fire test.
    const QString done = inPeriod(QStringLiteral("A.DAT_F")) + QStringLiteral(" and ");
    const QString doneNoFire = done + kNoFire + QStringLiteral(" and ");
    // The lines overlap by design of their conditions: kind 35 is counted in F27 and again in F29,
    // and F36 is a part of F35. F37 and F38 divide F24 between them, which needs the null test,
    // since null<>'Y' is not true. Of 10 inspections with 3 marked 'Y', 2 marked otherwise and 5
    // empty, F37 gets 3 and F38 gets 7.
    s.positions = {
        countOn(2, QStringLiteral("F24"), done + kNoFire, uni),
        countOn(2, QStringLiteral("F26"), done + QStringLiteral("A.TIP_P=2"), uni),
        countOn(2, QStringLiteral("F27"), done + QStringLiteral("A.TIP_P in (3,35)"), uni),
        countOn(2, QStringLiteral("F29"), done + QStringLiteral("A.TIP_P=35"), uni),
        countOn(2, QStringLiteral("F32"), done + QStringLiteral("A.TIP_P=24"), uni),
        countOn(2, QStringLiteral("F33"), done + QStringLiteral("A.TIP_P=4"), uni),
        countOn(2, QStringLiteral("F34"), done + QStringLiteral("A.TIP_P in (33,34)"), uni),
        countOn(2, QStringLiteral("F35"), doneNoFire + QStringLiteral("A.NTO='Y'"), uni),
        countOn(2, QStringLiteral("F36"), doneNoFire + QStringLiteral("A.TIP_P<>1 and A.NTO='Y'"), uni),
        countOn(2, QStringLiteral("F37"), doneNoFire + QStringLiteral("A.DOCUMENTAR='Y'"), uni),
        countOn(2, QStringLiteral("F38"), doneNoFire + QStringLiteral("(A.DOCUMENTAR is null or A.DOCUMENTAR<>'Y')"),
                uni),
    };
    // Taken by DAT_P alone, whether or not the inspection was finished.
    const QString planned = inPeriod(QStringLiteral("A.DAT_P")) + QStringLiteral(" and A.TIP_P=1");
    const QString refused = inPeriod(QStringLiteral("A.DAT_OTKAZ")) + QStringLiteral(" and A.MOTIVE_OTKAZ=20");
    s.positions.push_back(countOn(4, QStringLiteral("F26"), planned, uni));
    // A part of F26: the period is still that of DAT_P, not the date of refusal.
    s.positions.push_back(
        countOn(4, QStringLiteral("F27"), planned + QStringLiteral(" and A.MOTIVE_OTKAZ in (19,26,29,31)"), uni));
    // The outer brackets keep the fire test over both alternatives, because "and" binds tighter
    // than "or". An inspection that meets both alternatives is counted once, and F29 is the
    // refused part of this line.
    s.positions.push_back(countOn(4, QStringLiteral("F28"),
                                  kNoFire + QStringLiteral(" and (") + inPeriod(QStringLiteral("A.DATE_PROCURAT")) +
                                      QStringLiteral(" or (") + refused + QStringLiteral("))"),
                                  uni));
    s.positions.push_back(countOn(4, QStringLiteral("F29"), kNoFire + QStringLiteral(" and ") + refused, uni));
    return s;
}

// Finished inspections whose acts record violations: each inspection and
// each covered object once, however many acts and objects it has.
PositionSource actsWithViolations()
{
    PositionSource s;
    s.name = QStringLiteral("Проверки с нарушениями");
    // An inspection with 2 acts and 3 objects comes out as 6 rows, hence the distinct counts: 1
    // inspection and 3 objects. The left join keeps an inspection without objects in row 28, while
    // its null object key adds nothing to F25.
    s.from = QStringLiteral("PROV_OB A join OB_ACT B on B.ID_RAION=A.ID_RAION and B.UNI_PROVERKA=A.UNI "
                            "left join OB_PROV_TO_OBJCT C on C.ID_RAION=A.ID_RAION and C.UNI_PROVERKA=A.UNI");
    s.where = QStringLiteral("A.id_raion in {departments} and ") + inPeriod(QStringLiteral("A.DAT_F")) +
              QStringLiteral(" and ") + kNoFire + QStringLiteral(" and B.KOL_M<>0");
    s.positions = {
        on(3, QStringLiteral("F25"), QStringLiteral("count(distinct ") + recordKey(QStringLiteral("C")) +
                                         QLatin1Char(')')),
        distinctOn(3, QStringLiteral("G28"), kPlanned, recordKey(QStringLiteral("A"))),
        distinctOn(3, QStringLiteral("H28"), kUnplanned, recordKey(QStringLiteral("A"))),
    };
    return s;
}

// The penalty rows 36 to 50: the decision compared with (a parameter, empty
// for the rows no case has) and the offender.
struct PenaltyRow {
    int row;
    // The marker is pasted into the SQL with its colon; parameters() must hold the same name
    // without it.
    QString decision;
    // Empty means any offender, and no test of LISO is added.
    QString offender;
    // True totals B.SUMMA, false counts the cases.
    bool sum;
};

const std::vector<PenaltyRow>& penaltyRows()
{
    // Rows 36, 37 and 39 are absent because buildPositions() gives them a constant. Row 43 takes
    // every fine and rows 44 to 46 only the three named offenders, so 43 may exceed their sum:
    // with 5 fines, one of them on some other offender, it shows 5 against 4. Rows 47 to 50 repeat
    // the same four selections as amounts.
    static const std::vector<PenaltyRow> rows = {
        {38, QStringLiteral(":ARREST"), {}, false},       {40, QStringLiteral(":DISQUALIFY"), {}, false},
        {41, QStringLiteral(":SUSPEND"), {}, false},      {42, QStringLiteral(":WARNING"), {}, false},
        {43, QStringLiteral(":FINE"), {}, false},         {44, QStringLiteral(":FINE"), QStringLiteral(":OFFICIAL"), false},
        {45, QStringLiteral(":FINE"), QStringLiteral(":SOLE"), false},
        {46, QStringLiteral(":FINE"), QStringLiteral(":ENTITY"), false},
        {47, QStringLiteral(":FINE"), {}, true},          {48, QStringLiteral(":FINE"), QStringLiteral(":OFFICIAL"), true},
        {49, QStringLiteral(":FINE"), QStringLiteral(":SOLE"), true},
        {50, QStringLiteral(":FINE"), QStringLiteral(":ENTITY"), true},
    };
    return rows;
}

// The cases of the inspections that are not fires: by the inspection's
// finish (rows 30, 32) or by the case's own date (rows 33 to 50). An
// inspection's key is unique, so each case stands once in the join. The
// cases' department is named too (the same rows): the engine starts from the
// cases, and with several departments chosen it would otherwise read every
// department's cases whole (a single department it carries over itself).
PositionSource casesOfInspections()
{
    PositionSource s;
    s.name = QStringLiteral("Дела по проверкам");
    s.from = QStringLiteral("PROV_OB A join OB_ADMPR B on B.ID_RAION=A.ID_RAION and B.UNI_PROVERKA=A.UNI");
    // The two dates select different lines, so a case read for its inspection's finish may have
    // been opened outside the period, and the reverse. Each position tests its own date again.
    s.where = QStringLiteral("A.id_raion in {departments} and B.id_raion in {departments} and ") + kNoFire +
              QStringLiteral(" and (") +
              inPeriod(QStringLiteral("A.DAT_F")) + QStringLiteral(" or ") + inPeriod(QStringLiteral("B.DAT_V")) +
              QLatin1Char(')');
    const QString done = inPeriod(QStringLiteral("A.DAT_F")) + QStringLiteral(" and ");
    const QString opened = inPeriod(QStringLiteral("B.DAT_V")) + QStringLiteral(" and ");
    // A case whose TIP_AD_PR is null is not reviewed either, because the comparison with null is
    // not true.
    const QString reviewed = opened + QStringLiteral("B.TIP_AD_PR<>:NOT_REVIEWED and ");
    const QString cases = QStringLiteral("B.UNI");
    // An inspection can have several cases. Three fines from one inspection add 3 to row 43 but
    // only 1 to rows 33 and 34.
    const QString inspection = recordKey(QStringLiteral("A"));
    struct Kind {
        const char* column;
        QString condition;
    };
    // One pass per column: G takes kind 1, H every other kind that the where lets through.
    for (const Kind& k : {Kind{"G", kPlanned}, Kind{"H", kUnplanned}}) {
        // Rows 30 and 32 divide the cases that have a COD_N: codes 46 to 48 go to row 32, the
        // others here. A case without a code is in neither.
        s.positions.push_back(countOn(3, row(k.column, 30),
                                      done + QStringLiteral("B.COD_N is not null and B.COD_N not in (46,47,48) and ") +
                                          k.condition,
                                      cases));
        s.positions.push_back(
            countOn(3, row(k.column, 32), done + QStringLiteral("B.COD_N in (46,47,48) and ") + k.condition, cases));
        s.positions.push_back(distinctOn(3, row(k.column, 33), opened + k.condition, inspection));
        s.positions.push_back(distinctOn(3, row(k.column, 34), reviewed + k.condition, inspection));
    }
    for (const PenaltyRow& r : penaltyRows())
        for (const Kind& k : {Kind{"G", kPlanned}, Kind{"H", kUnplanned}}) {
            QString condition = reviewed + QStringLiteral("B.TIP_AD_PR=") + r.decision + QStringLiteral(" and ") +
                                k.condition;
            if (!r.offender.isEmpty())
                condition += QStringLiteral(" and B.LISO=") + r.offender;
            // With no matching case the sum is null, where a count would be 0; MoneyOrZero in
            // buildPositions() turns that null into "0" for rows 47 to 50.
            if (r.sum)
                s.positions.push_back(on(3, row(k.column, r.row),
                                         QStringLiteral("sum(case when ") + condition +
                                             QStringLiteral(" then B.SUMMA end)")));
            else
                s.positions.push_back(countOn(3, row(k.column, r.row), condition, cases));
        }
    return s;
}

// What the fines of the inspections brought in the period, each payment by
// its own date whatever the case's; an empty payment is 0.
PositionSource finesPaid()
{
    PositionSource s;
    s.name = QStringLiteral("Оплата штрафов");
    s.from = QStringLiteral("OB_ADMPR B join PROV_OB A on A.ID_RAION=B.ID_RAION and A.UNI=B.UNI_PROVERKA");
    // No period stands here on purpose of the count: a case opened earlier may be paid now, so the
    // dates are tested payment by payment in the sums below.
    s.where = QStringLiteral("B.id_raion in {departments} and B.TIP_AD_PR=:FINE and ") + kNoFire;
    // Each part must yield a number, since a single null would make the whole addition null and
    // lose the other payments of the case.
    auto part = [](const char* date, const char* amount) {
        return QStringLiteral("iif(") + inPeriod(QLatin1String("B.") + QLatin1String(date)) +
               QStringLiteral(", coalesce(B.") + QLatin1String(amount) + QStringLiteral(", 0), 0)");
    };
    // SUM_PL_1 goes with DAT_ISP, not with a numbered date. For January to June, 1000 dated May in
    // DAT_ISP and 500 dated July in DAT_PLAT_2 give 1000 + 0.
    const QString paid = part("DAT_PLAT_2", "SUM_PL_2") + QLatin1Char('+') + part("DAT_PLAT_3", "SUM_PL_3") +
                         QLatin1Char('+') + part("DAT_ISP", "SUM_PL_1");
    s.positions = {
        on(3, QStringLiteral("G51"),
           QStringLiteral("sum(case when ") + kPlanned + QStringLiteral(" then ") + paid + QStringLiteral(" end)")),
        on(3, QStringLiteral("H51"),
           QStringLiteral("sum(case when ") + kUnplanned + QStringLiteral(" then ") + paid + QStringLiteral(" end)")),
    };
    return s;
}

// The legal entities by INN: department-and-INN pairs, each once. An INN
// greater than '' is neither null nor empty (nor blank). The inspected ones are
// read from the covered objects, whose inspections are looked up by key.
PositionSource legalEntities()
{
    PositionSource s;
    s.name = QStringLiteral("Юридические лица");
    // Each derived table returns exactly one row, so the cross join is one row holding both
    // numbers. An entity with five objects in one department counts once, but one with objects in
    // two departments counts twice. Only the inspected number depends on the period.
    s.from = QStringLiteral("(select count(*) as N from (select O.ID_RAION, O.INN from OBJCT O "
                            "where O.id_raion in {departments} and O.INN>'' group by O.ID_RAION, O.INN) X) SUPERVISED "
                            "cross join (select count(*) as N from (select distinct O.ID_RAION, O.INN "
                            "from OB_PROV_TO_OBJCT C join OBJCT O on O.ID_RAION=C.ID_RAION and O.COD_IDENT=C.COD_IDENT "
                            "where C.id_raion in {departments} and O.INN>'' and exists (select 1 from PROV_OB A "
                            "where A.ID_RAION=C.ID_RAION and A.UNI=C.UNI_PROVERKA and ") +
             inPeriod(QStringLiteral("A.DAT_F")) + QStringLiteral(" and ") + kNoFire +
             QStringLiteral(")) Y) INSPECTED");
    // The filters have to sit inside the derived tables; this condition just lets their single row
    // through.
    s.where = QStringLiteral("1=1");
    // Plain columns, not aggregates, which is right only while the source yields one row.
    s.positions = {on(4, QStringLiteral("F24"), QStringLiteral("SUPERVISED.N")),
                   on(4, QStringLiteral("F25"), QStringLiteral("INSPECTED.N"))};
    return s;
}

std::vector<KontrolPosition> buildPositions()
{
    // The order here is the order of writing, and the size sets the number of gauge steps.
    std::vector<KontrolPosition> p;
    // Sheet 2: kinds 28, 30 and 31 are kinds no inspection has.
    for (int r = 24; r <= 38; ++r) {
        // F25 is neither counted nor written, so the blank keeps its own content there.
        if (r == 25)
            continue;
        const bool none = r == 28 || r == 30 || r == 31;
        p.push_back({2, row("F", r), none ? ValueForm::Constant : ValueForm::Count});
    }
    p.push_back({3, QStringLiteral("F25"), ValueForm::Count});
    for (int r : {28, 30, 32, 33, 34})
        for (const char* c : {"G", "H"})
            p.push_back({3, row(c, r), ValueForm::Count});
    for (int r = 36; r <= 50; ++r)
        for (const char* c : {"G", "H"}) {
            const bool none = r == 36 || r == 37 || r == 39;
            // Rows 47 to 50 are the amounts of penaltyRows(); the rows below them that are not
            // constant are counts.
            p.push_back({3, row(c, r), none ? ValueForm::Constant : r >= 47 ? ValueForm::MoneyOrZero : ValueForm::Count});
        }
    // Unlike rows 47 to 50, an empty sum leaves the cell alone. It is empty only when the column
    // has no fined case at all; fined cases without a payment in the period give a sum of 0.
    for (const char* c : {"G", "H"})
        p.push_back({3, row(c, 51), ValueForm::Money});
    for (int r = 24; r <= 29; ++r)
        p.push_back({4, row("F", r), ValueForm::Count});
    return p;
}

// NAME and ADRES of the departments in code order.
QList<QPair<QString, QString>> departmentAddresses(const QList<int>& departments)
{
    TDataModule1& dm = *DataModule1;
    QVariantMap params;
    // Fills params as it builds the list, so it has to run before the markers are bound below.
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                     QStringLiteral("select NAME, ADRES from DISP_RAION where COD in ") + list +
                         QStringLiteral(" order by COD"));
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    QList<QPair<QString, QString>> out;
    for (st.execute(); !st.eof(); st.next())
        out.append({st.value(QStringLiteral("NAME")).toString(), st.value(QStringLiteral("ADRES")).toString()});
    st.close();
    return out;
}

// The position of the identified user in the own department.
QString executorPosition()
{
    TDataModule1& dm = *DataModule1;
    // Several rows may share the FAM; the sort decides which one is first, and only that one is
    // read. The department is the user's own, not the ones chosen for the report.
    db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                     QStringLiteral("select A.DOLG from FIO A where A.id_raion=:R and A.FAM=:F order by A.F_PASSWORD"));
    st.setParam(QStringLiteral("R"), Global.id_raion);
    st.setParam(QStringLiteral("F"), Global.current_fio_Fam);
    st.execute();
    const QString dolg = st.eof() ? QString() : st.value(QStringLiteral("DOLG")).toString();
    st.close();
    return dolg;
}

void writeTitle(ExcelReport& x, const QList<int>& departments, const QDate& end)
{
    TitleCells cells;
    cells.sheet = kTitleSheet;
    cells.names = QStringLiteral("B7");
    cells.position = QStringLiteral("B18");
    cells.head = QStringLiteral("B20");
    cells.executor = QStringLiteral("B24");
    cells.phone = QStringLiteral("B26");
    const DepartmentTitle title = readDepartmentTitle(departments);
    x.writeTitle(title, cells);

    // The department's own name and address only when exactly one is counted.
    const QList<QPair<QString, QString>> rows = departmentAddresses(departments);
    // Decided by the rows found in DISP_RAION. With one row, an empty name or address leaves the
    // blank's cell; with none or several, both cells are cleared.
    if (rows.size() == 1) {
        if (!rows.first().first.isEmpty())
            x.setCellValue(kTitleSheet, QStringLiteral("B5"), rows.first().first);
        if (!rows.first().second.isEmpty())
            x.setCellValue(kTitleSheet, QStringLiteral("B9"), rows.first().second);
    } else {
        x.setCellValue(kTitleSheet, QStringLiteral("B5"), QString());
        x.setCellValue(kTitleSheet, QStringLiteral("B9"), QString());
    }
    // Without an executor on the title there is nobody to give a position for, and the query is
    // spared.
    if (!title.executor.isEmpty()) {
        const QString dolg = executorPosition();
        if (!dolg.isEmpty())
            x.setCellValue(kTitleSheet, QStringLiteral("B22"), dolg);
    }
    x.setCellValue(kTitleSheet, QStringLiteral("B28"), appclock::today());
    // An end date in another month leaves C16 as the blank has it, but the year is still written
    // to D16.
    const QString month = halfYearMonth(end);
    if (!month.isEmpty())
        x.setCellValue(kTitleSheet, QStringLiteral("C16"), month);
    x.setCellValue(kTitleSheet, QStringLiteral("D16"), QString::number(end.year()));
}

} // namespace

// Gives for example "S2_F24". The sheet is needed because F24 is counted on both sheet 2 and sheet
// 4, and the leading letter makes the key a valid SQL column name.
QString key(int sheet, const QString& cell) { return QStringLiteral("S%1_").arg(sheet) + cell; }

const std::vector<KontrolPosition>& positions()
{
    static const std::vector<KontrolPosition> list = buildPositions();
    return list;
}

const std::vector<PositionSource>& sources()
{
    // Built on the first call from string constants of this file, so that call must not come from
    // the static initialisation of another file, where the constants might still be empty.
    static const std::vector<PositionSource> list = {inspections(), actsWithViolations(), casesOfInspections(),
                                                     finesPaid(), legalEntities()};
    return list;
}

QVariantMap parameters(const QDate& from, const QDate& to)
{
    // Each marker used in a source needs its entry here. The texts are compared with stored values
    // by = and <>, so a change of wording, even of spelling, changes which cases are counted.
    return {{QStringLiteral("P1"), from},
            {QStringLiteral("P2"), to},
            {QStringLiteral("NOT_REVIEWED"), kNotReviewed},
            {QStringLiteral("ARREST"), form3gpn::text::kArrest},
            {QStringLiteral("DISQUALIFY"), form3gpn::text::kDisqualification},
            {QStringLiteral("SUSPEND"), form3gpn::text::kSuspension},
            {QStringLiteral("WARNING"), form3gpn::text::kWarning},
            {QStringLiteral("FINE"), form3gpn::text::kFine},
            {QStringLiteral("OFFICIAL"), form3gpn::text::kOfficial},
            {QStringLiteral("SOLE"), form3gpn::text::kEntrepreneur},
            {QStringLiteral("ENTITY"), form3gpn::text::kLegal}};
}

CellValues count(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                 const QDate& from, const QDate& to)
{
    // Uses the same sources and parameters as the overload below, so both return the same keys;
    // only the connection is given by the caller.
    return countWithParams(database, transaction, sources(), departments, parameters(from, to));
}

CellValues count(const QList<int>& departments, const QDate& from, const QDate& to)
{
    return countWithParams(sources(), departments, parameters(from, to));
}

std::optional<QString> positionText(const KontrolPosition& position, const QVariant& value)
{
    switch (position.form) {
    case ValueForm::Constant:
        return QStringLiteral("0");
    case ValueForm::Count:
        // Null or missing differs from zero: a count of 0 is written as "0", a missing one leaves
        // the cell.
        if (!value.isValid() || value.isNull())
            return std::nullopt;
        return valueText(value);
    case ValueForm::Money:
    case ValueForm::MoneyOrZero: {
        // Both money forms share the conversion and part only when there is no sum.
        const std::optional<db::Decimal> sum = admbyinspector::decimalOf(value);
        if (!sum)
            return position.form == ValueForm::MoneyOrZero ? std::optional<QString>(QStringLiteral("0"))
                                                           : std::nullopt;
        return admbyinspector::thousandsText(sum);
    }
    }
    return std::nullopt;
}

QString halfYearMonth(const QDate& end)
{
    switch (end.month()) {
    case 6: return QStringLiteral("июнь");
    case 12: return QStringLiteral("декабрь");
    // An invalid date also ends here, as its month is 0.
    default: return {};
    }
}

void ReportForm1Kontrol(const ReportRequest& request, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode))
        return;
    // One step per position, so each turn of the loop below has to advance the gauge once, whether
    // or not it writes.
    const GaugeSteps steps(int(positions().size()));
    const QList<int> departments = reportDepartments();
    writeTitle(x, departments, request.to);

    const CellValues values = count(departments, request.from, request.to);
    for (const KontrolPosition& p : positions()) {
        // Constant positions have no counted value and take the empty one here; positionText()
        // answers "0" for them without looking at it.
        auto it = values.find(key(p.sheet, p.cell));
        const std::optional<QString> text = positionText(p, it == values.end() ? QVariant() : it->second);
        if (text)
            x.setRangeGauge(p.sheet, p.cell, *text);
        else
            advanceGauge(progress);
    }
    x.finish();
}

// Nothing registers itself on loading: this has to be called before the window looks for a builder
// under the tag.
void registerForm1Kontrol() { registerReportBuilder(kTag, &ReportForm1Kontrol); }

} // namespace reports::kontrol
