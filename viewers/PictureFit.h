#pragma once
// The size a picture panel takes for its picture: the panel's largest size, or, when the
// picture is stretched in proportion, that size cut down on one axis to the picture's shape.
// Widget-free, so every panel that fits a picture (file list, record, search) shares it.

#include <QSize>

namespace viewers {

struct PictureFit {
    QSize frame;
    // False when a proportional fit found no picture to shape the frame by: a size display
    // beside the frame then keeps what it showed.
    bool showsSize;
    bool operator==(const PictureFit &) const = default;
};

// For a picture of `picture` pixels (0 x 0 when there is none); the shaped axis is divided
// in whole numbers, truncating.
PictureFit FitPictureFrame(QSize picture, QSize largest, bool stretch, bool keepRatio);

} // namespace viewers
