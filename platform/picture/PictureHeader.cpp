/*
 * Walks a JPEG's marker segments through a small read window, collecting its header up to and
 * including the first scan header, and reads a GIF's or BMP's size from at most its first 64 KiB
 * through Qt. SizeFromHeader hands the collected JPEG header to the JPEG decoder as if it were the
 * whole file, so no scan data is read just to learn a size. Each WindowReader is made per call and
 * borrows the caller's readAt.
 */
#include "platform/picture/PictureHeader.h"

#include "platform/picture/JpegDecoder.h"
#include "platform/picture/PictureError.h"
#include "platform/picture/QtPictureReader.h"

#include <QtEndian>

#include <algorithm>

namespace picture {
namespace {

constexpr uchar kJpegMarker = 0xff;
constexpr uchar kStartOfScan = 0xda;
constexpr uchar kEndOfImage = 0xd9;
constexpr uchar kComment = 0xfe;
const QByteArrayView kStartOfImageBytes("\xff\xd8", 2);

// Far more than a GIF's or BMP's headers take before the first frame's size.
constexpr qint64 kOtherHeaderBytes = 64 * 1024;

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
        // A range outside the window refills it starting at offset, at least count long, so a
        // segment longer than 1 KiB still comes back whole.
        if (offset < start_ || offset + count > start_ + window_.size()) {
            start_ = offset;
            window_.resize(std::max(count, kWindowBytes));
            // The window shrinks to what readAt delivered: in a 1500-byte file, at(1400, 4) gets
            // 100 bytes and returns 4, while at(1498, 4) gets 2 and returns nothing.
            window_.truncate(readAt_(offset, window_.data(), window_.size()));
        }
        if (offset + count > start_ + window_.size())
            return {};
        // The view points into window_, which the next refill resizes; that is why it lasts only
        // until the next call.
        return QByteArrayView(window_).sliced(offset - start_, count);
    }

private:
    static constexpr qint64 kWindowBytes = 1024;

    const ReadAt &readAt_;
    QByteArray window_;
    qint64 start_ = 0;
};

} // namespace

std::optional<JpegHeaderSegments> ReadJpegHeaderSegments(const ReadAt &readAt)
{
    WindowReader reader(readAt);
    if (reader.at(0, 2) != kStartOfImageBytes)
        return std::nullopt;
    JpegHeaderSegments header{kStartOfImageBytes.toByteArray(), 2};
    for (;;) {
        const QByteArrayView head = reader.at(header.end, 4);
        if (head.isEmpty() || uchar(head[0]) != kJpegMarker)
            return std::nullopt;
        const uchar marker = uchar(head[1]);
        // A 0xFF fill byte moves on by one, so the next read starts at the following 0xFF.
        if (marker == kJpegMarker) { // a fill byte before the marker
            ++header.end;
            continue;
        }
        if (marker == kEndOfImage)
            return std::nullopt;
        // The big-endian length counts its own two bytes but not the marker, so a segment spans 2
        // + length bytes; anything below 2 cannot be a segment.
        const qint64 length = qFromBigEndian<quint16>(head.data() + 2);
        if (length < 2)
            return std::nullopt;
        // Application and comment segments are not copied, but end still moves past them below.
        if (!isApplicationSegment(marker) && marker != kComment) {
            const QByteArrayView segment = reader.at(header.end, 2 + length);
            if (segment.isEmpty())
                return std::nullopt;
            header.bytes += segment;
        }
        header.end += 2 + length;
        // The scan header is the last segment copied; the compressed data after it is never read.
        if (marker == kStartOfScan)
            return header;
    }
}

QSize SizeFromHeader(PictureFormat format, const ReadAt &readAt, const QString &origin)
{
    if (format == PictureFormat::Jpeg) {
        const std::optional<JpegHeaderSegments> header = ReadJpegHeaderSegments(readAt);
        if (!header)
            throw PictureError(QStringLiteral("unreadable JPEG header"), origin);
        return JpegDecoder(JpegInput{header->bytes, nullptr}, origin).Size();
    }
    // A file shorter than 64 KiB leaves only the bytes actually read.
    QByteArray head(kOtherHeaderBytes, Qt::Uninitialized);
    head.truncate(readAt(0, head.data(), head.size()));
    return QtPictureReader(head, format, origin).Size();
}

} // namespace picture
