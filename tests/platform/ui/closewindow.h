#pragma once
// Closes a window as the user does with its title bar's close button, the
// window manager's close or Alt+F4: the window gets a spontaneous close event
// (one the program did not send itself), and is hidden when it takes it.
#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

inline void closeByTitleBar(QWidget* window)
{
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(window, &e); // as the test library sends its spontaneous events (sendEvent would clear the mark)
    if (e.isAccepted() && window->isVisible())
        window->hide();
    QCoreApplication::processEvents();
}
