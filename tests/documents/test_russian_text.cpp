/*
 * Checks text helpers for Russian documents: Windows-1251 conversion, month names, amounts in
 * words, declined department names, capitalisation, working-day deadlines and zero padding. Most
 * tests walk a table of inputs and expected texts and print the failing input. Amount wording is
 * reached by two routes, a formula string turned into words and a direct conversion, which share
 * one table and are then compared over thousands of amounts. The working-day function is likewise
 * compared with a slow day-by-day count kept here. The tests keep no state between them, so their
 * order does not matter.
 */
#include "platform/text/codepage.h"
#include "platform/text/russian_text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace rutext;

namespace {

// ---- the code page ---------------------------------------------------------------

TEST(Windows1251, EveryByteDecodesToItsCharacter)
{
    // The row with a zero byte gives its length of 3 explicitly, because a plain literal would end
    // at the zero and drop the "b".
    struct Row {
        QByteArray bytes;
        QString text;
    } rows[] = {
        {"", u""_s},
        {"INN 7701", u"INN 7701"_s},
        {"\xC0\xDF\xE0\xFF", u"АЯая"_s},
        {"\xA8\xB8\xB9 \xAB\xBB", u"Ёё№ «»"_s},
        {"\x80\x98\x88", u"Ђ\uFFFD€"_s}, // 0x98 has no character
        {QByteArray("a\0b", 3), QStringView(u"a\0b", 3).toString()},
    };
    for (const Row& r : rows) {
        const QString got = fromWindows1251(r.bytes);
        EXPECT_EQ(got, r.text) << r.bytes.toHex().constData();
        // One byte must give exactly one UTF-16 unit. The byte without a character therefore
        // becomes U+FFFD instead of vanishing, and positions in the bytes and the text stay the
        // same.
        EXPECT_EQ(got.size(), r.bytes.size());
    }
}

// Text of the code page goes back to its bytes; a character it lacks is refused.
TEST(Windows1251, EveryCharacterOfTheCodePageEncodesToItsByte)
{
    QByteArray all;
    // Collects 255 bytes. 0x98 is left out because it decodes to U+FFFD, which the encoder
    // refuses, so the round trip could not succeed with it. The counter is an int because a char
    // could not reach 256.
    for (int b = 0; b < 256; ++b)
        if (b != 0x98)
            all += char(b);
    QByteArray back;
    ASSERT_TRUE(toWindows1251(fromWindows1251(all), back));
    EXPECT_EQ(back, all);
    // The buffer still holds the 255 bytes of the previous call, so this also requires the encoder
    // to replace its output, not append to it.
    ASSERT_TRUE(toWindows1251(u"ИФНС № 1 «Ёлка»"_s, back));
    EXPECT_EQ(back, QByteArray("\xC8\xD4\xCD\xD1 \xB9 1 \xAB\xA8\xEB\xEA\xE0\xBB"));
    // A single missing character is enough to refuse the text: "Zoë" fails although Z and o both
    // have bytes.
    for (const QString& lacking : {u"\uFFFD"_s, u"Zoë"_s, u"ä"_s, u"中"_s})
        EXPECT_FALSE(toWindows1251(lacking, back)) << lacking.toStdString();
    // Or given a stand-in.
    EXPECT_EQ(toWindows1251(u"Zoë №1"_s, '?'), QByteArray("Zo? \xB9" "1"));
    EXPECT_EQ(toWindows1251(fromWindows1251(all), '?'), all);
}

// ---- month names ----------------------------------------------------------------

TEST(MonthNameRu, EveryMonthInBothCases)
{
    struct Row {
        int month;
        const char16_t* nominative;
        const char16_t* genitive;
    };
    const Row rows[] = {
        {1, u"январь", u"января"},     {2, u"февраль", u"февраля"}, {3, u"март", u"марта"},
        {4, u"апрель", u"апреля"},     {5, u"май", u"мая"},         {6, u"июнь", u"июня"},
        {7, u"июль", u"июля"},         {8, u"август", u"августа"},  {9, u"сентябрь", u"сентября"},
        {10, u"октябрь", u"октября"},  {11, u"ноябрь", u"ноября"},  {12, u"декабрь", u"декабря"},
    };
    for (const Row& r : rows) {
        // Day 28 exists in every month, so February gives a valid date too.
        const QDate d(2014, r.month, 28);
        EXPECT_EQ(MonthNameRu(false, d), QString::fromUtf16(r.nominative)) << r.month;
        EXPECT_EQ(MonthNameRu(true, d), QString::fromUtf16(r.genitive)) << r.month;
        // The overload taking a month number must agree with the one taking a date.
        EXPECT_EQ(MonthNameRu(true, r.month), QString::fromUtf16(r.genitive)) << r.month;
    }
}

TEST(MonthNameRu, InvalidInputGivesEmptyText)
{
    // A null date and the numbers just outside 1 to 12 give empty text, so a caller has to check
    // for emptiness and cannot expect an error.
    EXPECT_TRUE(MonthNameRu(true, QDate()).isEmpty());
    EXPECT_TRUE(MonthNameRu(false, 0).isEmpty());
    EXPECT_TRUE(MonthNameRu(true, 13).isEmpty());
}

// ---- amount formula ---------------------------------------------------------------

TEST(AmountFormula, ThreeDigitsAndSumFormulas)
{
    // Each nonzero digit becomes a term with its weight. A zero in the tens is skipped, as in 305,
    // but the units digit is written even when zero, so 40 ends in "+0".
    EXPECT_EQ(ThreeDigitsToFormula(345), u"3*100+4*10+5"_s);
    EXPECT_EQ(ThreeDigitsToFormula(305), u"3*100+5"_s);
    EXPECT_EQ(ThreeDigitsToFormula(40), u"4*10+0"_s);
    EXPECT_EQ(ThreeDigitsToFormula(0), u"0"_s);
    EXPECT_TRUE(ThreeDigitsToFormula(1000).isEmpty());
    // The thousands group is written by the same rule inside parentheses and multiplied by 1000:
    // 1234 splits into 1 and 234, giving "(1)*1000" and then "2*100+3*10+4".
    EXPECT_EQ(SumToFormula(1234), u"(1)*1000+2*100+3*10+4"_s);
    EXPECT_EQ(SumToFormula(999999), u"(9*100+9*10+9)*1000+9*100+9*10+9"_s);
    EXPECT_EQ(SumToFormula(7), u"7"_s);
    // 999999 is the largest sum with a formula, since there is only one group above the units.
    // Larger and negative sums give empty text.
    EXPECT_TRUE(SumToFormula(1000000).isEmpty());
    EXPECT_TRUE(SumToFormula(-5).isEmpty());
}

TEST(AmountFormula, PieceWords)
{
    // The flag chooses gender, true for masculine and false for feminine. It matters for 1 and 2,
    // while 5 has one form for both.
    EXPECT_EQ(DigitWord(true, 1), u"один"_s);
    EXPECT_EQ(DigitWord(false, 1), u"одна"_s);
    EXPECT_EQ(DigitWord(false, 2), u"две"_s);
    EXPECT_EQ(DigitWord(false, 5), u"пять"_s);
    EXPECT_TRUE(DigitWord(true, 10).isEmpty());
    // The argument is the units digit of a number from 10 to 19, not the number itself: 0 means
    // ten and 3 means thirteen.
    EXPECT_EQ(TeenWord(0), u"десять"_s);
    EXPECT_EQ(TeenWord(3), u"тринадцать"_s);
    // Takes a single term of a formula, not a whole one. A bare digit is accepted as well, and
    // then the second argument sets its gender.
    EXPECT_EQ(TensHundredsWord(u"4*10"_s), u"сорок"_s);
    EXPECT_EQ(TensHundredsWord(u"9*10"_s), u"девяносто"_s);
    EXPECT_EQ(TensHundredsWord(u"2*100"_s), u"двести"_s);
    EXPECT_EQ(TensHundredsWord(u"7*100"_s), u"семьсот"_s);
    EXPECT_EQ(TensHundredsWord(u"2"_s, false), u"две"_s);
    EXPECT_TRUE(TensHundredsWord(u"x*10"_s).isEmpty());
}

// The unit of the amount depends on the table: whole roubles in most, kopecks in the test of
// roubles with kopecks.
struct WordsRow {
    qint64 amount;
    const char16_t* words;
};

// Used for both the formula route and the direct one, so amounts must stay below 1000000, where
// formulas end. The rows pick out changes of form: 11 to 14 take "рублей" despite their last
// digit, and thousands are feminine, so 21 gives "двадцать один" but 21000 gives "двадцать одна".
const WordsRow kWholeRoubles[] = {
    {0, u"ноль рублей"},
    {1, u"один рубль"},
    {2, u"два рубля"},
    {3, u"три рубля"},
    {4, u"четыре рубля"},
    {5, u"пять рублей"},
    {10, u"десять рублей"},
    {11, u"одиннадцать рублей"},
    {12, u"двенадцать рублей"},
    {13, u"тринадцать рублей"},
    {14, u"четырнадцать рублей"},
    {19, u"девятнадцать рублей"},
    {20, u"двадцать рублей"},
    {21, u"двадцать один рубль"},
    {22, u"двадцать два рубля"},
    {40, u"сорок рублей"},
    {90, u"девяносто рублей"},
    {101, u"сто один рубль"},
    {110, u"сто десять рублей"},
    {111, u"сто одиннадцать рублей"},
    {305, u"триста пять рублей"},
    {1000, u"одна тысяча рублей"},
    {1234, u"одна тысяча двести тридцать четыре рубля"},
    {2000, u"две тысячи рублей"},
    {5000, u"пять тысяч рублей"},
    {11000, u"одиннадцать тысяч рублей"},
    {14002, u"четырнадцать тысяч два рубля"},
    {19000, u"девятнадцать тысяч рублей"},
    {21000, u"двадцать одна тысяча рублей"},
    {22000, u"двадцать две тысячи рублей"},
    {40000, u"сорок тысяч рублей"},
    {100000, u"сто тысяч рублей"},
    {101001, u"сто одна тысяча один рубль"},
    {999999, u"девятьсот девяносто девять тысяч девятьсот девяносто девять рублей"},
};

TEST(AmountFormula, FormulaToWordsTable)
{
    for (const WordsRow& r : kWholeRoubles) {
        // The parser requires square brackets that SumToFormula does not add. For 1234 it receives
        // "[(1)*1000+2*100+3*10+4]".
        const QString formula = u"["_s + SumToFormula(r.amount) + u"]"_s;
        EXPECT_EQ(FormulaToWords(formula), QString::fromUtf16(r.words)) << r.amount;
    }
}

TEST(AmountFormula, FormulaPathAgreesWithDirectWordingUpToAMillion)
{
    // Every units group with the thousands groups that choose different words,
    // and every thousands group with a few units groups.
    QList<qint64> amounts;
    // Twenty thousands groups with 1000 units groups each give 20000 amounts. The second pair of
    // loops adds 7000, some of them repeats, which only cost time.
    for (qint64 thousands : {0, 1, 2, 4, 5, 10, 11, 12, 14, 19, 20, 21, 22, 40, 99, 100, 101, 111,
                             212, 999})
        for (qint64 units = 0; units < 1000; ++units)
            amounts << thousands * 1000 + units;
    for (qint64 thousands = 0; thousands < 1000; ++thousands)
        for (qint64 units : {0, 1, 2, 11, 21, 100, 999})
            amounts << thousands * 1000 + units;
    int mismatches = 0;
    for (qint64 n : amounts) {
        const QString viaFormula = FormulaToWords(u"["_s + SumToFormula(n) + u"]"_s);
        // The counter grows only on a mismatch, because && skips its right side otherwise. The
        // first five are printed in full and later ones are just counted, so a broad failure does
        // not flood the log.
        if (viaFormula != RublesInWords(n) && ++mismatches <= 5)
            ADD_FAILURE() << n << ": " << viaFormula.toStdString() << " / "
                          << RublesInWords(n).toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}

// Each input breaks the form in its own way: nothing between the brackets, no brackets, a plus
// with no term after it, a two-digit number without a weight, a letter, or a missing closing
// bracket. None may yield partial wording.
TEST(AmountFormula, MalformedFormulaGivesEmptyText)
{
    // "[]" is what a refused (seven-digit) amount turns into.
    for (const QString& f : {u"[]"_s, QString(), u"1234"_s, u"[1*10+]"_s, u"[(1)*1000+]"_s,
                             u"[12]"_s, u"[a]"_s, u"[1*100+0"_s})
        EXPECT_TRUE(FormulaToWords(f).isEmpty()) << f.toStdString();
}

TEST(AmountInWords, WholeRoublesOfAnySize)
{
    for (const WordsRow& r : kWholeRoubles)
        EXPECT_EQ(RublesInWords(r.amount), QString::fromUtf16(r.words)) << r.amount;

    // These exceed the formula's limit, so only the direct route can word them. Millions and
    // higher are masculine, unlike thousands: "два миллиона" but "две тысячи". A group of zeros is
    // silent, as the millions are in 2000001000.
    const WordsRow large[] = {
        {1000000, u"один миллион рублей"},
        {1000001, u"один миллион один рубль"},
        {2000000, u"два миллиона рублей"},
        {5000000, u"пять миллионов рублей"},
        {11000000, u"одиннадцать миллионов рублей"},
        {21000000, u"двадцать один миллион рублей"},
        {1234567, u"один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей"},
        {1000000000, u"один миллиард рублей"},
        {2000001000, u"два миллиарда одна тысяча рублей"},
        {3000000000000, u"три триллиона рублей"},
        {std::numeric_limits<qint64>::max(),
         u"девять квинтиллионов двести двадцать три квадриллиона триста семьдесят два "
         u"триллиона тридцать шесть миллиардов восемьсот пятьдесят четыре миллиона семьсот "
         u"семьдесят пять тысяч восемьсот семь рублей"},
    };
    for (const WordsRow& r : large)
        EXPECT_EQ(RublesInWords(r.amount), QString::fromUtf16(r.words)) << r.amount;
    EXPECT_TRUE(RublesInWords(-1).isEmpty());
}

TEST(AmountInWords, RoublesAndKopecks)
{
    // Amounts here are in kopecks: 123456 is 1234 roubles and 56 kopecks. Kopecks stay as two
    // digits, even 00, while zero roubles are spelled out.
    const WordsRow rows[] = {
        {0, u"ноль рублей 00 копеек"},
        {1, u"ноль рублей 01 копейка"},
        {2, u"ноль рублей 02 копейки"},
        {5, u"ноль рублей 05 копеек"},
        {11, u"ноль рублей 11 копеек"},
        {12, u"ноль рублей 12 копеек"},
        {14, u"ноль рублей 14 копеек"},
        {21, u"ноль рублей 21 копейка"},
        {22, u"ноль рублей 22 копейки"},
        {100, u"один рубль 00 копеек"},
        {10101, u"сто один рубль 01 копейка"},
        {123456, u"одна тысяча двести тридцать четыре рубля 56 копеек"},
        {100000099, u"один миллион рублей 99 копеек"},
    };
    for (const WordsRow& r : rows)
        EXPECT_EQ(AmountInWords(r.amount), QString::fromUtf16(r.words)) << r.amount;
    EXPECT_TRUE(AmountInWords(-100).isEmpty());
    // The last two digits decide the form: 111 ends in 11 and takes the plural, while 101 ends in
    // 01 and takes the singular.
    EXPECT_EQ(KopeckWord(111), u"копеек"_s);
    EXPECT_EQ(KopeckWord(101), u"копейка"_s);
    EXPECT_EQ(KopeckWord(3), u"копейки"_s);
}

TEST(CountWithWords, NumbersAgreeWithTheirNouns)
{
    const QString one = u"рабочий день"_s, few = u"рабочих дня"_s, many = u"рабочих дней"_s;
    // The last digit picks the form unless the last two are 11 to 14, hence 21 with "день" but 111
    // with "дней". A negative number keeps its sign and agrees by its magnitude.
    const std::pair<qint64, QString> cases[] = {
        {0, u"0 рабочих дней"_s},    {1, u"1 рабочий день"_s},     {2, u"2 рабочих дня"_s},
        {4, u"4 рабочих дня"_s},     {5, u"5 рабочих дней"_s},     {11, u"11 рабочих дней"_s},
        {12, u"12 рабочих дней"_s},  {14, u"14 рабочих дней"_s},   {20, u"20 рабочих дней"_s},
        {21, u"21 рабочий день"_s},  {22, u"22 рабочих дня"_s},    {25, u"25 рабочих дней"_s},
        {101, u"101 рабочий день"_s}, {111, u"111 рабочих дней"_s}, {112, u"112 рабочих дней"_s},
        {1001, u"1001 рабочий день"_s}, {-2, u"-2 рабочих дня"_s},
    };
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(CountWithWords(n, one, few, many), expected) << n;
    // PluralForm returns the noun alone, without the number.
    EXPECT_EQ(PluralForm(3, u"объект"_s, u"объекта"_s, u"объектов"_s), u"объекта"_s);
}

TEST(AmountInWords, ParsesAmountTextExactly)
{
    struct Row {
        QString text;
        std::optional<qint64> kopecks;
        bool fraction;
    };
    // One fraction digit means tens of kopecks, so "1234,5" is 123450. The largest accepted rouble
    // part is 92233720368547757. The next one is refused although its 9223372036854775800 kopecks
    // would just fit, as a fraction above 07 would pass the qint64 limit.
    const Row rows[] = {
        {u"1234"_s, 123400, false},
        {u" 7 "_s, 700, false},
        {u"1234,5"_s, 123450, true},
        {u"1 234.56"_s, 123456, true},
        {u"0,01"_s, 1, true},
        {u"92233720368547757,99"_s, 9223372036854775799LL, true},
        {u"92233720368547758"_s, std::nullopt, false},
        {QString(), std::nullopt, false},
        {u"12,"_s, std::nullopt, false},
        {u",5"_s, std::nullopt, false},
        {u"1,234"_s, std::nullopt, false},
        {u"1,2,3"_s, std::nullopt, false},
        {u"-5"_s, std::nullopt, false},
        {u"12a"_s, std::nullopt, false},
        {u"1  234"_s, std::nullopt, false},
    };
    for (const Row& r : rows) {
        // Starts as the opposite of the expected value, so a parser that forgets to set the flag
        // fails the test.
        bool fraction = !r.fraction;
        const auto parsed = ParseAmountKopecks(r.text, &fraction);
        EXPECT_EQ(parsed, r.kopecks) << r.text.toStdString();
        // The flag is checked only after a successful parse; callers should not rely on it for
        // refused text.
        if (r.kopecks) {
            EXPECT_EQ(fraction, r.fraction) << r.text.toStdString();
        }
    }
}

TEST(AmountInWords, AmountTextKeepsKopecksWhenTyped)
{
    EXPECT_EQ(AmountTextInWords(u"1234"_s), u"одна тысяча двести тридцать четыре рубля"_s);
    EXPECT_EQ(AmountTextInWords(u"1500000"_s), u"один миллион пятьсот тысяч рублей"_s);
    EXPECT_EQ(AmountTextInWords(u"1234,50"_s),
              u"одна тысяча двести тридцать четыре рубля 50 копеек"_s);
    // A typed fraction keeps the kopecks even when it is zero, whereas "1234" above gets no kopeck
    // part.
    EXPECT_EQ(AmountTextInWords(u"500,00"_s), u"пятьсот рублей 00 копеек"_s);
    EXPECT_TRUE(AmountTextInWords(u"abc"_s).isEmpty());
    EXPECT_TRUE(AmountTextInWords(QString()).isEmpty());
}

// ---- department names -----------------------------------------------------------------

struct DeclineRow {
    const char16_t* name;
    const char16_t* genitive;
    const char16_t* dative;
    const char16_t* prepositional;
};

TEST(DeclineName, DepartmentNamesInCases2_3_6)
{
    // Adjectives and nouns each take their own endings, with the soft set for "Нижний" and
    // capitals kept for "ЛЕНИНСКИЙ". The town after "район" is already in the genitive and stays
    // put, but in "г. Братск" the town itself declines. "Тюмень", "ЗАТО" and numbered units come
    // back unchanged.
    const DeclineRow rows[] = {
        {u"Ленинский", u"Ленинского", u"Ленинскому", u"Ленинском"},
        {u"Центральный", u"Центрального", u"Центральному", u"Центральном"},
        {u"Заводской", u"Заводского", u"Заводскому", u"Заводском"},
        {u"Бийский", u"Бийского", u"Бийскому", u"Бийском"},
        {u"Нижний", u"Нижнего", u"Нижнему", u"Нижнем"},
        {u"Октябрьский", u"Октябрьского", u"Октябрьскому", u"Октябрьском"},
        {u"Усть-Кутский", u"Усть-Кутского", u"Усть-Кутскому", u"Усть-Кутском"},
        {u"Заречная", u"Заречной", u"Заречной", u"Заречной"},
        {u"Братск", u"Братска", u"Братску", u"Братске"},
        {u"г. Братск", u"г. Братска", u"г. Братску", u"г. Братске"},
        {u"Москва", u"Москвы", u"Москве", u"Москве"},
        {u"Приморский край", u"Приморского края", u"Приморскому краю", u"Приморском крае"},
        {u"Ангарский городской округ", u"Ангарского городского округа",
         u"Ангарскому городскому округу", u"Ангарском городском округе"},
        {u"Октябрьский район г. Иркутска", u"Октябрьского района г. Иркутска",
         u"Октябрьскому району г. Иркутска", u"Октябрьском районе г. Иркутска"},
        {u"ЛЕНИНСКИЙ", u"ЛЕНИНСКОГО", u"ЛЕНИНСКОМУ", u"ЛЕНИНСКОМ"},
        {u"Тюмень", u"Тюмень", u"Тюмень", u"Тюмень"},
        {u"ПЧ-9", u"ПЧ-9", u"ПЧ-9", u"ПЧ-9"},
        {u"ПЧ-12", u"ПЧ-12", u"ПЧ-12", u"ПЧ-12"},
        {u"ЗАТО", u"ЗАТО", u"ЗАТО", u"ЗАТО"},
    };
    for (const DeclineRow& r : rows) {
        const QString name = QString::fromUtf16(r.name);
        EXPECT_EQ(DeclineName(name, Genitive), QString::fromUtf16(r.genitive)) << name.toStdString();
        EXPECT_EQ(DeclineName(name, Dative), QString::fromUtf16(r.dative)) << name.toStdString();
        EXPECT_EQ(DeclineName(name, Prepositional), QString::fromUtf16(r.prepositional))
            << name.toStdString();
    }
}

TEST(DeclineName, EmptyNameAndOtherCases)
{
    EXPECT_TRUE(DeclineName(QString(), Genitive).isEmpty());
    // Cases without a rule, and numbers that are no case, return the name as given. The
    // enumerators are cast so that the list has the single type int, which a range-for over a
    // braced list needs.
    for (int c : {0, int(Nominative), int(Accusative), int(Instrumental), 7})
        EXPECT_EQ(DeclineName(u"Кировский"_s, c), u"Кировский"_s) << c;
}

// ---- capitalisation, working days, padding ----------------------------------------------

TEST(CapitalizeName, FirstLetterUpperRestLower)
{
    // Only the very first character is raised and later words are lowered too, so a second name
    // loses its capital. After a leading digit no letter is raised: "8 МАРТА" becomes "8 марта".
    const std::pair<QString, QString> rows[] = {
        {u"ЛЕНИНА"_s, u"Ленина"_s},
        {u"ленина"_s, u"Ленина"_s},
        {u"карла МАРКСА"_s, u"Карла маркса"_s},
        {u"8 МАРТА"_s, u"8 марта"_s},
        {u"ёлочная"_s, u"Ёлочная"_s},
        {u"MIRA"_s, u"Mira"_s},
        // short texts are kept, not erased
        {u"ул"_s, u"Ул"_s},
        {u"ЯР"_s, u"Яр"_s},
        {u"я"_s, u"Я"_s},
        {QString(), QString()},
    };
    for (const auto& [in, out] : rows) {
        EXPECT_EQ(CapitalizeName(in), out) << in.toStdString();
        EXPECT_EQ(CapitalizeWord(in), out) << in.toStdString();
    }
}

// Day-by-day stepping as the deadline is defined, to check the fast path.
QDate steppedDeadline(int count, QDate d)
{
    // The start is day one whatever its weekday, so counting begins at 1 and a count of 1 or less
    // returns the start. Qt numbers Monday 1 and Sunday 7, so up to 5 is a weekday. Two days from
    // Friday 8 March 2024 pass over the weekend and end on Monday the 11th.
    for (int counted = 1; counted < count;) {
        d = d.addDays(1);
        if (d.dayOfWeek() <= 5)
            ++counted;
    }
    return d;
}

TEST(AddWorkingDays, AcrossWeekends)
{
    const QDate monday(2024, 3, 4);
    const QDate friday(2024, 3, 8);
    const QDate saturday(2024, 3, 9);
    const QDate sunday(2024, 3, 10);
    struct Row {
        int count;
        QDate start;
        QDate expected;
    };
    // A weekend start still counts as the first day: six days from Saturday the 9th are that day
    // plus Monday to Friday, ending on the 15th. Only weekends are skipped, not holidays, so 1
    // January 2024 is a valid result.
    const Row rows[] = {
        {5, monday, friday},
        {2, friday, QDate(2024, 3, 11)},
        {2, saturday, QDate(2024, 3, 11)},
        {2, sunday, QDate(2024, 3, 11)},
        {1, saturday, saturday},
        {0, monday, monday},
        {-3, monday, monday},
        {6, monday, QDate(2024, 3, 11)},
        {11, monday, QDate(2024, 3, 18)},
        {6, saturday, QDate(2024, 3, 15)},
        {7, saturday, QDate(2024, 3, 18)},
        {2, QDate(2023, 12, 29), QDate(2024, 1, 1)},
        {261, QDate(2024, 1, 1), QDate(2024, 12, 30)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AddWorkingDays(r.count, r.start), r.expected)
            << r.count << " from " << r.start.toString(u"dd.MM.yyyy"_s).toStdString();
    EXPECT_FALSE(AddWorkingDays(5, QDate()).isValid());
}

TEST(AddWorkingDays, AgreesWithDayByDayCounting)
{
    // Fourteen starts cover each weekday twice, and counts up to 40 cross several weekends, so
    // each remainder of a five-day week meets each starting weekday.
    for (int startOffset = 0; startOffset < 14; ++startOffset) {
        const QDate start = QDate(2024, 3, 4).addDays(startOffset);
        for (int count = 1; count <= 40; ++count)
            ASSERT_EQ(AddWorkingDays(count, start), steppedDeadline(count, start))
                << count << " from " << start.toString(u"dd.MM.yyyy"_s).toStdString();
    }
}

TEST(PadLeftZeros, PadsOnlyShortTexts)
{
    // The width is a minimum: longer text is never cut, empty text becomes all zeros, and a
    // negative width adds nothing.
    EXPECT_EQ(PadLeftZeros(u"7"_s, 4), u"0007"_s);
    EXPECT_EQ(PadLeftZeros(u"12345"_s, 4), u"12345"_s);
    EXPECT_EQ(PadLeftZeros(u"1234"_s, 4), u"1234"_s);
    EXPECT_EQ(PadLeftZeros(QString(), 3), u"000"_s);
    EXPECT_EQ(PadLeftZeros(u"5"_s, -1), u"5"_s);
}

} // namespace
