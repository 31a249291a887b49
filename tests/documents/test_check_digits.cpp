/*
 * Checks control-digit arithmetic on taxpayer numbers, which are accepted or refused, and on
 * fifteen-digit payment identifiers, which are also built. BuildPaymentIdentifier lays its parts
 * out as fourteen digits plus the digit AppendCheckDigit gives for them, and
 * PaymentIdentifierIsValid confirms the result. A refused part or text comes back as an empty
 * string, so callers must test for that.
 */
#include "documents/check_digits.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docs;

namespace {

TEST(InnIsValid, TenAndTwelveDigitNumbers)
{
    // The first nine digits of 7707083893 times 2, 4, 10, 3, 5, 9, 4, 6, 8 add up to 267, which
    // leaves 3 modulo 11, the last digit. All-zero numbers fit that sum too, so they need a
    // refusal of their own.
    const std::pair<QString, bool> rows[] = {
        {u"7707083893"_s, true},
        {u"7736050003"_s, true},
        {u"3664069397"_s, true},
        {u"500100732259"_s, true},
        {u"7707083894"_s, false},   // wrong control digit
        {u"7707083883"_s, false},   // a changed digit of the body
        {u"500100732250"_s, false}, // wrong 12th digit
        {u"500100732269"_s, false}, // wrong 11th digit
        {u"500100732266"_s, false}, // wrong 11th digit, 12th fitting it
        {u"0000000000"_s, false},
        {u"000000000000"_s, false},
        {u"77070838930"_s, false}, // 11 digits
        {u"770708389"_s, false},   // 9 digits
        {QString(), false},
        {u"77070 83893"_s, false},
        {u"7707083893 "_s, false},
        {u"+707083893"_s, false},
        {u"-707083893"_s, false},
        {u"77070,8389"_s, false},
        {u"５００１００７３２２５９"_s, false}, // full-width digits
        // The tax service's rule also for a weighted sum below 11.
        {u"0000000018"_s, true},
        {u"0000000010"_s, false},
    };
    for (const auto& [inn, valid] : rows)
        EXPECT_EQ(InnIsValid(inn), valid) << inn.toStdString();
}

TEST(AppendCheckDigit, Table)
{
    // With weights 1 to 10 and then 1 to 4, the first row sums to 162, which leaves 8 modulo 11.
    // The second row leaves 10, which is no single digit, so the sum is taken again with weights
    // starting at 3: 152 leaves 9. Short input is filled with zeros on the right, hence fifteen
    // zeros for an empty string.
    const std::pair<QString, QString> rows[] = {
        {u"31803300271211"_s, u"318033002712118"_s},  // first pass
        {u"31803300000009"_s, u"318033000000099"_s},  // first pass 10, second 9
        {u"31803300251211"_s, u"318033002512110"_s},  // first pass 10, second 0
        {u"00000000000281"_s, u"000000000002810"_s},  // 10 twice gives 0
        {u"00000000000000"_s, u"000000000000000"_s},
        {u"3180330025121"_s, u"318033002512106"_s},   // 13 characters: one "0" added
        {QString(), u"000000000000000"_s},
        {u"318033002712118"_s, u"3180330027121188"_s}, // the 15th takes no part
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(AppendCheckDigit(in), out) << in.toStdString();
}

TEST(AppendCheckDigit, NonDigitsGiveEmptyText)
{
    EXPECT_TRUE(AppendCheckDigit(u"3180330027121A"_s).isEmpty());
    EXPECT_TRUE(AppendCheckDigit(u"31803300 71211"_s).isEmpty());
    EXPECT_TRUE(AppendCheckDigit(u"abc"_s).isEmpty());
    // Only the first fourteen characters must be digits.
    EXPECT_EQ(AppendCheckDigit(u"31803300271211x"_s), u"31803300271211x8"_s);
}

TEST(PaymentIdentifier, Validation)
{
    EXPECT_TRUE(PaymentIdentifierIsValid(u"318033002712118"_s));
    EXPECT_TRUE(PaymentIdentifierIsValid(u"318033000000099"_s));
    EXPECT_FALSE(PaymentIdentifierIsValid(u"318033002712117"_s));
    EXPECT_FALSE(PaymentIdentifierIsValid(u"31803300271211"_s));
    EXPECT_FALSE(PaymentIdentifierIsValid(u"3180330027121180"_s));
    EXPECT_FALSE(PaymentIdentifierIsValid(u"31803300271211x"_s));
    EXPECT_FALSE(PaymentIdentifierIsValid(QString()));
}

TEST(PaymentIdentifier, OffenderKinds)
{
    EXPECT_EQ(OffenderKindCode(u"Индивид. предпр."_s), 0);
    EXPECT_EQ(OffenderKindCode(u"Юридическое лицо"_s), 1);
    EXPECT_EQ(OffenderKindCode(u"Должностное лицо"_s), 2);
    EXPECT_EQ(OffenderKindCode(u"Гражданское лицо"_s), 3);
    // 0 is also the fallback, so empty and unknown texts cannot be told apart from the first kind.
    EXPECT_EQ(OffenderKindCode(QString()), 0);
    EXPECT_EQ(OffenderKindCode(u"кто-то"_s), 0);
}

TEST(PaymentIdentifier, Layout)
{
    // Department 12 of region "318", document 5 of 2014, legal entity, fire supervision.
    const QString id = BuildPaymentIdentifier(u"12"_s, u"5"_s, u"2014"_s, 1, 1, u"318"_s);
    // The parts are 318, 012, 0005, 14, then the fourth and fifth arguments, 1 and 1. Their
    // weighted sum is 112, which leaves 2 modulo 11, the last digit.
    EXPECT_EQ(id, u"318012000514112"_s);
    EXPECT_TRUE(PaymentIdentifierIsValid(id));

    // A six-digit department code already fills its positions, so the prefix is not put before it.
    EXPECT_EQ(BuildPaymentIdentifier(u"318033"_s, u"27"_s, u"2012"_s, 1, 1, u"318"_s),
              AppendCheckDigit(u"31803300271211"_s));
    // Four- and five-digit codes keep the six positions (left zeros).
    EXPECT_EQ(BuildPaymentIdentifier(u"12345"_s, u"5"_s, u"2014"_s, 3, 2, u"318"_s),
              AppendCheckDigit(u"01234500051432"_s));
    EXPECT_EQ(BuildPaymentIdentifier(u"1234"_s, u"5"_s, u"14"_s, 0, 3, u"318"_s),
              AppendCheckDigit(u"00123400051403"_s));
    EXPECT_EQ(BuildPaymentIdentifier(u"318033"_s, u"1234"_s, u"2020"_s, 2, 1, QString()).size(),
              15);
}

TEST(PaymentIdentifier, PartsThatDoNotFitAreRefused)
{
    const QString prefix = u"318"_s;
    EXPECT_TRUE(BuildPaymentIdentifier(u"3180331"_s, u"5"_s, u"2014"_s, 1, 1, prefix).isEmpty());
    EXPECT_TRUE(BuildPaymentIdentifier(u"318033"_s, u"12345"_s, u"2014"_s, 1, 1, prefix).isEmpty());
    EXPECT_TRUE(BuildPaymentIdentifier(u"318033"_s, QString(), u"2014"_s, 1, 1, prefix).isEmpty());
    EXPECT_TRUE(BuildPaymentIdentifier(u"318033"_s, u"5a"_s, u"2014"_s, 1, 1, prefix).isEmpty());
    EXPECT_TRUE(BuildPaymentIdentifier(u"318033"_s, u"5"_s, u"214"_s, 1, 1, prefix).isEmpty());
    // 10 would need two positions where the layout has one.
    EXPECT_TRUE(BuildPaymentIdentifier(u"318033"_s, u"5"_s, u"2014"_s, 1, 10, prefix).isEmpty());
    // A two-digit department relies on the prefix to reach six positions; 31 and 012 make only
    // five.
    EXPECT_TRUE(BuildPaymentIdentifier(u"12"_s, u"5"_s, u"2014"_s, 1, 1, u"31"_s).isEmpty());
    EXPECT_TRUE(BuildPaymentIdentifier(QString(), u"5"_s, u"2014"_s, 1, 1, prefix).isEmpty());
}

} // namespace
