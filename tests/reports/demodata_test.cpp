// The demonstration data root a person looks at: its department's work of
// the current year fills every group of lines of form 1-GPN for the period
// the window proposes, and its head stands on the title page.
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/office/xlsx.h"
#include "reports/form1gpn.h"
#include "reports/reportwindowlogic.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

#include <QTemporaryDir>

using namespace reptest;
using namespace reports;

namespace {
class DemoDataTest : public ReportsTest {};
} // namespace

TEST_F(DemoDataTest, CurrentYearFillsEveryGroupOfForm1Gpn)
{
    db::runScript(dm().IBDatabase_main, schema::demoObjectsScript());
    db::runScript(dm().IBDatabase_main, schema::demoActivityScript());
    // The data is dated by the database's today: the window's period of that day.
    appclock::FixedNow realToday(QDateTime::currentDateTime());
    ReportWindowLogic window;
    window.choose(16);
    const ReportRequest r = window.request();

    RecordingProgress progress;
    registerReportBuilder(16, &form1gpn::ReportForm1Gpn);
    ASSERT_TRUE(runReportBuilder(r, progress));
    registerReportBuilder(16, {});
    ASSERT_EQ(opened().size(), 1);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();

    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(opened().first(), &error));
    EXPECT_EQ(wb.value(1, 11, 2).toString(), QStringLiteral("Начальник отдела"));
    EXPECT_EQ(wb.value(1, 13, 2).toString(), QStringLiteral("полковник внутренней службы Бондаренко Виктор Александрович"));
    EXPECT_EQ(wb.value(1, 15, 2).toString(), QStringLiteral("Петренко Андрей Викторович"));
    // Every counted line but the refusals has figures; every group of the three blocks too.
    for (int row : {19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 44, 45,
                    46, 47, 49, 50, 51, 52, 53, 54, 58, 59, 60})
        EXPECT_GT(wb.value(2, row, 6).toDouble(), 0) << "F" << row;
    EXPECT_EQ(wb.value(2, 47, 6), QVariant(1.0)); // the one refused by the prosecutor's office
    EXPECT_EQ(wb.value(2, 45, 6), QVariant(5.0)); // parts 12 to 14 of article 19.5 (one a fine of the decisions block)
    EXPECT_EQ(wb.value(2, 59, 6), QVariant(7.0)); // letters 31 to 35 (31 and 33 twice)
    EXPECT_EQ(wb.value(2, 60, 6), QVariant(2.0));
}

// A data root made without the demonstration data holds every blank the
// program ships: its form 1-GPN prints.
TEST_F(DemoDataTest, AFreshRootWithoutTheDemoHasTheBlankOfForm1Gpn)
{
    QTemporaryDir fresh;
    schema::createDataRoot(fresh.path(), false, true);
    db::ConnectParams p;
    p.path = fresh.path() + QStringLiteral("/GPN/Base/ProjectBase/KESTOR_DOCS.GDB");
    db::Database docs(p);
    docs.connect();
    // The program's blanks become those of the fresh root, and only those.
    db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& to) {
        db::Statement(dm().IBDatabase_blanc, to, QStringLiteral("delete from BLANC")).execute();
        db::Statement put(dm().IBDatabase_blanc, to,
                          QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, INFO_DOC, FAM, DOC, NAME, RAS, DAT) "
                                         "values (:R, :U, :T, :I, :F, :D, :N, :S, :W)"));
        int count = 0;
        db::inTransaction(docs, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& from) {
            db::Statement rows(docs, from,
                               QStringLiteral("select ID_RAION, UNI, TYPE_DOC, INFO_DOC, FAM, DOC, NAME, RAS, DAT from BLANC"));
            rows.execute();
            for (; !rows.eof(); rows.next(), ++count) {
                int c = 0;
                for (const char* name : {"R", "U", "T", "I", "F", "D", "N", "S", "W"})
                    put.setParam(QString::fromLatin1(name), rows.value(c++));
                put.execute();
            }
        });
        EXPECT_EQ(count, int(schema::systemBlanks().size()));
    });
    docs.disconnect();

    ReportWindowLogic window;
    window.choose(16);
    RecordingProgress progress;
    registerReportBuilder(16, &form1gpn::ReportForm1Gpn);
    const bool ran = runReportBuilder(window.request(), progress);
    registerReportBuilder(16, {});
    ASSERT_TRUE(ran);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_FALSE(spravki().contains(QStringLiteral("Необходимый бланк в базе не найден!")));
    ASSERT_EQ(opened().size(), 1);
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(opened().first(), &error)) << error.toStdString();
    // The title page and the lines of the form.
    EXPECT_EQ(wb.sheetCount(), 2);
    EXPECT_EQ(wb.value(1, 15, 2).toString(), QStringLiteral("Петренко Андрей Викторович"));
}
