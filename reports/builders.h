#pragma once
// What a report builder is given, and the table of builders by report tag.
//
// The report window hands the chosen report's builder the options the user
// set and its progress box; the builder counts and writes the report
// (reports/frame.h) and returns. Report modules register their builders:
//
//   reports::registerReportBuilder(16, &reports::ReportForm1Gpn);
//
// A tag without a builder answers "<caption>: функция пока недоступна".
#include <QDate>
#include <QString>
#include <functional>

namespace reports {

// The window's options as a builder reads them.
struct ReportRequest {
    int tag = 0;
    QDate from;          // DateTimePicker1, as shown
    QDate to;            // DateTimePicker2, as shown
    QString kbk;         // text of ComboBox1 (budget classification code)
    int supervision = 0; // item of ComboBox_vid_obj: 0 ГПН, 1 ГНГО, 2 ГНЗНТЧС
    QString inspector;   // text of StaticText1: the inspector's short name, empty for all
};

// The window's progress box (GroupBox1 with the gauge Gauge1).
class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    virtual void showProgress() = 0; // the box shown and the window repainted
    virtual void hideProgress() = 0;
    virtual bool progressShown() const = 0;
    virtual void setGaugePosition(int position) = 0;
    virtual int gaugePosition() const = 0;
    virtual int gaugeMaximum() const = 0;
};

using ReportBuilder = std::function<void(const ReportRequest&, ReportProgress&)>;

// Registers (or, with an empty builder, removes) the builder of a report tag.
void registerReportBuilder(int tag, ReportBuilder builder);
// Runs the builder of request.tag; without one says that the report is not
// available yet (with its caption) and returns false. What the builder
// raises goes to the caller.
bool runReportBuilder(const ReportRequest& request, ReportProgress& progress);

} // namespace reports
