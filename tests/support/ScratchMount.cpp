/*
 * Mounts a size-limited tmpfs over a ScratchDir folder, so tests can run into a full or read-only
 * file system. The constructor keeps a failure text instead of throwing. The destructor unmounts
 * only when that text is empty, detaching lazily so files still open do not block it. fill and
 * remountReadOnly report success as a bool.
 */
#include "tests/support/ScratchMount.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace support {
namespace {

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

} // namespace

ScratchMount::ScratchMount(qint64 sizeBytes)
{
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0700";
    if (::mount("tmpfs", nativePath(path()).constData(), "tmpfs", 0, options.constData()) != 0)
        failure_ = QStringLiteral("cannot mount a tmpfs on %1: %2").arg(path(), QString::fromLocal8Bit(std::strerror(errno)));
}

ScratchMount::~ScratchMount()
{
    if (failure_.isEmpty())
        ::umount2(nativePath(path()).constData(), MNT_DETACH);
}

bool ScratchMount::fill(qint64 leaveBytes)
{
    // O_EXCL makes a second fill fail while the first filler file is still there.
    const int descriptor = ::open(nativePath(file("filler")).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0)
        return false;
    static const char block[4096] = {};
    qint64 size = 0;
    for (ssize_t written; (written = ::write(descriptor, block, sizeof block)) > 0;)
        size += written;
    // ENOSPC after the loop shows the disk ran full rather than failing some other way. Truncating
    // then frees about leaveBytes: 10000 written with leaveBytes 4096 keeps 5904, and never fewer
    // than 0.
    const bool full = errno == ENOSPC && ::ftruncate(descriptor, std::max<qint64>(0, size - leaveBytes)) == 0;
    ::close(descriptor);
    return full;
}

bool ScratchMount::remountReadOnly()
{
    return ::mount(nullptr, nativePath(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace support
