#pragma once
// One JPEG picture in memory, read through TurboJPEG: its size from the header alone, and
// decodes at full size or at the smallest DCT scale (1/2, 1/4, 1/8) that covers a wanted size.

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace picture {

class JpegDecoder final {
public:
    // `origin` names the bytes in error messages. Throws PictureError.
    JpegDecoder(QByteArrayView jpeg, QString origin);

    QSize Size() const;
    // RGB32, at least `minimum` on both axes where the picture is that large, else full size.
    QImage Decode(QSize minimum) const;

private:
    struct Header {
        QSize size;
        int colorspace = 0;
    };
    struct HandleDeleter {
        void operator()(void *handle) const;
    };

    Header readHeader() const;
    [[noreturn]] void fail() const;

    QByteArrayView jpeg_;
    QString origin_;
    std::unique_ptr<void, HandleDeleter> handle_;
};

} // namespace picture
