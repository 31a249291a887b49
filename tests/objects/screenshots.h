#pragma once
// Pictures of windows taken by the tests: into the test's data root, and also
// into the folder KESTOR_SHOTS names when it is set (to look at them).
#include "platform/ui/screenshot.h"

#include <QString>
#include <QWidget>

namespace objtest {

inline bool takeShot(QWidget& w, const QString& root, const char* name)
{
    const bool ok = ui::saveScreenshot(&w, root + QLatin1Char('/') + QLatin1String(name));
    if (qEnvironmentVariableIsSet("KESTOR_SHOTS"))
        ui::saveScreenshot(&w, qEnvironmentVariable("KESTOR_SHOTS") + QLatin1Char('/') + QLatin1String(name));
    return ok;
}

} // namespace objtest
