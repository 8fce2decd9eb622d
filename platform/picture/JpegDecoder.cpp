/*
 * Wraps the libjpeg calls in an object that throws PictureError, with its origin, in place of
 * returning a message. The constructor reads the size and colour space once through ReadJpegFacts.
 * Decode picks a DCT scale and DecodeTopLeft a crop; both go through decodeRows, which checks the
 * allocation bound, makes the image and a one-row buffer, and has DecodeJpegRows fill it. CMYK
 * output is turned into RGB32 afterwards.
 */
#include "platform/picture/JpegDecoder.h"

#include "platform/picture/PictureError.h"

#include <QImageReader>

#include <vector>

namespace picture {
namespace {

// As libjpeg scales: each side divided and rounded up.
QSize scaledSize(QSize full, int denominator)
{
    return {(full.width() + denominator - 1) / denominator, (full.height() + denominator - 1) / denominator};
}

int denominatorCovering(QSize full, QSize minimum)
{
    // Smallest scale first. E.g. 1000x600 wanted at 200x100: 1/8 gives 125x75, too small; 1/4
    // gives 250x150, so 4.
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
            // The four CMYK bytes of pixel x are read before the same four bytes are overwritten
            // by its RGB word.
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
    // The limit is in MiB, and 0 turns it off. E.g. 256 MiB allows 8192x8192 at four bytes a
    // pixel, exactly the limit.
    return limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes;
}

} // namespace

JpegDecoder::JpegDecoder(JpegInput input, QString origin) : input_(input), origin_(std::move(origin))
{
    char message[kJpegMessageBytes] = {};
    if (!ReadJpegFacts(input_, facts_, message))
        fail(message);
    if (facts_.size.isEmpty())
        throw PictureError(QStringLiteral("empty JPEG picture"), origin_);
}

QImage JpegDecoder::Decode(QSize minimum) const
{
    const int denominator = denominatorCovering(facts_.size, minimum);
    const QSize size = scaledSize(facts_.size, denominator);
    return decodeRows(denominator, size, size);
}

QImage JpegDecoder::DecodeTopLeft(QSize area) const
{
    return decodeRows(1, facts_.size.boundedTo(area), facts_.size);
}

QImage JpegDecoder::decodeRows(int denominator, QSize size, QSize scaledPicture) const
{
    if (exceedsAllocationLimit(size))
        throw PictureError(QStringLiteral("JPEG picture too large (%1 x %2)").arg(size.width()).arg(size.height()),
                           origin_);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw PictureError(QStringLiteral("out of memory for a JPEG picture"), origin_);
    // The buffer holds the whole scaled width because a crop may widen to block edges, and
    // DecodeJpegRows fails when the cropped row exceeds rowBytes.
    std::vector<uchar> row(std::size_t(scaledPicture.width()) * 4);
    const JpegRowsWanted wanted{denominator, size, facts_.cmyk, image.bits(), image.bytesPerLine(),
                                row.data(), qsizetype(row.size())};
    char message[kJpegMessageBytes] = {};
    if (!DecodeJpegRows(input_, wanted, message))
        fail(message);
    if (facts_.cmyk)
        convertInvertedCmykToRgb32(image);
    return image;
}

void JpegDecoder::fail(const char *reason) const
{
    throw PictureError(QStringLiteral("JPEG error: ") + QString::fromLocal8Bit(reason), origin_);
}

} // namespace picture
