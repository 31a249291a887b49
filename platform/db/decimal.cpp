#include "platform/db/decimal.h"

#include "platform/db/error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace db {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// The magnitude of a mantissa, the least one's as well (it has no positive counterpart).
std::uint64_t magnitude(std::int64_t m) { return m < 0 ? 0 - std::uint64_t(m) : std::uint64_t(m); }

[[noreturn]] void tooLarge()
{
    throw Error(QStringLiteral("Число не помещается в 64-битное целое точного числа"));
}

std::int64_t checkedSum(std::int64_t a, std::int64_t b)
{
    if ((b > 0 && a > kMax - b) || (b < 0 && a < kMin - b))
        tooLarge();
    return a + b;
}

std::int64_t checkedDifference(std::int64_t a, std::int64_t b)
{
    if ((b < 0 && a > kMax + b) || (b > 0 && a < kMin + b))
        tooLarge();
    return a - b;
}

// -1, 0 or 1 as a is less than, equal to or greater than b, whatever their
// scales: the mantissa of the finer scale is divided, never the other one
// multiplied, so no product leaves 64 bits.
int compare(const Decimal& a, const Decimal& b)
{
    const bool swapped = a.scale() > b.scale();
    const Decimal& coarse = swapped ? b : a;
    const Decimal& fine = swapped ? a : b;
    const std::int64_t f = pow10(fine.scale() - coarse.scale());
    // fine = (q + r / f) at the coarse scale, 0 <= r < f.
    std::int64_t q = fine.mantissa() / f, r = fine.mantissa() % f;
    if (r < 0) {
        --q;
        r += f;
    }
    const int c = coarse.mantissa() < q ? -1 : coarse.mantissa() > q ? 1 : r > 0 ? -1 : 0;
    return swapped ? -c : c;
}

// A blank that groups the digits of a typed number: a space, a no-break space
// (as a Russian locale writes them) or a narrow one.
bool isGroupBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00a0) || c == QChar(0x202f);
}

} // namespace

std::optional<Decimal> Decimal::parse(const QString& text)
{
    const QString t = withoutDigitGroups(text);
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        i = 1;
    }
    // The magnitude, up to that of the least 64-bit value for a negative number.
    const std::uint64_t limit = neg ? magnitude(kMin) : std::uint64_t(kMax);
    std::uint64_t m = 0;
    int scale = 0;
    bool point = false, digits = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit()) {
            const auto d = std::uint64_t(c.digitValue());
            if (m > (limit - d) / 10)
                return std::nullopt;
            m = m * 10 + d;
            digits = true;
            if (point)
                ++scale;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || scale > 18)
        return std::nullopt;
    return Decimal(neg ? std::int64_t(0 - m) : std::int64_t(m), scale);
}

QString Decimal::withoutDigitGroups(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype point = t.indexOf(QLatin1Char('.'));
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (point < 0 || (comma >= 0 && comma < point))
        point = comma;
    const qsizetype end = point < 0 ? t.size() : point;
    qsizetype start = 0;
    if (start < end && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))) {
        // "- 1 234": the blanks after the sign are dropped as well.
        ++start;
        while (start < end && isGroupBlank(t[start]))
            ++start;
    }
    const QString whole = t.mid(start, end - start);
    if (!std::any_of(whole.cbegin(), whole.cend(), isGroupBlank))
        return t.left(start > 0 ? 1 : 0) + whole + t.mid(end);
    // Groups of three after the first of one to three digits, one blank
    // between each two; "12 34" is not 1234 (it may have been meant as 12,34).
    qsizetype run = 0;
    bool first = true;
    for (const QChar c : whole) {
        if (isGroupBlank(c)) {
            if (run < 1 || run > 3 || (!first && run != 3))
                return t;
            first = false;
            run = 0;
        } else if (c.isDigit()) {
            ++run;
        } else {
            return t;
        }
    }
    if (run != 3)
        return t;
    QString digits = whole;
    digits.removeIf(isGroupBlank);
    return t.left(start > 0 ? 1 : 0) + digits + t.mid(end);
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale == s_)
        return *this;
    if (scale > s_) {
        std::int64_t m = m_;
        for (int i = s_; i < scale; ++i) {
            if (m > kMax / 10 || m < kMin / 10)
                tooLarge();
            m *= 10;
        }
        return Decimal(m, scale);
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
    QString digits = QString::number(magnitude(m_));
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
    return Decimal(checkedSum(rescaled(s).m_, o.rescaled(s).m_), s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    int s = std::max(s_, o.s_);
    return Decimal(checkedDifference(rescaled(s).m_, o.rescaled(s).m_), s);
}

Decimal Decimal::operator-() const
{
    return Decimal(checkedDifference(0, m_), s_);
}

bool Decimal::operator==(const Decimal& o) const
{
    return compare(*this, o) == 0;
}

bool Decimal::operator<(const Decimal& o) const
{
    return compare(*this, o) < 0;
}

} // namespace db
