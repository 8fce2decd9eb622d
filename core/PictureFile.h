#pragma once
// Pictures in the files that records, list rows and settings name, read through the one safe
// reader (LocalFiles.h). The picture layer below reads no files; what reads them lives here,
// beside the reader, so every road that turns a path into a picture takes the same care. A
// file the reader refuses is a PictureError naming the path and the system's reason, as a
// damaged picture is.

#include "core/LocalFiles.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureHeader.h"

#include <QSize>
#include <QString>

namespace core {

// In the format its extension names; a file of any other extension is not opened. A JPEG stays
// in its file, open while the picture lives, and each decode reads what it needs; a read that
// fails then is a PictureError of that decode. GIF and BMP are read whole.
picture::Picture LoadPicture(const QString &path);

// From the header alone: a few small reads, however large the file.
QSize PictureSizeOf(const QString &path);

// The file read at offsets, as the picture layer reads what it does not hold.
picture::ReadAt ReaderOf(const ReadOnlyFile &file);

} // namespace core
