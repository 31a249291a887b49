// fusion: the merge tool of the regional directorate. Reads no arguments;
// shares nothing with KESTOR but its settings file and the databases.
#include "fusion/form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fusion"));
    QApplication::setOrganizationName(QStringLiteral("ORVEL"));
    QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtRussian);
    fusion::TForm1 window;
    if (!window.FormCreate())
        return 1;
    window.show();
    return app.exec();
}
