#pragma once
// An open file descriptor, closed with the object, and the few calls the setup makes on one.

#include <QByteArray>
#include <QByteArrayView>
#include <utility>

namespace setup {

class Descriptor final {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close();
    // Writes all of `bytes`; false (errno set) on a failure.
    bool writeAll(QByteArrayView bytes) const;

private:
    int fd_;
};

// A new file under a fresh hidden name in the folder of `target`, where it can be linked or
// renamed in; `staging` is set to its path.
int createBeside(const QByteArray &target, QByteArray &staging);

} // namespace setup
