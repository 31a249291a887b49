/*
 * Inserts and deletes rows or columns of a worksheet and keeps its merged areas. An edit is
 * checked and clipped, then becomes one signed count, negative for deletion, which the rest of the
 * code passes on. The cells move first, then formulas on the loaded sheets, areas and rules in the
 * sheet's XML, workbook names and finally notes. Areas go through xl::shiftArea, whose false
 * result means that nothing is left and the owner is dropped. Changed sheets are marked through
 * touch, which also discards computed values.
 */
#include "platform/office/xlsx_impl.h"

#include <cstring>

namespace office {

using namespace sheetml;
using xl::Area;
using xl::Axis;

bool Xlsx::Impl::insertOrDelete(int n, Axis axis, int at, int count, bool remove)
{
    Sheet* s = sheet(n);
    const int last = axis == Axis::Rows ? xl::kMaxRow : xl::kMaxCol;
    if (!s || at < 1 || at > last || count < 1)
        return false;
    // Clipping keeps at + count - 1 on the sheet: with at equal to last, any count becomes 1. The
    // code in shift relies on this when it fills the inserted rows and columns.
    count = std::min(count, last - at + 1);
    shift(*s, axis, at, remove ? -count : count);
    return true;
}

// Moves the column width spans along with the cells. A sheet without spans is left as it is, so no
// empty list is written.
void Xlsx::Impl::shiftCols(Sheet& s, int at, int count)
{
    std::vector<ColSpec> cols = readCols(s);
    if (cols.empty())
        return;
    std::vector<ColSpec> out;
    for (ColSpec c : cols) {
        // Inserting 2 columns at 4 next to a span 2..3 keeps 2..3 and adds 4..5 with the same
        // attributes. The span ends before `at`, so it needs no shifting itself.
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
    // The pass below compares neighbours only, so it needs the spans ordered by their first
    // column.
    std::sort(out.begin(), out.end(), [](const ColSpec& a, const ColSpec& b) { return a.min < b.min; });
    // merge a span that now overlaps the next one (cannot happen by construction, but keep them disjoint)
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i].min <= out[i - 1].max)
            out[i].min = out[i - 1].max + 1;
    // A span wholly covered by its predecessor ends up inverted and goes: after 2..5, a span 4..5
    // becomes 6..5.
    out.erase(std::remove_if(out.begin(), out.end(), [](const ColSpec& c) { return c.max < c.min; }), out.end());
    writeCols(s, out);
}

// Applies one edit to everything that refers to positions on `s`. `count` is positive for
// insertion before `at` and negative for deletion from `at`; the caller has already clipped it to
// the sheet.
void Xlsx::Impl::shift(Sheet& s, Axis axis, int at, int count)
{
    const bool rows = axis == Axis::Rows;
    // cells of the sheet
    if (rows) {
        // Rows are keyed by number, so they are moved into a new map instead of being renumbered
        // in place, where a shifted row could meet one not yet moved.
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
                    // Rows pushed beyond the last row are dropped with their contents.
                    if (r + count <= xl::kMaxRow)
                        moved.emplace(r + count, std::move(row));
                } else {
                    moved.emplace(r, std::move(row));
                }
            } else {
                // Deleting 2 rows at 3 matches neither branch for rows 3 and 4, which are lost,
                // while row 5 becomes row 3.
                const int n = -count;
                if (r < at)
                    moved.emplace(r, std::move(row));
                else if (r >= at + n)
                    moved.emplace(r - n, std::move(row));
            }
        }
        // The contents `templ` pointed to have been moved out by now, so it only tells that the
        // row above exists. That row lies before `at`, kept its number and is read from `moved`.
        if (templ) {
            const Row& t = moved[at - 1];
            Row fresh;
            // New rows take over height and format only; other attributes of the row above stay
            // with that row.
            for (const auto& kv : t.attrs)
                if (kv.first == "ht" || kv.first == "customHeight" || kv.first == "s" || kv.first == "customFormat")
                    fresh.attrs.push_back(kv);
            // Only styled cells are repeated, without value or formula, so the new rows look like
            // the row above but are empty.
            for (const Cell& c : t.cells) {
                if (c.style < 0)
                    continue;
                Cell nc;
                nc.col = c.col;
                nc.style = c.style;
                fresh.cells.push_back(nc);
            }
            // The target keys are free, because the rows from `at` on moved down by `count`. With
            // nothing to inherit, no row entries are made.
            if (!fresh.attrs.empty() || !fresh.cells.empty())
                for (int k = 0; k < count; ++k)
                    moved[at + k] = fresh;
        }
        s.rows = std::move(moved);
    } else {
        for (auto& [r, row] : s.rows) {
            std::vector<Cell> cells;
            cells.reserve(row.cells.size() + size_t(std::max(count, 0)));
            // `left` points into row.cells, which must therefore stay in place until the new cells
            // are built. Its style is a plain int and still readable after the cell has been moved
            // from.
            const Cell* left = nullptr;
            for (const Cell& c : row.cells)
                if (c.col == at - 1)
                    left = &c;
            for (Cell& c : row.cells) {
                if (count > 0) {
                    if (c.col >= at)
                        c.col += count;
                    // Cells pushed past the last column are dropped.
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
                // The new cells were appended at the end, but find() and at() search by binary
                // search and need column order.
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
                // An array formula's area lies on the formula's own sheet, so it moves only when
                // that sheet is the edited one.
                if (t.get() == &s && !c.rare().arrayRef.isEmpty()) {
                    Area a;
                    if (xl::parseArea(c.rare().arrayRef, &a) && xl::shiftArea(a, axis, at, count))
                        c.more.make().arrayRef = xl::areaName(a);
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
    // Removes the element itself when no area remains and then returns false, so callers must not
    // go on to its children. Loops using it fetch the next sibling beforehand.
    auto shiftAttr = [&](pugi::xml_node n, const char* attr) {
        const QString v = shiftRef(opc::qs(n.attribute(attr).value()));
        if (v.isEmpty()) {
            n.parent().remove_child(n);
            return false;
        }
        setAttr(n, attr, v.toUtf8().constData());
        return true;
    };
    // These formulas stand on the edited sheet, so it serves as both the host and the changed
    // sheet.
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
                // A merge reduced to one cell is no merge any more: A1:A2 without row 2 would
                // leave just A1, so the entry goes.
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
        // The schema does not allow an empty mergeCells, so the element goes with its last entry.
        if (kept)
            setAttr(mc, "count", std::to_string(kept).c_str());
        else
            s.root().remove_child(mc);
    }
    // Conditional formats are direct children of the root with no common list element, and their
    // formulas sit one level down, inside the rules.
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
        // The entries are counted afresh, since shiftAttr may have removed some.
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

// Moves notes in both places that hold their position: the comments part by cell name and the VML
// part by shape. Both must agree, or a note and its box would part.
void Xlsx::Impl::shiftNotes(Sheet& s, Axis axis, int at, int count)
{
    loadNotes(s);
    // The index finds nodes by their old positions and may hold nodes removed below, so it is
    // dropped and rebuilt at next use.
    s.dropNoteIndex();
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
            // noteShapes counts from 0 and areas from 1. Only the edited axis matters, so the
            // other is fixed at 1. Inserting 2 rows at 3 takes a shape with r = 4 from pos 5 to 7,
            // giving moved = 6 and delta = 2.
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
                    // Of the anchor's eight numbers, 2 and 6 are its top and bottom rows, 0 and 4
                    // its left and right columns; the rest are offsets within those cells. Both
                    // edges move by the same delta, so the box keeps its size in cells.
                    for (int idx : rows ? std::vector<int>{2, 6} : std::vector<int>{0, 4})
                        v[idx] = QString::number(std::max<qint64>(0, qint64(v[idx].trimmed().toInt()) + delta));
                    anchor.text().set(v.join(QStringLiteral(", ")).toUtf8().constData());
                }
            }
            s.vmlDirty = true;
        }
    }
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

// Gives the areas as the file writes them. A chart sheet, a wrong number or a sheet without merges
// yields an empty list.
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

// Refuses an unreadable area, a single cell and any overlap with an existing merge. Cell contents
// are not touched.
bool Xlsx::mergeCells(int sheet, const QString& area)
{
    Sheet* s = d->sheet(sheet);
    Area a;
    if (!s || !xl::parseArea(area, &a) || (a.row1 == a.row2 && a.col1 == a.col2))
        return false;
    // Creating the element before the overlap test leaves no empty one behind: a new element has
    // no entries to overlap with, so the merge is then added.
    pugi::xml_node mc = s->ensureChild("mergeCells");
    int n = 0;
    for (pugi::xml_node m : mc.children()) {
        if (!opc::isElement(m, "mergeCell"))
            continue;
        Area b;
        // Two areas overlap when their row ranges and their column ranges both do: A1:B2 and B2:C3
        // share B2 and are refused.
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
