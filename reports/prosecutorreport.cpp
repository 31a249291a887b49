/*
 * Lists inspections in a blank, one row per act. ReportProsecutor opens the blank, reads the acts,
 * the documents and the department names on the main database's transaction, and then lets
 * writeList fill the active workbook. Acts and documents come from separate statements sharing the
 * condition kListed, and are matched in memory by department and inspection number. All reading is
 * done before the first cell is written. writeList counts on the row layout of the blank, so the
 * blank must be open before it is called.
 */
#include "reports/prosecutorreport.h"

#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "reports/buildsteps.h"
#include "shell/datamodule.h"
#include "shell/objectcard.h"
#include "shell/routines.h"

namespace reports::prosecutor {

namespace {

const QString kLineFeed = QStringLiteral("\n");

QString dateText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// Gives back two things that belong together: the text for {departments} through `list`, and the
// map with the values its parameters refer to. A statement using one needs the other.
QVariantMap periodParams(const QList<int>& departments, const QDate& from, const QDate& to, QString* list)
{
    QVariantMap params;
    *list = DistrictInList(departments, QStringLiteral("D"), params);
    params.insert(QStringLiteral("P1"), from);
    params.insert(QStringLiteral("P2"), to);
    return params;
}

// The inspections listed: begun in the period in the departments counted.
const QString kListed = QStringLiteral("P.ID_RAION in {departments} and P.DAT_BEG between :P1 and :P2");

QString withDepartments(QString sql, const QString& list)
{
    // The number of departments varies, so the list has to stand in the SQL text before the
    // statement is created; the department codes themselves stay parameters.
    sql.replace(QLatin1String("{departments}"), list);
    return sql;
}

} // namespace

QString departmentNames(db::Database& database, db::Transaction& transaction, const QList<int>& departments)
{
    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    db::Statement st(database, transaction,
                     QStringLiteral("select A.FULL_NAME from DISP_RAION A where A.COD in ") + list +
                         QStringLiteral(" order by A.COD"));
    bindByName(st, params);
    QStringList names;
    for (st.execute(); !st.eof(); st.next())
        names << st.value(0).toString();
    st.close();
    return names.join(QStringLiteral(", "));
}

std::vector<ActRow> readActs(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                             const QDate& from, const QDate& to)
{
    QString list;
    const QVariantMap params = periodParams(departments, from, to, &list);
    // The inner join with OB_ACT gives a row per act and drops inspections that have none; an
    // inspection with two acts appears twice. The subquery on NADR takes the lowest UNI, so a
    // street stored more than once does not multiply the rows, and the left joins keep an act
    // whose street or kind is not found. Identities starting with 271 or 274 are left out. The
    // order ends in act and card numbers, which keeps rows with equal number and start in a stable
    // order.
    db::Statement st(
        database, transaction,
        withDepartments(
            QStringLiteral(
                "select P.ID_RAION, P.UNI, P.NOM, P.DAT_BEG, P.DAT_F, P.TIP_P, P.TYP_NADZOR, P.POD_OBJ, "
                "O.OBJCT_NAME, O.DOM, O.VID_OB, O.VID_ORG, O.COD_IDENT, N.ABR, N.ADR_NAME, M.NAME2, A.UNI "
                "from PROV_OB P "
                "join OB_ACT A on A.ID_RAION=P.ID_RAION and A.COD_IDENT=P.COD_IDENT and A.UNI_PROVERKA=P.UNI") +
                oneObjectCardJoin(QStringLiteral("O"), QStringLiteral("P")) +
                QStringLiteral(
                " left join NADR N on N.ADMRN_COD=O.ID_RAION and N.ADR_COD=O.ADR_COD and N.UNI=("
                "select min(N2.UNI) from NADR N2 where N2.ADMRN_COD=O.ID_RAION and N2.ADR_COD=O.ADR_COD) "
                "left join MASTER M on M.UNICOD=P.TIP_P "
                "where ") +
                kListed +
                QStringLiteral(" and P.COD_IDENT not starting with '274' and P.COD_IDENT not starting with '271' "
                               "order by P.NOM, P.DAT_BEG, P.ID_RAION, P.UNI, A.UNI, O.OBJCT_COD"),
            list));
    bindByName(st, params);
    std::vector<ActRow> out;
    for (st.execute(); !st.eof(); st.next()) {
        ActRow r;
        // Columns are read by position, so these indexes must follow the select list: a column
        // inserted there shifts all that come after it. A null number becomes 0 and a null date an
        // invalid QDate, which dateText later shows as empty text.
        r.department = st.value(0).toInt();
        r.inspection = st.value(1).toInt();
        r.nom = st.value(2).isNull() ? QString() : st.value(2).toString();
        r.begin = st.value(3).toDate();
        r.finish = st.value(4).toDate();
        r.kind = st.value(5).toInt();
        r.supervision = st.value(6).toInt();
        r.part = st.value(7).toString();
        r.objectName = st.value(8).toString();
        r.house = st.value(9).toString();
        r.objectKind = st.value(10).toInt();
        r.ownerForm = st.value(11).toInt();
        r.ident = st.value(12).toString();
        r.abbreviation = st.value(13).toString();
        r.street = st.value(14).toString();
        r.kindName = st.value(15).toString();
        out.push_back(std::move(r));
    }
    st.close();
    return out;
}

std::map<DocumentKey, QStringList> readDocuments(db::Database& database, db::Transaction& transaction,
                                                 const QList<int>& departments, const QDate& from, const QDate& to)
{
    QString list;
    const QVariantMap params = periodParams(departments, from, to, &list);
    struct Kind {
        const char* caption;
        const char* table;
        const char* number;
        const char* date;
    };
    // The order of these entries is the order of the lines within an inspection: its prescriptions
    // by date, then its protocols, then its representations. The table and column names go into
    // the SQL text as they stand, so they must remain fixed identifiers.
    static const Kind kinds[] = {{"Предписание ", "OB_PREDP", "BLANC_NOM", "DAT"},
                                 {"Протокол ", "OB_ADMPR", "NOM", "DAT_V"},
                                 {"Представление ", "OB_PRED", "NOM", "DAT_S"}};
    std::map<DocumentKey, QStringList> out;
    for (const Kind& k : kinds) {
        const QString table = QString::fromLatin1(k.table);
        const QString number = QString::fromLatin1(k.number);
        const QString date = QString::fromLatin1(k.date);
        db::Statement st(database, transaction,
                         withDepartments(QStringLiteral("select C.ID_RAION, C.UNI_PROVERKA, C.") + number +
                                             QStringLiteral(", C.") + date + QStringLiteral(" from ") + table +
                                             QStringLiteral(" C join PROV_OB P on P.ID_RAION=C.ID_RAION and "
                                                            "P.UNI=C.UNI_PROVERKA where ") +
                                             kListed + QStringLiteral(" order by C.ID_RAION, C.UNI_PROVERKA, C.") +
                                             date + QStringLiteral(", C.UNI"),
                                         list));
        bindByName(st, params);
        // The captions are Cyrillic and need UTF-8 decoding, while the table and column names
        // above are plain ASCII.
        const QString caption = QString::fromUtf8(k.caption);
        // The first document of an inspection creates its entry, and later ones, also those of the
        // next kinds, are appended. An inspection without documents gets no entry. Inspections
        // that readActs leaves out may have one here; it is simply not looked up.
        for (st.execute(); !st.eof(); st.next())
            out[{st.value(0).toInt(), st.value(1).toInt()}]
                << caption + st.value(2).toString() + QStringLiteral(" от ") + dateText(st.value(3));
        st.close();
    }
    return out;
}

bool ownerMark(int ownerForm, const QString& ident)
{
    static const QList<int> forms = {41, 42, 47, 51, 52, 53, 64, 65, 66, 67, 68, 76, 77, 78,
                                     80, 81, 82, 83, 84, 85, 88, 89, 93, 94, 96, 97, 100, 200};
    if (!forms.contains(ownerForm))
        return false;
    bool ok = false;
    // An identity starting with 185 passes, one starting with 170 or 237 does not. An empty
    // identity or letters among the first three characters leave ok false, and there is no mark.
    const int kind = ident.left(3).toInt(&ok);
    return ok && kind >= 171 && kind <= 236;
}

QString kindText(int kind, int supervision)
{
    // Kind 1 alone counts as planned, so a kind read from null, which is 0, comes out as
    // unplanned. Kind 1 with supervision 2 gives "плановое", a line feed and "ГНГО"; a supervision
    // outside 1 to 3 adds nothing after the line feed.
    QString text = kind == 1 ? QStringLiteral("плановое") : QStringLiteral("внеплановое");
    text += kLineFeed;
    switch (supervision) {
    case 1: text += QStringLiteral("ФГПН"); break;
    case 2: text += QStringLiteral("ГНГО"); break;
    case 3: text += QStringLiteral("ГНЗНТЧС"); break;
    default: break;
    }
    return text;
}

std::map<QString, QString> rowCells(const ActRow& act, const QStringList& documents, int number)
{
    // A column that has nothing to mark is absent from the map rather than empty, so writeList
    // does not touch its cell.
    std::map<QString, QString> c;
    c[QStringLiteral("B")] = QString::number(number);
    // Number 15 begun on 1 February 2024 gives "№15" and, on the second line, " от 01.02.2024".
    c[QStringLiteral("C")] = QStringLiteral("№") + act.nom + kLineFeed + QStringLiteral(" от ") + dateText(act.begin);
    c[QStringLiteral("D")] = act.objectName + act.part + kLineFeed + act.abbreviation + QLatin1Char(' ') + act.street +
                             QLatin1Char(' ') + act.house;
    if (ownerMark(act.ownerForm, act.ident))
        c[QStringLiteral("E")] = QStringLiteral("+");
    if (act.objectKind == 2)
        c[QStringLiteral("G")] = QStringLiteral("+");
    c[QStringLiteral("H")] = act.kindName;
    c[QStringLiteral("I")] = kindText(act.kind, act.supervision);
    const QString results = documents.join(kLineFeed);
    // Kinds 1 and 2 put the documents into J. Other kinds use K, where the inspection's dates come
    // first, as in "01.02.2024-05.02.2024", and the documents follow on their own lines. The line
    // feed is added only when there are documents, so the cell does not end in an empty line.
    if (act.kind == 1 || act.kind == 2)
        c[QStringLiteral("J")] = results;
    else
        c[QStringLiteral("K")] = dateText(act.begin) + QLatin1Char('-') + dateText(act.finish) +
                                 (results.isEmpty() ? QString() : kLineFeed) + results;
    return c;
}

// Exactly 1 January to 31 December of one year reads " в 2024 году"; a period even one day shorter
// is written with both dates. Without names just the period part remains.
QString titleText(const QString& names, const QDate& from, const QDate& to)
{
    QString text;
    if (!names.isEmpty())
        text = QStringLiteral("Информация о проверках, проведенных ОГПН по ") + names + QStringLiteral(" району");
    // The end date stands for its whole day.
    if (from.year() == to.year() && from == QDate(from.year(), 1, 1) && to == QDate(to.year(), 12, 31))
        text += QStringLiteral(" в ") + QString::number(from.year()) + QStringLiteral(" году");
    else
        text += QStringLiteral(" за период c ") + dateText(from) + QStringLiteral(" по ") + dateText(to);
    return text;
}

void writeList(const std::vector<ActRow>& acts, const std::map<DocumentKey, QStringList>& documents,
               const QString& title, const std::function<void(int)>& step)
{
    // The list rows in one insertion in front of the prepared row; each takes
    // the format of the first list row.
    const int n = int(acts.size());
    // The first act uses the row already in the blank, so one row fewer than the acts is inserted.
    // Three acts put two rows in front of row 5, the list takes rows 4 to 6 and the prepared row
    // moves to 7.
    if (n > 1)
        requireSheet(office::InsertSheetRows(kSheet, kFirstRow + 1, n - 1), QStringLiteral("вставка строк списка"));
    const QStringList none;
    for (int i = 0; i < n; ++i) {
        const ActRow& act = acts[size_t(i)];
        // Acts of the same inspection find the same entry, so its documents are repeated in the
        // row of each. find is used because the map is const and a missing key must mean no
        // documents.
        const auto found = documents.find({act.department, act.inspection});
        const QString row = QString::number(kFirstRow + i);
        // The first cell that fails raises and ends the writing; the rows done before it stay in
        // the workbook.
        for (const auto& [column, text] : rowCells(act, found == documents.end() ? none : found->second, i + 1))
            requireSheet(office::SetCellValue(kSheet, column + row, text), column + row);
        step(i + 1);
    }
    // The position depends on the insertion above: with three acts it is 3 + 4 = 7, with one act,
    // where nothing was inserted, it is 5.
    requireSheet(office::DeleteSheetRows(kSheet, n + kFirstRow, 1), QStringLiteral("удаление подготовленной строки"));
    requireSheet(office::SetCellValue(kSheet, QStringLiteral("A1"), title), QStringLiteral("A1"));
}

void ReportProsecutor(const ReportRequest& request, ReportProgress& progress)
{
    ExcelReport x(progress);
    if (!x.openBlank(kBlankCode))
        return;
    TDataModule1& dm = *DataModule1;
    const QList<int> departments = reportDepartments();
    const std::vector<ActRow> acts = readActs(dm.IBDatabase_main, dm.IBTransaction1, departments, request.from, request.to);
    const std::map<DocumentKey, QStringList> documents =
        readDocuments(dm.IBDatabase_main, dm.IBTransaction1, departments, request.from, request.to);
    const QString title =
        titleText(departmentNames(dm.IBDatabase_main, dm.IBTransaction1, departments), request.from, request.to);
    const int n = std::max(int(acts.size()), 1);
    // The position is the share of rows done, rounded down: with a maximum of 100, 3 rows of 8
    // give 37. The product is taken in 64 bits so that a long list cannot overflow int.
    writeList(acts, documents, title,
              [&](int done) { progress.setGaugePosition(int(qint64(progress.gaugeMaximum()) * done / n)); });
    // With no acts the callback is not called at all, so the gauge is brought to its end here.
    progress.setGaugePosition(progress.gaugeMaximum());
    x.finish();
}

} // namespace reports::prosecutor
