/*
 * Puts the bytes in a QBuffer read by a QImageReader fixed to GIF or BMP, and turns every failure
 * into a PictureError naming the origin. Size asks only for the header; Decode first checks that
 * the frame or pixel data is complete and only then lets Qt read, adding Qt's error text to the
 * message when the reader has one.
 */
#include "platform/picture/QtPictureReader.h"

#include "platform/picture/Completeness.h"
#include "platform/picture/PictureError.h"

namespace picture {

QtPictureReader::QtPictureReader(const QByteArray &bytes, PictureFormat format, QString origin)
    : format_(format), origin_(std::move(origin))
{
    buffer_.setData(bytes);
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
    reader_.setFormat(format == PictureFormat::Gif ? QByteArrayLiteral("gif")
                                                   : QByteArrayLiteral("bmp"));
    // The extension decides, as it does for JPEG: a PNG named ".gif" is refused, not read.
    reader_.setAutoDetectImageFormat(false);
}

QSize QtPictureReader::Size()
{
    const QSize size = reader_.size();
    // A zero width or height counts as no size, as does an invalid one.
    if (!size.isValid() || size.isEmpty())
        fail(QStringLiteral("unreadable picture header"));
    return size;
}

QImage QtPictureReader::Decode()
{
    const QByteArrayView bytes = buffer_.data();
    // Incomplete GIF frame or BMP pixel data is refused here, before Qt reads anything, with a
    // reason of its own.
    if (!(format_ == PictureFormat::Gif ? HoldsWholeGifFrame(bytes) : HoldsWholeBmpPixels(bytes)))
        throw PictureError(QStringLiteral("truncated picture"), origin_);
    const QImage image = reader_.read();
    if (image.isNull() || image.size().isEmpty())
        fail(QStringLiteral("unreadable picture"));
    return image;
}

// Always throws; UnknownError adds nothing, any other error turns "unreadable picture" into
// "unreadable picture (Qt's text)".
void QtPictureReader::fail(const QString &what)
{
    const QString detail = reader_.error() == QImageReader::UnknownError
                               ? QString()
                               : QStringLiteral(" (%1)").arg(reader_.errorString());
    throw PictureError(what + detail, origin_);
}

} // namespace picture
