/*
 * Checks and decodes raw bytes as UTF-8, Windows-1251 or UTF-16, refusing malformed input instead
 * of patching it. The functions share no state and can be called in any order. The two decoders
 * write to the output only once the whole input has passed, so a false result leaves the caller's
 * string as it was.
 */
#include "platform/office/textcodec.h"

#include "platform/text/codepage.h"

#include <cstdint>
#include <cstring>

namespace office {

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const e = s + bytes.size();
    while (s < e) {
        // ASCII, eight bytes at a time
        while (e - s >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s, 8);
            // The mask tests the top bit of all eight bytes at once, so the machine's byte order
            // does not matter.
            if (w & 0x8080808080808080ULL)
                break;
            s += 8;
        }
        if (s == e)
            break;
        const unsigned c = *s;
        if (c < 0x80) {
            ++s;
            continue;
        }
        int len;
        char32_t cp;
        char32_t least;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
            least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
            least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            least = 0x10000;
        } else {
            // Reached by a continuation byte with no lead, by C0 and C1, which could only start
            // overlong forms, and by F5 and above, which lie past U+10FFFF.
            return false;
        }
        if (e - s < len)
            return false;
        for (int i = 1; i < len; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i] & 0x3F);
        }
        // ED A0 80 gives 0xD800, a surrogate, and E0 80 80 gives 0, below the 0x800 a three-byte
        // form must reach; both are refused.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        s += len;
    }
    return true;
}

bool decodeWindows1251(QByteArrayView bytes, QString* out)
{
    // 0x98 is the one byte the code page leaves undefined.
    if (bytes.contains('\x98'))
        return false;
    *out = rutext::fromWindows1251(bytes);
    return true;
}

bool decodeUtf16(QByteArrayView bytes, bool bigEndian, QString* out)
{
    if (bytes.size() % 2)
        return false;
    const qsizetype n = bytes.size() / 2;
    QString s(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = bigEndian ? char16_t(b[2 * i] << 8 | b[2 * i + 1]) : char16_t(b[2 * i + 1] << 8 | b[2 * i]);
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(d[i])) {
            // A high surrogate in the last place has no partner left to read.
            if (i + 1 == n || !QChar::isLowSurrogate(d[i + 1]))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(d[i])) {
            return false;
        }
    }
    *out = std::move(s);
    return true;
}

} // namespace office
