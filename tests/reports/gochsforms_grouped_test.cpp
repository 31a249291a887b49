// The grouped statements of forms 10-, 11- and 12-ГОЧС give the same cells
// as the forms' one-statement-per-cell description, over generated
// department-years with their odd records (objects without a card, null
// kinds and classes, cases under articles of no column), for one department
// and two, and for periods of several lengths (also one with no record).
#include "reports/gochsforms.h"
#include "reports/paramcounts.h"
#include "shell/datamodule.h"
#include "tests/reports/generatedyear.h"
#include "tests/reports/gochsforms_reference.h"
#include "tests/reports/reportfixture.h"

using namespace reptest;

namespace {

class GochsGroupedTest : public ReportsTest {};

} // namespace

TEST_F(GochsGroupedTest, GroupedStatementsGiveThePerCellValues)
{
    constexpr int kFirst = 123071;
    constexpr int kSecond = 123072;
    // Cases at a whole year's volume, so that most cells of form 11 have some.
    YearVolume first = scaledVolume(0.12);
    first.cases = 300;
    generateDepartmentYear(dm().IBDatabase_main, kFirst, 2014, first, 3);
    generateDepartmentYear(dm().IBDatabase_main, kSecond, 2014, scaledVolume(0.06), 4);

    struct Case {
        QList<int> departments;
        QDate from, to;
    };
    const Case cases[] = {
        {{kFirst}, QDate(2014, 1, 1), QDate(2014, 3, 31)},
        {{kSecond}, QDate(2014, 1, 1), QDate(2014, 12, 31)},
        {{kFirst, kSecond}, QDate(2014, 4, 1), QDate(2014, 9, 30)},
        {{kFirst, kSecond}, QDate(2013, 12, 1), QDate(2014, 12, 31)},
        {{kFirst, kSecond}, QDate(2016, 1, 1), QDate(2016, 3, 31)}, // nothing at all
    };
    struct Form {
        GochsForm form;
        reports::CellValues (*grouped)(const QList<int>&, const QDate&, const QDate&);
        QStringList cells;
    };
    const Form forms[] = {{GochsForm::Form10, &reports::gochs::count10, reports::gochs::cells10()},
                          {GochsForm::Form11, &reports::gochs::count11, reports::gochs::cells11()},
                          {GochsForm::Form12, &reports::gochs::count12, reports::gochs::cells12()}};
    for (const Form& f : forms) {
        int nonZero = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(int(f.form)) + " " +
                         c.from.toString(QStringLiteral("dd.MM.yyyy")).toStdString() + " " +
                         std::to_string(c.departments.size()));
            const reports::CellValues grouped = f.grouped(c.departments, c.from, c.to);
            const reports::CellValues reference =
                gochsPerCell(f.form, dm().IBDatabase_main, dm().IBTransaction1, c.departments, c.from, c.to);
            // Every cell the form writes has its statement, and nothing else.
            ASSERT_EQ(reference.size(), size_t(f.cells.size()));
            for (const QString& cell : f.cells) {
                SCOPED_TRACE(cell.toStdString());
                ASSERT_TRUE(reference.count(cell));
                ASSERT_TRUE(grouped.count(cell));
                const QString expected = reports::valueText(reference.at(cell));
                EXPECT_EQ(reports::valueText(grouped.at(cell)), expected);
                nonZero += !expected.isEmpty() && expected != QLatin1String("0");
            }
        }
        // The fixture is not empty: most cells have figures somewhere.
        EXPECT_GT(nonZero, f.cells.size()) << int(f.form);
    }
}
