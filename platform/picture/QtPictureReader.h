#pragma once
// One GIF or BMP picture in memory, read through Qt's reader for exactly that format, after
// checking that its data is whole.

#include "platform/picture/PictureFormat.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

namespace picture {

class QtPictureReader final {
public:
    // `origin` names the bytes in error messages.
    QtPictureReader(const QByteArray &bytes, PictureFormat format, QString origin);

    // From the header; throws PictureError.
    QSize Size();
    // The whole picture (a GIF's first frame); throws PictureError.
    QImage Decode();

private:
    [[noreturn]] void fail(const QString &what);

    QBuffer buffer_;
    QImageReader reader_;
    PictureFormat format_;
    QString origin_;
};

} // namespace picture
