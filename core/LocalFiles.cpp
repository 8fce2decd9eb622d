#include "core/LocalFiles.h"

#include "core/NativePath.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace core {
namespace {

[[noreturn]] void failOn(const QString &path, int error)
{
    throw std::system_error(error, std::generic_category(), path.toStdString());
}

// Rounded down to an even second, as the list has always kept file dates.
QDateTime lastWriteOf(const struct stat &status)
{
    const qint64 seconds = status.st_mtim.tv_sec;
    return QDateTime::fromSecsSinceEpoch(seconds - (seconds % 2 + 2) % 2, Qt::LocalTime);
}

} // namespace

FileFacts StatFile(const QString &path)
{
    struct stat status {};
    if (::stat(PathBytes(path).constData(), &status) != 0)
        failOn(path, errno);
    return FileFacts{qint64(status.st_size), lastWriteOf(status)};
}

qint64 FileSizeOf(const QString &path) { return StatFile(path).size; }

std::unique_ptr<QFile> OpenFileForReading(const QString &path)
{
    // Not blocking on a pipe that has no writer; the descriptor is checked before reading.
    const int descriptor = ::open(PathBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        failOn(path, errno);
    auto file = std::make_unique<QFile>();
    file->open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        failOn(path, errno);
    if (!S_ISREG(status.st_mode))
        failOn(path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    return file;
}

QByteArray ReadFileBytes(const QString &path)
{
    const std::unique_ptr<QFile> file = OpenFileForReading(path);
    QByteArray bytes = file->readAll();
    if (file->error() != QFileDevice::NoError)
        failOn(path, EIO);
    return bytes;
}

Removal RemoveFile(const QString &path)
{
    if (::unlink(PathBytes(path).constData()) == 0)
        return Removal::Removed;
    return errno == ENOENT ? Removal::AlreadyGone : Removal::Failed;
}

} // namespace core
