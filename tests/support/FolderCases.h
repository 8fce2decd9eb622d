#pragma once
// Paths a folder window may be asked to move to, each with whether it names a folder whose
// entries can be listed. Named in the list's text form (core/NativePath.h), so a folder whose
// name is not UTF-8 is among them.

#include <QString>

#include <vector>

namespace support {

struct FolderCase {
    const char *what;
    QString path;
    bool readable;
};

class FolderCases final {
public:
    // Made in `folder`, which must outlive them.
    explicit FolderCases(const QString &folder);
    // Removes the folder that the temporary folder's own removal cannot name.
    ~FolderCases();
    FolderCases(const FolderCases &) = delete;
    FolderCases &operator=(const FolderCases &) = delete;

    const std::vector<FolderCase> &cases() const { return cases_; }

private:
    QByteArray oddName_;
    std::vector<FolderCase> cases_;
};

} // namespace support
