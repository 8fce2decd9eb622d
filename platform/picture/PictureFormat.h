#pragma once
// The picture formats the layer reads, and the file extensions that name them.

#include <QString>

namespace picture {

enum class PictureFormat { Jpeg, Gif, Bmp };

// ".jpg" and ".jpeg" are JPEG, ".gif" GIF, ".bmp" BMP, with ASCII letters compared without
// case; any other extension, or none, throws PictureError ("unsupported ...").
PictureFormat FormatOfPath(const QString &path);

} // namespace picture
