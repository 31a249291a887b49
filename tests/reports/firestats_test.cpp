// "Статистика пожаров": per cent and the year before as tables of cases,
// then the built blank read back from the saved workbook.
#include "platform/office/xlsx.h"
#include "reports/firestats.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

using namespace reports;
using namespace reports::fires;
using namespace reptest;

namespace {

// SetUp numbers the department names by the last digit of these codes, so 555001 is "№ 1" and
// 555002 "№ 2" in the title cell.
constexpr int kOwn = 555001;
constexpr int kOther = 555002;

// The change is taken relative to the previous figure. Exact halves go to the even neighbour: 9
// from 8 is 12.5 and gives 12, while 11 from 8 is 37.5 and gives 38; negative halves behave alike.
// A previous figure of 0 gives an empty text, not a division.
TEST(FireStatisticsRules, PercentChangeRoundsHalvesToEven)
{
    struct Case {
        qint64 current, previous;
        const char* percent;
    } cases[] = {{4, 3, "33"}, {3, 4, "-25"}, {9, 8, "12"}, {11, 8, "38"}, {2, 0, ""}, {0, 0, ""},
                 {0, 5, "-100"}, {5, 5, "0"}, {7, 8, "-12"}, {5, 8, "-38"}, {3, 2, "50"}};
    for (const Case& c : cases)
        EXPECT_EQ(percentChange(c.current, c.previous), QString::fromLatin1(c.percent))
            << c.current << " from " << c.previous;
}

// Only 29 February has no counterpart and moves to the 28th. The last day of a month is not kept
// as such: 28 February 2025 goes back to 28 February 2024, not to the 29th.
TEST(FireStatisticsRules, TheSameDayAYearEarlier)
{
    struct Case {
        QDate day, before;
    } cases[] = {{QDate(2024, 2, 29), QDate(2023, 2, 28)},
                 {QDate(2024, 3, 1), QDate(2023, 3, 1)},
                 {QDate(2024, 3, 31), QDate(2023, 3, 31)},
                 {QDate(2025, 2, 28), QDate(2024, 2, 28)},
                 {QDate(2014, 1, 1), QDate(2013, 1, 1)}};
    for (const Case& c : cases)
        EXPECT_EQ(yearBefore(c.day), c.before) << c.day.toString(Qt::ISODate).toStdString();
}

class FireStatisticsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        for (int d : {kOwn, kOther})
            insert(QStringLiteral("DISP_RAION"),
                   {{"COD", d}, {"FULL_NAME", QStringLiteral("Отдел надзорной деятельности № %1").arg(d % 10)}});
        Global.id_raion = kOwn;
        Global.tip_bd = 1;
        Global.subordinate_raion.clear();
        // Both lists are emptied because the report makes one row per top-level group. Entries
        // left over from the demonstration data would shift all the cell addresses that the tests
        // name.
        exec(QStringLiteral("delete from AGS_OB"));
        exec(QStringLiteral("delete from AGS_PRIC"));
    }

    // A parent of 0 makes a top-level group, which gets a row of its own; cause() follows the same
    // rule. Fires are assigned to a group through its child entries.
    void kind(int cod, int parent, const QString& name)
    {
        insert(QStringLiteral("AGS_OB"), {{"COD", cod}, {"PARENT", parent}, {"NAME", name}});
    }
    void cause(int cod, int parent, const QString& name)
    {
        insert(QStringLiteral("AGS_PRIC"), {{"COD", cod}, {"PARENT", parent}, {"NAME", name}});
    }
    void fire(int dept, const QDate& day, const QVariant& ident, const QVariant& cause, int dead = 0, int injured = 0,
              const QVariant& damage = {})
    {
        // Identity, cause and damage are QVariants so that a test can leave them null or give the
        // damage as text or number. The record number is raised before use and is unique across
        // departments.
        insert(QStringLiteral("POG_OBG"), {{"ID_RAION", dept},
                                           {"UNI", ++uni_},
                                           {"DAT_POG", day},
                                           {"COD_IDENT", ident},
                                           {"ID_PRICH", cause},
                                           {"GIB", dead},
                                           {"TRAVM", injured},
                                           {"YSCHERB", damage}});
    }

    office::Xlsx built(const QDate& from, const QDate& to)
    {
        ReportRequest r;
        r.tag = 24;
        r.from = from;
        r.to = to;
        RecordingProgress progress;
        ReportFireStatistics(r, progress);
        EXPECT_FALSE(progress.shown);
        office::Xlsx wb;
        QString error;
        // Exactly one workbook may have been opened, so a test can call built() only once. EXPECT
        // is used because the function returns a value.
        EXPECT_EQ(opened().size(), 1);
        if (!opened().isEmpty())
            EXPECT_TRUE(wb.open(opened().last(), &error)) << error.toStdString();
        return wb;
    }

    static QString text(const office::Xlsx& wb, const QString& ref)
    {
        int col = 0, i = 0;
        while (i < ref.size() && ref[i].isLetter())
            col = col * 26 + (ref[i++].unicode() - 'A' + 1);
        const QVariant v = wb.value(1, ref.mid(i).toInt(), col);
        if (!v.isValid())
            return {};
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }

    // Cells by address and the texts they must hold.
    static void expectCells(const office::Xlsx& wb, const std::vector<std::pair<const char*, const char*>>& cells)
    {
        // The address is added to each failure message and the loop goes on after a mismatch, so
        // one run shows all the wrong cells.
        for (const auto& [ref, want] : cells)
            EXPECT_EQ(text(wb, QString::fromLatin1(ref)), QString::fromUtf8(want)) << ref;
    }

    int uni_ = 0;
};

// The blank has one prepared row per list. With one group each, the damage is in row 11, the first
// cause in row 16 and the total in row 17. Three kinds insert two rows, moving the damage to 13
// and the causes to 18; three causes insert two more, moving the total to 21.
TEST_F(FireStatisticsTest, ThreeGroupsPerListMoveTheFixedCellsAndTheCauseList)
{
    kind(1, 0, QStringLiteral("Производство"));
    kind(101, 1, QStringLiteral("Цеха"));
    kind(102, 1, QStringLiteral("Котельные"));
    kind(401, 101, QStringLiteral("Покрасочные камеры")); // a grandchild of group 1
    kind(2, 0, QStringLiteral("Склады"));
    kind(201, 2, QStringLiteral("Склады товаров"));
    kind(3, 0, QStringLiteral("Жилье"));
    kind(301, 3, QStringLiteral("Дома"));
    // The causes are inserted out of order on purpose of the check: the table must list them by
    // code, 10, 20, 30, and not as they were entered.
    cause(20, 0, QStringLiteral("Поджоги"));
    cause(21, 20, QStringLiteral("Умышленный поджог"));
    cause(10, 0, QStringLiteral("Электрика"));
    cause(11, 10, QStringLiteral("Короткое замыкание"));
    cause(12, 10, QStringLiteral("Перегрузка сети"));
    cause(30, 0, QStringLiteral("Печи"));

    // This period: 1 January to 29 February 2024.
    fire(kOwn, QDate(2024, 2, 29), "1011001", 11, 1, 0, QStringLiteral("1000.50"));
    fire(kOwn, QDate(2024, 1, 10), "1021002", 21, 0, 2);
    fire(kOwn, QDate(2024, 1, 15), "", 10);          // no kind; a top-level cause
    fire(kOwn, QDate(2024, 2, 1), "X1", QVariant()); // a kind that is no number, no cause
    fire(kOwn, QDate(2024, 2, 2), QVariant(), 12);   // no identity
    fire(kOwn, QDate(2024, 2, 3), "4011003", 12);    // a grandchild kind
    fire(kOwn, QDate(2024, 2, 10), "2011004", 99);   // an unknown cause
    fire(kOther, QDate(2024, 2, 10), "2011005", 11, 5, 5, 99); // another department
    // The year before: 1 January to 28 February 2023.
    fire(kOwn, QDate(2023, 2, 28), "1011006", 11, 2);
    fire(kOwn, QDate(2023, 1, 5), "2011007", QVariant());
    fire(kOwn, QDate(2023, 1, 6), "2011008", 21);
    fire(kOwn, QDate(2023, 3, 1), "1011009", 11);    // after the previous period

    // Seven fires fall in the period, but the kind rows add up to 3 and the cause rows to 4. A
    // grandchild kind, an identity without a usable kind, a top-level cause and an unknown cause
    // enter no group row. They still count in the totals, which are therefore not sums of the rows
    // above. The previous period ends on 28 February 2023, so its total is 3.
    const office::Xlsx wb = built(QDate(2024, 1, 1), QDate(2024, 2, 29));
    expectCells(wb, {
        {"A1", "Отдел надзорной деятельности № 1"},
        {"A4", "Сводная таблица оперативной обстановки с пожарами с 01.01.2024 по 29.02.2024"},
        {"E5", "2024"}, {"F5", "2023"},
        {"E6", "7"}, {"F6", "3"}, {"E7", "1"}, {"F7", "2"}, {"E8", "2"}, {"F8", "0"},
        // kinds in code order, one row each
        {"A10", "Производство"}, {"E10", "2"}, {"F10", "1"}, {"G10", "100"},
        {"A11", "Склады"}, {"E11", "1"}, {"F11", "2"}, {"G11", "-50"},
        {"A12", "Жилье"}, {"E12", "0"}, {"F12", "0"}, {"G12", ""},
        // the damage moved two rows down, the cause table too
        {"E13", "1000.5"}, {"F13", "0"},
        {"B17", "2024"}, {"C17", "2023"}, {"D17", "2024"}, {"E17", "2023"}, {"F17", "2024"}, {"G17", "2023"},
        {"A18", "Электрика"}, {"B18", "3"}, {"C18", "1"}, {"D18", "1"}, {"E18", "2"}, {"F18", "0"}, {"G18", "0"},
        {"A19", "Поджоги"}, {"B19", "1"}, {"C19", "1"}, {"D19", "0"}, {"E19", "0"}, {"F19", "2"}, {"G19", "0"},
        {"A20", "Печи"}, {"B20", "0"}, {"C20", "0"},
        // the totals of the cause table moved by two kinds and two causes
        {"B21", "7"}, {"C21", "3"}, {"D21", "1"}, {"E21", "2"}, {"F21", "2"}, {"G21", "0"},
    });
    // Inserted rows carry the prepared row's frame.
    EXPECT_EQ(wb.numberFormat(1, 12, 5), wb.numberFormat(1, 10, 5));
    // The labels are checked as well as the figures, to make sure the fixed text moved together
    // with its numbers.
    EXPECT_EQ(text(wb, "A21"), QStringLiteral("Всего"));
    EXPECT_EQ(text(wb, "A13"), QStringLiteral("Материальный ущерб, руб."));
}

TEST_F(FireStatisticsTest, OneGroupPerListFillsThePreparedRowsOnly)
{
    // One kind and one cause need no inserted rows, so these addresses show the blank's own
    // layout. The year before has no fires: its counts read 0, while the percentage cell stays
    // empty.
    kind(1, 0, QStringLiteral("Производство"));
    kind(101, 1, QStringLiteral("Цеха"));
    cause(10, 0, QStringLiteral("Электрика"));
    cause(11, 10, QStringLiteral("Короткое замыкание"));
    fire(kOwn, QDate(2014, 3, 5), "1011001", 11, 0, 1, 250);

    const office::Xlsx wb = built(QDate(2014, 3, 1), QDate(2014, 3, 31));
    expectCells(wb, {
        {"A10", "Производство"}, {"E10", "1"}, {"F10", "0"}, {"G10", ""},
        {"A11", "Материальный ущерб, руб."}, {"E11", "250"}, {"F11", "0"},
        {"E5", "2014"}, {"F5", "2013"}, {"F6", "0"}, {"F7", "0"}, {"F8", "0"},
        {"A16", "Электрика"}, {"B16", "1"}, {"C16", "0"}, {"F16", "1"},
        {"A17", "Всего"}, {"B17", "1"}, {"C17", "0"}, {"D17", "0"}, {"G17", "0"},
    });
}

TEST_F(FireStatisticsTest, CountsOfTheChosenDepartmentsOfARegionalDatabase)
{
    kind(2, 0, QStringLiteral("Склады"));
    kind(201, 2, QStringLiteral("Склады товаров"));
    fire(kOwn, QDate(2014, 3, 5), "2011001", QVariant());
    fire(kOther, QDate(2014, 3, 6), "2011002", QVariant());
    fire(kOther, QDate(2013, 3, 6), "2011003", QVariant());
    // The three marks belong to code 0, the own department and the other one, so only the other is
    // ticked. The own department's fire must not be counted.
    makeRegional({kOwn, kOther}, {"N", "N", "Y"});
    const FireStatistics s =
        countFires(dm().IBDatabase_main, dm().IBTransaction1, {kOther}, QDate(2014, 3, 1), QDate(2014, 3, 31));
    // Index 0 is the period asked for and index 1 the same period a year earlier; the counts per
    // group use the same order.
    EXPECT_EQ(s.totals[0].fires, 1);
    EXPECT_EQ(s.totals[1].fires, 1);
    ASSERT_EQ(s.kinds.size(), 1u);
    EXPECT_EQ(s.kinds[0].fires[0], 1);
    EXPECT_TRUE(s.causes.empty());

    // The report takes the ticked department by itself and puts its name in the title. One fire in
    // both years gives a change of "0", unlike the empty cell when the earlier count is 0.
    const office::Xlsx wb = built(QDate(2014, 3, 1), QDate(2014, 3, 31));
    expectCells(wb, {{"A1", "Отдел надзорной деятельности № 2"}, {"E6", "1"}, {"F6", "1"}, {"G10", "0"}});
}

} // namespace
