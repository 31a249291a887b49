// "Сведения о надзорной деятельности по ПБ, ГО и ЗНТЧС " built through the
// window's table of builders over a hand-made fixture: a table of
// inspections, each with the one cell it belongs to (or none), read back
// from the saved workbook for a department's database and for a regional one
// with one and with three departments ticked: every line of column E, the
// blank's sums and empty lines, and the title cells.
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/inspectioncounts.h"
#include "reports/ondsummary.h"
#include "reports/summaries.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

#include <QFileInfo>
#include <map>

using namespace reptest;
using namespace reports;

namespace {

constexpr int kA = 123071; // "ОНД Центрального района", head Гордеев (an inspector of A)
constexpr int kB = 123072; // "ОНД Восточного района"
constexpr int kC = 123073; // "ОНД Западного района": nothing counted

const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 5, 31);
QDate d(int day, int month) { return QDate(2014, month, day); }

// Kinds of object by their "Предпринимательство" (VID_OB) and ownership (SOBSTV).
enum Object {
    Small,          // VID_OB 2, private
    SmallState,     // VID_OB 2 and state-owned: a small business first
    Federal,        // VID_OB 1, SOBSTV 12
    Regional,       // VID_OB 1, SOBSTV 13
    Municipal,      // VID_OB 1, SOBSTV 14
    Private,        // VID_OB 1, SOBSTV 16: neither kind
    NoVidState,     // VID_OB empty, SOBSTV 13: not "other than 2", so neither
    NoOwnership,    // VID_OB 1, SOBSTV empty
    Missing,        // no object card with that identity
    ElsewhereSmall, // a small business, but its card is in another department
};

struct Inspection {
    int raion;
    Object object;
    int tip;
    int typ;
    QDate datF;
    const char* cell; // "" when it counts nowhere
    bool documentary = false;
};

const std::vector<Inspection>& inspections()
{
    static const std::vector<Inspection> list = {
        // Planned, every kind of object, each supervision.
        {kA, Small, 1, 1, d(10, 2), "E10"},
        {kA, SmallState, 1, 1, d(11, 2), "E10"},
        {kA, Small, 1, 2, d(12, 2), "E12"},
        {kA, Small, 1, 3, d(13, 2), "E12"}, // civil defence and emergencies in one cell
        {kA, Federal, 1, 1, kFrom, "E13"},  // both ends of the period count
        {kA, Regional, 1, 1, kTo, "E13"},
        {kA, Municipal, 1, 2, d(14, 2), "E15"},
        {kA, Federal, 1, 3, d(15, 2), "E15", true}, // documentary: counted all the same
        // Unplanned: each kind counted.
        {kA, Small, 2, 1, d(1, 3), "E17"},
        {kA, Small, 3, 1, d(2, 3), "E17"},
        {kA, Small, 4, 2, d(3, 3), "E19"},
        {kA, Small, 24, 3, d(4, 3), "E19"},
        {kA, Regional, 33, 1, d(5, 3), "E20"},
        {kA, Municipal, 34, 1, d(6, 3), "E20"},
        {kA, Federal, 35, 2, d(7, 3), "E22"},
        {kA, SmallState, 35, 1, d(8, 3), "E17"},
        // Counted nowhere.
        {kA, Small, 5, 1, d(9, 3), ""},       // a kind that is neither
        {kA, Small, 8, 1, d(10, 3), ""},      // fire inquiry
        {kA, Small, 1, 4, d(11, 3), ""},      // another supervision
        {kA, Private, 1, 1, d(12, 3), ""},
        {kA, Private, 2, 2, d(12, 3), ""},
        {kA, NoVidState, 1, 1, d(13, 3), ""},
        {kA, NoOwnership, 3, 1, d(14, 3), ""},
        {kA, Missing, 1, 1, d(15, 3), ""},
        {kA, ElsewhereSmall, 1, 1, d(16, 3), ""},
        {kA, Small, 1, 1, QDate(), ""},       // not finished
        {kA, Small, 1, 1, kFrom.addDays(-1), ""},
        {kA, Small, 2, 1, kTo.addDays(1), ""},
        // The second department.
        {kB, Small, 1, 1, d(20, 4), "E10"},
        {kB, Federal, 2, 2, d(21, 4), "E22"},
        {kB, Municipal, 34, 3, d(22, 4), "E22"},
    };
    return list;
}

const char* const kCells[] = {"E10", "E12", "E13", "E15", "E17", "E19", "E20", "E22"};

class InspectionCountsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        department(kA, "ОНД Центрального района", "Гордеев Илья Семенович");
        department(kB, "ОНД Восточного района", "Лебедева Анна Петровна");
        department(kC, "ОНД Западного района", "");
        inspector(kA, "g1", "Гордеев", "Илья", "Семенович", "Начальник отдела", "подполковник внутренней службы");
        inspector(kA, "p1", "Петренко", "Павел", "Ильич", "Инспектор", "капитан внутренней службы");
        inspector(kB, "l1", "Лебедева", "Анна", "Петровна", "Начальник отдела", "майор внутренней службы");
        int uni = 0;
        for (const Inspection& i : inspections()) {
            ++uni;
            const QString ident = QStringLiteral("10%1").arg(uni, 5, 10, QLatin1Char('0'));
            if (i.object != Missing)
                object(i.object == ElsewhereSmall ? kC : i.raion, uni, ident, i.object);
            insert(QStringLiteral("PROV_OB"),
                   {{QStringLiteral("ID_RAION"), i.raion},
                    {QStringLiteral("UNI"), uni},
                    {QStringLiteral("COD_IDENT"), ident},
                    {QStringLiteral("TIP_P"), i.tip},
                    {QStringLiteral("TYP_NADZOR"), i.typ},
                    {QStringLiteral("DAT_F"), i.datF.isValid() ? QVariant(i.datF) : QVariant()},
                    {QStringLiteral("DOCUMENTAR"), i.documentary ? QVariant(QStringLiteral("Y")) : QVariant()}});
        }
    }

    void department(int cod, const char* name, const char* head)
    {
        insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                              {QStringLiteral("NAME"), QString::fromUtf8(name)},
                                              {QStringLiteral("FULL_NAME"), QString::fromUtf8(name)},
                                              {QStringLiteral("FIO_NACH"), QString::fromUtf8(head)},
                                              {QStringLiteral("TIP_BD"), 1},
                                              {QStringLiteral("COD_PREDOK"), kDemo}});
    }
    void inspector(int raion, const char* password, const char* fam, const char* name, const char* otch,
                   const char* dolg, const char* zvan)
    {
        insert(QStringLiteral("FIO"), {{QStringLiteral("ID_RAION"), raion},
                                       {QStringLiteral("F_PASSWORD"), QString::fromUtf8(password)},
                                       {QStringLiteral("FAM"), QString::fromUtf8(fam)},
                                       {QStringLiteral("NAME"), QString::fromUtf8(name)},
                                       {QStringLiteral("OTCH"), QString::fromUtf8(otch)},
                                       {QStringLiteral("DOLG"), QString::fromUtf8(dolg)},
                                       {QStringLiteral("ZVAN"), QString::fromUtf8(zvan)},
                                       {QStringLiteral("TEL"), QStringLiteral("(86137) 3-10-01")},
                                       {QStringLiteral("UVOLEN"), QStringLiteral("N")}});
    }
    void object(int raion, int cod, const QString& ident, Object kind)
    {
        QVariant vid = 1;
        QVariant sobstv = 16;
        switch (kind) {
        case Small: case ElsewhereSmall: vid = 2; break;
        case SmallState: vid = 2; sobstv = 12; break;
        case Federal: sobstv = 12; break;
        case Regional: sobstv = 13; break;
        case Municipal: sobstv = 14; break;
        case NoVidState: vid = QVariant(); sobstv = 13; break;
        case NoOwnership: sobstv = QVariant(); break;
        default: break;
        }
        insert(QStringLiteral("OBJCT"), {{QStringLiteral("ID_RAION"), raion},
                                         {QStringLiteral("OBJCT_COD"), cod},
                                         {QStringLiteral("COD_IDENT"), ident},
                                         {QStringLiteral("VID_OB"), vid},
                                         {QStringLiteral("SOBSTV"), sobstv}});
    }

    // Builds the report through the window's table of builders; the saved file.
    QString build(const QDate& from, const QDate& to)
    {
        ReportRequest r;
        r.tag = inspectioncounts::kTag;
        r.from = from;
        r.to = to;
        RecordingProgress progress;
        registerSupervisionSummaries();
        const int before = int(opened().size());
        const bool ran = runReportBuilder(r, progress);
        registerReportBuilder(inspectioncounts::kTag, {});
        registerReportBuilder(ondsummary::kTag, {});
        EXPECT_TRUE(ran);
        EXPECT_FALSE(progress.shown);
        EXPECT_EQ(progress.showCount, 1);
        // One bar over the eight counts, ending full.
        EXPECT_EQ(progress.positions.front(), 1);
        EXPECT_EQ(progress.position, progress.maximum);
        EXPECT_EQ(progress.positions.size(), 9u);
        return int(opened().size()) == before + 1 ? opened().last() : QString();
    }
};

// The expected count of every cell over the given departments.
std::map<QString, int> expectedCounts(const QList<int>& departments)
{
    std::map<QString, int> out;
    for (const char* c : kCells)
        out[QString::fromLatin1(c)] = 0;
    for (const Inspection& i : inspections())
        if (departments.contains(i.raion) && *i.cell)
            ++out[QString::fromLatin1(i.cell)];
    return out;
}

struct Title {
    QString names, position, head, executor, phone;
};

void checkWorkbook(const QString& path, const QList<int>& departments, const Title& title)
{
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    const std::map<QString, int> expected = expectedCounts(departments);
    std::map<int, int> byRow;
    for (const auto& [cell, n] : expected)
        byRow[cell.mid(1).toInt()] = n;
    // Column E row by row: the counts, the blank's sums and its empty lines.
    const std::map<int, QString> sums = {{6, QStringLiteral("=SUM(E7,E16)")},
                                         {7, QStringLiteral("=SUM(E8,E9)")},
                                         {8, QStringLiteral("=SUM(E10,E11,E12)")},
                                         {9, QStringLiteral("=SUM(E13,E14,E15)")},
                                         {16, QStringLiteral("=SUM(E17,E18,E19,E20,E21,E22)")}};
    for (int row = 6; row <= 22; ++row) {
        SCOPED_TRACE(row);
        if (sums.count(row))
            EXPECT_EQ(wb.formula(1, row, 5), sums.at(row));
        else if (byRow.count(row))
            EXPECT_EQ(wb.value(1, row, 5), QVariant(double(byRow[row]))); // zeros written too
        else
            EXPECT_FALSE(wb.value(1, row, 5).isValid()) << wb.value(1, row, 5).toString().toStdString();
    }
    // The sums the file stores: Б2 (planned) and Б1 (all).
    int planned = 0, all = 0;
    for (const auto& [row, n] : byRow) {
        all += n;
        planned += row <= 15 ? n : 0;
    }
    EXPECT_EQ(wb.storedValue(1, 7, 5), QVariant(double(planned)));
    EXPECT_EQ(wb.storedValue(1, 6, 5), QVariant(double(all)));

    EXPECT_EQ(wb.value(1, 1, 2).toString(), QStringLiteral("Сведения о количестве проверок с 01.01.2014 по 31.05.2014"));
    EXPECT_EQ(wb.value(1, 2, 1).toString(), title.names);
    EXPECT_EQ(wb.value(1, 25, 2).toString(), title.position);
    EXPECT_EQ(wb.value(1, 25, 3).toString(), title.head);
    EXPECT_EQ(wb.value(1, 28, 2).toString(), title.executor);
    EXPECT_EQ(wb.value(1, 28, 3).toString(), title.phone);
    // The captions stay.
    EXPECT_EQ(wb.value(1, 10, 4).toString(), QStringLiteral("Б5"));
    EXPECT_EQ(wb.value(1, 25, 1).toString(), QStringLiteral("Руководитель"));
}

} // namespace

TEST_F(InspectionCountsTest, DepartmentDatabaseCountsEachInspectionInItsOneCell)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build(kFrom, kTo);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Сведения о количестве проверок.xlsx"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // The fixture itself: every cell of A has at least one inspection.
    for (const auto& [cell, n] : expectedCounts({kA}))
        EXPECT_GT(n, 0) << cell.toStdString();
    checkWorkbook(path, {kA},
                  {QStringLiteral("ОНД Центрального района"), QStringLiteral("Начальник отдела"),
                   QStringLiteral("подполковник внутренней службы Гордеев Илья Семенович"),
                   QStringLiteral("Петренко Павел Ильич"), QStringLiteral("(86137) 3-10-01")});
}

TEST_F(InspectionCountsTest, RegionalDatabaseCountsTheTickedDepartments)
{
    struct Case {
        const char* name;
        QStringList flags; // "Все районы", own, A, B, C
        QList<int> departments;
        Title title;
    };
    const QString executor = QStringLiteral("Петренко Андрей Викторович");
    const QString phone = QStringLiteral("(861) 262-45-22");
    const QString n = QStringLiteral("N"), y = QStringLiteral("Y");
    const Case cases[] = {
        {"B alone", {n, n, n, y, n}, {kB},
         {QStringLiteral("ОНД Восточного района"), QStringLiteral("Начальник отдела"),
          QStringLiteral("майор внутренней службы Лебедева Анна Петровна"), executor, phone}},
        {"C alone: zeros written", {n, n, n, n, y}, {kC},
         {QStringLiteral("ОНД Западного района"), QString(), QString(), executor, phone}},
        {"A, B and C: the names, no head", {n, n, y, y, y}, {kA, kB, kC},
         {QStringLiteral("ОНД Центрального района, ОНД Восточного района, ОНД Западного района"), QString(),
          QString(), executor, phone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global.id_raion = kDemo;
        makeRegional({kDemo, kA, kB, kC}, c.flags);
        const QString path = build(kFrom, kTo);
        ASSERT_FALSE(path.isEmpty());
        checkWorkbook(path, c.departments, c.title);
        office::QuitExcel();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(InspectionCountsTest, OneGroupedStatementWithItsValuesBound)
{
    ASSERT_EQ(inspectioncounts::sources().size(), 1u);
    const PositionSource& s = inspectioncounts::sources().front();
    ASSERT_EQ(s.positions.size(), std::size(kCells));
    for (size_t k = 0; k < s.positions.size(); ++k) {
        EXPECT_EQ(s.positions[k].cell, QString::fromLatin1(kCells[k]));
        EXPECT_EQ(s.positions[k].rule, WriteRule::Every);
    }
    const QString sql = sourceSql(s, QStringLiteral("(:D0)"));
    EXPECT_TRUE(sql.contains(QLatin1String(":P1")) && sql.contains(QLatin1String(":P2")));
    EXPECT_FALSE(sql.contains(QLatin1String("DOCUMENTAR")));
}

TEST_F(InspectionCountsTest, SurnameWithAnApostropheIsAValueLikeAnyOther)
{
    inspector(kA, "o1", "О'Нил", "Шон", "Патрикович", "Инспектор", "лейтенант внутренней службы");
    Global.current_fio_Fam = QStringLiteral("О'Нил");
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build(kFrom, kTo);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    EXPECT_EQ(wb.value(1, 28, 2).toString(), QStringLiteral("О'Нил Шон Патрикович"));
    EXPECT_EQ(wb.value(1, 10, 5), QVariant(double(expectedCounts({kA}).at(QStringLiteral("E10")))));
}
