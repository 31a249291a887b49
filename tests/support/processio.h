#pragma once
// The bytes this process has read and written through the system so far
// (files, pipes and sockets alike, the embedded database engine's included):
// a steady measure of what a step did, unlike the time it took.
#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace testing_support {

struct ProcessIo {
    qint64 read = -1; // -1: not known
    qint64 written = -1;
};

inline ProcessIo processIo()
{
    ProcessIo io;
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return io;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            io.read = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("wchar:"))
            io.written = line.mid(6).trimmed().toLongLong();
    }
    return io;
}

} // namespace testing_support
