#pragma once
// The grid window's 60 cells: a picture and a title label each, made as plain widgets on one
// parent and named as the window's control arrays name their elements (ArImage1_1..,
// ArLabel1_1..). The window reaches its cells only through this class, so the arrays can take
// the widgets' place without the window changing.

#include "viewers/GridLayout.h"

#include <QImage>
#include <QWidget>
#include <array>

class QLabel;

namespace viewers {

// A cell's picture: drawn from the top left at its own pixel size, cut at the cell's edge, or
// stretched to the cell (proportions not kept) while stretching is on. It paints from the
// picture it holds and never decodes.
class CellImage final : public QWidget {
public:
    explicit CellImage(QWidget *parent);

    const QImage &picture() const { return picture_; }
    void setPicture(const QImage &picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    bool stretch_ = false;
};

class GridCells final {
public:
    explicit GridCells(QWidget &parent);

    // Nothing for k outside 0 .. kGridCells - 1.
    CellImage *picture(int k) const;
    QLabel *title(int k) const;

    void arrange(const GridLayout &layout);
    // The area the cells and their visible titles cover, from the parent's origin.
    QSize extent() const;

private:
    std::array<CellImage *, kGridCells> pictures_{};
    std::array<QLabel *, kGridCells> titles_{};
};

} // namespace viewers
