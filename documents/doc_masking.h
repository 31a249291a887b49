#pragma once
// Masking of identity-document series and numbers: a value is packed into a
// 64-character block with random filler, and the block is transposed.
// Stored text = ScrambleBlock64(ScrambleBlock64(PackHiddenValue(value))).
//
// On failure a routine gives empty text and, when `error` is given, puts the
// message for the user's information box there (it is left alone otherwise).
#include <QString>

class QRandomGenerator;

namespace docs {

inline constexpr int kHiddenBlockLength = 64;
inline constexpr int kHiddenValueMaxLength = 60;

// Messages as the user sees them.
QString MaskingTooLongMessage(); // "Первышено количество символов, не более 60"
QString MaskingEncodeErrorMessage(); // "Ошибка в кодируемой строке"
QString MaskingDecodeErrorMessage(); // "Ошибка в декодируемой строке"

// Block: two-digit length, odd-length flag, the value (after one "0" when its
// length is odd) centred in 60 characters of filler, one filler letter.
// A value longer than 60 characters is refused.
QString PackHiddenValue(const QString& value, QString* error = nullptr);
// The same with the given random generator (for reproducible blocks).
QString PackHiddenValue(const QString& value, QRandomGenerator& random, QString* error = nullptr);
// The value of a block. An empty block gives empty text without a message; a
// block that is not a well-formed 64-character block gives empty text and the
// decoding message.
QString UnpackHiddenValue(const QString& block, QString* error = nullptr);

// Fixed transposition of the 64 positions and its inverse. Scrambling refuses
// any text that is not 64 characters long (empty included); unscrambling an
// empty text gives empty text without a message.
QString ScrambleBlock64(const QString& block, QString* error = nullptr);
QString UnscrambleBlock64(const QString& text, QString* error = nullptr);

// The whole round: value -> stored text, stored text -> value. On the first
// failing step the result is empty and `error` holds that step's message.
QString MaskDocumentField(const QString& value, QString* error = nullptr);
QString UnmaskDocumentField(const QString& stored, QString* error = nullptr);

} // namespace docs
