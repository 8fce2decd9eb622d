// The folder scan: what it lists and in which order, its counts and status texts, the two
// result options, the stop request, and the folders and files it must pass over.

#include "core/LocalFiles.h"
#include "core/NativePath.h"
#include "platform/db/DatabaseError.h"
#include "tests/collect/folder/ScanFixture.h"
#include "tests/support/ScratchMount.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <map>
#include <optional>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace collect::test {
namespace {

class FolderScanTest : public ScanTest {};

// Each folder's rows form one run in the order of appending: the walk finished a folder before
// it went on beside it.
void expectDepthFirst(const QStringList &order)
{
    for (const QString &path : order) {
        for (qsizetype cut = path.indexOf('/'); cut > 0; cut = path.indexOf('/', cut + 1)) {
            const QString folder = path.left(cut + 1);
            qsizetype first = -1, last = -1, count = 0;
            for (qsizetype i = 0; i < order.size(); ++i) {
                if (!order[i].startsWith(folder))
                    continue;
                first = first < 0 ? i : first;
                last = i;
                ++count;
            }
            EXPECT_EQ(last - first + 1, count) << "rows of " << folder.toStdString() << " are split";
        }
    }
}

TEST_F(FolderScanTest, ListsMatchingFilesOfEveryFolderDepthFirst)
{
    const QByteArray latin1Name = core::PathBytes(inTree("caf")) + "\xE9.jpg";
    makeFile("a.jpg");
    makeFile("B.JPG");
    makeFile("e.Bmp");
    makeFile(".dotted.jpg");
    makeFile("sub/f.jpg");
    makeFile("sub/deeper/g.jPg");
    makeFile("sub/deeper/h.bmp");
    makeFile("other/i.jpg");
    for (const char *refused : {"c.jpeg", "noext", "d.gif", "notes.txt", "trailing.", "sub/x.png",
                                ".hidden/in-hidden.jpg", "sub/.cache/in-cache.jpg"})
        makeFile(refused);
    WriteBytes(latin1Name, "x");
    ASSERT_EQ(::symlink(QFile::encodeName(tree.path()).constData(), core::PathBytes(inTree("sub/loop")).constData()), 0);
    ASSERT_EQ(::symlink("sub/f.jpg", core::PathBytes(inTree("link.jpg")).constData()), 0);
    ASSERT_EQ(::symlink("missing.jpg", core::PathBytes(inTree("dangling.jpg")).constData()), 0);
    ASSERT_EQ(::mkfifo(core::PathBytes(inTree("pipe.jpg")).constData(), 0644), 0);
    frame.ShowPage(core::MainPage::Web);

    scan(tree.path());

    const QString latin1 = core::PathText(latin1Name.mid(tree.path().size() + 1));
    QStringList expected{".dotted.jpg", "B.JPG", "a.jpg", latin1, "e.Bmp", "link.jpg", "other/i.jpg",
                         "sub/deeper/g.jPg", "sub/deeper/h.bmp", "sub/f.jpg"};
    QStringList got = listed();
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
    expectDepthFirst(listedInScanOrder());
    EXPECT_EQ(run.FFoundCount, 10);
    EXPECT_EQ(run.FListedCount, 10);
    EXPECT_EQ(stb(0), "検索完了 : 10 件");
    EXPECT_TRUE(frame.IsPageShown(core::MainPage::List));
    EXPECT_EQ(frame.errors, QStringList());
    // The name that is no UTF-8 is listed as a text that gives its bytes back.
    EXPECT_EQ(core::PathBytes(inTree(latin1)), latin1Name);
    EXPECT_EQ(core::FileSizeOf(inTree(latin1)), 1);
}

TEST_F(FolderScanTest, WritesPathNameSizeDateAndTheDayOfListing)
{
    const QString path = makeFile("sub/Photo.JPG", QByteArray(1234, 'p'));
    const QDateTime written(QDate(2021, 3, 4), QTime(5, 6, 7));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    scan(tree.path() + '/');

    ASSERT_EQ(listed(), QStringList{"sub/Photo.JPG"});
    db::Table &table = dm3.TaList;
    table.First();
    EXPECT_EQ(table.FieldByName("フルパス名").AsString(), path);
    EXPECT_EQ(table.FieldByName("ファイル名").AsString(), "Photo.JPG");
    EXPECT_EQ(table.FieldByName("サイズ").AsInteger(), 1234);
    // At the two-second precision the list keeps.
    EXPECT_EQ(table.FieldByName("作成日").AsDateTime(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 6)));
    EXPECT_EQ(table.FieldByName("探索日").AsDateTime(), QDate::currentDate().startOfDay());
    EXPECT_EQ(table.FieldByName("印").AsString(), "");
}

// A base folder that is not there finds nothing and is reported.
TEST_F(FolderScanTest, ScanBaseJoinsWithOneSlash)
{
    struct Case {
        QString folder;
        QString base;
    } cases[] = {
        {"/no-such-folder/Photos", "/no-such-folder/Photos/"},
        {"/no-such-folder/Photos/", "/no-such-folder/Photos/"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        scan(c.folder);
        EXPECT_EQ(folderScan->FScanBase, c.base);
        EXPECT_EQ(stb(0), "検索該当なし");
        ASSERT_FALSE(frame.errors.isEmpty());
        EXPECT_TRUE(frame.errors.back().startsWith("Directory Error : " + c.base + " ("));
    }
}

TEST_F(FolderScanTest, ResultOptionsKeepOrClearTheList)
{
    struct Case {
        const char *label;
        int kekka;
        bool dbSave;
        QStringList afterSecondScan;
        int listedBySecondScan;
        QString index;
    } cases[] = {
        // Accumulated: the rescan lists the new file, though the folder's others are listed.
        {"accumulate", 0, true, {"/elsewhere/old.jpg", "a.jpg", "b.jpg", "new.jpg"}, 1, ""},
        {"clear, database saving on", 1, true, {"a.jpg", "b.jpg", "new.jpg"}, 3, "サイズ"},
        // Without database saving the list is kept; only its order is set again.
        {"clear, database saving off", 1, false, {"/elsewhere/old.jpg", "a.jpg", "b.jpg", "new.jpg"}, 1, "サイズ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        dm3.EmptyListTable(dm3.TaList);
        dm3.TaList.setIndexName("");
        QDir(tree.path()).removeRecursively();
        makeFile("a.jpg");
        makeFile("b.jpg");
        listRow("/elsewhere/old.jpg");
        options.kekka = 0;
        scan(tree.path());
        makeFile("new.jpg");
        options.kekka = c.kekka;
        options.saveToDatabase = c.dbSave;
        listOrder = 1;

        scan(tree.path());

        EXPECT_EQ(listed(), c.afterSecondScan);
        EXPECT_EQ(run.FFoundCount, 3);
        EXPECT_EQ(run.FListedCount, c.listedBySecondScan);
        EXPECT_EQ(dm3.TaList.IndexName(), c.index);
    }
}

TEST_F(FolderScanTest, AlreadyListedFileIsCountedButNotListedAgain)
{
    makeFile("one.jpg");
    makeFile("two.jpg");
    const QString known = makeFile("known.jpg");
    listRow(known);

    scan(tree.path());

    EXPECT_EQ(stb(0), "検索完了 : 3 件");
    EXPECT_EQ(run.FListedCount, 2);
    EXPECT_EQ(listed(), (QStringList{"known.jpg", "one.jpg", "two.jpg"}));
}

TEST_F(FolderScanTest, StopRequestEndsTheLevelAtItsNextFolder)
{
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "sub1/x.jpg", "sub2/y.jpg"})
        makeFile(name);
    // What the walk meets before its first folder, in the file system's own order.
    QStringList beforeFolder;
    for (QDirIterator entries(tree.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
         entries.hasNext();) {
        entries.next();
        if (entries.fileInfo().isDir())
            break;
        beforeFolder << entries.fileName();
    }
    beforeFolder.sort();
    frame.targetDirectory = tree.path();
    frame.setStopImageIndex(core::kStopIdle);

    folderScan->RunFolderScan();

    EXPECT_EQ(listed(), beforeFolder);
    EXPECT_EQ(stb(3), "探索中止");
    EXPECT_EQ(stb(0), beforeFolder.isEmpty() ? QString("検索該当なし")
                                             : QStringLiteral("検索完了 : %1 件").arg(beforeFolder.size()));
}

// Folders nested below `top` by relative names until the full path has `length` characters,
// deeper than a path may reach if need be; optionally with the files "a.jpg" and "b.jpg" on
// each level, made before and after its sub-folder. Removed the same way, from the inside out.
class DeepFolder final {
public:
    DeepFolder(const QString &top, int length, bool withFiles) : top_(QFile::encodeName(top)), path_(top)
    {
        int folder = ::open(top_.constData(), O_RDONLY | O_DIRECTORY);
        while (path_.size() < length) {
            const QByteArray part(std::min(200, int(length - path_.size() - 1)), 'd');
            if (withFiles)
                addFile(folder, "a.jpg");
            ::mkdirat(folder, part.constData(), 0755);
            if (withFiles)
                addFile(folder, "b.jpg");
            parts_.push_back(part);
            const int child = ::openat(folder, part.constData(), O_RDONLY | O_DIRECTORY);
            ::close(folder);
            folder = child;
            path_ += '/' + QString::fromLatin1(part);
        }
        ::close(folder);
    }
    ~DeepFolder()
    {
        std::vector<int> folders{::open(top_.constData(), O_RDONLY | O_DIRECTORY)};
        for (const QByteArray &part : parts_)
            folders.push_back(::openat(folders.back(), part.constData(), O_RDONLY | O_DIRECTORY));
        for (size_t level = folders.size(); level-- > 0;) {
            for (const QByteArray &file : files_[level])
                ::unlinkat(folders[level], file.constData(), 0);
            if (level < parts_.size())
                ::unlinkat(folders[level], parts_[level].constData(), AT_REMOVEDIR);
            ::close(folders[level]);
        }
    }
    DeepFolder(const DeepFolder &) = delete;
    DeepFolder &operator=(const DeepFolder &) = delete;

    const QString &path() const { return path_; }
    // A file in the deepest folder.
    void addDeepFile(const QByteArray &name)
    {
        std::vector<int> folders{::open(top_.constData(), O_RDONLY | O_DIRECTORY)};
        for (const QByteArray &part : parts_)
            folders.push_back(::openat(folders.back(), part.constData(), O_RDONLY | O_DIRECTORY));
        addFile(folders.back(), name);
        for (int folder : folders)
            ::close(folder);
    }

private:
    void addFile(int folder, const QByteArray &name)
    {
        ::close(::openat(folder, name.constData(), O_WRONLY | O_CREAT, 0644));
        files_[parts_.size()].push_back(name);
    }

    QByteArray top_;
    QString path_;
    std::vector<QByteArray> parts_;
    std::map<size_t, std::vector<QByteArray>> files_; // by level, 0 being `top`
};

// A folder that cannot be read is logged and passed over; the walk goes on beside it. As root a
// folder without permissions is still readable, so there the folder is one too deep to open.
TEST_F(FolderScanTest, UnreadableFolderIsLoggedAndPassedOver)
{
    const bool root = ::geteuid() == 0;
    makeFile("first.jpg");
    makeFile("zz/after.jpg");
    const QString blocked = makeFile("blocked/inside.jpg").section('/', 0, -2);
    std::optional<DeepFolder> deep;
    if (root)
        deep.emplace(blocked, PATH_MAX + 100, false);
    else
        ASSERT_EQ(::chmod(QFile::encodeName(blocked).constData(), 0), 0);

    scan(tree.path());

    if (!root)
        ::chmod(QFile::encodeName(blocked).constData(), 0755);
    QStringList expected{"first.jpg", "zz/after.jpg"};
    if (root)
        expected.insert(0, "blocked/inside.jpg");
    EXPECT_EQ(listed(), expected);
    ASSERT_EQ(frame.errors.size(), 1);
    EXPECT_TRUE(frame.errors[0].startsWith("Directory Error : " + blocked + '/'))
        << frame.errors[0].left(300).toStdString();
}

// An error that ends the walk (here a file whose full path is longer than a path may be, in a
// folder that is not) keeps every row listed before it: they are committed, not rolled back.
TEST_F(FolderScanTest, ErrorThatEndsTheScanKeepsTheRowsListedBeforeIt)
{
    const int folderLength = 4000;
    DeepFolder deep(tree.path(), folderLength, true);
    deep.addDeepFile(QByteArray(PATH_MAX - folderLength - 1 - 4, 'x') + ".jpg");

    EXPECT_THROW(scan(tree.path()), std::system_error);

    ASSERT_GT(run.FListedCount, 0);
    db::Session another(dir.path());
    db::Table list(another, "_List.db");
    list.Open();
    EXPECT_EQ(list.RecordCount(), run.FListedCount);
    // The file list takes rows again as before.
    folderScan->FScanBase.clear();
    EXPECT_TRUE(folderScan->AddFileToList(makeFile("later.jpg")));
}

// A full disk ends the scan with what filled it, not with the commit that then finds its
// transaction gone; every row it refused is named.
TEST_F(FolderScanTest, AFullDiskEndsTheScanWithTheEngineErrorThatMetIt)
{
    support::ScratchMount disk(384 * 1024);
    if (!disk.failure().isEmpty())
        GTEST_SKIP() << disk.failure().toStdString();
    ProgramStart full(disk.path(), QString());
    full.dm3.DM3Create([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    FolderScan fullScan(frame, full.dm3, full.session.database("Photo"), options,
                        [this] { return FileListIndexName(listOrder); }, run);
    const QString folders = QString(240, 'a') + '/' + QString(240, 'b') + '/' + QString(240, 'c') + '/';
    // More rows than the engine's page cache holds, so that a row meets the full disk before
    // the commit does.
    for (int i = 0; i < 2000; ++i)
        makeFile(folders + QString(200, 'f') + QString::number(i) + ".jpg");
    frame.targetDirectory = tree.path();
    frame.setStopImageIndex(core::kStopRunning);
    try {
        fullScan.RunFolderScan();
        ADD_FAILURE() << "the disk never filled";
    } catch (const db::DatabaseError &error) {
        EXPECT_TRUE(error.message().startsWith("database or disk is full")) << error.message().toStdString();
    }
    ASSERT_FALSE(frame.errors.isEmpty());
    EXPECT_TRUE(frame.errors.first().startsWith("DB Error : database or disk is full"))
        << frame.errors.first().toStdString();
}

TEST_F(FolderScanTest, AddFileToListRefusesWhatCannotBeListed)
{
    // Longer than the path column holds: refused and reported, nothing cut short is listed.
    folderScan->FScanBase = QString(4090, 'p') + '/';
    EXPECT_FALSE(folderScan->AddFileToList("name.jpg"));
    ASSERT_EQ(frame.errors.size(), 1);
    EXPECT_TRUE(frame.errors[0].startsWith("Path Too Long : pppp"));
    EXPECT_EQ(run.FListedCount, 0);

    // A crawled picture is listed by its full path.
    folderScan->FScanBase.clear();
    const QString stored = makeFile("0001.jpg", "abc");
    EXPECT_TRUE(folderScan->AddFileToList(stored));
    EXPECT_FALSE(folderScan->AddFileToList(stored));
    EXPECT_EQ(run.FListedCount, 1);
    EXPECT_EQ(listed(), QStringList{"0001.jpg"});

    // A file that is not there cannot be measured.
    EXPECT_THROW(folderScan->AddFileToList(inTree("gone.jpg")), std::system_error);
}

TEST_F(FolderScanTest, SizeIsTakenFromReadOnlyFiles)
{
    const QString path = makeFile("read-only.jpg", "12345");
    QFile::setPermissions(path, QFileDevice::ReadOwner);

    scan(tree.path());

    EXPECT_EQ(listed(), QStringList{"read-only.jpg"});
    EXPECT_EQ(core::FileSizeOf(path), 5);
}

// A file of 2 GiB or more keeps its true size (a sparse file takes no room on the disk).
TEST_F(FolderScanTest, SizeBeyondTwoGiBIsListedWhole)
{
    const QString path = makeFile("big.jpg", "");
    constexpr qint64 threeGiB = 3LL << 30;
    ASSERT_TRUE(QFile::resize(path, threeGiB));

    scan(tree.path());

    ASSERT_EQ(listed(), QStringList{"big.jpg"});
    dm3.TaList.First();
    EXPECT_EQ(dm3.TaList.FieldByName("サイズ").AsLargeInt(), threeGiB);
}

} // namespace
} // namespace collect::test
