#pragma once
// Whether GIF and BMP bytes hold all the data of their picture. Qt's readers hand out a cut
// file's picture with its missing part blank and report no error, so the layer looks first.

#include <QByteArrayView>

namespace picture {

// The blocks up to the end of the first frame's image data are all there.
bool HoldsWholeGifFrame(QByteArrayView gif);
// The pixel data that the headers announce is all there.
bool HoldsWholeBmpPixels(QByteArrayView bmp);

} // namespace picture
