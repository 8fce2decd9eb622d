/*
 * Writes the contents to a fresh file in the target's folder and renames it over the path, so the
 * path holds either the old contents or all of the new.
 */
#include "setup/AtomicFile.h"

#include "setup/Descriptor.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

std::optional<Reason> writeAtomically(const QString &path, const QByteArray &contents, mode_t mode)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat status {};
    // A missing path passes; an existing link or other non-regular entry is refused.
    if (::lstat(target.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return S_ISLNK(status.st_mode) ? Reason::Link : Reason::NotRegularFile;
    QByteArray staging;
    Descriptor file(createBeside(target, staging));
    if (!file.valid())
        return reasonOfError(errno);
    if (file.writeAll(contents) && ::fchmod(file.get(), mode) == 0 && ::fsync(file.get()) == 0 && file.close()
        && ::rename(staging.constData(), target.constData()) == 0)
        return std::nullopt;
    // Taken before the unlink, which may reset errno.
    const Reason reason = reasonOfError(errno);
    ::unlink(staging.constData());
    return reason;
}

} // namespace setup
