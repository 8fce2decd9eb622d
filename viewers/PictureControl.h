#pragma once
// The picture control of the view window: a picture drawn at its own pixel size from the top
// left, scrolled over a scroll range that the window sets, or stretched to fill the control's
// area (without keeping its proportions) while stretching is on.

#include <QAbstractScrollArea>
#include <QImage>
#include <QSize>

namespace viewers {

class PictureControl final : public QAbstractScrollArea {
public:
    explicit PictureControl(QWidget *parent = nullptr);

    const QImage &picture() const { return picture_; }
    void setPicture(const QImage &picture);

    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

    // The extent the scroll bars cover; set apart from the picture, as the window owns it.
    QSize scrollRange() const { return scrollRange_; }
    void setScrollRange(QSize range);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();

    QImage picture_;
    bool stretch_ = false;
    QSize scrollRange_{0, 0};
};

} // namespace viewers
