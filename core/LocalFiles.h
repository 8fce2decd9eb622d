#pragma once
// What the file list does with the files it names: their size and date by a stat (nothing is
// opened, so read-only files and media are measured like any other), their bytes, and their
// removal. Paths are the list's text form (NativePath.h), so a file is reached by its own bytes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class QFile;

namespace core {

struct FileFacts {
    qint64 size = 0;
    // Local time, at the two-second precision the list's dates have always had.
    QDateTime lastWrite;
};

// Both throw std::system_error naming the path when the file cannot be reached.
FileFacts StatFile(const QString &path);
qint64 FileSizeOf(const QString &path);

// A regular file opened for reading, unbuffered, so reads at offsets cost only what they read;
// anything else (a folder, a pipe, a device) is refused, so reading never blocks. Throws
// std::system_error naming the path.
std::unique_ptr<QFile> OpenFileForReading(const QString &path);
// The bytes of a regular file, refused and failing as OpenFileForReading.
QByteArray ReadFileBytes(const QString &path);

enum class Removal { Removed, AlreadyGone, Failed };
// Never throws: a file that is not there counts as gone, any other refusal as a failure.
Removal RemoveFile(const QString &path);

} // namespace core
