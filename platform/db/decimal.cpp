#include "platform/db/decimal.h"

#include <cmath>
#include <stdexcept>

namespace db {

namespace {
std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}
} // namespace

std::optional<Decimal> Decimal::parse(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        i = 1;
    }
    std::int64_t m = 0;
    int scale = 0;
    bool point = false, digits = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit()) {
            if (m > (INT64_MAX - 9) / 10)
                return std::nullopt;
            m = m * 10 + c.digitValue();
            digits = true;
            if (point)
                ++scale;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            point = true;
        } else if (c.isSpace() && !point) {
            continue; // digit grouping "1 000"
        } else {
            return std::nullopt;
        }
    }
    if (!digits || scale > 18)
        return std::nullopt;
    return Decimal(neg ? -m : m, scale);
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale == s_)
        return *this;
    if (scale > s_) {
        std::int64_t f = pow10(scale - s_);
        return Decimal(m_ * f, scale);
    }
    std::int64_t f = pow10(s_ - scale);
    std::int64_t q = m_ / f, r = m_ % f;
    if (std::llabs(r) * 2 >= f)
        q += (m_ < 0 ? -1 : 1);
    return Decimal(q, scale);
}

std::int64_t Decimal::integerPart() const
{
    return m_ / pow10(s_);
}

QString Decimal::toString(QChar point) const
{
    QString digits = QString::number(std::llabs(m_));
    if (s_ > 0) {
        if (digits.size() <= s_)
            digits = QString(s_ - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - s_, point);
    }
    return m_ < 0 ? QLatin1Char('-') + digits : digits;
}

QString Decimal::toShortString() const
{
    QString text = toString();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

double Decimal::toDouble() const
{
    return double(m_) / std::pow(10.0, s_);
}

Decimal Decimal::operator+(const Decimal& o) const
{
    int s = std::max(s_, o.s_);
    return Decimal(rescaled(s).m_ + o.rescaled(s).m_, s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + (-o);
}

bool Decimal::operator==(const Decimal& o) const
{
    int s = std::max(s_, o.s_);
    return rescaled(s).m_ == o.rescaled(s).m_;
}

bool Decimal::operator<(const Decimal& o) const
{
    int s = std::max(s_, o.s_);
    return rescaled(s).m_ < o.rescaled(s).m_;
}

} // namespace db
