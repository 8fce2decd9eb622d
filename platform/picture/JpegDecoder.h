#pragma once
// One JPEG picture in memory, read through TurboJPEG: its size from the header alone, and
// decodes at full size or at the smallest DCT scale (1/2, 1/4, 1/8) that covers a wanted size,
// or of its top left alone.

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
    // RGB32, the picture's top left at full scale, `area` where the picture is that large.
    QImage DecodeTopLeft(QSize area) const;

private:
    struct Header {
        QSize size;
        int colorspace = 0;
        // TurboJPEG gives CMYK pixels only as CMYK; they fill the same four bytes per pixel.
        bool cmyk() const;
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
