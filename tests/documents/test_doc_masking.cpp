/*
 * Pins down how a document field is hidden in 64 characters and read back. PackHiddenValue centres
 * a value of up to 60 characters in random filler behind a three-digit header, ScrambleBlock64
 * reorders a block in a fixed way, and UnmaskDocumentField recovers what MaskDocumentField stored.
 * Failures return an empty string, as an empty value does, so only the error text tells them
 * apart.
 */
#include "documents/doc_masking.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docs;

namespace {

// All 64 characters differ, so the scrambled text shows where each position went.
const QString kDistinct64 = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/"_s;

bool isFiller(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

// Repeats an eight-character pattern, so 9 gives the pattern and one more "0". The leading zero
// matters: packing puts its own "0" before odd lengths, and unpacking must remove just that one.
QString valueOfLength(int n)
{
    // Mixed content: digits, Cyrillic letters, a blank and a leading zero.
    const QString pattern = u"0АБ 12-№"_s;
    QString v;
    for (int i = 0; i < n; ++i)
        v += pattern.at(i % pattern.size());
    return v;
}

TEST(PackHiddenValue, BlockLayoutEvenAndOdd)
{
    const QString even = PackHiddenValue(u"4510"_s);
    ASSERT_EQ(even.size(), 64);
    // Two digits of length, then 0 for even or 1 for odd. Four characters leave 56 of the 60 body
    // positions, 28 on either side.
    EXPECT_EQ(even.left(3), u"040"_s);
    EXPECT_EQ(even.mid(3 + 28, 4), u"4510"_s);
    EXPECT_TRUE(even.back().isLetter());

    const QString odd = PackHiddenValue(u"123"_s);
    ASSERT_EQ(odd.size(), 64);
    EXPECT_EQ(odd.left(3), u"031"_s);
    // The padding "0" makes the value even for centring, while the header keeps the true length,
    // 3.
    EXPECT_EQ(odd.mid(3 + 28, 4), u"0123"_s);
    for (int i = 3; i < 3 + 28; ++i)
        EXPECT_TRUE(isFiller(odd.at(i))) << i;
    for (int i = 3 + 32; i < 63; ++i)
        EXPECT_TRUE(isFiller(odd.at(i))) << i;
}

TEST(PackHiddenValue, FullLengthValuesHaveNoFiller)
{
    const QString v60 = valueOfLength(60);
    EXPECT_EQ(PackHiddenValue(v60).left(63), u"600"_s + v60);
    const QString v59 = valueOfLength(59);
    EXPECT_EQ(PackHiddenValue(v59).left(63), u"591"_s + u"0"_s + v59);
}

TEST(PackHiddenValue, EmptyValue)
{
    const QString block = PackHiddenValue(QString());
    ASSERT_EQ(block.size(), 64);
    EXPECT_EQ(block.left(3), u"000"_s);
    for (int i = 3; i < 63; ++i)
        EXPECT_TRUE(isFiller(block.at(i))) << i;
    EXPECT_TRUE(block.back().isLetter());
    EXPECT_EQ(UnpackHiddenValue(block), QString());
}

TEST(PackHiddenValue, FillerIsRandomAndGeneratorDriven)
{
    EXPECT_NE(PackHiddenValue(u"1234"_s), PackHiddenValue(u"1234"_s));
    // Two generators with one seed are needed, as a single one would have moved on after the first
    // call.
    QRandomGenerator a(42), b(42);
    EXPECT_EQ(PackHiddenValue(u"1234"_s, a), PackHiddenValue(u"1234"_s, b));
}

TEST(PackHiddenValue, TooLongIsRefused)
{
    QString error;
    EXPECT_TRUE(PackHiddenValue(valueOfLength(61), &error).isEmpty());
    EXPECT_EQ(error, u"Первышено количество символов, не более 60"_s);
    // Cleared so that the first call's message cannot satisfy the check below.
    error.clear();
    EXPECT_TRUE(MaskDocumentField(valueOfLength(61), &error).isEmpty());
    EXPECT_EQ(error, MaskingTooLongMessage());
}

TEST(ScrambleBlock64, FixedTranspositionAndItsInverse)
{
    // Stored values depend on this exact transposition.
    const QString once = ScrambleBlock64(kDistinct64);
    // F, at position 15 of the input counted from 0, lands at position 2. The next round repeats
    // the move: position 15 here holds 5, which comes to position 2 there.
    EXPECT_EQ(once, u"01FGE23DHVWUIC45BJTXlmkYSKA679LRZjn/+oiaQM8NPbhpzyqgcOdfrxwsetvu"_s);
    const QString twice = ScrambleBlock64(once);
    EXPECT_EQ(twice, u"015B4FGCJRZLTIE2UX9jpzhn7lW3DVm6/byuvqP+AkHYKoNgtec8iSaMOswdQfxr"_s);
    EXPECT_EQ(UnscrambleBlock64(once), kDistinct64);
    EXPECT_EQ(UnscrambleBlock64(UnscrambleBlock64(twice)), kDistinct64);
    // A permutation: every character is still there once.
    QSet<QChar> seen(once.begin(), once.end());
    EXPECT_EQ(seen.size(), 64);
}

TEST(ScrambleBlock64, WrongLengthIsRefused)
{
    for (int n : {0, 1, 63, 65}) {
        QString error;
        EXPECT_TRUE(ScrambleBlock64(kDistinct64.left(n) + QString(std::max(0, n - 64), u'x'),
                                    &error)
                        .isEmpty())
            << n;
        EXPECT_EQ(error, u"Ошибка в кодируемой строке"_s) << n;
    }
    // Unlike scrambling, unscrambling an empty text is no error, and the message is left alone,
    // not cleared.
    QString error = u"untouched"_s;
    EXPECT_TRUE(UnscrambleBlock64(QString(), &error).isEmpty());
    EXPECT_EQ(error, u"untouched"_s);
    EXPECT_TRUE(UnscrambleBlock64(kDistinct64 + u"x"_s, &error).isEmpty());
    EXPECT_EQ(error, u"Ошибка в декодируемой строке"_s);
}

TEST(MaskDocumentField, RoundTripForEveryLength)
{
    for (int n = 0; n <= 60; ++n) {
        const QString value = valueOfLength(n);
        QString error;
        const QString stored = MaskDocumentField(value, &error);
        ASSERT_EQ(stored.size(), 64) << n;
        EXPECT_TRUE(error.isEmpty()) << n;
        // Short values prove nothing here: an empty string is contained in any text, and the
        // one-character value "0" already occurs in its own header, 011.
        if (n >= 4) {
            EXPECT_FALSE(stored.contains(value)) << n; // not readable as stored
        }
        EXPECT_EQ(UnmaskDocumentField(stored, &error), value) << n;
        EXPECT_TRUE(error.isEmpty()) << n;
    }
}

TEST(MaskDocumentField, TypicalValues)
{
    // Blanks at the ends and leading zeros must survive, so nothing may trim the value.
    for (const QString& v : {u"4510"_s, u"123456"_s, u"II-АБ"_s, u" 0012 "_s, u"0"_s})
        EXPECT_EQ(UnmaskDocumentField(MaskDocumentField(v)), v) << v.toStdString();
}

TEST(UnmaskDocumentField, EmptyAndDamagedStoredText)
{
    QString error;
    EXPECT_TRUE(UnmaskDocumentField(QString(), &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());

    const QString stored = MaskDocumentField(u"4510"_s);
    EXPECT_TRUE(UnmaskDocumentField(stored.left(63), &error).isEmpty());
    EXPECT_EQ(error, MaskingDecodeErrorMessage());
}

TEST(UnpackHiddenValue, MalformedBlocksGiveEmptyText)
{
    const QString good = PackHiddenValue(u"4510"_s);
    QString damaged[] = {good, good, good, good, good.left(63)};
    damaged[0][0] = u'x';  // length not digits
    damaged[1][0] = u'6';  // length 64 > 60
    damaged[2][2] = u'1';  // odd flag for an even length
    // Length 3 calls for a "0" at position 31, but this block has the 4 of 4510 there.
    damaged[3].replace(0, 3, u"031"_s); // odd length whose padding "0" is missing
    for (const QString& block : damaged) {
        QString error;
        EXPECT_TRUE(UnpackHiddenValue(block, &error).isEmpty()) << block.toStdString();
        EXPECT_EQ(error, MaskingDecodeErrorMessage()) << block.toStdString();
    }
}

} // namespace
