#pragma once
// Whether GIF and BMP bytes hold all the data of their picture. Qt's readers hand out a cut
// file's picture with its missing part blank and report no error, so the layer looks first.
// For a JPEG file, the same question asked of its structure alone, where decoding it would
// cost more than the answer is worth.

#include <QByteArrayView>

class QFileDevice;

namespace picture {

// The blocks up to the end of the first frame's image data are all there.
bool HoldsWholeGifFrame(QByteArrayView gif);
// The pixel data that the headers announce is all there.
bool HoldsWholeBmpPixels(QByteArrayView bmp);
// Without decoding: the segments before the first scan give a size above 0x0, some scan data
// follows, and the file ends in the end-of-image marker. Reads the segment headers and the
// last two bytes, seeking past application and comment data, so a large file costs a few small
// reads. A damaged scan still passes.
bool LooksLikeWholeJpeg(QFileDevice &file);

} // namespace picture
