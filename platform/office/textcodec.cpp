#include "platform/office/textcodec.h"

#include <cstdint>
#include <cstring>

namespace office {

namespace {

// Windows-1251 from 0x80 to 0xBF; 0 where the code page defines nothing.
const char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const e = s + bytes.size();
    while (s < e) {
        // ASCII, eight bytes at a time
        while (e - s >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s, 8);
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
            return false;
        }
        if (e - s < len)
            return false;
        for (int i = 1; i < len; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i] & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        s += len;
    }
    return true;
}

char16_t windows1251Char(unsigned char u)
{
    if (u < 0x80)
        return u;
    if (u >= 0xC0)
        return char16_t(0x0410 + (u - 0xC0)); // А..я in order
    return kCp1251High[u - 0x80];
}

bool decodeWindows1251(QByteArrayView bytes, QString* out)
{
    QString s(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        d[i] = windows1251Char(static_cast<unsigned char>(bytes[i]));
        if (!d[i] && bytes[i])
            return false;
    }
    *out = std::move(s);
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
