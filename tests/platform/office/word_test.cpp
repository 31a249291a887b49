/*
 * Drives the Word and Excel routines, which work on one current document or workbook held by the
 * library, so each test begins with CreateWord or CreateExcel and then opens or adds something to
 * work on. Edits stay in memory until the document is made visible; it is then saved and its path
 * handed to a hook, where OpenSpy records it in place of the desktop. Other tests cover what
 * happens without an office suite or with half of one, by changing PATH, and where new documents
 * are saved, by changing TMPDIR. Such process-wide settings must be put back, as later tests share
 * them.
 */
#include "fixtures.h"
#include "platform/office/convert.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/office/excel.h"
#include "platform/office/word.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Captures what would be handed to the desktop.
struct OpenSpy {
    // Grows over the life of the spy and is never cleared, so the tests compare its running size.
    QStringList opened;
    office::OpenFileHook previous;
    OpenSpy()
    {
        // The hook captures `this`, so the spy must stay where it was built while the hook is set.
        // Returning true reports the file as opened, and no program is started.
        previous = office::setOpenFileHook([this](const QString& p) {
            opened << p;
            return true;
        });
    }
    // Puts the earlier hook back before the object goes, as the installed one would otherwise
    // point at a dead spy.
    ~OpenSpy() { office::setOpenFileHook(previous); }
};

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    // The file is closed when `f` goes out of scope, so its content is on disk when a routine
    // opens the returned path.
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

} // namespace

TEST(WordRoutines, LongTextsArePutInByPiecesAndEveryOccurrenceGetsAllOfIt)
{
    QTemporaryDir dir;
    // one occurrence split over runs, one in a table cell
    const QString path = writeFile(
        dir, QStringLiteral("blank.docx"),
        fixtures::docx(fixtures::para({QStringLiteral("["), QStringLiteral("#TE"), QStringLiteral("XT#]")})
                       + QStringLiteral("<w:tbl><w:tr><w:tc>") + fixtures::para({QStringLiteral("#text#")})
                       + QStringLiteral("</w:tc></w:tr></w:tbl>") + fixtures::para({QString()})));
    // 0 stands for an empty value, which just removes the token. 230 and 231 are neighbours, so a
    // text cut at such a length would lose or repeat a character here.
    for (int length : {0, 30, 230, 231, 500, 1000}) {
        SCOPED_TRACE(length);
        QString value;
        // Runs through the 32 letters from а to я and starts again, so a piece that is lost,
        // doubled or out of place changes the result.
        for (int i = 0; i < length; ++i)
            value += QChar(u'а' + i % 32);
        if (length > 5)
            value[length / 2] = QLatin1Char('#'); // a token-like character inside the value changes nothing
        ASSERT_TRUE(office::CreateWord());
        // The same file is opened in each round and never saved. Had a round written its changes
        // back, the next would find no token and ReplaceAll would return false.
        ASSERT_TRUE(office::OpenDocument(path));
        EXPECT_TRUE(office::ReplaceAll(QStringLiteral("#TEXT#"), value));
        office::Docx* d = office::ActiveDocument();
        ASSERT_NE(d, nullptr);
        // Both places must hold the whole value: the one split over three runs, with its brackets
        // kept, and the lower case one in the cell. The last line break comes before the empty
        // paragraph that follows the table.
        EXPECT_EQ(d->text(), QStringLiteral("[") + value + QStringLiteral("]\n") + value + QStringLiteral("\n"));
    }
}

TEST(WordRoutines, ReplaceAllOfAnAbsentTokenIsFalse)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("a.docx"), fixtures::docx(fixtures::para({QStringLiteral("x")})));
    ASSERT_TRUE(office::CreateWord());
    ASSERT_TRUE(office::OpenDocument(path));
    EXPECT_FALSE(office::ReplaceAll(QStringLiteral("#NONE#"), QStringLiteral("v")));
    EXPECT_FALSE(office::FindAndReplace(QStringLiteral("#NONE#"), QStringLiteral("v")));
    // A search that finds nothing must not mark the document as changed.
    EXPECT_FALSE(office::ActiveDocument()->modified());
    // A marker value: on failure, here because there is no table, the routine must leave the
    // caller's string alone.
    QString count = QStringLiteral("unchanged");
    EXPECT_FALSE(office::GetColumnCount(1, count));
    EXPECT_EQ(count, QStringLiteral("unchanged"));
}

TEST(WordRoutines, ShowingSavesTheDocumentAndHandsItToTheDesktop)
{
    // Set before anything is shown, or SetWordVisible would reach the real desktop.
    OpenSpy spy;
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, QStringLiteral("act.docx"),
        fixtures::docx(fixtures::para({QStringLiteral("Акт № #NUM#")})
                       + QStringLiteral("<w:tbl><w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>")
                       + fixtures::para({QString()})));
    ASSERT_TRUE(office::CreateWord());
    ASSERT_TRUE(office::OpenDocument(path));
    ASSERT_TRUE(office::SelectionToStart());
    ASSERT_TRUE(office::FindAndReplace(QStringLiteral("#num#"), QStringLiteral("17")));
    ASSERT_TRUE(office::SetCellText(1, 1, 2, QStringLiteral("b")));
    ASSERT_TRUE(office::AddTableRow(1));
    // Row 2 exists only through the AddTableRow before it.
    ASSERT_TRUE(office::SetColumnCellText(1, 2, 1, QStringLiteral("a2")));
    QString columns;
    ASSERT_TRUE(office::GetColumnCount(1, columns));
    EXPECT_EQ(columns, QStringLiteral("2"));
    // None of the edits may open anything: the handing over belongs to SetWordVisible alone.
    EXPECT_TRUE(spy.opened.isEmpty());
    ASSERT_TRUE(office::SetWordVisible(true));
    ASSERT_EQ(spy.opened, QStringList{path});

    office::Docx saved;
    QString error;
    ASSERT_TRUE(saved.open(path, &error)) << error.toStdString();
    // Line by line: the paragraph, the empty cell 1,1, "b" in 1,2, "a2" in 2,1, the empty cell
    // 2,2, and the empty paragraph at the end.
    EXPECT_EQ(saved.text(), QStringLiteral("Акт № 17\n\nb\na2\n\n"));
    // nothing changed since: showing again opens nothing new
    ASSERT_TRUE(office::SetWordVisible(true));
    EXPECT_EQ(spy.opened.size(), 1);
}

TEST(WordRoutines, ANewDocumentIsShownFromAScratchFile)
{
    OpenSpy spy;
    ASSERT_TRUE(office::CreateWord());
    ASSERT_TRUE(office::AddDocument());
    ASSERT_TRUE(office::ReplaceSelection(QStringLiteral("Справка")));
    ASSERT_TRUE(office::SetWordVisible(true));
    ASSERT_EQ(spy.opened.size(), 1);
    office::Docx d;
    QString error;
    // The path is known only from the spy, as the document never had one. Opening it shows that
    // the file was complete when it was handed over.
    ASSERT_TRUE(d.open(spy.opened.front(), &error)) << error.toStdString();
    EXPECT_EQ(d.text(), QStringLiteral("Справка"));
    // The file lies outside any QTemporaryDir of this test, so it is removed by hand.
    QFile::remove(spy.opened.front());
}

TEST(WordRoutines, AnOldFormatBlankNeedsLibreOffice)
{
    QTemporaryDir dir;
    // RTF under the .doc name counts as a real old format, so it goes on to the converter and is
    // not refused for its content.
    const QString path = writeFile(dir, QStringLiteral("blank.doc"), "{\\rtf1\\ansi #TOKEN# text\\par}");
    ASSERT_TRUE(office::CreateWord());
    // Both outcomes are valid, and which one is checked depends on the machine. With a suite, the
    // active document is the converted blank.docx; without one, the message must name the file and
    // LibreOffice.
    if (!office::findOfficeSuite(office::OfficeKind::Document).isEmpty()) {
        ASSERT_TRUE(office::OpenDocument(path)) << office::WordLastError().toStdString();
        EXPECT_TRUE(office::ReplaceAll(QStringLiteral("#token#"), QStringLiteral("ok")));
        EXPECT_TRUE(office::ActiveDocument()->path().endsWith(QLatin1String("blank.docx")));
        return;
    }
    EXPECT_FALSE(office::OpenDocument(path));
    EXPECT_TRUE(office::WordLastError().contains(QStringLiteral("blank.doc"))) << office::WordLastError().toStdString();
    EXPECT_TRUE(office::WordLastError().contains(QStringLiteral("LibreOffice")));
    QString error;
    EXPECT_TRUE(office::convertLegacyOffice(path, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("blank.doc")));
}

TEST(WordRoutines, RoutinesWithoutADocumentFail)
{
    // Earlier tests in the same process may have left a document open, so CreateWord has to drop
    // it for the next line to hold.
    ASSERT_TRUE(office::CreateWord());
    EXPECT_EQ(office::ActiveDocument(), nullptr);
    EXPECT_FALSE(office::ReplaceAll(QStringLiteral("#A#"), QStringLiteral("b")));
    EXPECT_FALSE(office::SetCellText(1, 1, 1, QStringLiteral("b")));
    EXPECT_FALSE(office::AddTableRow(1));
    EXPECT_FALSE(office::OpenDocument(QStringLiteral("/nonexistent/file.docx")));
    // With no document, showing succeeds, unlike the edits above, which have nothing to work on.
    EXPECT_TRUE(office::SetWordVisible(true)); // nothing to show
}

TEST(WordRoutines, ASuiteWithoutWriterIsToldApartFromNoSuite)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the stand-in program is a shell script";
#endif
    // A suite installed with Calc alone, as distributions allow.
    QTemporaryDir bin;
    const QString program = bin.filePath(QStringLiteral("soffice"));
    {
        // The block closes the file before it is used; a program still open for writing cannot be
        // run on Linux.
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Exits with an error whenever it is run, so no conversion can succeed through it.
        f.write("#!/bin/sh\nexit 1\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        // An empty file is enough: only its presence beside the program tells that Calc is
        // installed.
        QFile lib(bin.filePath(QStringLiteral("libsclo.so")));
        ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
    }
    const QByteArray path = qgetenv("PATH");
    // PATH is replaced, not extended, so a suite really installed on the machine is not found
    // through it.
    qputenv("PATH", QFile::encodeName(bin.path()));
    struct RestorePath {
        QByteArray path;
        // Runs on every way out of the test, a failed ASSERT included, so the tests after this one
        // get their PATH back.
        ~RestorePath() { qputenv("PATH", path); }
    } restore{path};

    // Asked without a kind, the search accepts the suite although it has no Writer.
    EXPECT_FALSE(office::findOfficeSuite().isEmpty());
    EXPECT_FALSE(office::findOfficeSuite(office::OfficeKind::Workbook).isEmpty());
    EXPECT_TRUE(office::findOfficeSuite(office::OfficeKind::Document).isEmpty());

    QTemporaryDir dir;
    const QString doc = writeFile(dir, QStringLiteral("blank.doc"), "{\\rtf1\\ansi text\\par}");
    QString error;
    EXPECT_TRUE(office::convertLegacyOffice(doc, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("blank.doc"))) << error.toStdString();
    // The message must name Writer itself, so that a user who has LibreOffice learns which part to
    // install.
    EXPECT_TRUE(error.contains(QStringLiteral("LibreOffice Writer"))) << error.toStdString();

    // Without either library the layout is unknown and the program is taken as it is.
    QFile::remove(bin.filePath(QStringLiteral("libsclo.so")));
    EXPECT_FALSE(office::findOfficeSuite(office::OfficeKind::Document).isEmpty());
}

namespace {

// New workbooks shown in turn, as the reports built from new workbooks show
// them: the files handed to the desktop.
QStringList showNewWorkbooks(OpenSpy& spy, int count)
{
    // Each round quits Excel before the next, so every workbook is a new one and needs a new file.
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(office::CreateExcel());
        EXPECT_TRUE(office::AddWorkbook());
        EXPECT_TRUE(office::SetCellValue(1, QStringLiteral("A1"), i + 1));
        EXPECT_TRUE(office::SetExcelVisible(true)) << office::ExcelLastError().toStdString();
        office::QuitExcel();
    }
    // Returns everything the spy has recorded, earlier calls included: a second call with a count
    // of 1 gives two paths.
    return spy.opened;
}

} // namespace

// Documents that never had a file are saved in a folder of this run's own,
// open to this account alone: a name taken in a shared folder (here a file
// where the folder of old stood) stops nothing, a link planted in the folder
// is never written through, and removing the folder removes the link alone.
TEST(ScratchFolder, NewDocumentsGoToAPrivateFolderOfTheRunRemovedWithoutFollowingLinks)
{
    QTemporaryDir temp, elsewhere;
    // Null if the variable is unset, which the end of the test tells apart from set but empty.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Drops a folder an earlier test may have made under the old TMPDIR; otherwise it could be
    // used on, and the new setting would have no effect.
    office::removeScratchFolder();
    writeFile(temp, QStringLiteral("kestor-office"), "another account's file");
    const QString victim = writeFile(elsewhere, QStringLiteral("victim.txt"), "keep me");

    OpenSpy spy;
    const QStringList first = showNewWorkbooks(spy, 1);
    ASSERT_EQ(first.size(), 1);
    const QString folder = office::scratchFolder();
    EXPECT_EQ(QFileInfo(first[0]).absolutePath(), folder);
    // The folder must lie directly in the new TMPDIR, and by the next check under a name other
    // than the one already taken.
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(temp.path()).absolutePath());
    EXPECT_NE(QFileInfo(folder).fileName(), QStringLiteral("kestor-office"));
    // Masks out the owner's bits and expects nothing to remain, so neither the group nor others
    // can read, write or enter the folder.
    EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());

    // Links planted where the next files would go, and a folder link beside them.
    ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath(QStringLiteral("Книга2.xlsx"))));
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(folder).filePath(QStringLiteral("away"))));
    const QStringList both = showNewWorkbooks(spy, 1);
    ASSERT_EQ(both.size(), 2);
    // The planted link already holds the name Книга2.xlsx, so the number moves on to 3 and the
    // link is left unused.
    EXPECT_EQ(QFileInfo(both[1]).fileName(), QStringLiteral("Книга3.xlsx"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    // Had the workbook been written through the link, this file would hold a spreadsheet.
    EXPECT_EQ(v.readAll(), QByteArray("keep me"));
    v.close();

    office::removeScratchFolder();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(victim));
    // The link "away" points at this folder. A removal that went down into it would have deleted
    // victim.txt.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("victim.txt")});
    // The next document makes a fresh folder.
    const QStringList third = showNewWorkbooks(spy, 1);
    ASSERT_EQ(third.size(), 3);
    // The folder's name must not be reused, even though the old folder is gone.
    EXPECT_NE(QFileInfo(third[2]).absolutePath(), folder);
    EXPECT_TRUE(QFileInfo::exists(third[2]));
    office::removeScratchFolder();
    // With no folder of its own to be had, nothing is saved elsewhere instead.
    qputenv("TMPDIR", QFile::encodeName(temp.filePath(QStringLiteral("kestor-office")))); // a file
    ASSERT_TRUE(office::CreateExcel());
    ASSERT_TRUE(office::AddWorkbook());
    // TMPDIR now names a plain file, so no folder can be made in it. Showing must fail and not
    // fall back to another place, and the count of 3 below confirms that nothing was handed over.
    EXPECT_FALSE(office::SetExcelVisible(true));
    office::QuitExcel();
    EXPECT_EQ(spy.opened.size(), 3);
    EXPECT_TRUE(office::scratchFolder().isEmpty());
    // An unset variable is restored by unsetting it, since putting back an empty value would leave
    // it set.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}
