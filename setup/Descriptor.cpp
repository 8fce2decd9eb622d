/*
 * Closes, writes and creates files by their descriptors for the setup's other steps.
 */
#include "setup/Descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace setup {

bool Descriptor::close()
{
    // The field is cleared first, so a later close, as from the destructor, does nothing and
    // succeeds.
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
}

bool Descriptor::writeAll(QByteArrayView bytes) const
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd_, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (put < 0 && errno != EINTR)
            return false;
        done += put > 0 ? put : 0;
    }
    return true;
}

int createBeside(const QByteArray &target, QByteArray &staging)
{
    // mkostemp fills in the X's in place, so staging must stay writable.
    staging = target.left(target.lastIndexOf('/') + 1) + ".brannock-XXXXXX";
    return ::mkostemp(staging.data(), O_CLOEXEC);
}

} // namespace setup
