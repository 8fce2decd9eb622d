#pragma once
// A regular file open for reading. It is opened without blocking and checked before any read,
// so a FIFO, a device or a folder in its place is refused rather than waited on.

#include "setup/Descriptor.h"
#include "setup/Reason.h"

#include <QByteArray>
#include <optional>

namespace setup {

class RegularFile final {
public:
    enum class Links { Follow, Refuse };

    explicit RegularFile(const QByteArray &path, Links links = Links::Follow);

    // Why it is not open or why the last read failed; nothing while all went well.
    std::optional<Reason> failure() const { return failure_; }
    // As the file was opened.
    qint64 size() const { return size_; }
    // Up to `count` bytes from `offset`, fewer only at the file's end; nothing on a failure.
    std::optional<QByteArray> readAt(qint64 offset, qint64 count);
    std::optional<QByteArray> readAll() { return readAt(0, size_); }

private:
    Descriptor descriptor_;
    qint64 size_ = 0;
    std::optional<Reason> failure_;
};

} // namespace setup
