/*
 * Builds one of each kind of path a folder window may meet inside the given folder, and pairs each
 * with whether it is a listable folder. The folder whose name is not UTF-8 is made and removed
 * through raw bytes.
 */
#include "tests/support/FolderCases.h"

#include "core/NativePath.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace support {

FolderCases::FolderCases(const QString &folder)
    : oddName_(core::PathBytes(folder) + "/alb\xff")
{
    const QDir dir(folder);
    dir.mkdir(QStringLiteral("plain"));
    dir.mkdir(QStringLiteral("写真"));
    ::mkdir(oddName_.constData(), 0755);
    QFile::link(dir.filePath(QStringLiteral("plain")), dir.filePath(QStringLiteral("link")));
    // Points at "gone", which is never made, so the link dangles; "gone" is also the
    // missing-folder case.
    QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling")));
    // Opened for writing only to create an empty file, which is closed when file leaves scope.
    QFile file(dir.filePath(QStringLiteral("a.jpg")));
    file.open(QIODevice::WriteOnly);
    ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0644);
    // The odd folder goes through PathText, so the list's own text form of its bytes is the one
    // tested.
    cases_ = {
        {"a folder", dir.filePath(QStringLiteral("plain")), true},
        {"a folder named in Japanese", dir.filePath(QStringLiteral("写真")), true},
        {"a folder whose name is not UTF-8", core::PathText(oddName_), true},
        {"a link to a folder", dir.filePath(QStringLiteral("link")), true},
        {"a file", dir.filePath(QStringLiteral("a.jpg")), false},
        {"a pipe", dir.filePath(QStringLiteral("pipe")), false},
        {"a dangling link", dir.filePath(QStringLiteral("dangling")), false},
        {"a folder that is not there", dir.filePath(QStringLiteral("gone")), false},
        {"no name", QString(), false},
    };
}

// rmdir removes the folder only while it is empty.
FolderCases::~FolderCases() { ::rmdir(oddName_.constData()); }

} // namespace support
