#pragma once
// The in-memory model behind office::Xlsx, shared by its source files:
//   xlsx.cpp            package and parts: opening, reading and writing parts, sheets
//   xlsx_cells.cpp      cell values, styles, widths, notes
//   xlsx_structure.cpp  inserting and deleting rows and columns, merged areas
//   xlsx_formulas.cpp   computing formula cells and the values saving stores
#include "platform/office/formula.h"
#include "platform/office/opc.h"
#include "platform/office/package.h"
#include "platform/office/xlsx.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace office::sheetml {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kMainNsStrict = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const QString kRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
inline const QString kCtBase = QStringLiteral("application/vnd.openxmlformats-officedocument.");

// "x:" when the root declares the main namespace under a prefix, else "".
std::string mainPrefix(const pugi::xml_node& root);
void setAttr(pugi::xml_node n, const char* name, const char* value);
// The element as written, without formatting.
QString nodeString(const pugi::xml_node& n);
// Child with the given local name.
pugi::xml_node childL(const pugi::xml_node& parent, const char* local);
// The first element with the given local name below `parent`, at any depth (walked without recursion).
pugi::xml_node findLocal(const pugi::xml_node& parent, const char* local);
// Inserts a new element so that the children keep the schema's order.
pugi::xml_node insertOrdered(pugi::xml_node parent, const std::string& pre, const char* local,
                             const std::vector<const char*>& order);
extern const std::vector<const char*> kSheetOrder;
extern const std::vector<const char*> kWorkbookOrder;
extern const std::vector<const char*> kFontOrder;
// Shortest text that reads back as the same double.
std::string numberText(double v);
// VML note shapes: (shape, 0-based row, 0-based column), positions inside the sheet only.
std::vector<std::tuple<pugi::xml_node, int, int>> noteShapes(const pugi::xml_document& vml);

// An owned object copied with its owner; null in most owners.
template <class T> class DeepPtr {
public:
    DeepPtr() = default;
    DeepPtr(const DeepPtr& o) : p(o.p ? std::make_unique<T>(*o.p) : nullptr) {}
    DeepPtr& operator=(const DeepPtr& o)
    {
        p = o.p ? std::make_unique<T>(*o.p) : nullptr;
        return *this;
    }
    DeepPtr(DeepPtr&&) noexcept = default;
    DeepPtr& operator=(DeepPtr&&) noexcept = default;
    const T* get() const { return p.get(); }
    T& make()
    {
        if (!p)
            p = std::make_unique<T>();
        return *p;
    }

private:
    std::unique_ptr<T> p;
};

// What few cells carry, kept apart so that a cell stays small.
struct CellRare {
    QString arrayRef;   // area of an array formula
    std::string fExtra; // other attributes of <f>
    std::string rawIs;  // rich inline text kept as written
    std::string extra;  // other attributes of <c>
};

struct Cell {
    enum Kind : unsigned char { Blank, Number, Shared, Inline, Bool, Error, Str, DateIso };
    int col = 0;
    int style = -1; // no s attribute
    Kind kind = Blank;
    bool hasValue = false; // a formula's stored value is present
    int sst = -1;
    double num = 0;
    QString text;
    QString formula; // without '='
    DeepPtr<CellRare> more;

    const CellRare& rare() const
    {
        static const CellRare none;
        return more.get() ? *more.get() : none;
    }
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
    bool loaded = false; // a worksheet whose cells are in `rows`
    bool chart = false;  // a chart or dialog sheet: no cells, kept as it is
    bool dirty = false;
    pugi::xml_document doc;
    std::string pre;
    std::map<int, Row> rows;
    bool relsLoaded = false;
    opc::Relationships rels;
    bool notesLoaded = false;
    bool notesBroken = false; // a notes part that cannot be read: notes are left alone
    QString commentsPart, vmlPart;
    pugi::xml_document comments, vml;
    bool commentsDirty = false, vmlDirty = false;
    // Where the notes stand, so that writing many notes does not search the
    // parts for each. Kept up to date by setNote; any other change of the
    // notes parts drops it (dropNoteIndex) and the next use reads it anew.
    struct NoteIndex {
        bool valid = false;
        QHash<QString, pugi::xml_node> comments; // by cell name; of two with one name the last
        QHash<qint64, pugi::xml_node> shapes;    // note shapes by noteKey
        int maxShapeId = 0;                      // highest number ending a shape's id
    } noteIndex;
    static qint64 noteKey(int row0, int col0) { return (qint64(row0) << 16) | qint64(col0); }
    void dropNoteIndex() { noteIndex = NoteIndex{}; }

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

} // namespace office::sheetml

namespace office {

struct Xlsx::Impl {
    using Cell = sheetml::Cell;
    using Row = sheetml::Row;
    using Sheet = sheetml::Sheet;
    using ColSpec = sheetml::ColSpec;
    using StyleChange = sheetml::StyleChange;

    Impl();
    ~Impl();

    Package pkg;
    QString path;
    bool ready = false; // a workbook was opened or created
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
    bool sstDirty = false;
    QString sstPart;
    pugi::xml_document sst;
    std::string sstPre;
    std::vector<QString> strings;
    QHash<QString, int> stringIndex;

    // styles
    bool stylesDirty = false, stylesIndexed = false;
    QString stylesPart;
    pugi::xml_document styles;
    std::string stPre;
    std::vector<pugi::xml_node> fonts, xfs;
    QHash<QString, int> fontIndex, xfIndex;
    std::map<std::pair<int, QString>, int> derived;

    // parts (xlsx.cpp)
    bool load(QString* error);
    // Reads and parses a part; false with a message naming it when it is missing or damaged.
    bool loadPart(const QString& part, pugi::xml_document& doc, QString* error);
    bool loadSheet(Sheet& s, QString* error);
    bool loadStrings(QString* error);
    bool loadStyles(QString* error);
    QByteArray serializeSheet(Sheet& s);
    bool prepareSave(QString* error);
    void loadRels(Sheet& s)
    {
        if (!s.relsLoaded) {
            s.rels.load(pkg, s.part);
            s.relsLoaded = true;
        }
    }
    void loadNotes(Sheet& s);
    bool createNotes(Sheet& s);
    // The sheet's note index, read from its parts when it is not valid.
    Sheet::NoteIndex& noteIndex(Sheet& s);

    // A worksheet by its number from 1; null for a chart sheet or a wrong number.
    Sheet* sheet(int n)
    {
        if (n < 1 || n > int(sheets.size()))
            return nullptr;
        Sheet* s = sheets[size_t(n - 1)].get();
        return s->loaded ? s : nullptr;
    }
    void unload()
    {
        ready = false;
        forgetValues();
        sheets.clear();
    }
    void touch(Sheet& s)
    {
        s.dirty = true;
        changed = true;
        forgetValues();
    }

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
    // The cell emptied for a new value or formula; its format and other attributes stay.
    Cell& clearCell(Sheet& s, int row, int col);
    int addString(const QString& text);
    QVariant storedOf(const Cell& c) const; // what the cell holds as written in the file
    QString stringAt(int i) const { return i >= 0 && i < int(strings.size()) ? strings[size_t(i)] : QString(); }

    // styles (xlsx_cells.cpp)
    QString formatCode(int xf);
    int derive(int xf, const StyleChange& ch);
    // Gives one cell of a sheet the changed style; false outside the sheet's bounds.
    bool restyle(int sheet, int row, int col, const StyleChange& ch);
    // The place of an entry equal to `entry` in a styles list (`list`, kept in
    // the element `listName`), a copy appended there when none is yet.
    int intern(const char* listName, const pugi::xml_node& entry, std::vector<pugi::xml_node>& list,
               QHash<QString, int>& index);
    int numFmtId(const QString& code);
    pugi::xml_node fontOf(int xf);
    std::vector<ColSpec> readCols(Sheet& s);
    void writeCols(Sheet& s, const std::vector<ColSpec>& cols);

    // formulas (xlsx_formulas.cpp)
    class WorkbookGrid;
    std::unique_ptr<xl::Grid> grid;
    std::unique_ptr<xl::Calculator> calc; // computed values while nothing changes
    xl::Calculator& calculator();
    void forgetValues() { calc.reset(); }
    // The value of a formula cell as value() gives it: invalid when it cannot be computed.
    QVariant formulaValue(int sheet, int row, int col);
    // Stores what every formula computes to, and drops stored values that may have gone stale.
    void storeFormulaValues();

    // structure (xlsx_structure.cpp)
    void shift(Sheet& s, xl::Axis axis, int at, int count);
    // Inserts `count` rows/columns before `at`, or deletes them from `at` (clipped at the sheet's edge).
    bool insertOrDelete(int n, xl::Axis axis, int at, int count, bool remove);
    void shiftCols(Sheet& s, int at, int count);
    void shiftNotes(Sheet& s, xl::Axis axis, int at, int count);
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
        pugi::xml_node dns = sheetml::childL(wb.document_element(), "definedNames");
        for (pugi::xml_node dn = dns.first_child(); dn;) {
            pugi::xml_node next = dn.next_sibling();
            if (opc::isElement(dn, "definedName"))
                f(dns, dn);
            dn = next;
        }
    }
};

} // namespace office
