#pragma once
// Decoding of the single-byte Cyrillic code page the installations' files
// were written in (windows-1251).
#include <QByteArrayView>
#include <QString>

namespace rutext {

// Every byte decoded by windows-1251; the one byte the code page leaves
// undefined (0x98) becomes U+FFFD.
QString fromWindows1251(QByteArrayView bytes);

} // namespace rutext
