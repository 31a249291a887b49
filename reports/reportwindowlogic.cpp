/*
 * Holds the state behind the report dialog and turns a report tag into a period, a set of visible
 * options and finally a builder call. choose() rewrites the view for the tag, setters record what
 * the user changes afterwards, and request() merges both into the value that dispatch() passes on.
 * Tag 0 means that nothing has been chosen. The object-kind filter is kept outside the object and
 * is cleared when the window closes.
 */
#include "reports/reportwindowlogic.h"

#include "platform/ui/messages.h"
#include "reports/catalogue.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"

namespace reports {

namespace {

QStringList databaseKbkCodes()
{
    QStringList out;
    db::Statement st(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                     QStringLiteral("select DISTINCT A.KBK from AGS_ST_KBK A where A.ID_RAION=0 and "
                                    "A.KBK is not null and A.KBK<>'' order by A.KBK"));
    for (st.execute(); !st.eof(); st.next())
        out << st.value(0).toString();
    st.close();
    return out;
}

} // namespace

// Qt counts Monday 1 to Sunday 7, and the remainder plus one moves Sunday to 1. On a Friday the
// weekday is 6, so the end lies two days back. On a Monday it is 2, and 4 - 2 - 7 = -5 reaches the
// Wednesday of the week before. The start is six days before the end, both days included.
std::pair<QDate, QDate> controlWeek(const QDate& today)
{
    // Weekdays counted Sunday 1 to Saturday 7; Wednesday is 4.
    const int weekday = today.dayOfWeek() % 7 + 1;
    constexpr int wednesday = 4;
    QDate end;
    if (weekday == wednesday)
        end = today;
    else if (weekday > wednesday)
        end = today.addDays(-(weekday - wednesday));
    else
        end = today.addDays(wednesday - weekday - 7);
    return {end.addDays(-6), end};
}

std::pair<QDate, QDate> yearToDate(const QDate& today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    // Stepping to the first of the next month and back one day gives the right month end for any
    // length, leap years and December included.
    return {QDate(today.year(), 1, 1), monthStart.addMonths(1).addDays(-1)};
}

ReportWindowLogic::ReportWindowLogic() : kbkLoader(databaseKbkCodes) { proposePeriod(); }

void ReportWindowLogic::proposePeriod()
{
    const auto [from, to] = yearToDate(appclock::today());
    view_.from = from;
    view_.to = to;
}

void ReportWindowLogic::FormShow() { proposePeriod(); }

// Panels and flags are reset first, so each case states only how it differs. The dates are not
// reset: unless a case sets them, they stay as the last choice or the user left them. An unknown
// tag is stored too, with an empty hint.
void ReportWindowLogic::choose(int tag)
{
    const ReportInfo* info = reportByTag(tag);
    tag_ = tag;
    info_ = info ? info->hint : QString();
    view_.fromEnabled = true;
    view_.kbk = view_.kinds = view_.inspector = view_.supervision = view_.help = false;
    view_.period = true;
    const QDate today = appclock::today();
    auto toYearStart = [&] {
        const auto [from, to] = yearToDate(today);
        view_.from = from;
        view_.to = to;
    };
    switch (tag) {
    case 3:
        toYearStart();
        view_.fromEnabled = false;
        break;
    case 9:
        kbk_ = kbkLoader ? kbkLoader() : QStringList();
        // Drops the code picked during an earlier choice, since the list is shown again with
        // nothing selected.
        request_.kbk.clear();
        if (kbk_.isEmpty()) {
            ui::messages().plain(QStringLiteral("КБК для статей не введены"));
        } else {
            // The list comes with nothing chosen: the user picks the code.
            view_.kbk = true;
            view_.help = true;
        }
        break;
    case 10:
    case 18:
    case 19:
    case 20:
        view_.help = true;
        break;
    case 12: {
        const auto [from, to] = controlWeek(today);
        view_.from = from;
        view_.to = to;
        break;
    }
    case 13:
        // Hides the period only; the dates remain in the view and still travel in request().
        view_.period = false;
        view_.supervision = view_.kinds = view_.inspector = true;
        break;
    case 14:
    case 15:
    case 16:
        toYearStart();
        view_.help = true;
        break;
    case 17:
    case 21:
    case 23:
    case 24:
        toYearStart();
        break;
    case 22:
        view_.period = false;
        view_.help = true;
        break;
    default: // 8, 11: the period keeps its dates
        break;
    }
}

bool ReportWindowLogic::kindFilterOn() { return !ObjectKindFilter.isEmpty(); }

void ReportWindowLogic::clearKindFilter() { ObjectKindFilter.clear(); }

// Tag and dates are filled in at call time, while the code, supervision and inspector were already
// written to request_ by their setters.
ReportRequest ReportWindowLogic::request() const
{
    ReportRequest r = request_;
    r.tag = tag_;
    r.from = view_.from;
    r.to = view_.to;
    return r;
}

bool ReportWindowLogic::dispatch(ReportProgress& progress)
{
    if (tag_ == 0) {
        ui::messages().spravka(QStringLiteral("Не выбран отчет для формирования"));
        return false;
    }
    return runReportBuilder(request(), progress);
}

int ReportWindowLogic::help()
{
    const ReportInfo* info = reportByTag(tag_);
    // An unknown tag, no choice at all and a report without a help topic end in the same message.
    if (!info || info->helpTopic == 0) {
        ui::messages().spravka(QStringLiteral("Не выбран отчет для справки"));
        return 0;
    }
    OpenContext ctx;
    ctx.caption = QStringLiteral("Информационное окно");
    ctx.formTag = info->helpTopic;
    openWindow(QStringLiteral("THelp_form"), ctx);
    return info->helpTopic;
}

void ReportWindowLogic::FormClose() { clearKindFilter(); }

} // namespace reports
