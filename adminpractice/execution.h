#pragma once
// The execution of the penalty ("Исполнение ДАП"), without a screen: the
// execution kind that follows from the stored deadlines, the deadlines of
// deferral and instalments, the voluntary payment's deadline, the three
// payment slots with their remainder, the overpayment guard and the date the
// case goes to the bailiffs.
//
// The kind is not stored: OP_DAT_V7 set means instalments, else OP_DAT_V6
// set means deferral, else voluntary payment.
#include "adminpractice/finedeadline.h"
#include "platform/db/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace adminpractice {

class AdmCaseLogic;

inline const QString kOverpaid = QStringLiteral("Сумма платежа больше чем назначенный штраф");
inline const QString kRemainderExceeded = QStringLiteral("Cумма превышена");
inline const QString kBailiffDateMissing = QStringLiteral("Введите дату извещения судебному пристову\n");
inline const QString kHandingDateHint = QStringLiteral("Введите дату ручения постановления");
// Payment document numbers: the width of their columns.
inline constexpr int kPaymentNumberLength = 20;

// ExecutionKind (finedeadline.h): its values are the kind box's items.

// "Добровольная оплата", "Отсрочка (2 мес.)", "Рассрочка (3 мес.)".
const QStringList& executionKindTexts();
ExecutionKind executionKindOf(const QDate& deferral, const QDate& instalments);

QDate deferralDeadline(const QDate& resolutionDate);   // + 3 months + 10 days
QDate instalmentDeadline(const QDate& resolutionDate); // + 5 months + 10 days
// The voluntary payment's deadline: two working days counted from the
// handing date plus 70 days; none when the resolution was handed over 72
// months or more before today.
QDate voluntaryDeadline(const QDate& handed, const QDate& today);

// What a payment amount edit accepts: digits and one "," or "." followed by
// at most two decimals.
QString amountPattern();
// An amount typed into a payment field; nothing when it is no amount (an
// empty text is nothing too).
std::optional<db::Decimal> typedAmount(const QString& text);
// The remainder's text: the fine minus the three payments (each 0 when not an
// amount), "Cумма превышена" when negative.
QString remainderText(const db::Decimal& fine, const QString& p1, const QString& p2, const QString& p3);

// The page's state after the kind was applied.
struct ExecutionView {
    ExecutionKind kind = ExecutionKind::Voluntary;
    QString hint;            // the label beside the box
    bool deadlineShown = false;
    QDate deadline;          // the deferral's or the instalments' deadline
    bool instalmentsShown = false;
    QString remainder;
};

class ExecutionLogic {
public:
    explicit ExecutionLogic(AdmCaseLogic& card) : card_(card) {}

    // The kind of the case shown (run whenever the case shown changes).
    ExecutionKind reset() const;
    // Applies a kind: the deadlines it sets (the other cleared) stored at
    // once; a row it did not change is left as it is.
    ExecutionView apply(ExecutionKind kind, const QDate& today = QDate::currentDate());
    // ClearDBText: after a payment field was left. With the three payments
    // above the fine the user is told and the field emptied and stored.
    // Returns whether it was emptied.
    bool ClearDBText(const QString& field);
    // The remainder of the stored fine and payments.
    QString remainder() const;
    // "Печать извещения СП": DAT_PRINUD from the handing date + 40 days when
    // empty. False (with the message, nothing printed) when no date results.
    bool prepareBailiffNotice();

private:
    AdmCaseLogic& card_;
};

} // namespace adminpractice
