#pragma once
#include <QString>

class QWidget;

namespace ui {

// Writes what the widget shows to a PNG file (folders made as needed); false on failure.
bool saveScreenshot(QWidget* widget, const QString& path);

} // namespace ui
