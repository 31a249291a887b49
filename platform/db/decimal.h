#pragma once
// Exact decimal numbers for money and NUMERIC/DECIMAL columns: a 64-bit
// integer mantissa and a scale (number of digits after the point).
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

namespace db {

class Decimal {
public:
    Decimal() = default;
    Decimal(std::int64_t mantissa, int scale) : m_(mantissa), s_(scale) {}
    static Decimal fromInt(std::int64_t v) { return Decimal(v, 0); }
    // Accepts "123", "-12.5", "12,50" (comma as the point), surrounding blanks
    // and digits grouped by threes ("1 234,5"). Returns nothing on anything
    // else ("12 34", "1  234"), and on a number beyond the 64-bit mantissa
    // (its least value is taken).
    static std::optional<Decimal> parse(const QString& text);
    // A typed number, trimmed, without the blanks that group its digits: one
    // space or no-break space between groups of three before its point (or
    // comma), the first group of one to three digits ("1 234", "-12 345 678"),
    // and the blanks after its sign. Any other blank before the point is kept,
    // so that no reading of a number takes the text. The rule of every exact
    // number typed.
    static QString withoutDigitGroups(const QString& text);

    std::int64_t mantissa() const { return m_; }
    int scale() const { return s_; }
    // The value at another scale; rounds half away from zero when shortening.
    // A value whose mantissa would leave 64 bits raises db::Error, as does a
    // sum, a difference or a negation that would.
    Decimal rescaled(int scale) const;
    // The mantissa at the given scale (e.g. kopecks for scale 2).
    std::int64_t scaledValue(int scale) const { return rescaled(scale).m_; }
    std::int64_t integerPart() const;
    bool isZero() const { return m_ == 0; }

    // "1234.50" with the point given, no grouping; scale digits kept.
    QString toString(QChar point = QLatin1Char('.')) const;
    // The shortest text of the value: "12.5" for 12.50, "3" for 3.00, "0" for -0.0.
    QString toShortString() const;
    double toDouble() const; // for display scaling only, never for sums

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    bool operator==(const Decimal& o) const;
    bool operator<(const Decimal& o) const;
    bool operator!=(const Decimal& o) const { return !(*this == o); }

private:
    std::int64_t m_ = 0;
    int s_ = 0;
};

} // namespace db

Q_DECLARE_METATYPE(db::Decimal)
