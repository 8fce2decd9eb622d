#pragma once
// platform/picture: pictures loaded into QImage, in place of the original's picture objects.
// JPEG goes through libjpeg (libjpeg-turbo), which gives the size from the header alone and
// decodes at 1/2, 1/4 or 1/8 scale for thumbnails and previews, or only the top left that a panel
// shows; GIF and BMP go through Qt's image readers.
// Every failure is a PictureError: a damaged picture is never handed out as loaded.
// The layer reads no files: its callers hand it bytes (core reads a path's file safely) or a
// way to read them at offsets (PictureHeader.h).
// Uses Qt Gui, TurboJPEG and libjpeg only; pictures are not turned to their EXIF orientation.

#include "platform/picture/PictureFormat.h"
#include "platform/picture/PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace picture {

class JpegDecoder;

class Picture final {
public:
    // Bytes in the given format; `origin` (a path) names them in error messages.
    static Picture FromBytes(QByteArray bytes, PictureFormat format, QString origin);
    // Bytes held in memory, as a picture table's blob keeps them.
    static Picture FromBlob(QByteArray bytes, PictureFormat format = PictureFormat::Jpeg);
    // A JPEG left where it lies and read through `readAt` by each use, a piece at a time, so a
    // picture of any size costs no more memory than its decode. readAt must stay valid.
    static Picture JpegFromReader(ReadAt readAt, QString origin);

    PictureFormat Format() const { return format_; }
    // From the header: a picture whose data is damaged further on still has a size, and
    // fails only when decoded.
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    QSize Size() const { return size_; }

    QImage Decode() const;
    // At least `minimum` on both axes where the picture is that large: a JPEG is decoded at
    // the smallest DCT scale that still gives it; GIF and BMP come at full size.
    QImage DecodeScaled(QSize minimum) const;
    // The picture's top left at full scale, `area` where the picture is that large: what a
    // panel that does not stretch shows. A JPEG decodes only that part; GIF and BMP decode whole.
    QImage DecodeTopLeft(QSize area) const;

private:
    Picture(PictureFormat format, QByteArray bytes, ReadAt readAt, QString origin);
    QSize readSize() const;
    JpegDecoder jpeg() const;

    PictureFormat format_;
    QByteArray bytes_;
    ReadAt readAt_;
    QString origin_;
    QSize size_;
};

} // namespace picture
