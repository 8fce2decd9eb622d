/*
 * Lists one folder with opendir and readdir, skipping "." and "..", and sorts each entry into
 * folder, file or other. The type the folder entry reports is used when it is definite. A link or
 * an unknown type is settled by fstatat relative to the open folder, first without following the
 * link and then through it. A failed open keeps errno, and next() then returns nothing.
 */
#include "core/DirectoryReader.h"

#include "core/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

DirectoryReader::Kind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return DirectoryReader::Kind::Folder;
    return S_ISREG(mode) ? DirectoryReader::Kind::File : DirectoryReader::Kind::Other;
}

bool isDotOrDotDot(const char *name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

// A folder counts as readable here when stat finds a folder and the caller may both read it (list
// names) and search it (reach entries). An empty path is refused before any call.
bool IsReadableFolder(const QString &folder)
{
    const QByteArray path = PathBytes(folder);
    struct stat info {};
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && ::access(path.constData(), R_OK | X_OK) == 0;
}

DirectoryReader::DirectoryReader(const QByteArray &path) : dir_(::opendir(path.constData()))
{
    // errno is taken at once, before another call can overwrite it.
    if (!dir_)
        error_ = errno;
}

DirectoryReader::~DirectoryReader()
{
    if (dir_)
        ::closedir(dir_);
}

std::optional<DirectoryReader::Entry> DirectoryReader::next()
{
    if (!dir_)
        return std::nullopt;
    while (const dirent *entry = ::readdir(dir_)) {
        if (!isDotOrDotDot(entry->d_name))
            return Entry{QByteArray(entry->d_name), kindOf(*entry)};
    }
    return std::nullopt;
}

DirectoryReader::Kind DirectoryReader::kindOf(const dirent &entry) const
{
    switch (entry.d_type) {
    case DT_DIR: return Kind::Folder;
    case DT_REG: return Kind::File;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return Kind::Other;
    }
    struct stat own {};
    // The name is resolved against the open folder's descriptor, so no path is joined. A failed
    // stat, such as for an entry removed since it was listed, counts as Other.
    if (::fstatat(::dirfd(dir_), entry.d_name, &own, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Other;
    if (!S_ISLNK(own.st_mode))
        return kindOfMode(own.st_mode);
    struct stat target {};
    if (::fstatat(::dirfd(dir_), entry.d_name, &target, 0) != 0)
        return Kind::Other;
    const Kind pointed = kindOfMode(target.st_mode);
    // With the target stat, a link to a file comes out as File and a link to a folder as Other.
    return pointed == Kind::Folder ? Kind::Other : pointed;
}

} // namespace core
