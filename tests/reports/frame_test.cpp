// The report frame: the blank fetched by code, the refusal of a report file
// open elsewhere, the write rules, the gauge, the department title block, a
// build that fails part-way, the document frame's file names and the new
// workbook.
#include "platform/office/desktop.h"
#include "platform/office/excel.h"
#include "platform/office/word.h"
#include "platform/office/xlsx.h"
#include "platform/ui/messages.h"
#include "reports/form1gpn.h"
#include "reports/frame.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace reptest;
using namespace reports;

namespace {

const QString kLocked = QStringLiteral("Закройте файл %1 и повторите попытку");

class FrameTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        RangeGaugeCount = 0;
        RangeGaugeTotal = 0;
    }
    void TearDown() override
    {
        RangeGaugeCount = 0;
        RangeGaugeTotal = 0;
        registerReportBuilder(16, {});
        ReportsTest::TearDown();
    }
    QString reportFile() const { return docsFolder() + QStringLiteral("/Форма 1-ГПН.xlsx"); }
    // Form 1-GPN through the table of builders, its errors reported as the window reports them.
    void buildForm(RecordingProgress& progress)
    {
        registerReportBuilder(16, &form1gpn::ReportForm1Gpn);
        ReportRequest r;
        r.tag = 16;
        r.from = QDate(2014, 1, 1);
        r.to = QDate(2014, 5, 31);
        ui::runGuarded([&] { runReportBuilder(r, progress); });
    }
    // A workbook report over blank 21 and a document report over blank 104, both open.
    static void openBoth(ExcelReport& x, WordReport& w)
    {
        ASSERT_TRUE(x.openBlank(21));
        ASSERT_TRUE(w.fetch(104));
        ASSERT_TRUE(w.openDocument());
    }
    // The file of a system blank as the demonstration database holds it.
    static QByteArray systemBlank(int uni)
    {
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (b.uni == uni)
                return schema::systemBlankData(b);
        return {};
    }
};

} // namespace

TEST_F(FrameTest, MissingBlankEndsTheBuildBeforeAnythingIsWritten)
{
    db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [](db::Transaction& t) {
        db::Statement(DataModule1->IBDatabase_blanc, t, QStringLiteral("delete from BLANC where UNI=21")).execute();
    });
    RecordingProgress progress;
    buildForm(progress);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Необходимый бланк в базе не найден!")});
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(progress.showCount, 0);
    EXPECT_EQ(office::WorkbookCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(reportFile()));
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(Global.blanc_type_doc, QStringLiteral("21"));
}

TEST_F(FrameTest, ReportFileOpenElsewhereIsNotTouched)
{
    QDir().mkpath(docsFolder());
    QFile f(reportFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("previous report");
    f.close();
    QFile lock(docsFolder() + QStringLiteral("/.~lock.Форма 1-ГПН.xlsx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();

    RecordingProgress progress;
    buildForm(progress);
    EXPECT_EQ(spravki(), QStringList{kLocked.arg(reportFile())});
    EXPECT_EQ(progress.showCount, 0);
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(office::WorkbookCount(), 0);
    EXPECT_TRUE(opened().isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous report"));
}

TEST_F(FrameTest, BlankTheOfficeCannotOpenEndsTheBuild)
{
    const QString cannotOpen = QStringLiteral("Не удалось открыть файл ");
    RecordingProgress progress;
    // The document frame over the workbook of blank 21.
    {
        WordReport w(progress);
        ASSERT_TRUE(w.fetch(21));
        EXPECT_FALSE(w.openDocument());
        ASSERT_EQ(spravki().size(), 1);
        EXPECT_TRUE(spravki().first().startsWith(cannotOpen + w.documentPath()))
            << spravki().first().toStdString();
        EXPECT_FALSE(progress.shown);
        EXPECT_EQ(office::ActiveDocument(), nullptr);
    }

    // Blank 21 holding a document: a package, so no conversion is tried, but
    // not one that opens as a workbook.
    const QByteArray act = systemBlank(104);
    ASSERT_FALSE(act.isEmpty());
    db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        db::Statement st(DataModule1->IBDatabase_blanc, t, QStringLiteral("update BLANC set DOC=:D where UNI=21"));
        st.setParam(QStringLiteral("D"), act);
        st.execute();
    });
    RecordingProgress building;
    buildForm(building);
    ASSERT_EQ(spravki().size(), 2);
    EXPECT_TRUE(spravki().last().startsWith(cannotOpen + reportFile())) << spravki().last().toStdString();
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(building.showCount, 1);
    EXPECT_FALSE(building.shown);
    EXPECT_EQ(office::WorkbookCount(), 0);
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(FrameTest, FailurePartWayLeavesNothingThatLooksFinished)
{
    // The letters are counted last: their table loses a column the form reads
    // (and the portable copy's marking of representations with it).
    execRaw(QStringLiteral("drop trigger OB_PRED_AIUD_MOBILE"));
    execRaw(QStringLiteral("alter table OB_PRED alter column COD_P to COD_P_OLD"));
    RecordingProgress progress;
    buildForm(progress);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains(QLatin1String("COD_P"))) << errors().first().toStdString();
    EXPECT_GT(progress.showCount, 0);
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(office::WorkbookCount(), 0);
    EXPECT_TRUE(opened().isEmpty());
    // The report file is the blank as it was fetched: nothing of the build was saved.
    QFile f(reportFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), systemBlank(21));
}

TEST_F(FrameTest, WriteRulesDecideWhatReachesTheCell)
{
    RecordingProgress progress;
    ExcelReport x(progress);
    ASSERT_TRUE(x.openBlank(21));
    EXPECT_TRUE(progress.shown);
    EXPECT_EQ(progress.positions.front(), 1);
    // Column E of sheet 2 holds the line codes of the blank ("Б-1" in E19 ...).
    struct Case {
        const char* cell;
        QVariant value;
        WriteRule rule;
        bool written;
        QVariant after; // what the cell holds afterwards
    };
    const Case cases[] = {
        {"E19", QString(), WriteRule::Every, true, QVariant()},                 // an empty value clears
        {"E20", QVariant(), WriteRule::NonEmpty, false, QStringLiteral("Б-2")}, // aggregate over no rows
        {"E21", qint64(0), WriteRule::NonEmpty, true, 0.0},                      // a count of zero is written
        {"E22", qint64(0), WriteRule::NonZero, false, QStringLiteral("Б-4")},   // the blank's content stays
        {"E23", QVariant(), WriteRule::NonZero, false, QStringLiteral("Б-5")},
        {"E24", qint64(7), WriteRule::NonZero, true, 7.0},
        {"E26", 2.5, WriteRule::Every, true, 2.5},
        {"E27", QStringLiteral("текст"), WriteRule::NonEmpty, true, QStringLiteral("текст")},
    };
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(x.write(2, QString::fromLatin1(c.cell), c.value, c.rule), c.written);
        written += c.written;
        EXPECT_EQ(office::GetCellValue(2, QString::fromLatin1(c.cell)),
                  c.after.isValid() ? c.after : QVariant(QString()));
    }
    // Every written value moved the gauge by one (no total: the count itself).
    EXPECT_EQ(RangeGaugeCount, written);
    EXPECT_EQ(progress.position, written);
    ASSERT_TRUE(x.finish());
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(opened(), QStringList{reportFile()});
}

TEST_F(FrameTest, GaugeFollowsTheCountOrItsShareOfTheTotal)
{
    RecordingProgress progress;
    struct Case {
        int count, total, maximum;
        int position; // after one more cell
    };
    const Case cases[] = {
        {0, 0, 100, 1},
        {99, 0, 100, 100},
        {150, 0, 100, 100}, // full, and it stays full
        {63, 128, 100, 50},
        {127, 128, 100, 100},
        {300, 128, 100, 100}, // the count carries over from earlier builds
        {31, 128, 200, 50},
    };
    for (const Case& c : cases) {
        RangeGaugeCount = c.count;
        RangeGaugeTotal = c.total;
        progress.maximum = c.maximum;
        advanceGauge(progress);
        EXPECT_EQ(RangeGaugeCount, c.count + 1);
        EXPECT_EQ(progress.position, c.position) << c.count << "/" << c.total;
    }
}

TEST_F(FrameTest, TitleBlockNamesTheDepartmentsAndFindsTheHeadOfOne)
{
    auto department = [&](int cod, const char* name, const char* head) {
        insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                              {QStringLiteral("FULL_NAME"), QString::fromUtf8(name)},
                                              {QStringLiteral("FIO_NACH"), QString::fromUtf8(head)}});
    };
    auto inspector = [&](int raion, const char* pw, const char* fam, const char* name, const char* dolg) {
        insert(QStringLiteral("FIO"), {{QStringLiteral("ID_RAION"), raion},
                                       {QStringLiteral("F_PASSWORD"), QString::fromUtf8(pw)},
                                       {QStringLiteral("FAM"), QString::fromUtf8(fam)},
                                       {QStringLiteral("NAME"), QString::fromUtf8(name)},
                                       {QStringLiteral("OTCH"), QStringLiteral("Иванович")},
                                       {QStringLiteral("ZVAN"), QStringLiteral("майор")},
                                       {QStringLiteral("DOLG"), QString::fromUtf8(dolg)}});
    };
    department(123072, "ОНД второй", "ЗАЙЦЕВ Пётр Иванович");
    department(123071, "ОНД первый", "");
    inspector(123072, "a", "Ким", "Олег", "Инспектор"); // "ким" is no part of the head's name
    inspector(123072, "b", "Зайцев", "Пётр", "");        // the head, without a position
    inspector(123071, "c", "Орлов", "Иван", "Инспектор");

    const DepartmentTitle one = readDepartmentTitle({123072});
    EXPECT_EQ(one.names, QStringLiteral("ОНД второй"));
    EXPECT_EQ(one.position, QString());
    EXPECT_EQ(one.head, QStringLiteral("майор Зайцев Пётр Иванович"));
    // The executor: the identified user of the own (demonstration) department.
    EXPECT_EQ(one.executor, QStringLiteral("Петренко Андрей Викторович"));
    EXPECT_EQ(one.phone, QStringLiteral("(861) 262-45-22"));

    const DepartmentTitle two = readDepartmentTitle({123072, 123071});
    EXPECT_EQ(two.names, QStringLiteral("ОНД первый, ОНД второй"));
    EXPECT_TRUE(two.head.isEmpty());
    EXPECT_TRUE(two.position.isEmpty());

    // A department without a head's name, and an executor not found.
    Global.current_fio_Fam = QStringLiteral("Никто");
    const DepartmentTitle none = readDepartmentTitle({123071});
    EXPECT_TRUE(none.head.isEmpty());
    EXPECT_TRUE(none.executor.isEmpty());
    EXPECT_TRUE(none.phone.isEmpty());

    // Written: empty parts leave their cells alone.
    RecordingProgress progress;
    ExcelReport x(progress);
    ASSERT_TRUE(x.openBlank(21));
    office::SetCellValue(1, QStringLiteral("B11"), QStringLiteral("прежняя должность"));
    x.writeTitle(one, form1gpn::titleCells());
    EXPECT_EQ(office::GetCellValue(1, QStringLiteral("B6")).toString(), QStringLiteral("ОНД второй"));
    EXPECT_EQ(office::GetCellValue(1, QStringLiteral("B11")).toString(), QStringLiteral("прежняя должность"));
    EXPECT_EQ(office::GetCellValue(1, QStringLiteral("B13")).toString(), QStringLiteral("майор Зайцев Пётр Иванович"));
    EXPECT_EQ(office::GetCellValue(1, QStringLiteral("B17")).toString(), QStringLiteral("(861) 262-45-22"));
}

TEST_F(FrameTest, QuarterOfTheEndDate)
{
    const std::pair<int, const char*> cases[] = {{1, "1"}, {3, "1"}, {4, "2"}, {5, "2"}, {6, "2"},
                                                 {7, "3"}, {9, "3"}, {10, "4"}, {12, "4"}};
    for (const auto& [month, quarter] : cases)
        EXPECT_EQ(form1gpn::quarterOf(QDate(2014, month, 15)), QString::fromLatin1(quarter)) << month;
}

TEST_F(FrameTest, DocumentFrameNumbersItsFilesBeforeTheExtension)
{
    EXPECT_EQ(WordReport::numberedPath(QStringLiteral("/d/Журнал.docx"), 1), QStringLiteral("/d/Журнал1.docx"));
    EXPECT_EQ(WordReport::numberedPath(QStringLiteral("/d/Сведения.v2.docx"), 2), QStringLiteral("/d/Сведения.v22.docx"));
    EXPECT_EQ(WordReport::numberedPath(QStringLiteral("/d.x/Журнал"), 1), QStringLiteral("/d.x/Журнал1"));
    EXPECT_EQ(WordReport::numberedPath(QStringLiteral("/d/Журнал.docx"), 0), QStringLiteral("/d/Журнал.docx"));

    // Two documents from the act blank (104): each written, filled and shown.
    RecordingProgress progress;
    WordReport w(progress);
    ASSERT_TRUE(w.fetch(104));
    const QString first = docsFolder() + QStringLiteral("/Акт проверки1.docx");
    EXPECT_EQ(w.documentPath(1), first);
    ASSERT_TRUE(w.openDocument(1));
    EXPECT_TRUE(progress.shown);
    EXPECT_EQ(progress.position, 0);
    EXPECT_TRUE(w.showDocument());
    // The second one's file is open elsewhere: refused with its own name.
    const QString second = docsFolder() + QStringLiteral("/Акт проверки2.docx");
    QFile(second).open(QIODevice::WriteOnly);
    QFile(docsFolder() + QStringLiteral("/.~lock.Акт проверки2.docx#")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(w.openDocument(2));
    EXPECT_EQ(spravki(), QStringList{kLocked.arg(second)});
    EXPECT_EQ(QFileInfo(second).size(), 0);
    w.finish();
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(opened(), QStringList{first});
}

TEST_F(FrameTest, DocumentFrameFailingPartWayOpensNothing)
{
    RecordingProgress progress;
    {
        WordReport w(progress);
        ASSERT_TRUE(w.fetch(104));
        ASSERT_TRUE(w.openDocument());
        EXPECT_TRUE(progress.shown);
        // The build ends here (a database error in a real report).
    }
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(office::ActiveDocument(), nullptr);
    // Not even a later showing of Word's documents brings it up.
    office::SetWordVisible(true);
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(FrameTest, ReportThatCannotBeSavedIsSaid)
{
    // The documents folder goes away while the report is being filled.
    RecordingProgress progress;
    ExcelReport x(progress);
    WordReport w(progress);
    ASSERT_NO_FATAL_FAILURE(openBoth(x, w));
    ASSERT_TRUE(QDir(docsFolder()).removeRecursively());

    EXPECT_FALSE(w.showDocument());
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki().first().startsWith(QStringLiteral("Не удалось сохранить отчет ") + w.path()))
        << spravki().first().toStdString();
    w.finish();
    EXPECT_FALSE(x.finish());
    ASSERT_EQ(spravki().size(), 2);
    EXPECT_TRUE(spravki().last().startsWith(QStringLiteral("Не удалось сохранить отчет ") + x.path()))
        << spravki().last().toStdString();
    EXPECT_FALSE(progress.shown);
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(FrameTest, ReportSavedButNotOpenedIsNotCalledUnsaved)
{
    // No program on the desktop opens the files: the opener tells of that itself.
    office::setOpenFileHook([](const QString&) { return false; });
    RecordingProgress progress;
    ExcelReport x(progress);
    WordReport w(progress);
    ASSERT_NO_FATAL_FAILURE(openBoth(x, w));

    EXPECT_FALSE(w.showDocument());
    w.finish();
    EXPECT_FALSE(x.finish());
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo(w.path()).isFile());
    EXPECT_TRUE(QFileInfo(x.path()).isFile());
}

TEST_F(FrameTest, NewWorkbookFrameShowsWhatTheReportLaysOut)
{
    RecordingProgress progress;
    ExcelReport x(progress);
    ASSERT_TRUE(x.openNew());
    EXPECT_TRUE(x.path().isEmpty());
    EXPECT_TRUE(progress.shown);
    x.setCellValue(1, QStringLiteral("A1"), QStringLiteral("Контроль ввода данных"));
    x.setRangeGauge(1, QStringLiteral("B2"), QStringLiteral("12"));
    ASSERT_TRUE(x.finish());
    EXPECT_FALSE(progress.shown);
    ASSERT_EQ(opened().size(), 1);
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(opened().first(), &error));
    EXPECT_EQ(wb.value(1, 1, 1).toString(), QStringLiteral("Контроль ввода данных"));
    EXPECT_EQ(wb.value(1, 2, 2), QVariant(12.0));
    QFile::remove(opened().first());
}
