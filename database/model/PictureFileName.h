#pragma once
// What a record learns from a picture file's name: its picture type and the name part.

#include <QString>

namespace database {

// The type stored in 画像種別 for an extension with its dot, already upper-cased by the caller
// and compared exactly: "JPEG", "GIF" or "BMP" for ".JPG", ".GIF" and ".BMP", else the (at
// most three) characters after the dot, so ".jpeg" gives "jpe" and ".JPEG" gives "JPE".
QString PictureTypeOf(const QString &extension);

// The extension of a path's name with its dot, upper-cased; empty when the name has no dot.
QString UpperExtension(const QString &path);

// The text after the last "/" (the whole text when it holds none); "\" and ":" are ordinary
// characters of a Linux file name.
QString StripFolders(const QString &path);

} // namespace database
