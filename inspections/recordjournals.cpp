/*
 * Ties five window names to openers that the shell's dispatch can call, so that a launch by name
 * builds the matching journal window. Four of them go through one template that takes two small
 * functions, one giving the window's dataset and one adding a row, and hands both to
 * finishWindowLaunch with the caller's options. The consultations opener ignores its context and
 * simply runs the window through ui::messages().
 */
#include "inspections/recordjournals.h"

#include "inspections/consultations.h"
#include "inspections/fires.h"
#include "inspections/propaganda.h"
#include "inspections/training.h"
#include "platform/ui/messages.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"

#include <QApplication>

namespace inspections {

namespace {

// Creates the window (its rows selected for Global.Tag) and shows it as the
// caller's options ask, offering a first row through newRecord.
template <class Window, class Rows, class NewRow>
void openRecordWindow(const OpenContext& ctx, Rows rows, NewRow newRow)
{
    ui::runGuarded([&] {
        // The window is a local of the guarded call, and the row function holds it and newRow by
        // reference, so the whole launch has to be over when finishWindowLaunch returns.
        Window w(QApplication::activeWindow());
        finishWindowLaunch(ctx, &w, &rows(w), [&w, &newRow] { newRow(w); });
    });
}

} // namespace

void registerRecordJournalWindows()
{
    registerWindowOpener(QStringLiteral("TOBUH_FORM"), [](const OpenContext& ctx) {
        openRecordWindow<TOBUH_FORM>(
            ctx, [](TOBUH_FORM& w) -> db::Dataset& { return w.logic().records(); },
            [](TOBUH_FORM& w) { w.logic().New_zap(); });
    });
    registerWindowOpener(QStringLiteral("TFireProof_Form"), [](const OpenContext& ctx) {
        openRecordWindow<TFireProof_Form>(
            ctx, [](TFireProof_Form& w) -> db::Dataset& { return w.logic().records(); },
            [](TFireProof_Form& w) { w.logic().New_zap(); });
    });
    registerWindowOpener(QStringLiteral("TPOG_Form"), [](const OpenContext& ctx) {
        openRecordWindow<TPOG_Form>(
            ctx, [](TPOG_Form& w) -> db::Dataset& { return w.logic().fires(); },
            [](TPOG_Form& w) { w.logic().new_zap(); });
    });
    registerWindowOpener(QStringLiteral("TAGIT_RAB_FORM"), [](const OpenContext& ctx) {
        openRecordWindow<TAGIT_RAB_FORM>(
            ctx, [](TAGIT_RAB_FORM& w) -> db::Dataset& { return w.logic().works(); },
            [](TAGIT_RAB_FORM& w) { w.logic().New_zap(); });
    });
    registerWindowOpener(QStringLiteral("Tkonsult_form"), [](const OpenContext&) {
        ui::runGuarded([] {
            Tkonsult_form w(QApplication::activeWindow());
            ui::messages().exec(&w);
        });
    });
}

} // namespace inspections
