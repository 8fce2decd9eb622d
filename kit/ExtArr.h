#pragma once
// The picture control and its array.

#include "kit/ArrCtrl.h"

#include <QImage>
#include <QLabel>

namespace kit {

// Paints picture on surface: stretched to the surface's whole area, or at its own pixel size
// with its top left at origin. Nothing for a null picture.
void PaintPicture(QWidget &surface, const QImage &picture, bool stretch, QPoint origin = {});

// A control that shows a picture: drawn from the top left at its own pixel size and cut at the
// control's edge, or stretched to the control's area (proportions not kept) while stretching is
// on. It paints from the picture it holds, so a repaint never reaches the picture's source.
// 105 by 105 until it is sized, so an array places pictures by a size they keep.
class TImage final : public QLabel {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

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

class TArImage final : public TArCntrl {
    Q_OBJECT

public:
    explicit TArImage(QWidget *Owner);

    TImage *GetCntrl(int Index) const;

    using TArCntrl::OnDblClick;
};

} // namespace kit
