/*
 * Counts and writes two reports into new workbooks: a control of what the departments entered in a
 * period, and statistics of their objects by supervision and social kind. Both take the same path:
 * choose the departments, count with SQL into a vector of one row per department, then write that
 * vector cell by cell and finish the workbook. A map from department code to row index joins the
 * results of separate statements. Figures that disagree with the declared or recorded ones are
 * shown in red. registerControlReports() has to run before runReportBuilder can reach the builders
 * by tag.
 */
#include "reports/controlreports.h"

#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "reports/firestats.h"
#include "reports/frame.h"
#include "reports/orvelwindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <algorithm>

namespace reports::control {

namespace {

constexpr int kSheet = 1;
constexpr int kRed = 3;

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// Runs a grouped statement whose first column is the department code;
// `row` receives the code and the statement standing on each row.
template <class F>
void eachGroup(db::Database& database, db::Transaction& transaction, const QString& sql, const QVariantMap& params,
               F row)
{
    db::Statement st(database, transaction, sql);
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    for (st.execute(); !st.eof(); st.next())
        row(st.value(0).toInt(), st);
    st.close();
}

// In SQL a sum over nothing but nulls is null; it counts as 0 here.
qint64 toCount(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

// A value as text; exact numbers keep their digits.
QString valueText(const QVariant& v)
{
    // Null becomes an empty text rather than 0, so that a missing figure can be told from a zero
    // one.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>().toString();
    return cellText(v);
}

} // namespace

// ---------------------------------------------------------------- data-entry control

QList<int> entryDepartments()
{
    // Outside a regional database, or when the list has one entry or none, the report covers the
    // own department alone.
    const QStringList& codes = Global.subordinate_raion.List_codraion;
    if (!regionalDatabase() || codes.size() < 2)
        return {Global.id_raion};
    // Every entry in the list's order, the first being "Все районы" (code 0).
    QList<int> out;
    // Entries that are not whole numbers are dropped, and so are repeats: "0", " 5", "x", "5"
    // gives 0 and 5. A repeated code would get a second row in countEntries that no result
    // reaches, because its map keeps the first index.
    for (const QString& text : codes) {
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        if (ok && !out.contains(code))
            out << code;
    }
    return out;
}

// Gives one row per requested department, in the order of the list, even when nothing was entered.
// Each statement fills its own fields, and departments missing from its result keep the initial
// values.
std::vector<EntryRow> countEntries(db::Database& database, db::Transaction& transaction,
                                   const QList<int>& departments, const QDate& from, const QDate& to)
{
    std::vector<EntryRow> rows;
    std::map<int, size_t> at;
    for (int d : departments) {
        // The size before push_back is the index of the row about to be added. Indexes are stored
        // instead of pointers since the vector may reallocate as it grows.
        at.emplace(d, rows.size());
        rows.push_back(EntryRow{});
        rows.back().department = d;
    }
    if (rows.empty())
        return rows;
    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    auto rowOf = [&](int code) -> EntryRow* {
        auto it = at.find(code);
        return it == at.end() ? nullptr : &rows[it->second];
    };

    eachGroup(database, transaction, QStringLiteral("select COD, NAME from DISP_RAION where COD in ") + list, params,
              [&](int code, db::Statement& st) {
                  if (EntryRow* r = rowOf(code))
                      r->name = st.value(1).toString();
              });
    // BETWEEN includes its bounds, so both end dates belong to the period. The name lookup above
    // does not use these two parameters.
    params.insert(QStringLiteral("P1"), from);
    params.insert(QStringLiteral("P2"), to);
    eachGroup(database, transaction,
              QStringLiteral("select ID_RAION, count(*) from PROV_OB where ID_RAION in ") + list +
                  QStringLiteral(" and DAT_BEG between :P1 and :P2 group by ID_RAION"),
              params, [&](int code, db::Statement& st) {
                  if (EntryRow* r = rowOf(code))
                      r->orders = toCount(st.value(1));
              });
    // Documents with the items they declare and the items entered for those
    // declaring a number other than 0, in one pass over the period's
    // documents: the items of a document are counted through the
    // (ID_RAION, document) index.
    struct Documents {
        const char* table;
        const char* items;
        const char* key;
        qint64 EntryRow::*count;
        QString EntryRow::*declared;
        qint64 EntryRow::*entered;
    };
    const Documents documents[] = {
        {"OB_ACT", "ACT_NAR", "ACT", &EntryRow::acts, &EntryRow::actItems, &EntryRow::actEntered},
        {"OB_PREDP", "AGS_WORK", "PREDP", &EntryRow::prescriptions, &EntryRow::prescriptionItems,
         &EntryRow::prescriptionEntered},
    };
    for (const Documents& doc : documents) {
        const QString table = QString::fromLatin1(doc.table);
        // KOL_M is the declared number. A document where it is 0 or null falls out of the CASE and
        // its items are ignored: three acts declaring 2, 0 and null and having 2, 4 and 1 named
        // items give 3 documents, 2 declared and 2 entered. Items whose NAIMEN is null are not
        // counted.
        eachGroup(database, transaction,
                  QStringLiteral("select A.ID_RAION, count(*), sum(A.KOL_M), sum(case when A.KOL_M<>0 then "
                                 "(select count(*) from ") +
                      QString::fromLatin1(doc.items) + QStringLiteral(" B where B.ID_RAION=A.ID_RAION and B.") +
                      QString::fromLatin1(doc.key) + QStringLiteral("=A.UNI and B.NAIMEN is not null) end) from ") +
                      table + QStringLiteral(" A where A.ID_RAION in ") + list +
                      QStringLiteral(" and A.DAT between :P1 and :P2 group by A.ID_RAION"),
                  params, [&](int code, db::Statement& st) {
                      if (EntryRow* r = rowOf(code)) {
                          r->*doc.count = toCount(st.value(1));
                          r->*doc.declared = valueText(st.value(2));
                          r->*doc.entered = toCount(st.value(3));
                      }
                  });
    }
    return rows;
}

QString entryTitle(const QDate& from, const QDate& to)
{
    return QStringLiteral("Информация предоставленная подразделениями за период: ") + dateText(from) +
           QStringLiteral(" - ") + dateText(to);
}

// Compares as numbers, with an empty or non-numeric declared text taken as 0: 0 against "" agrees,
// 3 against "5" differs.
bool entryDiffers(qint64 entered, const QString& declared)
{
    bool ok = false;
    const qint64 d = declared.trimmed().toLongLong(&ok);
    return entered != (ok ? d : 0);
}

// Puts the title in A1, the headers in row 3 and one department a row from row 4. The column
// letters below follow the order of the headers, so a change to one needs the same change in the
// other.
void writeEntryTable(const QDate& from, const QDate& to, const std::vector<EntryRow>& rows,
                     ReportProgress& progress)
{
    office::SetCellValue(kSheet, QStringLiteral("A1"), entryTitle(from, to));
    static const char* const headers[] = {"Район",           "Распоряжений", "Актов",           "Пунктов в актах",
                                          "Реально пунктов", "Предписаний",  "Пунктов в предп.", "Реально пунктов"};
    for (int c = 0; c < 8; ++c)
        office::SetCellValue(kSheet, QChar(u'A' + c) + QStringLiteral("3"), QString::fromUtf8(headers[c]));
    const int maximum = progress.gaugeMaximum();
    int row = 4;
    for (size_t i = 0; i < rows.size(); ++i, ++row) {
        const EntryRow& r = rows[i];
        const QString n = QString::number(row);
        auto put = [&](char column, const QString& text) {
            if (!text.isEmpty())
                office::SetCellValue(kSheet, QLatin1Char(column) + n, text);
        };
        put('A', r.name);
        put('B', QString::number(r.orders));
        put('C', QString::number(r.acts));
        put('D', r.actItems);
        put('E', QString::number(r.actEntered));
        if (entryDiffers(r.actEntered, r.actItems))
            office::SetFontColorIndex(kSheet, QStringLiteral("E") + n, kRed);
        put('F', QString::number(r.prescriptions));
        put('G', r.prescriptionItems);
        put('H', QString::number(r.prescriptionEntered));
        if (entryDiffers(r.prescriptionEntered, r.prescriptionItems))
            office::SetFontColorIndex(kSheet, QStringLiteral("H") + n, kRed);
        // Using i + 1 makes the last row reach the maximum: with a maximum of 100 and four rows
        // the gauge goes 25, 50, 75, 100. The product is taken in 64 bits so that it does not
        // overflow int, and without rows the division is not reached.
        progress.setGaugePosition(int(qint64(maximum) * qint64(i + 1) / qint64(rows.size())));
    }
}

// The counting is an argument of writeEntryTable, so it runs with the workbook already open and
// before the first cell is written. An exception on the way skips finish().
void buildEntryControl(const QDate& from, const QDate& to, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openNew())
        return;
    writeEntryTable(from, to,
                    countEntries(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, entryDepartments(), from, to),
                    progress);
    x.finish();
}

void ReportDataEntryControl(const ReportRequest& request, ReportProgress&)
{
    // The gauge of the window stays untouched: the caller's progress is ignored and a silent one
    // takes its place.
    SilentProgress none;
    buildEntryControl(request.from, request.to, none);
}

// ---------------------------------------------------------------- object statistics

const std::vector<SocialKind>& socialKinds()
{
    // The position of a kind is its index in ObjectRow's social and recorded and decides its
    // column from F on. Other loops run to a fixed 4, so a fifth kind needs changes there too.
    // Each code has three characters and belongs to one kind, as the counting by prefix requires.
    static const std::vector<SocialKind> kinds = {
        {QStringLiteral("Соцзащита"),
         {QStringLiteral("227"), QStringLiteral("228"), QStringLiteral("229"), QStringLiteral("238"),
          QStringLiteral("239"), QStringLiteral("241"), QStringLiteral("246"), QStringLiteral("247"),
          QStringLiteral("248")},
         QStringLiteral("OBJ_DEF_KND")},
        {QStringLiteral("Здравоохранение"),
         {QStringLiteral("230"), QStringLiteral("231"), QStringLiteral("232"), QStringLiteral("233"),
          QStringLiteral("234"), QStringLiteral("235"), QStringLiteral("236"), QStringLiteral("237")},
         QStringLiteral("OBJ_HEALTH_KND")},
        {QStringLiteral("Образование"),
         {QStringLiteral("191"), QStringLiteral("193"), QStringLiteral("171"), QStringLiteral("172"),
          QStringLiteral("173"), QStringLiteral("174"), QStringLiteral("175")},
         QStringLiteral("OBJ_EDUC_KND")},
        {QStringLiteral("Общежития"), {QStringLiteral("276")}, QStringLiteral("OBJ_HOSPICE_KND")},
    };
    return kinds;
}

// Unlike countEntries, the rows come from DISP_RAION in order of COD, so a requested department
// absent from that table gets no row.
std::vector<ObjectRow> countObjects(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments)
{
    std::vector<ObjectRow> rows;
    if (departments.isEmpty())
        return rows;
    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    std::map<int, size_t> at;
    eachGroup(database, transaction,
              QStringLiteral("select COD, FULL_NAME, VERSION, SEND_DATE from DISP_RAION where COD in ") + list +
                  QStringLiteral(" order by COD"),
              params, [&](int code, db::Statement& st) {
                  at.emplace(code, rows.size());
                  ObjectRow r;
                  r.department = code;
                  r.fullName = st.value(1).toString();
                  r.version = st.value(2).toString();
                  r.sendDate = st.value(3).toDate();
                  rows.push_back(r);
              });
    if (rows.empty())
        return rows;

    // Supervision counts of the current cards, one department at a time by a
    // statement prepared once: it reads the department's cards alone through
    // an index led by ID_RAION and counts them without grouping. A grouped
    // statement over the list sorted the cards or walked an index in key
    // order and re-tested the whole list on every card; a branch per
    // department joined by UNION ALL spent more on planning than on reading.
    // The flags are CHAR(1): STARTING WITH a letter is the same test as
    // equality and spares the padded comparison on every card.
    const QString current = QStringLiteral(" and (ARJ starting with 'N' or ARJ is null)");
    // COUNT skips the null that a CASE without ELSE yields, so only cards flagged 'Y' count, and
    // one card may count under several heads. The forest figure needs both TIMBERLINE and
    // NADZOR_GPN and so never exceeds the gpn one.
    db::Statement supervision(database, transaction,
                              QStringLiteral("select count(case when NADZOR_GPN starting with 'Y' then 1 end), "
                                             "count(case when NADZOR_GO starting with 'Y' then 1 end), "
                                             "count(case when NADZOR_CHS starting with 'Y' then 1 end), "
                                             "count(case when TIMBERLINE starting with 'Y' and NADZOR_GPN "
                                             "starting with 'Y' then 1 end) from OBJCT where ID_RAION=:D") +
                                  current);
    for (ObjectRow& r : rows) {
        supervision.setParam(QStringLiteral("D"), r.department);
        // An aggregate without GROUP BY returns one row even when nothing matches, so a department
        // without cards gets zeros.
        supervision.executeSingle();
        r.gpn = toCount(supervision.value(0));
        r.go = toCount(supervision.value(1));
        r.chs = toCount(supervision.value(2));
        r.forest = toCount(supervision.value(3));
    }

    // Social kinds: the kind code is the identity's first three characters,
    // compared as text. The cards of those codes are found through the
    // identity index (STARTING WITH a three-character code is the same test
    // as comparing the first three characters) and counted per code. The
    // department list is tested as an expression ("+0"): through the index
    // it would mark every card of the departments before the identity index
    // narrows them to the few of these kinds.
    std::map<QString, int> kindOf;
    QStringList prefixes;
    for (int k = 0; k < int(socialKinds().size()); ++k)
        for (const QString& c : socialKinds()[size_t(k)].codes) {
            kindOf.emplace(c, k);
            prefixes << QStringLiteral("COD_IDENT starting with '") + c + QLatin1Char('\'');
        }
    eachGroup(database, transaction,
              QStringLiteral("select ID_RAION, left(COD_IDENT,3), count(*) from OBJCT where ID_RAION+0 in ") + list +
                  current + QStringLiteral(" and NADZOR_GPN starting with 'Y' and (") +
                  prefixes.join(QStringLiteral(" or ")) + QStringLiteral(") group by 1, 2"),
              params, [&](int code, db::Statement& st) {
                  // Adds up, because the query returns one row per code and a kind may have
                  // several: 5 cards of 171 and 2 of 172 arrive separately and make 7 in
                  // social[2].
                  auto it = at.find(code);
                  auto kind = kindOf.find(st.value(1).toString());
                  if (it != at.end() && kind != kindOf.end())
                      rows[it->second].social[kind->second] += toCount(st.value(2));
              });

    QStringList recorded;
    // Field names are joined in the order of the kinds; column 1 + k of the result is therefore
    // the figure of kind k.
    for (const SocialKind& k : socialKinds())
        recorded << k.recordedField;
    eachGroup(database, transaction,
              QStringLiteral("select ID_RAION, ") + recorded.join(QStringLiteral(", ")) +
                  QStringLiteral(" from OB_NEED_DATA where UNI=1 and ID_RAION in ") + list,
              params, [&](int code, db::Statement& st) {
                  auto it = at.find(code);
                  if (it == at.end())
                      return;
                  for (int k = 0; k < 4; ++k)
                      rows[it->second].recorded[k] = st.value(1 + k);
              });
    return rows;
}

// Count, slash, recorded figure: 7 and 5 give "7/5". A recorded 0 is shown like a missing one, as
// "7/нет данных".
QString socialCellText(qint64 count, const QVariant& recorded)
{
    const qint64 value = recorded.isValid() && !recorded.isNull() ? recorded.toLongLong() : 0;
    return QString::number(count) + QLatin1Char('/') +
           (value != 0 ? QString::number(value) : QStringLiteral("нет данных"));
}

// Compares as text, so a missing figure, being empty, differs from any count, 0 included.
// entryDiffers, in contrast, takes an empty text for 0.
bool socialDiffers(qint64 count, const QVariant& recorded)
{
    return QString::number(count) != valueText(recorded);
}

// Keeps what precedes the first colon: "3.1:20" gives "3.1". Without a colon the result is empty
// and writeObjectTable leaves the cell unwritten.
QString versionText(const QString& version)
{
    const int colon = version.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : version.left(colon);
}

void writeObjectTable(const std::vector<ObjectRow>& rows, ReportProgress& progress)
{
    // Eleven headers fill A to K: five fixed, the four kinds in F to I, then version and date. The
    // letters used for the rows rely on this order.
    QStringList headers{QStringLiteral("ОНД"), QStringLiteral("ГПН"), QStringLiteral("ГО"), QStringLiteral("ЧС"),
                        QStringLiteral("ОгсЛ")};
    for (const SocialKind& k : socialKinds())
        headers << k.header;
    headers << QStringLiteral("Версия ПО") << QStringLiteral("Дата обновления");
    for (int c = 0; c < headers.size(); ++c)
        office::SetCellValue(kSheet, QChar(u'A' + c) + QStringLiteral("1"), headers[c]);
    office::SetColumnWidth(kSheet, QStringLiteral("F:J"), 16);
    office::SetColumnWidth(kSheet, QStringLiteral("A:A"), 37);

    RangeGaugeCount = 0;
    // Reckons eleven cells a row, so three departments make 33 steps; it is set before the first
    // advanceGauge call.
    RangeGaugeTotal = int(rows.size()) * 11;
    // Writes and moves the gauge; an empty text is not written.
    auto gauge = [&](const QString& cell, const QString& text) {
        advanceGauge(progress);
        office::SetCellValue(kSheet, cell, text);
    };
    int row = 2;
    for (const ObjectRow& r : rows) {
        const QString n = QString::number(row++);
        auto put = [&](char column, const QString& text) {
            if (!text.isEmpty())
                gauge(QLatin1Char(column) + n, text);
        };
        put('A', r.fullName);
        put('B', QString::number(r.gpn));
        put('C', QString::number(r.go));
        put('D', QString::number(r.chs));
        put('E', QString::number(r.forest));
        for (int k = 0; k < 4; ++k) {
            const QString cell = QChar(u'F' + k) + n;
            if (socialDiffers(r.social[k], r.recorded[k]))
                office::SetFontColorIndex(kSheet, cell, kRed);
            // The text format has to come before the value: Excel would take a text such as "7/5"
            // in a general cell for a date.
            office::SetNumberFormat(kSheet, cell, QStringLiteral("@"));
            gauge(cell, socialCellText(r.social[k], r.recorded[k]));
        }
        put('J', versionText(r.version));
        // An invalid date gives an empty text, so a department without one keeps this cell blank.
        put('K', dateText(r.sendDate));
    }
    RangeGaugeTotal = 0;
}

// The request is unused: the figures describe the current cards whatever the period, and the
// departments come from reportDepartments().
void ReportObjectStatistics(const ReportRequest&, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openNew())
        return;
    // The counting moves no gauge, so this step is the only one until the first cell is written.
    progress.setGaugePosition(1);
    writeObjectTable(countObjects(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, reportDepartments()),
                     progress);
    x.finish();
}

// ---------------------------------------------------------------- registration

void registerControlReports()
{
    // The tags have to agree with the catalogue entries 22, 23 and 24. Registering a tag again
    // replaces its builder.
    registerReportBuilder(22, &ReportObjectStatistics);
    registerReportBuilder(23, &ReportDataEntryControl);
    registerReportBuilder(24, &fires::ReportFireStatistics);
    registerOrvelWindow();
}

} // namespace reports::control
