/*
 * Fills the summary sheet of supervision figures, with one column per chosen department, from a
 * fixed table of grouped queries. The table pairs a row source and its conditions with a list of
 * positions, where a position is a target cell, an SQL aggregate and the note that explains the
 * figure. The counting runs over the whole table first and yields values by department and cell.
 * The writing then goes through the same table again, so a figure added there is both counted and
 * written with no other change. The title, period and sheet name come last. The database reads
 * made here share the main connection and transaction of the data module.
 */
#include "reports/ondsummary.h"

#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

namespace reports::ondsummary {

namespace {

// Needed where the text arrives as a plain char array, such as the shared note beginnings below,
// or carries Cyrillic into the SQL. The bytes are read as UTF-8.
QString s(const char* text) { return QString::fromUtf8(text); }

// Conditions of the figures (A the source's main table).
const QString kDone = QStringLiteral("A.DAT_F between :P1 and :P2");
// P3 and P4 are the first and seventh day after the period. The two null checks leave out an
// inspection that was planned for that week but has already been begun or finished.
const QString kNextWeek = QStringLiteral("A.DAT_P between :P3 and :P4 and A.DAT_BEG is null and A.DAT_F is null");
// A null TIP_P makes "not in" unknown rather than true, so an inspection without a type enters
// neither F11 nor F12.
const QString kOtherKinds = QStringLiteral("A.TIP_P not in (1,2,8)");
// Goes by the first three characters of the code. Together with kHousing it splits the rows in
// two, except that a null COD_IDENT satisfies neither, so such a row is missing from both figures
// of a pair such as F13 and F15.
const QString kNotHousing = QStringLiteral("A.COD_IDENT not like '274%' and A.COD_IDENT not like '275%'");
// The parentheses are required: and_ joins its parts as they stand, and a bare "or" would let
// every 275 row past the other conditions.
const QString kHousing = QStringLiteral("(A.COD_IDENT like '274%' or A.COD_IDENT like '275%')");
// The same period is tested on different dates of a case: DAT_V here, DAT_POST in kResolved and
// DAT_REG in F33. One case can therefore count in one figure and not in another.
const QString kCaseDate = QStringLiteral("A.DAT_V between :P1 and :P2");
const QString kOwnProtocols = QStringLiteral("A.TIP_O in (9,10,11,12,16)");
const QString kResolved = QStringLiteral("A.DAT_POST between :P1 and :P2");
const QString kToCourt = QStringLiteral("A.TIP_O in (10,11)");

// There is no "else", so a row that fails the condition gives null, which count and sum skip. This
// is what lets many figures with different conditions share one pass over the same rows.
QString when(const QString& condition, const QString& value)
{
    return QStringLiteral("case when ") + condition + QStringLiteral(" then ") + value + QStringLiteral(" end");
}
// Joins the parts without adding parentheses, so a part that contains "or" must bring its own. The
// underscore is there because "and" is a reserved token in C++.
QString and_(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QStringLiteral(" and "));
}
GroupedPosition countOf(const char* cell, const QString& condition, const QString& value, const QString& note)
{
    return {QString::fromLatin1(cell), QStringLiteral("count(") + when(condition, value) + QLatin1Char(')'),
            WriteRule::AllButZero, note};
}
// Takes the finished SQL expression, for figures that are not a plain conditional count: sums, a
// difference of sums, distinct counts, or counts whose conditions already stand in the source.
GroupedPosition aggregate(const char* cell, const QString& expression, const QString& note)
{
    return {QString::fromLatin1(cell), expression, WriteRule::AllButZero, note};
}

// The notes that say how the figures are counted.
const char* const kCasesNote =
    "Берём количество адм. дел у которых дата адм. дела попадает в интервал, тип адм. дела один из: "
    "Административный протокол ГПН, Материалы на рассмотр.в суд(любой из 3х видов), Постановление ГПН ст.28.6, ";
// Like the other shared beginnings it ends in a comma, because each position appends its own last
// condition to it.
const char* const kResolutionsNote =
    "Берём количество пост-ний у которых дата вынесения попадает в интервал, тип адм. дела: Административный "
    "протокол ГПН, Протокол других надзорных органов, Постановление прокурора, Постановление ГПН ст.28.6, ";
const char* const kCourtNote = "Берём кол-во адм. дел у которых дата адм. дела попадает в интервал, ";
// Kept apart from kCourtNote because F31 takes other kinds of case (11 and 12 instead of 10 and
// 11) and so continues the same beginning with its own wording.
const char* const kCourtKinds =
    " тип адм. дела:Материалы на рассмотр.в суд(администр.наказание), Материалы на рассмотр.в суд(на приост.,без "
    "времен.запрета деят.) и дело составлено по ";

// A source's condition must let through the rows of all its positions, so it joins their dates
// with "or", and a position then repeats the date it needs. For a period of 1 to 7 March, an
// unstarted inspection planned for 10 March passes the first source but counts only toward F36 or
// F37. When adding a position, check that the source's condition does not already shut its rows
// out. The {departments} mark holds the place of the department list.
std::vector<GroupedSource> build()
{
    std::vector<GroupedSource> list;

    // Inspections finished in the period, and those planned for the week after it.
    list.push_back(
        {s("Проверки"), QStringLiteral("A.ID_RAION"), QStringLiteral("PROV_OB A"),
         QStringLiteral("A.ID_RAION in {departments} and A.TYP_NADZOR=1 and (A.DAT_F between :P1 and :P2 or "
                        "A.DAT_P between :P3 and :P4)"),
         {countOf("F9", and_({kDone, QStringLiteral("A.TIP_P=1")}), QStringLiteral("A.UNI"),
                  s("Берём количество проверок которые имеют тип: плановая, дата окончания попадает в выбранный "
                    "интервал")),
          countOf("F10", and_({kDone, QStringLiteral("A.TIP_P=2")}), QStringLiteral("A.UNI"),
                  s("Берём количество проверок которые имеют тип: внеплановая по контролю предписания, дата "
                    "окончания попадает в выбранный интервал")),
          countOf("F11", and_({kDone, kOtherKinds, kNotHousing}), QStringLiteral("A.UNI"),
                  s("Берём кол-во проверок кот-ые имеют тип: любой кроме плановая и внеплановая по контролю "
                    "предписания, дата окончания попадает в интервал, вид объекта по которому составлена проверка "
                    "не 274(частный жилой сектор) и не 275(прочие здание жилого назначения)")),
          countOf("F12", and_({kDone, kOtherKinds, kHousing}), QStringLiteral("A.UNI"),
                  s("Берём кол-во проверок которые имеют тип: любой кроме плановая и внеплановая по контролю "
                    "предписания, дата окончания попадает в выбранный интервал, вид объекта по которому составлена "
                    "проверка 274 или 275")),
          countOf("F36", and_({kNextWeek, QStringLiteral("A.TIP_P=1")}), QStringLiteral("A.UNI"),
                  s("Берём количество проверок у которых дата по плану попадает в интервал, дата начала не "
                    "введена, дата окончания не введена и тип проверки: плановая")),
          countOf("F37", and_({kNextWeek, QStringLiteral("A.TIP_P=2"), kNotHousing}), QStringLiteral("A.UNI"),
                  s("Берём количество проверок у которых дата по плану попадает в интервал, дата начала не "
                    "введена, дата окончания не введена и тип проверки: внеплановая по контролю, вид объекта по "
                    "которому составлена проверка не 274 и не 275"))}});

    // Prescriptions issued in the period; F13 and F14 come from the same rows.
    list.push_back(
        {s("Предписания"), QStringLiteral("A.ID_RAION"), QStringLiteral("OB_PREDP A"),
         QStringLiteral("A.ID_RAION in {departments} and A.TYP_NADZOR=1 and A.DAT between :P1 and :P2"),
         {countOf("F13", kNotHousing, QStringLiteral("A.UNI"),
                  s("Берём количество предписаний у которых дата выдачи попадает в выбранный интервал, вид объекта "
                    "по которому составлена проверка не 274(частный жилой сектор) и не 275(прочие здание жилого "
                    "назначения)")),
          aggregate("F14", QStringLiteral("sum(") + when(kNotHousing, QStringLiteral("A.KOL_M")) + QLatin1Char(')'),
                    s("Берём сумму выявленных нарушений из предписаний составленных по прошлому пункту")),
          countOf("F15", kHousing, QStringLiteral("A.UNI"),
                  s("Берём количество предписаний у которых дата выдачи попадает в выбранный интервал, вид объекта "
                    "по которому составлена проверка 274(частный жилой сектор) или 275(прочие здание жилого "
                    "назначения)"))}});

    // Prescriptions seen by the control inspections finished in the period.
    // F16 goes by the inspection's supervision, F17 and F18 by the prescription's.
    {
        // The source lets a pair through when either side is fire supervision, so the figures must
        // narrow it themselves: F16 by B, F17 and F18 by A. The join gives one row per pair of
        // prescription and control inspection, so the sums and the count run over pairs.
        const QString prescriptionFire = QStringLiteral("A.TYP_NADZOR=1");
        // F18 uses this condition in two separate sums. With rows (KOL_M 5, KOL_NV null) and (4,
        // 1) it gives 9 - 1 = 8, whereas summing the row differences would lose the first row and
        // give 3.
        const QString controlled = and_({prescriptionFire, kNotHousing});
        list.push_back(
            {s("Контроль предписаний"), QStringLiteral("A.ID_RAION"),
             QStringLiteral("OB_PREDP A join PROV_OB B on A.ID_RAION=B.ID_RAION and A.COD_IDENT=B.COD_IDENT and "
                            "B.UNI_PREDP=A.UNI"),
             QStringLiteral("A.ID_RAION in {departments} and B.DAT_F between :P1 and :P2 and B.TIP_P=2 and "
                            "(A.TYP_NADZOR=1 or B.TYP_NADZOR=1)"),
             {aggregate("F16", QStringLiteral("sum(") + when(QStringLiteral("B.TYP_NADZOR=1"), QStringLiteral("A.KOL_M")) +
                                   QLatin1Char(')'),
                        s("Берём проверки по контролю предписания, дата окончания которых попала в интервал. По этим "
                          "проверкам смотрим предписания которые контроллировались. Берём сумма выписанных пукнтов "
                          "каждого предписания, получаем результат.")),
              countOf("F17", and_({prescriptionFire, QStringLiteral("(A.KOL_NV=0 or A.KOL_NV is null)")}),
                      QStringLiteral("A.UNI"),
                      s("Берём проверки по контролю предписания, дата окончания которых попала в интервал. По этим "
                        "проверкам смотрим предписания которые контроллировались и у которых количество "
                        "неисполненных пунктов=0 или не введено. Количество последних и есть результат.")),
              aggregate("F18",
                        QStringLiteral("sum(") + when(controlled, QStringLiteral("A.KOL_M")) + QStringLiteral(")-sum(") +
                            when(controlled, QStringLiteral("A.KOL_NV")) + QLatin1Char(')'),
                        s("Берём проверки по контролю предписания, дата оконч. которых попала в интервал и вид объекта "
                          "проверки не 274 и не 275. По этим проверкам смотрим предписания кот. контроллировались. "
                          "Берём сумму вып. пукнтов и отнимаем сумму количества неисп. пунктов."))}});
    }

    // Administrative cases by their date, resolution date and hearing date.
    {
        const QString cases = s(kCasesNote);
        const QString resolutions = s(kResolutionsNote);
        const QString court = s(kCourtNote) + s(kCourtKinds);
        // Count skips a null NOM1 by itself, so this condition does not alter the figures; it
        // states in the SQL that a numbered resolution is meant.
        const QString nom1 = QStringLiteral("A.NOM1 is not null");
        // Shared by F20 to F22, which differ only in LISO. F23 takes kinds 13 and 14, which are
        // not in this list, so no case counts both there and in those three.
        const QString ownCases = and_({kCaseDate, kOwnProtocols});
        // Used for warnings as well as fines, in F25 and F26. Both count distinct NOM1, so several
        // cases that carry the same number add one to the figure.
        const QString fines = and_({kResolved, QStringLiteral("A.TIP_O in (9,13,14,16)"), nom1});
        // These kinds do not overlap with those of F25 and F26. F33 and F34 share them but go by
        // different dates, DAT_REG and DAT_POST.
        const QString heard = QStringLiteral("A.TIP_O in (10,11,12)");
        // Three dates can bring a case in. With a period of 1 to 7 March, a case of kind 9 dated
        // 25 February and resolved on 3 March is left out of F20 to F22 but can count in F25 or
        // F26.
        list.push_back(
            {s("Административные дела"), QStringLiteral("A.ID_RAION"), QStringLiteral("OB_ADMPR A"),
             QStringLiteral("A.ID_RAION in {departments} and A.TYP_NADZOR=1 and (A.DAT_V between :P1 and :P2 or "
                            "A.DAT_POST between :P1 and :P2 or A.DAT_REG between :P1 and :P2)"),
             {countOf("F20", and_({ownCases, s("A.LISO='Гражданское лицо'")}), QStringLiteral("A.UNI"),
                      cases + s(" дело составлено на Гражданское лицо")),
              countOf("F21", and_({ownCases, s("(A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.')")}),
                      QStringLiteral("A.UNI"), cases + s(" дело сост. на Должностное лицо или на Индивид. предпр")),
              countOf("F22", and_({ownCases, s("A.LISO='Юридическое лицо'")}), QStringLiteral("A.UNI"),
                      cases + s(" дело составлено на Юридическое лицо")),
              countOf("F23", and_({kCaseDate, QStringLiteral("A.TIP_O in (13,14)")}), QStringLiteral("A.UNI"),
                      s("Берём количество адм. дел у которых дата адм. дела попадает в интервал, дело выписано в "
                        "выбранном районе, тип адм. дела один из: Протокол других надзорных органов, Постановление "
                        "прокурора")),
              aggregate("F25",
                        QStringLiteral("count(distinct ") +
                            when(and_({fines, s("A.TIP_AD_PR='Предупреждение'")}), QStringLiteral("A.NOM1")) +
                            QLatin1Char(')'),
                        resolutions + s(" решение по постановл.=Предупреждение")),
              aggregate("F26",
                        QStringLiteral("count(distinct ") + when(and_({fines, s("A.TIP_AD_PR='Штраф'")}),
                                                                  QStringLiteral("A.NOM1")) +
                            QLatin1Char(')'),
                        resolutions + s(" решение по постановл.=Штраф")),
              countOf("F28", and_({kCaseDate, kToCourt, QStringLiteral("A.COD_N=8")}), QStringLiteral("A.NOM"),
                      court + s("\"часть 1 статья 19.5 КоАП РФ\"")),
              countOf("F29", and_({kCaseDate, kToCourt, QStringLiteral("A.COD_N in (46,47,48)")}),
                      QStringLiteral("A.NOM"), court + s("\"часть 12,13,14 статьи 19.5 КоАП РФ\"")),
              countOf("F30", and_({kCaseDate, kToCourt, QStringLiteral("A.COD_N=24")}), QStringLiteral("A.NOM"),
                      court + s("\"часть 1 статья 20.25 КоАП РФ\"")),
              countOf("F31", and_({kCaseDate, QStringLiteral("A.TIP_O in (11,12)"), QStringLiteral("A.COD_N=5")}),
                      QStringLiteral("A.NOM"),
                      s(kCourtNote) +
                          s(" тип адм. дела:Материалы на рассмотр.в суд(на приост.,без времен.запрета деят.), "
                            "Материалы на рассмотр.в суд(с применением меры врем.запрета деят.) и дело сост. по "
                            "\"часть 5 статья 20.4 КоАП РФ\"")),
              countOf("F33",
                      and_({QStringLiteral("A.DAT_REG between :P1 and :P2"), heard, nom1,
                            s("A.TIP_AD_PR='Приост.деятельности'")}),
                      QStringLiteral("A.NOM1"),
                      s("Берём количество постановлений у которых дата рассмотрения адм. дела попадает в интервал, "
                        "тип адм. дела: Материалы на рассмотр.в суд(любой из трех случаев), решение по постановлению "
                        "\"Приост.деятельности\"")),
              countOf("F34",
                      and_({kResolved, heard, nom1,
                            s("A.TIP_AD_PR in ('Прекрашение по ст.24.5','Прекрашение по ст.2.9',"
                              "'Прекр.(преступление)')")}),
                      QStringLiteral("A.NOM1"),
                      s("Берём количество постановлений у которых дата вынесения постановления попадает в "
                        "интервал, решение по постановлению \"Прекрашение по ст.24.5\", \"Прекрашение по ст.2.9\", "
                        "\"Прекр.(преступление)\""))}});
    }

    // Temporary prohibitions of activity, by the date of their protocol.
    list.push_back(
        {s("Временные запреты"), QStringLiteral("A.ID_RAION"),
         QStringLiteral("OB_ADMDELO A join OB_ADMPR B on A.ID_RAION=B.ID_RAION and A.COD=B.UNI"),
         QStringLiteral("A.ID_RAION in {departments} and B.ZAP_DAT_V between :P1 and :P2 and "
                        "A.NOM_ZAPRET is not null and B.TYP_NADZOR=1"),
         {aggregate("F32", QStringLiteral("count(A.NOM_ZAPRET)"),
                    s("Берём количество протоколов о временном запрете деятельности у которых дата составления "
                      "попадает в интервал"))}});

    // Representations sent in the period.
    list.push_back(
        {s("Представления"), QStringLiteral("A.ID_RAION"), QStringLiteral("OB_PRED A"),
         QStringLiteral("A.ID_RAION in {departments} and A.TYP_NADZOR=1 and A.DAT_S between :P1 and :P2 and "
                        "A.NOM is not null and A.N_ADM is not null"),
         {aggregate("F35", QStringLiteral("count(A.NOM)"),
                    s("Берём количество представлений у которых дата отправления попадает в интервал, номер "
                      "представления введён, номер адм. дела в рамках которого составлено представление введено"))}});
    // No source names F19, F24 or F27, so writeColumns does not touch those cells.
    return list;
}

// Names the department the program runs for, Global.id_raion, which need not be among the
// departments chosen for the report.
QString ownDepartmentName()
{
    TDataModule1& dm = *DataModule1;
    db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                     QStringLiteral("select NAME from DISP_RAION where COD=:R"));
    st.setParam(QStringLiteral("R"), Global.id_raion);
    st.execute();
    // Without a matching row the name stays empty, and the title then ends after its fixed words.
    // The text is taken before the statement is closed.
    const QString name = st.eof() ? QString() : st.value(QStringLiteral("NAME")).toString();
    st.close();
    return name;
}

} // namespace

// The reference stays valid for the rest of the run, so callers may keep it. Counting and writing
// must both use this list, since the cell names in it are the keys that link them.
const std::vector<GroupedSource>& sources()
{
    // Built on the first call, when the QString constants above exist. A call from another file's
    // static initialisation could come before them and fix a table with empty conditions.
    static const std::vector<GroupedSource> list = build();
    return list;
}

// Between includes both ends, so P3 starts one day after the period to avoid an overlap. For a
// period ending on 7 March, P3 is 8 March and P4 is 14 March, seven days in all. Only the
// inspections source uses these two.
QVariantMap periodParams(const QDate& from, const QDate& to)
{
    return {{QStringLiteral("P1"), from},
            {QStringLiteral("P2"), to},
            {QStringLiteral("P3"), to.addDays(1)},
            {QStringLiteral("P4"), to.addDays(7)}};
}

// Takes its bounds from periodParams, so the queries and the printed period rest on the same two
// dates.
DepartmentValues count(const QList<int>& departments, const QDate& from, const QDate& to)
{
    return countByDepartment(sources(), departments, periodParams(from, to));
}

QString titleOf(const QString& ownName) { return QStringLiteral("о надзорной деятельности ") + ownName; }

QString periodOf(const QDate& from, const QDate& to)
{
    return QStringLiteral("за период с ") + dateText(from) + QStringLiteral("г. по ") + dateText(to) +
           QStringLiteral("г.");
}

// Excel limits a sheet name to 31 characters and forbids characters such as the slash and the
// colon, so the date format used here has to respect that.
QString sheetNameOf(const QDate& from, const QDate& to) { return dateText(from) + QLatin1Char('-') + dateText(to); }

// A code with no row in DISP_RAION gets no entry in the result; the caller has to expect that, as
// writeColumns does.
std::map<int, QString> departmentNames(const QList<int>& departments)
{
    TDataModule1& dm = *DataModule1;
    QVariantMap params;
    // This call also fills params with the codes, so it must come before the statement's
    // parameters are set.
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    std::map<int, QString> out;
    db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                     QStringLiteral("select COD, NAME from DISP_RAION where COD in ") + list);
    // Goes by the names the statement itself reports, so the number of codes in the list does not
    // matter here.
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    for (st.execute(); !st.eof(); st.next())
        out[st.value(QStringLiteral("COD")).toInt()] = st.value(QStringLiteral("NAME")).toString();
    st.close();
    return out;
}

// Every department is written into column F, and the columns done before are pushed right first.
// The sheet thus ends up in reverse order: for departments 3, 5, 8 it shows 8 in F, 5 in G and 3
// in H. The values must hold an entry for each department and for each cell of the sources,
// because the lookups do not create missing ones.
void writeColumns(const QList<int>& departments, const DepartmentValues& values,
                  const std::map<int, QString>& names, const std::function<void(int)>& written)
{
    for (int i = 0; i < departments.size(); ++i) {
        const int department = departments[i];
        // The earlier departments' columns move one to the right.
        if (i > 0)
            requireOffice(office::InsertSheetColumns(kSheet, kColumn, 1),
                          QStringLiteral("Не удалось вставить столбец отдела"));
        // A department without a name still gets its column; its heading is written as empty text,
        // which also replaces whatever F7 held.
        const auto name = names.find(department);
        requireOffice(office::SetCellValue(kSheet, QStringLiteral("F7"),
                                           name == names.end() ? QString() : name->second),
                      QStringLiteral("Не удалось записать F7"));
        const CellValues& column = values.at(department);
        for (const GroupedSource& source : sources())
            for (const GroupedPosition& p : source.positions) {
                // The position's rule decides from this text whether the figure is written at all,
                // so a skipped figure leaves the cell as it was.
                const QString text = cellText(column.at(p.cell));
                if (writesValue(text, p.rule))
                    requireOffice(office::SetCellValue(kSheet, p.cell, text),
                                  QStringLiteral("Не удалось записать ") + p.cell);
                // Written whether or not the figure was, so a cell left without a number still
                // explains what it would count.
                requireOffice(office::SetCellNote(kSheet, p.cell, p.note),
                              QStringLiteral("Не удалось записать примечание ") + p.cell);
            }
        // The callback is optional, and calling an empty std::function would throw. It runs after
        // the whole column is done and receives the department's index, not its code.
        if (written)
            written(i);
    }
}

// B3 and C4 lie left of the inserted columns, so their addresses hold however many departments
// were written before.
void writeTitle(const QDate& from, const QDate& to, const QString& ownName)
{
    requireOffice(office::SetCellValue(kSheet, QStringLiteral("B3"), titleOf(ownName)),
                  QStringLiteral("Не удалось записать B3"));
    requireOffice(office::SetCellValue(kSheet, QStringLiteral("C4"), periodOf(from, to)),
                  QStringLiteral("Не удалось записать C4"));
    requireOffice(office::SelectAndRenameSheet(kSheet, sheetNameOf(from, to)),
                  QStringLiteral("Не удалось переименовать лист"));
}

// Runs the whole report: open the blank, count, write the columns, write the title, finish.
void ReportDepartmentSummary(const ReportRequest& request, ReportProgress& progress)
{
    ExcelReport x(progress);
    // When the blank does not open, the report ends here, before any query is run.
    if (!x.openBlank(kBlankCode))
        return;
    const QList<int> departments = reportDepartments();
    // All figures are read before the first cell is written, so the loop over the sheet does no
    // counting of its own.
    const DepartmentValues values = count(departments, request.from, request.to);
    const int maximum = progress.gaugeMaximum();
    // The callback moves the gauge after each column. With a maximum of 100 and four departments
    // it shows 25, 50, 75 and 100. Multiplying before dividing matters, as the integer quotient (i
    // + 1) / 4 would stay 0 until the last one. With no departments the callback never runs, so
    // there is no division by zero.
    writeColumns(departments, values, departmentNames(departments), [&](int i) {
        progress.setGaugePosition(maximum * (i + 1) / int(departments.size()));
    });
    // The heading carries the program's own department, while the chosen departments appear by
    // name above their columns.
    writeTitle(request.from, request.to, ownDepartmentName());
    x.finish();
}

} // namespace reports::ondsummary
