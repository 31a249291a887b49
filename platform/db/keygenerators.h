#pragma once
// Generators and the keys they hand out: each declared with the table and
// column its values go to, so that a generator left behind the stored keys
// (rows written with keys of their own, by a script or a merge) can be found
// and moved up to them before it hands out a key another row holds.
#include "platform/db/database.h"

#include <QString>
#include <vector>

namespace db {

// How the stored key holds the generator's value.
enum class KeyForm {
    Whole,            // the column is the value
    CodeNumber,       // a text code: the value after its three-character prefix (OBJCT.COD_IDENT)
    DepartmentNumber, // a department code: the value is its last three digits (DISP_RAION.COD)
};

struct KeyGenerator {
    const char* generator;
    const char* table;
    const char* column;
    KeyForm form = KeyForm::Whole;
};

// The largest value of the generator the table's rows hold (0 when none).
// A code whose number part is not a number does not count.
qint64 largestKey(Database& d, Transaction& t, const KeyGenerator& g);
// The generator's current value (the last one handed out).
qint64 generatorValue(Database& d, Transaction& t, const QString& generator);

// Raises every generator of the list that stands below the largest key of its
// rows to that key, so that the next value it gives is free; none is lowered.
// Raises db::Error naming the entry when its generator, table or column is
// missing. Returns how many were raised.
int raiseKeyGenerators(Database& d, const std::vector<KeyGenerator>& list);

} // namespace db
