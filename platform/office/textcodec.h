#pragma once
// Strict decoders for the encodings office files are found in: a byte
// sequence that is not valid in its encoding is an error, never a U+FFFD.
#include <QByteArrayView>
#include <QString>

namespace office {

bool isValidUtf8(QByteArrayView bytes);
// Windows-1251; false for the one byte it leaves undefined (0x98).
bool decodeWindows1251(QByteArrayView bytes, QString* out);
// UTF-16 without its byte-order mark; false for an odd length or a lone surrogate.
bool decodeUtf16(QByteArrayView bytes, bool bigEndian, QString* out);

} // namespace office
