// Exact decimals at the edges of their 64-bit mantissa: the least value has
// no positive counterpart, so its text, its reading and its arithmetic are
// worked in the unsigned magnitude and checked, never negated or overflowed.
#include "platform/db/decimal.h"
#include "platform/db/error.h"

#include <gtest/gtest.h>
#include <limits>

using db::Decimal;

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(Decimal, TheLeastAndGreatestValuesAreWrittenAtEveryScale)
{
    struct Case {
        std::int64_t mantissa;
        int scale;
        QChar point;
        const char* text;
    };
    const Case cases[] = {
        {kMin, 0, u'.', "-9223372036854775808"},
        {kMin, 2, u',', "-92233720368547758,08"},
        {kMin, 4, u'.', "-922337203685477.5808"},
        {kMin, 18, u'.', "-9.223372036854775808"},
        {kMin, 19, u'.', "-0.9223372036854775808"},
        {kMin, 20, u',', "-0,09223372036854775808"},
        {kMin + 1, 2, u',', "-92233720368547758,07"},
        {kMax, 0, u'.', "9223372036854775807"},
        {kMax, 2, u',', "92233720368547758,07"},
        {-5, 2, u',', "-0,05"},
        {0, 2, u'.', "0.00"},
        {-1, 0, u'.', "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal d(c.mantissa, c.scale);
        EXPECT_EQ(d.toString(c.point), QString::fromLatin1(c.text));
        // What is written reads back as the same value.
        const auto back = Decimal::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(back.has_value() || c.scale > 18);
        if (back) {
            EXPECT_EQ(back->mantissa(), c.mantissa);
            EXPECT_EQ(back->scale(), c.scale);
        }
    }
    EXPECT_EQ(Decimal(kMin, 2).toShortString(), QStringLiteral("-92233720368547758.08"));
    EXPECT_EQ(Decimal(kMin, 0).toShortString(), QStringLiteral("-9223372036854775808"));
}

TEST(Decimal, ReadsEveryMantissaAndNothingBeyond)
{
    struct Case {
        const char* text;
        std::optional<Decimal> value;
    };
    const Case cases[] = {
        {"9223372036854775807", Decimal(kMax, 0)},
        {"9 223 372 036 854 775 807", Decimal(kMax, 0)},
        {"-9223372036854775808", Decimal(kMin, 0)},
        {"-92233720368547758,08", Decimal(kMin, 2)},
        {"- 92 233 720 368 547 758,08", Decimal(kMin, 2)},
        {"+92233720368547758.07", Decimal(kMax, 2)},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"-92233720368547758,09", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1 234,5", Decimal(12345, 1)},
        {"1\u00a0234,5", Decimal(12345, 1)},
        {"12,3 4", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = Decimal::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(d.has_value(), c.value.has_value());
        if (d) {
            EXPECT_EQ(d->mantissa(), c.value->mantissa());
            EXPECT_EQ(d->scale(), c.value->scale());
        }
    }
}

// Comparisons are exact whatever the scales; a sum, a difference, a negation
// or a rescaling that leaves 64 bits is refused rather than wrapped.
TEST(Decimal, ArithmeticAtTheEdgesIsExactOrRefused)
{
    // At scale 2 the greatest whole value would wrap to -1.00.
    EXPECT_FALSE(Decimal(kMax, 0) == Decimal(-100, 2));
    EXPECT_FALSE(Decimal(kMax, 0) < Decimal(0, 2));
    EXPECT_TRUE(Decimal(0, 2) < Decimal(kMax, 0));
    EXPECT_TRUE(Decimal(kMin, 0) < Decimal(kMin, 2));
    EXPECT_TRUE(Decimal(kMin, 2) < Decimal(-1, 0));
    EXPECT_TRUE(Decimal(-15, 1) < Decimal(-149, 2));
    EXPECT_FALSE(Decimal(-149, 2) < Decimal(-15, 1));
    EXPECT_TRUE(Decimal(-150, 2) == Decimal(-15, 1));
    EXPECT_TRUE(Decimal(kMax, 18) < Decimal(10, 0));
    EXPECT_TRUE(Decimal(kMin, 18) == Decimal(kMin, 18));

    EXPECT_EQ(Decimal(-1, 0) - Decimal(kMin, 0), Decimal(kMax, 0));
    EXPECT_EQ(-Decimal(kMax, 2), Decimal(kMin + 1, 2));
    EXPECT_EQ(Decimal(kMin, 2) + Decimal(kMax, 2), Decimal(-1, 2));
    EXPECT_EQ(Decimal(kMin, 2).rescaled(0), Decimal(-92233720368547758, 0));
    EXPECT_EQ(Decimal(-92233720368547758, 0).rescaled(2), Decimal(-9223372036854775800, 2));

    EXPECT_THROW(-Decimal(kMin, 2), db::Error);
    EXPECT_THROW(Decimal(kMin, 0) - Decimal(1, 0), db::Error);
    EXPECT_THROW(Decimal(kMax, 0) + Decimal(1, 2), db::Error);
    EXPECT_THROW(Decimal(kMin, 0) + Decimal(-1, 0), db::Error);
    EXPECT_THROW(Decimal(kMax, 0).rescaled(2), db::Error);
    EXPECT_THROW(Decimal(kMin / 10 - 1, 0).rescaled(1), db::Error);
    EXPECT_EQ(Decimal(kMin / 10, 0).rescaled(1), Decimal(kMin / 10 * 10, 1));
}

} // namespace
