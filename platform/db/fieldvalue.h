#pragma once
// What a column's value is taken as: the dataset's conversions of what is
// written to a field, its fields' typed reading, and the comparison of values
// that locating a row and a save's check of stored values share.
#include "platform/db/dataset.h"

namespace db::detail {

// Whether a stored value equals one asked for: texts as texts (by prefix or
// without case when the options say), numbers exactly whatever their types,
// dates as dates; a null equals only a null.
bool sameValue(const QVariant& a, const QVariant& b, const LocateOptions& o, FieldType t);

} // namespace db::detail
