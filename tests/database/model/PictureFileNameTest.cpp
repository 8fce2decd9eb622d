/*
 * Checks two file-name helpers. PictureTypeOf turns an extension into a picture type, and
 * StripFolders keeps what follows the last '/'.
 */
#include "database/model/PictureFileName.h"

#include <gtest/gtest.h>

using namespace database;

TEST(PictureFileName, PictureTypeOfAnExtension)
{
    const struct {
        const char *extension;
        const char *type;
    } cases[] = {
        {".JPG", "JPEG"}, {".GIF", "GIF"}, {".BMP", "BMP"},
        {".jpg", "jpg"},  {".Jpg", "Jpg"}, // compared exactly
        {".JPEG", "JPE"}, {".TIFF", "TIF"}, {".PNG", "PNG"},
        {".JP", "JP"},    {".", ""},       {"", ""},
    };
    // The leading dot is dropped and at most three characters are kept, as in ".JPEG" to "JPE".
    // Only ".JPG", matched exactly, becomes "JPEG", so ".jpg" stays "jpg".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(PictureTypeOf(QString::fromUtf8(c.extension)), QString::fromUtf8(c.type));
    }
}

TEST(PictureFileName, StripFoldersKeepsWhatFollowsTheLastSlash)
{
    const struct {
        const char *path;
        const char *name;
    } cases[] = {
        {"/home/user/写真/a.jpg", "a.jpg"},
        {"a.jpg", "a.jpg"},
        {"/home/user/", ""},
        {"/", ""},
        {"", ""},
        {R"(C:\pictures\b.jpg)", R"(C:\pictures\b.jpg)"}, // "\" is part of a Linux name
        {"dir/x:y.jpg", "x:y.jpg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StripFolders(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
    }
}
