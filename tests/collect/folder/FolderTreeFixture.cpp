/*
 * Builds the folder trees that the folder tests scan and reads the file list back for them. Files
 * are written by raw path bytes, so names that are not UTF-8 can be made. The tree's folders are
 * made before each file is written. Reading back takes the full-path column of "_List". Paths
 * below the tree lose the tree's prefix, and others are kept whole. TearDown first checks that no
 * row is still pending. It then removes the tree by bytes.
 */
#include "tests/collect/folder/FolderTreeFixture.h"

#include "core/NativePath.h"
#include "platform/db/Query.h"
#include "tests/support/pictures/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace collect::test {

void WriteBytes(const QByteArray &path, const QByteArray &content)
{
    // Opened by bytes rather than by a QString, so a Latin-1 name is made as it is; O_TRUNC makes
    // a second write replace the content. An ASSERT here returns from this function only, not from
    // the test.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0) << path.toStdString();
    QFile file;
    // AutoCloseHandle hands the descriptor to the QFile, which closes it when it goes out of
    // scope.
    ASSERT_TRUE(file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray PictureBytes(QSize size, const char *format)
{
    // The GIF writer takes four colours at most.
    if (QByteArrayView(format) == "GIF")
        return picture_test::EncodeGif(picture_test::Quadrants(size));
    return picture_test::Encode(picture_test::Gradient(size), format);
}

void FolderTreeTest::TearDown()
{
    // Checked before the tree goes, so a row left unposted by the test fails that test.
    expectNoPendingRow();
    // By bytes: a name that is no UTF-8 is beyond the temporary folder's own removal.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(tree.path()).toStdString()), ignored);
}

QString FolderTreeTest::makeFile(const QString &relative, const QByteArray &content)
{
    const QString path = inTree(relative);
    QDir().mkpath(QFileInfo(path).path());
    WriteBytes(core::PathBytes(path), content);
    return path;
}

QString FolderTreeTest::makePicture(const QString &relative, QSize size, const char *format)
{
    return makeFile(relative, PictureBytes(size, format));
}

void FolderTreeTest::makeFolder(const QString &relative) { QDir().mkpath(inTree(relative)); }

QString FolderTreeTest::relativeToTree(const QString &path) const
{
    const QString prefix = tree.path() + '/';
    // For example "<tree>/sub/f.jpg" gives "sub/f.jpg", while a row such as "/elsewhere/old.jpg"
    // comes back unchanged.
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

QStringList FolderTreeTest::listed()
{
    QStringList paths;
    for (const QString &row : rows("_List.db", {"フルパス名"}))
        paths << relativeToTree(row);
    return paths;
}

QStringList FolderTreeTest::listedInScanOrder()
{
    db::Query query(start.session);
    // rowid gives the order in which the rows were appended, which expectDepthFirst needs, unlike
    // the key order of listed().
    query.setSQL(QStringLiteral("SELECT \"フルパス名\" FROM \"_List\" ORDER BY rowid"));
    query.Open();
    QStringList paths;
    for (query.First(); !query.Eof(); query.Next())
        paths << relativeToTree(query.Fields(0).AsString());
    return paths;
}

void FolderTreeTest::listRow(const QString &path, const QString &mark)
{
    db::Table &table = dm3.TaList;
    table.Append();
    table.FieldByName("フルパス名").setAsString(path);
    table.FieldByName("ファイル名").setAsString(path.mid(path.lastIndexOf('/') + 1));
    table.FieldByName("印").setAsString(mark);
    table.Post();
}

} // namespace collect::test
