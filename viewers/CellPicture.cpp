/*
 * Limits what a grid cell keeps to kLargestCell, by reduction when stretched and by cropping the
 * top left otherwise.
 */
#include "viewers/CellPicture.h"

#include <QtGlobal>

namespace viewers {
namespace {

bool fitsCell(QSize size)
{
    return size.width() <= kLargestCell.width() && size.height() <= kLargestCell.height();
}

QSize reducedToFit(QSize size)
{
    const QSize fit = size.scaled(kLargestCell, Qt::KeepAspectRatio);
    // A thin picture can scale an axis to 0, e.g. 4000 x 1 gives 500 x 0; each axis keeps at least
    // 1.
    return {qMax(fit.width(), 1), qMax(fit.height(), 1)};
}

} // namespace

QSize StretchedCellCover(QSize full)
{
    return fitsCell(full) ? full : reducedToFit(full);
}

QImage KeptCellPicture(const QImage &picture, bool stretch)
{
    if (fitsCell(picture.size()))
        return picture;
    if (!stretch)
        return picture.copy(QRect(QPoint(0, 0), kLargestCell).intersected(picture.rect()));
    return picture.scaled(reducedToFit(picture.size()), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

QImage KeptCellPicture(const picture::Picture &picture, bool stretch)
{
    if (!stretch)
        return picture.DecodeTopLeft(kLargestCell);
    // If the decode is still larger than the cell, the QImage overload reduces it to fit; one that
    // fits is kept as it is.
    return KeptCellPicture(picture.DecodeScaled(StretchedCellCover(picture.Size())), stretch);
}

} // namespace viewers
