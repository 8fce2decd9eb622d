#include "platform/picture/Completeness.h"

#include "platform/picture/JpegDecoder.h"
#include "platform/picture/PictureError.h"
#include "platform/picture/PictureHeader.h"

#include <QtEndian>

#include <algorithm>

namespace picture {
namespace {

constexpr uchar kGifExtension = 0x21;
constexpr uchar kGifImage = 0x2c;
constexpr uchar kGifColourTableFlag = 0x80;

qint64 gifColourTableBytes(uchar flags)
{
    return (flags & kGifColourTableFlag) ? 3 * (2 << (flags & 7)) : 0;
}

quint16 le16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 le32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

const QByteArrayView kEndOfImageBytes("\xff\xd9", 2);

} // namespace

bool HoldsWholeGifFrame(QByteArrayView gif)
{
    constexpr qint64 kHeaderBytes = 13;
    if (gif.size() < kHeaderBytes)
        return false;
    qint64 pos = kHeaderBytes + gifColourTableBytes(uchar(gif[10]));
    const auto skipSubBlocks = [&] {
        while (pos < gif.size()) {
            const uchar length = uchar(gif[pos++]);
            if (length == 0)
                return true;
            pos += length;
        }
        return false;
    };
    while (pos < gif.size()) {
        const uchar block = uchar(gif[pos++]);
        if (block == kGifExtension) {
            ++pos; // the extension's label
            if (!skipSubBlocks())
                return false;
        } else if (block == kGifImage) {
            constexpr qint64 kDescriptorBytes = 9;
            if (pos + kDescriptorBytes > gif.size())
                return false;
            pos += kDescriptorBytes + gifColourTableBytes(uchar(gif[pos + 8]));
            ++pos; // the LZW minimum code size
            return skipSubBlocks();
        } else {
            return false; // the trailer or anything else before a first frame
        }
    }
    return false;
}

bool HoldsWholeBmpPixels(QByteArrayView bmp)
{
    constexpr qint64 kCoreHeaderEnd = 26;
    constexpr qint64 kInfoHeaderEnd = 38;
    constexpr quint32 kCoreHeaderBytes = 12;
    if (bmp.size() < kCoreHeaderEnd)
        return false;
    const quint32 pixelOffset = le32(bmp, 10);
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    quint32 imageBytes = 0;
    if (le32(bmp, 14) == kCoreHeaderBytes) {
        width = le16(bmp, 18);
        height = le16(bmp, 20);
        bitsPerPixel = le16(bmp, 24);
    } else {
        if (bmp.size() < kInfoHeaderEnd)
            return false;
        width = qint32(le32(bmp, 18));
        height = qint32(le32(bmp, 22));
        bitsPerPixel = le16(bmp, 28);
        compression = le32(bmp, 30);
        imageBytes = le32(bmp, 34);
    }
    // Rows of uncompressed data (plain, bit fields, alpha bit fields) are padded to 4 bytes;
    // compressed data is as long as the header says.
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    const qint64 rowBytes = (qAbs(width) * bitsPerPixel + 31) / 32 * 4;
    const qint64 pixelBytes = uncompressed ? rowBytes * qAbs(height) : imageBytes;
    return pixelOffset + pixelBytes <= bmp.size();
}

bool LooksLikeWholeJpeg(qint64 size, const ReadAt &readAt)
{
    const std::optional<JpegHeaderSegments> header = ReadJpegHeaderSegments(readAt);
    // Cameras may leave padding or a short trailer after the end marker, which decoding ignores.
    // Scan data never holds the marker's bytes, so a cut file has none near its end.
    constexpr qint64 kTailBytes = 4096;
    if (!header || header->end >= size - 2)
        return false;
    const qint64 tailStart = std::max(header->end, size - kTailBytes);
    QByteArray tail(size - tailStart, Qt::Uninitialized);
    tail.truncate(readAt(tailStart, tail.data(), tail.size()));
    if (!tail.contains(kEndOfImageBytes))
        return false;
    try {
        return !JpegDecoder(JpegInput{header->bytes, nullptr}, QString()).Size().isEmpty();
    } catch (const PictureError &) {
        return false;
    }
}

} // namespace picture
