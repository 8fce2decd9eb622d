#include "platform/ui/WindowGeometry.h"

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

} // namespace

WindowGeometry WindowGeometry::of(const QWidget &window)
{
    return {window.x(), window.y(), window.width(), window.height()};
}

void WindowGeometry::restore(QWidget &window) const
{
    WindowGeometry placed = *this;
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        QList<QRect> screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens.append(screen->availableGeometry());
        placed = onScreens(screens, primary->availableGeometry(), window.size());
    }
    window.move(placed.left, placed.top);
    window.resize(placed.width, placed.height);
}

WindowGeometry WindowGeometry::onScreens(const QList<QRect> &screens, const QRect &primary,
                                         const QSize &fallbackSize) const
{
    const QRect window(left, top, width > 0 ? width : fallbackSize.width(),
                       height > 0 ? height : fallbackSize.height());
    // Judged on the size the window gets on that screen.
    for (const QRect &screen : screens) {
        const QRect fitted(window.topLeft(), window.size().boundedTo(screen.size()));
        if (graspable(fitted, screen))
            return {fitted.left(), fitted.top(), fitted.width(), fitted.height()};
    }
    const QSize size = window.size().boundedTo(primary.size());
    return {primary.left() + (primary.width() - size.width()) / 2,
            primary.top() + (primary.height() - size.height()) / 2, size.width(), size.height()};
}

} // namespace ui
