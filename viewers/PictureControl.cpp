/*
 * Draws either a decoded image as given or one it decodes from a kept source, and keeps its scroll
 * bars over a range that the window sets. decode reads stretch_ and the cover, so setStretch sets
 * the flag before decoding anew. setPicture, setSource and setStretch each ask for a viewport
 * repaint once they have changed the picture.
 */
#include "viewers/PictureControl.h"

#include "kit/ExtArr.h"
#include "platform/picture/PictureError.h"

#include <QScrollBar>
#include <algorithm>

namespace viewers {

PictureControl::PictureControl(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Where the picture leaves room, the panel it sits on shows through.
    viewport()->setBackgroundRole(QPalette::Window);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void PictureControl::setPicture(const QImage &picture)
{
    // Without a source, later stretch changes alter only how this image is drawn.
    source_.reset();
    picture_ = picture;
    viewport()->update();
}

void PictureControl::setSource(picture::Picture source)
{
    // The source is decoded before it is kept, so a throw leaves both the source and the picture
    // as they were.
    picture_ = decode(source);
    source_ = std::move(source);
    viewport()->update();
}

QSize PictureControl::pictureSize() const { return source_ ? source_->Size() : picture_.size(); }

QImage PictureControl::wholePicture() const { return source_ ? source_->Decode() : picture_; }

void PictureControl::setStretch(bool stretch)
{
    if (source_ && stretch != stretch_) {
        stretch_ = stretch;
        try {
            picture_ = decode(*source_);
        } catch (const picture::PictureError &) {
        }
    }
    stretch_ = stretch;
    updateScrollBars();
    viewport()->update();
}

QImage PictureControl::decode(const picture::Picture &source) const
{
    // With no cover set, the decode covers the control's current size.
    const QSize cover = cover_.isValid() ? cover_ : size();
    return stretch_ ? source.DecodeScaled(cover) : source.DecodeTopLeft(cover);
}

void PictureControl::setScrollRange(QSize range)
{
    scrollRange_ = range;
    updateScrollBars();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    kit::PaintPicture(*viewport(), picture_, stretch_,
                      QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
}

void PictureControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PictureControl::scrollContentsBy(int, int)
{
    // Scrolling only repaints, and paintEvent draws at the new scroll offset.
    viewport()->update();
}

void PictureControl::updateScrollBars()
{
    // A stretched picture fits its area, so there is nothing to scroll to.
    const QSize range = stretch_ ? QSize(0, 0) : scrollRange_;
    const QSize area = viewport()->size();
    // A range of 800 by 600 in a 300 by 200 viewport scrolls from 0 to 500 across and from 0 to
    // 400 down.
    horizontalScrollBar()->setRange(0, std::max(0, range.width() - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, range.height() - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

} // namespace viewers
