#pragma once
// The main window's share of the view windows: the one window FormView made at start-up,
// which single-window mode reuses, and the windows that multi-window mode adds, one per
// picture, each kept (hidden once closed, never reused) until this object goes at program end.

#include "viewers/LmView.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace viewers {

class PictureControl;

class ViewWindows final {
public:
    explicit ViewWindows(core::Log &log);

    TFormView &FormView() { return *formView_; }

    // Shows picture, named name, in FormView or in a new view window as FSingleView says, and
    // returns that window.
    TFormView &OpenViewWindow(const QImage &picture, const QString &name);
    // The whole picture of a panel's control, as OpenViewWindow shows it. One too large to decode
    // whole opens no window and costs one line on the error log: "JPEG Error : " + the picture's
    // path (or name) + " (" + reason + ")".
    void ViewPanelPicture(const PictureControl &panel, const QString &name);
    static void FillViewWindow(TFormView &view, const QImage &picture, const QString &name);

    // True sends every picture to FormView; false opens a new view window per picture.
    bool FSingleView = false;
    // The outer size wanted for the next view window created; a ViewWidth of 0 means the
    // saved size.
    int ViewWidth = 0;
    int ViewHeight = 0;

private:
    core::Log &log_;
    std::unique_ptr<TFormView> formView_;
    std::vector<std::unique_ptr<TFormView>> extraWindows_;
};

} // namespace viewers
