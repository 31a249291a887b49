#include "platform/text/codepage.h"

#include <algorithm>

namespace rutext {

namespace {

// Windows-1251, upper half.
const char16_t kCp1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415,
    0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431,
    0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
    0x044E, 0x044F};

// The characters of the upper half other than А..я, by code, with their bytes.
struct Encoded {
    char16_t c;
    unsigned char byte;
};

struct UpperHalf {
    Encoded entries[64];
    int size = 0;
    UpperHalf()
    {
        for (int b = 0; b < 0x40; ++b)
            if (kCp1251[b] != 0xFFFD)
                entries[size++] = {kCp1251[b], static_cast<unsigned char>(0x80 + b)};
        std::sort(entries, entries + size, [](const Encoded& x, const Encoded& y) { return x.c < y.c; });
    }
};

// The byte of one character; false when the code page lacks it.
bool byteOf(char16_t c, char& byte)
{
    static const UpperHalf upper;
    if (c < 0x80) {
        byte = char(c);
        return true;
    }
    if (c >= 0x0410 && c <= 0x044F) {
        byte = char(0xC0 + (c - 0x0410));
        return true;
    }
    const Encoded* end = upper.entries + upper.size;
    const Encoded* at = std::lower_bound(upper.entries, end, c, [](const Encoded& e, char16_t v) { return e.c < v; });
    if (at == end || at->c != c)
        return false;
    byte = char(at->byte);
    return true;
}

} // namespace

bool toWindows1251(QStringView text, QByteArray& out)
{
    out.resize(text.size());
    char* to = out.data();
    for (const QChar c : text)
        if (!byteOf(c.unicode(), *to++))
            return false;
    return true;
}

QByteArray toWindows1251(QStringView text, char substitute)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    for (const QChar c : text) {
        if (!byteOf(c.unicode(), *to))
            *to = substitute;
        ++to;
    }
    return out;
}

QString fromWindows1251(QByteArrayView bytes)
{
    // One character per byte: written in place, not appended one by one.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        *to++ = u < 0x80 ? char16_t(u) : kCp1251[u - 0x80];
    }
    return out;
}

} // namespace rutext
