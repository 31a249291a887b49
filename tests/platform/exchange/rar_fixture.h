#pragma once
// A RAR archive laid out by hand from the published RAR 4 block format: the
// marker block, the archive header, one stored file and the end block. Nothing
// here can write RAR otherwise.
#include <QByteArray>
#include <QString>

namespace testing_support {

inline quint32 crc32Of(const QByteArray& data)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline void putLe(QByteArray& b, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A block: its CRC (low half of the CRC-32 of everything after the CRC field), then the rest.
inline QByteArray rarBlock(const QByteArray& afterCrc)
{
    const quint32 crc = crc32Of(afterCrc);
    QByteArray b;
    putLe(b, crc & 0xFFFF, 2);
    return b + afterCrc;
}

inline QByteArray storedRar(const QString& name, const QByteArray& data)
{
    QByteArray out("Rar!\x1a\x07\x00", 7);
    QByteArray main;
    putLe(main, 0x73, 1);
    putLe(main, 0, 2);  // flags
    putLe(main, 13, 2); // header size
    putLe(main, 0, 2);
    putLe(main, 0, 4);
    out += rarBlock(main);
    const QByteArray n = name.toLatin1();
    QByteArray file;
    putLe(file, 0x74, 1);
    putLe(file, 0x8000, 2); // a block with data after its header
    putLe(file, quint64(32 + n.size()), 2);
    putLe(file, quint64(data.size()), 4); // packed size
    putLe(file, quint64(data.size()), 4); // unpacked size
    putLe(file, 2, 1);                    // written on Windows
    putLe(file, crc32Of(data), 4);
    putLe(file, (46u << 25) | (3u << 21) | (5u << 16), 4); // 5 March 2026, midnight, DOS time
    putLe(file, 20, 1);   // version needed to unpack: 2.0
    putLe(file, 0x30, 1); // method: stored
    putLe(file, quint64(n.size()), 2);
    putLe(file, 0x20, 4); // archive attribute
    file += n;
    out += rarBlock(file) + data;
    QByteArray end;
    putLe(end, 0x7B, 1);
    putLe(end, 0x4000, 2);
    putLe(end, 7, 2);
    out += rarBlock(end);
    return out;
}

} // namespace testing_support
