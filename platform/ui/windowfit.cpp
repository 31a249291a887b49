#include "platform/ui/windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QBoxLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace ui {

namespace {

// A title bar and the borders of a common desktop at 96 dpi.
constexpr QMargins kFrameAllowance(8, 31, 8, 8);
// Marks the scroll area that holds a window's controls.
constexpr char kScrolledContent[] = "scrolledContent";

ScreenAreaSource& areaSource()
{
    static ScreenAreaSource source;
    return source;
}

class Fitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show || e->spontaneous() || !watched->isWidgetType() || watched == handling_)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow())
            return false;
        switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool:
            break;
        default:
            return false;
        }
        // The window's own show handling first: it may fill lists or change what it shows.
        QPointer<QWidget> guard(w);
        QObject* outer = handling_;
        handling_ = w;
        QCoreApplication::sendEvent(w, e);
        handling_ = outer;
        if (guard && guard->isVisible())
            fitOnScreen(guard);
        return true;
    }

private:
    QObject* handling_ = nullptr;
};

void fit(QWidget* window, bool centre);

// Watches the controls of a scrolled window: when they come to need more
// room once shown (a caption lengthened, a part shown), the window grows
// with them where it stands, as far as the screen allows.
class Regrow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::LayoutRequest || pending_)
            return false;
        QPointer<QWidget> window = static_cast<QWidget*>(watched)->window();
        if (!window->isVisible())
            return false;
        pending_ = true;
        // Once the layout has taken the change in.
        QTimer::singleShot(0, this, [this, window] {
            pending_ = false;
            if (window && window->isVisible())
                fit(window, false);
        });
        return false;
    }

private:
    bool pending_ = false;
};

} // namespace

QMargins windowFrame(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    if (outer == inner)
        return kFrameAllowance;
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect screenArea(const QWidget* window)
{
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = parent && parent->isVisible() ? parent->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    return areaSource() ? areaSource()(screen) : screen->availableGeometry();
}

ScreenAreaSource setScreenAreaSource(ScreenAreaSource source)
{
    return std::exchange(areaSource(), std::move(source));
}

void fitOnScreen(QWidget* window) { fit(window, true); }

namespace {

void fit(QWidget* window, bool centre)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect area = screenArea(window);
    if (area.isEmpty())
        return;
    const QMargins frame = windowFrame(window);
    const QSize room = area.size().shrunkBy(frame);
    QSize wanted = window->size();
    // Controls that scroll are shown whole as far as the screen allows.
    for (const QScrollArea* area : window->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!area->property(kScrolledContent).toBool() || !area->widget())
            continue;
        QSize need = area->widget()->minimumSizeHint() + (window->size() - area->viewport()->size());
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        if (need.height() > room.height())
            need.rwidth() += bar;
        if (need.width() > room.width())
            need.rheight() += bar;
        wanted = wanted.expandedTo(need);
    }
    const QSize size = wanted.boundedTo(room).expandedTo(window->minimumSize());
    QRect inner(window->geometry().topLeft(), size);
    if (size == window->size() && area.contains(inner.marginsAdded(frame)))
        return;
    if (centre && size != window->size()) {
        const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QRect over = parent && parent->isVisible() ? parent->geometry() : area;
        inner.moveCenter(over.center());
    }
    QRect outer = inner.marginsAdded(frame);
    // Right and bottom edges in first, then the left and top ones: the title bar wins.
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    window->setGeometry(outer.marginsRemoved(frame));
}

} // namespace

namespace {

// The frameless scroll area that holds a window's controls, and the widget
// they are laid out on.
QScrollArea* scrollArea(QWidget* window)
{
    auto* area = new QScrollArea(window);
    area->setObjectName(window->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setProperty(kScrolledContent, true);
    auto* content = new QWidget(area);
    content->setObjectName(window->objectName() + QStringLiteral("Content"));
    area->setWidget(content);
    content->installEventFilter(new Regrow(content));
    return area;
}

} // namespace

QWidget* scrolledContent(QWidget* window)
{
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* area = scrollArea(window);
    outer->addWidget(area);
    return area->widget();
}

ScrolledWindow scrolledWithCommands(QWidget* window, Qt::Edge commandsAt)
{
    // A column at the right, else a row at the bottom.
    const bool column = commandsAt == Qt::RightEdge;
    auto* outer = new QBoxLayout(column ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QScrollArea* area = scrollArea(window);
    auto* panel = new QWidget(window);
    panel->setObjectName(window->objectName() + QStringLiteral("Commands"));
    outer->addWidget(area, 1);
    outer->addWidget(panel);
    auto* commands = new QBoxLayout(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, panel);
    // The controls' own margin stands between them and the buttons.
    QMargins m = commands->contentsMargins();
    if (column)
        m.setLeft(0);
    else
        m.setTop(0);
    commands->setContentsMargins(m);
    return {area->widget(), commands};
}

int titleWidth(const QWidget* window)
{
    // The window's icon and its three buttons take about 180 pixels of the title bar.
    const QMargins frame = windowFrame(window);
    return QFontMetrics(QApplication::font()).horizontalAdvance(window->windowTitle()) + 180 - frame.left() -
           frame.right();
}

void fitWindowsOnScreen()
{
    static QPointer<Fitter> fitter;
    if (fitter || !qApp)
        return;
    fitter = new Fitter(qApp);
    qApp->installEventFilter(fitter);
}

} // namespace ui
