#include "platform/db/search.h"

#include <algorithm>

namespace db {

namespace {

bool isWildcard(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'); }

// The text with its wildcards escaped, cut so that room characters are left
// for the wildcards added around it. What is kept (4094 characters at the
// least) is longer than any column a search compares, so the cut finds what
// the whole text would: nothing.
QString escapedToFit(const QString& text, int room)
{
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

QString searchText(const QString& text)
{
    if (text.size() <= kSearchParamLength)
        return text;
    qsizetype n = kSearchParamLength;
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace db
