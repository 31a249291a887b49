/*
 * Finds the case card among the application's windows and carries a window's choice back to
 * whoever asked for it. The choice travels as a raw pointer inside the open context.
 */
#include "adminpractice/caselink.h"

#include "adminpractice/admdeloform.h"

#include <QApplication>

namespace adminpractice {

TADM_DELO* openCaseCard()
{
    if (auto* modal = qobject_cast<TADM_DELO*>(QApplication::activeModalWidget()))
        return modal;
    TADM_DELO* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* card = qobject_cast<TADM_DELO*>(w))
            found = card; // the newest card is listed last
    return found;
}

AdmCaseLogic* openCaseLogic()
{
    TADM_DELO* card = openCaseCard();
    return card ? &card->logic() : nullptr;
}

QVariant choiceOption(WindowChoice& choice) { return QVariant::fromValue(static_cast<void*>(&choice)); }

WindowChoice* choiceOf(const OpenContext& ctx)
{
    const QVariant v = ctx.options.value(kChoiceOption);
    // The pointer was stored as void*, so it must be read back as the same type; the cast relies
    // on choiceOption() having put it there.
    return v.canConvert<void*>() ? static_cast<WindowChoice*>(v.value<void*>()) : nullptr;
}

WindowChoice askChoice(const QString& formClass, const QString& caption, QVariantMap options)
{
    WindowChoice choice;
    OpenContext ctx;
    ctx.caption = caption;
    ctx.formTag = 1;
    // Points at the local choice, so it is valid only until openWindow() returns. It also replaces
    // any "choice" the caller passed in.
    options.insert(kChoiceOption, choiceOption(choice));
    ctx.options = options;
    openWindow(formClass, ctx);
    return choice;
}

} // namespace adminpractice
