/*
 * Exercises formula code in two ways. The first three tests pass text through the rewriting and
 * parsing functions and compare what comes back. The others evaluate: a MapGrid holds cells,
 * Calculator reads them through the Grid interface, and evaluateIn places one formula in a copy of
 * the grid so that no case sees another. An expected error is a computed value like a number or a
 * text, while Unknown means that the evaluator declines to answer.
 */
#include "platform/office/formula.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

using namespace office::xl;

namespace office::xl {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Value. It lets a failed comparison show the value in readable form.
void PrintTo(const Value& v, std::ostream* os)
{
    // Indexed by v.kind, so the order must follow the enumerators and a new kind needs an entry
    // here.
    static const char* kinds[] = {"Empty", "Number", "Text", "Bool", "Error", "Unknown"};
    *os << kinds[v.kind] << "(" << v.number << ", \"" << v.text.toStdString() << "\")";
}
} // namespace office::xl

TEST(Formula, ReferencesMoveWithInsertedAndDeletedRowsAndColumns)
{
    struct Case {
        const char* formula;
        Axis axis;
        // `at` is the first row or column affected, counted from 1; a positive count inserts
        // before it, a negative one deletes from it on.
        int at, count;
        const char* expected;
    };
    // Deleting rows 4 and 5 turns B3:B8 into B3:B6 and B9 into B7; deleting rows 3 to 5 removes
    // all of B3:B5, which leaves #REF!. A column inserted at C stretches B3:D3 to B3:E3, while
    // LOG10 is a function name though it looks like a cell. A $ does not hold a reference in place
    // here, as it does in copying. Other sheets, other workbooks ([1]Отчёт) and table columns stay
    // untouched.
    const Case cases[] = {
        {"SUM(C6:C105)", Axis::Rows, 50, 1, "SUM(C6:C106)"},      // inside the range: it grows
        {"SUM(C6:C105)", Axis::Rows, 6, 2, "SUM(C8:C107)"},       // at its first row: it moves
        {"SUM(C6:C105)", Axis::Rows, 106, 1, "SUM(C6:C105)"},     // under it: unchanged
        {"SUM($C$6:$C$105)+$A$1", Axis::Rows, 1, 1, "SUM($C$7:$C$106)+$A$2"},
        {"A5*2+\"A5\"", Axis::Rows, 5, 1, "A6*2+\"A5\""},           // text in quotes is no reference
        {"'Отчёт'!C106+Итог!C106+Другой!C106", Axis::Rows, 10, 1, "'Отчёт'!C107+Итог!C106+Другой!C106"},
        {"A:A+3:5", Axis::Rows, 4, 2, "A:A+3:7"},
        {"SUM(B3:B5)", Axis::Rows, 3, -3, "SUM(#REF!)"},
        {"SUM(B3:B8)+B9", Axis::Rows, 4, -2, "SUM(B3:B6)+B7"},
        {"B4+'Отчёт'!B4", Axis::Rows, 4, -1, "#REF!+'Отчёт'!#REF!"},
        {"SUM(B3:D3)+LOG10(E3)", Axis::Columns, 3, 1, "SUM(B3:E3)+LOG10(F3)"},
        {"B:D", Axis::Columns, 2, -1, "B:C"},
        {"[1]Отчёт!C106+C106", Axis::Rows, 10, 1, "[1]Отчёт!C106+C107"},
        {"Table1[Col]+C106", Axis::Rows, 10, 1, "Table1[Col]+C107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(shiftFormula(QString::fromUtf8(c.formula), QStringLiteral("Отчёт"), QStringLiteral("Отчёт"), c.axis,
                               c.at, c.count),
                  QString::fromUtf8(c.expected));
    }
}

TEST(Formula, TranslateRenameAndQuote)
{
    EXPECT_EQ(translateFormula(QStringLiteral("A1+$B1+C$1+$D$1+SUM(E1:F2)"), 2, 1),
              QStringLiteral("B3+$B3+D$1+$D$1+SUM(F3:G4)"));
    EXPECT_EQ(translateFormula(QStringLiteral("A1"), -1, 0), QStringLiteral("#REF!"));
    // Sheet names match without regard to case, and the new name brings its own quotes because it
    // has a space, even where the old one had none.
    EXPECT_EQ(renameSheetInFormula(QStringLiteral("Лист1!A1+'лист1'!B2+Лист2!A1"), QStringLiteral("ЛИСТ1"),
                                   QStringLiteral("Итоги 2024")),
              QStringLiteral("'Итоги 2024'!A1+'Итоги 2024'!B2+Лист2!A1"));
    // Quotes appear only where needed: not for plain Cyrillic letters, but for a name that would
    // read as a cell, and for one with an apostrophe, which is doubled.
    EXPECT_EQ(quoteSheetName(QStringLiteral("Отчёт")), QStringLiteral("Отчёт"));
    EXPECT_EQ(quoteSheetName(QStringLiteral("A1")), QStringLiteral("'A1'"));
    EXPECT_EQ(quoteSheetName(QStringLiteral("Don't")), QStringLiteral("'Don''t'"));
    EXPECT_EQ(dropSheetInFormula(QStringLiteral("Итог!A1+A1"), QStringLiteral("итог")), QStringLiteral("#REF!+A1"));
}

TEST(Formula, AreasParseAndPrint)
{
    Area a;
    ASSERT_TRUE(parseArea(u"$B$3:F10", &a));
    // Order is top row, left column, bottom row, right column, all from 1.
    EXPECT_EQ(a, (Area{3, 2, 10, 6}));
    ASSERT_TRUE(parseArea(u"F10:B3", &a));
    EXPECT_EQ(areaName(a), QStringLiteral("B3:F10"));
    ASSERT_TRUE(parseArea(u"A:C", &a));
    EXPECT_TRUE(a.wholeColumns());
    EXPECT_EQ(areaName(a), QStringLiteral("A:C"));
    // The last cell of a sheet is XFD1048576, so XFE1 is one column too far and A1048577 one row.
    // Rows start at 1, which rules out A0.
    for (const char* bad : {"", "A", "A0", "XFE1", "A1:", "1A", "A1048577"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseArea(QString::fromLatin1(bad), &a));
    }
    // Letters are base-26 digits running from 1 to 26: 24*676 + 6*26 + 4 = 16384, and AB is 26 +
    // 2.
    EXPECT_EQ(columnName(16384), QStringLiteral("XFD"));
    EXPECT_EQ(columnNumber(u"AB"), 28);
}

namespace {

// Cells held in a map: a formula or a value per (sheet, row, column).
class MapGrid : public Grid {
public:
    struct Entry {
        QString formula;
        Value value;
    };
    // Sheet numbers are indexes into this list, from 0, while rows and columns count from 1.
    QStringList sheets = {QStringLiteral("Лист1"), QStringLiteral("Итог")};
    // Keys sort by sheet, row, column, so forEachCell goes row by row. Map nodes do not move on
    // insertion, which keeps formula pointers from contentOf valid while other cells are added.
    std::map<std::tuple<int, int, int>, Entry> cells;

    void set(int sheet, const char* ref, const Value& v)
    {
        CellRef r;
        parseCellRef(QString::fromLatin1(ref), &r);
        cells[{sheet, r.row, r.col}] = {QString(), v};
    }
    void setFormula(int sheet, int row, int col, const QString& f) { cells[{sheet, row, col}] = {f, Value()}; }

    // An unqualified reference arrives with an empty name and means the formula's own sheet,
    // `host`. An unknown sheet gives -1, the case behind Другой!A1, which is expected to evaluate
    // to Unknown.
    int sheetIndex(int host, const QString& name) const override
    {
        if (name.isEmpty())
            return host;
        for (int i = 0; i < sheets.size(); ++i)
            if (sheets[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    CellContent content(int sheet, int row, int col) const override
    {
        const auto it = cells.find({sheet, row, col});
        return it == cells.end() ? CellContent() : contentOf(it->second);
    }
    // Walks the stored cells instead of the area, so SUM(B:B) costs as much as the grid has cells,
    // not a million rows. Blank cells are not reported.
    void forEachCell(int sheet, const Area& a,
                     const std::function<void(int, int, const CellContent&)>& visit) const override
    {
        for (const auto& [key, e] : cells) {
            const auto [s, r, c] = key;
            if (s == sheet && a.contains(r, c))
                visit(r, c, contentOf(e));
        }
    }

private:
    static CellContent contentOf(const Entry& e)
    {
        CellContent out;
        // Only a pointer to the entry's text is handed out, so the grid must outlive its readers.
        // A formula's value stays empty: computing it is the Calculator's work.
        if (!e.formula.isEmpty())
            out.formula = &e.formula;
        else
            out.value = e.value;
        return out;
    }
};

// A9 is left blank for the cases that need an empty cell. A3 is text that cannot be a number and
// C1 text that looks like one; the cases below treat the two differently.
MapGrid sampleGrid()
{
    MapGrid g;
    g.set(0, "A1", Value::num(1.5));
    g.set(0, "A2", Value::num(2));
    g.set(0, "A3", Value::str(QStringLiteral("текст")));
    g.set(0, "A4", Value::error(QStringLiteral("#N/A")));
    g.set(0, "A5", Value::unknown());
    g.set(0, "B1", Value::num(4));
    g.set(0, "B2", Value::boolean(true));
    g.set(0, "C1", Value::str(QStringLiteral("12")));
    g.set(1, "A1", Value::num(100));
    g.set(1, "C5", Value::num(100));
    return g;
}

// The grid comes by value, so the caller's stays unchanged. Z1 lies outside the areas the cases
// use, B:B included, so the formula does not refer to itself.
Value evaluateIn(MapGrid g, const QString& formula)
{
    g.setFormula(0, 1, 26, formula); // Z1
    Calculator calc(g);
    return calc.value(0, 1, 26);
}

} // namespace

// Unknown is expected where the answer depends on the user's locale, where something is not
// supported, and where the text is no valid formula. IF(TRUE,1,A1/0) gives 1, as an error in the
// branch not taken is ignored, but VLOOKUP makes the whole formula Unknown even there.
TEST(Formula, EvaluatesWhatTheBlanksUseAndRefusesTheRest)
{
    const Value unknown = Value::unknown();
    const Value valueError = Value::error(QStringLiteral("#VALUE!"));
    struct Case {
        QString formula;
        Value value;
    };
    // With the sample cells, A1+B1*2-(A2-1)/2 is 1.5 + 8 - 0.5 = 9, and SUM(A1:B2,10,A1*2) is 1.5
    // + 4 + 2 + 10 + 3 = 20.5. In SUM(1,TRUE,) the empty last argument adds 0. The double for
    // 2.675 lies slightly below it, so ROUND must go by decimal digits to reach 2.68.
    // ROUND(A1*3,0.9) cuts the digit count to 0 and takes 4.5 to 5.
    const QList<Case> cases = {
        // arithmetic and references
        {QStringLiteral("A1+B1*2-(A2-1)/2"), Value::num(9)},
        {QStringLiteral("-A1+ +A2"), Value::num(0.5)},
        {QStringLiteral("A9+1"), Value::num(1)}, // an empty cell counts 0
        {QStringLiteral("A9"), Value::num(0)},
        {QStringLiteral("2^3+-2^2+2^-1"), Value::num(12.5)}, // negation binds before ^
        {QStringLiteral("50%+1.5E+2"), Value::num(150.5)},
        {QStringLiteral("Итог!C5+'итог'!A1"), Value::num(200)},
        {QStringLiteral("A3+1"), valueError},     // text that is no number anywhere
        {QStringLiteral("C1+1"), unknown},        // "12": read by the user's locale
        {QStringLiteral("A1/0"), Value::error(QStringLiteral("#DIV/0!"))},
        {QStringLiteral("A4*2"), Value::error(QStringLiteral("#N/A"))},
        {QStringLiteral("#REF!+1"), Value::error(QStringLiteral("#REF!"))},
        {QStringLiteral("Другой!A1"), unknown},
        {QStringLiteral("A5+1"), unknown},
        // SUM, MIN, MAX over areas and values
        {QStringLiteral("SUM(A1:A3)"), Value::num(3.5)}, // text in an area is passed over
        {QStringLiteral("SUM(A1:B2,10,A1*2)"), Value::num(20.5)}, // so is TRUE in an area
        {QStringLiteral("SUM(1,TRUE,)"), Value::num(2)},           // but not TRUE given directly
        {QStringLiteral("SUM(B:B)"), Value::num(4)},
        {QStringLiteral("SUM(A1:A4)"), Value::error(QStringLiteral("#N/A"))},
        {QStringLiteral("SUM(A1:A5)"), unknown},
        {QStringLiteral("SUM(IF(TRUE,A1:A2,0))"), Value::num(3.5)},
        {QStringLiteral("MIN(A1:B1)"), Value::num(1.5)},
        {QStringLiteral("MAX(A1:B2,7)"), Value::num(7)},
        {QStringLiteral("MIN(A3)"), Value::num(0)},
        {QStringLiteral("ABS(-A1)"), Value::num(1.5)},
        // ROUND: half away from zero, on 15 significant digits
        {QStringLiteral("ROUND(2.675,2)"), Value::num(2.68)},
        {QStringLiteral("ROUND(-2.5,0)"), Value::num(-3)},
        {QStringLiteral("ROUND(1234.5678,-2)"), Value::num(1200)},
        {QStringLiteral("ROUND(A1*3,0.9)"), Value::num(5)},
        // comparisons, IF, AND, OR
        {QStringLiteral("A1>1"), Value::boolean(true)},
        {QStringLiteral("0.1+0.2=0.3"), Value::boolean(true)},
        {QStringLiteral("A3=\"ТЕКСТ\""), Value::boolean(true)},
        {QStringLiteral("A3<>\"текст\""), Value::boolean(false)},
        {QStringLiteral("A3<\"я\""), unknown}, // the order of texts is the user's collation
        {QStringLiteral("A9=0"), Value::boolean(true)},
        {QStringLiteral("A9=\"\""), Value::boolean(true)},
        {QStringLiteral("A1<A3"), Value::boolean(true)}, // numbers before text
        {QStringLiteral("B2>A3"), Value::boolean(true)}, // logical values after text
        {QStringLiteral("IF(A1>1,\"да\",\"нет\")"), Value::str(QStringLiteral("да"))},
        {QStringLiteral("IF(A9,1)"), Value::boolean(false)},
        {QStringLiteral("IF(A1,,2)"), Value::num(0)},
        {QStringLiteral("IF(TRUE,1,A1/0)"), Value::num(1)},
        {QStringLiteral("IF(A4,1,2)"), Value::error(QStringLiteral("#N/A"))},
        {QStringLiteral("IF(A3,1,2)"), unknown},
        {QStringLiteral("IF(A1>1,A1:A2,0)"), unknown}, // an area where one value is wanted
        {QStringLiteral("AND(A1>1,B2)"), Value::boolean(true)},
        {QStringLiteral("AND(A1:B2)"), Value::boolean(true)},
        {QStringLiteral("OR(A9,FALSE)"), Value::boolean(false)},
        {QStringLiteral("OR(A1<0,A2>1)"), Value::boolean(true)},
        {QStringLiteral("AND(A3)"), valueError}, // nothing logical to look at
        // text
        {QStringLiteral("\"Итого: \"&SUM(A2,B1)&A9"), Value::str(QStringLiteral("Итого: 6"))},
        {QStringLiteral("\"a\"\"b\"&A3"), Value::str(QStringLiteral("a\"bтекст"))},
        {QStringLiteral("A1&\"x\""), unknown}, // "1,5" or "1.5": the locale decides
        {QStringLiteral("B2&\"x\""), unknown},
        // what is not computed here, or not a formula
        {QStringLiteral("AVERAGE(A1:A2)"), unknown},
        {QStringLiteral("IF(A1>1,1,VLOOKUP(1,A1:B2,2))"), unknown},
        {QStringLiteral("A1:A2"), unknown},
        {QStringLiteral("A1 A2"), unknown},
        {QStringLiteral("(A1,A2)"), unknown},
        {QStringLiteral("Таблица1[Сумма]"), unknown},
        {QStringLiteral("[1]Лист1!A1"), unknown},
        {QStringLiteral("Итого"), unknown},
        {QStringLiteral("SUM()"), unknown},
        {QStringLiteral("SUM(1,2"), unknown},
        {QStringLiteral("ROUND(1)"), unknown},
        {QStringLiteral("(1"), unknown},
        {QStringLiteral("1)"), unknown},
        {QStringLiteral("1+"), unknown},
        {QStringLiteral("\"abc"), unknown},
        {QStringLiteral(" "), unknown},
    };
    const MapGrid g = sampleGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        const Value v = evaluateIn(g, c.formula);
        EXPECT_EQ(v.kind, c.value.kind);
        EXPECT_DOUBLE_EQ(v.number, c.value.number);
        EXPECT_EQ(v.text, c.value.text);
    }
}

TEST(Formula, NestingIsCappedWithoutRecursion)
{
    const MapGrid g = sampleGrid();
    auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("A1") + QString(depth, QLatin1Char(')'));
    };
    EXPECT_EQ(evaluateIn(g, nested(kMaxNesting)), Value::num(1.5));
    EXPECT_EQ(evaluateIn(g, nested(kMaxNesting + 1)).kind, Value::Unknown);
    // Depths like this would exhaust the stack of a recursive parser; the cap has to answer
    // Unknown instead.
    EXPECT_EQ(evaluateIn(g, nested(200000)).kind, Value::Unknown);
    QString calls;
    for (int i = 0; i < 100000; ++i)
        calls += QStringLiteral("ABS(");
    EXPECT_EQ(evaluateIn(g, calls + QStringLiteral("1") + QString(100000, QLatin1Char(')'))).kind, Value::Unknown);
    // long but flat formulas are computed
    EXPECT_EQ(evaluateIn(g, QString(100001, QLatin1Char('-')) + QStringLiteral("1")), Value::num(-1));
    // Length alone is not capped: 100000 times A2, which holds 2, gives 200000.
    QStringList terms;
    for (int i = 0; i < 100000; ++i)
        terms << QStringLiteral("A2");
    EXPECT_EQ(evaluateIn(g, terms.join(QLatin1Char('+'))), Value::num(200000));
}

TEST(Formula, LongChainsAreComputedAndCyclesGiveAnError)
{
    const int n = 20000;
    struct Case {
        const char* name;
        bool down; // each cell refers to the one above (else below)
    };
    for (const Case c : {Case{"down", true}, Case{"up", false}}) {
        SCOPED_TRACE(c.name);
        MapGrid g;
        // The one constant cell, at the end the chain leads to. Each further cell adds 1, so the
        // cell at the other end evaluates to n.
        const int first = c.down ? 1 : n;
        g.cells[{0, first, 1}] = {QString(), Value::num(1)};
        for (int r = 1; r <= n; ++r)
            if (r != first)
                g.setFormula(0, r, 1, QStringLiteral("A%1+1").arg(c.down ? r - 1 : r + 1));
        g.setFormula(0, 1, 2, QStringLiteral("SUM(A1:A%1)").arg(n));
        Calculator calc(g);
        // The far end is asked for first, with nothing computed yet, so all 20000 cells have to be
        // resolved in one request.
        EXPECT_EQ(calc.value(0, c.down ? n : 1, 1), Value::num(n));
        EXPECT_EQ(calc.value(0, 1, 2), Value::num(double(n) * (n + 1) / 2));
    }

    MapGrid g = sampleGrid();
    g.setFormula(0, 10, 1, QStringLiteral("B10+1"));           // A10 <-> B10
    g.setFormula(0, 10, 2, QStringLiteral("A10*2"));
    g.setFormula(0, 10, 3, QStringLiteral("A10+1"));           // C10 depends on the cycle
    g.setFormula(0, 11, 1, QStringLiteral("A11"));             // refers to itself
    g.setFormula(0, 12, 1, QStringLiteral("SUM(A1:A3,A12)"));  // its own area
    g.setFormula(0, 13, 1, QStringLiteral("SUM(A13:B20)"));
    g.setFormula(0, 14, 1, QStringLiteral("'Итог'!B1"));         // across sheets
    g.setFormula(1, 1, 2, QStringLiteral("Лист1!A14"));
    g.setFormula(0, 15, 1, QStringLiteral("IF(A1>1,A2,A15)"));   // a cycle even where not taken
    g.setFormula(0, 16, 1, QStringLiteral("A1*2"));              // outside any cycle
    // One Calculator answers all the queries, so the cycles found on the way must not spoil A16,
    // which is asked for last and gives 1.5 * 2.
    Calculator calc(g);
    const Value cycle = Value::error(cycleError());
    for (auto [row, col] : {std::pair{10, 1}, {10, 2}, {10, 3}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}}) {
        SCOPED_TRACE(cellName(row, col).toStdString());
        EXPECT_EQ(calc.value(0, row, col), cycle);
    }
    EXPECT_EQ(calc.value(1, 1, 2), cycle);
    EXPECT_EQ(calc.value(0, 16, 1), Value::num(3));
}
