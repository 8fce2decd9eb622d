#pragma once
// A window's place as the settings store keeps it: four integers. left and top place the
// window's frame; width and height are its client area, so a save and a restore round-trip.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

struct WindowGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // A maximised window gives its normal place, the one it returns to.
    static WindowGeometry of(const QWidget &window);

    // Moves and sizes window to this geometry as onScreens brings it onto the desktop's
    // screens, with the window's current size standing in for a size that is no size and its
    // current frame (none before it is first shown) around it.
    void restore(QWidget &window) const;

    // This geometry if the window can be reached on one of the screens (available areas): its
    // top edge on that screen and at least 40 pixels of it across and down (all of it where it
    // is smaller) inside; else centred on the primary one. Either way the window with its frame
    // is no larger than the screen it is placed on and is moved to lie wholly on it. A width or
    // height of 0 or less is replaced by that of fallbackSize.
    WindowGeometry onScreens(const QList<QRect> &screens, const QRect &primary,
                             const QSize &fallbackSize, const QMargins &frame = {}) const;

    bool operator==(const WindowGeometry &) const = default;
};

} // namespace ui
