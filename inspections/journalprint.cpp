/*
 * Fills the document blanks of the journal's printouts. printJournal picks the blank, writes it to
 * a file, has it filled and saved, and opens the result. The rows come from the statement the
 * journal was last opened with, and the look-ups reuse its where clause and parameters, so each is
 * read in one statement for the whole journal and matched to the rows by inspection key. The
 * journal of inspections is streamed into the document row by row, while the other two journal
 * printouts hold their rows in memory; the control sheet instead reads one object by department
 * and code. Layouts depend on Global.typ_nadzor.
 */
#include "inspections/journalprint.h"

#include "documents/datamodule3.h"
#include "inspections/actsshared.h"
#include "inspections/journal.h"
#include "inspections/printrows.h"
#include "platform/office/desktop.h"
#include "platform/db/decimal.h"
#include "platform/db/statement.h"
#include "platform/office/docx.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/objectcard.h"
#include "shell/routines.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <algorithm>
#include <vector>

namespace inspections {

namespace {

using Row = QVariantMap;
using Key = QPair<int, int>; // ID_RAION, UNI of an inspection
using Db = JournalSource;

const QString kNothing = QStringLiteral("Записей для отображения не найдено");
const QString kBr = QStringLiteral("\n");

QString txt(const QVariant& v) { return printText(v); }
QString txt(const Row& r, const char* field) { return txt(r.value(QString::fromLatin1(field))); }
// Judges by the printed text, so a field counts as filled only when something would appear on
// paper.
bool set(const Row& r, const char* field) { return !txt(r, field).isEmpty(); }
// The key that ties a journal row to its look-ups. Both numbers are needed, as UNI is matched
// together with the department throughout; a row without these columns would give zeros.
Key keyOf(const Row& r) { return {r.value(QStringLiteral("ID_RAION")).toInt(), r.value(QStringLiteral("UNI")).toInt()}; }

// Every row of a statement, its columns by name.
QList<Row> rowsOf(const Db& dm, const QString& sql, const QVariantMap& params)
{
    return statementRows(dm.database, dm.reading, sql, params);
}

// Every row of a statement handed to `take` as it is read, with the named
// columns (all of them when none is named); no row is kept.
void forEachRow(const Db& dm, const QString& sql, const QVariantMap& params,
                const std::function<void(const Row&)>& take, const QStringList& wanted = {})
{
    db::Statement q(dm.database, dm.reading, sql);
    // The caller passes the journal's whole parameter map, of which a given statement may use only
    // a part, so names it does not know are skipped.
    for (auto it = params.begin(); it != params.end(); ++it)
        if (q.hasParam(it.key()))
            q.setParam(it.key(), it.value());
    q.execute();
    QList<QPair<QString, int>> columns;
    const auto& cols = q.columns();
    for (int i = 0; i < int(cols.size()); ++i) {
        // Names are raised to upper case because the callers look fields up in upper case. Entries
        // of `wanted` must be written in upper case too.
        const QString name = cols[size_t(i)].name.toUpper();
        if (wanted.isEmpty() || wanted.contains(name))
            columns.append({name, i});
    }
    for (; !q.eof(); q.next()) {
        // A new row for every record, so a value cannot carry over from the one before.
        Row r;
        for (const auto& [name, i] : columns)
            r.insert(name, q.value(i));
        take(r);
    }
    q.close();
}

// The rows of one kind of look-up for every inspection of the journal,
// grouped by the inspection: `head` selects from its table with the
// inspection's key as KR and KU and joins the journal's PROV_OB A.
QHash<Key, QList<Row>> grouped(const Db& dm, const JournalStatement& s, const QString& head, const QString& order)
{
    // The head must name PROV_OB as A, as the journal's where clause filters on that alias. Rows
    // keep the statement's order inside each list. An inspection without rows has no entry, which
    // the callers read as an empty list.
    QHash<Key, QList<Row>> out;
    for (const Row& r : rowsOf(dm, head + s.where + order, s.params))
        out[{r.value(QStringLiteral("KR")).toInt(), r.value(QStringLiteral("KU")).toInt()}] << r;
    return out;
}

// The inspectors of the journal's departments: (department, short name) → position.
QHash<QPair<int, QString>, QString> inspectorPosts(const Db& dm, const JournalStatement& s)
{
    // The department is part of the key because the same short name may occur in two departments.
    // Printouts look it up with the row's ID_RAION and FAM, and an unknown name gives an empty
    // position.
    QHash<QPair<int, QString>, QString> out;
    const QList<Row> rows = rowsOf(
        dm,
        QStringLiteral("select F.ID_RAION, F.TMP, F.DOLG, F.UVOLEN from FIO F where F.ID_RAION in (select A.ID_RAION "
                       "from PROV_OB A") +
            s.where + QStringLiteral(") order by F.UVOLEN desc nulls first"),
        s.params);
    // The dismissed come first, so that a working inspector of the same short name wins.
    for (const Row& r : rows)
        out[{r.value(QStringLiteral("ID_RAION")).toInt(), txt(r, "TMP")}] = txt(r, "DOLG");
    return out;
}

// The text for the TYP_NADZOR token. A type outside 1 to 3 gives an empty text, which takes the
// token out of the document.
QString supervisionName(int typ)
{
    switch (typ) {
    case 1:
        return QStringLiteral("ФГПН");
    case 2:
        return QStringLiteral("ГО");
    case 3:
        return QStringLiteral("ЗНТЧС");
    default:
        return {};
    }
}

// Replaces the first occurrence of a token from the start of the document.
void replaceFirst(office::Docx& d, const QString& token, const QString& text)
{
    // Starting from the top each time lets the tokens be replaced in whatever order the caller
    // likes. A blank without the token is left as it is.
    d.selectionToStart();
    if (d.findForward(token))
        d.replaceSelection(text);
}

// The alias A is required: the where clause appended after it refers to the inspection by that
// name.
const QString kInspections = QStringLiteral(" from PROV_OB A");

// The documents of the journal's inspections, each kind in one statement.
struct InspectionDocs {
    // Lists by inspection key, each sorted by the kind's date, so the printouts can join them
    // without sorting.
    QHash<Key, QList<Row>> acts, prescriptions, cases, representations;
};
// One kind of the inspections' documents: the head of its statement over the
// journal's inspections and its order.
struct DocsKind {
    QString head, order;
};
// Builds the head and the order for one document table. X is the document, A its inspection; KR
// and KU are the names under which grouped and saveJournalOfInspections find the key again. With
// the order DAT the tail reads "order by X.DAT, X.UNI", so documents of the same day keep a fixed
// order.
DocsKind docsKind(const QString& columns, const QString& table, const QString& order)
{
    return {QStringLiteral("select X.ID_RAION as KR, X.UNI_PROVERKA as KU, ") + columns + QStringLiteral(" from ") +
                table + QStringLiteral(" X join PROV_OB A on A.ID_RAION=X.ID_RAION and A.UNI=X.UNI_PROVERKA"),
            QStringLiteral(" order by X.") + order + QStringLiteral(", X.UNI")};
}
const DocsKind& actsKind()
{
    // Built at the first call and kept, so the returned reference stays valid. Acts are sorted by
    // their own date DAT, not by DAT_VIP, the day they were handed over.
    static const DocsKind k = docsKind(QStringLiteral("X.BLANC_NOM, X.DAT, X.DAT_VIP, X.KOL_M"),
                                       QStringLiteral("OB_ACT"), QStringLiteral("DAT"));
    return k;
}
const DocsKind& prescriptionsKind()
{
    // COD_IDENT_OBJCT is read so that the journal of inspections can name the right holder of the
    // object a prescription was issued for.
    static const DocsKind k = docsKind(QStringLiteral("X.BLANC_NOM, X.DAT, X.DAT_VIEP, X.KOL_M, X.COD_IDENT_OBJCT"),
                                       QStringLiteral("OB_PREDP"), QStringLiteral("DAT"));
    return k;
}
const DocsKind& casesKind()
{
    static const DocsKind k =
        docsKind(QStringLiteral("X.NOM, X.DAT_V"), QStringLiteral("OB_ADMPR"), QStringLiteral("DAT_V"));
    return k;
}
const DocsKind& representationsKind()
{
    // COD_P tells representations from letters; the journal of inspections sorts its papers by it.
    static const DocsKind k =
        docsKind(QStringLiteral("X.NOM, X.DAT_S, X.COD_P"), QStringLiteral("OB_PRED"), QStringLiteral("DAT_S"));
    return k;
}

// Four statements serve the whole journal, however many inspections it lists, instead of four for
// each of them.
InspectionDocs inspectionDocs(const Db& dm, const JournalStatement& s)
{
    auto docs = [&](const DocsKind& k) { return grouped(dm, s, k.head, k.order); };
    InspectionDocs d;
    d.acts = docs(actsKind());
    d.prescriptions = docs(prescriptionsKind());
    d.cases = docs(casesKind());
    d.representations = docs(representationsKind());
    return d;
}

// "Акт №.. от .." with the day it was handed over.
QString actText(const Row& a)
{
    // An act numbered 12 gives "Акт №12 от" with its date, and a second line starting with
    // "вручен" only when DAT_VIP is filled.
    return QStringLiteral("Акт №") + txt(a, "BLANC_NOM") + QStringLiteral(" от ") + txt(a, "DAT") +
           (set(a, "DAT_VIP") ? kBr + QStringLiteral("вручен ") + txt(a, "DAT_VIP") : QString());
}

QString representationText(const Row& p)
{
    // Without a number the sign "№" is left out as well, so the text runs straight on to the date.
    return (set(p, "NOM") ? QStringLiteral("Представление №") + txt(p, "NOM") + QStringLiteral(" от ")
                          : QStringLiteral("Представление от ")) +
           txt(p, "DAT_S");
}

// Fills the rows of a journal table from the blank's empty row on: the
// first into that row, every further one into a copy of it made and filled
// at once. cells(i) gives the texts of the i-th row, in row order.
void fillFromBlankRow(office::Docx& d, int blankRow, int count, const std::function<QStringList(int)>& cells)
{
    // With no rows the blank's empty row stays untouched.
    if (count < 1)
        return;
    // Row 0 is asked for before the others because the callers' cells carry state from one row to
    // the next and count on being called in order.
    const QStringList first = cells(0);
    // The copies are made while the template row is still empty; filled first, it would pass its
    // text on to them. With three rows, row 0 is held back and the callback's 0 and 1 become rows
    // 1 and 2.
    d.appendRowsFromTemplate(1, blankRow, count - 1, [&](int i) { return cells(i + 1); });
    for (int c = 0; c < first.size(); ++c)
        d.setCellText(1, blankRow, c + 1, first[c]);
}

// ---------------------------------------------------------------- "Журнал НПР"

void fillJournalNpr(const Db& dm, office::Docx& d, const JournalStatement& s, const QList<Row>& rows,
                    const JournalPrintRequest& rq)
{
    // The card and street of each inspection's own object. The key is selected as KR and KU, as
    // grouped expects, and the joins hang on A so that the journal's where clause can follow.
    const auto objects = grouped(
        dm, s,
        QStringLiteral("select A.ID_RAION as KR, A.UNI as KU, O.DOM, N.ADR_NAME, N.ABR, O.INSPEK") + kInspections +
            oneObjectCardJoin(QStringLiteral("O"), QStringLiteral("A")) +
            QStringLiteral(" left join NADR N on N.ADR_COD=O.ADR_COD and N.ADMRN_COD=O.ID_RAION"),
        {});
    const auto posts = inspectorPosts(dm, s);
    const InspectionDocs docs = inspectionDocs(dm, s);
    // Remembers the object code of the row before. cells therefore has to run once for each row
    // and in row order.
    QString previous;
    auto cells = [&](int i) {
        const Row& r = rows[i];
        const int n = i + 1;
        QStringList cells{QString::number(n), QString(), QString()};
        const QString code = txt(r, "COD_IDENT");
        const Key k = keyOf(r);
        // The object and its inspector are printed only where the code changes: codes 7, 7, 8, 7
        // fill them in rows 1, 3 and 4. The test for the first row is needed because an empty code
        // would equal the initial empty text.
        if (n == 1 || code != previous) {
            // Asking for element 0 of an empty list gives an empty row, so an inspection without a
            // card prints blanks instead of failing.
            const Row o = objects.value(k).value(0);
            cells[1] = txt(r, "OBJCT_NAME") + QLatin1Char(' ') + txt(r, "POD_OBJ") + QStringLiteral(", ") + kBr +
                       txt(o, "ABR") + QLatin1Char(' ') + txt(o, "ADR_NAME") + QLatin1Char(' ') + txt(o, "DOM");
            cells[2] = txt(o, "INSPEK");
        }
        previous = code;
        // The order's number and date, the kind of inspection and its term share one cell, a line
        // each. The word "от" appears only together with a date.
        cells << QStringLiteral("Распоряжение №") + txt(r, "NOM") +
                     (set(r, "DAT_P") ? QStringLiteral(" от ") + txt(r, "DAT_P") : QString()) + kBr + txt(r, "NAME2") +
                     kBr + txt(r, "DAT_BEG") + QLatin1Char('-') + txt(r, "DAT_F");
        cells << posts.value({k.first, txt(r, "FAM")}) + kBr + txt(r, "FAM");
        // The closing documents go into one cell in a fixed order: acts, prescriptions, protocols,
        // representations.
        QStringList out;
        for (const Row& a : docs.acts.value(k))
            out << actText(a);
        for (const Row& p : docs.prescriptions.value(k))
            out << QStringLiteral("Предписание №") + txt(p, "BLANC_NOM") + QStringLiteral(" от ") + txt(p, "DAT");
        for (const Row& c : docs.cases.value(k))
            out << QStringLiteral("Протокол №") + txt(c, "NOM") + QStringLiteral(" от ") + txt(c, "DAT_V");
        for (const Row& p : docs.representations.value(k))
            out << representationText(p);
        // Joining puts line breaks only between the entries, so an inspection without documents
        // gives an empty cell.
        cells << out.join(kBr);
        if (rq.progress)
            rq.progress(n, int(rows.size()));
        return cells;
    };
    // Row 2 is the blank's empty row under the heading; further rows are copies of it.
    fillFromBlankRow(d, 2, int(rows.size()), cells);
    replaceFirst(d, QStringLiteral("date1"), txt(rq.from) + QLatin1Char(' '));
    replaceFirst(d, QStringLiteral("date2"), txt(rq.to));
}

// ---------------------------------------------------------------- "Результат НД"

void fillResult(const Db& dm, office::Docx& d, const JournalStatement& s, const QList<Row>& rows,
                const JournalPrintRequest& rq)
{
    // As in the other journal, the inspection's own object, here also with its settlement,
    // building and letter for the longer address.
    const auto objects = grouped(
        dm, s,
        QStringLiteral("select A.ID_RAION as KR, A.UNI as KU, O.DOM, N.ADR_NAME, N.ABR, T.NAME as NP, O.LITER, O.KORP") +
            kInspections +
            oneObjectCardJoin(QStringLiteral("O"), QStringLiteral("A")) +
            QStringLiteral(" left join NADR N on N.ADR_COD=O.ADR_COD and N.ADMRN_COD=O.ID_RAION left join PUNKT T on "
                           "T.ID_RAION=O.ID_RAION and T.ID=O.NP_COD"),
        {});
    // The objects the order covers, which may be several for one inspection. They are sorted by
    // G.UNI, the link's own number, and this is the order they are printed in.
    const auto covered = grouped(
        dm, s,
        QStringLiteral("select G.ID_RAION as KR, G.UNI_PROVERKA as KU, B.OBJCT_NAME from OB_PROV_TO_OBJCT G join "
                       "PROV_OB A on A.ID_RAION=G.ID_RAION and A.UNI=G.UNI_PROVERKA") +
            oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("G")),
        QStringLiteral(" order by G.UNI"));
    const auto posts = inspectorPosts(dm, s);
    const InspectionDocs docs = inspectionDocs(dm, s);
    const QStringList header{QStringLiteral("№"), QStringLiteral("Наименование и   адрес объекта"),
                             QStringLiteral("Вид и сроки проверки. ДЛ, проводившее  проверку"),
                             QStringLiteral("Распоряжение"), QStringLiteral("Результат проверки"),
                             QStringLiteral("Итоговые документы")};
    // The headings are written over those of the blank, so this text decides what row 1 says.
    for (int c = 0; c < header.size(); ++c)
        d.setCellText(1, 1, c + 1, header[c]);
    // Only the rows with an order number are printed, each into a copy of
    // the table's last row.
    QList<int> printed;
    // Holds the journal indexes of the rows to print. If only rows 0, 2 and 5 have an order
    // number, the third printed row is journal row 5.
    for (int i = 0; i < rows.size(); ++i)
        if (set(rows[i], "NOM"))
            printed << i;
    int reported = 0;
    // Progress counts journal rows, the skipped ones included. After row 0 has been reported,
    // printing row 2 reports steps 2 and 3, so the bar moves on evenly and never goes back.
    auto reportTo = [&](int n) {
        for (; reported < n; ++reported)
            if (rq.progress)
                rq.progress(reported + 1, int(rows.size()));
    };
    // The code and the sub-object of the row printed before; like the counter above, they need the
    // rows to be asked for in order.
    QString prevCode, prevPod;
    auto cells = [&](int i) {
        const int k = i + 1;
        const Row& r = rows[printed[i]];
        reportTo(printed[i] + 1);
        const Key key = keyOf(r);
        const QString code = txt(r, "COD_IDENT");
        const QString pod = txt(r, "POD_OBJ");
        QString object;
        // Besides a new code, a new sub-object also prints the object again. A row of the same
        // object whose sub-object is empty leaves the cell blank, whatever stood in the row
        // before.
        if (k == 1 || code != prevCode || (!pod.isEmpty() && pod != prevPod)) {
            const Row o = objects.value(key).value(0);
            object = txt(r, "OBJCT_NAME") + QLatin1Char(' ') + pod + QStringLiteral(", ") + kBr + txt(o, "NP").toUpper() +
                     QLatin1Char(' ') + txt(o, "ABR") + QLatin1Char(' ') + txt(o, "ADR_NAME") + QLatin1Char(' ') +
                     txt(o, "DOM");
            // Building and letter are added with their captions only when filled, so most of an
            // address does not depend on them.
            if (set(o, "KORP"))
                object += QStringLiteral(", КОР. ") + txt(o, "KORP") + QLatin1Char(' ');
            if (set(o, "LITER"))
                object += QStringLiteral(", ЛИТЕРА ") + txt(o, "LITER");
        }
        prevCode = code;
        prevPod = pod;
        // Only "Y" marks a documentary inspection; an empty value or any other is printed as an
        // on-site one.
        const QString kind = txt(r, "DOCUMENTAR") == QLatin1String("Y") ? QStringLiteral("документарная")
                                                                         : QStringLiteral("выездная");
        const QString check = txt(r, "NAME2") + kBr + txt(r, "DAT_BEG") + QLatin1Char('-') + txt(r, "DAT_F") + kBr +
                              kind + kBr + posts.value({key.first, txt(r, "FAM")}) + kBr + txt(r, "FAM");
        QString order = QStringLiteral("Распоряжение №") + txt(r, "NOM") +
                        (set(r, "DAT_VINES") ? QStringLiteral(" от ") + txt(r, "DAT_VINES") : QString());
        const QList<Row> objs = covered.value(key);
        // One covered object continues the line after "на"; several are set out below it, each on
        // its own line and closed with a semicolon.
        if (!objs.isEmpty()) {
            order += QStringLiteral(" на ");
            if (objs.size() == 1)
                order += txt(objs.first(), "OBJCT_NAME");
            else
                for (const Row& o : objs)
                    order += kBr + txt(o, "OBJCT_NAME") + QLatin1Char(';');
        }
        order += kBr + pod;
        // With no sub-object the line break just added is the last character, and it is cut off so
        // that the cell does not end in an empty line.
        if (!objs.isEmpty() && pod.isEmpty())
            order.chop(1);
        QStringList result;
        // An act whose KOL_M is empty counts as zero here and gets the text for no violations, the
        // same as an act with 0.
        for (const Row& a : docs.acts.value(key))
            result << actText(a) + kBr +
                          (a.value(QStringLiteral("KOL_M")).toInt() < 1
                               ? QStringLiteral("Нет нарушений")
                               : QStringLiteral("Кол-во нарушений: ") + txt(a, "KOL_M"));
        QStringList finals;
        for (const Row& p : docs.prescriptions.value(key))
            finals << QStringLiteral("Предписание №") + txt(p, "BLANC_NOM") + QStringLiteral(" от ") + txt(p, "DAT") +
                          QStringLiteral(" срок исп.: ") + txt(p, "DAT_VIEP");
        for (const Row& c : docs.cases.value(key))
            finals << QStringLiteral("Адм. дело №") + txt(c, "NOM") + QStringLiteral(" от ") + txt(c, "DAT_V");
        for (const Row& p : docs.representations.value(key))
            finals << representationText(p);
        return QStringList{QString::number(k), object, check, order, result.join(kBr), finals.join(kBr)};
    };
    // The table's last row serves as the template and every printed row is a copy of it. Unlike in
    // fillFromBlankRow no row is written into the template itself, so the full count is asked for.
    d.appendRowsFromTemplate(1, d.rowCount(1), int(printed.size()), cells);
    // Reports the rows after the last printed one, which had no order number, so that the progress
    // reaches its end.
    reportTo(int(rows.size()));
    replaceFirst(d, QStringLiteral("date1"), txt(rq.from) + QLatin1Char(' '));
    replaceFirst(d, QStringLiteral("date2"), txt(rq.to));
    replaceFirst(d, QStringLiteral("TYP_NADZOR"), supervisionName(Global.typ_nadzor));
    // Stays empty when the journal has no rows or the code is unknown; the token is then replaced
    // by nothing.
    QString organ;
    if (!rows.isEmpty()) {
        // The authority is looked up by the first three characters of the last row's department,
        // so 12345 would ask for 123.
        const QString region = txt(rows.last(), "ID_RAION").left(3);
        const QList<Row> o = rowsOf(dm, QStringLiteral("select C.NAME from NASTR_ORGAN_ZEMK C where C.ID_RAION_SOCR=:P"),
                                    {{QStringLiteral("P"), region}});
        if (!o.isEmpty())
            organ = txt(o.first(), "NAME");
    }
    replaceFirst(d, QStringLiteral("organ_zemk_naim"), organ);
    // The departments: all of a regional database's give no name.
    QString names;
    const TSubordinateR& sub = Global.subordinate_raion;
    // The emptiness test has to stand before the access to element 0.
    const bool allOfRegion = Global.tip_bd == 3 && !sub.List_checkraion.isEmpty() &&
                             sub.List_checkraion[0] == QLatin1String("Y");
    if (!allOfRegion) {
        // Database kinds 3 and 4 print the chosen districts, the others the one department the
        // program runs for.
        const QList<int> ids = Global.tip_bd == 3 || Global.tip_bd == 4 ? DistrictIds() : QList<int>{Global.id_raion};
        // With no district chosen there is nothing to put between the brackets of "in", so the
        // statement is not run.
        if (!ids.isEmpty()) {
            QVariantMap p;
            // The list's text and its parameters are made together: the call fills p, which the
            // next statement then needs. It has to be finished before p is handed on.
            const QString in = DistrictInList(ids, QStringLiteral("R"), p);
            const QList<Row> n = rowsOf(
                dm, QStringLiteral("select list(C.FULL_NAME, ', ') as S_RAION from DISP_RAION C where C.COD in ") + in, p);
            if (!n.isEmpty())
                names = txt(n.first(), "S_RAION");
        }
    }
    replaceFirst(d, QStringLiteral("ond_name"), names);
}


// ---------------------------------------------------------------- "Журнал учета проверок"

// The right holder's short name when the object has an INN and the
// organisation a short name, else the object's name.
QString holderNameOf(const Row& o)
{
    return set(o, "INN") && set(o, "NAME_SOCR") ? txt(o, "NAME_SOCR") : txt(o, "OBJCT_NAME");
}

// The objects named by the journal's prescriptions, by department and code,
// each code once (its lowest row), as the right holder's name the journal
// prints. Prescriptions without an object are left out before the objects
// are joined, so that no look-up runs for them.
QHash<QPair<int, QString>, QString> prescribedHolders(const Db& dm, const JournalStatement& s)
{
    // Keyed by department number and the code as txt prints it. The prescriptions look a holder up
    // with a key formed in the same way, which both sides must keep.
    QHash<QPair<int, QString>, QString> out;
    // The lowest row of a code comes last and stays.
    forEachRow(
        dm,
        QStringLiteral("select P.KR, P.KC, B.INN, B.OBJCT_NAME, (select first 1 O.NAME_SOCR from OB_ORGANIZ O where "
                       "O.ID_RAION=B.ID_RAION and O.INN=B.INN) as NAME_SOCR from (select distinct X.ID_RAION as KR, "
                       "X.COD_IDENT_OBJCT as KC from OB_PREDP X join PROV_OB A on A.ID_RAION=X.ID_RAION and "
                       "A.UNI=X.UNI_PROVERKA") +
            s.where +
            QStringLiteral(" and X.COD_IDENT_OBJCT is not null) P join OBJCT B on B.ID_RAION=P.KR and "
                           "B.COD_IDENT=P.KC order by B.OBJCT_COD desc"),
        s.params,
        [&](const Row& r) { out.insert({r.value(QStringLiteral("KR")).toInt(), txt(r, "KC")}, holderNameOf(r)); });
    return out;
}

// What the journal prints of one inspection's looked-up rows, kept as the
// texts it prints rather than as the rows (a region's year of inspections
// would not fit otherwise).
struct PrintedObject {
    // An object as the civil defence layout prints it. The code does not go on paper; it serves to
    // see whether the inspection's own object is already on the order's list.
    QString code, holder, address;
};
const QString kNoInn = QStringLiteral("0000000000");
struct InspectionTexts {
    // The objects of the order: addresses and right holders (the holder of
    // consecutive objects with one INN once), the first one's inspector;
    // in the civil defence layout each object's code, holder and address.
    QStringList addresses, holders;
    // Working state while the objects are read: the INN of the object before, against which the
    // next one is compared. It is not printed.
    QString previousInn = kNoInn;
    QString inspector;
    // Set once the first object of the order has been read, which closes the choice of the
    // inspector.
    bool covers = false;
    std::vector<PrintedObject> objects;
    // The inspection's own object (civil defence layout).
    PrintedObject self;
    QString selfKnd;
    // Tells an own object that was found from the empty one every record starts with.
    bool hasSelf = false;
    // The dated acts, the prescriptions, the protocols and the papers
    // (representations "R", letters "L" before the text).
    QStringList acts, actDates, prescriptions, prescriptionDates, deadlines, cases, papers;
    // The KOL_M of the latest dated act, overwritten act by act; the civil defence layout prints
    // it.
    QString lastActItems;
};

// The row's protocols, then its representations and letters, as one text.
QString papersText(const InspectionTexts& t)
{
    QString out;
    // The first entry of the cell opens with its full caption, each later one on a new line with
    // the short caption and "№". A protocol 5 and a representation 7 give "Протокол № 5" and below
    // it "Представление № 7", each with its date.
    auto add = [&](const QString& first, const QString& further, QStringView text) {
        out += out.isEmpty() ? first : kBr + further + QStringLiteral("№ ");
        out += text;
    };
    for (const QString& c : t.cases)
        add(QStringLiteral("Протокол № "), QStringLiteral("Протокол "), c);
    // The first character is the mark set when the paper was read. It chooses the caption and is
    // cut off with mid(1), so it never reaches the document.
    for (const QString& p : t.papers) {
        if (p.startsWith(QLatin1Char('R')))
            add(QStringLiteral("Представление № "), QStringLiteral("Представление "), QStringView(p).mid(1));
        else
            add(QStringLiteral("Информационное письмо  № "), QStringLiteral("Информационное письмо "),
                QStringView(p).mid(1));
    }
    return out;
}

// The journal's rows go into the document as they are read, the looked-up
// rows having been read first into the texts of each inspection.
bool saveJournalOfInspections(const Db& dm, office::Docx& d, const JournalStatement& s,
                              const JournalPrintRequest& rq, const QString& path, QString* error)
{
    // Supervision types 2 and 3 have a layout of ten cells, the others one of fourteen.
    // journalBlankCode makes the same distinction when it picks the blank, and the two tests have
    // to stay alike or the cells would not fit the table.
    const bool civil = Global.typ_nadzor == 2 || Global.typ_nadzor == 3;
    // Everything looked up for an inspection is gathered here before the journal itself is read;
    // rows find their texts by key.
    QHash<Key, InspectionTexts> texts;
    // Runs one look-up limited to the journal's inspections and hands each row over with the
    // record of its inspection, created at its first row. `take` must not keep the reference, as a
    // later insertion may move the records. The head has to select KR and KU and use the alias A.
    auto each = [&](const QString& head, const QString& order,
                    const std::function<void(InspectionTexts&, const Row&)>& take) {
        forEachRow(dm, head + s.where + order, s.params, [&](const Row& r) {
            take(texts[{r.value(QStringLiteral("KR")).toInt(), r.value(QStringLiteral("KU")).toInt()}], r);
        });
    };
    // The objects of each order. The organisation's short name is a subselect limited to its first
    // row, since a join would repeat the object for every organisation with that INN. Sorting by
    // G.UNI decides which object is the first and which ones are neighbours.
    each(QStringLiteral("select G.ID_RAION as KR, G.UNI_PROVERKA as KU, G.COD_IDENT, B.DOM, C.ADR_NAME, C.ABR, "
                        "T.NAME as NP, B.LITER, B.KORP, B.INSPEK, B.INN, B.OBJCT_NAME, B.REAL_KND, (select first 1 "
                        "O.NAME_SOCR from OB_ORGANIZ O where O.ID_RAION=B.ID_RAION and O.INN=B.INN) as NAME_SOCR "
                        "from OB_PROV_TO_OBJCT G join PROV_OB A on A.ID_RAION=G.ID_RAION and A.UNI=G.UNI_PROVERKA") +
             oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("G")) +
             QStringLiteral(" left join NADR C on C.ADR_COD=B.ADR_COD and C.ADMRN_COD=B.ID_RAION left join PUNKT T "
                            "on T.ID_RAION=B.ID_RAION and T.ID=B.NP_COD"),
         QStringLiteral(" order by G.UNI"), [&](InspectionTexts& t, const Row& o) {
             // This layout drops repeated addresses only when the row is printed, so here each
             // object is kept whole and the rest of the step is skipped.
             if (civil) {
                 t.objects.push_back({txt(o, "COD_IDENT"), holderNameOf(o),
                                      txt(o, "ABR") + QLatin1Char(' ') + txt(o, "ADR_NAME") + QLatin1Char(' ') +
                                          txt(o, "DOM")});
                 return;
             }
             QString a = txt(o, "NP");
             // The street part is added only when a street is known, with its abbreviation in
             // lower case.
             if (set(o, "ADR_NAME"))
                 a += QStringLiteral(", ") + txt(o, "ABR").toLower() + QLatin1Char(' ') +
                      CapitalizeWord(txt(o, "ADR_NAME")) + QLatin1Char(' ');
             a += txt(o, "DOM");
             if (set(o, "KORP"))
                 a += QStringLiteral(", корп. ") + txt(o, "KORP") + QLatin1Char(' ');
             if (set(o, "LITER"))
                 a += QStringLiteral(", литер ") + txt(o, "LITER");
             // Objects at the same address list it once; the whole text is compared, building and
             // letter included.
             if (!t.addresses.contains(a))
                 t.addresses << a;
             const QString inn = txt(o, "INN");
             // A holder is left out only when the object directly before has the same INN. INNs A,
             // A, B, A therefore list three holders, for the first, third and fourth object.
             // Objects without an INN are always listed, as nothing shows that they belong
             // together.
             if (inn.isEmpty() || inn != t.previousInn) {
                 t.previousInn = inn;
                 t.holders << holderNameOf(o);
             }
             // Must stand before the flag is set, so that the first object's inspector is kept,
             // even when that field is empty.
             if (!t.covers)
                 t.inspector = txt(o, "INSPEK");
             t.covers = true;
         });
    // The inspection's own object is printed only in the civil defence layout.
    if (civil)
        each(QStringLiteral("select A.ID_RAION as KR, A.UNI as KU, A.COD_IDENT, B.DOM, C.ADR_NAME, C.ABR, "
                            "B.OBJCT_NAME, B.REAL_KND, B.INN, (select first 1 O.NAME_SOCR from OB_ORGANIZ O where "
                            "O.ID_RAION=B.ID_RAION and O.INN=B.INN) as NAME_SOCR") +
                 kInspections + oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A")) +
                 QStringLiteral(" left join NADR C on C.ADR_COD=B.ADR_COD and C.ADMRN_COD=B.ID_RAION"),
             {}, [&](InspectionTexts& t, const Row& o) {
                 // The first row stays, should the joins give more than one for an inspection.
                 if (t.hasSelf)
                     return;
                 t.hasSelf = true;
                 t.self = {txt(o, "COD_IDENT"), holderNameOf(o),
                           txt(o, "ABR") + QLatin1Char(' ') + txt(o, "ADR_NAME") + QLatin1Char(' ') + txt(o, "DOM")};
                 t.selfKnd = txt(o, "REAL_KND");
             });
    // Acts without a date are passed over entirely, so they do not count for lastActItems either.
    each(actsKind().head, actsKind().order, [&](InspectionTexts& t, const Row& a) {
        if (!set(a, "DAT"))
            return;
        if (civil) {
            t.acts << QStringLiteral("№") + txt(a, "BLANC_NOM") + QStringLiteral(" от ") + txt(a, "DAT");
        } else {
            t.acts << QStringLiteral("№ ") + txt(a, "BLANC_NOM") + QStringLiteral(" от ") + txt(a, "DAT") + kBr +
                          QStringLiteral(" наруш.:") + txt(a, "KOL_M");
            // Added for every dated act, also when the day of handing over is empty, so both lists
            // have the same length.
            t.actDates << txt(a, "DAT_VIP");
        }
        // Acts arrive by date, so the value left at the end is that of the latest one.
        t.lastActItems = txt(a, "KOL_M");
    });
    // The holders' look-up is spared in the civil defence layout, which prints nothing but the
    // numbers of prescriptions.
    const auto prescribed = civil ? QHash<QPair<int, QString>, QString>() : prescribedHolders(dm, s);
    each(prescriptionsKind().head, prescriptionsKind().order, [&](InspectionTexts& t, const Row& p) {
        if (civil) {
            t.prescriptions << QStringLiteral("№") + txt(p, "BLANC_NOM");
            return;
        }
        // Number, date and count of measures on one line, and the holder of the prescribed object
        // below. A prescription that names no object finds no holder and leaves the second line
        // blank.
        t.prescriptions << QStringLiteral("№ ") + txt(p, "BLANC_NOM") + QStringLiteral(" от ") + txt(p, "DAT") +
                               QStringLiteral(" меропр.: ") + txt(p, "KOL_M") + kBr + QLatin1Char(' ') +
                               prescribed.value({p.value(QStringLiteral("KR")).toInt(), txt(p, "COD_IDENT_OBJCT")});
        t.prescriptionDates << txt(p, "DAT");
        t.deadlines << txt(p, "DAT_VIEP");
    });
    // The civil defence layout has no cells for protocols, representations and letters, so they
    // are not read for it.
    if (!civil) {
        each(casesKind().head, casesKind().order, [&](InspectionTexts& t, const Row& c) {
            t.cases << txt(c, "NOM") + QStringLiteral(" от ") + txt(c, "DAT_V");
        });
        each(representationsKind().head, representationsKind().order, [&](InspectionTexts& t, const Row& p) {
            // Code 1 is marked R as a representation, everything else L as a letter. papersText
            // depends on this one leading character.
            t.papers << (txt(p, "COD_P") == QLatin1String("1") ? QLatin1Char('R') : QLatin1Char('L')) +
                            txt(p, "NOM") + QStringLiteral(" от ") + txt(p, "DAT_S");
        });
    }
    const auto posts = inspectorPosts(dm, s);

    // The journal's rows, counted first for the progress.
    int total = 0;
    // Uses the statement's own count over the same filters, so the progress has a total before the
    // first row is read.
    forEachRow(dm, s.countText(), s.params, [&](const Row& r) { total += r.value(QStringLiteral("KOL")).toInt(); });
    // The journal is read while the document is being written, so this statement has to stay open
    // until saveWithStreamedRows returns.
    db::Statement q(dm.database, dm.reading, s.text());
    for (auto it = s.params.begin(); it != s.params.end(); ++it)
        if (q.hasParam(it.key()))
            q.setParam(it.key(), it.value());
    q.execute();
    QList<QPair<QString, int>> columns;
    for (const char* name : {"ID_RAION", "UNI", "COD_IDENT", "NOM", "DAT_VINES", "NAME2", "POD_OBJ", "DAT_BEG",
                             "DAT_OTKAZ", "DAT_F", "FAM", "REAL_KND"}) {
        // Positions are looked up once, not for each row. A column the journal does not select is
        // left out and later prints as empty.
        const int i = q.columnIndex(QString::fromLatin1(name));
        if (i >= 0)
            columns.append({QString::fromLatin1(name), i});
    }
    // Stands in for inspections that no look-up returned anything for, so the code below needs no
    // special case. It has to outlive every call of next.
    const InspectionTexts none;
    int n = 0;
    // Supplies one table row per call: true with the cells filled, or false when the rows are used
    // up. It reads the current record first and moves on at its end, so the first record is not
    // skipped.
    auto next = [&](QStringList& cells) {
        if (q.eof())
            return false;
        Row r;
        for (const auto& [name, i] : columns)
            r.insert(name, q.value(i));
        ++n;
        cells << QString::number(n);
        const Key k = keyOf(r);
        // A find instead of the index operator, which would add an empty record for each
        // inspection without look-ups.
        const auto found = texts.constFind(k);
        const InspectionTexts& t = found == texts.cend() ? none : *found;
        if (!civil) {
            // The cells are appended in the order of the table's columns; inserting or dropping
            // one shifts all that follow.
            cells << t.addresses.join(QStringLiteral(";") + kBr);
            cells << t.holders.join(QStringLiteral(";") + kBr);
            cells << t.inspector;
            cells << QStringLiteral("№ ") + txt(r, "NOM") + QStringLiteral(" от ") + txt(r, "DAT_VINES");
            QString kind = txt(r, "NAME2") + QLatin1Char(' ') + txt(r, "POD_OBJ").toLower() + QLatin1Char(' ') +
                           txt(r, "DAT_BEG");
            // A cancelled inspection prints its cancellation date in place of the end date, also
            // when DAT_F is filled.
            if (set(r, "DAT_OTKAZ"))
                kind += QStringLiteral(" отменена ") + txt(r, "DAT_OTKAZ");
            else if (set(r, "DAT_F"))
                kind += QLatin1Char('-') + txt(r, "DAT_F");
            cells << kind;
            cells << posts.value({k.first, txt(r, "FAM")}) + QLatin1Char(' ') + txt(r, "FAM");
            cells << t.acts.join(kBr);
            cells << t.actDates.join(kBr);
            cells << t.prescriptions.join(kBr);
            cells << t.prescriptionDates.join(kBr);
            // The caption stands once above all deadlines, and only when there is a prescription
            // for them to belong to.
            cells << (t.prescriptions.isEmpty() ? QString()
                                                : QStringLiteral("Срок вып. предп.:") + kBr + t.deadlines.join(kBr));
            cells << (set(r, "REAL_KND") ? QStringLiteral("№ ") + txt(r, "REAL_KND") : QString());
            cells << papersText(t);
        } else {
            // The order's objects and the inspection's own one, each once.
            std::vector<const PrintedObject*> objects;
            bool listed = false;
            // Pointers are enough, as the records are complete by now and are not changed while a
            // row is being made.
            for (const PrintedObject& o : t.objects) {
                objects.push_back(&o);
                listed = listed || o.code == txt(r, "COD_IDENT");
            }
            // The inspection's own object is added last, and only when its code is not among the
            // order's. An order for 101 and 102 gives two names if the own object is 102, and
            // three if it is 103.
            if (!listed && t.hasSelf)
                objects.push_back(&t.self);
            QStringList names;
            QString addresses;
            for (const PrintedObject* o : objects) {
                names << o->holder;
                if (!addresses.contains(o->address))
                    addresses += (addresses.isEmpty() ? QString() : kBr) + o->address;
            }
            cells << names.join(QStringLiteral(",") + kBr);
            cells << addresses;
            // Comes from the inspection's own object, whether or not the order lists it.
            cells << t.selfKnd;
            cells << QStringLiteral("№") + txt(r, "NOM") + QStringLiteral(" от ") + txt(r, "DAT_VINES");
            cells << txt(r, "NAME2") + QLatin1Char(' ') + txt(r, "POD_OBJ") + QLatin1Char(' ') + txt(r, "DAT_BEG") +
                         (set(r, "DAT_F") ? QLatin1Char('-') + txt(r, "DAT_F") : QString());
            cells << t.acts.join(kBr);
            cells << t.prescriptions.join(kBr);
            cells << t.lastActItems;
            cells << t.lastActItems;
        }
        // Should more rows arrive than were counted, the total grows with them, so the progress
        // never exceeds its maximum.
        if (rq.progress)
            rq.progress(n, std::max(total, n));
        q.next();
        return true;
    };
    // Calls next until it returns false. next refers to the locals above, all of which live until
    // this call is over.
    const bool saved = d.saveWithStreamedRows(path, 1, 3, next, error);
    q.close();
    return saved;
}

// ---------------------------------------------------------------- "Лист контроля НПР"

// Rows of a list table: the first fills row 2, every further one appends a row first.
// The blanks have no merged cells, so a column's n-th cell is the cell of row n:
// the cell is addressed directly, which keeps long journals linear.
void fillList(office::Docx& d, int table, const QList<QStringList>& rows)
{
    // Row i goes to table row i + 2, under the heading: the first fills the blank's own row, the
    // third lands in row 4 after two rows have been appended. An empty list leaves the blank's row
    // empty.
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            d.appendRow(table);
        for (int c = 0; c < rows[i].size(); ++c)
            d.setCellText(table, i + 2, c + 1, rows[i][c]);
    }
}

QString lossText(const Row& f)
{
    QStringList parts;
    if (txt(f, "YSCHERB").replace(QLatin1Char(','), QLatin1Char('.')).toDouble() > 0)
        parts << QStringLiteral("Ущерб ") + txt(f, "YSCHERB") + QStringLiteral("(руб)");
    if (f.value(QStringLiteral("GIB")).toInt() > 0)
        parts << QStringLiteral("гибель ") + txt(f, "GIB") + QStringLiteral("(чел.)");
    if (f.value(QStringLiteral("TRAVM")).toInt() > 0)
        parts << QStringLiteral("травм. ") + txt(f, "TRAVM") + QStringLiteral("(чел.)");
    // Losses that are zero or empty are left out, so a fire without any gives an empty text.
    return parts.join(QStringLiteral(", "));
}

// Fills the sheet's five tables for one object: its card, fires, inspections, cases and papers.
// The statements go by department and code and not by the journal's filters, so the sheet covers
// the object's whole record.
void fillObjectSheet(const Db& dm, office::Docx& d, const QVariant& raion, const QString& code, bool objectJournal)
{
    // One pair of parameters serves every statement of the sheet.
    const QVariantMap p{{QStringLiteral("R"), raion}, {QStringLiteral("C"), code}};
    const QList<Row> obj = rowsOf(
        dm,
        QStringLiteral("select A.OBJCT_NAME, A.TELEFON, A.INSPEK, B.NAME, A.RUKOV, C.ADR_NAME, C.ABR, C.INFOM_UT, A.DOM "
                       "from OBJCT A left join AGS_SOB B on B.COD=A.SOBSTV left join NADR C on C.ADR_COD=A.ADR_COD and "
                       "C.ADMRN_COD=A.ID_RAION where A.COD_IDENT=:C and A.ID_RAION=:R"),
        p);
    // An object that is not found gives an empty row, and the card's cells stay blank.
    const Row o = obj.value(0);
    d.setCellText(1, 1, 2, txt(o, "OBJCT_NAME"));
    d.setCellText(1, 3, 2,
                        txt(o, "INFOM_UT") + QStringLiteral(" район ") + txt(o, "ABR") + QLatin1Char(' ') +
                            txt(o, "ADR_NAME") + QStringLiteral(", ") + txt(o, "DOM"));
    d.setCellText(1, 4, 2, txt(o, "NAME"));
    d.setCellText(1, 5, 2, txt(o, "RUKOV"));
    d.setCellText(1, 7, 2, txt(o, "INSPEK"));
    d.setCellText(1, 8, 2, txt(o, "TELEFON"));

    QList<QStringList> fires;
    // For the object journal the extra conditions on M and P turn the left joins into strict ones:
    // a fire whose place or cause finds no row there is dropped. The department journal keeps such
    // a fire and leaves the text empty.
    for (const Row& f : rowsOf(dm,
                               QStringLiteral("select A.POD_OBJ, A.DAT_POG, A.YSCHERB, A.GIB, A.TRAVM, M.NAME as MESTO, "
                                              "P.NAME as PRICH, R.NAME as REZ, A.MERI from POG_OBG A left join AGS_PRIC P "
                                              "on A.ID_PRICH=P.UNICOD and P.PARENT<>0 left join AGS_MEST M on "
                                              "A.ID_MESTO=M.UNICOD and M.PARENT<>0 left join AGS_REZ R on "
                                              "A.ID_REZ=R.COD where A.COD_IDENT=:C and A.ID_RAION=:R") +
                                   (objectJournal ? QStringLiteral(" and M.PARENT<>0 and P.PARENT<>0") : QString()) +
                                   QStringLiteral(" order by A.DAT_POG"),
                               p))
        fires << QStringList{txt(f, "DAT_POG"), txt(f, "POD_OBJ") + kBr + txt(f, "MESTO"),
                             txt(f, "PRICH") + kBr + lossText(f), txt(f, "REZ") + kBr + txt(f, "MERI")};
    fillList(d, 2, fires);

    // Three selects are merged: inspections with neither act nor prescription as '0', one row per
    // act as '1' and one per prescription as '2'. Sorting by end date, number, UNI and kind keeps
    // an inspection's rows together, acts before prescriptions.
    QList<QStringList> checks;
    QString previous;
    for (const Row& c : rowsOf(
             dm,
             QStringLiteral(
                 "select '0' as TT, A.UNI, A.DAT_F, A.NOM, A.POD_OBJ, B.NAME2, cast(null as varchar(100)) as "
                 "NOM_DOCUMENT from PROV_OB A left join MASTER B on B.UNICOD=A.TIP_P where not exists (select 1 from "
                 "OB_ACT X where X.ID_RAION=A.ID_RAION and X.UNI_PROVERKA=A.UNI) and not exists (select 1 from "
                 "OB_PREDP Y where Y.ID_RAION=A.ID_RAION and Y.UNI_PROVERKA=A.UNI) and A.COD_IDENT=:C and "
                 "A.ID_RAION=:R union all select '1', A.UNI, A.DAT_F, A.NOM, A.POD_OBJ, B.NAME2, C.BLANC_NOM from "
                 "PROV_OB A join OB_ACT C on C.ID_RAION=A.ID_RAION and C.UNI_PROVERKA=A.UNI left join MASTER B on "
                 "B.UNICOD=A.TIP_P where A.COD_IDENT=:C and A.ID_RAION=:R union all select '2', A.UNI, A.DAT_F, "
                 "A.NOM, A.POD_OBJ, B.NAME2, D.BLANC_NOM from PROV_OB A join OB_PREDP D on D.ID_RAION=A.ID_RAION and "
                 "D.UNI_PROVERKA=A.UNI left join MASTER B on B.UNICOD=A.TIP_P where A.COD_IDENT=:C and A.ID_RAION=:R "
                 "order by 3, 4, 2, 1"),
             p)) {
        // Works only because an inspection's rows are neighbours. One with two acts and a
        // prescription takes three rows, and its date and order stand in the first alone. The
        // department is fixed, so UNI is enough to tell inspections apart.
        const bool first = txt(c, "UNI") != previous;
        previous = txt(c, "UNI");
        const QString tt = txt(c, "TT");
        checks << QStringList{first ? txt(c, "DAT_F") : QString(),
                              first ? txt(c, "NOM") + QLatin1Char(' ') + txt(c, "NAME2") + QLatin1Char(' ') +
                                          txt(c, "POD_OBJ")
                                    : QString(),
                              tt == QLatin1String("1")   ? QStringLiteral("АКТ")
                              : tt == QLatin1String("2") ? QStringLiteral("ПРЕДПИСАНИЕ")
                                                         : QString(),
                              tt == QLatin1String("0") ? QString() : txt(c, "NOM_DOCUMENT")};
    }
    fillList(d, 3, checks);

    QList<QStringList> cases;
    for (const Row& c : rowsOf(dm,
                               QStringLiteral("select A.DAT_V, A.LISO, A.POD_OBJ, A.FIO_NAK, A.NOM, A.DOLG, A.TIP_AD_PR, "
                                              "A.SUMMA, C.NAME2 as VID, D.NAME as ST from OB_ADMPR A left join MASTER "
                                              "C on C.UNICOD=A.TIP_O left join AGS_ST D on D.COD=A.COD_N where "
                                              "A.COD_IDENT=:C and A.ID_RAION=:R order by A.DAT_V"),
                               p))
        cases << QStringList{txt(c, "DAT_V"),
                             txt(c, "LISO") + QLatin1Char(' ') + txt(c, "DOLG") + QLatin1Char(' ') + txt(c, "FIO_NAK") +
                                 QLatin1Char(' ') + txt(c, "POD_OBJ"),
                             txt(c, "ST") + kBr + txt(c, "TIP_AD_PR") + QLatin1Char(' ') + txt(c, "SUMMA"),
                             txt(c, "VID") + kBr + QStringLiteral("Дело № ") + txt(c, "NOM")};
    fillList(d, 4, cases);

    // Representations and letters of every kind, each with the name of its kind from AGS_PRED.
    QList<QStringList> papers;
    for (const Row& l : rowsOf(dm,
                               QStringLiteral("select A.DAT_S, A.TEXT, B.NAME as VID_INF from OB_PRED A left join "
                                              "AGS_PRED B on B.COD=A.COD_P where A.COD_IDENT=:C and A.ID_RAION=:R "
                                              "order by A.DAT_S"),
                               p))
        papers << QStringList{txt(l, "DAT_S"), txt(l, "VID_INF"), txt(l, "TEXT")};
    fillList(d, 5, papers);
}

// ---------------------------------------------------------------- the common road

QList<Row> journalRows(const Db& dm, const JournalStatement& s) { return rowsOf(dm, s.text(), s.params); }

} // namespace

// The code under which the blank is looked up. printJournal also uses it to choose the message box
// when there is nothing to print.
QString journalBlankCode(JournalPrintout p, int typNadzor)
{
    switch (p) {
    case JournalPrintout::ControlSheet:
        return QStringLiteral("42");
    case JournalPrintout::JournalNpr:
        return QStringLiteral("41");
    case JournalPrintout::JournalOfInspections:
        // Types 2 and 3 have a blank of their own, matching the shorter layout that
        // saveJournalOfInspections fills for them.
        return typNadzor == 2 || typNadzor == 3 ? QStringLiteral("700019") : QStringLiteral("40");
    case JournalPrintout::Result:
        return QStringLiteral("60");
    }
    return {};
}

bool saveJournalDocument(const JournalSource& dm, const JournalStatement& s, const JournalPrintRequest& rq,
                         office::Docx& d, const QString& path, QString* error)
{
    // Leaves before the rows are read into memory, since this printout streams them and writes the
    // file itself.
    if (rq.printout == JournalPrintout::JournalOfInspections)
        return saveJournalOfInspections(dm, d, s, rq, path, error);
    const QList<Row> rows = journalRows(dm, s);
    // The control sheet has no branch here: it describes one object, not the journal's rows, and
    // printJournal fills it separately.
    if (rq.printout == JournalPrintout::JournalNpr)
        fillJournalNpr(dm, d, s, rows, rq);
    else if (rq.printout == JournalPrintout::Result)
        fillResult(dm, d, s, rows, rq);
    return d.saveAs(path, error);
}

void fillControlSheet(const JournalSource& dm, office::Docx& d, const QVariant& raion, const QString& code,
                      bool objectJournal)
{
    fillObjectSheet(dm, d, raion, code, objectJournal);
}

// Returns the path of the finished document, or an empty text when nothing was printed. Errors
// while filling are reported here in a message; a missing connection to the blanks, a blank that
// cannot be opened and a failed save are thrown to the caller.
QString printJournal(TDataModule1& dm1, const JournalLogic& journal, const JournalPrintRequest& rq)
{
    const JournalSource dm{dm1.IBDatabase_main, dm1.IBTransaction1};
    // The statement of the last apply, so filters changed since then do not alter the printed
    // rows.
    const JournalStatement& s = journal.current();
    // An empty select means that the journal has not been opened yet, so there is no statement to
    // run again.
    if (s.select.isEmpty() || !hasCurrentRow(journal.journal()) || journal.journal().isEmpty()) {
        // "Журнал НПР" and blank 40 say it in the information box, the
        // others in the plain one.
        const QString code = journalBlankCode(rq.printout, Global.typ_nadzor);
        // With supervision types 2 and 3 the journal of inspections has the code 700019 and so
        // gets the plain box.
        if (code == QLatin1String("41") || code == QLatin1String("40"))
            ui::messages().spravka(kNothing);
        else
            ui::messages().plain(kNothing);
        return {};
    }
    if (!DataModule3)
        throw db::Error(QStringLiteral("Нет подключения к базе бланков."));
    QString path;
    {
        GlobalContext keep;
        // Has to be set before the reopening, which looks the blank up by this code.
        Global.blanc_type_doc = journalBlankCode(rq.printout, Global.typ_nadzor);
        try {
            DataModule3->DATASET_BLANC_REOPEN(path, TDataModule3::ModeByCode);
        } catch (const db::Abort&) {
            return {};
        }
    }
    // The blank is written out first, then opened, filled and saved under the same path.
    if (!DataModule3->writeCurrentBlank(path))
        return {};
    office::Docx d;
    QString error;
    if (!d.open(path, &error))
        throw db::Error(error);
    // Separates two kinds of failure: an exception while filling is handled by the catch below,
    // whereas a save that returns false is thrown after it, so that catch does not see it.
    bool saved = false;
    try {
        if (rq.printout == JournalPrintout::ControlSheet) {
            // One object: the journal row's, or the object journal's own.
            const db::Dataset& j = journal.journal();
            const bool objectJournal = !journal.departmentJournal();
            // The object journal prints its own object whichever row is current; the department
            // journal takes the object of the current row. That code is trimmed because it is
            // compared in the sheet's statements.
            fillControlSheet(dm, d, objectJournal ? journal.objectRaion() : j.value(QStringLiteral("ID_RAION")),
                             objectJournal ? journal.objectCode()
                                           : j.value(QStringLiteral("COD_IDENT")).toString().trimmed(),
                             objectJournal);
            saved = d.save(&error);
        } else {
            saved = saveJournalDocument(dm, s, rq, d, path, &error);
        }
    } catch (const db::Error& e) {
        // A failed look-up leaves nothing that looks finished.
        QFile::remove(path);
        ui::messages().spravka(e.message());
        return {};
    }
    if (!saved)
        throw db::Error(error);
    // Reached only when the save has succeeded, so no half-filled document is shown.
    office::openInDefaultProgram(path);
    return path;
}

} // namespace inspections
