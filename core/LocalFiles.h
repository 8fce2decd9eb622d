#pragma once
// What the file list does with the files it names: their size and date by a stat (nothing is
// opened, so read-only files and media are measured like any other), their bytes, and their
// removal. Paths are the list's text form (NativePath.h), so a file is reached by its own bytes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace core {

// The largest picture the program downloads or reads from a path it was given: a body or a
// file beyond it is refused, never held.
inline constexpr qint64 kLargestPictureBytes = 256LL * 1024 * 1024;

struct FileFacts {
    qint64 size = 0;
    // Local time, at the two-second precision the list's dates have always had.
    QDateTime lastWrite;
};

// Both throw std::system_error naming the path when the file cannot be reached.
FileFacts StatFile(const QString &path);
qint64 FileSizeOf(const QString &path);

// The one reader of a file that a record, a list row or a setting names: a regular file of at
// most kLargestPictureBytes, open for reading, read at offsets with one call each. Anything else
// (a folder, a pipe, a device, a larger file) is refused unread, so reading never blocks nor
// grows without end. Throws std::system_error naming the path.
class ReadOnlyFile final {
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // As the file was opened.
    qint64 Size() const { return size_; }
    // Up to `count` bytes from `offset` into `into`; fewer only at the file's end. Throws
    // std::system_error naming the path.
    qint64 ReadAt(qint64 offset, char *into, qint64 count) const;

private:
    QString path_;
    int descriptor_ = -1;
    qint64 size_ = 0;
};

// The bytes of a file, refused and failing as ReadOnlyFile.
QByteArray ReadFileBytes(const QString &path);

enum class Removal { Removed, AlreadyGone, Failed };
// Never throws: a file that is not there counts as gone, any other refusal as a failure.
Removal RemoveFile(const QString &path);

} // namespace core
