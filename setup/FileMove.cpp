#include "setup/FileMove.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace setup {
namespace {

constexpr mode_t PermissionBits = 0777;

class Descriptor final {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close()
    {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool copyBytes(int from, int to)
{
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno != EINTR)
                return false;
            done += put > 0 ? put : 0;
        }
    }
}

// Links `file` in as `target` (which fails rather than replace), then drops the name `file`.
FileMove::Result linkInPlace(const QByteArray &file, const QByteArray &target)
{
    if (::link(file.constData(), target.constData()) != 0)
        return errno == EEXIST ? FileMove::Result::TargetPresent : FileMove::Result::Failed;
    if (::unlink(file.constData()) != 0) {
        ::unlink(target.constData());
        return FileMove::Result::Failed;
    }
    return FileMove::Result::Moved;
}

// Across file systems: a complete copy under a fresh name beside the target, linked in, and
// only then the source removed.
FileMove::Result copyAcross(const QByteArray &source, const QByteArray &target, mode_t mode)
{
    Descriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    QByteArray staging = QFile::encodeName(QFileInfo(QFile::decodeName(target)).path()) + "/.brannock-XXXXXX";
    Descriptor out(in.valid() ? ::mkostemp(staging.data(), O_CLOEXEC) : -1);
    if (!out.valid())
        return FileMove::Result::Failed;
    const bool written = copyBytes(in.get(), out.get()) && ::fchmod(out.get(), mode & PermissionBits) == 0
                         && ::fsync(out.get()) == 0 && out.close();
    FileMove::Result result = written ? linkInPlace(staging, target) : FileMove::Result::Failed;
    if (result != FileMove::Result::Moved)
        ::unlink(staging.constData());
    if (result == FileMove::Result::Moved && ::unlink(source.constData()) != 0) {
        ::unlink(target.constData());
        result = FileMove::Result::Failed;
    }
    return result;
}

} // namespace

FileMove::Result FileMove::move(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    struct stat status {};
    if (::lstat(from.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return Result::Failed;
    Result result = Result::Failed;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        result = Result::Moved;
    else if (errno == EEXIST)
        return Result::TargetPresent;
    else if (errno == EXDEV)
        return copyAcross(from, to, status.st_mode);
    else if (errno == EINVAL) // a file system without a no-replace rename
        result = linkInPlace(from, to);
    if (result == Result::Moved && (status.st_mode & ~PermissionBits & 07777) != 0)
        ::chmod(to.constData(), status.st_mode & PermissionBits);
    return result;
}

} // namespace setup
