/*
 * Gives TImage its painting from a held picture and ties TArImage to TImage elements created
 * through makeElement.
 */
#include "kit/ExtArr.h"

#include "kit/ElementFactory.h"

#include <QPainter>

namespace kit {

void PaintPicture(QWidget &surface, const QImage &picture, bool stretch, QPoint origin)
{
    if (picture.isNull())
        return;
    QPainter painter(&surface);
    if (stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is scaled into the whole rect on each axis separately, with smooth sampling.
        painter.drawImage(surface.rect(), picture);
    } else {
        painter.drawImage(origin, picture);
    }
}

TImage::TImage(QWidget *parent) : QLabel(parent)
{
    // The starting size an array uses to place new pictures.
    resize(105, 105);
}

void TImage::setPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    // QLabel's own painting is not called, so any label text or pixmap set on it is not drawn.
    PaintPicture(*this, picture_, stretch_);
}

TArImage::TArImage(QWidget *Owner)
    : TArCntrl(Owner, TImage::staticMetaObject, makeElement<TImage>)
{
}

TImage *TArImage::GetCntrl(int Index) const
{
    return elementAt<TImage>(Index);
}

} // namespace kit
