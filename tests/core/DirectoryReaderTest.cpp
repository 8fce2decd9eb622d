// A readable folder, told by the bytes of its name.

#include "core/DirectoryReader.h"
#include "tests/support/FolderCases.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadableFolder, EveryFolderWhateverItsNameAndNothingElse)
{
    const support::ScratchDir dir;
    const support::FolderCases folders(dir.path());
    for (const support::FolderCase &c : folders.cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::IsReadableFolder(c.path), c.readable);
    }
}

} // namespace
