#include "inspections/journalprint.h"

#include "documents/datamodule3.h"
#include "inspections/actsshared.h"
#include "inspections/journal.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QFile>
#include <QHash>
#include <QMap>

namespace inspections {

namespace {

using Row = QVariantMap;
using Key = QPair<int, int>; // ID_RAION, UNI of an inspection

const QString kNothing = QStringLiteral("Записей для отображения не найдено");
const QString kBr = QStringLiteral("\n");

// A value as the printouts write it: dates dd.MM.yyyy, everything else as text.
QString txt(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString().trimmed();
}
QString txt(const Row& r, const char* field) { return txt(r.value(QString::fromLatin1(field))); }
bool set(const Row& r, const char* field) { return !txt(r, field).isEmpty(); }
Key keyOf(const Row& r) { return {r.value(QStringLiteral("ID_RAION")).toInt(), r.value(QStringLiteral("UNI")).toInt()}; }

// Every row of a statement, its columns by name.
QList<Row> rowsOf(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    QList<Row> out;
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        if (q.hasParam(it.key()))
            q.setParam(it.key(), it.value());
    q.execute();
    const auto& cols = q.columns();
    while (!q.eof()) {
        Row r;
        for (int i = 0; i < int(cols.size()); ++i)
            r.insert(cols[size_t(i)].name.toUpper(), q.value(i));
        out << r;
        q.next();
    }
    q.close();
    return out;
}

// The rows of one kind of look-up for every inspection of the journal,
// grouped by the inspection: `head` selects from its table with the
// inspection's key as KR and KU and joins the journal's PROV_OB A.
QHash<Key, QList<Row>> grouped(TDataModule1& dm, const JournalStatement& s, const QString& head, const QString& order)
{
    QHash<Key, QList<Row>> out;
    for (const Row& r : rowsOf(dm, head + s.where + order, s.params))
        out[{r.value(QStringLiteral("KR")).toInt(), r.value(QStringLiteral("KU")).toInt()}] << r;
    return out;
}

// The inspectors of the journal's departments: (department, short name) → position.
QHash<QPair<int, QString>, QString> inspectorPosts(TDataModule1& dm, const JournalStatement& s)
{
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
    d.selectionToStart();
    if (d.findForward(token))
        d.replaceSelection(text);
}

const QString kInspections = QStringLiteral(" from PROV_OB A");

// The documents of the journal's inspections, each kind in one statement.
struct InspectionDocs {
    QHash<Key, QList<Row>> acts, prescriptions, cases, representations;
};
InspectionDocs inspectionDocs(TDataModule1& dm, const JournalStatement& s)
{
    auto docs = [&](const QString& columns, const QString& table, const QString& order) {
        return grouped(dm, s,
                       QStringLiteral("select X.ID_RAION as KR, X.UNI_PROVERKA as KU, ") + columns +
                           QStringLiteral(" from ") + table +
                           QStringLiteral(" X join PROV_OB A on A.ID_RAION=X.ID_RAION and A.UNI=X.UNI_PROVERKA"),
                       QStringLiteral(" order by X.") + order + QStringLiteral(", X.UNI"));
    };
    InspectionDocs d;
    d.acts = docs(QStringLiteral("X.BLANC_NOM, X.DAT, X.DAT_VIP, X.KOL_M"), QStringLiteral("OB_ACT"),
                  QStringLiteral("DAT"));
    d.prescriptions = docs(QStringLiteral("X.BLANC_NOM, X.DAT, X.DAT_VIEP, X.KOL_M"), QStringLiteral("OB_PREDP"),
                           QStringLiteral("DAT"));
    d.cases = docs(QStringLiteral("X.NOM, X.DAT_V"), QStringLiteral("OB_ADMPR"), QStringLiteral("DAT_V"));
    d.representations = docs(QStringLiteral("X.NOM, X.DAT_S, X.COD_P"), QStringLiteral("OB_PRED"),
                             QStringLiteral("DAT_S"));
    return d;
}

// "Акт №.. от .." with the day it was handed over.
QString actText(const Row& a)
{
    return QStringLiteral("Акт №") + txt(a, "BLANC_NOM") + QStringLiteral(" от ") + txt(a, "DAT") +
           (set(a, "DAT_VIP") ? kBr + QStringLiteral("вручен ") + txt(a, "DAT_VIP") : QString());
}

QString representationText(const Row& p)
{
    return (set(p, "NOM") ? QStringLiteral("Представление №") + txt(p, "NOM") + QStringLiteral(" от ")
                          : QStringLiteral("Представление от ")) +
           txt(p, "DAT_S");
}

// ---------------------------------------------------------------- "Журнал НПР"

void fillJournalNpr(TDataModule1& dm, office::Docx& d, const JournalStatement& s, const QList<Row>& rows,
                    const JournalPrintRequest& rq)
{
    const auto objects = grouped(
        dm, s,
        QStringLiteral("select A.ID_RAION as KR, A.UNI as KU, O.DOM, N.ADR_NAME, N.ABR, O.INSPEK") + kInspections +
            QStringLiteral(" left join OBJCT O on O.ID_RAION=A.ID_RAION and O.COD_IDENT=A.COD_IDENT left join NADR N on "
                           "N.ADR_COD=O.ADR_COD and N.ADMRN_COD=O.ID_RAION"),
        {});
    const auto posts = inspectorPosts(dm, s);
    const InspectionDocs docs = inspectionDocs(dm, s);
    QString previous;
    bool first = true;
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        if (!first)
            d.appendRow(1);
        first = false;
        const int row = n + 1;
        d.setColumnCellText(1, 1, row, QString::number(n));
        const QString code = txt(r, "COD_IDENT");
        const Key k = keyOf(r);
        if (n == 1 || code != previous) {
            const Row o = objects.value(k).value(0);
            d.setColumnCellText(1, 2, row,
                                txt(r, "OBJCT_NAME") + QLatin1Char(' ') + txt(r, "POD_OBJ") + QStringLiteral(", ") +
                                    kBr + txt(o, "ABR") + QLatin1Char(' ') + txt(o, "ADR_NAME") + QLatin1Char(' ') +
                                    txt(o, "DOM"));
            d.setColumnCellText(1, 3, row, txt(o, "INSPEK"));
        }
        previous = code;
        d.setColumnCellText(1, 4, row,
                            QStringLiteral("Распоряжение №") + txt(r, "NOM") +
                                (set(r, "DAT_P") ? QStringLiteral(" от ") + txt(r, "DAT_P") : QString()) + kBr +
                                txt(r, "NAME2") + kBr + txt(r, "DAT_BEG") + QLatin1Char('-') + txt(r, "DAT_F"));
        d.setColumnCellText(1, 5, row, posts.value({k.first, txt(r, "FAM")}) + kBr + txt(r, "FAM"));
        QStringList out;
        for (const Row& a : docs.acts.value(k))
            out << actText(a);
        for (const Row& p : docs.prescriptions.value(k))
            out << QStringLiteral("Предписание №") + txt(p, "BLANC_NOM") + QStringLiteral(" от ") + txt(p, "DAT");
        for (const Row& c : docs.cases.value(k))
            out << QStringLiteral("Протокол №") + txt(c, "NOM") + QStringLiteral(" от ") + txt(c, "DAT_V");
        for (const Row& p : docs.representations.value(k))
            out << representationText(p);
        d.setColumnCellText(1, 6, row, out.join(kBr));
        if (rq.progress)
            rq.progress(n, int(rows.size()));
    }
    replaceFirst(d, QStringLiteral("date1"), txt(rq.from) + QLatin1Char(' '));
    replaceFirst(d, QStringLiteral("date2"), txt(rq.to));
}

// ---------------------------------------------------------------- "Результат НД"

void fillResult(TDataModule1& dm, office::Docx& d, const JournalStatement& s, const QList<Row>& rows,
                const JournalPrintRequest& rq)
{
    const auto objects = grouped(
        dm, s,
        QStringLiteral("select A.ID_RAION as KR, A.UNI as KU, O.DOM, N.ADR_NAME, N.ABR, T.NAME as NP, O.LITER, O.KORP") +
            kInspections +
            QStringLiteral(" left join OBJCT O on O.ID_RAION=A.ID_RAION and O.COD_IDENT=A.COD_IDENT left join NADR N on "
                           "N.ADR_COD=O.ADR_COD and N.ADMRN_COD=O.ID_RAION left join PUNKT T on T.ID_RAION=O.ID_RAION "
                           "and T.ID=O.NP_COD"),
        {});
    const auto covered = grouped(
        dm, s,
        QStringLiteral("select G.ID_RAION as KR, G.UNI_PROVERKA as KU, B.OBJCT_NAME from OB_PROV_TO_OBJCT G join "
                       "PROV_OB A on A.ID_RAION=G.ID_RAION and A.UNI=G.UNI_PROVERKA left join OBJCT B on "
                       "B.ID_RAION=G.ID_RAION and B.COD_IDENT=G.COD_IDENT"),
        QStringLiteral(" order by G.UNI"));
    const auto posts = inspectorPosts(dm, s);
    const InspectionDocs docs = inspectionDocs(dm, s);
    const QStringList header{QStringLiteral("№"), QStringLiteral("Наименование и   адрес объекта"),
                             QStringLiteral("Вид и сроки проверки. ДЛ, проводившее  проверку"),
                             QStringLiteral("Распоряжение"), QStringLiteral("Результат проверки"),
                             QStringLiteral("Итоговые документы")};
    for (int c = 0; c < header.size(); ++c)
        d.setCellText(1, 1, c + 1, header[c]);
    int k = 0;
    int n = 0;
    QString prevCode, prevPod;
    for (const Row& r : rows) {
        ++n;
        if (rq.progress)
            rq.progress(n, int(rows.size()));
        if (!set(r, "NOM"))
            continue;
        ++k;
        d.appendRow(1);
        const int row = k + 1;
        const Key key = keyOf(r);
        const QString code = txt(r, "COD_IDENT");
        const QString pod = txt(r, "POD_OBJ");
        QString object;
        if (k == 1 || code != prevCode || (!pod.isEmpty() && pod != prevPod)) {
            const Row o = objects.value(key).value(0);
            object = txt(r, "OBJCT_NAME") + QLatin1Char(' ') + pod + QStringLiteral(", ") + kBr + txt(o, "NP").toUpper() +
                     QLatin1Char(' ') + txt(o, "ABR") + QLatin1Char(' ') + txt(o, "ADR_NAME") + QLatin1Char(' ') +
                     txt(o, "DOM");
            if (set(o, "KORP"))
                object += QStringLiteral(", КОР. ") + txt(o, "KORP") + QLatin1Char(' ');
            if (set(o, "LITER"))
                object += QStringLiteral(", ЛИТЕРА ") + txt(o, "LITER");
        }
        prevCode = code;
        prevPod = pod;
        const QString kind = txt(r, "DOCUMENTAR") == QLatin1String("Y") ? QStringLiteral("документарная")
                                                                         : QStringLiteral("выездная");
        const QString check = txt(r, "NAME2") + kBr + txt(r, "DAT_BEG") + QLatin1Char('-') + txt(r, "DAT_F") + kBr +
                              kind + kBr + posts.value({key.first, txt(r, "FAM")}) + kBr + txt(r, "FAM");
        QString order = QStringLiteral("Распоряжение №") + txt(r, "NOM") +
                        (set(r, "DAT_VINES") ? QStringLiteral(" от ") + txt(r, "DAT_VINES") : QString());
        const QList<Row> objs = covered.value(key);
        if (!objs.isEmpty()) {
            order += QStringLiteral(" на ");
            if (objs.size() == 1)
                order += txt(objs.first(), "OBJCT_NAME");
            else
                for (const Row& o : objs)
                    order += kBr + txt(o, "OBJCT_NAME") + QLatin1Char(';');
        }
        order += kBr + pod;
        if (!objs.isEmpty() && pod.isEmpty())
            order.chop(1);
        QStringList result;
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
        const QStringList cells{QString::number(k), object, check, order, result.join(kBr), finals.join(kBr)};
        for (int c = 0; c < cells.size(); ++c)
            d.setCellText(1, row, c + 1, cells[c]);
    }
    replaceFirst(d, QStringLiteral("date1"), txt(rq.from) + QLatin1Char(' '));
    replaceFirst(d, QStringLiteral("date2"), txt(rq.to));
    replaceFirst(d, QStringLiteral("TYP_NADZOR"), supervisionName(Global.typ_nadzor));
    QString organ;
    if (!rows.isEmpty()) {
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
    const bool allOfRegion = Global.tip_bd == 3 && !sub.List_checkraion.isEmpty() &&
                             sub.List_checkraion[0] == QLatin1String("Y");
    if (!allOfRegion) {
        const QList<int> ids = Global.tip_bd == 3 || Global.tip_bd == 4 ? DistrictIds() : QList<int>{Global.id_raion};
        if (!ids.isEmpty()) {
            QVariantMap p;
            const QString in = DistrictInList(ids, QStringLiteral("R"), p);
            const QList<Row> n = rowsOf(
                dm, QStringLiteral("select list(C.FULL_NAME, ', ') as S_RAION from DISP_RAION C where C.COD in ") + in, p);
            if (!n.isEmpty())
                names = txt(n.first(), "S_RAION");
        }
    }
    replaceFirst(d, QStringLiteral("ond_name"), names);
}

// ---------------------------------------------------------------- the common road

QList<Row> journalRows(TDataModule1& dm, const JournalStatement& s) { return rowsOf(dm, s.text(), s.params); }

} // namespace

QString journalBlankCode(JournalPrintout p, int typNadzor)
{
    switch (p) {
    case JournalPrintout::ControlSheet:
        return QStringLiteral("42");
    case JournalPrintout::JournalNpr:
        return QStringLiteral("41");
    case JournalPrintout::JournalOfInspections:
        return typNadzor == 2 || typNadzor == 3 ? QStringLiteral("700019") : QStringLiteral("40");
    case JournalPrintout::Result:
        return QStringLiteral("60");
    }
    return {};
}

QString printJournal(TDataModule1& dm, const JournalLogic& journal, const JournalPrintRequest& rq)
{
    const JournalStatement& s = journal.current();
    if (s.select.isEmpty() || !hasCurrentRow(journal.journal()) || journal.journal().isEmpty()) {
        ui::messages().spravka(kNothing);
        return {};
    }
    if (rq.printout != JournalPrintout::JournalNpr && rq.printout != JournalPrintout::Result) {
        notAvailable(rq.printout == JournalPrintout::ControlSheet ? QStringLiteral("Лист контроля НПР")
                                                                  : QStringLiteral("Журнал учета проверок"));
        return {};
    }
    if (!DataModule3)
        throw db::Error(QStringLiteral("Нет подключения к базе бланков."));
    QString path;
    {
        GlobalContext keep;
        Global.blanc_type_doc = journalBlankCode(rq.printout, Global.typ_nadzor);
        try {
            DataModule3->DATASET_BLANC_REOPEN(path, TDataModule3::ModeByCode);
        } catch (const db::Abort&) {
            return {};
        }
    }
    if (!DataModule3->writeCurrentBlank(path))
        return {};
    office::Docx d;
    QString error;
    if (!d.open(path, &error))
        throw db::Error(error);
    try {
        const QList<Row> rows = journalRows(dm, s);
        if (rq.printout == JournalPrintout::JournalNpr)
            fillJournalNpr(dm, d, s, rows, rq);
        else
            fillResult(dm, d, s, rows, rq);
    } catch (const db::Error& e) {
        // A failed look-up leaves nothing that looks finished.
        QFile::remove(path);
        ui::messages().spravka(e.message());
        return {};
    }
    if (!d.save(&error))
        throw db::Error(error);
    office::openInDefaultProgram(path);
    return path;
}

} // namespace inspections
