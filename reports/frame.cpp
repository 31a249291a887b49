/*
 * Turns position tables into grouped SQL, counts them for the chosen departments and a period, and
 * writes the results into Excel or Word reports made from stored blanks. A build fetches its blank
 * by code, has it written to a file and opened, then fills cells under the write rules and calls
 * finish. Leaving a report object without finish drops the open document and hides the progress.
 * The gauge counters are shared by the whole process, and the blank code travels through Global,
 * so two builds must not be interleaved.
 */
#include "reports/frame.h"

#include "documents/datamodule3.h"
#include "platform/office/excel.h"
#include "platform/office/word.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace reports {

// Cells written so far and cells expected. A total of 0 means no scale is known, and advanceGauge
// then uses the bare count as the position.
int RangeGaugeCount = 0;
int RangeGaugeTotal = 0;

// ---------------------------------------------------------------- departments

bool regionalDatabase() { return Global.tip_bd == 3 || Global.tip_bd == 4; }

QList<int> reportDepartments()
{
    // A regional database reports on its whole list of districts, any other on its own department
    // alone.
    if (regionalDatabase())
        return DistrictIds();
    return {Global.id_raion};
}

// ---------------------------------------------------------------- progress

void advanceGauge(ReportProgress& progress)
{
    ++RangeGaugeCount;
    const int maximum = progress.gaugeMaximum();
    int position = RangeGaugeCount;
    // Scales the count to the gauge: with a maximum of 100 and a total of 335, the 67th write
    // gives 20. The clamp below keeps a build that writes more cells than announced from running
    // past the end.
    if (RangeGaugeTotal != 0)
        position = int(std::lround(double(maximum) * RangeGaugeCount / RangeGaugeTotal));
    progress.setGaugePosition(std::clamp(position, 0, maximum));
}

// ---------------------------------------------------------------- values

QString cellText(const QVariant& value)
{
    // Null and invalid values become the empty text, which writesValue tells apart from "0": a sum
    // over no rows is empty, a count of nothing is "0".
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding noise (0.1 + 0.2 gives "0.3") and drop
        // trailing zeros, so a zero double becomes exactly "0", the text the zero rules compare
        // with.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return value.toString();
    }
}

// Judges the finished text, not the number. The empty text passes Every and AllButZero, where
// writing it clears the cell; "0" passes Every and NonEmpty. Zero means exactly "0", so a text
// such as "0.00" counts as a value.
bool writesValue(const QString& text, WriteRule rule)
{
    switch (rule) {
    case WriteRule::Every:
        return true;
    case WriteRule::NonEmpty:
        return !text.isEmpty();
    case WriteRule::NonZero:
        return !text.isEmpty() && text != QLatin1String("0");
    case WriteRule::AllButZero:
        return text != QLatin1String("0");
    }
    return false;
}

// ---------------------------------------------------------------- positions

namespace {
// The statement's parameters from the values by name (the departments "D0",
// "D1", ... and the period "P1", "P2"); what the text does not name is left.
void bindNamed(db::Statement& st, const QVariantMap& params)
{
    // Walks the names found in the statement rather than the map, so one map serves sources that
    // use different parameters. A name the map lacks is bound to an invalid QVariant.
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
}
} // namespace

// Builds one select with a column per position, named after its cell: a count for F294 becomes
// "count(...) as F294". The cell name must therefore be a valid SQL identifier and occur once
// within a source.
QString sourceSql(const PositionSource& source, const QString& departmentList)
{
    QStringList columns;
    for (const Position& p : source.positions)
        columns << p.aggregate + QStringLiteral(" as ") + p.cell;
    QString from = source.from;
    QString where = source.where;
    // The department list may stand in either part: a source that selects from a subquery filters
    // departments inside it and has no placeholder in its where. Aggregates are not searched for
    // the placeholder.
    from.replace(QLatin1String("{departments}"), departmentList);
    where.replace(QLatin1String("{departments}"), departmentList);
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + from +
           QStringLiteral(" where ") + where;
}

CellValues countPositions(db::Database& database, db::Transaction& transaction,
                          const std::vector<PositionSource>& sources, const QList<int>& departments,
                          const QDate& from, const QDate& to)
{
    QVariantMap params;
    // Fills params with the department values as it builds the list, so it has to run before any
    // binding. The one list text is reused for every source.
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    params.insert(QStringLiteral("P1"), from);
    params.insert(QStringLiteral("P2"), to);
    CellValues out;
    for (const PositionSource& source : sources) {
        db::Statement st(database, transaction, sourceSql(source, list));
        bindNamed(st, params);
        st.execute();
        // Aggregates without grouping return one row even when nothing matches; a statement that
        // gives no row leaves its cells null. If two sources name the same cell, the later one
        // wins.
        for (const Position& p : source.positions)
            out[p.cell] = st.eof() ? QVariant() : st.value(p.cell);
        st.close();
    }
    return out;
}

CellValues countPositions(const std::vector<PositionSource>& sources, const QList<int>& departments,
                          const QDate& from, const QDate& to)
{
    return countPositions(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, sources, departments, from, to);
}

// ---------------------------------------------------------------- department title block

DepartmentTitle readDepartmentTitle(const QList<int>& departments)
{
    TDataModule1& dm = *DataModule1;
    DepartmentTitle t;
    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);

    // Names in code order, so that the text is the same from build to build.
    QStringList names;
    QStringList heads;
    {
        // The head's text is lowered here because it serves only to find the person below, where
        // surnames are lowered too. The printed name comes from FIO, in its stored case.
        db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                         QStringLiteral("select lower(FIO_NACH) as FIO_NACH, FULL_NAME from DISP_RAION where COD in ") +
                             list + QStringLiteral(" order by COD"));
        bindNamed(st, params);
        for (st.execute(); !st.eof(); st.next()) {
            names << st.value(QStringLiteral("FULL_NAME")).toString();
            heads << st.value(QStringLiteral("FIO_NACH")).toString();
        }
        st.close();
    }
    t.names = names.join(QStringLiteral(", "));

    // The head only for a single department.
    if (heads.size() == 1 && !heads.first().trimmed().isEmpty()) {
        // Looks for a person of the department whose surname occurs in the head's text: "иванов
        // и.и." matches the surname "Иванов". The first match in surname order is taken. With no
        // match, position and head stay empty and writeTitle leaves the blank's own text.
        const QString head = heads.first();
        db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                         QStringLiteral("select A.FAM, A.NAME, A.OTCH, A.DOLG, A.ZVAN from FIO A where A.id_raion in ") +
                             list + QStringLiteral(" order by A.FAM, A.NAME, A.OTCH, A.F_PASSWORD"));
        bindNamed(st, params);
        for (st.execute(); !st.eof(); st.next()) {
            const QString fam = st.value(QStringLiteral("FAM")).toString().trimmed();
            // An empty surname must be skipped, since every string contains the empty one and the
            // row would match any head.
            if (fam.isEmpty() || !head.contains(fam.toLower()))
                continue;
            t.position = st.value(QStringLiteral("DOLG")).toString();
            t.head = st.value(QStringLiteral("ZVAN")).toString() + QLatin1Char(' ') + fam + QLatin1Char(' ') +
                     st.value(QStringLiteral("NAME")).toString() + QLatin1Char(' ') +
                     st.value(QStringLiteral("OTCH")).toString();
            break;
        }
        st.close();
    }

    // The executor: the identified user, always in the own department.
    {
        db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                         QStringLiteral("select A.FAM, A.NAME, A.OTCH, A.TEL from FIO A "
                                        "where A.id_raion=:R and A.FAM=:F order by A.F_PASSWORD"));
        st.setParam(QStringLiteral("R"), Global.id_raion);
        st.setParam(QStringLiteral("F"), Global.current_fio_Fam);
        st.execute();
        // When several rows share the surname, the first is used; when none does, executor and
        // phone stay empty.
        if (!st.eof()) {
            t.executor = st.value(QStringLiteral("FAM")).toString() + QLatin1Char(' ') +
                         st.value(QStringLiteral("NAME")).toString() + QLatin1Char(' ') +
                         st.value(QStringLiteral("OTCH")).toString();
            t.phone = st.value(QStringLiteral("TEL")).toString();
        }
        st.close();
    }
    return t;
}

// ---------------------------------------------------------------- blanks

QString fetchBlank(int blankCode)
{
    if (!DataModule3)
        throw db::Error(QStringLiteral("Модуль бланков не создан"));
    // The code is handed over through Global, so it must be set before the reopen call, which
    // fills path.
    Global.blanc_type_doc = QString::number(blankCode);
    QString path;
    try {
        DataModule3->DATASET_BLANC_REOPEN(path, TDataModule3::ModeByCode);
    } catch (const db::Abort&) {
        // An abort becomes an empty path, on which the callers stop without a message of their
        // own. Other exceptions pass through.
        return {};
    }
    return path;
}

// ---------------------------------------------------------------- Excel

namespace {
// A report file the office layer cannot open ends the build: said, progress hidden.
bool openFailed(ReportProgress& progress, const QString& path, const QString& reason)
{
    // Hidden before the message, so that the progress does not stay up while the user reads it.
    // The constant false lets callers return this call directly.
    progress.hideProgress();
    ui::messages().spravka(QStringLiteral("Не удалось открыть файл ") + path + QLatin1Char('\n') + reason);
    return false;
}
} // namespace

ExcelReport::ExcelReport(ReportProgress& progress) : progress_(progress) {}

ExcelReport::~ExcelReport()
{
    // After finish the workbook belongs to the user and must not be closed or hidden.
    if (finished_)
        return;
    // An unfinished build leaves nothing that looks finished.
    if (open_)
        office::CloseWorkbook();
    // Done even when no workbook was opened, because Excel may have been created before the build
    // stopped.
    office::SetExcelVisible(false);
    progress_.hideProgress();
}

bool ExcelReport::openBlank(int blankCode, int gauge) { return openBlankAs(blankCode, {}, gauge); }

bool ExcelReport::openBlankAs(int blankCode, const std::function<QString(const QString&)>& filePath, int gauge)
{
    path_ = fetchBlank(blankCode);
    if (path_.isEmpty())
        return false;
    // The caller may rename the file before it is written; the new path is then also the one
    // opened and named in messages.
    if (filePath)
        path_ = filePath(path_);
    // Receives a path but no blank code, so it depends on fetchBlank having run just before.
    if (!DataModule3->writeCurrentBlank(path_))
        return false;
    progress_.setGaugePosition(gauge);
    progress_.showProgress();
    office::CreateExcel();
    if (!office::OpenWorkbook(path_)) {
        office::SetExcelVisible(false);
        return openFailed(progress_, path_, office::ExcelLastError());
    }
    // Set only after a successful open, so the destructor never tries to close a workbook that is
    // not there.
    open_ = true;
    return true;
}

bool ExcelReport::openNew()
{
    // No blank is involved, so path_ stays empty.
    progress_.setGaugePosition(0);
    progress_.showProgress();
    office::CreateExcel();
    office::AddWorkbook();
    open_ = true;
    return true;
}

void ExcelReport::setCellValue(int sheet, const QString& cell, const QVariant& value)
{
    office::SetCellValue(sheet, cell, value);
}

void ExcelReport::setRangeGauge(int sheet, const QString& cell, const QVariant& value)
{
    advanceGauge(progress_);
    office::SetCellValue(sheet, cell, value);
}

bool ExcelReport::write(int sheet, const QString& cell, const QVariant& value, WriteRule rule)
{
    const QString text = cellText(value);
    if (!writesValue(text, rule))
        return false;
    // Writes the same text the rule was judged on. A refused cell keeps what the blank holds and
    // does not move the gauge.
    setRangeGauge(sheet, cell, text);
    return true;
}

void ExcelReport::writePositions(int sheet, const std::vector<PositionSource>& sources, const CellValues& values)
{
    for (const PositionSource& s : sources)
        for (const Position& p : s.positions) {
            // A cell missing from values is treated as null: NonEmpty and NonZero leave it alone,
            // while Every and AllButZero clear it.
            auto it = values.find(p.cell);
            write(sheet, p.cell, it == values.end() ? QVariant() : it->second, p.rule);
        }
}

void ExcelReport::writeTitle(const DepartmentTitle& title, const TitleCells& cells)
{
    // An empty cell name means the form has no place for that item, and an empty text keeps the
    // blank's content. Title cells do not advance the gauge.
    auto put = [&](const QString& cell, const QString& text) {
        if (!cell.isEmpty() && !text.isEmpty())
            setCellValue(cells.sheet, cell, text);
    };
    put(cells.names, title.names);
    put(cells.position, title.position);
    put(cells.head, title.head);
    put(cells.executor, title.executor);
    put(cells.phone, title.phone);
}

bool ExcelReport::finish()
{
    // Set first, so that the destructor leaves the workbook alone even if a later step here
    // throws.
    finished_ = true;
    progress_.hideProgress();
    const bool shown = office::SetExcelVisible(true);
    // Saved but not opened (no program for it): the opener has told where the file is.
    if (!shown && !office::ExcelLastError().isEmpty())
        ui::messages().spravka(QStringLiteral("Не удалось сохранить отчет ") + path_ + QStringLiteral("\n") +
                               office::ExcelLastError());
    return shown;
}

// ---------------------------------------------------------------- Word

WordReport::WordReport(ReportProgress& progress) : progress_(progress) {}

WordReport::~WordReport()
{
    if (finished_)
        return;
    if (open_) {
        // A new, empty set of documents drops the unfinished one unsaved.
        office::CreateWord();
    }
    office::SetWordVisible(false);
    progress_.hideProgress();
}

bool WordReport::fetch(int blankCode)
{
    blankPath_ = fetchBlank(blankCode);
    return !blankPath_.isEmpty();
}

// Puts the number before the extension: "act.doc" with 2 gives "act2.doc", and "act" gives "act2".
// Zero or less returns the path unchanged.
QString WordReport::numberedPath(const QString& path, int number)
{
    if (number <= 0)
        return path;
    const QFileInfo fi(path);
    const QString suffix = fi.suffix();
    // The extra 1 removes the dot, which suffix() does not include.
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return stem + QString::number(number) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString WordReport::documentPath(int number) const { return numberedPath(blankPath_, number); }

// Needs a successful fetch first. It can then be called repeatedly with different numbers, each
// call writing the same blank to its own file.
bool WordReport::openDocument(int number)
{
    const QString path = documentPath(number);
    if (path.isEmpty() || !DataModule3->writeCurrentBlank(path))
        return false;
    path_ = path;
    progress_.setGaugePosition(0);
    progress_.showProgress();
    // Word is created for the first document only; creating it again would drop the documents
    // already open.
    if (!open_)
        office::CreateWord();
    if (!office::OpenDocument(path_)) {
        office::SetWordVisible(false);
        return openFailed(progress_, path_, office::WordLastError());
    }
    open_ = true;
    return true;
}

bool WordReport::replace(const QString& token, const QString& text)
{
    // Starts from the top, so a token is found wherever the previous replacement left the
    // selection.
    office::SelectionToStart();
    return office::FindAndReplace(token, text);
}

bool WordReport::setCellText(int table, int row, int column, const QString& text)
{
    return office::SetCellText(table, row, column, text);
}

bool WordReport::addTableRow(int table) { return office::AddTableRow(table); }

// Leaves finished_ unset, so more documents can follow. The builder still has to call finish after
// the last one, or the destructor discards the set and hides Word.
bool WordReport::showDocument()
{
    const bool shown = office::SetWordVisible(true);
    if (!shown && !office::WordLastError().isEmpty())
        ui::messages().spravka(QStringLiteral("Не удалось сохранить отчет ") + path_ + QStringLiteral("\n") +
                               office::WordLastError());
    return shown;
}

void WordReport::finish()
{
    // Neither saves nor shows anything; it ends the progress and turns off the destructor's
    // cleanup.
    finished_ = true;
    progress_.hideProgress();
}

} // namespace reports
