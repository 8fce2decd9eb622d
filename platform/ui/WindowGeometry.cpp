#include "platform/ui/WindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {
namespace {

// How much of the window, its top edge included, must show on a screen for the user to grab
// it; a window smaller than that must show in full.
constexpr int kGraspable = 40;

bool graspable(const QRect &window, const QRect &screen)
{
    const QRect shown = window.intersected(screen);
    return window.top() >= screen.top() && shown.width() >= std::min(kGraspable, window.width())
        && shown.height() >= std::min(kGraspable, window.height());
}

QMargins frameOf(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The framed window, no larger than screen, moved the least so that it lies wholly on it.
QRect fittedInto(const QRect &framed, const QRect &screen)
{
    QRect fitted(framed.topLeft(), framed.size().boundedTo(screen.size()));
    fitted.moveLeft(std::clamp(fitted.left(), screen.left(), screen.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), screen.top(), screen.bottom() + 1 - fitted.height()));
    return fitted;
}

// Before its first show a window has no frame, so it was placed as if it had none. Once the
// window manager has framed it, its place is fitted once more with the frame, then left alone.
class FittedOnceFramed final : public QObject {
public:
    static void follow(QWidget &window)
    {
        const QString name = QStringLiteral("FittedOnceFramed");
        if (!window.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
            (new FittedOnceFramed(window))->setObjectName(name);
    }

private:
    explicit FittedOnceFramed(QWidget &window)
        : QObject(&window)
        , window_(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool placing = event->type() == QEvent::Show || event->type() == QEvent::Move
                             || event->type() == QEvent::Resize;
        if (!placing || frameOf(window_).isNull())
            return false;
        window_.removeEventFilter(this);
        // Not from inside the window's own move.
        QMetaObject::invokeMethod(this, [this] {
            if (window_.isVisible() && !window_.isMaximized() && !window_.isFullScreen())
                WindowGeometry::of(window_).restore(window_);
            deleteLater();
        }, Qt::QueuedConnection);
        return false;
    }

    QWidget &window_;
};

} // namespace

WindowGeometry WindowGeometry::of(const QWidget &window)
{
    if (!window.isMaximized() && !window.isFullScreen())
        return {window.x(), window.y(), window.width(), window.height()};
    const QRect normal = window.normalGeometry();
    const QMargins frame = frameOf(window);
    return {normal.left() - frame.left(), normal.top() - frame.top(), normal.width(),
            normal.height()};
}

void WindowGeometry::restore(QWidget &window) const
{
    if (!window.isVisible() && frameOf(window).isNull())
        FittedOnceFramed::follow(window);
    WindowGeometry placed = *this;
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        QList<QRect> screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens.append(screen->availableGeometry());
        placed = onScreens(screens, primary->availableGeometry(), window.size(), frameOf(window));
    }
    window.move(placed.left, placed.top);
    window.resize(placed.width, placed.height);
}

WindowGeometry WindowGeometry::onScreens(const QList<QRect> &screens, const QRect &primary,
                                         const QSize &fallbackSize, const QMargins &frame) const
{
    // left and top place the frame; the client area lies inside it.
    const QRect framed(left, top,
                       (width > 0 ? width : fallbackSize.width()) + frame.left() + frame.right(),
                       (height > 0 ? height : fallbackSize.height()) + frame.top() + frame.bottom());
    const auto client = [&frame](const QRect &placed) {
        return WindowGeometry{placed.left(), placed.top(),
                              placed.width() - frame.left() - frame.right(),
                              placed.height() - frame.top() - frame.bottom()};
    };
    // Judged on the size the window gets on that screen.
    for (const QRect &screen : screens) {
        const QRect cut(framed.topLeft(), framed.size().boundedTo(screen.size()));
        if (graspable(cut, screen))
            return client(fittedInto(cut, screen));
    }
    const QSize size = framed.size().boundedTo(primary.size());
    return client({primary.left() + (primary.width() - size.width()) / 2,
                   primary.top() + (primary.height() - size.height()) / 2, size.width(),
                   size.height()});
}

} // namespace ui
