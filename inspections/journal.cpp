/*
 * Builds and runs the queries behind the journal of carried out inspections and the panels of
 * documents below it. The filter fields become a JournalStatement, which keeps select, from,
 * joins, where and order apart so that the counts can reuse its condition. apply() runs the
 * statement, counts its rows and then loads the acts, prescriptions, representations and cases of
 * the current row. correct() opens the card of a row through the shared Global fields. The journal
 * works either for a department or for one object, and the two modes filter differently. Global
 * and ObjectKindFilter are shared with the rest of the program and are read each time a statement
 * is built.
 */
#include "inspections/journal.h"

#include "inspections/actsshared.h"
#include "inspections/printrows.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/objectcard.h"
#include "shell/objectkinds.h"
#include "shell/routines.h"

namespace inspections {

namespace {

// The prescription text stays null when the left join finds no prescription. Its number and date
// are each wrapped in coalesce, because in SQL joining a null to a string would make the whole
// text null. The organisation is taken by a subquery with first 1, so several organisations with
// the same INN do not multiply the inspection's row.
const QString kJournalSelect =
    QStringLiteral("select A.*, B.NAME2, C.OBJCT_NAME, C.INN, D.FULL_NAME, C.REAL_KND, "
                   "case when P.UNI is not null then cast('Предписание №' || coalesce(P.BLANC_NOM, '') || ' от ' || "
                   "coalesce(%1, '') as varchar(50)) end as INFO_PROV_VNEPLAN, "
                   "cast((select first 1 O.NAME from OB_ORGANIZ O where O.INN=C.INN) as varchar(200)) as INFO_ORGANIZ")
        .arg(sqlDate(QStringLiteral("P.DAT")));

// Kept apart from kJournalJoins because countText() and holdersText() put the condition after
// PROV_OB A without those joins. A condition added to where may therefore name columns of A, or
// use a subquery, but not the aliases B, C, D or P.
const QString kJournalFrom = QStringLiteral(" from PROV_OB A");
// The inspection's own object is its one card.
const QString kJournalJoins =
    QStringLiteral(" LEFT JOIN MASTER B on A.TIP_P=B.UNICOD") +
    oneObjectCardJoin(QStringLiteral("C"), QStringLiteral("A")) +
    QStringLiteral(" LEFT JOIN DISP_RAION D on D.COD=A.ID_RAION LEFT JOIN OB_PREDP P on P.ID_RAION=A.ID_RAION and "
                   "P.UNI=A.UNI_PREDP");

// One choice of a list: the text shown and the SQL fragment it adds. The fragments are plain ASCII
// and start with a space, since they are appended directly to the statement.
struct TypeItem {
    const char* text;
    const char* condition;
};
// The position in this table is the typeIndex of the filter, so the order must stay that of
// journalTypeItems(). For example, index 1 adds " and A.TIP_P=1", while index 0 adds nothing.
const TypeItem kTypes[] = {
    {"Все типы", ""},
    {"Плановые", " and A.TIP_P=1"},
    {"Все типы внеплановых", " and A.TIP_P in (2,33,34,3,35,24,4)"},
    {" Внеплановые: по контролю предписания", " and A.TIP_P=2"},
    {" Внеплановые: В рамках особого противопожарного режима", " and A.TIP_P=33"},
    {" Внеплановые: Ввод в эксплуатацию, кап.ремонт, смена класса ФПО", " and A.TIP_P=34"},
    {" Внеплановые: По обращению Ф/Ю лиц, органов власти", " and A.TIP_P=3"},
    {" Внеплановые: Причинение вреда, возникновение ЧС", " and A.TIP_P=35"},
    {" Внеплановые: По поручению Президента, Правительства РФ", " and A.TIP_P=24"},
    {" Внеплановые: На основании требования прокурора", " and A.TIP_P=4"},
    {"По пожару", " and A.TIP_P=8"},
};

// Indexed by sortIndex in the same way. Entry 3, by department and then order number, is also the
// fallback of journalStatement() for an index out of range, so moving the entries changes that
// default.
const TypeItem kSorts[] = {
    {"По дате начала проверки", " ORDER BY A.DAT_BEG, A.NOM"},
    {"По номеру распоряжения", " ORDER BY A.NOM"},
    {"По фамилии инспектора", " ORDER BY A.FAM, A.DAT_BEG"},
    {"По районам и №распоряжения", " ORDER BY A.ID_RAION, A.NOM, A.DAT_BEG"},
    {"По дате окончания", " ORDER BY A.DAT_F, A.NOM"},
};

// An empty sql is allowed here: the constructor creates its datasets without a text, and apply()
// and loadDocuments() set one before opening them.
std::unique_ptr<db::Dataset> readOnly(TDataModule1& dm, const QString& name, const QString& sql)
{
    auto d = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, name);
    d->setSelectSql(sql);
    d->setReadOnly(true);
    return d;
}

} // namespace

// Leaves the joins out, as they add columns to show and the condition needs none of them. The
// parameters are those of the full statement.
QString JournalStatement::countText() const { return QStringLiteral("select count(*) as KOL") + from + where; }

// Gives one row per kind. The left join repeats an inspection for each object it covers: a planned
// inspection with three objects adds 3 to KOL, one of another kind adds 1 through the distinct
// key. An inspection without objects still counts once. The key puts the department above the
// lower 32 bits: department 3 with UNI 7 gives 3 * 4294967296 + 7 = 12884901895, so equal numbers
// of two departments stay distinct.
QString JournalStatement::holdersText() const
{
    // Only the inspection's own columns are filtered on: the covered objects
    // are joined instead of the inspection's own object.
    // An inspection is its department and number: one number as a big integer.
    return QStringLiteral("select A.TIP_P, case when A.TIP_P=1 then count(A.UNI) else count(distinct "
                          "cast(A.ID_RAION as bigint) * 4294967296 + A.UNI) end as KOL from PROV_OB A LEFT JOIN OB_PROV_TO_OBJCT G on A.ID_RAION=G.ID_RAION and "
                          "A.UNI=G.UNI_PROVERKA") +
           where + QStringLiteral(" group by A.TIP_P");
}

QStringList journalTypeItems()
{
    QStringList out;
    for (const TypeItem& t : kTypes)
        out << QString::fromUtf8(t.text);
    return out;
}

QStringList journalSortItems()
{
    QStringList out;
    for (const TypeItem& t : kSorts)
        out << QString::fromUtf8(t.text);
    return out;
}

// The field names must match the columns of kJournalSelect, either from A.* or from its aliases
// such as INFO_ORGANIZ. Base types 3 and 4, for which journalStatement() takes a list of
// districts, change a flag of the last column, FULL_NAME.
QList<JournalColumn> journalColumns(int tipBd)
{
    const bool regional = tipBd == 3 || tipBd == 4;
    return {
        {QStringLiteral("NOM"), QStringLiteral("№ расп."), 62, true, true},
        {QStringLiteral("INFO_PROV_VNEPLAN"), QStringLiteral("Информация о контроллируемом предписании"), 150, false,
         false},
        {QStringLiteral("DAT_P"), QStringLiteral("Дата по плану"), 104, true, false},
        {QStringLiteral("DAT_BEG"), QStringLiteral("Дата начала"), 92, true, false},
        {QStringLiteral("DAT_F"), QStringLiteral("Дата окончания"), 112, true, false},
        {QStringLiteral("DAT_OTKAZ"), QStringLiteral("Дата отмены"), 96, true, false},
        {QStringLiteral("KOL_D"), QStringLiteral("Кол. дн."), 62, true, false},
        {QStringLiteral("KOL_HOURS"), QStringLiteral("Кол. час."), 66, false, false},
        {QStringLiteral("NAME2"), QStringLiteral("Вид проверки"), 120, true, false},
        {QStringLiteral("FAM"), QStringLiteral("Инспектор"), 100, true, true},
        {QStringLiteral("INFO_ORGANIZ"), QStringLiteral("Организация"), 150, false, false},
        {QStringLiteral("INN"), QStringLiteral("ИНН"), 80, false, false},
        {QStringLiteral("OBJCT_NAME"), QStringLiteral("Наименование ЭКНД"), 150, true, false},
        {QStringLiteral("POD_OBJ"), QStringLiteral("Подобъект"), 80, true, true},
        {QStringLiteral("FULL_NAME"), QStringLiteral("ОНД"), 200, !regional, true},
    };
}

// ---------------------------------------------------------------- the journal

JournalLogic::JournalLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag)
{
    // The object is copied at creation, so moving OBJ to another row later does not change which
    // object this journal shows.
    if (!departmentJournal()) {
        db::Dataset& obj = dm.OBJ();
        if (hasCurrentRow(obj)) {
            objectRaion_ = obj.value(QStringLiteral("ID_RAION"));
            objectCode_ = obj.field(QStringLiteral("COD_IDENT")).asString().trimmed();
        }
    }
    journal_ = readOnly(dm, QStringLiteral("IBQuery_proverka"), QString());
    acts_ = readOnly(dm, QStringLiteral("IBQuery_act"), QString());
    prescriptions_ = readOnly(dm, QStringLiteral("IBQuery_predp"), QString());
    representations_ = readOnly(dm, QStringLiteral("IBQuery_predstav"), QString());
    cases_ = readOnly(dm, QStringLiteral("IBQuery_admpr"), QString());
    resetFilters();
}

JournalLogic::~JournalLogic() = default;

// The period is the last week with both ends included: a to on the 15th gives a from on the 8th,
// eight days in all. The sorting is left as chosen.
void JournalLogic::resetFilters()
{
    to = QDate::currentDate();
    from = to.addDays(-7);
    byEnd = true;
    typeIndex = 0;
    allDocuments = false;
}

db::Dataset& JournalLogic::documents(Panel p) const
{
    switch (p) {
    case Panel::Acts:
        return *acts_;
    case Panel::Prescriptions:
        return *prescriptions_;
    case Panel::Representations:
        return *representations_;
    case Panel::Cases:
        return *cases_;
    case Panel::Inspections:
        break;
    }
    return *journal_;
}

// Passes the window's filter fields and the object remembered by the constructor to the free
// function, which has no access to the logic's members. Nothing is run here.
JournalStatement JournalLogic::statement(bool* badPeriod) const
{
    JournalFilter f;
    f.department = departmentJournal();
    f.from = from;
    f.to = to;
    f.byEnd = byEnd;
    f.typeIndex = typeIndex;
    f.sortIndex = sortIndex;
    f.objectRaion = objectRaion_;
    f.objectCode = objectCode_;
    return journalStatement(f, badPeriod);
}

// Conditions are appended to where and their values to params, so each new parameter needs a name
// not yet in the map; inserting an existing name would replace its value. Besides the filter, the
// result depends on Global.typ_nadzor, Global.tip_bd, Global.id_raion and ObjectKindFilter.
// badPeriod may be null.
JournalStatement journalStatement(const JournalFilter& f, bool* badPeriod)
{
    JournalStatement s;
    s.select = kJournalSelect;
    s.from = kJournalFrom;
    s.joins = kJournalJoins;
    // Inspections without a begin date are left out in both modes, so those still merely planned
    // do not appear.
    s.where = QStringLiteral(" where (A.DAT_BEG is not null)");
    const int typ = Global.typ_nadzor;
    const bool oneSupervision = typ >= 1 && typ <= 3;
    if (badPeriod)
        *badPeriod = false;
    // The object's journal ends here: period, type, object kinds and chosen sorting have no effect
    // on it. The inspections are found through the objects their orders cover, not through
    // A.COD_IDENT, so one that covers this object among others is listed as well.
    if (!f.department) {
        if (oneSupervision) {
            s.where += QStringLiteral(" and A.TYP_NADZOR=:TYP");
            s.params.insert(QStringLiteral("TYP"), typ);
        }
        s.where += QStringLiteral(" and A.ID_RAION=:OR and A.UNI in (select E.UNI_PROVERKA from OB_PROV_TO_OBJCT E "
                                  "where E.ID_RAION=:OR and E.COD_IDENT=:OC)");
        s.params.insert(QStringLiteral("OR"), f.objectRaion);
        s.params.insert(QStringLiteral("OC"), f.objectCode);
        s.order = QStringLiteral(" ORDER BY A.DAT_F, A.NOM");
        return s;
    }
    // The period, both ends inclusive.
    if (f.from.isValid() && f.to.isValid()) {
        // Both dates must be valid for the condition to be added. With one missing, the statement
        // is still complete but has no limit by date, and badPeriod tells the caller.
        s.where += f.byEnd ? QStringLiteral(" and A.DAT_F between :D1 and :D2")
                         : QStringLiteral(" and A.DAT_BEG between :D1 and :D2");
        s.params.insert(QStringLiteral("D1"), f.from);
        s.params.insert(QStringLiteral("D2"), f.to);
    } else if (badPeriod) {
        *badPeriod = true;
    }
    s.where += ObjectKindFilter.condition(QStringLiteral("A.COD_IDENT"), QStringLiteral("K"), s.params);
    // An index outside the table, such as -1 for no selection, adds no condition and so acts like
    // the first entry.
    if (f.typeIndex >= 0 && f.typeIndex < int(std::size(kTypes)))
        s.where += QString::fromLatin1(kTypes[f.typeIndex].condition);
    if (oneSupervision) {
        s.where += QStringLiteral(" and A.TYP_NADZOR=:TYP");
        s.params.insert(QStringLiteral("TYP"), typ);
    }
    // Base types 3 and 4 show the districts of DistrictIds(); the others show the single
    // department Global.id_raion.
    if (Global.tip_bd == 3 || Global.tip_bd == 4) {
        s.where += QStringLiteral(" and A.ID_RAION in ") + DistrictInList(DistrictIds(), QStringLiteral("R"), s.params);
    } else {
        s.where += QStringLiteral(" and A.ID_RAION=:RAION");
        s.params.insert(QStringLiteral("RAION"), Global.id_raion);
    }
    s.order = QString::fromLatin1(kSorts[f.sortIndex >= 0 && f.sortIndex < int(std::size(kSorts)) ? f.sortIndex : 3].condition);
    return s;
}

// An incorrect period is reported, yet the journal is still opened, without a limit by date. The
// order matters: count() reads current_, which is replaced after the open succeeded, and
// loadDocuments() needs the journal's current row. If open() throws, current_ keeps the previous
// statement.
void JournalLogic::apply()
{
    bool bad = false;
    JournalStatement s = statement(&bad);
    if (bad)
        ui::messages().spravka(QStringLiteral("Интервал введен некорректно"));
    db::Dataset& j = *journal_;
    j.close();
    j.setSelectSql(s.text());
    for (auto it = s.params.begin(); it != s.params.end(); ++it)
        j.setParam(it.key(), it.value());
    j.open(); // streamed: the grid fetches page by page
    current_ = std::move(s);
    count();
    loadDocuments();
}

// Both figures start at -1, which means unknown. If counting the rows fails, the hint is set and
// the holders are not tried; if the holders fail, the row count stays and their figure is simply
// missing. Neither database error leaves this method, so the opened journal remains usable.
void JournalLogic::count()
{
    countHint_.clear();
    rows_ = -1;
    holders_ = -1;
    try {
        rows_ = countRows(dm_, current_.countText(), current_.params);
    } catch (const db::Error&) {
        countHint_ = QStringLiteral(" Ошибка при попытке определить количество записей в журнале");
        return;
    }
    try {
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1, current_.holdersText());
        for (auto it = current_.params.begin(); it != current_.params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        qint64 sum = 0;
        while (!q.eof()) {
            // Column 1 is KOL; the groups by kind are added up into one figure.
            sum += q.value(1).toLongLong();
            q.next();
        }
        q.close();
        holders_ = sum;
    } catch (const db::Error&) {
        holders_ = -1;
    }
}

// Unknown figures are omitted. With 12 rows and 5 holders the title ends in "(количество записей =
// 12)(проверено правообладателей по плановым проверкам= 5)"; with no row count it is the bare
// name.
QString JournalLogic::title() const
{
    QString t = QStringLiteral("Проведенные проверки");
    if (rows_ < 0)
        return t;
    t += QStringLiteral("(количество записей = ") + QString::number(rows_) + QLatin1Char(')');
    if (holders_ >= 0)
        t += QStringLiteral("(проверено правообладателей по плановым проверкам= ") + QString::number(holders_) +
             QLatin1Char(')');
    return t;
}

// Reloads the four document panels for the journal's current row. They do not follow the journal
// by themselves here; each call rebuilds their text and parameters from that row.
void JournalLogic::loadDocuments()
{
    struct Doc {
        db::Dataset* ds;
        QString head;  // select .. from .. with the alias X
        QString alias; // "X."
        QString order;
    };
    // Each query must keep FAM, COD_IDENT, TYP_NADZOR, ID_RAION and UNI, because
    // correctionRefusal() and correct() read them from whichever panel is chosen; the
    // representations also need COD_P. In the prescriptions, the object name found through
    // COD_IDENT_OBJCT comes before that of the other join.
    const Doc docs[] = {
        {acts_.get(),
         QStringLiteral("select X.FAM, X.BLANC_NOM AS NOM, X.DAT_VIP, X.KOL_M, X.POD_OBJ, X.COD_IDENT, X.TYP_NADZOR, "
                        "X.ID_RAION, X.UNI from OB_ACT X"),
         QStringLiteral("X."), QStringLiteral(" ORDER BY X.DAT_VIP")},
        {prescriptions_.get(),
         QStringLiteral("select X.FAM, X.BLANC_NOM AS NOM, X.DAT, X.DAT_VIEP, X.DAT_K_P, X.KOL_M, X.POD_OBJ, "
                        "coalesce(B.OBJCT_NAME, D.OBJCT_NAME) as OBJCT_NAME, X.COD_IDENT, X.TYP_NADZOR, X.ID_RAION, "
                        "X.UNI from OB_PREDP X") +
             oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("COD_IDENT_OBJCT")) +
             oneObjectCardJoin(QStringLiteral("D"), QStringLiteral("X")),
         QStringLiteral("X."), QStringLiteral(" ORDER BY X.DAT")},
        {representations_.get(),
         QStringLiteral("select X.FAM, X.UNI, X.COD_IDENT, X.ID_RAION, X.TYP_NADZOR, X.NOM, X.DAT_S, X.DAT_P, X.TEXT, "
                        "X.POD_OBJ, X.COD_P, B.NAME as VID, C.NAME as REZ from OB_PRED X left join AGS_PRED B on B.COD=X.COD_P "
                        "left join AGS_NEISPR_GIDR C on X.N_VX=C.COD"),
         QStringLiteral("X."), QStringLiteral(" ORDER BY X.DAT_S")},
        {cases_.get(),
         QStringLiteral("select X.FAM, X.COD_IDENT, X.TYP_NADZOR, X.ID_RAION, X.UNI, X.NOM, X.DAT_V, X.TIP_O, X.COD_N, "
                        "X.NOM1, X.DAT_POST, X.TIP_AD_PR, X.WHO_ISP, X.FIO_NAK, X.LISO, X.SUMMA, B.NAME as NAME_COD_N, "
                        "C.NAME2 as NAME_TIP_O from OB_ADMPR X left join AGS_ST B on X.COD_N=B.COD left join MASTER C "
                        "on C.UNICOD=X.TIP_O"),
         QStringLiteral("X."), QStringLiteral(" ORDER BY X.DAT_V")},
    };
    db::Dataset& j = *journal_;
    const bool row = hasCurrentRow(j) && !j.isEmpty();
    for (const Doc& d : docs) {
        QString where;
        QVariantMap params;
        // Without a current inspection the query is still opened, with a condition that is never
        // true, so the panel is empty but has its columns. No parameters are bound in this case.
        if (!row) {
            where = QStringLiteral(" where 1=2");
        } else {
            where = QStringLiteral(" where X.ID_RAION=:R");
            params.insert(QStringLiteral("R"), j.value(QStringLiteral("ID_RAION")));
            // In an object's journal allDocuments widens the panels from the current inspection to
            // every inspection covering the object. UNI_PROVERKA is compared within one
            // department, as the number alone does not identify an inspection.
            if (!departmentJournal() && allDocuments) {
                where += QStringLiteral(" and X.UNI_PROVERKA in (select E.UNI_PROVERKA from OB_PROV_TO_OBJCT E where "
                                        "E.ID_RAION=:R and E.COD_IDENT=:C)");
                params.insert(QStringLiteral("C"), objectCode_);
            } else {
                where += QStringLiteral(" and X.UNI_PROVERKA=:U");
                params.insert(QStringLiteral("U"), j.value(QStringLiteral("UNI")));
            }
        }
        const QString sql = d.head + where + (row ? d.order : QString());
        db::Dataset& ds = *d.ds;
        if (ds.isOpen() && ds.selectSql() != sql)
            ds.close();
        if (ds.isOpen())
            ds.close();
        ds.setSelectSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
        ds.fetchAll(); // the documents of one inspection or object are few
    }
}

// Returns an empty string when the row can be opened for correction, otherwise the first reason
// that applies. A null or non-numeric value becomes 0 in toInt() and is refused like a missing
// one.
QString JournalLogic::correctionRefusal(Panel p) const
{
    db::Dataset& d = documents(p);
    if (!hasCurrentRow(d) || d.isEmpty())
        return QStringLiteral("Нет данных для корректировки.");
    if (d.value(QStringLiteral("COD_IDENT")).toString().trimmed().isEmpty())
        return QStringLiteral("Код объекта не определён. Ошибка, обратитесь к разработчикам.");
    if (d.value(QStringLiteral("TYP_NADZOR")).toInt() == 0)
        return QStringLiteral("Вид надзора не определён. Ошибка, обратитесь к разработчикам.");
    if (d.value(QStringLiteral("ID_RAION")).toInt() == 0 || d.value(QStringLiteral("UNI")).toInt() == 0)
        return QStringLiteral("Первичный ключ не определён. Ошибка, обратитесь к разработчикам.");
    return {};
}

// Returns false after a refusal and true once the card's opening was requested; true does not say
// that anything was changed. The journal is not read again here.
bool JournalLogic::correct(Panel p)
{
    const QString refusal = correctionRefusal(p);
    if (!refusal.isEmpty()) {
        ui::messages().spravka(refusal);
        return false;
    }
    db::Dataset& d = documents(p);
    // In the department journal the user needs the general right and must also be the inspector
    // named in FAM, compared exactly with Global.who_rab, unless current_fio_Admin is set.
    if (departmentJournal()) {
        if (!CheckUserRights(false))
            return false;
        const QString fam = d.value(QStringLiteral("FAM")).toString();
        if (!Global.current_fio_Admin && fam != Global.who_rab) {
            ui::messages().spravka(QStringLiteral("У вас нет прав для корректировки данных инспектора \"") + fam +
                                   QLatin1Char('"'));
            return false;
        }
    }
    // at() throws for a panel without an entry, so a new Panel value needs one in both maps, as
    // well as a case in documents().
    static const std::map<Panel, QString> cards{
        {Panel::Inspections, QStringLiteral("TPR_OB_FORM")},     {Panel::Acts, QStringLiteral("TACT_FORM")},
        {Panel::Prescriptions, QStringLiteral("TPREDP_form")},   {Panel::Representations, QStringLiteral("TPredst_Form")},
        {Panel::Cases, QStringLiteral("TADM_DELO")},
    };
    static const std::map<Panel, QString> captions{
        {Panel::Inspections, QStringLiteral("Проверка")},
        {Panel::Acts, QStringLiteral("Акт проверки")},
        {Panel::Prescriptions, QStringLiteral("Предписания")},
        {Panel::Representations, QStringLiteral("Представления")},
        {Panel::Cases, QStringLiteral("Административное дело")},
    };
    QString card = cards.at(p);
    QString caption = captions.at(p);
    // The representations' grid lists the inspection's information letters
    // too; a letter opens in the letters' own window.
    if (p == Panel::Representations && d.value(QStringLiteral("COD_P")).toInt() > 29) {
        card = QStringLiteral("TInf_letter_Form");
        caption = QStringLiteral("Информационные письма");
    }
    const int raion = d.value(QStringLiteral("ID_RAION")).toInt();
    const int uni = d.value(QStringLiteral("UNI")).toInt();
    const int typ = d.value(QStringLiteral("TYP_NADZOR")).toInt();
    {
        // The card sees the row's supervision type while it is open; the
        // journal keeps its own for the next "Применить".
        GlobalContext saved;
        // The journal's tags 1 and 10 become 95 and 96, with which the inspection card selects the
        // one inspection named by the two ppr_result fields. They must be set before openWindow(),
        // since the card reads its context when it is created.
        if (Global.Tag == 1)
            Global.Tag = 95;
        else if (Global.Tag == 10)
            Global.Tag = 96;
        Global.ppr_result_id_raion = raion;
        Global.ppr_result_uni = uni;
        Global.typ_nadzor = quint8(typ);
        OpenContext ctx;
        ctx.caption = caption;
        openWindow(card, ctx);
    }
    return true;
}

// ObjectKindFilter outlives this window; left set, it would also narrow the next department
// journal.
void JournalLogic::closeWindow()
{
    ObjectKindFilter.clear();
    for (db::Dataset* d : {journal_.get(), acts_.get(), prescriptions_.get(), representations_.get(), cases_.get()})
        d->close();
}

} // namespace inspections
