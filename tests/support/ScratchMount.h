#pragma once
// A small tmpfs mounted on a fresh folder, for tests of what the program does on a full or
// read-only file system, which bind root as well. Mounting needs the right to mount
// (root here); where it is missing the object says why and tests skip.

#include "tests/support/TempHome.h"

#include <QString>

namespace support {

class ScratchMount final {
public:
    explicit ScratchMount(qint64 sizeBytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    // Empty when mounted, else why not.
    const QString &failure() const { return failure_; }
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.file(name); }

    // Takes up all free space but `leaveBytes` with one more file; false when that failed.
    bool fill(qint64 leaveBytes = 0);
    bool remountReadOnly();

private:
    ScratchDir dir_;
    QString failure_;
};

} // namespace support
