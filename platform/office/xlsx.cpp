#include "platform/office/xlsx.h"

#include "platform/office/formula.h"
#include "platform/office/opc.h"
#include "platform/office/package.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace office {

using opc::localName;
using xl::Area;
using xl::Axis;

namespace {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kMainNsStrict = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QString kRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString kCtBase = QStringLiteral("application/vnd.openxmlformats-officedocument.");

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

QString nodeString(const pugi::xml_node& n)
{
    struct W : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    } w;
    n.print(w, "", pugi::format_raw);
    return QString::fromUtf8(w.out);
}

// Child with the given local name.
pugi::xml_node childL(const pugi::xml_node& parent, const char* local)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (opc::isElement(c, local))
            return c;
    return {};
}

// Inserts a new element so that the children keep the schema's order.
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
        if (c.type() == pugi::node_element && rank(localName(c)) > mine)
            return parent.insert_child_before(name.c_str(), c);
    return parent.append_child(name.c_str());
}

const std::vector<const char*> kSheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
    "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks",
    "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties",
    "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF",
    "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"};
const std::vector<const char*> kWorkbookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches",
    "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};
const std::vector<const char*> kFontOrder = {"b", "i", "strike", "condense", "extend", "outline", "shadow", "u",
                                             "vertAlign", "sz", "color", "name", "family", "charset", "scheme"};

void xmlEscapeInto(std::string& out, const QString& text)
{
    const QByteArray u = text.toUtf8();
    for (char ch : u) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                break; // not allowed in XML 1.0
            out += ch;
        }
    }
}

void xmlEscapeInto(std::string& out, const std::string& text)
{
    xmlEscapeInto(out, QString::fromStdString(text));
}

std::string numberText(double v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool parseNumber(const char* s, double* v)
{
    const char* end = s + std::strlen(s);
    while (s < end && *s == ' ')
        ++s;
    if (s < end && *s == '+')
        ++s;
    auto res = std::from_chars(s, end, *v);
    return res.ec == std::errc() && res.ptr == end;
}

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
    if (characters <= 0)
        return 0;
    return std::trunc((characters * 7 + 5) / 7 * 256) / 256;
}

struct Cell {
    enum Kind : unsigned char { Blank, Number, Shared, Inline, Bool, Error, Str, DateIso };
    int col = 0;
    int style = -1; // no s attribute
    Kind kind = Blank;
    bool hasValue = false; // a formula's stored value is present
    double num = 0;
    int sst = -1;
    QString text;
    QString formula;     // without '='
    QString arrayRef;    // area of an array formula
    std::string fExtra;  // other attributes of <f>
    std::string rawIs;   // rich inline text kept as written
    std::string extra;   // other attributes of <c>
};

using Attrs = std::vector<std::pair<std::string, std::string>>;

struct Row {
    Attrs attrs;
    std::vector<Cell> cells; // by column
};

struct ColSpec {
    int min = 0, max = 0;
    Attrs attrs; // without min/max
};

struct Sheet {
    QString name;
    QString part;
    QString relId;
    bool loaded = false;
    bool broken = false;
    bool dirty = false;
    pugi::xml_document doc;
    std::string pre;
    std::map<int, Row> rows;
    bool relsLoaded = false;
    opc::Relationships rels;
    bool notesLoaded = false;
    QString commentsPart, vmlPart;
    pugi::xml_document comments, vml;
    bool commentsDirty = false, vmlDirty = false;

    pugi::xml_node root() const { return doc.document_element(); }
    pugi::xml_node child(const char* local) const { return childL(root(), local); }
    pugi::xml_node ensureChild(const char* local)
    {
        pugi::xml_node n = child(local);
        return n ? n : insertOrdered(root(), pre, local, kSheetOrder);
    }
};

struct StyleChange {
    std::optional<QString> numFmt;
    std::optional<QString> color; // ARGB, empty = automatic
    std::optional<bool> bold;
    std::optional<double> size;
    bool touchesFont() const { return color || bold || size; }
    QString key() const
    {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(numFmt ? QStringLiteral("n") + *numFmt : QString(), color ? QStringLiteral("c") + *color : QString(),
                 bold ? QString::number(*bold) : QString(), size ? QString::number(*size) : QString());
    }
};

} // namespace

struct Xlsx::Impl {
    Package pkg;
    QString path;
    QString wbPart;
    pugi::xml_document wb;
    std::string wbPre;
    bool wbDirty = false;
    opc::Relationships wbRels;
    opc::ContentTypes types;
    std::vector<std::unique_ptr<Sheet>> sheets;
    int active = 1;
    bool changed = false;

    // shared strings
    bool sstLoaded = false, sstDirty = false;
    QString sstPart;
    pugi::xml_document sst;
    std::string sstPre;
    std::vector<QString> strings;
    QHash<QString, int> stringIndex;

    // styles
    bool stylesLoaded = false, stylesDirty = false;
    QString stylesPart;
    pugi::xml_document styles;
    std::string stPre;
    std::vector<pugi::xml_node> fonts, xfs;
    QHash<QString, int> fontIndex, xfIndex;
    std::map<std::pair<int, QString>, int> derived;

    bool load(QString* error);
    Sheet* sheet(int n)
    {
        if (n < 1 || n > int(sheets.size()))
            return nullptr;
        Sheet* s = sheets[size_t(n - 1)].get();
        return loadSheet(*s) ? s : nullptr;
    }
    Sheet* sheetByName(const QString& name)
    {
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i]->name.compare(name, Qt::CaseInsensitive) == 0)
                return sheet(int(i + 1));
        return nullptr;
    }
    bool loadSheet(Sheet& s);
    bool loadAll()
    {
        bool ok = true;
        for (auto& s : sheets)
            ok = loadSheet(*s) && ok;
        return ok;
    }
    void touch(Sheet& s)
    {
        s.dirty = true;
        changed = true;
    }
    std::string serializeSheet(Sheet& s);

    // cells
    static Cell* find(Sheet& s, int r, int c)
    {
        auto it = s.rows.find(r);
        if (it == s.rows.end())
            return nullptr;
        auto& cells = it->second.cells;
        auto ci = std::lower_bound(cells.begin(), cells.end(), c, [](const Cell& x, int col) { return x.col < col; });
        return ci != cells.end() && ci->col == c ? &*ci : nullptr;
    }
    static Cell& at(Sheet& s, int r, int c)
    {
        auto& cells = s.rows[r].cells;
        auto ci = std::lower_bound(cells.begin(), cells.end(), c, [](const Cell& x, int col) { return x.col < col; });
        if (ci != cells.end() && ci->col == c)
            return *ci;
        Cell cell;
        cell.col = c;
        return *cells.insert(ci, cell);
    }

    // strings
    void loadStrings();
    int addString(const QString& text);
    QString stringAt(int i)
    {
        loadStrings();
        return i >= 0 && i < int(strings.size()) ? strings[size_t(i)] : QString();
    }

    // styles
    void loadStyles();
    QString formatCode(int xf);
    int derive(int xf, const StyleChange& ch);
    int numFmtId(const QString& code);
    pugi::xml_node fontOf(int xf)
    {
        loadStyles();
        if (xfs.empty())
            return {};
        const pugi::xml_node x = xf >= 0 && xf < int(xfs.size()) ? xfs[size_t(xf)] : xfs[0];
        const int f = x.attribute("fontId").as_int();
        return f >= 0 && f < int(fonts.size()) ? fonts[size_t(f)] : pugi::xml_node();
    }

    // formulas
    struct EvalState {
        std::map<std::tuple<const Sheet*, int, int>, std::optional<double>> memo;
        std::set<std::tuple<const Sheet*, int, int>> busy;
    };
    std::optional<double> evalCell(Sheet& s, int r, int c, EvalState& st);
    xl::EvalCell lookup(Sheet& host, const QString& sheetName, int r, int c, EvalState& st);

    // structure
    void shift(Sheet& s, Axis axis, int at, int count);
    // Inserts `count` rows/columns before `at`, or deletes them from `at` (clipped at the sheet's edge).
    bool insertOrDelete(int n, Axis axis, int at, int count, bool remove)
    {
        Sheet* s = sheet(n);
        const int last = axis == Axis::Rows ? xl::kMaxRow : xl::kMaxCol;
        if (!s || at < 1 || at > last || count < 1)
            return false;
        shift(*s, axis, at, remove ? -std::min(count, last - at + 1) : count);
        return true;
    }
    void shiftCols(Sheet& s, int at, int count);
    std::vector<ColSpec> readCols(Sheet& s);
    void writeCols(Sheet& s, const std::vector<ColSpec>& cols);
    QString hostNameOfDefinedName(const pugi::xml_node& dn)
    {
        const pugi::xml_attribute local = dn.attribute("localSheetId");
        if (!local)
            return {};
        const int i = local.as_int();
        return i >= 0 && i < int(sheets.size()) ? sheets[size_t(i)]->name : QString();
    }
    template <class F> void forEachDefinedName(F f)
    {
        pugi::xml_node dns = childL(wb.document_element(), "definedNames");
        for (pugi::xml_node dn = dns.first_child(); dn;) {
            pugi::xml_node next = dn.next_sibling();
            if (opc::isElement(dn, "definedName"))
                f(dns, dn);
            dn = next;
        }
    }

    // notes
    void loadRels(Sheet& s)
    {
        if (!s.relsLoaded) {
            s.rels.load(pkg, s.part);
            s.relsLoaded = true;
        }
    }
    void loadNotes(Sheet& s);
    bool createNotes(Sheet& s);
    void shiftNotes(Sheet& s, Axis axis, int at, int count);

    bool prepareSave(QString* error);
};

// ---------------------------------------------------------------- loading

bool Xlsx::Impl::load(QString* error)
{
    sheets.clear();
    sstLoaded = sstDirty = stylesLoaded = stylesDirty = wbDirty = changed = false;
    strings.clear();
    stringIndex.clear();
    fonts.clear();
    xfs.clear();
    fontIndex.clear();
    xfIndex.clear();
    derived.clear();
    types.load(pkg);
    opc::Relationships rootRels;
    rootRels.load(pkg, QString());
    wbPart = QStringLiteral("xl/workbook.xml");
    for (const auto& r : rootRels.list())
        if (r.type.endsWith(QLatin1String("/officeDocument")) && !r.external)
            wbPart = r.part;
    bool ok = false;
    const QByteArray data = pkg.read(wbPart, &ok);
    if (!ok || !opc::loadXml(wb, data) || std::strcmp(localName(wb.document_element()), "workbook") != 0) {
        if (error)
            *error = QStringLiteral("не является книгой Excel");
        return false;
    }
    wbPre = mainPrefix(wb.document_element());
    wbRels.load(pkg, wbPart);
    for (pugi::xml_node sh : childL(wb.document_element(), "sheets").children()) {
        if (!opc::isElement(sh, "sheet"))
            continue;
        auto s = std::make_unique<Sheet>();
        s->name = opc::qs(sh.attribute("name").value());
        for (pugi::xml_attribute a : sh.attributes())
            if (std::strchr(a.name(), ':') && !std::strcmp(std::strchr(a.name(), ':') + 1, "id"))
                s->relId = opc::qs(a.value());
        if (const auto* rel = wbRels.byId(s->relId))
            s->part = rel->part;
        sheets.push_back(std::move(s));
    }
    if (sheets.empty()) {
        if (error)
            *error = QStringLiteral("книга не содержит листов");
        return false;
    }
    const pugi::xml_node view = childL(childL(wb.document_element(), "bookViews"), "workbookView");
    active = std::clamp(view.attribute("activeTab").as_int(0) + 1, 1, int(sheets.size()));
    if (auto v = wbRels.byType(QStringLiteral("sharedStrings")); !v.empty())
        sstPart = v.front()->part;
    else
        sstPart.clear();
    if (auto v = wbRels.byType(QStringLiteral("styles")); !v.empty())
        stylesPart = v.front()->part;
    else
        stylesPart.clear();
    return true;
}

bool Xlsx::Impl::loadSheet(Sheet& s)
{
    if (s.loaded)
        return true;
    if (s.broken)
        return false;
    bool ok = false;
    const QByteArray data = pkg.read(s.part, &ok);
    if (!ok || !opc::loadXml(s.doc, data) || std::strcmp(localName(s.doc.document_element()), "worksheet") != 0) {
        s.broken = true; // a chart sheet or a damaged part: no cells
        return false;
    }
    s.pre = mainPrefix(s.root());
    pugi::xml_node sd = s.child("sheetData");
    if (!sd)
        sd = insertOrdered(s.root(), s.pre, "sheetData", kSheetOrder);
    struct SharedMaster {
        QString formula;
        int row, col;
    };
    std::map<int, SharedMaster> masters;
    std::vector<std::tuple<int, int, int>> sharedUsers; // row, col, si
    int lastRow = 0;
    for (pugi::xml_node rn : sd.children()) {
        if (!opc::isElement(rn, "row"))
            continue;
        int r = rn.attribute("r").as_int(lastRow + 1);
        if (r < 1)
            r = lastRow + 1;
        lastRow = r;
        Row& row = s.rows[r];
        for (pugi::xml_attribute a : rn.attributes())
            if (std::strcmp(a.name(), "r") != 0 && std::strcmp(a.name(), "spans") != 0)
                row.attrs.emplace_back(a.name(), a.value());
        int lastCol = 0;
        for (pugi::xml_node cn : rn.children()) {
            if (!opc::isElement(cn, "c"))
                continue;
            Cell c;
            xl::CellRef ref;
            if (cn.attribute("r") && xl::parseCellRef(QString::fromUtf8(cn.attribute("r").value()), &ref))
                c.col = ref.col;
            else
                c.col = lastCol + 1;
            lastCol = c.col;
            for (pugi::xml_attribute a : cn.attributes()) {
                const char* an = a.name();
                if (!std::strcmp(an, "r") || !std::strcmp(an, "t"))
                    continue;
                if (!std::strcmp(an, "s")) {
                    c.style = a.as_int();
                    continue;
                }
                c.extra += ' ';
                c.extra += an;
                c.extra += "=\"";
                xmlEscapeInto(c.extra, std::string(a.value()));
                c.extra += '"';
            }
            const std::string t = cn.attribute("t").value();
            const pugi::xml_node vn = childL(cn, "v");
            const pugi::xml_node fn = childL(cn, "f");
            const char* v = vn.child_value();
            const bool hasV = bool(vn);
            if (t == "s") {
                c.kind = Cell::Shared;
                c.sst = std::atoi(v);
            } else if (t == "inlineStr") {
                c.kind = Cell::Inline;
                const pugi::xml_node is = childL(cn, "is");
                if (childL(is, "r")) {
                    c.rawIs = nodeString(is).toStdString();
                    for (const pugi::xpath_node& tn : is.select_nodes(".//*[local-name()='t']"))
                        c.text += QString::fromUtf8(tn.node().child_value());
                } else {
                    c.text = QString::fromUtf8(childL(is, "t").child_value());
                }
            } else if (t == "b") {
                c.kind = hasV ? Cell::Bool : Cell::Blank;
                c.num = std::atoi(v);
            } else if (t == "e") {
                c.kind = Cell::Error;
                c.text = QString::fromUtf8(v);
            } else if (t == "str") {
                c.kind = Cell::Str;
                c.text = QString::fromUtf8(v);
            } else if (t == "d") {
                c.kind = Cell::DateIso;
                c.text = QString::fromUtf8(v);
            } else if (hasV && parseNumber(v, &c.num)) {
                c.kind = Cell::Number;
            }
            if (fn) {
                c.formula = QString::fromUtf8(fn.child_value());
                c.hasValue = hasV;
                const std::string ft = fn.attribute("t").value();
                if (ft == "shared") {
                    const int si = fn.attribute("si").as_int(-1);
                    if (!c.formula.isEmpty() && fn.attribute("ref"))
                        masters[si] = {c.formula, r, c.col};
                    else
                        sharedUsers.emplace_back(r, c.col, si);
                } else {
                    for (pugi::xml_attribute a : fn.attributes()) {
                        if (!std::strcmp(a.name(), "ref") && ft == "array") {
                            c.arrayRef = QString::fromUtf8(a.value());
                            continue;
                        }
                        if (!std::strcmp(a.name(), "ref") || !std::strcmp(a.name(), "si"))
                            continue;
                        c.fExtra += ' ';
                        c.fExtra += a.name();
                        c.fExtra += "=\"";
                        xmlEscapeInto(c.fExtra, std::string(a.value()));
                        c.fExtra += '"';
                    }
                }
            }
            auto& cells = row.cells;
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
        if (c && m != masters.end())
            c->formula = xl::translateFormula(m->second.formula, r - m->second.row, col - m->second.col);
    }
    // The cells live in the model from now on.
    while (sd.first_child())
        sd.remove_child(sd.first_child());
    s.loaded = true;
    return true;
}

std::string Xlsx::Impl::serializeSheet(Sheet& s)
{
    // dimension
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    for (const auto& [r, row] : s.rows) {
        if (row.cells.empty())
            continue;
        if (!r1)
            r1 = r;
        r2 = r;
        if (!c1 || row.cells.front().col < c1)
            c1 = row.cells.front().col;
        c2 = std::max(c2, row.cells.back().col);
    }
    if (pugi::xml_node dim = s.child("dimension")) {
        const QString ref = r1 ? xl::areaName({r1, c1, r2, c2}) : QStringLiteral("A1");
        setAttr(dim, "ref", ref.toUtf8().constData());
    }
    const std::string& p = s.pre;
    std::string out;
    out.reserve(64 * 1024);
    for (const auto& [r, row] : s.rows) {
        if (row.cells.empty() && row.attrs.empty())
            continue;
        out += '<';
        out += p;
        out += "row r=\"";
        out += std::to_string(r);
        out += '"';
        for (const auto& [k, v] : row.attrs) {
            out += ' ';
            out += k;
            out += "=\"";
            xmlEscapeInto(out, v);
            out += '"';
        }
        if (row.cells.empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        const std::string rowText = std::to_string(r);
        for (const Cell& c : row.cells) {
            out += '<';
            out += p;
            out += "c r=\"";
            out += xl::columnName(c.col).toStdString();
            out += rowText;
            out += '"';
            if (c.style >= 0) {
                out += " s=\"";
                out += std::to_string(c.style);
                out += '"';
            }
            const bool formula = !c.formula.isEmpty();
            const bool value = !formula || c.hasValue;
            const char* t = nullptr;
            if (value) {
                switch (c.kind) {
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
            out += c.extra;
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
                out += c.fExtra;
                if (!c.arrayRef.isEmpty()) {
                    out += " ref=\"";
                    xmlEscapeInto(out, c.arrayRef);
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
                    if (!c.rawIs.empty()) {
                        out += c.rawIs;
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
                    case Cell::Number: out += numberText(c.num); break;
                    case Cell::Shared:
                        if (formula)
                            xmlEscapeInto(out, stringAt(c.sst));
                        else
                            out += std::to_string(c.sst);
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
    pugi::xml_node sd = s.child("sheetData");
    pugi::xml_node marker = sd.append_child(pugi::node_pi);
    marker.set_name("kestor-sheetdata");
    QByteArray xml = opc::saveXml(s.doc);
    sd.remove_child(marker);
    const QByteArray tag("<?kestor-sheetdata?>");
    const qsizetype pos = xml.indexOf(tag);
    std::string result(xml.constData(), size_t(pos));
    result += out;
    result.append(xml.constData() + pos + tag.size(), size_t(xml.size() - pos - tag.size()));
    return result;
}

// ---------------------------------------------------------------- shared strings

void Xlsx::Impl::loadStrings()
{
    if (sstLoaded)
        return;
    sstLoaded = true;
    bool ok = false;
    const QByteArray data = sstPart.isEmpty() ? QByteArray() : pkg.read(sstPart, &ok);
    if (!ok || !opc::loadXml(sst, data)) {
        sst.reset();
        pugi::xml_node root = sst.append_child("sst");
        root.append_attribute("xmlns") = kMainNs;
        sstPre.clear();
        return;
    }
    sstPre = mainPrefix(sst.document_element());
    for (pugi::xml_node si : sst.document_element().children()) {
        if (!opc::isElement(si, "si"))
            continue;
        QString text;
        bool plain = true;
        for (pugi::xml_node c : si.children()) {
            if (opc::isElement(c, "t")) {
                text += QString::fromUtf8(c.child_value());
            } else if (opc::isElement(c, "r")) {
                plain = false;
                text += QString::fromUtf8(childL(c, "t").child_value());
            }
        }
        if (plain && !stringIndex.contains(text))
            stringIndex.insert(text, int(strings.size()));
        strings.push_back(text);
    }
}

int Xlsx::Impl::addString(const QString& text)
{
    loadStrings();
    auto it = stringIndex.constFind(text);
    if (it != stringIndex.constEnd())
        return *it;
    pugi::xml_node si = sst.document_element().append_child((sstPre + "si").c_str());
    pugi::xml_node t = si.append_child((sstPre + "t").c_str());
    t.append_attribute("xml:space") = "preserve";
    t.text().set(text.toUtf8().constData());
    const int i = int(strings.size());
    strings.push_back(text);
    stringIndex.insert(text, i);
    sstDirty = true;
    return i;
}

// ---------------------------------------------------------------- styles

void Xlsx::Impl::loadStyles()
{
    if (stylesLoaded)
        return;
    stylesLoaded = true;
    bool ok = false;
    const QByteArray data = stylesPart.isEmpty() ? QByteArray() : pkg.read(stylesPart, &ok);
    if (!ok || !opc::loadXml(styles, data)) {
        styles.reset();
        opc::loadXml(styles,
                     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                     "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
                     "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                     "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                     "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                     "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                     "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                     "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                     "</styleSheet>");
        stylesDirty = true; // a new part
    }
    stPre = mainPrefix(styles.document_element());
    pugi::xml_node root = styles.document_element();
    pugi::xml_node fontsNode = childL(root, "fonts");
    for (pugi::xml_node f : fontsNode.children())
        if (opc::isElement(f, "font"))
            fonts.push_back(f);
    pugi::xml_node xfsNode = childL(root, "cellXfs");
    for (pugi::xml_node x : xfsNode.children())
        if (opc::isElement(x, "xf"))
            xfs.push_back(x);
    for (size_t i = 0; i < fonts.size(); ++i)
        if (!fontIndex.contains(nodeString(fonts[i])))
            fontIndex.insert(nodeString(fonts[i]), int(i));
    for (size_t i = 0; i < xfs.size(); ++i)
        if (!xfIndex.contains(nodeString(xfs[i])))
            xfIndex.insert(nodeString(xfs[i]), int(i));
}

QString Xlsx::Impl::formatCode(int xf)
{
    loadStyles();
    if (xfs.empty())
        return QStringLiteral("General");
    const pugi::xml_node x = xf >= 0 && xf < int(xfs.size()) ? xfs[size_t(xf)] : xfs[0];
    const int id = x.attribute("numFmtId").as_int();
    for (pugi::xml_node nf : childL(styles.document_element(), "numFmts").children())
        if (nf.attribute("numFmtId").as_int(-1) == id)
            return opc::qs(nf.attribute("formatCode").value());
    auto it = builtinFormats().find(id);
    return it != builtinFormats().end() ? it->second : QStringLiteral("General");
}

int Xlsx::Impl::numFmtId(const QString& code)
{
    for (const auto& [id, c] : builtinFormats())
        if (c.compare(code, Qt::CaseInsensitive) == 0)
            return id;
    pugi::xml_node root = styles.document_element();
    pugi::xml_node nfs = childL(root, "numFmts");
    int maxId = 163;
    for (pugi::xml_node nf : nfs.children()) {
        if (opc::qs(nf.attribute("formatCode").value()) == code)
            return nf.attribute("numFmtId").as_int();
        maxId = std::max(maxId, nf.attribute("numFmtId").as_int());
    }
    if (!nfs)
        nfs = root.prepend_child((stPre + "numFmts").c_str());
    pugi::xml_node nf = nfs.append_child((stPre + "numFmt").c_str());
    nf.append_attribute("numFmtId") = maxId + 1;
    nf.append_attribute("formatCode") = code.toUtf8().constData();
    int count = 0;
    for (pugi::xml_node c : nfs.children())
        count += opc::isElement(c, "numFmt");
    setAttr(nfs, "count", std::to_string(count).c_str());
    return maxId + 1;
}

int Xlsx::Impl::derive(int xf, const StyleChange& ch)
{
    loadStyles();
    const QString changeKey = ch.key();
    if (auto it = derived.find({xf, changeKey}); it != derived.end())
        return it->second;
    pugi::xml_document tmp;
    pugi::xml_node x = tmp.append_copy(xf >= 0 && xf < int(xfs.size()) ? xfs[size_t(xf)] : xfs[0]);
    if (ch.numFmt) {
        setAttr(x, "numFmtId", std::to_string(numFmtId(*ch.numFmt)).c_str());
        setAttr(x, "applyNumberFormat", "1");
    }
    if (ch.touchesFont()) {
        pugi::xml_document ftmp;
        const int fid = x.attribute("fontId").as_int();
        pugi::xml_node f = fid >= 0 && fid < int(fonts.size()) ? ftmp.append_copy(fonts[size_t(fid)])
                                                                 : ftmp.append_child((stPre + "font").c_str());
        if (ch.bold) {
            while (pugi::xml_node b = childL(f, "b"))
                f.remove_child(b);
            if (*ch.bold)
                insertOrdered(f, stPre, "b", kFontOrder);
        }
        if (ch.color) {
            while (pugi::xml_node c = childL(f, "color"))
                f.remove_child(c);
            if (!ch.color->isEmpty())
                insertOrdered(f, stPre, "color", kFontOrder).append_attribute("rgb") = ch.color->toUtf8().constData();
        }
        if (ch.size) {
            pugi::xml_node sz = childL(f, "sz");
            if (!sz)
                sz = insertOrdered(f, stPre, "sz", kFontOrder);
            setAttr(sz, "val", numberText(*ch.size).c_str());
        }
        const QString key = nodeString(f);
        int newFont;
        if (auto it = fontIndex.constFind(key); it != fontIndex.constEnd()) {
            newFont = *it;
        } else {
            pugi::xml_node fontsNode = childL(styles.document_element(), "fonts");
            fonts.push_back(fontsNode.append_copy(f));
            newFont = int(fonts.size() - 1);
            fontIndex.insert(key, newFont);
            setAttr(fontsNode, "count", std::to_string(fonts.size()).c_str());
        }
        setAttr(x, "fontId", std::to_string(newFont).c_str());
        setAttr(x, "applyFont", "1");
    }
    const QString key = nodeString(x);
    int result;
    if (auto it = xfIndex.constFind(key); it != xfIndex.constEnd()) {
        result = *it;
    } else {
        pugi::xml_node xfsNode = childL(styles.document_element(), "cellXfs");
        xfs.push_back(xfsNode.append_copy(x));
        result = int(xfs.size() - 1);
        xfIndex.insert(key, result);
        setAttr(xfsNode, "count", std::to_string(xfs.size()).c_str());
        stylesDirty = true;
    }
    derived[{xf, changeKey}] = result;
    return result;
}

// ---------------------------------------------------------------- formulas

xl::EvalCell Xlsx::Impl::lookup(Sheet& host, const QString& sheetName, int r, int c, EvalState& st)
{
    Sheet* s = sheetName.isEmpty() ? &host : sheetByName(sheetName);
    if (!s)
        return {xl::EvalCell::Other, 0};
    const Cell* cell = find(*s, r, c);
    if (!cell)
        return {};
    if (!cell->formula.isEmpty()) {
        auto v = evalCell(*s, r, c, st);
        return v ? xl::EvalCell{xl::EvalCell::Number, *v} : xl::EvalCell{xl::EvalCell::Other, 0};
    }
    switch (cell->kind) {
    case Cell::Blank: return {};
    case Cell::Number: return {xl::EvalCell::Number, cell->num};
    case Cell::Shared:
    case Cell::Inline:
    case Cell::Str: return {xl::EvalCell::Text, 0};
    default: return {xl::EvalCell::Other, 0};
    }
}

std::optional<double> Xlsx::Impl::evalCell(Sheet& s, int r, int c, EvalState& st)
{
    const auto key = std::make_tuple(static_cast<const Sheet*>(&s), r, c);
    if (auto it = st.memo.find(key); it != st.memo.end())
        return it->second;
    if (st.busy.count(key))
        return std::nullopt; // circular
    const Cell* cell = find(s, r, c);
    if (!cell || cell->formula.isEmpty() || !cell->arrayRef.isEmpty())
        return std::nullopt;
    st.busy.insert(key);
    const QString f = cell->formula;
    auto v = xl::evaluate(f, [&](const QString& sheet, int rr, int cc) { return lookup(s, sheet, rr, cc, st); });
    st.busy.erase(key);
    st.memo[key] = v;
    return v;
}

// ---------------------------------------------------------------- structure

std::vector<ColSpec> Xlsx::Impl::readCols(Sheet& s)
{
    std::vector<ColSpec> out;
    for (pugi::xml_node c : s.child("cols").children()) {
        if (!opc::isElement(c, "col"))
            continue;
        ColSpec spec;
        spec.min = c.attribute("min").as_int();
        spec.max = c.attribute("max").as_int(spec.min);
        for (pugi::xml_attribute a : c.attributes())
            if (std::strcmp(a.name(), "min") && std::strcmp(a.name(), "max"))
                spec.attrs.emplace_back(a.name(), a.value());
        if (spec.min >= 1 && spec.max >= spec.min)
            out.push_back(spec);
    }
    std::sort(out.begin(), out.end(), [](const ColSpec& a, const ColSpec& b) { return a.min < b.min; });
    return out;
}

void Xlsx::Impl::writeCols(Sheet& s, const std::vector<ColSpec>& cols)
{
    pugi::xml_node node = s.child("cols");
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

void Xlsx::Impl::shiftCols(Sheet& s, int at, int count)
{
    std::vector<ColSpec> cols = readCols(s);
    if (cols.empty())
        return;
    std::vector<ColSpec> out;
    for (ColSpec c : cols) {
        if (count > 0 && c.max == at - 1) {
            // new columns take the width of the column to their left
            out.push_back(c);
            ColSpec added = c;
            added.min = at;
            added.max = std::min(at + count - 1, xl::kMaxCol);
            out.push_back(added);
            continue;
        }
        int lo = c.min, hi = c.max;
        Area a{1, lo, 1, hi};
        if (!xl::shiftArea(a, Axis::Columns, at, count))
            continue;
        c.min = a.col1;
        c.max = a.col2;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const ColSpec& a, const ColSpec& b) { return a.min < b.min; });
    // merge a span that now overlaps the next one (cannot happen by construction, but keep them disjoint)
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i].min <= out[i - 1].max)
            out[i].min = out[i - 1].max + 1;
    out.erase(std::remove_if(out.begin(), out.end(), [](const ColSpec& c) { return c.max < c.min; }), out.end());
    writeCols(s, out);
}

void Xlsx::Impl::shift(Sheet& s, Axis axis, int at, int count)
{
    loadAll();
    const bool rows = axis == Axis::Rows;
    // cells of the sheet
    if (rows) {
        std::map<int, Row> moved;
        const Row* templ = nullptr;
        if (count > 0) {
            auto above = s.rows.find(at - 1);
            if (above != s.rows.end())
                templ = &above->second;
        }
        for (auto& [r, row] : s.rows) {
            if (count > 0) {
                if (r >= at) {
                    if (r + count <= xl::kMaxRow)
                        moved.emplace(r + count, std::move(row));
                } else {
                    moved.emplace(r, std::move(row));
                }
            } else {
                const int n = -count;
                if (r < at)
                    moved.emplace(r, std::move(row));
                else if (r >= at + n)
                    moved.emplace(r - n, std::move(row));
            }
        }
        if (templ) {
            const Row& t = moved[at - 1];
            Row fresh;
            for (const auto& kv : t.attrs)
                if (kv.first == "ht" || kv.first == "customHeight" || kv.first == "s" || kv.first == "customFormat")
                    fresh.attrs.push_back(kv);
            for (const Cell& c : t.cells) {
                if (c.style < 0)
                    continue;
                Cell nc;
                nc.col = c.col;
                nc.style = c.style;
                fresh.cells.push_back(nc);
            }
            if (!fresh.attrs.empty() || !fresh.cells.empty())
                for (int k = 0; k < count; ++k)
                    moved[at + k] = fresh;
        }
        s.rows = std::move(moved);
    } else {
        for (auto& [r, row] : s.rows) {
            std::vector<Cell> cells;
            cells.reserve(row.cells.size() + size_t(std::max(count, 0)));
            const Cell* left = nullptr;
            for (const Cell& c : row.cells)
                if (c.col == at - 1)
                    left = &c;
            for (Cell& c : row.cells) {
                if (count > 0) {
                    if (c.col >= at)
                        c.col += count;
                    if (c.col <= xl::kMaxCol)
                        cells.push_back(std::move(c));
                } else {
                    const int n = -count;
                    if (c.col < at) {
                        cells.push_back(std::move(c));
                    } else if (c.col >= at + n) {
                        c.col -= n;
                        cells.push_back(std::move(c));
                    }
                }
            }
            if (count > 0 && left && left->style >= 0) {
                for (int k = 0; k < count; ++k) {
                    Cell nc;
                    nc.col = at + k;
                    nc.style = left->style;
                    cells.push_back(nc);
                }
                std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.col < b.col; });
            }
            row.cells = std::move(cells);
        }
        shiftCols(s, at, count);
    }
    // formulas of every sheet
    for (auto& t : sheets) {
        if (!t->loaded)
            continue;
        bool any = false;
        for (auto& [r, row] : t->rows) {
            for (Cell& c : row.cells) {
                if (c.formula.isEmpty())
                    continue;
                const QString f = xl::shiftFormula(c.formula, t->name, s.name, axis, at, count);
                if (f != c.formula) {
                    c.formula = f;
                    any = true;
                }
                if (t.get() == &s && !c.arrayRef.isEmpty()) {
                    Area a;
                    if (xl::parseArea(c.arrayRef, &a) && xl::shiftArea(a, axis, at, count))
                        c.arrayRef = xl::areaName(a);
                }
            }
        }
        if (any)
            touch(*t);
    }
    // areas kept in the sheet's XML
    auto shiftRef = [&](const QString& text) {
        QStringList out;
        for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            Area a;
            if (!xl::parseArea(part, &a)) {
                out << part;
                continue;
            }
            if (xl::shiftArea(a, axis, at, count))
                out << xl::areaName(a);
        }
        return out.join(QLatin1Char(' '));
    };
    auto shiftAttr = [&](pugi::xml_node n, const char* attr) {
        const QString v = shiftRef(opc::qs(n.attribute(attr).value()));
        if (v.isEmpty()) {
            n.parent().remove_child(n);
            return false;
        }
        setAttr(n, attr, v.toUtf8().constData());
        return true;
    };
    auto shiftFormulaText = [&](pugi::xml_node n) {
        const QString f = opc::qs(n.child_value());
        n.text().set(xl::shiftFormula(f, s.name, s.name, axis, at, count).toUtf8().constData());
    };
    if (pugi::xml_node mc = s.child("mergeCells")) {
        int kept = 0;
        for (pugi::xml_node m = mc.first_child(); m;) {
            pugi::xml_node next = m.next_sibling();
            if (opc::isElement(m, "mergeCell")) {
                Area a;
                if (xl::parseArea(opc::qs(m.attribute("ref").value()), &a) && xl::shiftArea(a, axis, at, count)
                    && !(a.row1 == a.row2 && a.col1 == a.col2)) {
                    setAttr(m, "ref", xl::areaName(a).toUtf8().constData());
                    ++kept;
                } else {
                    mc.remove_child(m);
                }
            }
            m = next;
        }
        if (kept)
            setAttr(mc, "count", std::to_string(kept).c_str());
        else
            s.root().remove_child(mc);
    }
    for (pugi::xml_node cf = s.root().first_child(); cf;) {
        pugi::xml_node next = cf.next_sibling();
        if (opc::isElement(cf, "conditionalFormatting") && shiftAttr(cf, "sqref"))
            for (pugi::xml_node rule : cf.children())
                for (pugi::xml_node f : rule.children())
                    if (opc::isElement(f, "formula"))
                        shiftFormulaText(f);
        cf = next;
    }
    if (pugi::xml_node dvs = s.child("dataValidations")) {
        for (pugi::xml_node dv = dvs.first_child(); dv;) {
            pugi::xml_node next = dv.next_sibling();
            if (opc::isElement(dv, "dataValidation") && shiftAttr(dv, "sqref"))
                for (pugi::xml_node f : dv.children())
                    if (opc::isElement(f, "formula1") || opc::isElement(f, "formula2"))
                        shiftFormulaText(f);
            dv = next;
        }
        int n = 0;
        for (pugi::xml_node dv : dvs.children())
            n += opc::isElement(dv, "dataValidation");
        if (n)
            setAttr(dvs, "count", std::to_string(n).c_str());
        else
            s.root().remove_child(dvs);
    }
    if (pugi::xml_node hl = s.child("hyperlinks")) {
        for (pugi::xml_node h = hl.first_child(); h;) {
            pugi::xml_node next = h.next_sibling();
            if (opc::isElement(h, "hyperlink"))
                shiftAttr(h, "ref");
            h = next;
        }
        if (!hl.first_child())
            s.root().remove_child(hl);
    }
    if (pugi::xml_node af = s.child("autoFilter"))
        shiftAttr(af, "ref");
    // workbook names
    forEachDefinedName([&](pugi::xml_node parent, pugi::xml_node dn) {
        const QString f = opc::qs(dn.child_value());
        const QString g = xl::shiftFormula(f, hostNameOfDefinedName(dn), s.name, axis, at, count);
        if (f != g) {
            dn.text().set(g.toUtf8().constData());
            wbDirty = true;
        }
        (void)parent;
    });
    shiftNotes(s, axis, at, count);
    touch(s);
}

// ---------------------------------------------------------------- notes

void Xlsx::Impl::loadNotes(Sheet& s)
{
    if (s.notesLoaded)
        return;
    s.notesLoaded = true;
    loadRels(s);
    bool ok = false;
    if (auto v = s.rels.byType(QStringLiteral("comments")); !v.empty()) {
        const QByteArray data = pkg.read(v.front()->part, &ok);
        if (ok && opc::loadXml(s.comments, data))
            s.commentsPart = v.front()->part;
    }
    if (auto v = s.rels.byType(QStringLiteral("vmlDrawing")); !v.empty()) {
        const QByteArray data = pkg.read(v.front()->part, &ok);
        if (ok && opc::loadXml(s.vml, data))
            s.vmlPart = v.front()->part;
    }
}

bool Xlsx::Impl::createNotes(Sheet& s)
{
    loadNotes(s);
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
        opc::loadXml(s.comments, "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                 "<authors><author></author></authors><commentList/></comments>");
        s.rels.add(kRelBase + QStringLiteral("comments"),
                   relativeTarget(s.part, s.commentsPart));
        types.setOverride(s.commentsPart, kCtBase + QStringLiteral("spreadsheetml.comments+xml"));
        pkg.write(s.commentsPart, QByteArray()); // reserve the name
        s.commentsDirty = true;
    }
    if (s.vmlPart.isEmpty()) {
        s.vmlPart = freeName(QStringLiteral("xl/drawings/vmlDrawing%1.vml"));
        const int idmap = 100 + int(std::find_if(sheets.begin(), sheets.end(),
                                                 [&](const auto& p) { return p.get() == &s; })
                                    - sheets.begin());
        s.vml.reset();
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
        pugi::xml_node ld = s.child("legacyDrawing");
        if (!ld)
            ld = s.ensureChild("legacyDrawing");
        pugi::xml_attribute rid = ld.attribute("r:id");
        if (!rid)
            rid = ld.append_attribute("r:id");
        rid.set_value(id.toUtf8().constData());
        if (!s.root().attribute("xmlns:r"))
            s.root().append_attribute("xmlns:r") = kRelNs;
        s.vmlDirty = true;
        touch(s);
    }
    return true;
}

namespace {

pugi::xml_node findLocal(const pugi::xml_node& parent, const char* local)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (opc::isElement(c, local))
            return c;
        if (pugi::xml_node d = findLocal(c, local))
            return d;
    }
    return {};
}

// VML note shapes: (shape, 0-based row, 0-based column).
std::vector<std::tuple<pugi::xml_node, int, int>> noteShapes(const pugi::xml_document& vml)
{
    std::vector<std::tuple<pugi::xml_node, int, int>> out;
    for (pugi::xml_node sh : vml.document_element().children()) {
        if (!opc::isElement(sh, "shape"))
            continue;
        const pugi::xml_node cd = findLocal(sh, "ClientData");
        if (!cd || std::strcmp(cd.attribute("ObjectType").value(), "Note") != 0)
            continue;
        out.emplace_back(sh, std::atoi(childL(cd, "Row").child_value()), std::atoi(childL(cd, "Column").child_value()));
    }
    return out;
}

} // namespace

void Xlsx::Impl::shiftNotes(Sheet& s, Axis axis, int at, int count)
{
    loadNotes(s);
    const bool rows = axis == Axis::Rows;
    if (!s.commentsPart.isEmpty()) {
        pugi::xml_node list = childL(s.comments.document_element(), "commentList");
        for (pugi::xml_node c = list.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            Area a;
            if (opc::isElement(c, "comment") && xl::parseArea(opc::qs(c.attribute("ref").value()), &a)) {
                if (xl::shiftArea(a, axis, at, count))
                    setAttr(c, "ref", xl::areaName(a).toUtf8().constData());
                else
                    list.remove_child(c);
                s.commentsDirty = true;
            }
            c = next;
        }
    }
    if (!s.vmlPart.isEmpty()) {
        for (auto& [sh, r, c] : noteShapes(s.vml)) {
            int pos = (rows ? r : c) + 1, end = pos;
            Area a = rows ? Area{pos, 1, end, 1} : Area{1, pos, 1, end};
            if (!xl::shiftArea(a, axis, at, count)) {
                s.vml.document_element().remove_child(sh);
                s.vmlDirty = true;
                continue;
            }
            const int moved = (rows ? a.row1 : a.col1) - 1;
            const int delta = moved - (pos - 1);
            if (!delta)
                continue;
            pugi::xml_node cd = findLocal(sh, "ClientData");
            childL(cd, rows ? "Row" : "Column").text().set(moved);
            if (pugi::xml_node anchor = childL(cd, "Anchor")) {
                QStringList v = opc::qs(anchor.child_value()).split(QLatin1Char(','));
                if (v.size() == 8) {
                    for (int idx : rows ? std::vector<int>{2, 6} : std::vector<int>{0, 4})
                        v[idx] = QString::number(v[idx].trimmed().toInt() + delta);
                    anchor.text().set(v.join(QStringLiteral(", ")).toUtf8().constData());
                }
            }
            s.vmlDirty = true;
        }
    }
}

// ---------------------------------------------------------------- saving

bool Xlsx::Impl::prepareSave(QString* error)
{
    if (!changed && !wbDirty)
        return true;
    loadAll();
    // Stored values of formulas: computed where possible, else dropped where
    // they may have gone stale.
    EvalState st;
    for (auto& s : sheets) {
        if (!s->loaded)
            continue;
        for (auto& [r, row] : s->rows) {
            for (Cell& c : row.cells) {
                if (c.formula.isEmpty())
                    continue;
                auto v = evalCell(*s, r, c.col, st);
                if (v && !(c.hasValue && c.kind == Cell::Number && c.num == *v)) {
                    c.kind = Cell::Number;
                    c.num = *v;
                    c.hasValue = true;
                    s->dirty = true;
                }
            }
        }
    }
    for (auto& s : sheets) {
        if (!s->loaded)
            continue;
        for (auto& [r, row] : s->rows) {
            for (Cell& c : row.cells) {
                if (c.formula.isEmpty() || !c.hasValue)
                    continue;
                if (st.memo[std::make_tuple(static_cast<const Sheet*>(s.get()), r, c.col)])
                    continue;
                if (s->dirty || xl::mentionsSheet(c.formula)) {
                    c.hasValue = false;
                    c.kind = Cell::Blank;
                    c.text.clear();
                    s->dirty = true;
                }
            }
        }
    }
    // active sheet
    pugi::xml_node wroot = wb.document_element();
    pugi::xml_node bookViews = childL(wroot, "bookViews");
    if (!bookViews)
        bookViews = insertOrdered(wroot, wbPre, "bookViews", kWorkbookOrder);
    pugi::xml_node view = childL(bookViews, "workbookView");
    if (!view)
        view = bookViews.append_child((wbPre + "workbookView").c_str());
    setAttr(view, "activeTab", std::to_string(active - 1).c_str());
    if (view.attribute("firstSheet").as_int() > active - 1)
        view.remove_attribute("firstSheet");
    for (size_t i = 0; i < sheets.size(); ++i) {
        Sheet& s = *sheets[i];
        if (!s.loaded)
            continue;
        pugi::xml_node sv = childL(s.child("sheetViews"), "sheetView");
        if (!sv)
            continue;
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
    setAttr(calc, "fullCalcOnLoad", "1");
    wbDirty = true;
    for (const auto* r : wbRels.byType(QStringLiteral("calcChain"))) {
        const QString part = r->part, id = r->id;
        pkg.remove(part);
        types.removeOverride(part);
        wbRels.removeId(id);
        break;
    }

    // parts
    for (auto& s : sheets) {
        if (s->loaded && s->dirty) {
            pkg.write(s->part, QByteArray::fromStdString(serializeSheet(*s)));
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
        if (s->relsLoaded)
            s->rels.store(pkg);
    }
    if (sstDirty) {
        if (sstPart.isEmpty()) {
            sstPart = resolvePartName(wbPart, QStringLiteral("sharedStrings.xml"));
            wbRels.add(kRelBase + QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml"));
            types.setOverride(sstPart, kCtBase + QStringLiteral("spreadsheetml.sharedStrings+xml"));
        }
        pugi::xml_node root = sst.document_element();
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
    (void)error;
    return true;
}

// ---------------------------------------------------------------- public

Xlsx::Xlsx() : d(std::make_unique<Impl>()) {}
Xlsx::~Xlsx() = default;
Xlsx::Xlsx(Xlsx&&) noexcept = default;
Xlsx& Xlsx::operator=(Xlsx&&) noexcept = default;

bool Xlsx::open(const QString& path, QString* error)
{
    if (!openDocumentFile(d->pkg, path, error, [this](QString* e) { return d->load(e); }))
        return false;
    d->path = path;
    return true;
}

bool Xlsx::openData(const QByteArray& data, QString* error)
{
    d->path.clear();
    return d->pkg.openData(data, error) && d->load(error);
}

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
    d->loadStyles(); // a new workbook gets its styles part
    d->changed = true;
}

QString Xlsx::path() const { return d->path; }

bool Xlsx::modified() const { return d->changed || d->wbDirty || d->sstDirty || d->stylesDirty; }

QByteArray Xlsx::toData(QString* error)
{
    if (!d->prepareSave(error))
        return {};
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
    if (!d->prepareSave(error) || !d->pkg.save(path, error))
        return false;
    d->path = path;
    return true;
}

int Xlsx::sheetCount() const { return int(d->sheets.size()); }

QString Xlsx::sheetName(int sheet) const
{
    return sheet >= 1 && sheet <= sheetCount() ? d->sheets[size_t(sheet - 1)]->name : QString();
}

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
    if (sheet < 1 || sheet > sheetCount() || sheet == d->active)
        return;
    d->active = sheet;
    d->wbDirty = true;
    d->changed = true;
}

bool Xlsx::renameSheet(int sheet, const QString& name)
{
    if (sheet < 1 || sheet > sheetCount())
        return false;
    static const QRegularExpression bad(QStringLiteral("[:\\\\/?*\\[\\]]"));
    if (name.isEmpty() || name.size() > 31 || name.contains(bad) || name.startsWith(QLatin1Char('\''))
        || name.endsWith(QLatin1Char('\'')))
        return false;
    const int other = sheetNumber(name);
    if (other && other != sheet)
        return false;
    Sheet& s = *d->sheets[size_t(sheet - 1)];
    if (s.name == name)
        return true;
    d->loadAll();
    const QString old = s.name;
    for (auto& t : d->sheets) {
        bool any = false;
        for (auto& [r, row] : t->rows) {
            for (Cell& c : row.cells) {
                if (c.formula.isEmpty())
                    continue;
                const QString f = xl::renameSheetInFormula(c.formula, old, name);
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
    if (sheet < 1 || sheet > sheetCount() || sheetCount() < 2)
        return false;
    d->loadAll();
    const QString name = d->sheets[size_t(sheet - 1)]->name;
    const QString part = d->sheets[size_t(sheet - 1)]->part;
    const QString relId = d->sheets[size_t(sheet - 1)]->relId;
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
    d->wbRels.removeId(relId);
    d->pkg.remove(part);
    d->pkg.remove(relsPartName(part));
    d->types.removeOverride(part);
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
    for (auto it = s->rows.rbegin(); it != s->rows.rend(); ++it)
        if (!it->second.cells.empty())
            return it->first;
    return 0;
}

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

QVariant Xlsx::value(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return {};
    const Cell* c = Impl::find(*s, row, col);
    if (!c)
        return {};
    if (!c->formula.isEmpty()) {
        Impl::EvalState st;
        if (auto v = d->evalCell(*s, row, col, st))
            return *v;
        if (!c->hasValue)
            return {};
    }
    switch (c->kind) {
    case Cell::Blank: return {};
    case Cell::Number: return c->num;
    case Cell::Shared: return d->stringAt(c->sst);
    case Cell::Bool: return c->num != 0;
    default: return c->text;
    }
}

QVariant Xlsx::storedValue(int sheet, int row, int col)
{
    QString error;
    d->prepareSave(&error); // brings stored values up to date (the parts are written again on save)
    d->changed = true;      // keep the workbook due for saving
    Sheet* s = d->sheet(sheet);
    const Cell* c = s ? Impl::find(*s, row, col) : nullptr;
    if (!c || (!c->formula.isEmpty() && !c->hasValue))
        return {};
    return value(sheet, row, col);
}

QString Xlsx::formula(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    const Cell* c = s ? Impl::find(*s, row, col) : nullptr;
    return c && !c->formula.isEmpty() ? QLatin1Char('=') + c->formula : QString();
}

namespace {

// "12", "-3,5", "1.25": plain decimal numbers with up to 15 significant digits,
// no leading zeros (a code like "007" stays text).
bool plainNumber(const QString& text, double* v)
{
    static const QRegularExpression re(QStringLiteral("^[-+]?(0|[1-9][0-9]*)([.,][0-9]+)?$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    int digits = 0;
    for (QChar c : t)
        digits += c.isDigit();
    if (digits > 15)
        return false;
    QString n = t;
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *v = n.toDouble(&ok);
    return ok;
}

} // namespace

bool Xlsx::setValue(int sheet, int row, int col, const QVariant& value)
{
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || row > xl::kMaxRow || col < 1 || col > xl::kMaxCol)
        return false;
    Cell& c = Impl::at(*s, row, col);
    const int style = c.style;
    const std::string extra = c.extra;
    c = Cell();
    c.col = col;
    c.style = style;
    c.extra = extra;
    d->touch(*s);
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::Bool:
        c.kind = Cell::Bool;
        c.num = value.toBool() ? 1 : 0;
        return true;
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
        c.kind = Cell::Number;
        c.num = value.toDouble();
        if (!std::isfinite(c.num)) {
            c.kind = Cell::Error;
            c.text = QStringLiteral("#NUM!");
        }
        return true;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        const QDate epoch(1899, 12, 30);
        c.kind = Cell::Number;
        c.num = double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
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
    if (text.startsWith(QLatin1Char('=')) && text.size() > 1)
        return setFormula(sheet, row, col, text);
    double num;
    if (plainNumber(text, &num) && d->formatCode(c.style) != QLatin1String("@")) {
        c.kind = Cell::Number;
        c.num = num;
        return true;
    }
    c.kind = Cell::Shared;
    c.sst = d->addString(text);
    return true;
}

bool Xlsx::setFormula(int sheet, int row, int col, const QString& formula)
{
    if (!formula.startsWith(QLatin1Char('=')) || formula.size() < 2)
        return setValue(sheet, row, col, formula);
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || row > xl::kMaxRow || col < 1 || col > xl::kMaxCol)
        return false;
    Cell& c = Impl::at(*s, row, col);
    const int style = c.style;
    const std::string extra = c.extra;
    c = Cell();
    c.col = col;
    c.style = style;
    c.extra = extra;
    c.formula = formula.mid(1);
    d->touch(*s);
    return true;
}

QString Xlsx::numberFormat(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return {};
    const Cell* c = Impl::find(*s, row, col);
    return d->formatCode(c ? c->style : 0);
}

bool Xlsx::setNumberFormat(int sheet, int row, int col, const QString& format)
{
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || col < 1 || row > xl::kMaxRow || col > xl::kMaxCol)
        return false;
    StyleChange ch;
    ch.numFmt = format;
    Cell& c = Impl::at(*s, row, col);
    c.style = d->derive(c.style, ch);
    d->touch(*s);
    return true;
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
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || col < 1 || row > xl::kMaxRow || col > xl::kMaxCol)
        return false;
    StyleChange ch;
    ch.color = argb.toUpper();
    Cell& c = Impl::at(*s, row, col);
    c.style = d->derive(c.style, ch);
    d->touch(*s);
    return true;
}

bool Xlsx::isBold(int sheet, int row, int col) const
{
    Sheet* s = d->sheet(sheet);
    if (!s)
        return false;
    const Cell* c = Impl::find(*s, row, col);
    const pugi::xml_node b = childL(d->fontOf(c ? c->style : 0), "b");
    return b && b.attribute("val").as_bool(true);
}

bool Xlsx::setBold(int sheet, int row, int col, bool bold)
{
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || col < 1 || row > xl::kMaxRow || col > xl::kMaxCol)
        return false;
    StyleChange ch;
    ch.bold = bold;
    Cell& c = Impl::at(*s, row, col);
    c.style = d->derive(c.style, ch);
    d->touch(*s);
    return true;
}

bool Xlsx::setFontSize(int sheet, int row, int col, double points)
{
    Sheet* s = d->sheet(sheet);
    if (!s || points <= 0 || row < 1 || col < 1 || row > xl::kMaxRow || col > xl::kMaxCol)
        return false;
    StyleChange ch;
    ch.size = points;
    Cell& c = Impl::at(*s, row, col);
    c.style = d->derive(c.style, ch);
    d->touch(*s);
    return true;
}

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

bool Xlsx::setColumnWidth(int sheet, int firstCol, int lastCol, double characters)
{
    Sheet* s = d->sheet(sheet);
    if (!s || firstCol < 1 || lastCol < firstCol || lastCol > xl::kMaxCol || characters < 0 || characters > 255)
        return false;
    const std::string width = numberText(storedWidth(characters));
    std::vector<ColSpec> out;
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
    for (ColSpec c : d->readCols(*s)) {
        if (c.max < firstCol || c.min > lastCol) {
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
        if (c.max > lastCol) {
            ColSpec right = c;
            right.min = lastCol + 1;
            out.push_back(right);
        }
    }
    if (next <= lastCol) {
        ColSpec fresh{next, lastCol, {}};
        setWidth(fresh);
        out.push_back(fresh);
    }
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
    d->loadNotes(*s);
    const QString ref = xl::cellName(row, col);
    for (pugi::xml_node c : childL(s->comments.document_element(), "commentList").children()) {
        if (!opc::isElement(c, "comment") || opc::qs(c.attribute("ref").value()) != ref)
            continue;
        QString text;
        for (pugi::xpath_node t : c.select_nodes(".//*[local-name()='t']"))
            text += opc::qs(t.node().child_value());
        return text;
    }
    return {};
}

bool Xlsx::setNote(int sheet, int row, int col, const QString& text)
{
    Sheet* s = d->sheet(sheet);
    if (!s || row < 1 || col < 1 || row > xl::kMaxRow || col > xl::kMaxCol)
        return false;
    d->createNotes(*s);
    const QString ref = xl::cellName(row, col);
    pugi::xml_node root = s->comments.document_element();
    const std::string pre = mainPrefix(root);
    pugi::xml_node list = childL(root, "commentList");
    if (!list)
        list = root.append_child((pre + "commentList").c_str());
    pugi::xml_node comment;
    for (pugi::xml_node c : list.children())
        if (opc::isElement(c, "comment") && opc::qs(c.attribute("ref").value()) == ref)
            comment = c;
    if (!comment) {
        comment = list.append_child((pre + "comment").c_str());
        comment.append_attribute("ref") = ref.toUtf8().constData();
        comment.append_attribute("authorId") = "0";
    }
    while (comment.first_child())
        comment.remove_child(comment.first_child());
    pugi::xml_node t = comment.append_child((pre + "text").c_str()).append_child((pre + "t").c_str());
    t.append_attribute("xml:space") = "preserve";
    QString clean = text;
    clean.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.text().set(clean.toUtf8().constData());
    s->commentsDirty = true;

    bool haveShape = false;
    int maxId = 0;
    for (pugi::xml_node sh : s->vml.document_element().children()) {
        if (!opc::isElement(sh, "shape"))
            continue;
        static const QRegularExpression num(QStringLiteral("(\\d+)$"));
        const auto m = num.match(opc::qs(sh.attribute("id").value()));
        if (m.hasMatch())
            maxId = std::max(maxId, m.captured(1).toInt());
    }
    for (const auto& [sh, r, c] : noteShapes(s->vml))
        if (r == row - 1 && c == col - 1)
            haveShape = true;
    if (!haveShape) {
        const int idmap = std::max(1, std::atoi(findLocal(s->vml.document_element(), "idmap").attribute("data").value()));
        const int id = std::max(maxId + 1, idmap * 1024 + 1);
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
        s->vmlDirty = true;
    }
    d->changed = true;
    return true;
}

bool Xlsx::insertRows(int sheet, int at, int count) { return d->insertOrDelete(sheet, Axis::Rows, at, count, false); }

bool Xlsx::deleteRows(int sheet, int at, int count) { return d->insertOrDelete(sheet, Axis::Rows, at, count, true); }

bool Xlsx::insertColumns(int sheet, int at, int count)
{
    return d->insertOrDelete(sheet, Axis::Columns, at, count, false);
}

bool Xlsx::deleteColumns(int sheet, int at, int count)
{
    return d->insertOrDelete(sheet, Axis::Columns, at, count, true);
}

QStringList Xlsx::mergedAreas(int sheet) const
{
    Sheet* s = d->sheet(sheet);
    QStringList out;
    if (!s)
        return out;
    for (pugi::xml_node m : s->child("mergeCells").children())
        if (opc::isElement(m, "mergeCell"))
            out << opc::qs(m.attribute("ref").value());
    return out;
}

bool Xlsx::mergeCells(int sheet, const QString& area)
{
    Sheet* s = d->sheet(sheet);
    Area a;
    if (!s || !xl::parseArea(area, &a) || (a.row1 == a.row2 && a.col1 == a.col2))
        return false;
    pugi::xml_node mc = s->ensureChild("mergeCells");
    int n = 0;
    for (pugi::xml_node m : mc.children()) {
        if (!opc::isElement(m, "mergeCell"))
            continue;
        Area b;
        if (xl::parseArea(opc::qs(m.attribute("ref").value()), &b) && b.row1 <= a.row2 && a.row1 <= b.row2
            && b.col1 <= a.col2 && a.col1 <= b.col2)
            return false; // overlaps an existing merged area
        ++n;
    }
    mc.append_child((s->pre + "mergeCell").c_str()).append_attribute("ref") = xl::areaName(a).toUtf8().constData();
    setAttr(mc, "count", std::to_string(n + 1).c_str());
    d->touch(*s);
    return true;
}

} // namespace office
