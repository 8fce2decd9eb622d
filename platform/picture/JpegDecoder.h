#pragma once
// One JPEG picture, read through libjpeg from bytes in memory or from wherever it lies: its size
// from the header alone, and decodes at full size, at the smallest DCT scale (1/2, 1/4, 1/8) that
// covers a wanted size, or of its top left alone. A decode holds only the picture it makes and
// one row; a picture read where it lies is read a piece at a time, its comments skipped unread.

#include "platform/picture/JpegRows.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

namespace picture {

class JpegDecoder final {
public:
    // `origin` names the picture in error messages. Throws PictureError.
    JpegDecoder(JpegInput input, QString origin);

    QSize Size() const { return facts_.size; }
    // RGB32, at least `minimum` on both axes where the picture is that large, else full size.
    QImage Decode(QSize minimum) const;
    // RGB32, the picture's top left at full scale, `area` where the picture is that large.
    QImage DecodeTopLeft(QSize area) const;

private:
    // The first rows of the picture at 1/denominator scale, `size` of `scaledPicture`.
    QImage decodeRows(int denominator, QSize size, QSize scaledPicture) const;
    [[noreturn]] void fail(const char *reason) const;

    JpegInput input_;
    QString origin_;
    JpegFacts facts_;
};

} // namespace picture
