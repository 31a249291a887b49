#pragma once
// A case's new number: its date moved into another year (it takes a number
// of that year) or a number typed into its number field. A case is numbered
// per department, year and supervision type; what names it by its number
// (its representations, by the number, the object and the supervision, the
// year deciding between cases of one number: schema/ownership.cpp) follows
// it in the number's own write, with the case locked, or the number is
// refused and nothing is written. Where the department's resolutions take
// the number of their case, a resolution numbered so takes the new number
// too, with the cases joined into it.
#include "platform/db/database.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace adminpractice {

// How every refusal of a number ends, as the card says it.
inline const QString kCaseNotSaved = QStringLiteral("\rДело не сохранено.");
// Another user is giving a number of the same series at this moment: nothing
// is refused, the write may be tried again.
inline const QString kCaseNumberBusy = QStringLiteral(
    "Номер дела сейчас изменяет другой пользователь. Подождите несколько секунд и повторите.");

// Why the number cannot be the case's: another case of the same department,
// year and supervision type has it (that case named), or it is empty. Empty
// when it may be. Read in t.
QString caseNumberRefusal(db::Database& db, db::Transaction& t, const QVariant& raion, const QVariant& uni,
                          const QVariant& year, const QVariant& typNadzor, const QVariant& nom);

// The case's number as a write stores it, in t (written: the case's values
// by upper-case column: ID_RAION and UNI, the new NOM and NOM_GOD, and NOM1
// and NUM_POST only when the write sets them itself, which then stand).
// The case's row is locked first; nothing happens when its stored number is
// the same. Otherwise every row naming the case by its number takes the new
// one, the resolution number follows where it is tied to the case number,
// and the case's row gets the new number. Raises db::Error (t to be undone)
// when the number is refused (caseNumberRefusal), or when a row naming the
// case would then belong to another case, or a row naming another case (or
// none) to this one; a db::ConflictError when read (NOM and NOM_GOD as the
// writer read them, when given) is not what is stored.
void carryCaseNumber(db::Database& db, db::Transaction& t, const QVariantMap& written, const QVariantMap& read = {});

} // namespace adminpractice
