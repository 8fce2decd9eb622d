#include "platform/ui/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {
namespace {

// How much of the window, its top edge included, must show on a screen for the user to grab it.
constexpr int kGraspable = 40;

bool graspable(const QRect &window, const QRect &screen)
{
    const QRect shown = window.intersected(screen);
    return window.top() >= screen.top() && shown.width() >= kGraspable
        && shown.height() >= kGraspable;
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
    if (std::any_of(screens.begin(), screens.end(),
                    [&](const QRect &screen) { return graspable(window, screen); }))
        return {window.left(), window.top(), window.width(), window.height()};
    const QSize size = window.size().boundedTo(primary.size());
    return {primary.left() + (primary.width() - size.width()) / 2,
            primary.top() + (primary.height() - size.height()) / 2, size.width(), size.height()};
}

} // namespace ui
