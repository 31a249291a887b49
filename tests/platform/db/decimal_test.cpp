// Exact decimals at the edges of their 64-bit mantissa: the least value has
// no positive counterpart, so its text, its reading and its arithmetic are
// worked in the unsigned magnitude and checked, never negated or overflowed.
#include "platform/db/dataset.h"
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

// A blank between digits groups them by threes, as a typed amount is written;
// any other blank is refused, never dropped: "12 34" may have been meant as
// 12,34, and read as 1234 it would be a hundred times more. An integer field
// and a decimal one read a typed text alike, and refuse it as they refuse a
// word.
TEST(Decimal, BlanksBetweenDigitsAreTakenOnlyBetweenGroupsOfThree)
{
    struct Case {
        const char* text;
        std::optional<Decimal> value;
    };
    const Case cases[] = {
        {"1 234", Decimal(1234, 0)},
        {"12 345 678", Decimal(12345678, 0)},
        {"-1 234", Decimal(-1234, 0)},
        {"+123 456", Decimal(123456, 0)},
        {"1 234,56", Decimal(123456, 2)},
        {"1\u00a0234.5", Decimal(12345, 1)},
        {"1\u00a0000\u00a0000", Decimal(1000000, 0)},
        {"  1 234  ", Decimal(1234, 0)},
        {"\u00a01 234\u00a0", Decimal(1234, 0)},
        {"1234", Decimal(1234, 0)},
        {"1234567,5", Decimal(12345675, 1)},
        {"12 34", std::nullopt},
        {"1  234", std::nullopt},
        {"1 2 3", std::nullopt},
        {"1234 567", std::nullopt},
        {"1 2345", std::nullopt},
        {"1 23", std::nullopt},
        {"1 234 56", std::nullopt},
        {"12 34,5", std::nullopt},
        {"1 234 ,5", std::nullopt},
        {"1\u00a0\u00a0234", std::nullopt},
        {"1 \u00a0234", std::nullopt},
        {"1\t234", std::nullopt},
        {"-12 34", std::nullopt},
        {"1 234,5 6", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const auto d = Decimal::parse(text);
        ASSERT_EQ(d.has_value(), c.value.has_value());
        if (d) {
            EXPECT_EQ(d->mantissa(), c.value->mantissa());
            EXPECT_EQ(d->scale(), c.value->scale());
        }
        const bool whole = !text.contains(QLatin1Char(','));
        const QString field = QStringLiteral("AREA");
        if (c.value) {
            EXPECT_EQ(db::Dataset::convertTo(db::FieldType::Decimal, text, field, 2).value<Decimal>(), *c.value);
            if (whole && c.value->scale() == 0)
                EXPECT_EQ(db::Dataset::convertTo(db::FieldType::Integer, text, field).toLongLong(),
                          c.value->mantissa());
            continue;
        }
        // Refused as a word is, in the same words.
        const auto refusal = [&](db::FieldType t, const QString& typed) {
            try {
                db::Dataset::convertTo(t, typed, field, 2);
            } catch (const db::Error& e) {
                return e.message();
            }
            return QString();
        };
        EXPECT_EQ(refusal(db::FieldType::Decimal, text),
                  refusal(db::FieldType::Decimal, QStringLiteral("сорок")).replace(QStringLiteral("сорок"), text));
        EXPECT_FALSE(refusal(db::FieldType::Decimal, text).isEmpty());
        if (whole) {
            EXPECT_EQ(refusal(db::FieldType::Integer, text),
                      refusal(db::FieldType::Integer, QStringLiteral("сорок")).replace(QStringLiteral("сорок"), text));
            EXPECT_FALSE(refusal(db::FieldType::Integer, text).isEmpty());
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
