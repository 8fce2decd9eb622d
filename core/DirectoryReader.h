#pragma once
// The entries of one folder, by their byte names, in the order the file system gives them.
// A symbolic link counts as what it points to, except that a link to a folder is no folder
// (a walk never descends through one, so a link loop cannot recurse); a dangling link, a pipe,
// a socket or a device is neither folder nor file.

#include <QByteArray>
#include <QString>

#include <dirent.h>
#include <optional>

namespace core {

// A folder whose entries can be listed, named in the list's text form (NativePath.h), so a
// name in any encoding is tested by its own bytes.
bool IsReadableFolder(const QString &folder);

class DirectoryReader final {
public:
    enum class Kind { Folder, File, Other };
    struct Entry {
        QByteArray name;
        Kind kind;
    };

    explicit DirectoryReader(const QByteArray &path);
    ~DirectoryReader();
    DirectoryReader(const DirectoryReader &) = delete;
    DirectoryReader &operator=(const DirectoryReader &) = delete;

    bool isOpen() const { return dir_ != nullptr; }
    // Why the folder could not be opened (an errno value).
    int error() const { return error_; }

    // The next entry but "." and ".."; nothing at the end.
    std::optional<Entry> next();

private:
    Kind kindOf(const dirent &entry) const;

    DIR *dir_;
    int error_ = 0;
};

} // namespace core
