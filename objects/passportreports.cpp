/*
 * Writes Excel reports on the safety passports: a register row by row, three statistics workbooks
 * and a summary. The window opener turns its options into one PassportReportInput, and TFmWait
 * runs a PassportReportRun over it once, with the progress bar as listener. Each report fetches
 * its blank, refuses locked target files, queries, fills a copy of the blank, saves it and returns
 * the paths written. Statistics and summary share the aggregate builder and the grouped reader,
 * and all three reports apply the same condition on the object. An empty path list means refusal
 * or failure: no folder is opened and the window ends as rejected.
 */
#include "objects/passportreports.h"

#include "documents/datamodule3.h"
#include "objects/passport.h"
#include "platform/db/decimal.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/office/formula.h"
#include "platform/office/lockfile.h"
#include "platform/office/xlsx.h"
#include "platform/settings/paths.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <map>
#include <set>

namespace objects {

// ---------------------------------------------------------------- the folder

namespace {

// The folder exists or can be made with its missing parents.
bool makeFolder(const QString& path) { return !path.isEmpty() && QDir().mkpath(path); }

// Strips any run of slashes of either kind but leaves one character, so a root "/" survives:
// "/docs//" becomes "/docs".
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

} // namespace

// Tries places in turn: the save path or, when that is blank, the personal folder, with "ПКБ"
// added; then the home folder; at last the program folder. The result ends with a slash because
// callers append the file name directly: "/docs/" gives "/docs/ПКБ/Паспорта/" for the register.
QString passportFolderFrom(PassportReport family, const PassportFolderPlaces& places)
{
    QString base = places.savePath.trimmed().isEmpty() ? places.personal : places.savePath;
    base = withoutTrailingSlash(base.trimmed()) + QStringLiteral("/ПКБ");
    // The home folder is used without the "ПКБ" level; only the subfolder of the report kind is
    // added to it.
    if (!makeFolder(base))
        base = withoutTrailingSlash(places.home.trimmed());
    // The summary shares the "Статистика" folder with the statistics.
    const QString folder =
        (base + (family == PassportReport::Register ? QStringLiteral("/Паспорта") : QStringLiteral("/Статистика")))
            .trimmed();
    if (makeFolder(folder))
        return folder + QLatin1Char('/');
    // The last resort has no subfolder and is not tested here; if it cannot be written, saveBook()
    // tells the user.
    return withoutTrailingSlash(places.program) + QLatin1Char('/');
}

QString passportFolder(PassportReport family)
{
    PassportFolderPlaces p;
    // An unset path stays empty, which makes passportFolderFrom() take the personal folder.
    if (!Global.Path_save_doc.trimmed().isEmpty())
        p.savePath = paths::mapPath(Global.Path_save_doc.trimmed());
    p.personal = documents::personalDocumentsFolder();
    p.home = QDir::homePath();
    p.program = QCoreApplication::applicationDirPath();
    return passportFolderFrom(family, p);
}

// ---------------------------------------------------------------- names

QString passportBookFile(int book)
{
    // Entry b-1 belongs to number b in TYPE_OBJECT.BOOK, so the order is part of the data and must
    // not be changed for looks.
    static const char* const names[kPassportBooks] = {
        "Уч соц обсл населения с круглосуточным прибыванием", "Уч здравоохранения с круглосуточным пребыванием",
        "УО с круглосуточным пребыванием", "УО без круглосуточного пребывания", "Инные учреждения"};
    // A number outside the range gives an empty name instead of reading past the array.
    if (book < 1 || book > kPassportBooks)
        return {};
    return QString::fromUtf8(names[book - 1]) + QStringLiteral(".xlsx");
}

QString passportStatisticsFile(int workbook)
{
    // Entry w names the workbook filled from kStatBooks[w]; both lists must keep the same order.
    static const char* const names[3] = {"Состояние ПКБ без круглосуточного пребывания",
                                         "Состояние ПКБ с круглосуточным пребыванием",
                                         "Состояние ПКБ иных учреждений"};
    if (workbook < 1 || workbook > 3)
        return {};
    return QString::fromUtf8(names[workbook - 1]) + QStringLiteral(".xlsx");
}

// Forms the word that stands in the file name. Codes 99 to 101 have fixed texts; for others the
// last two letters are replaced by "ого ", so "Горный" gives "Горного ".
QString summaryDepartmentWord(int departmentCode, const QString& departmentName)
{
    switch (departmentCode) {
    case 101:
        return QStringLiteral(" Варнинской обл. ");
    case 100:
        return QStringLiteral(" ВРО ");
    case 99:
        return QStringLiteral(" г.Варнинска ");
    default:
        // For a one-letter name the length would be -1, which left() takes as the whole string;
        // the maximum turns it into 0.
        return departmentName.left(std::max<qsizetype>(0, departmentName.size() - 2)) + QStringLiteral("ого ");
    }
}

QString summaryFileName(int departmentCode, const QString& departmentName, const QDate& day)
{
    // The department's name comes from a row: the whole stays one plain name of the folder.
    return paths::plainFileName(QStringLiteral("Представленные  сведения по ПКБ ") +
                                summaryDepartmentWord(departmentCode, departmentName) +
                                day.toString(QStringLiteral("dd.MM.yyyy"))) +
           QStringLiteral(".xlsx");
}

// Runs on the shared statement IBSQL_main, so it closes whatever was open there and leaves it
// closed. A missing row or a blank name gives "Мой район".
QString passportDepartmentName(const QVariant& departmentCode)
{
    db::Statement& q = DataModule1->IBSQL_main;
    q.close();
    q.setSql(QStringLiteral("select FULL_NAME from DISP_RAION where COD=:C"));
    q.setParam(QStringLiteral("C"), departmentCode);
    q.execute();
    const QString name = q.eof() ? QString() : q.value(0).toString();
    q.close();
    return name.trimmed().isEmpty() ? QStringLiteral("Мой район") : name;
}

// Cuts out the text between the marks "?1" and "#2": "?1555-10#2" gives "555-10", the 6 characters
// from position 2. A missing mark gives an empty text.
QString passportPhone(const QString& telefon)
{
    const qsizetype p1 = telefon.indexOf(QStringLiteral("?1"));
    if (p1 < 0)
        return {};
    const qsizetype p2 = telefon.indexOf(QStringLiteral("#2"));
    // The end mark must not stand before the end of the start mark, or the length below would be
    // negative.
    if (p2 < p1 + 2)
        return {};
    return telefon.mid(p1 + 2, p2 - p1 - 2);
}

// Collects the texts that count as a fault in a column: the base word plus each offered value
// beginning with "неисправ", so other endings of the word are counted too. A column without a
// value list gets the base word alone. Taking them from passportChoices() keeps the counts in step
// with what the editor stores.
QStringList passportFaultWords(const QString& field)
{
    QStringList words{QStringLiteral("неисправно")};
    if (const PassportChoice* c = passportChoice(field))
        for (const QString& v : c->values)
            if (v.startsWith(QStringLiteral("неисправ")) && !words.contains(v))
                words << v;
    return words;
}

// A database of type 3 or 4 reports on the departments given by DistrictIds(), others on their own
// one. The journal list uses the same choice.
QList<int> passportReportDepartments()
{
    if (Global.tip_bd == 3 || Global.tip_bd == 4)
        return DistrictIds();
    return {Global.id_raion};
}

// ---------------------------------------------------------------- shared pieces

namespace {

// Codes by which blank() asks for the workbook templates; the cell positions used below depend on
// the layout of those templates.
constexpr int kBlankRegister = 700004;
constexpr int kBlankStatisticsPid = 700005;
constexpr int kBlankStatisticsNight = 700006;
constexpr int kBlankStatisticsOther = 700007;
constexpr int kBlankSummary = 700008;

// Column number of a letter name ("A" 1, "BW" 75).
int col(const char* letters) { return office::xl::columnNumber(QString::fromLatin1(letters)); }

// The passports counted: their object exists and is not in KVO 99.
const QString kCountedPassports = QStringLiteral(
    "from OB_PASPORT_OBJ P join OBJCT O on P.ID_RAION=O.ID_RAION and P.OBJCT_COD=O.OBJCT_COD "
    "left join TYPE_OBJECT T on P.TYPE_OBJ=T.ID ");
// Null is tested on its own because null<>99 is not true in SQL, and objects without a KVO would
// drop out of the reports.
const QString kCountedCondition = QStringLiteral("(O.KVO is null or O.KVO<>99)");

// Returns an empty string so that a function giving a path can tell the user and fail in one
// return statement.
QString told(const QString& text)
{
    ui::messages().spravka(text);
    return {};
}

// Called before anything is saved, so a workbook still open elsewhere stops the report before its
// set of files is half replaced. The first locked file ends the check.
bool refuseLocked(const QStringList& paths)
{
    for (const QString& p : paths)
        if (office::IsFileLocked(p)) {
            ui::messages().spravka(documents::lockedFileMessage(QDir::toNativeSeparators(p)));
            return true;
        }
    return false;
}

// The blank is opened from its own path and later saved under another, so the blank file keeps its
// content.
bool openBlankCopy(office::Xlsx& book, const QString& blankPath)
{
    QString error;
    if (book.open(blankPath, &error))
        return true;
    ui::messages().spravka(QStringLiteral("Произошла ошибка при работе с MS Excel") + QLatin1Char('\n') +
                           QDir::toNativeSeparators(blankPath) + QLatin1Char('\n') + error);
    return false;
}

bool saveBook(office::Xlsx& book, const QString& path)
{
    QString error;
    if (book.saveAs(path, &error))
        return true;
    ui::messages().spravka(QStringLiteral("Не удалось сохранить файл ") + QDir::toNativeSeparators(path) +
                           QLatin1Char('\n') + error);
    return false;
}

// A name Excel accepts for a sheet: at most 31 characters, none of : \ / ? * [ ].
QString sheetNameOf(QString text)
{
    for (QChar c : {u':', u'\\', u'/', u'?', u'*', u'[', u']'})
        text.replace(c, QLatin1Char(' '));
    // The second trim removes a space that the cut at 31 characters may leave at the end.
    return text.trimmed().left(31).trimmed();
}

// Renames a sheet after its type; a name another sheet holds gets the type's number.
void nameSheet(office::Xlsx& book, int sheet, const QString& text, int typeId)
{
    // A text too short to be a name leaves the sheet as it was; deleteUnnamedSheets() treats sheet
    // names of that length as unnamed.
    const QString name = sheetNameOf(text);
    if (name.size() < 2 || book.renameSheet(sheet, name))
        return;
    // 26 characters, a space and a number of up to four digits make at most 31, so the number that
    // tells the sheets apart is not cut off.
    book.renameSheet(sheet, sheetNameOf(name.left(26) + QStringLiteral(" ") + QString::number(typeId)));
}

// The blank's sheets that no type named (names shorter than 2 characters), from the last.
void deleteUnnamedSheets(office::Xlsx& book)
{
    // Deleting a sheet shifts the numbers of those after it; going downwards, the sheets still to
    // be checked keep theirs.
    for (int s = book.sheetCount(); s >= 1; --s)
        if (book.sheetName(s).size() < 2)
            book.deleteSheet(s);
}

// The department condition with the codes as parameters.
QString departmentsIn(const QString& column, const QList<int>& departments, QVariantMap& params)
{
    return column + QStringLiteral(" in ") + DistrictInList(departments, QStringLiteral("D"), params);
}

void bindAll(db::Statement& st, const QVariantMap& params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        st.setParam(it.key(), it.value());
}

} // namespace

PassportReportRun::PassportReportRun(db::Database& database, db::Transaction& transaction)
    : db_(database), tr_(transaction)
{
}

// The listener is optional, so a report can also run without a window.
void PassportReportRun::step(int percent)
{
    if (progress)
        progress(std::clamp(percent, 0, 100));
}

// Gives the path of the blank file, or an empty string that makes the caller stop. When fetchBlank
// is set it replaces DataModule3 entirely.
QString PassportReportRun::blank(int code)
{
    QString path;
    if (fetchBlank) {
        path = fetchBlank(code);
    } else {
        if (!DataModule3)
            return told(QStringLiteral("Модуль бланков не создан"));
        // The call below gets only a path and a mode; the code itself travels through this global
        // text, so it has to be set first.
        Global.blanc_type_doc = QString::number(code);
        try {
            // An Abort ends the report without a message here; other errors pass on to the caller.
            DataModule3->DATASET_BLANC_REOPEN(path, TDataModule3::ModeByCode);
        } catch (const db::Abort&) {
            return {};
        }
        if (!DataModule3->writeCurrentBlank(path))
            return {};
    }
    if (path.isEmpty())
        return {};
    if (!QFileInfo::exists(path))
        return told(QStringLiteral("Файл бланка ") + QDir::toNativeSeparators(path) + QStringLiteral(" не найден"));
    return path;
}

// Opens the folder rather than the files, and only when the report returned at least one path.
QStringList PassportReportRun::run(const PassportReportInput& input, const QString& folder)
{
    step(0);
    QStringList written;
    switch (input.kind) {
    case PassportReport::Register:
        written = printRegister(input, folder);
        break;
    case PassportReport::Statistics:
        written = printStatistics(input, folder);
        break;
    case PassportReport::Summary:
        written = printSummary(input, folder);
        break;
    }
    if (!written.isEmpty())
        openUrl(QUrl::fromLocalFile(folder));
    return written;
}

// ---------------------------------------------------------------- the register

namespace {

// A passport row as the register writes it.
struct RegisterRow {
    // book picks the workbook, and typeId minus typePid the sheet in it.
    int book = 0, typeId = 0, typePid = 0;
    QString typeText;
    QVariantMap v; // by column name of the selection
};

// A group of columns that marks "1" under the row-2 text equal to the value.
struct MatchGroup {
    const char* field;
    const char* first;
    const char* last;
};
// The columns missing from these ranges are filled otherwise: AA holds ETAG and AZ to BE the six
// alarm counts. The letters must match the blank, whose row 2 holds the texts to compare with.
const MatchGroup kMatchGroups[] = {
    {"STATUS_OBJ", "O", "R"},           {"CAPITAL_OGRAGDEN", "S", "T"},
    {"METAL_DOOR", "U", "V"},           {"PROTECTION_OBJ", "W", "X"},
    {"VIDEO_OBJ", "Y", "Z"},            {"SIGNALLING_FIRE", "AB", "AD"},
    {"TYPE_SIGNALLING_FIRE", "AE", "AG"}, {"SIGNALLING_POLICE", "AH", "AJ"},
    {"POLICE_BUTTON", "AK", "AM"},      {"SYSTEM_EVAC", "AN", "AP"},
    {"TYPE_SYSTEM_EVAC", "AQ", "AS"},   {"ALARM_IN_FIRE_STATION", "AT", "AV"},
    {"SPOSOB_ALARM_IN_FIRE_STATION", "AW", "AY"}, {"TEL_IN_FIRE_STATION", "BF", "BH"},
    {"OUT_WATTER_SUPPLY", "BI", "BK"},  {"WATTER_SUPPLY", "BL", "BN"},
    {"EVACUATION_WAY_STATE", "BO", "BP"}, {"RESPERATORY_APPRATUS", "BQ", "BS"},
    {"STRETCHER", "BT", "BV"},
};
// The order is the column order: the first goes to AZ, the sixth to BE, right before the next
// match group at BF.
const char* const kAlarmCounts[] = {"KOLSRSYSPRZ_PR",      "KOLSRSYSPRZ_PRL",     "KOLSRSYSPRZ_BPR",
                                    "KOLSRSYSPRZ_BPRL",    "KOLSRSYSPRZ_BPRZEMK", "KOLSRSYSPRZ_BPRZEMKL"};

// Columns with a sum in the totals row: C to G, O to Z, AB to BV.
bool summedColumn(int c)
{
    // Leaves out the texts and years in H to N and the ETAG text in AA. K also stays out, because
    // it holds two numbers in one text.
    return (c >= col("C") && c <= col("G")) || (c >= col("O") && c <= col("Z")) ||
           (c >= col("AB") && c <= col("BV"));
}

QString str(const QVariantMap& v, const char* name) { return v.value(QString::fromLatin1(name)).toString(); }

// The row-2 texts of a sheet's match columns, read once per sheet.
using MatchTexts = std::map<int, QString>;
// Holds an entry for each column of each group, empty headings included; writeRegisterRow() relies
// on that when it reads with at().
MatchTexts readMatchTexts(const office::Xlsx& book, int sheet)
{
    MatchTexts m;
    for (const MatchGroup& g : kMatchGroups)
        for (int c = col(g.first); c <= col(g.last); ++c)
            m[c] = book.value(sheet, 2, c).toString();
    return m;
}

void writeRegisterRow(office::Xlsx& book, int sheet, int row, int number, const RegisterRow& r,
                      const MatchTexts& match)
{
    const QVariantMap& v = r.v;
    book.setValue(sheet, row, col("A"), number);
    book.setValue(sheet, row, col("B"), str(v, "NAME"));
    // G is the place for a TYPE_F that is null or not listed. Each row so gets exactly one mark in
    // C to G, and the totals of these five columns add up to the number of passports.
    int owner = col("G");
    switch (v.value(QStringLiteral("TYPE_F")).isNull() ? 0 : v.value(QStringLiteral("TYPE_F")).toInt()) {
    case 12: owner = col("C"); break;
    case 13: owner = col("D"); break;
    case 14: owner = col("E"); break;
    case 16: owner = col("F"); break;
    default: break;
    }
    book.setValue(sheet, row, owner, 1);
    book.setValue(sheet, row, col("H"), str(v, "OPFT"));
    book.setValue(sheet, row, col("I"), str(v, "ADRESURLICO"));
    book.setValue(sheet, row, col("J"), str(v, "PUNKTT") + QStringLiteral(", ") + str(v, "STREET") +
                                            QLatin1Char(' ') + str(v, "DOM"));
    // Patients and staff share a cell as text: 120 and 35 give "120\35".
    book.setValue(sheet, row, col("K"), str(v, "PATIENTS") + QLatin1Char('\\') + str(v, "STAFFS"));
    book.setValue(sheet, row, col("L"), str(v, "BOSS") + QStringLiteral(", тел.") + passportPhone(str(v, "PHONES")));
    book.setValue(sheet, row, col("M"), v.value(QStringLiteral("CREATE_YEAR")));
    book.setValue(sheet, row, col("N"), v.value(QStringLiteral("YEAR_REMONT")));
    book.setValue(sheet, row, col("AA"), str(v, "ETAG"));
    for (const MatchGroup& g : kMatchGroups) {
        const QString value = str(v, g.field);
        // Zero means no heading equals the stored text, and then the group stays without a mark.
        // If two headings were equal, the later column would get it.
        int hit = 0;
        for (int c = col(g.first); c <= col(g.last); ++c)
            if (match.at(c) == value)
                hit = c;
        if (hit)
            book.setValue(sheet, row, hit, 1);
    }
    int c = col("AZ");
    for (const char* f : kAlarmCounts)
        book.setValue(sheet, row, c++, v.value(QString::fromLatin1(f)));
    const QVariant dist = v.value(QStringLiteral("DIST_PCH"));
    // A null distance leaves the cell empty; a written 0.00 would look like a measured value.
    if (!dist.isNull()) {
        // A db::Decimal is converted by its own method, other values by QVariant.
        const double km = dist.canConvert<db::Decimal>() && dist.metaType() == QMetaType::fromType<db::Decimal>()
                              ? dist.value<db::Decimal>().toDouble()
                              : dist.toDouble();
        // Rounds the stored value itself and not just its display: 2.346 becomes 234.6, then 235,
        // then 2.35.
        book.setValue(sheet, row, col("BW"), std::round(km * 100.0) / 100.0);
        book.setNumberFormat(sheet, row, col("BW"), QStringLiteral("0.00"));
    }
}

// The totals row under rows first..last of a sheet.
void writeSheetTotals(office::Xlsx& book, int sheet, int first, int last, qint64 patients, qint64 staffs)
{
    // With rows 4 to 6 the totals go to row 7, and column C gets "=SUM(C4:C6)".
    const int total = last + 1;
    for (int c = col("A"); c <= col("BV"); ++c) {
        if (summedColumn(c))
            book.setFormula(sheet, total, c,
                            QStringLiteral("=SUM(%1%2:%1%3)").arg(office::xl::columnName(c)).arg(first).arg(last));
        // Bold is taken off the data rows and set on the totals row, whatever formatting the rows
        // had before.
        for (int r = first; r <= last; ++r)
            book.setBold(sheet, r, c, false);
        book.setBold(sheet, total, c, true);
        book.setFontSize(sheet, total, c, 10);
    }
    // No formula can add the "patients\staff" texts, so the caller sums the numbers while writing
    // the rows.
    book.setValue(sheet, total, col("K"), QString::number(patients) + QLatin1Char('\\') + QString::number(staffs));
    book.setValue(sheet, total, col("B"), QStringLiteral("ИТОГО:"));
}

} // namespace

// Reads all passports first, then writes each run of equal types as one block on the sheet of that
// type. The workbooks stay in memory until all rows are written and the sheets are named, and only
// then are they saved.
QStringList PassportReportRun::printRegister(const PassportReportInput& input, const QString& folder)
{
    const QString blankPath = blank(kBlankRegister);
    if (blankPath.isEmpty())
        return {};
    // All five files are checked even for a single object, because at the end the four that are
    // not written get removed.
    QStringList books;
    for (int b = 1; b <= kPassportBooks; ++b)
        books << folder + passportBookFile(b);
    if (refuseLocked(books))
        return {};

    // The passports, in the order of the sheets.
    QVariantMap params;
    QString where;
    // One object is picked by its own key and the department choice plays no part; otherwise the
    // departments decide.
    if (input.singleObject) {
        where = QStringLiteral("O.ID_RAION=:OR and O.OBJCT_COD=:OC");
        params.insert(QStringLiteral("OR"), input.objectRaion);
        params.insert(QStringLiteral("OC"), input.objectCod);
    } else {
        where = departmentsIn(QStringLiteral("P.ID_RAION"), input.departments, params);
    }
    // The ordering by BOOK and TYPE_OBJ is what puts passports of one type next to each other; the
    // block loop below depends on it. The aliases are the names under which writeRegisterRow()
    // looks up its values.
    const QString sql =
        QStringLiteral("select P.*, O.OBJCT_NAME as NAME, S.INFOM_UT as PUNKTT, S.ADR_NAME as STREET, O.DOM, "
                       "O.RUKOV as BOSS, O.TELEFON as PHONES, O.ETAG, V.NAME as OPFT, T.PID as T_O_PID, "
                       "P.TYPE_OBJ as T_O_ID, T.TEXT as T_O_TEXT, T.BOOK as T_O_BOOK, O.SOBSTV as TYPE_F, "
                       "O.VID_ORG as OPF, O.CREATE_YEAR, O.MAJOR_REPEARS as YEAR_REMONT ") +
        kCountedPassports +
        QStringLiteral("left join AGS_VID_OB V on O.VID_ORG=V.COD "
                       "left join NADR S on S.ADMRN_COD=O.ID_RAION and S.ADR_COD=O.ADR_COD where ") +
        where + QStringLiteral(" and ") + kCountedCondition +
        QStringLiteral(" order by T.BOOK, P.TYPE_OBJ, P.ID_RAION, P.UNI");
    // Collected in full beforehand because the number of rows is needed for the progress and the
    // length of each block for inserting lines.
    std::vector<RegisterRow> rows;
    try {
        db::Statement st(db_, tr_, sql);
        bindAll(st, params);
        st.execute();
        const auto& cols = st.columns();
        while (!st.eof()) {
            RegisterRow r;
            // Insert replaces, so if two columns came with one name, the later would count.
            for (size_t i = 0; i < cols.size(); ++i)
                r.v.insert(cols[i].name, st.value(int(i)));
            // Book 0 stands for no book; no workbook has that number, so such a passport is passed
            // over later.
            r.book = r.v.value(QStringLiteral("T_O_BOOK")).isNull() ? 0 : r.v.value(QStringLiteral("T_O_BOOK")).toInt();
            r.typeId = r.v.value(QStringLiteral("T_O_ID")).toInt();
            r.typePid = r.v.value(QStringLiteral("T_O_PID")).toInt();
            r.typeText = r.v.value(QStringLiteral("T_O_TEXT")).toString();
            rows.push_back(std::move(r));
            st.next();
        }
        st.close();
    } catch (const db::Error&) {
        // The register ends without workbooks: the failure, then the statement.
        ui::messages().spravka(QStringLiteral("Произошла ошибка при обращении к БД"));
        told(sql);
        return {};
    }

    // The short way needs exactly one passport with a valid book. An object with none or with
    // several gets all five workbooks.
    const bool single = input.singleObject && rows.size() == 1 && rows[0].book >= 1 && rows[0].book <= kPassportBooks;
    std::map<int, office::Xlsx> workbooks; // by BOOK
    for (int b = 1; b <= kPassportBooks; ++b) {
        // A workbook skipped here has no entry in the map, so it is neither filled nor saved.
        if (single && b != rows[0].book)
            continue;
        if (!openBlankCopy(workbooks[b], blankPath))
            return {};
    }

    // Rows of one type follow each other: written per type, the prepared
    // row 4 copied for the rows after the first.
    std::map<std::pair<int, int>, int> nextRow; // (book, sheet) -> the first free row
    const int total = int(rows.size());
    size_t i = 0;
    while (i < rows.size()) {
        // Finds the end of the block: rows i to j-1 share the book and the type.
        size_t j = i;
        while (j < rows.size() && rows[j].book == rows[i].book && rows[j].typeId == rows[i].typeId)
            ++j;
        const RegisterRow& head = rows[i];
        auto wb = workbooks.find(head.book);
        // The sheet number is the type's place within its group: type 20 of group 18 goes to sheet
        // 2. A type that is its own parent gives 0 and is put on sheet 1.
        const int sheet = head.typeId - head.typePid == 0 ? 1 : head.typeId - head.typePid;
        // A passport without a type, of a book outside 1 to 5, or of a sheet
        // the blank does not have is left out.
        if (wb != workbooks.end() && sheet >= 1 && sheet <= wb->second.sheetCount()) {
            office::Xlsx& book = wb->second;
            const int n = int(j - i);
            // A reference into the map: 0 means the sheet has no block yet, and the assignment
            // after the block stores the next free row.
            int& free = nextRow[{head.book, sheet}];
            const int first = free == 0 ? 4 : free;
            if (free == 0) {
                // Row 4 already exists, so n passports need n-1 more lines. Three passports insert
                // two lines at row 5, fill rows 4 to 6, put the totals in row 7 and leave 8 as the
                // next free row.
                if (n > 1)
                    book.insertRows(sheet, 5, n - 1);
            } else {
                // A second block arises when two types of one book give the same sheet number. It
                // needs lines for its n passports and one for its own totals row.
                book.insertRows(sheet, first, n + 1);
            }
            // In the short way only this sheet gets a name; the type table further down names the
            // sheets of a full register.
            if (single)
                nameSheet(book, sheet, head.typeText, head.typeId);
            const MatchTexts match = readMatchTexts(book, sheet);
            qint64 patients = 0, staffs = 0;
            for (int k = 0; k < n; ++k) {
                const RegisterRow& r = rows[i + size_t(k)];
                writeRegisterRow(book, sheet, first + k, k + 1, r, match);
                patients += r.v.value(QStringLiteral("PATIENTS")).toLongLong();
                staffs += r.v.value(QStringLiteral("STAFFS")).toLongLong();
                // Counts the passport just written: the third of twelve gives 25.
                step(int((i + size_t(k) + 1) * 100 / size_t(total)));
            }
            writeSheetTotals(book, sheet, first, first + n - 1, patients, staffs);
            free = first + n + 1;
        } else {
            // A block that is left out still moves the bar, so it reaches 100 in any case.
            step(int(j * 100 / size_t(total)));
        }
        i = j;
    }

    // Sheets named after their types; the rest of the blank's sheets go.
    if (!single) {
        // Goes through the whole type table and not the passports read, so that sheets of types
        // without any passport are named and kept as well.
        db::Statement st(db_, tr_, QStringLiteral("select ID, PID, TEXT, BOOK from TYPE_OBJECT order by OB, ID"));
        st.execute();
        while (!st.eof()) {
            const int id = st.value(0).toInt(), pid = st.value(1).toInt(), b = st.value(3).toInt();
            const QString text = st.value(2).toString();
            auto wb = workbooks.find(b);
            if (wb != workbooks.end()) {
                // The last book holds one sheet for all its types; in the others the number is
                // found as for the rows above.
                const int sheet = b == kPassportBooks ? 1 : id - pid;
                // Outside the last book a type without a parent is skipped: id 1 with an empty PID
                // would give sheet 1, the same as id 2 with PID 1, and take over its name.
                if ((b == kPassportBooks || pid != 0) && sheet >= 1 && sheet <= wb->second.sheetCount())
                    nameSheet(wb->second, sheet, text, id);
            }
            st.next();
        }
        st.close();
    }
    QStringList written;
    for (auto& [b, book] : workbooks) {
        deleteUnnamedSheets(book);
        // The first failed save ends the report with an empty list; books saved before it stay in
        // the folder.
        if (!saveBook(book, books[b - 1]))
            return {};
        written << books[b - 1];
    }
    // Removes the other four books an earlier run may have left, so the folder holds only the book
    // of this object. A file that does not exist makes no difference.
    if (single)
        for (int b = 1; b <= kPassportBooks; ++b)
            if (b != rows[0].book)
                QFile::remove(books[b - 1]);
    step(100);
    return written;
}

// ---------------------------------------------------------------- statistics

namespace {

// One column of the statistics: what it counts or sums.
struct StatColumn {
    // The column in the second workbook, and in the other two as well unless elsewhere names a
    // different one.
    const char* letter;
    const char* field = nullptr; // null: every passport
    // All counts each passport, Values those storing one given text, Faults those storing any of
    // passportFaultWords(), and Sum adds up the numbers in the column.
    enum Kind { All, Values, Faults, Sum } kind = All;
    const char* value = nullptr; // Values: the counted text
    // Workbooks the column is written in (1..3), and where it goes in 1 and 3.
    bool onlySecond = false;
    // Null means the same letter in all the workbooks the column is written in.
    const char* elsewhere = nullptr;
};

// The texts are compared for equality in the database, so they must match the stored texts to the
// letter. The stretcher columns AN and AO exist only in the second workbook; in the other two the
// evacuation column moves from AP to AN to close the gap.
const std::vector<StatColumn>& statColumns()
{
    static const std::vector<StatColumn> cols{
        {"B"},
        {"C"},
        {"D", "STATUS_OBJ", StatColumn::Values, "признано ветхим"},
        {"E", "STATUS_OBJ", StatColumn::Values, "нуждается в реконструкции"},
        {"F", "STATUS_OBJ", StatColumn::Values, "находится в аварийном состоянии"},
        {"G", "CAPITAL_OGRAGDEN", StatColumn::Values, "отсутствует"},
        {"H", "CAPITAL_OGRAGDEN", StatColumn::Faults},
        {"I", "METAL_DOOR", StatColumn::Values, "отсутствует"},
        {"J", "PROTECTION_OBJ", StatColumn::Values, "отсутствует"},
        {"K", "VIDEO_OBJ", StatColumn::Values, "отсутствует"},
        {"L", "VIDEO_OBJ", StatColumn::Faults},
        {"M", "SIGNALLING_FIRE", StatColumn::Values, "отсутствует"},
        {"N", "SIGNALLING_FIRE", StatColumn::Faults},
        {"O", "TYPE_SIGNALLING_FIRE", StatColumn::Values, "беспроводная по радиоканалу ЗЕМК России"},
        {"P", "SIGNALLING_POLICE", StatColumn::Values, "отсутствует"},
        {"Q", "SIGNALLING_POLICE", StatColumn::Faults},
        {"R", "POLICE_BUTTON", StatColumn::Values, "отсутствует"},
        {"S", "POLICE_BUTTON", StatColumn::Faults},
        {"T", "SYSTEM_EVAC", StatColumn::Values, "отсутствует"},
        {"U", "SYSTEM_EVAC", StatColumn::Faults},
        {"V", "TYPE_SYSTEM_EVAC", StatColumn::Values, "беспроводная по радиоканалу ЗЕМК России"},
        {"W", "ALARM_IN_FIRE_STATION", StatColumn::Values, "отсутствует"},
        {"X", "ALARM_IN_FIRE_STATION", StatColumn::Faults},
        {"Y", "SPOSOB_ALARM_IN_FIRE_STATION", StatColumn::Values, "беспроводной по радиоканалу ЗЕМК России"},
        {"Z", "KOLSRSYSPRZ_PR", StatColumn::Sum},
        {"AA", "KOLSRSYSPRZ_PRL", StatColumn::Sum},
        {"AB", "KOLSRSYSPRZ_BPR", StatColumn::Sum},
        {"AC", "KOLSRSYSPRZ_BPRL", StatColumn::Sum},
        {"AD", "KOLSRSYSPRZ_BPRZEMK", StatColumn::Sum},
        {"AE", "KOLSRSYSPRZ_BPRZEMKL", StatColumn::Sum},
        {"AF", "OUT_WATTER_SUPPLY", StatColumn::Values, "отсутствует"},
        {"AG", "OUT_WATTER_SUPPLY", StatColumn::Faults},
        {"AH", "WATTER_SUPPLY", StatColumn::Values, "отсутствует"},
        {"AI", "WATTER_SUPPLY", StatColumn::Faults},
        {"AJ", "TEL_IN_FIRE_STATION", StatColumn::Values, "отсутствует"},
        {"AK", "TEL_IN_FIRE_STATION", StatColumn::Faults},
        {"AL", "RESPERATORY_APPRATUS", StatColumn::Values, "отсутствует"},
        {"AM", "RESPERATORY_APPRATUS", StatColumn::Values, "обеспечены не в полном объеме"},
        {"AN", "STRETCHER", StatColumn::Values, "отсутствует", true},
        {"AO", "STRETCHER", StatColumn::Values, "обеспечены не в полном объеме", true},
        {"AP", "EVACUATION_WAY_STATE", StatColumn::Values, "не соответствует", false, "AN"},
    };
    return cols;
}

// The aggregate of a column, its texts added to params under prefix.
QString aggregateOf(const char* field, StatColumn::Kind kind, const char* value, const QString& prefix,
                    QVariantMap& params)
{
    // With no field this is a bare "P.", which is harmless because the All case returns before
    // using it.
    const QString f = QStringLiteral("P.") + QString::fromLatin1(field ? field : "");
    switch (kind) {
    case StatColumn::All:
        return QStringLiteral("count(*)");
    case StatColumn::Sum:
        // The sum over nothing but nulls is null in SQL; coalesce makes it 0.
        return QStringLiteral("coalesce(sum(cast(") + f + QStringLiteral(" as integer)), 0)");
    case StatColumn::Values:
        params.insert(prefix, QString::fromUtf8(value));
        // The case has no else branch, so other rows give null and are not counted. Prefix V3 on
        // STATUS_OBJ makes "count(case when P.STATUS_OBJ=:V3 then 1 end)".
        return QStringLiteral("count(case when ") + f + QStringLiteral("=:") + prefix + QStringLiteral(" then 1 end)");
    case StatColumn::Faults: {
        QStringList names;
        int k = 0;
        for (const QString& w : passportFaultWords(QString::fromLatin1(field))) {
            // Each word gets its own numbered parameter: prefix V7 with two words gives "in
            // (:V7_0,:V7_1)".
            const QString name = prefix + QLatin1Char('_') + QString::number(k++);
            params.insert(name, w);
            names << QLatin1Char(':') + name;
        }
        return QStringLiteral("count(case when ") + f + QStringLiteral(" in (") + names.join(QLatin1Char(',')) +
               QStringLiteral(") then 1 end)");
    }
    }
    return {};
}

// One grouped statement: the group value, then the aggregates in order.
struct GroupedCounts {
    // A group without passports has no entry, so readers must use find() and allow for its
    // absence.
    std::map<int, std::vector<qint64>> byGroup;
};

// Runs one statement for all columns of a report. The group and the filter are pasted in as SQL
// text and must come from constants, and the filter has to start with "and". The map is taken by
// value because the department codes are added to it here.
GroupedCounts readGrouped(db::Database& database, db::Transaction& tr, const QString& group,
                          const QStringList& aggregates, const QString& filter, const QList<int>& departments,
                          QVariantMap params)
{
    const QString sql = QStringLiteral("select ") + group + QStringLiteral(" as GRP, ") +
                        aggregates.join(QStringLiteral(", ")) + QLatin1Char(' ') + kCountedPassports +
                        QStringLiteral("where ") + kCountedCondition + QStringLiteral(" and ") +
                        departmentsIn(QStringLiteral("P.ID_RAION"), departments, params) + filter +
                        QStringLiteral(" group by ") + group;
    db::Statement st(database, tr, sql);
    bindAll(st, params);
    st.execute();
    GroupedCounts out;
    while (!st.eof()) {
        // Passports with no group value are skipped; toInt() would otherwise gather them under
        // group 0.
        if (!st.value(0).isNull()) {
            std::vector<qint64>& v = out.byGroup[st.value(0).toInt()];
            // Column 0 is the group itself, so value k-1 of the vector belongs to aggregate k-1.
            for (int k = 1; k < int(st.columns().size()); ++k)
                v.push_back(st.value(k).toLongLong());
        }
        st.next();
    }
    st.close();
    return out;
}

// The three statistics workbooks: blank, grouping, filter and rows by group value.
struct StatBook {
    // The group column decides what the first numbers in rows mean: a type id for P.TYPE_OBJ, a
    // parent id for T.PID.
    int blank;
    const char* group;
    const char* filter;
    std::vector<std::pair<int, int>> rows; // group value -> row
    int totalRow;
};
// The position counts twice: it pairs a book with its file name, and index 1 is the workbook that
// gets the stretcher columns. The first book puts types 19 to 23 of group 18 in rows 4 to 8 with
// the totals in row 9; the second has one row for each of the groups 1, 7 and 14.
const StatBook kStatBooks[3] = {
    {kBlankStatisticsNight, "P.TYPE_OBJ", " and T.PID=18", {{19, 4}, {20, 5}, {21, 6}, {22, 7}, {23, 8}}, 9},
    {kBlankStatisticsPid, "T.PID", " and T.PID in (1,7,14)", {{1, 4}, {7, 5}, {14, 6}}, 7},
    {kBlankStatisticsOther, "P.TYPE_OBJ", " and P.TYPE_OBJ=24", {{24, 4}}, 5},
};

} // namespace

// Fetches the three blanks and checks the three target files before the first query, so a missing
// blank or a locked file stops the report with nothing written.
QStringList PassportReportRun::printStatistics(const PassportReportInput& input, const QString& folder)
{
    QStringList blanks, files;
    for (int w = 0; w < 3; ++w) {
        const QString b = blank(kStatBooks[w].blank);
        if (b.isEmpty())
            return {};
        blanks << b;
        files << folder + passportStatisticsFile(w + 1);
    }
    if (refuseLocked(files))
        return {};
    QStringList written;
    for (int w = 0; w < 3; ++w) {
        const StatBook& sb = kStatBooks[w];
        const bool second = w == 1;
        // The columns this workbook writes, with their aggregates.
        QStringList aggregates;
        // Runs parallel to aggregates: entry a is the sheet column for value a of each group.
        std::vector<int> targets;
        QVariantMap params;
        int k = 0;
        for (const StatColumn& c : statColumns()) {
            // Counted before the skip, so a parameter name depends only on the place in the column
            // list and stays unique in the statement.
            ++k;
            if (c.onlySecond && !second)
                continue;
            aggregates << aggregateOf(c.field, c.kind, c.value, QStringLiteral("V") + QString::number(k), params);
            // The evacuation column shows the choice: AP in the second workbook, AN in the first
            // and third.
            targets.push_back(col(!second && c.elsewhere ? c.elsewhere : c.letter));
        }
        const GroupedCounts counts = readGrouped(db_, tr_, QString::fromLatin1(sb.group), aggregates,
                                                 QString::fromLatin1(sb.filter), input.departments, params);
        office::Xlsx book;
        if (!openBlankCopy(book, blanks[w]))
            return {};
        // Adds up only the rows that are written, so a group value without a row in the book is in
        // neither the rows nor the totals.
        std::vector<qint64> totals(targets.size(), 0);
        for (const auto& [group, row] : sb.rows) {
            auto it = counts.byGroup.find(group);
            // A group without passports leaves its row as the blank has it.
            if (it == counts.byGroup.end())
                continue;
            for (size_t a = 0; a < targets.size(); ++a) {
                book.setValue(1, row, targets[a], it->second[a]);
                totals[a] += it->second[a];
            }
        }
        // Written as plain numbers and not as formulas; a column without any hits gets 0.
        for (size_t a = 0; a < targets.size(); ++a)
            book.setValue(1, sb.totalRow, targets[a], totals[a]);
        // Gives 33, 66 and 99; the last point comes after the loop.
        step((w + 1) * 33);
        if (!saveBook(book, files[w]))
            return {};
        written << files[w];
    }
    step(100);
    return written;
}

// ---------------------------------------------------------------- the summary

namespace {

// A summary column: one count, or two joined by "\".
struct SummaryColumn {
    // The fields pick one of four forms: no field and no first text counts all passports; no field
    // with two names sums two columns; a field counts the first text, and a second text adds
    // another count. An empty second text asks for the fault words instead.
    const char* letter;
    const char* field; // null: every passport / the head counts
    const char* first;
    const char* second = nullptr;
};
// The order fixes both the sequence of the aggregates in the statement and the way they are read
// back. H and M use the empty second text and so show "absent\faulty".
const SummaryColumn kSummaryColumns[] = {
    {"A", nullptr, nullptr},
    {"B", nullptr, "PATIENTS", "STAFFS"},
    {"C", "STATUS_OBJ", "нуждается в реконструкции"},
    {"D", "METAL_DOOR", "отсутствует"},
    {"E", "PROTECTION_OBJ", "отсутствует"},
    {"F", "VIDEO_OBJ", "отсутствует"},
    {"G", "SIGNALLING_FIRE", "отсутствует"},
    {"H", "SIGNALLING_POLICE", "отсутствует", ""},
    {"I", "POLICE_BUTTON", "отсутствует"},
    {"J", "SYSTEM_EVAC", "отсутствует"},
    {"K", "ALARM_IN_FIRE_STATION", "отсутствует"},
    {"L", "OUT_WATTER_SUPPLY", "отсутствует"},
    {"M", "WATTER_SUPPLY", "отсутствует", ""},
    {"N", "TEL_IN_FIRE_STATION", "отсутствует"},
    {"O", "RESPERATORY_APPRATUS", "отсутствует", "обеспечены не в полном объеме"},
    {"P", "STRETCHER", "отсутствует", "обеспечены не в полном объеме"},
    {"Q", "EVACUATION_WAY_STATE", "не соответствует"},
};

} // namespace

// Gets all its numbers from one statement grouped by the parent type, then folds the groups into
// three rows of the sheet.
QStringList PassportReportRun::printSummary(const PassportReportInput& input, const QString& folder)
{
    const QString blankPath = blank(kBlankSummary);
    if (blankPath.isEmpty())
        return {};
    // The name carries the date, so a second run for the same department on one day goes to the
    // same file.
    const QString file =
        folder + summaryFileName(input.departmentCode, input.departmentName, QDate::currentDate());
    if (refuseLocked({file}))
        return {};
    // One statement: per column its first and (where it has one) second aggregate.
    QStringList aggregates;
    QVariantMap params;
    int k = 0;
    for (const SummaryColumn& c : kSummaryColumns) {
        const QString prefix = QStringLiteral("S") + QString::number(++k);
        if (!c.field && !c.first) {
            aggregates << QStringLiteral("count(*)");
        } else if (!c.field) {
            // Here first and second are column names to be summed. Both may share one prefix
            // because a sum adds no parameters.
            aggregates << aggregateOf(c.first, StatColumn::Sum, nullptr, prefix, params)
                       << aggregateOf(c.second, StatColumn::Sum, nullptr, prefix, params);
        } else {
            // The suffixes A and B keep two texts of one column apart: column O, the fifteenth,
            // uses S15A and S15B.
            aggregates << aggregateOf(c.field, StatColumn::Values, c.first, prefix + QStringLiteral("A"), params);
            if (c.second) {
                if (*c.second)
                    aggregates << aggregateOf(c.field, StatColumn::Values, c.second, prefix + QStringLiteral("B"),
                                              params);
                else
                    aggregates << aggregateOf(c.field, StatColumn::Faults, nullptr, prefix + QStringLiteral("B"),
                                              params);
            }
        }
    }
    // No filter is passed, so other parent types are read as well; they are dropped below because
    // no row is assigned to them.
    const GroupedCounts counts =
        readGrouped(db_, tr_, QStringLiteral("T.PID"), aggregates, QString(), input.departments, params);
    step(50);
    // Rows: 4 = group 7, 6 = group 1, 8 = groups 14 and 18.
    const std::pair<int, int> rowOfGroup[] = {{7, 4}, {1, 6}, {14, 8}, {18, 8}};
    // Filled with zeros beforehand, so a row without any passports still shows 0, or "0\0" in the
    // joined columns.
    std::map<int, std::vector<qint64>> rows{{4, {}}, {6, {}}, {8, {}}};
    for (auto& [row, values] : rows)
        values.assign(size_t(aggregates.size()), 0);
    for (const auto& [group, row] : rowOfGroup) {
        auto it = counts.byGroup.find(group);
        if (it == counts.byGroup.end())
            continue;
        // Adds rather than assigns, since two groups share row 8: 3 passports of group 14 and 5 of
        // group 18 give 8.
        for (size_t a = 0; a < it->second.size(); ++a)
            rows[row][a] += it->second[a];
    }
    office::Xlsx book;
    if (!openBlankCopy(book, blankPath))
        return {};
    for (const auto& [row, values] : rows) {
        // Walks through the values in step with the columns: A takes value 0, B joins values 1 and
        // 2, C takes value 3. The steps must mirror how the aggregates were added above.
        size_t a = 0;
        for (const SummaryColumn& c : kSummaryColumns) {
            const bool two = c.second != nullptr;
            if (two) {
                book.setValue(1, row, col(c.letter),
                              QString::number(values[a]) + QLatin1Char('\\') + QString::number(values[a + 1]));
                a += 2;
            } else {
                book.setValue(1, row, col(c.letter), values[a]);
                a += 1;
            }
        }
    }
    if (!saveBook(book, file))
        return {};
    step(100);
    return {file};
}

// ---------------------------------------------------------------- the window

TFmWait::TFmWait(const PassportReportInput& input, QWidget* parent) : QDialog(parent), input_(input)
{
    // A bare bar without frame or buttons; the window closes itself when the report is over.
    setObjectName(QStringLiteral("FmWait"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(406, 56);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #7a7a7a; background: white; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #e8ecff, stop:1 navy); }"));
    lay->addWidget(ProgressBar1);
}

// The zero timer returns to the event loop first, so the window can appear before the report keeps
// the thread busy.
void TFmWait::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_)
        QTimer::singleShot(0, this, [this] { run(); });
}

void TFmWait::run()
{
    // Two shows before the first timer fires would queue two calls; the second one ends here.
    if (started_)
        return;
    started_ = true;
    ui::runGuarded([this] {
        PassportReportRun r(DataModule1->IBDatabase_main, DataModule1->IBTransaction1);
        // The report runs in the window's own thread and does not return to the event loop between
        // steps, so the bar is repainted at once.
        r.progress = [this](int p) {
            ProgressBar1->setValue(p);
            if (isVisible())
                ProgressBar1->repaint();
        };
        // The folder is chosen, and made if needed, only now. If anything throws, written_ stays
        // empty and the window ends as rejected.
        written_ = r.run(input_, passportFolder(input_.kind));
    });
    // Whatever the end, the window goes.
    done(written_.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void registerPassportReportWindow()
{
    registerWindowOpener(QStringLiteral("TFmWait"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            PassportReportInput in;
            const QString kind = ctx.options.value(QStringLiteral("report")).toString();
            // A missing or unknown word means the register.
            in.kind = kind == QLatin1String("statistics") ? PassportReport::Statistics
                      : kind == QLatin1String("summary")  ? PassportReport::Summary
                                                          : PassportReport::Register;
            // Code and name serve the file name of the summary; which departments are counted is
            // decided further down.
            in.departmentCode = ctx.options.value(QStringLiteral("ID_RAION"), Global.id_raion).toInt();
            in.departmentName = ctx.options.value(QStringLiteral("raionName")).toString();
            if (in.departmentName.trimmed().isEmpty())
                in.departmentName = passportDepartmentName(in.departmentCode);
            in.singleObject = ctx.options.value(QStringLiteral("singleObject")).toBool();
            if (in.singleObject) {
                db::Dataset& o = DataModule1->OBJ();
                // A report on one object needs a current row in OBJ; without it nothing opens and
                // nothing is said.
                if (!o.isOpen() || o.recNo() < 0)
                    return;
                in.objectRaion = o.value(QStringLiteral("ID_RAION"));
                in.objectCod = o.value(QStringLiteral("OBJCT_COD"));
            }
            // Read from the current choice at the moment of opening and not from the options. A
            // register of a single object does not use it.
            in.departments = passportReportDepartments();
            // Lives only for this modal call, which ends when run() calls done().
            TFmWait w(in, QApplication::activeWindow());
            w.setWindowTitle(ctx.caption);
            ui::messages().exec(&w);
        });
    });
}

} // namespace objects
