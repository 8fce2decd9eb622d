/*
 * Moves a regular file without replacing an existing target. It tries a no-replace rename first,
 * then a hard link and unlink where the file system lacks that rename, and a staged copy linked in
 * across file systems. Each path undoes its own partial work, so either the source or the target
 * holds the file, never both.
 */
#include "setup/FileMove.h"

#include "setup/Descriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace {

constexpr mode_t PermissionBits = 0777;

FileMove::Outcome failedWith(int error) { return {FileMove::Result::Failed, reasonOfError(error)}; }

bool copyBytes(int from, const Descriptor &to)
{
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
        if (got > 0 && !to.writeAll(QByteArrayView(buffer, got)))
            return false;
    }
}

// Links `file` in as `target` (which fails rather than replace), then drops the name `file`.
FileMove::Outcome linkInPlace(const QByteArray &file, const QByteArray &target)
{
    if (::link(file.constData(), target.constData()) != 0)
        return errno == EEXIST ? FileMove::Outcome{FileMove::Result::TargetPresent} : failedWith(errno);
    if (::unlink(file.constData()) != 0) {
        const int error = errno;
        ::unlink(target.constData());
        return failedWith(error);
    }
    return {FileMove::Result::Moved};
}

// Across file systems: a complete copy under a fresh name beside the target, linked in, and
// only then the source removed.
FileMove::Outcome copyAcross(const QByteArray &source, const QByteArray &target, mode_t mode)
{
    const Descriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!in.valid())
        return failedWith(errno);
    QByteArray staging;
    Descriptor out(createBeside(target, staging));
    if (!out.valid())
        return failedWith(errno);
    // mode & 0777 drops set-id and sticky bits; fsync and close come before the link so the target
    // never names a partial copy.
    const bool written = copyBytes(in.get(), out) && ::fchmod(out.get(), mode & PermissionBits) == 0
                         && ::fsync(out.get()) == 0 && out.close();
    FileMove::Outcome outcome = written ? linkInPlace(staging, target) : failedWith(errno);
    ::unlink(staging.constData());
    if (outcome.result == FileMove::Result::Moved && ::unlink(source.constData()) != 0) {
        outcome = failedWith(errno);
        ::unlink(target.constData());
    }
    return outcome;
}

} // namespace

FileMove::Outcome FileMove::move(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    struct stat status {};
    // lstat, not stat, so a link at the source is refused rather than followed.
    if (::lstat(from.constData(), &status) != 0)
        return failedWith(errno);
    if (!S_ISREG(status.st_mode))
        return {Result::Failed, S_ISLNK(status.st_mode) ? Reason::Link : Reason::NotRegularFile};
    Outcome outcome{Result::Moved};
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return {Result::TargetPresent};
        if (errno == EXDEV)
            return copyAcross(from, to, status.st_mode);
        if (errno != EINVAL) // EINVAL: a file system without a no-replace rename
            return failedWith(errno);
        outcome = linkInPlace(from, to);
    }
    // Runs only when set-id or sticky bits were kept: mode 04755 gives 04000 here and is reset to
    // 0755.
    if (outcome.result == Result::Moved && (status.st_mode & ~PermissionBits & 07777) != 0)
        ::chmod(to.constData(), status.st_mode & PermissionBits);
    return outcome;
}

} // namespace setup
