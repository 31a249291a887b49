/*
 * Fills an Excel blank with one column of figures per inspector and a column of totals. The
 * inspectors are read first; two grouped SQL statements then count cases and representations into
 * one map keyed by department and short name, and each inspector's column is looked up there. A
 * sheet row number ties the steps together: it names a position, forms its SQL alias (row 17 is
 * R17) and keys the value until columnTexts turns it into cell text. The workbook must be open
 * before writeColumns runs, since the office calls name only a sheet.
 */
#include "reports/admbyinspector.h"

#include "documents/datamodule3.h"
#include "platform/office/excel.h"
#include "platform/office/formula.h"
#include "platform/text/russian_text.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <algorithm>
#include <cmath>

namespace reports::admbyinspector {

namespace {

// The stored texts the positions compare with, bound as parameters.
const QVariantMap& textParams()
{
    // Each key is the parameter name used after the colon in the conditions below. The values are
    // compared with stored text, so spelling, dots and spaces matter. ENDED is a pattern for LIKE,
    // with % standing for any ending; the others are compared with "=" or "in".
    static const QVariantMap m = {
        {QStringLiteral("CIVIL"), QStringLiteral("Гражданское лицо")},
        {QStringLiteral("OFFICIAL"), QStringLiteral("Должностное лицо")},
        {QStringLiteral("SOLE"), QStringLiteral("Индивид. предпр.")},
        {QStringLiteral("ENTITY"), QStringLiteral("Юридическое лицо")},
        {QStringLiteral("WARNING"), QStringLiteral("Предупреждение")},
        {QStringLiteral("FINE"), QStringLiteral("Штраф")},
        {QStringLiteral("ENDED"), QStringLiteral("Прекр%")},
        {QStringLiteral("SUSPENDED"), QStringLiteral("Приост.деятельности")},
        {QStringLiteral("BY_GPN"), QStringLiteral("отмен.ГПН")},
        {QStringLiteral("BY_COURT"), QStringLiteral("отмен.судом")},
        {QStringLiteral("BY_APPEAL"), QStringLiteral("отм/жалоба")},
        {QStringLiteral("BY_PROSECUTOR"), QStringLiteral("отм/прокур.")},
    };
    return m;
}

// Both end dates belong to the period, and a null date never matches. P1 and P2 are bound in
// count.
QString inPeriod(const QString& field) { return field + QStringLiteral(" between :P1 and :P2"); }

// The person groups: citizens; officials and sole traders; legal entities.
QString personGroup(int group)
{
    switch (group) {
    case 1: return QStringLiteral("A.LISO=:CIVIL");
    case 2: return QStringLiteral("A.LISO in (:OFFICIAL,:SOLE)");
    default: return QStringLiteral("A.LISO=:ENTITY");
    }
}

// The row number doubles as the cell name, which runGrouped and selectList rely on: it must stay a
// plain number.
Position cell(int row, const QString& aggregate) { return {QString::number(row), aggregate, WriteRule::NonZero}; }

// The case has no else, so a record that fails the condition yields null and count skips it; a
// record whose field is null is skipped too. With distinct, a number found on several matching
// records counts once within its department and short name.
Position countOf(int row, const QString& field, const QString& condition, bool distinct = false)
{
    return cell(row, QStringLiteral("count(") + (distinct ? QStringLiteral("distinct ") : QString()) +
                         QStringLiteral("case when ") + condition + QStringLiteral(" then ") + field +
                         QStringLiteral(" end)"));
}

// Gives null, not 0, when no record matches. columnTexts recognises sums by isSumRow, so a row
// added here has to be listed there as well, or it would be written as a whole number.
Position sumOf(int row, const QString& condition)
{
    Position p = cell(row, QStringLiteral("sum(case when ") + condition + QStringLiteral(" then A.SUMMA end)"));
    p.rule = WriteRule::Every;
    return p;
}

// Each position tests its own date, so one case may count under several headings or under just
// one. A case with DAT_V in December and DAT_POST in January, reported for January, is missing
// from rows 10 to 12 but can count in rows 14 to 21.
std::vector<Position> buildCases()
{
    std::vector<Position> p;
    const QString opened = inPeriod(QStringLiteral("A.DAT_V"));
    const QString decided = inPeriod(QStringLiteral("A.DAT_POST"));
    const QString closed = inPeriod(QStringLiteral("A.DAT_ISP"));
    // Groups 1, 2 and 3 go to rows 10, 11 and 12.
    for (int g = 1; g <= 3; ++g)
        p.push_back(countOf(9 + g, QStringLiteral("A.NOM"),
                            opened + QStringLiteral(" and ") + personGroup(g) +
                                QStringLiteral(" and A.TIP_O not in (13,14)")));
    p.push_back(countOf(13, QStringLiteral("A.NOM"), opened + QStringLiteral(" and A.TIP_O in (10,11,12)"), true));
    p.push_back(countOf(14, QStringLiteral("A.NOM1"), decided + QStringLiteral(" and A.TIP_AD_PR=:WARNING")));
    // Each group takes two neighbouring rows, the count and then the sum: 16 and 17, 18 and 19, 20
    // and 21. Both use the same condition, so the sum covers the fines counted above it.
    for (int g = 1; g <= 3; ++g) {
        const QString fine = decided + QStringLiteral(" and A.TIP_AD_PR=:FINE and ") + personGroup(g);
        p.push_back(countOf(14 + 2 * g, QStringLiteral("A.NOM1"), fine));
        p.push_back(sumOf(15 + 2 * g, fine));
    }
    // Rows 23 to 28, again in pairs. The period still applies to DAT_POST: DAT_ISP only has to be
    // filled in, so a fine decided in the period counts here even when DAT_ISP falls after it.
    for (int g = 1; g <= 3; ++g) {
        const QString paid = decided + QStringLiteral(" and A.TIP_AD_PR=:FINE and ") + personGroup(g) +
                             QStringLiteral(" and A.DAT_ISP is not null and A.N_PLAT is not null and "
                                            "A.SUMMA is not null");
        p.push_back(countOf(21 + 2 * g, QStringLiteral("A.NOM1"), paid));
        p.push_back(sumOf(22 + 2 * g, paid));
    }
    p.push_back(countOf(29, QStringLiteral("A.NOM"),
                        decided + QStringLiteral(" and A.TIP_AD_PR like :ENDED and A.TIP_O not in (10,11)")));
    p.push_back(countOf(30, QStringLiteral("A.NOM1"),
                        decided + QStringLiteral(" and A.TIP_AD_PR=:SUSPENDED and A.TIP_O in (10,11,12)"), true));
    p.push_back(countOf(32, QStringLiteral("A.NOM1"), closed + QStringLiteral(" and A.WHO_ISP=:BY_GPN"), true));
    p.push_back(countOf(33, QStringLiteral("A.NOM1"), closed + QStringLiteral(" and A.WHO_ISP=:BY_COURT"), true));
    p.push_back(countOf(34, QStringLiteral("A.NOM1"), closed + QStringLiteral(" and A.WHO_ISP=:BY_APPEAL"), true));
    p.push_back(
        countOf(36, QStringLiteral("A.NOM1"), closed + QStringLiteral(" and A.WHO_ISP=:BY_PROSECUTOR"), true));
    p.push_back(countOf(42, QStringLiteral("A.NOM1"),
                        inPeriod(QStringLiteral("A.DAT_PRINUD")) + QStringLiteral(" and A.NUM_ISH_SSP is not null"),
                        true));
    return p;
}

// Row 38 goes by DAT_S, rows 39 to 41 by DAT_OTVET with N_VX 1, 2 and 3. The dates are tested
// separately, so rows 39 to 41 need not add up to row 38.
std::vector<Position> buildRepresentations()
{
    std::vector<Position> p;
    p.push_back(countOf(38, QStringLiteral("B.NOM"), inPeriod(QStringLiteral("B.DAT_S")), true));
    for (int k = 1; k <= 3; ++k)
        p.push_back(countOf(38 + k, QStringLiteral("B.NOM"),
                            inPeriod(QStringLiteral("B.DAT_OTVET")) + QStringLiteral(" and B.N_VX=") +
                                QString::number(k),
                            true));
    return p;
}

// The alias is "R" and the row number, as in "count(...) as R38"; runGrouped reads the column back
// under the same name.
QString selectList(const std::vector<Position>& positions)
{
    QStringList columns;
    for (const Position& p : positions)
        columns << p.aggregate + QStringLiteral(" as R") + p.cell;
    return columns.join(QStringLiteral(", "));
}

// One grouped statement: a row per department and short name.
void runGrouped(db::Database& database, db::Transaction& transaction, const QString& sql,
                const std::vector<Position>& positions, const QVariantMap& params, Counts& out)
{
    db::Statement st(database, transaction, sql);
    // Only the names found in this statement are bound, so both statements can share one map: the
    // representations use none of the texts from textParams.
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    for (st.execute(); !st.eof(); st.next()) {
        // Finds the column or creates it. The second statement adds to the columns the first one
        // made; nothing is overwritten as long as the two position lists share no row number.
        ColumnValues& column = out[{st.value(QStringLiteral("DEPARTMENT")).toInt(),
                                    st.value(QStringLiteral("INSPECTOR")).toString()}];
        for (const Position& p : positions)
            column[p.cell.toInt()] = st.value(QStringLiteral("R") + p.cell);
    }
    st.close();
}

// A row that was never counted and a null value both give 0.
qint64 countAt(const ColumnValues& values, int row)
{
    auto it = values.find(row);
    return it == values.end() ? 0 : it->second.toLongLong();
}

// The rows sumOf is used for in buildCases: 15 + 2g and 22 + 2g for g from 1 to 3.
bool isSumRow(int row) { return row == 17 || row == 19 || row == 21 || row == 24 || row == 26 || row == 28; }

} // namespace

// Index 0 is sheet column 4, that is D, where the inspectors' columns begin. With n inspectors,
// index n is the column just right of them.
QString ExcelColumnLetters(int index) { return office::xl::columnName(index + 4); }

QString titleText(const QDate& from, const QDate& to, int departmentCode, const QString& departmentName)
{
    auto date = [](const QDate& d) {
        return QString::number(d.day()) + QLatin1Char(' ') + rutext::MonthNameRu(true, d) + QLatin1Char(' ') +
               QString::number(d.year());
    };
    // Departments 11 to 14, 45 and 50 are titled by name alone; the others get the word "район"
    // after the name.
    const bool district = (departmentCode < 11 || departmentCode > 14) && departmentCode != 45 && departmentCode != 50;
    return QStringLiteral("C ") + date(from) + QStringLiteral(" года по ") + date(to) + QStringLiteral(" года ") +
           QStringLiteral("ОГПН ") + departmentName + QLatin1Char(' ') +
           (district ? QStringLiteral("район ") : QString()) + QStringLiteral("ГУ ЗЕМК России по Варнинской области");
}

// Raising the scale by 3 divides by 1000 without touching the digits: 12500.00 is mantissa 1250000
// at scale 2, becomes 12.50000 at scale 5 and is written as 12.500, padded on the left to 15
// characters. No sum gives an empty text, while a sum of zero gives 0.000.
QString thousandsText(const std::optional<db::Decimal>& sum)
{
    if (!sum)
        return {};
    const db::Decimal thousands(sum->mantissa(), sum->scale() + 3);
    return thousands.rescaled(3).toString(QLatin1Char('.')).rightJustified(15, QLatin1Char(' '));
}

// A null, which is what SQL returns for a sum over no matching records, stays "no sum" and does
// not become zero. A value of another type goes through its text form.
std::optional<db::Decimal> decimalOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>();
    return db::Decimal::parse(cellText(v));
}

std::vector<Inspector> readInspectors()
{
    TDataModule1& dm = *DataModule1;
    QString sql = QStringLiteral("select A.ID_RAION, A.TMP from FIO A where A.TMP is not null and A.TMP<>''");
    QVariantMap params;
    // In a regional database the district list narrows the report to its current record. When that
    // list is closed or empty, or its code is 0, the inspectors of all departments are read.
    if (regionalDatabase()) {
        db::Dataset& raion = dm.DISP_RAION();
        const int code = raion.isOpen() && !raion.isEmpty() ? raion.value(QStringLiteral("COD")).toInt() : 0;
        if (code != 0) {
            sql += QStringLiteral(" and A.ID_RAION=:R");
            params.insert(QStringLiteral("R"), code);
        }
    }
    sql += QStringLiteral(" order by upper(A.FAM), A.ID_RAION, A.F_PASSWORD");
    db::Statement st(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    std::vector<Inspector> out;
    for (st.execute(); !st.eof(); st.next())
        out.push_back({st.value(QStringLiteral("ID_RAION")).toInt(), st.value(QStringLiteral("TMP")).toString()});
    st.close();
    return out;
}

const std::vector<Position>& casePositions()
{
    static const std::vector<Position> p = buildCases();
    return p;
}

const std::vector<Position>& representationPositions()
{
    static const std::vector<Position> p = buildRepresentations();
    return p;
}

// The OR over dates in each statement only limits the records read; the positions test their own
// dates again. A new position that uses another date field needs that field in the OR too, or its
// records are never seen. Records without FAM belong to no inspector and are left out.
Counts count(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
             const QDate& from, const QDate& to)
{
    Counts out;
    // Without departments there is nothing to put in the "in" list, so no statement is run.
    if (departments.isEmpty())
        return out;
    QVariantMap params = textParams();
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    params.insert(QStringLiteral("P1"), from);
    params.insert(QStringLiteral("P2"), to);

    runGrouped(database, transaction,
               QStringLiteral("select A.ID_RAION as DEPARTMENT, A.FAM as INSPECTOR, ") + selectList(casePositions()) +
                   QStringLiteral(" from OB_ADMPR A where A.ID_RAION in ") + list +
                   QStringLiteral(" and A.FAM is not null and (") + inPeriod(QStringLiteral("A.DAT_V")) +
                   QStringLiteral(" or ") + inPeriod(QStringLiteral("A.DAT_POST")) + QStringLiteral(" or ") +
                   inPeriod(QStringLiteral("A.DAT_ISP")) + QStringLiteral(" or ") +
                   inPeriod(QStringLiteral("A.DAT_PRINUD")) + QStringLiteral(") group by A.ID_RAION, A.FAM"),
               casePositions(), params, out);

    // A representation counts for its writer, when its object has a case of
    // the same department that was not sent to a court.
    runGrouped(database, transaction,
               QStringLiteral("select B.ID_RAION as DEPARTMENT, B.FAM as INSPECTOR, ") +
                   selectList(representationPositions()) +
                   QStringLiteral(" from OB_PRED B where B.ID_RAION in ") + list +
                   QStringLiteral(" and B.FAM is not null and B.NOM is not null and B.COD_P=1 and (") +
                   inPeriod(QStringLiteral("B.DAT_S")) + QStringLiteral(" or ") +
                   inPeriod(QStringLiteral("B.DAT_OTVET")) +
                   QStringLiteral(") and exists (select 1 from OB_ADMPR A where A.ID_RAION=B.ID_RAION and "
                                  "A.COD_IDENT=B.COD_IDENT and A.TIP_O not in (10,11)) "
                                  "group by B.ID_RAION, B.FAM"),
               representationPositions(), params, out);
    return out;
}

// Decides what is written for each row. Sum rows and the group totals 9, 15, 22 and 31 always get
// an entry, the sum possibly empty and the total possibly "0". Other rows get one only when not
// zero, which leaves the blank's cell alone. With 4, 0 and 2 in rows 10 to 12, row 9 is "6" and
// row 11 has no entry.
std::map<int, QString> columnTexts(const ColumnValues& values)
{
    std::map<int, QString> out;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        if (isSumRow(row)) {
            auto it = values.find(row);
            out[row] = thousandsText(it == values.end() ? std::nullopt : decimalOf(it->second));
            continue;
        }
        qint64 n = 0;
        // Totals are added up here from the detail rows, not queried. Rows 15 and 22 skip the sum
        // rows between their counts; rows 35 and 37 repeat rows 34 and 36.
        switch (row) {
        case 9: n = countAt(values, 10) + countAt(values, 11) + countAt(values, 12); break;
        case 15: n = countAt(values, 16) + countAt(values, 18) + countAt(values, 20); break;
        case 22: n = countAt(values, 23) + countAt(values, 25) + countAt(values, 27); break;
        case 31: n = countAt(values, 32) + countAt(values, 33); break;
        case 35: n = countAt(values, 34); break;
        case 37: n = countAt(values, 36); break;
        default: n = countAt(values, row); break;
        }
        const bool groupTotal = row == 9 || row == 15 || row == 22 || row == 31;
        if (groupTotal || n != 0)
            out[row] = QString::number(n);
    }
    return out;
}

// Adds one cell per inspector with absolute references, rightmost column first: 3 inspectors and
// row 9 give =$F$9+$E$9+$D$9. Without inspectors the formula is empty.
QString totalsFormula(int inspectors, int row)
{
    if (inspectors <= 0)
        return {};
    QStringList terms;
    for (int k = inspectors - 1; k >= 0; --k)
        terms << QLatin1Char('$') + ExcelColumnLetters(k) + QLatin1Char('$') + QString::number(row);
    return QLatin1Char('=') + terms.join(QLatin1Char('+'));
}

void writeColumns(const std::vector<Inspector>& inspectors, const Counts& counts, ReportProgress* progress)
{
    const int n = int(inspectors.size());
    // Stands in for an inspector with no counted records, who still gets a column, with zeros in
    // the group totals.
    const ColumnValues none;
    for (int k = 0; k < n; ++k) {
        const Inspector& inspector = inspectors[size_t(k)];
        // Each new column goes in at D and pushes the earlier ones right, so the inspector read
        // last ends up leftmost. That is why the writes below always address D.
        office::InsertSheetColumns(kSheet, 4);
        office::SetCellValue(kSheet, QStringLiteral("D7"), inspector.tmp);
        // The short name must equal the FAM stored with the records exactly. Counts whose
        // department and name match no inspector are not written.
        auto it = counts.find({inspector.department, inspector.tmp});
        for (const auto& [row, text] : columnTexts(it == counts.end() ? none : it->second))
            office::SetCellValue(kSheet, QStringLiteral("D") + QString::number(row), text);
        if (progress)
            progress->setGaugePosition(int((k + 1) * 100 / n));
    }
    if (progress)
        progress->setGaugePosition(99);
    if (n == 0)
        return;
    // The blank's own column D, pushed right once per inspector: with 3 inspectors it is G.
    const QString totals = ExcelColumnLetters(n);
    for (int row = kFirstRow; row <= kLastRow; ++row)
        office::SetCellFormula(kSheet, totals + QString::number(row), totalsFormula(n, row));
}

void ReportAdmByInspector(const ReportRequest& request, ReportProgress& progress)
{
    // This form says that its file is open elsewhere in a plain message box.
    {
        // This check comes before ExcelReport is made, so a locked file ends the report with just
        // the message. An empty path ends it without one from here.
        const QString path = fetchBlank(kBlankCode);
        if (path.isEmpty())
            return;
        if (documents::fileLocked(path)) {
            ui::messages().plain(documents::lockedFileMessage(path));
            return;
        }
    }
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode, 0))
        return;
    TDataModule1& dm = *DataModule1;

    // Stays empty when no district has this code; the title is then written without a name.
    QString name;
    {
        db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                         QStringLiteral("select FULL_NAME from DISP_RAION where COD=:C"));
        st.setParam(QStringLiteral("C"), Global.id_raion);
        st.execute();
        if (!st.eof())
            name = st.value(0).toString();
        st.close();
    }
    x.setCellValue(kSheet, QStringLiteral("A2"), titleText(request.from, request.to, Global.id_raion, name));

    const std::vector<Inspector> inspectors = readInspectors();
    // Each department once, since many inspectors share one and the list goes into the SQL "in"
    // condition.
    QList<int> departments;
    for (const Inspector& i : inspectors)
        if (!departments.contains(i.department))
            departments << i.department;
    const Counts counts = count(dm.IBDatabase_main, dm.IBTransaction1, departments, request.from, request.to);

    writeColumns(inspectors, counts, &progress);
    x.finish();
}

} // namespace reports::admbyinspector
