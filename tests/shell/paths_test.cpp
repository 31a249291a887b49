/*
 * Checks how arbitrary text becomes a file path that stays directly in its folder. The first tests
 * take the name and the extension separately: plainFileName replaces or drops characters, while
 * plainExtension answers with an entry of the allowed list or with an empty string. The last test
 * passes both through fileInFolder, which puts in the fallback name and extension when the given
 * ones come out empty.
 */
#include "platform/settings/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* given;
    const char* plain;
};

class PlainNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainNames, NameStaysOnePlainName)
{
    const NameCase c = GetParam();
    EXPECT_EQ(paths::plainFileName(QString::fromUtf8(c.given)), QString::fromUtf8(c.plain));
}

// Path separators and other reserved characters become one underscore each, but line breaks and
// tabs vanish without a trace. Dots and spaces at the ends are removed, so "..\..\x" gives "_.._x"
// and ".." gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, PlainNames,
    ::testing::Values(NameCase{"Акт проверки", "Акт проверки"}, NameCase{"..", ""}, NameCase{".", ""},
                      NameCase{"../escaped", "_escaped"}, NameCase{"..\\..\\x", "_.._x"},
                      NameCase{"/.bashrc", "_.bashrc"}, NameCase{".bashrc", "bashrc"},
                      NameCase{"C:\\Windows\\win.ini", "C__Windows_win.ini"}, NameCase{"a\nb\tc", "abc"},
                      NameCase{"name. . ", "name"}, NameCase{"  spaced  ", "spaced"},
                      NameCase{"что?<>|*\"", "что______"}));

TEST(PlainNames, LongNamesAreCut)
{
    EXPECT_EQ(paths::plainFileName(QString(300, QLatin1Char('a'))).size(), 120);
}

TEST(PlainExtensions, OnlyAllowedOnesPass)
{
    // One entry has its dot and the other lacks it: both forms must match, and the answer comes
    // back dotted.
    const QStringList allowed{QStringLiteral(".docx"), QStringLiteral("xlsx")};
    EXPECT_EQ(paths::plainExtension(QStringLiteral(".DOCX"), allowed), QStringLiteral(".docx"));
    EXPECT_EQ(paths::plainExtension(QStringLiteral("xlsx"), allowed), QStringLiteral(".xlsx"));
    EXPECT_TRUE(paths::plainExtension(QStringLiteral("/.bashrc"), allowed).isEmpty());
    EXPECT_TRUE(paths::plainExtension(QStringLiteral(".doc/../../x"), allowed).isEmpty());
    EXPECT_TRUE(paths::plainExtension(QString(), allowed).isEmpty());
}

TEST(FilesInFolders, AHostileNameAndExtensionStayInsideTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList allowed{QStringLiteral(".docx"), QStringLiteral(".xlsx")};
    struct Case {
        QString base, ext, expectedName;
    };
    const Case cases[] = {
        {QStringLiteral(".."), QStringLiteral("/.bashrc"), QStringLiteral("blank.docx")},
        {QStringLiteral("../escaped"), QStringLiteral(".xlsx"), QStringLiteral("_escaped.xlsx")},
        {QStringLiteral("Акт"), QStringLiteral(".XLSX"), QStringLiteral("Акт.xlsx")},
        {QString(), QString(), QStringLiteral("blank.docx")},
    };
    for (const Case& c : cases) {
        const QString path = paths::fileInFolder(dir.path(), c.base, c.ext, allowed, QStringLiteral("blank"),
                                                 QStringLiteral(".docx"));
        const QFileInfo fi(path);
        // cleanPath folds a ".." left in the path, so dir/../escaped.xlsx would show the parent
        // folder and fail here.
        EXPECT_EQ(QDir::cleanPath(fi.absolutePath()), QDir::cleanPath(dir.path())) << path.toStdString();
        EXPECT_EQ(fi.fileName(), c.expectedName) << c.base.toStdString();
    }
}

} // namespace
