#include "platform/ui/windowfit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

constexpr int kPanel = 28;

// A window laid out on scrolled controls, on a screen whose desktop keeps a
// panel along its top edge.
class WindowFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = ui::setScreenAreaSource([](const QScreen* s) { return s->geometry().adjusted(0, kPanel, 0, 0); });
        auto* row = new QHBoxLayout(ui::scrolledContent(&window_));
        caption_ = new QLabel(QStringLiteral("Нарушения"));
        row->addWidget(caption_);
        row->addWidget(new QPushButton(QStringLiteral("Выход")));
    }
    void TearDown() override { ui::setScreenAreaSource(previous_); }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }
    QRect outer() const { return window_.geometry().marginsAdded(ui::windowFrame(&window_)); }
    QScrollArea* scroll() const { return window_.findChild<QScrollArea*>(); }
    // The controls show whole across the window.
    bool noSidewaysScroll() const
    {
        return scroll()->viewport()->width() >= scroll()->widget()->minimumSizeHint().width();
    }

    QWidget window_;
    QLabel* caption_ = nullptr;
    ui::ScreenAreaSource previous_;
};

// The window opens on the free area, its frame and title bar below the panel;
// when its controls need more room once shown it grows where it stands, as
// far as the free area allows, never scrolling sideways while it has room.
TEST_F(WindowFit, OpensBelowThePanelAndGrowsWithItsControls)
{
    const QRect area = ui::screenArea(&window_);
    ASSERT_EQ(area, QGuiApplication::primaryScreen()->geometry().adjusted(0, kPanel, 0, 0));
    window_.resize(300, area.height() + 200);
    window_.show();
    ui::fitOnScreen(&window_);
    settle();
    EXPECT_TRUE(area.contains(outer())) << outer().y() << " " << outer().height();
    EXPECT_GE(outer().top(), kPanel);
    EXPECT_TRUE(noSidewaysScroll());
    const QPoint at = window_.pos();

    // A longer caption, still narrower than the screen.
    caption_->setText(QString(32, QLatin1Char('W')));
    settle();
    ASSERT_GT(caption_->minimumSizeHint().width(), 300);
    EXPECT_TRUE(noSidewaysScroll()) << window_.width();
    EXPECT_TRUE(area.contains(outer()));
    EXPECT_EQ(window_.pos(), at) << "grows where it stands";

    // Wider than the screen: as wide as the free area, the rest scrolls.
    caption_->setText(QString(400, QLatin1Char('W')));
    settle();
    EXPECT_TRUE(area.contains(outer()));
    EXPECT_EQ(outer().width(), area.width());
}

} // namespace
