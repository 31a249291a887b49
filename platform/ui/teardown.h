#pragma once
// A window's children outlive the window's own part: Qt hides them, takes
// their focus away and closes their open lists only once the window's
// destructor has run, and whatever they then signal or call back into the
// window runs on a half-destroyed object (a field's "left" check, a list's
// "closed" choice). Every window silences its children as the last thing its
// destructor does, before its members go.
class QObject;

namespace ui {

// Blocks the signals of every object below `window`, so that nothing they
// emit while being hidden and deleted reaches it. Callbacks that are not
// signals ask QObject::signalsBlocked() of their widget before they run.
void silenceChildren(QObject* window);

} // namespace ui
