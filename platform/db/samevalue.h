#pragma once
// How a dataset compares the values of a column (shared by its source files).
#include "platform/db/dataset.h"

namespace db::detail {

// Whether a and b are the same value of a column of type t: null equals only
// null, texts as o says (whole or by prefix, with or without case), numbers
// exactly whatever type holds them, dates as dates.
bool sameValue(const QVariant& a, const QVariant& b, const LocateOptions& o, FieldType t);

} // namespace db::detail
