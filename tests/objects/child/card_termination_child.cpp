// A run of the program for the card's termination tests, driven as the
// start-up tests drive it: the data root comes from KESTOR_HOME and the
// identification is answered with the demonstration inspector's password.
// Once the message loop runs, object 1's card is opened as the register opens
// it, the cursor is put into the control named by the first argument (its
// page shown first) and the second argument, when given, is typed there.
// "ready" on standard output says so; the test then sends its signal.
//
//   kestor_card_termination_child DBEditDOM 5
#include "documents/datamodule3.h"
#include "objects/objectcard.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"
#include "shell/startup.h"
#include "tests/support/appenv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// The card's pages that hold the control shown, the cursor put into it and the text typed.
void takeTheCursor(QWidget* card, const QString& name, const QString& typed)
{
    QWidget* control = card->findChild<QWidget*>(name);
    if (!control) {
        std::fprintf(stdout, "no control %s\n", qPrintable(name));
        std::fflush(stdout);
        return;
    }
    for (QWidget* w = control; w && w != card; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(parent))
            stack->setCurrentWidget(w);
        if (parent)
            if (auto* tabs = qobject_cast<QTabWidget*>(parent->parentWidget()))
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
    }
    card->activateWindow();
    control->setFocus(Qt::MouseFocusReason);
    for (QChar ch : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(control, &press);
        QApplication::sendEvent(control, &release);
    }
    // Ready once the control really holds the focus.
    auto* poll = new QTimer(card);
    QObject::connect(poll, &QTimer::timeout, card, [poll, control] {
        if (QApplication::focusWidget() != control)
            return;
        poll->stop();
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    poll->start(20);
}

void openCard(const QString& control, const QString& typed)
{
    ui::setMessages(nullptr); // the real boxes from now on
    QTimer::singleShot(0, qApp, [control, typed] {
        QWidget* card = QApplication::activeModalWidget();
        if (card && card->objectName() == QLatin1String("KOD_FORM"))
            takeTheCursor(card, control, typed);
    });
    OpenContext ctx;
    ctx.options.insert(QStringLiteral("ID_RAION"), testing_support::AppEnv::kDemoRaion);
    ctx.options.insert(QStringLiteral("OBJCT_COD"), 1);
    openWindow(QStringLiteral("TKOD_FORM"), ctx);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString control = app.arguments().value(1);
    const QString typed = app.arguments().value(2);
    ui::ScriptedMessages scripted;
    scripted.dialogs.push_back(
        testing_support::AppEnv::typePassword(testing_support::AppEnv::kInspectorPassword));
    ui::setMessages(&scripted);
    std::unique_ptr<TDataModule3> documentsModule;
    startup::Subsystems s;
    s.afterConnect = [&] {
        documentsModule = std::make_unique<TDataModule3>(*DataModule1);
        objects::registerObjectWindows();
    };
    s.beforeDisconnect = [&] { documentsModule.reset(); };
    startup::setSubsystems(std::move(s));
    QTimer::singleShot(0, &app, [control, typed] { openCard(control, typed); });
    const int code = startup::run(app);
    ui::setMessages(nullptr);
    return code;
}
