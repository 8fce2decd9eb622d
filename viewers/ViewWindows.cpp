/*
 * Shows pictures in view windows by reusing the start-up window or adding a new one this object
 * owns, then titling, sizing, showing and raising that window.
 */
#include "viewers/ViewWindows.h"

#include "core/Log.h"
#include "platform/picture/PictureError.h"
#include "viewers/PictureControl.h"

#include <QFrame>

namespace viewers {

// ViewWidth and ViewHeight are declared before formView_, so they already hold 0 when the start-up
// window is built from them.
ViewWindows::ViewWindows(core::Log &log)
    : log_(log), formView_(std::make_unique<TFormView>(log, ViewWidth, ViewHeight))
{
}

TFormView &ViewWindows::OpenViewWindow(const QImage &picture, const QString &name)
{
    // Set before any new window is made, so its constructor gets the picture's size plus the
    // border: a 640 x 480 picture gives 650 x 524.
    ViewWidth = picture.width() + 10;
    ViewHeight = picture.height() + 34 + 10;
    TFormView &target = FSingleView
        ? *formView_
        : *extraWindows_.emplace_back(std::make_unique<TFormView>(log_, ViewWidth, ViewHeight));
    FillViewWindow(target, picture, name);
    return target;
}

void ViewWindows::ViewPanelPicture(const PictureControl &panel, const QString &name)
{
    QImage whole;
    try {
        whole = panel.wholePicture();
    } catch (const picture::PictureError &error) {
        log_.LogError(QStringLiteral("JPEG Error : %1 (%2)").arg(error.origin(), error.reason()));
        return;
    }
    OpenViewWindow(whole, name);
}

void ViewWindows::FillViewWindow(TFormView &view, const QImage &picture, const QString &name)
{
    const int w = picture.width();
    const int h = picture.height();
    view.setPicture(picture);
    // Appended, not formatted into: a name may hold "%1" of its own.
    view.setWindowTitle(name + QStringLiteral(" (%1 x %2)").arg(w).arg(h));
    // Restored first, so the size below is the normal window's, not a maximised one's.
    view.setWindowState(view.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // The height adds this window's own panel tail, so it follows that panel's actual height.
    view.setOuterSize({w + 10, h + view.PanelTail->height() + 30});
    view.show();
    view.raise();
}

} // namespace viewers
