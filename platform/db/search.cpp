#include "platform/db/search.h"

#include "platform/text/codepage.h"

#include <algorithm>

namespace db {

namespace {

bool isWildcard(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'); }

// The databases hold their texts in windows-1251: a character it lacks
// stands in no stored text, and sent as it is the server would refuse the
// search. It goes as U+0001 instead, which no typed text holds: the search
// finds nothing, as it should.
QString storable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView c = QStringView(text).mid(i, width);
        if (rutext::toWindows1251(c, bytes))
            out += c;
        else
            out += QChar(1);
        i += width - 1;
    }
    return out;
}

// The text with its wildcards escaped, cut so that room characters are left
// for the wildcards added around it. What is kept (4094 characters at the
// least) is longer than any column a search compares, so the cut finds what
// the whole text would: nothing.
QString escapedToFit(const QString& typed, int room)
{
    const QString text = storable(typed);
    const int limit = kSearchParamLength - room;
    QString out;
    out.reserve(std::min<qsizetype>(text.size() + 8, limit));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane stays whole.
        const int width = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int need = width + (isWildcard(c) ? 1 : 0);
        if (out.size() + need > limit)
            break;
        if (isWildcard(c))
            out += QLatin1Char('\\');
        out += text.mid(i, width);
        i += width - 1;
    }
    return out;
}

} // namespace

QString searchParam(const QString& name)
{
    return QStringLiteral("cast(:") + name + QStringLiteral(" as varchar(") + QString::number(kSearchParamLength) +
           QStringLiteral("))");
}

QString likeContaining(const QString& text)
{
    return QLatin1Char('%') + escapedToFit(text, 2) + QLatin1Char('%');
}

QString likeStarting(const QString& text) { return escapedToFit(text, 1) + QLatin1Char('%'); }

QString searchText(const QString& typed)
{
    const QString text = storable(typed);
    if (text.size() <= kSearchParamLength)
        return text;
    qsizetype n = kSearchParamLength;
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace db
