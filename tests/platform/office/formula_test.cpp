#include "platform/office/formula.h"

#include <gtest/gtest.h>
#include <map>

using namespace office::xl;

TEST(Formula, ReferencesMoveWithInsertedAndDeletedRowsAndColumns)
{
    struct Case {
        const char* formula;
        Axis axis;
        int at, count;
        const char* expected;
    };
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
    EXPECT_EQ(renameSheetInFormula(QStringLiteral("Лист1!A1+'лист1'!B2+Лист2!A1"), QStringLiteral("ЛИСТ1"),
                                   QStringLiteral("Итоги 2024")),
              QStringLiteral("'Итоги 2024'!A1+'Итоги 2024'!B2+Лист2!A1"));
    EXPECT_EQ(quoteSheetName(QStringLiteral("Отчёт")), QStringLiteral("Отчёт"));
    EXPECT_EQ(quoteSheetName(QStringLiteral("A1")), QStringLiteral("'A1'"));
    EXPECT_EQ(quoteSheetName(QStringLiteral("Don't")), QStringLiteral("'Don''t'"));
    EXPECT_EQ(dropSheetInFormula(QStringLiteral("Итог!A1+A1"), QStringLiteral("итог")), QStringLiteral("#REF!+A1"));
}

TEST(Formula, AreasParseAndPrint)
{
    Area a;
    ASSERT_TRUE(parseArea(u"$B$3:F10", &a));
    EXPECT_EQ(a, (Area{3, 2, 10, 6}));
    ASSERT_TRUE(parseArea(u"F10:B3", &a));
    EXPECT_EQ(areaName(a), QStringLiteral("B3:F10"));
    ASSERT_TRUE(parseArea(u"A:C", &a));
    EXPECT_TRUE(a.wholeColumns());
    EXPECT_EQ(areaName(a), QStringLiteral("A:C"));
    for (const char* bad : {"", "A", "A0", "XFE1", "A1:", "1A", "A1048577"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseArea(QString::fromLatin1(bad), &a));
    }
    EXPECT_EQ(columnName(16384), QStringLiteral("XFD"));
    EXPECT_EQ(columnNumber(u"AB"), 28);
}

TEST(Formula, EvaluatesSimpleFormulasAndRefusesTheRest)
{
    std::map<std::pair<int, int>, EvalCell> cells = {
        {{1, 1}, {EvalCell::Number, 1.5}}, {{2, 1}, {EvalCell::Number, 2}}, {{3, 1}, {EvalCell::Text, 0}},
        {{4, 1}, {EvalCell::Other, 0}},    {{1, 2}, {EvalCell::Number, 4}},
    };
    int otherSheetLookups = 0;
    const CellLookup lookup = [&](const QString& sheet, int r, int c) {
        if (!sheet.isEmpty()) {
            ++otherSheetLookups;
            return sheet == QStringLiteral("Итог") ? EvalCell{EvalCell::Number, 100} : EvalCell{EvalCell::Other, 0};
        }
        auto it = cells.find({r, c});
        return it == cells.end() ? EvalCell{} : it->second;
    };
    struct Case {
        const char* formula;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"SUM(A1:A3)", 3.5},            // text in a range is passed over
        {"SUM(A1:B2,10,A1*2)", 20.5},
        {"A1+B1*2-(A2-1)/2", 9},
        {"-A1+ +A2", 0.5},
        {"A9+1", 1},                    // an empty cell counts 0
        {"Итог!C5+'Итог'!A1", 200},
        {"A3+1", std::nullopt},         // text in arithmetic
        {"SUM(A1:A4)", std::nullopt},   // an error or unknown value
        {"A1/0", std::nullopt},
        {"AVERAGE(A1:A2)", std::nullopt},
        {"A1&\"x\"", std::nullopt},
        {"2^3", std::nullopt},
        {"Другой!A1", std::nullopt},
        {"SUM(A:A)", std::nullopt},     // a whole column is not summed here
        {"1.5E+2+A1", 151.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(evaluate(QString::fromUtf8(c.formula), lookup), c.value);
    }
    EXPECT_GT(otherSheetLookups, 0);
}
