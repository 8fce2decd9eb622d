/*
 * Turns a path into a picture, or into its size, through ReadOnlyFile, and converts the reader's
 * std::system_error into a PictureError that carries the path. Formats other than JPEG are read
 * whole into bytes. For a JPEG, the reader function holds a shared_ptr to the open file, so the
 * file stays open while that function is kept.
 */
#include "core/PictureFile.h"

#include "platform/picture/PictureError.h"

#include <memory>
#include <system_error>

namespace core {
namespace {

// Runs read and rethrows a system error as a PictureError carrying the system's message. Any other
// exception passes through unchanged.
template <typename Read>
auto refusedAsPictureError(const QString &path, Read read)
{
    try {
        return read();
    } catch (const std::system_error &error) {
        throw picture::PictureError(QString::fromStdString(error.code().message()), path);
    }
}

} // namespace

picture::Picture LoadPicture(const QString &path)
{
    const picture::PictureFormat format = picture::FormatOfPath(path);
    if (format != picture::PictureFormat::Jpeg)
        return picture::Picture::FromBytes(refusedAsPictureError(path, [&] { return ReadFileBytes(path); }), format,
                                           path);
    // Kept open while the picture lives, and read as far as each decode needs.
    const auto file = refusedAsPictureError(path, [&] { return std::make_shared<const ReadOnlyFile>(path); });
    return picture::Picture::JpegFromReader(
        [file](qint64 offset, char *into, qint64 count) { return file->ReadAt(offset, into, count); }, path);
}

QSize PictureSizeOf(const QString &path)
{
    const picture::PictureFormat format = picture::FormatOfPath(path);
    return refusedAsPictureError(path, [&] {
        // The file and the reader that refers to it both end with this lambda.
        const ReadOnlyFile file(path);
        return picture::SizeFromHeader(format, ReaderOf(file), path);
    });
}

picture::ReadAt ReaderOf(const ReadOnlyFile &file)
{
    // The file is captured by reference, so the reader must not be called after the file is
    // destroyed.
    return [&file](qint64 offset, char *into, qint64 count) { return file.ReadAt(offset, into, count); };
}

} // namespace core
