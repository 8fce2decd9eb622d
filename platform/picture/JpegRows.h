#pragma once
// The calls into libjpeg, each behind its own jump target, as libjpeg reports an error by a jump
// that no C++ object may be caught in. A JPEG is read from bytes in memory or, a piece at a time,
// from wherever it lies; segments the decode does not use (application data, comments) are
// skipped unread, and only the rows asked for are decoded.

#include "platform/picture/PictureHeader.h"

#include <QByteArrayView>
#include <QSize>

namespace picture {

// The whole picture in memory, or a way to read it at offsets.
struct JpegInput {
    QByteArrayView bytes;
    const ReadAt *readAt = nullptr;
};

struct JpegFacts {
    QSize size;
    // Inks (CMYK or YCCK), given as CMYK bytes; any other colour space as RGB32 words.
    bool cmyk = false;
};

struct JpegRowsWanted {
    // 1, 2, 4 or 8.
    int denominator = 1;
    // The first rows of the picture at that scale, cut to a width from its left edge.
    QSize size;
    bool cmyk = false;
    uchar *into = nullptr;
    qsizetype bytesPerLine = 0;
    // Room for one whole row of the picture at that scale, four bytes a pixel.
    uchar *row = nullptr;
    qsizetype rowBytes = 0;
};

// Room for libjpeg's longest message.
inline constexpr int kJpegMessageBytes = 200;

// False, with libjpeg's reason in `message` (kJpegMessageBytes), when the JPEG cannot be
// read. A warning (premature end of data, corrupt data) fails like an error.
bool ReadJpegFacts(const JpegInput &input, JpegFacts &facts, char *message);
bool DecodeJpegRows(const JpegInput &input, const JpegRowsWanted &wanted, char *message);

} // namespace picture
