// The program information window: the version it shows, the check box
// "Показывать при запуске" as the user's setting has it, and the setting
// written when the window is closed, with "Закрыть" or Esc.
#include "shell/aboutwindow.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/support/appenv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps the tests off the user's real settings by redirecting them to a temporary folder, and
// clears the global window hooks after each test.
class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both formats are redirected. The organisation and application constructor used by
        // settings() takes the native one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        // Each test starts with no stored value, which the window treats differently from "Off".
        settings().remove(QStringLiteral("About"));
        Global.vers = kProgramVersion;
    }
    // Runs after tests that registered nothing too, so the next one starts without an opener or a
    // showAboutWindow function.
    void TearDown() override
    {
        unregisterWindowOpener(QStringLiteral("TfrmOProgram"));
        showAboutWindow = nullptr;
        Global.reset();
    }
    static QSettings settings() { return QSettings(QStringLiteral("ORVEL"), QStringLiteral("GPN")); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(AboutWindowTest, ShowsTheVersionUpToItsColon)
{
    // The text is cut at the colon, so "v14.04(30):29" loses ":29", while a version without a
    // colon comes back whole.
    EXPECT_EQ(aboutVersionText(QStringLiteral("v14.04(30):29")), QStringLiteral("v14.04(30)"));
    EXPECT_EQ(aboutVersionText(QStringLiteral("v14.04(30)")), QStringLiteral("v14.04(30)"));
    TfrmOProgram w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("О программе..."));
    EXPECT_EQ(w.lbVersiy->text(), QStringLiteral("v14.04(30)"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Версия:"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("Закрыть"));
    EXPECT_EQ(w.CheckShow1->text(), QStringLiteral("Показывать при запуске"));
    // With no close button in the title bar, the window is left through the label or Esc, the two
    // ways tested below.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(AboutWindowTest, CheckBoxFollowsTheSettingAndClosingStoresIt)
{
    // One round trip: the stored value, the tick it produces, the tick set before closing, the
    // text then written and the answer for the next start.
    struct Case {
        QVariant stored; // invalid: no value
        bool ticked;
        bool tickOnClose;
        const char* written;
        bool wantedAtStart;
    };
    // Only "Off" clears the box; a missing or unknown value ticks it. In the first row nothing is
    // stored, the box starts ticked, is cleared, and "Off" is written.
    const Case cases[] = {
        {QVariant(), true, false, "Off", false},
        {QStringLiteral("On"), true, true, "On", true},
        {QStringLiteral("Off"), false, false, "Off", false},
        {QStringLiteral("Off"), false, true, "On", true},
        {QStringLiteral("что-то"), true, true, "On", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        if (c.stored.isValid())
            settings().setValue(QStringLiteral("About"), c.stored);
        else
            settings().remove(QStringLiteral("About"));
        // Built after the setting is in place, because the box is checked right after
        // construction.
        TfrmOProgram w;
        EXPECT_EQ(w.CheckShow1->isChecked(), c.ticked);
        w.CheckShow1->setChecked(c.tickOnClose);
        w.show();
        // The release goes straight to the label, so no real pointer is needed. The held buttons
        // are empty, as they are once the left one is up.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w.Label5->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Label5, &release);
        EXPECT_FALSE(w.isVisible());
        // The label accepts the dialog, whereas Esc rejects it; the setting is stored in both
        // cases.
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        EXPECT_EQ(settings().value(QStringLiteral("About")).toString(), QString::fromLatin1(c.written));
        // The main window asks the same setting at the next start.
        EXPECT_EQ(aboutWindowWanted(), c.wantedAtStart);
    }
}

TEST_F(AboutWindowTest, EscapeStoresTheCheckBoxToo)
{
    settings().setValue(QStringLiteral("About"), QStringLiteral("On"));
    TfrmOProgram w;
    w.show();
    // Differs from the stored "On", so finding "Off" afterwards proves that Esc wrote the setting.
    w.CheckShow1->setChecked(false);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &esc);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
    EXPECT_EQ(settings().value(QStringLiteral("About")).toString(), QStringLiteral("Off"));
    EXPECT_FALSE(aboutWindowWanted());
}

TEST_F(AboutWindowTest, CloseLabelIsDrawnUnderThePointer)
{
    TfrmOProgram w;
    // The handlers are called directly: the first underlines the label, and the form's own handler
    // takes the underline away while the bold stays.
    w.Label5MouseMove();
    EXPECT_TRUE(w.Label5->font().underline());
    EXPECT_TRUE(w.Label5->font().bold());
    EXPECT_EQ(w.Label5->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    w.FormMouseMove();
    EXPECT_FALSE(w.Label5->font().underline());
    EXPECT_TRUE(w.Label5->font().bold());
}

TEST_F(AboutWindowTest, RegisteredWithTheMainWindow)
{
    testing_support::AppEnv env(false);
    registerAboutWindow();
    EXPECT_TRUE(hasWindowOpener(QStringLiteral("TfrmOProgram")));
    ASSERT_TRUE(bool(showAboutWindow));
    int shown = 0;
    // The queued handler receives the dialog in place of a user and supplies its result. It also
    // checks the dialog's type and counts the calls.
    env.messages().dialogs.push_back([&](QDialog* d) {
        EXPECT_NE(qobject_cast<TfrmOProgram*>(d), nullptr);
        ++shown;
        return int(QDialog::Rejected);
    });
    // Goes through the main window's command, so it covers the link from N91 to the registered
    // window as well as the registration.
    EXPECT_TRUE(runMainCommand(QStringLiteral("N91")));
    EXPECT_EQ(shown, 1);
}
