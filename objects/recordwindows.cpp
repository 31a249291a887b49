/*
 * Connects window class names to code that opens the windows. registerObjectRecordWindows first
 * lets the sibling modules register their own windows, then adds the openers whose forms need no
 * module function of their own. Each of these openers runs inside runGuarded, builds or fetches
 * its form, and passes it on with the dataset it works on and, for most, a callback that makes a
 * new record. The water-supply form is the one kept between uses; the others live on the stack for
 * a single opening.
 */
#include "objects/recordwindows.h"

#include "objects/addressref.h"
#include "objects/assessments.h"
#include "objects/attacheddocs.h"
#include "objects/automatics.h"
#include "objects/civildefence.h"
#include "objects/emergencies.h"
#include "objects/kladrimportform.h"
#include "objects/licences.h"
#include "objects/passport.h"
#include "objects/passportjournal.h"
#include "objects/subobjects.h"
#include "objects/territories.h"
#include "objects/territorialbody.h"
#include "objects/watersupply.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/launch.h"

#include <QApplication>
#include <QPointer>

namespace objects {

namespace {

QWidget* activeParent() { return QApplication::activeWindow(); }

// The water-supply window is made once per data module and kept hidden
// between uses.
Tvodopr_form* waterSupplyWindow()
{
    // The QPointer turns null by itself when the window is deleted, so the next call builds a new
    // one instead of returning a dangling pointer.
    static QPointer<Tvodopr_form> window;
    if (!window) {
        window = new Tvodopr_form(nullptr);
        // Closing must not delete the window, because the same object is handed out again on the
        // next opening.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        Tvodopr_form* w = window;
        // The window is also the context of the connection: if it dies first, the connection goes
        // with it and the lambda cannot delete it a second time.
        QObject::connect(DataModule1, &QObject::destroyed, w, [w] { delete w; });
    }
    return window;
}

} // namespace

void registerObjectRecordWindows()
{
    registerSubObjectPicker();
    registerDocumentsPage();
    registerTerritoryWindow();
    registerAddressWindows();
    registerLicenceWindow();
    registerAssessmentWindows();
    registerPassportWindow();
    registerPassportJournalWindows();
    registerTerritorialBodyWindow();
    registerStreetClassifierImport();

    registerWindowOpener(QStringLiteral("Tvodopr_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            Tvodopr_form* w = waterSupplyWindow();
            finishWindowLaunch(ctx, w, &w->logic().vodopr(), [w] { w->logic().NewZAP(); });
        });
    });
    registerWindowOpener(QStringLiteral("TPPA_FORM"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // A stack object, destroyed when the lambda returns. No callback for a new record is
            // passed here, unlike in the neighbouring openers.
            TPPA_FORM f(activeParent());
            finishWindowLaunch(ctx, &f, &f.logic().installations());
        });
    });
    registerWindowOpener(QStringLiteral("TForm_objct_GO"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TForm_objct_GO f(activeParent());
            finishWindowLaunch(ctx, &f, &f.logic().rows(), [&f] { f.logic().NEW_ZAP(); });
        });
    });
    registerWindowOpener(QStringLiteral("TForm_go_veshi"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TForm_go_veshi f(activeParent());
            finishWindowLaunch(ctx, &f, &f.logic().rows(), [&f] { f.logic().NEW_ZAP(); });
        });
    });
    registerWindowOpener(QStringLiteral("TCHS_FORM"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TCHS_FORM f(activeParent());
            finishWindowLaunch(ctx, &f, &f.logic().emergencies(), [&f] { f.logic().NEW_ZAP(); });
        });
    });
    registerWindowOpener(QStringLiteral("TMemo_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // A missing dataSource option falls back to DS_OBJCT. The field name has no such
            // fallback and arrives as an empty string when it is not given.
            TMemo_form f(ctx.options.value(QStringLiteral("dataSource"), QStringLiteral("DS_OBJCT")).toString(),
                         ctx.options.value(QStringLiteral("field")).toString(), ctx.caption, activeParent());
            ui::messages().exec(&f);
        });
    });
}

} // namespace objects
