/*
 * Reads an .xlsx package into an editable model and writes it back. Loading parses the workbook,
 * shared strings, styles and sheets in that order, then moves the rows and cells out of the sheet
 * XML into sorted Row and Cell records; the rest of the XML stays in its pugi documents and is
 * saved from there. The public Xlsx methods change this model and set dirty flags, and prepareSave
 * writes the parts those flags name into the package before it goes to a file or a byte array.
 * Sheets are numbered from 1 in the public methods, from 0 in the vector and the XML.
 */
#include "platform/office/xlsx_impl.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstring>

namespace office::sheetml {

// Finds the prefix under which the root declares the main namespace, so that new elements can be
// named like the existing ones. A root with xmlns:x set to that namespace gives "x:", a default
// xmlns gives an empty string, and so does a root that declares neither. Both the usual and the
// strict namespace are accepted.
std::string mainPrefix(const pugi::xml_node& root)
{
    for (pugi::xml_attribute a : root.attributes()) {
        if (std::strcmp(a.value(), kMainNs) != 0 && std::strcmp(a.value(), kMainNsStrict) != 0)
            continue;
        if (std::strncmp(a.name(), "xmlns:", 6) == 0)
            return std::string(a.name() + 6) + ":";
        if (std::strcmp(a.name(), "xmlns") == 0)
            return {};
    }
    return {};
}

void setAttr(pugi::xml_node n, const char* name, const char* value)
{
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value);
}

// Prints the node with its own tag and no added indentation, so the text can be put back into a
// part as it is.
QString nodeString(const pugi::xml_node& n)
{
    struct W : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    } w;
    n.print(w, "", pugi::format_raw);
    return QString::fromUtf8(w.out);
}

// Matches by local name, whatever the prefix. A null parent has no children and gives a null node,
// so calls can be nested without a check between them.
pugi::xml_node childL(const pugi::xml_node& parent, const char* local)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (opc::isElement(c, local))
            return c;
    return {};
}

// Adds a child at the place the schema's sequence gives it, because Excel may refuse a part whose
// elements are out of order. The new element goes before the first child of higher rank. A name
// missing from the list ranks after all listed ones, so unknown elements stay behind the new one.
pugi::xml_node insertOrdered(pugi::xml_node parent, const std::string& pre, const char* local,
                             const std::vector<const char*>& order)
{
    auto rank = [&](const char* name) {
        for (size_t i = 0; i < order.size(); ++i)
            if (!std::strcmp(order[i], name))
                return int(i);
        return int(order.size());
    };
    const int mine = rank(local);
    const std::string name = pre + local;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && rank(opc::localName(c)) > mine)
            return parent.insert_child_before(name.c_str(), c);
    return parent.append_child(name.c_str());
}

// Children of the worksheet root in schema order; a name's position here is the rank insertOrdered
// compares.
const std::vector<const char*> kSheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
    "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks",
    "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties",
    "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF",
    "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"};
// The same kind of ranking for the children of the workbook root.
const std::vector<const char*> kWorkbookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches",
    "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};
const std::vector<const char*> kFontOrder = {"b", "i", "strike", "condense", "extend", "outline", "shadow", "u",
                                             "vertAlign", "sz", "color", "name", "family", "charset", "scheme"};

// Without a precision argument to_chars gives the shortest text that reads back as the same
// double, and it ignores the locale, so the decimal separator is a point.
std::string numberText(double v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Searches the whole subtree in document order without recursion, so the depth of the XML does not
// use up the stack. The parent itself is not tested.
pugi::xml_node findLocal(const pugi::xml_node& parent, const char* local)
{
    pugi::xml_node n = parent.first_child();
    while (n) {
        if (opc::isElement(n, local))
            return n;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // After a leaf the walk climbs until some ancestor has a next sibling. Reaching the parent
        // means the subtree is used up, and stopping there keeps the search from running on into
        // the parent's own siblings.
        while (n && n != parent && !n.next_sibling())
            n = n.parent();
        if (!n || n == parent)
            break;
        n = n.next_sibling();
    }
    return {};
}

namespace {

// A whole number written in a part: digits only, within [lo, hi].
bool parseWhole(const char* s, qint64 lo, qint64 hi, qint64* out)
{
    qint64 v = 0;
    if (!*s)
        return false;
    for (; *s; ++s) {
        // Testing v before the next digit is added stops a long run of digits well before it could
        // overflow. It also refuses everything when hi is negative, as it is for an index into an
        // empty list.
        if (*s < '0' || *s > '9' || v > hi)
            return false;
        v = v * 10 + (*s - '0');
    }
    if (v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

} // namespace

// Collects the VML shapes that draw cell notes, each with its row and column counted from 0 as the
// drawing stores them. Other shapes, and notes whose position is absent or outside the sheet, are
// left out.
std::vector<std::tuple<pugi::xml_node, int, int>> noteShapes(const pugi::xml_document& vml)
{
    std::vector<std::tuple<pugi::xml_node, int, int>> out;
    for (pugi::xml_node sh : vml.document_element().children()) {
        if (!opc::isElement(sh, "shape"))
            continue;
        const pugi::xml_node cd = findLocal(sh, "ClientData");
        if (!cd || std::strcmp(cd.attribute("ObjectType").value(), "Note") != 0)
            continue;
        qint64 r, c;
        // The numbers may be surrounded by white space in the drawing, which parseWhole would
        // refuse.
        const QByteArray row = QByteArray(childL(cd, "Row").child_value()).trimmed();
        const QByteArray col = QByteArray(childL(cd, "Column").child_value()).trimmed();
        if (parseWhole(row.constData(), 0, xl::kMaxRow - 1, &r) && parseWhole(col.constData(), 0, xl::kMaxCol - 1, &c))
            out.emplace_back(sh, int(r), int(c));
    }
    return out;
}

} // namespace office::sheetml

namespace office {

using namespace sheetml;
using opc::localName;

namespace {

// Bytes appended straight into a QByteArray, without its per-call overhead.
class ByteWriter {
public:
    explicit ByteWriter(qsizetype capacity) { buf.resize(capacity); }
    void append(const char* p, size_t n)
    {
        // The buffer at least doubles when it is full, so many small appends do not each copy it.
        // Its size is the capacity here; len counts the bytes really written.
        if (len + qsizetype(n) > buf.size())
            buf.resize(std::max(buf.size() * 2, len + qsizetype(n)));
        std::memcpy(buf.data() + len, p, n);
        len += qsizetype(n);
    }
    ByteWriter& operator+=(char c)
    {
        append(&c, 1);
        return *this;
    }
    ByteWriter& operator+=(const char* s)
    {
        append(s, std::strlen(s));
        return *this;
    }
    ByteWriter& operator+=(const std::string& s)
    {
        append(s.data(), s.size());
        return *this;
    }
    QByteArray take()
    {
        // Cuts off the unused tail before the buffer is handed over. The writer is finished after
        // this, since len still holds the old length.
        buf.truncate(len);
        return std::move(buf);
    }

private:
    QByteArray buf;
    qsizetype len = 0;
};

// Output is a std::string or a ByteWriter.
template <class Out> void appendView(Out& out, std::string_view v) { out.append(v.data(), v.size()); }

template <class Out> void appendInt(Out& out, int v)
{
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, size_t(res.ptr - buf));
}

// Text for XML: markup characters escaped, characters XML cannot hold left
// out; `utf8` is valid UTF-8.
template <class Out> void xmlEscapeUtf8(Out& out, std::string_view utf8)
{
    for (char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Drops the control characters below 0x20 except tab, line feed and carriage return.
            // Bytes of 0x80 and above pass unchanged, so multi-byte sequences stay whole.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                break; // not allowed in XML 1.0
            out += ch;
        }
    }
}

template <class Out> void xmlEscapeInto(Out& out, const QString& text)
{
    const QByteArray u = text.toUtf8();
    xmlEscapeUtf8(out, std::string_view(u.constData(), size_t(u.size())));
}

// Bytes read from a part: anything but plain ASCII goes through a decoding,
// so that what is written is valid UTF-8 whatever came in.
template <class Out> void xmlEscapeInto(Out& out, std::string_view text)
{
    // Plain ASCII is the same in UTF-8 and skips the conversion to QString and back.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        xmlEscapeUtf8(out, text);
    else
        xmlEscapeInto(out, QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// Column letters of a cell reference ("AB") into out.
template <class Out> void appendColumnName(Out& out, int col)
{
    char buf[4];
    int n = 0;
    // Letters are a base-26 number without a zero, hence the col - 1, and come out last letter
    // first. For column 28, 27 % 26 = 1 gives 'B' and 27 / 26 = 1 is left, which gives 'A'; the
    // loop below turns them round to "AB". Column 26 gives 'Z' and ends at 0.
    for (; col > 0 && n < 4; col = (col - 1) / 26)
        buf[n++] = char('A' + (col - 1) % 26);
    while (n > 0)
        out += buf[--n];
}

bool parseNumber(const char* s, double* v)
{
    const char* end = s + std::strlen(s);
    // from_chars takes neither leading blanks nor a plus sign, so both are passed over by hand.
    while (s < end && *s == ' ')
        ++s;
    if (s < end && *s == '+')
        ++s;
    auto res = std::from_chars(s, end, *v);
    // The whole text must be used up, so "12abc" is refused. from_chars also reads "inf" and
    // "nan", which the last test turns away.
    return res.ec == std::errc() && res.ptr == end && std::isfinite(*v);
}


// The column of a cell reference as written in a part ("B3", "$AB$12"): a
// reference within the sheet's bounds.
bool parseColumnOfRef(const char* s, int* col)
{
    if (*s == '$')
        ++s;
    int c = 0, letters = 0;
    for (; (*s >= 'A' && *s <= 'Z') || (*s >= 'a' && *s <= 'z'); ++s, ++letters)
        c = c * 26 + ((*s | 0x20) - 'a' + 1);
    if (letters < 1 || letters > 3 || c > xl::kMaxCol)
        return false;
    if (*s == '$')
        ++s;
    // The row digits are only checked for their range; the number is not passed back, and
    // loadSheet places the cell by the row element it stands in.
    qint64 row;
    if (!parseWhole(s, 1, xl::kMaxRow, &row))
        return false;
    *col = c;
    return true;
}

QString missingPart(const QString& part) { return QStringLiteral("не содержит части %1").arg(part); }

QString damagedPart(const QString& part, const QString& detail = {})
{
    return QStringLiteral("содержит повреждённую часть %1").arg(part)
        + (detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail));
}

// Returns false in every case, so a caller can store the message and fail in one statement. The
// error pointer may be null.
bool refuse(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

// ---------------------------------------------------------------- loading

Xlsx::Impl::Impl() = default;
Xlsx::Impl::~Impl() = default;

// Reads every part the workbook model needs; any of them missing or damaged
// refuses the whole workbook, naming the part.
bool Xlsx::Impl::load(QString* error)
{
    // Everything left from an earlier workbook is dropped first, because the lists below are
    // filled by appending. ready stays false until the last part has loaded, and prepareSave
    // refuses to work without it.
    ready = false;
    forgetValues();
    sheets.clear();
    sstDirty = stylesDirty = stylesIndexed = wbDirty = changed = false;
    strings.clear();
    stringIndex.clear();
    fonts.clear();
    xfs.clear();
    fontIndex.clear();
    xfIndex.clear();
    derived.clear();
    // Clearing the sheets means a failed load leaves no half-read workbook for the public methods
    // to work on.
    auto fail = [&](const QString& message) {
        sheets.clear();
        return refuse(error, message);
    };
    types.load(pkg);
    opc::Relationships rootRels;
    rootRels.load(pkg, QString());
    wbPart = QStringLiteral("xl/workbook.xml");
    // The package's root relationships say where the workbook is; the usual name above serves only
    // when they do not.
    for (const auto& r : rootRels.list())
        if (r.type.endsWith(QLatin1String("/officeDocument")) && !r.external)
            wbPart = r.part;
    if (!pkg.contains(wbPart))
        return fail(QStringLiteral("не является книгой Excel"));
    QString why;
    if (!opc::loadPart(pkg, wbPart, wb, &why))
        return fail(why);
    if (std::strcmp(localName(wb.document_element()), "workbook") != 0)
        return fail(QStringLiteral("не является книгой Excel"));
    wbPre = mainPrefix(wb.document_element());
    wbRels.load(pkg, wbPart);
    for (pugi::xml_node sh : childL(wb.document_element(), "sheets").children()) {
        if (!opc::isElement(sh, "sheet"))
            continue;
        auto s = std::make_unique<Sheet>();
        s->name = opc::qs(sh.attribute("name").value());
        // The relationship id is found by its local name, since the prefix may differ. The test
        // for a colon keeps the unprefixed sheetId and a plain id from matching.
        for (pugi::xml_attribute a : sh.attributes())
            if (std::strchr(a.name(), ':') && !std::strcmp(std::strchr(a.name(), ':') + 1, "id"))
                s->relId = opc::qs(a.value());
        const auto* rel = wbRels.byId(s->relId);
        // Each listed sheet must lead to a part inside the package.
        if (!rel || rel->external || rel->part.isEmpty())
            return fail(QStringLiteral("не содержит части листа «%1»").arg(s->name));
        s->part = rel->part;
        // chart and dialog sheets hold no cells: they are kept as they are
        s->chart = !rel->type.endsWith(QLatin1String("/worksheet"));
        sheets.push_back(std::move(s));
    }
    if (sheets.empty())
        return fail(QStringLiteral("книга не содержит листов"));
    const pugi::xml_node view = childL(childL(wb.document_element(), "bookViews"), "workbookView");
    // activeTab counts from 0 and may point past the end: 7 in a workbook of three sheets is held
    // to 2 and becomes sheet 3.
    active = std::clamp(view.attribute("activeTab").as_int(0), 0, int(sheets.size()) - 1) + 1;
    if (auto v = wbRels.byType(QStringLiteral("sharedStrings")); !v.empty())
        sstPart = v.front()->part;
    else
        sstPart.clear();
    if (auto v = wbRels.byType(QStringLiteral("styles")); !v.empty())
        stylesPart = v.front()->part;
    else
        stylesPart.clear();
    // Strings must be read before the sheets, because loadSheet checks each shared string index
    // against the size of this list.
    if (!loadStrings(&why) || !loadStyles(&why))
        return fail(why);
    // A sheet whose relationship named a worksheet can still turn out to be a chart or dialog
    // sheet; loadSheet then marks it and succeeds.
    for (auto& s : sheets)
        if (!s->chart && !loadSheet(*s, &why))
            return fail(why);
    ready = true;
    return true;
}

// Puts a test for presence before the parsing, so that an absent part and a damaged one give
// different messages.
bool Xlsx::Impl::loadPart(const QString& part, pugi::xml_document& doc, QString* error)
{
    if (!pkg.contains(part))
        return refuse(error, missingPart(part));
    return opc::loadPart(pkg, part, doc, error);
}

// Parses one sheet and moves its cells into s.rows. Each row and cell is checked as it is read,
// and the first one that cannot be understood refuses the sheet, so that nothing is silently lost
// at the next save. Shared formulas are resolved at the end, when all cells are in place. Then
// sheetData is emptied, and serializeSheet fills it from the model when the sheet is written.
bool Xlsx::Impl::loadSheet(Sheet& s, QString* error)
{
    if (!loadPart(s.part, s.doc, error))
        return false;
    const char* rootName = localName(s.doc.document_element());
    if (std::strcmp(rootName, "worksheet") != 0) {
        if (std::strcmp(rootName, "chartsheet") != 0 && std::strcmp(rootName, "dialogsheet") != 0
            && std::strcmp(rootName, "macrosheet") != 0)
            return refuse(error, damagedPart(s.part, QStringLiteral("это не лист")));
        s.chart = true;
        // The parsed XML is not needed: without the loaded flag prepareSave does not rewrite the
        // sheet, and its part stays in the package as it came.
        s.doc.reset();
        return true;
    }
    auto bad = [&](const QString& detail) {
        s.rows.clear();
        s.doc.reset();
        return refuse(error, damagedPart(s.part, detail));
    };
    s.pre = mainPrefix(s.root());
    pugi::xml_node sd = s.child("sheetData");
    // serializeSheet puts the rows inside this element, so it has to exist even when the part came
    // without one.
    if (!sd)
        sd = insertOrdered(s.root(), s.pre, "sheetData", kSheetOrder);
    struct SharedMaster {
        QString formula;
        int row, col;
    };
    // Master formulas by shared index. The cells that use one are only noted during the reading,
    // so a user that comes before its master in the file is resolved as well.
    std::map<int, SharedMaster> masters;
    std::vector<std::tuple<int, int, int>> sharedUsers; // row, col, si
    int lastRow = 0;
    for (pugi::xml_node rn : sd.children()) {
        if (!opc::isElement(rn, "row"))
            continue;
        // The r attribute may be left out; the row then follows the one before it. After row 5 an
        // unnumbered row is row 6.
        int r = lastRow + 1;
        if (const pugi::xml_attribute ra = rn.attribute("r")) {
            qint64 v;
            if (!parseWhole(ra.value(), 1, xl::kMaxRow, &v))
                return bad(QStringLiteral("строка с номером «%1»").arg(opc::qs(ra.value())));
            r = int(v);
        } else if (r > xl::kMaxRow) {
            return bad(QStringLiteral("строк больше, чем вмещает лист"));
        }
        lastRow = r;
        // A second element for the same row would merge two sets of cells and attributes, so the
        // sheet is refused.
        if (s.rows.count(r))
            return bad(QStringLiteral("строка %1 записана дважды").arg(r));
        Row& row = s.rows[r];
        // The other attributes, such as height and style, are kept for writing back.
        // serializeSheet writes r itself from the key, so keeping it here would give the attribute
        // twice; spans is not written, since edits can make it wrong.
        for (pugi::xml_attribute a : rn.attributes())
            if (std::strcmp(a.name(), "r") != 0 && std::strcmp(a.name(), "spans") != 0)
                row.attrs.emplace_back(a.name(), a.value());
        int lastCol = 0;
        size_t count = 0;
        for (pugi::xml_node cn = rn.first_child(); cn; cn = cn.next_sibling())
            ++count;
        // The count takes in every child node, so it may be too high but never too low, and the
        // vector does not move its cells while the row is read.
        row.cells.reserve(count);
        for (pugi::xml_node cn : rn.children()) {
            if (!opc::isElement(cn, "c"))
                continue;
            Cell c;
            const char* ref = nullptr;
            const char* type = "";
            for (pugi::xml_attribute a : cn.attributes()) {
                const char* an = a.name();
                // Comparing single characters avoids three string comparisons for every attribute
                // of every cell.
                if (an[0] && !an[1] && (an[0] == 'r' || an[0] == 't' || an[0] == 's')) {
                    if (an[0] == 'r')
                        ref = a.value();
                    else if (an[0] == 't')
                        type = a.value();
                    else
                        c.style = a.as_int();
                    continue;
                }
                // Attributes the model does not know are kept as ready XML text, escaped again
                // because the parser has already decoded them. The make() call is reached only for
                // such cells.
                std::string& extra = c.more.make().extra;
                extra += ' ';
                extra += an;
                extra += "=\"";
                xmlEscapeInto(extra, std::string_view(a.value()));
                extra += '"';
            }
            if (ref) {
                // A reference that cannot be read refuses the sheet, because guessing a column
                // could overwrite another cell.
                if (!parseColumnOfRef(ref, &c.col))
                    return bad(QStringLiteral("ячейка «%1» в строке %2").arg(opc::qs(ref)).arg(r));
            } else if (lastCol >= xl::kMaxCol) {
                return bad(QStringLiteral("в строке %1 ячеек больше, чем вмещает лист").arg(r));
            } else {
                // A cell without a reference stands right after the one before it: after column C
                // it is D.
                c.col = lastCol + 1;
            }
            lastCol = c.col;
            auto where = [&] { return xl::cellName(r, c.col); };
            pugi::xml_node vn, fn, is;
            for (pugi::xml_node k = cn.first_child(); k; k = k.next_sibling()) {
                if (k.type() != pugi::node_element)
                    continue;
                const char* name = localName(k);
                // The first element of each kind counts; a repeated one is passed over.
                if (!vn && !std::strcmp(name, "v"))
                    vn = k;
                else if (!fn && !std::strcmp(name, "f"))
                    fn = k;
                else if (!is && !std::strcmp(name, "is"))
                    is = k;
            }
            const std::string_view t = type;
            const char* v = vn.child_value();
            const bool hasV = bool(vn);
            if (t == "s") {
                qint64 i = -1;
                // Covers a missing or empty value too, since the empty text is not a number. With
                // no strings loaded the upper bound is -1 and every index is refused.
                if (!parseWhole(v, 0, qint64(strings.size()) - 1, &i))
                    return bad(QStringLiteral("ячейка %1: нет общей строки «%2»").arg(where(), opc::qs(v)));
                c.kind = Cell::Shared;
                c.sst = int(i);
            } else if (t == "inlineStr") {
                c.kind = Cell::Inline;
                // Text in runs has formatting the model does not hold. Its XML is kept for writing
                // back unchanged, while the joined text of all t elements serves reading.
                if (childL(is, "r")) {
                    c.more.make().rawIs = nodeString(is).toStdString();
                    for (const pugi::xpath_node& tn : is.select_nodes(".//*[local-name()='t']"))
                        c.text += QString::fromUtf8(tn.node().child_value());
                } else {
                    c.text = QString::fromUtf8(childL(is, "t").child_value());
                }
            } else if (t == "b") {
                if (hasV) {
                    const bool yes = !std::strcmp(v, "1") || !std::strcmp(v, "true");
                    if (!yes && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0)
                        return bad(QStringLiteral("ячейка %1: «%2» не логическое значение").arg(where(), opc::qs(v)));
                    c.kind = Cell::Bool;
                    c.num = yes ? 1 : 0;
                }
            } else if (t == "e") {
                c.kind = Cell::Error;
                c.text = QString::fromUtf8(v);
            } else if (t == "str") {
                c.kind = Cell::Str;
                c.text = QString::fromUtf8(v);
            } else if (t == "d") {
                c.kind = Cell::DateIso;
                // An ISO date is kept as its text and written back the same way, with no
                // conversion to a serial number.
                c.text = QString::fromUtf8(v);
            } else if (hasV && *v) {
                // Reached by numeric cells and by types not handled above. An empty v element does
                // not get here and leaves the cell blank.
                if (!parseNumber(v, &c.num))
                    return bad(QStringLiteral("ячейка %1: «%2» не число").arg(where(), opc::qs(v)));
                c.kind = Cell::Number;
            }
            if (fn) {
                c.formula = QString::fromUtf8(fn.child_value());
                // Tells a formula with a stored result from one that has yet to be calculated;
                // serializeSheet writes a value only for the first.
                c.hasValue = hasV && c.kind != Cell::Blank;
                const std::string_view ft = fn.attribute("t").value();
                if (ft == "shared") {
                    const int si = fn.attribute("si").as_int(-1);
                    // The master carries both the formula text and the range it covers. A cell
                    // with only one of the two, or neither, is treated as a user of the index.
                    if (!c.formula.isEmpty() && fn.attribute("ref"))
                        masters[si] = {c.formula, r, c.col};
                    else
                        sharedUsers.emplace_back(r, c.col, si);
                } else {
                    // Attributes of shared formulas are not kept, because each cell ends up with
                    // an ordinary formula of its own. For the others, ref has a meaning only on an
                    // array formula, where it has its own field; elsewhere ref and si are dropped.
                    for (pugi::xml_attribute a : fn.attributes()) {
                        if (!std::strcmp(a.name(), "ref") && ft == "array") {
                            c.more.make().arrayRef = QString::fromUtf8(a.value());
                            continue;
                        }
                        if (!std::strcmp(a.name(), "ref") || !std::strcmp(a.name(), "si"))
                            continue;
                        std::string& fExtra = c.more.make().fExtra;
                        fExtra += ' ';
                        fExtra += a.name();
                        fExtra += "=\"";
                        xmlEscapeInto(fExtra, std::string_view(a.value()));
                        fExtra += '"';
                    }
                }
            }
            auto& cells = row.cells;
            // Keeps the cells sorted by column even when the file lists them out of order; the
            // first and last cell are taken as the row's bounds elsewhere. When a column comes
            // twice, the later cell replaces the earlier one.
            auto ci = std::lower_bound(cells.begin(), cells.end(), c.col,
                                       [](const Cell& x, int col) { return x.col < col; });
            if (ci != cells.end() && ci->col == c.col)
                *ci = std::move(c);
            else
                cells.insert(ci, std::move(c));
        }
    }
    // Shared formulas become formulas of their own cells.
    for (const auto& [r, col, si] : sharedUsers) {
        auto m = masters.find(si);
        Cell* c = find(s, r, col);
        // The formula moves by the distance from its master: a master in C2 used from C5 is
        // shifted by 3 rows and 0 columns. A user whose master is unknown keeps the text it had.
        if (c && m != masters.end())
            c->formula = xl::translateFormula(m->second.formula, r - m->second.row, col - m->second.col);
    }
    // The cells live in the model from now on.
    sd.remove_children();
    s.loaded = true;
    return true;
}

// Builds the sheet part from two sources: the XML around the rows from s.doc, and the rows from
// the model. The document is saved with a marker inside the empty sheetData, and the generated
// rows take the marker's place. The rows never become XML nodes, which saves building a tree for
// every cell.
QByteArray Xlsx::Impl::serializeSheet(Sheet& s)
{
    // dimension
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    for (const auto& [r, row] : s.rows) {
        if (row.cells.empty())
            continue;
        // Rows come in ascending order, so the first one with cells is the top edge and the last
        // one the bottom; 0 means none has been found yet.
        if (!r1)
            r1 = r;
        r2 = r;
        if (!c1 || row.cells.front().col < c1)
            c1 = row.cells.front().col;
        c2 = std::max(c2, row.cells.back().col);
    }
    if (pugi::xml_node dim = s.child("dimension")) {
        // An existing dimension element is brought up to date, with A1 standing for an empty
        // sheet. A sheet without the element gets none.
        const QString ref = r1 ? xl::areaName({r1, c1, r2, c2}) : QStringLiteral("A1");
        setAttr(dim, "ref", ref.toUtf8().constData());
    }
    // the sheet's XML around its rows, which are written from the model
    pugi::xml_node sd = s.child("sheetData");
    // The marker is a child node, so sheetData is printed with separate opening and closing tags
    // and the rows have a place between them.
    pugi::xml_node marker = sd.append_child(pugi::node_pi);
    marker.set_name("kestor-sheetdata");
    const QByteArray xml = opc::saveXml(s.doc);
    // Taken out again at once, so that the kept document stays free of it for the next save.
    sd.remove_child(marker);
    const QByteArray tag("<?kestor-sheetdata?>");
    const qsizetype pos = xml.indexOf(tag);
    qsizetype cells = 0;
    for (const auto& [r, row] : s.rows)
        cells += qsizetype(row.cells.size());
    // A rough guess of 48 bytes for a cell and 32 for a row, so the buffer seldom has to grow; a
    // larger result is still handled by append.
    ByteWriter out(xml.size() + cells * 48 + qsizetype(s.rows.size()) * 32);
    out.append(xml.constData(), size_t(pos));
    const std::string& p = s.pre;
    for (const auto& [r, row] : s.rows) {
        // Leaves out rows that have nothing to say. A row with attributes but no cells is still
        // written, or its height or hidden state would be lost.
        if (row.cells.empty() && row.attrs.empty())
            continue;
        out += '<';
        out += p;
        out += "row r=\"";
        appendInt(out, r);
        out += '"';
        for (const auto& [k, v] : row.attrs) {
            out += ' ';
            appendView(out, k);
            out += "=\"";
            xmlEscapeInto(out, v);
            out += '"';
        }
        if (row.cells.empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        char rowText[16];
        // The row number is turned into digits once and then added to the reference of each cell
        // in the row.
        const size_t rowLen = size_t(std::to_chars(rowText, rowText + sizeof rowText, r).ptr - rowText);
        for (const Cell& c : row.cells) {
            out += '<';
            out += p;
            out += "c r=\"";
            appendColumnName(out, c.col);
            out.append(rowText, rowLen);
            out += '"';
            // A negative style means the cell has no s attribute.
            if (c.style >= 0) {
                out += " s=\"";
                appendInt(out, c.style);
                out += '"';
            }
            const bool formula = !c.formula.isEmpty();
            // A cell without a formula shows what it holds; one with a formula has a value only if
            // a result is stored.
            const bool value = !formula || c.hasValue;
            const char* t = nullptr;
            if (value) {
                switch (c.kind) {
                // The types "s" and "inlineStr" describe entered text. A text that is the result
                // of a formula has the type "str" and stands in the v element itself. Numbers need
                // no type and keep t null.
                case Cell::Shared: t = formula ? "str" : "s"; break;
                case Cell::Inline: t = formula ? "str" : "inlineStr"; break;
                case Cell::Bool: t = "b"; break;
                case Cell::Error: t = "e"; break;
                case Cell::Str: t = "str"; break;
                case Cell::DateIso: t = "d"; break;
                default: break;
                }
            }
            if (t) {
                out += " t=\"";
                out += t;
                out += '"';
            }
            const CellRare& rare = c.rare();
            appendView(out, rare.extra);
            // Blank means that no value is written. A blank cell without a formula still gets its
            // element, which carries its style; a formula without a result gets its f element
            // only.
            const bool blank = (!formula && c.kind == Cell::Blank) || (formula && (!c.hasValue || c.kind == Cell::Blank));
            if (blank && !formula) {
                out += "/>";
                continue;
            }
            out += '>';
            if (formula) {
                out += '<';
                out += p;
                out += 'f';
                appendView(out, rare.fExtra);
                if (!rare.arrayRef.isEmpty()) {
                    out += " ref=\"";
                    xmlEscapeInto(out, rare.arrayRef);
                    out += '"';
                }
                out += '>';
                xmlEscapeInto(out, c.formula);
                out += "</";
                out += p;
                out += "f>";
            }
            if (!blank) {
                if (c.kind == Cell::Inline && !formula) {
                    // Formatted text goes back as the XML it was read from. Plain text is built
                    // here, with xml:space so that spaces at its ends survive.
                    if (!rare.rawIs.empty()) {
                        appendView(out, rare.rawIs);
                    } else {
                        out += '<';
                        out += p;
                        out += "is><";
                        out += p;
                        out += "t xml:space=\"preserve\">";
                        xmlEscapeInto(out, c.text);
                        out += "</";
                        out += p;
                        out += "t></";
                        out += p;
                        out += "is>";
                    }
                } else {
                    out += '<';
                    out += p;
                    out += "v>";
                    switch (c.kind) {
                    case Cell::Number: {
                        char buf[32];
                        // The shortest form that reads back as the same double, so saving does not
                        // change a number.
                        out.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, c.num).ptr - buf));
                        break;
                    }
                    case Cell::Shared:
                        // Must agree with the type chosen above: a formula result of type "str"
                        // needs the text itself, an ordinary cell the index into the string table.
                        if (formula)
                            xmlEscapeInto(out, stringAt(c.sst));
                        else
                            appendInt(out, c.sst);
                        break;
                    case Cell::Bool: out += c.num != 0 ? "1" : "0"; break;
                    default: xmlEscapeInto(out, c.text); break;
                    }
                    out += "</";
                    out += p;
                    out += "v>";
                }
            }
            out += "</";
            out += p;
            out += "c>";
        }
        out += "</";
        out += p;
        out += "row>";
    }
    // Continues right behind the marker, beginning with the closing tag of sheetData.
    out.append(xml.constData() + pos + tag.size(), size_t(xml.size() - pos - tag.size()));
    return out.take();
}


// ---------------------------------------------------------------- shared strings and styles

bool Xlsx::Impl::loadStrings(QString* error)
{
    sst.reset();
    // A workbook may have no string part. An empty table is then set up in memory, and prepareSave
    // creates the part only after addString has put something in.
    if (sstPart.isEmpty()) {
        pugi::xml_node root = sst.append_child("sst");
        root.append_attribute("xmlns") = kMainNs;
        sstPre.clear();
        return true;
    }
    if (!loadPart(sstPart, sst, error))
        return false;
    if (std::strcmp(localName(sst.document_element()), "sst") != 0)
        return refuse(error, damagedPart(sstPart));
    sstPre = mainPrefix(sst.document_element());
    for (pugi::xml_node si : sst.document_element().children()) {
        if (!opc::isElement(si, "si"))
            continue;
        QString text;
        // Set to false by the first formatted run, because the joined text alone does not tell the
        // formatting.
        bool plain = true;
        for (pugi::xml_node c : si.children()) {
            if (opc::isElement(c, "t")) {
                text += QString::fromUtf8(c.child_value());
            } else if (opc::isElement(c, "r")) {
                plain = false;
                text += QString::fromUtf8(childL(c, "t").child_value());
            }
        }
        // Only plain strings can be found for reuse. Otherwise a new cell with the text "Total"
        // could pick up an entry where that word is partly bold. Of equal plain entries the first
        // is used.
        if (plain && !stringIndex.contains(text))
            stringIndex.insert(text, int(strings.size()));
        // Every entry is added, formatted or repeated ones included, since cells refer to strings
        // by position and one skipped entry would shift all that follow.
        strings.push_back(text);
    }
    return true;
}

// Returns the index of a plain string, adding it when it is new. The XML table, the list and the
// lookup grow together here and must stay in step: the index handed out is the position of the new
// si element in the saved part.
int Xlsx::Impl::addString(const QString& text)
{
    auto it = stringIndex.constFind(text);
    if (it != stringIndex.constEnd())
        return *it;
    pugi::xml_node si = sst.document_element().append_child((sstPre + "si").c_str());
    pugi::xml_node t = si.append_child((sstPre + "t").c_str());
    // Without this, spaces at the ends of the text could be lost when the part is read.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(text.toUtf8().constData());
    const int i = int(strings.size());
    strings.push_back(text);
    stringIndex.insert(text, i);
    sstDirty = true;
    return i;
}

namespace {

// The smallest style sheet with one font and one cell format, both at index 0, which unformatted
// cells fall back to. The two fills are there because Excel reserves the first two places for
// "none" and "gray125".
const char* const kDefaultStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

} // namespace

// A workbook without a styles part gets the default one in memory; it is
// written only once a cell needs a format of its own.
bool Xlsx::Impl::loadStyles(QString* error)
{
    styles.reset();
    if (stylesPart.isEmpty()) {
        opc::loadXml(styles, kDefaultStyles);
    } else {
        if (!loadPart(stylesPart, styles, error))
            return false;
        if (std::strcmp(localName(styles.document_element()), "styleSheet") != 0)
            return refuse(error, damagedPart(stylesPart));
    }
    stPre = mainPrefix(styles.document_element());
    pugi::xml_node root = styles.document_element();
    // derived formats start from the first font and cell format: make sure there are some
    pugi::xml_node fontsNode = childL(root, "fonts");
    if (!childL(fontsNode, "font")) {
        // In this short order all other names rank behind fonts, so the new element goes before
        // the first child that is neither numFmts nor fonts.
        if (!fontsNode)
            fontsNode = insertOrdered(root, stPre, "fonts", {"numFmts", "fonts"});
        fontsNode.append_child((stPre + "font").c_str()).append_child((stPre + "sz").c_str()).append_attribute("val") = "11";
        setAttr(fontsNode, "count", "1");
        stylesDirty = true;
    }
    pugi::xml_node xfsNode = childL(root, "cellXfs");
    if (!childL(xfsNode, "xf")) {
        // The list ends with cellXfs, so the element lands behind the parts named before it and
        // ahead of everything else.
        if (!xfsNode)
            xfsNode = insertOrdered(root, stPre, "cellXfs",
                                    {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs"});
        pugi::xml_node x = xfsNode.append_child((stPre + "xf").c_str());
        x.append_attribute("numFmtId") = "0";
        x.append_attribute("fontId") = "0";
        setAttr(xfsNode, "count", "1");
        stylesDirty = true;
    }
    // Cells refer to formats, and formats to fonts, by position, so these lists keep the
    // document's order. They hold handles into the styles document and are valid only while it is
    // not reset; load clears them for that reason.
    for (pugi::xml_node f : fontsNode.children())
        if (opc::isElement(f, "font"))
            fonts.push_back(f);
    for (pugi::xml_node x : xfsNode.children())
        if (opc::isElement(x, "xf"))
            xfs.push_back(x);
    return true;
}

// ---------------------------------------------------------------- notes

void Xlsx::Impl::loadNotes(Sheet& s)
{
    // Notes are read at first use and not when the workbook is opened. The flag is set before the
    // reading, so a part that fails is not tried again on each call.
    if (s.notesLoaded)
        return;
    s.notesLoaded = true;
    // The index holds handles into the comments and drawing documents, which are about to be
    // filled anew.
    s.dropNoteIndex();
    loadRels(s);
    // A notes part that cannot be read leaves the notes as they are: none is
    // added next to it.
    if (auto v = s.rels.byType(QStringLiteral("comments")); !v.empty()) {
        if (opc::loadPart(pkg, v.front()->part, s.comments, nullptr))
            s.commentsPart = v.front()->part;
        else
            s.notesBroken = true;
    }
    if (auto v = s.rels.byType(QStringLiteral("vmlDrawing")); !v.empty()) {
        if (opc::loadPart(pkg, v.front()->part, s.vml, nullptr))
            s.vmlPart = v.front()->part;
        else
            s.notesBroken = true;
    }
}

// Makes sure the sheet has both parts a note needs: the comments part with the texts and the VML
// drawing with the boxes. Each is created only if absent. A sheet whose existing notes could not
// be read is refused, so they are not overwritten or doubled.
bool Xlsx::Impl::createNotes(Sheet& s)
{
    loadNotes(s);
    if (s.notesBroken)
        return false;
    // Counts up from 1 until a name is not taken in the package.
    auto freeName = [&](const QString& pattern) {
        for (int i = 1;; ++i) {
            const QString n = pattern.arg(i);
            if (!pkg.contains(n))
                return n;
        }
    };
    if (s.commentsPart.isEmpty()) {
        s.commentsPart = freeName(QStringLiteral("xl/comments%1.xml"));
        s.comments.reset();
        s.dropNoteIndex();
        opc::loadXml(s.comments, "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                 "<authors><author></author></authors><commentList/></comments>");
        s.rels.add(kRelBase + QStringLiteral("comments"),
                   relativeTarget(s.part, s.commentsPart));
        types.setOverride(s.commentsPart, kCtBase + QStringLiteral("spreadsheetml.comments+xml"));
        // The empty part makes freeName pass over this name when the next sheet asks before a
        // save. The real content follows in prepareSave, because commentsDirty is set.
        pkg.write(s.commentsPart, QByteArray()); // reserve the name
        s.commentsDirty = true;
    }
    if (s.vmlPart.isEmpty()) {
        s.vmlPart = freeName(QStringLiteral("xl/drawings/vmlDrawing%1.vml"));
        // The number follows from the sheet's place in the workbook, 100 for the first sheet and
        // 102 for the third, so that drawings made for different places differ.
        const int idmap = 100 + int(std::find_if(sheets.begin(), sheets.end(),
                                                 [&](const auto& p) { return p.get() == &s; })
                                    - sheets.begin());
        s.vml.reset();
        s.dropNoteIndex();
        opc::loadXml(s.vml,
                     QStringLiteral(
                         "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
                         "<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"%1\"/></o:shapelayout>"
                         "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
                         "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
                         "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype></xml>")
                         .arg(idmap)
                         .toUtf8());
        const QString id = s.rels.add(kRelBase + QStringLiteral("vmlDrawing"),
                                      relativeTarget(s.part, s.vmlPart));
        types.ensureDefault(QStringLiteral("vml"), kCtBase + QStringLiteral("vmlDrawing"));
        pkg.write(s.vmlPart, QByteArray());
        // The sheet refers to its drawing by relationship id; without this element the VML part
        // would be in the package but not be shown.
        pugi::xml_node ld = s.child("legacyDrawing");
        if (!ld)
            ld = s.ensureChild("legacyDrawing");
        pugi::xml_attribute rid = ld.attribute("r:id");
        if (!rid)
            rid = ld.append_attribute("r:id");
        rid.set_value(id.toUtf8().constData());
        // The r prefix used by the attribute must be declared, or the sheet would not be
        // well-formed for a parser that knows namespaces.
        if (!s.root().attribute("xmlns:r"))
            s.root().append_attribute("xmlns:r") = kRelNs;
        s.vmlDirty = true;
        // The sheet's own XML has changed as well, so it has to be written along with the new
        // part.
        touch(s);
    }
    return true;
}

// Gives quick access to notes by cell, built at first use and kept until dropNoteIndex. It stores
// node handles, so code that resets or restructures the comments or the drawing must drop it.
Sheet::NoteIndex& Xlsx::Impl::noteIndex(Sheet& s)
{
    loadNotes(s);
    Sheet::NoteIndex& idx = s.noteIndex;
    if (idx.valid)
        return idx;
    idx = Sheet::NoteIndex{};
    idx.valid = true;
    for (pugi::xml_node c : childL(s.comments.document_element(), "commentList").children())
        if (opc::isElement(c, "comment"))
            idx.comments.insert(opc::qs(c.attribute("ref").value()), c);
    // Takes the digits at the end of a shape id: "_x0000_s1025" gives 1025.
    static const QRegularExpression number(QStringLiteral("(\\d+)$"));
    for (pugi::xml_node sh : s.vml.document_element().children()) {
        if (!opc::isElement(sh, "shape"))
            continue;
        const auto m = number.match(opc::qs(sh.attribute("id").value()));
        // A number too large for int is read as 0 and so ignored. The cap at 2^30 keeps the
        // highest id well away from the limit of int.
        if (m.hasMatch())
            idx.maxShapeId = std::max(idx.maxShapeId, std::min(m.captured(1).toInt(), 1 << 30));
    }
    // noteShapes counts rows and columns from 0, and the keys are built from those numbers as they
    // are.
    for (const auto& [sh, r, c] : noteShapes(s.vml))
        idx.shapes.insert(Sheet::noteKey(r, c), sh);
    return idx;
}

// ---------------------------------------------------------------- saving

bool Xlsx::Impl::prepareSave(QString* error)
{
    // Brings the package up to date with the model without writing a file. The sheets, strings and
    // styles come first because they can add relationships and content types; the workbook, its
    // relationships and the type list are written after them. Each flag is cleared once its part
    // is stored, so a second save writes only what has changed since.
    if (!ready)
        return refuse(error, QStringLiteral("Книга не открыта"));
    // With nothing changed the package keeps the bytes it was opened with.
    if (!changed && !wbDirty)
        return true;
    storeFormulaValues();
    // active sheet
    pugi::xml_node wroot = wb.document_element();
    pugi::xml_node bookViews = childL(wroot, "bookViews");
    if (!bookViews)
        bookViews = insertOrdered(wroot, wbPre, "bookViews", kWorkbookOrder);
    pugi::xml_node view = childL(bookViews, "workbookView");
    if (!view)
        view = bookViews.append_child((wbPre + "workbookView").c_str());
    setAttr(view, "activeTab", std::to_string(active - 1).c_str());
    // firstSheet is the leftmost tab in view. If it lay behind the active one, the active tab
    // would be scrolled out of sight, so it falls back to 0.
    if (view.attribute("firstSheet").as_int() > active - 1)
        view.remove_attribute("firstSheet");
    for (size_t i = 0; i < sheets.size(); ++i) {
        Sheet& s = *sheets[i];
        if (!s.loaded)
            continue;
        pugi::xml_node sv = childL(s.child("sheetViews"), "sheetView");
        if (!sv)
            continue;
        // Only the active sheet may stay selected. Excel treats several selected sheets as a
        // group, and an edit would then go to all of them. A sheet is marked dirty only if its
        // flag really changes.
        const bool want = int(i + 1) == active;
        const bool has = sv.attribute("tabSelected").as_bool();
        if (want != has) {
            if (want)
                setAttr(sv, "tabSelected", "1");
            else
                sv.remove_attribute("tabSelected");
            s.dirty = true;
        }
    }
    // recalculation on opening
    pugi::xml_node calc = childL(wroot, "calcPr");
    if (!calc)
        calc = insertOrdered(wroot, wbPre, "calcPr", kWorkbookOrder);
    // Stored results may be out of date after edits, so Excel is told to calculate everything when
    // it opens the file.
    setAttr(calc, "fullCalcOnLoad", "1");
    wbDirty = true;
    for (const auto* r : wbRels.byType(QStringLiteral("calcChain"))) {
        // Copied before the removal, because r points into the list that removeId changes. The
        // loop ends after the first one for the same reason.
        const QString part = r->part, id = r->id;
        pkg.remove(part);
        types.removeOverride(part);
        wbRels.removeId(id);
        break;
    }

    // parts
    for (auto& s : sheets) {
        // Sheets that were not loaded into the model, such as chart sheets, are passed over and
        // keep their original part.
        if (s->loaded && s->dirty) {
            pkg.write(s->part, serializeSheet(*s));
            s->dirty = false;
        }
        if (s->commentsDirty) {
            pkg.write(s->commentsPart, opc::saveXml(s->comments));
            s->commentsDirty = false;
        }
        if (s->vmlDirty) {
            pkg.write(s->vmlPart, opc::saveXml(s->vml));
            s->vmlDirty = false;
        }
        // Includes the relationships that createNotes has added.
        if (s->relsLoaded)
            s->rels.store(pkg);
    }
    if (sstDirty) {
        if (sstPart.isEmpty()) {
            // The part gets a full name within the package, while the relationship holds a target
            // relative to the workbook; both must mean the same place.
            sstPart = resolvePartName(wbPart, QStringLiteral("sharedStrings.xml"));
            wbRels.add(kRelBase + QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml"));
            types.setOverride(sstPart, kCtBase + QStringLiteral("spreadsheetml.sharedStrings+xml"));
        }
        pugi::xml_node root = sst.document_element();
        // The optional count gives the number of cells that use the strings, which is not tracked
        // here. Dropping it is better than leaving a wrong number; uniqueCount is the length of
        // the table.
        root.remove_attribute("count");
        setAttr(root, "uniqueCount", std::to_string(strings.size()).c_str());
        pkg.write(sstPart, opc::saveXml(sst));
        sstDirty = false;
    }
    if (stylesDirty) {
        if (stylesPart.isEmpty()) {
            stylesPart = resolvePartName(wbPart, QStringLiteral("styles.xml"));
            wbRels.add(kRelBase + QStringLiteral("styles"), QStringLiteral("styles.xml"));
            types.setOverride(stylesPart, kCtBase + QStringLiteral("spreadsheetml.styles+xml"));
        }
        pkg.write(stylesPart, opc::saveXml(styles));
        stylesDirty = false;
    }
    pkg.write(wbPart, opc::saveXml(wb));
    wbDirty = false;
    wbRels.store(pkg);
    types.store(pkg);
    changed = false;
    return true;
}

// ---------------------------------------------------------------- public

Xlsx::Xlsx() : d(std::make_unique<Impl>()) {}
Xlsx::~Xlsx() = default;
Xlsx::Xlsx(Xlsx&&) noexcept = default;
Xlsx& Xlsx::operator=(Xlsx&&) noexcept = default;

bool Xlsx::open(const QString& path, QString* error)
{
    d->unload();
    // The parsing is passed in as a function, so that openDocumentFile can run it on the package
    // it has filled. The path is stored only after success, and a failed open leaves the workbook
    // without its former content.
    if (!openDocumentFile(d->pkg, path, error, [this](QString* e) { return d->load(e); }))
        return false;
    d->path = path;
    return true;
}

bool Xlsx::openData(const QByteArray& data, QString* error)
{
    d->unload();
    // Data from memory has no file, so save() refuses until saveAs() has given it one.
    d->path.clear();
    return d->pkg.openData(data, error) && d->load(error);
}

// Writes a minimal package with one sheet and then loads it like any opened file, so a new
// workbook and a read one share the same path through the code. There is no strings or styles part
// yet; prepareSave adds them when their flags ask for it.
void Xlsx::create(const QString& sheetName)
{
    d->pkg.clear();
    d->path.clear();
    d->pkg.write(QStringLiteral("[Content_Types].xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                 "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                 "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                 "</Types>");
    d->pkg.write(QStringLiteral("_rels/.rels"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    d->pkg.write(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    std::string wbXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                        "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets><sheet name=\"";
    // The name goes into an attribute: A&B has to be written as A&amp;B.
    xmlEscapeInto(wbXml, sheetName);
    wbXml += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"191029\"/></workbook>";
    d->pkg.write(QStringLiteral("xl/workbook.xml"), QByteArray::fromStdString(wbXml));
    d->pkg.write(QStringLiteral("xl/worksheets/sheet1.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                 "<dimension ref=\"A1\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                 "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"
                 "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
                 "</worksheet>");
    d->load(nullptr);
    // Set after load, which clears both flags. They also make a new workbook count as modified
    // before anything is entered.
    d->stylesDirty = true; // a new workbook gets its styles part
    d->changed = true;
}

QString Xlsx::path() const { return d->path; }

bool Xlsx::modified() const { return d->changed || d->wbDirty || d->sstDirty || d->stylesDirty; }

QByteArray Xlsx::toData(QString* error)
{
    if (!d->prepareSave(error))
        return {};
    // prepareSave has stored the model by now, so the package holds the current state.
    return d->pkg.toData(error);
}

bool Xlsx::save(QString* error)
{
    if (d->path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Книга ещё не сохранялась в файл");
        return false;
    }
    return saveAs(d->path, error);
}

bool Xlsx::saveAs(const QString& path, QString* error)
{
    // The path is taken over only after the file has been written, so a failed save under a new
    // name leaves the workbook tied to its old file.
    if (!d->prepareSave(error) || !d->pkg.save(path, error))
        return false;
    d->path = path;
    return true;
}

int Xlsx::sheetCount() const { return int(d->sheets.size()); }

QString Xlsx::sheetName(int sheet) const
{
    // An out-of-range number gives an empty name instead of an error.
    return sheet >= 1 && sheet <= sheetCount() ? d->sheets[size_t(sheet - 1)]->name : QString();
}

// Letter case is ignored, as Excel does for sheet names. The result counts from 1, so 0 can stand
// for "not found".
int Xlsx::sheetNumber(const QString& name) const
{
    for (size_t i = 0; i < d->sheets.size(); ++i)
        if (d->sheets[i]->name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i + 1);
    return 0;
}

int Xlsx::activeSheet() const { return d->active; }

void Xlsx::setActiveSheet(int sheet)
{
    // Choosing the sheet that is already active does not mark the workbook as changed.
    if (sheet < 1 || sheet > sheetCount() || sheet == d->active)
        return;
    d->active = sheet;
    d->wbDirty = true;
    d->changed = true;
}

// Renames a sheet and follows the name into all cell formulas and defined names. The checks come
// before any change, so a refused name leaves the workbook untouched. The old name is kept in a
// copy, because the formulas and the workbook's sheet entry are both found by it.
bool Xlsx::renameSheet(int sheet, const QString& name)
{
    if (sheet < 1 || sheet > sheetCount())
        return false;
    static const QRegularExpression bad(QStringLiteral("[:\\\\/?*\\[\\]]"));
    if (name.isEmpty() || name.size() > 31 || name.contains(bad) || name.startsWith(QLatin1Char('\''))
        || name.endsWith(QLatin1Char('\'')))
        return false;
    const int other = sheetNumber(name);
    // The search ignores case, so it can find the sheet itself. That is allowed, and "data" can
    // become "Data".
    if (other && other != sheet)
        return false;
    Sheet& s = *d->sheets[size_t(sheet - 1)];
    if (s.name == name)
        return true;
    d->forgetValues();
    const QString old = s.name;
    for (auto& t : d->sheets) {
        bool any = false;
        for (auto& [r, row] : t->rows) {
            for (Cell& c : row.cells) {
                if (c.formula.isEmpty())
                    continue;
                const QString f = xl::renameSheetInFormula(c.formula, old, name);
                // Only sheets where a formula really changed are marked for writing.
                if (f != c.formula) {
                    c.formula = f;
                    any = true;
                }
            }
        }
        if (any)
            d->touch(*t);
    }
    d->forEachDefinedName([&](pugi::xml_node, pugi::xml_node dn) {
        dn.text().set(xl::renameSheetInFormula(opc::qs(dn.child_value()), old, name).toUtf8().constData());
    });
    s.name = name;
    for (pugi::xml_node sh : childL(d->wb.document_element(), "sheets").children())
        if (opc::isElement(sh, "sheet") && opc::qs(sh.attribute("name").value()) == old)
            setAttr(sh, "name", name.toUtf8().constData());
    d->wbDirty = true;
    d->changed = true;
    return true;
}

bool Xlsx::deleteSheet(int sheet)
{
    // The last sheet cannot be deleted; a workbook without sheets would also be refused by load.
    if (sheet < 1 || sheet > sheetCount() || sheetCount() < 2)
        return false;
    d->forgetValues();
    // Copied before the erase below destroys the sheet they belong to.
    const QString name = d->sheets[size_t(sheet - 1)]->name;
    const QString part = d->sheets[size_t(sheet - 1)]->part;
    const QString relId = d->sheets[size_t(sheet - 1)]->relId;
    // Erased before the formulas are rewritten, so only the remaining sheets are gone through.
    d->sheets.erase(d->sheets.begin() + (sheet - 1));
    for (auto& t : d->sheets) {
        bool any = false;
        for (auto& [r, row] : t->rows) {
            for (Cell& c : row.cells) {
                if (c.formula.isEmpty())
                    continue;
                const QString f = xl::dropSheetInFormula(c.formula, name);
                if (f != c.formula) {
                    c.formula = f;
                    any = true;
                }
            }
        }
        if (any)
            d->touch(*t);
    }
    d->forEachDefinedName([&](pugi::xml_node parent, pugi::xml_node dn) {
        // localSheetId ties a name to one sheet by its position from 0. After deleting sheet 2,
        // names with id 1 go away with it, and id 3 becomes 2 because the later sheets move up.
        // Names without the attribute belong to the whole workbook and have only their references
        // rewritten.
        pugi::xml_attribute local = dn.attribute("localSheetId");
        if (local && local.as_int() == sheet - 1) {
            parent.remove_child(dn);
            return;
        }
        if (local && local.as_int() > sheet - 1)
            local.set_value(local.as_int() - 1);
        dn.text().set(xl::dropSheetInFormula(opc::qs(dn.child_value()), name).toUtf8().constData());
    });
    pugi::xml_node sheetsNode = childL(d->wb.document_element(), "sheets");
    for (pugi::xml_node sh : sheetsNode.children()) {
        if (opc::isElement(sh, "sheet") && opc::qs(sh.attribute("name").value()) == name) {
            sheetsNode.remove_child(sh);
            break;
        }
    }
    // The relationship, the part, the part's own relationships and its content type go together;
    // leaving one behind would make the package refer to something that is not there.
    d->wbRels.removeId(relId);
    d->pkg.remove(part);
    d->pkg.remove(relsPartName(part));
    d->types.removeOverride(part);
    // Keeps the same sheet active when an earlier one goes: with sheet 3 active, deleting sheet 1
    // makes it 2. If the active sheet itself is deleted, the next one takes its number, or the one
    // before it when it was the last.
    if (d->active > sheet || d->active > sheetCount())
        d->active = std::max(1, d->active - 1);
    d->wbDirty = true;
    d->changed = true;
    return true;
}

int Xlsx::lastRow(int sheet) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return 0;
    // Searches from the bottom and passes over rows that have only attributes. A blank cell that
    // carries just a style still counts.
    for (auto it = s->rows.rbegin(); it != s->rows.rend(); ++it)
        if (!it->second.cells.empty())
            return it->first;
    return 0;
}

// The cells of a row are sorted by column, so the last one is the furthest to the right. An empty
// or unknown sheet gives 0.
int Xlsx::lastColumn(int sheet) const
{
    Sheet* s = d->sheet(sheet);
    int last = 0;
    if (s)
        for (const auto& [r, row] : s->rows)
            if (!row.cells.empty())
                last = std::max(last, row.cells.back().col);
    return last;
}


} // namespace office
