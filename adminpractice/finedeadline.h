#pragma once
// The payment deadline of a fine and whether it is overdue: one routine for
// the case card's execution page, the journal's colours and its stage filter.
//
// The deadline follows from the stored dates: instalments (OP_DAT_V7) win
// over a deferral (OP_DAT_V6); without either the fine is paid voluntarily
// by the first working day after the resolution was handed over
// (DAT_VR_POST) plus 70 days. A fine is open while its payments are missing:
// the one payment (DAT_ISP) of a voluntary payment, the first (SUM_PL_1) of a
// deferral, any of the three of instalments. An open fine is overdue from
// the day after its deadline and "near" in the ten days up to it.
#include <QDate>
#include <QString>

namespace adminpractice {

enum class ExecutionKind { Voluntary, Deferral, Instalments };

// The dates and payments of a case that decide its deadline.
struct FineDates {
    QDate handedOver;   // DAT_VR_POST
    QDate deferral;     // OP_DAT_V6
    QDate instalments;  // OP_DAT_V7
    QDate paid;         // DAT_ISP
    bool sum1 = false;  // SUM_PL_1 set
    bool sum2 = false;  // SUM_PL_2 set
    bool sum3 = false;  // SUM_PL_3 set
};

ExecutionKind executionKind(const FineDates& d);
// The voluntary payment's deadline for a handing-over date (invalid for none).
QDate voluntaryDeadline(const QDate& handedOver);
// The deadline of the fine's execution kind; invalid when it has none.
QDate paymentDeadline(const FineDates& d);
// Whether payments are still missing for the execution kind.
bool paymentsMissing(const FineDates& d);

enum class FineTerm { None, Near, Overdue };
// Near: open and 0..9 days left; Overdue: open and today past the deadline.
FineTerm fineTerm(const FineDates& d, const QDate& today);

// The latest handing-over date whose voluntary deadline lies before `day`
// (every earlier one does too: the deadline grows with the date). The
// statements compare DAT_VR_POST with it instead of counting working days.
QDate lastHandedOverBefore(const QDate& day);

// Whether a case's fine is in force: the outcome "Штраф", a case the
// inspectorate decides (kinds 9, 13, 14), not passed to the bailiffs and not
// cancelled.
bool fineInForce(const QString& outcome, int caseKind, const QDate& bailiffs, const QString& executor);
// The four cancellations of "Кем исполнено".
bool isCancellation(const QString& executor);

} // namespace adminpractice
