#pragma once
// Values of a change set as text. Written in fixed formats whatever the
// computer's regional settings: dates dd.MM.yyyy, times HH:mm:ss, a decimal
// comma without grouping. Read back into typed values by column type; the
// reader also accepts ISO dates and times and a decimal point.
#include "platform/exchange/catalogue.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace exchange {

// The text of a non-null value of the column. CHAR keeps its full length,
// trailing blanks included; a timestamp at exactly midnight is its date alone.
QString encodeValue(const QVariant& value, const ColumnInfo& column);

// The text with every character XML 1.0 cannot carry replaced by a blank.
QString xmlSafe(const QString& text);

// The typed value of a text for the column; nothing when the text is not a
// value of that type.
std::optional<QVariant> decodeValue(const QString& text, const ColumnInfo& column);

// Whether a stored value and an incoming one are the same for the merge:
// both null, or equal values, texts compared without trailing blanks.
bool sameValue(const QVariant& stored, const QVariant& incoming, const ColumnInfo& column);

} // namespace exchange
