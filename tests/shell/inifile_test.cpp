/*
 * Checks that IniFile reads the same settings whatever the encoding and line ends of the file. The
 * parameterised test turns one text into bytes with encode(), writes them to a temporary file and
 * looks up keys, then changes one value, saves and reads back through a second object. A separate
 * test feeds short byte arrays straight to IniFile::decode().
 */
#include "platform/settings/inifile.h"

#include <QByteArray>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The settings as an installation keeps them: a Cyrillic comment and value,
// two sections, a key that both sections hold.
const QString kText = QStringLiteral("; Настройки КЕСТОР\n[Path]\nPathBd=C:\\GPN\\База\\KESTOR.GDB\nRegion=1\n"
                                     "[Region]\nRegion=123001\nName=ОНДиПР по г. Краснодару\n");

enum class Enc { Utf8, Utf8Bom, Cp1251, Utf16LE, Utf16BE };

// Line ends are swapped while the text is still a QString, so in the UTF-16 forms a carriage
// return takes two bytes like any other character there.
QByteArray encode(const QString& text, Enc e, const char* lineEnd)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QString::fromLatin1(lineEnd));
    switch (e) {
    case Enc::Utf8:
        return t.toUtf8();
    case Enc::Utf8Bom:
        return "\xEF\xBB\xBF" + t.toUtf8();
    // ASCII keeps its code, and U+0410 to U+044F move to 0xC0 to 0xFF: П, U+041F, becomes 0xC0 +
    // 0x0F = 0xCF. Any other character, such as Ё at U+0401, fails the test and is left out of the
    // bytes.
    case Enc::Cp1251: {
        QByteArray out;
        for (QChar c : t) {
            const ushort u = c.unicode();
            if (u < 0x80)
                out += char(u);
            else if (u >= 0x0410 && u <= 0x044F)
                out += char(0xC0 + (u - 0x0410));
            else
                ADD_FAILURE() << "no windows-1251 code for U+" << std::hex << u;
        }
        return out;
    }
    case Enc::Utf16LE: {
        // QStringEncoder writes no byte order mark unless asked, so the mark is added by hand.
        QStringEncoder enc(QStringEncoder::Utf16LE);
        return "\xFF\xFE" + QByteArray(enc.encode(t));
    }
    case Enc::Utf16BE: {
        QStringEncoder enc(QStringEncoder::Utf16BE);
        return "\xFE\xFF" + QByteArray(enc.encode(t));
    }
    }
    return {};
}

struct Case {
    const char* name;
    Enc enc;
    const char* lineEnd;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the struct's raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class IniEncodings : public testing::TestWithParam<Case> {};

TEST_P(IniEncodings, EveryKeyReadsBackInItsSection)
{
    const Case c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kestor.ini"));
    {
        // The inner scope closes the file, which flushes it before IniFile reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encode(kText, c.enc, c.lineEnd));
    }
    IniFile ini(path);
    ASSERT_TRUE(ini.exists());
    // Section and key are asked for in another case than the file has them, so the lookup must
    // ignore case.
    EXPECT_EQ(ini.value(QStringLiteral("path"), QStringLiteral("PATHBD")), QStringLiteral("C:\\GPN\\База\\KESTOR.GDB"));
    // The same key in two sections: each section gives its own.
    EXPECT_EQ(ini.value(QStringLiteral("Path"), QStringLiteral("Region")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("Region"), QStringLiteral("Region")), QStringLiteral("123001"));
    EXPECT_EQ(ini.value(QStringLiteral("Region"), QStringLiteral("Name")), QStringLiteral("ОНДиПР по г. Краснодару"));
    // The comment is no key, and a missing key gives the default.
    EXPECT_EQ(ini.value(QStringLiteral("Path"), QStringLiteral("; Настройки КЕСТОР"), QStringLiteral("-")),
              QStringLiteral("-"));

    // A value written back keeps the other lines, and the file reads back the same.
    ini.setValue(QStringLiteral("Region"), QStringLiteral("Region"), QStringLiteral("123002"));
    ASSERT_TRUE(ini.save());
    // A fresh object has to take its values from the saved file, not from what ini holds in
    // memory.
    IniFile again(path);
    EXPECT_EQ(again.value(QStringLiteral("Region"), QStringLiteral("Region")), QStringLiteral("123002"));
    EXPECT_EQ(again.value(QStringLiteral("Path"), QStringLiteral("Region")), QStringLiteral("1"));
    EXPECT_EQ(again.value(QStringLiteral("Region"), QStringLiteral("Name")), QStringLiteral("ОНДиПР по г. Краснодару"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, IniEncodings,
    testing::Values(Case{"utf8_crlf", Enc::Utf8, "\r\n"}, Case{"utf8_lf", Enc::Utf8, "\n"},
                    Case{"utf8_cr", Enc::Utf8, "\r"}, Case{"utf8bom_crlf", Enc::Utf8Bom, "\r\n"},
                    Case{"cp1251_crlf", Enc::Cp1251, "\r\n"}, Case{"cp1251_cr", Enc::Cp1251, "\r"},
                    Case{"utf16le_crlf", Enc::Utf16LE, "\r\n"}, Case{"utf16le_cr", Enc::Utf16LE, "\r"},
                    Case{"utf16le_lf", Enc::Utf16LE, "\n"}, Case{"utf16be_crlf", Enc::Utf16BE, "\r\n"},
                    Case{"utf16be_cr", Enc::Utf16BE, "\r"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(IniDecode, ByteOrderMarksChooseTheEncoding)
{
    // "Путь" in each form.
    const QString word = QStringLiteral("Путь");
    EXPECT_EQ(IniFile::decode(QByteArray("\xFF\xFE\x1F\x04\x43\x04\x42\x04\x4C\x04", 10)), word);
    EXPECT_EQ(IniFile::decode(QByteArray("\xFE\xFF\x04\x1F\x04\x43\x04\x42\x04\x4C", 10)), word);
    EXPECT_EQ(IniFile::decode("\xEF\xBB\xBF" + word.toUtf8()), word);
    // No mark here: 0xCF opens a two-byte UTF-8 sequence but 0xF3 cannot continue it, so the bytes
    // are not UTF-8 and must be read as windows-1251.
    EXPECT_EQ(IniFile::decode("\xCF\xF3\xF2\xFC"), word);
    EXPECT_TRUE(IniFile::decode(QByteArray()).isEmpty());
    // A mark with nothing after it gives empty text, not a stray U+FEFF.
    EXPECT_TRUE(IniFile::decode(QByteArray("\xFF\xFE", 2)).isEmpty());
}

} // namespace
