// The execution of a penalty: the kind that follows from the stored
// deadlines, the deadlines of each kind, the voluntary deadline over the
// weekdays, the payments' remainder and overpayment, the bailiffs' date.
#include "adminpractice/admcase.h"
#include "adminpractice/execution.h"
#include "shell/datamodule.h"
#include "tests/adminpractice/case_fixture.h"

using namespace acttest;
using namespace adminpractice;

namespace {

// Checks how a fine is executed, in two layers. The ExecutionRules tests call free functions on
// plain dates and amounts, with today passed in where it matters. The Execution tests store a
// fined case, open its card, drive ExecutionLogic on the card's current row and read the columns
// back from OB_ADMPR. The two deadlines OP_DAT_V6 and OP_DAT_V7 tie the steps together: apply
// fills one and empties the other, or empties both, and reset reads the kind back from them.
TEST(ExecutionRules, TheKindFollowsTheDeadlinesInstalmentsWinning)
{
    const QDate d(2014, 5, 1);
    EXPECT_EQ(executionKindOf(QDate(), QDate()), ExecutionKind::Voluntary);
    EXPECT_EQ(executionKindOf(d, QDate()), ExecutionKind::Deferral);
    EXPECT_EQ(executionKindOf(QDate(), d), ExecutionKind::Instalments);
    EXPECT_EQ(executionKindOf(d, d), ExecutionKind::Instalments);
}

// Each row expects the first weekday after the seventieth day. 22.01.2024 plus 70 days is Monday
// 01.04, so the deadline is Tuesday 02.04; a seventieth day on Friday 05.04, Saturday 06.04 or
// Sunday 07.04 leads to Monday 08.04 in all three cases.
TEST(ExecutionRules, TheVoluntaryDeadlineIsTheSecondWorkingDayAfterSeventyDays)
{
    struct Case {
        const char* name;
        QDate handed;
        QDate due;
    };
    // 70 days after the handing date, then two working days counted from it.
    const Case cases[] = {
        {"seventieth day a Monday", QDate(2024, 1, 22), QDate(2024, 4, 2)},
        {"seventieth day a Thursday", QDate(2024, 1, 25), QDate(2024, 4, 5)},
        {"seventieth day a Friday", QDate(2024, 1, 26), QDate(2024, 4, 8)},
        {"seventieth day a Saturday", QDate(2024, 1, 27), QDate(2024, 4, 8)},
        {"seventieth day a Sunday", QDate(2024, 1, 28), QDate(2024, 4, 8)},
    };
    // A fixed today keeps the 72-month limit from depending on the day the tests run.
    const QDate today(2024, 6, 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(voluntaryDeadline(k.handed, today), k.due);
    }
}

TEST(ExecutionRules, AResolutionHandedSeventyTwoMonthsAgoHasNoDeadline)
{
    const QDate today(2024, 6, 1);
    // The limit is inclusive: 01.06.2018 is exactly 72 months before 01.06.2024 and gives no
    // deadline, while a handing date one day later still gives one.
    EXPECT_FALSE(voluntaryDeadline(QDate(2018, 6, 1), today).isValid());
    EXPECT_TRUE(voluntaryDeadline(QDate(2018, 6, 2), today).isValid());
    EXPECT_FALSE(voluntaryDeadline(QDate(), today).isValid());
}

TEST(ExecutionRules, AmountsTakeOneSeparatorAndTwoDecimals)
{
    struct Case {
        QString text;
        std::optional<QString> amount; // as amountText shows it
    };
    const Case cases[] = {
        {QStringLiteral("1500"), QStringLiteral("1500")},   {QStringLiteral("1500,5"), QStringLiteral("1500,5")},
        {QStringLiteral("1500.25"), QStringLiteral("1500,25")}, {QStringLiteral("1500,255"), std::nullopt},
        {QStringLiteral("15,00,1"), std::nullopt},          {QStringLiteral("15a"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        const std::optional<db::Decimal> a = typedAmount(k.text);
        // Stops the test on a mismatch, so that below a parsed amount implies an expected one and
        // k.amount can be dereferenced.
        ASSERT_EQ(a.has_value(), k.amount.has_value());
        if (a)
            EXPECT_EQ(amountText(*a), *k.amount);
    }
}

TEST(ExecutionRules, TheRemainderIsTheFineLessAllThreePaymentsExactly)
{
    const db::Decimal fine(150050, 2); // 1500,50
    EXPECT_EQ(remainderText(fine, QStringLiteral("500"), QStringLiteral("500,25"), QString()), QStringLiteral("500,25"));
    // 1500,50 less 0,50 has to show as 1500 with no decimals left over; sums such as 0,1 + 0,2 are
    // inexact in binary floating point, so this also guards the decimal arithmetic.
    EXPECT_EQ(remainderText(fine, QStringLiteral("0,1"), QStringLiteral("0,2"), QStringLiteral("0,2")),
              QStringLiteral("1500"));
    EXPECT_EQ(remainderText(fine, QStringLiteral("500"), QStringLiteral("500"), QStringLiteral("500,5")),
              QStringLiteral("0"));
    // The payments make 1501 against a fine of 1500,50, so a message comes back in place of a
    // negative remainder.
    EXPECT_EQ(remainderText(fine, QStringLiteral("1000"), QStringLiteral("500"), QStringLiteral("1")), kRemainderExceeded);
    // Text that is not an amount counts as no payment, just as an empty field does.
    EXPECT_EQ(remainderText(fine, QStringLiteral("abc"), QString(), QString()), QStringLiteral("1500,5"));
}

class Execution : public CaseTest {
protected:
    // Stores a case with a fine of 1000 decided on 05.05.2014 and returns its UNI. An invalid
    // handing date is written as NULL, which is how the tests get a resolution not yet handed
    // over. The update bypasses the card, so call this before opening one.
    int fined(const QDate& handed = QDate(2014, 5, 10))
    {
        const int c = addCase({.tipAdPr = kFine, .summa = 1000, .datPost = QDate(2014, 5, 5), .nom1 = 1}, 1);
        exec(QStringLiteral("update OB_ADMPR set DAT_VR_POST=:D where UNI=:U"),
             {{QStringLiteral("D"), handed.isValid() ? QVariant(handed) : QVariant()}, {QStringLiteral("U"), c}});
        return c;
    }
};

TEST_F(Execution, EachKindStoresItsDeadlineAndClearsTheOther)
{
    const int c = fined();
    auto card = on(c);
    ExecutionLogic e(*card);
    EXPECT_EQ(e.reset(), ExecutionKind::Voluntary);

    // Both deadlines run from the decision date 05.05, not from the handing date 10.05.
    ExecutionView v = e.apply(ExecutionKind::Deferral);
    EXPECT_TRUE(v.deadlineShown);
    EXPECT_FALSE(v.instalmentsShown);
    EXPECT_EQ(caseValue(c, "OP_DAT_V6").toDate(), QDate(2014, 8, 15)); // 05.05 + 3 months + 10 days
    EXPECT_TRUE(caseValue(c, "OP_DAT_V7").isNull());
    EXPECT_EQ(e.reset(), ExecutionKind::Deferral);

    v = e.apply(ExecutionKind::Instalments);
    EXPECT_TRUE(v.instalmentsShown);
    EXPECT_EQ(v.deadline, QDate(2014, 10, 15)); // + 5 months + 10 days
    EXPECT_EQ(caseValue(c, "OP_DAT_V7").toDate(), QDate(2014, 10, 15));
    EXPECT_TRUE(caseValue(c, "OP_DAT_V6").isNull());
    EXPECT_EQ(v.remainder, QStringLiteral("1000"));
    EXPECT_EQ(e.reset(), ExecutionKind::Instalments);

    // The date given here serves as today: the handing date of 2014 has to lie within 72 months of
    // it, otherwise no deadline would be computed and the hint could not show one.
    v = e.apply(ExecutionKind::Voluntary, QDate(2014, 6, 1));
    EXPECT_TRUE(caseValue(c, "OP_DAT_V6").isNull());
    EXPECT_TRUE(caseValue(c, "OP_DAT_V7").isNull());
    EXPECT_FALSE(v.deadlineShown);
    EXPECT_EQ(v.hint, QStringLiteral("21.07.2014")); // 10.05 + 70 = 19.07 (Saturday) -> Monday
}

TEST_F(Execution, VoluntaryPaymentWithoutAHandingDateAsksForIt)
{
    const int c = fined(QDate());
    auto card = on(c);
    ExecutionLogic e(*card);
    const ExecutionView v = e.apply(ExecutionKind::Voluntary);
    EXPECT_EQ(v.hint, kHandingDateHint);
}

TEST_F(Execution, AnOverpaymentEmptiesTheFieldLeftAndTheRemainderShowsTheRest)
{
    const int c = fined();
    exec(QStringLiteral("update OB_ADMPR set SUM_PL_1=600, SUM_PL_2=500.50 where UNI=:U"), {{QStringLiteral("U"), c}});
    auto card = on(c);
    ExecutionLogic e(*card);
    // 600 + 500,50 exceeds the fine of 1000. Only the field named in the call is emptied; the
    // first payment stays, which leaves 1000 - 600 = 400.
    EXPECT_TRUE(e.ClearDBText(QStringLiteral("SUM_PL_2")));
    EXPECT_EQ(spravki(), QStringList{kOverpaid});
    EXPECT_TRUE(caseValue(c, "SUM_PL_2").isNull());
    EXPECT_EQ(caseValue(c, "SUM_PL_1").value<db::Decimal>(), db::Decimal::fromInt(600));
    EXPECT_EQ(e.remainder(), QStringLiteral("400"));

    exec(QStringLiteral("update OB_ADMPR set SUM_PL_2=399.99, SUM_PL_3=0.01 where UNI=:U"), {{QStringLiteral("U"), c}});
    // The update went straight to the table, so the card's dataset has to be read again before the
    // check sees the new payments. The message list is cleared so that the first overpayment does
    // not count below.
    card->cases().refresh();
    messages().said.clear();
    // 600 + 399,99 + 0,01 equals 1000, and only a sum above the fine is an overpayment.
    EXPECT_FALSE(e.ClearDBText(QStringLiteral("SUM_PL_3"))); // exactly the fine
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(e.remainder(), QStringLiteral("0"));
}

TEST_F(Execution, TheBailiffsDateIsTheHandingDatePlusFortyDays)
{
    const int handed = fined();
    const int notHanded = fined(QDate());
    auto card = on(handed);
    ExecutionLogic e(*card);
    EXPECT_TRUE(e.prepareBailiffNotice());
    EXPECT_EQ(caseValue(handed, "DAT_PRINUD").toDate(), QDate(2014, 6, 19));

    // The same ExecutionLogic is used after the card moves to another case, so it has to work on
    // the current row and not on the one it was created with.
    ASSERT_TRUE(card->cases().locate(QStringLiteral("UNI"), notHanded));
    EXPECT_FALSE(e.prepareBailiffNotice());
    EXPECT_EQ(spravki(), QStringList{kBailiffDateMissing});
    EXPECT_TRUE(caseValue(notHanded, "DAT_PRINUD").isNull());
}

} // namespace
