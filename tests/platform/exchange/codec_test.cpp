/*
 * Checks how single values turn into exchange text and back, when two values count as equal, which
 * characters are blanked for XML, and what the fixed table lists hold. No database is needed: each
 * column is described by hand with its kind, length and scale, and the functions under test work
 * from that description alone. The expected texts are the exchange format itself, so changing one
 * means changing what other readers and writers of these files must understand.
 */
#include "platform/exchange/codec.h"
#include "platform/exchange/keymap.h"
#include "platform/exchange/tables.h"

#include "platform/db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// The length matters for the text kinds and the scale for Numeric; the other kinds leave both at
// zero.
ColumnInfo col(ColumnKind k, int length = 0, int scale = 0)
{
    ColumnInfo c;
    c.name = QStringLiteral("C");
    c.kind = k;
    c.length = length;
    c.scale = scale;
    return c;
}

// One value with the exact text it must become. The same text is then read back, so each case
// tests both directions.
struct CodecCase {
    const char* what;
    ColumnInfo column;
    QVariant value;
    QString text;
};

TEST(Codec, ValuesTravelInFixedFormatsAndReadBackEqual)
{
    // The texts are as short as the value allows. Decimal(1250, 2) is 12.50 and travels as "12,5";
    // Decimal(300, 2) is 3.00 and loses its comma too. A timestamp at midnight travels as a bare
    // date, while one second later the time appears. The double needs all 17 digits, since fewer
    // would read back as a different number.
    const std::vector<CodecCase> cases = {
        {"char keeps its length", col(ColumnKind::Char, 3), QStringLiteral("Y"), QStringLiteral("Y  ")},
        {"blank flag", col(ColumnKind::Char, 1), QStringLiteral(""), QStringLiteral(" ")},
        {"varchar", col(ColumnKind::Varchar, 50), QStringLiteral("Ёлка \"№1\"\r\n"), QStringLiteral("Ёлка \"№1\"\r\n")},
        {"integer", col(ColumnKind::Integer), -2147483647, QStringLiteral("-2147483647")},
        {"bigint", col(ColumnKind::BigInt), qint64(9000000000LL), QStringLiteral("9000000000")},
        {"money", col(ColumnKind::Numeric, 0, 2), QVariant::fromValue(db::Decimal(1250, 2)), QStringLiteral("12,5")},
        {"whole money", col(ColumnKind::Numeric, 0, 2), QVariant::fromValue(db::Decimal(300, 2)), QStringLiteral("3")},
        {"numeric 12,5", col(ColumnKind::Numeric, 0, 5), QVariant::fromValue(db::Decimal(-123456712345LL, 5)),
         QStringLiteral("-1234567,12345")},
        {"double", col(ColumnKind::Double), 0.1 + 0.2, QStringLiteral("0,30000000000000004")},
        {"date", col(ColumnKind::Date), QDate(2026, 3, 5), QStringLiteral("05.03.2026")},
        {"timestamp at midnight", col(ColumnKind::Timestamp), QDateTime(QDate(2026, 12, 31), QTime(0, 0)),
         QStringLiteral("31.12.2026")},
        {"timestamp after midnight", col(ColumnKind::Timestamp), QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1)),
         QStringLiteral("01.01.2026 00:00:01")},
        {"time", col(ColumnKind::Time), QTime(7, 8, 9), QStringLiteral("07:08:09")},
        {"boolean", col(ColumnKind::Boolean), true, QStringLiteral("True")},
    };
    for (const CodecCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encodeValue(c.value, c.column), c.text);
        // Decodes the expected text and not the result of the encoder, so a mistake made alike in
        // both directions cannot cancel itself out.
        const auto back = decodeValue(c.text, c.column);
        // An ASSERT, because the next line takes the value out of the optional and must not run
        // when there is none.
        ASSERT_TRUE(back.has_value());
        // Plain equality would be too strict: "Y" in a column of three characters comes back as "Y
        // " and still counts as the same value.
        EXPECT_TRUE(sameValue(c.value, *back, c.column));
    }
}

TEST(Codec, ReaderAcceptsIsoDatesAndAPointAndRefusesJunk)
{
    EXPECT_EQ(decodeValue(QStringLiteral("2026-03-05"), col(ColumnKind::Date))->toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(decodeValue(QStringLiteral("2026-03-05T10:11:12"), col(ColumnKind::Timestamp))->toDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(10, 11, 12)));
    // The column's scale decides the result, not the digits in the text: "12.5" at scale 2 becomes
    // 1250 hundredths.
    EXPECT_EQ(decodeValue(QStringLiteral("12.5"), col(ColumnKind::Numeric, 0, 2))->value<db::Decimal>(),
              db::Decimal(1250, 2));
    EXPECT_DOUBLE_EQ(decodeValue(QStringLiteral("2.5"), col(ColumnKind::Double))->toDouble(), 2.5);
    // An older writer's floating-point form of an exact number.
    EXPECT_EQ(decodeValue(QStringLiteral("1E-5"), col(ColumnKind::Numeric, 0, 5))->value<db::Decimal>(),
              db::Decimal(1, 5));
    // Each text is wrong in its own way: 99999 is a number but exceeds the SmallInt limit of
    // 32767, 31.02.2026 has the right shape but is no day, and "12a" starts well and ends badly. A
    // reader that stopped at the first bad character would accept some of them.
    for (const auto& [text, kind] : std::vector<std::pair<QString, ColumnKind>>{
             {QStringLiteral("12a"), ColumnKind::Integer},
             {QStringLiteral("99999"), ColumnKind::SmallInt},
             {QStringLiteral("1; drop table X"), ColumnKind::BigInt},
             {QStringLiteral("31.02.2026"), ColumnKind::Date},
             {QStringLiteral("05.03.2026 25:00:00"), ColumnKind::Timestamp},
             {QStringLiteral("abc"), ColumnKind::Numeric},
             {QStringLiteral("maybe"), ColumnKind::Boolean},
         }) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(decodeValue(text, col(kind, 0, 2)).has_value());
    }
}

TEST(Codec, ComparisonIgnoresTrailingBlanksButNotNulls)
{
    const ColumnInfo c = col(ColumnKind::Char, 5);
    EXPECT_TRUE(sameValue(QStringLiteral("ab"), QStringLiteral("ab   "), c));
    EXPECT_FALSE(sameValue(QStringLiteral("Y"), QStringLiteral(" "), c));
    // Null and the empty string stay different even though trailing blanks are ignored; otherwise
    // a change from one to the other would go unnoticed.
    EXPECT_FALSE(sameValue(QVariant(), QStringLiteral(""), c));
    EXPECT_TRUE(sameValue(QVariant(), QVariant(), c));
    // Decimals are compared by what they are worth: 1250 at scale 2 and 125 at scale 1 are both
    // 12.5.
    EXPECT_TRUE(sameValue(QVariant::fromValue(db::Decimal(1250, 2)), QVariant::fromValue(db::Decimal(125, 1)),
                          col(ColumnKind::Numeric, 0, 2)));
}

TEST(Codec, CharactersXmlCannotCarryBecomeBlanks)
{
    // The input mixes what XML 1.0 forbids (a control character, 0xFFFF, half of a surrogate pair)
    // with what it allows (tab, line break, a full pair). The lone 0xD800 stands right before the
    // emoji, itself a pair in UTF-16, so the check must not join the stray half to it. Each
    // forbidden unit becomes one blank, hence the two blanks before the emoji.
    const QString in = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b\tc\r\n") + QChar(0xFFFF) +
                       QChar(0xD800) + QStringLiteral("😀");
    EXPECT_EQ(xmlSafe(in), QStringLiteral("a b\tc\r\n  😀"));
}

TEST(ExchangeLists, ExportAndMergeListsAsTheProgramsUseThem)
{
    // The sizes are asserted first because the lines below index into the lists, up to entry 44 in
    // both.
    ASSERT_EQ(exportList().size(), 45u);
    ASSERT_EQ(mergeList().size(), 46u);
    for (size_t i = 0; i < 44; ++i)
        EXPECT_EQ(exportList()[i].NameTable, mergeList()[i].NameTable);
    // The same table stands at positions 24 and 40, so a table name does not identify a single
    // entry of the export list.
    EXPECT_EQ(exportList()[24].NameTable, QStringLiteral("OB_PASPORT_OBJ"));
    EXPECT_EQ(exportList()[40].NameTable, QStringLiteral("OB_PASPORT_OBJ"));
    EXPECT_EQ(mergeList()[44].NameTable, QStringLiteral("BUG_MESSAGE"));
    EXPECT_EQ(exportList()[44].Field_raion, QStringLiteral("PK_ID_RAION"));
    // The name is given in small letters and still finds its entry, so the lookup ignores letter
    // case.
    EXPECT_EQ(mergeEntry(QStringLiteral("nadr"))->Field_raion, QStringLiteral("ADMRN_COD"));
    // A table outside the list gives no entry, system tables included, so a caller has to test the
    // result before using it.
    EXPECT_FALSE(mergeEntry(QStringLiteral("RDB$RELATIONS")));
    EXPECT_FALSE(deletionOrderKey(QStringLiteral("FIO")));
    EXPECT_FALSE(deletionOrderKey(QStringLiteral("NOT_A_TABLE")));
    // The identifying column differs from table to table: OBJCT_COD, COD or UNI in these examples.
    // Code that deletes rows has to take it from here and not assume one name.
    EXPECT_EQ(deletionOrderKey(QStringLiteral("OB_VODOPR"))->uniColumn, QStringLiteral("OBJCT_COD"));
    EXPECT_EQ(deletionOrderKey(QStringLiteral("OB_ORGANIZ"))->uniColumn, QStringLiteral("COD"));
    EXPECT_EQ(deletionOrderKey(QStringLiteral("NADR"))->deptColumn, QStringLiteral("ADMRN_COD"));
    EXPECT_EQ(deletionOrderKey(QStringLiteral("OB_ACT"))->uniColumn, QStringLiteral("UNI"));
}

} // namespace
