/*
 * Copies a cell or a whole row within a sheet, with formulas, merged areas and notes. Both
 * operations run in the same order: merged areas of the target give way and those of the source
 * are added, then the cells are replaced, or the other way round for a row, and notes come last.
 * Notes are first read out as plain text, then removed from the target and written again through
 * setNote. The helpers work on the sheet's XML trees and flag the note parts they change, while
 * the callers mark the sheet itself as touched.
 */
#include "platform/office/xlsx_impl.h"

#include <cstring>

namespace office {

using namespace sheetml;
using xl::Area;

namespace {

// Rows and columns are one-based and the limits belong to the sheet.
bool inSheet(int row, int col) { return row >= 1 && row <= xl::kMaxRow && col >= 1 && col <= xl::kMaxCol; }

// The cell as pasted at a distance: the formula's relative references moved,
// an array formula pasted as a plain one.
Cell moved(const Cell& from, int dRow, int dCol, int toCol)
{
    Cell c = from;
    c.col = toCol;
    if (!c.formula.isEmpty()) {
        c.formula = xl::translateFormula(c.formula, dRow, dCol);
        // An array formula's range and attributes describe the source cell's place, so they would
        // be wrong here. They are cleared only if present, which avoids allocating rare data for
        // ordinary cells.
        if (c.more.get() && (!c.rare().arrayRef.isEmpty() || !c.rare().fExtra.empty())) {
            CellRare& r = c.more.make();
            r.arrayRef.clear();
            r.fExtra.clear();
        }
        // The stored result belongs to the formula at its old place and must not be shown for the
        // moved one.
        c.hasValue = false;
    }
    return c;
}

// The notes of the cells in rows [row1, row2] (and columns [col1, col2]) as (row, column, text).
struct NoteAt {
    int row, col;
    QString text;
};
// Returns copies of the texts, not nodes, so the result stays usable after dropNotes has removed
// the comments. The caller loads the notes first.
std::vector<NoteAt> notesIn(const Sheet& s, const Area& area)
{
    std::vector<NoteAt> out;
    if (s.commentsPart.isEmpty())
        return out;
    for (pugi::xml_node c : childL(s.comments.document_element(), "commentList").children()) {
        Area a;
        if (!opc::isElement(c, "comment") || !xl::parseArea(opc::qs(c.attribute("ref").value()), &a)
            || !area.contains(a.row1, a.col1))
            continue;
        QString text;
        for (pugi::xpath_node t : c.select_nodes(".//*[local-name()='t']"))
            text += opc::qs(t.node().child_value());
        out.push_back({a.row1, a.col1, text});
    }
    return out;
}

// Removes the notes of the cells of the area, their shapes with them.
void dropNotes(Sheet& s, const Area& area)
{
    // The index holds handles to the nodes removed below, so it has to go before they do.
    s.dropNoteIndex();
    if (!s.commentsPart.isEmpty()) {
        pugi::xml_node list = childL(s.comments.document_element(), "commentList");
        for (pugi::xml_node c = list.first_child(); c;) {
            // The next sibling is taken first because removing c would lose the way to it.
            pugi::xml_node next = c.next_sibling();
            Area a;
            if (opc::isElement(c, "comment") && xl::parseArea(opc::qs(c.attribute("ref").value()), &a)
                && area.contains(a.row1, a.col1)) {
                list.remove_child(c);
                s.commentsDirty = true;
            }
            c = next;
        }
    }
    if (!s.vmlPart.isEmpty())
        for (auto& [sh, r, c] : noteShapes(s.vml))
            if (area.contains(r + 1, c + 1)) {
                s.vml.document_element().remove_child(sh);
                s.vmlDirty = true;
            }
}

// Borders belong to the areas, so sharing one cell is enough: A1:B2 and B2:C3 overlap.
bool overlaps(const Area& a, const Area& b)
{
    return a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
}

// The merged areas of the sheet; `keep` decides which stay, the rest are removed.
template <class Keep> std::vector<Area> takeMerges(Sheet& s, Keep keep)
{
    std::vector<Area> out;
    pugi::xml_node mc = s.child("mergeCells");
    if (!mc)
        return out;
    for (pugi::xml_node m = mc.first_child(); m;) {
        pugi::xml_node next = m.next_sibling();
        Area a;
        if (opc::isElement(m, "mergeCell") && xl::parseArea(opc::qs(m.attribute("ref").value()), &a)) {
            // Removed areas are returned too. The count attribute is left to countMerges, which
            // runs after all changes.
            out.push_back(a);
            if (!keep(a))
                mc.remove_child(m);
        }
        m = next;
    }
    return out;
}

// Brings the count up to date, or removes the element when nothing is left, as an empty mergeCells
// isn't valid.
void countMerges(Sheet& s)
{
    pugi::xml_node mc = s.child("mergeCells");
    if (!mc)
        return;
    int n = 0;
    for (pugi::xml_node m : mc.children())
        n += opc::isElement(m, "mergeCell");
    if (n)
        setAttr(mc, "count", std::to_string(n).c_str());
    else
        s.root().remove_child(mc);
}

void addMerge(Sheet& s, const Area& a)
{
    pugi::xml_node mc = s.ensureChild("mergeCells");
    mc.append_child((s.pre + "mergeCell").c_str()).append_attribute("ref") = xl::areaName(a).toUtf8().constData();
}

} // namespace

// Copies one cell together with the merged area that starts at it. Content, style and note of the
// target are replaced; copying a cell onto itself changes nothing.
bool Xlsx::copyCell(int sheet, int fromRow, int fromCol, int toRow, int toCol)
{
    Sheet* s = d->sheet(sheet);
    if (!s || !inSheet(fromRow, fromCol) || !inSheet(toRow, toCol))
        return false;
    if (fromRow == toRow && fromCol == toCol)
        return true;
    const int dRow = toRow - fromRow, dCol = toCol - fromCol;

    // The merged area the copied cell anchors goes along; pasting over a
    // merged area of the target unmerges it.
    std::optional<Area> merged;
    // This pass only reads, since its keep function retains every area.
    for (const Area& a : takeMerges(*s, [](const Area&) { return true; }))
        if (a.row1 == fromRow && a.col1 == fromCol)
            merged = Area{toRow, toCol, a.row2 + dRow, a.col2 + dCol};
    // Checked before anything is changed, so a merged area that would stick out of the sheet
    // leaves the sheet as it was.
    if (merged && !inSheet(merged->row2, merged->col2))
        return false;
    const Area target = merged ? *merged : Area{toRow, toCol, toRow, toCol};
    // The source's own area can fall to this too: with A1:B2 copied to B2, the target B2:C3
    // overlaps it, so A1:B2 is unmerged and only B2:C3 remains.
    takeMerges(*s, [&](const Area& a) { return !overlaps(a, target); });
    if (merged)
        addMerge(*s, *merged);
    countMerges(*s);

    const Cell* src = Impl::find(*s, fromRow, fromCol);
    // The copy is complete before at() is called, because at() may insert a cell into the row and
    // leave src dangling. A source that doesn't exist pastes as a blank cell without style.
    const Cell pasted = src ? moved(*src, dRow, dCol, toCol) : [&] {
        Cell blank;
        blank.col = toCol;
        return blank;
    }();
    Impl::at(*s, toRow, toCol) = pasted;

    d->loadNotes(*s);
    // The texts must be read before the target's notes are dropped and the index is discarded.
    const std::vector<NoteAt> notes = notesIn(*s, Area{fromRow, fromCol, fromRow, fromCol});
    dropNotes(*s, Area{toRow, toCol, toRow, toCol});
    d->touch(*s);
    for (const NoteAt& n : notes)
        if (!setNote(sheet, toRow, toCol, n.text))
            return false;
    return true;
}

// Replaces the whole target row, so cells that exist only there disappear. References in formulas
// move by the row distance and columns stay.
bool Xlsx::copyRow(int sheet, int fromRow, int toRow)
{
    Sheet* s = d->sheet(sheet);
    if (!s || fromRow < 1 || fromRow > xl::kMaxRow || toRow < 1 || toRow > xl::kMaxRow)
        return false;
    if (fromRow == toRow)
        return true;
    const int dRow = toRow - fromRow;

    // The row: its attributes (height, format) and every cell moved.
    auto it = s->rows.find(fromRow);
    // A source row without an entry is empty, and copying it empties the target.
    if (it == s->rows.end()) {
        s->rows.erase(toRow);
    } else {
        Row row;
        row.attrs = it->second.attrs;
        row.cells.reserve(it->second.cells.size());
        for (const Cell& c : it->second.cells)
            row.cells.push_back(moved(c, dRow, 0, c.col));
        s->rows[toRow] = std::move(row);
    }

    // Merged areas lying in the source row are made again in the target
    // row, whose own merged areas give way.
    const Area targetRow{toRow, 1, toRow, xl::kMaxCol};
    std::vector<Area> carried;
    for (const Area& a : takeMerges(*s, [&](const Area& a) { return !overlaps(a, targetRow); }))
        if (a.row1 == fromRow && a.row2 == fromRow)
            carried.push_back(Area{toRow, a.col1, toRow, a.col2});
    for (const Area& a : carried)
        addMerge(*s, a);
    countMerges(*s);

    d->loadNotes(*s);
    const std::vector<NoteAt> notes = notesIn(*s, Area{fromRow, 1, fromRow, xl::kMaxCol});
    dropNotes(*s, targetRow);
    d->touch(*s);
    for (const NoteAt& n : notes)
        if (!setNote(sheet, toRow, n.col, n.text))
            return false;
    return true;
}

} // namespace office
