/*
 * Builds the expected cells of two reports by running a separate SQL statement for each figure, so
 * that a grouped query can be compared with something simple. Two functions produce lists of cell
 * names and statement texts, in which " in L" marks the place of the department list and the dates
 * are named parameters. perCellValue completes one such text, binds its parameters and reads a
 * single value; the two PerCell functions call it for each entry and collect the results in a map.
 * Nothing is kept between calls, and the lists are built anew each time. The row numbers and
 * literal texts in the lists define the expected result, so a change there changes what the tests
 * demand.
 */
#include "tests/reports/admforms_reference.h"

#include "platform/db/statement.h"
#include "shell/routines.h"

#include <utility>
#include <vector>

namespace reptest {

namespace {

using Statements = std::vector<std::pair<QString, QString>>;

QString f(int row) { return QStringLiteral("F") + QString::number(row); }

// (cell, statement) with "L" for the department list and :P1, :P2 the period.
Statements form3gpnStatements()
{
    Statements s;
    const QString period = QStringLiteral(" between :P1 and :P2");
    auto add = [&](const QString& cell, const QString& sql) { s.emplace_back(cell, sql); };

    // The text ends at "A.RESHEN=" so that each line appends its own value. The cast drops a time
    // of day; without it a record registered during the last day of the period would fall after
    // :P2.
    const QString grounds = QStringLiteral(
        "select count(A.COD) from OB_POVOD A where A.id_raion in L and A.TYP_NADZOR=1 and A.TYP_POVOD<>7 and "
        "cast(A.DAT_REG as date) between :P1 and :P2 and A.RESHEN=");
    // exists, rather than a join, counts a ground once however many OB_ADMPR rows share its UNI.
    add(f(20), grounds + QStringLiteral("1 and exists(select 1 from OB_ADMPR B where B.ID_RAION=A.ID_RAION and "
                                        "B.UNI=A.UNI)"));
    add(f(21), grounds + QStringLiteral("2"));
    add(f(22), grounds + QStringLiteral("3"));

    // Types 13 and 14 are left out here because F99 to F103 count them, and by DAT_V instead of
    // DAT_PRTCL. count(A.NOM) also skips rows whose NOM is null.
    const QString protocols = QStringLiteral(
        "select count(A.NOM) from OB_ADMPR A where A.id_raion in L and A.TYP_NADZOR=1 and A.TIP_O<>13 and "
        "A.TIP_O<>14 and A.DAT_PRTCL between :P1 and :P2 and ");
    // The position in the list decides the row, so an entry inserted in the middle moves all later
    // ones. Code 40 stands twice and is counted in both F37 and F58.
    const QList<QString> first = {
        QStringLiteral("=1"),  QStringLiteral("=2"),  QStringLiteral("=3"),  QStringLiteral("=4"),
        QStringLiteral("=5"),  QStringLiteral("=6"),  QStringLiteral("=44"), QStringLiteral("=45"),
        QStringLiteral("=19"), QStringLiteral("=14"), QStringLiteral("=15"), QStringLiteral("=20"),
        QStringLiteral("=40"), QStringLiteral("=61"), QStringLiteral("=62"), QStringLiteral("=63"),
        QStringLiteral("=64"), QStringLiteral("=65"), QStringLiteral("=16"), QStringLiteral("=17"),
        QStringLiteral("=7"),  QStringLiteral("=68"), QStringLiteral("=69"), QStringLiteral("=70"),
        QStringLiteral("=8"),  QStringLiteral("=46"), QStringLiteral("=47"), QStringLiteral("=48"),
        QStringLiteral("=71"), QStringLiteral("=9"),  QStringLiteral("=10"), QStringLiteral(" in (77,78)"),
        QStringLiteral("=50"), QStringLiteral("=40"), QStringLiteral("=41"), QStringLiteral("=42"),
        QStringLiteral("=23"), QStringLiteral("=72"), QStringLiteral("=24")};
    // The 39 conditions fill F25 to F63; for example " in (77,78)" is at k = 31 and goes to F56.
    // Rows with a null LISO satisfy neither this comparison nor the equality used for F65 onwards.
    for (int k = 0; k < first.size(); ++k)
        add(f(25 + k), protocols + QStringLiteral("A.LISO<>'Юридическое лицо' and A.COD_N") + first[k]);
    // Not the same order as the list above: code 75 comes in at the seventh place and several
    // codes are absent, so the two lists can't share one index.
    const QList<QString> legal = {
        QStringLiteral("=1"),  QStringLiteral("=2"),  QStringLiteral("=3"),  QStringLiteral("=4"),
        QStringLiteral("=5"),  QStringLiteral("=6"),  QStringLiteral("=75"), QStringLiteral("=44"),
        QStringLiteral("=45"), QStringLiteral("=14"), QStringLiteral("=15"), QStringLiteral("=20"),
        QStringLiteral("=40"), QStringLiteral("=61"), QStringLiteral("=62"), QStringLiteral("=63"),
        QStringLiteral("=64"), QStringLiteral("=65"), QStringLiteral("=68"), QStringLiteral("=69"),
        QStringLiteral("=70"), QStringLiteral("=8"),  QStringLiteral("=46"), QStringLiteral("=47"),
        QStringLiteral("=48"), QStringLiteral("=71"), QStringLiteral("=10"), QStringLiteral(" in (77,78)"),
        QStringLiteral("=40"), QStringLiteral("=41"), QStringLiteral("=42"), QStringLiteral("=72"),
        QStringLiteral("=24")};
    // The 33 conditions fill F65 to F97, with code 40 again in two rows, F77 and F93.
    for (int k = 0; k < legal.size(); ++k)
        add(f(65 + k), protocols + QStringLiteral("A.LISO='Юридическое лицо' and A.COD_N") + legal[k]);

    const QString received = QStringLiteral(
        "select count(A.NOM) from OB_ADMPR A where A.id_raion in L and A.TYP_NADZOR=1 and A.DAT_V between :P1 and "
        ":P2 and ");
    add(f(99), received + QStringLiteral("A.TIP_O=13 and A.LISO<>'Юридическое лицо'"));
    add(f(100), received + QStringLiteral("A.TIP_O=13 and A.LISO='Юридическое лицо'"));
    add(f(102), received + QStringLiteral("A.TIP_O=14 and A.LISO<>'Юридическое лицо'"));
    add(f(103), received + QStringLiteral("A.TIP_O=14 and A.LISO='Юридическое лицо'"));

    // The join counts pairs, so a case with two matching OB_ADMDELO rows counts twice. The
    // department must match along with the code, because D.COD=A.UNI alone could pair rows of
    // different departments. Both " in L" marks receive the same list.
    const QString records = QStringLiteral(
        "select count(*) from OB_ADMDELO D, OB_ADMPR A where D.id_raion in L and A.id_raion in L and "
        "A.ID_RAION=D.ID_RAION and D.COD=A.UNI and A.TYP_NADZOR=1 and ");
    add(f(105), records + QStringLiteral("A.OP_DAT_V1") + period + QStringLiteral(" and A.LISO<>'Юридическое лицо'"));
    add(f(106), records + QStringLiteral("A.OP_DAT_V1") + period + QStringLiteral(" and A.LISO='Юридическое лицо'"));
    add(f(108), records + QStringLiteral("A.OP_DAT_V5") + period + QStringLiteral(" and A.LISO<>'Юридическое лицо'"));
    add(f(109), records + QStringLiteral("A.OP_DAT_V5") + period + QStringLiteral(" and A.LISO='Юридическое лицо'"));
    add(f(116), QStringLiteral("select count(*) from OB_ADMPR A where A.id_raion in L and A.TYP_NADZOR=1 and "
                               "A.ZAP_DAT_V between :P1 and :P2"));

    const QString courts = QStringLiteral(
        "select count(*) from OB_ADMPR A where A.id_raion in L and A.TYP_NADZOR=1 and A.DAT_POST between :P1 and "
        ":P2 and A.TIP_O>=10 and A.TIP_O<=12 and ");
    // One block of consecutive rows: the first decision goes to row, and each further one to the
    // next row. A null liso leaves the kind of person unrestricted.
    struct Group {
        int row;
        const char* article;
        const char* liso;
        QList<const char*> decisions;
    };
    // The remaining codes are described by exclusion. A null COD_N passes none of these
    // comparisons, so such rows are not counted here.
    const char* other = "A.COD_N<>1 and A.COD_N<>2 and A.COD_N<>3 and A.COD_N<>4 and A.COD_N<>5 and A.COD_N<>6 and "
                        "A.COD_N<>44 and A.COD_N<>45 and A.COD_N<>14 and A.COD_N<>15 and A.COD_N<>20 and "
                        "A.COD_N<>13 and A.COD_N<>21 and A.COD_N<>22 and A.COD_N<>75 and A.COD_N<>40 and "
                        "A.COD_N<>41 and A.COD_N<>42";
    // The parentheses are needed because further conditions are joined with "and", which binds
    // tighter than "or". Without them the date and department limits would apply to the first code
    // only.
    const char* a141 = "(A.COD_N=14 or A.COD_N=15 or A.COD_N=20)";
    const char* a1920 =
        "(A.COD_N=40 or A.COD_N=41 or A.COD_N=42 or A.COD_N=13 or A.COD_N=21 or A.COD_N=22)"; // and the former codes
    // The texts are compared exactly with TIP_AD_PR and LISO, so their spelling is part of the
    // query: changing a letter here would stop it from matching rows stored with the present one.
    const Group groups[] = {
        {119, a141, "Гражданское лицо", {"Предупреждение", "Штраф", "Штраф с конфискацией"}},
        {123, a141, "Должностное лицо", {"Предупреждение", "Штраф", "Штраф с конфискацией"}},
        {127, a141, "Юридическое лицо", {"Предупреждение", "Штраф", "Штраф с конфискацией", "Приост.деятельности"}},
        {132, a141, "Индивид. предпр.", {"Предупреждение", "Штраф", "Штраф с конфискацией", "Приост.деятельности"}},
        {137, a141, nullptr, {"Прекрашение по ст.2.9", "Прекрашение по ст.24.5"}},
        {141, a1920, "Гражданское лицо", {"Предупреждение", "Штраф"}},
        {144, a1920, "Должностное лицо", {"Предупреждение", "Штраф", "Дисквалификация ДЛ"}},
        {148, a1920, "Юридическое лицо", {"Предупреждение", "Штраф", "Приост.деятельности"}},
        {152, a1920, "Индивид. предпр.", {"Предупреждение", "Штраф", "Приост.деятельности"}},
        {156, a1920, nullptr, {"Прекрашение по ст.2.9", "Прекрашение по ст.24.5"}},
        {163, "A.COD_N=5", "Юридическое лицо", {"Штраф", "Приост.деятельности"}},
        {167, "A.COD_N=5", "Индивид. предпр.", {"Штраф", "Приост.деятельности"}},
        {171, "A.COD_N=5", nullptr, {"Прекрашение по ст.2.9", "Прекрашение по ст.24.5"}},
        {175, "A.COD_N=75", nullptr, {"Штраф"}},
        {177, "A.COD_N=75", nullptr, {"Приост.деятельности"}},
        {179, "A.COD_N=75", nullptr, {"Прекрашение по ст.2.9", "Прекрашение по ст.24.5"}},
        {182, other, nullptr, {"Предупреждение", "Штраф", "Дисквалификация ДЛ", "Арест до 15суток"}},
        {187, other, nullptr, {"Прекрашение по ст.2.9", "Прекрашение по ст.24.5"}},
    };
    for (const Group& g : groups) {
        // For the block at 127 the four decisions go to F127, F128, F129 and F130; F131 gets no
        // statement, since the next block starts at 132.
        int row = g.row;
        for (const char* decision : g.decisions) {
            QString sql = courts + QString::fromUtf8(g.article) + QStringLiteral(" and A.TIP_AD_PR='") +
                          QString::fromUtf8(decision) + QLatin1Char('\'');
            // Added only when the group names a kind of person; fromUtf8 must not be given a null
            // here, as the condition would then compare LISO with an empty text.
            if (g.liso)
                sql += QStringLiteral(" and A.LISO='") + QString::fromUtf8(g.liso) + QLatin1Char('\'');
            add(f(row++), sql);
        }
    }
    // The same court types 10 to 12 as above, but dated by DAT_V instead of DAT_POST, so a case
    // can count here in one period and among the decisions in another.
    const QString sent = QStringLiteral(
        "select count(A.NOM) from OB_ADMPR A where A.id_raion in L and A.TYP_NADZOR=1 and A.DAT_V between :P1 and "
        ":P2 and A.TIP_O>=10 and A.TIP_O<=12 and ");
    add(f(159), sent + QStringLiteral("A.COD_N=5 and A.LISO='Юридическое лицо'"));
    add(f(160), sent + QStringLiteral("A.COD_N=5 and A.LISO='Индивид. предпр.'"));
    add(f(173), sent + QStringLiteral("A.COD_N=75"));
    // Unlike the counts, a sum over no rows is null, not 0, so this cell can come back without a
    // value. The division turns the sum into thousands.
    add(f(176), QStringLiteral("select sum(A.SUMMA)/1000 from OB_ADMPR A where A.id_raion in L and A.TYP_NADZOR=1 "
                               "and A.DAT_POST between :P1 and :P2 and A.TIP_O>=10 and A.TIP_O<=12 and "
                               "A.COD_N=75"));
    return s;
}

// The statements of one column, with :B and :E its period.
Statements admPracticeStatements()
{
    Statements s;
    // The name is the row number alone; admPracticePerCell puts the column letter in front, so one
    // list serves both columns.
    auto add = [&](int row, const QString& sql) { s.emplace_back(QString::number(row), sql); };
    // Officials and entrepreneurs form one group on this form. The parentheses keep the "or" from
    // escaping the conditions it is appended to.
    const QString dl = QStringLiteral(" and (A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.')");
    // The order is fixed by the form's rows, as the loops below use the index as an offset: 0
    // citizens, 1 officials with entrepreneurs, 2 legal entities.
    const QString groups[] = {QStringLiteral(" and A.LISO='Гражданское лицо'"), dl,
                              QStringLiteral(" and A.LISO='Юридическое лицо'")};
    // There is no TYP_NADZOR condition in this list, unlike in the 3-GPN statements, so cases of
    // every kind of supervision count.
    const QString drawn = QStringLiteral("select count(A.NOM) from OB_ADMPR A where A.id_raion in L and "
                                         "A.DAT_V between :B and :E");
    // The total has no condition on LISO, so it may exceed the sum of rows 23 to 25 when a case
    // holds another text or null there.
    add(22, drawn + QStringLiteral(" and A.TIP_O<>13 and A.TIP_O<>14"));
    for (int g = 0; g < 3; ++g)
        add(23 + g, drawn + QStringLiteral(" and A.TIP_O<>13 and A.TIP_O<>14") + groups[g]);
    add(26, drawn + QStringLiteral(" and A.TIP_O<>13 and A.TIP_O<>14 and A.COD_N=8"));
    add(27, drawn + QStringLiteral(" and A.TIP_O=13"));
    add(28, drawn + QStringLiteral(" and A.TIP_O=14"));
    add(33, drawn + QStringLiteral(" and A.TIP_O=12"));
    add(37, drawn + QStringLiteral(" and A.TIP_O>=10 and A.TIP_O<=12 and A.COD_N=1"));
    const QString decided = QStringLiteral("select count(A.NOM1) from OB_ADMPR A where A.id_raion in L and "
                                           "A.DAT_POST between :B and :E and A.NOM1 is not null");
    add(38, decided + QStringLiteral(" and A.TIP_O>=10 and A.TIP_O<=12 and A.COD_N=1 and A.TIP_AD_PR is not null "
                                     "and A.TIP_AD_PR<>''"));
    add(39, decided + QStringLiteral(" and A.TIP_O>=10 and A.TIP_O<=12 and A.TIP_AD_PR='Приост.деятельности'"));
    // Types 9, 13 and 14 go together here, apart from the court types 10 to 12 used for rows 37 to
    // 39.
    const QString own = QStringLiteral(" and (A.TIP_O=9 or A.TIP_O=13 or A.TIP_O=14)");
    const QString fine = own + QStringLiteral(" and A.TIP_AD_PR='Штраф'");
    // Ends after "and", so whatever is appended must begin with a condition, not with another
    // "and".
    const QString summed = QStringLiteral("select sum(A.SUMMA)/1000 from OB_ADMPR A where A.id_raion in L and ");
    add(40, decided + fine);
    // Counts and sums alternate: g = 1 gives the count in row 43 and the sum in row 44.
    for (int g = 0; g < 3; ++g) {
        add(41 + 2 * g, decided + fine + groups[g]);
        add(42 + 2 * g, summed + QStringLiteral("A.DAT_POST between :B and :E and A.NOM1 is not null") + fine +
                            groups[g]);
    }
    add(47, decided + own + QStringLiteral(" and A.TIP_AD_PR='Предупреждение'"));
    for (int g = 0; g < 3; ++g)
        add(48 + g, decided + own + QStringLiteral(" and A.TIP_AD_PR='Предупреждение'") + groups[g]);
    add(51, decided + own +
                QStringLiteral(" and (A.TIP_AD_PR='Прекрашение по ст.24.5' or A.TIP_AD_PR='Прекрашение по ст.2.9' "
                               "or A.TIP_AD_PR='Прекр.(преступление)')"));
    add(52, QStringLiteral("select count(A.UNI) from OB_PRED A where A.id_raion in L and A.DAT_S between :B and :E "
                           "and A.COD_P=1"));
    // Payment is dated by DAT_ISP, not DAT_POST, so a fine imposed in December and paid in January
    // belongs to the new year. Count and sum share this text and therefore cover the same rows.
    const QString paidWhere = QStringLiteral("A.DAT_ISP between :B and :E and A.NOM1 is not null") + fine +
                              QStringLiteral(" and (A.WHO_ISP='квитанция' or A.WHO_ISP='суд.пристав')");
    const QString paid = QStringLiteral("select count(A.NOM1) from OB_ADMPR A where A.id_raion in L and ") + paidWhere;
    add(59, paid);
    for (int g = 0; g < 3; ++g) {
        add(60 + 2 * g, paid + groups[g]);
        add(61 + 2 * g, summed + paidWhere + groups[g]);
    }
    // Enforcement keeps the date of the decision: DAT_PRINUD only has to be filled in and may lie
    // outside the period.
    const QString enforced = decided + fine + QStringLiteral(" and A.DAT_PRINUD is not null and A.NUM_ISH_SSP is not null");
    add(66, enforced);
    for (int g = 0; g < 3; ++g)
        add(67 + g, enforced + groups[g]);
    return s;
}

} // namespace

QVariant perCellValue(db::Database& database, db::Transaction& transaction, QString sql,
                      const QList<int>& departments, const QVariantMap& dates)
{
    // A copy, because the department list needs parameters of its own beside the dates. The list
    // has to be made before the binding loop, which looks up all names in this map.
    QVariantMap params = dates;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    // Replaces each occurrence, including the two in the joined statements. The fragment " in
    // (77,78)" does not match, since a bracket follows the space.
    sql.replace(QLatin1String(" in L"), QStringLiteral(" in ") + list);
    db::Statement st(database, transaction, sql);
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    st.execute();
    // An aggregate without grouping yields one row even when nothing matches, so the empty result
    // is only a precaution. The value is read before the statement is closed.
    const QVariant v = st.eof() ? QVariant() : st.value(0);
    st.close();
    return v;
}

reports::CellValues form3gpnPerCell(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments, const QDate& from, const QDate& to)
{
    reports::CellValues out;
    for (const auto& [cell, sql] : form3gpnStatements())
        out[cell] = perCellValue(database, transaction, sql, departments,
                           {{QStringLiteral("P1"), from}, {QStringLiteral("P2"), to}});
    return out;
}

// Gives 133 for the present list; the statements of form3gpnDecisionsPerCell are not included.
int form3gpnPerCellStatements() { return int(form3gpnStatements().size()); }

reports::CellValues admPracticePerCell(db::Database& database, db::Transaction& transaction,
                                       const QList<int>& departments, const QDate& end)
{
    reports::CellValues out;
    // addMonths keeps the day where it can and otherwise takes the last day of the month, so
    // 29.02.2016 becomes 28.02.2015.
    const QDate previousEnd = end.addMonths(-12);
    const struct {
        const char* column;
        // Column H covers the same stretch of the previous year, from 1 January to the matching
        // day, and not that whole year.
        QDate from, to;
    } columns[] = {{"G", QDate(end.year(), 1, 1), end}, {"H", QDate(end.year() - 1, 1, 1), previousEnd}};
    for (const auto& c : columns)
        for (const auto& [row, sql] : admPracticeStatements())
            out[QLatin1String(c.column) + row] = perCellValue(database, transaction, sql, departments,
                                                        {{QStringLiteral("B"), c.from}, {QStringLiteral("E"), c.to}});
    return out;
}

// Each of the 35 statements runs once per column, which makes 70.
int admPracticePerCellStatements() { return 2 * int(admPracticeStatements().size()); }

} // namespace reptest
