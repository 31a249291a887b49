// fusion: the merge tool of the regional directorate. Reads no arguments;
// shares nothing with KESTOR but its settings file and the databases.
#include "fusion/form1.h"
#include "platform/ui/termination.h"
#include "platform/ui/translations.h"
#include "platform/ui/windowfit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fusion"));
    QApplication::setOrganizationName(QStringLiteral("ORVEL"));
    ui::installQtTranslations();
    ui::fitWindowsOnScreen();
    fusion::TForm1 window;
    if (!window.FormCreate())
        return 1;
    // The database client took SIGTERM and SIGINT when the settings database
    // was attached: they end the program as closing it does, after the
    // current archive of a run.
    ui::watchTermination([&window](int) { window.logic().terminate(); });
    window.show();
    const int code = app.exec();
    return ui::terminationRequested() ? 0 : code;
}
