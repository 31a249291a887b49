// The demonstration data root a person looks at: the supervision summaries
// built from the department's work have a figure in every counted cell for
// the last complete Thursday-to-Wednesday week, the period the window
// proposes for the summary by departments.
#include "platform/db/script.h"
#include "platform/office/xlsx.h"
#include "reports/inspectioncounts.h"
#include "reports/ondsummary.h"
#include "reports/reportwindowlogic.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

using namespace reptest;
using namespace reports;

namespace {

class SummariesDemoTest : public ReportsTest {
protected:
    void TearDown() override
    {
        registerReportBuilder(inspectioncounts::kTag, {});
        registerReportBuilder(ondsummary::kTag, {});
        ReportsTest::TearDown();
    }
    // The workbook the builder of the request's tag saved.
    bool build(const ReportRequest& r, office::Xlsx& wb)
    {
        RecordingProgress progress;
        registerSupervisionSummaries();
        const int before = int(opened().size());
        EXPECT_TRUE(runReportBuilder(r, progress));
        EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
        QString error;
        return int(opened().size()) == before + 1 && wb.open(opened().last(), &error);
    }
};

} // namespace

TEST_F(SummariesDemoTest, LastWeekFillsEveryCountedCell)
{
    db::runScript(dm().IBDatabase_main, schema::demoObjectsScript());
    db::runScript(dm().IBDatabase_main, schema::demoActivityScript());
    // The data is dated by the database's today: the window's week of that day.
    appclock::FixedNow realToday(QDateTime::currentDateTime());
    ReportWindowLogic window;
    window.choose(ondsummary::kTag);
    const ReportRequest week = window.request();
    ASSERT_EQ(week.from.dayOfWeek(), Qt::Thursday);
    ASSERT_EQ(week.to.dayOfWeek(), Qt::Wednesday);

    office::Xlsx summary;
    ASSERT_TRUE(build(week, summary));
    for (int row = 9; row <= 37; ++row) {
        if (row != 19 && row != 24 && row != 27) {
            EXPECT_GT(summary.value(1, row, 6).toDouble(), 0) << "F" << row;
        }
    }
    EXPECT_FALSE(summary.value(1, 7, 6).toString().isEmpty());
    EXPECT_FALSE(summary.note(1, 9, 6).isEmpty());

    ReportRequest counts = week;
    counts.tag = inspectioncounts::kTag;
    office::Xlsx form;
    ASSERT_TRUE(build(counts, form));
    for (int row : {10, 12, 13, 15, 17, 19, 20, 22})
        EXPECT_GT(form.value(1, row, 5).toDouble(), 0) << "E" << row;
    EXPECT_EQ(form.value(1, 28, 2).toString(), QStringLiteral("Петренко Андрей Викторович"));
}
