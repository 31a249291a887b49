/*
 * Counts the lines of the administrative practice form for two periods and writes them into
 * columns G and H of the blank. columnSources describes a column's lines as SQL conditions that
 * name the period only through parameters, and build merges the lists of both columns so that each
 * table is read once. count binds the dates worked out from the end date, and Button5Click writes
 * the counted values column by column. The merged list serves the counting; the separate lists
 * give the order of writing and the gauge total, so both have to come from columnSources.
 */
#include "reports/admpracticeform.h"

#include "reports/paramcounts.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

namespace reports::admform {

namespace {

// One column of the form: its letter and the parameters of its period.
struct Column {
    QString letter;
    QString from; // ":P1"
    QString to;   // ":P2"
};
// The two columns differ only in their letter and parameter names, so a condition written once in
// columnSources serves both years.
const Column kCurrent{QStringLiteral("G"), QStringLiteral(":P1"), QStringLiteral(":P2")};
const Column kPrevious{QStringLiteral("H"), QStringLiteral(":P3"), QStringLiteral(":P4")};

// Offender groups over LISO.
QString offenderGroup(int group)
{
    // The second group puts officials and sole traders on one line. A number other than 1 or 2
    // falls to the legal entities, so a further group would need a case of its own.
    switch (group) {
    case 1: return QStringLiteral("A.LISO=:GL");
    case 2: return QStringLiteral("A.LISO in (:DL,:IP)");
    default: return QStringLiteral("A.LISO=:UL");
    }
}

// The sources of one column, in the order of its lines.
std::vector<PositionSource> columnSources(const Column& c)
{
    auto cell = [&](int row) { return c.letter + QString::number(row); };
    auto in = [&](const char* field) {
        return QStringLiteral("A.") + QLatin1String(field) + QStringLiteral(" between ") + c.from +
               QStringLiteral(" and ") + c.to;
    };
    const QString nom = QStringLiteral("A.NOM");
    const QString nom1 = QStringLiteral("A.NOM1");
    // The case has no else branch: with no matching fine the sum is null rather than 0. Sums go
    // out in thousands, so 4000 gives 4.
    auto sumWhen = [&](int row, const QString& condition) {
        return Position{cell(row),
                        QStringLiteral("sum(case when ") + condition + QStringLiteral(" then A.SUMMA end)/1000"),
                        WriteRule::NonZero};
    };

    std::vector<Position> p;
    // Rows 22 to 26 leave out the kinds 13 and 14, which rows 27 and 28 count by themselves. A
    // case whose TIP_O is null drops out too, since "not in" yields unknown for it in SQL.
    const QString drawn = in("DAT_V") + QStringLiteral(" and A.TIP_O not in (13,14)");
    p.push_back(countWhen(cell(22), drawn, nom));
    for (int g = 1; g <= 3; ++g)
        p.push_back(countWhen(cell(22 + g), drawn + QStringLiteral(" and ") + offenderGroup(g), nom, WriteRule::Every));
    p.push_back(countWhen(cell(26), drawn + QStringLiteral(" and A.COD_N=8"), nom));
    p.push_back(countWhen(cell(27), in("DAT_V") + QStringLiteral(" and A.TIP_O=13"), nom));
    p.push_back(countWhen(cell(28), in("DAT_V") + QStringLiteral(" and A.TIP_O=14"), nom));
    p.push_back(countWhen(cell(33), in("DAT_V") + QStringLiteral(" and A.TIP_O=12"), nom));
    p.push_back(countWhen(cell(37), in("DAT_V") + QStringLiteral(" and A.TIP_O between 10 and 12 and A.COD_N=1"), nom));

    // Rows 38 and 39 take the kinds 10 to 12 and the block below takes 9, 13 and 14, so no
    // decision is counted in both.
    const QString courts = in("DAT_POST") + QStringLiteral(" and A.TIP_O between 10 and 12 and A.NOM1 is not null");
    p.push_back(countWhen(cell(38),
                          courts + QStringLiteral(" and A.COD_N=1 and A.TIP_AD_PR is not null and A.TIP_AD_PR<>''"),
                          nom1));
    p.push_back(countWhen(cell(39), courts + QStringLiteral(" and A.TIP_AD_PR=:S"), nom1));

    // Decisions of the inspectors: fines with their sums, warnings, terminations.
    const QString own = in("DAT_POST") + QStringLiteral(" and A.TIP_O in (9,13,14) and A.NOM1 is not null");
    const QString fines = own + QStringLiteral(" and A.TIP_AD_PR=:F");
    p.push_back(countWhen(cell(40), fines, nom1));
    // Each group takes a pair of rows, the count and then the sum: group 1 goes to 41 and 42,
    // group 2 to 43 and 44, group 3 to 45 and 46.
    for (int g = 1; g <= 3; ++g) {
        const QString group = fines + QStringLiteral(" and ") + offenderGroup(g);
        p.push_back(countWhen(cell(39 + 2 * g), group, nom1));
        p.push_back(sumWhen(40 + 2 * g, group));
    }
    const QString warnings = own + QStringLiteral(" and A.TIP_AD_PR=:W");
    p.push_back(countWhen(cell(47), warnings, nom1));
    for (int g = 1; g <= 3; ++g)
        p.push_back(countWhen(cell(47 + g), warnings + QStringLiteral(" and ") + offenderGroup(g), nom1));
    p.push_back(countWhen(cell(51), own + QStringLiteral(" and A.TIP_AD_PR in (:T245,:T29,:TC)"), nom1));

    std::vector<Position> executed;
    // Executed fines by the execution date.
    const QString paid = in("DAT_ISP") + QStringLiteral(" and A.TIP_O in (9,13,14) and A.NOM1 is not null and "
                                                        "A.TIP_AD_PR=:F and A.WHO_ISP in (:KV,:SP)");
    executed.push_back(countWhen(cell(59), paid, nom1));
    // The same pairing as for the imposed fines: 60 and 61, 62 and 63, 64 and 65.
    for (int g = 1; g <= 3; ++g) {
        const QString group = paid + QStringLiteral(" and ") + offenderGroup(g);
        executed.push_back(countWhen(cell(58 + 2 * g), group, nom1));
        executed.push_back(sumWhen(59 + 2 * g, group));
    }
    // Fines sent to compulsory execution.
    const QString enforced = fines + QStringLiteral(" and A.DAT_PRINUD is not null and A.NUM_ISH_SSP is not null");
    executed.push_back(countWhen(cell(66), enforced, nom1));
    for (int g = 1; g <= 3; ++g)
        executed.push_back(countWhen(cell(66 + g), enforced + QStringLiteral(" and ") + offenderGroup(g), nom1));

    // The range names :P3 and :P2 whatever the column, so its text is the same for G and H and
    // their positions can share a statement. For the end date 31.05.2014 it spans 01.01.2013 to
    // 31.05.2014; a date from June to December 2013 passes here but meets no position's period.
    // The dates are joined by "or" because a case drawn up in one period may be decided or
    // executed in another.
    const QString casesWhere = QStringLiteral("A.id_raion in {departments} and (A.DAT_V between :P3 and :P2 or "
                                              "A.DAT_POST between :P3 and :P2 or A.DAT_ISP between :P3 and :P2)");
    // build picks these sources by index, so a change of their order has to be made there as well.
    return {
        {QStringLiteral("Дела"), QStringLiteral("OB_ADMPR A"), casesWhere, p},
        {QStringLiteral("Представления"), QStringLiteral("OB_PRED A"),
         QStringLiteral("A.id_raion in {departments} and A.DAT_S between :P3 and :P2"),
         {countWhen(cell(52), in("DAT_S") + QStringLiteral(" and A.COD_P=1"), QStringLiteral("A.UNI"),
                    WriteRule::Every)}},
        {QStringLiteral("Исполнение"), QStringLiteral("OB_ADMPR A"), casesWhere, executed},
    };
}

// Both columns counted together: one statement per table.
std::vector<PositionSource> build()
{
    const std::vector<PositionSource> g = columnSources(kCurrent);
    const std::vector<PositionSource> h = columnSources(kPrevious);
    PositionSource cases = g[0];
    // Source 2 reads the same table under the same where as source 0, which is what lets its
    // positions join the cases. The merged source keeps the where of column G, so that text must
    // stay independent of the column.
    for (const PositionSource* part : {&g[2], &h[0], &h[2]})
        cases.positions.insert(cases.positions.end(), part->positions.begin(), part->positions.end());
    PositionSource letters = g[1];
    letters.positions.insert(letters.positions.end(), h[1].positions.begin(), h[1].positions.end());
    return {cases, letters};
}

// The lists run in parallel, with one entry in each for every row read, in the order of COD.
struct Departments {
    QStringList names;
    QStringList heads;
};

Departments readDepartments(const QList<int>& departments)
{
    TDataModule1& dm = *DataModule1;
    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                     QStringLiteral("select FULL_NAME, FIO_NACH from DISP_RAION where COD in ") + list +
                         QStringLiteral(" order by COD"));
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    Departments d;
    for (st.execute(); !st.eof(); st.next()) {
        d.names << st.value(QStringLiteral("FULL_NAME")).toString();
        d.heads << st.value(QStringLiteral("FIO_NACH")).toString();
    }
    st.close();
    return d;
}

} // namespace

// The day is only clamped when the target month is too short: 28.02.2013 gives 28.02.2012, which
// leaves the 29th of the leap year outside the earlier period.
QDate previousYearEnd(const QDate& end) { return end.addMonths(-12); }

Periods periodsFor(const QDate& end)
{
    return {QDate(end.year(), 1, 1), end, QDate(end.year() - 1, 1, 1), previousYearEnd(end)};
}

// The month of the end date counts as a full one whatever its day: 01.03.2014 and 31.03.2014 both
// give 3. The branches follow the Russian plural forms for 1, for 2 to 4 and for 5 to 12.
QString periodPhrase(const QDate& end)
{
    const int month = end.month();
    QString phrase;
    if (month == 1)
        phrase = QStringLiteral("за 1 месяц ");
    else if (month <= 4)
        phrase = QStringLiteral("за ") + QString::number(month) + QStringLiteral(" месяца ");
    else
        phrase = QStringLiteral("за ") + QString::number(month) + QStringLiteral(" месяцев ");
    return phrase + QString::number(end.year()) + QStringLiteral("  года");
}

QString headLine(const QString& head) { return QStringLiteral("Начальник") + QString(31, QLatin1Char(' ')) + head; }

// One build serves every call because the conditions hold parameter names and no actual dates or
// departments.
const std::vector<PositionSource>& sources()
{
    static const std::vector<PositionSource> list = build();
    return list;
}

// The rows are listed by hand and have to match the sumWhen lines of columnSources: 40+2g gives
// 42, 44 and 46, and 59+2g gives 61, 63 and 65.
const QSet<QString>& sumCells()
{
    static const QSet<QString> cells = [] {
        QSet<QString> s;
        for (const char* column : {"G", "H"})
            for (int row : {42, 44, 46, 61, 63, 65})
                s.insert(QLatin1String(column) + QString::number(row));
        return s;
    }();
    return cells;
}

// The texts are compared by equality with LISO, TIP_AD_PR and WHO_ISP, so they must stay letter
// for letter as the cases store them. A parameter newly named in a condition needs its entry here.
QVariantMap parameters(const Periods& periods)
{
    return {{QStringLiteral("P1"), periods.currentFrom},
            {QStringLiteral("P2"), periods.currentTo},
            {QStringLiteral("P3"), periods.previousFrom},
            {QStringLiteral("P4"), periods.previousTo},
            {QStringLiteral("GL"), QStringLiteral("Гражданское лицо")},
            {QStringLiteral("DL"), QStringLiteral("Должностное лицо")},
            {QStringLiteral("IP"), QStringLiteral("Индивид. предпр.")},
            {QStringLiteral("UL"), QStringLiteral("Юридическое лицо")},
            {QStringLiteral("F"), QStringLiteral("Штраф")},
            {QStringLiteral("W"), QStringLiteral("Предупреждение")},
            {QStringLiteral("S"), QStringLiteral("Приост.деятельности")},
            {QStringLiteral("T245"), QStringLiteral("Прекрашение по ст.24.5")},
            {QStringLiteral("T29"), QStringLiteral("Прекрашение по ст.2.9")},
            {QStringLiteral("TC"), QStringLiteral("Прекр.(преступление)")},
            {QStringLiteral("KV"), QStringLiteral("квитанция")},
            {QStringLiteral("SP"), QStringLiteral("суд.пристав")}};
}

CellValues count(const QList<int>& departments, const QDate& end)
{
    return countWithParams(sources(), departments, parameters(periodsFor(end)));
}

// Only the end date of the request is used; its start is not read, since both periods begin on 1
// January.
void Button5Click(const ReportRequest& request, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode))
        return;
    const QDate end = request.to;
    const QList<int> departments = reportDepartments();

    x.setCellValue(kSheet, QStringLiteral("A17"), periodPhrase(end));
    const Departments d = readDepartments(departments);
    if (!d.names.isEmpty())
        x.setCellValue(kSheet, QStringLiteral("A15"), d.names.join(QStringLiteral(", ")) + QStringLiteral(" район"));
    // A form over several departments has several heads and leaves A73 as it stands in the blank,
    // as does a department without a head's name.
    if (d.heads.size() == 1 && !d.heads.first().trimmed().isEmpty())
        x.setCellValue(kSheet, QStringLiteral("A73"), headLine(d.heads.first()));

    const CellValues values = count(departments, end);
    const std::vector<PositionSource> current = columnSources(kCurrent);
    const std::vector<PositionSource> previous = columnSources(kPrevious);
    // Each column has 35 positions, so the total comes to 70.
    int total = 0;
    for (const auto* column : {&current, &previous})
        for (const PositionSource& s : *column)
            total += int(s.positions.size());
    const GaugeSteps steps(total);
    // The current year fills the first half of the gauge, the year before the second.
    x.setCellValue(kSheet, QStringLiteral("G20"), end.year());
    writeStepped(x, progress, kSheet, current, values, sumCells());
    x.setCellValue(kSheet, QStringLiteral("H20"), end.year() - 1);
    writeStepped(x, progress, kSheet, previous, values, sumCells());
    x.finish();
}

} // namespace reports::admform
