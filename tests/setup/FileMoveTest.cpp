/*
 * Tests FileMove::move, which moves a regular file to a target path but never replaces a file
 * already there. checkMoves runs one sequence into a target folder: a first move that must succeed
 * and keep content and permission bits, then a second move onto the now present target that must
 * leave both files alone. It checks that the target folder ends up holding only the moved file.
 * That sequence runs once on the same file system and once across file systems. A third test
 * passes a link, a folder and a missing path, and expects each one to fail with its own reason
 * while neither folder changes.
 */
#include "setup/FileMove.h"
#include "tests/setup/SetupPrinters.h"
#include "tests/support/SetupFolder.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using setup::FileMove;

namespace {

// The mode is read with lstat, so it belongs to the path itself, not to a link's target. The mask
// keeps the setuid, setgid and sticky bits and the rwx bits. If lstat fails, the zero-initialised
// struct makes the result 0.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

// The folder's entries other than the given ones: left-over staging files show here.
QStringList othersIn(const QString &folder, const QStringList &expected)
{
    // QDir::Hidden is included so that dot-prefixed staging files are counted as well.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : expected)
        names.removeAll(name);
    return names;
}

void checkMoves(const QString &targetFolder)
{
    support::ScratchDir source;
    support::writeFile(source.file("a.dll"), "runtime");
    ::chmod(QFile::encodeName(source.file("a.dll")).constData(), 06751);
    const QString target = targetFolder + "/a.dll";
    EXPECT_EQ(FileMove::move(source.file("a.dll"), target).result, FileMove::Result::Moved);
    EXPECT_FALSE(QFile::exists(source.file("a.dll")));
    EXPECT_EQ(support::readFile(target), "runtime");
    EXPECT_EQ(modeOf(target), 0751u);

    // Second pass: the same source name now holds different content, while the target still holds
    // "runtime".
    support::writeFile(source.file("a.dll"), "newer");
    // TargetPresent must leave both sides untouched: the target keeps the first content and the
    // source is not consumed.
    EXPECT_EQ(FileMove::move(source.file("a.dll"), target).result, FileMove::Result::TargetPresent);
    EXPECT_EQ(support::readFile(target), "runtime");
    EXPECT_EQ(support::readFile(source.file("a.dll")), "newer");
    // Only a.dll may be in the target folder after both the successful move and the refused one.
    EXPECT_EQ(othersIn(targetFolder, {"a.dll"}), QStringList());
}

TEST(FileMove, MovesWithinOneFileSystemWithoutReplacing)
{
    support::ScratchDir target;
    checkMoves(target.path());
}

TEST(FileMove, MovesAcrossFileSystemsWithoutReplacing)
{
    // This gives an empty optional when no second file system is available, and the test then
    // skips rather than fails.
    const auto target = support::folderOnAnotherFileSystem(QDir::tempPath());
    if (!target)
        GTEST_SKIP() << "no second file system (a writable /dev/shm) on this machine";
    checkMoves(target->path());
}

TEST(FileMove, LeavesLinksFoldersAndMissingFilesWhereTheyAre)
{
    support::ScratchDir source, target;
    support::writeFile(source.file("real"), "x");
    // QFile::link makes a symbolic link, so this entry exercises the Link reason and not the
    // regular-file path.
    QFile::link(source.file("real"), source.file("link"));
    QDir(source.path()).mkdir("folder");
    const struct {
        const char *name;
        setup::Reason reason;
    } cases[] = {
        {"link", setup::Reason::Link}, {"folder", setup::Reason::NotRegularFile}, {"missing", setup::Reason::Missing}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FileMove::Outcome outcome = FileMove::move(source.file(c.name), target.file(c.name));
        EXPECT_EQ(outcome.result, FileMove::Result::Failed);
        EXPECT_EQ(outcome.reason, c.reason);
    }
    // Refused moves create nothing at the target, not even a partial or staging file.
    EXPECT_EQ(othersIn(target.path(), {}), QStringList());
    // The source folder keeps exactly its three entries; "missing" must not have been created by
    // the attempt.
    EXPECT_EQ(othersIn(source.path(), {"real", "link", "folder"}), QStringList());
}

} // namespace
