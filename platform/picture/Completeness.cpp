#include "platform/picture/Completeness.h"

#include "platform/picture/JpegDecoder.h"
#include "platform/picture/PictureError.h"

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

constexpr uchar kJpegMarker = 0xff;
constexpr uchar kStartOfScan = 0xda;
constexpr uchar kEndOfImage = 0xd9;
constexpr uchar kComment = 0xfe;
const QByteArrayView kStartOfImageBytes("\xff\xd8", 2);
const QByteArrayView kEndOfImageBytes("\xff\xd9", 2);

bool isApplicationSegment(uchar marker) { return marker >= 0xe0 && marker <= 0xef; }

// A file read through a window of 1 KiB, so that segment headers near each other cost one
// read between them.
class WindowReader final {
public:
    explicit WindowReader(const ReadAt &readAt) : readAt_(readAt) {}

    // Exactly `count` bytes from `offset`, or none; valid until the next call.
    QByteArrayView at(qint64 offset, qint64 count)
    {
        if (offset < 0)
            return {};
        if (offset < start_ || offset + count > start_ + window_.size()) {
            start_ = offset;
            window_.resize(std::max(count, kWindowBytes));
            window_.truncate(readAt_(offset, window_.data(), window_.size()));
        }
        if (offset + count > start_ + window_.size())
            return {};
        return QByteArrayView(window_).sliced(offset - start_, count);
    }

private:
    static constexpr qint64 kWindowBytes = 1024;

    const ReadAt &readAt_;
    QByteArray window_;
    qint64 start_ = 0;
};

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
    WindowReader reader(readAt);
    if (reader.at(0, 2) != kStartOfImageBytes)
        return false;
    // What TurboJPEG reads for the size: the picture's own segments up to the scan, without the
    // application and comment data, which may be most of the file.
    QByteArray header = kStartOfImageBytes.toByteArray();
    qint64 at = 2;
    for (;;) {
        const QByteArrayView head = reader.at(at, 4);
        if (head.isEmpty() || uchar(head[0]) != kJpegMarker)
            return false;
        const uchar marker = uchar(head[1]);
        if (marker == kJpegMarker) { // a fill byte before the marker
            ++at;
            continue;
        }
        if (marker == kEndOfImage)
            return false;
        const qint64 length = qFromBigEndian<quint16>(head.data() + 2);
        if (length < 2)
            return false;
        if (!isApplicationSegment(marker) && marker != kComment) {
            const QByteArrayView segment = reader.at(at, 2 + length);
            if (segment.isEmpty())
                return false;
            header += segment;
        }
        at += 2 + length;
        if (marker == kStartOfScan)
            break;
    }
    // Cameras may leave padding or a short trailer after the end marker, which decoding ignores.
    // Scan data never holds the marker's bytes, so a cut file has none near its end.
    constexpr qint64 kTailBytes = 4096;
    if (at >= size - 2)
        return false;
    if (reader.at(size - 2, 2) != kEndOfImageBytes) {
        const qint64 tailStart = std::max(at, size - kTailBytes);
        if (!reader.at(tailStart, size - tailStart).contains(kEndOfImageBytes))
            return false;
    }
    try {
        return !JpegDecoder(header, QString()).Size().isEmpty();
    } catch (const PictureError &) {
        return false;
    }
}

} // namespace picture
