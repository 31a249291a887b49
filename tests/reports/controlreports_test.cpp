// The data-entry control (tag 23 and the directorate's window) and the
// object statistics (tag 22), built on the demonstration databases and read
// back from the workbook the desktop was asked to open.
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/controlreports.h"
#include "reports/orvelwindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>

using namespace reports;
using namespace reports::control;
using namespace reptest;

namespace {

// The last digit of each code matters: SetUp builds the department names from the code modulo 10,
// so 555001 becomes "ОНД-1" and 555003 "ОНД-3". The expected names in the tests depend on this.
constexpr int kOwn = 555001;
constexpr int kSecond = 555002;
constexpr int kThird = 555003;
// Eight hexadecimal digits with the opacity first. Colours are compared as text, and a cell
// expected to be black is compared with an empty string.
const QString kRed = QStringLiteral("FFFF0000");

// A cell of a saved workbook as text: numbers without a needless fraction.
QString text(const office::Xlsx& wb, const QString& ref)
{
    int row = 0, col = 0;
    int i = 0;
    // The letters are read as a base-26 number in which A is 1, so "C4" gives column 3 and "AA"
    // would give 1 * 26 + 1 = 27. The loop stops at the first digit, and what remains is the row.
    // Only capital letters work.
    while (i < ref.size() && ref[i].isLetter())
        col = col * 26 + (ref[i++].unicode() - 'A' + 1);
    row = ref.mid(i).toInt();
    const QVariant v = wb.value(1, row, col);
    // A cell that is absent reads as an empty string, so an expected "" holds for a missing cell
    // as well as for an empty text.
    if (!v.isValid())
        return {};
    // Fifteen significant digits in the short form print a stored 5.0 as "5" and 1000.50 as
    // "1000.5", which lets the tests list numbers and texts in one string list.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QString color(const office::Xlsx& wb, int row, int col) { return wb.fontColor(1, row, col); }

// Fixture for both reports. A test first inserts documents or objects with the helpers, then runs
// a builder, and then reads the result through shown(). The helpers write straight to the tables,
// so a test can store combinations of nulls and zeros as it needs them.
class ControlReportsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, and the departments and global settings are laid on top of
        // it. Global outlives a single test, so the own department and the subordinate list are
        // set again for each one. Tests of a regional database call makeRegional after this point.
        ReportsTest::SetUp();
        for (int d : {kOwn, kSecond, kThird})
            insert(QStringLiteral("DISP_RAION"),
                   {{"COD", d},
                    {"NAME", QStringLiteral("ОНД-%1").arg(d % 10)},
                    {"FULL_NAME", QStringLiteral("Отдел надзорной деятельности № %1").arg(d % 10)}});
        Global.id_raion = kOwn;
        Global.tip_bd = 1;
        Global.subordinate_raion.clear();
    }

    // An act with its violation rows: `named` with a wording, `unnamed` without.
    void act(int dept, int uni, const QDate& date, const QVariant& kolM, int named, int unnamed = 0)
    {
        // The declared count is a QVariant so that a test can store null, written QVariant(),
        // apart from 0. The report treats the two differently from a positive count and from each
        // other only through the sums.
        insert(QStringLiteral("OB_ACT"), {{"ID_RAION", dept}, {"UNI", uni}, {"DAT", date}, {"KOL_M", kolM}});
        // The worded rows come first and the remaining ones get a null wording: named 2 and
        // unnamed 1 give three rows, the last without text. Each row takes a fresh code from
        // item_, while ACT and ID_RAION tie it to its act.
        for (int i = 0; i < named + unnamed; ++i)
            insert(QStringLiteral("ACT_NAR"), {{"ID_RAION", dept},
                                               {"COD", ++item_},
                                               {"ACT", uni},
                                               {"NAIMEN", i < named ? QVariant(QStringLiteral("п. 42")) : QVariant()}});
    }
    // The counterpart of act() for prescriptions. Its items refer to the document through PREDP,
    // and all of them have a wording, so the entered count equals `named`.
    void prescription(int dept, int uni, const QDate& date, const QVariant& kolM, int named)
    {
        insert(QStringLiteral("OB_PREDP"), {{"ID_RAION", dept}, {"UNI", uni}, {"DAT", date}, {"KOL_M", kolM}});
        for (int i = 0; i < named; ++i)
            insert(QStringLiteral("AGS_WORK"),
                   {{"ID_RAION", dept}, {"COD", ++item_}, {"PREDP", uni}, {"NAIMEN", QStringLiteral("Устранить")}});
    }
    void order(int dept, int uni, const QDate& start)
    {
        insert(QStringLiteral("PROV_OB"), {{"ID_RAION", dept}, {"UNI", uni}, {"DAT_BEG", start}});
    }
    void object(int dept, const QString& ident, const char* arj, const char* gpn, const char* go = "N",
                const char* chs = "N", const char* forest = "N")
    {
        // A null pointer becomes a null column value, while "" stays an empty string. The
        // distinction is needed because an object with no archive mark counts as active and one
        // with an empty mark does not.
        auto flag = [](const char* f) { return f ? QVariant(QString::fromLatin1(f)) : QVariant(); };
        insert(QStringLiteral("OBJCT"), {{"ID_RAION", dept},
                                         {"OBJCT_COD", ++item_},
                                         {"COD_IDENT", ident},
                                         {"ARJ", flag(arj)},
                                         {"NADZOR_GPN", flag(gpn)},
                                         {"NADZOR_GO", flag(go)},
                                         {"NADZOR_CHS", flag(chs)},
                                         {"TIMBERLINE", flag(forest)}});
    }

    // The workbook the last build showed.
    office::Xlsx shown()
    {
        office::Xlsx wb;
        QString error;
        // These are EXPECT checks because the ASSERT forms return without a value and cannot be
        // used in a function that returns a workbook. When nothing was opened the test is marked
        // failed and goes on with an empty workbook; otherwise the latest file is read.
        EXPECT_FALSE(opened().isEmpty());
        if (!opened().isEmpty())
            EXPECT_TRUE(wb.open(opened().last(), &error)) << error.toStdString();
        return wb;
    }

    // Both end days belong to the period. The tests rely on this by placing documents on 1 January
    // and 31 May, and others one day outside.
    ReportRequest period(int tag) const
    {
        ReportRequest r;
        r.tag = tag;
        r.from = QDate(2014, 1, 1);
        r.to = QDate(2014, 5, 31);
        return r;
    }

    // Raised before each use, so the first code is 900001. Act items, prescription items and
    // objects share this counter and therefore never repeat a code within a test.
    int item_ = 900000;
};

// ---------------------------------------------------------------- data-entry control

TEST_F(ControlReportsTest, DataEntryRowCountsDeclaredAndEnteredItems)
{
    act(kOwn, 1, QDate(2014, 3, 1), 3, 2, 1); // 3 declared, 2 worded and 1 without wording
    act(kOwn, 2, QDate(2014, 5, 31), 5, 5);   // the end day
    act(kOwn, 3, QDate(2014, 4, 1), QVariant(), 2); // no count: in C only
    act(kOwn, 4, QDate(2014, 4, 2), 0, 1);    // 0 declared: its items are not counted
    act(kOwn, 5, QDate(2014, 6, 1), 4, 4);    // after the period
    act(kOwn, 6, QDate(2014, 1, 1), 1, 1);    // the start day
    act(kSecond, 7, QDate(2014, 3, 1), 9, 9); // another department
    prescription(kOwn, 1, QDate(2014, 2, 1), 2, 2);
    order(kOwn, 1, QDate(2014, 5, 31));
    order(kOwn, 2, QDate(2014, 1, 1));
    order(kOwn, 3, QDate(2013, 12, 31));

    RecordingProgress progress;
    ReportDataEntryControl(period(23), progress);
    EXPECT_EQ(progress.showCount, 0) << "no progress box for this report";
    const office::Xlsx wb = shown();
    EXPECT_EQ(text(wb, "A1"), QStringLiteral("Информация предоставленная подразделениями за период: 01.01.2014 - 31.05.2014"));
    const QStringList headers{"Район",           "Распоряжений", "Актов",           "Пунктов в актах",
                              "Реально пунктов", "Предписаний",  "Пунктов в предп.", "Реально пунктов"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(text(wb, QChar(u'A' + c) + QStringLiteral("3")), headers[c]);
    // Orders: two, as the one of 31 December 2013 is too early. Acts: numbers 1, 2, 3, 4 and 6.
    // Declared items: 3 + 5 + 0 + 1 = 9. Entered items: 2 + 5 + 1 = 8, leaving out the row without
    // wording and the items of acts 3 and 4. The one prescription has 2 of 2.
    const QStringList row{"ОНД-1", "2", "5", "9", "8", "1", "2", "2"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(text(wb, QChar(u'A' + c) + QStringLiteral("4")), row[c]) << c;
    // Column 5 is E, where 8 entered items differ from 9 declared; column 8 is H, where 2 equals
    // 2. The colour is put on the entered count, not on the declared one.
    EXPECT_EQ(color(wb, 4, 5), kRed);
    EXPECT_EQ(color(wb, 4, 8), QString());
    // The headers stand in row 3 and the first department in row 4. The act of the second
    // department must add no row here.
    EXPECT_EQ(wb.lastRow(1), 4);
}

TEST_F(ControlReportsTest, DataEntryColoursAgainstTheDeclaredSum)
{
    // The declared sum arrives as text because it may be empty. An empty sum agrees with 0 entered
    // items and differs from 1. The sign counts too: 4 entered against "-4" is a difference.
    struct Case {
        qint64 entered;
        const char* declared;
        bool red;
    } cases[] = {{2, "3", true}, {3, "3", false}, {0, "", false}, {1, "", true}, {0, "0", false}, {4, "-4", true}};
    for (const Case& c : cases)
        EXPECT_EQ(entryDiffers(c.entered, QString::fromLatin1(c.declared)), c.red) << c.entered << c.declared;
}

TEST_F(ControlReportsTest, DataEntryWithoutDocumentsLeavesTheSumsEmpty)
{
    // The only act is a year too early. The report then shows 0 for the counts of documents and of
    // entered items, but an empty cell for the declared sums, since there was nothing to add up.
    // Empty against 0 must stay black.
    act(kOwn, 1, QDate(2013, 3, 1), 3, 2);
    RecordingProgress progress;
    ReportDataEntryControl(period(23), progress);
    const office::Xlsx wb = shown();
    const QStringList row{"ОНД-1", "0", "0", "", "0", "0", "", "0"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(text(wb, QChar(u'A' + c) + QStringLiteral("4")), row[c]) << c;
    EXPECT_EQ(color(wb, 4, 5), QString());
    EXPECT_EQ(color(wb, 4, 8), QString());

    // Acts whose counts are null or 0 leave D at 0 or empty and E black.
    const std::vector<EntryRow> rows =
        countEntries(dm().IBDatabase_main, dm().IBTransaction1, {kOwn}, QDate(2013, 1, 1), QDate(2013, 12, 31));
    // The same act counted over its own year gives 3 declared and 2 entered. The size check uses
    // ASSERT because the next lines index the first element.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].actItems, QStringLiteral("3"));
    EXPECT_EQ(rows[0].actEntered, 2);
}

TEST_F(ControlReportsTest, DataEntryOnARegionalDatabaseListsTheWholeTreeWhateverIsTicked)
{
    // Three departments take four marks: the first belongs to the "all departments" entry of code
    // 0, the others follow the list. Only the second department is ticked, yet this report lists
    // all four entries.
    makeRegional({kOwn, kSecond, kThird}, {"N", "N", "Y", "N"});
    // All three acts have the number 1, so items have to be matched by department and number
    // together. Matching by number alone would give each act 2 + 0 + 1 = 3 entered items instead
    // of its own.
    act(kSecond, 1, QDate(2014, 3, 1), 2, 2);
    act(kThird, 1, QDate(2014, 3, 1), 1, 0);
    act(0, 1, QDate(2014, 3, 1), 4, 1); // a record of no department
    EXPECT_EQ(entryDepartments(), (QList<int>{0, kOwn, kSecond, kThird}));

    RecordingProgress progress;
    // The table builder is called directly, with the period as plain dates, to watch the progress
    // it reports; the first test shows that the menu entry for tag 23 opens no progress box.
    buildEntryControl(QDate(2014, 1, 1), QDate(2014, 5, 31), progress);
    const office::Xlsx wb = shown();
    // "Все районы" first: no name, the counts of the records of code 0.
    const QStringList all{"", "0", "1", "4", "1", "0", "", "0"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(text(wb, QChar(u'A' + c) + QStringLiteral("4")), all[c]) << c;
    EXPECT_EQ(color(wb, 4, 5), kRed);
    EXPECT_EQ(text(wb, "A5"), QStringLiteral("ОНД-1"));
    EXPECT_EQ(text(wb, "A6"), QStringLiteral("ОНД-2"));
    EXPECT_EQ(text(wb, "A7"), QStringLiteral("ОНД-3"));
    EXPECT_EQ(text(wb, "E6"), QStringLiteral("2"));
    EXPECT_EQ(color(wb, 6, 5), QString());
    EXPECT_EQ(text(wb, "E7"), QStringLiteral("0"));
    EXPECT_EQ(color(wb, 7, 5), kRed);
    EXPECT_EQ(wb.lastRow(1), 7);
    // The bar moves once per department and the box is hidden at the end.
    EXPECT_EQ(progress.positions.back(), progress.maximum);
    EXPECT_GE(progress.positions.size(), 3u);
    EXPECT_FALSE(progress.shown);

    // A list holding nothing but code 0 names no real department. The result is then the own
    // department alone, without the 0 that leads the full list above.
    Global.subordinate_raion.List_codraion = QStringList{QStringLiteral("0")};
    EXPECT_EQ(entryDepartments(), QList<int>{kOwn}) << "a list without departments: the own one";
}

// ---------------------------------------------------------------- the directorate's window

TEST_F(ControlReportsTest, DirectorateWindowBuildsTheControlTableForItsPeriod)
{
    act(kOwn, 1, QDate(2014, 3, 1), 3, 3);
    TForm_otchet_orvel w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Отчеты УНД"));
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2014, 1, 1));
    EXPECT_EQ(w.DateTimePicker2->date(), QDate(2014, 5, 31));
    EXPECT_FALSE(w.RadioButton1->isChecked());
    EXPECT_EQ(w.RadioButton1->text(), QStringLiteral("Контроль сведений из подразделений"));
    EXPECT_FALSE(w.GroupBox3->isVisible());

    // With no report chosen the button only gives a message. No workbook may be opened, which also
    // keeps the later shown() call from picking up a file of this click.
    w.BitBtn2->click();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Не выбран отчет для формирования")});
    EXPECT_TRUE(opened().isEmpty());

    // Both dates are set to the day of the act, so the period is a single day and must still
    // contain it: one act with three entered items.
    w.DateTimePicker1->setDate(QDate(2014, 3, 1));
    w.DateTimePicker2->setDate(QDate(2014, 3, 1));
    w.RadioButton1->setChecked(true);
    w.BitBtn2->click();
    const office::Xlsx wb = shown();
    EXPECT_EQ(text(wb, "A1"), QStringLiteral("Информация предоставленная подразделениями за период: 01.03.2014 - 01.03.2014"));
    EXPECT_EQ(text(wb, "C4"), QStringLiteral("1"));
    EXPECT_EQ(text(wb, "E4"), QStringLiteral("3"));
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());
    EXPECT_FALSE(w.GroupBox3->isVisible());

    // sendEvent delivers the key press before it returns, so the window's visibility can be
    // checked at once without running the event loop.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    EXPECT_FALSE(w.isVisible());
}

// ---------------------------------------------------------------- object statistics

TEST_F(ControlReportsTest, ObjectStatisticsOfTheOwnDepartment)
{
    // The version is stored with more text after a colon; the report is expected to show only
    // "13.10.2". The date is stored as a date and shown as 02.05.2014.
    exec(QStringLiteral("update DISP_RAION set VERSION=:v, SEND_DATE=:d where COD=:c"),
         {{"v", QStringLiteral("13.10.2:7 от 01.10.2013")}, {"d", QDate(2014, 5, 2)}, {"c", kOwn}});
    object(kOwn, QStringLiteral("2271001"), "N", "Y", "Y");       // B, C and social protection
    object(kOwn, QStringLiteral("2281002"), "Y", "Y");            // archived: nowhere
    object(kOwn, QStringLiteral("2272003"), nullptr, "N", "Y");   // civil defence only: C, not F
    object(kOwn, QStringLiteral("2301004"), nullptr, "Y", "N", "N", "Y"); // B, E, health
    object(kOwn, QStringLiteral("2761005"), "N", "Y");            // B, hostels
    object(kOwn, QStringLiteral("1711006"), "N", "Y", "N", "Y");  // B, D, education
    object(kSecond, QStringLiteral("2271007"), "N", "Y");         // another department
    insert(QStringLiteral("OB_NEED_DATA"), {{"ID_RAION", kOwn},
                                            {"UNI", 1},
                                            {"OBJ_DEF_KND", 1},
                                            {"OBJ_HEALTH_KND", 3},
                                            {"OBJ_EDUC_KND", 0},
                                            {"OBJ_HOSPICE_KND", QVariant()}});
    // A second record of the same department with 7 in the same field. The expected "1/1" shows
    // that the record with UNI 1 is used, neither this one nor the sum of 8.
    insert(QStringLiteral("OB_NEED_DATA"), {{"ID_RAION", kOwn}, {"UNI", 2}, {"OBJ_DEF_KND", 7}});

    RecordingProgress progress;
    ReportObjectStatistics(period(22), progress);
    const office::Xlsx wb = shown();
    const QStringList headers{"ОНД",       "ГПН",         "ГО",         "ЧС",        "ОгсЛ",           "Соцзащита",
                              "Здравоохранение", "Образование", "Общежития", "Версия ПО", "Дата обновления"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(text(wb, QChar(u'A' + c) + QStringLiteral("1")), headers[c]);
    // Widths are stored with the cell padding the spreadsheet adds.
    for (int c = 6; c <= 10; ++c)
        EXPECT_NEAR(wb.columnWidth(1, c), 16, 1) << c;
    // Only column A and columns F to J get their own widths; a width of 0 read back for column B
    // means that none was set.
    EXPECT_NEAR(wb.columnWidth(1, 1), 37, 1);
    EXPECT_EQ(wb.columnWidth(1, 2), 0) << "other columns keep the default";

    // Fire supervision counts the objects ending in 1001, 1004, 1005 and 1006, so 4. Civil defence
    // counts 1001 and 1003, so 2. Each social cell is the count, a slash and the recorded figure:
    // health has 1 object against 3 recorded. A recorded 0 and a null both print as "нет данных".
    const QStringList row{"Отдел надзорной деятельности № 1", "4", "2", "1", "1", "1/1", "1/3", "1/нет данных",
                          "1/нет данных", "13.10.2", "02.05.2014"};
    for (int c = 0; c < row.size(); ++c)
        EXPECT_EQ(text(wb, QChar(u'A' + c) + QStringLiteral("2")), row[c]) << c;
    const QString colours[] = {QString(), kRed, kRed, kRed};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(color(wb, 2, 6 + k), colours[k]) << k;
        // "@" is the spreadsheet's text format. Without it a value such as 1/3 can be turned into
        // a date or a number when someone edits the cell.
        EXPECT_EQ(wb.numberFormat(1, 2, 6 + k), QStringLiteral("@")) << k;
    }
    EXPECT_EQ(wb.lastRow(1), 2);
    EXPECT_FALSE(progress.shown);
}

TEST_F(ControlReportsTest, ObjectStatisticsOfTickedDepartmentsOnARegionalDatabase)
{
    // The first mark is again that of the "all departments" entry, so the second and third
    // departments are ticked and the own one is not. Unlike the data-entry control, this report
    // follows the ticks.
    makeRegional({kOwn, kSecond, kThird}, {"N", "N", "Y", "Y"});
    exec(QStringLiteral("update DISP_RAION set VERSION=:v where COD=:c"), {{"v", QStringLiteral("13.10.2")}, {"c", kSecond}});
    object(kOwn, QStringLiteral("2271001"), "N", "Y");
    object(kThird, QStringLiteral("2301001"), "N", "Y");
    insert(QStringLiteral("OB_NEED_DATA"), {{"ID_RAION", kSecond},
                                            {"UNI", 1},
                                            {"OBJ_DEF_KND", 0},
                                            {"OBJ_HEALTH_KND", 0},
                                            {"OBJ_EDUC_KND", 0},
                                            {"OBJ_HOSPICE_KND", 0}});

    RecordingProgress progress;
    ReportObjectStatistics(period(22), progress);
    const office::Xlsx wb = shown();
    EXPECT_EQ(text(wb, "A2"), QStringLiteral("Отдел надзорной деятельности № 2"));
    EXPECT_EQ(text(wb, "A3"), QStringLiteral("Отдел надзорной деятельности № 3"));
    EXPECT_EQ(wb.lastRow(1), 3) << "the unticked department has no row";
    // Recorded 0 against a count of 0: black; no recorded row: red.
    EXPECT_EQ(text(wb, "F2"), QStringLiteral("0/нет данных"));
    EXPECT_EQ(color(wb, 2, 6), QString());
    EXPECT_EQ(text(wb, "G3"), QStringLiteral("1/нет данных"));
    EXPECT_EQ(color(wb, 3, 7), kRed);
    // The text equals that of F2, though F2 has a recorded 0 and this department has no record at
    // all. Only the colour tells the two cases apart.
    EXPECT_EQ(text(wb, "F3"), QStringLiteral("0/нет данных"));
    EXPECT_EQ(color(wb, 3, 6), kRed);
    EXPECT_EQ(text(wb, "J2"), QString()) << "a version without a colon";
    EXPECT_EQ(text(wb, "K2"), QString());
}

TEST_F(ControlReportsTest, ObjectStatisticsWithoutTheOwnDepartmentRowHasHeadersOnly)
{
    // Rows come from the department table and not from the objects: with the department's record
    // gone, its object is not shown, but the workbook is still made and opened.
    exec(QStringLiteral("delete from DISP_RAION where COD=:c"), {{"c", kOwn}});
    object(kOwn, QStringLiteral("2271001"), "N", "Y");
    RecordingProgress progress;
    ReportObjectStatistics(period(22), progress);
    const office::Xlsx wb = shown();
    EXPECT_EQ(wb.lastRow(1), 1);
}

// The social kinds are counted by the identity's first three characters;
// the counts must equal those of comparing left(COD_IDENT, 3) with the codes.
TEST_F(ControlReportsTest, ObjectStatisticsSupervisionCountsTakeTheFlagsAsStored)
{
    struct Case {
        int department;
        const char *arj, *gpn, *go, *chs, *forest; // null: no value
    };
    const Case cases[] = {
        {kOwn, "N", "Y", "Y", "Y", "Y"},           // every column
        {kOwn, nullptr, "Y", "N", nullptr, "y"},   // a small letter is no mark
        {kOwn, "n", "Y", "Y", "Y", "Y"},           // archive marks other than N or none: archived
        {kOwn, "", "Y", "Y", "Y", "Y"},
        {kOwn, "Y", "Y", "Y", "Y", "Y"},
        {kOwn, "N", "y", "y", "y", "Y"},           // forest counts under fire supervision only
        {kOwn, "N", "", "", "", ""},
        {kOwn, "N", nullptr, "Y", nullptr, "Y"},
        {kOwn, nullptr, "Y", nullptr, "Y", "Y"},
        {kSecond, "N", "Y", "N", "N", "N"},
    };
    for (const Case& c : cases)
        object(c.department, QStringLiteral("1001"), c.arj, c.gpn, c.go, c.chs, c.forest);

    // The third department has no objects and must still get a row of zeros, in the order asked.
    const QList<int> asked{kOwn, kSecond, kThird};
    const std::vector<ObjectRow> rows = countObjects(dm().IBDatabase_main, dm().IBTransaction1, asked);
    ASSERT_EQ(rows.size(), 3u);
    // In the own department the first, second and ninth cases count for fire supervision. Civil
    // defence takes the first and eighth, emergencies the first and ninth. Forest takes the first
    // and ninth, because the sixth and eighth have the forest mark without a fire supervision "Y".
    const qint64 expected[3][4] = {{3, 2, 2, 2}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rows[size_t(r)].department, asked[r]);
        const qint64 got[4] = {rows[size_t(r)].gpn, rows[size_t(r)].go, rows[size_t(r)].chs, rows[size_t(r)].forest};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(got[k], expected[r][k]) << r << " " << k;
    }

    // Each cell by its own statement comparing the flags for equality.
    const char* const conditions[] = {"NADZOR_GPN='Y'", "NADZOR_GO='Y'", "NADZOR_CHS='Y'",
                                      "TIMBERLINE='Y' and NADZOR_GPN='Y'"};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) {
            // A plain statement per cell checks the expected table independently of countObjects.
            // A count without grouping returns exactly one row, so the value is read with no end
            // check.
            db::Statement st(dm().IBDatabase_main, dm().IBTransaction1,
                             QStringLiteral("select count(*) from OBJCT where ID_RAION=:d and (ARJ='N' or ARJ is null) "
                                            "and ") +
                                 QString::fromLatin1(conditions[k]));
            st.setParam(QStringLiteral("d"), asked[r]);
            st.execute();
            EXPECT_EQ(st.value(0).toLongLong(), expected[r][k]) << r << " " << k;
            st.close();
        }
}

TEST_F(ControlReportsTest, ObjectStatisticsCountsEveryDepartmentOfALongList)
{
    // A long list of departments, most of them without cards: each count
    // lands on its own department's row.
    QList<int> asked;
    for (int i = 0; i < 121; ++i) {
        const int code = 700000 + i;
        asked << code;
        insert(QStringLiteral("DISP_RAION"), {{"COD", code}, {"NAME", QStringLiteral("ОНД %1").arg(i)}});
    }
    // The first and last positions and the neighbours of 50 and 100. Each gets position % 4 + 1
    // cards, for example 2, 3 and 4 at 49, 50 and 51, so a count that slipped to the next row
    // would not match.
    const int filled[] = {0, 1, 48, 49, 50, 51, 99, 100, 101, 120};
    for (int position : filled)
        for (int n = 0; n <= position % 4; ++n)
            object(700000 + position, QStringLiteral("2271"), "N", "Y");

    const std::vector<ObjectRow> rows = countObjects(dm().IBDatabase_main, dm().IBTransaction1, asked);
    ASSERT_EQ(rows.size(), size_t(asked.size()));
    for (int i = 0; i < asked.size(); ++i) {
        const bool has = std::find(std::begin(filled), std::end(filled), i) != std::end(filled);
        // This must stay the same formula as in the insertion loop. As all the cards carry the
        // identity 2271, the first social count equals the fire supervision count.
        const qint64 count = has ? i % 4 + 1 : 0;
        EXPECT_EQ(rows[size_t(i)].department, asked[i]);
        EXPECT_EQ(rows[size_t(i)].gpn, count) << i;
        EXPECT_EQ(rows[size_t(i)].social[0], count) << i;
    }
}

TEST_F(ControlReportsTest, ObjectStatisticsSocialKindsMatchTheFirstThreeCharacters)
{
    struct Case {
        const char* ident; // null: no identity
        int department;
        const char* arj;
        const char* gpn;
    };
    const Case cases[] = {
        {"2271001", kOwn, "N", "Y"},    // social protection
        {"227", kOwn, nullptr, "Y"},    // the code alone
        {"227A", kOwn, "N", "Y"},       // anything after the code
        {"22", kOwn, "N", "Y"},         // shorter than a code: nowhere
        {"2", kOwn, "N", "Y"},
        {"", kOwn, "N", "Y"},
        {nullptr, kOwn, "N", "Y"},
        {" 227", kOwn, "N", "Y"},       // the code not at the start
        {"9227", kOwn, "N", "Y"},
        {"2301", kOwn, "N", "Y"},       // health
        {"2371", kOwn, "N", "Y"},
        {"1711", kOwn, "N", "Y"},       // education
        {"1931", kSecond, "N", "Y"},
        {"1921", kOwn, "N", "Y"},       // 192 is no code
        {"2761", kOwn, "N", "Y"},       // hostels
        {"2762", kOwn, "Y", "Y"},       // archived: nowhere
        {"2763", kOwn, "N", "N"},       // not under fire supervision: nowhere
        {"2764", kOwn, "N", nullptr},
        {"2481", kSecond, nullptr, "Y"},
        {"2482", kThird, "N", "Y"},     // a department not asked for
    };
    for (const Case& c : cases)
        object(c.department, c.ident ? QString::fromLatin1(c.ident) : QString(), c.arj, c.gpn);

    const std::vector<ObjectRow> rows =
        countObjects(dm().IBDatabase_main, dm().IBTransaction1, {kOwn, kSecond});
    ASSERT_EQ(rows.size(), 2u);
    // The own department has 2271001, 227 and 227A for social protection, 2301 and 2371 for
    // health, 1711 for education and 2761 for hostels. The second has 2481 and 1931, which fall
    // under social protection and education.
    const qint64 expected[2][4] = {{3, 2, 1, 1}, {1, 0, 1, 0}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(rows[size_t(r)].social[k], expected[r][k]) << r << " " << k;

    // The same counts by comparing the first three characters.
    QStringList columns;
    // One counting column per kind, in the order of socialKinds(). The case has no else branch, so
    // other objects give null, which count() skips.
    for (const SocialKind& k : socialKinds())
        columns << QStringLiteral("count(case when NADZOR_GPN='Y' and left(COD_IDENT,3) in ('") +
                       k.codes.join(QStringLiteral("','")) + QStringLiteral("') then 1 end)");
    db::Statement st(dm().IBDatabase_main, dm().IBTransaction1,
                     QStringLiteral("select ID_RAION, ") + columns.join(QStringLiteral(", ")) +
                         QStringLiteral(" from OBJCT where ID_RAION in (:A, :B) and (ARJ='N' or ARJ is null) "
                                        "group by ID_RAION order by ID_RAION"));
    st.setParam(QStringLiteral("A"), kOwn);
    st.setParam(QStringLiteral("B"), kSecond);
    int r = 0;
    // The rows can be compared by position because the statement sorts by department and the codes
    // were asked for in ascending order. The index check comes first so that an extra row cannot
    // read past the end.
    for (st.execute(); !st.eof(); st.next(), ++r) {
        ASSERT_LT(r, 2);
        EXPECT_EQ(st.value(0).toInt(), rows[size_t(r)].department);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(st.value(1 + k).toLongLong(), rows[size_t(r)].social[k]) << r << " " << k;
    }
    st.close();
    // Without this check an empty result would pass, as the loop body would never run.
    EXPECT_EQ(r, 2);
}

TEST_F(ControlReportsTest, SocialCellTextAndColour)
{
    // A recorded 0 and a missing figure give the same text but not the same colour: 0 against 0 is
    // black, 0 against null is red. The null is tried both as an invalid QVariant and as a null of
    // type int.
    struct Case {
        qint64 count;
        QVariant recorded;
        const char* text;
        bool red;
    } cases[] = {
        {5, 5, "5/5", false},           {5, 4, "5/4", true},
        {0, 0, "0/нет данных", false},  {3, 0, "3/нет данных", true},
        {0, QVariant(), "0/нет данных", true}, {2, QVariant(QMetaType(QMetaType::Int)), "2/нет данных", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(socialCellText(c.count, c.recorded), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(socialDiffers(c.count, c.recorded), c.red) << c.text;
    }
    // The text is cut at the first colon, even if another follows. With no colon, or no text at
    // all, the result is empty.
    EXPECT_EQ(versionText(QStringLiteral("13.10.2:7:8")), QStringLiteral("13.10.2"));
    EXPECT_EQ(versionText(QStringLiteral("13.10.2")), QString());
    EXPECT_EQ(versionText(QString()), QString());
}

} // namespace
