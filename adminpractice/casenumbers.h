#pragma once
// Numbers of an administrative case that need no screen: the fine's
// identification number (made by docs::BuildPaymentIdentifier) and the one
// parser that reads it back, the outcome texts, the fine bounds of an
// article, and how an amount is shown.
#include "platform/db/decimal.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace adminpractice {

// ---------------------------------------------------------------- outcomes and statuses

inline const QString kNotHeard = QStringLiteral("Не рассмотренно");
inline const QString kInOtherCase = QStringLiteral("В другом ДАП");
inline const QString kFine = QStringLiteral("Штраф");
inline const QString kFineWithConfiscation = QStringLiteral("Штраф с конфискацией");
inline const QString kWarning = QStringLiteral("Предупреждение");
inline const QString kSuspension = QStringLiteral("Приост.деятельности");

// The outcome texts of the hearing, in list order.
const QStringList& outcomeTexts();
// The person statuses, in list order (index = the identifier's status digit).
const QStringList& personStatuses();
// "Юридическое лицо" -> "юридического лица" and the other three; empty for others.
QString statusGenitive(const QString& status);

// A fine outcome: "Штраф" or "Штраф с конфискацией". Every rule about the fine
// field, the payment document and clearing SUMMA asks this one question.
bool isFineOutcome(const QString& outcome);
// Cases of kinds 10 to 12 are decided outside the inspectorate.
inline bool decidedElsewhere(int kind) { return kind >= 10 && kind <= 12; }

// ---------------------------------------------------------------- amounts

// An amount as the card and the documents show it: no trailing zero
// decimals, a comma before kopecks ("1000", "1500,5", "1500,25").
QString amountText(const db::Decimal& amount);
// Whether an amount is whole roubles.
bool isWholeRoubles(const db::Decimal& amount);

// ---------------------------------------------------------------- identification number

// The inputs of a fine's identification number, as the case row holds them.
struct IdentifierInput {
    int departmentCode = 0;    // ID_RAION
    QString caseNumber;        // NOM as text
    QString caseYear;          // NOM_GOD as text
    QString status;            // LISO
    int supervisionType = 0;   // TYP_NADZOR
    int postKind = 0;          // OB_ADMDELO.POST_TIP (0: no resolution / no row)
    QString outcome;           // TIP_AD_PR
    int caseKind = 0;          // TIP_O
};

// The number, or why there is none.
struct CaseIdentifier {
    QString number;   // fifteen digits; empty when none was formed
    QString reason;   // why no number was formed (empty when none is due or one was formed)
    bool due = false; // the case is a fine imposed by the inspectorate's resolution
};

// Formed only for a penalty resolution (POST_TIP 1 or 3), a case number, a
// fine outcome, a case kind heard by the inspectorate and a chosen status. A
// due number that does not fit its positions (a case number above 9999) is
// not formed: the reason says so instead of a number naming another case.
CaseIdentifier caseIdentifier(const IdentifierInput& in, const QString& regionPrefix);

// What an identification number says.
struct ParsedIdentifier {
    int department = 0;                 // positions 1-6 as the full code
    std::optional<int> shortDepartment; // positions 4-6 when 1-3 are the region prefix
    int caseNumber = 0;                 // positions 7-10
    int year = 0;                       // positions 11-12 (two digits)
    int status = 0;                     // position 13
    int supervisionType = 0;            // position 14
    // Whether the number names this department (full or short code).
    bool names(int departmentCode) const
    {
        return departmentCode == department || (shortDepartment && *shortDepartment == departmentCode);
    }
};
// Reads fifteen digits whose check digit is right; anything else gives nothing.
std::optional<ParsedIdentifier> parseIdentifier(const QString& text, const QString& regionPrefix);

// ---------------------------------------------------------------- fine bounds

// The bounds of an article (AGS_ST) for the person statuses.
struct ArticleBounds {
    std::optional<int> ipL, ipH, ulL, ulH, dolL, dolH, flL, flH;
};
struct FineBounds {
    std::optional<int> lower; // no lower bound: no fine is set for the status
    qint64 upper = 0;         // a stored 2 means two million; missing reads 0
};
FineBounds fineBounds(const ArticleBounds& a, const QString& status);

// The check of a typed fine against its bounds.
struct FineCheck {
    enum class Verdict { Nothing, Above, Below, NotSet } verdict = Verdict::Nothing;
    QString message; // the question (Above, Below) or the information (NotSet)
};
// amountText is the fine field's text: only a whole number is checked. The
// check applies to resolutions issued from 01.06.2012 on.
FineCheck checkFine(const QString& amountText, const FineBounds& bounds, const QString& status,
                    const QDate& resolutionDate);

} // namespace adminpractice
