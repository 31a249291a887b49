#pragma once
// Inside the .docx model: the elements a walk tells apart, the paragraphs
// and stories of a part, and the document's state, shared by the files of
// the model (docx.cpp reads and edits, docx_build.cpp builds documents by code).
#include "platform/office/docx.h"
#include "platform/office/opc.h"
#include "platform/office/package.h"

#include <QString>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace office::docx_detail {

inline constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* kWordNsStrict = "http://purl.oclc.org/ooxml/wordprocessingml/main";

// The elements the walks over a story tell apart.
enum class Tag { Other, P, R, T, Tab, Br, PPr, RPr, TxbxContent, MoveFrom, Tbl, Tr, Tc, Sdt, SdtContent, CustomXml,
                 Drawn };

// Element names with the prefix the part uses for the WordprocessingML namespace.
struct Names {
    std::string prefix; // with its colon
    std::string p, r, t, tab, br, tcPr, trPr, pPr, rPr, vMerge, tblHeader, u, body, val, sectPr;

    // What an element is, by its name: one comparison of the prefix and a
    // look at the local name (the walks meet every element of a story).
    Tag tag(const char* name) const
    {
        const Tag t = std::strncmp(name, prefix.c_str(), prefix.size()) == 0 ? local(name + prefix.size()) : Tag::Other;
        return t == Tag::Other && drawn(name) ? Tag::Drawn : t;
    }
    static Tag local(const char* l)
    {
        auto is = [l](const char* name) { return std::strcmp(l, name) == 0; };
        switch (l[0]) {
        case 'p':
            return is("p") ? Tag::P : is("pPr") ? Tag::PPr : Tag::Other;
        case 'r':
            return is("r") ? Tag::R : is("rPr") ? Tag::RPr : Tag::Other;
        case 't':
            return is("t")             ? Tag::T
                : is("tab")            ? Tag::Tab
                : is("tbl")            ? Tag::Tbl
                : is("tr")             ? Tag::Tr
                : is("tc")             ? Tag::Tc
                : is("txbxContent")    ? Tag::TxbxContent
                                       : Tag::Other;
        case 'b':
            return is("br") ? Tag::Br : Tag::Other;
        case 'c':
            return is("cr") ? Tag::Br : is("customXml") ? Tag::CustomXml : Tag::Other;
        case 's':
            return is("sdt") ? Tag::Sdt : is("sdtContent") ? Tag::SdtContent : Tag::Other;
        case 'm':
            return is("moveFrom") ? Tag::MoveFrom : Tag::Other;
        default:
            return Tag::Other;
        }
    }
    // Drawings, pictures, embedded objects and alternate content, in whatever
    // namespace: the text boxes inside are paragraphs of their own.
    static bool drawn(const char* name)
    {
        const char* colon = std::strchr(name, ':');
        const char* l = colon ? colon + 1 : name;
        return !std::strcmp(l, "drawing") || !std::strcmp(l, "pict") || !std::strcmp(l, "object")
            || !std::strcmp(l, "AlternateContent");
    }

    void init(const std::string& prefixName)
    {
        const std::string pre = prefixName.empty() ? std::string() : prefixName + ":";
        prefix = pre;
        p = pre + "p";
        r = pre + "r";
        t = pre + "t";
        tab = pre + "tab";
        br = pre + "br";
        tcPr = pre + "tcPr";
        trPr = pre + "trPr";
        pPr = pre + "pPr";
        rPr = pre + "rPr";
        vMerge = pre + "vMerge";
        tblHeader = pre + "tblHeader";
        u = pre + "u";
        body = pre + "body";
        val = pre + "val";
        sectPr = pre + "sectPr";
    }
};


inline bool named(const pugi::xml_node& n, const std::string& name)
{
    return n.type() == pugi::node_element && name == n.name();
}

enum class PieceKind { Text, Tab, Break };

struct Piece {
    pugi::xml_node node;
    int start = 0;
    int len = 0;
    PieceKind kind = PieceKind::Text;
};

struct CharPairs {
    quint64 bits[4] = {};

    // Case folding, the letters of Latin and Cyrillic at hand.
    static char32_t fold(char16_t c)
    {
        if (c < 0x80)
            return c >= 'A' && c <= 'Z' ? c + 32 : c;
        if (c >= 0x0430 && c <= 0x045F)
            return c;
        if (c >= 0x0410 && c <= 0x042F)
            return c + 0x20;
        if (c >= 0x0400 && c <= 0x040F)
            return c + 0x50;
        return QChar::toCaseFolded(char32_t(c));
    }
    void add(QStringView text)
    {
        if (text.isEmpty())
            return;
        char32_t prev = fold(text.front().unicode());
        for (qsizetype i = 1; i < text.size(); ++i) {
            const char32_t c = fold(text.at(i).unicode());
            const unsigned h = unsigned(((prev * 31u + c) * 0x9E3779B1u) >> 24);
            bits[h >> 6] |= quint64(1) << (h & 63);
            prev = c;
        }
    }
    bool within(const CharPairs& other) const
    {
        return !(bits[0] & ~other.bits[0]) && !(bits[1] & ~other.bits[1]) && !(bits[2] & ~other.bits[2])
            && !(bits[3] & ~other.bits[3]);
    }
};

struct Para {
    pugi::xml_node node;
    QString text;
    // text.toCaseFolded(), made when a search first needs it and then kept
    // in step with text (a position in one is the same position in the
    // other). Unusable when folding changes the length.
    enum class Fold { None, Valid, Unusable };
    QString folded;
    Fold fold = Fold::None;
    // A bit for each pair of neighbouring characters (folded) the text may
    // hold: a token with a pair outside it is not in the text, and the search
    // passes the paragraph by.
    CharPairs pairs;
    std::vector<Piece> pieces;
};

enum class StoryKind { Main, HeaderFooter, Notes };

struct Story {
    QString part;
    StoryKind kind = StoryKind::Main;
    pugi::xml_document doc;
    Names names;
    std::vector<Para> paras;
    bool parasValid = false;
    bool dirty = false;
};

// Visits the elements below `root` in document order, without recursion (a
// part may nest its elements thousands deep). `visit` returns whether to go
// into the element's children.
template <class Visit>
void walkElements(const pugi::xml_node& root, Visit&& visit)
{
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_element && visit(n)) {
            if (pugi::xml_node c = n.first_child()) {
                n = c;
                continue;
            }
        }
        while (n != root && !n.next_sibling())
            n = n.parent();
        if (n == root)
            break;
        n = n.next_sibling();
    }
}

// Children named `name`, looking through content-control and custom-XML wrappers.
void childrenThroughWrappers(const Names& n, const pugi::xml_node& parent, Tag wanted, std::vector<pugi::xml_node>& out);

} // namespace office::docx_detail

namespace office {

using docx_detail::Names;
using docx_detail::Piece;
using docx_detail::Story;
using docx_detail::Tag;

struct Docx::Impl {
    Package pkg;
    QString path;
    std::vector<std::unique_ptr<Story>> stories; // [0] is the main story
    std::vector<pugi::xml_node> tables;
    struct {
        pugi::xml_node para;
        int start = 0;
        int end = 0;
    } sel;

    // A document that failed to open has no stories: it reads as an empty one.
    Story none;
    Story& main() { return stories.empty() ? none : *stories.front(); }
    const Story& main() const { return stories.empty() ? none : *stories.front(); }

    bool load(QString* error);
    // Writes the edited stories back into the package.
    void flushStories()
    {
        for (auto& s : stories) {
            if (s->dirty) {
                pkg.write(s->part, opc::saveXml(s->doc));
                s->dirty = false;
            }
        }
    }
    void mainChanged()
    {
        main().dirty = true;
        main().parasValid = false;
    }

    // The rows of each table, found when first asked for; only adding rows changes them.
    mutable std::vector<std::optional<std::vector<pugi::xml_node>>> rowCache;
    const std::vector<pugi::xml_node>& rows(int table) const
    {
        static const std::vector<pugi::xml_node> none;
        if (table < 1 || table > int(tables.size()))
            return none;
        rowCache.resize(tables.size());
        auto& cached = rowCache[size_t(table - 1)];
        if (!cached) {
            cached.emplace();
            childrenThroughWrappers(main().names, tables[size_t(table - 1)], Tag::Tr, *cached);
        }
        return *cached;
    }
    std::vector<pugi::xml_node> cells(const pugi::xml_node& row) const
    {
        std::vector<pugi::xml_node> out;
        if (row)
            childrenThroughWrappers(main().names, row, Tag::Tc, out);
        return out;
    }
    pugi::xml_node row(int table, int row) const
    {
        const auto& rs = rows(table);
        return row >= 1 && row <= int(rs.size()) ? rs[size_t(row - 1)] : pugi::xml_node();
    }
    pugi::xml_node cell(int table, int r, int c) const
    {
        const auto cs = cells(row(table, r));
        return c >= 1 && c <= int(cs.size()) ? cs[size_t(c - 1)] : pugi::xml_node();
    }
    bool continuesMerge(const pugi::xml_node& tc) const
    {
        const Names& n = main().names;
        pugi::xml_node vm = tc.child(n.tcPr.c_str()).child(n.vMerge.c_str());
        return vm && std::strcmp(vm.attribute(n.val.c_str()).value(), "restart") != 0;
    }
    pugi::xml_node columnCell(int table, int column, int index) const
    {
        if (index < 1)
            return {};
        int k = 0;
        for (const auto& r : rows(table)) {
            const auto cs = cells(r);
            if (column < 1 || column > int(cs.size()))
                continue;
            const pugi::xml_node tc = cs[size_t(column - 1)];
            if (continuesMerge(tc))
                continue;
            if (++k == index)
                return tc;
        }
        return {};
    }
    void writeCell(pugi::xml_node tc, const QString& text);
    // setCellText on a cell emptied by clearRowClone, without its look-ups.
    void fillEmptiedCell(pugi::xml_node tc, const QString& text, std::vector<Piece>& scratch);
    void clearRowClone(pugi::xml_node tr);
};

} // namespace office
