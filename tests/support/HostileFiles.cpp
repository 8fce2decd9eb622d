/*
 * Creates hostile paths, reads this process's read counter, and runs a watchdog thread that frees
 * a reader stuck opening a pipe. BytesReadSoFar can be taken before and after a road to see how
 * much it read.
 */
#include "tests/support/HostileFiles.h"

#include "core/LocalFiles.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

std::vector<HostileFile> MakeHostileFiles(const QString &folder)
{
    const QDir dir(folder);
    const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
    const QString device = dir.filePath(QStringLiteral("zero.jpg"));
    const QString subfolder = dir.filePath(QStringLiteral("folder.jpg"));
    const QString huge = dir.filePath(QStringLiteral("huge.jpg"));
    ::mkfifo(QFile::encodeName(pipe).constData(), 0644);
    // The target gives zeros without end, while the link's name still ends in .jpg.
    QFile::link(QStringLiteral("/dev/zero"), device);
    dir.mkdir(QStringLiteral("folder.jpg"));
    QFile file(huge);
    file.open(QIODevice::WriteOnly);
    // Four bytes are written, then resize grows the file to one byte past kLargestPictureBytes
    // without writing the rest.
    file.write("\xff\xd8\xff\xe0", 4);
    file.resize(core::kLargestPictureBytes + 1);
    return {{"a pipe with no writer", pipe},
            {"a device without end", device},
            {"a folder", subfolder},
            {"a file beyond the largest picture", huge},
            {"a missing file", dir.filePath(QStringLiteral("missing.jpg"))}};
}

// Gives 0 when /proc/self/io cannot be opened or has no rchar line. For "rchar: 12345", mid(6)
// leaves " 12345", which trims and converts to 12345.
qint64 BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    // An empty readLine means end of file and ends the loop.
    for (QByteArray line = io.readLine(); !line.isEmpty(); line = io.readLine())
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

PipeWatchdog::PipeWatchdog(const QString &pipe, int timeoutMs)
    : thread_([this, path = QFile::encodeName(pipe), timeoutMs] {
          // The deadline starts when the thread does; before it, the thread only sleeps in 10 ms
          // steps, so stop_ is seen quickly.
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
          while (!stop_) {
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (std::chrono::steady_clock::now() < deadline)
                  continue;
              // Succeeds only while a reader has the pipe open, or waits in its open.
              const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              // With O_NONBLOCK, opening for writing fails when no reader has the pipe open, so
              // only a present reader makes it fire; it keeps polling until stopped.
              if (writer >= 0) {
                  fired_ = true;
                  ::close(writer);
              }
          }
      })
{
}

PipeWatchdog::~PipeWatchdog()
{
    // Set before join, so the loop ends within one 10 ms sleep and join returns soon after.
    stop_ = true;
    thread_.join();
}

} // namespace support
