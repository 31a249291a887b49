#pragma once
// Windows on a small screen. A window is laid out for a comfortable size;
// on a smaller screen it opens as large as the screen's free area allows,
// with its whole frame, title bar included, on that screen.
#include <QMargins>
#include <QRect>
#include <Qt>
#include <functional>

class QBoxLayout;
class QScreen;
class QWidget;

namespace ui {

// The frame the window manager draws around a window: the real one once the
// window has been shown with a frame, else an allowance for a title bar and
// borders.
QMargins windowFrame(const QWidget* window);

// The free area of the screen the window opens on (its parent window's when
// it has one): the screen less the desktop's panels.
QRect screenArea(const QWidget* window);

// Where the free area of a screen comes from: the platform by default. Tests
// stand in for a desktop with a panel. Returns the previous source; an empty
// one brings back the platform's.
using ScreenAreaSource = std::function<QRect(const QScreen* screen)>;
ScreenAreaSource setScreenAreaSource(ScreenAreaSource source);

// Shrinks the window to the screen's free area (never below its minimum
// size) and, when its frame is not wholly on the screen, places it centred
// on its parent window or the screen and pushes it inside, top left first.
// Maximized, full-screen and minimized windows are left as they are.
void fitOnScreen(QWidget* window);

// The widget a window lays its controls out on: inside a frameless scroll
// area that fills the window. On a screen too small for the window its
// controls scroll instead of holding the window larger than the screen; when
// they come to need more room after the window is shown, the window grows
// where it stands as far as the screen allows.
QWidget* scrolledContent(QWidget* window);

// A window whose controls scroll while its command buttons stay in sight
// and in place: the controls are laid out on `content`, the buttons added to
// `commands`, which stands outside the scrolling at the window's right edge
// (a column, Qt::RightEdge) or else its bottom edge (a row), whatever the
// controls show or how far they are scrolled.
struct ScrolledWindow {
    QWidget* content = nullptr;
    QBoxLayout* commands = nullptr;
};
ScrolledWindow scrolledWithCommands(QWidget* window, Qt::Edge commandsAt);

// The width a window needs for its whole title to show in its title bar.
int titleWidth(const QWidget* window);

// From now on every window of the application is fitted each time it is
// shown, after its own show handling.
void fitWindowsOnScreen();

} // namespace ui
