/*
 * Decides whether a freshly created window is shown, and in what state. A dataset with rows leads
 * straight to the modal showing; an empty one goes through the rule in the context's options,
 * which may refuse, ask, or append a first record before the showing. The window is neither closed
 * nor deleted here when it is not shown, so that stays with the caller.
 */
#include "shell/launch.h"

#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QDialog>

namespace {
const QString kAccessDenied = QStringLiteral("Отказано в доступе!");
} // namespace

bool AskNewChildRecord(const QString& text)
{
    if (Global.Flags_karta_zemk == 1) {
        ui::messages().plain(text + QStringLiteral(" У вас недостаточно прав для создания новой записи."), kAccessDenied);
        return false;
    }
    if (Global.tip_bd == 99) {
        ui::messages().plain(
            text + QStringLiteral(". В мобильной базе данных создание записи доступно только из соответствующей проверки."),
            kAccessDenied);
        return false;
    }
    return ui::messages().question(text + QStringLiteral("\r") + QStringLiteral("Ввести НОВУЮ ЗАПИСЬ ?"),
                                   QStringLiteral("Справка"));
}

bool finishWindowLaunch(const OpenContext& ctx, QDialog* window, db::Dataset* ds,
                        const std::function<void()>& newRecord, const std::function<bool()>& refusedNewRecord)
{
    using namespace launch_option;
    // A null or closed dataset counts as one without rows, so the rule for the empty case decides
    // for it too.
    if (ds && ds->isOpen() && !ds->isEmpty()) {
        if (ctx.options.value(kLastRow).toBool())
            withoutScrollCheck(*ds, [ds] { ds->last(); });
        ui::messages().exec(window);
        return true;
    }
    // A rule text that matches none of the branches below behaves as "show": it passes them all
    // and reaches exec().
    const QString rule = ctx.options.value(kEmpty, empty_rule::kShow).toString();
    const QString text = ctx.options.value(kEmptyText).toString();
    if (rule == empty_rule::kRefuse) {
        ui::messages().spravka(text);
        return false;
    }
    if (rule == empty_rule::kRefuseActs) {
        ui::messages().information(text, QStringLiteral("Внимание"));
        return false;
    }
    if (rule == empty_rule::kClose)
        return false;
    const bool asks = rule == empty_rule::kAsk || rule == empty_rule::kAskShared;
    if (asks && !(rule == empty_rule::kAsk ? AskNewChildRecord(text) : AskNewRecord(text)))
        return false;
    if (asks || rule == empty_rule::kNew) {
        // Settles an edit still pending in the dataset before the first record is appended.
        if (ds && ds->isOpen())
            ds->checkBrowse();
        if (newRecord)
            newRecord();
        // Asked only after newRecord has run, since the refusal is a result of that attempt.
        if (refusedNewRecord && refusedNewRecord())
            return false;
    }
    ui::messages().exec(window);
    return true;
}
