// Form 1-GPN built through its builder over a hand-made fixture: every line
// of column F and every title cell, read back from the saved workbook, on a
// department's database and on a regional one with one and with two
// departments ticked; the sum lines' stored values; F54 with a zero sum.
#include "documents/datamodule3.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/form1gpn.h"
#include "reports/frame.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

#include <QFileInfo>
#include <map>

using namespace reptest;
using namespace reports;

namespace {

// The two departments of the fixture; B's code is the lower one, so that
// code order and the order of insertion differ.
constexpr int kA = 123052; // "ОНД Северного района", head Соколов (an inspector of A)
constexpr int kB = 123051; // "ОНД Южного района", head Кравец (no such inspector)

const QDate kFrom(2014, 2, 1);
const QDate kTo(2014, 4, 30);
QDate d(int day, int month) { return QDate(2014, month, day); }
// A date column's value: null for no date.
QVariant dv(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }
const QDate kBefore = d(31, 1); // just outside the start
const QDate kAfter = d(1, 5);   // just outside the end

class Form1GpnTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        fill();
    }

    void department(int cod, const QString& name, const QString& head)
    {
        insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                              {QStringLiteral("NAME"), name},
                                              {QStringLiteral("FULL_NAME"), name},
                                              {QStringLiteral("FIO_NACH"), head},
                                              {QStringLiteral("TIP_BD"), 1},
                                              {QStringLiteral("COD_PREDOK"), kDemo}});
    }
    void inspector(int raion, const char* password, const char* fam, const char* name, const char* otch,
                   const char* dolg, const char* zvan, const char* tel)
    {
        insert(QStringLiteral("FIO"), {{QStringLiteral("ID_RAION"), raion},
                                       {QStringLiteral("F_PASSWORD"), QString::fromUtf8(password)},
                                       {QStringLiteral("FAM"), QString::fromUtf8(fam)},
                                       {QStringLiteral("NAME"), QString::fromUtf8(name)},
                                       {QStringLiteral("OTCH"), QString::fromUtf8(otch)},
                                       {QStringLiteral("DOLG"), QString::fromUtf8(dolg)},
                                       {QStringLiteral("ZVAN"), QString::fromUtf8(zvan)},
                                       {QStringLiteral("TEL"), QString::fromUtf8(tel)},
                                       {QStringLiteral("UVOLEN"), QStringLiteral("N")}});
    }
    void object(int raion, int cod, const QVariant& ident, const QVariant& gpn, const QVariant& arj)
    {
        insert(QStringLiteral("OBJCT"), {{QStringLiteral("ID_RAION"), raion},
                                         {QStringLiteral("OBJCT_COD"), cod},
                                         {QStringLiteral("COD_IDENT"), ident},
                                         {QStringLiteral("NADZOR_GPN"), gpn},
                                         {QStringLiteral("ARJ"), arj}});
    }
    struct Inspection {
        int raion;
        int uni;
        int tip;
        QDate datP, datF;
        bool documentary = false;
        bool procurat = false;
        int typ = 1;
        QDate otkaz = {};
        QVariant motive = {};
    };
    void inspection(const Inspection& i)
    {
        insert(QStringLiteral("PROV_OB"),
               {{QStringLiteral("ID_RAION"), i.raion},
                {QStringLiteral("UNI"), i.uni},
                {QStringLiteral("TIP_P"), i.tip},
                {QStringLiteral("TYP_NADZOR"), i.typ},
                {QStringLiteral("DAT_P"), dv(i.datP)},
                {QStringLiteral("DAT_F"), dv(i.datF)},
                {QStringLiteral("DOCUMENTAR"), i.documentary ? QVariant(QStringLiteral("Y")) : QVariant()},
                {QStringLiteral("DATE_PROCURAT"), i.procurat ? QVariant(d(10, 1)) : QVariant()},
                {QStringLiteral("DAT_OTKAZ"), dv(i.otkaz)},
                {QStringLiteral("MOTIVE_OTKAZ"), i.motive}});
    }
    void act(int raion, int uni, int inspection, const QDate& dat, const QList<int>& violations, int typ = 1)
    {
        insert(QStringLiteral("OB_ACT"), {{QStringLiteral("ID_RAION"), raion},
                                          {QStringLiteral("UNI"), uni},
                                          {QStringLiteral("UNI_PROVERKA"), inspection},
                                          {QStringLiteral("DAT_VIP"), dat},
                                          {QStringLiteral("TYP_NADZOR"), typ}});
        for (int kind : violations)
            insert(QStringLiteral("ACT_NAR"), {{QStringLiteral("ID_RAION"), raion},
                                               {QStringLiteral("COD"), ++violation_},
                                               {QStringLiteral("ACT"), uni},
                                               {QStringLiteral("COD_MEROPR"), kind}});
    }
    struct Prescription {
        int raion;
        int uni;
        QVariant inspection;
        QDate dat;
        QVariant vid = {};
        int typ = 1;
        QDate control = {};
        QVariant kolM = {};
        QVariant kolNv = {};
    };
    void prescription(const Prescription& p)
    {
        insert(QStringLiteral("OB_PREDP"), {{QStringLiteral("ID_RAION"), p.raion},
                                            {QStringLiteral("UNI"), p.uni},
                                            {QStringLiteral("UNI_PROVERKA"), p.inspection},
                                            {QStringLiteral("DAT"), p.dat},
                                            {QStringLiteral("VID"), p.vid},
                                            {QStringLiteral("TYP_NADZOR"), p.typ},
                                            {QStringLiteral("DAT_K_P"), dv(p.control)},
                                            {QStringLiteral("KOL_M"), p.kolM},
                                            {QStringLiteral("KOL_NV"), p.kolNv}});
    }
    void item(int raion, int prescription, int kind, const QDate& done)
    {
        insert(QStringLiteral("AGS_WORK"), {{QStringLiteral("ID_RAION"), raion},
                                            {QStringLiteral("COD"), ++item_},
                                            {QStringLiteral("PREDP"), prescription},
                                            {QStringLiteral("COD_MEROPR"), kind},
                                            {QStringLiteral("DATE_VIP"), dv(done)}});
    }
    void protocol(int raion, int article, const QDate& dat, int typ = 1)
    {
        insert(QStringLiteral("OB_ADMPR"), {{QStringLiteral("ID_RAION"), raion},
                                            {QStringLiteral("UNI"), ++case_},
                                            {QStringLiteral("COD_N"), article},
                                            {QStringLiteral("DAT_PRTCL"), dat},
                                            {QStringLiteral("TYP_NADZOR"), typ}});
    }
    void letter(int raion, int kind, const QDate& dat, int typ = 1)
    {
        insert(QStringLiteral("OB_PRED"), {{QStringLiteral("ID_RAION"), raion},
                                           {QStringLiteral("UNI"), ++letter_},
                                           {QStringLiteral("COD_P"), kind},
                                           {QStringLiteral("DAT_S"), dat},
                                           {QStringLiteral("TYP_NADZOR"), typ}});
    }

    void fill()
    {
        department(kA, QStringLiteral("ОНД Северного района"), QStringLiteral("Соколов Олег Петрович"));
        department(kB, QStringLiteral("ОНД Южного района"), QStringLiteral("Кравец Анна Сергеевна"));
        inspector(kA, "i1", "Иванов", "Иван", "Иванович", "Инспектор", "майор внутренней службы", "(86137) 2-11-02");
        inspector(kA, "s1", "Соколов", "Олег", "Петрович", "Начальник отдела", "полковник внутренней службы",
                  "(86137) 2-11-00");
        inspector(kA, "p1", "Петренко", "Павел", "Ильич", "Инспектор", "капитан внутренней службы", "(86137) 2-11-05");
        // A near miss: "кравцов" does not occur in "кравец анна сергеевна".
        inspector(kB, "k1", "Кравцов", "Борис", "Олегович", "Инспектор", "капитан внутренней службы", "");
        insert(QStringLiteral("OB_NEED_DATA"),
               {{QStringLiteral("ID_RAION"), kA}, {QStringLiteral("UNI"), 1}, {QStringLiteral("OBJ_ALL"), 120}});

        // Objects: two current ones under fire supervision in A, one in B.
        object(kA, 1, QStringLiteral("1021001"), QStringLiteral("Y"), QVariant());
        object(kA, 2, QStringLiteral("1021002"), QStringLiteral("Y"), QStringLiteral("N"));
        object(kA, 3, QStringLiteral("1021003"), QStringLiteral("Y"), QStringLiteral("Y")); // archived
        object(kA, 4, QStringLiteral("1021004"), QStringLiteral("N"), QVariant());           // civil defence only
        object(kA, 5, QVariant(), QStringLiteral("Y"), QVariant());                          // no identity
        object(kB, 6, QStringLiteral("1021006"), QStringLiteral("Y"), QVariant());

        // Inspections of A.
        const QDate none;
        for (const Inspection& i : std::vector<Inspection>{
                 {kA, 1, 1, kFrom, kFrom},
                 {kA, 2, 1, kBefore, kTo},
                 {kA, 3, 1, kTo, kAfter},
                 {kA, 4, 1, d(10, 3), d(10, 3), true},                  // documentary: still planned
                 {kA, 5, 2, none, d(15, 2)},
                 {kA, 6, 2, none, d(15, 2), true},                      // documentary control
                 {kA, 7, 3, none, d(20, 2), false, true},
                 {kA, 8, 35, none, d(21, 2)},
                 {kA, 9, 33, none, d(22, 2), false, true},
                 {kA, 10, 34, none, d(23, 2)},
                 {kA, 11, 24, none, d(24, 2), false, true},             // agreed, but of a kind not counted there
                 {kA, 12, 4, none, d(25, 2)},
                 {kA, 13, 8, none, d(26, 2)},                           // fire inquiry
                 {kA, 14, 3, none, kAfter},
                 {kA, 15, 3, none, kBefore},
                 {kA, 16, 3, none, d(20, 3), false, false, 2},          // civil defence
                 {kA, 17, 3, none, none, false, false, 1, d(15, 3), 20}, // refused by the prosecutor
                 {kA, 18, 3, none, none, true, false, 1, d(16, 3), 20},
                 {kA, 19, 3, none, none, false, false, 1, d(17, 3), 21},
                 {kA, 20, 1, d(5, 4), d(5, 4), false, true},
                 {kB, 21, 1, d(1, 3), d(1, 3)},
                 {kB, 22, 3, none, d(1, 3)},
             })
            inspection(i);

        // Acts and their violations (a kind in no group: 30).
        act(kA, 1, 1, kFrom, {2, 12, 1, 17, 6, 9, 30});
        act(kA, 2, 4, d(10, 3), {2});      // documentary
        act(kA, 3, 7, d(20, 2), {3, 14, 10});
        act(kA, 4, 13, d(26, 2), {2});     // fire inquiry
        act(kA, 5, 2, kAfter, {2});
        act(kA, 6, 5, kTo, {7, 23});
        act(kA, 7, 1, d(1, 3), {2}, 2);    // civil defence
        act(kB, 8, 21, d(1, 3), {18});

        // Prescriptions: issue, control check and items carried out.
        for (const Prescription& p : std::vector<Prescription>{
                 {kA, 1, 1, kFrom, 23, 1, d(15, 3), 3, 1},
                 {kA, 2, 2, kTo, 22, 1, kTo, 4, 2},
                 {kA, 3, 4, d(10, 3), {}, 1, d(10, 3), 5, {}},   // not carried out count unknown
                 {kA, 4, 7, d(20, 2), {}, 1, kAfter, 10, 0},
                 {kA, 5, 6, d(15, 2)},                           // documentary control
                 {kA, 6, 13, d(26, 2)},                          // fire inquiry
                 {kA, 7, 1, kAfter},
                 {kA, 8, 8, kBefore},
                 {kA, 9, 12, d(25, 2), {}, 2},                   // civil defence
                 {kA, 10, {}, d(1, 3)},                          // no inspection
                 {kA, 11, 20, d(10, 6), {}, 1, d(10, 6), 0, 0},  // June: nothing was written
                 {kB, 12, 21, d(1, 3), {}, 1, d(1, 3), 2, 1},
             })
            prescription(p);
        item(kA, 1, 2, kFrom);
        item(kA, 1, 1, kTo);
        item(kA, 1, 17, kAfter);
        item(kA, 1, 6, QDate());
        item(kA, 1, 9, d(15, 3));
        item(kA, 1, 30, d(15, 3));
        item(kA, 4, 25, kBefore);
        item(kA, 4, 26, d(10, 4));
        item(kA, 9, 2, d(10, 3));
        item(kB, 12, 2, d(1, 3));

        // Protocols: articles 46-48 count, 45 does not.
        protocol(kA, 46, kFrom);
        protocol(kA, 47, kTo);
        protocol(kA, 48, d(10, 3));
        protocol(kA, 45, d(10, 3));
        protocol(kA, 46, kAfter);
        protocol(kA, 46, d(10, 3), 2);
        protocol(kB, 47, d(1, 3));

        // Letters of each kind.
        letter(kA, 1, kFrom); // a representation
        letter(kA, 30, kTo);
        for (int kind : {31, 32, 33, 34, 35})
            letter(kA, kind, d(10, 3));
        letter(kA, 30, kAfter);
        letter(kA, 33, d(10, 3), 2);
        letter(kB, 30, d(1, 3));
    }

    // Builds the form through the window's table of builders; the saved file.
    QString build(const QDate& from, const QDate& to)
    {
        ReportRequest r;
        r.tag = 16;
        r.from = from;
        r.to = to;
        RecordingProgress progress;
        registerReportBuilder(16, &form1gpn::ReportForm1Gpn);
        const bool ran = runReportBuilder(r, progress);
        registerReportBuilder(16, {});
        EXPECT_TRUE(ran);
        EXPECT_FALSE(progress.shown);
        EXPECT_GT(progress.showCount, 0);
        return opened().isEmpty() ? QString() : opened().last();
    }

    int violation_ = 0;
    int item_ = 0;
    int case_ = 0;
    int letter_ = 0;
};

// Expected value of a written cell for A alone, B alone and both; an
// invalid value: not written (the blank's empty cell).
struct Line {
    const char* cell;
    QVariant a;
    QVariant b;
    QVariant both;
};

QVariant sum(const QVariant& a, const QVariant& b) { return a.toInt() + b.toInt(); }

std::vector<Line> expectedLines()
{
    std::vector<Line> lines = {
        {"F19", 120, {}, 120},  // B has no department parameters
        {"F20", 2, 1, {}},      {"F21", 4, 1, {}},     {"F22", 4, 1, {}}, {"F23", 3, 1, {}},
        {"F24", 1, 0, {}},      {"F26", 2, 1, {}},     {"F27", 1, 0, {}}, {"F28", 1, 0, {}},
        {"F29", 1, 0, {}},      {"F30", 1, 0, {}},     {"F32", 1, 0, {}}, {"F33", 2, 1, {}},
        {"F34", 1, 0, {}},      {"F35", 1, 0, {}},     {"F36", 1, 0, {}}, {"F37", 1, 0, {}},
        {"F38", 1, 0, {}},      {"F40", 1, 0, {}},     {"F41", 1, 0, {}}, {"F42", 1, 0, {}},
        {"F43", 1, 0, {}},      {"F44", 1, 0, {}},     {"F45", 3, 1, {}}, {"F46", 3, 0, {}},
        {"F47", 1, 0, {}},      {"F49", 1, 1, {}},     {"F50", 1, 0, {}}, {"F51", 0, 0, {}},
        {"F52", 1, 0, {}},      {"F53", 1, 0, {}},
        {"F54", 57, 50, 55},    // 400/7, 100/2, 500/9: truncated
        {"F58", 6, 1, {}},      {"F59", 5, 0, {}},     {"F60", 1, 1, {}},
    };
    for (Line& l : lines)
        if (!l.both.isValid() && QLatin1String(l.cell) != QLatin1String("F19"))
            l.both = sum(l.a, l.b);
    return lines;
}

// The blank's sum lines: row and the rows they add up.
struct SumLine {
    int row;
    int first;
    int last;
};
const SumLine kSums[] = {{25, 26, 30}, {31, 32, 37}, {39, 40, 44}, {48, 49, 53}};

enum class Scope { A, B, Both };

struct Title {
    QString names, position, head, executor, phone;
};

void checkWorkbook(const QString& path, Scope scope, const Title& title)
{
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    // Title page.
    EXPECT_EQ(wb.value(1, 6, 2).toString(), title.names);
    EXPECT_EQ(wb.value(1, 11, 2).toString(), title.position);
    EXPECT_EQ(wb.value(1, 13, 2).toString(), title.head);
    EXPECT_EQ(wb.value(1, 15, 2).toString(), title.executor);
    EXPECT_EQ(wb.value(1, 17, 2).toString(), title.phone);
    EXPECT_FALSE(wb.value(1, 7, 2).isValid());
    EXPECT_EQ(wb.value(1, 9, 2), QVariant(2.0)); // an end date in April: the second quarter
    EXPECT_EQ(wb.value(1, 9, 4).toString(), QStringLiteral("2014 год"));
    EXPECT_EQ(wb.value(1, 19, 2).toDouble(), double(QDate(1899, 12, 30).daysTo(kToday)));
    EXPECT_EQ(wb.numberFormat(1, 19, 2).toLower(), QStringLiteral("dd.mm.yyyy"));
    // The captions of the blank stay.
    EXPECT_EQ(wb.value(1, 6, 1).toString(), QStringLiteral("Наименование территории"));

    // Column F, every row of the lines.
    std::map<int, QVariant> expected;
    for (const Line& l : expectedLines()) {
        const int row = QString::fromLatin1(l.cell).mid(1).toInt();
        expected[row] = scope == Scope::A ? l.a : scope == Scope::B ? l.b : l.both;
    }
    for (int row = 19; row <= 81; ++row) {
        SCOPED_TRACE(row);
        const QVariant got = wb.value(2, row, 6);
        if (std::any_of(std::begin(kSums), std::end(kSums), [&](const SumLine& s) { return s.row == row; }))
            continue;
        auto it = expected.find(row);
        if (it == expected.end() || !it->second.isValid())
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
        else
            EXPECT_EQ(got, QVariant(it->second.toDouble()));
    }
    // The sum lines stay the blank's formulas, and the file stores their values.
    for (const SumLine& s : kSums) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(wb.formula(2, s.row, 6),
                  QStringLiteral("=SUM(F%1:F%2)").arg(s.first).arg(s.last));
        double total = 0;
        for (int r = s.first; r <= s.last; ++r)
            total += expected.count(r) ? expected[r].toDouble() : 0;
        const std::optional<QString> stored = storedCell(path, 2, QStringLiteral("F%1").arg(s.row));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->toDouble(), total);
    }
}

} // namespace

TEST_F(Form1GpnTest, DepartmentDatabaseCountsItsOwnDepartment)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build(kFrom, kTo);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Форма 1-ГПН.xlsx"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    checkWorkbook(path, Scope::A,
                  {QStringLiteral("ОНД Северного района"), QStringLiteral("Начальник отдела"),
                   QStringLiteral("полковник внутренней службы Соколов Олег Петрович"),
                   QStringLiteral("Петренко Павел Ильич"), QStringLiteral("(86137) 2-11-05")});
}

TEST_F(Form1GpnTest, RegionalDatabaseCountsTheTickedDepartments)
{
    struct Case {
        const char* name;
        QStringList flags; // "Все районы", own, A, B
        Scope scope;
        Title title;
    };
    // The executor is looked up in the own department (the demonstration one).
    const QString executor = QStringLiteral("Петренко Андрей Викторович");
    const QString phone = QStringLiteral("(861) 262-45-22");
    const Case cases[] = {
        {"A alone",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")},
         Scope::A,
         {QStringLiteral("ОНД Северного района"), QStringLiteral("Начальник отдела"),
          QStringLiteral("полковник внутренней службы Соколов Олег Петрович"), executor, phone}},
        {"B alone, its head among no inspectors",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")},
         Scope::B,
         {QStringLiteral("ОНД Южного района"), QString(), QString(), executor, phone}},
        {"A and B: names in code order, no head",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")},
         Scope::Both,
         {QStringLiteral("ОНД Южного района, ОНД Северного района"), QString(), QString(), executor, phone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global.id_raion = kDemo;
        makeRegional({kDemo, kA, kB}, c.flags);
        const int before = opened().size();
        const QString path = build(kFrom, kTo);
        ASSERT_EQ(opened().size(), before + 1);
        checkWorkbook(path, c.scope, c.title);
        office::QuitExcel();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(Form1GpnTest, ZeroItemSumLeavesTheShareToTheBlankAndWritesTheRest)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build(d(1, 6), d(30, 6));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error));
    EXPECT_FALSE(wb.value(2, 54, 6).isValid());         // F54: the prescription of June wrote no item
    EXPECT_EQ(wb.value(2, 20, 6), QVariant(2.0));       // the objects are counted all the same
    EXPECT_EQ(wb.value(2, 23, 6), QVariant(1.0));       // the prescription of June itself
    EXPECT_EQ(wb.value(2, 58, 6), QVariant(0.0));       // counts of zero are written
    EXPECT_EQ(wb.value(1, 9, 2), QVariant(2.0));        // June: second quarter
}

TEST_F(Form1GpnTest, GroupedStatementsAreFewAndBindTheirValues)
{
    // One statement per source, and no value of the user's in their text.
    EXPECT_LE(form1gpn::sources().size(), 9u);
    int positions = 0;
    for (const PositionSource& s : form1gpn::sources()) {
        positions += int(s.positions.size());
        const QString sql = sourceSql(s, QStringLiteral("(:D0,:D1)"));
        EXPECT_FALSE(sql.contains(QLatin1String("{departments}")));
        EXPECT_FALSE(sql.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}"))));
    }
    // F19 to F60 but for the four sum lines and F55 to F57: each cell of the
    // expectations once, and nothing else.
    EXPECT_EQ(size_t(positions), expectedLines().size());
}
