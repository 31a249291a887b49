// The report window with the administrative practice by inspectors and the
// two budget revenue reports chosen: the hint, the code list of the journal
// (department 0, no empty code, in order), the period kept, and a picture
// of each choice (KESTOR_SCREENSHOT_DIR, else the test's folder).
#include "platform/ui/screenshot.h"
#include "reports/reportwindow.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

using namespace reptest;

namespace {

class AdmWindowTest : public ReportsTest {};

TEST_F(AdmWindowTest, EachReportChosenShowsItsOptions)
{
    Global.tip_bd = 1;
    for (auto [raion, cod, kbk] : {std::tuple{0, 201, "18811607000010000140"}, {0, 202, "17711601191010005140"},
                                   {0, 203, "18811607000010000140"}, {0, 204, ""}, {kDemo, 205, "OTHER"}})
        insert(QStringLiteral("AGS_ST_KBK"), {{QStringLiteral("ID_RAION"), raion},
                                              {QStringLiteral("COD"), cod},
                                              {QStringLiteral("KBK"), QString::fromLatin1(kbk)}});
    TForm1_APD w;
    w.resize(1000, 640);
    w.show();
    w.DateTimePicker1->setDate(QDate(2014, 2, 10));
    w.DateTimePicker2->setDate(QDate(2014, 2, 20));
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", docsFolder());
    QDir().mkpath(shots);

    struct Choice {
        int tag;
        const char* hint;
        bool codes;
    };
    for (const Choice& c : {Choice{8, "Form1_APD_FAM.xls", false},
                            Choice{9, "Журнал по учету начислений и поступлений.doc", true},
                            Choice{10, "Сведения по учету начислений и поступлений в доход бюджета.doc", false}}) {
        SCOPED_TRACE(c.tag);
        QRadioButton* b = w.radio(c.tag);
        ASSERT_NE(b, nullptr);
        b->setChecked(true);
        EXPECT_TRUE(w.Memo1->toPlainText().contains(QString::fromUtf8(c.hint)));
        EXPECT_EQ(w.Panel8->isVisible(), c.codes);
        // None of the three changes the period.
        EXPECT_EQ(w.DateTimePicker1->date(), QDate(2014, 2, 10));
        EXPECT_EQ(w.DateTimePicker2->date(), QDate(2014, 2, 20));
        const QString file = QDir(shots).filePath(QStringLiteral("report_window_tag%1.png").arg(c.tag));
        EXPECT_TRUE(ui::saveScreenshot(&w, file));
        EXPECT_GT(QFileInfo(file).size(), 0);
    }
    ASSERT_EQ(w.ComboBox1->count(), 2);
    EXPECT_EQ(w.ComboBox1->itemText(0), QStringLiteral("17711601191010005140"));
    EXPECT_EQ(w.ComboBox1->itemText(1), QStringLiteral("18811607000010000140"));
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join('\n').toStdString();
}

} // namespace
