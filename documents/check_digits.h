#pragma once
// Control digits: the taxpayer identification number (INN) and the
// fifteen-character payment identifier of a fine.
#include <QString>

namespace docs {

// True for a 10-digit (legal entity) or 12-digit (individual) INN whose
// control digits agree with the tax service's rule. Anything that is not all
// decimal digits, of another length, or all zeros is not valid.
bool InnIsValid(const QString& inn);

// The text padded on the right with "0" to fourteen characters, followed by the
// check digit of its first fourteen characters (weights 1..10,1..4 mod 11;
// a remainder of 10 repeats with the weights shifted by two; 10 again gives 0).
// Characters after the fourteenth are kept and take no part in the digit.
// Gives empty text when one of the first fourteen characters is not a digit.
QString AppendCheckDigit(const QString& text);

// True for fifteen digits whose last one is the check digit of the first
// fourteen (how typed identifiers are accepted).
bool PaymentIdentifierIsValid(const QString& identifier);

// Offender kind digit of the identifier from the offender kind text:
// "Индивид. предпр." 0, "Юридическое лицо" 1, "Должностное лицо" 2,
// "Гражданское лицо" 3; empty or anything else 0.
int OffenderKindCode(const QString& offenderKind);

// The payment identifier of a case document:
//   1-6   department part: a code of four to six digits, left-padded with "0"
//         to six; a code of one to three digits after the region prefix,
//         left-padded with "0" to three;
//   7-10  the document number left-padded with "0" to four;
//   11-12 the last two digits of the year ("2014" or "14");
//   13    the offender kind digit (OffenderKindCode);
//   14    the supervision type (one digit);
//   15    the check digit.
// Gives empty text when a part does not fit its positions (a department code
// of more than six digits, a region prefix that is not three digits, a
// document number of more than four digits, a year that is not two or four
// digits, a supervision type outside 0..9) or is not made of digits: such an
// identifier would name another document.
QString BuildPaymentIdentifier(const QString& departmentCode, const QString& documentNumber,
                               const QString& documentYear, int offenderKindCode,
                               int supervisionType, const QString& regionPrefix);

} // namespace docs
