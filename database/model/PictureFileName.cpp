/*
 * Derives a record's picture type and an upper-cased extension from a path, looking only at the
 * text after the last slash.
 */
#include "database/model/PictureFileName.h"

namespace database {

QString PictureTypeOf(const QString &extension)
{
    if (extension == u".JPG")
        return QStringLiteral("JPEG");
    if (extension == u".GIF")
        return QStringLiteral("GIF");
    if (extension == u".BMP")
        return QStringLiteral("BMP");
    return extension.mid(1, 3);
}

QString UpperExtension(const QString &path)
{
    const QString name = StripFolders(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at the very start still counts, so ".jpg" gives ".JPG", and "a.b.tar" gives ".TAR".
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

QString StripFolders(const QString &path) { return path.mid(path.lastIndexOf(u'/') + 1); }

} // namespace database
