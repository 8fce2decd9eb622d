#pragma once
// The top left of a JPEG picture at full scale, through libjpeg's scanline interface, which
// decodes only the rows asked for and, in each, only the blocks that hold the columns asked for
// (TurboJPEG's own interface decodes every pixel). So a picture too large to decode whole
// still shows its corner in a panel or cell.

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

namespace picture {

// `size` is no larger than the picture. The pixels are as TurboJPEG's decode leaves them in an
// RGB32 image: RGB words, or CMYK bytes when `cmyk`. A warning fails like an error, as there.
// Throws PictureError naming `origin`.
QImage DecodeJpegTopLeft(QByteArrayView jpeg, QSize size, bool cmyk, const QString &origin);

} // namespace picture
