// Pictures read from the files that records and list rows name: through the one safe reader, in
// the format the extension names, a refused file failing as a damaged picture does.

#include "core/PictureFile.h"
#include "platform/picture/PictureError.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempHome.h"
#include "tests/support/pictures/TestPictures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace core {
namespace {

TEST(PictureFileTest, APictureFileLoadsWholeOrGivesItsSizeFromItsHeader)
{
    support::ScratchDir dir;
    const QString path = dir.file("写真.JPG");
    picture_test::WriteFile(path, picture_test::Encode(picture_test::Quadrants({64, 48}), "JPG"));
    EXPECT_EQ(LoadPicture(path).Decode().size(), QSize(64, 48));
    EXPECT_EQ(PictureSizeOf(path), QSize(64, 48));
}

TEST(PictureFileTest, ARefusedFileIsAPictureErrorWithItsReason)
{
    support::ScratchDir dir;
    const std::vector<support::HostileFile> hostile = support::MakeHostileFiles(dir.path());
    const char *reasons[] = {"Invalid argument", "Invalid argument", "Is a directory", "File too large",
                             "No such file or directory"};
    ASSERT_EQ(hostile.size(), std::size(reasons));
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i].what);
        const support::PipeWatchdog watchdog(dir.file("pipe.jpg"));
        for (const auto &read : {+[](const QString &path) { LoadPicture(path); },
                                 +[](const QString &path) { PictureSizeOf(path); }}) {
            try {
                read(hostile[i].path);
                ADD_FAILURE() << "read";
            } catch (const picture::PictureError &error) {
                EXPECT_EQ(error.message(), QString::fromLatin1(reasons[i]) + ": " + hostile[i].path);
            }
        }
        EXPECT_FALSE(watchdog.Fired()) << "blocked on the pipe";
    }
    // Another extension is refused before the file is looked at.
    try {
        LoadPicture(dir.file("missing.png"));
        ADD_FAILURE() << "read";
    } catch (const picture::PictureError &error) {
        EXPECT_TRUE(error.message().startsWith("unsupported")) << error.message().toStdString();
    }
}

} // namespace
} // namespace core
