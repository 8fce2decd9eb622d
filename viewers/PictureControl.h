#pragma once
// The picture control of the view window and the panels: a picture drawn at its own pixel size
// from the top left, scrolled over a scroll range that the window sets, or stretched to fill the
// control's area (without keeping its proportions) while stretching is on.
//
// A panel gives it the picture as read (a source), and the control decodes only what it shows:
// stretched, the picture at the smallest scale that covers the control's largest size; otherwise
// the picture's top left at full scale, as much as that size shows. Only a view window needs
// the whole picture (wholePicture).

#include "platform/picture/Picture.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QSize>
#include <optional>

namespace viewers {

class PictureControl final : public QAbstractScrollArea {
public:
    explicit PictureControl(QWidget *parent = nullptr);

    // What the control draws.
    const QImage &picture() const { return picture_; }
    // A picture already decoded, drawn as it is.
    void setPicture(const QImage &picture);
    // Decoded before anything changes: throws PictureError and then keeps what it showed.
    void setSource(picture::Picture source);
    // The largest size the control takes, which a source's decode covers; its size when none.
    void setCover(QSize cover) { cover_ = cover; }
    // The picture's own size, a source's from its header.
    QSize pictureSize() const;
    // At full size; throws PictureError for a source that cannot be decoded whole.
    QImage wholePicture() const;

    bool stretch() const { return stretch_; }
    // A source is decoded anew for the other way of showing it; a decode that fails then keeps
    // the picture it had.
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
    QImage decode(const picture::Picture &source) const;

    std::optional<picture::Picture> source_;
    QSize cover_;
    QImage picture_;
    bool stretch_ = false;
    QSize scrollRange_{0, 0};
};

} // namespace viewers
