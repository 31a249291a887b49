/*
 * Builds the SQL of the case journal from the chosen filters, loads it into a dataset shared with
 * the rest of the program, and works out how each row is to be coloured. The opening goes from
 * create() through firstStatement() to open(); each later change of a filter goes through apply()
 * and statement() to the same open(), which calls load() and then sums the fines if the filters
 * ask for it. While rows arrive, the function made by folder() fills in the appeals and
 * representations read beforehand. The menu choices, the clock and the cached looks are kept
 * between calls, and load() drops the looks because they belong to the old rows. closeWindow()
 * must run at the end to release the shared dataset and give back the global tag.
 */
#include "adminpractice/admjournal.h"

#include "adminpractice/casenumbers.h"
#include "adminpractice/payments.h"
#include "documents/fill.h"
#include "platform/db/statement.h"
#include "platform/text/russian_text.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/objectcard.h"
#include "shell/objectkinds.h"
#include "shell/routines.h"

#include <QHash>
#include <climits>
#include <map>

namespace adminpractice {

namespace {

// The appeals and representations of a case are columns the client fills
// as the rows arrive (AdmJournalLogic::folder); the statement gives them
// empty, with their types.
QString buildSelect()
{
    // The conditions elsewhere refer to these aliases, so they cannot be renamed here alone. The
    // widths of the empty columns are the limits folder() cuts its lists to: 2000 for the two date
    // lists, 4000 for the articles and the authors, 8000 for KOMU_NAPR. Changing one needs the
    // same change there.
    return QStringLiteral("Select A.*,A.DOLG DOLJN, B.OBJCT_NAME, B.REAL_KND,B.DOM,C.NAME,M.Name2, N.FULL_NAME AS "
                          "RAION, K.NAME2 as TIP_PROVERKA, S.MEST_R_DAT, cast(null as varchar(2000)) as DAT_OBG, "
                          "cast(null as varchar(4000)) as ST_GALOB, cast(null as varchar(4000)) as FAM_DAT_PRED, "
                          "cast(null as varchar(8000)) as KOMU_NAPR, cast(null as varchar(2000)) as DAT_OTVET") +
           QStringLiteral(" from OB_ADMPR A") + oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A")) +
           QStringLiteral(" left join ags_st C on A.cod_n=C.cod left join master M on A.TIP_O=M.unicod left join "
                          "DISP_RAION N on A.id_raion=N.cod left join PROV_OB E on A.id_raion=E.id_raion and "
                          "E.UNI=A.UNI_PROVERKA left join MASTER K on E.TIP_P=K.UNICOD left join OB_ADMDELO S on "
                          "A.id_raion=S.id_raion and A.UNI=S.COD");
}

// A date as the folded lists write it: day and month of two digits, the year as it is.
QString dottedDate(const QDate& d)
{
    // The 5th of March 2024 becomes 05.03.2024.
    return QStringLiteral("%1.%2.%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

// The tables the journal's conditions may name, without the ones only its columns need.
const QString kJournalFrom =
    QStringLiteral(" from OB_ADMPR A") + oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A")) +
    QStringLiteral(" left join PROV_OB E on A.id_raion=E.id_raion and E.UNI=A.UNI_PROVERKA left join MASTER K on "
                   "E.TIP_P=K.UNICOD left join OB_ADMDELO S on A.id_raion=S.id_raion and A.UNI=S.COD");

// The sum runs over the joins the conditions name: S for the open cases, K for the inspection
// kind, B for the municipal formation. The aliases C, M and N are absent, so a new condition on
// one of them would break the total and the key ranges read in folder().
const QString kTotalFrom = QStringLiteral("select sum(A.SUMMA) AS SM") + kJournalFrom;

// The open-execution tail; it closes the bracket the text before it opens.
const QString kOpenExecution = QStringLiteral(
    "((A.TIP_AD_PR<>'Штраф' and A.DAT_ISP is null) or (A.TIP_AD_PR='Штраф' AND (A.DAT_ISP is null or "
    "(A.OP_DAT_V7 is not null and (A.DAT_PLAT_2 is null or A.DAT_PLAT_3 is null)))))) ");

// The bracket opened before the POST_TIP test is closed by kOpenExecution, so the two cannot be
// separated. A case without a row in OB_ADMDELO has a null POST_TIP from the left join, and the
// null test keeps it in the list. A fine with a payment date still counts as open when an
// instalment date is set and the second or third payment is missing.
const QString kOpenCases = QStringLiteral(" AND A.DAT_PRINUD IS NULL and (A.TIP_AD_PR='Штраф' or "
                                          "A.TIP_AD_PR='Не рассмотренно') and ((S.POST_TIP<>2 or S.post_tip is null) "
                                          "and ") +
                           kOpenExecution;

// In SQL a null compared with <> is not true, so a case with no executor needs its own null test
// to count as not cancelled. The outer brackets let the text follow an "and" although it contains
// an "or".
const QString kNotCancelled =
    QStringLiteral("((A.WHO_ISP <>'отм/жалоба' and (A.WHO_ISP <>'отмен.ГПН') and (A.WHO_ISP <>'отмен.судом') and "
                   "(A.WHO_ISP <>'отм/прокур.') or A.WHO_ISP is null))");

// When true, departmentCondition() selects from a list of departments instead of the user's own
// one.
bool regional() { return Global.tip_bd == 3 || Global.tip_bd == 4; }

// Callers use this before reading fields of the current row, so an open dataset with no current
// row must also give false.
bool hasRow(const db::Dataset& d) { return d.isOpen() && !d.isEmpty() && d.recNo() >= 0; }

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Names the statement does not contain are skipped. That lets one map serve the list, its total
// and its key ranges, and lets recidivism() keep the name parts in the map after it has gone over
// to the taxpayer number.
void bindAll(db::Statement& q, const QVariantMap& params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        if (q.hasParam(it.key()))
            q.setParam(it.key(), it.value());
}

void bindAll(db::Dataset& d, const QVariantMap& params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        if (d.hasParam(it.key()))
            d.setParam(it.key(), it.value());
}

// A date limit "earlier than the moment": a date (midnight) is earlier than
// m exactly when it is earlier than the returned date.
QDate before(const QDateTime& m) { return m.time() == QTime(0, 0) ? m.date() : m.date().addDays(1); }

} // namespace

const QString& journalSelect()
{
    // Built at the first call and kept, so the returned reference stays valid for later callers.
    static const QString s = buildSelect();
    return s;
}

// The order of the parts is fixed by SQL: an extra join must stand before the condition. The menu
// part begins with AND, so it needs a non-empty where part in front of it.
QString AdmJournalStatement::text() const { return journalSelect() + join + where + menu + order; }

// Uses the same join, where and menu parts as the list, so the sum covers the listed cases and
// takes the same parameters. The sort order is left out because the result is a single row.
QString AdmJournalStatement::totalText() const { return kTotalFrom + join + where + menu; }

const QStringList& journalOutcomes()
{
    // The position is the menu key less one, and totalled() relies on the fine being second. The
    // texts are compared with the stored TIP_AD_PR as they stand, so an edited spelling would no
    // longer find the existing cases.
    static const QStringList l{QStringLiteral("Предупреждение"),         QStringLiteral("Штраф"),
                               QStringLiteral("Приост.деятельности"),    QStringLiteral("Прекрашение по ст.24.5"),
                               QStringLiteral("Прекрашение по ст.2.9"),  QStringLiteral("Прекр.(преступление)"),
                               QStringLiteral("Возвращено на дораб."),   QStringLiteral("Не рассмотренно"),
                               QStringLiteral("В другом ДАП")};
    return l;
}

const QStringList& journalStatuses()
{
    // These texts are compared with the stored LISO column, and the position plus one is the menu
    // key.
    static const QStringList l{QStringLiteral("Индивид. предпр."), QStringLiteral("Юридическое лицо"),
                               QStringLiteral("Должностное лицо"), QStringLiteral("Гражданское лицо")};
    return l;
}

const QStringList& journalExecutors()
{
    // Compared with the stored WHO_ISP. The four cancellation texts are also written out in
    // kNotCancelled and in the closed stage of menuText(), so they have to change together.
    static const QStringList l{QStringLiteral("не исполн."),  QStringLiteral("квитанция"),
                               QStringLiteral("суд.пристав"), QStringLiteral("отмен.ГПН"),
                               QStringLiteral("отмен.судом"), QStringLiteral("отм/жалоба"),
                               QStringLiteral("отм/прокур."), QStringLiteral("судебн.орган")};
    return l;
}

const QStringList& journalStages()
{
    // Unlike the other fixed lists, these are captions only: the number of the entry selects the
    // case in menuText(). Reordering them would attach captions to the wrong conditions, and would
    // also upset the checks for stages 5 and 6 in totalled() and choose().
    static const QStringList l{QStringLiteral("на расмотрении в ОНД"), QStringLiteral("на адм.расследовании"),
                               QStringLiteral("передано в суд"),       QStringLiteral("вступило в силу"),
                               QStringLiteral("просрочено по штрафу"), QStringLiteral("закрыто производство"),
                               QStringLiteral("передано в ССП")};
    return l;
}

QString menuCaption(JournalMenu m)
{
    // There is no default branch, so a compiler can warn when a new menu is added without a
    // caption.
    switch (m) {
    case JournalMenu::Article:
        return QStringLiteral("Фильтровать по \"Статья КоАП РФ\"");
    case JournalMenu::Outcome:
        return QStringLiteral("Фильтровать по результату рассмотрения");
    case JournalMenu::Status:
        return QStringLiteral("Фильтровать по статусу нарушителя");
    case JournalMenu::CaseKind:
        return QStringLiteral("Фильтровать по виду ДАП");
    case JournalMenu::Executor:
        return QStringLiteral("Кем исполнено");
    case JournalMenu::InspectionKind:
        return QStringLiteral("Тип проверки");
    case JournalMenu::Stage:
        return QStringLiteral("Фильтровать по стадии ДАП");
    }
    return {};
}

QString menuRemoveCaption(JournalMenu m)
{
    switch (m) {
    case JournalMenu::Article:
        return QStringLiteral("Убрать фильтр по статье");
    case JournalMenu::Outcome:
        return QStringLiteral("Убрать фильтр по результату");
    case JournalMenu::Status:
        return QStringLiteral("Убрать фильтр по статусу");
    case JournalMenu::CaseKind:
        return QStringLiteral("Убрать фильтр по виду");
    case JournalMenu::Stage:
        return QStringLiteral("Убрать фильтр по стадии ДАП");
    // These two have no caption of their own and leave the switch for the general one.
    case JournalMenu::Executor:
    case JournalMenu::InspectionKind:
        break;
    }
    return QStringLiteral("Убрать фильтр");
}

QString menuSummaryLabel(JournalMenu m)
{
    // The leading blanks indent the line in the summary; summary() adds one blank and the chosen
    // caption after the colon.
    switch (m) {
    case JournalMenu::Article:
        return QStringLiteral("  Статья КОАиП РФ:");
    case JournalMenu::Outcome:
        return QStringLiteral("  Результат рассмотрения:");
    case JournalMenu::Status:
        return QStringLiteral("  Статус нарушителя:");
    case JournalMenu::CaseKind:
        return QStringLiteral("  Вид административного дела:");
    case JournalMenu::Executor:
        return QStringLiteral("  Кем исполнено:");
    case JournalMenu::InspectionKind:
        return QStringLiteral("  Тип проверки:");
    case JournalMenu::Stage:
        return QStringLiteral("  Cтадия ДАП:");
    }
    return {};
}

const QList<PeriodItem>& periodItems()
{
    // The column name is put straight into the SQL text, so it must stay a fixed name from this
    // list. All four belong to alias A, which the list, the total and the key ranges share. The
    // first item is also what statement() falls back to for an index out of range.
    static const QList<PeriodItem> l{{QStringLiteral("по дате ДАП"), QStringLiteral("A.DAT_V")},
                                     {QStringLiteral("по дате постановления"), QStringLiteral("A.DAT_POST")},
                                     {QStringLiteral("по дате протокола"), QStringLiteral("A.DAT_PRTCL")},
                                     {QStringLiteral("по дате передачи дела"), QStringLiteral("A.OP_DAT_V4")}};
    return l;
}

QStringList sortItems()
{
    // The positions must match the list of ORDER BY texts in statement(): index 2, for example,
    // sorts by A.DAT_V.
    return {QStringLiteral("По номеру"), QStringLiteral("По фамилии инспектора"), QStringLiteral("По дате ДАП"),
            QStringLiteral("По дате протокола"), QStringLiteral("По дате постановления")};
}

QStringList supervisionItems()
{
    // The first three positions stand for TYP_NADZOR 1 to 3, that is, index plus one. The fourth
    // adds no condition on the type in statement().
    return {QStringLiteral("ГПН"), QStringLiteral("ГНГО"), QStringLiteral("ГНЗНТЧС"), QStringLiteral("Все")};
}

QList<LegendLine> legendLines()
{
    // The line without a colour name describes the rows that rowLook() marks as light, which is
    // separate from the text colour.
    return {{QStringLiteral("Черный"), QStringLiteral("- без нарушений сроков")},
            {QStringLiteral("Синий"), QStringLiteral("- нарушен срок рассмотрения в ОНД")},
            {QStringLiteral("Зеленый"), QStringLiteral("- нарушен срок передачи в суд ")},
            {QStringLiteral("Коричневый"), QStringLiteral("- передано в суд, не рассм-но в теч. 3 мес.")},
            {QString(), QStringLiteral("- до конца срока оплаты менее 10 дней")},
            {QStringLiteral("Красный"), QStringLiteral("- просрочено по штрафу")},
            {QStringLiteral("Серый"), QStringLiteral("- закрыто производство")}};
}

JournalClock JournalClock::at(const QDateTime& now)
{
    // The limits are worked out once per load, so the rows of one listing are judged by the same
    // moment even if it stays open past midnight.
    JournalClock c;
    c.now = now;
    c.today = now.date();
    // At 10:30 on the 20th of March, 15 days back is the 5th at 10:30, and the limit becomes the
    // 6th: a protocol of the 5th is late, one of the 6th is not. At exactly midnight the limit is
    // the 5th itself, and a protocol of the 5th is not yet late.
    c.protocolLimit = before(now.addDays(-15));
    c.initiationLimit = before(now.addDays(-30));
    c.monthLimit = before(now.addMonths(-1));
    c.threeMonthLimit = before(now.addMonths(-3));
    return c;
}

RowLook rowLook(const CaseDates& c, const JournalClock& clock, bool showState)
{
    // The rules run from weakest to strongest and a later one overwrites the text colour of an
    // earlier one: red, then blue, then green or maroon, and gray last. Reordering them changes
    // the colour of rows that meet several rules. The light mark is set on its own and stays
    // whatever text colour follows.
    RowLook look;
    // An empty date counts as older than any limit.
    const auto older = [](const QDate& d, const QDate& limit) { return !d.isValid() || d < limit; };
    if (fineInForce(c.outcome, c.kind, c.bailiffs, c.executor)) {
        // A term close to its end sets only the light mark; an overdue one sets the text colour.
        // Both depend on the date alone, not on the time of day.
        switch (fineTerm(c.fine, clock.today)) {
        case FineTerm::Near:
            look.light = true;
            break;
        case FineTerm::Overdue:
            look.text = RowText::Red;
            break;
        case FineTerm::None:
            break;
        }
    }
    // Without the state colours a row shows nothing but the warning about its fine.
    if (!showState)
        return look;
    const QString outcome = c.outcome.trimmed();
    const bool elsewhere = decidedElsewhere(c.kind);
    // A protocol date decides alone when there is one, by the 15 day limit; the 30 day limit from
    // the initiation applies only without a protocol. A case with neither date does not turn blue.
    if ((c.protocol.isValid() ? c.protocol < clock.protocolLimit
                              : c.initiated.isValid() && c.initiated < clock.initiationLimit) &&
        outcome == kNotHeard && !elsewhere)
        look.text = RowText::Blue;
    // Covers cases decided elsewhere that have no hearing date and no handed-over resolution. An
    // initiation date alone brings a case in here only when it is over a month old; a protocol
    // brings it in at once.
    if (!c.heard.isValid() && elsewhere && !c.fine.handedOver.isValid() &&
        (c.protocol.isValid() || (c.initiated.isValid() && c.initiated < clock.monthLimit))) {
        // Green needs a missing transfer date. As a missing initiation date counts as old, a case
        // with a protocol but no initiation date turns green without any delay. Maroon needs both
        // a protocol and a transfer older than three months.
        if (!c.transfer.isValid() && older(c.initiated, clock.monthLimit))
            look.text = RowText::Green;
        else if (c.protocol.isValid() && c.transfer.isValid() && c.transfer < clock.threeMonthLimit)
            look.text = RowText::Maroon;
    }
    const FineDates& f = c.fine;
    // A payment closes a fine when it has no terms or has a deferral. With instalments alone the
    // second and third payments are needed as well: first payment made, third one missing, and the
    // row keeps its earlier colour. The closed stage in menuText() lists the same alternatives in
    // SQL, so the two should be changed together.
    if (isCancellation(c.executor) || (outcome != kNotHeard && outcome != kFine) || c.bailiffs.isValid() ||
        (f.paid.isValid() && ((!f.deferral.isValid() && !f.instalments.isValid()) || f.deferral.isValid() ||
                              (f.instalments.isValid() && c.secondPaid.isValid() && c.thirdPaid.isValid())))) {
        look.text = RowText::Gray;
    }
    return look;
}

bool identNumberIncomplete(const QString& text)
{
    // An empty field means no search by number and is not incomplete. The full number has 15
    // characters, the length statement() asks for before it tries to parse it, so 14 gives true
    // and 15 gives false.
    const int n = text.trimmed().size();
    return n >= 1 && n <= 14;
}

// ---------------------------------------------------------------- the journal

AdmJournalLogic::AdmJournalLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag)
{
    // The day and the time are kept as separate members, and open() puts them together for the
    // colour limits.
    today = QDate::currentDate();
    now = QDateTime::currentDateTime();
    // The list of repeated offences has its own dataset, so opening it leaves the rows and the
    // position of the journal alone.
    repeats_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQuery1"));
    repeats_->setReadOnly(true);
}

// closeWindow() does its work once, so destruction after an explicit close changes nothing more.
AdmJournalLogic::~AdmJournalLogic() { closeWindow(); }

// The dataset belongs to the data module and outlives this object. That is why folder() checks
// whose statement is open and why closeWindow() removes the filter.
db::Dataset& AdmJournalLogic::journal() const { return dm_.ds(QStringLiteral("Q_PROSM")); }

void AdmJournalLogic::create(const std::function<void()>& identify)
{
    // Contexts 0 and 2 start with the last ten days and no inspector. Context 1 starts from the
    // 1st of January with the open cases of the current inspector. Any other value keeps the dates
    // and the inspector the members already have.
    if (context_ == 0 || context_ == 2) {
        from = today.addDays(-10);
        to = today;
        inspector.clear();
    } else if (context_ == 1) {
        from = QDate(today.year(), 1, 1);
        to = today;
        // The inspector is asked for only when none is known yet. If the name is still empty
        // afterwards, firstStatement() leaves out the condition on the inspector.
        if (Global.who_rab.isEmpty() && identify)
            identify();
        inspector = Global.who_rab;
        allCases = false;
        showState = true;
    }
    periodItem = 0;
    sortIndex = 0;
    // The global type counts from 1 and the list position from 0, so 2 becomes 1. A value outside
    // 1 to 3 selects the first position.
    supervision = Global.typ_nadzor >= 1 && Global.typ_nadzor <= 3 ? Global.typ_nadzor - 1 : 0;
    open(firstStatement());
    // The value found on entry is already held in context_, from which closeWindow() restores it.
    Global.Tag = 80;
}

QString AdmJournalLogic::departmentCondition(QVariantMap& params) const
{
    // Both forms begin with "and", so the caller must already have started a where part. The
    // parameters go into the caller's map, which has to travel with the text.
    if (regional())
        return QStringLiteral(" and A.ID_RAION in ") + DistrictInList(DistrictIds(), QStringLiteral("DR"), params);
    params.insert(QStringLiteral("OWN"), Global.id_raion);
    return QStringLiteral(" AND A.ID_RAION=:OWN");
}

AdmJournalStatement AdmJournalLogic::firstStatement() const
{
    AdmJournalStatement s;
    // The condition that is always true lets each further piece begin with AND, whichever of them
    // are present.
    s.where = QStringLiteral(" Where (1=1) ") + departmentCondition(s.params) + QLatin1Char(' ');
    if (context_ == 1) {
        if (!inspector.isEmpty()) {
            s.where += QStringLiteral("and a.FAM=:INSP");
            s.params.insert(QStringLiteral("INSP"), inspector);
        }
        // The same restriction as kOpenCases: the bracket before the POST_TIP test is closed by
        // kOpenExecution.
        s.where += QStringLiteral(" AND (A.DAT_PRINUD IS NULL) and (A.TIP_AD_PR='Штраф' or A.TIP_AD_PR='Не "
                                  "рассмотренно') and ((S.POST_TIP<>2 or S.post_tip is null) and ") +
                   kOpenExecution;
    }
    // A type outside 1 to 3 is read as 1, in step with the position create() selects for it.
    const int typ = Global.typ_nadzor >= 1 && Global.typ_nadzor <= 3 ? Global.typ_nadzor : 1;
    s.where += QStringLiteral("and A.TYP_NADZOR=:TYPN AND ") +
               (Global.typ_nadzor ? periodItems().value(periodItem).column : QStringLiteral("A.DAT_V")) +
               QStringLiteral(" BETWEEN :P1 AND :P2 ");
    s.params.insert(QStringLiteral("TYPN"), typ);
    s.params.insert(QStringLiteral("P1"), from);
    s.params.insert(QStringLiteral("P2"), to);
    // The first listing sorts by year and then by number, while the listings made by statement()
    // sort by number alone or by the chosen column.
    s.order = QStringLiteral("ORDER BY A.NOM_GOD,A.NOM");
    return s;
}

AdmJournalStatement AdmJournalLogic::statement() const
{
    AdmJournalStatement s;
    const QString period = periodItems().value(periodItem, periodItems().first()).column;
    s.params.insert(QStringLiteral("P1"), from);
    s.params.insert(QStringLiteral("P2"), to);
    // Taken before the branches below, so that the early return for a search by number carries the
    // menu conditions too.
    s.menu = menuText(s.params);
    // For a single inspector the list is sorted by case number whatever sort order is selected.
    if (!inspector.isEmpty())
        s.order = QStringLiteral(" ORDER BY A.NOM");
    else
        s.order = QStringList{QStringLiteral(" ORDER BY A.NOM"), QStringLiteral(" ORDER BY A.FAM"),
                              QStringLiteral(" ORDER BY A.DAT_V"), QStringLiteral(" ORDER BY A.DAT_PRTCL"),
                              QStringLiteral(" ORDER BY A.DAT_POST")}
                      .value(sortIndex, QStringLiteral(" ORDER BY A.NOM"));

    // A chosen municipal formation takes precedence over a typed number. It narrows the list
    // through a join on the object's address, and the ordinary conditions below still apply to it.
    if (Global.tip_bd == 2 && !formation.isEmpty()) {
        s.join = QStringLiteral(" join NADR ON NADR.admrn_cod=A.id_raion and NADR.adr_cod=B.adr_cod AND "
                                "NADR.INFOM_UT in (select PA.NAME from PUNKT PA, OB_MUNIC_OFFICE PB where "
                                "PA.ID_RAION=PB.ID_RAION AND PA.ID_RAION=:MR AND PA.MUNICIP=PB.UNI AND PB.NAME=:MF)");
        s.params.insert(QStringLiteral("MR"), Global.id_raion);
        s.params.insert(QStringLiteral("MF"), formation);
    } else if (identNumber.trimmed().size() == 15) {
        // A number that does not parse is no error: the code goes on to the ordinary conditions as
        // if nothing had been typed.
        if (const auto id = parseIdentifier(identNumber, documents::regionPrefix())) {
            // A search by number replaces the conditions on inspector, department, violator,
            // object kind and open cases, so it can find a case those would hide. The period and
            // the menus stay in force.
            s.where = QStringLiteral(" where  A.ID_RAION in (:NR1, :NR2) and A.NOM=:NNOM and A.NOM_GOD=:NGOD and "
                                     "A.TYP_NADZOR=:NTYP AND ") +
                      period + QStringLiteral(" BETWEEN :P1 AND :P2 ");
            s.params.insert(QStringLiteral("NR1"), id->department);
            // The department may be stored under either of two numbers. When the identifier has no
            // short one, both parameters get the same value and the list in the SQL stays valid.
            s.params.insert(QStringLiteral("NR2"), id->shortDepartment.value_or(id->department));
            s.params.insert(QStringLiteral("NNOM"), id->caseNumber);
            // The identifier holds the year without its century: 24 is looked up as 2024.
            s.params.insert(QStringLiteral("NGOD"), 2000 + id->year);
            s.params.insert(QStringLiteral("NTYP"), id->supervisionType);
            return s;
        }
    }
    s.where = QStringLiteral(" Where (1=1) ") + QStringLiteral(" AND ") + period +
              QStringLiteral(" BETWEEN :P1 AND :P2 ");
    // This restriction hides the closed cases, which is why choose() switches allCases on for the
    // closed stage.
    if (!allCases)
        s.where += kOpenCases;
    if (objectKinds)
        s.where += ObjectKindFilter.condition(QStringLiteral("A.COD_IDENT"), QStringLiteral("OK"), s.params);
    if (!inspector.isEmpty()) {
        s.where += QStringLiteral(" AND A.FAM=:INSP ");
        s.params.insert(QStringLiteral("INSP"), inspector);
    }
    s.where += departmentCondition(s.params);
    // The text may stand anywhere in the name and its case does not matter, as both sides are put
    // in upper case. The switch and the text are both needed: an empty text adds no condition.
    if (violatorOn && !violator.isEmpty()) {
        s.where += QStringLiteral(" AND (UPPER(A.FIO_NAK) like UPPER(:VIOL)) ");
        s.params.insert(QStringLiteral("VIOL"), QLatin1Char('%') + violator + QLatin1Char('%'));
    }
    // Position 0 looks for type 1. Position 3, all types, falls outside the range and adds
    // nothing.
    if (supervision >= 0 && supervision <= 2) {
        s.where += QStringLiteral(" and A.typ_nadzor=:SUPV ");
        s.params.insert(QStringLiteral("SUPV"), supervision + 1);
    }
    return s;
}

QString AdmJournalLogic::menuText(QVariantMap& params) const
{
    // Each piece begins with AND and puts its values into the caller's map, so any combination of
    // menus can be strung together. An empty key means that nothing is chosen in that menu.
    QString t;
    const auto key = [this](JournalMenu m) { return chosen_[size_t(m)].key; };
    // For menus with a fixed list the key is a number counted from 1, and the stored text is
    // looked up by it: key 2 in the outcomes gives the second text, the fine. The column and
    // parameter names are constants of this method; the value itself is bound.
    const auto listed = [&](JournalMenu m, const QStringList& values, const char* column, const char* name) {
        const QString k = key(m);
        if (k.isEmpty())
            return;
        t += QStringLiteral(" AND A.") + QString::fromLatin1(column) + QStringLiteral("=:") + QString::fromLatin1(name);
        params.insert(QString::fromLatin1(name), values.value(k.toInt() - 1));
    };
    if (!key(JournalMenu::Article).isEmpty()) {
        t += QStringLiteral(" AND A.COD_N=:MST");
        params.insert(QStringLiteral("MST"), key(JournalMenu::Article).toInt());
    }
    listed(JournalMenu::Outcome, journalOutcomes(), "TIP_AD_PR", "MOUT");
    listed(JournalMenu::Status, journalStatuses(), "LISO", "MLISO");
    if (!key(JournalMenu::CaseKind).isEmpty()) {
        t += QStringLiteral(" AND A.TIP_O=:MTIPO");
        params.insert(QStringLiteral("MTIPO"), key(JournalMenu::CaseKind).toInt());
    }
    listed(JournalMenu::Executor, journalExecutors(), "WHO_ISP", "MISP");
    if (!key(JournalMenu::InspectionKind).isEmpty()) {
        // K is reached through the left join of the inspection, so cases without an inspection
        // have a null here and drop out.
        t += QStringLiteral(" AND K.UNICOD=:MKIND");
        params.insert(QStringLiteral("MKIND"), key(JournalMenu::InspectionKind).toInt());
    }
    const QDate T = today;
    // With no stage chosen the empty key converts to 0, which matches no case and adds no
    // condition.
    switch (key(JournalMenu::Stage).toInt()) {
    // Not yet heard, with a case kind outside 10 to 12; the third stage takes the kinds inside
    // that range.
    case 1:
        t += QStringLiteral(" and A.TIP_AD_PR='Не рассмотренно' and (A.TIP_O < 10 or A.TIP_O > 12)");
        break;
    case 2:
        t += QStringLiteral(" and A.TIP_AD_PR='Не рассмотренно' and (A.OP_DAT_V1 is not null and A.OP_DAT_V4 is "
                            "null)");
        break;
    case 3:
        t += QStringLiteral(" and (A.TIP_O >= 10 and A.TIP_O <= 12) and (A.OP_DAT_V4 is not null)");
        break;
    case 4:
        // The resolution was handed over at least ten days ago, but not before a limit counted
        // from 70 days back. On the 31st of March 2024 the upper bound is the 21st of March, and
        // the working days are counted from the 21st of January. A deferral or an instalment date,
        // where set, must not have passed. A case with no handed-over date fails the comparisons
        // and is left out.
        t += QStringLiteral(" and A.DAT_VR_POST <=:ST10 and A.DAT_VR_POST >=:STW70 and (A.OP_DAT_V6 is null or "
                            "A.OP_DAT_V6 >=:STT) and (A.OP_DAT_V7 is null or A.OP_DAT_V7 >=:STT)");
        params.insert(QStringLiteral("ST10"), T.addDays(-10));
        params.insert(QStringLiteral("STW70"), rutext::AddWorkingDays(2, T.addDays(-70)));
        params.insert(QStringLiteral("STT"), T);
        break;
    case 5:
        // The fines the colours paint red: past the deadline of their
        // execution kind with payments missing.
        t += QStringLiteral(" and A.TIP_AD_PR='Штраф' AND A.DAT_PRINUD IS NULL AND A.TIP_O in (9,13,14) and ") +
             kNotCancelled +
             QStringLiteral(" and ((A.OP_DAT_V7 is not null and A.OP_DAT_V7 <:STT and (A.SUM_PL_1 Is Null or "
                            "A.SUM_PL_2 Is Null or A.SUM_PL_3 Is Null)) or (A.OP_DAT_V7 is null and A.OP_DAT_V6 is "
                            "not null and A.OP_DAT_V6 <:STT and A.SUM_PL_1 Is Null) or (A.OP_DAT_V7 is null and "
                            "A.OP_DAT_V6 is null and A.DAT_ISP Is Null and A.DAT_VR_POST <=:STH))");
        // The three alternatives exclude one another: an instalment date decides first, then a
        // deferral, and the handed-over date counts only when both are empty. STT is the limit for
        // the first two and STH for the third, so a change to one deadline leaves the others as
        // they are.
        params.insert(QStringLiteral("STT"), T);
        params.insert(QStringLiteral("STH"), lastHandedOverBefore(T));
        break;
    case 6:
        // Follows the gray rule of rowLook(): cancelled, another outcome than a fine or not heard,
        // passed to the bailiffs, or paid as its terms require. A null outcome is tested
        // separately because <> does not match it.
        t += QStringLiteral(
            " and (((A.WHO_ISP ='отм/жалоба') or(A.WHO_ISP ='отмен.ГПН') or (A.WHO_ISP ='отмен.судом') or "
            "(A.WHO_ISP ='отм/прокур.')) or (A.TIP_AD_PR<>'Не рассмотренно'     and      A.TIP_AD_PR<>'Штраф'     or "
            "A.TIP_AD_PR is null) or A.DAT_PRINUD Is not Null or (A.DAT_ISP Is not Null     and A.OP_DAT_V6 Is "
            "Null     and A.OP_DAT_V7 Is Null) or (A.DAT_ISP Is not Null     and (A.OP_DAT_V6 Is not Null          "
            "or            (A.OP_DAT_V7 Is not Null             and A.DAT_PLAT_2 Is not null             and "
            "A.DAT_PLAT_3 Is not null)         )     ))");
        break;
    case 7:
        t += QStringLiteral(" AND A.DAT_PRINUD is not null");
        break;
    default:
        break;
    }
    return t;
}

bool AdmJournalLogic::totalled() const
{
    // Key 2 is the fine in journalOutcomes(), and stages 5 and 6 are the overdue and the closed
    // cases. With other choices open() runs no query for the sum.
    const int stage = chosen(JournalMenu::Stage).toInt();
    return chosen(JournalMenu::Outcome) == QLatin1String("2") || stage == 5 || stage == 6;
}

void AdmJournalLogic::load(const AdmJournalStatement& s)
{
    // The cached looks are indexed by row number and would otherwise colour the new rows by the
    // old cases.
    looks_.clear();
    db::Dataset& j = journal();
    j.close();
    // The folded columns are filled as each row arrives.
    const QString text = s.text();
    // Must be set before the dataset opens, because the function fills each row as it arrives. It
    // gets the statement text as well, to recognise its own rows later.
    j.setFilter(folder(s, text));
    j.setSelectSql(text);
    bindAll(j, s.params);
    j.open();
    // The whole result is needed at once: look() sizes its cache by the rows fetched, and open()
    // then goes to the last one.
    j.fetchAll();
    // The positions are looked up once per load, so that look() does not search for the fields by
    // name for each painted row.
    const auto column = [&](const char* name) { return j.fieldIndex(QString::fromLatin1(name)); };
    LookColumns& c = lookColumns_;
    c.outcome = column("TIP_AD_PR");
    c.kind = column("TIP_O");
    c.executor = column("WHO_ISP");
    c.bailiffs = column("DAT_PRINUD");
    c.handedOver = column("DAT_VR_POST");
    c.deferral = column("OP_DAT_V6");
    c.instalments = column("OP_DAT_V7");
    c.paid = column("DAT_ISP");
    c.sum1 = column("SUM_PL_1");
    c.sum2 = column("SUM_PL_2");
    c.sum3 = column("SUM_PL_3");
    c.secondPaid = column("DAT_PLAT_2");
    c.thirdPaid = column("DAT_PLAT_3");
    c.protocol = column("DAT_PRTCL");
    c.initiated = column("OP_DAT_V1");
    c.transfer = column("OP_DAT_V4");
    c.heard = column("DAT_REG");
}

namespace {

// Codes compare as the database compares them: trailing blanks do not count.
QString caseNumberKey(int raion, int nom, int typNadzor, QString ident, int year)
{
    // Both sides of the match go through this function, so stored padding cannot make them differ.
    // Department 12, number 7, type 1, code "A5" with two trailing blanks and year 2024 give
    // "12|7|1|2024|A5". The code stands last, so a bar inside it cannot be taken for another
    // field.
    while (ident.endsWith(QLatin1Char(' ')))
        ident.chop(1);
    return QStringLiteral("%1|%2|%3|%4|").arg(raion).arg(nom).arg(typNadzor).arg(year) + ident;
}

// A representation is listed on the case its card lists it on: of the cases
// of its department, number, supervision type and object, the one whose year
// is the latest not after the year it was sent in (the earliest case's when
// it was sent before them all). A case moved into another year keeps the
// representations its renumbering carried; another year's case of the same
// number shows none of them. OWNER_GOD is that case's year.
const QString kRepresentationsOfCases = QStringLiteral(
    "select gg.N_ADM, gg.COD_IDENT, gg.OWNER_GOD, gg.FAM, gg.DAT_S, gg.TEXT, gg.DAT_OTVET, gg.TYP_NADZOR from "
    "(select P.UNI, P.N_ADM, P.COD_IDENT, P.FAM, P.DAT_S, P.TEXT, P.DAT_OTVET, P.TYP_NADZOR, coalesce("
    "(select max(X.NOM_GOD) from OB_ADMPR X where X.ID_RAION=P.ID_RAION and X.NOM=P.N_ADM and "
    "X.TYP_NADZOR=P.TYP_NADZOR and X.COD_IDENT=P.COD_IDENT and X.NOM_GOD<=P.GOD), "
    "(select min(X.NOM_GOD) from OB_ADMPR X where X.ID_RAION=P.ID_RAION and X.NOM=P.N_ADM and "
    "X.TYP_NADZOR=P.TYP_NADZOR and X.COD_IDENT=P.COD_IDENT)) as OWNER_GOD "
    "from OB_PRED P where P.ID_RAION=:R and P.N_ADM between :N1 and :N2 and P.COD_IDENT is not null) gg "
    "where gg.OWNER_GOD between :G1 and :G2 order by gg.N_ADM, gg.UNI");

// The parts gathered for one case. For appeals these are the dates and the articles; for
// representations, the authors with the sending dates, the texts and the answer dates. The lists
// may differ in length because missing values are skipped.
struct Folded {
    QStringList first, second, third;
};

QVariant joined(const QStringList& l, int limit)
{
    // An empty list gives a null, so the column stays as the statement delivered it. A longer one
    // is cut at the column's width, possibly in the middle of an entry. Two dates give
    // "01.02.2024, 05.03.2024".
    return l.isEmpty() ? QVariant() : QVariant(l.join(QStringLiteral(", ")).left(limit));
}

} // namespace

std::function<bool(db::Dataset&)> AdmJournalLogic::folder(const AdmJournalStatement& s, const QString& text) const
{
    // The key ranges of the listed cases by department: the appeals and
    // representations are read by department within them, then matched to
    // the rows by their keys.
    struct Range {
        // The card number is taken as a plain integer. The case number and the year stay variants,
        // because both can be null throughout a department and that has to be told apart from
        // zero.
        int raion, uniLo, uniHi;
        QVariant nomLo, nomHi, yearLo, yearHi;
    };
    QList<Range> ranges;
    {
        // Runs with the same joins, conditions and menus as the listing, so the ranges cover its
        // rows. They may also take in cases that are not listed; what is read for those is never
        // matched to a row. The gain is a few queries per department instead of some for each row.
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                        QStringLiteral("select A.ID_RAION, min(A.UNI), max(A.UNI), min(A.NOM), max(A.NOM), "
                                       "min(A.NOM_GOD), max(A.NOM_GOD)") +
                            kJournalFrom + s.join + s.where + s.menu + QStringLiteral(" group by A.ID_RAION"));
        bindAll(q, s.params);
        for (q.execute(); !q.eof(); q.next())
            ranges.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3), q.value(4),
                           q.value(5), q.value(6)});
        q.close();
    }
    // Shared, because the function returned below outlives this call and its copies must look into
    // the same maps. Appeals are keyed by department and card number.
    auto appeals = std::make_shared<QHash<QPair<int, int>, Folded>>();
    auto representations = std::make_shared<QHash<QString, Folded>>();
    // The statement is written once and run again for each department. Its order decides the order
    // in which the entries appear in the folded text.
    db::Statement qa(dm_.IBDatabase_main, dm_.IBTransaction1,
                     QStringLiteral("select ff.COD, ff.DAT, f.NAME from OB_ADMGALOB ff left join AGS_ST f on "
                                    "ff.COD_N=f.COD where ff.ID_RAION=:R and ff.COD between :U1 and :U2 order by "
                                    "ff.COD, ff.UNI"));
    db::Statement qp(dm_.IBDatabase_main, dm_.IBTransaction1, kRepresentationsOfCases);
    for (const Range& range : ranges) {
        qa.setParam(QStringLiteral("R"), range.raion);
        qa.setParam(QStringLiteral("U1"), range.uniLo);
        qa.setParam(QStringLiteral("U2"), range.uniHi);
        for (qa.execute(); !qa.eof(); qa.next()) {
            Folded& f = (*appeals)[qMakePair(range.raion, qa.value(0).toInt())];
            // The date and the article are checked separately, so an appeal with only one of them
            // still shows that one.
            if (!qa.value(1).isNull())
                f.first << dottedDate(qa.value(1).toDate());
            if (!qa.value(2).isNull())
                f.second << qa.value(2).toString();
        }
        qa.close();
        // The lowest value is null only when no case of the department has a number, or none has a
        // year. Such cases cannot own a representation, so the second query is skipped.
        if (range.nomLo.isNull() || range.yearLo.isNull())
            continue;
        qp.setParam(QStringLiteral("R"), range.raion);
        qp.setParam(QStringLiteral("N1"), range.nomLo);
        qp.setParam(QStringLiteral("N2"), range.nomHi);
        qp.setParam(QStringLiteral("G1"), range.yearLo);
        qp.setParam(QStringLiteral("G2"), range.yearHi);
        for (qp.execute(); !qp.eof(); qp.next()) {
            // The key takes the year of the owning case, not the year of sending. With cases
            // number 5 of 2021 and 2022, a representation sent in 2023 goes to the one of 2022.
            // The years in the range limit the owners, so nothing is read for other years' cases.
            Folded& f = (*representations)[caseNumberKey(range.raion, qp.value(0).toInt(), qp.value(7).toInt(),
                                                         qp.value(1).toString(), qp.value(2).toInt())];
            // The author and the date form one entry, so both must be present.
            if (!qp.value(3).isNull() && !qp.value(4).isNull())
                f.first << qp.value(3).toString() + QLatin1Char(' ') + dottedDate(qp.value(4).toDate());
            if (!qp.value(5).isNull())
                f.second << qp.value(5).toString();
            if (!qp.value(6).isNull())
                f.third << dottedDate(qp.value(6).toDate());
        }
        qp.close();
    }

    struct Columns {
        // A department position of -1 means that the columns have not been looked up. This waits
        // for the first row, because the fields are known only once the statement is open.
        int raion = -1, uni, nom, typ, ident, year, dates, articles, authors, addressees, answers;
    };
    auto columns = std::make_shared<Columns>();
    // Rows of another statement opened on the shared dataset meanwhile are left as they are.
    return [appeals, representations, columns, text](db::Dataset& d) {
        // The dataset calls this as a row filter, but it is used to fill the columns: each path
        // returns true, so no row is dropped.
        if (d.selectSql() != text)
            return true;
        Columns& c = *columns;
        if (c.raion < 0) {
            const auto at = [&](const char* name) { return d.fieldIndex(QString::fromLatin1(name)); };
            c = {at("ID_RAION"), at("UNI"), at("NOM"), at("TYP_NADZOR"), at("COD_IDENT"), at("NOM_GOD"), at("DAT_OBG"),
                 at("ST_GALOB"), at("FAM_DAT_PRED"), at("KOMU_NAPR"), at("DAT_OTVET")};
            // If the result lacks one of these columns, the row is passed on unfilled rather than
            // written at a wrong position.
            if (c.raion < 0 || c.uni < 0 || c.typ < 0 || c.dates < 0 || c.answers < 0)
                return true;
        }
        const int raion = d.value(c.raion).toInt();
        const auto a = appeals->constFind(qMakePair(raion, d.value(c.uni).toInt()));
        // A case without appeals keeps the nulls the statement gave it.
        if (a != appeals->cend()) {
            d.setValue(c.dates, joined(a->first, 2000));
            d.setValue(c.articles, joined(a->second, 4000));
        }
        const QVariant nom = d.value(c.nom), ident = d.value(c.ident), year = d.value(c.year);
        // A null would convert to 0 or an empty text and could produce a key that looks real, so
        // such a row is passed on before the key is made.
        if (representations->isEmpty() || nom.isNull() || ident.isNull() || year.isNull())
            return true;
        const auto p = representations->constFind(
            caseNumberKey(raion, nom.toInt(), d.value(c.typ).toInt(), ident.toString(), year.toInt()));
        if (p != representations->cend()) {
            d.setValue(c.authors, joined(p->first, 4000));
            d.setValue(c.addressees, joined(p->second, 8000));
            d.setValue(c.answers, joined(p->third, 2000));
        }
        return true;
    };
}

void AdmJournalLogic::open(const AdmJournalStatement& s)
{
    // Set before the rows are loaded, since look() measures against this clock whenever a row is
    // painted later.
    clock_ = JournalClock::at(QDateTime(today, now.time()));
    load(s);
    journal().last();
    // Without this, the sum of the previous filter would remain on view after a change to a filter
    // that has none.
    total_.reset();
    if (totalled()) {
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1, s.totalText());
        bindAll(q, s.params);
        q.execute();
        // The sum over no rows is null in SQL. Starting from zero keeps "summed, nothing found"
        // apart from "not summed", which totalText() shows as an empty text.
        total_ = db::Decimal();
        if (!q.eof() && !q.value(0).isNull()) {
            total_ = decimalOf(q.value(0));
        }
        q.close();
    }
}

void AdmJournalLogic::apply() { open(statement()); }

QString AdmJournalLogic::totalText() const
{
    if (!total_)
        return {};
    return QStringLiteral("       Общая сумма:") + total_->toString(QLatin1Char(','));
}

QString AdmJournalLogic::hint() const
{
    // A closed journal counts as zero, so the hint can be asked for at any time.
    db::Dataset& j = journal();
    return QStringLiteral("Количество записей в журнале равно ") + QString::number(j.isOpen() ? j.recordCount() : 0);
}

// ---------------------------------------------------------------- menus

QList<MenuEntry> AdmJournalLogic::entries(JournalMenu m) const
{
    QList<MenuEntry> out;
    // The key is the position counted from 1, which menuText() takes back by subtracting one.
    const auto numbered = [&](const QStringList& values) {
        for (int i = 0; i < values.size(); ++i)
            out.append({QString::number(i + 1), values[i], {}});
    };
    // Expects three columns in the order key, caption, submenu. The statements without submenus
    // therefore deliver a null as the third.
    const auto read = [&](const QString& sql) {
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1, sql);
        q.execute();
        while (!q.eof()) {
            out.append({text(q.value(0)).trimmed(), text(q.value(1)), text(q.value(2))});
            q.next();
        }
        q.close();
    };
    switch (m) {
    case JournalMenu::Article: {
        // The articles on offer depend on the supervision type, and the last entry takes them all.
        // A position outside the list falls back to the first, which keeps the index within the
        // array.
        static const char* const kWhere[] = {"where GPN='Y'", "where GO='Y'", "where CHS='Y'", "where 1=1"};
        read(QStringLiteral("select COD, NAME, cast(null as varchar(1)) from AGS_ST ") +
             QString::fromLatin1(kWhere[supervision >= 0 && supervision <= 3 ? supervision : 0]) +
             QStringLiteral(" order by COD"));
        break;
    }
    case JournalMenu::Outcome:
        numbered(journalOutcomes());
        break;
    case JournalMenu::Status:
        numbered(journalStatuses());
        break;
    case JournalMenu::CaseKind:
        read(QStringLiteral("select UNICOD, NAME2, cast(null as varchar(1)) from MASTER where COD=5 order by UNICOD"));
        break;
    case JournalMenu::Executor:
        numbered(journalExecutors());
        break;
    case JournalMenu::InspectionKind: {
        // Consecutive kinds that share NAME1 form a submenu; a single one is a
        // direct entry.
        QList<MenuEntry> raw;
        // The order by COD matters: only neighbouring rows with the same NAME1 are treated as one
        // group below.
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                        QStringLiteral("select NAME1, NAME2, UNICOD from MASTER where FILTER_STR='PREDP' and "
                                       "UNICOD<>0 order by COD"));
        q.execute();
        while (!q.eof()) {
            // This query delivers submenu, caption and key, so the columns are taken in reverse to
            // fit the entry.
            raw.append({text(q.value(2)).trimmed(), text(q.value(1)), text(q.value(0))});
            q.next();
        }
        q.close();
        for (int i = 0; i < raw.size(); ++i) {
            // The neighbours are compared in the unchanged list, so clearing a submenu name in the
            // copy cannot affect the next entry. Names A, A, B give two entries under A and a
            // direct entry for B.
            const bool prevSame = i > 0 && raw[i - 1].submenu == raw[i].submenu;
            const bool nextSame = i + 1 < raw.size() && raw[i + 1].submenu == raw[i].submenu;
            MenuEntry e = raw[i];
            if (!prevSame && !nextSame)
                e.submenu.clear();
            out.append(e);
        }
        break;
    }
    case JournalMenu::Stage:
        numbered(journalStages());
        break;
    }
    return out;
}

void AdmJournalLogic::choose(JournalMenu m, const QString& key)
{
    Choice& c = chosen_[size_t(m)];
    // Cleared first, so an empty key removes the filter, and a key that is no longer on offer has
    // the same effect.
    c = {};
    if (!key.isEmpty()) {
        // The list is built again to find the caption, which summary() shows later without another
        // query.
        for (const MenuEntry& e : entries(m))
            if (e.key == key) {
                c = {key, e.caption};
                break;
            }
        // The ordinary list excludes closed cases, so this stage would contradict it and find next
        // to nothing. The switch remains on when the stage is removed again.
        if (m == JournalMenu::Stage && key == QLatin1String("6"))
            allCases = true;
    }
    apply();
}

void AdmJournalLogic::showAll()
{
    // Clears the menus alone; the period, the inspector, the violator and the supervision type
    // stay as they are.
    for (Choice& c : chosen_)
        c = {};
    apply();
}

bool AdmJournalLogic::nothingChosen() const
{
    for (const Choice& c : chosen_)
        if (!c.key.isEmpty())
            return false;
    return true;
}

QStringList AdmJournalLogic::summary() const
{
    if (nothingChosen())
        return {kNothingChosen};
    QStringList out;
    // The positions in chosen_ are the values of JournalMenu, so the lines follow the order of
    // that type. A chosen status gives "  Статус нарушителя: Юридическое лицо".
    for (int i = 0; i < kJournalMenus; ++i) {
        const Choice& c = chosen_[size_t(i)];
        if (!c.key.isEmpty())
            out << menuSummaryLabel(JournalMenu(i)) + QLatin1Char(' ') + c.caption;
    }
    return out;
}

void AdmJournalLogic::setSupervision(int index)
{
    supervision = index;
    // The articles on offer depend on the supervision type, so an article chosen under the old one
    // might not be in the new list and would still filter the journal.
    chosen_[size_t(JournalMenu::Article)] = {};
    apply();
}

// ---------------------------------------------------------------- colours

RowLook AdmJournalLogic::look(int row) const
{
    db::Dataset& j = journal();
    // A view may ask for a row that is not there, for instance while the journal is being
    // reloaded; it gets the plain look.
    if (row < 0 || row >= j.fetchedCount())
        return {};
    // load() leaves the cache empty, and the first request after it makes room for the fetched
    // rows. Each look is then computed when its row is first asked for, with the setting of
    // showState at that moment.
    if (looks_.size() != size_t(j.fetchedCount()))
        looks_.assign(size_t(j.fetchedCount()), std::nullopt);
    std::optional<RowLook>& cached = looks_[size_t(row)];
    if (!cached) {
        const LookColumns& f = lookColumns_;
        const auto v = [&](int field) { return j.valueAt(row, field); };
        const auto d = [&](int field) { return v(field).toDate(); };
        CaseDates c;
        c.outcome = text(v(f.outcome));
        c.kind = v(f.kind).toInt();
        c.executor = text(v(f.executor));
        c.bailiffs = d(f.bailiffs);
        c.fine.handedOver = d(f.handedOver);
        c.fine.deferral = d(f.deferral);
        c.fine.instalments = d(f.instalments);
        c.fine.paid = d(f.paid);
        // For the three payments only their presence counts: an amount of zero is a payment, a
        // null is not.
        c.fine.sum1 = !v(f.sum1).isNull();
        c.fine.sum2 = !v(f.sum2).isNull();
        c.fine.sum3 = !v(f.sum3).isNull();
        c.secondPaid = d(f.secondPaid);
        c.thirdPaid = d(f.thirdPaid);
        c.protocol = d(f.protocol);
        c.initiated = d(f.initiated);
        c.transfer = d(f.transfer);
        c.heard = d(f.heard);
        cached = rowLook(c, clock_, showState);
    }
    return *cached;
}

// ---------------------------------------------------------------- correction

namespace {
const QString kNothingToCorrect = QStringLiteral("Нет данных для корректировки");
} // namespace

bool AdmJournalLogic::correct(const std::function<void()>& identify)
{
    db::Dataset& j = journal();
    // With an inspector already chosen, the user must prove to be that same inspector. An empty
    // journal is reported first, so nobody is asked to identify themselves for nothing.
    if (!inspector.isEmpty()) {
        if (!hasRow(j)) {
            ui::messages().information(kNothingToCorrect, QStringLiteral("Внимание"));
            return false;
        }
        if (identify)
            identify();
        // The name is compared after the identification, which may have changed it. An empty name
        // is refused separately.
        if (Global.who_rab.isEmpty() || Global.who_rab != inspector) {
            ui::messages().spravka(QStringLiteral("У Вас нет прав для корректировки"));
            return false;
        }
    } else {
        if (identify)
            identify();
        // Without a chosen inspector any identified one is accepted, but the flag
        // current_fio_Admin must be set as well as the name.
        if (Global.who_rab.isEmpty() || !Global.current_fio_Admin) {
            ui::messages().spravka(QStringLiteral("Введите инспектора"));
            return false;
        }
        // From here on the journal belongs to this inspector: the next apply() lists only their
        // cases, and the next correction asks for the same person.
        inspector = Global.who_rab;
        if (!hasRow(j)) {
            ui::messages().information(kNothingToCorrect, QStringLiteral("Внимание"));
            return false;
        }
    }
    GlobalContext saved;
    // The card reads its opening context from the global state when it is created, so the tag has
    // to be set before the window is opened.
    Global.Tag = 80;
    OpenContext ctx;
    ctx.caption = QStringLiteral("Административное дело");
    openWindow(QStringLiteral("TADM_DELO"), ctx);
    return true;
}

// ---------------------------------------------------------------- recidivism

bool AdmJournalLogic::recidivism()
{
    Global.Tag = 80;
    db::Dataset& j = journal();
    if (!hasRow(j)) {
        ui::messages().information(kNothingToCorrect, QStringLiteral("Внимание"));
        return false;
    }
    // The year is counted back from today, not from the date of the current case. The map is
    // shared by both counts and the final list.
    QVariantMap params{{QStringLiteral("P1"), today.addMonths(-12)}, {QStringLiteral("P2"), today}};
    // Written without the word "from", because the count and the list each put their own beginning
    // before it. The joins have to cover the aliases the list's columns use.
    QString from =
        QStringLiteral(" OB_ADMPR A") + oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" left join ags_st C on A.cod_n=C.cod left join master M on A.TIP_O=M.unicod left join "
                       "DISP_RAION N on A.id_raion=N.cod left join PROV_OB E on A.id_raion=E.id_raion and "
                       "E.UNI=A.UNI_PROVERKA left join MASTER K on E.TIP_P=K.UNICOD");
    QString conditions;
    QStringList name;
    static const char* const kParts[][2] = {{"FIO_NAK", "RF"}, {"NAK_NAME", "RN"}, {"NAK_OTCH", "RO"}};
    for (const auto& p : kParts) {
        const QString value = text(j.value(QString::fromLatin1(p[0])));
        // An empty part of the name is left out of the condition instead of being compared with an
        // empty text. With surname and first name alone, the condition names FIO_NAK and NAK_NAME
        // and nothing else.
        if (value.isEmpty())
            continue;
        conditions += QStringLiteral(" and a.") + QString::fromLatin1(p[0]) + QStringLiteral("=:") +
                      QString::fromLatin1(p[1]);
        params.insert(QString::fromLatin1(p[1]), value);
        name << value;
    }
    conditions += QStringLiteral(" AND A.DAT_V BETWEEN :P1 AND :P2");
    narush_ = name.join(QLatin1Char(' '));
    const QString none =
        QStringLiteral("На \"") + narush_ + QStringLiteral("\" за год нет повторных правонарушений");
    // Runs any counting statement over the shared parameters; those a statement does not name are
    // skipped by bindAll().
    const auto count = [&](const QString& sql) {
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1, sql);
        bindAll(q, params);
        q.execute();
        const qint64 n = q.eof() ? 0 : q.value(0).toLongLong();
        q.close();
        return n;
    };
    QString inn;
    {
        // The taxpayer number is kept on the case card and not in the journal row, so it is read
        // by the key of the current case.
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                        QStringLiteral("Select A.INN from OB_ADMDELO A where A.COD=:U and A.ID_RAION=:R"));
        q.setParam(QStringLiteral("U"), j.value(QStringLiteral("UNI")));
        q.setParam(QStringLiteral("R"), j.value(QStringLiteral("ID_RAION")));
        q.execute();
        if (!q.eof())
            inn = text(q.value(0)).trimmed();
        q.close();
    }
    if (!inn.isEmpty()) {
        params.insert(QStringLiteral("INN"), inn);
        // The offender's cases by taxpayer number; the object is joined
        // within the case's own department.
        if (count(QStringLiteral("select count(*) from ob_admpr a inner join ob_admdelo w on (a.uni = w.cod and "
                                 "A.id_raion=w.id_raion) inner join objct c on ") +
                  oneObjectCard(QStringLiteral("c"), QStringLiteral("A.id_raion"), QStringLiteral("a.cod_ident")) +
                  QStringLiteral(" where w.inn=:INN AND A.DAT_V BETWEEN :P1 AND :P2 and "
                                 "a.TIP_AD_PR<>'В другом ДАП'")) < 2) {
            ui::messages().information(none, QStringLiteral("Внимание"));
            return false;
        }
        // The taxpayer number replaces the comparison by name, so cases that spell the offender
        // differently are found as well. The name parts remain in the map but are no longer used
        // by the SQL.
        conditions = QStringLiteral(" and w.inn=:INN AND A.DAT_V BETWEEN :P1 AND :P2");
        from += QStringLiteral(" inner join ob_admdelo w on (a.uni = w.cod and A.id_raion=w.id_raion)");
    }
    // Counts with the same joins and conditions as the list below, so the list is opened only when
    // there are at least two cases to show.
    if (count(QStringLiteral("select count(*) from ") + from + QStringLiteral(" where 1=1") + conditions) < 2) {
        ui::messages().information(none, QStringLiteral("Внимание"));
        return false;
    }
    db::Dataset& r = *repeats_;
    r.close();
    r.setSelectSql(QStringLiteral("Select A.*,A.DOLG DOLJN,B.OBJCT_NAME,B.REAL_KND,B.DOM,C.NAME,M.Name2, N.FULL_NAME "
                                  "AS RAION, K.NAME2 as TIP_PROVERKA from ") +
                   from + QStringLiteral(" where 1=1") + conditions + QStringLiteral(" order by A.DAT_V, A.NOM"));
    // The parameters can be bound only after the new text is set, because bindAll() asks the
    // dataset which names it contains.
    bindAll(r, params);
    r.open();
    r.fetchAll();
    return true;
}

// ---------------------------------------------------------------- closing

void AdmJournalLogic::closeWindow()
{
    // A second run could close the shared dataset after another window has opened it, and could
    // overwrite a tag set since.
    if (closed_)
        return;
    closed_ = true;
    db::Dataset& j = journal();
    j.close();
    // The filter function holds the folded texts of the last listing, so removing it frees them
    // and leaves the shared dataset without it for its next user.
    j.setFilter({});
    repeats_->close();
    // This filter is global, and would otherwise still be set for whoever uses it next.
    ObjectKindFilter.clear();
    Global.Tag = context_;
}

} // namespace adminpractice
