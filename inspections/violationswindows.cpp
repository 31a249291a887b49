/*
 * Registers one opener per window; each builds its window on the stack inside a guarded call and
 * passes it to finishWindowLaunch, so the window is destroyed when that call ends.
 */
#include "inspections/violationswindows.h"

#include "inspections/copyitemsform.h"
#include "inspections/violationref.h"
#include "inspections/violationsform.h"
#include "platform/ui/messages.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"

#include <QApplication>

namespace inspections {

void registerViolationWindows()
{
    registerWindowOpener(QStringLiteral("Tact_meropr_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            Tact_meropr_form f(QApplication::activeWindow());
            // An option that is absent reads as false, so the window keeps the state its
            // constructor gave it. The switch comes before the launch, while the window is still
            // being prepared.
            if (ctx.options.value(QStringLiteral("copyFromAct")).toBool())
                f.setCopyFromActVisible(true);
            finishWindowLaunch(ctx, &f);
        });
    });
    registerWindowOpener(QStringLiteral("TForm_meropr_copy"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TForm_meropr_copy f(ctx.formTag, QApplication::activeWindow());
            finishWindowLaunch(ctx, &f);
        });
    });
    registerWindowOpener(QStringLiteral("TForm_Add_VID_NAR"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TForm_Add_VID_NAR f(QApplication::activeWindow());
            finishWindowLaunch(ctx, &f);
        });
    });
}

} // namespace inspections
