// The demonstration data root as a person sees the inspectors' ledger and
// the prosecutor's report: the department's active inspectors with figures,
// the dismissed one absent, and the inspection with two acts on two rows
// carrying its three documents.
#include "platform/db/script.h"
#include "platform/office/xlsx.h"
#include "reports/inspectorledger.h"
#include "reports/prosecutorreport.h"
#include "reports/reportwindowlogic.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

using namespace reptest;
using namespace reports;

namespace {

// Loads the demonstration scripts into the main database, runs one report builder for a request
// the window logic has made, and reads the saved workbook back cell by cell. SetUp fills the data,
// build() produces the file and opens it into book, and the tests then walk down the rows through
// text() until column 2 is empty. build() expects exactly one opened file, so a test can call it
// once.
class LedgerDemoTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        db::runScript(dm().IBDatabase_main, schema::demoObjectsScript());
        db::runScript(dm().IBDatabase_main, schema::demoActivityScript());
    }

    // Builds report `tag` over the period the window proposes on the database's today.
    void build(int tag, const ReportBuilder& builder, const QDate& from = {})
    {
        // Holds the application clock at the real current time until build() returns, so the
        // proposed period lies around the present day.
        appclock::FixedNow realToday(QDateTime::currentDateTime());
        ReportWindowLogic window;
        window.choose(tag);
        ReportRequest r = window.request();
        if (from.isValid())
            r.from = from;
        RecordingProgress progress;
        // The builder has to be in the table before the run, because runReportBuilder receives the
        // request and not the builder.
        registerReportBuilder(tag, builder);
        ASSERT_TRUE(runReportBuilder(r, progress));
        registerReportBuilder(tag, {});
        ASSERT_EQ(opened().size(), 1);
        EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
        QString error;
        ASSERT_TRUE(book.open(opened().first(), &error)) << error.toStdString();
    }
    QString text(int row, int col) { return book.value(1, row, col).toString(); }

    office::Xlsx book;
};

} // namespace

TEST_F(LedgerDemoTest, TheLedgerListsTheActiveInspectorsWithTheirFigures)
{
    Global.tip_bd = 1;
    build(21, &ledger::ReportInspectorLedger);
    EXPECT_TRUE(text(12, 1).startsWith(QStringLiteral("Отдел (отделение) надзорной деятельности по ")));
    QStringList inspectors;
    double figures = 0;
    // Row 12 is the department's heading; inspectors start at row 13, and the first row without a
    // name ends the list.
    for (int r = 13; !text(r, 2).isEmpty(); ++r) {
        inspectors << text(r, 2);
        // Columns 4 to 56 are D to BD; an empty cell converts to 0 and adds nothing to the sum.
        for (int c = 4; c <= 56; ++c)
            figures += book.value(1, r, c).toDouble();
    }
    EXPECT_TRUE(inspectors.contains(QStringLiteral("Шевченко О.И."))) << inspectors.join(", ").toStdString();
    EXPECT_TRUE(inspectors.contains(QStringLiteral("Петренко А.В.")));
    EXPECT_FALSE(inspectors.contains(QStringLiteral("Литвиненко Р.С.")));
    EXPECT_GT(figures, 20);
}

TEST_F(LedgerDemoTest, TheProsecutorsReportShowsTheInspectionWithTwoActsOnTwoRows)
{
    Global.tip_bd = 1;
    const QDate today = QDate::currentDate();
    // The start is moved to nine days before today; the end stays as the window proposes it.
    build(11, &prosecutor::ReportProsecutor, today.addDays(-9));
    int twoActs = 0;
    for (int r = 4; !text(r, 2).isEmpty(); ++r) {
        const QString k = text(r, 11);
        if (k.contains(QStringLiteral("Предписание")) && k.contains(QStringLiteral("Протокол")) &&
            k.contains(QStringLiteral("Представление")))
            ++twoActs;
    }
    // One inspection with two acts repeats its documents in column K of both rows, so two matching
    // rows are expected.
    EXPECT_EQ(twoActs, 2);
    EXPECT_TRUE(text(1, 1).startsWith(QStringLiteral("Информация о проверках, проведенных ОГПН по ")));
}
