#pragma once
// A file system of a few hundred kilobytes of its own (tmpfs), so a test can fill a disk for
// real. Mounting needs root; where it fails the test is skipped with the reason.

#include "tests/support/TempHome.h"

#include <QString>

namespace support {

class SmallFileSystem final {
public:
    explicit SmallFileSystem(int kilobytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return mounted_; }
    // Why mounting failed.
    const QString &failure() const { return failure_; }
    QString path() const { return dir_.path(); }

private:
    ScratchDir dir_;
    bool mounted_ = false;
    QString failure_;
};

} // namespace support

// Skips the test when the small file system could not be mounted.
#define SKIP_WITHOUT_SMALL_FILE_SYSTEM(fs)                                                                             \
    if (!(fs).mounted())                                                                                               \
    GTEST_SKIP() << "no small file system to fill: " << (fs).failure().toStdString()
