#pragma once
// Qt's own texts (file choice, input boxes, standard buttons) in Russian.
namespace ui {

// Installs Qt's Russian translation on the running application when it is
// found among Qt's translations; without it Qt's texts stay in English.
// Call once, after the application object is made.
void installQtTranslations();

} // namespace ui
