/*
 * Checks and builds numbers that end in control digits: the Russian taxpayer number (INN) and a
 * 15-digit payment identifier. Both rest on weighted digit sums modulo 11, with different weights
 * and a different treatment of remainder 10. AppendCheckDigit is the single source of the
 * identifier's last digit: building calls it, and validation recomputes with it and compares.
 */
#include "documents/check_digits.h"

#include "platform/text/russian_text.h"

#include <array>

using namespace Qt::StringLiterals;

namespace docs {

namespace {

// Accepts ASCII digits only, because digitAt subtracts '0' and would give nonsense for other
// Unicode digits. Empty text is refused.
bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

int digitAt(QStringView s, int i) { return s.at(i).unicode() - u'0'; }

// Control digit of the first weights.size() digits of s.
template <std::size_t N>
int innControlDigit(QStringView s, const std::array<int, N>& weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i)
        sum += digitAt(s, int(i)) * weights[i];
    // Remainder 10 becomes 0. For 123456789 with kW10 the sum is 279 and 279 % 11 = 4, so
    // 1234567894 is valid.
    return sum % 11 % 10;
}

} // namespace

bool InnIsValid(const QString& inn)
{
    if ((inn.size() != 10 && inn.size() != 12) || !allDigits(inn))
        return false;
    // All zeros sum to 0 and would match their own control digit.
    if (inn == u"0000000000" || inn == u"000000000000")
        return false;
    if (inn.size() == 10) {
        static constexpr std::array<int, 9> kW10 = {2, 4, 10, 3, 5, 9, 4, 6, 8};
        return innControlDigit(inn, kW10) == digitAt(inn, 9);
    }
    static constexpr std::array<int, 10> kW11 = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr std::array<int, 11> kW12 = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    // The second control digit also covers the first.
    return innControlDigit(inn, kW11) == digitAt(inn, 10)
        && innControlDigit(inn, kW12) == digitAt(inn, 11);
}

// Short text is filled with zeros on the right; of longer text only the first 14 characters are
// weighed, but the digit goes after the whole.
QString AppendCheckDigit(const QString& text)
{
    QString t = text;
    if (t.size() < 14)
        t += QString(14 - t.size(), u'0');
    const QStringView head = QStringView(t).left(14);
    if (!allDigits(head))
        return {};
    auto remainder = [&](int shift) {
        int sum = 0;
        for (int i = 0; i < 14; ++i) {
            const int base = i < 10 ? i : i - 10; // weights 1..10, then 1..4
            const int weight = (base + shift) % 10 + 1;
            sum += digitAt(head, i) * weight;
        }
        return sum % 11;
    };
    int r = remainder(0);
    // Shift 2 makes the weights 3..10, 1, 2, then 3..6. A second remainder of 10 gives digit 0.
    if (r == 10)
        r = remainder(2);
    if (r == 10)
        r = 0;
    return t + QChar(u'0' + r);
}

bool PaymentIdentifierIsValid(const QString& identifier)
{
    return identifier.size() == 15 && allDigits(identifier)
        && AppendCheckDigit(identifier.left(14)) == identifier;
}

int OffenderKindCode(const QString& offenderKind)
{
    if (offenderKind == u"Юридическое лицо")
        return 1;
    if (offenderKind == u"Должностное лицо")
        return 2;
    if (offenderKind == u"Гражданское лицо")
        return 3;
    return 0; // "Индивид. предпр.", empty or unknown
}

QString BuildPaymentIdentifier(const QString& departmentCode, const QString& documentNumber,
                               const QString& documentYear, int offenderKindCode,
                               int supervisionType, const QString& regionPrefix)
{
    const QString code = departmentCode.trimmed();
    const QString number = documentNumber.trimmed();
    const QString year = documentYear.trimmed();
    if (!allDigits(code) || code.size() > 6 || !allDigits(number) || number.size() > 4
        || !allDigits(year) || (year.size() != 2 && year.size() != 4))
        return {};
    if (offenderKindCode < 0 || offenderKindCode > 9 || supervisionType < 0
        || supervisionType > 9)
        return {};
    QString department;
    // Longer codes ignore the prefix: "1234" becomes "001234".
    if (code.size() > 3) {
        department = rutext::PadLeftZeros(code, 6);
    } else {
        if (regionPrefix.size() != 3 || !allDigits(regionPrefix))
            return {};
        department = regionPrefix + rutext::PadLeftZeros(code, 3);
    }
    // 6+4+2+1+1 = 14 digits, so nothing is padded later. Prefix 045, code 12, number 57, year
    // 2024, kind 1, supervision 3 give 04501200572413; sum 180, digit 4.
    const QString body = department + rutext::PadLeftZeros(number, 4) + year.right(2)
        + QString::number(offenderKindCode) + QString::number(supervisionType);
    return AppendCheckDigit(body);
}

} // namespace docs
