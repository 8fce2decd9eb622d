#pragma once
// viewers: the picture viewers, the view window (TFormView) with the windows that show
// pictures in it (ViewWindows). Uses core and the platform layers (picture, settings, ui).
//
// Sizes: a view window's "outer" size, as the settings store keeps it and as the opening
// arithmetic sizes it, is the window's geometry() size. The frame that the window manager adds
// around it differs by desktop, is only known once the window is mapped, and is absent on the
// offscreen platform; counting it would make the saved size grow by one frame at each save and
// restore. The left and top edge are pos(), the frame's corner, so they round-trip as well.

#include <QWidget>

class QCheckBox;
class QCloseEvent;
class QFrame;
class QImage;
class QPushButton;

namespace core {
class Log;
}

namespace viewers {

class PictureControl;

class TFormView final : public QWidget {
public:
    // viewWidth and viewHeight are the outer size wanted for this window; a viewWidth of 0
    // means the size saved by the last view window closed.
    TFormView(core::Log &log, int viewWidth, int viewHeight);

    QSize outerSize() const { return size(); }
    // Never below the least size, which keeps the caption, 閉じる(C) and 伸縮 in sight.
    void setOuterSize(QSize size) { resize(size); }

    // The picture and the scroll range of its own size.
    void setPicture(const QImage &picture);

    QFrame *const Panel1;
    PictureControl *const Image1;
    QFrame *const PanelTail;
    QPushButton *const BitBtn1;
    QCheckBox *const CheckStretch;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate(int viewWidth, int viewHeight);
    void FormClose();
    void CheckStretchClick();
    void BitBtn1Click();

    core::Log &log_;
};

} // namespace viewers
