#include "tests/collect/web/CrawlFixture.h"

#include "collect/web/PictureFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <stdexcept>

namespace collect::test {
namespace {

TEST_F(CrawlTest, LinksBeyondTheStartHostAreFollowedOnlyWithinTheDistanceLimit)
{
    struct Case {
        bool external;
        const char *linkMax;
        int link;
        bool followed;
    } cases[] = {
        {false, "3", 0, true}, {false, "3", 1, false}, {true, "3", 1, true}, {true, "3", 2, true},
        {true, "3", 3, false}, {true, "", 0, true},    {true, "", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.external << " " << c.linkMax << " " << c.link);
        settings().CheckGaibu()->setChecked(c.external);
        settings().EditLinkMax()->setText(c.linkMax);
        EXPECT_EQ(crawler().Machine().MayFollowLink(c.link), c.followed);
    }
}

TEST_F(CrawlTest, TheLimitsCompareLinksFoundAndPicturesListedOrDownloaded)
{
    struct Case {
        int found, listed, downloaded;
        const char *maxUrl;
        const char *maxImage;
        bool below;
        QString panel0, panel3;
    } cases[] = {
        {1, 1, 1, "2", "2", true, "", ""},
        {2, 0, 0, "2", "2", false, "URL Max : 2", ""},
        {0, 2, 0, "2", "2", false, "", "Image Max : 2"},
        {0, 0, 2, "2", "2", false, "", "Image Max : 2"},
        {0, 0, 0, "", "2", false, "URL Max : ", ""},
        {0, 0, 0, "2", "two", false, "", "Image Max : two"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.found << c.listed << c.downloaded << c.maxUrl << c.maxImage);
        frame.ClearStatusAndLogs();
        run.FFoundCount = c.found;
        run.FListedCount = c.listed;
        run.FDownloadCount = c.downloaded;
        settings().EditMaxURL()->setText(c.maxUrl);
        settings().EditMaxImage()->setText(c.maxImage);
        EXPECT_EQ(crawler().Machine().CheckLimits(), c.below);
        EXPECT_EQ(frame.stb(0), c.panel0);
        EXPECT_EQ(frame.stb(3), c.panel3);
        EXPECT_EQ(frame.normal,
                  c.panel3.isEmpty() ? QStringList() : QStringList({QString("%1 %2").arg(c.listed).arg(c.downloaded)}));
    }
}

TEST(PictureFile, NamesComeFromTheRowNumberAndASafeExtensionAndNeverReplaceAFile)
{
    support::ScratchDir dir;
    struct Case {
        int no;
        QByteArray url;
        QStringList existing;
        QString name;
    } cases[] = {
        {7, "http://h/a/p.jpg", {}, "0007.jpg"},
        {7, "http://h/a/p.JPG", {}, "0007.JPG"},
        {12345, "http://h/p.gif", {}, "12345.gif"},
        {8, "http://h/p.jp-g", {}, "0008"},
        {9, "http://h/p.jpg", {"0009.jpg"}, "0009_1.jpg"},
        {10, "http://h/p.jpg", {"0010.jpg", "0010_1.jpg", "0010_3.jpg"}, "0010_2.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        for (const QString &name : c.existing) {
            QFile file(dir.file(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString path = CreatePictureFile(dir.path(), c.no, c.url);
        EXPECT_EQ(path, dir.file(c.name));
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(QFileInfo(path).size(), 0);
    }
    EXPECT_EQ(CreatePictureFile(dir.path() + "/new/deeper/", 1, "http://h/p.bmp"), dir.path() + "/new/deeper/0001.bmp");
    EXPECT_THROW(CreatePictureFile(dir.file("0007.jpg") + "/sub", 1, "http://h/p.jpg"), std::runtime_error);
}

} // namespace
} // namespace collect::test
