// The crawler's rules as plain tables: the channel machine and the page parser on a data file
// of their own, with options and a frame that are plain values, and no window.

#include "collect/lists/CrawlTables.h"
#include "collect/lists/RunState.h"
#include "collect/web/ChannelMachine.h"
#include "collect/web/CrawlChannel.h"
#include "collect/web/PageParser.h"
#include "collect/web/PictureFile.h"
#include "collect/web/RunLifecycle.h"
#include "tests/support/ListsFixture.h"
#include "tests/support/TestOptions.h"
#include "platform/http/HttpControl.h"
#include "tests/support/TextCrawlFrame.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <functional>
#include <stdexcept>

namespace collect::test {
namespace {

// Fixture members are built in declaration order after the ListsTest base, which supplies writers,
// dm3 and dir, so frame, options, run and channels exist before parser, and parser exists before
// machine; moving parser or machine above the values they are given would hand them unbuilt
// members.
class ChannelRulesTest : public ListsTest {
protected:
    support::TextCrawlFrame frame;
    support::TestOptions options;
    RunState run;
    CrawlChannels channels;
    PageParser parser{frame, writers, run, options, channels};
    ChannelMachine machine{frame, dm3, writers, run, options, parser, channels, dir.path(), CrawlPace{}, nullptr};

    // Picture rows 1..count: every third one visited already, every even one marked.
    void listPictures(int count)
    {
        // For a count of 6, rows 3 and 6 are written as ended and rows 2, 4 and 6 are marked, so
        // rows 1, 2, 4 and 5 are the ones still waiting.
        for (int no = 1; no <= count; ++no) {
            const QByteArray url = "http://h/p" + QByteArray::number(no) + ".jpg";
            // A failed ASSERT inside this void helper returns only from the helper, not from the
            // test, so the calling test goes on with a partial list and fails at its own
            // comparison.
            ASSERT_TRUE(writers.WritePictureRecord("h", url, opInsert, no % 3 == 0 ? core::mdEnded : core::mdNotVisited));
            if (no % 2 == 0) {
                // Relies on a fresh data file numbering picture rows 1..count in insertion order,
                // so the key found is the row just written and ToggleMark acts on it.
                ASSERT_TRUE(dm3.TaLinkImg.FindKey({no}));
                dm3.ToggleMark(dm3.TaLinkImg);
            }
        }
    }
    // The Nos channel 1 takes, one assignment after another, until none waits (bounded, so a
    // picker that never ends fails the test).
    QList<int> pickAll()
    {
        QList<int> picked;
        int no = 0;
        QByteArray url;
        // The url that PickNextPicture fills is not checked here; only each picked No is
        // collected.
        while (picked.size() < 10000 && machine.PickNextPicture(1, no, url))
            picked << no;
        return picked;
    }
};

// Builds the expected picks in ascending order; for a count of 6 and a test of no % 3 != 0 it
// gives 1, 2, 4, 5.
QList<int> numbersWhere(int count, const std::function<bool(int)> &waits)
{
    QList<int> numbers;
    for (int no = 1; no <= count; ++no)
        if (waits(no))
            numbers << no;
    return numbers;
}

TEST_F(ChannelRulesTest, ALongPictureListIsTakenInListOrderOnceEach)
{
    // With no picture rows, nothing is picked and the loop ends on the first call.
    EXPECT_EQ(pickAll(), QList<int>());
    constexpr int kCount = 600;
    listPictures(kCount);
    // 600 rows less the 200 written as ended leaves 400 Nos, each taken once and in row order.
    EXPECT_EQ(pickAll(), numbersWhere(kCount, [](int no) { return no % 3 != 0; }));

    // A picture listed meanwhile comes after them, and a new run starts from the first row again.
    ASSERT_TRUE(writers.WritePictureRecord("h", "http://h/late.jpg", opInsert, core::mdNotVisited));
    // The late row is No 601, and the 400 rows already picked are not offered again within the
    // same run.
    EXPECT_EQ(pickAll(), QList<int>({kCount + 1}));
    ASSERT_TRUE(writers.WritePictureRecord("h", "http://h/p5.jpg", opUpdate, core::mdNotVisited));
    // Only 5 comes back after BeginRun, so rows picked earlier no longer wait; rewriting p5 as not
    // visited is what makes it the only candidate from the first row on.
    RunLifecycle(frame, run, channels).BeginRun();
    EXPECT_EQ(pickAll(), QList<int>({5}));
}

TEST_F(ChannelRulesTest, ACollectRunTakesOnlyTheMarkedPicturesInListOrder)
{
    constexpr int kCount = 400;
    listPictures(kCount);
    run.FCollectMode = true;
    // A row is taken only if it is marked and not ended; for a count of 12 that is 2, 4, 8 and 10.
    EXPECT_EQ(pickAll(), numbersWhere(kCount, [](int no) { return no % 3 != 0 && no % 2 == 0; }));
}

TEST_F(ChannelRulesTest, APictureReleasedAtAStopIsTakenAgainFirst)
{
    http::HttpControl control;
    // Channel 1 gets an HttpControl before it is released, so ReleaseChannel has a control to work
    // on.
    channels[1].grHttp = &control;
    listPictures(30);
    int no = 0;
    QByteArray url;
    // Four picks take rows 1, 2, 4 and 5, leaving no at 5.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(machine.PickNextPicture(1, no, url));
    CrawlChannel &ch = channels[1];
    // Sets channel 1 up as holding picture 5 and taken, so releasing it hands row 5 back to be
    // picked.
    ch.grNo = no;
    ch.grImage = true;
    ch.grTaken = true;
    machine.ReleaseChannel(1);
    ASSERT_TRUE(machine.PickNextPicture(1, no, url));
    EXPECT_EQ(no, 5);
    ASSERT_TRUE(machine.PickNextPicture(1, no, url));
    // After row 5 is taken again, the next pick skips 6, which was written as ended, and gives 7.
    EXPECT_EQ(no, 7);
}

// Without external links only link 0 is followed; with them a limit of "3" allows links below 3,
// and an empty limit allows link 0 only.
TEST_F(ChannelRulesTest, LinksBeyondTheStartHostAreFollowedOnlyWithinTheDistanceLimit)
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
        options.followExternal = c.external;
        options.linkMax = c.linkMax;
        EXPECT_EQ(machine.MayFollowLink(c.link), c.followed);
    }
}

// The URL limit is reached when found reaches maxUrl, and the image limit when listed or
// downloaded reaches maxImage. An empty maxUrl or a non-numeric maxImage also counts as reached,
// and the limit text goes onto panel 0 or panel 3; for example, listed 2 against "2" puts "Image
// Max : 2" on panel 3 and logs "2 0".
TEST_F(ChannelRulesTest, TheLimitsCompareLinksFoundAndPicturesListedOrDownloaded)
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
        // Clears the panels and logs so that a panel set in one case is not seen in the next.
        frame.ClearStatusAndLogs();
        run.FFoundCount = c.found;
        run.FListedCount = c.listed;
        run.FDownloadCount = c.downloaded;
        options.maxUrl = c.maxUrl;
        options.maxImage = c.maxImage;
        EXPECT_EQ(machine.CheckLimits(), c.below);
        EXPECT_EQ(frame.stb(0), c.panel0);
        EXPECT_EQ(frame.stb(3), c.panel3);
        // A normal log line of "listed downloaded" is expected only in cases that reach the image
        // limit.
        EXPECT_EQ(frame.normal,
                  c.panel3.isEmpty() ? QStringList() : QStringList({QString("%1 %2").arg(c.listed).arg(c.downloaded)}));
    }
}

// The number is padded to four digits and the URL's extension is kept as written, except for
// "p.jp-g", which gives no extension. An existing name gets the first free "_n" suffix, so 0010_2
// when _1 and _3 exist, and every file is created empty.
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
        // Files made in one case stay in the shared folder; the last check relies on the 0007.jpg
        // left by the first case.
        for (const QString &name : c.existing) {
            QFile file(dir.file(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString path = CreatePictureFile(dir.path(), c.no, c.url);
        EXPECT_EQ(path, dir.file(c.name));
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(QFileInfo(path).size(), 0);
    }
    // Folders that do not exist yet are created on the way to the file.
    EXPECT_EQ(CreatePictureFile(dir.path() + "/new/deeper/", 1, "http://h/p.bmp"), dir.path() + "/new/deeper/0001.bmp");
    // A path that runs through an existing file cannot hold a folder, and this is reported as
    // std::runtime_error.
    EXPECT_THROW(CreatePictureFile(dir.file("0007.jpg") + "/sub", 1, "http://h/p.jpg"), std::runtime_error);
}

} // namespace
} // namespace collect::test
