// Form 1-kontrol built through the window's table of builders over a
// hand-made fixture of two departments, read back from the saved workbook:
// every counted cell of sheets 2 to 4 and the title on a department's
// database and on a regional one with one and with two departments ticked;
// the half-year's month; the sums in thousands; the money text itself.
#include "documents/datamodule3.h"
#include "platform/db/decimal.h"
#include "platform/db/script.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/form1kontrol.h"
#include "reports/frame.h"
#include "reports/reportwindowlogic.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/admfixture.h"
#include "tests/reports/reportrun.h"
#include "tests/reports/twodepartments.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace reptest;
using namespace reports;

namespace {

// The fixture's departments are those of the administrative practice tests:
// A "ОНД Северного района", head Соколов (an inspector of A); B "ОНД Южного
// района" with the lower code, head Кравец (no such inspector).

QDate d(int day, int month, int year = 2014) { return QDate(year, month, day); }
// Inspections and cases below sit on both ends of this half-year and one day outside it, so a
// bound that is off by a day changes a count.
const QDate kFrom = d(1, 1);
const QDate kTo = d(30, 6);

// The blank's own content in the title cells the report may leave alone.
const QString kMark = QStringLiteral("(бланк)");
// The mark tells a cell the report clears from one it does not touch. markBlank reads one column
// letter and then the row, so an address with two letters would not work here.
const char* const kMarkedCells[] = {"B5", "B9", "C16", "B18", "B20", "B22"};

// Puts records of departments A and B and a marked blank in place before each test; a test then
// sets Global and calls build. The expected figures further down are counted by hand from the rows
// of fill, so a changed or added row can shift several cells at once.
class Form1KontrolTest : public AdmCasesTest {
protected:
    void SetUp() override
    {
        AdmCasesTest::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failure in the base's
        // SetUp has to be asked for here before going on.
        if (HasFatalFailure())
            return;
        markBlank();
        fill();
    }

    // Takes the built-in blank of the form, writes kMark in the marked cells and stores the result
    // in BLANC. The blank is looked up by kBlankCode but stored under the literal 56, so the two
    // have to stay equal.
    void markBlank()
    {
        QByteArray data;
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (b.uni == kontrol::kBlankCode)
                data = schema::systemBlankData(b);
        office::Xlsx wb;
        QString error;
        ASSERT_TRUE(wb.openData(data, &error)) << error.toStdString();
        for (const char* cell : kMarkedCells) {
            const int row = QString::fromLatin1(cell).mid(1).toInt();
            ASSERT_TRUE(wb.setValue(1, row, cell[0] - 'A' + 1, kMark));
        }
        const QByteArray marked = wb.toData(&error);
        db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement st(dm().IBDatabase_blanc, t,
                                               QStringLiteral("update BLANC set DOC=:D where UNI=56"));
                              st.setParam(QStringLiteral("D"), marked);
                              st.execute();
                          });
    }

    // The department's full name and address beside its name.
    void address(int cod, const char* full, const char* address)
    {
        exec(QStringLiteral("update DISP_RAION set FULL_NAME=:F, ADRES=:A where COD=:C"),
             {{QStringLiteral("F"), QString::fromUtf8(full)},
              {QStringLiteral("A"), QString::fromUtf8(address)},
              {QStringLiteral("C"), cod}});
    }
    // INN is a QVariant so that an empty text and a null can both be stored; neither counts as a
    // legal entity.
    void object(int raion, int cod, const QString& ident, const QVariant& inn)
    {
        insert(QStringLiteral("OBJCT"), {{QStringLiteral("ID_RAION"), raion},
                                         {QStringLiteral("OBJCT_COD"), cod},
                                         {QStringLiteral("COD_IDENT"), ident},
                                         {QStringLiteral("INN"), inn}});
    }
    // Fields are filled by position, and those left off the end are stored as null. The flags are
    // pointers because unset and N are different values in the table, though both fall into F38 of
    // sheet 2.
    struct Inspection {
        int raion;
        int uni;
        int tip;
        QDate datP, datF;
        const char* nto = nullptr;
        const char* documentar = nullptr;
        QDate otkaz = {};
        QVariant motive = {};
        QDate procurat = {};
    };
    void inspection(const Inspection& i)
    {
        auto flag = [](const char* f) { return f ? QVariant(QString::fromLatin1(f)) : QVariant(); };
        insert(QStringLiteral("PROV_OB"), {{QStringLiteral("ID_RAION"), i.raion},
                                           {QStringLiteral("UNI"), i.uni},
                                           {QStringLiteral("TIP_P"), i.tip},
                                           {QStringLiteral("TYP_NADZOR"), 1},
                                           {QStringLiteral("DAT_P"), dateOrNull(i.datP)},
                                           {QStringLiteral("DAT_F"), dateOrNull(i.datF)},
                                           {QStringLiteral("NTO"), flag(i.nto)},
                                           {QStringLiteral("DOCUMENTAR"), flag(i.documentar)},
                                           {QStringLiteral("DAT_OTKAZ"), dateOrNull(i.otkaz)},
                                           {QStringLiteral("MOTIVE_OTKAZ"), i.motive},
                                           {QStringLiteral("DATE_PROCURAT"), dateOrNull(i.procurat)}});
    }
    void act(int raion, int inspection, const QVariant& kolM)
    {
        insert(QStringLiteral("OB_ACT"), {{QStringLiteral("ID_RAION"), raion},
                                          {QStringLiteral("UNI"), ++act_},
                                          {QStringLiteral("UNI_PROVERKA"), inspection},
                                          {QStringLiteral("KOL_M"), kolM}});
    }
    void covered(int raion, int inspection, const QString& ident)
    {
        insert(QStringLiteral("OB_PROV_TO_OBJCT"), {{QStringLiteral("ID_RAION"), raion},
                                                    {QStringLiteral("UNI"), ++covered_},
                                                    {QStringLiteral("UNI_PROVERKA"), inspection},
                                                    {QStringLiteral("COD_IDENT"), ident}});
    }
    struct Payment {
        const char* sum;
        QDate date;
    };
    // An invalid inspection makes a case that belongs to none. A payment's sum and date are
    // independent, so a dated payment without an amount can be written.
    struct Case {
        int raion;
        QVariant inspection;
        QVariant codN;
        QDate datV;
        QString decision;
        QString offender = {};
        const char* summa = nullptr;
        Payment first = {}, second = {}, third = {};
    };
    void adminCase(const Case& c)
    {
        auto amount = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
        // The first payment is dated by DAT_ISP, the other two by DAT_PLAT_2 and DAT_PLAT_3;
        // mixing them up would move money between periods.
        adm(c.raion, {{QStringLiteral("UNI_PROVERKA"), c.inspection},
                      {QStringLiteral("COD_N"), c.codN},
                      {QStringLiteral("DAT_V"), dateOrNull(c.datV)},
                      {QStringLiteral("TIP_AD_PR"), textOrNull(c.decision)},
                      {QStringLiteral("LISO"), textOrNull(c.offender)},
                      {QStringLiteral("SUMMA"), amount(c.summa)},
                      {QStringLiteral("SUM_PL_1"), amount(c.first.sum)},
                      {QStringLiteral("DAT_ISP"), dateOrNull(c.first.date)},
                      {QStringLiteral("SUM_PL_2"), amount(c.second.sum)},
                      {QStringLiteral("DAT_PLAT_2"), dateOrNull(c.second.date)},
                      {QStringLiteral("SUM_PL_3"), amount(c.third.sum)},
                      {QStringLiteral("DAT_PLAT_3"), dateOrNull(c.third.date)}});
    }

    void fill()
    {
        address(kA, "Отдел надзорной деятельности Северного района", "350001, г. Краснодар, ул. Северная, 1");
        address(kB, "Отдел надзорной деятельности Южного района", "350002, г. Краснодар, ул. Южная, 2");

        // Objects: an INN twice in A, an empty and a missing one; B repeats A's INN.
        object(kA, 1, QStringLiteral("1001"), QStringLiteral("2301000001"));
        object(kA, 2, QStringLiteral("1002"), QStringLiteral("2301000001"));
        object(kA, 3, QStringLiteral("1003"), QStringLiteral(""));
        object(kA, 4, QStringLiteral("1004"), QVariant());
        object(kA, 5, QStringLiteral("1005"), QStringLiteral("2301000005"));
        // A has two different INNs and B one, which makes F24 of sheet 4 expect 2 and 1, and 3 for
        // both together, since an INN is counted once per department.
        object(kB, 6, QStringLiteral("2006"), QStringLiteral("2301000001"));

        const QDate none;
        const QDate before = d(31, 12, 2013), after = d(1, 7);
        // Type 1 planned in the period are 1, 2 and 17 to 21, so F26 of sheet 4 is 7 for A; the
        // motives of 2, 17, 18 and 19 make F27 4. Inspections 13, 14 and 16 make F28 3, 16
        // counting once although it has both dates, and 14 and 16 make F29 2; the motive of 15
        // keeps it out of both. Finished in the period are 1, 4 to 10 and 21 to 23, 11 in all, for
        // F24 of sheet 2.
        for (const Inspection& i : std::vector<Inspection>{
                 {kA, 1, 1, d(10, 1), d(15, 1), "Y", "Y"},
                 {kA, 2, 1, d(20, 2), none, nullptr, nullptr, none, 19},   // not carried out: liquidated
                 {kA, 3, 1, d(10, 7), after},
                 {kA, 4, 2, none, kFrom, "Y", "N"},
                 {kA, 5, 3, none, kTo, nullptr, "N"},
                 {kA, 6, 35, none, d(10, 3)},
                 {kA, 7, 24, none, d(11, 3), nullptr, "Y"},
                 {kA, 8, 4, none, d(12, 3)},
                 {kA, 9, 33, none, d(13, 3)},
                 {kA, 10, 34, none, d(14, 3)},
                 {kA, 11, 8, d(1, 3), d(15, 3), "Y", "Y", d(15, 3), 20, d(15, 3)}, // a fire
                 {kA, 12, 2, none, before},
                 {kA, 13, 3, none, none, nullptr, nullptr, none, {}, d(5, 4)},  // sent for agreement
                 {kA, 14, 4, none, none, nullptr, nullptr, d(6, 4), 20},         // refused by the prosecutor
                 {kA, 15, 3, none, none, nullptr, nullptr, d(7, 4), 21},         // refused otherwise
                 {kA, 16, 3, none, none, nullptr, nullptr, d(8, 4), 20, d(8, 4)},
                 {kA, 17, 1, d(1, 3), none, nullptr, nullptr, none, 26},
                 {kA, 18, 1, d(2, 3), none, nullptr, nullptr, none, 29},
                 {kA, 19, 1, d(3, 3), none, nullptr, nullptr, none, 31},
                 {kA, 20, 1, d(4, 3), none, nullptr, nullptr, none, 20},
                 {kA, 21, 1, d(15, 3), d(20, 3)},
                 {kA, 22, 5, none, d(21, 3)},
                 {kA, 23, 1, before, d(22, 3)},
                 {kB, 31, 1, d(1, 2), d(1, 2)},
                 {kB, 32, 8, none, d(2, 2)},
             })
            inspection(i);

        // Acts: two with violations on inspection 1, none recorded (0 and
        // empty) on 5 and 6, the fire's and one of last year.
        act(kA, 1, 3);
        act(kA, 1, 2);
        act(kA, 4, 1);
        act(kA, 5, 0);
        act(kA, 6, QVariant());
        act(kA, 11, 5);
        act(kA, 12, 2);
        // Inspection 21 has no covered object: it counts in G28 of sheet 3 but not in F25.
        act(kA, 21, 4);
        act(kB, 31, 1);
        covered(kA, 1, QStringLiteral("1001"));
        // With the two acts of inspection 1 the join gives four rows for its two objects; F25 of
        // sheet 3 must still count 2 here, and 3 with the object of inspection 4.
        covered(kA, 1, QStringLiteral("1003"));
        // 1002 has the INN of 1001 and 1003 an empty one, so F25 of sheet 4 is 1 for A where F25
        // of sheet 3 is 3.
        covered(kA, 4, QStringLiteral("1002"));
        covered(kA, 11, QStringLiteral("1005"));
        // 1005 is covered by a type 8 inspection and by one of last year, so its INN counts in F24
        // of sheet 4 and not in F25.
        covered(kA, 12, QStringLiteral("1005"));
        covered(kB, 31, QStringLiteral("2006"));

        const QString fine = QStringLiteral("Штраф"), official = QStringLiteral("Должностное лицо"),
                      sole = QStringLiteral("Индивид. предпр."), entity = QStringLiteral("Юридическое лицо");
        // For A, G30 of sheet 3 is 4: codes 1, 5 and 7 of inspection 1 and code 2 of inspection
        // 21; code 46 goes to G32. Row 33 counts inspections, so the three cases of inspection 1
        // opened in the period make one, and with 21 G33 is 2; the undecided case of 21 leaves G34
        // at 1. The fines opened in the period on other types are 30000, 3000 and 2000, so H43 is
        // 3 and H47 35.0. The 3000 has an offender outside rows 44 to 46.
        for (const Case& c : std::vector<Case>{
                 {kA, 1, 1, d(20, 1), fine, official, "1500", {"1500", d(25, 1)}},
                 // Paid in three parts, two of them in the period; the case itself of last year.
                 {kA, 1, 46, d(15, 12, 2013), fine, entity, "200000", {"50000", d(20, 12, 2013)},
                  {"70000", d(10, 2)}, {"80000", kTo}},
                 {kA, 1, 5, d(21, 1), QStringLiteral("Предупреждение")},
                 {kA, 21, 2, d(25, 3), QStringLiteral("Не рассмотренно")},
                 // An empty second payment in the period, the first after it.
                 {kA, 4, 47, d(5, 1), fine, sole, "30000", {"10000", after}, {nullptr, d(6, 1)}},
                 // Opened after the period, paid in it.
                 {kA, 5, {}, after, fine, entity, "100000", {"100000", kTo}},
                 {kA, 11, 1, d(10, 3), fine, official, "5000", {"5000", d(10, 3)}}, // a fire's
                 {kA, {}, 1, d(10, 3), fine, official, "7000", {"7000", d(10, 3)}}, // of no inspection
                 {kA, 6, 3, d(12, 3), QStringLiteral("Арест до 15суток")},
                 {kA, 6, 4, d(12, 3), QStringLiteral("Дисквалификация ДЛ")},
                 {kA, 7, 48, d(13, 3), QStringLiteral("Приост.деятельности"), entity},
                 {kA, 8, 6, d(14, 3), fine, QStringLiteral("Гражданское лицо"), "3000"},
                 {kA, 1, 7, d(22, 1), QString()},
                 // An inspection of last year, its case in the period.
                 {kA, 12, 1, d(10, 2), fine, official, "2000"},
                 {kB, 31, 1, d(2, 2), fine, entity, "10000", {"10000", d(3, 2)}},
             })
            adminCase(c);
    }

    // A finished build through the window's table of builders: the file opened.
    QString build(const QDate& from, const QDate& to)
    {
        ReportRequest r;
        r.tag = kontrol::kTag;
        r.from = from;
        r.to = to;
        RecordingProgress progress;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(runRegistered(&kontrol::ReportForm1Kontrol, r, progress));
        EXPECT_FALSE(progress.shown);
        EXPECT_EQ(progress.position, progress.maximum);
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
        return opened().isEmpty() ? QString() : opened().last();
    }

    // Last keys given to acts and to coverage rows, shared by both departments. GoogleTest makes a
    // new fixture object for each test, so they start from 0 again.
    int act_ = 0;
    int covered_ = 0;
};

// A cell's expected value for A alone and B alone (a number, a text, or
// invalid: not written); both departments add them up.
struct Expected {
    int sheet;
    const char* cell;
    QVariant a;
    QVariant b;
};

// Lists the constant cells as well, with 0, so that its length can be held against
// kontrol::positions(). Money is in thousands. H51 is invalid for B because B has no fine outside
// type 1 inspections: the sum is then null and the cell is left unwritten, while a 0 would mean
// fines with nothing paid in the period. In A, G51 is 1.5 + 70 + 80 = 151.5 and H51 is the 100
// paid on the last day.
const std::vector<Expected>& expectedCells()
{
    static const std::vector<Expected> cells = {
        {2, "F24", 11, 1}, {2, "F26", 1, 0}, {2, "F27", 2, 0}, {2, "F28", 0, 0}, {2, "F29", 1, 0},
        {2, "F30", 0, 0},  {2, "F31", 0, 0}, {2, "F32", 1, 0}, {2, "F33", 1, 0}, {2, "F34", 2, 0},
        {2, "F35", 2, 0},  {2, "F36", 1, 0}, {2, "F37", 2, 0}, {2, "F38", 9, 1},
        // Each object and each inspection once, whatever the number of acts.
        {3, "F25", 3, 1},  {3, "G28", 2, 1}, {3, "H28", 1, 0},
        {3, "G30", 4, 1},  {3, "H30", 3, 0}, {3, "G32", 1, 0}, {3, "H32", 2, 0},
        {3, "G33", 2, 1},  {3, "H33", 5, 0}, {3, "G34", 1, 1}, {3, "H34", 5, 0},
        {3, "G36", 0, 0},  {3, "H36", 0, 0}, {3, "G37", 0, 0}, {3, "H37", 0, 0},
        {3, "G38", 0, 0},  {3, "H38", 1, 0}, {3, "G39", 0, 0}, {3, "H39", 0, 0},
        {3, "G40", 0, 0},  {3, "H40", 1, 0}, {3, "G41", 0, 0}, {3, "H41", 1, 0},
        {3, "G42", 1, 0},  {3, "H42", 0, 0}, {3, "G43", 1, 1}, {3, "H43", 3, 0},
        {3, "G44", 1, 0},  {3, "H44", 1, 0}, {3, "G45", 0, 0}, {3, "H45", 1, 0},
        {3, "G46", 0, 1},  {3, "H46", 0, 0},
        {3, "G47", 1.5, 10.0}, {3, "H47", 35.0, 0}, {3, "G48", 1.5, 0}, {3, "H48", 2.0, 0},
        {3, "G49", 0, 0},      {3, "H49", 30.0, 0}, {3, "G50", 0, 10.0}, {3, "H50", 0, 0},
        // The fine of last year's case: 70 + 80 paid in the period, 50 before it.
        {3, "G51", 151.5, 10.0}, {3, "H51", 100.0, {}},
        {4, "F24", 2, 1}, {4, "F25", 1, 1}, {4, "F26", 7, 1}, {4, "F27", 4, 0}, {4, "F28", 3, 0}, {4, "F29", 2, 0},
    };
    return cells;
}

enum class Scope { A, B, Both };

QVariant expectedFor(const Expected& e, Scope scope)
{
    if (scope == Scope::A)
        return e.a;
    if (scope == Scope::B)
        return e.b;
    // A null sum adds nothing, as in SQL: H51 of sheet 3 for both departments is the 100.0 of A.
    // When neither is valid the result stays invalid.
    if (!e.a.isValid() || !e.b.isValid())
        return e.a.isValid() ? e.a : e.b;
    // Plain addition is right even for the INNs, where B repeats one of A's.
    return e.a.toDouble() + e.b.toDouble();
}

// Expected texts of column B on sheet 1. An empty one means that the cell has to be empty; kMark
// means that the report left it alone.
struct Title {
    QString b5, b7, b9, b18, b20, b22, b24, b26;
};

// Splits an address with one column letter: G47 gives column 7 and row 47.
QVariant cellValue(const office::Xlsx& wb, int sheet, const QString& cell)
{
    const int col = cell.at(0).unicode() - 'A' + 1;
    return wb.value(sheet, cell.mid(1).toInt(), col);
}

// Holds for a period that ends in June 2014, since the month and the year are fixed here and not
// part of Title.
void checkTitle(const office::Xlsx& wb, const Title& t)
{
    const std::pair<const char*, QString> cells[] = {{"B5", t.b5},   {"B7", t.b7},   {"B9", t.b9},
                                                     {"B18", t.b18}, {"B20", t.b20}, {"B22", t.b22},
                                                     {"B24", t.b24}, {"B26", t.b26}};
    for (const auto& [cell, text] : cells) {
        SCOPED_TRACE(cell);
        const QVariant got = cellValue(wb, 1, QString::fromLatin1(cell));
        if (text.isEmpty())
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
        else
            EXPECT_EQ(got.toString(), text);
    }
    // A date cell holds a day count from 30.12.1899, so 01.01.2014 would be 41640.
    EXPECT_EQ(wb.value(1, 28, 2).toDouble(), double(QDate(1899, 12, 30).daysTo(kToday)));
    EXPECT_EQ(wb.numberFormat(1, 28, 2).toLower(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(wb.value(1, 16, 3).toString(), QStringLiteral("июнь"));
    EXPECT_EQ(wb.value(1, 16, 4), QVariant(2014.0));
    // The blank's captions stay.
    EXPECT_EQ(wb.value(1, 7, 1).toString(), QStringLiteral("Территориальные органы"));
}

// Reads the written cells in two ways, through the workbook reader and through storedCell, then
// rebuilds the totals of column F from the same expected figures. Those figures hold for builds
// from kFrom to kTo.
void checkCells(const QString& path, Scope scope)
{
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    for (const Expected& e : expectedCells()) {
        SCOPED_TRACE(QStringLiteral("sheet %1 %2").arg(e.sheet).arg(QLatin1String(e.cell)).toStdString());
        const QVariant want = expectedFor(e, scope);
        const QVariant got = cellValue(wb, e.sheet, QString::fromLatin1(e.cell));
        if (!want.isValid())
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
        else
            EXPECT_EQ(got, QVariant(want.toDouble()));
        // Numbers are stored as numbers, not texts.
        const std::optional<QString> stored = storedCell(path, e.sheet, QString::fromLatin1(e.cell));
        if (want.isValid()) {
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->toDouble(), want.toDouble());
        }
    }
    // Column F of sheet 3 adds up G and H by the blank's formulas, the file storing their values.
    for (int row : {28, 30, 32, 33, 34, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51}) {
        SCOPED_TRACE(row);
        double total = 0;
        // An invalid figure turns into 0, so for B row 51 adds up to 10.0 + 0. Row 25 is not in
        // this loop, because its F cell is a counted one and not a total.
        for (const Expected& e : expectedCells())
            if (e.sheet == 3 && QString::fromLatin1(e.cell).mid(1).toInt() == row && e.cell[0] != 'F')
                total += expectedFor(e, scope).toDouble();
        EXPECT_EQ(wb.formula(3, row, 6), QStringLiteral("=SUM(G%1:H%1)").arg(row));
        const std::optional<QString> stored = storedCell(path, 3, QStringLiteral("F%1").arg(row));
        ASSERT_TRUE(stored.has_value());
        EXPECT_DOUBLE_EQ(stored->toDouble(), total);
    }
    // The sums show three decimals.
    EXPECT_EQ(wb.numberFormat(3, 47, 7), QStringLiteral("0.000"));
    EXPECT_EQ(wb.numberFormat(3, 51, 8), QStringLiteral("0.000"));
    // Rows the form leaves to the blank.
    EXPECT_FALSE(wb.value(2, 25, 6).isValid());
    EXPECT_FALSE(wb.value(3, 35, 7).isValid());
}

} // namespace

TEST_F(Form1KontrolTest, DepartmentDatabaseCountsItsOwnDepartment)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    const QString path = build(kFrom, kTo);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Форма 1-контроль.xlsx"));
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    checkTitle(wb, {QStringLiteral("ОНД Северного района"),
                    QStringLiteral("Отдел надзорной деятельности Северного района"),
                    QStringLiteral("350001, г. Краснодар, ул. Северная, 1"), QStringLiteral("Начальник отдела"),
                    QStringLiteral("полковник внутренней службы Соколов Олег Петрович"),
                    QStringLiteral("Инспектор"), QStringLiteral("Петренко Павел Ильич"),
                    QStringLiteral("(86137) 2-11-05")});
    checkCells(path, Scope::A);
}

TEST_F(Form1KontrolTest, RegionalDatabaseCountsTheTickedDepartments)
{
    // The executor is the own department's (the demonstration one).
    Global.id_raion = kDemo;
    const QString executor = QStringLiteral("Петренко Андрей Викторович");
    const QString phone = QStringLiteral("(861) 262-45-22");
    const QString executorPosition =
        value(QStringLiteral("select DOLG from FIO where ID_RAION=:R and FAM=:F order by F_PASSWORD"),
              {{QStringLiteral("R"), kDemo}, {QStringLiteral("F"), Global.current_fio_Fam}})
            .toString();
    // An empty position would make checkTitle expect an empty B22 and hide a title that was not
    // filled.
    ASSERT_FALSE(executorPosition.isEmpty());
    struct Case {
        const char* name;
        QStringList flags; // "Все районы", own, A, B
        Scope scope;
        Title title;
    };
    const QString n = QStringLiteral("N"), y = QStringLiteral("Y");
    // A cleared cell and one left alone are told apart here: with both departments ticked B5 and
    // B9 lose their mark, while B18 and B20 keep it. The code of B is lower, so its name comes
    // first in B7 although A stands first in the flags.
    const Case cases[] = {
        {"A alone", {n, n, y, n}, Scope::A,
         {QStringLiteral("ОНД Северного района"), QStringLiteral("Отдел надзорной деятельности Северного района"),
          QStringLiteral("350001, г. Краснодар, ул. Северная, 1"), QStringLiteral("Начальник отдела"),
          QStringLiteral("полковник внутренней службы Соколов Олег Петрович"), executorPosition, executor, phone}},
        {"B alone, its head among no inspectors", {n, n, n, y}, Scope::B,
         {QStringLiteral("ОНД Южного района"), QStringLiteral("Отдел надзорной деятельности Южного района"),
          QStringLiteral("350002, г. Краснодар, ул. Южная, 2"), kMark, kMark, executorPosition, executor, phone}},
        {"A and B: names in code order, own name and address cleared, no head", {n, n, y, y}, Scope::Both,
         {QString(),
          QStringLiteral("Отдел надзорной деятельности Южного района, Отдел надзорной деятельности Северного района"),
          QString(), kMark, kMark, executorPosition, executor, phone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags go by position. "Все районы" and the own department stay N in all three cases,
        // so the demonstration department gives the executor but is not counted.
        makeRegional({kDemo, kA, kB}, c.flags);
        const QString path = build(kFrom, kTo);
        ASSERT_FALSE(path.isEmpty());
        office::Xlsx wb;
        QString error;
        ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
        checkTitle(wb, c.title);
        checkCells(path, c.scope);
        office::QuitExcel();
    }
}

TEST_F(Form1KontrolTest, EndMonthNamesTheHalfYearAndPaymentsFollowTheirOwnDates)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    struct Case {
        QDate from, to;
        QVariant c16;  // invalid: the blank's content stays
        double g51;
        QVariant h51;  // thousands
    };
    // H51 over the year is the 100 of inspection 5 and the 10 of inspection 4 paid on 01.07. In
    // the first quarter both fall outside and the cell still holds 0.0, because the fines
    // themselves exist. G51 in that quarter is 1.5 + 70 = 71.5, the 80 coming on 30.06. The second
    // half-year has no payment on a type 1 inspection, which gives 0.0 for G51.
    const Case cases[] = {
        // The first payment of 01.07 joins the year.
        {d(1, 1), d(31, 12), QStringLiteral("декабрь"), 151.5, 110.0},
        // Only the second part (10.02) is in the first quarter; the empty part of 06.01 adds 0.
        {d(1, 1), d(31, 3), {}, 71.5, 0.0},
        {d(1, 7), d(31, 12), QStringLiteral("декабрь"), 0.0, 10.0},
        {d(1, 1), d(30, 6), QStringLiteral("июнь"), 151.5, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        const QString path = build(c.from, c.to);
        office::Xlsx wb;
        QString error;
        ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
        // March ends no half-year, so the month cell has to keep the mark.
        if (c.c16.isValid())
            EXPECT_EQ(wb.value(1, 16, 3).toString(), c.c16.toString());
        else
            EXPECT_EQ(wb.value(1, 16, 3).toString(), kMark);
        EXPECT_EQ(wb.value(1, 16, 4), QVariant(double(c.to.year())));
        EXPECT_EQ(wb.value(3, 51, 7), QVariant(c.g51));
        EXPECT_EQ(wb.value(3, 51, 8), c.h51);
        office::QuitExcel();
    }
}

TEST(Form1KontrolValues, MoneyIsTextInThousandsAndCountsAreWrittenAsReturned)
{
    using kontrol::KontrolPosition;
    using kontrol::ValueForm;
    // The two money forms differ in what a null gives: MoneyOrZero a plain 0, Money no text at
    // all.
    const KontrolPosition count{2, QStringLiteral("F24"), ValueForm::Count};
    const KontrolPosition sum{3, QStringLiteral("G47"), ValueForm::MoneyOrZero};
    const KontrolPosition paid{3, QStringLiteral("G51"), ValueForm::Money};
    const KontrolPosition none{3, QStringLiteral("G36"), ValueForm::Constant};
    auto dec = [](const char* t) { return QVariant::fromValue(*db::Decimal::parse(QString::fromLatin1(t))); };
    struct Case {
        const KontrolPosition* position;
        QVariant value;
        std::optional<QString> text;
    };
    // Money is divided by 1000, rounded to three decimals and padded on the left to 15 characters:
    // 1234567.89 becomes 1234.56789 and then 1234.568, and 0.40 becomes 0.0004 and shows as 0.000.
    // The 0 of a null sum has no padding, which tells it from a real zero. A constant position
    // gives 0 whatever value it gets, here 5.
    const Case cases[] = {
        {&sum, dec("1500.00"), QStringLiteral("          1.500")},
        {&sum, dec("0"), QStringLiteral("          0.000")},
        {&sum, dec("1234567.89"), QStringLiteral("       1234.568")},
        {&sum, dec("0.40"), QStringLiteral("          0.000")},
        {&sum, QVariant(), QStringLiteral("0")},
        {&paid, dec("150000.00"), QStringLiteral("        150.000")},
        {&paid, QVariant(), std::nullopt},
        {&count, QVariant(qint64(0)), QStringLiteral("0")},
        {&count, QVariant(qint64(12)), QStringLiteral("12")},
        {&count, QVariant(), std::nullopt},
        {&none, QVariant(qint64(5)), QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position->cell.toStdString() + " " + c.value.toString().toStdString());
        EXPECT_EQ(kontrol::positionText(*c.position, c.value), c.text);
    }
    EXPECT_EQ(kontrol::halfYearMonth(d(30, 6)), QStringLiteral("июнь"));
    EXPECT_EQ(kontrol::halfYearMonth(d(31, 12)), QStringLiteral("декабрь"));
    // A month is named for the end of June or December; the end of March gives an empty text.
    EXPECT_EQ(kontrol::halfYearMonth(d(31, 3)), QString());
}

TEST(Form1KontrolValues, StatementsAreFewAndBindTheirValues)
{
    // Keeps the grouping in place: going back to a statement per cell would give the same figures
    // but fail here.
    EXPECT_LE(kontrol::sources().size(), 6u);
    int counted = 0;
    for (const PositionSource& s : kontrol::sources()) {
        counted += int(s.positions.size());
        // Two placeholders stand in for a list of two departments; the text has to take them in
        // place of {departments}.
        const QString sql = sourceSql(s, QStringLiteral("(:D0,:D1)"));
        EXPECT_FALSE(sql.contains(QLatin1String("{departments}")));
        EXPECT_FALSE(sql.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}"))));
        EXPECT_FALSE(sql.contains(QStringLiteral("Штраф")));
    }
    // Every position but the constant ones is counted, each once.
    int constants = 0;
    for (const kontrol::KontrolPosition& p : kontrol::positions())
        constants += p.form == kontrol::ValueForm::Constant;
    // The constant ones are F28, F30 and F31 of sheet 2 and both columns of rows 36, 37 and 39 of
    // sheet 3.
    EXPECT_EQ(constants, 9);
    EXPECT_EQ(size_t(counted + constants), kontrol::positions().size());
    // A new position without an entry in expectedCells fails here.
    EXPECT_EQ(kontrol::positions().size(), expectedCells().size());
}

namespace {
// Works on the demonstration scripts in place of the hand-made departments, so the exact counts
// are not known beforehand.
class Form1KontrolDemoTest : public BuilderTest {};
} // namespace

TEST_F(Form1KontrolDemoTest, CurrentYearFillsEveryBlock)
{
    db::runScript(dm().IBDatabase_main, schema::demoObjectsScript());
    db::runScript(dm().IBDatabase_main, schema::demoActivityScript());
    // The data is dated by the database's today: the window's period of that day.
    appclock::FixedNow realToday(QDateTime::currentDateTime());
    ReportWindowLogic window;
    // The tag has to be chosen before the request is read, since the period comes from the window
    // and not from the test.
    window.choose(kontrol::kTag);
    const QString path = buildOpened(&kontrol::ReportForm1Kontrol, window.request());
    ASSERT_FALSE(path.isEmpty());
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    EXPECT_EQ(wb.value(1, 20, 2).toString(), QStringLiteral("полковник внутренней службы Бондаренко Виктор Александрович"));
    EXPECT_EQ(wb.value(1, 24, 2).toString(), QStringLiteral("Петренко Андрей Викторович"));
    // The figures depend on the day the test runs, so a cell is held just to being above 0. The
    // constant cells, which stay 0, are left out.
    const std::pair<int, const char*> filled[] = {
        {2, "F24"}, {2, "F26"}, {2, "F27"}, {2, "F29"}, {2, "F32"}, {2, "F33"}, {2, "F34"}, {2, "F35"},
        {2, "F36"}, {2, "F37"}, {2, "F38"}, {3, "F25"}, {3, "G28"}, {3, "H28"}, {3, "G30"}, {3, "G32"},
        {3, "G33"}, {3, "H33"}, {3, "G34"}, {3, "H34"}, {3, "G38"}, {3, "G40"}, {3, "G41"}, {3, "G42"},
        {3, "G43"}, {3, "G44"}, {3, "G46"}, {3, "G47"}, {3, "G48"}, {3, "G50"}, {3, "G51"}, {4, "F24"},
        {4, "F25"}, {4, "F26"}, {4, "F27"}, {4, "F28"}, {4, "F29"},
    };
    for (const auto& [sheet, cell] : filled)
        EXPECT_GT(cellValue(wb, sheet, QString::fromLatin1(cell)).toDouble(), 0) << sheet << " " << cell;
}
