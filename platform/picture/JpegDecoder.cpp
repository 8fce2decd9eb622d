#include "platform/picture/JpegDecoder.h"

#include "platform/picture/JpegTopLeft.h"
#include "platform/picture/PictureError.h"

#include <QImageReader>
#include <turbojpeg.h>

namespace picture {
namespace {

// A warning (premature end of data, corrupt data) stops the decode and fails it like an
// error: what was decoded by then is a partial, grey-filled picture.
constexpr int kDecodeFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

// The bytes of QImage::Format_RGB32's 0xffRRGGBB words in memory; TurboJPEG sets X to 0xff.
constexpr TJPF kRgb32Layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;

QSize scaledSize(QSize full, int denominator)
{
    const tjscalingfactor factor{1, denominator};
    return {TJSCALED(full.width(), factor), TJSCALED(full.height(), factor)};
}

int denominatorCovering(QSize full, QSize minimum)
{
    for (int denominator : {8, 4, 2}) {
        const QSize scaled = scaledSize(full, denominator);
        if (scaled.width() >= minimum.width() && scaled.height() >= minimum.height())
            return denominator;
    }
    return 1;
}

// Adobe's CMYK JPEGs keep inverted inks, so each of C, M, Y times K is the light left.
void convertInvertedCmykToRgb32(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        auto *pixels = reinterpret_cast<QRgb *>(line);
        for (int x = 0; x < image.width(); ++x) {
            const uchar *cmyk = line + 4 * x;
            const int k = cmyk[3];
            pixels[x] = qRgb(cmyk[0] * k / 255, cmyk[1] * k / 255, cmyk[2] * k / 255);
        }
    }
}

// The same bound Qt's own readers keep, so one setting limits every format.
bool exceedsAllocationLimit(QSize size)
{
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes;
}

} // namespace

bool JpegDecoder::Header::cmyk() const { return colorspace == TJCS_CMYK || colorspace == TJCS_YCCK; }

void JpegDecoder::HandleDeleter::operator()(void *handle) const
{
    tjDestroy(handle);
}

JpegDecoder::JpegDecoder(QByteArrayView jpeg, QString origin)
    : jpeg_(jpeg), origin_(std::move(origin)), handle_(tjInitDecompress())
{
    if (!handle_)
        fail();
}

QSize JpegDecoder::Size() const
{
    return readHeader().size;
}

QImage JpegDecoder::Decode(QSize minimum) const
{
    const Header header = readHeader();
    const QSize size = scaledSize(header.size, denominatorCovering(header.size, minimum));
    if (exceedsAllocationLimit(size))
        throw PictureError(QStringLiteral("JPEG picture too large (%1 x %2)")
                               .arg(size.width()).arg(size.height()), origin_);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw PictureError(QStringLiteral("out of memory for a JPEG picture"), origin_);
    const bool cmyk = header.cmyk();
    if (tjDecompress2(handle_.get(), reinterpret_cast<const unsigned char *>(jpeg_.data()),
                      static_cast<unsigned long>(jpeg_.size()), image.bits(), size.width(),
                      int(image.bytesPerLine()), size.height(), cmyk ? TJPF_CMYK : kRgb32Layout,
                      kDecodeFlags) != 0)
        fail();
    if (cmyk)
        convertInvertedCmykToRgb32(image);
    return image;
}

QImage JpegDecoder::DecodeTopLeft(QSize area) const
{
    const Header header = readHeader();
    const QSize size = header.size.boundedTo(area);
    if (size == header.size)
        return Decode(size);
    QImage image = DecodeJpegTopLeft(jpeg_, size, header.cmyk(), origin_);
    if (header.cmyk())
        convertInvertedCmykToRgb32(image);
    return image;
}

JpegDecoder::Header JpegDecoder::readHeader() const
{
    int width = 0;
    int height = 0;
    int subsampling = 0;
    Header header;
    if (tjDecompressHeader3(handle_.get(), reinterpret_cast<const unsigned char *>(jpeg_.data()),
                            static_cast<unsigned long>(jpeg_.size()), &width, &height,
                            &subsampling, &header.colorspace) != 0)
        fail();
    if (width <= 0 || height <= 0)
        throw PictureError(QStringLiteral("empty JPEG picture"), origin_);
    header.size = QSize(width, height);
    return header;
}

void JpegDecoder::fail() const
{
    const QString reason = QString::fromUtf8(tjGetErrorStr2(handle_.get()));
    throw PictureError(QStringLiteral("JPEG error: ") + reason, origin_);
}

} // namespace picture
