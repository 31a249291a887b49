/*
 * Counts one period's fire-supervision work per inspector with grouped SQL and writes it into an
 * open Excel blank. The static table made by build drives this: sourceSql turns each entry into a
 * statement, countFigures merges the results under department and short name, and rowValues turns
 * that map into the cells of one row. Figure names tie these steps together and have to agree
 * between build, articleColumns and rowColumns. ReportInspectorLedger opens the blank first, reads
 * departments and figures next, and lets writeLedger fill the sheet last.
 */
#include "reports/inspectorledger.h"

#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/text/russian_text.h"
#include "reports/buildsteps.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

#include <algorithm>

namespace reports::ledger {

namespace {

// Both ends of the period are included. The text has no brackets of its own: a caller that joins
// two of these with "or" has to enclose them before adding further conditions, since "and" binds
// tighter.
QString inPeriod(const QString& field) { return field + QStringLiteral(" between :P1 and :P2"); }

// The case has no else, so rows that fail the condition yield null and count skips them. A group
// without a match gives 0, and the true flag makes rowValues show 0 also where the group itself is
// missing.
Figure countIf(const QString& name, const QString& condition)
{
    return {name, QStringLiteral("count(case when ") + condition + QStringLiteral(" then 1 end)"), true};
}

// With no matching row the sum is null rather than 0, which the false flag carries on to
// rowValues. The tail stands after the closing bracket and so acts on the finished total, as the
// /1000 of AX does.
Figure sumIf(const QString& name, const QString& condition, const QString& value, const QString& tail = {})
{
    return {name, QStringLiteral("sum(case when ") + condition + QStringLiteral(" then ") + value +
                      QStringLiteral(" end)") + tail,
            false};
}

std::vector<FigureSource> build()
{
    // Figure names have to be unique across all sources: countFigures keeps an inspector's results
    // in one map by name, where a later source would overwrite an earlier one.
    std::vector<FigureSource> s;
    const QString ours = QStringLiteral("A.ID_RAION in {departments} and ");
    const QString fire = QStringLiteral("A.TYP_NADZOR=1 and ");

    // D: objects whose inspections ended in the period.
    s.push_back({QStringLiteral("Проверенные объекты"), QStringLiteral("PROV_OB A"),
                 ours + fire + inPeriod(QStringLiteral("A.DAT_F")), QStringLiteral("A.ID_RAION"),
                 QStringLiteral("A.FAM"),
                 {{QStringLiteral("D"), QStringLiteral("count(distinct A.COD_IDENT)"), true}}});

    // E: prescriptions issued; G: their items not carried out, by control date.
    s.push_back({QStringLiteral("Предписания"), QStringLiteral("OB_PREDP A"),
                 ours + fire + QLatin1Char('(') + inPeriod(QStringLiteral("A.DAT")) + QStringLiteral(" or ") +
                     inPeriod(QStringLiteral("A.DAT_K_P")) + QLatin1Char(')'),
                 QStringLiteral("A.ID_RAION"), QStringLiteral("A.FAM"),
                 {countIf(QStringLiteral("E"), inPeriod(QStringLiteral("A.DAT"))),
                  sumIf(QStringLiteral("G"), inPeriod(QStringLiteral("A.DAT_K_P")), QStringLiteral("A.KOL_NV"))}});

    // F: violations found by the acts (S1) less those left after control
    // inspections, as the prescription they checked gives them (S2). An act
    // has at most one inspection and that one prescription: no row doubles.
    s.push_back({QStringLiteral("Нарушения в актах"),
                 QStringLiteral("OB_ACT A left join PROV_OB B on A.id_raion=B.id_raion and "
                                "A.cod_ident=B.cod_ident and A.uni_proverka=B.uni "
                                "left join OB_PREDP C on A.id_raion=C.id_raion and C.uni=B.uni_predp"),
                 ours + fire + inPeriod(QStringLiteral("A.DAT_VIP")) + QStringLiteral(" and A.KOL_M is not null"),
                 QStringLiteral("A.ID_RAION"), QStringLiteral("A.FAM"),
                 {sumIf(QStringLiteral("S1"), QStringLiteral("A.TIP_O<>2"), QStringLiteral("A.KOL_M")),
                  sumIf(QStringLiteral("S2"), QStringLiteral("A.TIP_O=2"), QStringLiteral("A.KOL_M-C.KOL_NV"))}});

    // H to AX: protocols by the date they were drawn up, by article; warnings
    // and fines by the date of the decision.
    {
        // A protocol can be drawn up in the period and decided outside it, or the reverse. The
        // where clause therefore admits a row when either date fits, and each figure tests its own
        // date again: drawn up in the period but decided after it counts in H and not in AW.
        const QString drawn = inPeriod(QStringLiteral("A.DAT_PRTCL"));
        const QString decided = inPeriod(QStringLiteral("A.DAT_POST"));
        std::vector<Figure> f{countIf(QStringLiteral("H"), drawn)};
        for (const ArticleColumn& a : articleColumns())
            f.push_back(countIf(QString::fromLatin1(a.column),
                                drawn + QStringLiteral(" and A.COD_N=") + QString::number(a.code)));
        f.push_back(countIf(QStringLiteral("AV"), decided + QStringLiteral(" and A.COD_N=1 and A.TIP_AD_PR=:WARNING")));
        f.push_back(countIf(QStringLiteral("AW"), decided + QStringLiteral(" and A.TIP_AD_PR=:FINE")));
        f.push_back(sumIf(QStringLiteral("AX"), decided + QStringLiteral(" and A.TIP_AD_PR=:FINE"),
                          QStringLiteral("A.SUMMA"), QStringLiteral("/1000")));
        s.push_back({QStringLiteral("Административная практика"), QStringLiteral("OB_ADMPR A"),
                     ours + fire + QLatin1Char('(') + drawn + QStringLiteral(" or ") + decided + QLatin1Char(')'),
                     QStringLiteral("A.ID_RAION"), QStringLiteral("A.FAM"), f});
    }

    // AY: representations the inspector sent on objects where the same
    // inspector has a case.
    s.push_back({QStringLiteral("Представления"),
                 QStringLiteral("OB_PRED B join OB_ADMPR A on A.ID_RAION=B.id_raion and A.cod_ident=B.cod_ident"),
                 ours + QStringLiteral("B.nom is not null and B.cod_p=1 and A.TIP_O not in (10,11) and "
                                       "B.TYP_NADZOR=1 and A.FAM=B.FAM and ") +
                     inPeriod(QStringLiteral("B.dat_s")),
                 QStringLiteral("A.ID_RAION"), QStringLiteral("B.FAM"),
                 {{QStringLiteral("AY"), QStringLiteral("count(distinct B.nom)"), true}}});

    // AZ to BD: fire inquiries, whatever the supervision.
    {
        const QString decided = inPeriod(QStringLiteral("A.DAT_RAZ"));
        s.push_back({QStringLiteral("Пожары"), QStringLiteral("POG_OBG A"),
                     ours + QLatin1Char('(') + inPeriod(QStringLiteral("A.DAT_POG")) + QStringLiteral(" or ") +
                         decided + QLatin1Char(')'),
                     QStringLiteral("A.ID_RAION"), QStringLiteral("A.FAM"),
                     {countIf(QStringLiteral("AZ"), inPeriod(QStringLiteral("A.DAT_POG"))),
                      countIf(QStringLiteral("BA"), decided + QStringLiteral(" and A.ID_REZ=4")),
                      countIf(QStringLiteral("BB"), decided + QStringLiteral(" and A.ID_REZ=3")),
                      countIf(QStringLiteral("BC"), decided + QStringLiteral(" and A.ID_REZ=2")),
                      countIf(QStringLiteral("BD"), decided + QStringLiteral(" and A.ID_REZ=1"))}});
    }
    return s;
}

// A name as the database compares it: trailing blanks do not count.
QString keyOf(const QString& name)
{
    qsizetype n = name.size();
    while (n > 0 && name.at(n - 1) == QLatin1Char(' '))
        --n;
    return name.left(n);
}

// Exact numbers as their text, which the sheet stores as a number.
QVariant plain(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>().toString();
    return v;
}

} // namespace

const std::vector<ArticleColumn>& articleColumns()
{
    static const std::vector<ArticleColumn> list = {
        {"I", 1},   {"J", 2},   {"K", 3},   {"L", 4},   {"M", 5},   {"N", 6},   {"O", 44},  {"P", 45},
        {"Q", 19},  {"R", 14},  {"S", 15},  {"T", 20},  {"U", 40},  {"V", 61},  {"W", 62},  {"X", 63},
        {"Y", 64},  {"Z", 65},  {"AA", 16}, {"AB", 17}, {"AC", 66}, {"AD", 67}, {"AE", 7},  {"AF", 68},
        {"AG", 69}, {"AH", 70}, {"AI", 46}, {"AJ", 47}, {"AK", 48}, {"AL", 71}, {"AM", 9},  {"AN", 10},
        {"AO", 50}, {"AP", 13}, {"AQ", 21}, {"AR", 22}, {"AS", 23}, {"AT", 72}, {"AU", 24}};
    return list;
}

const QStringList& rowColumns()
{
    // Every name here except F has to be a figure of some source, because rowValues looks it up
    // with at, which throws for an unknown name.
    static const QStringList list = [] {
        QStringList l{QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
                      QStringLiteral("H")};
        for (const ArticleColumn& a : articleColumns())
            l << QString::fromLatin1(a.column);
        l << QStringLiteral("AV") << QStringLiteral("AW") << QStringLiteral("AX") << QStringLiteral("AY")
          << QStringLiteral("AZ") << QStringLiteral("BA") << QStringLiteral("BB") << QStringLiteral("BC")
          << QStringLiteral("BD");
        return l;
    }();
    return list;
}

const std::vector<FigureSource>& sources()
{
    static const std::vector<FigureSource> list = build();
    return list;
}

QString sourceSql(const FigureSource& source, const QString& departmentList)
{
    // Department and name take positions 0 and 1, and figure i follows at i + 2; countFigures
    // reads by these positions, not by alias.
    QStringList columns{source.department + QStringLiteral(" as DEP_"), source.fam + QStringLiteral(" as FAM_")};
    for (const Figure& f : source.figures)
        columns << f.aggregate + QStringLiteral(" as C_") + f.name; // "AS" is a word of the language
    // A copy, because replace changes the string in place and the source belongs to the shared
    // static list.
    QString where = source.where;
    where.replace(QLatin1String("{departments}"), departmentList);
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + source.from +
           QStringLiteral(" where ") + where + QStringLiteral(" group by ") + source.department +
           QStringLiteral(", ") + source.fam;
}

Figures countFigures(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                     const QDate& from, const QDate& to)
{
    QVariantMap params;
    // The text goes in place of {departments} and its parameter values go into params, so this has
    // to run before the binding.
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    params.insert(QStringLiteral("P1"), from);
    params.insert(QStringLiteral("P2"), to);
    params.insert(QStringLiteral("WARNING"), QStringLiteral("Предупреждение"));
    params.insert(QStringLiteral("FINE"), QStringLiteral("Штраф"));
    Figures out;
    for (const FigureSource& source : sources()) {
        db::Statement st(database, transaction, sourceSql(source, list));
        bindByName(st, params);
        for (st.execute(); !st.eof(); st.next()) {
            const QVariant fam = st.value(1);
            if (fam.isNull())
                continue; // a document without an inspector belongs to no row
            // Sources add to the same entry, each under its own figure names. The value is
            // assigned and not summed, which relies on the grouping to return one row for each
            // department and trimmed name.
            auto& values = out[{st.value(0).toInt(), keyOf(fam.toString())}];
            for (size_t i = 0; i < source.figures.size(); ++i)
                values[source.figures[i].name] = st.value(int(i) + 2);
        }
        st.close();
    }
    return out;
}

// S1 of 12 and S2 of 5 give 7; 3 and 5 give 0. S2 is a sum of differences and can be negative: 12
// and -2 give 12, not 14. Decimal sums arrive as text from plain and are parsed here.
qint64 itemsColumn(const QVariant& s1, const QVariant& s2)
{
    qint64 f = s1.isNull() ? 0 : s1.toLongLong();
    if (!s2.isNull() && s2.toLongLong() > 0)
        f -= s2.toLongLong();
    return std::max<qint64>(f, 0);
}

std::map<QString, QVariant> rowValues(const Figures& figures, int department, const QString& tmp)
{
    static const std::map<QString, bool> counted = [] {
        std::map<QString, bool> m;
        for (const FigureSource& s : sources())
            for (const Figure& f : s.figures)
                m[f.name] = f.count;
        return m;
    }();
    // The short name goes through the same keyOf as the FAM values in countFigures; otherwise a
    // trailing blank on either side would lose the inspector's figures.
    const auto it = figures.find({department, keyOf(tmp)});
    // Three cases end in the default: no entry for the inspector, no such figure in it, and a null
    // value, as a sum without matching rows gives.
    auto figure = [&](const QString& name) -> QVariant {
        if (it != figures.end()) {
            const auto v = it->second.find(name);
            if (v != it->second.end() && !v->second.isNull())
                return plain(v->second);
        }
        return counted.at(name) ? QVariant(0) : QVariant();
    };
    // The map orders columns as text, AA before D. This does no harm, as writeLedger addresses
    // each cell by its column name.
    std::map<QString, QVariant> out;
    for (const QString& column : rowColumns()) {
        if (column == QLatin1String("F"))
            out[column] = itemsColumn(figure(QStringLiteral("S1")), figure(QStringLiteral("S2")));
        else
            out[column] = figure(column);
    }
    return out;
}

QString headingText(const QString& fullName)
{
    const QString lead = QStringLiteral("Отдел (отделение) надзорной деятельности по ");
    const QString name = fullName.trimmed();
    // The match ignores case and also finds longer forms such as "района". A name without it, an
    // empty one included, gets the word added after its declined form.
    if (!name.contains(QStringLiteral("район"), Qt::CaseInsensitive))
        return lead + rutext::DeclineName(name, 3) + QStringLiteral(" району");
    // A name that already holds its district: after "по" it is in the dative
    // already ("ОНД по Северному району"); otherwise only the district part
    // is declined ("Северный район").
    const QString by = QStringLiteral(" по ");
    // The lead already ends in "по", so the text up to and including the first one is dropped: in
    // "ОНД по Северному району" it is found at 3, and the text from 3 + 4 = 7 is "Северному
    // району".
    const qsizetype at = name.indexOf(by, 0, Qt::CaseInsensitive);
    if (at >= 0)
        return lead + name.mid(at + by.size()).trimmed();
    return lead + rutext::DeclineName(name, 3);
}

std::vector<Department> readDepartments(db::Database& database, db::Transaction& transaction,
                                        const QList<int>& departments)
{
    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    // Every requested code gets an entry beforehand, so a department missing from DISP_RAION still
    // has its heading and inspectors, with an empty full name.
    std::map<int, Department> byCode;
    for (int code : departments)
        byCode[code].code = code;
    {
        db::Statement st(database, transaction,
                         QStringLiteral("select A.COD, A.FULL_NAME from DISP_RAION A where A.COD in ") + list);
        bindByName(st, params);
        for (st.execute(); !st.eof(); st.next()) {
            auto found = byCode.find(st.value(0).toInt());
            if (found != byCode.end())
                found->second.fullName = st.value(1).toString();
        }
        st.close();
    }
    {
        // The sort sets the order of the ledger's rows, as inspectors are written in the order
        // they are pushed here. UVOLEN is tested for null separately because a comparison with
        // null is not true and would drop those rows.
        db::Statement st(database, transaction,
                         QStringLiteral("select A.ID_RAION, A.TMP, A.FAM from FIO A where A.ID_RAION in ") + list +
                             QStringLiteral(" and A.TMP<>'' and A.TMP is not null and "
                                            "((A.UVOLEN<>'Y') or (A.UVOLEN is null)) "
                                            "order by A.ID_RAION, Upper(A.FAM), A.F_PASSWORD"));
        bindByName(st, params);
        for (st.execute(); !st.eof(); st.next()) {
            auto found = byCode.find(st.value(0).toInt());
            if (found != byCode.end())
                found->second.inspectors.push_back({st.value(1).toString(), st.value(2).toString()});
        }
        st.close();
    }
    std::vector<Department> out;
    out.reserve(size_t(departments.size()));
    // The output follows the caller's list, not the code order of the map; a code given twice
    // comes out twice.
    for (int code : departments)
        out.push_back(byCode[code]);
    return out;
}

QString departmentNames(const std::vector<Department>& departments)
{
    // The map sorts by code and keeps one name per code. Departments without a name are left out,
    // so no empty item stands between the commas.
    std::map<int, QString> byCode;
    for (const Department& d : departments)
        if (!d.fullName.isEmpty())
            byCode[d.code] = d.fullName;
    QStringList names;
    for (const auto& [code, name] : byCode)
        names << name;
    return names.join(QStringLiteral(", "));
}

void writeLedger(const std::vector<Department>& departments, const Figures& figures,
                 const std::function<void()>& step)
{
    const QString names = departmentNames(departments);
    if (!names.isEmpty())
        requireSheet(office::SetCellValue(kSheet, QStringLiteral("L8"), names), QStringLiteral("L8"));
    const QString headingCell = QStringLiteral("A") + QString::number(kHeadingRow);
    // Copies go below the prepared rows, which stay untouched as the pattern; row is raised before
    // use. A department with two inspectors takes rows 15, 16 and 17 and the next heading 18.
    // Deleting the three prepared rows turns these into 12, 13, 14 and 15.
    int row = kInspectorRow;
    for (const Department& d : departments) {
        ++row;
        const QString cell = QStringLiteral("A") + QString::number(row);
        // The copy comes before the value, since it would otherwise put the pattern's content over
        // the text just written.
        requireSheet(office::CopySheetCell(kSheet, headingCell, cell), QStringLiteral("заголовок отдела в ") + cell);
        requireSheet(office::SetCellValue(kSheet, cell, headingText(d.fullName)), cell);
        step();
        for (const Inspector& i : d.inspectors) {
            ++row;
            const QString n = QString::number(row);
            requireSheet(office::CopySheetRow(kSheet, kInspectorRow, row), QStringLiteral("строка инспектора ") + n);
            requireSheet(office::SetCellValue(kSheet, QStringLiteral("B") + n, i.tmp), QStringLiteral("B") + n);
            for (const auto& [column, value] : rowValues(figures, d.code, i.tmp))
                requireSheet(office::SetCellValue(kSheet, column + n, value), column + n);
            step();
        }
    }
    // This has to come last: rows 13 and 14 serve as the pattern up to the final inspector, and
    // the row numbers above count on them being there. L8 lies higher and does not move.
    requireSheet(office::DeleteSheetRows(kSheet, kPreparedRow, 3), QStringLiteral("удаление строк 12-14"));
}

void ReportInspectorLedger(const ReportRequest& request, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode))
        return;
    TDataModule1& dm = *DataModule1;
    const QList<int> codes = reportDepartments();
    const std::vector<Department> departments = readDepartments(dm.IBDatabase_main, dm.IBTransaction1, codes);
    const Figures figures = countFigures(dm.IBDatabase_main, dm.IBTransaction1, codes, request.from, request.to);

    // One gauge for the build: it reaches its end with the last row.
    int total = 0;
    // This has to match the calls of step in writeLedger, one per heading and one per inspector,
    // or the gauge would stop short or run past its end.
    for (const Department& d : departments)
        total += 1 + int(d.inspectors.size());
    int done = 0;
    // With a gauge maximum of 100 and 7 rows, the third gives 100 * 3 / 7 = 42 and the seventh
    // 100. The product is taken in 64 bits so that a large maximum cannot overflow it.
    writeLedger(departments, figures, [&] {
        ++done;
        progress.setGaugePosition(int(qint64(progress.gaugeMaximum()) * done / std::max(total, 1)));
    });
    x.finish();
}

} // namespace reports::ledger
