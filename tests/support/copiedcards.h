#pragma once
// Copied object cards for the tests of reports, journals, plans and lists.
// A department may keep a second card under an object's code (a card copied
// by hand); whatever joins a record to its object by code must still list and
// count the record once. After the call every card of the database with a
// code has such a copy, and so has every card written later (a trigger keeps
// the copy in step with its card, and deletes it with the card):
// - the copy's key is the card's plus kCopiedCardOffset (the card keeps the
//   lowest key of its code);
// - the copy is archived (ARJ 'Y'), so that the counts of current cards stay
//   as they are; every other column is the card's, so that a record joined to
//   both cards shows, counts and splits twice.
#include <QString>

namespace db {
class Database;
}

namespace testing_support {

constexpr int kCopiedCardOffset = 100000000;

void installCopiedCards(db::Database& database);

// Takes the copies and their triggers away again: for a list of the cards
// themselves (archived ones too), where each copy is a card of its own.
void removeCopiedCards(db::Database& database);

// Cards with a key below the offset: the cards as the test wrote them.
inline QString ownCards(const QString& alias)
{
    return alias + QStringLiteral(".OBJCT_COD<") + QString::number(kCopiedCardOffset);
}

} // namespace testing_support
