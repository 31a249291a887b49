/*
 * Turns a short text into a fixed 64-character block and back for storage in document fields.
 * Masking packs the value with its length, a parity flag and random filler, then applies one fixed
 * transposition twice; unmasking undoes the transposition twice and unpacks. Failures return empty
 * text and set the error, which is not cleared on success, so a caller who must tell an empty
 * value from a failure should clear it beforehand.
 */
#include "documents/doc_masking.h"

#include <QRandomGenerator>

#include <array>

using namespace Qt::StringLiterals;

namespace docs {

namespace {

// The grid must hold exactly one block; the assertion stops the build if the block length in the
// header changes alone.
constexpr int kSide = 8;
constexpr int kCells = kSide * kSide;
static_assert(kCells == kHiddenBlockLength);

// The transposition: the block is written into an 8 x 8 grid row by row in a
// snake (left to right, then right to left), and read out along the
// anti-diagonals in a zigzag. kPermutation[j] is the block position that
// lands at position j of the scrambled text.
// The stored values depend on this table: it must never change.
constexpr std::array<int, kCells> makePermutation()
{
    // Block position written into each cell (row * 8 + column).
    std::array<int, kCells> writtenAt{};
    for (int k = 0; k < kCells; ++k) {
        const int row = k / kSide;
        // Odd rows run backwards: position 8 goes to row 1, column 7, directly below position 7.
        const int col = row % 2 == 0 ? k % kSide : kSide - 1 - k % kSide;
        writtenAt[row * kSide + col] = k;
    }
    std::array<int, kCells> perm{};
    int j = 0;
    for (int d = 0; d <= 2 * (kSide - 1); ++d) {
        // Along diagonal d (row + column = d), alternately upwards and downwards.
        const int rowFrom = d < kSide ? 0 : d - (kSide - 1);
        const int rowTo = d < kSide ? d : kSide - 1;
        for (int i = 0; i <= rowTo - rowFrom; ++i) {
            // Even diagonals go upwards, odd ones downwards, so the table begins 0, 1, 15, 16, 14,
            // 2.
            const int row = d % 2 == 0 ? rowTo - i : rowFrom + i;
            perm[j++] = writtenAt[row * kSide + (d - row)];
        }
    }
    return perm;
}

constexpr std::array<int, kCells> kPermutation = makePermutation();

// With 64 entries in range and none repeated, each position occurs exactly once. Unscrambling
// relies on this to fill the whole block.
constexpr bool isPermutation(const std::array<int, kCells>& p)
{
    std::array<bool, kCells> seen{};
    for (int v : p) {
        if (v < 0 || v >= kCells || seen[v])
            return false;
        seen[v] = true;
    }
    return true;
}
static_assert(isPermutation(kPermutation));

// The ten digits must stay in front, since fillerLetter skips them by index.
const QString kFillerChars = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s;
constexpr int kFillerLetterFrom = 10; // letters only from this index on

QChar fillerChar(QRandomGenerator& random)
{
    return kFillerChars.at(int(random.bounded(quint32(kFillerChars.size()))));
}

QChar fillerLetter(QRandomGenerator& random)
{
    const int n = kFillerChars.size() - kFillerLetterFrom;
    return kFillerChars.at(kFillerLetterFrom + int(random.bounded(quint32(n))));
}

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

} // namespace

QString MaskingTooLongMessage() { return u"Первышено количество символов, не более 60"_s; }
QString MaskingEncodeErrorMessage() { return u"Ошибка в кодируемой строке"_s; }
QString MaskingDecodeErrorMessage() { return u"Ошибка в декодируемой строке"_s; }

QString PackHiddenValue(const QString& value, QRandomGenerator& random, QString* error)
{
    const int length = int(value.size());
    if (length > kHiddenValueMaxLength) {
        setError(error, MaskingTooLongMessage());
        return {};
    }
    // An odd value gets a leading "0" so that equal filler fits on both sides. "12345" is stored
    // as "051", 27 filler characters, "012345", 27 more and a letter: 64 in all.
    const bool odd = length % 2 == 1;
    QString middle = odd ? u'0' + value : value;
    const int pairs = (kHiddenValueMaxLength - int(middle.size())) / 2;
    QString left, right;
    for (int i = 0; i < pairs; ++i) {
        left += fillerChar(random);
        right += fillerChar(random);
    }
    middle = left + middle + right;
    QString block = QString::number(length).rightJustified(2, u'0') + (odd ? u'1' : u'0')
        + middle + fillerLetter(random);
    Q_ASSERT(block.size() == kHiddenBlockLength);
    return block;
}

QString PackHiddenValue(const QString& value, QString* error)
{
    return PackHiddenValue(value, *QRandomGenerator::global(), error);
}

QString UnpackHiddenValue(const QString& block, QString* error)
{
    if (block.isEmpty())
        return {};
    auto fail = [&] {
        setError(error, MaskingDecodeErrorMessage());
        return QString();
    };
    if (block.size() != kHiddenBlockLength)
        return fail();
    const QChar d1 = block.at(0), d2 = block.at(1), flag = block.at(2);
    // isDigit also accepts digits of other scripts, so the code limit restricts the length to
    // ASCII ones.
    if (!d1.isDigit() || !d2.isDigit() || d1.unicode() > 127 || d2.unicode() > 127)
        return fail();
    const int length = d1.digitValue() * 10 + d2.digitValue();
    const bool odd = length % 2 == 1;
    // The flag repeats the parity of the length, and a mismatch reveals a damaged block.
    if (length > kHiddenValueMaxLength || flag != (odd ? u'1' : u'0'))
        return fail();
    const int stored = length + (odd ? 1 : 0);
    // For length 5, six characters are stored and the offset is 27, so reading starts at position
    // 30. The filler itself is not examined.
    const int offset = (kHiddenValueMaxLength - stored) / 2;
    const QString middle = block.mid(3 + offset, stored);
    if (odd && middle.at(0) != u'0')
        return fail();
    return odd ? middle.mid(1) : middle;
}

QString ScrambleBlock64(const QString& block, QString* error)
{
    if (block.size() != kHiddenBlockLength) {
        setError(error, MaskingEncodeErrorMessage());
        return {};
    }
    QString out(kHiddenBlockLength, QChar());
    for (int j = 0; j < kCells; ++j)
        out[j] = block.at(kPermutation[j]);
    return out;
}

QString UnscrambleBlock64(const QString& text, QString* error)
{
    if (text.isEmpty())
        return {};
    if (text.size() != kHiddenBlockLength) {
        setError(error, MaskingDecodeErrorMessage());
        return {};
    }
    QString out(kHiddenBlockLength, QChar());
    // Writes where ScrambleBlock64 reads, which makes it the exact inverse with the same table.
    for (int j = 0; j < kCells; ++j)
        out[kPermutation[j]] = text.at(j);
    return out;
}

QString MaskDocumentField(const QString& value, QString* error)
{
    const QString block = PackHiddenValue(value, error);
    // An empty value still packs to a full block with length "00", so an empty block here means
    // only failure. Because of the random filler, masking one value twice normally gives different
    // texts, and stored fields cannot be compared for equality.
    if (block.isEmpty())
        return {};
    return ScrambleBlock64(ScrambleBlock64(block, error), error);
}

QString UnmaskDocumentField(const QString& stored, QString* error)
{
    if (stored.isEmpty())
        return {};
    const QString once = UnscrambleBlock64(stored, error);
    if (once.isEmpty())
        return {};
    // Two passes must match the two in MaskDocumentField; if the second fails, its empty result
    // passes through unpacking without replacing the error.
    return UnpackHiddenValue(UnscrambleBlock64(once, error), error);
}

} // namespace docs
