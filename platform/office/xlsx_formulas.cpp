/*
 * Connects the workbook to the formula calculator in both directions. WorkbookGrid shows the
 * calculator the cells as formulas or plain values, straight from the sheets and without copying
 * them. formulaValue computes one cell for reading, while storeFormulaValues goes through the
 * loaded sheets and writes results back into the cells. What can't be computed comes out as
 * unknown, and an old stored value is then kept only where nothing suggests that it has changed.
 */
#include "platform/office/xlsx_impl.h"

namespace office {

using namespace sheetml;

// The workbook's cells as the calculator reads them.
class Xlsx::Impl::WorkbookGrid : public xl::Grid {
public:
    explicit WorkbookGrid(const Xlsx::Impl& d) : d(d) {}

    int sheetIndex(int host, const QString& name) const override
    {
        // A reference without a sheet name means the sheet that holds the formula.
        if (name.isEmpty())
            return host;
        for (size_t i = 0; i < d.sheets.size(); ++i)
            if (d.sheets[i]->name.compare(name, Qt::CaseInsensitive) == 0)
                return d.sheets[i]->loaded ? int(i) : -1;
        return -1;
    }

    xl::CellContent content(int sheet, int row, int col) const override
    {
        // Sheet numbers are zero-based here, unlike in the public methods.
        const Cell* c = Xlsx::Impl::find(*d.sheets[size_t(sheet)], row, col);
        return c ? contentOf(*c) : xl::CellContent();
    }

    void forEachCell(int sheet, const xl::Area& a,
                     const std::function<void(int, int, const xl::CellContent&)>& visit) const override
    {
        // Visits only cells that exist, row by row and from left to right. Both searches depend on
        // rows and cells being sorted, so a large area over a sparse sheet costs little.
        const Sheet& s = *d.sheets[size_t(sheet)];
        for (auto it = s.rows.lower_bound(a.row1); it != s.rows.end() && it->first <= a.row2; ++it) {
            const auto& cells = it->second.cells;
            auto ci = std::lower_bound(cells.begin(), cells.end(), a.col1,
                                       [](const Cell& x, int col) { return x.col < col; });
            for (; ci != cells.end() && ci->col <= a.col2; ++ci)
                visit(it->first, ci->col, contentOf(*ci));
        }
    }

private:
    xl::CellContent contentOf(const Cell& c) const
    {
        xl::CellContent out;
        // A formula is handed over as a pointer into the cell, without its stored result, so the
        // calculator works it out anew. The pointer holds only as long as the cell isn't moved or
        // changed.
        if (!c.formula.isEmpty()) {
            if (c.rare().arrayRef.isEmpty())
                out.formula = &c.formula;
            else
                out.value = xl::Value::unknown(); // array formulas are not computed here
            return out;
        }
        switch (c.kind) {
        case Cell::Blank: break;
        case Cell::Number: out.value = xl::Value::num(c.num); break;
        case Cell::Shared: out.value = xl::Value::str(d.stringAt(c.sst)); break;
        case Cell::Inline:
        case Cell::Str: out.value = xl::Value::str(c.text); break;
        case Cell::Bool: out.value = xl::Value::boolean(c.num != 0); break;
        case Cell::Error: out.value = xl::Value::error(c.text); break;
        // A date kept as ISO text isn't converted to a serial, so formulas that use it have no
        // known result.
        case Cell::DateIso: out.value = xl::Value::unknown(); break;
        }
        return out;
    }

    const Xlsx::Impl& d;
};

namespace {

// Whether the cell already stores the value.
bool stores(const Cell& c, const xl::Value& v)
{
    if (!c.hasValue)
        return false;
    // The kind has to match as well as the content: the text "1" doesn't stand for the number 1,
    // nor does TRUE.
    switch (v.kind) {
    case xl::Value::Number: return c.kind == Cell::Number && c.num == v.number;
    case xl::Value::Bool: return c.kind == Cell::Bool && c.num == v.number;
    case xl::Value::Text: return c.kind == Cell::Str && c.text == v.text;
    case xl::Value::Error: return c.kind == Cell::Error && c.text == v.text;
    default: return false;
    }
}

} // namespace

xl::Calculator& Xlsx::Impl::calculator()
{
    // Made at first use and kept. The grid comes first because the calculator works on a reference
    // to it.
    if (!grid)
        grid = std::make_unique<WorkbookGrid>(*this);
    if (!calc)
        calc = std::make_unique<xl::Calculator>(*grid);
    return *calc;
}

QVariant Xlsx::Impl::formulaValue(int sheet, int row, int col)
{
    // Callers count sheets from one, the calculator from zero.
    const xl::Value v = calculator().value(sheet - 1, row, col);
    switch (v.kind) {
    case xl::Value::Number: return v.number;
    case xl::Value::Bool: return v.number != 0;
    case xl::Value::Text:
    case xl::Value::Error: return v.text;
    default: return {}; // what this layer cannot compute reads as nothing, never as a stale stored value
    }
}

void Xlsx::Impl::storeFormulaValues()
{
    // Stored values of formulas: computed where possible, else dropped where
    // they may have gone stale (a changed sheet, or a reference to another sheet).
    xl::Calculator& calc = calculator();
    // Collected first and decided later, because a sheet may turn dirty only at a cell after the
    // unknown one. The pointers stay valid, as no cells are added or removed in between.
    std::vector<std::pair<Sheet*, Cell*>> unknown;
    for (size_t i = 0; i < sheets.size(); ++i) {
        Sheet& s = *sheets[i];
        if (!s.loaded)
            continue;
        for (auto& [r, row] : s.rows) {
            for (Cell& c : row.cells) {
                if (c.formula.isEmpty())
                    continue;
                const xl::Value v = calc.value(int(i), r, c.col);
                if (v.kind == xl::Value::Unknown || v.kind == xl::Value::Empty) {
                    if (c.hasValue)
                        unknown.emplace_back(&s, &c);
                    continue;
                }
                // An equal stored result is left alone, so that a sheet whose results all agree
                // isn't marked dirty.
                if (stores(c, v))
                    continue;
                c.hasValue = true;
                // Both fields are copied whatever the kind; the kind set below tells which of them
                // counts.
                c.num = v.number;
                c.text = v.text;
                c.kind = v.kind == xl::Value::Number ? Cell::Number
                       : v.kind == xl::Value::Bool   ? Cell::Bool
                       : v.kind == xl::Value::Text   ? Cell::Str
                                                     : Cell::Error;
                s.dirty = true;
            }
        }
    }
    for (auto [s, c] : unknown) {
        // In a sheet that isn't dirty, a formula without references to other sheets keeps the
        // result from the file. Otherwise its inputs may have changed, and no value is better than
        // a wrong one.
        if (s->dirty || xl::mentionsSheet(c->formula)) {
            c->hasValue = false;
            c->kind = Cell::Blank;
            c->text.clear();
            s->dirty = true;
        }
    }
}

} // namespace office
