// The one reader of files that records, list rows and settings name: regular files up to the
// largest picture, refused unread otherwise, never waiting on what it opens.

#include "core/LocalFiles.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace core {
namespace {

TEST(LocalFilesTest, OnlyRegularFilesUpToTheLargestPictureAreRead)
{
    support::ScratchDir dir;
    const std::vector<support::HostileFile> hostile = support::MakeHostileFiles(dir.path());
    const int reasons[] = {EINVAL, EINVAL, EISDIR, EFBIG, ENOENT};
    ASSERT_EQ(hostile.size(), std::size(reasons));
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i].what);
        const support::PipeWatchdog watchdog(dir.file("pipe.jpg"));
        const qint64 before = support::BytesReadSoFar();
        try {
            ReadFileBytes(hostile[i].path);
            ADD_FAILURE() << "read";
        } catch (const std::system_error &error) {
            EXPECT_EQ(error.code().value(), reasons[i]) << error.what();
            EXPECT_NE(QString::fromStdString(error.what()).indexOf(hostile[i].path), -1) << error.what();
        }
        EXPECT_FALSE(watchdog.Fired()) << "blocked on the pipe";
        EXPECT_LT(support::BytesReadSoFar() - before, 4096);
    }

    // The largest picture itself may be read.
    const QString largest = dir.file("largest.jpg");
    QFile file(largest);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kLargestPictureBytes));
    file.close();
    EXPECT_EQ(ReadOnlyFile(largest).Size(), kLargestPictureBytes);
}

} // namespace
} // namespace core
