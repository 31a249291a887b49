#pragma once
// How the case card's document windows reach the card and the windows of
// the authorities reference.
//
// The document windows (determinations, protocols, grounds, appeals) are
// opened through the main window's registry by the card; their openers find
// the open card with openCaseCard().
//
// A window opened to choose something (the authorities TInput_organiz_form
// and their officials Tvibor_fio_ved_form, opened with formTag 1) hands the
// choice back through the context: options["choice"] holds a WindowChoice*
// whose result the window sets to 101 when a row was chosen and whose row
// gets the chosen row's columns (authorities: UNI, ID_RAION, FULL_NAME,
// ADR; officials: FIO, the display name). options["authority"] and
// options["authorityRaion"] name the authority whose officials are listed.
#include "adminpractice/authorities.h"
#include "shell/mainlogic.h"

#include <QVariant>
#include <QVariantMap>

namespace adminpractice {

class TADM_DELO;
class AdmCaseLogic;

// The case card the document windows work for: the modal card on top, else
// the newest one that exists; null without one.
TADM_DELO* openCaseCard();
AdmCaseLogic* openCaseLogic();

inline const QString kChoiceOption = QStringLiteral("choice");
inline const QString kAuthorityOption = QStringLiteral("authority");
inline const QString kAuthorityRaionOption = QStringLiteral("authorityRaion");
struct WindowChoice {
    int result = 1;
    QVariantMap row;
    bool chosen() const { return result == kChosen; }
};
// The option value that carries a choice; the choice of a context (null without).
QVariant choiceOption(WindowChoice& choice);
WindowChoice* choiceOf(const OpenContext& ctx);

// Asks a window for a choice: opens formClass with formTag 1 and the
// options given; the choice comes back filled (result 1 when nothing was
// chosen or the window is not installed).
WindowChoice askChoice(const QString& formClass, const QString& caption, QVariantMap options = {});

// Registers the determination, protocol, grounds, articles, requisites and
// appeals windows with the main window's dispatch.
void registerCaseDocumentWindows();

} // namespace adminpractice
