/*
 * Keeps one process-wide table from report tag to builder; registration fills it and
 * runReportBuilder looks a tag up, calling the builder or naming the report as unavailable.
 */
#include "reports/builders.h"

#include "reports/catalogue.h"
#include "shell/mainlogic.h"

#include <map>

namespace reports {

namespace {
std::map<int, ReportBuilder>& builders()
{
    // Constructed on the first call, so registrations made during static initialisation already
    // find a usable map.
    static std::map<int, ReportBuilder> m;
    return m;
}
} // namespace

void registerReportBuilder(int tag, ReportBuilder builder)
{
    if (builder)
        builders()[tag] = std::move(builder);
    else
        builders().erase(tag);
}

bool runReportBuilder(const ReportRequest& request, ReportProgress& progress)
{
    auto it = builders().find(request.tag);
    if (it == builders().end()) {
        const ReportInfo* info = reportByTag(request.tag);
        notAvailable(info ? info->caption : QString::number(request.tag));
        return false;
    }
    // A copy: a builder may register others while it runs.
    const ReportBuilder builder = it->second;
    builder(request, progress);
    return true;
}

} // namespace reports
