#pragma once
// Paths a folder window may be asked to move to, each with whether it names a folder whose
// entries can be listed. Named in the list's text form (core/NativePath.h), so a folder whose
// name is not UTF-8 is among them.

#include <QString>
#include <gtest/gtest.h>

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

// Each case through a folder window's setDirectory: the window moves to every readable folder
// and stays where it was on anything else.
template <typename Window>
void ExpectMovesOnlyToReadableFolders(Window &window, const FolderCases &folders)
{
    for (const FolderCase &c : folders.cases()) {
        SCOPED_TRACE(c.what);
        const QString before = window.Directory();
        EXPECT_EQ(window.setDirectory(c.path), c.readable);
        EXPECT_EQ(window.Directory(), c.readable ? c.path : before);
    }
}

} // namespace support
