// The report window with each built report chosen: its radio button is
// there, its hint is shown, and a picture of the choice is saved
// (KESTOR_SCREENSHOT_DIR, else the test's folder).
#include "platform/ui/screenshot.h"
#include "reports/reportwindow.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace reptest;

namespace {

class ReportChoicesTest : public ReportsTest {};

TEST_F(ReportChoicesTest, EachBuiltReportChosenShowsItsHint)
{
    Global.tip_bd = 1;
    TForm1_APD w;
    w.resize(1000, 640);
    w.show();
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", docsFolder());
    QDir().mkpath(shots);
    for (int tag : {14, 12, 21, 11, 15, 3, 22, 24}) {
        SCOPED_TRACE(tag);
        QRadioButton* b = w.radio(tag);
        ASSERT_NE(b, nullptr);
        b->setChecked(true);
        EXPECT_FALSE(w.Memo1->toPlainText().trimmed().isEmpty());
        const QString file = QDir(shots).filePath(QStringLiteral("report_window_tag%1.png").arg(tag));
        EXPECT_TRUE(ui::saveScreenshot(&w, file));
        EXPECT_GT(QFileInfo(file).size(), 0);
    }
}

} // namespace
