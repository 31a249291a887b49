// The demonstration data root a person looks at: its department's
// administrative practice of this year and of the last fills every group of
// lines of form 3-GPN and of the administrative practice form for the period
// the window proposes.
#include "platform/db/script.h"
#include "platform/office/xlsx.h"
#include "reports/admpracticeform.h"
#include "reports/form3gpn.h"
#include "reports/reportwindowlogic.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "tests/reports/reportfixture.h"

using namespace reptest;
using namespace reports;

namespace {

class AdmFormsDemoTest : public ReportsTest {
protected:
    // The report of the tag over the demonstration year, as the window proposes its period.
    QString build(int tag, ReportBuilder builder)
    {
        ReportWindowLogic window;
        window.choose(tag);
        RecordingProgress progress;
        registerReportBuilder(tag, builder);
        const bool ran = runReportBuilder(window.request(), progress);
        registerReportBuilder(tag, {});
        EXPECT_TRUE(ran);
        EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
        return opened().isEmpty() ? QString() : opened().last();
    }
};

} // namespace

TEST_F(AdmFormsDemoTest, CurrentYearFillsEveryGroupOfBothForms)
{
    db::runScript(dm().IBDatabase_main, schema::demoObjectsScript());
    db::runScript(dm().IBDatabase_main, schema::demoActivityScript());
    // The data is dated by the database's today.
    appclock::FixedNow realToday(QDateTime::currentDateTime());

    office::Xlsx form;
    ASSERT_TRUE(form.open(build(15, &form3gpn::ReportForm3Gpn), nullptr));
    // Grounds, protocols, resolutions received, investigations and
    // expertises, a prohibition, and the courts' decisions of every article.
    for (int row : {20, 21, 22, 25, 99, 100, 102, 103, 105, 106, 108, 109, 116, 121, 124, 146, 154, 157, 159, 160,
                    163, 168, 173, 175, 176, 179, 185})
        EXPECT_GT(form.value(2, row, 6).toDouble(), 0) << "F" << row;
    EXPECT_GT(form.value(2, 19, 6).toDouble(), 0); // the grounds' sum

    office::Xlsx adm;
    ASSERT_TRUE(adm.open(build(3, &admform::Button5Click), nullptr));
    // Both years, every group but the enforced fines of citizens and of officials.
    for (int column : {7, 8})
        for (int row : {22, 23, 24, 25, 26, 27, 28, 33, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                        59, 60, 61, 62, 63, 64, 65, 66, 69})
            EXPECT_GT(adm.value(1, row, column).toDouble(), 0) << (column == 7 ? "G" : "H") << row;
}
