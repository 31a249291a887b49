// The demonstration data root fills every block of forms 10-, 11- and
// 12-ГОЧС for the period the window proposes when it opens.
#include "platform/db/script.h"
#include "platform/office/xlsx.h"
#include "reports/gochsforms.h"
#include "reports/reportwindowlogic.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

using namespace reptest;
using namespace reports;

namespace {

// Runs a form by the window's own path: the period comes from ReportWindowLogic and the builder is
// called through the registry under its tag.
class GochsDemoTest : public ReportsTest {
protected:
    // The form built for the window's period of the database's today.
    QString build(int tag, const ReportBuilder& builder)
    {
        ReportWindowLogic window;
        window.choose(tag);
        const ReportRequest r = window.request();
        RecordingProgress progress;
        registerReportBuilder(tag, builder);
        const bool ran = runReportBuilder(r, progress);
        // Replaces the registration with an empty builder before the checks, so a failed
        // expectation cannot leave the form registered.
        registerReportBuilder(tag, {});
        EXPECT_TRUE(ran);
        EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
        // An empty path means no document was opened; the caller's wb.open is then expected to
        // fail and end the test.
        return opened().isEmpty() ? QString() : opened().last();
    }
};

} // namespace

TEST_F(GochsDemoTest, CurrentYearFillsEveryBlock)
{
    db::runScript(dm().IBDatabase_main, schema::demoObjectsScript());
    db::runScript(dm().IBDatabase_main, schema::demoActivityScript());
    // A named object, so it lives until the test ends and covers all three builds.
    appclock::FixedNow realToday(QDateTime::currentDateTime());
    struct Form {
        int tag;
        ReportBuilder builder;
        QList<QPair<int, int>> filled; // (row, column) with a figure above 0
    };
    // A pair {18, 19} means row 18, column 19; form 11 is checked in two columns, the others in
    // column 10 alone.
    const Form forms[] = {
        {gochs::kTag10, &gochs::ReportForm10Gochs,
         {{18, 10}, {19, 10}, {20, 10}, {21, 10}, {22, 10}, {23, 10}, {24, 10}, {31, 10}, {38, 10}, {41, 10},
          {44, 10}, {52, 10}, {55, 10}, {56, 10}, {61, 10}, {66, 10},
          {74, 10}, {79, 10}, {80, 10}, {87, 10}, {94, 10}, {97, 10}, {108, 10}, {111, 10}, {112, 10}, {117, 10},
          {122, 10}}},
        {gochs::kTag11, &gochs::ReportForm11Gochs,
         {{18, 10}, {21, 10}, {23, 10}, {26, 10}, {29, 10}, {18, 19}, {21, 19}, {29, 19}}},
        {gochs::kTag12, &gochs::ReportForm12Gochs,
         {{13, 10}, {20, 10}, {29, 10}, {39, 10}, {46, 10}, {54, 10}}},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.tag);
        const QString path = build(f.tag, f.builder);
        office::Xlsx wb;
        QString error;
        // Stops at a workbook that cannot be read, since its cells would tell nothing.
        ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
        // Checks every listed cell even after a failure; an empty or non-numeric one converts to 0
        // and is reported with its row and column.
        for (const auto& [row, col] : f.filled)
            EXPECT_GT(wb.value(1, row, col).toDouble(), 0) << row << ":" << col;
    }
}
