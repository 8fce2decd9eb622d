// The browser's folder listing and its masks, on folders made by the test.

#include "core/DirectoryReader.h"
#include "core/NativePath.h"
#include "database/model/PictureFolder.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace database;

namespace {

// Creates an empty file through the raw bytes of its path, so a name that is not valid text can be
// made. A failed open stops the test and reports the path.
void touch(const QString &path)
{
    const QByteArray bytes = core::PathBytes(path);
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << bytes.constData();
    ::close(fd);
}

} // namespace

// A mask holds ';'-separated patterns, with a space allowed after ';', matched without ASCII case.
// '?' stands for one character, "*.*" and "*" take names with no dot or a leading one, and an
// empty mask takes everything. Full-width letters are not folded, so "Ｊ.ｊｐｇ" misses "*.JPG".
TEST(FileMask, MatchesWithoutCaseAndTakesEveryNameUnderStarDotStar)
{
    const struct {
        const char *mask;
        const char *name;
        bool matches;
    } cases[] = {
        {"*.jpg", "a.JPG", true},       {"*.jpg", "a.Jpg", true},     {"*.jpg", "a.jpeg", false},
        {"*.jpg", "ajpg", false},       {"*.jpg;*.bmp", "b.BMP", true}, {"*.jpg; *.bmp", "b.bmp", true},
        {"*.*", "README", true},        {"*", ".hidden", true},       {"", "x", true},
        {"?.jpg", "ab.jpg", false},     {"?.jpg", "a.jpg", true},     {"a*b*c", "aXbYbZc", true},
        {"IMG_*.JPG", "img_01.jpg", true}, {"*.jpg", "写真.JPG", true}, {"*.JPG", "Ｊ.ｊｐｇ", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.name);
        EXPECT_EQ(FileMask(QString::fromUtf8(c.mask)).matches(QString::fromUtf8(c.name)), c.matches);
    }
}

TEST(PictureFolder, ListsSubfoldersAndMaskedFilesSortedWithoutCase)
{
    support::ScratchDir dir;
    for (const char *name : {"b.JPG", "A.jpg", "c.bmp", "notes.txt", "README"})
        touch(dir.file(QString::fromLatin1(name)));
    // A file whose name bytes are not valid UTF-8, named through PathText so the bytes survive the
    // trip to text and back.
    touch(dir.path() + u'/' + core::PathText("bad\xff.jpg"));
    QDir(dir.path()).mkdir(QStringLiteral("sub.jpg"));
    QDir(dir.path()).mkdir(QStringLiteral("Album"));

    const FolderListing images = ReadPictureFolder(dir.path(), FileMask(QStringLiteral("*.jpg;*.bmp")));
    EXPECT_EQ(images.error, 0);
    // Folders are listed whatever the mask, so "Album" appears too, and "sub.jpg" is listed as a
    // folder, not a file. Files sort without case: "A.jpg", "b.JPG", the odd name, then "c.bmp".
    EXPECT_EQ(images.folders, (QStringList{QStringLiteral("Album"), QStringLiteral("sub.jpg")}));
    EXPECT_EQ(images.files, (QStringList{QStringLiteral("A.jpg"), QStringLiteral("b.JPG"),
                                         core::PathText("bad\xff.jpg"), QStringLiteral("c.bmp")}));
    // Every listed name leads back to its file's own bytes.
    EXPECT_TRUE(QFileInfo::exists(dir.path() + u'/' + images.files[0]));
    EXPECT_EQ(core::PathBytes(images.files[2]), QByteArray("bad\xff.jpg"));

    // "*.*" takes all six files, "README" with no dot included.
    EXPECT_EQ(ReadPictureFolder(dir.path(), FileMask(QStringLiteral("*.*"))).files.size(), 6);
    // A folder with a non-UTF-8 name must still count as readable through its text form, while a
    // regular file does not.
    const QByteArray oddFolder = core::PathBytes(dir.path()) + "/alb\xff";
    ASSERT_EQ(::mkdir(oddFolder.constData(), 0755), 0);
    EXPECT_TRUE(core::IsReadableFolder(core::PathText(oddFolder)));
    EXPECT_FALSE(core::IsReadableFolder(dir.file(QStringLiteral("A.jpg"))));
    // The temporary folder's own removal cannot name them.
    ::rmdir(oddFolder.constData());
    ::unlink(QByteArray(core::PathBytes(dir.path()) + "/bad\xff.jpg").constData());
}

// A missing folder gives its errno, ENOENT, and empty lists instead of a throw.
TEST(PictureFolder, AFolderThatCannotBeReadGivesItsReasonAndNothingListed)
{
    support::ScratchDir dir;
    const FolderListing gone = ReadPictureFolder(dir.file(QStringLiteral("gone")), FileMask());
    EXPECT_EQ(gone.error, ENOENT);
    EXPECT_TRUE(gone.files.isEmpty());
    EXPECT_TRUE(gone.folders.isEmpty());
}

// FolderChain lists each folder from the root down. PathInFolder adds no second '/' after the
// root.
TEST(PictureFolder, FolderChainAndPathInFolder)
{
    EXPECT_EQ(FolderChain(QStringLiteral("/a/b")), (QStringList{"/", "/a", "/a/b"}));
    EXPECT_EQ(FolderChain(QStringLiteral("/")), (QStringList{"/"}));
    EXPECT_EQ(PathInFolder(QStringLiteral("/"), QStringLiteral("x.jpg")), QStringLiteral("/x.jpg"));
    EXPECT_EQ(PathInFolder(QStringLiteral("/a"), QStringLiteral("x.jpg")), QStringLiteral("/a/x.jpg"));
}

TEST(PictureFolder, NameEditLeadsToAFolderAMaskOrAFile)
{
    support::ScratchDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString here = dir.path();
    const QString sub = dir.file(QStringLiteral("sub"));
    const QString mask = QStringLiteral("*.jpg");
    // Text is resolved against the current folder and mask. A folder name, a trailing '/' or ".."
    // moves there and keeps the mask, and a pattern changes the mask (with a folder part, the
    // folder too). A plain name becomes the file even if absent, a file under a missing folder
    // changes nothing, and blank text stays put.
    const struct {
        QString text;
        NameEditTarget target;
    } cases[] = {
        {QStringLiteral("sub"), {sub, mask, {}}},
        {sub + QStringLiteral("/"), {sub, mask, {}}},
        {QStringLiteral(".."), {QDir::cleanPath(here + QStringLiteral("/..")), mask, {}}},
        {QStringLiteral("*.BMP"), {here, QStringLiteral("*.BMP"), {}}},
        {QStringLiteral("sub/*.gif"), {sub, QStringLiteral("*.gif"), {}}},
        {QStringLiteral("photo.jpg"), {here, mask, QStringLiteral("photo.jpg")}},
        {sub + QStringLiteral("/p.jpg"), {sub, mask, QStringLiteral("p.jpg")}},
        {QStringLiteral("nowhere/p.jpg"), {here, mask, {}}},
        {QStringLiteral("  "), {here, mask, {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const NameEditTarget target = ResolveNameEdit(c.text, here, mask);
        EXPECT_EQ(target.folder, c.target.folder);
        EXPECT_EQ(target.mask, c.target.mask);
        EXPECT_EQ(target.file, c.target.file);
    }
}
