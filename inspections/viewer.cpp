/*
 * Builds the SQL and the list settings of fifteen journals, runs the chosen one into a dataset,
 * counts its rows and opens the record window for a correction. A list of entries, one for each
 * tag from 1 to 15, holds captions, columns, dates, orders and SQL fragments; viewerStatement
 * joins an entry with the filters into a body, an order, a count and parameters.
 * ViewerLogic::apply opens that statement in Q_PROSM, and countRows and followOrder then read the
 * same dataset, so they come after it. Table aliases inside the fragments are found by regular
 * expressions to decide which joins are needed, which makes alias names part of the logic. The
 * record window gets its context through Global.
 */
#include "inspections/viewer.h"

#include "inspections/actsshared.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/ui/messages.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/objectcard.h"
#include "shell/objectkinds.h"
#include "shell/routines.h"

#include <QRegularExpression>
#include <QSet>

namespace inspections {

namespace {

using C = ViewerColumn;
using D = ViewerDate;
using O = ViewerOrder;

// The captions are Cyrillic, so the bytes have to be read as UTF-8. QLatin1String is used in this
// code for plain ASCII names of tables, columns and aliases; a Cyrillic text passed that way would
// come out garbled.
QString s(const char* text) { return QString::fromUtf8(text); }

// The object's address as one text: settlement, street, house, block, letter.
QString address(const char* obj, const char* x, const char* z)
{
    // In SQL one null operand makes a whole concatenation null, so each part has its own COALESCE.
    // The prefix sits inside it: 'д.'||DOM is null when DOM is null, and the prefix goes together
    // with the missing number. The fixed blanks between parts remain, so an address with gaps
    // holds runs of spaces. The settlement and street aliases have to be those given to
    // addressJoins in the same journal.
    return QStringLiteral("COALESCE(%2.NAME||' ','') || COALESCE(Lower(%3.ABR)||' ','') || COALESCE(%3.ADR_NAME,'') "
                          "|| ' '||COALESCE('д.'||%1.DOM,'')|| ' '||COALESCE('корп.'||%1.KORP,'')|| ' '||"
                          "COALESCE('литер.\"'||%1.LITER||'\"','') AS ADRES")
        .arg(QLatin1String(obj), QLatin1String(x), QLatin1String(z));
}

// The settlement and the one street row (the lowest key) of an object. An
// object without a street code looks for no street: its keys are left
// empty, so that neither look-up reads the streets without a code.
QString addressJoins(const char* obj, const char* x, const char* z)
{
    // Both tables are left-joined, so an object without a settlement or street keeps its row and
    // address() turns the nulls into empty text. One street code may stand in several NADR rows;
    // min(UNI) picks one of them, otherwise the object would be listed once per street row. The
    // two joins form one fragment: countJoins finds both aliases in it and keeps or drops them
    // together.
    return QStringLiteral(" LEFT JOIN PUNKT %2 ON %2.ID_RAION=%1.ID_RAION and %2.ID=%1.NP_COD LEFT JOIN NADR %3 ON "
                          "%3.ADMRN_COD=iif(%1.ADR_COD is null, null, %1.ID_RAION) and %3.ADR_COD=%1.ADR_COD and "
                          "%3.UNI=iif(%1.ADR_COD is null, null, (select min(N9.UNI) from NADR N9 where "
                          "N9.ADMRN_COD=%1.ID_RAION and N9.ADR_COD=%1.ADR_COD))")
        .arg(QLatin1String(obj), QLatin1String(x), QLatin1String(z));
}

// The object a record names by its number (column number of the record
// owner) in the record's department: its one card (shell/objectcard.h). A
// record without a number finds none.
QString objectJoin(const char* alias, const char* owner, const char* number = "COD_IDENT")
{
    // The join words are passed with a leading blank because fragments are glued together without
    // a separator, in head() as well as in countJoins.
    return oneObjectCardJoin(QLatin1String(alias), QLatin1String(owner), QLatin1String(number), s(" LEFT JOIN"));
}

// One row of a table found by INN (a regional database may hold one INN in
// several departments): the record's own department first, then the lowest
// key. keyColumn is the table's key beside ID_RAION. Without an INN nothing
// is looked for (the rows without one are not read).
QString oneByInn(const char* table, const char* keyColumn, const char* alias, const QString& inn, const QString& raion)
{
    // Four arguments fill %1 to %4 and leave %5 open; it is filled twice below, with ID_RAION and
    // with the key column. Both sub-selects have the same order, so both halves of the key come
    // from one row. Example: a record of department 5 whose INN stands in departments 3 and 5
    // takes the row of 5, as its case gives 0 against 1. If the INN stands in 3 and 4, both give 1
    // and ID_RAION decides for 3.
    const QString pick = QStringLiteral("iif(%3 is null, null, (select first 1 W9.%5 from %1 W9 where W9.INN=%3 "
                                        "order by case when W9.ID_RAION=%4 then 0 else 1 end, W9.ID_RAION, W9.%2))")
                             .arg(QLatin1String(table), QLatin1String(keyColumn), inn, raion);
    // The INN is an SQL expression and may belong to another join, as C.INN does. Such a fragment
    // has to stand after the join of that alias in the journal's list, or the engine does not know
    // the name.
    return QStringLiteral(" LEFT JOIN %1 %2 ON %2.INN=%3 and %2.ID_RAION=%4 and %2.%5=%6")
        .arg(QLatin1String(table), QLatin1String(alias), inn, pick.arg(QStringLiteral("ID_RAION")),
             QLatin1String(keyColumn), pick.arg(QLatin1String(keyColumn)));
}

// Marks a join that neither drops nor repeats rows of the main table. The count may then leave it
// out, and the narrow sort may run before it. A join that can match twice must not be marked so:
// the count would be smaller than the list.
ViewerJoin lookup(const QString& text) { return {text, true}; }
ViewerJoin lookup(const char* text) { return lookup(s(text)); }
// Marks a join that can change the number of rows. The count keeps it whatever the conditions
// name, and the narrow sort applies it after sorting.
ViewerJoin rowsJoin(const char* text) { return {s(text), false}; }

// The aliases a fragment names ("A" of "A.FAM"), upper-cased.
QSet<QString> aliasesNamed(const QString& text)
{
    // An alias is a word led by a letter, followed by a dot and a further name, and not preceded
    // by a word character, a colon or a dot. "A.FAM=:FAM and B.INN is null" gives A and B; the
    // parameter :FAM gives nothing. This is a text search and not a parser: aliases inside
    // sub-selects are found as well, which does no harm in countJoins, where at worst one join
    // more is kept.
    static const QRegularExpression named(QStringLiteral("(?<![\\w:.])([A-Za-z]\\w*)\\.(?=[A-Za-z_])"));
    QSet<QString> out;
    for (auto it = named.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1).toUpper());
    return out;
}

// The aliases a join joins ("C" of " LEFT JOIN MASTER C on ..."), upper-cased.
QSet<QString> aliasesJoined(const QString& text)
{
    // Expects "join TABLE ALIAS on" with nothing else between; an "as" before the alias would not
    // match. A fragment with two joins gives both aliases. A look-up whose alias is not found here
    // shares nothing with the needed set, so countJoins drops it even when a condition names it,
    // and the count would then fail on an unknown alias.
    static const QRegularExpression joined(QStringLiteral("\\bjoin\\s+\\w+\\s+(\\w+)\\s+on\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    for (auto it = joined.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1).toUpper());
    return out;
}

// The joins the count of a journal needs under its conditions: those that
// decide the rows, the look-ups the conditions name, and whatever the kept
// ones name in turn (a join names only those before it).
QString countJoins(const QList<ViewerJoin>& joins, const QString& conditions)
{
    // Starts from the aliases in the conditions and grows as joins are kept. With conditions on A
    // and F.TIP_P in the prescriptions journal, the walk drops L, keeps PROV_OB F, whose text
    // names just A and F, and then drops the objects, the addresses, DISP_RAION and MASTER.
    QSet<QString> needed = aliasesNamed(conditions);
    QStringList kept;
    // The walk goes from the last join to the first. A join names only earlier ones, so when one
    // is reached, whatever could need it has already been decided; a forward walk would drop a
    // join before learning that a later one depends on it.
    for (auto it = joins.crbegin(); it != joins.crend(); ++it) {
        if (it->lookup && !aliasesJoined(it->text).intersects(needed))
            continue;
        // Prepending undoes the backward walk: the kept joins end up in their listed order, which
        // the SQL needs because a later join refers to earlier aliases.
        kept.prepend(it->text);
        needed.unite(aliasesNamed(it->text));
    }
    return kept.join(QString());
}

// An order clause (" ORDER BY A.FAM, A.GIB DESC") over the values of a
// sorting derived table K0: the values into `values` ("A.FAM as O1", ...)
// and the clause over them (" ORDER BY K0.O1, K0.O2 DESC"); empty where an
// item names anything but the main table A.
QString sortedBy(const QString& clause, QStringList& values)
{
    // A text that does not begin with ORDER BY, the empty one included, gives an empty result, and
    // viewerStatement then leaves its ordinary statement as it is.
    static const QRegularExpression head(QStringLiteral("^\\s*order\\s+by\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The first group is lazy and stops as soon as the rest can be read as a direction and a nulls
    // rule: "A.GIB DESC" splits into "A.GIB" and " DESC". The second group keeps its leading
    // blank, so it can be put straight after K0.O1 below.
    static const QRegularExpression item(
        QStringLiteral("^(.*?)((?:\\s+(?:asc|ascending|desc|descending))?(?:\\s+nulls\\s+(?:first|last))?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto h = head.match(clause);
    if (!h.hasMatch())
        return {};
    QStringList items;
    int depth = 0, start = h.capturedEnd();
    // Runs one step past the end and takes that step as a comma, so the last item is closed by the
    // same branch as the others. Commas inside parentheses do not split, which keeps an item such
    // as cast(A.X as numeric(18,2)) whole.
    for (int i = start; i <= clause.size(); ++i) {
        const QChar c = i < clause.size() ? clause[i] : QChar(u',');
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            items << clause.mid(start, i - start).trimmed();
            start = i + 1;
        } else if (c == u'\'' || c == u'"')
            return {}; // no literal in an order
    }
    QStringList keys;
    values.clear();
    for (const QString& text : std::as_const(items)) {
        const auto m = item.match(text);
        const QString value = m.captured(1).trimmed();
        // An item that names another alias would need its join inside the sorted table, and a bare
        // column or a select alias names no table at all; both give up here. `values` may be
        // partly filled by then, so the caller has to test the returned text and not the list.
        if (value.isEmpty() || aliasesNamed(value) != QSet<QString>{QStringLiteral("A")})
            return {};
        // The names count from 1 in the order of the items. " order by A.GIB DESC" fills `values`
        // with "A.GIB as O1" and returns " ORDER BY K0.O1 DESC".
        const QString name = QStringLiteral("O") + QString::number(values.size() + 1);
        values << value + QStringLiteral(" as ") + name;
        keys << QStringLiteral("K0.") + name + m.captured(2);
    }
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

const QString kRaion = QStringLiteral("RAION");

// The blocks must be appended in the order of their tags, without gaps: viewerJournal takes the
// entry at position tag - 1 and does not compare the tag field. A new journal goes to the end, and
// viewerMainTable needs its table and its upper bound extended with it.
QList<ViewerJournal> makeJournals()
{
    QList<ViewerJournal> out;
    const C raion{kRaion, s("Район"), 80};
    const C raion100{kRaion, s("Район"), 100};

    // 1 orders
    {
        ViewerJournal j;
        j.tag = 1;
        j.caption = s("Журнал распоряжений");
        j.columns = {{s("NOM"), s("№ расп."), 50},
                     {s("DAT_P"), s("Дата по плану"), 90, false, true},
                     {s("DAT_VINES"), s("Дата вынесения"), 90, false, true},
                     {s("DAT_BEG"), s("Дата начала"), 90, false, true},
                     {s("DAT_F"), s("Дата оконч."), 80, false, true},
                     {s("DAT_OTKAZ"), s("Дата отмены"), 80, false, true},
                     {s("TIP_P1"), s("Тип проверки"), 150, false, true},
                     {s("KOL_D"), s("Дней"), 30, false, true},
                     {s("FAM"), s("Инспектор"), 100, false, true},
                     {s("LIST_OBJCT_NAME"), s("Список ЭКНД на которые выписано распоряжение"), 200},
                     {s("POD_OBJ"), s("Подобъект"), 130, false, true},
                     raion};
        // These names are the result columns of the query in followOrder, which fills the lower
        // list from Q_PROSM1. A name changed on one side has to be changed on the other.
        j.lowerColumns = {{s("REAL_KND"), s("№ КНД"), 50},       {s("OBJCT_NAME"), s("Наименование ЭКНД"), 200},
                          {s("PUNKT_NAME"), s("Нас. пункт"), 120}, {s("STREET_NAME"), s("Улица"), 100},
                          {s("DOM"), s("Дом"), 50},                {s("KORP"), s("Корпус"), 50},
                          {s("LITER"), s("Литера"), 50}};
        // The filters refer to dates and orders by position (dateIndex, orderIndex). Inserting or
        // moving an entry therefore changes what an index already held by a caller selects.
        j.dates = {{s("По дате начала проверки"), s("A.DAT_BEG")},
                   {s("По дате по плану"), s("A.DAT_P")},
                   {s("По дате окончания проверки"), s("A.DAT_F")},
                   {s("По дате отмены проверки"), s("A.DAT_OTKAZ")},
                   {s("По дате вынесения распоряжения"), s("A.DAT_VINES")},
                   {s("По дате согласования с прокурат."), s("A.DATE_PROCURAT")}};
        j.orders = {{s("По номеру распоряжения"), s(" ORDER BY A.NOM,A.DAT_BEG")},
                    {s("По инспектору"), s(" ORDER BY A.FAM,A.DAT_BEG")},
                    {s("По дате начала проверки"), s(" ORDER BY A.DAT_BEG")},
                    {s("По дате по плану"), s(" ORDER BY A.DAT_P")},
                    {s("По дате окончания проверки"), s(" ORDER BY A.DAT_F")},
                    {s("По дате отмены проверки"), s(" ORDER BY A.DAT_OTKAZ")},
                    {s("По дате вынесения распоряжения"), s(" ORDER BY A.DAT_VINES")},
                    {s("По дате согласования с прокуратурой"), s(" ORDER BY A.DATE_PROCURAT")},
                    {s("По району и № проверки"), s(" ORDER BY A.ID_RAION,A.NOM")}};
        // The names of an order's objects are gathered by list() in a sub-select into one text
        // parted by "; ". A join to OB_PROV_TO_OBJCT would list an order with three objects three
        // times; this way it stays one row, and the count need not know about the objects.
        j.select = s("SELECT A.*, C.NAME2 AS TIP_P1, E.FULL_NAME AS RAION, (select list(Q.OBJCT_NAME,'; ') from "
                     "OB_PROV_TO_OBJCT W left join OBJCT Q on ") +
                   oneObjectCard(s("Q"), s("W.ID_RAION"), s("W.COD_IDENT")) +
                   s(" where W.ID_RAION=A.ID_RAION and W.UNI_PROVERKA=A.UNI) as LIST_OBJCT_NAME");
        j.from = s(" FROM PROV_OB A");
        j.joins = {lookup(" LEFT JOIN MASTER C on A.TIP_P=C.UNICOD"),
                   lookup(" LEFT JOIN DISP_RAION E on A.ID_RAION=E.COD")};
        // The filter columns are pasted into the conditions as they stand, so their alias has to
        // be A or one joined in this journal. The alias is also how countJoins learns that a join
        // is needed for the count.
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.supervisionColumn = s("A.TYP_NADZOR");
        j.departmentColumn = s("A.ID_RAION");
        j.typeColumn = s("A.TIP_P");
        j.form = s("TPR_OB_FORM");
        out << j;
    }
    // 2 acts
    {
        ViewerJournal j;
        j.tag = 2;
        j.caption = s("Журнал учета актов проверок");
        j.columns = {{s("BLANC_NOM"), s("Номер"), 40},
                     {s("DAT"), s("Дата рег."), 60},
                     {s("KOL_M"), s("Пункт."), 40},
                     {s("FAM"), s("Кем выдано"), 105},
                     {s("REAL_KND"), s("№ КНД"), 50},
                     {s("OBJCT_NAME"), s("Наименование объекта"), 190},
                     {s("ADRES"), s("Адрес"), 160},
                     {s("POD_OBJ"), s("Подобъект"), 150},
                     {s("NAME2"), s("Выписано при меропр."), 150},
                     raion};
        j.dates = {{s("По дате регистрации"), s("A.DAT")}, {s("По дате выдачи"), s("A.DAT_VIP")}};
        // The cast sorts by value: 9 comes before 10, where a text comparison would put 10 first.
        // It makes the statement fail when a number cannot be read as an integer, and for that
        // case retryWithoutOrder is set below: apply then opens the list again without a sort.
        j.orders = {{s("По номеру акта"), s(" ORDER BY cast(A.BLANC_NOM as integer),A.DAT")},
                    {s("По инспектору"), s(" ORDER BY A.ID_RAION,A.FAM,A.NOM")},
                    {s("По дате регистр. акта"), s(" ORDER BY A.DAT,A.NOM")},
                    {s("По району/номеру акта"), s(" ORDER BY A.ID_RAION,cast(A.BLANC_NOM as integer)")}};
        j.select =
            s("SELECT A.*,B.OBJCT_NAME,B.REAL_KND,C.NAME2,") + address("B", "K", "E") + s(", D.FULL_NAME AS RAION");
        j.from = s(" FROM OB_ACT A");
        j.joins = {lookup(" LEFT JOIN MASTER C on A.TIP_O=C.UNICOD"),
                   lookup(" LEFT JOIN DISP_RAION D ON D.COD=A.ID_RAION"), lookup(objectJoin("B", "A")),
                   lookup(addressJoins("B", "K", "E"))};
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.supervisionColumn = s("A.TYP_NADZOR");
        j.departmentColumn = s("A.ID_RAION");
        j.typeColumn = s("A.TIP_O");
        j.retryWithoutOrder = true;
        j.form = s("TACT_FORM");
        out << j;
    }
    // 3 prescriptions
    {
        ViewerJournal j;
        j.tag = 3;
        j.caption = s("Журнал учета предписаний");
        j.columns = {{s("BLANC_NOM"), s("Номер"), 40},
                     {s("DAT"), s("Дата"), 60},
                     {s("FAM"), s("Кем выдано"), 105},
                     {s("REAL_KND"), s("№ КНД"), 50},
                     {s("OBJCT_NAME"), s("Наименование объекта"), 190},
                     {s("ADRES"), s("Адрес"), 160},
                     {s("POD_OBJ"), s("Подобъект"), 120},
                     {s("NAME2"), s("Выписано при меропр."), 150},
                     {s("DAT_VIEP"), s("Срок вып."), 60},
                     {s("DAT_K_P"), s("Контр.пр."), 60},
                     {s("PROZ"), s("%вып."), 30},
                     {s("KOL_M"), s("вып. пункт"), 50},
                     {s("KOL_NV"), s("неисп. пункт"), 50},
                     {s("PROVERKA_NOM"), s("№ внепл. по контролю предп."), 160, true},
                     {s("PRKA_DAT_BEG"), s("Дата начала внепл. по контролю предп."), 160, true},
                     {s("PRKA_DAT_F"), s("Дата окончания внепл. по контролю предп."), 160, true},
                     raion};
        j.dates = {{s("По дате выдачи"), s("A.DAT")},
                   {s("По сроку выполнения"), s("A.DAT_VIEP")},
                   {s("По дате контрольной проверки"), s("A.DAT_K_P")}};
        // PROVERKA_NOM is a name from the select list and not a column of A. sortedBy would refuse
        // such an order, so it stays with the ordinary statement; this journal does not ask for
        // the narrow sort.
        j.orders = {{s("По номеру распоряжения"), s(" ORDER BY PROVERKA_NOM")},
                    {s("По инспектору"), s(" ORDER BY A.ID_RAION,A.FAM,A.NOM")},
                    {s("По дате предписания"), s(" ORDER BY A.DAT")},
                    {s("По району/номеру предписания"), s(" ORDER BY A.ID_RAION,A.NOM")}};
        // The control inspection of a prescription: the latest one planned for
        // it. Few inspections name a prescription, so the statistic of the
        // index on (ID_RAION, UNI_PREDP) says little and the engine would
        // take an index of the department alone, reading the department's
        // every inspection for every prescription: the plan is given.
        j.select = s("SELECT A.*, coalesce(G.OBJCT_NAME,B.OBJCT_NAME) as OBJCT_NAME,B.REAL_KND,C.NAME2,") +
                   address("B", "K", "E") +
                   s(", D.FULL_NAME AS RAION, L.NOM as PROVERKA_NOM, L.DAT_BEG as PRKA_DAT_BEG, L.DAT_F as PRKA_DAT_F");
        j.from = s(" FROM OB_PREDP A");
        // L is joined by the one key its sub-select picks, so a prescription with several control
        // inspections still gives one row and L may be a look-up. A dated inspection goes before
        // an undated one (nulls last), and of two with the same date the higher UNI wins. The plan
        // names the index PROV_OB_I_R_PR: if that index is dropped or renamed, the statement no
        // longer prepares.
        j.joins = {lookup(" LEFT JOIN MASTER C on A.TIP_O=C.UNICOD"),
                   lookup(" LEFT JOIN DISP_RAION D ON D.COD=A.ID_RAION"),
                   lookup(objectJoin("B", "A")),
                   lookup(objectJoin("G", "A", "COD_IDENT_OBJCT")),
                   lookup(addressJoins("B", "K", "E")),
                   lookup(" LEFT JOIN PROV_OB F ON A.ID_RAION=F.ID_RAION and A.UNI_PROVERKA=F.UNI"),
                   lookup(" LEFT JOIN PROV_OB L ON L.ID_RAION=A.ID_RAION and L.UNI=(select first 1 L9.UNI from PROV_OB "
                          "L9 where L9.ID_RAION=A.ID_RAION and L9.UNI_PREDP=A.UNI plan sort (L9 index "
                          "(PROV_OB_I_R_PR)) order by L9.DAT_BEG desc nulls last, L9.UNI desc)")};
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.supervisionColumn = s("A.TYP_NADZOR");
        j.departmentColumn = s("A.ID_RAION");
        // The type filter looks at the inspection during which the prescription was written,
        // joined as F, and not at the prescription's own TIP_O. A prescription without such an
        // inspection has a null here and drops out as soon as a type is chosen.
        j.typeColumn = s("F.TIP_P");
        // The condition behind this flag names A.DAT_VIEP and A.DAT_K_P literally, so it may be
        // set only for a journal whose main table has both columns.
        j.overdue = true;
        j.form = s("TPREDP_form");
        out << j;
    }
    // 4 propaganda
    {
        ViewerJournal j;
        j.tag = 4;
        j.caption = s("Журнал агитмассовой работы");
        j.columns = {{s("DAT"), s("Дата"), 52},
                     {s("REAL_KND"), s("№ КНД"), 60},
                     {s("OBJCT_NAME"), s("Наименование объекта"), 190},
                     {s("ADRES"), s("Адрес"), 160},
                     {s("POD_OBJ"), s("Подобъект"), 190},
                     {s("VID_A"), s("Вид агит. работы"), 190},
                     {s("NAME"), s("Тема"), 190},
                     {s("KOL"), s("Кол-во"), 30},
                     {s("KOL_L"), s("чел./тираж"), 30},
                     {s("FAM"), s("Исполнитель"), 90},
                     {s("PRIM"), s("Примечание"), 200},
                     raion100};
        // The single date needs no caption: with the date menu off, periodCaption gives the plain
        // title and does not read it.
        j.dates = {{QString(), s("A.DAT")}};
        j.dateMenu = false;
        j.orders = {{s("По дате"), s(" ORDER BY A.DAT,A.ID_RAION")},
                    {s("По инспектору"), s(" ORDER BY A.ID_RAION, A.FAM,A.DAT")},
                    {s("По виду работу"), s(" ORDER BY A.VID,A.DAT")},
                    {s("По району/дате"), s(" ORDER BY A.ID_RAION,A.DAT")}};
        // X and Z serve as the address aliases because E already stands for DISP_RAION here, while
        // the acts and prescriptions use K and E. An alias must be unique within a journal, for
        // the SQL itself and for the matching of joins to conditions.
        j.select = s("SELECT A.*, B.OBJCT_NAME,B.REAL_KND,C.NAME, D.NAME as VID_A, E.FULL_NAME AS RAION, D.NAME as "
                     "AGS_AGITNAME, C.NAME as AGS_TEM_NAME, ") +
                   address("B", "X", "Z");
        j.from = s(" FROM AGIT_RAB A");
        j.joins = {lookup(" left join AGS_TEM C on A.TEMA=C.COD"), lookup(" left join AGS_AGIT D on A.VID=D.COD"),
                   lookup(" left join DISP_RAION E on A.ID_RAION=E.COD"), lookup(objectJoin("B", "A")),
                   lookup(addressJoins("B", "X", "Z"))};
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.supervisionColumn = s("A.TYP_NADZOR");
        j.departmentColumn = s("A.ID_RAION");
        j.typeColumn = s("A.TIP_O");
        j.form = s("TAGIT_RAB_FORM");
        out << j;
    }
    // 5 fire automatics
    {
        ViewerJournal j;
        j.tag = 5;
        j.caption = s("Журнал установки ППА");
        j.columns = {{s("NOMER"), s("Номер"), 50},
                     {s("REAL_KND"), s("№ КНД"), 50},
                     {s("OBJCT_NAME"), s("Наименование объекта"), 190},
                     {s("ADRES"), s("Адрес"), 160},
                     {s("POD_OBJ"), s("Подобъект"), 190},
                     {s("NAME"), s("Наименование ППА"), 190},
                     {s("NADO_RUS"), s("Hеобх. уст-ка"), 50},
                     {s("KOL_PPA"), s("Кол-во"), 50},
                     {s("SERVICING_FIRMA"), s("Фирма осуществл. ТО и Р"), 170},
                     {s("TEH_SOST"), s("Техн. состояние"), 140},
                     {s("DAT_Y"), s("Установка"), 70},
                     {s("DAT_P"), s("Проверка"), 70},
                     {s("FAM"), s("Инспектор"), 105},
                     raion100};
        j.dates = {{s("По дате установки"), s("A.DAT_Y")},
                   {s("По дате проверки"), s("A.DAT_P")},
                   {s("По дате заключения договора"), s("A.DAT_TO")},
                   {s("По дате приемки в эксплуатацию"), s("A.DAT_PROEKT")}};
        j.orders = {{s("По инспектору"), s(" ORDER BY A.FAM")},
                    {s("По DAT_Y"), s(" ORDER BY A.DAT_Y")},
                    {s("По DAT_P"), s(" ORDER BY A.DAT_P")},
                    {s("По DAT_TO"), s(" ORDER BY A.DAT_TO")},
                    {s("По DAT_PROEKT"), s(" ORDER BY A.DAT_PROEKT")}};
        j.firstOrderChosen = true;
        // The columns are named one by one and not taken by A.*, so a field added to the list has
        // to be added here too. ID_RAION and UNI are not shown as columns but must stay: correct()
        // reads the key of the current row from them.
        j.select = s("SELECT case A.NADO when 'Y' then 'Да' else 'Нет' end as NADO_RUS, A.DAT_P, A.KOL_PPA, "
                     "A.NOMER, B.OBJCT_NAME, A.POD_OBJ, B.REAL_KND, C.NAME, G.NAME as SERVICING_FIRMA, E.NAME as "
                     "TEH_SOST, A.DAT_Y, A.FAM, F.FULL_NAME AS RAION, A.ID_RAION, A.UNI, A.COD_IDENT, ") +
                   address("B", "X", "Z");
        j.from = s(" FROM SR_PPA A");
        j.joins = {lookup(" LEFT JOIN DISP_RAION F ON A.ID_RAION=F.COD"),
                   lookup(objectJoin("B", "A")),
                   lookup(addressJoins("B", "X", "Z")),
                   lookup(" LEFT JOIN AGS_PPA C ON A.TIP=C.COD"),
                   lookup(" LEFT JOIN PROBAS E ON A.T_SOST=E.COD"),
                   lookup(oneByInn("OB_ORGANIZ", "COD", "G", s("A.INN_SERVICING"), s("A.ID_RAION")))};
        // No supervision column is set for this journal. viewerStatement then adds no supervision
        // condition, whatever the filter holds, and viewerDefaultFilters does not preset one.
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.departmentColumn = s("A.ID_RAION");
        j.form = s("TPPA_FORM");
        out << j;
    }
    // 6 training
    {
        ViewerJournal j;
        j.tag = 6;
        j.caption = s("Журнал учета обучения ПБ руководителей предприятий");
        j.columns = {{s("NOMER"), s("№"), 20},
                     {s("REAL_KND"), s("№ КНД"), 50},
                     {s("OBJCT_NAME"), s("Объект"), 150},
                     {s("ADRES"), s("Адрес"), 160},
                     {s("POD_OBJ"), s("Подобъект"), 100},
                     {s("DOLGN"), s("Должность"), 100},
                     {s("FIO"), s("Ф.И.О."), 150},
                     {s("DAT_NAPR"), s("Дата направл."), 90},
                     {s("DAT_OBUH"), s("Дата обучения"), 90},
                     {s("FIRMA_OBUH"), s("Фирма провод. обучение"), 150},
                     {s("N_DOC"), s("№ документа"), 150},
                     {s("FAM"), s("Инспектор"), 100},
                     raion100};
        j.dates = {{s("По дате обучения"), s("A.DAT_OBUH")},
                   {s("По дате направления на обучение"), s("A.DAT_NAPR")}};
        j.orders = {{s("По инспектору"), s(" ORDER BY A.FAM")},
                    {s("По дате обучения"), s(" ORDER BY A.DAT_OBUH")},
                    {s("По дате направления на обучение"), s(" ORDER BY A.DAT_NAPR")}};
        j.firstOrderChosen = true;
        j.select = s("SELECT A.*,B.OBJCT_NAME,B.REAL_KND, E.FULL_NAME AS RAION, G.NAME as FIRMA_OBUH, ") +
                   address("B", "X", "Z");
        j.from = s(" FROM OB_OBUH A");
        // Lets viewerStatement sort a small table of keys and sort values instead of the wide
        // joined rows. It needs a main table whose rows are identified by ID_RAION and UNI, since
        // the rows are found again by these two, and orders that name columns of A alone; with
        // another order the ordinary statement is used.
        j.narrowSort = true;
        j.joins = {lookup(" LEFT JOIN DISP_RAION E ON A.ID_RAION=E.COD"), lookup(objectJoin("B", "A")),
                   lookup(addressJoins("B", "X", "Z")),
                   lookup(oneByInn("OB_ORGANIZ", "COD", "G", s("A.INN"), s("A.ID_RAION")))};
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.supervisionColumn = s("A.TYP_NADZOR");
        j.departmentColumn = s("A.ID_RAION");
        j.form = s("TOBUH_FORM");
        out << j;
    }
    // 7 fire-proofing: the firm's name is named apart from the table's own FIRMA
    {
        ViewerJournal j;
        j.tag = 7;
        j.caption = s("Журнал учета проведения пропитки");
        j.columns = {{s("NOMER"), s("№"), 20},
                     {s("REAL_KND"), s("№ КНД"), 50},
                     {s("OBJCT_NAME"), s("Объект"), 140},
                     {s("ADRES"), s("Адрес"), 160},
                     {s("POD_OBJ"), s("Подобъект"), 100},
                     {s("DAT_PROP"), s("Дата обработки"), 90},
                     {s("DAT_K_P"), s("Срок действия"), 90},
                     {s("VID_PR"), s("Вид работ"), 150},
                     {s("FIRMA_NAME"), s("Фирма"), 90},
                     {s("NADO_RUS"), s("Необх. обработка"), 120},
                     {s("DAT_PROV"), s("Контр. проверка"), 60},
                     {s("SOST_RUS"), s("Тех. сост."), 90},
                     {s("FAM"), s("Инспектор"), 100},
                     raion};
        j.dates = {{s("По дате огнезащитной обработки"), s("A.DAT_PROP")},
                   {s("По дате контроль проверки"), s("A.DAT_PROV")},
                   {s("По сроку действия обработки"), s("A.DAT_K_P")}};
        j.orders = {{s("По номеру"), s(" ORDER BY A.NOMER")},
                    {s("По инспектору"), s(" ORDER BY A.FAM")},
                    {s("По DAT_PROP"), s(" ORDER BY A.DAT_PROP")},
                    {s("По DAT_PROV"), s(" ORDER BY A.DAT_PROV")},
                    {s("По DAT_K_P"), s(" ORDER BY A.DAT_K_P")}};
        j.firstOrderChosen = true;
        // A null is not equal to 'Y', so it falls into the else branch: a row with nothing entered
        // in NADO reads 'Нет', and one with nothing in SOST reads 'Не соответствует'.
        j.select = s("SELECT A.*,B.OBJCT_NAME, B.REAL_KND, G.NAME as FIRMA_NAME, case A.NADO when 'Y' then 'Да' "
                     "else 'Нет' end as NADO_RUS, case A.SOST when 'Y' then 'Соответствует' else 'Не соответствует' "
                     "end as SOST_RUS, K.FULL_NAME AS RAION, ") +
                   address("B", "X", "Z");
        j.from = s(" FROM OB_PROP A");
        j.narrowSort = true;
        j.joins = {lookup(" LEFT JOIN DISP_RAION K ON K.COD=A.ID_RAION"), lookup(objectJoin("B", "A")),
                   lookup(addressJoins("B", "X", "Z")),
                   lookup(oneByInn("OB_ORGANIZ", "COD", "G", s("A.INN"), s("A.ID_RAION")))};
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.departmentColumn = s("A.ID_RAION");
        j.form = s("TFireProof_Form");
        out << j;
    }
    // 8 fires
    {
        ViewerJournal j;
        j.tag = 8;
        j.caption = s("Журнал учета пожаров");
        j.columns = {{s("ORGANIZ"), s("ЮЛ/ИП"), 80},
                     {s("REAL_KND"), s("№ КНД"), 140},
                     {s("OBJCT_NAME"), s("Наименование объета"), 140},
                     {s("ADRES"), s("Адрес"), 160},
                     {s("POD_OBJ"), s("Подобъект"), 100},
                     {s("DAT_POG"), s("Дата пожара"), 80, false, true},
                     {s("DAT_RAZ"), s("Дата разбора"), 80, false, true},
                     {s("MESTO"), s("Место возникновения"), 160},
                     {s("PRICH"), s("Причина пожара"), 160},
                     {s("YSCHERB"), s("Ущерба"), 60, false, true},
                     {s("GIB"), s("Погибло"), 60, false, true},
                     {s("TRAVM"), s("Травмировано"), 80, false, true},
                     {s("REZ"), s("Результат разбора"), 160},
                     {s("FAM"), s("Инспектор"), 100, false, true},
                     raion};
        j.dates = {{s("По дате пожара"), s("A.DAT_POG")}, {s("По дате разбора"), s("A.DAT_RAZ")}};
        j.orders = {{s("По дате пожара"), s(" order by A.DAT_POG")},
                    {s("По дате разбора"), s(" order by A.DAT_RAZ")},
                    {s("По количеству погибших"), s(" order by A.GIB DESC")},
                    {s("По ущербу"), s(" order by A.YSCHERB DESC")}};
        j.firstOrderChosen = true;
        j.select = s("select A.*, D.NAME as ORGANIZ, M.NAME as MESTO, P.NAME as PRICH, N.NAME as REZ, C.REAL_KND, "
                     "C.OBJCT_NAME, B.FULL_NAME AS RAION, ") +
                   address("C", "X", "Z");
        j.from = s(" from POG_OBG A");
        // The sorted table holds one row per fire; the joins P and M are added after it and may
        // repeat a fire there. The count statement keeps both joins, so its total includes the
        // repeats and agrees with the list.
        j.narrowSort = true;
        // A cause or a place is found by a code that is not its key: a code
        // given twice lists the fire twice.
        j.joins = {lookup(" left join DISP_RAION B on A.ID_RAION=B.COD"),
                   lookup(objectJoin("C", "A")),
                   lookup(addressJoins("C", "X", "Z")),
                   lookup(oneByInn("OB_ORGANIZ", "COD", "D", s("C.INN"), s("A.ID_RAION"))),
                   rowsJoin(" left join AGS_PRIC P on A.ID_PRICH=P.UNICOD"),
                   rowsJoin(" left join AGS_MEST M on A.ID_MESTO=M.UNICOD"),
                   lookup(" left join AGS_REZ N on A.ID_REZ=N.COD")};
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.departmentColumn = s("A.ID_RAION");
        j.form = s("TPOG_Form");
        out << j;
    }
    // 9 risk assessments
    {
        ViewerJournal j;
        j.tag = 9;
        j.caption = s("Журнал учета НОР");
        j.columns = {{s("NOM"), s("№ п/п"), 80},
                     {s("REGIST_NOM"), s("Рег. номер"), 140},
                     {s("REG_ZEMK"), s("Дата регистрации в ЗЕМК"), 120},
                     {s("SROK_DEISTV"), s("Срок действия"), 160},
                     {s("RESULT_S"), s("Характер заключения"), 160},
                     {s("REAL_KND"), s("№ КНД"), 50},
                     {s("OBJCT_NAME"), s("Наименование объекта"), 190},
                     {s("ADRES"), s("Адрес"), 160},
                     {s("POD_OBJ"), s("Подобъект"), 120},
                     {s("NAME_SOCR"), s("Наименование ЮЛ/ИП"), 160},
                     {s("ADRS_UL"), s("Адрес ЮЛ/ИП"), 160},
                     {s("FIO_RUK"), s("Руководитель ЮЛ/ИП"), 160},
                     {s("INN_EXP"), s("Экспертная организация"), 160},
                     {s("EXP_LIC"), s("№ лицензии"), 80},
                     {s("FAM"), s("Инспектор"), 80},
                     {s("COD_IDENT"), s("COD_IDENT"), 80},
                     raion};
        j.dates = {{s("Дата регистрации в ЗЕМК"), s("A.REG_ZEMK")}, {s("Срок действия"), s("A.SROK_DEISTV")}};
        j.orders = {{s("По № п/п"), s(" order by A.NOM")},
                    {s("По Дате регистрации в ЗЕМК"), s(" order by A.REG_ZEMK")},
                    {s("По Сроку действия"), s(" order by A.SROK_DEISTV")},
                    {s("По характеру заключения"), s(" order by A.RESULT")}};
        // Two organisations are shown: ORG is found by the INN of the object, ORG3 by the INN in
        // the record itself. Where ORG3 is not found, INN_EXP shows the bare INN. RESULT_S has no
        // else branch, so a RESULT other than 0 or 1 stays empty, while the order by conclusion
        // sorts on the number and not on this text.
        j.select = s("select A.*, C.OBJCT_NAME, C.REAL_KND, C.COD_IDENT, ") + address("C", "X", "Z") +
                 s(", ORG.NAME_SOCR, ORG.FIO_RUK, case A.RESULT when 1 then 'положительное' when 0 then "
                   "'отрицательное' end as RESULT_S, coalesce(ORG.NAME_GOROD||' ','')||coalesce(ORG.NAME_PUNKT||' ','')"
                   "||coalesce(ORG.UR_ADR||' ','')||coalesce(ORG.NOM_DOM,'') as ADRS_UL, coalesce(ORG3.NAME_SOCR, "
                   "A.INN) as INN_EXP, ORG_LIC.NOM_LIC as EXP_LIC, B.FULL_NAME AS RAION");
        j.from = s(" from OB_NOR A");
        j.joins = {lookup(" left join DISP_RAION B on A.ID_RAION=B.COD"),
                   lookup(" left join OBJCT C on A.ID_RAION=C.ID_RAION and A.OBJCT_COD=C.OBJCT_COD"),
                   lookup(addressJoins("C", "X", "Z")),
                   lookup(oneByInn("OB_ORGANIZ", "COD", "ORG", s("C.INN"), s("A.ID_RAION"))),
                   lookup(oneByInn("OB_ORGANIZ", "COD", "ORG3", s("A.INN"), s("A.ID_RAION"))),
                   lookup(oneByInn("OB_ORG_LICENCE", "UNI", "ORG_LIC", s("A.INN"), s("A.ID_RAION")))};
        // The record finds its object by OBJCT_COD, so the kind number is read from the joined
        // card C. A chosen kind therefore brings the join C into the count, which otherwise goes
        // without it.
        j.kindColumn = s("C.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.departmentColumn = s("A.ID_RAION");
        j.form = s("TForm_nor");
        out << j;
    }
    // 10 declarations (their date carries the time of day)
    {
        ViewerJournal j;
        j.tag = 10;
        j.caption = s("Журнал учета Деклараций");
        j.columns = {{s("NOM"), s("Рег. номер"), 130},
                     {s("DAT_NOM"), s("Дата присвоения номера"), 150},
                     {s("FIO_CREATE"), s("ФИО разработчика"), 120},
                     {s("SOST"), s("Состояние"), 80},
                     {s("FAM"), s("Инспектор"), 80},
                     {s("REAL_KND"), s("№ КНД"), 50},
                     {s("OBJCT_NAME"), s("Наименование ЭКНД"), 200},
                     {s("ADRES"), s("Адрес"), 160},
                     raion};
        // The last value marks a column with a time of day. viewerStatement then compares with the
        // start of the day after the period's end, because "between" with a bare end date would
        // stop at midnight and lose the records of the last day.
        j.dates = {{QString(), s("A.DAT_NOM"), true}};
        j.dateMenu = false;
        j.periodHint = false;
        j.orders = {{s("По дате"), s(" order by A.DAT_NOM")}, {s("По состоянию"), s(" order by A.SOST")}};
        j.firstOrderChosen = true;
        j.select = s("select A.*, C.COD_IDENT, C.OBJCT_NAME, C.REAL_KND, C.DOM, C.KORP, C.LITER, ") +
                   address("C", "X", "Z") + s(", B.FULL_NAME as RAION");
        j.from = s(" from OB_DECLAR A");
        j.joins = {lookup(" left join DISP_RAION B on A.ID_RAION=B.COD"),
                   lookup(" left join OBJCT C on A.ID_RAION=C.ID_RAION and A.OBJCT_COD=C.OBJCT_COD"),
                   lookup(addressJoins("C", "X", "Z"))};
        j.kindColumn = s("C.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.departmentColumn = s("A.ID_RAION");
        j.form = s("TForm_declaration");
        out << j;
    }
    // 11 representations, 12 information letters
    for (const bool letters : {false, true}) {
        // One block makes two journals over the same table OB_PRED, parted by fixedCondition
        // below: COD_P equal to 1 or above 29. Rows with codes 2 to 29 appear in neither. The loop
        // takes false first, so tag 11 is appended before tag 12 and the positions stay equal to
        // the tags.
        ViewerJournal j;
        j.tag = letters ? 12 : 11;
        j.caption = letters ? s("Журнал учета Информационных писем") : s("Журнал учета Представлений");
        if (letters)
            j.columns = {{s("N_ISX"), s("№ исходящего"), 130},
                         {s("AGS_PREDNAME"), s("Наименование инф. письма"), 150},
                         {s("REAL_KND"), s("№ КНД"), 50},
                         {s("OBJCT_NAME"), s("Наименование ЭКНД"), 200},
                         {s("ADRES"), s("Адрес"), 160},
                         {s("DAT_S"), s("Дата отправления"), 120},
                         {s("DAT_P"), s("Дата получения"), 80},
                         {s("DAT_OTVET"), s("Дата ответа"), 80},
                         {s("FAM"), s("Инспектор"), 80},
                         raion};
        else
            j.columns = {{s("NOM"), s("№ представления"), 130},
                         {s("N_ISX"), s("№ исходящего"), 130},
                         {s("REAL_KND"), s("№ КНД"), 50},
                         {s("OBJCT_NAME"), s("Наименование ЭКНД"), 200},
                         {s("ADRES"), s("Адрес"), 160},
                         {s("POD_OBJ"), s("Подобъект"), 100},
                         {s("N_ADM"), s("№ ДАП"), 80},
                         {s("AGS_PREDNAME"), s("Наименование представления"), 150},
                         {s("DAT_S"), s("Отправление"), 120},
                         {s("DAT_P"), s("Получение"), 80},
                         {s("DAT_OTVET"), s("Ответ"), 80},
                         {s("FAM"), s("Инспектор"), 80},
                         raion};
        j.dates = {{s("По дате отправления"), s("A.DAT_S")},
                   {s("По дате получения"), s("A.DAT_P")},
                   {s("По дате ответа"), s("A.DAT_OTVET")}};
        j.orders = {{s("По дате отправления"), s(" order by A.DAT_S")},
                    {s("По дате получения"), s(" order by A.DAT_P")},
                    {s("По дате ответа"), s(" order by A.DAT_OTVET")}};
        // Being put first, this order becomes the preset one through firstOrderChosen: letters
        // open sorted by outgoing number, representations by the date of sending. It also shifts
        // the positions of the other orders by one for the letters.
        if (letters)
            j.orders.prepend({s("По номеру исходящего"), s(" order by A.N_ISX")});
        j.firstOrderChosen = true;
        j.select = s("select A.*, C.NAME as AGS_PREDNAME, B.OBJCT_NAME, B.DOM, B.KORP, B.LITER, B.REAL_KND, ") +
                   address("B", "X", "Z") + s(", K.FULL_NAME as RAION");
        j.from = s(" from OB_PRED A");
        j.narrowSort = letters;
        j.joins = {lookup(" left join AGS_PRED C on A.COD_P=C.COD"), lookup(objectJoin("B", "A")),
                   lookup(addressJoins("B", "X", "Z")), lookup(" LEFT JOIN DISP_RAION K ON K.COD=A.ID_RAION")};
        j.fixedCondition = letters ? s("A.COD_P>29") : s("A.COD_P=1");
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        if (letters)
            j.supervisionColumn = s("A.TYP_NADZOR");
        j.departmentColumn = s("A.ID_RAION");
        j.typeColumn = s("A.TIP_O");
        j.form = letters ? s("TInf_letter_Form") : s("TPredst_Form");
        out << j;
    }
    // 13 man-made emergencies
    {
        ViewerJournal j;
        j.tag = 13;
        j.caption = s("Реестр ЧС техногенного характера");
        j.columns = {{s("ORGANIZ"), s("ЮЛ/ИП"), 80, false, true},
                     {s("OBJCT_NAME"), s("Наименование объекта"), 150, false, true},
                     {s("ADRES"), s("Адрес"), 160, false, true},
                     {s("DATE_ZVK"), s("Дата ЧС"), 80, false, true},
                     {s("SCALE"), s("Масштаб ЧС"), 80, false, true},
                     {s("VID_CHS"), s("Вид ЧС"), 160, false, true},
                     {s("REASON"), s("Причина ЧС"), 160, false, true},
                     {s("YSCHERB"), s("Ущерба"), 60, false, true},
                     {s("GIB"), s("Погибло"), 60, false, true},
                     {s("TRAVM"), s("Травмировано"), 60, false, true},
                     {s("FAM"), s("Инспектор"), 60, false, true}};
        j.dates = {{s("По дате ЧС"), s("A.DATE_ZVK")}, {s("По дате ликвидации"), s("A.DATE_LIC")}};
        j.orders = {{s("По дате ЧС"), s(" order by A.DATE_ZVK")},
                    {s("По дате ликвидации"), s(" order by A.DATE_LIC")},
                    {s("По гибели"), s(" order by A.GIB DESC")},
                    {s("По ущербу"), s(" order by A.YSCHERB DESC")}};
        j.firstOrderChosen = true;
        j.select = s("select A.*, C.OBJCT_NAME, D.NAME as ORGANIZ, V.NAME as VID_CHS, S.NAME as SCALE, ") +
                   address("C", "X", "Z");
        j.from = s(" from CHS_OBG A");
        j.narrowSort = true;
        j.joins = {lookup(" left join AGS_VID_CHS V on A.ID_VIDCHS=V.ID"),
                   lookup(" left join AGS_SCALE_CHS S on A.ID_SCALE=S.ID"), lookup(objectJoin("C", "A")),
                   lookup(addressJoins("C", "X", "Z")),
                   lookup(oneByInn("OB_ORGANIZ", "COD", "D", s("C.INN"), s("A.ID_RAION")))};
        j.kindColumn = s("A.COD_IDENT");
        j.inspectorColumn = s("A.FAM");
        j.departmentColumn = s("A.ID_RAION");
        // Unavailable differs from None: correct() goes through its checks and then tells the user
        // that the option is not available, while None makes it return without a word. No form is
        // named here, since openWindow is not reached.
        j.correction = ViewerCorrection::Unavailable;
        out << j;
    }
    // 14 the weekly summary: one row per inspector (its statement is built apart)
    {
        ViewerJournal j;
        j.tag = 14;
        j.caption = s("Сводный еженедельный отчет о проделанной работе ОГПН");
        // The names have to match the result columns of weeklyStatement: TMP and RAION from its
        // outer select, the rest from kWeekly. They are matched by name, so the two lists may
        // differ in order, as KOLPROV_OB3 and KOLPROV_OB8 do.
        j.columns = {{s("TMP"), s("Ф.И.О. инспектора"), 90, false, true},
                     {s("KOLPROV_OB1"), s("Плановых"), 60, false, true},
                     {s("KOLPROV_OB2"), s("Внеплан.(по контр.)"), 60, false, true},
                     {s("KOLPROV_OB3"), s("Внеплан.(др.)"), 60, false, true},
                     {s("KOLPROV_OB8"), s("По пожару"), 60, false, true},
                     {s("KOLOB_ACT"), s("Актов"), 60, false, true},
                     {s("KOLOB_ACTPUNKT"), s("Пунктов в актах"), 60, false, true},
                     {s("KOLOB_PREDP"), s("Предписаний выпис."), 60, false, true},
                     {s("KOLOB_PREDPPUNKT"), s("Пунктов в предп."), 60, false, true},
                     {s("KOLOB_PREDPCONTROL"), s("Предп. проконтроллировано"), 60, false, true},
                     {s("KOLOB_PREDPCONTROLPUNKT"), s("Пунктов в предп. проконтрол."), 60, false, true},
                     {s("KOLOB_PREDPCONTROLPUNKTNEISP"), s("Неисп. пунктов в предп. проконтрол."), 60, false, true},
                     {s("KOLPRTCL"), s("Протоколов сост."), 60, false, true},
                     {s("KOLPOSTAN"), s("Постановлений сост."), 60, false, true},
                     {s("KOLPOSTANSHTRAF"), s("Постановлений(Штраф)"), 60, false, true},
                     {s("KOLPOSTANSHTRAFSUMMA"), s("Сумма штрафов"), 60, false, true},
                     {kRaion, s("Район"), 80, false, true}};
        j.dateMenu = false;
        j.periodHint = false;
        j.orders = {{s("По фамилии инспектора"), s(" ORDER BY A.TMP")},
                    {s("По кол-ву плановых"), s(" ORDER BY KOLPROV_OB1")},
                    {s("По кол-ву внеплан. по контролю"), s(" ORDER BY KOLPROV_OB2")},
                    {s("По кол-ву актов"), s(" ORDER BY KOLOB_ACT")},
                    {s("По кол-ву предписаний"), s(" ORDER BY KOLOB_PREDP")}};
        // Kinds and supervision filter the counted records, which weeklyStatement calls B, while
        // the inspector and the departments filter the inspectors A. The select, from and joins
        // stay empty in this entry, so head() gives an empty text for it.
        j.kindColumn = s("B.COD_IDENT");
        j.inspectorColumn = s("A.TMP");
        j.supervisionColumn = s("B.TYP_NADZOR");
        j.departmentColumn = s("A.ID_RAION");
        j.retryWithoutOrder = true;
        // The whole result is read at once. The total is then the number of rows fetched, and
        // countRows does not have to run this heavy statement a second time.
        j.readWhole = true;
        j.correction = ViewerCorrection::None;
        out << j;
    }
    // 15 violations written in prescriptions: AGS_WORK A, its prescription B
    {
        ViewerJournal j;
        j.tag = 15;
        j.caption = s("Журнал учета выписанных нарушений по предписаниям");
        j.columns = {{s("REAL_KND"), s("Номер КНД"), 105},
                     {s("OBJCT_NAME"), s("Наименование объекта"), 190},
                     {s("NAME"), s("Вид нарушения"), 105},
                     {s("SROK_VIP"), s("Срок выполнения"), 105},
                     {s("DATE_VIP"), s("Дата выполнения"), 105},
                     {s("NAIMEN"), s("Наименование нарушения"), 105},
                     {s("FULL_NAME_DOC"), s("Полное наименовение документа"), 105},
                     {s("BLANC_NOM"), s("№ преписания"), 105},
                     {s("DAT_K_P"), s("Дата контр. проверки предп."), 105},
                     {s("FAM"), s("Предписание составил"), 105},
                     {s("DAT"), s("Дата выдачи предп."), 105, true},
                     {s("DAT_VIEP"), s("Срок вып. предп."), 105, true},
                     {s("KOL_M"), s("Кол-во выпис. пунктов"), 105},
                     {s("KOL_NV"), s("Кол-во неисп. пунктов"), 105},
                     raion};
        j.dates = {{s("По сроку выполнения мероприятия"), s("A.SROK_VIP")},
                   {s("По дате выполнения мероприятия"), s("A.DATE_VIP")},
                   {s("По дате контрольной проверки предписания"), s("B.DAT_K_P")}};
        j.orders = {{s("По сроку выполнения меропр."), s(" ORDER BY A.SROK_VIP")},
                    {s("По дате выполнения меропр."), s(" ORDER BY A.DATE_VIP")},
                    {s("По дате контр. проверки предп."), s(" ORDER BY B.DAT_K_P")},
                    {s("По названию объекта"), s(" ORDER BY OBJCT_NAME")},
                    {s("По фамилии инспектора"), s(" ORDER BY FAM")}};
        j.select = s("select coalesce(G.OBJCT_NAME,C.OBJCT_NAME) as OBJCT_NAME, coalesce(G.REAL_KND,C.REAL_KND) as "
                     "REAL_KND, D.FULL_NAME AS RAION, B.BLANC_NOM, B.DAT_K_P, B.KOL_M, B.KOL_NV, B.FAM, B.DAT_VIEP, "
                     "B.DAT, A.*");
        j.from = s(" from AGS_WORK A");
        // B must come first, as both object cards and several filters name it. G is the card by
        // COD_IDENT_OBJCT and C the one by COD_IDENT; the select prefers G and falls back to C. An
        // item without its prescription still has a row, but a period on B.DAT_K_P or a filter on
        // B leaves it out.
        j.joins = {lookup(" left join OB_PREDP B on A.ID_RAION=B.ID_RAION and A.PREDP=B.UNI"),
                   lookup(objectJoin("C", "B")), lookup(objectJoin("G", "B", "COD_IDENT_OBJCT")),
                   lookup(" LEFT JOIN DISP_RAION D ON D.COD=A.ID_RAION")};
        j.kindColumn = s("B.COD_IDENT");
        j.inspectorColumn = s("B.FAM");
        j.supervisionColumn = s("B.TYP_NADZOR");
        j.departmentColumn = s("A.ID_RAION"); // the items' own, for their date indexes
        j.correction = ViewerCorrection::None;
        out << j;
    }
    return out;
}

const QList<ViewerJournal>& journals()
{
    // Built at the first call and kept until the program ends, so references and pointers to an
    // entry stay valid. It must not be asked for from a static initialiser of another source file:
    // kRaion, which the entries copy, may not be constructed by then.
    static const QList<ViewerJournal> all = makeJournals();
    return all;
}

// The weekly summary counts each inspector's records of several tables in
// the period. Each table (with the date column it is counted by) is read
// once: one grouped statement gives every inspector's counts of it, and the
// inspectors' own rows, with zero counts, keep those without any record.
struct WeeklyColumn {
    const char* name;
    const char* table;
    // Part of the grouping key: a table counted by two dates is read by two statements. OB_PREDP
    // is counted by DAT for what was written in the period and by DAT_K_P for what was controlled
    // in it.
    const char* dateColumn;
    const char* value; // the aggregate over the table's rows B of one inspector
    // The zeros keep a count at 0 for an inspector without records. The sums use a null instead,
    // cast so that the column has the same type in each part of the union; sum() skips nulls, so
    // an inspector without acts shows an empty number of points and not 0.
    const char* none;  // the value where the table does not count it
};
// The four inspection counts do not overlap: KOLPROV_OB3 takes whatever is not 1, 2 or 8. An
// inspection with a null TIP_P is in none of them, because "not in" is not true for a null.
const WeeklyColumn kWeekly[] = {
    {"KOLPROV_OB1", "PROV_OB", "DAT_F", "count(case when B.TIP_P=1 then 1 end)", "0"},
    {"KOLPROV_OB2", "PROV_OB", "DAT_F", "count(case when B.TIP_P=2 then 1 end)", "0"},
    {"KOLPROV_OB8", "PROV_OB", "DAT_F", "count(case when B.TIP_P=8 then 1 end)", "0"},
    {"KOLPROV_OB3", "PROV_OB", "DAT_F", "count(case when B.TIP_P not in (1,2,8) then 1 end)", "0"},
    {"KOLOB_ACT", "OB_ACT", "DAT_VIP", "count(*)", "0"},
    {"KOLOB_ACTPUNKT", "OB_ACT", "DAT_VIP", "sum(B.KOL_M)", "cast(null as bigint)"},
    {"KOLOB_PREDP", "OB_PREDP", "DAT", "count(*)", "0"},
    {"KOLOB_PREDPPUNKT", "OB_PREDP", "DAT", "sum(B.KOL_M)", "cast(null as bigint)"},
    {"KOLOB_PREDPCONTROL", "OB_PREDP", "DAT_K_P", "count(*)", "0"},
    {"KOLOB_PREDPCONTROLPUNKT", "OB_PREDP", "DAT_K_P", "sum(B.KOL_M)", "cast(null as bigint)"},
    {"KOLOB_PREDPCONTROLPUNKTNEISP", "OB_PREDP", "DAT_K_P", "sum(B.KOL_NV)", "cast(null as bigint)"},
    {"KOLPRTCL", "OB_ADMPR", "DAT_PRTCL", "count(*)", "0"},
    {"KOLPOSTAN", "OB_ADMPR", "DAT_POST", "count(*)", "0"},
    {"KOLPOSTANSHTRAF", "OB_ADMPR", "DAT_POST", "count(case when B.TIP_AD_PR=:SHTRAF then 1 end)", "0"},
    {"KOLPOSTANSHTRAFSUMMA", "OB_ADMPR", "DAT_POST", "sum(case when B.TIP_AD_PR=:SHTRAF then B.SUMMA end)",
     "cast(null as numeric(18,2))"},
};

// The weekly summary's statement. The conditions are whole fixed fragments:
// kinds and supervision on the counted rows B; the inspector and the
// departments on the inspectors A, and again on B so that each table is read
// only for them.
QString weeklyStatement(const QString& kinds, const QString& supervision, const QString& inspector,
                        const QString& departments, const QString& countedInspector, const QString& countedDepartments)
{
    // The inspectors themselves: every one not dismissed, with nothing counted.
    QStringList own{QStringLiteral("A.ID_RAION"), QStringLiteral("A.TMP"), QStringLiteral("1 as INSP")};
    // These names become the column names of the whole union, which takes them from its first
    // select. The counted parts that follow have no names and fit by position alone.
    for (const WeeklyColumn& c : kWeekly)
        own << QLatin1String(c.none) + QStringLiteral(" as ") + QLatin1String(c.name);
    QStringList parts{QStringLiteral("select ") + own.join(QStringLiteral(", ")) +
                      QStringLiteral(" from FIO A where ((A.UVOLEN is null) or (A.UVOLEN<>'Y'))") + inspector +
                      departments};
    // One grouped statement per table and date column, in the order of the columns.
    QList<QPair<QLatin1String, QLatin1String>> counted;
    // Collects the distinct pairs of table and date in the order of their first use. The fifteen
    // columns come down to six: PROV_OB by DAT_F, OB_ACT by DAT_VIP, OB_PREDP by DAT and by
    // DAT_K_P, OB_ADMPR by DAT_PRTCL and by DAT_POST. With the inspectors' own rows the union has
    // seven parts.
    for (const WeeklyColumn& c : kWeekly) {
        const QPair<QLatin1String, QLatin1String> key(QLatin1String(c.table), QLatin1String(c.dateColumn));
        if (!counted.contains(key))
            counted << key;
    }
    for (const auto& [table, date] : counted) {
        // The third value stands in the place of INSP: 0 marks a row of counts, 1 a row that comes
        // from the inspectors' table. The loop below goes through the whole of kWeekly again, so
        // each part has a value for each column in the same place as in the first select.
        QStringList values{QStringLiteral("B.ID_RAION"), QStringLiteral("B.FAM"), QStringLiteral("0")};
        for (const WeeklyColumn& c : kWeekly)
            values << (QLatin1String(c.table) == table && QLatin1String(c.dateColumn) == date ? QLatin1String(c.value)
                                                                                              : QLatin1String(c.none));
        // The fragments passed in each begin with " and ", so they can follow the fixed conditions
        // directly, and an unset filter is just an empty text. Records without a name are left
        // out, as they could not be joined to an inspector.
        parts << QStringLiteral("select ") + values.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table +
                     QStringLiteral(" B where B.") + date +
                     QStringLiteral(" between :P1 and :P2 and B.FAM is not null") +
                     kinds + supervision + countedInspector + countedDepartments +
                     QStringLiteral(" group by B.ID_RAION, B.FAM");
    }
    QStringList totals{QStringLiteral("A.TMP"), QStringLiteral("D.FULL_NAME as RAION")};
    for (const WeeklyColumn& c : kWeekly)
        totals << QStringLiteral("sum(A.") + QLatin1String(c.name) + QStringLiteral(") as ") + QLatin1String(c.name);
    // Records meet their inspector by department and name. An inspector with three acts has a row
    // with INSP 1 and zeros and one with INSP 0 and 3 acts: the sum is 3, the maximum 1. A name
    // found only in records, such as a dismissed inspector, has a maximum of 0 and is dropped by
    // the having clause. Since the inspectors' own rows count nothing, a name entered twice in FIO
    // does not double the counts.
    return QStringLiteral("select distinct ") + totals.join(QStringLiteral(", ")) + QStringLiteral(" from (") +
           parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") A join DISP_RAION D on D.COD=A.ID_RAION group by A.ID_RAION, A.TMP, D.FULL_NAME having "
                          "max(A.INSP)=1");
}

} // namespace

const ViewerJournal& viewerJournal(int tag)
{
    // A tag outside the list gives the prescriptions, tag 3, and not an error. The returned
    // reference points into the static list and can be kept.
    const QList<ViewerJournal>& all = journals();
    return all[(tag >= 1 && tag <= all.size() ? tag : 3) - 1];
}

QString viewerMainTable(int tag)
{
    // In the order of the tags, as the journals are. The narrow sort joins this table again under
    // the alias A, so each name must be the table in that journal's from clause. A tag out of
    // range gives the table of tag 3, in step with viewerJournal.
    static const char* const tables[] = {"PROV_OB",  "OB_ACT",  "OB_PREDP",  "AGIT_RAB", "SR_PPA",
                                         "OB_OBUH",  "OB_PROP", "POG_OBG",   "OB_NOR",   "OB_DECLAR",
                                         "OB_PRED",  "OB_PRED", "CHS_OBG",   "FIO",      "AGS_WORK"};
    return QString::fromLatin1(tables[(tag >= 1 && tag <= 15 ? tag : 3) - 1]);
}

QStringList viewerAddedNames(int tag)
{
    // The names after " as " and the bare joined columns of the select list.
    const QString head = viewerJournal(tag).head();
    QStringList out;
    // Searches the whole head, joins included, for a name after "as". For the training journal
    // this gives RAION, FIRMA_OBUH and ADRES; the joined columns without a new name are found by
    // the second search. The weekly summary has an empty head and so gives an empty list.
    static const QRegularExpression as(QStringLiteral("\\b(?:as|AS|As)\\s+([A-Za-z_0-9]+)"));
    for (auto it = as.globalMatch(head); it.hasNext();)
        out << it.next().captured(1).toUpper();
    // A bare column has a blank or comma before it and a comma or "from" behind it, so arguments
    // such as K.NAME in COALESCE(K.NAME||' ','') are passed over. What stands behind is looked at
    // but not consumed: in ",B.OBJCT_NAME,B.REAL_KND" the middle comma closes one column and opens
    // the next.
    static const QRegularExpression bare(QStringLiteral("[ ,]([A-Z]+[0-9]?)\\.([A-Z_0-9]+)\\s*(?=,|\\s+from|\\s+FROM)"));
    const int from = head.indexOf(QRegularExpression(QStringLiteral("\\sfrom\\s"), QRegularExpression::CaseInsensitiveOption));
    // Cuts the text after the first "from" and its two blanks, six characters, so that the last
    // column of the list still has the "from" behind it that the expression asks for. The
    // conditions of the joins, which also name columns, stay outside.
    const QString list = head.left(from + 6);
    for (auto it = bare.globalMatch(list); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) != QLatin1String("A"))
            out << m.captured(2).toUpper();
    }
    out.removeDuplicates();
    return out;
}

QList<ViewerTypeNode> viewerTypeNodes(TDataModule1& dm)
{
    // The four fixed nodes carry false, the types read from MASTER true; those come between the
    // third fixed node and the last. The query leaves out UNICOD 2 because the second node already
    // stands for it.
    QList<ViewerTypeNode> out{{QStringLiteral("Плановые"), 1, false},
                              {QStringLiteral("Внеплановые по контролю предписания"), 2, false},
                              {QStringLiteral("Внеплановые"), -2, false}};
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1,
                    QStringLiteral("select UNICOD, NAME2 from MASTER where COD=2 and UNICOD<>2 order by UNICOD"));
    q.execute();
    while (!q.eof()) {
        out.append({q.value(1).toString().trimmed(), q.value(0).toInt(), true});
        q.next();
    }
    q.close();
    out.append({QStringLiteral("По пожару"), 8, false});
    return out;
}

QString ViewerJournal::head() const
{
    // Fragments are glued without separators, so from and each join have to begin with a blank.
    // The conditions are put straight after this text, which is why nothing may follow the joins
    // here.
    QString out = select + from;
    for (const ViewerJoin& j : joins)
        out += j.text;
    return out;
}

// ---------------------------------------------------------------- the logic

ViewerFilters viewerDefaultFilters(int tag)
{
    const ViewerJournal& j = viewerJournal(tag);
    ViewerFilters f;
    // The period ends today and starts seven days earlier. Both ends count, so it covers eight
    // days: opened on the 15th, it runs from the 8th to the 15th.
    f.to = appclock::today();
    f.from = f.to.addDays(-7);
    // Journals without this flag keep the order index that ViewerFilters starts with. The check
    // for an empty list keeps the index from pointing at an order that does not exist.
    if (j.firstOrderChosen && !j.orders.isEmpty())
        f.orderIndex = 0;
    if (!j.supervisionColumn.isEmpty())
        f.supervision = 1;
    return f;
}

// The filters are the base part of the object, so names like inspector and dateIndex in the
// methods below mean the current choice. The journal is held by pointer and not owned; its entry
// lives in the static list.
ViewerLogic::ViewerLogic(TDataModule1& dm, int tag)
    : ViewerFilters(viewerDefaultFilters(tag)), dm_(dm), tag_(tag), journal_(&viewerJournal(tag))
{
}

// viewerStatement makes the same test for itself, as it works without a ViewerLogic. Both must be
// changed together, or the window and the statement would disagree on whether several departments
// are shown.
bool ViewerLogic::regional() const { return Global.tip_bd == 3 || Global.tip_bd == 4; }

QString ViewerLogic::periodCaption() const
{
    // Without a date menu, or with an index outside the list, the title stays general; otherwise
    // the chosen date's caption is quoted in it.
    if (!journal_->dateMenu || dateIndex < 0 || dateIndex >= journal_->dates.size())
        return QStringLiteral("Период анализа");
    return QStringLiteral("Период анализа \"") + journal_->dates[dateIndex].caption + QLatin1Char('"');
}

// The dataset belongs to the data module and is not private to the viewer: a record window opened
// with context 90 works from this query, its parameters and its current row.
db::Dataset& ViewerLogic::rows() const { return dm_.ds(QStringLiteral("Q_PROSM")); }
db::Dataset& ViewerLogic::orderObjects() const { return dm_.ds(QStringLiteral("Q_PROSM1")); }

ViewerStatement viewerStatement(int tag, const ViewerFilters& f)
{
    const ViewerJournal& j = viewerJournal(tag);
    const bool regional = Global.tip_bd == 3 || Global.tip_bd == 4;
    // The binding takes the fields of ViewerFilters by position. A field added there stops this
    // line from compiling, but two neighbouring fields of one type that change places would be
    // swapped here without a message.
    const auto& [from, to, dateIndex, orderIndex, inspector, kinds, supervision, types, overdue] = f;
    ViewerStatement st;
    QVariantMap& p = st.params;
    p.insert(QStringLiteral("P1"), from);
    p.insert(QStringLiteral("P2"), to);
    // The filters in their order: kinds, inspector, supervision, departments, types, overdue.
    const QString kindCondition = ObjectKinds(kinds).condition(j.kindColumn, QStringLiteral("K"), p);
    // Only 1, 2 and 3 filter; another value means no restriction. The parameter TYP is entered
    // just when the text contains :TYP, and FAM is handled the same way, so the map follows the
    // markers in use.
    const QString supervisionCondition =
        supervision >= 1 && supervision <= 3 && !j.supervisionColumn.isEmpty()
            ? QStringLiteral(" and ") + j.supervisionColumn + QStringLiteral("=:TYP")
            : QString();
    if (!supervisionCondition.isEmpty())
        p.insert(QStringLiteral("TYP"), supervision);
    // Built once and reused as text for the main table and, in the weekly summary, for the counted
    // rows. A second build would go through the parameter map again, while the markers in the
    // finished text can be repeated freely.
    const QString departmentList = regional ? DistrictInList(DistrictIds(), QStringLiteral("R"), p) : QString();
    if (!regional)
        p.insert(QStringLiteral("RAION"), Global.id_raion);
    // The condition has no empty form: outside a regional database it fixes the department to
    // Global.id_raion, in a regional one to the district list. Each statement built here is
    // restricted to departments in one way or the other.
    auto departmentsOn = [&](const QString& column) {
        return QStringLiteral(" and ") + column +
               (regional ? QStringLiteral(" in ") + departmentList : QStringLiteral("=:RAION"));
    };
    const QString departments = departmentsOn(j.departmentColumn);
    if (!inspector.isEmpty())
        p.insert(QStringLiteral("FAM"), inspector);
    // The field is captured under its own name from f because a structured binding cannot be
    // captured by a lambda before C++20.
    auto inspectorOn = [&inspector = f.inspector](const QString& column) {
        return inspector.isEmpty() ? QString() : QStringLiteral(" and ") + column + QStringLiteral("=:FAM");
    };
    const QString inspectorCondition = inspectorOn(j.inspectorColumn);

    QString where; // the conditions (not for the weekly summary)
    if (tag == 14) {
        // The counts take the kinds and the supervision inside; the inspector
        // and the departments restrict the inspectors.
        p.insert(QStringLiteral("SHTRAF"), QStringLiteral("Штраф"));
        st.body = weeklyStatement(kindCondition, supervisionCondition, inspectorCondition, departments,
                                  inspectorOn(QStringLiteral("B.FAM")), departmentsOn(QStringLiteral("B.ID_RAION")));
        // A row of the summary is a group and not a row of one table, so the total is counted over
        // the finished statement. It uses the same parameters as the body.
        st.count = QStringLiteral("select count(*) from (") + st.body + QLatin1Char(')');
    } else {
        // An index outside the list falls back to the first date. For a date with a time of day
        // the end is exclusive and one day later: with P2 on 31 March a record of 31 March 17:40
        // is before 1 April 00:00 and is found, while "between" would compare it with 31 March
        // 00:00 and miss it.
        const ViewerDate date = j.dates.value(dateIndex >= 0 && dateIndex < j.dates.size() ? dateIndex : 0);
        // Whole days, both ends included.
        const QString period = date.timestamp ? date.column + QStringLiteral(" >= :P1 and ") + date.column +
                                                    QStringLiteral(" < cast(:P2 as date) + 1")
                                              : date.column + QStringLiteral(" between :P1 and :P2");
        where = QStringLiteral(" where ") +
                        (j.fixedCondition.isEmpty() ? QString() : j.fixedCondition + QStringLiteral(" and ")) + period;
        where += kindCondition + inspectorCondition + supervisionCondition + departments;
        // Each type has its own numbered parameter: types 2 and 8 give "in (:T0,:T1)" with T0=2
        // and T1=8. An empty choice adds nothing and so means all types; "in ()" would not be
        // valid SQL.
        if (!j.typeColumn.isEmpty() && !types.isEmpty()) {
            QStringList names;
            for (int i = 0; i < types.size(); ++i) {
                names << QStringLiteral(":T") + QString::number(i);
                p.insert(QStringLiteral("T") + QString::number(i), types[i]);
            }
            where += QStringLiteral(" and ") + j.typeColumn + QStringLiteral(" in (") + names.join(QLatin1Char(',')) +
                     QLatin1Char(')');
        }
        // Overdue is measured at the end of the period, :P2, and not today. A prescription without
        // a due date counts as overdue, one with a control date does not. Together with the period
        // by control date the list is empty, as DAT_K_P would have to be both within the period
        // and null.
        if (j.overdue && overdue)
            where += QStringLiteral(" and (A.DAT_VIEP<=:P2 or A.DAT_VIEP is null) and (A.DAT_K_P is null)");
        st.body = j.head() + where;
        // The count leaves out the select list, the order and the look-ups that no condition
        // needs, so address and name searches are not made for it. It stays in use when the narrow
        // sort replaces the body below, since both give the same rows.
        st.count = QStringLiteral("select count(*)") + j.from + countJoins(j.joins, where) + where;
    }
    // An index outside the list leaves the order empty, and the narrow sort is then not tried.
    if (orderIndex >= 0 && orderIndex < j.orders.size())
        st.order = j.orders[orderIndex].clause;
    if (j.narrowSort && !st.order.isEmpty()) {
        // The keys are sorted once each: a join that can repeat a row repeats
        // it after the sort (unless a condition names it).
        QList<ViewerJoin> lookups;
        QSet<QString> repeating;
        for (const ViewerJoin& join : j.joins) {
            // The row-changing joins are kept out of the sorted table; their aliases are
            // remembered, because a condition on one of them could not be answered inside it.
            if (join.lookup)
                lookups << join;
            else
                repeating.unite(aliasesJoined(join.text));
        }
        QStringList values;
        const QString order = sortedBy(st.order, values);
        // Falls back to the ordinary body when the order cannot be moved onto K0, or when a
        // condition names a row-changing join that the sorted table lacks.
        if (!order.isEmpty() && !aliasesNamed(where).intersects(repeating)) {
            // The inner select filters and gives the two keys with the sort values; for training
            // by date of instruction that is "A.DAT_OBUH as O1". The main table is then joined
            // again, once more as A, so the select list and the joins fit without change. The
            // conditions are not repeated outside, as the keys already stand for the filtered
            // rows. The order goes to the outermost level, where the result's sequence is decided.
            st.body = j.select + QStringLiteral(" FROM (select A.ID_RAION as K0_R, A.UNI as K0_U, ") +
                      values.join(QStringLiteral(", ")) + j.from + countJoins(lookups, where) + where +
                      QStringLiteral(") K0 LEFT JOIN ") +
                      viewerMainTable(tag) + QStringLiteral(" A on A.ID_RAION=K0.K0_R and A.UNI=K0.K0_U");
            for (const ViewerJoin& join : j.joins)
                st.body += join.text;
            st.order = order;
        }
    }
    return st;
}

void ViewerLogic::apply()
{
    db::Dataset& d = rows();
    ViewerStatement st = statement();
    // Used for the first try and for the one without a sort. Each run closes the dataset, sets the
    // text and enters the parameters anew, so nothing remains of the attempt before.
    auto open = [&](const QString& sql) {
        d.close();
        d.setSelectSql(sql);
        for (auto it = st.params.begin(); it != st.params.end(); ++it)
            d.setParam(it.key(), it.value());
        d.open();
    };
    // Stored before opening, because countRows takes the count text and the parameters from here.
    current_ = st;
    try {
        open(st.text());
    } catch (const db::Error&) {
        // An error goes on to the caller unless the journal allows a second try and there is a
        // sort to leave out; without one the same text would merely fail again.
        if (!journal_->retryWithoutOrder || st.order.isEmpty())
            throw;
        ui::messages().spravka(
            QStringLiteral("Сортировка была отключена. Возможная причина: Некорректный номер в одном из актов."));
        // The stored statement must match what is shown, so its order is cleared too. The chosen
        // orderIndex is left alone: the next apply tries the sort again. An error in the second
        // opening is not caught here.
        current_.order.clear();
        open(st.body);
    }
    // The first page; the weekly summary, a row per inspector, whole.
    if (journal_->readWhole)
        d.fetchAll();
    else
        d.fetchMore(kViewerFirstPage);
    // Comes after the fetch: a journal that fits into the first page is then already read to its
    // end, and its total needs no query. followOrder comes last, as it reads the current row.
    countRows();
    followOrder();
}

void ViewerLogic::countRows()
{
    try {
        // Rows read to their end are the count; otherwise the statement counts them.
        db::Dataset& d = rows();
        // The qualified name is needed, since a plain countRows would mean this method and not the
        // function of the namespace.
        count_ = d.isOpen() && d.fetchedAll()
                     ? d.fetchedCount()
                     : inspections::countRows(dm_, current_.countText(), current_.params);
        countText_ = QStringLiteral("Всего записей - ") + QString::number(count_);
    } catch (const db::Error&) {
        // A failed count does not take the list away: the rows stay open, -1 marks the total as
        // unknown and the text tells the user.
        count_ = -1;
        countText_ = QStringLiteral("Ошибка при подсчете количества записей");
    }
}

void ViewerLogic::followOrder()
{
    // Only orders have a lower list. For other journals Q_PROSM1 is not touched.
    if (tag_ != 1)
        return;
    db::Dataset& objects = orderObjects();
    db::Dataset& d = rows();
    try {
        // Closed before the current row is looked at, so that with no row, or after an error in
        // the new query, the objects of the previous order do not stay on the screen.
        objects.close();
        if (!d.isOpen() || d.recNo() < 0 || d.value(QStringLiteral("UNI")).isNull())
            return;
        objects.setSelectSql(
            QStringLiteral("select B.REAL_KND, B.OBJCT_NAME, C.NAME as PUNKT_NAME, D.ADR_NAME as STREET_NAME, B.DOM, "
                           "B.KORP, B.LITER from OB_PROV_TO_OBJCT A") +
            oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A")) +
            QStringLiteral(" left join PUNKT C on B.ID_RAION=C.ID_RAION and B.NP_COD=C.ID left join NADR D on "
                           "B.ID_RAION=D.ADMRN_COD and B.ADR_COD=D.ADR_COD and D.UNI=(select min(N9.UNI) from NADR N9 "
                           "where N9.ADMRN_COD=D.ADMRN_COD and N9.ADR_COD=D.ADR_COD) where A.ID_RAION=:R and "
                           "A.UNI_PROVERKA=:U"));
        // The pair of department and UNI identifies the order: UNI alone is not enough where
        // several departments share a database. Both come from the row on which the main list
        // stands.
        objects.setParam(QStringLiteral("R"), d.value(QStringLiteral("ID_RAION")));
        objects.setParam(QStringLiteral("U"), d.value(QStringLiteral("UNI")));
        objects.open();
        objects.fetchAll();
    } catch (const db::Error&) {
        // The objects of an order are a help to the eye: a failure shows none.
    }
}

QString ViewerLogic::correctionRefusal() const
{
    // An empty text means that the correction may go on, anything else is the message for the
    // user. An administrator needs only a current row. Others must have filtered by inspector, and
    // by their own name as held in Global.who_rab; both a missing filter and another's name are
    // refused.
    db::Dataset& d = rows();
    if (!d.isOpen() || d.isEmpty() || d.recNo() < 0)
        return QStringLiteral("Нет данных для корректировки!");
    if (!Global.current_fio_Admin) {
        if (inspector.isEmpty())
            return QStringLiteral("Для перехода в режим корректировки введите фильтр по инспектору.");
        if (inspector != Global.who_rab)
            return QStringLiteral("У вас нет прав для корректировки данных инспектора \"") + inspector +
                   QLatin1Char('"');
    }
    return {};
}

bool ViewerLogic::correct()
{
    const ViewerJournal& j = *journal_;
    // Checked before anything else, so journals of this kind neither show a message nor ask for
    // rights.
    if (j.correction == ViewerCorrection::None)
        return false;
    db::Dataset& d = rows();
    // The same test as in correctionRefusal, made here so that an empty list is reported before
    // the user's rights are looked at.
    if (!d.isOpen() || d.isEmpty() || d.recNo() < 0) {
        ui::messages().spravka(QStringLiteral("Нет данных для корректировки!"));
        return false;
    }
    if (!CheckUserRights(false))
        return false;
    const QString refusal = correctionRefusal();
    if (!refusal.isEmpty()) {
        ui::messages().spravka(refusal);
        return false;
    }
    // Stands after the checks of rows and rights, so the user learns of their own obstacle first
    // and of the unavailable option only if there is none.
    if (j.correction == ViewerCorrection::Unavailable) {
        ui::messages().spravka(QStringLiteral("опция недоступна"));
        return false;
    }
    GlobalContext saved;
    // Context 90 makes the record window work on the viewer's rows and start on the viewer's
    // current one, instead of on the rows of an object card. It has to be set before openWindow,
    // because the window's logic takes its context when it is created.
    Global.Tag = 90;
    // For fire automatics the key of the current row is handed over in Global as well, department
    // and UNI together.
    if (tag_ == 5) {
        Global.ppr_result_id_raion = d.value(QStringLiteral("ID_RAION")).toInt();
        Global.ppr_result_uni = d.value(QStringLiteral("UNI")).toInt();
    }
    // The list may mix supervision types when that filter is off, so the type is taken from the
    // current row and not from the filter. The training window chooses its caption by it. A null
    // in the row becomes 0.
    if (tag_ == 6)
        Global.typ_nadzor = quint8(d.value(QStringLiteral("TYP_NADZOR")).toInt());
    OpenContext ctx;
    ctx.caption = j.caption;
    openWindow(j.form, ctx);
    return true;
}

} // namespace inspections
