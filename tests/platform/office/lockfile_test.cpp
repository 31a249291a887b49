/*
 * Checks lock detection on real files in temporary directories, where touch creates empty
 * documents and lock files for IsFileLocked to look at. A document counts as locked when a
 * neighbour bears the name an office program would give its lock, or when it cannot be opened for
 * writing; a missing one does not.
 */
#include "platform/office/lockfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}
} // namespace

TEST(IsFileLocked, SeesTheLockFilesOfOfficePrograms)
{
    struct Case {
        const char* file;
        const char* lock; // nullptr: no lock file
        bool locked;
    };
    // How much Word cuts depends on the length before the extension: 12 characters lose two, 7
    // lose one, 3 lose none, so ~$t.doc is no lock of akt.doc.
    const Case cases[] = {
        {"akt_proverki.docx", nullptr, false},
        {"akt_proverki.docx", ".~lock.akt_proverki.docx#", true},   // LibreOffice
        {"akt_proverki.docx", "~$t_proverki.docx", true},           // Word, long name: two characters dropped
        {"akt1234.docx", "~$kt1234.docx", true},                    // seven characters: one dropped
        {"akt.doc", "~$akt.doc", true},                             // short name: prefixed
        {"akt_proverki.docx", "~$akt_proverki.docx", true},
        {"akt_proverki.docx", ".~lock.other.docx#", false},
        {"akt.doc", "~$t.doc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + (c.lock ? c.lock : "-"));
        // A new directory for each case, so that no earlier lock file is found.
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        touch(path);
        if (c.lock)
            touch(dir.filePath(QString::fromUtf8(c.lock)));
        EXPECT_EQ(office::IsFileLocked(path), c.locked);
    }
}

TEST(IsFileLocked, AMissingFileIsNotLockedAndNotCreated)
{
    QTemporaryDir dir;
    EXPECT_FALSE(office::IsFileLocked(dir.filePath(QStringLiteral("нет.docx"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("нет.docx"))));
}

TEST(IsFileLocked, AFileThatCannotBeWrittenIsLocked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ro.docx"));
    touch(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    // Permissions do not bind every account: an administrator may still open the file for writing,
    // and then there is nothing to test.
    QFile probe(path);
    if (probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this account writes read-only files (administrator)";
    EXPECT_TRUE(office::IsFileLocked(path));
}
