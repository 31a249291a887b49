#pragma once
// Running one report builder through the window's table of builders, as the
// tests of the inspectors' ledger and the prosecutor's list do.
#include "platform/office/excel.h"
#include "reports/builders.h"
#include "tests/reports/reportfixture.h"

namespace reptest {

// Registers `builder` under the request's tag, runs the request through the
// table and removes it again (also when the build raises, which goes on to
// the caller).
inline bool runRegistered(const reports::ReportBuilder& builder, const reports::ReportRequest& request,
                          RecordingProgress& progress)
{
    struct Registration {
        int tag;
        ~Registration() { reports::registerReportBuilder(tag, {}); }
    } registration{request.tag};
    reports::registerReportBuilder(request.tag, builder);
    return reports::runReportBuilder(request, progress);
}

class BuilderTest : public ReportsTest {
protected:
    static reports::ReportRequest requestFor(int tag, const QDate& from, const QDate& to)
    {
        reports::ReportRequest r;
        r.tag = tag;
        r.from = from;
        r.to = to;
        return r;
    }
    // A finished build: the progress box hidden with its gauge at the end,
    // no error; the file opened (empty when none was).
    QString buildOpened(const reports::ReportBuilder& builder, const reports::ReportRequest& request)
    {
        RecordingProgress progress;
        EXPECT_TRUE(runRegistered(builder, request, progress));
        EXPECT_FALSE(progress.shown);
        EXPECT_EQ(progress.position, progress.maximum);
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
        return opened().isEmpty() ? QString() : opened().last();
    }
    // A build that raises part-way: the error goes on, the progress box is
    // hidden, nothing is opened and no workbook stays.
    void expectUnfinished(const reports::ReportBuilder& builder, const reports::ReportRequest& request)
    {
        RecordingProgress progress;
        EXPECT_THROW(runRegistered(builder, request, progress), std::exception);
        EXPECT_GT(progress.showCount, 0);
        EXPECT_FALSE(progress.shown);
        EXPECT_TRUE(opened().isEmpty());
        EXPECT_EQ(office::WorkbookCount(), 0);
    }
};

} // namespace reptest
