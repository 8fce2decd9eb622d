#pragma once
// Paths that a record, a list row or a setting may name and that no reader may trust: a pipe with
// no writer, a device without end, a folder, a file beyond the largest picture (sparse, so it
// costs no disk) and a file that is not there. Each is named like a picture ("*.jpg"), so
// every road takes it for one.

#include <QString>

#include <atomic>
#include <thread>
#include <vector>

namespace support {

struct HostileFile {
    const char *what;
    QString path;
};

// Made in `folder`, which must outlive them.
std::vector<HostileFile> MakeHostileFiles(const QString &folder);

// Bytes this process has read through system calls so far (/proc/self/io), so a test can tell
// that a road read nothing, or a header only.
qint64 BytesReadSoFar();

// Keeps a road that blocks on opening a pipe from hanging the suite: past the timeout it opens
// the pipe's writing end, which frees a reader blocked in its open, and records that it had to.
class PipeWatchdog final {
public:
    explicit PipeWatchdog(const QString &pipe, int timeoutMs = 2000);
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    // A reader was blocked on the pipe until the watchdog opened it.
    bool Fired() const { return fired_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

} // namespace support
