#pragma once
// A picture's size from its header alone, read from wherever its bytes are (a file at offsets),
// so a large picture costs a few small reads: a JPEG's segments up to its first scan, a GIF's or
// BMP's first bytes.

#include "platform/picture/PictureFormat.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace picture {

// Reads up to `count` bytes from `offset` into `into`: how many it read, fewer only at the end.
using ReadAt = std::function<qint64(qint64 offset, char *into, qint64 count)>;

// Throws PictureError naming `origin` for a header that is not there or gives no size; what
// readAt throws goes on.
QSize SizeFromHeader(PictureFormat format, const ReadAt &readAt, const QString &origin);

struct JpegHeaderSegments {
    // From the start-of-image marker to the first scan header, without the application and
    // comment data, which may be most of the file: what the size is read from.
    QByteArray bytes;
    // Just past the first scan header.
    qint64 end = 0;
};
// Nothing when the bytes do not begin as a JPEG's or end before a first scan.
std::optional<JpegHeaderSegments> ReadJpegHeaderSegments(const ReadAt &readAt);

} // namespace picture
