/*
 * Writes a new workbook row by row without holding its rows in memory. beginSheet opens a
 * temporary file for each sheet, writeRow appends XML to a shared buffer that is flushed into the
 * newest file, and finish packs these files and the small fixed parts into a zip archive at the
 * target path. Sheets are therefore written strictly one after another, and beginning one closes
 * the one before. The first error text is kept for lastError.
 */
#include "platform/office/xlsxstream.h"
#include "platform/office/formula.h"
#include "platform/office/ziperror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <zip.h>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace office {

namespace {

// Process-wide default, atomic so that threads may read and change it. A writer copies it when
// constructed, so later changes do not affect it.
std::atomic<int> g_sheetRows{XlsxStreamWriter::kSheetRows};

// Rows are gathered up to this many bytes before they go to the file.
constexpr int kFlushBytes = 1 << 16;

// Column letters from a number starting at 1. There is no zero digit, hence n - 1 in each step: 28
// gives 'B' and leaves 1, which gives 'A', so "AB".
QByteArray columnName(int col)
{
    QByteArray s;
    for (int n = col; n > 0; n = (n - 1) / 26)
        s.prepend(char('A' + (n - 1) % 26));
    return s;
}

// XML text: the markup characters escaped, characters XML 1.0 cannot carry dropped.
void appendEscaped(QByteArray& out, const QString& text)
{
    // The length limit applies to the text before escaping, so an entity such as &amp; is never
    // cut in half.
    const QByteArray utf8 = text.left(xl::kMaxCellText).toUtf8();
    for (char ch : utf8) {
        // Plain char may be signed; without the cast, bytes of multi-byte UTF-8 characters would
        // be negative and be dropped as control characters.
        const unsigned char u = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // Quotes matter because sheet names are written into an attribute through this function
        // too.
        case '"':
            out += "&quot;";
            break;
        default:
            if (u < 0x20 && ch != '\t' && ch != '\n' && ch != '\r')
                break;
            out += ch;
        }
    }
}

// Days since the epoch plus the fraction of the day: 1 January 2000 at noon gives 36526.5. Date
// and time are taken as the QDateTime shows them, with no time zone conversion.
double serialOf(const QDateTime& t)
{
    static const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// 17 significant digits are enough for any double to read back unchanged, at the price of forms
// like 0.10000000000000001.
QByteArray numberText(double v) { return QByteArray::number(v, 'g', 17); }

// Tells whether the text can go into the file as a number as it stands. "-12.50" passes; "1e5",
// "1,5", "-" and an empty text do not.
bool exactDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    int i = s[0] == QLatin1Char('-') ? 1 : 0, digits = 0, points = 0;
    for (; i < s.size(); ++i) {
        // isDigit also accepts digits of other scripts, which the later conversion to Latin-1
        // would lose.
        if (s[i].isDigit() && s[i].unicode() < 128)
            ++digits;
        else if (s[i] == QLatin1Char('.') && points == 0)
            ++points;
        else
            return false;
    }
    return digits > 0;
}

// Styles: 0 plain, 1 bold, 2 date, 3 date and time, 4 bold date, 5 bold date and time.
const char kStyles[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"dd.mm.yyyy hh:mm\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"6\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" "
    "applyFont=\"1\"/>"
    "<xf numFmtId=\"165\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" "
    "applyFont=\"1\"/>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

const char kRootRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// The naming rules of spreadsheet programs: 1 to 31 characters, no apostrophe at either end and
// none of the characters used in references and paths.
bool allowedSheetName(const QString& name)
{
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c))
            return false;
    return true;
}

} // namespace

// Returns the previous default, so a caller can restore it. Values outside 2..kSheetRows are
// clamped.
int XlsxStreamWriter::setDefaultSheetRows(int rows)
{
    return g_sheetRows.exchange(std::clamp(rows, 2, int(kSheetRows)));
}

int XlsxStreamWriter::defaultSheetRows() { return g_sheetRows.load(); }

struct XlsxStreamWriter::Impl {
    QString path;
    int limit = kSheetRows;
    struct Sheet {
        QString name;
        // Deletes its file when destroyed, so the sheets must live until the archive has been
        // closed.
        std::unique_ptr<QTemporaryFile> file;
    };
    // The last one is the sheet being written. Position plus 1 is the number in part names and
    // relationship ids.
    std::vector<Sheet> sheets;
    // XML not yet written, belonging to the last sheet.
    QByteArray buffer;
    // Rows of the current sheet, while `total` runs across all sheets.
    int rows = 0;
    qint64 total = 0;
    bool failed = false;
    bool finished = false;
    QString error;

    // Keeps the first message, since later failures tend to follow from it. Returning false lets
    // callers fail in one statement.
    bool fail(const QString& why)
    {
        if (!failed)
            error = why;
        failed = true;
        return false;
    }

    // Moves the buffer into the last sheet's file. The buffer is cleared only after a complete
    // write.
    bool flush()
    {
        if (sheets.empty() || buffer.isEmpty())
            return !failed;
        QTemporaryFile& f = *sheets.back().file;
        if (f.write(buffer) != buffer.size())
            return fail(QStringLiteral("Не удалось записать временный файл: ") + f.errorString());
        buffer.clear();
        return true;
    }

    // Ends the current sheet's XML. It adds the closing tags on each call, so it must run once per
    // sheet: beginSheet calls it for the sheet before, finish for the last.
    bool closeSheet()
    {
        if (sheets.empty())
            return true;
        buffer += "</sheetData></worksheet>";
        if (!flush())
            return false;
        // The archive later reads this file by name, so bytes still in Qt's own buffer would be
        // missing there.
        if (!sheets.back().file->flush())
            return fail(QStringLiteral("Не удалось записать временный файл"));
        return true;
    }

    // The r:id values must match those in workbookRels, which numbers the sheets in the same way.
    QByteArray workbookXml() const
    {
        QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                       "<sheets>";
        for (size_t i = 0; i < sheets.size(); ++i) {
            x += "<sheet name=\"";
            appendEscaped(x, sheets[i].name);
            x += "\" sheetId=\"" + QByteArray::number(qulonglong(i + 1)) + "\" r:id=\"rId" +
                 QByteArray::number(qulonglong(i + 1)) + "\"/>";
        }
        x += "</sheets></workbook>";
        return x;
    }

    QByteArray workbookRels() const
    {
        QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (size_t i = 0; i < sheets.size(); ++i)
            x += "<Relationship Id=\"rId" + QByteArray::number(qulonglong(i + 1)) +
                 "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                 "Target=\"worksheets/sheet" +
                 QByteArray::number(qulonglong(i + 1)) + ".xml\"/>";
        // The styles part takes the id after the last sheet, rId4 for three sheets, so it cannot
        // collide with one.
        x += "<Relationship Id=\"rId" + QByteArray::number(qulonglong(sheets.size() + 1)) +
             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
             "Target=\"styles.xml\"/></Relationships>";
        return x;
    }

    // The part names declared here must equal the names under which finish adds the parts.
    QByteArray contentTypes() const
    {
        QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/xl/workbook.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                       "<Override PartName=\"/xl/styles.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        for (size_t i = 0; i < sheets.size(); ++i)
            x += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(qulonglong(i + 1)) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        x += "</Types>";
        return x;
    }
};

XlsxStreamWriter::XlsxStreamWriter(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->limit = defaultSheetRows();
}

XlsxStreamWriter::~XlsxStreamWriter() = default;

// Starts a new sheet and makes it the target of writeRow. An unusable or repeated name is replaced
// rather than refused. widths[0] belongs to column A, and a width of 0 or less leaves the default.
bool XlsxStreamWriter::beginSheet(const QString& name, const std::vector<double>& widths)
{
    if (d->failed || d->finished)
        return false;
    if (!d->closeSheet())
        return false;
    QString title = name;
    // Spreadsheet programs compare sheet names without regard to case, so "Data" and "data" would
    // clash.
    auto taken = [&](const QString& n) {
        return std::any_of(d->sheets.begin(), d->sheets.end(),
                           [&](const Impl::Sheet& s) { return s.name.compare(n, Qt::CaseInsensitive) == 0; });
    };
    // Numbering starts at the new sheet's position: a second sheet with a taken name tries number
    // 2, then 3 and so on until one is free.
    for (int n = int(d->sheets.size()) + 1; !allowedSheetName(title) || taken(title); ++n)
        title = QStringLiteral("Лист") + QString::number(n);
    Impl::Sheet sheet;
    sheet.name = title;
    sheet.file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/kestor_sheet_XXXXXX.xml"));
    if (!sheet.file->open())
        return d->fail(QStringLiteral("Не удалось создать временный файл: ") + sheet.file->errorString());
    // The sheet must be in the list before the flush below, which writes to the last entry.
    // closeSheet has emptied the buffer, so nothing of the old sheet gets into the new file.
    d->sheets.push_back(std::move(sheet));
    d->rows = 0;
    QByteArray& b = d->buffer;
    b += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    bool anyWidth = false;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (widths[i] <= 0)
            continue;
        // The list is opened at the first real width only, because the schema forbids an empty
        // one. Widths {12, 0, 30} give entries for columns 1 and 3.
        if (!anyWidth)
            b += "<cols>";
        anyWidth = true;
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        b += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + numberText(std::min(widths[i], 255.0)) +
             "\" customWidth=\"1\"/>";
    }
    if (anyWidth)
        b += "</cols>";
    b += "<sheetData>";
    return d->flush();
}

// Appends one row to the current sheet. A full sheet gives false with no error text and no new
// sheet is begun, so the caller should ask sheetFull() and call beginSheet itself.
bool XlsxStreamWriter::writeRow(const std::vector<Cell>& cells, bool bold)
{
    if (d->failed || d->finished || d->sheets.empty() || sheetFull())
        return false;
    ++d->rows;
    ++d->total;
    QByteArray& b = d->buffer;
    const QByteArray r = QByteArray::number(d->rows);
    b += "<row r=\"" + r + "\">";
    // The format ends at 16384 columns; further cells are left out.
    for (size_t i = 0; i < cells.size() && i < 16384; ++i) {
        const Cell& c = cells[i];
        // An empty cell writes nothing but still counts as a column, which works because each
        // written cell names its position.
        if (c.kind == Cell::Empty)
            continue;
        b += "<c r=\"" + columnName(int(i) + 1) + r + '"';
        switch (c.kind) {
        case Cell::Text:
            b += bold ? " s=\"1\"" : "";
            // Text stands in the cell itself, so no table of shared strings has to be gathered in
            // memory. Without xml:space, leading and trailing blanks could be lost.
            b += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            appendEscaped(b, c.text);
            b += "</t></is></c>";
            break;
        case Cell::Number:
            b += bold ? " s=\"1\"><v>" : "><v>";
            // Digits given as text go out unchanged, which keeps numbers a double would round. NaN
            // and infinity have no form in the file and become 0.
            if (!c.text.isEmpty() && exactDigits(c.text))
                b += c.text.toLatin1();
            else if (std::isfinite(c.num))
                b += numberText(c.num);
            else
                b += "0";
            b += "</v></c>";
            break;
        case Cell::Date:
        case Cell::DateTime:
            // The s values are positions in the cellXfs list of kStyles, so the two must change
            // together.
            b += c.kind == Cell::Date ? (bold ? " s=\"4\"><v>" : " s=\"2\"><v>")
                                      : (bold ? " s=\"5\"><v>" : " s=\"3\"><v>");
            b += numberText(serialOf(c.when)) + "</v></c>";
            break;
        case Cell::Boolean:
            b += bold ? " s=\"1\" t=\"b\"><v>" : " t=\"b\"><v>";
            b += c.num != 0 ? "1" : "0";
            b += "</v></c>";
            break;
        case Cell::Empty:
            break;
        }
    }
    b += "</row>";
    // Below the threshold the row is only in memory, so a write error may show up at a later row
    // or in finish.
    if (b.size() >= kFlushBytes)
        return d->flush();
    return true;
}

bool XlsxStreamWriter::sheetFull() const { return !d->sheets.empty() && d->rows >= d->limit; }
int XlsxStreamWriter::sheetRows() const { return d->rows; }
qint64 XlsxStreamWriter::totalRows() const { return d->total; }
int XlsxStreamWriter::sheetCount() const { return int(d->sheets.size()); }
int XlsxStreamWriter::sheetRowLimit() const { return d->limit; }
QString XlsxStreamWriter::lastError() const { return d->error; }

// Completes the workbook and writes the archive. On failure `error`, when given, receives the
// first error recorded.
bool XlsxStreamWriter::finish(QString* error)
{
    auto failed = [&] {
        if (error)
            *error = d->error;
        return false;
    };
    // Once packing has begun, further calls only repeat its outcome.
    if (d->finished)
        return d->failed ? failed() : true;
    // A workbook must have at least one sheet, so an empty one is added if none was begun.
    if (d->sheets.empty())
        beginSheet(QStringLiteral("Лист1"));
    if (!d->closeSheet())
        return failed();
    d->finished = true;

    QDir().mkpath(QFileInfo(d->path).absolutePath());
    QFile::remove(d->path);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(d->path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        // A failed zip_open leaves no archive to ask, so the message is made from the returned
        // code.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        d->fail(QStringLiteral("Не удалось создать файл: ") + zipFailureText(code, zip_error_strerror(&e)));
        zip_error_fini(&e);
        return failed();
    }
    // The small parts are kept alive until the archive is closed.
    std::vector<QByteArray> parts;
    parts.reserve(5);
    auto addBuffer = [&](const char* name, QByteArray data) {
        parts.push_back(std::move(data));
        // The final 0 leaves the bytes in our ownership. The library only keeps the pointer and
        // reads it in zip_close.
        zip_source_t* src = zip_source_buffer(za, parts.back().constData(), zip_uint64_t(parts.back().size()), 0);
        // A successful zip_file_add takes over the source; after a failure it is still ours and
        // must be freed.
        if (!src || zip_file_add(za, name, src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (src)
                zip_source_free(src);
            return false;
        }
        return true;
    };
    bool ok = addBuffer("[Content_Types].xml", d->contentTypes()) && addBuffer("_rels/.rels", kRootRels) &&
              addBuffer("xl/workbook.xml", d->workbookXml()) &&
              addBuffer("xl/_rels/workbook.xml.rels", d->workbookRels()) && addBuffer("xl/styles.xml", kStyles);
    for (size_t i = 0; ok && i < d->sheets.size(); ++i) {
        const QByteArray name = "xl/worksheets/sheet" + QByteArray::number(qulonglong(i + 1)) + ".xml";
        // Read from the temporary file in pieces while the archive is written.
        zip_source_t* src =
            zip_source_file(za, QFile::encodeName(d->sheets[i].file->fileName()).constData(), 0, 0);
        ok = src && zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) >= 0;
        if (!ok && src)
            zip_source_free(src);
    }
    if (!ok) {
        // The message is read first, because zip_discard frees the archive that holds it.
        d->fail(QStringLiteral("Не удалось записать файл: ") + zipFailureText(zip_error_code_zip(zip_get_error(za)), zip_strerror(za)));
        zip_discard(za);
        return failed();
    }
    // The sheets are read and compressed only here, so a full disk or an unreadable temporary file
    // shows up now. After a failed close the archive still exists and has to be discarded.
    if (zip_close(za) != 0) {
        d->fail(QStringLiteral("Не удалось записать файл: ") + zipFailureText(zip_error_code_zip(zip_get_error(za)), zip_strerror(za)));
        zip_discard(za);
        return failed();
    }
    return true;
}

} // namespace office
