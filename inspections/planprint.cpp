/*
 * Fills prepared plan templates with inspections read from the database and opens the finished
 * file. writePlan drives the run: it settles the year, has DataModule3 write the template to disk,
 * then passes the opened workbook to fillPlanWorkbook or the opened document to fillPlanSchedule.
 * Each workbook layout builds a statement from shared join and condition fragments, turns the rows
 * into Cells and gives them to writeRows. The fragments rely on fixed table aliases, and the
 * department comes from Global.id_raion throughout. Helpers report failure by throwing db::Error;
 * during filling and saving, writePlan turns it into a message and deletes the file.
 */
#include "inspections/planprint.h"

#include "documents/datamodule3.h"
#include "inspections/printrows.h"
#include "platform/db/decimal.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/office/xlsx.h"
#include "platform/text/russian_text.h"
#include "platform/ui/messages.h"
#include "shell/clock.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/objectcard.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

namespace inspections {

namespace {

using rutext::CapitalizeName;
using rutext::MonthNameRu;
using Row = QVariantMap;
// Column (1 = A) → value: a text is written as text, whatever it reads like
// (INN, OGRN, OKATO, house numbers); a number as a number.
using Cells = QMap<int, QVariant>;

// A count the database keeps as text or a number: a number when it reads as a whole one.
QVariant countOf(const QString& text)
{
    // Text that is not a whole number, including empty text, comes back unchanged: "15" becomes
    // the number 15, while "10-15" stays text. writeRows later picks the cell type from the type
    // returned here.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant(text);
}

const QString kBr = QStringLiteral("\n");
const QString kRequirements = QStringLiteral("Выполнение обязательных требований пожарной безопасности");
// Starts with a space because it is appended straight after a clause reference.
const QString kLaw = QStringLiteral(" Федерального закона от 21.12.1994 № 69-ФЗ");

QString txt(const QVariant& v) { return printText(v); }
// The map keys are case-sensitive, so the field must be spelt exactly as the column or alias comes
// back from the statement. A name that is not in the row yields an invalid QVariant rather than an
// error.
QString txt(const Row& r, const char* field) { return txt(r.value(QString::fromLatin1(field))); }

QList<Row> rowsOf(const PlanSource& src, const QString& sql, const QVariantMap& params)
{
    return statementRows(src.database, src.reading, sql, params);
}

// Only an empty KOL_D is replaced; a stored "0" is not empty and is kept.
QString daysOr20(const Row& r) { return txt(r, "KOL_D").isEmpty() ? QStringLiteral("20") : txt(r, "KOL_D"); }

// An empty Row stands for "nothing found", so callers can read fields from it without a test. The
// whole result is fetched before the first row is taken, so a statement that may match many rows
// should limit itself, as headRow does.
Row firstRow(const PlanSource& src, const QString& sql, const QVariantMap& params)
{
    const QList<Row> rows = rowsOf(src, sql, params);
    return rows.isEmpty() ? Row() : rows.first();
}

// Base 26 with A as 1: "Q" gives 17, and "AA" gives 1 * 26 + 1 = 27. The letters must be
// upper-case Latin, because each one is measured from 'A'.
int column(const char* letters)
{
    int c = 0;
    for (const char* p = letters; *p; ++p)
        c = c * 26 + (*p - 'A' + 1);
    return c;
}

QString streetJoin(const QString& street, const QString& object) { return lowestStreetJoin(street, object); }

// The one organisation row an object names by a non-empty INN: the own
// department's first, then the lowest department and code.
QString organisationJoin(const QString& org, const QString& object)
{
    // Used twice, for ID_RAION and for COD, with the same ordering so that both subselects settle
    // on the same organisation. If the orderings differed, the department of one row could be
    // paired with the code of another and the join would miss.
    auto pick = [&](const char* col) {
        return QStringLiteral("(select first 1 O.") + QString::fromLatin1(col) +
               QStringLiteral(" from OB_ORGANIZ O where O.INN=") + object +
               QStringLiteral(".INN order by case when O.ID_RAION=") + object +
               QStringLiteral(".ID_RAION then 0 else 1 end, O.ID_RAION, O.COD)");
    };
    // A left join, so an object without a matching organisation stays in the plan with null ORG
    // fields. The coalesce test stops an empty INN from matching organisations whose INN is empty
    // too. Pinning both ID_RAION and COD keeps a repeated INN from multiplying the plan's rows.
    return QStringLiteral(" left join OB_ORGANIZ ") + org + QStringLiteral(" on coalesce(") + object +
           QStringLiteral(".INN,'')<>'' and ") + org + QStringLiteral(".INN=") + object + QStringLiteral(".INN and ") +
           org + QStringLiteral(".ID_RAION=") + pick("ID_RAION") + QStringLiteral(" and ") + org +
           QStringLiteral(".COD=") + pick("COD");
}

// Must follow an existing where condition, and needs alias A to be the object table. The null test
// is required because a comparison with null is not true and would drop objects whose ARJ was
// never filled. The five-year and individuals statements use A for the inspection, so this
// fragment does not fit them as it stands.
const QString kNotArchived = QStringLiteral(" and (A.ARJ is null or A.ARJ<>'Y')");

// The object's address: index, settlement, street kind, street, house.
QString objectAddress(const Row& r)
{
    // Every part before the house brings its own separator, so a missing part leaves no stray
    // comma or double space. A missing street does not suppress its kind, since ABR is tested
    // separately.
    QString s;
    if (!txt(r, "KLADR_INDEX").isEmpty())
        s += txt(r, "KLADR_INDEX") + QStringLiteral(", ");
    if (!txt(r, "INFOM_UT").isEmpty())
        s += txt(r, "INFOM_UT") + QLatin1Char(' ');
    if (!txt(r, "ABR").isEmpty())
        s += txt(r, "ABR").toLower() + QLatin1Char(' ');
    const QString street = CapitalizeName(txt(r, "ADR_NAME"));
    if (!street.isEmpty())
        s += street + QLatin1Char(' ');
    s += txt(r, "DOM");
    return s;
}

QString monthOf(const Row& r) { return MonthNameRu(false, r.value(QStringLiteral("DAT_P")).toDate()); }

QString yearOf(const Row& r)
{
    // An invalid date gives empty text instead of a year of 0.
    const QDate d = r.value(QStringLiteral("DAT_P")).toDate();
    return d.isValid() ? QString::number(d.year()) : QString();
}

// "ИП " and the head's names for an entrepreneur, else the organisation's name.
QString organisationText(const Row& r)
{
    // Without a joined organisation VID is null, which toInt turns into 0, so such a row takes the
    // name branch and yields an empty text.
    if (r.value(QStringLiteral("VID")).toInt() == 6)
        return QStringLiteral("ИП ") + txt(r, "FIO_RUK") + QLatin1Char(' ') + txt(r, "NAME_RUK") + QLatin1Char(' ') +
               txt(r, "OTCH_RUK");
    return txt(r, "ORGNAME");
}

// ORG_COD is null when the left join found nothing; a code of "0" is treated the same way.
bool hasOrganisation(const Row& r) { return !txt(r, "ORG_COD").isEmpty() && txt(r, "ORG_COD") != QLatin1String("0"); }

// The latest completion of each object: key → dd.MM.yyyy.
QHash<QString, QString> lastCompletions(const PlanSource& src, const QString& sql, const QVariantMap& params)
{
    // The dates are compared as QDate and formatted only at the end, because dd.MM.yyyy text does
    // not sort by time: "05.06.2021" is less than "10.03.2019" as text. The comparison matters
    // when a statement returns an object twice, as the union in plannedCompletionsEither can; the
    // later date then wins.
    QHash<QString, QDate> best;
    for (const Row& r : rowsOf(src, sql, params)) {
        const QString code = txt(r, "COD");
        const QDate d = r.value(QStringLiteral("LAST_F")).toDate();
        if (!code.isEmpty() && d.isValid() && (!best.contains(code) || best[code] < d))
            best[code] = d;
    }
    QHash<QString, QString> out;
    for (auto it = best.begin(); it != best.end(); ++it)
        out.insert(it.key(), it.value().toString(QStringLiteral("dd.MM.yyyy")));
    return out;
}

// The planned-inspection completions of the department by object.
QHash<QString, QString> plannedCompletions(const PlanSource& src, const QVariantMap& params)
{
    return lastCompletions(src,
                           QStringLiteral("select A.COD_IDENT as COD, max(A.DAT_F) as LAST_F from PROV_OB A "
                                          "where A.ID_RAION=:R and A.DAT_F is not null and A.TIP_P=1 "
                                          "group by A.COD_IDENT"),
                           params);
}

// The same counting an inspection of another object on the object's behalf too.
QHash<QString, QString> plannedCompletionsEither(const PlanSource& src, const QVariantMap& params)
{
    return lastCompletions(src,
                           QStringLiteral("select A.COD_IDENT as COD, max(A.DAT_F) as LAST_F from PROV_OB A "
                                          "where A.ID_RAION=:R and A.DAT_F is not null and A.TIP_P=1 "
                                          "group by A.COD_IDENT "
                                          "union all select A.COD_IDENT_OBJCT, max(A.DAT_F) from PROV_OB A "
                                          "where A.ID_RAION=:R and A.DAT_F is not null and A.TIP_P=1 "
                                          "and A.COD_IDENT_OBJCT is not null group by A.COD_IDENT_OBJCT"),
                           params);
}

Row departmentRow(const PlanSource& src, const QVariantMap& params)
{
    return firstRow(src, QStringLiteral("select NAME, ADRES, FIO_NACH from DISP_RAION where COD=:R"), params);
}

// A match on STATUS ranks before a match on DOLG alone, and FAM decides between equals. The
// pattern is anchored at the start, so a title that merely contains the word further on does not
// match. A null UVOLEN counts as still employed.
Row headRow(const PlanSource& src, const QVariantMap& params)
{
    return firstRow(src,
                    // A head named by his post when no status says so.
                    QStringLiteral("select first 1 STATUS, ZVAN, FAM, NAME, OTCH from FIO where ID_RAION=:R and "
                                   "(upper(STATUS) like 'НАЧАЛЬНИК%' or upper(DOLG) like 'НАЧАЛЬНИК%') "
                                   "and coalesce(UVOLEN,'N')<>'Y' "
                                   "order by case when upper(STATUS) like 'НАЧАЛЬНИК%' then 0 else 1 end, FAM"),
                    params);
}

QString settlementPrefix() { return Global.id_raion == 318033 ? QStringLiteral("ВРО Варнинский район, ") : QString(); }

// ---------------------------------------------------------------- the sheet

// Writes the plan's rows from r0: the rows needed inserted in one call, the
// prepared row after them removed. insertFirst: a new row goes in front of
// the first too (the prepared row is r0 itself).
void writeRows(office::Xlsx& book, int r0, const QList<Cells>& rows, bool insertFirst,
               const std::function<void(int, int)>& progress)
{
    // The rows are inserted before any are written, so the row numbers used in the loop are
    // already final. With no rows nothing is inserted, and the deletion at the end removes the row
    // at r0 itself.
    const int n = int(rows.size());
    bool ok = true;
    // With r0 = 21 and three rows, three are inserted at 21, the prepared row moves from 21 to 24,
    // the data fills 21 to 23, and row 24 is deleted.
    if (insertFirst) {
        if (n > 0)
            ok = book.insertRows(1, r0, n);
    } else if (n > 1) {
        // With r0 = 26 and three rows, two are inserted at 27, the old row 27 moves to 29, the
        // data fills 26 to 28, and row 29 is deleted. With one row nothing is inserted and the old
        // row 27 is deleted, so here the template needs a spare row after r0.
        ok = book.insertRows(1, r0 + 1, n - 1);
    }
    if (!ok)
        throw db::Error(QStringLiteral("Не удалось вставить строки в лист плана"));
    for (int i = 0; i < n; ++i) {
        // Columns absent from the map are not touched, whereas a column holding an empty string is
        // written. The type check sends digit strings such as an INN through setText.
        for (auto it = rows[i].begin(); it != rows[i].end(); ++it)
            if (!(it.value().typeId() == QMetaType::QString ? book.setText(1, r0 + i, it.key(), it.value().toString())
                                                           : book.setValue(1, r0 + i, it.key(), it.value())))
                throw db::Error(QStringLiteral("Не удалось записать ячейку строки ") + QString::number(r0 + i) +
                                QStringLiteral(" плана"));
        // The callback may be empty, as for the five-year plan, and calling an empty std::function
        // throws. The count runs from 1 to n, so the last call reports n of n; with no rows it is
        // not called.
        if (progress)
            progress(i + 1, n);
    }
    if (!book.deleteRows(1, r0 + n, 1))
        throw db::Error(QStringLiteral("Не удалось удалить подготовленную строку плана"));
}

void setCell(office::Xlsx& book, const char* ref, const QString& text)
{
    // Splits the reference at its first non-letter: "G13" gives column 7 and row 13. The layouts
    // here use references that lie above the block writeRows fills, so inserting rows does not
    // shift them and they may be set before or after it.
    const QString r = QString::fromLatin1(ref);
    int i = 0;
    while (i < r.size() && r[i].isLetter())
        ++i;
    if (!book.setValue(1, r.mid(i).toInt(), column(r.left(i).toLatin1().constData()), text))
        throw db::Error(QStringLiteral("Не удалось записать ячейку ") + r + QStringLiteral(" плана"));
}

QString yearTitle(int year)
{
    return QStringLiteral("План проведения плановых проверок юридических лиц и индивидуальных предпринимателей на ") +
           QString::number(year) + QStringLiteral(" год");
}

// ---------------------------------------------------------------- the layouts

QString inspectorCondition(const PlanRequest& rq, const QString& column, QVariantMap& params)
{
    if (rq.inspector.isEmpty())
        return {};
    params.insert(QStringLiteral("I"), rq.inspector);
    return QStringLiteral(" and ") + column + QStringLiteral("=:I");
}

// Takes no year: the statement accepts inspections planned from 2013 on with no upper bound, so
// the request's start year has no effect here.
int fiveYears(const PlanSource& src, const PlanRequest& rq, office::Xlsx& book)
{
    QVariantMap p{{QStringLiteral("R"), Global.id_raion}};
    // A is the inspection and B its object, the reverse of organisationPlan, hence the inspector
    // is matched on B.INSPEK. Adding 0 leaves a date or a null as it is, but an index on the bare
    // column does not serve such an expression.
    const QString sql =
        QStringLiteral("select A.ID_RAION, A.COD_IDENT, B.OBJCT_NAME, C.OCATD as OKATO, ORG.NAME as ORGNAME, "
                       "A.KOL_D, C.KLADR_INDEX, C.INFOM_UT, C.ADR_NAME, C.ABR, B.DOM, A.DAT_P from PROV_OB A") +
        oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("COD_IDENT"),
                          QStringLiteral(" join")) +
        streetJoin(QStringLiteral("C"), QStringLiteral("B")) + organisationJoin(QStringLiteral("ORG"), QStringLiteral("B")) +
        QStringLiteral(" where B.VID_ORGANIZ1 in (7,8,9) and A.DAT_F + 0 is null and A.DAT_BEG + 0 is null"
                       " and A.DAT_OTKAZ + 0 is null and A.TIP_P=1 and A.TYP_NADZOR=1"
                       " and extract(year from A.DAT_P)>2012 and A.ID_RAION=:R") +
        inspectorCondition(rq, QStringLiteral("B.INSPEK"), p) + QStringLiteral(" order by B.INN, B.OBJCT_NAME, A.DAT_P, A.UNI");
    const QList<Row> rows = rowsOf(src, sql, p);
    const auto last = plannedCompletions(src, p);
    QList<Cells> out;
    int n = 0;
    for (const Row& r : rows) {
        Cells c;
        c[1] = ++n;
        c[2] = objectAddress(r);
        c[3] = txt(r, "ORGNAME");
        c[4] = txt(r, "OKATO");
        c[5] = kRequirements;
        // An object with no completed planned inspection is not in the hash, and value() then
        // gives an empty string, which is written as an empty cell.
        c[6] = last.value(txt(r, "COD_IDENT"));
        // Both parts are present on every row, because a null DAT_P cannot pass the year condition
        // of the statement.
        c[7] = monthOf(r) + QLatin1Char(' ') + yearOf(r) + QStringLiteral(" года");
        c[8] = 20;
        out << c;
    }
    writeRows(book, 26, out, false, {});
    const Row head = headRow(src, p);
    setCell(book, "G13", txt(head, "STATUS"));
    setCell(book, "G14", txt(head, "ZVAN"));
    setCell(book, "G16", txt(head, "FAM") + QLatin1Char(' ') + txt(head, "NAME") + QLatin1Char(' ') + txt(head, "OTCH"));
    const Row dep = departmentRow(src, p);
    setCell(book, "B7", txt(dep, "NAME"));
    setCell(book, "B8", txt(dep, "ADRES"));
    return n;
}

// The year is tested against the date DAT_P, while the fire-safety and organisation plans test the
// stored NOM_GOD. Where the two fields disagree, an inspection belongs to different years in
// different plans.
int individuals(const PlanSource& src, const PlanRequest& rq, int year, office::Xlsx& book)
{
    QVariantMap p{{QStringLiteral("R"), Global.id_raion}, {QStringLiteral("Y"), year}};
    const QString sql =
        QStringLiteral("select A.ID_RAION, A.COD_IDENT, B.OBJCT_NAME, A.KOL_D, C.KLADR_INDEX, C.INFOM_UT, "
                       "C.ADR_NAME, C.ABR, B.DOM, B.RUKOV, A.DAT_P from PROV_OB A") +
        oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("COD_IDENT"),
                          QStringLiteral(" join")) +
        streetJoin(QStringLiteral("C"), QStringLiteral("B")) +
        // Planned fire-safety inspections still to do, as in the five-year plan.
        QStringLiteral(" where B.VID_ORGANIZ1=34 and A.DAT_F + 0 is null and A.DAT_BEG + 0 is null"
                       " and A.DAT_OTKAZ + 0 is null and A.TIP_P=1 and A.TYP_NADZOR=1"
                       " and extract(year from A.DAT_P)=:Y and A.ID_RAION=:R") +
        inspectorCondition(rq, QStringLiteral("B.INSPEK"), p) + QStringLiteral(" order by B.OBJCT_NAME, A.DAT_P, A.UNI");
    const QList<Row> rows = rowsOf(src, sql, p);
    const auto last = plannedCompletions(src, p);
    QList<Cells> out;
    int n = 0;
    for (const Row& r : rows) {
        Cells c;
        // This template starts at column B, so the running number goes into column 2, one to the
        // right of where the five-year plan puts it.
        c[2] = ++n;
        c[3] = txt(r, "OBJCT_NAME") + QStringLiteral(",") + kBr + objectAddress(r);
        c[4] = txt(r, "RUKOV");
        c[5] = kRequirements;
        const QString f = last.value(txt(r, "COD_IDENT"));
        // The caption is added only when there is a date, so an object that was never inspected
        // gets an empty cell rather than a caption with nothing after it.
        c[6] = f.isEmpty() ? QString() : QStringLiteral("дата окончания\nпоследней проверки\n") + f;
        c[7] = monthOf(r);
        c[8] = 20;
        out << c;
    }
    writeRows(book, 26, out, false, {});
    const Row head = headRow(src, p);
    setCell(book, "F12", txt(head, "STATUS"));
    setCell(book, "F13", txt(head, "ZVAN"));
    // The surname is written in full and the two names are cut to initials; left(1) of an empty
    // name is simply empty.
    setCell(book, "F16", QStringLiteral("______________________________ ") + txt(head, "FAM") + QLatin1Char(' ') +
                             txt(head, "NAME").left(1) + QLatin1Char('.') + txt(head, "OTCH").left(1) + QLatin1Char('.'));
    const Row dep = departmentRow(src, p);
    setCell(book, "B7", txt(dep, "NAME"));
    setCell(book, "B8", txt(dep, "ADRES"));
    return n;
}

// The list has no comma at either end, so the text around it must supply them, and the
// organisation must be joined as ORG. INN and COD are renamed because rows are maps keyed by
// column name, and the object's own INN is selected beside them.
const QString kOrgColumns = QStringLiteral(
    "ORG.NAME as ORGNAME, ORG.INN as ORG_INN, ORG.OGRN, ORG.COD as ORG_COD, ORG.DAT_REG, ORG.FIO_RUK, ORG.OTCH_RUK, "
    "ORG.VID, ORG.NAME_RUK, ORG.POCHT_INDEX, ORG.NAME_GOROD, ORG.NAME_PUNKT, ORG.UR_ADR, ORG.NOM_DOM");

// Lists covered objects rather than inspections: the link table OB_PROV_TO_OBJCT leads from an
// inspection to its objects, so one that covers three objects gives three lines. The last
// completions are read through the same link table, so an inspection counts for every object it
// covered.
int fireSafety(const PlanSource& src, const PlanRequest& rq, int year, office::Xlsx& book,
               const std::function<void(int, int)>& progress)
{
    QVariantMap p{{QStringLiteral("R"), Global.id_raion}, {QStringLiteral("Y"), year}};
    const Row dep = departmentRow(src, p);
    setCell(book, "B15", txt(dep, "NAME"));
    setCell(book, "E20", txt(dep, "FIO_NACH"));
    setCell(book, "C29", QStringLiteral("и индивидуальных предпринимателей на ") + QString::number(year) +
                             QStringLiteral(" год"));
    // The later test A.COD_IDENT is not null removes inspections for which the left joins found no
    // object. A null VID_ORGANIZ1 is admitted explicitly, because not in is never true for null.
    const QString sql =
        QStringLiteral("select A.OBJCT_NAME, A.COD_IDENT, A.ID_RAION, A.INN, A.DOM, A.KORP, C.DAT_P, C.KOL_D, "
                       "C.KOL_HOURS, ") +
        kOrgColumns +
        QStringLiteral(", B.ABR, B.ADR_NAME, B.INFOM_UT, B.KLADR_INDEX, H.NAME as AGS_OB_NAME "
                       "from PROV_OB C"
                       // Left joins keep the inspections of the year the driving rows.
                       " left join OB_PROV_TO_OBJCT J on J.ID_RAION=C.ID_RAION and J.UNI_PROVERKA=C.UNI") +
        oneObjectCardJoin(QStringLiteral("A"), QStringLiteral("J")) +
        streetJoin(QStringLiteral("B"), QStringLiteral("A")) + organisationJoin(QStringLiteral("ORG"), QStringLiteral("A")) +
        QStringLiteral(" left join AGS_OB H on H.COD=left(A.COD_IDENT,3)"
                       " where C.ID_RAION=:R and C.TIP_P=1 and C.TYP_NADZOR=1 and coalesce(C.POD_OBJ,'')=''"
                       " and C.NOM_GOD=:Y and A.COD_IDENT is not null"
                       " and (A.VID_ORGANIZ1 not in (7,8,9) or A.VID_ORGANIZ1 is null)") +
        kNotArchived + inspectorCondition(rq, QStringLiteral("A.INSPEK"), p) +
        QStringLiteral(" order by A.ADR_COD, A.DOM, A.NP_COD, A.OBJCT_NAME, C.UNI");
    const QList<Row> rows = rowsOf(src, sql, p);
    // The last completed planned fire-safety inspection of each covered object.
    const auto last = lastCompletions(
        src,
        QStringLiteral("select A.COD_IDENT as COD, max(B.DAT_F) as LAST_F from OB_PROV_TO_OBJCT A"
                       " join PROV_OB B on B.ID_RAION=A.ID_RAION and B.UNI=A.UNI_PROVERKA"
                       " where A.ID_RAION=:R and B.DAT_F is not null and B.TIP_P=1 and B.TYP_NADZOR=1"
                       " group by A.COD_IDENT"),
        p);
    QList<Cells> out;
    for (const Row& r : rows) {
        Cells c;
        // The organisation is named only when it was joined and its text is not empty; otherwise
        // the object's own name is used, so column B still identifies the line.
        QString b = hasOrganisation(r) && !organisationText(r).isEmpty() ? organisationText(r) : txt(r, "OBJCT_NAME");
        if (!txt(r, "AGS_OB_NAME").isEmpty())
            b += kBr + QStringLiteral("Вид объекта:") + txt(r, "AGS_OB_NAME");
        c[column("B")] = b;
        QString legal;
        if (!txt(r, "POCHT_INDEX").isEmpty())
            legal += txt(r, "POCHT_INDEX") + QStringLiteral(", ");
        if (!txt(r, "NAME_GOROD").isEmpty())
            legal += txt(r, "NAME_GOROD") + QLatin1Char(' ');
        if (!txt(r, "UR_ADR").isEmpty())
            legal += txt(r, "UR_ADR") + QLatin1Char(' ');
        if (!txt(r, "NOM_DOM").isEmpty())
            legal += txt(r, "NOM_DOM") + QLatin1Char(' ');
        if (!txt(r, "KORP").isEmpty())
            legal += QStringLiteral(", корп.") + txt(r, "KORP") + QLatin1Char(' ');
        c[column("C")] = legal;
        c[column("E")] = objectAddress(r);
        c[column("F")] = objectAddress(r);
        c[column("G")] = txt(r, "OGRN");
        c[column("H")] = txt(r, "ORG_INN");
        c[column("I")] = kRequirements + QStringLiteral("(Федеральный закон от 21.12.1994 № 69-ФЗ)");
        c[column("M")] = inspectionGrounds(last.value(txt(r, "COD_IDENT")), txt(r, "COD_IDENT"));
        c[column("N")] = monthOf(r);
        // The duration goes into one of two columns. With KOL_HOURS of 15, P gets 15 and O is not
        // written; with KOL_HOURS empty, O gets KOL_D, or 20 when that is empty as well.
        if (txt(r, "KOL_HOURS").isEmpty())
            c[column("O")] = countOf(daysOr20(r));
        else
            c[column("P")] = countOf(txt(r, "KOL_HOURS"));
        c[column("Q")] = QStringLiteral("Выездная");
        out << c;
    }
    writeRows(book, 35, out, false, progress);
    setCell(book, "A8", yearTitle(year));
    return int(out.size());
}

// The objects of the planned organisations of the department, by INN.
QHash<QString, QList<Row>> organisationObjects(const PlanSource& src, const PlanRequest& rq)
{
    // A map of its own is used because this statement needs :R and perhaps :I, but not the year or
    // type of the plan. An inspector therefore narrows the listed objects as well as the planned
    // inspections.
    QVariantMap p{{QStringLiteral("R"), Global.id_raion}};
    const QString sql = QStringLiteral("select A.INN, C.NAME as PUNKTNAME, B.ADR_NAME, B.ABR, A.DOM, A.CREATE_YEAR "
                                       "from OBJCT A") +
                        streetJoin(QStringLiteral("B"), QStringLiteral("A")) +
                        QStringLiteral(" left join PUNKT C on C.ID_RAION=A.ID_RAION and C.ID=A.NP_COD"
                                       " where A.ID_RAION=:R and coalesce(A.INN,'')<>''") +
                        kNotArchived + inspectorCondition(rq, QStringLiteral("A.INSPEK"), p) +
                        QStringLiteral(" order by A.INN, A.NP_COD, A.OBJCT_COD");
    // The hash has no order of its own, but each list is appended in statement order, so an
    // organisation's objects stay sorted by NP_COD and then OBJCT_COD.
    QHash<QString, QList<Row>> out;
    for (const Row& r : rowsOf(src, sql, p))
        out[txt(r, "INN")] << r;
    return out;
}

// The street part of an object row: street kind and street, then the house.
QString objectStreet(const Row& o)
{
    // The street kind is written only together with a street name, so an object without a street
    // shows no lone abbreviation.
    QString s;
    if (!txt(o, "ADR_NAME").isEmpty())
        s += txt(o, "ABR").toLower() + CapitalizeName(txt(o, "ADR_NAME")) + QLatin1Char(' ');
    if (!txt(o, "DOM").isEmpty())
        s += QLatin1Char(',') + txt(o, "DOM");
    return s;
}

// The planned organisations once each, with their objects: an organisation
// (a non-empty INN) takes the cells of its first planned row; a planned
// object without INN stands alone.
template <typename RowCells, typename ObjectCells>
QList<Cells> expandOrganisations(const QList<Row>& rows, const QHash<QString, QList<Row>>& objects,
                                 const RowCells& rowCells, const ObjectCells& objectCells)
{
    // Suppose two planned rows share one INN, that organisation has three objects, and a third
    // planned row has no INN. The first row gives three lines, the second is skipped and the third
    // gives one, so the result has four lines.
    QList<Cells> out;
    QSet<QString> seen;
    for (const Row& r : rows) {
        const QString inn = txt(r, "INN");
        // The emptiness test comes first because an empty INN also ends up in seen; without it,
        // every object lacking an INN after the first would be dropped.
        if (!inn.isEmpty() && seen.contains(inn))
            continue;
        seen.insert(inn);
        const Cells base = rowCells(r, int(out.size()) + 1);
        QList<Row> own = inn.isEmpty() ? QList<Row>() : objects.value(inn);
        // The planned row then also plays the part of an object row, so the plan's statement must
        // return whatever columns objectCells reads, such as PUNKTNAME, ADR_NAME, ABR and DOM.
        if (own.isEmpty())
            own << r; // the planned object's own row
        // The number passed is the position in the whole output, so numbering runs on across
        // organisations. The organisation's cells are repeated on each of its objects' lines.
        for (const Row& o : own)
            out << objectCells(base, o, int(out.size()) + 1);
    }
    return out;
}

// What the plans by organisation read: the planned inspections of the year
// on the department's objects (one statement), the last completions and the
// organisations' objects (one statement each).
struct OrganisationPlan {
    // One row per inspection, so an organisation can occur several times; expandOrganisations
    // reduces it to its first.
    QList<Row> rows;
    // Keyed by the object's COD_IDENT, with the date already formatted.
    QHash<QString, QString> last;
    // Keyed by INN; objects with an empty INN are not included.
    QHash<QString, QList<Row>> objects;
    QString region;
    QString department;
};

// The params are taken by value because inspectorCondition adds to them, which lets callers keep
// theirs const. The three text pieces are pasted in as they are: columns must end with a comma,
// joins must start with a space, and where must start with " and". The inner join to PROV_OB keeps
// only objects with a planned inspection in year :Y.
OrganisationPlan organisationPlan(const PlanSource& src, const PlanRequest& rq, QVariantMap p,
                                  const QString& columns, const QString& joins, const QString& where)
{
    OrganisationPlan out;
    out.department = txt(departmentRow(src, p), "NAME");
    const QString sql =
        QStringLiteral("select ") + columns +
        QStringLiteral("A.OBJCT_NAME, A.COD_IDENT, A.ID_RAION, A.INN, A.DOM, C.DAT_P, C.DOCUMENTAR, C.SOVMESTNO, "
                       "C.KOL_D, ") +
        kOrgColumns +
        QStringLiteral(", B.ABR, B.ADR_NAME, P.NAME as PUNKTNAME from OBJCT A"
                       " join PROV_OB C on C.ID_RAION=A.ID_RAION and C.COD_IDENT=A.COD_IDENT and C.TIP_P=1"
                       " and coalesce(C.POD_OBJ,'')='' and C.NOM_GOD=:Y and ") +
        isOneObjectCard(QStringLiteral("A")) +
        streetJoin(QStringLiteral("B"), QStringLiteral("A")) + organisationJoin(QStringLiteral("ORG"), QStringLiteral("A")) +
        joins +
        QStringLiteral(" left join PUNKT P on P.ID_RAION=A.ID_RAION and P.ID=A.NP_COD where A.ID_RAION=:R") + where +
        kNotArchived + inspectorCondition(rq, QStringLiteral("A.INSPEK"), p) +
        QStringLiteral(" order by A.INN, A.NP_COD, A.OBJCT_NAME, C.DAT_P, C.UNI");
    // The order decides which row speaks for an organisation in expandOrganisations: the one with
    // the lowest NP_COD, then object name, and only then the earliest date.
    out.rows = rowsOf(src, sql, p);
    out.last = plannedCompletionsEither(src, p);
    out.objects = organisationObjects(src, rq);
    out.region = planRegion(Global.id_raion);
    return out;
}

// The organisation text with a line break, and the object's name after it
// when the object has no organisation.
QString organisationCell(const Row& r)
{
    // An object without an organisation starts with an empty line, and its own name follows on the
    // second.
    QString s = organisationText(r) + kBr;
    if (!hasOrganisation(r))
        s += txt(r, "OBJCT_NAME") + kBr;
    return s;
}

QString orUnderscore(const QString& s) { return s.isEmpty() ? QStringLiteral("_") : s; }
// One layout serves two plans: type is bound as :T and compared with TYP_NADZOR, and
// fillPlanWorkbook passes 2 or 3.
int civilDefence(const PlanSource& src, const PlanRequest& rq, int type, int year, office::Xlsx& book,
                 const std::function<void(int, int)>& progress)
{
    const QVariantMap p{{QStringLiteral("R"), Global.id_raion}, {QStringLiteral("Y"), year}, {QStringLiteral("T"), type}};
    const OrganisationPlan plan = organisationPlan(src, rq, p, {}, {}, QStringLiteral(" and C.TYP_NADZOR=:T"));
    setCell(book, "A9", plan.department);
    const QList<Cells> out = expandOrganisations(
        plan.rows, plan.objects,
        [&](const Row& r, int) {
            Cells c;
            c[column("B")] = organisationCell(r);
            c[column("C")] = plan.region;
            c[column("F")] = txt(r, "OGRN");
            c[column("G")] = txt(r, "ORG_INN");
            c[column("H")] = kRequirements;
            c[column("I")] = txt(r, "DAT_REG");
            // Looked up by the planned row's object and then repeated on every line of the
            // organisation, so it is not the date of each listed object.
            c[column("J")] = plan.last.value(txt(r, "COD_IDENT"));
            c[column("K")] = QStringLiteral("_");
            c[column("L")] = txt(r, "DAT_P");
            c[column("M")] = countOf(daysOr20(r));
            c[column("O")] = txt(r, "DOCUMENTAR") == QLatin1String("Y") ? QStringLiteral("Документарная")
                                                                         : QStringLiteral("Выездная");
            c[column("P")] = plan.department;
            c[column("Q")] = orUnderscore(txt(r, "SOVMESTNO"));
            return c;
        },
        [&](Cells c, const Row& o, int n) {
            // The number is set per object line, not per organisation. The Cells are received by
            // value, so changing them here leaves the shared organisation cells intact for the
            // next object.
            c[column("A")] = n;
            c[column("D")] = settlementPrefix() + txt(o, "PUNKTNAME");
            c[column("E")] = objectStreet(o);
            return c;
        });
    writeRows(book, 13, out, false, progress);
    setCell(book, "A8", yearTitle(year));
    return int(out.size());
}

// Passes no extra condition on TYP_NADZOR, so planned inspections of any type of supervision enter
// this plan. CREATE_YEAR is added to the selected columns because objectCells reads it, even when
// the planned row stands in for an object row.
int organisations(const PlanSource& src, const PlanRequest& rq, int year, office::Xlsx& book,
                  const std::function<void(int, int)>& progress)
{
    const QVariantMap p{{QStringLiteral("R"), Global.id_raion}, {QStringLiteral("Y"), year}};
    const OrganisationPlan plan =
        organisationPlan(src, rq, p, QStringLiteral("A.CREATE_YEAR, I.NAME as VEDOM, I.NAME1, "),
                         QStringLiteral(" left join AGS_VED I on I.COD=A.VEDOM"), {});
    setCell(book, "A9", plan.department);
    const QList<Cells> out = expandOrganisations(
        plan.rows, plan.objects,
        [&](const Row& r, int) {
            Cells c;
            c[column("A")] = organisationCell(r);
            c[column("B")] = plan.region;
            // The town is preferred, and the settlement is used only when the town is empty.
            c[column("C")] = txt(r, "NAME_GOROD").isEmpty() ? txt(r, "NAME_PUNKT") : txt(r, "NAME_GOROD");
            QString d = txt(r, "UR_ADR");
            // The comma is added only after a street: a street with house 5 gives the street
            // followed by ",5", and a house alone gives "5".
            if (!txt(r, "NOM_DOM").isEmpty())
                d += (d.isEmpty() ? QString() : QStringLiteral(",")) + txt(r, "NOM_DOM");
            c[column("D")] = d;
            c[column("E")] = txt(r, "OGRN");
            c[column("F")] = txt(r, "ORG_INN");
            c[column("G")] = kRequirements;
            c[column("H")] = txt(r, "NAME1") + QLatin1Char('(') + txt(r, "VEDOM") + QLatin1Char(')');
            c[column("K")] = plan.last.value(txt(r, "COD_IDENT"));
            c[column("M")] = txt(r, "DAT_P");
            c[column("N")] = countOf(daysOr20(r));
            c[column("P")] = QStringLiteral("Документарная и выездная");
            c[column("Q")] = plan.department;
            c[column("R")] = orUnderscore(txt(r, "SOVMESTNO"));
            return c;
        },
        [&](Cells c, const Row& o, int) {
            QString i = settlementPrefix() + txt(o, "PUNKTNAME");
            if (!txt(o, "ADR_NAME").isEmpty())
                i += QStringLiteral(", ") + txt(o, "ABR").toLower() + CapitalizeName(txt(o, "ADR_NAME")) +
                     QLatin1Char(' ');
            if (!txt(o, "DOM").isEmpty())
                i += QLatin1Char(',') + txt(o, "DOM");
            c[column("I")] = i;
            c[column("J")] = countOf(txt(o, "CREATE_YEAR"));
            return c;
        });
    // The insertFirst flag is true here, unlike in the other layouts: even a single line gets a
    // new row at 21, and the prepared row is pushed down and deleted.
    writeRows(book, 21, out, true, progress);
    setCell(book, "A8", yearTitle(year));
    return int(out.size());
}

// The warning before a plan limited to an inspector's objects.
void warnInspector(PlanKind kind, const QString& inspector)
{
    // This is a notice only: the user is not asked anything and the plan goes on. The schedule is
    // limited to the inspector as well but shows no box.
    if (inspector.isEmpty())
        return;
    switch (kind) {
    case PlanKind::FiveYears:
        ui::messages().plain(QStringLiteral("Внимание! 5-ти летний план будет сформирован только на объектах за "
                                            "которыми закреплен инспектор ") +
                             inspector +
                             QStringLiteral(". Для того, чтобы сформировать 5-ти летний план по всему отделу "
                                            "очистите поле инспектор."));
        break;
    case PlanKind::Individuals:
        ui::messages().spravka(QStringLiteral("Внимание! План на физических лиц будет сформирован только на объектах "
                                              "за которыми закреплен инспектор ") +
                               inspector +
                               QStringLiteral(". Для того, чтобы сформировать план по всему отделу очистите поле "
                                              "инспектор."));
        break;
    case PlanKind::Schedule:
        break;
    default:
        ui::messages().spravka(QStringLiteral("Внимание! Годовой план будет сформирован только на объектах за "
                                              "которыми закреплен инспектор ") +
                               inspector +
                               QStringLiteral(". Для того, чтобы сформировать годовой план по всему отделу очистите "
                                              "поле инспектор."));
        break;
    }
}

// Whether the locked-file message goes into a plain box (else the information box).
bool plainLockedBox(PlanKind kind)
{
    // In writePlan the answer also decides whether the lock is tested beforehand at all; for the
    // remaining kinds it goes straight on to writeCurrentBlank.
    return kind == PlanKind::Individuals || kind == PlanKind::FireSafety || kind == PlanKind::CivilDefence ||
           kind == PlanKind::Emergencies;
}

} // namespace

// The code selects the template, so it has to agree with the layout that fillPlanWorkbook chooses
// for the same kind, whose row and column positions are fixed. Two kinds share 700011 because
// civilDefence fills both.
QString planBlankCode(PlanKind kind)
{
    switch (kind) {
    case PlanKind::FiveYears:
        return QStringLiteral("43");
    case PlanKind::Individuals:
        return QStringLiteral("58");
    case PlanKind::Schedule:
        return QStringLiteral("45");
    case PlanKind::FireSafety:
        return QStringLiteral("700010");
    case PlanKind::CivilDefence:
    case PlanKind::Emergencies:
        return QStringLiteral("700011");
    case PlanKind::Organisations:
        return QStringLiteral("555");
    }
    return {};
}

// Items 0 to 11 are the months of the current year and 12 is January of the next. Any other item,
// such as -1 for no choice, means the month after today: in May it gives June of the same year, in
// December January of the next.
QPair<int, int> scheduleMonth(int item, const QDate& today)
{
    if (item >= 0 && item < 12)
        return {item + 1, today.year()};
    if (item == 12)
        return {1, today.year() + 1};
    return today.month() == 12 ? QPair<int, int>{1, today.year() + 1} : QPair<int, int>{today.month() + 1, today.year()};
}

// Falls back to "18" when regionCodeOf has no code for the department, so the region cell is not
// left empty by that lookup.
QString planRegion(int idRaion)
{
    const QString r = regionCodeOf(idRaion);
    return r.isEmpty() ? QStringLiteral("18") : r;
}

QString inspectionGrounds(const QString& lastCompletion, const QString& codIdent)
{
    // Compared with the first three characters of the object code, so a code starting with 171
    // matches whatever follows. The entries must stay three characters long to be found.
    static const QStringList kinds{QStringLiteral("171"), QStringLiteral("172"), QStringLiteral("173"),
                                   QStringLiteral("191"), QStringLiteral("192"), QStringLiteral("227"),
                                   QStringLiteral("228"), QStringLiteral("229"), QStringLiteral("230"),
                                   QStringLiteral("231"), QStringLiteral("232"), QStringLiteral("235"),
                                   QStringLiteral("236"), QStringLiteral("237"), QStringLiteral("238"),
                                   QStringLiteral("241"), QStringLiteral("246")};
    // The text grows in steps, and its emptiness picks the ending. A completion date or a listed
    // kind makes it non-empty, and the абз.3 clause is appended; with neither, the whole result is
    // the абз.2 clause. With a date and an unlisted kind it reads as the date, a comma and the
    // абз.3 clause.
    QString s = lastCompletion.isEmpty() ? QString() : lastCompletion + QLatin1Char(',');
    if (kinds.contains(codIdent.left(3)))
        s += QStringLiteral(" п.2 ч.4 ст.6.1") + kLaw;
    if (!s.isEmpty())
        s += QStringLiteral(" абз.3 п.1 ч.4 ст.6.1") + kLaw;
    else
        s = QStringLiteral("абз.2 п.1 ч.4 ст.6.1.") + kLaw;
    return s;
}

// Returns the number of lines written. The year is ignored for the five-year plan, and the
// five-year and individuals layouts do not report progress.
int fillPlanWorkbook(const PlanSource& source, PlanKind kind, const PlanRequest& rq, int year, office::Xlsx& book)
{
    switch (kind) {
    case PlanKind::FiveYears:
        return fiveYears(source, rq, book);
    case PlanKind::Individuals:
        return individuals(source, rq, year, book);
    case PlanKind::FireSafety:
        return fireSafety(source, rq, year, book, rq.progress);
    case PlanKind::CivilDefence:
        // The 2 here and the 3 below are TYP_NADZOR values; the fire-safety plan has 1 written
        // into its own statement.
        return civilDefence(source, rq, 2, year, book, rq.progress);
    case PlanKind::Emergencies:
        return civilDefence(source, rq, 3, year, book, rq.progress);
    case PlanKind::Organisations:
        return organisations(source, rq, year, book, rq.progress);
    // Leaves the switch for the throw below, since the schedule goes into a text document through
    // fillPlanSchedule and has no workbook layout.
    case PlanKind::Schedule:
        break;
    }
    throw db::Error(QStringLiteral("План-график пишется в документ"));
}

int fillPlanSchedule(const PlanSource& src, const PlanRequest& rq, int month, int year, office::Docx& d)
{
    QVariantMap p{{QStringLiteral("R"), Global.id_raion}};
    QString inspek;
    // The lookup only supplies the full wording for the heading. If no FIO row matches, the
    // heading text stays empty, but the plan is still limited to this inspector by the condition
    // further down.
    if (!rq.inspector.isEmpty()) {
        p.insert(QStringLiteral("T"), rq.inspector);
        const Row f = firstRow(src, QStringLiteral("select first 1 DOLG, ZVAN, TMP from FIO where TMP=:T and ID_RAION=:R"),
                               p);
        if (!f.isEmpty())
            inspek = txt(f, "DOLG") + QLatin1Char(' ') + txt(f, "ZVAN") + QLatin1Char(' ') + txt(f, "TMP");
        // The main statement has no :T; it names the inspector as :I, which inspectorCondition
        // adds.
        p.remove(QStringLiteral("T"));
    }
    // Replaced even when the text is empty, so that the placeholder word does not remain in a plan
    // for the whole department.
    d.replaceAll(QStringLiteral("INSPEK_FULL"), inspek);
    d.replaceAll(QStringLiteral("mesagod"),
                 MonthNameRu(false, month) + QLatin1Char(' ') + QString::number(year) + QStringLiteral("г."));
    p.insert(QStringLiteral("Y"), year);
    p.insert(QStringLiteral("M"), month);
    // Unlike the yearly plans this one does not restrict TIP_P, so other types of inspection are
    // listed too, and MASTER supplies the name of the type. Inspections with a DAT_OTKAZ are left
    // out. Both NOM_GOD and the month of DAT_P must match.
    const QString sql =
        QStringLiteral("select A.OBJCT_NAME, A.COD_IDENT, B.ABR, B.ADR_NAME, B.INFOM_UT, A.DOM, ORG.NAME as ORGNAME, "
                       "ORG.COD as ORG_COD, C.DAT_P, C.DOCUMENTAR, D.NAME1 from OBJCT A") +
        streetJoin(QStringLiteral("B"), QStringLiteral("A")) + organisationJoin(QStringLiteral("ORG"), QStringLiteral("A")) +
        QStringLiteral(" join PROV_OB C on C.ID_RAION=A.ID_RAION and C.COD_IDENT=A.COD_IDENT"
                       " and coalesce(C.POD_OBJ,'')='' and C.NOM_GOD=:Y and extract(month from C.DAT_P)=:M"
                       " and C.DAT_OTKAZ + 0 is null and ") +
        isOneObjectCard(QStringLiteral("A")) +
        QStringLiteral(" left join MASTER D on D.UNICOD=C.TIP_P"
                       " where A.ID_RAION=:R") +
        kNotArchived + inspectorCondition(rq, QStringLiteral("A.INSPEK"), p) +
        QStringLiteral(" order by A.INN, A.OBJCT_NAME, C.DAT_P, C.UNI");
    const QList<Row> rows = rowsOf(src, sql, p);
    int n = 0;
    for (const Row& r : rows) {
        // The template's table already has an empty row 3 for the first inspection, so a row is
        // appended only from the second one on. The third inspection, with n at 2, goes into row
        // 5. With no inspections the empty row stays.
        if (n > 0 && !d.appendRow(1))
            throw db::Error(QStringLiteral("Не удалось добавить строку в таблицу плана-графика"));
        const int row = 3 + n;
        ++n;
        QString org = txt(r, "ORGNAME") + kBr;
        if (!hasOrganisation(r))
            org += txt(r, "OBJCT_NAME") + kBr;
        // The order of the entries is the order of the table's columns, and their number must
        // match the limit of 5 in the loop below.
        const QString cells[] = {
            QString::number(n),
            txt(r, "INFOM_UT") + QLatin1Char(',') + txt(r, "ABR").toLower() + CapitalizeName(txt(r, "ADR_NAME")) +
                QLatin1Char(' ') + txt(r, "DOM"),
            org,
            txt(r, "NAME1") + QStringLiteral(",") + kBr +
                (txt(r, "DOCUMENTAR") == QLatin1String("Y") ? QStringLiteral(" документарная")
                                                            : QStringLiteral(" выездная")),
            txt(r, "DAT_P"),
        };
        for (int c = 0; c < 5; ++c)
            if (!d.setCellText(1, row, c + 1, cells[c]))
                throw db::Error(QStringLiteral("Не удалось записать ячейку таблицы плана-графика"));
        // By now n has been increased, so the first call reports 1 and the last reports the full
        // row count.
        if (rq.progress)
            rq.progress(n, int(rows.size()));
    }
    return n;
}

// Returns the path of the finished file, or an empty string when the run stopped after a message
// or a cancelled choice. The order of the steps matters: the year is checked before a template is
// chosen, and a lock is looked for before the file is written.
QString writePlan(const PlanSource& src, PlanKind kind, const PlanRequest& rq)
{
    warnInspector(kind, rq.inspector);
    // Read once and reused for the schedule's month, so a run that crosses midnight does not mix
    // two dates.
    const QDate today = appclock::today();
    // Of the kinds that keep this default, only the organisation plan uses it: the five-year plan
    // takes no year, and the schedule gets its own from scheduleMonth.
    int year = today.year() + 1;
    if (kind == PlanKind::FireSafety || kind == PlanKind::CivilDefence || kind == PlanKind::Emergencies ||
        kind == PlanKind::Individuals) {
        // toInt accepts nothing but a number once the outer spaces are gone: " 2025 " passes,
        // while an empty field or "2025 г." stops the plan before any file is touched.
        bool ok = false;
        year = rq.startYear.trimmed().toInt(&ok);
        if (!ok) {
            const QString text = QStringLiteral("Год в позиции \"Начинать просмотр с года\" не является числом");
            if (kind == PlanKind::FireSafety)
                ui::messages().plain(text);
            else
                ui::messages().spravka(text);
            return {};
        }
    }
    // Thrown outside the try block below, so this error reaches the caller of writePlan instead of
    // being shown here.
    if (!DataModule3)
        throw db::Error(QStringLiteral("Нет подключения к базе бланков."));
    QString path;
    {
        // The block ends the life of keep as soon as the template has been chosen. The code has to
        // be in Global before the call, because DATASET_BLANC_REOPEN is not given it as an
        // argument; the call fills in path.
        GlobalContext keep;
        Global.blanc_type_doc = planBlankCode(kind);
        try {
            DataModule3->DATASET_BLANC_REOPEN(path, TDataModule3::ModeByCode);
        } catch (const db::Abort&) {
            // An abort ends the run without a message from here, and no file has been written yet.
            return {};
        }
    }
    // Tested before writeCurrentBlank, so the user is told which file is in use before an attempt
    // is made to write over it.
    if (plainLockedBox(kind) && documents::fileLocked(path)) {
        ui::messages().warning(documents::lockedFileMessage(path));
        return {};
    }
    if (!DataModule3->writeCurrentBlank(path))
        return {};
    QString error;
    // From here on the file exists on disk, so filling and saving share one handler that removes
    // it. The document and workbook objects live inside the branches and are destroyed before the
    // handler runs, so the removal comes after them.
    try {
        if (kind == PlanKind::Schedule) {
            office::Docx d;
            if (!d.open(path, &error))
                throw db::Error(error);
            const auto [month, y] = scheduleMonth(rq.scheduleItem, today);
            fillPlanSchedule(src, rq, month, y, d);
            if (!d.save(&error))
                throw db::Error(error);
        } else {
            office::Xlsx book;
            if (!book.open(path, &error))
                throw db::Error(error);
            // The returned line count is not used, so a plan without any lines is still saved and
            // opened.
            fillPlanWorkbook(src, kind, rq, year, book);
            if (!book.save(&error))
                throw db::Error(error);
        }
    } catch (const db::Error& e) {
        // Nothing that looks finished is left or opened.
        QFile::remove(path);
        ui::messages().spravka(e.message());
        return {};
    }
    // Reached only after a successful save, so the user does not see a half-filled plan.
    office::openInDefaultProgram(path);
    return path;
}

} // namespace inspections
