#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

void installQtTranslations()
{
    // Parented to the application: it lives as long as the texts it gives.
    auto* qtRussian = new QTranslator(QCoreApplication::instance());
    if (qtRussian->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtRussian);
    else
        delete qtRussian;
}

} // namespace ui
