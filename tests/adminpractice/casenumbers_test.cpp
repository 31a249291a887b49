// Numbers of a case: the identification number and its parser, the fine
// bounds, amounts as shown, and resolution numbers drawn on a real database.
#include "adminpractice/admcase.h"
#include "adminpractice/casenumbers.h"
#include "adminpractice/resolutionnumbers.h"
#include "documents/check_digits.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/case_fixture.h"

using namespace acttest;
using namespace adminpractice;

namespace {

// ---------------------------------------------------------------- identification number

IdentifierInput fineOf(int department, const QString& nom, int typ = 1)
{
    // The baseline that every identifier test starts from: a 2012 fine on a legal entity, complete
    // enough to be due a number. Tests then change one field at a time, so a different result can
    // be put down to that field.
    IdentifierInput in;
    in.departmentCode = department;
    in.caseNumber = nom;
    in.caseYear = QStringLiteral("2012");
    in.status = QStringLiteral("Юридическое лицо");
    in.supervisionType = typ;
    in.postKind = 1;
    in.outcome = kFine;
    in.caseKind = 9;
    return in;
}

// Traced through the first row, department 318033, case 27, year 2012, status 1 and supervision
// type 1 are laid side by side as 318033, 0027, 12, 1, 1. These fourteen digits plus the check
// digit 8 give 318033002712118.
TEST(CaseIdentifier, IsFormedForAFineOfTheInspectorate)
{
    struct Case {
        const char* name;
        IdentifierInput in;
        QString number;
        bool due;
    };
    // The variants down to noNumber differ from the baseline in a single field. Confiscation and
    // post kind 3 must leave the number unchanged, while the rest must make the case not due at
    // all.
    IdentifierInput confiscation = fineOf(318033, QStringLiteral("27"));
    confiscation.outcome = kFineWithConfiscation;
    IdentifierInput article286 = fineOf(318033, QStringLiteral("27"));
    article286.postKind = 3;
    IdentifierInput termination = fineOf(318033, QStringLiteral("27"));
    termination.postKind = 2;
    IdentifierInput warning = fineOf(318033, QStringLiteral("27"));
    warning.outcome = kWarning;
    IdentifierInput court = fineOf(318033, QStringLiteral("27"));
    court.caseKind = 12;
    IdentifierInput noStatus = fineOf(318033, QStringLiteral("27"));
    noStatus.status.clear();
    IdentifierInput noNumber = fineOf(318033, QString());
    // A department code of up to three digits is padded and put behind the region prefix, so 5
    // becomes 318005. A longer one is only padded to six, so 1234 becomes 001234 and carries no
    // prefix.
    const Case cases[] = {
        {"six-digit department", fineOf(318033, QStringLiteral("27")), QStringLiteral("318033002712118"), true},
        {"a confiscation fine is a fine", confiscation, QStringLiteral("318033002712118"), true},
        {"article 28.6 resolution", article286, QStringLiteral("318033002712118"), true},
        {"short department after the prefix", fineOf(5, QStringLiteral("27")), docs::AppendCheckDigit("31800500271211"),
         true},
        {"four-digit department keeps six positions", fineOf(1234, QStringLiteral("27")),
         docs::AppendCheckDigit("00123400271211"), true},
        {"termination", termination, QString(), false},
        {"warning", warning, QString(), false},
        {"heard by a court", court, QString(), false},
        {"no status", noStatus, QString(), false},
        {"no case number", noNumber, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaseIdentifier id = caseIdentifier(c.in, QStringLiteral("318"));
        EXPECT_EQ(id.number, c.number);
        EXPECT_EQ(id.due, c.due);
        // A case that is simply not due has no number and no reason either. A reason is kept for a
        // case that is due but can't be numbered, as the next test shows.
        EXPECT_TRUE(id.reason.isEmpty());
    }
}

// The case number has four positions in the identifier, so 12345 can't fit. The case stays due,
// the number stays empty rather than cut short, and the reason quotes the offending number so that
// the user can find it.
TEST(CaseIdentifier, ACaseNumberAboveFourDigitsGetsAReasonInsteadOfANumber)
{
    const CaseIdentifier id = caseIdentifier(fineOf(318033, QStringLiteral("12345")), QStringLiteral("318"));
    EXPECT_TRUE(id.due);
    EXPECT_TRUE(id.number.isEmpty());
    EXPECT_TRUE(id.reason.contains(QStringLiteral("12345")));
}

// With weights running 1 to 10 and starting over, the digits sum to 142, which leaves 10 when
// divided by 11 and can't be one digit. With the weights started at 3 instead, the sum is 132, the
// remainder 0, and 0 is appended.
TEST(CaseIdentifier, TheCheckDigitFollowsTheBuiltRule)
{
    // The second pass shifts every weight by two.
    EXPECT_EQ(docs::AppendCheckDigit(QStringLiteral("31803300251211")), QStringLiteral("318033002512110"));
}

TEST(CaseIdentifier, TheParserReadsBackWhatTheBuilderMade)
{
    // shortCode says whether a short department is expected from the parser. 318033 and 318005
    // open with the prefix 318 and so have one, but 001234 doesn't.
    struct Case {
        const char* name;
        int department;
        bool shortCode;
    };
    // A number opening with the region prefix reads both ways.
    for (const Case& c : {Case{"full code", 318033, true}, Case{"short code", 5, true},
                          Case{"four-digit code", 1234, false}}) {
        SCOPED_TRACE(c.name);
        // Supervision type 3 and a citizen's status differ from the baseline's 1 and 1, so the
        // round trip also covers other values in these two positions.
        IdentifierInput in = fineOf(c.department, QStringLiteral("27"), 3);
        in.status = QStringLiteral("Гражданское лицо");
        const QString number = caseIdentifier(in, QStringLiteral("318")).number;
        const std::optional<ParsedIdentifier> p = parseIdentifier(number, QStringLiteral("318"));
        // The assertion has to come before the dereferences below, since reading through an empty
        // optional is undefined behaviour. It leaves the whole test, so later rows aren't tried
        // after a failure.
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->names(c.department));
        EXPECT_EQ(p->shortDepartment.has_value(), c.shortCode);
        EXPECT_EQ(p->caseNumber, 27);
        // Only the last two digits of the year are stored, so 2012 comes back as 12 and the
        // century is not recoverable from the number.
        EXPECT_EQ(p->year, 12);
        EXPECT_EQ(p->status, 3);
        EXPECT_EQ(p->supervisionType, 3);
    }
    // Full and short readings of a prefixed code.
    const std::optional<ParsedIdentifier> p = parseIdentifier(QStringLiteral("318033002712118"), QStringLiteral("318"));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->names(318033));
    // 318033 without its prefix is 033, hence department 33. Code comparing departments should go
    // through names(), because either reading may be the one on record.
    EXPECT_TRUE(p->names(33));
    EXPECT_FALSE(p->names(318034));
}

TEST(CaseIdentifier, TheParserRefusesWhatIsNotAnIdentifier)
{
    // In order: a wrong last digit (7 where 8 is due), one character too few, one too many, a
    // letter in the check position, and an empty string.
    for (const char* t : {"318033002712117", "31803300271211", "3180330027121180", "31803300271211x", ""}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(parseIdentifier(QString::fromLatin1(t), QStringLiteral("318")));
    }
}

// ---------------------------------------------------------------- fines and amounts

TEST(Fine, IsCheckedAgainstTheArticlesBoundsOfTheStatus)
{
    // The bounds are picked so that each status takes a different path: legal entities have a
    // plain range, officials an upper bound of 2 that is read as two million, and citizens have no
    // lower bound, which means no fine is set for them.
    ArticleBounds a;
    a.ulL = 1000;
    a.ulH = 2000;
    a.dolL = 100;
    a.dolH = 2;
    a.flL = std::nullopt;
    struct Case {
        const char* name;
        QString amount;
        QString status;
        QDate date;
        FineCheck::Verdict verdict;
    };
    using V = FineCheck::Verdict;
    // The check starts with resolutions dated 1 June 2012, and the first two rows stand on either
    // side of that day. The entrepreneur's 50 is below only because the official's lower bound of
    // 100 is borrowed. The amount 600,5 would be below 1000 if it were checked, so its verdict
    // shows that fractions are passed over.
    const Case cases[] = {
        {"below, after June 2012", QStringLiteral("600"), QStringLiteral("Юридическое лицо"), QDate(2012, 6, 1),
         V::Below},
        {"below, before June 2012", QStringLiteral("600"), QStringLiteral("Юридическое лицо"), QDate(2012, 5, 31),
         V::Nothing},
        {"no resolution date", QStringLiteral("600"), QStringLiteral("Юридическое лицо"), QDate(), V::Nothing},
        {"inside", QStringLiteral("1500"), QStringLiteral("Юридическое лицо"), QDate(2014, 1, 1), V::Nothing},
        {"above", QStringLiteral("2001"), QStringLiteral("Юридическое лицо"), QDate(2014, 1, 1), V::Above},
        {"upper 2 is two million", QStringLiteral("2000000"), QStringLiteral("Должностное лицо"), QDate(2014, 1, 1),
         V::Nothing},
        {"entrepreneur without own bounds takes the official's", QStringLiteral("50"),
         QStringLiteral("Индивид. предпр."), QDate(2014, 1, 1), V::Below},
        {"no fine for the status", QStringLiteral("50"), QStringLiteral("Гражданское лицо"), QDate(2014, 1, 1),
         V::NotSet},
        {"kopecks are not checked", QStringLiteral("600,5"), QStringLiteral("Юридическое лицо"), QDate(2014, 1, 1),
         V::Nothing},
        {"empty is not checked", QString(), QStringLiteral("Юридическое лицо"), QDate(2014, 1, 1), V::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkFine(c.amount, fineBounds(a, c.status), c.status, c.date).verdict, c.verdict);
    }
    // The text is compared in full, including the bounds filled in from the article and the two
    // carriage returns before the question.
    EXPECT_EQ(checkFine(QStringLiteral("600"), fineBounds(a, QStringLiteral("Юридическое лицо")),
                        QStringLiteral("Юридическое лицо"), QDate(2012, 6, 1))
                  .message,
              QStringLiteral("Размер штрафа ниже чем предусмотрено статьей КоАП (1000р. - 2000р.)\r\rОставить "
                             "введеный размер штрафа без изменения?"));
    // With no fine set for the status there is no range to quote, so this message neither shows
    // bounds nor asks whether to keep the amount.
    EXPECT_EQ(checkFine(QStringLiteral("50"), fineBounds(a, QStringLiteral("Гражданское лицо")),
                        QStringLiteral("Гражданское лицо"), QDate(2014, 1, 1))
                  .message,
              QStringLiteral("Для гражданского лица данной статьей штраф не установлен"));
}

TEST(Fine, AmountsShowAsTheStoredFloatDid)
{
    // The first argument is the amount in hundredths: 150050 with scale 2 is 1500.50. Trailing
    // zeros are dropped along with a bare separator, and the separator is a comma.
    EXPECT_EQ(amountText(db::Decimal(100000, 2)), QStringLiteral("1000"));
    EXPECT_EQ(amountText(db::Decimal(150050, 2)), QStringLiteral("1500,5"));
    EXPECT_EQ(amountText(db::Decimal(150025, 2)), QStringLiteral("1500,25"));
    EXPECT_EQ(amountText(db::Decimal(0, 2)), QStringLiteral("0"));
    EXPECT_TRUE(isFineOutcome(kFine));
    EXPECT_TRUE(isFineOutcome(kFineWithConfiscation));
    EXPECT_FALSE(isFineOutcome(kWarning));
}

// ---------------------------------------------------------------- resolution numbers

class ResolutionNumbers : public CaseTest {
protected:
    // Sets the numbering mode in the department's own row. Mode 1 is the running series and mode 2
    // tries the case number first. Call it before assigning a number.
    void setMode(int mode)
    {
        exec(QStringLiteral("update DISP_RAION set TIP_NUMERIC_DAP=:M where COD=:R"),
             {{QStringLiteral("M"), mode}, {QStringLiteral("R"), kOwn}});
    }
    // A heard case holding resolution n in 2014.
    int resolved(int nom, int n, int tipO = 9, const QString& outcome = kFine)
    {
        // The defaults make a case that counts in the series. Passing another tipO or outcome
        // gives one that holds a number but must be ignored.
        return addCase({.nom = nom, .tipO = tipO, .tipAdPr = outcome, .datPost = QDate(2014, 5, 1), .nom1 = n});
    }
};

TEST_F(ResolutionNumbers, SameNumberModeTakesTheCaseNumberUnlessTaken)
{
    setMode(2);
    const int c = addCase({.nom = 27, .datPost = QDate(2014, 5, 1)});
    auto logic = on(c);
    logic->assignResolutionNumber();
    EXPECT_EQ(caseValue(c, "NOM1").toInt(), 27);
    EXPECT_EQ(caseValue(c, "NUM_POST").toString(), QStringLiteral("27"));
    // NUM_UNI receives the key of the case itself, so it is filled together with the number and
    // its text form.
    EXPECT_EQ(caseValue(c, "NUM_UNI").toInt(), c);

    // Taken by another case: the running series.
    resolved(30, 1);
    // Case 31 holds 28, the very number that case 28 would take as its own.
    resolved(31, 28);
    const int d = addCase({.nom = 28, .datPost = QDate(2014, 5, 2)});
    auto other = on(d);
    other->assignResolutionNumber();
    EXPECT_EQ(caseValue(d, "NOM1").toInt(), 2); // 1, 27 and 28 held: the first gap
}

TEST_F(ResolutionNumbers, RunningModeCountsOnOrFillsTheFirstGap)
{
    setMode(1);
    struct Case {
        const char* name;
        QList<int> stored;
        int expected;
    };
    const Case cases[] = {
        {"none yet", {}, 1},
        {"1 2 3", {1, 2, 3}, 4},
        {"1 2 4", {1, 2, 4}, 3},
        {"2 3", {2, 3}, 1},
    };
    // Runs on across the rows and is never reset, so no two cases in this test share a number.
    int nom = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the previous row's cases, including the one just numbered, which would otherwise
        // count as held. It relies on the counter above staying at 100 or more.
        exec(QStringLiteral("delete from OB_ADMPR where NOM>=100"));
        for (int n : k.stored)
            resolved(++nom, n);
        const int c = addCase({.nom = ++nom, .datPost = QDate(2014, 6, 1)});
        auto logic = on(c);
        logic->assignResolutionNumber();
        EXPECT_EQ(caseValue(c, "NOM1").toInt(), k.expected);
    }
}

TEST_F(ResolutionNumbers, JoinedCasesAndCasesHeardElsewhereDoNotCount)
{
    setMode(1);
    resolved(101, 1);
    // This and the next case both hold 2. If either counted, 1 and 2 would be held and the
    // expected number would be 3.
    resolved(102, 2, 9, kInOtherCase);
    resolved(103, 2, 12);
    const int c = addCase({.nom = 104, .datPost = QDate(2014, 6, 1)});
    auto logic = on(c);
    logic->assignResolutionNumber();
    // Neither the joined case nor the case heard by a court counts: the
    // series holds 1 and goes on with 2.
    EXPECT_EQ(caseValue(c, "NOM1").toInt(), 2);
}

TEST_F(ResolutionNumbers, AFullYearIsRefusedWithTheMessage)
{
    setMode(1);
    // Fills 1 to 9999 inside the server in one go instead of with 9999 separate inserts. Here :i
    // is the block's own variable, not a bound parameter like :M in setMode.
    execRaw(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 9999) do begin insert into "
                           "OB_ADMPR (ID_RAION, UNI, NOM, NOM_GOD, TYP_NADZOR, TIP_O, TIP_AD_PR, DAT_POST, NOM1) values "
                           "(123001, 100000 + :i, 20000 + :i, 2014, 1, 9, 'Штраф', '2014-03-01', :i); i = i + 1; end "
                           "end"));
    const int c = addCase({.nom = 5, .datPost = QDate(2014, 6, 1)});
    auto logic = on(c);
    logic->assignResolutionNumber();
    // A refusal must leave the case untouched, with neither a number nor its key written, and show
    // exactly one message.
    EXPECT_TRUE(caseValue(c, "NOM1").isNull());
    EXPECT_TRUE(caseValue(c, "NUM_UNI").isNull());
    EXPECT_EQ(spravki(), QStringList{kNumbersExhausted});
}

TEST_F(ResolutionNumbers, TheFreeNumberOfAGappedYearIsOneStatement)
{
    setMode(1);
    // The same fill up to 3000 with a single hole at 2990, deep enough that a search stepping
    // number by number would have to go through 2989 held ones first.
    execRaw(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 3000) do begin if (i <> 2990) "
                           "then insert into OB_ADMPR (ID_RAION, UNI, NOM, NOM_GOD, TYP_NADZOR, TIP_O, TIP_AD_PR, "
                           "DAT_POST, NOM1) values (123001, 100000 + :i, 20000 + :i, 2014, 1, 9, 'Штраф', "
                           "'2014-03-01', :i); i = i + 1; end end"));
    const int c = addCase({.nom = 5, .datPost = QDate(2014, 6, 1)});
    auto logic = on(c);
    // The search takes the caller's transaction. A read-only one is enough, so finding a free
    // number writes and reserves nothing.
    db::Transaction t(dm().IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait | db::ReadOnly);
    t.start();
    EXPECT_EQ(firstFreeInSeries(dm(), t, resolutionCase(logic->cases())), 2990);
    t.commit();
}

TEST_F(ResolutionNumbers, ATypedNumberAskesBeforeSearchingAndCanBeDeclined)
{
    setMode(1);
    resolved(101, 7);
    const int c = addCase({.nom = 5, .datPost = QDate(2014, 6, 1)});
    auto logic = on(c);
    // Free: taken as typed.
    EXPECT_EQ(logic->FreeNumPost(8, false, true), std::optional<int>(8));
    EXPECT_TRUE(questions().isEmpty());
    // Taken, declined: nothing.
    answer({false});
    // The queued answer must be set before the call that asks. Declining yields an empty optional,
    // which callers have to tell apart from a number.
    EXPECT_EQ(logic->FreeNumPost(7, false, true), std::nullopt);
    EXPECT_EQ(questions(), QStringList{kNumberTaken});
    // Taken, accepted: the series' next.
    answer({true});
    // Only 7 is held, so the first gap is 1. The replacement comes from the start of the series,
    // not from the number after the typed one.
    EXPECT_EQ(logic->FreeNumPost(7, false, true), std::optional<int>(1));
}

TEST_F(ResolutionNumbers, TypedCardNumbersRunFrom10001)
{
    // Read once, so both cases carry the same date even if the test runs over midnight.
    const QDate today = QDate::currentDate();
    const int a = addCase({.nom = 1, .datPost = today});
    const int b = addCase({.nom = 2, .datPost = today});
    auto logic = on(a);
    // Text such as 12/А is no integer, so it is kept as typed in NUM_POST while NOM1 gets a number
    // from a separate series, above the 9999 that fill a year.
    logic->typedResolutionNumberLeft(QStringLiteral("12/А"));
    EXPECT_EQ(caseValue(a, "NOM1").toInt(), 10001);
    EXPECT_EQ(caseValue(a, "NUM_POST").toString(), QStringLiteral("12/А"));
    // The call works on the row the dataset stands on. Without this move the second text would
    // land on the first case, hence an assertion that stops the test.
    ASSERT_TRUE(logic->cases().locate(QStringLiteral("UNI"), b));
    logic->typedResolutionNumberLeft(QStringLiteral("13/А"));
    EXPECT_EQ(caseValue(b, "NOM1").toInt(), 10002);
    // Leaving the field empty takes the number back: both the text and the number drawn for it are
    // cleared.
    logic->typedResolutionNumberLeft(QString());
    EXPECT_TRUE(caseValue(b, "NOM1").isNull());
    EXPECT_TRUE(caseValue(b, "NUM_POST").isNull());
}

} // namespace
