/*
 * Computes the figures of three report forms with one SQL statement for a single cell. A builder
 * function per form composes pairs of cell name and statement text from shared condition
 * fragments, and the cell name doubles as the column alias. gochsPerCell then puts the department
 * list into a text, binds the parameters that text uses, runs it and stores the result under the
 * cell name. The texts carry the placeholder L until that step, so they cannot run as they are
 * built.
 */
#include "tests/reports/gochsforms_reference.h"

#include "platform/db/statement.h"
#include "reports/gochsforms.h"
#include "shell/routines.h"

#include <tuple>
#include <utility>
#include <vector>

namespace reptest {

namespace {

using Statements = std::vector<std::pair<QString, QString>>;

// The order fixes the rows of a split: other kinds, then 9, 8 and 7. A null VID_ORGANIZ1 passes
// none of the four, since null not in (...) is unknown in SQL, so the split rows can add up to
// less than their total row.
const QString kKinds[] = {QStringLiteral(" and B.VID_ORGANIZ1 not in (7,8,9)"), QStringLiteral(" and B.VID_ORGANIZ1=9"),
                          QStringLiteral(" and B.VID_ORGANIZ1=8"), QStringLiteral(" and B.VID_ORGANIZ1=7")};
const QString kDoc = QStringLiteral(" and A.DOCUMENTAR='Y'");
// The null test makes this the full complement of kDoc; without it a record with no mark would be
// in neither row.
const QString kOnSite = QStringLiteral(" and ((A.DOCUMENTAR is null) or (A.DOCUMENTAR<>'Y'))");
// The form's joins of a record to its object card, one card per object code
// (the lowest key): a copied card under the same code takes no record twice.
const QString kOneCard = QStringLiteral(" OBJCT B on A.id_raion=B.id_raion and B.OBJCT_COD=(select min(B9.OBJCT_COD) "
                                        "from OBJCT B9 where B9.id_raion=A.id_raion and B9.cod_ident=A.cod_ident)");
// The inner join drops a record whose object has no card in its department. It is built from
// kOneCard, so it must stay below it in the file.
const QString kInner = QStringLiteral(" inner join") + kOneCard;
// The left join keeps a record without a card and leaves the B columns null; a later condition on
// B still drops it.
const QString kLeft = QStringLiteral(" left join") + kOneCard;
// L is a placeholder that gochsPerCell replaces as plain text. No other fragment may contain the
// same characters " in L", or it would be replaced too.
const QString kDept = QStringLiteral(" AND A.id_raion in L");

QString cell(int row) { return QStringLiteral("J") + QString::number(row); }

// "select <what> AS <cell> from <from> where <where> AND A.id_raion in L".
void add(Statements& s, const QString& c, const QString& what, const QString& from, const QString& where)
{
    // The alias equals the cell name because gochsPerCell reads the result column by that name.
    s.emplace_back(c, QStringLiteral("select ") + what + QStringLiteral(" AS ") + c + QStringLiteral(" from ") + from +
                          QStringLiteral(" where ") + where + kDept);
}

// A row and the four rows of its kind split after it.
void addSplit(Statements& s, int first, const QString& what, const QString& table, const QString& where)
{
    // Adds the rows first to first + 3 only; the callers add the total themselves. With first 27,
    // J27 takes the other kinds, J28 kind 9, J29 kind 8 and J30 kind 7. Because of the inner join,
    // a record whose object is gone stays in the total but appears in no split row.
    for (int k = 0; k < 4; ++k)
        add(s, cell(first + k), what, table + kInner, where + kKinds[k]);
}

Statements form10()
{
    Statements s;
    const QString period = QStringLiteral(" between :P1 and :P2");
    for (int type : {2, 3}) {
        // The form holds the same block of rows twice, the second 56 rows further down: the
        // objects of type 2 are in J18, those of type 3 in J74.
        const int o = type == 2 ? 0 : 56;
        const QString t = QStringLiteral(" and A.TYP_NADZOR=") + QString::number(type);
        const QString flag = type == 2 ? QStringLiteral("A.NADZOR_GO='Y'") : QStringLiteral("A.NADZOR_CHS='Y'");
        const QString active = flag + QStringLiteral(" and ((A.ARJ is null) or (A.ARJ='N'))");
        const QString objects = QStringLiteral("count(A.OBJCT_COD)");
        add(s, cell(18 + o), objects, QStringLiteral("OBJCT A"), active);
        // The same split as kKinds, in the same order, but on alias A: objects are counted
        // straight from their own table, without a join.
        const QString ownKinds[] = {QStringLiteral(" and A.VID_ORGANIZ1 not in (7,8,9)"),
                                    QStringLiteral(" and A.VID_ORGANIZ1=9"), QStringLiteral(" and A.VID_ORGANIZ1=8"),
                                    QStringLiteral(" and A.VID_ORGANIZ1=7")};
        for (int k = 0; k < 4; ++k)
            add(s, cell(19 + o + k), objects, QStringLiteral("OBJCT A"), active + ownKinds[k]);

        const QString uni = QStringLiteral("count(A.UNI)");
        const QString prov = QStringLiteral("PROV_OB A");
        const QString done = QStringLiteral("A.DAT_F is not null and A.DAT_F") + period + t;
        add(s, cell(23 + o), uni, prov, done);
        // Due means planned for the period and not begun, so the date tested is DAT_P and not
        // DAT_F as in the finished inspections.
        const QString due = QStringLiteral("A.DAT_BEG is null and A.DAT_P") + period + QStringLiteral(" and A.TIP_P=1") + t;
        add(s, cell(24 + o), uni, prov, due);
        add(s, cell(25 + o), uni, prov, due + kDoc);
        add(s, cell(26 + o), uni, prov, due + kOnSite);
        addSplit(s, 27 + o, uni, prov, due);
        const QString planned = done + QStringLiteral(" and A.TIP_P=1");
        add(s, cell(31 + o), uni, prov, planned);
        add(s, cell(32 + o), uni, prov, planned + kDoc);
        add(s, cell(33 + o), uni, prov, planned + kOnSite);
        addSplit(s, 34 + o, uni, prov, planned);
        const QString acts = QStringLiteral("A.DAT is not null and A.DAT") + period + t;
        add(s, cell(38 + o), QStringLiteral("sum(A.KOL_M)"), QStringLiteral("OB_ACT A"), acts + QStringLiteral(" and A.TIP_O=1"));
        // A null TIP_P fails this test as well. The four rows by TIP_P below cover 2, then 3, 5
        // and 18, then 24, then 4; another value counts in row 41 but in none of them.
        const QString unplanned = done + QStringLiteral(" and A.TIP_P not in (1,6,7,8)");
        add(s, cell(41 + o), uni, prov, unplanned);
        add(s, cell(42 + o), uni, prov, unplanned + kDoc);
        add(s, cell(43 + o), uni, prov, unplanned + kOnSite);
        add(s, cell(44 + o), uni, prov, unplanned + QStringLiteral(" and A.TIP_P=2"));
        add(s, cell(45 + o), uni, prov, unplanned + QStringLiteral(" and A.TIP_P in (3,5,18)"));
        add(s, cell(46 + o), uni, prov, unplanned + QStringLiteral(" and A.TIP_P=24"));
        add(s, cell(47 + o), uni, prov, unplanned + QStringLiteral(" and A.TIP_P=4"));
        addSplit(s, 48 + o, uni, prov, unplanned);
        add(s, cell(52 + o), uni, QStringLiteral("OB_PREDP A"), QStringLiteral("A.DAT") + period + t);
        add(s, cell(55 + o), QStringLiteral("sum(A.KOL_M)"), QStringLiteral("OB_ACT A"), acts);
        // Selects by the control date, not the date of issue: a prescription issued before the
        // period counts here if it was checked within it.
        const QString checked = QStringLiteral("A.DAT_K_P is not null and A.DAT_K_P") + period + t;
        const QString notDone = checked + QStringLiteral(" and A.KOL_NV is not null");
        add(s, cell(56 + o), QStringLiteral("sum(A.KOL_NV)"), QStringLiteral("OB_PREDP A"), notDone);
        addSplit(s, 57 + o, QStringLiteral("sum(A.KOL_NV)"), QStringLiteral("OB_PREDP A"), notDone);
        const QString measured = checked + QStringLiteral(" and A.KOL_M is not null and A.KOL_NV is not null");
        add(s, cell(61 + o), QStringLiteral("sum(A.KOL_M-A.KOL_NV)"), QStringLiteral("OB_PREDP A"), measured);
        addSplit(s, 62 + o, QStringLiteral("sum(A.KOL_M-A.KOL_NV)"), QStringLiteral("OB_PREDP A"), measured);
        // The mean of the single percentages, not the ratio of the sums: 9 of 10 and 1 of 3 give
        // (90 + 33.33) / 2 = 61.67, where 10 of 13 would give 76.92. The cast comes before the
        // division so that integers do not truncate. Rows with KOL_M 0 are left out to avoid
        // dividing by zero, and nullif turns an empty set into null.
        add(s, cell(66 + o),
            QStringLiteral("sum(cast((A.KOL_M-A.KOL_NV)*100 as numeric(18,9))/A.KOL_M)/nullif(count(*),0)"),
            QStringLiteral("OB_PREDP A"), measured + QStringLiteral(" and A.KOL_M<>0"));
    }
    return s;
}

Statements form12()
{
    Statements s;
    const QString period = QStringLiteral(" between :P1 and :P2");
    const QString objects = QStringLiteral("count(A.OBJCT_COD)");
    const QString active = QStringLiteral("A.NADZOR_CHS='Y' and ((A.ARJ is null) or (A.ARJ='N'))");
    add(s, cell(13), objects, QStringLiteral("OBJCT A"), active);
    for (int k = 1; k <= 6; ++k)
        add(s, cell(13 + k), objects, QStringLiteral("OBJCT A"), active + QStringLiteral(" and A.CLASS_CHS=") + QString::number(k));
    // Fills six rows, class k going to first + k - 1, so byClass(21, ...) covers J21 to J26. The
    // from text must already join the card as B. A record with a null class counts in the total
    // row only.
    auto byClass = [&](int first, const QString& what, const QString& from, const QString& where) {
        for (int k = 1; k <= 6; ++k)
            add(s, cell(first + k - 1), what, from, where + QStringLiteral(" and B.CLASS_CHS=") + QString::number(k));
    };
    const QString uni = QStringLiteral("count(A.UNI)");
    // The joined card may be missing here, but the flag condition on B then fails, so such a
    // record is not counted.
    const QString prov = QStringLiteral("PROV_OB A") + kLeft;
    const QString flag = QStringLiteral(" and B.NADZOR_CHS='Y'");
    const QString done = QStringLiteral("A.DAT_F is not null and A.DAT_F") + period + QStringLiteral(" and A.TYP_NADZOR=3") + flag;
    const QString planned = done + QStringLiteral(" and A.TIP_P=1");
    add(s, cell(20), uni, prov, planned);
    byClass(21, uni, prov, planned);
    add(s, cell(27), uni, prov, planned + kDoc);
    add(s, cell(28), uni, prov, planned + kOnSite);
    const QString unplanned = done + QStringLiteral(" and A.TIP_P not in (1,6,7,8)");
    add(s, cell(29), uni, prov, unplanned);
    byClass(30, uni, prov, unplanned);
    const QString control = unplanned + QStringLiteral(" and A.TIP_P=2");
    add(s, cell(36), uni, prov, control);
    add(s, cell(37), uni, prov, control + kDoc);
    add(s, cell(38), uni, prov, control + kOnSite);
    const QString issued = QStringLiteral("A.DAT is not null and A.DAT") + period + QStringLiteral(" and A.TYP_NADZOR=3");
    const QString predpLeft = QStringLiteral("OB_PREDP A") + kLeft;
    add(s, cell(39), uni, predpLeft, issued + flag);
    byClass(40, uni, predpLeft, issued + flag);
    // Takes neither the join nor the flag: the measures are summed whatever became of the object,
    // unlike the rows around it.
    add(s, cell(46), QStringLiteral("sum(A.KOL_M)"), QStringLiteral("OB_PREDP A"), issued);
    const QString predpInner = QStringLiteral("OB_PREDP A") + kInner;
    const QString proposed = issued + QStringLiteral(" and A.TIP_O=2") + flag;
    add(s, cell(47), QStringLiteral("sum(A.KOL_M)"), predpInner, proposed);
    byClass(48, QStringLiteral("sum(A.KOL_M)"), predpInner, proposed);
    const QString measured = QStringLiteral("A.DAT_K_P is not null and A.DAT_K_P") + period +
                             QStringLiteral(" and A.TYP_NADZOR=3 and A.TIP_O=2 and A.KOL_M is not null and "
                                            "A.KOL_NV is not null") + flag;
    add(s, cell(54), QStringLiteral("sum(A.KOL_M-A.KOL_NV)"), predpInner, measured);
    byClass(55, QStringLiteral("sum(A.KOL_M-A.KOL_NV)"), predpInner, measured);
    return s;
}

Statements form11()
{
    Statements s;
    // The parentheses keep the or inside the and chain; without them the period and the department
    // would bind to one alternative only.
    const QString persons = QStringLiteral(" and (LISO=:GL or LISO=:CP or LISO=:DL)");
    const QString legal = QStringLiteral(" and LISO=:UL");
    const QString protocol = QStringLiteral("A.DAT_V between :P1 and :P2 and A.TIP_O in (9,10,16)");
    // Decisions are selected by their own date and not by DAT_V or TIP_O, so a case can count as a
    // fine without counting in rows 18 to 20.
    const QString post = QStringLiteral("A.DAT_POST between :P1 and :P2 and ");
    const QString fine = post + QStringLiteral("A.TIP_AD_PR=:FINE");
    const QString warning = post + QStringLiteral("A.TIP_AD_PR=:WARN");
    const QString count = QStringLiteral("count(A.UNI)");
    const QString sum = QStringLiteral("sum(A.SUMMA)");
    const std::vector<std::tuple<int, QString, QString>> rows = {
        {18, count, protocol},
        {19, count, protocol + persons},
        {20, count, protocol + legal},
        {21, count, fine},
        {22, count, fine + persons},
        {23, sum, fine + persons},
        {24, count, fine + legal},
        {25, sum, fine + legal},
        {26, count, warning},
        {27, count, warning + persons},
        {28, count, warning + legal},
        {29, count, post + QStringLiteral("(A.TIP_AD_PR=:T245 or A.TIP_AD_PR=:T29 or A.TIP_AD_PR=:TCR)")},
        {30, count, post + QStringLiteral("A.TIP_AD_PR=:T245")},
        {31, count, post + QStringLiteral("A.TIP_AD_PR=:T29")},
    };
    // Pairs of TYP_NADZOR and COD_N for the columns D to S in order. Article 0 means no article
    // condition: J is the total of type 2 and S that of type 3, and both include articles that
    // have no column.
    const std::pair<int, int> columns[] = {{2, 7}, {2, 8}, {2, 9},  {2, 10}, {2, 43}, {2, 56}, {2, 0}, {3, 54},
                                           {3, 7}, {3, 8}, {3, 9}, {3, 10}, {3, 49}, {3, 41}, {3, 42}, {3, 0}};
    for (const auto& [row, what, condition] : rows)
        for (int k = 0; k < 16; ++k) {
            const auto [type, article] = columns[k];
            QString where = condition + QStringLiteral(" and A.TYP_NADZOR=") + QString::number(type);
            if (article != 0)
                where += QStringLiteral(" and A.COD_N=") + QString::number(article);
            // The column letter is counted from D: k = 6 gives J, so row 18 lands in J18.
            add(s, QLatin1Char(char('D' + k)) + QString::number(row), what, QStringLiteral("OB_ADMPR A"), where);
        }
    return s;
}

Statements statements(GochsForm form)
{
    switch (form) {
    case GochsForm::Form10: return form10();
    case GochsForm::Form11: return form11();
    case GochsForm::Form12: return form12();
    }
    // Reached only by a value outside the enumerators; the form then has no statements.
    return {};
}

} // namespace

// Runs inside the caller's transaction and neither commits nor rolls it back here.
reports::CellValues gochsPerCell(GochsForm form, db::Database& database, db::Transaction& transaction,
                                 const QList<int>& departments, const QDate& from, const QDate& to)
{
    QVariantMap params = reports::gochs::parameters(from, to);
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    reports::CellValues out;
    for (const auto& [c, text] : statements(form)) {
        QString sql = text;
        // Works on a copy of the text, since the list differs from call to call.
        sql.replace(QLatin1String(" in L"), QLatin1String(" in ") + list);
        db::Statement st(database, transaction, sql);
        // Binds only the names found in this statement: the object counts, for instance, have no
        // period. A name absent from params would silently get an invalid QVariant.
        for (const QString& name : st.paramNames())
            st.setParam(name, params.value(name));
        st.execute();
        out[c] = st.eof() ? QVariant() : st.value(c);
        st.close();
    }
    // J66 and its twin 56 rows below are means with nine decimals or more from SQL; they are
    // rounded last, after the averaging.
    if (form == GochsForm::Form10)
        for (const char* c : {"J66", "J122"})
            out[QString::fromLatin1(c)] = reports::gochs::twoDecimals(out[QString::fromLatin1(c)]);
    return out;
}

// Builds the texts without running them, so no database is needed: 90 for form 10, 14 * 16 = 224
// for form 11 and 48 for form 12.
int gochsPerCellStatements(GochsForm form) { return int(statements(form).size()); }

} // namespace reptest
