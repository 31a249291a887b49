// A printout handed to the desktop: its program for the type is asked for
// and the document opened while the window goes on taking typing, and every
// printout ends in its opened document or in the box that names its file.
// The desktop's programs are stand-in scripts put first on PATH.
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/office/word.h"
#include "platform/ui/messages.h"
#include "shell/routines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN

namespace {

// What the stand-in for the desktop's query does.
const char* const kAnswersAfterTheWindowTyped =
    "i=0\n"
    "while [ ! -e \"$BIN/typed\" ] && [ $i -lt 60 ]; do sleep 0.05; i=$((i+1)); done\n"
    "[ -e \"$BIN/typed\" ] && echo writer.desktop\n"
    "exit 0\n";
const char* const kNeverAnswers = "exec sleep 30\n";
const char* const kNamesAProgram = "echo writer.desktop\n";

class DesktopOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path_);
        previousHook_ = office::setOpenFileHook({});
        previousWait_ = office::setDesktopWaitMs(10000);
        previousMessages_ = ui::setMessages(&said);
        installDocumentNotShownReport();
        edit.show();
    }
    void TearDown() override
    {
        QTest::qWaitFor([] { return !office::handingOver(); }, 20000);
        office::setOpenFailedHandler({});
        ui::setMessages(previousMessages_);
        office::setDesktopWaitMs(previousWait_);
        office::setOpenFileHook(previousHook_);
        qputenv("PATH", path_);
    }

    // The stand-ins: the query runs `query`; the opener notes what it was
    // given and ends with `openerCode`.
    void desktop(const char* query, int openerCode)
    {
        const QByteArray head = "#!/bin/sh\nBIN='" + QFile::encodeName(bin.path()) + "'\n";
        script(QStringLiteral("xdg-mime"), head + query);
        script(QStringLiteral("xdg-open"),
               head + "printf '%s\\n' \"$1\" >> \"$BIN/opened\"\nexit " + QByteArray::number(openerCode) + "\n");
    }

    // A printout of `documents` documents while the user types a letter:
    // returns the files written.
    QStringList print(int documents)
    {
        QTimer::singleShot(0, &edit, [this] {
            QFile typed(bin.filePath(QStringLiteral("typed")));
            typed.open(QIODevice::WriteOnly);
        });
        QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("а")));
        EXPECT_TRUE(office::CreateWord());
        QList<office::Docx*> docs;
        for (int i = 0; i < documents; ++i) {
            EXPECT_TRUE(office::AddDocument());
            docs << office::ActiveDocument();
        }
        office::SetWordVisible(true);
        QStringList files;
        for (office::Docx* d : docs) {
            files << QFileInfo(d->path()).absoluteFilePath();
            EXPECT_TRUE(QFileInfo(files.last()).isFile());
        }
        return files;
    }
    bool handedOver() { return QTest::qWaitFor([] { return !office::handingOver(); }, 20000); }
    QStringList opened() const
    {
        QFile f(bin.filePath(QStringLiteral("opened")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir bin;
    ui::ScriptedMessages said;
    QLineEdit edit;

private:
    void script(const QString& name, const QByteArray& text)
    {
        QFile f(bin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray path_;
    office::OpenFileHook previousHook_;
    int previousWait_ = 0;
    ui::Messages* previousMessages_ = nullptr;
};

// The query answers only once the window has handled what was typed after
// the click, or not at all, or the opener fails: the letter is in the field
// before anything is told, and the printout ends in its opened document or in
// the box naming its file (whose folder, asked for, is told not shown when the
// desktop does not answer for folders either).
TEST_F(DesktopOpening, EveryPrintoutEndsOpenedOrInTheBoxNamingItsFileWhileTheWindowTakesTyping)
{
    struct Case {
        const char* name;
        const char* query;
        int openerCode;
        int waitMs;
        bool wantsFolder;
        bool shown;
        bool openerStarted;
    };
    const std::vector<Case> cases = {
        {"answers late", kAnswersAfterTheWindowTyped, 0, 10000, false, true, true},
        {"never answers", kNeverAnswers, 0, 300, true, false, false},
        {"the opener fails", kNamesAProgram, 4, 10000, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.said.clear();
        edit.clear();
        QFile::remove(bin.filePath(QStringLiteral("typed")));
        QFile::remove(bin.filePath(QStringLiteral("opened")));
        desktop(c.query, c.openerCode);
        office::setDesktopWaitMs(c.waitMs);
        said.answers = {c.wantsFolder};
        QString typedWhenTold = QStringLiteral("(not told)");
        said.whileAsked = [&] { typedWhenTold = edit.text(); };

        const QStringList files = print(1);
        ASSERT_EQ(files.size(), 1);
        ASSERT_TRUE(handedOver());

        EXPECT_EQ(edit.text(), QStringLiteral("а"));
        EXPECT_EQ(opened(), c.openerStarted ? files : QStringList());
        const QStringList asked = said.texts(ui::MessageKind::Question);
        if (c.shown) {
            EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], documentNotShownText(files[0]));
        EXPECT_TRUE(asked[0].contains(QDir::toNativeSeparators(files[0])));
        EXPECT_EQ(typedWhenTold, QStringLiteral("а"));
        const QStringList warned = said.texts(ui::MessageKind::Warning);
        ASSERT_EQ(warned.size(), c.wantsFolder ? 1 : 0);
        if (c.wantsFolder)
            EXPECT_TRUE(warned[0].contains(QDir::toNativeSeparators(QFileInfo(files[0]).absolutePath())));
    }
}

// Two documents of one printout, neither answered for: the second's box waits
// until the user has closed the first's, and each names its own file.
TEST_F(DesktopOpening, BoxesOfDocumentsNotShownComeOneAfterAnother)
{
    desktop(kNeverAnswers, 0);
    office::setDesktopWaitMs(300);
    said.answers = {false, false};
    qsizetype askedWhileFirstUp = -1;
    QString typedWhenTold;
    said.whileAsked = [&] {
        typedWhenTold = edit.text();
        QTest::qWaitFor([] { return !office::handingOver(); }, 20000);
        askedWhileFirstUp = said.texts(ui::MessageKind::Question).size();
    };

    const QStringList files = print(2);
    ASSERT_EQ(files.size(), 2);
    ASSERT_TRUE(handedOver());

    EXPECT_EQ(typedWhenTold, QStringLiteral("а"));
    EXPECT_EQ(askedWhileFirstUp, 1);
    EXPECT_EQ(said.texts(ui::MessageKind::Question),
              QStringList({documentNotShownText(files[0]), documentNotShownText(files[1])}));
    EXPECT_TRUE(opened().isEmpty());
}

} // namespace

#endif
