#pragma once
// Readable test failures for Qt values. Every test file of this binary
// includes it, so that one printer is used throughout.
#include <QDate>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull())
        *os << "null";
    else
        *os << v.typeName() << ' ' << v.toString().toStdString();
}
