#pragma once
// Whether GIF and BMP bytes hold all the data of their picture. Qt's readers hand out a cut
// file's picture with its missing part blank and report no error, so the layer looks first.
// For a JPEG file, the same question asked of its structure alone, where decoding it would
// cost more than the answer is worth.

#include "platform/picture/PictureHeader.h"

#include <QByteArrayView>

namespace picture {

// The blocks up to the end of the first frame's image data are all there.
bool HoldsWholeGifFrame(QByteArrayView gif);
// The pixel data that the headers announce is all there.
bool HoldsWholeBmpPixels(QByteArrayView bmp);
// Without decoding: the segments before the first scan give a size above 0x0, some scan data
// follows, and the end-of-image marker stands in the file's last 4 KiB. Reads the segment
// headers and that tail, skipping application and comment data, so a large file costs a few
// small reads. A damaged scan still passes. What readAt throws goes on.
bool LooksLikeWholeJpeg(qint64 size, const ReadAt &readAt);

} // namespace picture
