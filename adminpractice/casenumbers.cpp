/*
 * Holds the fixed outcome and status texts and the rules that depend on them: formatting amounts,
 * building and parsing the payment identifier, and checking a fine against its article. A person's
 * status is turned into its position in personStatuses(), and that index drives the genitive text,
 * the identifier digit and the choice of fine bounds. The functions keep no state beyond the
 * constant lists.
 */
#include "adminpractice/casenumbers.h"

#include "documents/check_digits.h"

#include <QDate>

namespace adminpractice {

const QStringList& outcomeTexts()
{
    static const QStringList t{
        kWarning,
        kFine,
        kSuspension,
        QStringLiteral("Прекрашение по ст.24.5"),
        QStringLiteral("Прекрашение по ст.2.9"),
        QStringLiteral("Прекр.(преступление)"),
        QStringLiteral("Возвращено на дораб."),
        kNotHeard,
        kInOtherCase,
        QStringLiteral("Арест до 15суток"),
        QStringLiteral("Дисквалификация ДЛ"),
        kFineWithConfiscation,
        QStringLiteral("Обязательные работы до 50 часов"),
    };
    return t;
}

// The order is part of the contract: statusGenitive() has a parallel list, fineBounds() switches
// on the index and caseIdentifier() passes it on as the status. Reordering would change all three.
const QStringList& personStatuses()
{
    static const QStringList s{QStringLiteral("Индивид. предпр."), QStringLiteral("Юридическое лицо"),
                               QStringLiteral("Должностное лицо"), QStringLiteral("Гражданское лицо")};
    return s;
}

QString statusGenitive(const QString& status)
{
    static const QStringList g{QStringLiteral("индивидуального предпринимателя"), QStringLiteral("юридического лица"),
                               QStringLiteral("должностного лица"), QStringLiteral("гражданского лица")};
    const int i = personStatuses().indexOf(status);
    // The text must match exactly, as it is not trimmed here; an unknown status gives an empty
    // string.
    return i < 0 ? QString() : g[i];
}

bool isFineOutcome(const QString& outcome)
{
    const QString t = outcome.trimmed();
    return t == kFine || t == kFineWithConfiscation;
}

QString amountText(const db::Decimal& amount)
{
    QString t = amount.toString(QLatin1Char(','));
    // Zeros are cut only after a comma, otherwise 1500 would become 15. "1500,50" gives "1500,5",
    // and "1500,00" loses its zeros and then the comma.
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t;
}

bool isWholeRoubles(const db::Decimal& amount) { return amount.rescaled(0).rescaled(amount.scale()) == amount; }

// ---------------------------------------------------------------- identification number

CaseIdentifier caseIdentifier(const IdentifierInput& in, const QString& regionPrefix)
{
    CaseIdentifier out;
    const int status = personStatuses().indexOf(in.status.trimmed());
    // The outcome only has to contain the fine text, so wording around it does not matter. An
    // unknown status gives -1 and makes the number not due.
    out.due = (in.postKind == 1 || in.postKind == 3) && !in.caseNumber.trimmed().isEmpty() &&
              in.outcome.contains(kFine) && !decidedElsewhere(in.caseKind) && status >= 0;
    // Not due leaves both number and reason empty; a number that is due but cannot be built
    // carries a reason.
    if (!out.due)
        return out;
    const QString nom = in.caseNumber.trimmed();
    // The case number has four positions in the identifier, so a longer one is refused instead of
    // cut.
    if (nom.size() > 4) {
        out.reason = QStringLiteral("Идентификационный номер не формируется: номер дела %1 длиннее 4 цифр").arg(nom);
        return out;
    }
    out.number = docs::BuildPaymentIdentifier(QString::number(in.departmentCode), nom, in.caseYear, status,
                                              in.supervisionType, regionPrefix);
    if (out.number.isEmpty())
        out.reason = QStringLiteral("Идентификационный номер не формируется: код подразделения %1 не укладывается "
                                    "в 6 позиций")
                         .arg(in.departmentCode);
    return out;
}

std::optional<ParsedIdentifier> parseIdentifier(const QString& text, const QString& regionPrefix)
{
    const QString t = text.trimmed();
    // Validated before slicing, because the fields below are taken purely by position.
    if (!docs::PaymentIdentifierIsValid(t))
        return std::nullopt;
    ParsedIdentifier p;
    // Positions: 6 department, 4 case, 2 year, 1 status, 1 supervision. A text starting
    // 12345600422413 gives department 123456, case 42, year 24, status 1 and supervision 3;
    // leading zeros are lost.
    p.department = t.left(6).toInt();
    // With prefix "123", department 123456 also yields the short number 456. Another prefix length
    // would not line up with the three digits read here.
    if (regionPrefix.size() == 3 && t.startsWith(regionPrefix))
        p.shortDepartment = t.mid(3, 3).toInt();
    p.caseNumber = t.mid(6, 4).toInt();
    p.year = t.mid(10, 2).toInt();
    p.status = t.mid(12, 1).toInt();
    p.supervisionType = t.mid(13, 1).toInt();
    return p;
}

// ---------------------------------------------------------------- fine bounds

FineBounds fineBounds(const ArticleBounds& a, const QString& status)
{
    std::optional<int> lo, hi;
    const int i = personStatuses().indexOf(status.trimmed());
    switch (i) {
    case 0:
        // An entrepreneur without bounds of his own takes those of an official. Both ends come
        // from the same pair and are never mixed.
        if (a.ipL) {
            lo = a.ipL;
            hi = a.ipH;
        } else {
            lo = a.dolL;
            hi = a.dolH;
        }
        break;
    case 1:
        lo = a.ulL;
        hi = a.ulH;
        break;
    case 2:
        lo = a.dolL;
        hi = a.dolH;
        break;
    case 3:
        lo = a.flL;
        hi = a.flH;
        break;
    default:
        // An unknown status gets empty bounds, which checkFine() reports as NotSet.
        return {};
    }
    FineBounds b;
    b.lower = lo;
    b.upper = hi.value_or(0);
    // An upper bound held as 2 stands for 2000000. Without this a fine of 500000 would be compared
    // with 2 and reported as too high.
    if (b.upper == 2)
        b.upper = 2000000;
    return b;
}

FineCheck checkFine(const QString& amountText, const FineBounds& bounds, const QString& status,
                    const QDate& resolutionDate)
{
    FineCheck c;
    bool whole = false;
    const qint64 amount = amountText.trimmed().toLongLong(&whole);
    // Amounts that are not whole numbers, such as "1500,5" or an empty text, and resolutions
    // without a valid date or dated before 1 June 2012 are not judged: the default result goes
    // back.
    if (!whole || !resolutionDate.isValid() || resolutionDate < QDate(2012, 6, 1))
        return c;
    if (!bounds.lower) {
        c.verdict = FineCheck::Verdict::NotSet;
        c.message = QStringLiteral("Для ") + statusGenitive(status) + QStringLiteral(" данной статьей штраф не установлен");
        return c;
    }
    const QString range = QString::number(*bounds.lower) + QStringLiteral("р. - ") + QString::number(bounds.upper) +
                          QStringLiteral("р.)") + QStringLiteral("\r\r") +
                          QStringLiteral("Оставить введеный размер штрафа без изменения?");
    // Both bounds are allowed values: for 1000 to 2000, 2000 passes, 2001 is Above and 999 is
    // Below. The message ends in a question, so keeping the amount is left to the caller.
    if (amount > bounds.upper) {
        c.verdict = FineCheck::Verdict::Above;
        c.message = QStringLiteral("Размер штрафа выше чем предусмотрено статьей КоАП (") + range;
    } else if (amount < *bounds.lower) {
        c.verdict = FineCheck::Verdict::Below;
        c.message = QStringLiteral("Размер штрафа ниже чем предусмотрено статьей КоАП (") + range;
    }
    return c;
}

} // namespace adminpractice
