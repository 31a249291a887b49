// The openers of the case card's document windows.
#include "adminpractice/caselink.h"
#include "adminpractice/appealsform.h"
#include "adminpractice/articles.h"
#include "adminpractice/bankform.h"
#include "adminpractice/determinationform.h"
#include "adminpractice/groundsform.h"
#include "adminpractice/protocolform.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"

#include "shell/global.h"

#include <QApplication>

namespace adminpractice {

namespace {

// Runs show with the open card's logic; nothing without a card.
void withCard(const std::function<void(AdmCaseLogic&)>& show)
{
    // The card is looked up inside the guard too, so an error in the lookup or in show is handled
    // here. show has finished when this returns, which lets the callers capture their locals by
    // reference.
    ui::runGuarded([&] {
        if (AdmCaseLogic* card = openCaseLogic())
            show(*card);
    });
}

} // namespace

// Each opener builds its window on the stack over the active window, runs it modally and destroys
// it on return. Card windows go through withCard() and so do nothing when no card is open.
void registerCaseDocumentWindows()
{
    // Before a new case: the grounds window with its decisions.
    setGroundsStep([]() -> GroundDecision {
        // This value goes back unchanged when no card is open or the window fails before giving
        // its result.
        GroundDecision d{2, {}, {}, 0};
        withCard([&](AdmCaseLogic& card) {
            TfrmPovod w(card, true, QApplication::activeWindow());
            ui::messages().exec(&w);
            // Copied while the window still exists, since its logic goes with it.
            d = w.logic().result();
        });
        return d;
    });
    // "Повод возбуждения ДАП": the case's grounds, no decisions.
    registerWindowOpener(QStringLiteral("TfrmPovod"), [](const OpenContext&) {
        withCard([&](AdmCaseLogic& card) {
            // The card's tag is remembered and put back after the window closes, so a change made
            // meanwhile does not stay on the card.
            const int tag = card.tag;
            TfrmPovod w(card, false, QApplication::activeWindow());
            ui::messages().exec(&w);
            card.tag = tag;
        });
    });
    registerWindowOpener(QStringLiteral("TADMGALOB_FORM"), [](const OpenContext&) {
        withCard([&](AdmCaseLogic& card) {
            // When the appeals cannot be prepared for this card, no window is shown.
            if (!AppealsLogic::prepare(card))
                return;
            TADMGALOB_FORM w(card, QApplication::activeWindow());
            ui::messages().exec(&w);
        });
    });
    // The references menu: the requisites (Tag 1) or the budget codes (Tag 2).
    registerWindowOpener(QStringLiteral("TBANK_Form"), [](const OpenContext& ctx) {
        // These references need no case card, so only the guard is used. A form tag other than 2
        // becomes 1, which keeps BankLogic to the two tags it handles.
        ui::runGuarded([&] {
            TBANK_Form w(*DataModule1, ctx.formTag == 2 ? 2 : 1, QApplication::activeWindow());
            ui::messages().exec(&w);
        });
    });
    registerWindowOpener(QStringLiteral("TfrmProsm_ST"), [](const OpenContext& ctx) {
        withCard([&](AdmCaseLogic& card) {
            ArticlePick pick;
            // Without a "target" option the target is 60. The same value then picks the card's row
            // and goes into Global.Tag.
            pick.target = ArticleTarget(ctx.options.value(QStringLiteral("target"), 60).toInt());
            pick.row = articleTargetRow(card, pick.target);
            pick.sql = ctx.options.value(QStringLiteral("sql")).toString();
            pick.positionName = ctx.options.value(QStringLiteral("position")).toString();
            // Created before Global.Tag is overwritten and alive until the reference window has
            // closed; keep this order.
            GlobalContext saved;
            Global.Tag = int(pick.target);
            showArticleReference(pick, QApplication::activeWindow());
        });
    });
    registerWindowOpener(QStringLiteral("TOpred_form"), [](const OpenContext& ctx) {
        withCard([&](AdmCaseLogic& card) {
            // The form tag goes to the window unchanged, so the caller decides which determination
            // is opened.
            TOpred_form w(card, ctx.formTag, QApplication::activeWindow());
            ui::messages().exec(&w);
        });
    });
    registerWindowOpener(QStringLiteral("Tprotocol_form"), [](const OpenContext& ctx) {
        withCard([&](AdmCaseLogic& card) {
            Tprotocol_form w(card, ctx.formTag, QApplication::activeWindow());
            ui::messages().exec(&w);
        });
    });
}

} // namespace adminpractice
