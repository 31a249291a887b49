/*
 * Reads and changes cells of an xlsx workbook, with their looks, column widths and notes. Value
 * setters check the one-based position, empty the cell through clearCell and then fill in its kind
 * and content; readers take plain cells from storage and formulas from the calculator. A change of
 * looks goes through restyle to derive, which leaves the old style entry alone, since other cells
 * may use it, and finds or appends one that fits. The style and font lists, their text indexes and
 * the derived cache have to stay in step. Widths and notes edit the sheet's XML trees directly.
 */
#include "platform/office/xlsx_impl.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <cstring>

namespace office {

using namespace sheetml;

namespace {

// Formats a workbook may use by id without declaring them. formatCode looks here last, numFmtId
// first.
const std::map<int, QString>& builtinFormats()
{
    static const std::map<int, QString> m = {
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")}, {11, QStringLiteral("0.00E+00")}, {12, QStringLiteral("# ?/?")},
        {13, QStringLiteral("# ??" "/??")}, {14, QStringLiteral("mm-dd-yy")}, {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")}, {17, QStringLiteral("mmm-yy")}, {18, QStringLiteral("h:mm AM/PM")},
        {19, QStringLiteral("h:mm:ss AM/PM")}, {20, QStringLiteral("h:mm")}, {21, QStringLiteral("h:mm:ss")},
        {22, QStringLiteral("m/d/yy h:mm")}, {37, QStringLiteral("#,##0 ;(#,##0)")},
        {38, QStringLiteral("#,##0 ;[Red](#,##0)")}, {39, QStringLiteral("#,##0.00;(#,##0.00)")},
        {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")}, {45, QStringLiteral("mm:ss")},
        {46, QStringLiteral("[h]:mm:ss")}, {47, QStringLiteral("mmss.0")}, {48, QStringLiteral("##0.0E+0")},
        {49, QStringLiteral("@")}};
    return m;
}

// Excel's width for a number of characters of the standard font (7-pixel digits).
double storedWidth(double characters)
{
    // Zero has to leave here, as the formula below would add the padding and give about 0.71.
    if (characters <= 0)
        return 0;
    // Five pixels of padding are added and the result is cut to 1/256 of a character: 10 gives 75
    // / 7 = 10.714, times 256 is 2742.86, cut to 2742, which makes 10.7109375.
    return std::trunc((characters * 7 + 5) / 7 * 256) / 256;
}

// Indexes the entries of a styles list by their text, the first of equal ones.
void indexEntries(const std::vector<pugi::xml_node>& list, QHash<QString, int>& index)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const QString key = nodeString(list[i]);
        // Equal entries may repeat in a file and cells refer to them by position, so the list
        // keeps the repeats and only the index settles on the first.
        if (!index.contains(key))
            index.insert(key, int(i));
    }
}
} // namespace

// ---------------------------------------------------------------- styles

QString Xlsx::Impl::formatCode(int xf)
{
    // An index outside the list reads as entry 0, so xfs must hold at least one entry.
    const pugi::xml_node x = xf >= 0 && xf < int(xfs.size()) ? xfs[size_t(xf)] : xfs[0];
    const int id = x.attribute("numFmtId").as_int();
    // The workbook's own declarations are searched before the built-in table, so a file that
    // redefines a built-in id is read its own way. The default of -1 keeps a child without an id
    // from matching id 0.
    for (pugi::xml_node nf : childL(styles.document_element(), "numFmts").children())
        if (nf.attribute("numFmtId").as_int(-1) == id)
            return opc::qs(nf.attribute("formatCode").value());
    // An id found in neither place reads as General.
    auto it = builtinFormats().find(id);
    return it != builtinFormats().end() ? it->second : QStringLiteral("General");
}

// Returns the id of a format code, declaring the code if it is new. Built-in codes are compared
// without regard to case, the workbook's own ones exactly.
int Xlsx::Impl::numFmtId(const QString& code)
{
    for (const auto& [id, c] : builtinFormats())
        if (c.compare(code, Qt::CaseInsensitive) == 0)
            return id;
    pugi::xml_node root = styles.document_element();
    pugi::xml_node nfs = childL(root, "numFmts");
    // Ids up to 163 are reserved for built-in formats, so the first format declared in a workbook
    // without any gets 164.
    int maxId = 163;
    for (pugi::xml_node nf : nfs.children()) {
        if (opc::qs(nf.attribute("formatCode").value()) == code)
            return nf.attribute("numFmtId").as_int();
        // The cap keeps a huge id in the file from overflowing maxId + 1.
        maxId = std::max(maxId, std::min(nf.attribute("numFmtId").as_int(), 1 << 20));
    }
    // The schema wants numFmts ahead of the other children of the style sheet, hence prepend.
    if (!nfs)
        nfs = root.prepend_child((stPre + "numFmts").c_str());
    pugi::xml_node nf = nfs.append_child((stPre + "numFmt").c_str());
    nf.append_attribute("numFmtId") = maxId + 1;
    nf.append_attribute("formatCode") = code.toUtf8().constData();
    // Only numFmt elements count; children() can also return other nodes.
    int count = 0;
    for (pugi::xml_node c : nfs.children())
        count += opc::isElement(c, "numFmt");
    setAttr(nfs, "count", std::to_string(count).c_str());
    return maxId + 1;
}

// Returns the position of an entry with the same text, or appends a copy and returns its position.
// The index must already cover the list, which derive sees to; otherwise an existing entry would
// be missed and added again.
int Xlsx::Impl::intern(const char* listName, const pugi::xml_node& entry, std::vector<pugi::xml_node>& list,
                       QHash<QString, int>& index)
{
    const QString key = nodeString(entry);
    if (auto it = index.constFind(key); it != index.constEnd())
        return *it;
    pugi::xml_node parent = childL(styles.document_element(), listName);
    // The list keeps the node inside the styles document, because the caller's entry belongs to a
    // temporary document.
    list.push_back(parent.append_copy(entry));
    const int at = int(list.size() - 1);
    index.insert(key, at);
    setAttr(parent, "count", std::to_string(list.size()).c_str());
    stylesDirty = true;
    return at;
}

// The style setters end here. Only the style index of the cell changes, its content stays.
bool Xlsx::Impl::restyle(int sheetNo, int row, int col, const StyleChange& ch)
{
    Sheet* s = sheet(sheetNo);
    if (!s || row < 1 || col < 1 || row > xl::kMaxRow || col > xl::kMaxCol)
        return false;
    Cell& c = at(*s, row, col);
    c.style = derive(c.style, ch);
    touch(*s);
    return true;
}

// Returns the index of a style that equals xf with the change applied. It edits detached copies of
// the style and its font, then interns the font first and the style second, because the style's
// text contains the font's index.
int Xlsx::Impl::derive(int xf, const StyleChange& ch)
{
    // The indexes are built at the first style change, so a workbook that is only read doesn't pay
    // for them. From then on intern keeps them up to date.
    if (!stylesIndexed) {
        indexEntries(fonts, fontIndex);
        indexEntries(xfs, xfIndex);
        stylesIndexed = true;
    }
    const QString changeKey = ch.key();
    // The same change on the same style is answered from the cache: making a thousand cells of one
    // style bold builds the new entry once.
    if (auto it = derived.find({xf, changeKey}); it != derived.end())
        return it->second;
    pugi::xml_document tmp;
    // An index outside the list starts from entry 0, as in formatCode.
    pugi::xml_node x = tmp.append_copy(xf >= 0 && xf < int(xfs.size()) ? xfs[size_t(xf)] : xfs[0]);
    if (ch.numFmt) {
        setAttr(x, "numFmtId", std::to_string(numFmtId(*ch.numFmt)).c_str());
        setAttr(x, "applyNumberFormat", "1");
    }
    if (ch.touchesFont()) {
        pugi::xml_document ftmp;
        const int fid = x.attribute("fontId").as_int();
        // A fontId that points nowhere starts from an empty font element, which then gets only the
        // changed properties.
        pugi::xml_node f = fid >= 0 && fid < int(fonts.size()) ? ftmp.append_copy(fonts[size_t(fid)])
                                                                 : ftmp.append_child((stPre + "font").c_str());
        if (ch.bold) {
            // Existing b elements go in either case: one with val="0" would otherwise survive next
            // to the new one, and not bold is expressed by having none.
            while (pugi::xml_node b = childL(f, "b"))
                f.remove_child(b);
            if (*ch.bold)
                insertOrdered(f, stPre, "b", kFontOrder);
        }
        if (ch.color) {
            while (pugi::xml_node c = childL(f, "color"))
                f.remove_child(c);
            // An empty colour means no colour element at all, so the font falls back on the
            // default. Child order matters in a font element, which is why insertOrdered places
            // it.
            if (!ch.color->isEmpty())
                insertOrdered(f, stPre, "color", kFontOrder).append_attribute("rgb") = ch.color->toUtf8().constData();
        }
        if (ch.size) {
            pugi::xml_node sz = childL(f, "sz");
            if (!sz)
                sz = insertOrdered(f, stPre, "sz", kFontOrder);
            setAttr(sz, "val", numberText(*ch.size).c_str());
        }
        // The new fontId must be in x before x is interned below, or the lookup would compare the
        // style with its old font.
        setAttr(x, "fontId", std::to_string(intern("fonts", f, fonts, fontIndex)).c_str());
        setAttr(x, "applyFont", "1");
    }
    const int result = intern("cellXfs", x, xfs, xfIndex);
    // The key uses the xf as passed in, so the lookup at the top finds it the next time.
    derived[{xf, changeKey}] = result;
    return result;
}


// Gives a null node when the fontId points nowhere. pugixml lets callers read children and
// attributes of a null node as empty, so fontColor then returns an empty string and isBold false.
pugi::xml_node Xlsx::Impl::fontOf(int xf)
{
    const pugi::xml_node x = xf >= 0 && xf < int(xfs.size()) ? xfs[size_t(xf)] : xfs[0];
    const int f = x.attribute("fontId").as_int();
    return f >= 0 && f < int(fonts.size()) ? fonts[size_t(f)] : pugi::xml_node();
}

// Turns the cols element into a list sorted by first column. setColumnWidth depends on that order.
std::vector<ColSpec> Xlsx::Impl::readCols(Sheet& s)
{
    std::vector<ColSpec> out;
    for (pugi::xml_node c : s.child("cols").children()) {
        if (!opc::isElement(c, "col"))
            continue;
        ColSpec spec;
        spec.min = c.attribute("min").as_int();
        // A missing max means a single column, and a max past the sheet's edge is cut to the last
        // column.
        spec.max = std::min(c.attribute("max").as_int(spec.min), xl::kMaxCol);
        // The other attributes are carried as text, so that writeCols gives back what it doesn't
        // understand, such as a style or a hidden flag.
        for (pugi::xml_attribute a : c.attributes())
            if (std::strcmp(a.name(), "min") && std::strcmp(a.name(), "max"))
                spec.attrs.emplace_back(a.name(), a.value());
        // A range that starts outside the sheet or ends before it starts is left out, and so
        // vanishes at the next writeCols.
        if (spec.min >= 1 && spec.min <= xl::kMaxCol && spec.max >= spec.min)
            out.push_back(spec);
    }
    std::sort(out.begin(), out.end(), [](const ColSpec& a, const ColSpec& b) { return a.min < b.min; });
    return out;
}

// Replaces the content of the cols element with the given list, which the caller passes in
// ascending order.
void Xlsx::Impl::writeCols(Sheet& s, const std::vector<ColSpec>& cols)
{
    pugi::xml_node node = s.child("cols");
    // The schema doesn't allow a cols element without a col, so an empty list removes the element
    // itself.
    if (cols.empty()) {
        if (node)
            s.root().remove_child(node);
        return;
    }
    if (!node)
        node = s.ensureChild("cols");
    while (node.first_child())
        node.remove_child(node.first_child());
    for (const ColSpec& c : cols) {
        pugi::xml_node n = node.append_child((s.pre + "col").c_str());
        n.append_attribute("min") = c.min;
        n.append_attribute("max") = c.max;
        for (const auto& [k, v] : c.attrs)
            n.append_attribute(k.c_str()) = v.c_str();
    }
}

// ---------------------------------------------------------------- cells

Xlsx::Impl::Cell& Xlsx::Impl::clearCell(Sheet& s, int row, int col)
{
    // Resets the cell but keeps its style and the extra text of its rare data; formula, value and
    // kind go. The caller fills in the returned reference.
    Cell& c = at(s, row, col);
    // Both are saved first because c refers to the cell that is about to be overwritten.
    const int style = c.style;
    std::string extra = c.rare().extra;
    c = Cell();
    c.col = col;
    c.style = style;
    // Rare data is allocated only when there is something to put in it.
    if (!extra.empty())
        c.more.make().extra = std::move(extra);
    touch(s);
    return c;
}

// Converts what the cell holds without computing anything. The text kinds share the default
// branch, error codes included, and a date stored as a serial comes back as a plain number.
QVariant Xlsx::Impl::storedOf(const Cell& c) const
{
    switch (c.kind) {
    case Cell::Blank: return {};
    case Cell::Number: return c.num;
    case Cell::Shared: return stringAt(c.sst);
    case Cell::Bool: return c.num != 0;
    default: return c.text;
    }
}

QVariant Xlsx::value(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    const Cell* c = s ? Impl::find(*s, row, col) : nullptr;
    if (!c)
        return {};
    // A formula is computed on reading, so its result follows changes in other cells without a
    // save.
    return c->formula.isEmpty() ? d->storedOf(*c) : d->formulaValue(sheet, row, col);
}

QVariant Xlsx::storedValue(int sheet, int row, int col)
{
    QString error;
    d->prepareSave(&error); // brings stored values up to date (the parts are written again on save)
    d->changed = true;      // keep the workbook due for saving
    Sheet* s = d->sheet(sheet);
    // The lookup comes after prepareSave, which may have given the cell a new value or dropped the
    // old one.
    const Cell* c = s ? Impl::find(*s, row, col) : nullptr;
    // A formula without a stored value reads as nothing instead of as a blank or leftover content.
    if (!c || (!c->formula.isEmpty() && !c->hasValue))
        return {};
    return d->storedOf(*c);
}

QString Xlsx::formula(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    const Cell* c = s ? Impl::find(*s, row, col) : nullptr;
    // Formulas are kept without the equals sign; setFormula cuts it off and it is put back here.
    return c && !c->formula.isEmpty() ? QLatin1Char('=') + c->formula : QString();
}

namespace {

// "12", "-3,5", "1.25": plain decimal numbers with up to 15 significant digits,
// no leading zeros (a code like "007" stays text).
bool plainNumber(const QString& text, double* v)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const qsizetype first = i;
    while (digit(i))
        ++i;
    const qsizetype whole = i - first;
    // "0" and "0,5" pass, "007" doesn't, and neither does ".5", which has no whole part.
    if (whole == 0 || (whole > 1 && t[first] == QLatin1Char('0')))
        return false;
    qsizetype fraction = 0;
    if (i < n && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) {
        ++i;
        while (digit(i)) {
            ++i;
            ++fraction;
        }
        // A separator needs a digit after it, so "5." stays text.
        if (fraction == 0)
            return false;
    }
    // Anything left over makes it text: "1,234,567" stops at the second comma, while "1,234" is
    // read as 1.234. More than 15 digits stay text as well, since a double can't hold every such
    // number exactly and a long code would change its last digits.
    if (i != n || whole + fraction > 15)
        return false;
    QString num = t;
    num.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *v = num.toDouble(&ok);
    return ok;
}

} // namespace

// Returns a message for a string longer than maxLength, else an empty string. Blanks at both ends
// don't count, a length equal to the limit is accepted, and values other than strings pass
// unchecked.
QString cellTextTooLong(const QVariant& value, int row, int col, qsizetype maxLength)
{
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString(); // shares the value's characters
    if (QStringView(text).trimmed().size() <= maxLength)
        return {};
    return QStringLiteral("ячейка %1: текст длиннее %2 знаков").arg(xl::cellName(row, col)).arg(maxLength);
}

// Tests the type itself and not whether it converts, because strings and booleans convert to
// numbers too and setValue treats them differently.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Stores a value by its type; strings are interpreted, so "=A1" becomes a formula and "12" a
// number. Use setText to keep such strings as they are.
bool Xlsx::setValue(int sheet, int row, int col, const QVariant& value)
{
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || row > xl::kMaxRow || col < 1 || col > xl::kMaxCol)
        return false;
    // The cell is emptied before the value is looked at, so a null value or an empty string clears
    // it and leaves its formatting.
    Cell& c = d->clearCell(*s, row, col);
    if (!value.isValid() || value.isNull())
        return true;
    if (isNumber(value)) {
        c.kind = Cell::Number;
        c.num = value.toDouble();
        // Infinity and NaN have no numeric form in the file, so they are stored as an error value.
        if (!std::isfinite(c.num)) {
            c.kind = Cell::Error;
            c.text = QStringLiteral("#NUM!");
        }
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        c.kind = Cell::Bool;
        c.num = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        // Counting from 30 December 1899 matches Excel's serials from 1 March 1900 on, which is
        // day 61. The time is the fraction of a day: 2 January 1900, 18:00 gives 3 + 0.75 = 3.75.
        const QDate epoch(1899, 12, 30);
        c.kind = Cell::Number;
        c.num = double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
        // Without a date format the serial would show as a bare number. A format already chosen
        // for the cell is left alone.
        if (d->formatCode(c.style) == QLatin1String("General")) {
            StyleChange ch;
            ch.numFmt = value.typeId() == QMetaType::QDate ? QStringLiteral("dd.mm.yyyy")
                                                           : QStringLiteral("dd.mm.yyyy hh:mm");
            c.style = d->derive(c.style, ch);
        }
        return true;
    }
    default:
        break;
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return true;
    // A lone "=" is ordinary text.
    if (text.startsWith(QLatin1Char('=')) && text.size() > 1)
        return setFormula(sheet, row, col, text);
    double num;
    // A cell with the text format "@" keeps digits as text. clearCell has preserved the style, so
    // the format can still be checked here.
    if (plainNumber(text, &num) && d->formatCode(c.style) != QLatin1String("@")) {
        c.kind = Cell::Number;
        c.num = num;
        return true;
    }
    c.kind = Cell::Shared;
    c.sst = d->addString(text);
    return true;
}

// Stores the string as it is, so "12" stays text and "=A1" doesn't become a formula. An empty
// string only clears the cell.
bool Xlsx::setText(int sheet, int row, int col, const QString& text)
{
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || row > xl::kMaxRow || col < 1 || col > xl::kMaxCol)
        return false;
    Cell& c = d->clearCell(*s, row, col);
    if (text.isEmpty())
        return true;
    c.kind = Cell::Shared;
    c.sst = d->addString(text);
    return true;
}

bool Xlsx::setFormula(int sheet, int row, int col, const QString& formula)
{
    // setValue calls back only for text that passes this test, so the two can't call each other
    // endlessly.
    if (!formula.startsWith(QLatin1Char('=')) || formula.size() < 2)
        return setValue(sheet, row, col, formula);
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || row > xl::kMaxRow || col < 1 || col > xl::kMaxCol)
        return false;
    d->clearCell(*s, row, col).formula = formula.mid(1);
    return true;
}

QString Xlsx::numberFormat(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return {};
    const Cell* c = Impl::find(*s, row, col);
    // A cell that doesn't exist is shown in style 0.
    return d->formatCode(c ? c->style : 0);
}

bool Xlsx::setNumberFormat(int sheet, int row, int col, const QString& format)
{
    StyleChange ch;
    ch.numFmt = format;
    return d->restyle(sheet, row, col, ch);
}

QString Xlsx::fontColor(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return {};
    const Cell* c = Impl::find(*s, row, col);
    return opc::qs(childL(d->fontOf(c ? c->style : 0), "color").attribute("rgb").value());
}

bool Xlsx::setFontColor(int sheet, int row, int col, const QString& argb)
{
    StyleChange ch;
    ch.color = argb.toUpper();
    return d->restyle(sheet, row, col, ch);
}

bool Xlsx::isBold(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return false;
    const Cell* c = Impl::find(*s, row, col);
    const pugi::xml_node b = childL(d->fontOf(c ? c->style : 0), "b");
    // In the file a b element without val means bold; only an explicit false value turns it off.
    return b && b.attribute("val").as_bool(true);
}

bool Xlsx::setBold(int sheet, int row, int col, bool bold)
{
    StyleChange ch;
    ch.bold = bold;
    return d->restyle(sheet, row, col, ch);
}

bool Xlsx::setFontSize(int sheet, int row, int col, double points)
{
    // A font size must be positive; the cell stays as it was.
    if (points <= 0)
        return false;
    StyleChange ch;
    ch.size = points;
    return d->restyle(sheet, row, col, ch);
}

// Returns the width as stored, padding included: after setting 10 characters it is about 10.71.
// Zero means that no width is recorded for the column.
double Xlsx::columnWidth(int sheet, int col) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return 0;
    for (const ColSpec& c : d->readCols(*s))
        if (col >= c.min && col <= c.max)
            for (const auto& [k, v] : c.attrs)
                if (k == "width")
                    return QString::fromStdString(v).toDouble();
    return 0;
}

// Sets the width of a range by cutting the existing column specs at its borders. With one spec for
// columns 1 to 10 and a range of 3 to 5, the result is 1-2 unchanged, 3-5 with the new width and
// 6-10 unchanged.
bool Xlsx::setColumnWidth(int sheet, int firstCol, int lastCol, double characters)
{
    Sheet* s = d->sheet(sheet);
    if (!s || firstCol < 1 || lastCol < firstCol || lastCol > xl::kMaxCol || characters < 0 || characters > 255)
        return false;
    const std::string width = numberText(storedWidth(characters));
    std::vector<ColSpec> out;
    // Changes only the two width attributes, so a column keeps its style and other settings.
    // Without customWidth the width may be taken for an automatic one.
    auto setWidth = [&](ColSpec& c) {
        bool w = false, cw = false;
        for (auto& [k, v] : c.attrs) {
            if (k == "width") {
                v = width;
                w = true;
            } else if (k == "customWidth") {
                v.assign(1, '1');
                cw = true;
            }
        }
        if (!w)
            c.attrs.emplace_back("width", width);
        if (!cw)
            c.attrs.emplace_back("customWidth", "1");
    };
    int next = firstCol; // first column of the range not yet covered
    // The walk needs the specs in ascending order, since next only moves forward. For a range of 3
    // to 8 and specs 5-6 and 10-12 it emits 3-4, 5-6, 7-8 and then 10-12.
    for (ColSpec c : d->readCols(*s)) {
        if (c.max < firstCol || c.min > lastCol) {
            // The first spec beyond the range closes it: columns still uncovered are written
            // before that spec.
            if (c.min > lastCol && next <= lastCol) {
                ColSpec fresh{next, lastCol, {}};
                setWidth(fresh);
                out.push_back(fresh);
                next = lastCol + 1;
            }
            out.push_back(c);
            continue;
        }
        if (c.min < firstCol) {
            ColSpec left = c;
            left.max = firstCol - 1;
            out.push_back(left);
        }
        const int lo = std::max(c.min, firstCol), hi = std::min(c.max, lastCol);
        // Columns between the covered part and this spec had no entry, so they get one with
        // nothing but the width.
        if (lo > next) {
            ColSpec gap{next, lo - 1, {}};
            setWidth(gap);
            out.push_back(gap);
        }
        ColSpec mid = c;
        mid.min = lo;
        mid.max = hi;
        setWidth(mid);
        out.push_back(mid);
        next = hi + 1;
        // The part to the right keeps the old max and the old width.
        if (c.max > lastCol) {
            ColSpec right = c;
            right.min = lastCol + 1;
            out.push_back(right);
        }
    }
    // Reached with columns left when no spec lies beyond the range, for example when the sheet had
    // no specs at all.
    if (next <= lastCol) {
        ColSpec fresh{next, lastCol, {}};
        setWidth(fresh);
        out.push_back(fresh);
    }
    // The file needs its col elements in ascending order.
    std::sort(out.begin(), out.end(), [](const ColSpec& a, const ColSpec& b) { return a.min < b.min; });
    d->writeCols(*s, out);
    d->touch(*s);
    return true;
}

QString Xlsx::note(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return {};
    const pugi::xml_node c = d->noteIndex(*s).comments.value(xl::cellName(row, col));
    if (!c)
        return {};
    QString text;
    // A note may be split into several formatted runs; their texts are joined and the formatting
    // is ignored. The match is by local name because the namespace prefix differs between files.
    for (pugi::xpath_node t : c.select_nodes(".//*[local-name()='t']"))
        text += opc::qs(t.node().child_value());
    return text;
}

// A note lives in two places, the comment with its text and a VML shape that draws its box. Both
// are created if absent, and an existing shape is kept when only the text changes.
bool Xlsx::setNote(int sheet, int row, int col, const QString& text)
{
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || col < 1 || row > xl::kMaxRow || col > xl::kMaxCol)
        return false;
    // The comment and drawing parts must exist before their trees and the index are used below.
    if (!d->createNotes(*s))
        return false;
    Sheet::NoteIndex& idx = d->noteIndex(*s);
    const QString ref = xl::cellName(row, col);
    pugi::xml_node root = s->comments.document_element();
    const std::string pre = mainPrefix(root);
    pugi::xml_node comment = idx.comments.value(ref);
    if (!comment) {
        pugi::xml_node list = childL(root, "commentList");
        if (!list)
            list = root.append_child((pre + "commentList").c_str());
        comment = list.append_child((pre + "comment").c_str());
        comment.append_attribute("ref") = ref.toUtf8().constData();
        comment.append_attribute("authorId") = "0";
        idx.comments.insert(ref, comment);
    }
    // The old content goes as a whole, formatted runs included, since the new text has a single
    // run.
    while (comment.first_child())
        comment.remove_child(comment.first_child());
    pugi::xml_node t = comment.append_child((pre + "text").c_str()).append_child((pre + "t").c_str());
    // Keeps blanks at the ends of the text from being dropped by readers.
    t.append_attribute("xml:space") = "preserve";
    QString clean = text;
    clean.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.text().set(clean.toUtf8().constData());
    s->commentsDirty = true;

    // Shapes are keyed by zero-based row and column, comments by the cell's name.
    if (!idx.shapes.contains(Sheet::noteKey(row - 1, col - 1))) {
        const QByteArray idmapText = findLocal(s->vml.document_element(), "idmap").attribute("data").value();
        // A missing or unreadable idmap gives 1. The upper bound keeps idmap * 1024 within int, at
        // most 2^29.
        const int idmap = std::clamp(idmapText.trimmed().toInt(), 1, 1 << 19);
        // Shape ids come in blocks of 1024 per idmap: with idmap 1 and no shapes yet the first id
        // is 1025, the next one 1026.
        const int id = std::max(idx.maxShapeId + 1, idmap * 1024 + 1);
        // The anchor is zero-based and puts the box one column to the right and one row up. For C5
        // (row 5, column 3) it runs from column 3, row 3 to column 5, row 7, while Row and Column
        // name the cell itself as 4 and 2. The max keeps row 1 from giving a negative top.
        const QString shape =
            QStringLiteral(
                "<v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" id=\"_x0000_s%1\" type=\"#_x0000_t202\" "
                "style=\"position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:108pt;height:59.25pt;"
                "z-index:%2;visibility:hidden\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\">"
                "<v:fill color2=\"#ffffe1\"/><v:shadow on=\"t\" color=\"black\" obscured=\"t\"/>"
                "<v:path o:connecttype=\"none\"/><v:textbox style=\"mso-direction-alt:auto\">"
                "<div style=\"text-align:left\"></div></v:textbox>"
                "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/>"
                "<x:Anchor>%3, 15, %4, 2, %5, 15, %6, 16</x:Anchor><x:AutoFill>False</x:AutoFill>"
                "<x:Row>%7</x:Row><x:Column>%8</x:Column></x:ClientData></v:shape>")
                .arg(id)
                .arg(id % 1024)
                .arg(col)
                .arg(std::max(0, row - 2))
                .arg(col + 2)
                .arg(row + 2)
                .arg(row - 1)
                .arg(col - 1);
        pugi::xml_document tmp;
        opc::loadXml(tmp, shape.toUtf8());
        pugi::xml_node added = s->vml.document_element().append_copy(tmp.document_element());
        // the namespaces are declared on the root already
        added.remove_attribute("xmlns:v");
        added.remove_attribute("xmlns:o");
        added.remove_attribute("xmlns:x");
        // The index is updated by hand, so a second note on this cell finds the shape and the next
        // id is free.
        idx.shapes.insert(Sheet::noteKey(row - 1, col - 1), added);
        idx.maxShapeId = std::max(idx.maxShapeId, id);
        s->vmlDirty = true;
    }
    d->changed = true;
    return true;
}

} // namespace office
