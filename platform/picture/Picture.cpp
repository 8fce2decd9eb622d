/*
 * Wraps a picture's bytes, or a way to read a JPEG at offsets, and sends each size read and decode
 * either to the JPEG decoder or to Qt's reader, chosen by format. The size is read once, in the
 * constructor, so for GIF and BMP a header that gives no size already throws when the Picture is
 * made. Each decode builds a fresh decoder or reader, so a Picture keeps no decoding state between
 * calls.
 */
#include "platform/picture/Picture.h"

#include "platform/picture/JpegDecoder.h"
#include "platform/picture/PictureError.h"
#include "platform/picture/QtPictureReader.h"

namespace picture {

Picture Picture::FromBytes(QByteArray bytes, PictureFormat format, QString origin)
{
    return Picture(format, std::move(bytes), {}, std::move(origin));
}

Picture Picture::FromBlob(QByteArray bytes, PictureFormat format)
{
    return Picture(format, std::move(bytes), {}, QStringLiteral("picture blob"));
}

Picture Picture::JpegFromReader(ReadAt readAt, QString origin)
{
    return Picture(PictureFormat::Jpeg, {}, std::move(readAt), std::move(origin));
}

// size_ must stay declared after the other members: readSize reads format_, bytes_, readAt_ and
// origin_, which are set first only because of that order.
Picture::Picture(PictureFormat format, QByteArray bytes, ReadAt readAt, QString origin)
    : format_(format), bytes_(std::move(bytes)), readAt_(std::move(readAt)), origin_(std::move(origin)),
      size_(readSize())
{
}

JpegDecoder Picture::jpeg() const
{
    // A picture from JpegFromReader has empty bytes and a set readAt_, so the decoder gets a
    // pointer to this object's own readAt_ and is only usable while this Picture lives.
    return JpegDecoder(readAt_ ? JpegInput{{}, &readAt_} : JpegInput{bytes_, nullptr}, origin_);
}

QSize Picture::readSize() const
{
    if (format_ == PictureFormat::Jpeg)
        return jpeg().Size();
    return QtPictureReader(bytes_, format_, origin_).Size();
}

QImage Picture::Decode() const
{
    // Covering its own size leaves a JPEG at scale 1/1.
    return DecodeScaled(size_);
}

QImage Picture::DecodeScaled(QSize minimum) const
{
    if (format_ == PictureFormat::Jpeg)
        return jpeg().Decode(minimum);
    return QtPictureReader(bytes_, format_, origin_).Decode();
}

QImage Picture::DecodeTopLeft(QSize area) const
{
    if (format_ == PictureFormat::Jpeg)
        return jpeg().DecodeTopLeft(area);
    const QImage whole = QtPictureReader(bytes_, format_, origin_).Decode();
    // The area is clipped to the picture: a 100x50 GIF asked for 200x20 gives (0,0,200,20)
    // intersected with (0,0,100,50), a 100x20 copy.
    return whole.copy(QRect(QPoint(0, 0), area).intersected(whole.rect()));
}

} // namespace picture
