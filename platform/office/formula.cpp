/*
 * Reads and writes A1 references, and edits the references inside formula text without evaluating
 * it. rewrite() goes through the text once, steps over strings, error literals, names and numbers,
 * and hands the references it recognises to a visitor, which returns new text or nothing to keep
 * the old. Shifting, translating, renaming and dropping a sheet differ mainly in that visitor.
 * parseRefBody() recognises a reference and refBody() writes it back, while parseArea() and
 * areaName() do the same for a plain address. Rows and columns count from 1, and 0 marks an
 * unreadable column.
 */
#include "platform/office/formula.h"

#include <algorithm>
#include <optional>

namespace office::xl {

// Base 26 without a zero digit, hence the col - 1 in both steps. For 28, 27 % 26 = 1 gives B and
// 27 / 26 = 1 then gives A: "AB". Zero or less gives an empty text.
QString columnName(int col)
{
    QString out;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        out.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return out;
}

int columnNumber(QStringView letters)
{
    // Three letters at most keep n small; the column limit is checked at the end.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        // "AB" is 1 * 26 + 2 = 28, the reverse of columnName().
        n = n * 26 + (u - u'A' + 1);
    }
    return n <= kMaxCol ? n : 0;
}

QString cellName(int row, int col)
{
    return columnName(col) + QString::number(row);
}

namespace {

// Tested apart from columnNumber(), whose toUpper() would turn some other letters into ASCII ones,
// such as the dotless i into I.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}
bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// "$AB" or "AB"
bool parseColumnPart(QStringView t, int* col, bool* abs)
{
    *abs = t.startsWith(QLatin1Char('$'));
    if (*abs)
        t = t.mid(1);
    for (QChar c : t)
        if (!isAsciiLetter(c))
            return false;
    *col = columnNumber(t);
    return *col > 0;
}

bool parseRowPart(QStringView t, int* row, bool* abs)
{
    *abs = t.startsWith(QLatin1Char('$'));
    if (*abs)
        t = t.mid(1);
    // Seven digits fit an int, so the sum below cannot overflow before the range is checked.
    if (t.isEmpty() || t.size() > 7)
        return false;
    // Leading zeros are accepted: "007" is row 7, but "0" fails the range check.
    int r = 0;
    for (QChar c : t) {
        if (!isDigit(c))
            return false;
        r = r * 10 + (c.unicode() - u'0');
    }
    if (r < 1 || r > kMaxRow)
        return false;
    *row = r;
    return true;
}

} // namespace

// Splits the text after the optional $ and the letters: "$B$3" becomes "$B" and "$3", and each
// half must parse whole. ref may be null and is written only on success.
bool parseCellRef(QStringView t, CellRef* ref)
{
    qsizetype i = 0;
    if (i < t.size() && t[i] == QLatin1Char('$'))
        ++i;
    while (i < t.size() && isAsciiLetter(t[i]))
        ++i;
    CellRef r;
    if (!parseColumnPart(t.left(i), &r.col, &r.absCol))
        return false;
    if (!parseRowPart(t.mid(i), &r.row, &r.absRow))
        return false;
    if (ref)
        *ref = r;
    return true;
}

// Both ends must be of one kind, so "B3:F" is refused. Spaces are allowed around the whole address
// but not around the colon. area may be null and is left alone on failure.
bool parseArea(QStringView text, Area* area)
{
    text = text.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    Area a;
    if (colon < 0) {
        CellRef r;
        if (!parseCellRef(text, &r))
            return false;
        a = {r.row, r.col, r.row, r.col};
    } else {
        const QStringView l = text.left(colon), rt = text.mid(colon + 1);
        CellRef r1, r2;
        int c1, c2, w1, w2;
        bool abs;
        if (parseCellRef(l, &r1) && parseCellRef(rt, &r2)) {
            // Corners may come in any order: "F10:B3" gives rows 3 to 10 and columns 2 to 6.
            a = {std::min(r1.row, r2.row), std::min(r1.col, r2.col), std::max(r1.row, r2.row),
                 std::max(r1.col, r2.col)};
        } else if (parseColumnPart(l, &c1, &abs) && parseColumnPart(rt, &c2, &abs)) {
            // Whole columns are stored as the full height of the sheet, which is how a column
            // address is told from a block later.
            a = {1, std::min(c1, c2), kMaxRow, std::max(c1, c2)};
        } else if (parseRowPart(l, &w1, &abs) && parseRowPart(rt, &w2, &abs)) {
            a = {std::min(w1, w2), 1, std::max(w1, w2), kMaxCol};
        } else {
            return false;
        }
    }
    if (area)
        *area = a;
    return true;
}

QString areaName(const Area& a)
{
    // Asked before the rows, so an area that is both is written as columns.
    if (a.wholeColumns())
        return columnName(a.col1) + QLatin1Char(':') + columnName(a.col2);
    if (a.wholeRows())
        return QString::number(a.row1) + QLatin1Char(':') + QString::number(a.row2);
    if (a.row1 == a.row2 && a.col1 == a.col2)
        return cellName(a.row1, a.col1);
    return cellName(a.row1, a.col1) + QLatin1Char(':') + cellName(a.row2, a.col2);
}

namespace {

// Moves [lo, hi] on one axis; false when it was deleted whole.
bool shiftSpan(int& lo, int& hi, int at, int count, int max)
{
    // A positive count inserts in front of at. With at 5 and count 2, [3, 10] grows to [3, 12],
    // while [5, 10] moves whole to [7, 12].
    if (count > 0) {
        if (lo >= at)
            lo += count;
        if (hi >= at)
            hi += count;
        // Pushed off the sheet entirely; if only the end goes over, it is cut at the limit below.
        if (lo > max)
            return false;
        hi = std::min(hi, max);
        return true;
    }
    if (count < 0) {
        // A negative count deletes from at to last. With at 5 and count -2, last is 6: [3, 10]
        // shrinks to [3, 8], and [6, 10] loses row 6 and becomes [5, 8].
        const int n = -count;
        const int last = at + n - 1;
        const int nlo = lo < at ? lo : (lo > last ? lo - n : at);
        const int nhi = hi < at ? hi : (hi > last ? hi - n : at - 1);
        // [5, 6] under the same deletion gives 5 and 4, an empty span, so nothing of it is left.
        if (nhi < nlo)
            return false;
        lo = nlo;
        hi = nhi;
    }
    return true;
}

// One reference as found in a formula, its corners in the order written. A Cell uses only a; Cols
// and Rows use only the column or row half of a and b.
struct RefTok {
    enum Kind { Cell, Range, Cols, Rows } kind = Cell;
    QString sheet;       // unquoted
    QString sheetPrefix; // as written, with '!'
    bool hasSheet = false;
    CellRef a, b;
};

QString colText(const CellRef& r) { return (r.absCol ? QStringLiteral("$") : QString()) + columnName(r.col); }
QString rowText(const CellRef& r)
{
    return (r.absRow ? QStringLiteral("$") : QString()) + QString::number(r.row);
}

// Writes from the parsed numbers, so $ signs survive but "b3" comes back as "B3". Visitors return
// nothing where the original spelling should stay.
QString refBody(const RefTok& t)
{
    switch (t.kind) {
    case RefTok::Cell:
        return colText(t.a) + rowText(t.a);
    case RefTok::Range:
        return colText(t.a) + rowText(t.a) + QLatin1Char(':') + colText(t.b) + rowText(t.b);
    case RefTok::Cols:
        return colText(t.a) + QLatin1Char(':') + colText(t.b);
    case RefTok::Rows:
        return rowText(t.a) + QLatin1Char(':') + rowText(t.b);
    }
    return {};
}

// $ and the dot belong to the run, so "$B$3" or a dotted name is read in one piece and never
// matched from its middle. Letters of any script count, as sheet names may use them unquoted.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('$')
        || c == QLatin1Char('\\');
}

qsizetype identEnd(const QString& f, qsizetype i)
{
    while (i < f.size() && isIdentChar(f[i]))
        ++i;
    return i;
}

// A reference body (no sheet) at i; end receives the position after it.
bool parseRefBody(const QString& f, qsizetype i, RefTok* tok, qsizetype* end)
{
    const qsizetype e1 = identEnd(f, i);
    if (e1 == i)
        return false;
    const QStringView run1 = QStringView(f).mid(i, e1 - i);
    // A name before a bracket is a function: LOG10( would otherwise pass for column LOG, row 10.
    if (e1 < f.size() && f[e1] == QLatin1Char('('))
        return false;
    if (e1 < f.size() && f[e1] == QLatin1Char(':')) {
        const qsizetype e2 = identEnd(f, e1 + 1);
        const QStringView run2 = QStringView(f).mid(e1 + 1, e2 - e1 - 1);
        // In "A1:Sheet2!B2" the second run is a sheet name, so only A1 is taken here and the rest
        // is read as a reference of its own.
        const bool followedBySheet = e2 < f.size() && f[e2] == QLatin1Char('!');
        if (!followedBySheet && !run2.isEmpty()) {
            // Cells are tried before columns and rows, and both runs must match in full. If no
            // pair fits, the first run may still be a single cell.
            if (parseCellRef(run1, &tok->a) && parseCellRef(run2, &tok->b)) {
                tok->kind = RefTok::Range;
                *end = e2;
                return true;
            }
            if (parseColumnPart(run1, &tok->a.col, &tok->a.absCol)
                && parseColumnPart(run2, &tok->b.col, &tok->b.absCol)) {
                tok->kind = RefTok::Cols;
                *end = e2;
                return true;
            }
            if (parseRowPart(run1, &tok->a.row, &tok->a.absRow) && parseRowPart(run2, &tok->b.row, &tok->b.absRow)) {
                tok->kind = RefTok::Rows;
                *end = e2;
                return true;
            }
        }
    }
    if (parseCellRef(run1, &tok->a)) {
        tok->kind = RefTok::Cell;
        *end = e1;
        return true;
    }
    return false;
}

using Visitor = std::function<std::optional<QString>(const RefTok&)>;

// Copies whatever is not replaced exactly as written. Each branch moves i past the whole item it
// handled, so the text inside is not scanned again.
QString rewrite(const QString& f, const Visitor& visit)
{
    QString out;
    out.reserve(f.size() + 8);
    qsizetype i = 0;
    const qsizetype n = f.size();
    bool external = false; // after "[1]": the next reference is another workbook's
    // A reference into another workbook is copied without asking the visitor, since its sheet may
    // share a name with one here. The flag covers one reference and is then cleared.
    auto emitRef = [&](const RefTok& tok, qsizetype from, qsizetype to) {
        std::optional<QString> rep;
        if (!external)
            rep = visit(tok);
        external = false;
        if (rep)
            out += *rep;
        else
            out += QStringView(f).mid(from, to - from);
    };
    while (i < n) {
        const QChar c = f[i];
        // Text in quotes is copied whole, so "A1" inside a string is no reference. A doubled quote
        // is a character of the string, not its end.
        if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (f[j] == QLatin1Char('"')) {
                    if (j + 1 < n && f[j + 1] == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j is already n, and the min keeps the position within the
            // text.
            j = std::min(j + 1, n);
            out += QStringView(f).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            QString name;
            while (j < n) {
                if (f[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && f[j + 1] == QLatin1Char('\'')) {
                        name += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += f[j];
                ++j;
            }
            // Quotes followed by ! hold a sheet name, which name carries with its doubled
            // apostrophes made single.
            if (j < n && j + 1 < n && f[j + 1] == QLatin1Char('!')) {
                const qsizetype bodyStart = j + 2;
                RefTok tok;
                qsizetype end;
                if (parseRefBody(f, bodyStart, &tok, &end)) {
                    tok.hasSheet = true;
                    tok.sheet = name;
                    tok.sheetPrefix = f.mid(i, bodyStart - i);
                    // The quoted form keeps the workbook inside the quotes, as in '[1]Sheet1'!A1.
                    if (name.startsWith(QLatin1Char('[')))
                        external = true;
                    emitRef(tok, i, end);
                    i = end;
                    continue;
                }
                // No reference follows, as in 'My Sheet'!Total: only the prefix is copied, and the
                // scan goes on at the name behind it.
                out += QStringView(f).mid(i, bodyStart - i);
                i = bodyStart;
                external = false;
                continue;
            }
            out += QStringView(f).mid(i, std::min(j + 1, n) - i);
            i = std::min(j + 1, n);
        } else if (c == QLatin1Char('[')) {
            // After a name, as in Table1[Price], the bracket belongs to a table; standing alone,
            // as in [1]Sheet1!A1, it names another workbook.
            const bool atStart = i == 0 || !isIdentChar(f[i - 1]);
            int depth = 0;
            qsizetype j = i;
            // Brackets may be nested, so the group ends where the depth returns to zero.
            for (; j < n; ++j) {
                if (f[j] == QLatin1Char('['))
                    ++depth;
                else if (f[j] == QLatin1Char(']') && --depth == 0)
                    break;
            }
            j = std::min(j + 1, n);
            out += QStringView(f).mid(i, j - i);
            i = j;
            if (atStart)
                external = true;
        } else if (c == QLatin1Char('#')) {
            // Takes #DIV/0!, #N/A or #NAME? in one piece. Otherwise the REF! of #REF! would be
            // read as the prefix of a sheet named REF.
            qsizetype j = i + 1;
            while (j < n && (f[j].isLetterOrNumber() || f[j] == QLatin1Char('/')))
                ++j;
            if (j < n && (f[j] == QLatin1Char('!') || f[j] == QLatin1Char('?')))
                ++j;
            out += QStringView(f).mid(i, j - i);
            i = j;
        } else if (isIdentChar(c)) {
            const qsizetype e = identEnd(f, i);
            if (e < n && f[e] == QLatin1Char('!')) {
                RefTok tok;
                qsizetype end;
                if (parseRefBody(f, e + 1, &tok, &end)) {
                    tok.hasSheet = true;
                    tok.sheet = f.mid(i, e - i);
                    tok.sheetPrefix = f.mid(i, e + 1 - i);
                    emitRef(tok, i, end);
                    i = end;
                } else {
                    out += QStringView(f).mid(i, e + 1 - i);
                    i = e + 1;
                    external = false;
                }
                continue;
            }
            RefTok tok;
            qsizetype end;
            // A run that starts with a digit can be a reference only as a row span such as 3:5;
            // other numbers are copied.
            if (!isDigit(c) || (e < n && f[e] == QLatin1Char(':'))) {
                if (parseRefBody(f, i, &tok, &end)) {
                    emitRef(tok, i, end);
                    i = end;
                    continue;
                }
            }
            // The whole run is skipped, so the end of a longer name is not taken for a cell.
            out += QStringView(f).mid(i, e - i);
            i = e;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Keeps the prefix: a lost Sheet2!A5 becomes Sheet2!#REF!.
QString refError(const RefTok& t)
{
    return (t.hasSheet ? t.sheetPrefix : QString()) + QStringLiteral("#REF!");
}

} // namespace

// False means nothing of the area is left on the sheet. Whole columns are unaffected by row
// changes, and whole rows by column changes.
bool shiftArea(Area& a, Axis axis, int at, int count)
{
    if (axis == Axis::Rows) {
        if (a.wholeColumns())
            return true;
        return shiftSpan(a.row1, a.row2, at, count, kMaxRow);
    }
    if (a.wholeRows())
        return true;
    return shiftSpan(a.col1, a.col2, at, count, kMaxCol);
}

// Follows rows or columns inserted (count above zero) or deleted (below zero) on target. host is
// the sheet the formula stands on, to which references without a prefix belong. The $ signs play
// no part here: an absolute reference moves with its cell too.
QString shiftFormula(const QString& formula, const QString& host, const QString& target, Axis axis, int at,
                     int count)
{
    if (count == 0)
        return formula;
    return rewrite(formula, [&](const RefTok& t) -> std::optional<QString> {
        const QString& sheet = t.hasSheet ? t.sheet : host;
        if (sheet.compare(target, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        RefTok u = t;
        const bool rows = axis == Axis::Rows;
        const int max = rows ? kMaxRow : kMaxCol;
        // Picks the coordinate the change acts on, so one piece of code serves both axes.
        auto lo = [&](CellRef& r) -> int& { return rows ? r.row : r.col; };
        switch (t.kind) {
        case RefTok::Cell: {
            // Deleting rows 5 and 6 turns A7 into A5, and A5 into #REF!.
            int a = lo(u.a), b = a;
            if (!shiftSpan(a, b, at, count, max) || a != b)
                return refError(t);
            lo(u.a) = a;
            break;
        }
        case RefTok::Range:
        case RefTok::Cols:
        case RefTok::Rows: {
            if ((t.kind == RefTok::Cols && rows) || (t.kind == RefTok::Rows && !rows))
                return std::nullopt;
            // shiftSpan() needs the lower end first. Whole corners are swapped, so A10:B3 becomes
            // B3:A10, which covers the same cells.
            if (lo(u.a) > lo(u.b))
                std::swap(u.a, u.b);
            int a = lo(u.a), b = lo(u.b);
            if (!shiftSpan(a, b, at, count, max))
                return refError(t);
            lo(u.a) = a;
            lo(u.b) = b;
            break;
        }
        }
        // Untouched references keep their original spelling.
        if (u.a.row == t.a.row && u.a.col == t.a.col && u.b.row == t.b.row && u.b.col == t.b.col)
            return std::nullopt;
        return (t.hasSheet ? t.sheetPrefix : QString()) + refBody(u);
    });
}

// Adjusts a formula copied dRow down and dCol right: only parts without $ move. With 2 and 1,
// "A1+$B$1" becomes "B3+$B$1".
QString translateFormula(const QString& formula, int dRow, int dCol)
{
    if (dRow == 0 && dCol == 0)
        return formula;
    return rewrite(formula, [&](const RefTok& t) -> std::optional<QString> {
        RefTok u = t;
        bool bad = false;
        auto move = [&](CellRef& r, bool doRow, bool doCol) {
            if (doRow && !r.absRow) {
                r.row += dRow;
                // bad collects over both corners, so a range with one end off the sheet becomes
                // #REF! as a whole.
                bad = bad || r.row < 1 || r.row > kMaxRow;
            }
            if (doCol && !r.absCol) {
                r.col += dCol;
                bad = bad || r.col < 1 || r.col > kMaxCol;
            }
        };
        // In A:C the row numbers mean nothing and must not be moved or checked; the same goes for
        // the columns of 3:5.
        const bool doRow = t.kind != RefTok::Cols, doCol = t.kind != RefTok::Rows;
        move(u.a, doRow, doCol);
        if (t.kind != RefTok::Cell)
            move(u.b, doRow, doCol);
        if (bad)
            return refError(t);
        return (t.hasSheet ? t.sheetPrefix : QString()) + refBody(u);
    });
}

QString quoteSheetName(const QString& name)
{
    // An unquoted name may hold only characters that isIdentChar() accepts, so rewrite() reads it
    // back as one run.
    bool plain = !name.isEmpty() && !isDigit(name[0]);
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.')))
            plain = false;
    CellRef r;
    // A sheet named AB12 or TRUE would be read as a cell or a constant, so it gets quotes.
    if (plain && (parseCellRef(name, &r) || name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                  || name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0))
        plain = false;
    if (plain)
        return name;
    QString q = name;
    // An apostrophe inside is doubled: It's becomes 'It''s'.
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString renameSheetInFormula(const QString& formula, const QString& oldName, const QString& newName)
{
    return rewrite(formula, [&](const RefTok& t) -> std::optional<QString> {
        if (!t.hasSheet || t.sheet.compare(oldName, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        // Quotes are decided afresh for the new name, whatever the old prefix had.
        return quoteSheetName(newName) + QLatin1Char('!') + refBody(t);
    });
}

QString dropSheetInFormula(const QString& formula, const QString& deleted)
{
    return rewrite(formula, [&](const RefTok& t) -> std::optional<QString> {
        if (!t.hasSheet || t.sheet.compare(deleted, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        // The prefix goes as well, unlike in refError(), because the sheet it names no longer
        // exists.
        return QStringLiteral("#REF!");
    });
}

bool mentionsSheet(const QString& formula)
{
    // A quick way out for most formulas. A ! may also stand in a string or in #REF!, so the scan
    // below decides.
    if (!formula.contains(QLatin1Char('!')))
        return false;
    bool found = false;
    // Run only for its visitor; the rewritten text is dropped. References to other workbooks do
    // not reach the visitor and so do not count.
    rewrite(formula, [&](const RefTok& t) -> std::optional<QString> {
        found = found || t.hasSheet;
        return std::nullopt;
    });
    return found;
}

// Reads one reference that starts exactly at pos, with or without a sheet. ref and end may be null
// and are written only on success; end receives the position just after the reference.
bool scanReference(const QString& s, qsizetype pos, ScannedRef* ref, qsizetype* end)
{
    ScannedRef out;
    qsizetype body = pos;
    if (pos < s.size() && s[pos] == QLatin1Char('\'')) {
        qsizetype j = pos + 1;
        while (j < s.size()) {
            if (s[j] == QLatin1Char('\'')) {
                if (j + 1 < s.size() && s[j + 1] == QLatin1Char('\'')) {
                    out.sheet += QLatin1Char('\'');
                    j += 2;
                    continue;
                }
                break;
            }
            out.sheet += s[j++];
        }
        // A quoted part is a sheet name only with ! right behind it. This also refuses quotes that
        // are never closed.
        if (j + 1 >= s.size() || s[j + 1] != QLatin1Char('!'))
            return false;
        body = j + 2;
    } else {
        const qsizetype e = identEnd(s, pos);
        if (e < s.size() && s[e] == QLatin1Char('!')) {
            out.sheet = s.mid(pos, e - pos);
            body = e + 1;
        }
    }
    // Only a quoted name can set this, since [ is not part of an unquoted run.
    out.external = out.sheet.startsWith(QLatin1Char('['));
    RefTok tok;
    qsizetype stop;
    if (!parseRefBody(s, body, &tok, &stop))
        return false;
    switch (tok.kind) {
    case RefTok::Cell:
        out.area = {tok.a.row, tok.a.col, tok.a.row, tok.a.col};
        // Set for a lone cell only; B3:B3 covers the same cell but counts as a range.
        out.single = true;
        break;
    case RefTok::Range:
        // The corners are put in order here, as in parseArea(), because the token keeps them as
        // written.
        out.area = {std::min(tok.a.row, tok.b.row), std::min(tok.a.col, tok.b.col), std::max(tok.a.row, tok.b.row),
                    std::max(tok.a.col, tok.b.col)};
        break;
    case RefTok::Cols:
        out.area = {1, std::min(tok.a.col, tok.b.col), kMaxRow, std::max(tok.a.col, tok.b.col)};
        break;
    case RefTok::Rows:
        out.area = {std::min(tok.a.row, tok.b.row), 1, std::max(tok.a.row, tok.b.row), kMaxCol};
        break;
    }
    if (ref)
        *ref = out;
    if (end)
        *end = stop;
    return true;
}

} // namespace office::xl
