/*
 * Maps a path's extension to a picture format, throwing PictureError for anything else.
 */
#include "platform/picture/PictureFormat.h"

#include "platform/picture/PictureError.h"

namespace picture {
namespace {

// Only ASCII letters fold: a full-width or otherwise look-alike extension is not a picture's.
QString asciiLower(QString text)
{
    // Only 'A' to 'Z' move by the fixed distance to lower case, so "JPG" becomes "jpg" while every
    // other character stays as it is.
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

QString extensionOf(const QString &path)
{
    // With no slash lastIndexOf gives -1, so the whole path is the name; a dot in a folder, as in
    // "a.b/c", is never taken as an extension.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "photo." gives an empty extension, which then throws as unsupported.
    return dot < 0 ? QString() : asciiLower(name.mid(dot + 1));
}

} // namespace

PictureFormat FormatOfPath(const QString &path)
{
    const QString extension = extensionOf(path);
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return PictureFormat::Jpeg;
    if (extension == QLatin1String("gif"))
        return PictureFormat::Gif;
    if (extension == QLatin1String("bmp"))
        return PictureFormat::Bmp;
    throw PictureError(QStringLiteral("unsupported picture file extension \"%1\"").arg(extension),
                       path);
}

} // namespace picture
