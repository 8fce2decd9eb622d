/*
 * Opens a path read-only without blocking and keeps it only when fstat shows a regular file; reads
 * then use positioned reads, so no shared file offset is kept between them.
 */
#include "setup/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

RegularFile::RegularFile(const QByteArray &path, Links links)
    : descriptor_(::open(path.constData(),
                         O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0)))
{
    struct stat status {};
    if (!descriptor_.valid() || ::fstat(descriptor_.get(), &status) != 0)
        failure_ = reasonOfError(errno);
    else if (!S_ISREG(status.st_mode))
        failure_ = Reason::NotRegularFile;
    else
        size_ = status.st_size;
    // On any failure the descriptor is closed, so readAt returns nothing and failure still gives
    // the constructor's reason.
    if (failure_)
        descriptor_.close();
}

std::optional<QByteArray> RegularFile::readAt(qint64 offset, qint64 count)
{
    if (!descriptor_.valid())
        return std::nullopt;
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(descriptor_.get(), bytes.data() + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure_ = reasonOfError(errno);
            return std::nullopt;
        }
        // Zero bytes means the file ended early: a file that shrank from 10 to 6 bytes after
        // opening gives 6 bytes, not an error.
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace setup
