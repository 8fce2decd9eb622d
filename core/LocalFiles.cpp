#include "core/LocalFiles.h"

#include "core/NativePath.h"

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

// Only a regular file up to the largest picture is read.
int refusalOf(const struct stat &status)
{
    return S_ISDIR(status.st_mode)                 ? EISDIR
           : !S_ISREG(status.st_mode)              ? EINVAL
           : status.st_size > kLargestPictureBytes ? EFBIG
                                                   : 0;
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

ReadOnlyFile::ReadOnlyFile(const QString &path) : path_(path)
{
    // What the path names is judged before it is opened, as opening a device may act on it, and
    // again once open, in case it was replaced in between. Opened without waiting for a writer.
    const QByteArray name = PathBytes(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        failOn(path, errno);
    if (const int error = refusalOf(status); error != 0)
        failOn(path, error);
    descriptor_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0)
        failOn(path, errno);
    const int error = ::fstat(descriptor_, &status) != 0 ? errno : refusalOf(status);
    if (error != 0) {
        ::close(descriptor_);
        failOn(path, error);
    }
    size_ = status.st_size;
}

ReadOnlyFile::~ReadOnlyFile() { ::close(descriptor_); }

qint64 ReadOnlyFile::ReadAt(qint64 offset, char *into, qint64 count) const
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(descriptor_, into + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failOn(path_, errno);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

QByteArray ReadFileBytes(const QString &path)
{
    const ReadOnlyFile file(path);
    QByteArray bytes(file.Size(), Qt::Uninitialized);
    bytes.truncate(file.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
}

Removal RemoveFile(const QString &path)
{
    if (::unlink(PathBytes(path).constData()) == 0)
        return Removal::Removed;
    return errno == ENOENT ? Removal::AlreadyGone : Removal::Failed;
}

} // namespace core
