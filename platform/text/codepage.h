#pragma once
// The single-byte Cyrillic code page the installations' files were written
// in (windows-1251), both ways.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rutext {

// Every byte decoded by windows-1251; the one byte the code page leaves
// undefined (0x98) becomes U+FFFD.
QString fromWindows1251(QByteArrayView bytes);
// The text in windows-1251, one byte per character; false when a character
// has no byte there (U+FFFD included), `out` then undefined.
bool toWindows1251(QStringView text, QByteArray& out);
// The same with `substitute` for each character the code page lacks.
QByteArray toWindows1251(QStringView text, char substitute);

} // namespace rutext
