#include "platform/picture/Picture.h"

#include "platform/picture/JpegDecoder.h"
#include "platform/picture/PictureError.h"
#include "platform/picture/QtPictureReader.h"

#include <QFile>

namespace picture {

Picture Picture::FromFile(const QString &path)
{
    const PictureFormat format = FormatOfPath(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError(file.errorString(), path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PictureError(file.errorString(), path);
    return Picture(format, std::move(bytes), path);
}

Picture Picture::FromBlob(QByteArray bytes, PictureFormat format)
{
    return Picture(format, std::move(bytes), QStringLiteral("picture blob"));
}

Picture::Picture(PictureFormat format, QByteArray bytes, QString origin)
    : format_(format), bytes_(std::move(bytes)), origin_(std::move(origin)), size_(readSize())
{
}

QSize Picture::readSize() const
{
    if (format_ == PictureFormat::Jpeg)
        return JpegDecoder(bytes_, origin_).Size();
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
        return JpegDecoder(bytes_, origin_).Decode(minimum);
    return QtPictureReader(bytes_, format_, origin_).Decode();
}

} // namespace picture
