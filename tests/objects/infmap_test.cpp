// The information card: the timer texts, what each object's row holds, and
// the printout on its worker with "Отменить", "Остановить и открыть
// обработанное" and "Выйти" pressed at a known object.
#include "documents/datamodule3.h"
#include "objects/infmap.h"
#include "objects/infmapform.h"
#include "objects/objectregister.h"
#include "platform/office/desktop.h"
#include "platform/office/formula.h"
#include "platform/office/xlsx.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/objects/objfixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QHeaderView>
#include <QLayout>
#include <QSemaphore>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <string>

using namespace objtest;
using infmap::Printout;

// ---------------------------------------------------------------- texts

namespace {

// Holds the clock before a tick, the text that tick must return and the clock afterwards, so a
// case checks the wording and the stored state together.
struct TickCase {
    int minutes, seconds;
    const char* text;
    int minutesAfter, secondsAfter;
};

TEST(InfMapTexts, TheClockCountsAndNamesMinutesAndSeconds)
{
    // The clock advances first and words the result afterwards, so 0:00 gives "1сек". A zero part
    // is left out of the text: 0:59 becomes 1:00 and reads "1мин", and 2:59 carries into "3мин".
    const TickCase cases[] = {
        {0, 0, "1сек", 0, 1},      {0, 58, "59сек", 0, 59},    {0, 59, "1мин", 1, 0},
        {1, 0, "1мин 1сек", 1, 1}, {2, 59, "3мин", 3, 0},      {12, 30, "12мин 31сек", 12, 31},
    };
    for (const TickCase& c : cases) {
        infmap::Clock clock{c.minutes, c.seconds};
        EXPECT_EQ(clock.tick(), QString::fromUtf8(c.text)) << c.minutes << ":" << c.seconds;
        EXPECT_EQ(clock.minutes, c.minutesAfter);
        EXPECT_EQ(clock.seconds, c.secondsAfter);
    }
}

// The estimate is total × elapsed ÷ done − elapsed, with zero when nothing is done. For 7 objects,
// 10 seconds and 3 done that is 70 ÷ 3 − 10 = 13.33, so 13.
TEST(InfMapTexts, TheRemainingTimeIsTheLinearEstimateRoundedToTheSecond)
{
    struct Case {
        int total, elapsed, done, estimate;
        const char* text;
    };
    // Unlike the clock's text, the remaining time keeps its zero seconds: 60 gives "1мин 0сек",
    // while 59 has no minutes part at all.
    const Case cases[] = {
        {100, 20, 10, 180, "3мин 0сек"}, // the example of the window's description
        {10, 3, 3, 7, "7сек"},
        {10, 0, 1, 0, "0сек"},
        {10, 5, 0, 0, "0сек"},          // nothing done yet
        {3, 1, 2, 1, "1сек"},           // 0.5 rounds up
        {7, 10, 3, 13, "13сек"},        // 13.33
        {1000, 59, 500, 59, "59сек"},
        {1000, 60, 500, 60, "1мин 0сек"},
        {10, 25, 2, 100, "1мин 40сек"},
        {10, 10, 10, 0, "0сек"},        // all done
    };
    for (const Case& c : cases) {
        const int e = infmap::remainingEstimate(c.total, c.elapsed, c.done);
        EXPECT_EQ(e, c.estimate) << c.total << " " << c.elapsed << " " << c.done;
        EXPECT_EQ(infmap::remainingText(e), QString::fromUtf8(c.text));
    }
}

// A carriage return and a line feed each turn into one space, so "\r\n" leaves two and a trailing
// "\n" leaves one at the end. An empty telephone drops the comma, but an empty name keeps it.
TEST(InfMapTexts, RowTextsOfTheHeadAndTheInspection)
{
    EXPECT_EQ(infmap::headText("Иванов И.И.", "22-33"), QStringLiteral("Иванов И.И., 22-33"));
    EXPECT_EQ(infmap::headText("Иванов И.И.", ""), QStringLiteral("Иванов И.И."));
    EXPECT_EQ(infmap::headText("Иванов\r\nИ.И.", "22-33\r\n44-55\n"), QStringLiteral("Иванов  И.И., 22-33  44-55 "));
    EXPECT_EQ(infmap::headText("", "22-33"), QStringLiteral(", 22-33"));
    // An invalid start date leaves its place before the dash empty; the number, "от" and the end
    // date are still written.
    EXPECT_EQ(infmap::inspectionText(7, QDate(2024, 3, 1), QDate(2024, 3, 5)), QStringLiteral("№7 от 01.03.2024-05.03.2024"));
    EXPECT_EQ(infmap::inspectionText(12, QDate(), QDate(2024, 11, 9)), QStringLiteral("№12 от -09.11.2024"));
}

// The noun follows the Russian plural: 1 takes "объект", 3 takes "объекта" and 20000 takes
// "объектов". The sentences around it stay the same.
TEST(InfMapTexts, TheStartQuestionNamesTheListedObjects)
{
    const QString head = QStringLiteral("Вы вошли в меню печати информационной карты 1го приложения. Выбрано ");
    const QString tail = QStringLiteral(" Операция может занять несколько минут, желаете продолжить?");
    EXPECT_EQ(infmap::startQuestion(1), head + QStringLiteral("1 объект.") + tail);
    EXPECT_EQ(infmap::startQuestion(3), head + QStringLiteral("3 объекта.") + tail);
    EXPECT_EQ(infmap::startQuestion(20000), head + QStringLiteral("20000 объектов.") + tail);
}

// ---------------------------------------------------------------- the fixture

// Sheet 1 of a saved workbook as the spreadsheet program shows it, for a
// picture: values, merged areas, column widths and bold cells.
void pictureOfSheet(const QString& path, const QString& png)
{
    // Sheets, rows and columns count from 1 in the workbook and from 0 in the table widget, hence
    // the "- 1" on each table index below.
    office::Xlsx b;
    ASSERT_TRUE(b.open(path, nullptr));
    const int rows = b.lastRow(1), cols = b.lastColumn(1);
    QTableWidget t(rows, cols);
    QStringList letters;
    for (int c = 1; c <= cols; ++c) {
        letters << office::xl::columnName(c);
        // Seven pixels per unit of column width, with a floor of 4 units: a width of 10 gives 70
        // pixels, and a width of 1 still gives 28.
        t.setColumnWidth(c - 1, int(qMax(4.0, b.columnWidth(1, c)) * 7));
    }
    t.setHorizontalHeaderLabels(letters);
    t.setWordWrap(true);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            // Numbers arrive as doubles and are printed in short form, so 5.0 appears as "5".
            const QVariant v = b.value(1, r, c);
            auto* item = new QTableWidgetItem(v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                                              : v.toString());
            QFont f = item->font();
            f.setBold(b.isBold(1, r, c));
            item->setFont(f);
            // The table takes ownership of the item, so nothing here deletes it.
            t.setItem(r - 1, c - 1, item);
        }
    }
    for (const QString& a : b.mergedAreas(1)) {
        office::xl::Area area;
        // Both corners belong to the area, so a span is the difference plus one: B2 to D2 becomes
        // row 1, column 1, one row high and three columns wide. Text that does not parse as an
        // area is skipped.
        if (office::xl::parseArea(a, &area))
            t.setSpan(area.row1 - 1, area.col1 - 1, area.row2 - area.row1 + 1, area.col2 - area.col1 + 1);
    }
    // Row heights come last because wrapped text depends on the column widths and contents set
    // above.
    t.resizeRowsToContents();
    t.resize(1500, 560);
    EXPECT_TRUE(ui::saveScreenshot(&t, png));
}


// The INN prefix shared by the objects these tests add. byName() and the register's search select
// by it, so rows with other INNs stay out of the lists.
constexpr const char* kInn = "99900";

// Drives the printout logic without its window: a test calls tick() where the window's timer
// would, and reads the outcome from closed_, opened_ and the saved workbooks. Time therefore
// passes only as fast as the test ticks.
class InfMap : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // Built after the base fixture's set-up because it needs dm(), and destroyed before the
        // base tear-down for the same reason.
        dm3_ = std::make_unique<TDataModule3>(dm());
        Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
        folder_ = documents::documentsFolder();
        // Replaces the opening of files: the path is recorded and success reported, so no
        // spreadsheet program starts. The former hook is kept for TearDown to put back.
        previousOpen_ = office::setOpenFileHook([this](const QString& p) {
            opened_ << p;
            return true;
        });
        // Counts the requests instead of closing anything, which lets a test tell one close from
        // none or two.
        QObject::connect(&p_, &Printout::closeRequested, [this] { ++closed_; });
    }
    void TearDown() override
    {
        // The worker must have ended before the hook and the data module it may be using are taken
        // away.
        p_.waitForWorker();
        // The active register is a local object of the test that set it and is gone by now, so the
        // pointer to it must not stay behind.
        objreg::setActiveRegister(nullptr);
        office::setOpenFileHook(previousOpen_);
        dm3_.reset();
        ObjectsTest::TearDown();
    }

    // An object is identified by ID_RAION together with COD_IDENT (`knd`); the same COD_IDENT may
    // be used in two departments. A null QVariant for OGNEST, ETAG or SOBSTV stores NULL, which
    // the sheet must show as an empty cell.
    void addObject(int raion, int cod, const QString& knd, const QString& name, const QString& inn,
                   const QString& rukov = QStringLiteral("Руководитель"), const QString& tel = {},
                   const QVariant& ognest = QStringLiteral("II"), const QVariant& etag = QStringLiteral("5"),
                   const QVariant& sobstv = 14)
    {
        exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INN, RUKOV, TELEFON,"
                            " OGNEST, ETAG, SOBSTV) values (:R, :C, :K, :N, :I, :RU, :T, :O, :E, :S)"),
             {{"R", raion}, {"C", cod}, {"K", knd}, {"N", name}, {"I", inn}, {"RU", rukov}, {"T", tel},
              {"O", ognest}, {"E", etag}, {"S", sobstv}});
    }
    // Writes the inspection and its link to the object, using `uni` as the key of both rows. An
    // invalid date is stored as NULL, and a NULL DAT_F is how a test makes an unfinished
    // inspection.
    void addInspection(int raion, int uni, const QString& knd, int tip, int typ, int nom, const QDate& beg,
                       const QDate& fin)
    {
        exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, DAT_BEG, DAT_F)"
                            " values (:R, :U, :K, :T, :Y, :N, :B, :F)"),
             {{"R", raion}, {"U", uni}, {"K", knd}, {"T", tip}, {"Y", typ}, {"N", nom},
              {"B", beg.isValid() ? QVariant(beg) : QVariant()}, {"F", fin.isValid() ? QVariant(fin) : QVariant()}});
        exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)"
                            " values (:R, :U, :P, :K)"),
             {{"R", raion}, {"U", uni}, {"P", uni}, {"K", knd}});
    }
    // A prescription names both its inspection and its object, because one inspection can cover
    // several objects. `kolM` may be null.
    void addPrescription(int raion, int uni, int inspection, const QString& knd, const QVariant& kolM)
    {
        exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT_OBJCT, KOL_M)"
                            " values (:R, :U, :P, :K, :M)"),
             {{"R", raion}, {"U", uni}, {"P", inspection}, {"K", knd}, {"M", kolM}});
    }
    // A case refers to the inspection alone, with no object key.
    void addCase(int raion, int uni, int inspection)
    {
        exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, UNI_PROVERKA) values (:R, :U, :P)"),
             {{"R", raion}, {"U", uni}, {"P", inspection}});
    }
    // A measure hangs on a prescription through PREDP, and `kind` decides the column it is counted
    // in. The default name matters, since a measure without a name is not counted.
    void addMeasure(int raion, int cod, int prescription, int kind, const QVariant& name = QStringLiteral("Мера"))
    {
        exec(QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, COD_MEROPR, NAME) values (:R, :C, :P, :K, :N)"),
             {{"R", raion}, {"C", cod}, {"P", prescription}, {"K", kind}, {"N", name}});
    }

    // Ten plain objects "Объект 01" .. "Объект 10" of the own department.
    void addTenObjects()
    {
        // Two-digit padding makes the text order equal the numeric one: without it "Объект 10"
        // would sort before "Объект 2". The last object gets COD_IDENT 0019110 and INN 9990000010.
        for (int i = 1; i <= 10; ++i)
            addObject(kOwn, 9100 + i, QStringLiteral("00191%1").arg(i, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Объект %1").arg(i, 2, 10, QLatin1Char('0')),
                      QStringLiteral("99900000%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // The objects of the fixture's INNs, in name order, of every department.
    static objreg::Query byName(const QString& select = QStringLiteral("A.ID_RAION, A.COD_IDENT, A.OBJCT_NAME"))
    {
        // The column list is a parameter so that a test can leave out the key columns and provoke
        // the refusal.
        return {QStringLiteral("select ") + select +
                    QStringLiteral(" from OBJCT A where A.INN starting with :P order by A.OBJCT_NAME"),
                {{QStringLiteral("P"), QString::fromLatin1(kInn)}}};
    }

    // StartPrnt, the worker to its end and the tick that follows.
    void runToEnd()
    {
        // The first tick starts the worker. Its end is noticed by a later tick, so without the
        // last one the close request would not come.
        p_.prepareShow();
        p_.tick();
        p_.waitForWorker();
        p_.tick();
    }
    // Starts the printout and holds its worker after object n; then `press`
    // runs on this thread and the worker goes on to its end.
    void pressAfter(int n, const std::function<void()>& press)
    {
        // Both semaphores start empty. The worker signals `reached` and then blocks on `resume`,
        // so `press` falls exactly between object n and the next one, whatever the speed of the
        // threads.
        QSemaphore reached, resume;
        p_.afterObject = [&](int i) {
            if (i == n) {
                reached.release();
                resume.acquire();
            }
        };
        // The hook is in place before the start, so the worker cannot run past object n unnoticed.
        p_.prepareShow();
        p_.tick();
        // Blocks until object n is done, so n must lie between 1 and the length of the list;
        // otherwise this wait would not end.
        reached.acquire();
        press();
        resume.release();
        p_.waitForWorker();
        // The hook refers to locals of this function and is cleared once the worker has ended. No
        // closing tick follows, so the caller can check the state before it.
        p_.afterObject = nullptr;
    }

    // A complete or stopped printout is found under this name; a cancelled one is saved under the
    // name below, so tests can tell the outcomes apart by file.
    QString blankPath() const { return folder_ + QStringLiteral("/InfMap_p1.xlsx"); }
    QString cancelledPath() const { return folder_ + QStringLiteral("/InfMap_p1_xls.xlsx"); }
    // Sheet 1, column B of rows 6 onwards up to the first empty one.
    static QStringList names(const QString& path)
    {
        office::Xlsx b;
        QString error;
        // A failed open is reported without ending the test, because a function that returns a
        // value cannot use ASSERT.
        EXPECT_TRUE(b.open(path, &error)) << error.toStdString();
        QStringList out;
        for (int r = 6; b.value(1, r, 2).isValid(); ++r)
            out << b.value(1, r, 2).toString();
        return out;
    }

    std::unique_ptr<TDataModule3> dm3_;
    Printout p_;
    int closed_ = 0;
    QString folder_;
    QStringList opened_;
    office::OpenFileHook previousOpen_;
};

// ---------------------------------------------------------------- the rows

TEST_F(InfMap, EachObjectsRowHoldsItsLatestCompletedFireInspection)
{
    // Used in two departments on purpose: a lookup by this number without ID_RAION would mix up
    // the rows of "Альфа" and "Гамма".
    const QString alpha = QStringLiteral("0019001");
    addObject(kOwn, 9001, alpha, QStringLiteral("Альфа"), QStringLiteral("9990000001"), QStringLiteral("Иванов И.И."),
              QStringLiteral("22-33\r\n44-55"), QStringLiteral("II"), QStringLiteral("5"), 12);
    addObject(kOwn, 9002, QStringLiteral("0019002"), QStringLiteral("Бета"), QStringLiteral("9990000002"),
              QStringLiteral("Петров П.П."), QString(), QVariant(), QVariant(), QVariant());
    // The same number in the neighbouring department, with an inspection of its own.
    addObject(kNeighbour, 9003, alpha, QStringLiteral("Гамма"), QStringLiteral("9990000003"));

    // Object "Альфа": the completed fire inspection of 05.03.2024 is the latest;
    // newer ones are unfinished, of another type or of civil defence.
    addInspection(kOwn, 99001, alpha, 1, 1, 7, QDate(2024, 3, 1), QDate(2024, 3, 5));
    // Each of these four differs from 99001 in what rules it out: 99002 ended earlier, 99003 has
    // no end date, 99004 has TIP_P 3 and 99005 has TYP_NADZOR 2.
    addInspection(kOwn, 99002, alpha, 2, 1, 3, QDate(2023, 1, 9), QDate(2023, 1, 10));
    addInspection(kOwn, 99003, alpha, 1, 1, 8, QDate(2024, 6, 1), QDate());
    addInspection(kOwn, 99004, alpha, 3, 1, 9, QDate(2024, 7, 1), QDate(2024, 7, 2));
    addInspection(kOwn, 99005, alpha, 1, 2, 10, QDate(2024, 8, 1), QDate(2024, 8, 2));
    // Two prescriptions of this object give 2 in column J, and their KOL_M give 3 + 4 = 7 in
    // column L. The 9 and the 5 below must not be added.
    addPrescription(kOwn, 99101, 99001, alpha, 3);
    addPrescription(kOwn, 99102, 99001, alpha, 4);
    addPrescription(kOwn, 99103, 99001, QStringLiteral("0019002"), 9); // another object of that inspection
    addPrescription(kOwn, 99104, 99002, alpha, 5);                     // the older inspection
    // Two cases on the chosen inspection give 2 in column K; the third belongs to the older
    // inspection.
    addCase(kOwn, 99201, 99001);
    addCase(kOwn, 99202, 99001);
    addCase(kOwn, 99203, 99002);
    // Kinds 1 to 13 are counted in columns M to Y, kind 1 in M. Here kind 1 gives 2 in M, kind 5
    // gives 1 in Q and kind 13 gives 1 in Y; the remaining measures must leave N, O, P and Z
    // empty.
    addMeasure(kOwn, 99301, 99101, 1);
    addMeasure(kOwn, 99302, 99101, 1);
    addMeasure(kOwn, 99303, 99101, 5);
    addMeasure(kOwn, 99304, 99102, 13);
    addMeasure(kOwn, 99305, 99102, 14);          // no column
    addMeasure(kOwn, 99306, 99102, 2, QVariant()); // without a name
    addMeasure(kOwn, 99307, 99103, 3);           // the other object's prescription
    addMeasure(kOwn, 99308, 99104, 4);           // the older inspection

    const QString neighbour = QStringLiteral("Соседний отдел");
    // Works whether or not the neighbouring department already has its row. Column A is expected
    // to show this name.
    exec(QStringLiteral("update or insert into DISP_RAION (COD, NAME, FULL_NAME) values (:C, :N, :N) matching (COD)"),
         {{"N", neighbour}, {"C", kNeighbour}});
    // "Гамма": the neighbour's inspection with the same key numbers.
    addInspection(kNeighbour, 99001, alpha, 1, 1, 99, QDate(2024, 9, 1), QDate(2024, 9, 9));
    // With a null KOL_M the prescription still counts as 1 in column J, while the sum in column L
    // stays empty rather than zero.
    addPrescription(kNeighbour, 99101, 99001, alpha, QVariant());

    p_.source = byName();
    runToEnd();
    ASSERT_EQ(closed_, 1);
    ASSERT_EQ(opened_, QStringList{blankPath()});

    office::Xlsx b;
    QString error;
    ASSERT_TRUE(b.open(blankPath(), &error)) << error.toStdString();
    // The expected name is read from the database, so the test does not depend on its wording.
    const QString dept = value("select FULL_NAME from DISP_RAION where COD=123001").toString();

    // An empty QVariant means that the cell must hold nothing, which differs from zero or an empty
    // text.
    struct Cell {
        int row;
        const char* col;
        QVariant v;
    };
    // Numbers read back as doubles, even ETAG, which was stored from the text "5". Column K tells
    // two cases apart: 0 for "Гамма", inspected without cases, and empty for "Бета", which has no
    // inspection.
    const Cell cells[] = {
        {6, "A", dept},
        {6, "B", "Альфа"},
        {6, "C", "Федеральная собственность"},
        {6, "D", "Иванов И.И., 22-33  44-55"},
        {6, "E", "II"},
        {6, "F", 5.0},
        {6, "G", {}},
        {6, "H", {}},
        {6, "I", "№7 от 01.03.2024-05.03.2024"},
        {6, "J", 2.0},
        {6, "K", 2.0},
        {6, "L", 7.0},
        {6, "M", 2.0},
        {6, "N", {}},
        {6, "O", {}},
        {6, "P", {}},
        {6, "Q", 1.0},
        {6, "X", {}},
        {6, "Y", 1.0},
        {6, "Z", {}},
        // No inspection: A to F only; nothing in place of empty values.
        {7, "A", dept},
        {7, "B", "Бета"},
        {7, "C", {}},
        {7, "D", "Петров П.П."},
        {7, "E", {}},
        {7, "I", {}},
        {7, "J", {}},
        {7, "K", {}},
        // The neighbour's object: its own inspection, no measures.
        {8, "A", neighbour},
        {8, "B", "Гамма"},
        {8, "I", "№99 от 01.09.2024-09.09.2024"},
        {8, "J", 1.0},
        {8, "K", 0.0},
        {8, "L", {}},
        {8, "M", {}},
        {9, "A", {}},
        {9, "B", {}},
    };
    for (const Cell& c : cells) {
        // Column letters read as base 26 with A as 1: "Q" gives 17, and "AB" would give 1 × 26 + 2
        // = 28.
        int col = 0;
        for (char ch : std::string(c.col))
            col = col * 26 + (ch - 'A' + 1);
        EXPECT_EQ(b.value(1, c.row, col), c.v) << c.col << c.row;
    }
    // The note below the list on sheet 3: the list stands on its last row (3) + 7.
    EXPECT_EQ(b.value(3, 10, 1).toString(), infmap::kNote);
    EXPECT_FALSE(b.value(3, 11, 1).isValid());
    EXPECT_EQ(p_.processed, QStringLiteral("3/3"));
    EXPECT_EQ(p_.progress, 3);
    EXPECT_EQ(p_.progressMax, 3);
}

TEST_F(InfMap, RowsFollowTheRegistersOrderAndItsFilters)
{
    // The INNs are then rewritten as 20 − i: the first object ends in 19 and the tenth in 10. They
    // still begin with the common prefix, so the search finds all ten.
    addTenObjects();
    // INNs run against the names: by INN the list is the other way round.
    for (int i = 1; i <= 10; ++i)
        exec(QStringLiteral("update OBJCT set INN=:I where ID_RAION=123001 and OBJCT_COD=:C"),
             {{"I", QStringLiteral("99900000%1").arg(20 - i)}, {"C", 9100 + i}});
    objreg::ObjectRegister reg(dm());
    objreg::setActiveRegister(&reg);
    reg.setSearch(objreg::kTagInn, QString::fromLatin1(kInn));
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("Объект %1").arg(i, 2, 10, QLatin1Char('0'));

    // Ordering 2 must give the names ascending. Ordering 0 must follow the INNs, which here means
    // the names descending.
    struct Case {
        int ordering;
        bool reversed;
    };
    for (const Case c : {Case{2, false}, Case{0, true}}) {
        // The order takes effect through rebuild(), so the query is taken from the register after
        // it.
        reg.setOrdering(c.ordering);
        reg.rebuild();
        p_.source = reg.currentQuery();
        // The same Printout runs twice and writes the same file, so the second pass also shows
        // that nothing of the first list remains.
        runToEnd();
        QStringList want = expected;
        if (c.reversed)
            std::reverse(want.begin(), want.end());
        EXPECT_EQ(names(blankPath()), want) << c.ordering;
    }
}

TEST_F(InfMap, OneObjectFillsRowSixAndPutsTheNoteAtRowEight)
{
    addObject(kOwn, 9001, QStringLiteral("0019001"), QStringLiteral("Единственный"), QStringLiteral("9990000001"));
    p_.source = byName();
    runToEnd();
    EXPECT_EQ(names(blankPath()), QStringList{QStringLiteral("Единственный")});
    office::Xlsx b;
    ASSERT_TRUE(b.open(blankPath(), nullptr));
    // The list on sheet 3 stands on its only row, and 1 + 7 = 8.
    EXPECT_EQ(b.value(3, 8, 1).toString(), infmap::kNote);
    EXPECT_EQ(closed_, 1);
}

// ---------------------------------------------------------------- stopping

TEST_F(InfMap, CancelledAfterTheThirdOfTenSavesThoseRowsUnderTheFixedNameAndOpensNothing)
{
    addTenObjects();
    p_.source = byName();
    pressAfter(3, [&] {
        // Cancelling hides the panel and ends the running state at once, although the worker is
        // still held after object 3.
        p_.cancelClicked();
        EXPECT_EQ(p_.panelText, infmap::kFinishingText);
        EXPECT_FALSE(p_.panelVisible);
        EXPECT_FALSE(p_.running);
        p_.tick(); // the worker has not finished: the window stays
        EXPECT_EQ(closed_, 0);
    });
    // pressAfter has waited for the worker, so this tick finds it finished and asks to close.
    p_.tick();
    EXPECT_EQ(closed_, 1);
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(p_.savedPath, cancelledPath());
    EXPECT_EQ(names(cancelledPath()),
              (QStringList{QStringLiteral("Объект 01"), QStringLiteral("Объект 02"), QStringLiteral("Объект 03")}));
    EXPECT_TRUE(names(blankPath()).isEmpty()); // the blank's file stays as written
    EXPECT_EQ(p_.processed, QStringLiteral("3/10"));
}

TEST_F(InfMap, StoppedAfterTheThirdOfTenClosesAtOnceAndOpensWhatIsDone)
{
    addTenObjects();
    p_.source = byName();
    // Stopping differs from cancelling: the window closes on the next tick without waiting for the
    // worker, and the finished rows stay in the usual file and are opened.
    pressAfter(3, [&] {
        p_.stopClicked();
        EXPECT_EQ(p_.panelText, infmap::kFinishingText);
        p_.tick(); // closes while the worker still holds its object
        EXPECT_EQ(closed_, 1);
        EXPECT_TRUE(p_.workerAlive());
    });
    // No tick has run since the worker was released, so the file must be opened without the help
    // of another one.
    EXPECT_EQ(opened_, QStringList{blankPath()});
    EXPECT_EQ(names(blankPath()),
              (QStringList{QStringLiteral("Объект 01"), QStringLiteral("Объект 02"), QStringLiteral("Объект 03")}));
    office::Xlsx b;
    ASSERT_TRUE(b.open(blankPath(), nullptr));
    // Three rows are filled, but the list has already moved on to the fourth object, so the note
    // stands at 4 + 7 = 11.
    EXPECT_EQ(b.value(3, 11, 1).toString(), infmap::kNote); // the list stands on object 4
    EXPECT_FALSE(QFileInfo::exists(cancelledPath()));
}

TEST_F(InfMap, ExitDuringTheRunCancelsAndTheWindowClosesWhenTheWorkerHasFinished)
{
    addTenObjects();
    p_.source = byName();
    pressAfter(3, [&] {
        p_.exitClicked();
        EXPECT_TRUE(p_.cancel);
        EXPECT_EQ(closed_, 0);
    });
    // The worker has ended, yet the window stays until a tick notices it.
    EXPECT_EQ(closed_, 0);
    p_.tick();
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(names(cancelledPath()).size(), 3);
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(InfMap, TheTimerShowsTheElapsedAndTheWorkersEstimate)
{
    addTenObjects();
    p_.source = byName();
    // pressAfter holds the worker once; this test needs it held after objects 1 and 2 with ticks
    // in between, so it has its own pair of semaphores. Later objects pass without a stop.
    QSemaphore reached, resume;
    p_.afterObject = [&](int i) {
        if (i <= 2) {
            reached.release();
            resume.acquire();
        }
    };
    p_.prepareShow();
    p_.tick();
    reached.acquire(); // object 1 done at 0 seconds
    // The tick that started the worker is not counted, so twenty more give 20 seconds. The
    // estimate stays at 0 because it was made when object 1 finished: 10 × 0 ÷ 1 − 0.
    for (int s = 0; s < 20; ++s)
        p_.tick();
    EXPECT_EQ(p_.elapsed, QStringLiteral("20сек"));
    EXPECT_EQ(p_.remaining, QStringLiteral("0сек"));
    resume.release();
    reached.acquire(); // object 2 done at 20 seconds: 10 × 20 ÷ 2 − 20 = 80
    // The clock moves to 21, but the remaining time still shows the worker's 80 seconds: ticks do
    // not count the estimate down.
    p_.tick();
    EXPECT_EQ(p_.elapsed, QStringLiteral("21сек"));
    EXPECT_EQ(p_.remaining, QStringLiteral("1мин 20сек"));
    // 21 + 39 = 60 seconds, the point where the text changes to whole minutes.
    for (int s = 0; s < 39; ++s)
        p_.tick();
    EXPECT_EQ(p_.elapsed, QStringLiteral("1мин"));
    p_.tick();
    EXPECT_EQ(p_.elapsed, QStringLiteral("1мин 1сек"));
    // Lets the worker past object 2; without this the wait below would not return.
    resume.release();
    p_.waitForWorker();
    p_.afterObject = nullptr;
    p_.tick();
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(names(blankPath()).size(), 10);
}

// ---------------------------------------------------------------- refusals

TEST_F(InfMap, RefusalsAreSaidAndTheWindowCloses)
{
    struct Case {
        const char* name;
        objreg::Query source;
        QString said;
    };
    addObject(kOwn, 9001, QStringLiteral("0019001"), QStringLiteral("Альфа"), QStringLiteral("9990000001"));
    // The first source has both key columns but matches no object. The second lacks both keys and
    // the third lacks only ID_RAION, so either key missing is enough for the refusal.
    const Case cases[] = {
        {"empty list",
         {QStringLiteral("select A.ID_RAION, A.COD_IDENT from OBJCT A where A.INN=:P"), {{"P", QStringLiteral("нет")}}},
         infmap::kNothingToProcess},
        {"no key columns", byName(QStringLiteral("A.OBJCT_NAME, A.INN")), infmap::kNoKeyColumns},
        {"no department", byName(QStringLiteral("A.COD_IDENT, A.OBJCT_NAME")), infmap::kNoKeyColumns},
    };
    for (const Case& c : cases) {
        // One Printout serves all the cases, so the messages and the count are reset to show
        // exactly one message and one close per case.
        messages().said.clear();
        closed_ = 0;
        p_.source = c.source;
        runToEnd();
        EXPECT_EQ(spravki(), QStringList{c.said}) << c.name;
        EXPECT_EQ(closed_, 1) << c.name;
        EXPECT_FALSE(p_.running) << c.name;
    }
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(InfMap, ABlankOpenElsewhereIsRefusedBeforeAnyWork)
{
    addObject(kOwn, 9001, QStringLiteral("0019001"), QStringLiteral("Альфа"), QStringLiteral("9990000001"));
    QFile earlier(blankPath()); // left by an earlier printout, still open in the spreadsheet program
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    // A file named this way beside a document is the lock LibreOffice keeps while the document is
    // open. An empty one is enough here.
    QFile lock(folder_ + QStringLiteral("/.~lock.InfMap_p1.xlsx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    p_.source = byName();
    p_.prepareShow();
    p_.tick();
    // Checked straight after the tick and without waiting: the refusal must come before a worker
    // is started.
    EXPECT_FALSE(p_.workerAlive());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Закройте файл ") + blankPath() + QStringLiteral(" и повторите попытку")});
    EXPECT_EQ(closed_, 1);
}

TEST_F(InfMap, ButtonsWithoutARunSayThereIsNothingAndExitCloses)
{
    // Prepared but not ticked, so no worker exists. Cancel and stop each give a message and leave
    // the window open, while exit closes it without needing a tick.
    p_.prepareShow();
    p_.cancelClicked();
    p_.stopClicked();
    EXPECT_EQ(spravki(), (QStringList{infmap::kNotRunning, infmap::kNotRunning}));
    EXPECT_EQ(closed_, 0);
    p_.exitClicked();
    EXPECT_EQ(closed_, 1);
}

// ---------------------------------------------------------------- the window

TEST_F(InfMap, TheQuestionComesFirstAndOneWindowServesEveryPrintout)
{
    addTenObjects();
    // Two of them inspected, for the picture of the workbook.
    for (int i : {2, 5}) {
        const QString knd = QStringLiteral("00191%1").arg(i, 2, 10, QLatin1Char('0'));
        exec(QStringLiteral("update OBJCT set TELEFON='8-861-255-10-1' || :I where ID_RAION=123001 and COD_IDENT=:K"),
             {{"I", i}, {"K", knd}});
        // The loop value is also the month and part of the keys: object 5 gets inspection 99005,
        // number 15, from 03.05.2024 to 17.05.2024.
        addInspection(kOwn, 99000 + i, knd, 1, 1, 10 + i, QDate(2024, i, 3), QDate(2024, i, 17));
        addPrescription(kOwn, 99100 + i, 99000 + i, knd, 4);
        addCase(kOwn, 99200 + i, 99000 + i);
        // Starts at 99320 and 99350, so the four measures added for either object cannot share a
        // code.
        int cod = 99300 + 10 * i;
        for (int m : {1, 4, 4, 11})
            addMeasure(kOwn, ++cod, 99100 + i, m);
    }
    objreg::ObjectRegister reg(dm());
    objreg::setActiveRegister(&reg);
    reg.setSearch(objreg::kTagInn, QString::fromLatin1(kInn));
    reg.setOrdering(2);
    reg.rebuild();
    registerInformationCardWindow();

    // Declining the question still counts as handling the window's name, so openWindow returns
    // true, but no window is created.
    messages().answers = {false};
    ASSERT_TRUE(openWindow(QStringLiteral("TInfMap_Form")));
    EXPECT_EQ(questions(), QStringList{infmap::startQuestion(10)});
    EXPECT_EQ(messages().said.last().caption, infmap::kQuestionCaption);
    EXPECT_EQ(infmap::informationCardWindow(), nullptr);

    QList<TInfMap_Form*> shown;
    // Stands in for the modal run of the dialog: it takes the window through a whole printout by
    // hand and returns the dialog's result.
    auto drive = [&](QDialog* d) {
        auto* f = qobject_cast<TInfMap_Form*>(d);
        shown << f;
        EXPECT_EQ(f->logic().source, reg.currentQuery());
        f->show(); // showing prepares the printout and starts the timer
        EXPECT_TRUE(f->Timer1->isActive());
        f->logic().tick();
        f->logic().waitForWorker();
        // The texts and the bar already show the end state before the closing tick, which then
        // stops the timer.
        EXPECT_EQ(f->StTxt_objct->text(), QStringLiteral("10/10"));
        EXPECT_EQ(f->JvProgressBar1->value(), 10);
        f->logic().tick();
        EXPECT_FALSE(f->Timer1->isActive());
        return int(f->result());
    };
    // One answer and one dialog handler for each of the two openings.
    messages().answers = {true, true};
    messages().dialogs = {drive, drive};
    openWindow(QStringLiteral("TInfMap_Form"));
    openWindow(QStringLiteral("TInfMap_Form"));
    ASSERT_EQ(shown.size(), 2);
    // The same pointer twice: the window outlives its first printout and is reused for the second.
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(infmap::informationCardWindow(), shown[0]);
    EXPECT_EQ(opened_.size(), 2);
    EXPECT_EQ(names(blankPath()).size(), 10);

    // Pictures go to the folder named by the environment variable, or to the fixture's own root
    // when it is not set.
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOTS", env_->root());
    TInfMap_Form* f = shown[0];
    f->show();
    // Showing the window has started the timer again; a tick would start a printout and overwrite
    // the values set by hand below.
    f->Timer1->stop();
    f->logic().panelVisible = true;
    f->logic().panelText = infmap::kWaitText;
    f->logic().processed = QStringLiteral("4/10");
    f->logic().progress = 4;
    f->logic().progressMax = 10;
    f->logic().elapsed = QStringLiteral("1мин 12сек");
    f->logic().remaining = QStringLiteral("1мин 48сек");
    // The fields are plain data, so the window learns of the new values through this signal.
    emit f->logic().changed();
    // The layout is settled for the new texts before the picture is taken.
    f->layout()->activate();
    f->adjustSize();
    EXPECT_TRUE(ui::saveScreenshot(f, shots + QStringLiteral("/kestor_infmap_window.png")));
    f->hide();
    pictureOfSheet(blankPath(), shots + QStringLiteral("/kestor_infmap_workbook.png"));
    // The window is kept globally, so it is released here, while the register is still alive, and
    // its opener is removed so that later tests do not find it.
    infmap::releaseInformationCardWindow();
    unregisterWindowOpener(QStringLiteral("TInfMap_Form"));
}

} // namespace
