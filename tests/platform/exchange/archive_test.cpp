/*
 * Builds small zip and RAR archives in a temporary folder, asks extractMember for one named
 * member, and checks the outcome together with what is left on disk. A test usually writes its
 * source with writeAll, packs it with writeZip or storedRar, extracts into a separate folder, then
 * compares the bytes or expects that folder to be empty. Refusals are told apart by the fault
 * value: too large, forged or local. The limits and the replaceable writer let the tests reach
 * refusals that ordinary input would not cause.
 */
#include "platform/exchange/archive.h"
#include "tests/platform/exchange/rar_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so a comparison with non-empty content also
    // fails when the file is missing.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Must return void, because ASSERT_TRUE leaves the function with a bare return. A failed open
// therefore ends only this helper, and the calling test runs on.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class ArchiveTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the same file names can be used in several
    // tests without meeting.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // The text runs to well over 100,000 bytes, so half an archive or a 1000-byte write allowance
    // always falls short of it. The Cyrillic name puts multi-byte UTF-8 through the round trip.
    QByteArray payload()
    {
        QByteArray p = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kestor>";
        for (int i = 0; i < 2000; ++i)
            p += "<item table=\"OBJCT\"><NAME>Объект " + QByteArray::number(i) + "</NAME></item>";
        return p + "</kestor>";
    }
};

TEST_F(ArchiveTest, ZipRoundTripReplacesAnOlderArchiveAndLeavesNoTemporaryFile)
{
    writeAll(path("vexo12_5_3.xml"), payload());
    writeAll(path("vexo12_5_3.zip"), "an older archive");
    const ArchiveOutcome w = writeZip(path("vexo12_5_3.zip"), QStringLiteral("vexo12_5_3.xml"), path("vexo12_5_3.xml"));
    ASSERT_TRUE(w.ok) << w.message.toStdString();
    // Two files, the XML and the zip: the older archive was replaced under its own name and
    // nothing was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    QTemporaryDir out;
    // The member was stored in lower case and is asked for in upper case: the match ignores case,
    // and the extracted file takes the requested spelling.
    const ArchiveOutcome r = extractMember(path("vexo12_5_3.zip"), QStringLiteral("VEXO12_5_3.XML"), out.path());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(readAll(r.path), payload());
    EXPECT_EQ(r.path, QDir(out.path()).filePath(QStringLiteral("VEXO12_5_3.XML")));
}

TEST_F(ArchiveTest, CutOrEmptyZipExtractsNothing)
{
    writeAll(path("x.xml"), payload());
    ASSERT_TRUE(writeZip(path("x.zip"), QStringLiteral("x.xml"), path("x.xml")).ok);
    const QByteArray whole = readAll(path("x.zip"));
    // The cuts hit different parts of the format: no bytes at all, only the 30-byte fixed part of
    // the first local header, the middle, the whole 22-byte end record with some of the directory
    // before it, and just the last byte of that record.
    for (qsizetype cut : {qsizetype(0), qsizetype(30), whole.size() / 2, whole.size() - 30, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        writeAll(path("cut.zip"), whole.left(cut));
        QTemporaryDir out;
        const ArchiveOutcome r = extractMember(path("cut.zip"), QStringLiteral("x.xml"), out.path());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
}

TEST_F(ArchiveTest, StoredRarIsReadByItsContentWhateverItsName)
{
    const QByteArray data = payload();
    writeAll(path("vexo7_31_12.zip"), testing_support::storedRar(QStringLiteral("vexo7_31_12.xml"), data));
    QTemporaryDir out;
    const ArchiveOutcome r = extractMember(path("vexo7_31_12.zip"), QStringLiteral("vexo7_31_12.xml"), out.path());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(readAll(r.path), data);
    // A cut RAR gives nothing.
    const QByteArray whole = testing_support::storedRar(QStringLiteral("vexo7_31_12.xml"), data);
    writeAll(path("cut.rar"), whole.left(whole.size() / 2));
    QTemporaryDir out2;
    EXPECT_FALSE(extractMember(path("cut.rar"), QStringLiteral("vexo7_31_12.xml"), out2.path()).ok);
    EXPECT_TRUE(QDir(out2.path()).isEmpty());
}

TEST_F(ArchiveTest, OnlyTheExpectedMemberIsTakenAndStoredPathsStayInside)
{
    // A stored path that climbs out of the folder lands inside it under the expected name.
    writeAll(path("evil.rar"), testing_support::storedRar(QStringLiteral("..\\..\\vexo1_1_1.xml"), "<kestor/>"));
    QTemporaryDir out;
    const ArchiveOutcome r = extractMember(path("evil.rar"), QStringLiteral("vexo1_1_1.xml"), out.path());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("vexo1_1_1.xml")});
    // Another member is not taken.
    QTemporaryDir out2;
    EXPECT_FALSE(extractMember(path("evil.rar"), QStringLiteral("vexo2_1_1.xml"), out2.path()).ok);
    EXPECT_TRUE(QDir(out2.path()).isEmpty());
    // Both slash kinds separate folders, and only the last part is kept. When that part is "..",
    // which would name a folder, the result is empty.
    EXPECT_EQ(sanitizedMemberName(QStringLiteral("a/b\\c.xml")), QStringLiteral("c.xml"));
    EXPECT_EQ(sanitizedMemberName(QStringLiteral("a/..")), QString());
}

} // namespace

namespace {

// The bytes of a zip with every size its headers give for its one member
// set to `size` (a lying archive).
QByteArray withDeclaredSize(QByteArray zip, quint32 size)
{
    // Zip numbers are little-endian: a size of 100 is written as the bytes 64 00 00 00 in hex.
    auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((size >> (8 * i)) & 0xff);
    };
    // The uncompressed size sits 24 bytes into a central directory entry. The compressed size
    // before it stays true, so the data can still be unpacked.
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        put(at + 24);
    // In the local header the same field is at offset 22. When flag bit 3 is set, the sizes follow
    // the data instead, so the field is left alone.
    if (zip.startsWith("PK\x03\x04") && (zip[6] & 0x08) == 0)
        put(22);
    return zip;
}

} // namespace

TEST_F(ArchiveTest, AMemberPastTheLimitIsRefusedWhateverItsHeadersSay)
{
    writeAll(path("big.xml"), QByteArray(3 << 20, 'a'));
    ASSERT_TRUE(writeZip(path("big.zip"), QStringLiteral("big.xml"), path("big.xml")).ok);
    // The member unpacks to 3,145,728 bytes but declares 100, far below the 1,048,576 limit, so
    // only counting the unpacked bytes can refuse it.
    writeAll(path("lying.zip"), withDeclaredSize(readAll(path("big.zip")), 100));
    for (const char* zip : {"big.zip", "lying.zip"}) {
        SCOPED_TRACE(zip);
        QTemporaryDir out;
        const ArchiveOutcome r = extractMember(path(QString::fromLatin1(zip)), QStringLiteral("big.xml"), out.path(),
                                               ExtractLimits{qint64(1) << 20});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.fault, ArchiveFault::TooLarge);
        EXPECT_EQ(r.message, QStringLiteral("файл big.xml в архиве больше допустимого (1 МБ)"));
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
    QTemporaryDir out;
    EXPECT_TRUE(extractMember(path("big.zip"), QStringLiteral("big.xml"), out.path(), ExtractLimits{qint64(4) << 20}).ok);
}

TEST_F(ArchiveTest, TheExpectedMemberTwiceIsForged)
{
    writeAll(path("a.xml"), "первый");
    writeAll(path("b.xml"), "второй");
    // With the folder dropped and case ignored, both entries answer to x.xml, and neither is
    // chosen.
    ASSERT_TRUE(writeZip(path("two.zip"), {{QStringLiteral("x.xml"), path("a.xml")}, {QStringLiteral("dir/X.XML"), path("b.xml")}}).ok);
    QTemporaryDir out;
    const ArchiveOutcome r = extractMember(path("two.zip"), QStringLiteral("x.xml"), out.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fault, ArchiveFault::Forged);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

// What stands under the member's name in the folder is neither followed nor
// replaced; a write that fails is this computer's fault, not the archive's.
TEST_F(ArchiveTest, LocalFailuresAreToldApartAndFollowNoLink)
{
    writeAll(path("x.xml"), payload());
    ASSERT_TRUE(writeZip(path("x.zip"), QStringLiteral("x.xml"), path("x.xml")).ok);
    QTemporaryDir out;
    writeAll(path("victim.txt"), "не трогать");
    ASSERT_TRUE(QFile::link(path("victim.txt"), QDir(out.path()).filePath(QStringLiteral("x.xml"))));
    ArchiveOutcome r = extractMember(path("x.zip"), QStringLiteral("x.xml"), out.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fault, ArchiveFault::Local);
    EXPECT_EQ(readAll(path("victim.txt")), QByteArray("не трогать"));
    EXPECT_TRUE(QFileInfo(QDir(out.path()).filePath(QStringLiteral("x.xml"))).isSymLink());

    QTemporaryDir full;
    qint64 room = 1000;
    // Imitates a disk that fills up: a first block over 1000 bytes is written short, and the next
    // call returns -1.
    setExtractWriter([&room](QFile& f, const char* data, qint64 size) -> qint64 {
        const qint64 n = std::min(room, size);
        room -= n;
        return n > 0 ? f.write(data, n) : -1;
    });
    r = extractMember(path("x.zip"), QStringLiteral("x.xml"), full.path());
    // The writer is set outside any one call and holds a reference to room, so it must be reset
    // before this test ends.
    setExtractWriter({});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fault, ArchiveFault::Local);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Не удалось записать"))) << r.message.toStdString();
    EXPECT_TRUE(QDir(full.path()).isEmpty());
}

TEST_F(ArchiveTest, MembersTogetherPastTheArchivesLimitAreRefused)
{
    writeAll(path("small.xml"), "<a/>");
    writeAll(path("filler.bin"), QByteArray(3 << 20, 'f'));
    ASSERT_TRUE(writeZip(path("mixed.zip"), {{QStringLiteral("filler.bin"), path("filler.bin")},
                                             {QStringLiteral("small.xml"), path("small.xml")}})
                    .ok);
    QTemporaryDir out;
    // The wanted member has 4 bytes, well under its own 1 MB limit. The 3 MB filler breaks the
    // second limit, 2 MB for the whole archive. With 4 MB below it passes, though the filler alone
    // exceeds the member limit.
    const ArchiveOutcome r = extractMember(path("mixed.zip"), QStringLiteral("small.xml"), out.path(),
                                           ExtractLimits{qint64(1) << 20, qint64(2) << 20});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fault, ArchiveFault::TooLarge);
    EXPECT_EQ(r.message, QStringLiteral("архив распаковывается больше допустимого (2 МБ)"));
    EXPECT_TRUE(extractMember(path("mixed.zip"), QStringLiteral("small.xml"), out.path(),
                              ExtractLimits{qint64(1) << 20, qint64(4) << 20})
                    .ok);
}
