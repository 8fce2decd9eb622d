/*
 * Creates kGridCells picture widgets and title labels under one parent, named by their 1-based
 * index. arrange sets each cell from the GridLayout's place and title flag, after which extent
 * reports the area the visible cells cover. A CellImage paints its held picture stretched over its
 * rectangle, or at pixel size from the top left.
 */
#include "viewers/GridCells.h"

#include <QLabel>
#include <QPainter>

namespace viewers {
namespace {

bool isCell(int k)
{
    return k >= 0 && k < kGridCells;
}

} // namespace

CellImage::CellImage(QWidget *parent) : QWidget(parent) {}

void CellImage::setPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void CellImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void CellImage::paintEvent(QPaintEvent *)
{
    // A null picture paints nothing, leaving the cell blank.
    if (picture_.isNull())
        return;
    QPainter painter(this);
    if (stretch_) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
    } else {
        painter.drawImage(QPoint(0, 0), picture_);
    }
}

GridCells::GridCells(QWidget &parent)
{
    for (int k = 0; k < kGridCells; ++k) {
        pictures_[k] = new CellImage(&parent);
        pictures_[k]->setObjectName(QStringLiteral("ArImage1_%1").arg(k + 1));
        titles_[k] = new QLabel(&parent);
        titles_[k]->setObjectName(QStringLiteral("ArLabel1_%1").arg(k + 1));
    }
}

CellImage *GridCells::picture(int k) const
{
    return isCell(k) ? pictures_[k] : nullptr;
}

QLabel *GridCells::title(int k) const
{
    return isCell(k) ? titles_[k] : nullptr;
}

void GridCells::arrange(const GridLayout &layout)
{
    for (int k = 0; k < kGridCells; ++k) {
        const CellPlace place = layout.place(k);
        pictures_[k]->setGeometry(place.picture);
        QLabel *title = titles_[k];
        // A title is as wide as its picture and one line of its font high.
        title->setGeometry(
            QRect(place.title, QSize(place.picture.width(), title->fontMetrics().height())));
        title->setVisible(layout.showTitles());
    }
}

QSize GridCells::extent() const
{
    QRect covered;
    for (int k = 0; k < kGridCells; ++k) {
        covered |= pictures_[k]->geometry();
        // Only titles not hidden relative to their parent count, so the result holds while the
        // window itself is hidden.
        if (titles_[k]->isVisibleTo(titles_[k]->parentWidget()))
            covered |= titles_[k]->geometry();
    }
    // For an empty union, QRect() has right and bottom -1, giving 0; qMax keeps negatives out.
    return {qMax(covered.right() + 1, 0), qMax(covered.bottom() + 1, 0)};
}

} // namespace viewers
