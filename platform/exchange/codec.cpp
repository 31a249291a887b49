/*
 * Translates column values to text and back, the column's kind choosing the format in both
 * directions. encodeValue writes one fixed form per kind; decodeValue reads that form and some
 * looser ones through the parse helpers, which report unreadable text as an empty optional.
 * sameValue compares a stored value with an incoming one, for some kinds by encoding them first,
 * so a change to a written format can also change what counts as equal.
 */
#include "platform/exchange/codec.h"

#include "platform/db/decimal.h"
#include "platform/text/russian_text.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>

namespace exchange {

namespace {

const QString kDate = QStringLiteral("dd.MM.yyyy");
const QString kTime = QStringLiteral("HH:mm:ss");

// The text without its trailing blanks, as a view of it.
QStringView rtrimmed(const QString& s)
{
    // Only blanks are cut, not tabs or line breaks. The view points into s, so s must outlive it.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return QStringView(s).left(n);
}

// "12,5" for 12.50: the exact value, shortest, with a decimal comma.
QString shortestDecimal(const db::Decimal& d)
{
    QString s = d.toString(QLatin1Char(','));
    // Zeros are cut only behind a comma: "12,50" becomes "12,5" and "3,00" becomes "3", but "100"
    // must stay as it is.
    if (s.contains(QLatin1Char(','))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
    }
    // Zero keeps a single spelling, whatever sign it came with.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

std::optional<QDate> parseDate(const QString& t)
{
    // The form every writer uses, read by hand; the general parser for the rest.
    const QDate quick = rutext::DateFromDdMmYyyy(t);
    if (quick.isValid())
        return quick;
    // The first pattern that gives a valid date wins; of these three, "2024-03-05" fits only the
    // last.
    for (const QString& f : {kDate, QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& t)
{
    // Hours may have one digit when seconds are given, and "HH:mm" leaves the seconds at zero.
    // Milliseconds are kept in the value read, though encodeValue does not write them.
    for (const QString& f : {kTime, QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm:ss.zzz"), QStringLiteral("HH:mm")}) {
        const QTime v = QTime::fromString(t, f);
        if (v.isValid())
            return v;
    }
    return std::nullopt;
}

std::optional<QDateTime> parseTimestamp(const QString& text)
{
    QString t = text.trimmed();
    // The text is trimmed first, since a leading blank would otherwise be taken for the separator
    // and leave an empty date.
    const qsizetype sep = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    const auto d = parseDate(sep < 0 ? t : t.left(sep));
    if (!d)
        return std::nullopt;
    // A date alone means midnight, which is how encodeValue writes a midnight timestamp.
    if (sep < 0)
        return QDateTime(*d, QTime(0, 0));
    // Several blanks between date and time are accepted. An unreadable time fails the whole value
    // instead of turning it into midnight.
    const auto tm = parseTime(t.mid(sep + 1).trimmed());
    if (!tm)
        return std::nullopt;
    return QDateTime(*d, *tm);
}

std::optional<double> parseDouble(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> parseInteger(const QString& text, qint64 lo, qint64 hi)
{
    bool ok = false;
    // A number too large for 64 bits clears ok, and the caller's bounds catch the narrower types:
    // 70000 for a SMALLINT gives nothing rather than a truncated value.
    const qint64 v = QStringView(text).trimmed().toLongLong(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return v;
}

} // namespace

// Nulls must be sorted out by the caller: a null integer would come out as "0", the same as a real
// zero.
QString encodeValue(const QVariant& value, const ColumnInfo& c)
{
    switch (c.kind) {
    case ColumnKind::Char: {
        QString s = value.toString();
        // "AB" in a CHAR(5) gets three blanks; a text already longer than the column is not cut.
        if (s.size() < c.length)
            s += QString(c.length - s.size(), QLatin1Char(' '));
        return s;
    }
    case ColumnKind::Varchar:
    case ColumnKind::TextBlob:
        return value.toString();
    case ColumnKind::BinaryBlob:
        return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    case ColumnKind::SmallInt:
    case ColumnKind::Integer:
    case ColumnKind::BigInt:
        return QString::number(value.toLongLong());
    case ColumnKind::Numeric: {
        // The variant may hold a Decimal or a plain integer; the integer is taken as a whole
        // number, with no scale applied.
        if (value.userType() == qMetaTypeId<db::Decimal>())
            return shortestDecimal(value.value<db::Decimal>());
        return shortestDecimal(db::Decimal::fromInt(value.toLongLong()));
    }
    case ColumnKind::Float:
    case ColumnKind::Double: {
        // The shortest text that reads back as the same number.
        QString s = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        // QString::number writes a point whatever the locale, so this replacement yields the comma
        // form; parseDouble turns it back.
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case ColumnKind::Date:
        return value.toDate().toString(kDate);
    case ColumnKind::Time:
        return value.toTime().toString(kTime);
    case ColumnKind::Timestamp: {
        const QDateTime dt = value.toDateTime();
        // The comparison includes milliseconds: half a second past midnight is not midnight, and
        // is written with the time 00:00:00.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(kDate);
        return dt.date().toString(kDate) + QLatin1Char(' ') + dt.time().toString(kTime);
    }
    case ColumnKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnKind::Other:
        break;
    }
    return value.toString();
}

QString xmlSafe(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        bool ok;
        // A character beyond U+FFFF takes two units. A complete pair is stepped over as a whole by
        // the extra increment; a half on its own becomes a blank.
        if (QChar::isHighSurrogate(u)) {
            ok = i + 1 < out.size() && out.at(i + 1).isLowSurrogate();
            if (ok) {
                ++i;
                continue;
            }
        } else if (QChar::isLowSurrogate(u)) {
            ok = false;
        } else {
            ok = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF);
        }
        // One unit is replaced by one blank, so the text keeps its length.
        if (!ok)
            out[i] = QLatin1Char(' ');
    }
    return out;
}

// An empty text is a value for the text and blob kinds, but not for integers, floating-point
// numbers, dates or booleans. Kind Other has no reading at all and gives nothing for any text.
std::optional<QVariant> decodeValue(const QString& text, const ColumnInfo& c)
{
    switch (c.kind) {
    case ColumnKind::Char:
    case ColumnKind::Varchar:
    case ColumnKind::TextBlob:
    case ColumnKind::BinaryBlob:
        return QVariant(text);
    case ColumnKind::SmallInt:
        if (auto v = parseInteger(text, -32768, 32767))
            return QVariant(*v);
        return std::nullopt;
    case ColumnKind::Integer:
        if (auto v = parseInteger(text, -2147483648LL, 2147483647LL))
            return QVariant(*v);
        return std::nullopt;
    case ColumnKind::BigInt:
        if (auto v = parseInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()))
            return QVariant(*v);
        return std::nullopt;
    case ColumnKind::Numeric: {
        // The value takes the column's scale: "12,5" for a column of scale 2 is held as 12,50.
        if (auto d = db::Decimal::parse(text))
            return QVariant::fromValue(d->rescaled(c.scale));
        // Older writers gave exact numbers of a larger scale in floating-point form.
        if (auto v = parseDouble(text)) {
            // For 12.5 and scale 2 this gives 1250, which with scale 2 is 12,50 again. Halves
            // round away from zero.
            const double m = std::round(*v * std::pow(10.0, c.scale));
            // The bound lies below the 64-bit limit of about 9.22e18, so the cast cannot overflow;
            // an infinite product fails the test as well.
            if (std::fabs(m) < 9.0e18)
                return QVariant::fromValue(db::Decimal(qint64(m), c.scale));
        }
        return std::nullopt;
    }
    case ColumnKind::Float:
    case ColumnKind::Double:
        if (auto v = parseDouble(text))
            return QVariant(*v);
        return std::nullopt;
    case ColumnKind::Date:
        if (auto d = parseDate(text.trimmed()))
            return QVariant(*d);
        return std::nullopt;
    case ColumnKind::Time:
        if (auto t = parseTime(text.trimmed()))
            return QVariant(*t);
        return std::nullopt;
    case ColumnKind::Timestamp:
        if (auto t = parseTimestamp(text))
            return QVariant(*t);
        return std::nullopt;
    case ColumnKind::Boolean: {
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            return QVariant(true);
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            return QVariant(false);
        return std::nullopt;
    }
    case ColumnKind::Other:
        break;
    }
    return std::nullopt;
}

bool sameValue(const QVariant& stored, const QVariant& incoming, const ColumnInfo& c)
{
    const bool sn = !stored.isValid() || stored.isNull();
    const bool in = !incoming.isValid() || incoming.isNull();
    // Two nulls are equal and a null differs from any value; past this point both sides hold
    // values.
    if (sn || in)
        return sn == in;
    switch (c.kind) {
    case ColumnKind::Char:
    case ColumnKind::Varchar:
    case ColumnKind::TextBlob:
    case ColumnKind::BinaryBlob:
        // Views of the texts: nothing is copied (the texts live to the end of the comparison).
        return rtrimmed(encodeValue(stored, c)) == rtrimmed(incoming.toString());
    case ColumnKind::SmallInt:
    case ColumnKind::Integer:
    case ColumnKind::BigInt:
        return stored.toLongLong() == incoming.toLongLong();
    case ColumnKind::Numeric: {
        // Either side may hold a Decimal or a plain integer, so both are brought to Decimal before
        // comparing.
        const db::Decimal a = stored.userType() == qMetaTypeId<db::Decimal>() ? stored.value<db::Decimal>()
                                                                                : db::Decimal::fromInt(stored.toLongLong());
        const db::Decimal b = incoming.userType() == qMetaTypeId<db::Decimal>() ? incoming.value<db::Decimal>()
                                                                                  : db::Decimal::fromInt(incoming.toLongLong());
        return a == b;
    }
    case ColumnKind::Float:
    case ColumnKind::Double:
        // Exact equality will do, because encodeValue writes a text that reads back as the same
        // double.
        return stored.toDouble() == incoming.toDouble();
    case ColumnKind::Date:
        return stored.toDate() == incoming.toDate();
    case ColumnKind::Time:
    case ColumnKind::Timestamp:
        // The change set carries whole seconds.
        return encodeValue(stored, c) == encodeValue(incoming, c);
    case ColumnKind::Boolean:
        return stored.toBool() == incoming.toBool();
    case ColumnKind::Other:
        break;
    }
    return encodeValue(stored, c) == encodeValue(incoming, c);
}

} // namespace exchange
