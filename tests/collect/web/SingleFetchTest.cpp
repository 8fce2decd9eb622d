/*
 * Tests the single-picture fetch and the page-source fetch on channel 0 against a loopback
 * HttpTestServer. The fixture replaces ShowPicture with a version that counts tries and decodes
 * the saved file. It opens the view window, or throws when the file holds no picture, so display
 * failures and retries can be seen. fetch() starts FetchPictureUrl and waits for the run to end.
 * The cases cover the fixed file a picture lands in, and what keeps the previous picture: failed,
 * empty or cut responses, a file address, and stop. They also cover symbolic links, size and time
 * bounds, the page-text cap, non-JPEG addresses, picture folders, and a fetch made during a crawl.
 */
#include "tests/collect/web/CrawlFixture.h"

#include "core/PictureFile.h"
#include "platform/picture/Picture.h"
#include "tests/support/EventWait.h"
#include "tests/support/HttpTestServer.h"
#include "viewers/PictureControl.h"
#include "viewers/ViewWindows.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <functional>
#include <stdexcept>

namespace collect::test {
namespace {

using support::HttpResponse;
using support::HttpTestServer;

class SingleFetchTest : public CrawlTest {
protected:
    void SetUp() override
    {
        CrawlTest::SetUp();
        views.FSingleView = true;
        crawler().Single().ShowPicture = [this](const QString &file) {
            ++showTries;
            const QImage picture = core::LoadPicture(file).Decode();
            // Throwing is how a failed decode reaches the fetch as a display failure. The test of
            // a page saved as a picture counts these up to kDisplayTries.
            if (picture.isNull())
                throw std::runtime_error("no picture");
            views.OpenViewWindow(picture, QFileInfo(file).fileName());
        };
    }

    bool fetch(const QByteArray &address)
    {
        crawler().Single().FetchPictureUrl(QString::fromUtf8(address));
        // Returns false when waitForRunEnd gives up. Callers assert on it, so a hung fetch fails
        // the test rather than going on.
        return waitForRunEnd();
    }
    void writePicture(const QString &name, const QByteArray &bytes)
    {
        QFile file(pictureDir.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The picture in the view's first image control. The test JPEGs are 8 by 6, so its size shows
    // which picture was shown.
    const QImage &shown() { return views.FormView().Image1->picture(); }

    HttpTestServer server;
    viewers::ViewWindows views{frame};
    // Counts every call to ShowPicture, including the ones that throw.
    int showTries = 0;
};

TEST_F(SingleFetchTest, FetchedPictureLandsInTheFixedFileAndIsShown)
{
    const QByteArray red = jpegBytes(Qt::red);
    server.route("/a/photo.jpg", HttpResponse::page(red, "image/jpeg"));
    server.route("/a/PHOTO.JPG", HttpResponse::page(red, "image/jpeg"));
    // A blue picture already in 0000.jpg must be replaced by the red one that is fetched.
    writePicture("0000.jpg", jpegBytes(Qt::blue));

    // The saved name takes the case of the address's ending. PHOTO.JPG lands in 0000.JPG next to
    // 0000.jpg, so both files exist at the end.
    for (const char *name : {"0000.jpg", "0000.JPG"}) {
        SCOPED_TRACE(name);
        frame.normal.clear();
        const QByteArray address = server.baseUrl() + "/a/" + (QByteArray(name) == "0000.jpg" ? "photo.jpg" : "PHOTO.JPG");
        ASSERT_TRUE(fetch(address));
        expectRunEnded("画像表示完了");
        EXPECT_EQ(fileBytes(name), red);
        EXPECT_EQ(shown().size(), QSize(8, 6));
        EXPECT_TRUE(views.FormView().isVisible());
        // The run began before the fetch's own lines, so they are still there.
        EXPECT_TRUE(frame.normal.contains("url :" + QString::fromLatin1(address)));
        EXPECT_EQ(frame.sta(0), QString::fromLatin1(address));
    }
    EXPECT_EQ(pictureFiles(), QStringList({"0000.JPG", "0000.jpg"}));
}

TEST_F(SingleFetchTest, FailedFetchKeepsThePreviousPicture)
{
    const QString localFile = pictureDir.file("local.jpg");
    writePicture("local.jpg", jpegBytes(Qt::green));
    server.route("/missing.jpg", HttpResponse::status(404));
    server.route("/empty.jpg", HttpResponse::page({}, "image/jpeg"));
    server.route("/cut.jpg", HttpResponse::cutOff("\xff\xd8\xff", 5000));
    const QByteArray previous = jpegBytes(Qt::blue);

    // Four ways to get no picture: a 404, an empty body, a cut-off response, and a file address.
    // Each must log No Data, leave 0000.jpg byte for byte, and try no display.
    for (const QByteArray &address : {server.baseUrl() + "/missing.jpg", server.baseUrl() + "/empty.jpg",
                                      server.baseUrl() + "/cut.jpg", "file://" + localFile.toUtf8()}) {
        SCOPED_TRACE(address.toStdString());
        // Rewritten before each case, so a change made by one case cannot be hidden by the next.
        writePicture("0000.jpg", previous);
        ASSERT_TRUE(fetch(address));
        expectRunEnded();
        EXPECT_TRUE(frame.normal.contains("  No Data"));
        EXPECT_EQ(fileBytes("0000.jpg"), previous);
        EXPECT_EQ(pictureFiles(), QStringList({"0000.jpg", "local.jpg"}));
        EXPECT_EQ(showTries, 0);
    }
    // The local file named by the file address is left as it was.
    EXPECT_EQ(fileBytes("local.jpg"), jpegBytes(Qt::green));
}

TEST_F(SingleFetchTest, ALinkNamedLikeThePictureIsReplacedNotFollowed)
{
    const QString outside = dir.file("outside.jpg");
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outside");
    }
    // 0000.jpg becomes a symbolic link to a file outside the picture folder. Saving must replace
    // the link itself and leave the target's bytes alone.
    ASSERT_TRUE(QFile::link(outside, pictureDir.file("0000.jpg")));
    const QByteArray red = jpegBytes(Qt::red);
    server.route("/p.jpg", HttpResponse::page(red, "image/jpeg"));
    ASSERT_TRUE(fetch(server.baseUrl() + "/p.jpg"));
    EXPECT_FALSE(QFileInfo(pictureDir.file("0000.jpg")).isSymLink());
    EXPECT_EQ(fileBytes("0000.jpg"), red);
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "outside");
}

TEST_F(SingleFetchTest, PageSavedAsPictureGivesUpAfterBoundedTries)
{
    // An HTML body under a .jpg address is saved but cannot be decoded. Every display try throws
    // until kDisplayTries tries are used up, and then the fetch reports failure.
    server.route("/x.jpg", HttpResponse::page("<html>not found</html>"));
    ASSERT_TRUE(fetch(server.baseUrl() + "/x.jpg"));
    EXPECT_EQ(showTries, SingleFetch::kDisplayTries);
    EXPECT_TRUE(frame.errors.contains("JPEG Error : " + pictureDir.file("0000.jpg")));
    EXPECT_EQ(frame.stb(0), "画像表示失敗");
    EXPECT_EQ(frame.StopImageIndex(), core::kStopIdle);
    EXPECT_FALSE(views.FormView().isVisible());
}

TEST_F(SingleFetchTest, AnEndlessPictureIsCutAtItsBoundAndNeitherKeptNorShown)
{
    server.route("/endless.jpg", HttpResponse::endless(16 * 1024 * 1024));
    const QByteArray address = server.baseUrl() + "/endless.jpg";
    BodyWatch received(frame.HTTP(0), "/endless.jpg");
    // For each picture size bound, the download must stop just past that many bytes and log File
    // Size. The old 0000.jpg must stay, and no display is tried.
    for (const PictureBound &bound : kPictureBounds) {
        SCOPED_TRACE(bound.name);
        useBound(bound);
        writePicture("0000.jpg", "previous");
        // Zeroed per bound, so cutJustPast judges only this bound's fetch.
        received.most = 0;
        ASSERT_TRUE(fetch(address));
        EXPECT_TRUE(received.cutJustPast(bound.bytes)) << received.most;
        EXPECT_TRUE(frame.errors.contains("File Size " + address)) << frame.errors.join('|').toStdString();
        EXPECT_EQ(frame.stb(0), "画像表示失敗");
        EXPECT_EQ(frame.StopImageIndex(), core::kStopIdle);
        EXPECT_EQ(pictureFiles(), QStringList({"0000.jpg"}));
        EXPECT_EQ(fileBytes("0000.jpg"), "previous");
        EXPECT_EQ(showTries, 0);
    }
}

// A body that trickles on and on: the fetch ends at the run's time limit, as a crawl's does.
TEST_F(SingleFetchTest, AFetchStillStreamingAtTheTimeLimitIsAborted)
{
    server.route("/slow.jpg", HttpResponse::endless(1024 * 1024, 20, 1024));
    server.route("/slow.html", HttpResponse::endless(1024 * 1024, 20, 1024, "text/html"));
    settings().EditUchikiri()->setText("-1");
    writePicture("0000.jpg", "previous");
    auto &single = crawler().Single();
    const struct {
        const char *path;
        std::function<void(const QString &)> fetch;
        QString panel;
    } cases[] = {
        {"/slow.jpg", [&](const QString &address) { single.FetchPictureUrl(address); }, "画像表示失敗"},
        {"/slow.html", [&](const QString &address) { single.FetchPageSource(address); }, "探索終了"},
    };
    // Both fetch kinds must end at the time limit with 打ち切り(URL) logged. Only the panel 0 text
    // differs between a picture and a page.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString address = QString::fromLatin1(server.baseUrl() + c.path);
        c.fetch(address);
        // Waits until the request is under way, so the abort comes from the time limit and not
        // from a fetch that never began.
        ASSERT_TRUE(support::waitFor([this] { return frame.HTTP(0).RequestBusy(); }));
        ASSERT_TRUE(waitForRunEnd(3000));
        EXPECT_FALSE(frame.HTTP(0).RequestBusy());
        EXPECT_TRUE(frame.errors.contains("打ち切り(URL) : " + address)) << frame.errors.join('|').toStdString();
        EXPECT_EQ(frame.stb(0), c.panel);
        EXPECT_EQ(pictureFiles(), QStringList({"0000.jpg"}));
        EXPECT_EQ(fileBytes("0000.jpg"), "previous");
        EXPECT_EQ(showTries, 0);
    }
}

TEST_F(SingleFetchTest, APageSourceIsCutAtTheTextCap)
{
    const QByteArray line = QByteArray(1023, 'x') + '\n';
    // The body passes kPageTextCap by 4096 lines of 1024 bytes. Only the kPageTextCap / 1024 whole
    // lines that fit under the cap reach the source view, each without its newline.
    server.route("/long.html", HttpResponse::page(line.repeated(kPageTextCap / line.size() + 4096), "text/plain"));
    const QString address = QString::fromLatin1(server.baseUrl() + "/long.html");
    crawler().Single().FetchPageSource(address);
    ASSERT_TRUE(waitForRunEnd());
    expectRunEnded();
    EXPECT_FALSE(frame.HTTP(0).RequestBusy());
    EXPECT_TRUE(frame.errors.contains("Size Over : " + address)) << frame.errors.join('|').toStdString();
    // EXPECT_TRUE on == prints no values on failure, whereas EXPECT_EQ would print thousands of
    // 1023-character lines.
    EXPECT_TRUE(frame.source() == QStringList(kPageTextCap / line.size(), QString(1023, 'x')));
}

TEST_F(SingleFetchTest, OnlyJpegAddressesAreFetched)
{
    // gif, bmp, .jpeg and an address with no ending are all refused. The refusal is a prompt
    // through answerer, the stop image stays idle, and no request reaches the server.
    for (const char *path : {"/a.gif", "/a.bmp", "/a.jpeg", "/jpg"}) {
        answerer.clear();
        crawler().Single().FetchPictureUrl(QString::fromLatin1(server.baseUrl() + path));
        EXPECT_EQ(answerer.texts(), QStringList({"画像リストの画像ファイルを選択してください"})) << path;
        EXPECT_EQ(frame.StopImageIndex(), core::kStopIdle);
    }
    EXPECT_FALSE(frame.HTTP(0).RequestBusy());
    EXPECT_TRUE(server.requestLines().isEmpty());
}

TEST_F(SingleFetchTest, EmptyFolderSettingMeansTheDefaultPictureFolder)
{
    // An empty folder setting saves to DefaultPictureFolder() rather than failing.
    settings().EditDirectory()->setText({});
    server.route("/p.jpg", HttpResponse::page(jpegBytes(Qt::red), "image/jpeg"));
    ASSERT_TRUE(fetch(server.baseUrl() + "/p.jpg"));
    EXPECT_TRUE(QFileInfo::exists(DefaultPictureFolder() + "/0000.jpg"));
    EXPECT_EQ(showTries, 1);
}

TEST_F(SingleFetchTest, APictureFolderThatCannotHoldFilesEndsTheFetch)
{
    // A plain file stands where the folder should be, so 0000.jpg cannot be created inside it. The
    // fetch ends with File Error before any request is sent.
    writePicture("plain", "not a folder");
    settings().EditDirectory()->setText(pictureDir.file("plain"));
    server.route("/p.jpg", HttpResponse::page(jpegBytes(Qt::red), "image/jpeg"));
    ASSERT_TRUE(fetch(server.baseUrl() + "/p.jpg"));
    expectRunEnded();
    EXPECT_EQ(frame.errors, QStringList({"File Error : " + pictureDir.file("plain") + "/0000.jpg"}));
    EXPECT_TRUE(frame.normal.contains("  No Data"));
    EXPECT_TRUE(server.requestLines().isEmpty());
}

TEST_F(SingleFetchTest, StopCancelsTheFetchAndKeepsThePreviousPicture)
{
    server.route("/slow.jpg", HttpResponse::slow({"\xff\xd8", "\xff"}, 2000, "image/jpeg"));
    writePicture("0000.jpg", "previous");
    crawler().Single().FetchPictureUrl(QString::fromLatin1(server.baseUrl() + "/slow.jpg"));
    // Stop is pressed only after the request has reached the server, so it lands in the middle of
    // the fetch.
    ASSERT_TRUE(support::waitFor([this] { return !server.requestLines().isEmpty(); }, 5000));
    crawler().Run().BtStopClick();
    // Checked right after BtStopClick returns: the request is already no longer busy.
    EXPECT_FALSE(frame.HTTP(0).RequestBusy());
    EXPECT_EQ(frame.stb(0), "探索中止");
    EXPECT_EQ(pictureFiles(), QStringList({"0000.jpg"}));
    EXPECT_EQ(fileBytes("0000.jpg"), "previous");
}

TEST_F(SingleFetchTest, FetchDuringACrawlLeavesTheCrawlRunning)
{
    // The slow start page keeps the crawl's channel 1 busy while the picture is fetched on channel
    // 0.
    server.route("/start.html", HttpResponse::slow({"<html>", "<a href=next.html>x</a></html>"}, 800));
    server.route("/p.jpg", HttpResponse::page(jpegBytes(Qt::red), "image/jpeg"));
    frame.ComboURL().setCurrentText(QString::fromLatin1(server.baseUrl() + "/start.html"));
    crawler().Run().BtTansakuClick();
    ASSERT_TRUE(support::waitFor([this] { return frame.HTTP(1).RequestBusy(); }, 5000));
    const QStringList logBefore = frame.normal;
    ASSERT_FALSE(logBefore.isEmpty());

    crawler().Single().FetchPictureUrl(QString::fromLatin1(server.baseUrl() + "/p.jpg"));
    ASSERT_TRUE(support::waitFor([this] { return showTries > 0; }, 5000));
    // The single fetch adds its lines after the crawl's and leaves the earlier ones in place.
    EXPECT_EQ(frame.normal.mid(0, logBefore.size()), logBefore);
    EXPECT_EQ(frame.StopImageIndex(), core::kStopRunning);
    EXPECT_FALSE(channel(1).grFree);
    EXPECT_EQ(shown().size(), QSize(8, 6));

    ASSERT_TRUE(waitForRunEnd());
    expectRunEnded();
    // The crawl goes on to its own end and lists two links.
    EXPECT_EQ(linkRows().size(), 2);
}

} // namespace
} // namespace collect::test
