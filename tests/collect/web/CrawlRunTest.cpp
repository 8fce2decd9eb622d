/*
 * End-to-end tests of the crawler's run and collect commands. Most tests route pages and pictures
 * on local HTTP test servers, adjust the settings dialog, and start a run through the run panel's
 * buttons or the fixture's crawl helper. They then check the link, picture and host tables, the
 * requests each server saw, the saved picture files and the logged and status texts. CrawlRunTest
 * adds two servers (A for the site, B as an outside host), address helpers, a request-path reader
 * and a keyed row lookup. CollectRunTest adds direct listing of marked pictures for the collect
 * command.
 */
#include "tests/collect/web/CrawlFixture.h"

#include "collect/lists/PictureListCommands.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/EventWait.h"
#include "tests/support/HttpTestServer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTabWidget>

namespace collect::test {
namespace {

using support::HttpResponse;
using support::HttpTestServer;

// Takes the list by value and sorts the copy, so comparisons of tables filled by several channels
// do not depend on the order rows were written.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Served with the image/gif type and later compared byte for byte with the saved 0002.gif, so only
// its exact round trip matters to the tests.
const QByteArray kGif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";

class CrawlRunTest : public CrawlTest {
protected:
    // Builds an address on server A by appending the path to A's base URL; b below does the same
    // for server B.
    QByteArray a(const QByteArray &path) const { return server.baseUrl() + path; }
    QByteArray b(const QByteArray &path) const { return external.baseUrl() + path; }
    QByteArray hostA() const { return a("").mid(7); }
    QByteArray hostB() const { return b("").mid(7); }

    // A small site on A with a link to B: two levels of pages, pictures, a page that is missing.
    void serveSite()
    {
        // The index links one page quoted and one unquoted, a picture, B's page and a .php page;
        // page.php shows up in no expected row or request, so it is never listed.
        server.route("/index.html", HttpResponse::page("<html><a href=\"a/one.html\">1</a><a href=a/two.html>2</a>"
                                                       "<img src=\"pics/p1.jpg\"><a href=\"" +
                                                       b("/ext.html") + "\">ext</a><a href=page.php>php</a></html>"));
        // Links back to two.html through "../" and to the index by a root path, so both resolve to
        // addresses already listed and each stays a single row; p2.gif resolves against /a/.
        server.route("/a/one.html",
                     HttpResponse::page("<a href=\"../a/two.html\"><img src=p2.gif><a href=\"/index.html\">"));
        // missing.html resolves to /a/missing.html, which has no route and becomes the error row;
        // the uppercase IMG tag points again at p1.jpg, which is not listed twice.
        server.route("/a/two.html", HttpResponse::page("<a href=missing.html><IMG SRC=\"/pics/p1.jpg\">"));
        server.route("/pics/p1.jpg", HttpResponse::page(picture, "image/jpeg"));
        server.route("/a/p2.gif", HttpResponse::page(kGif, "image/gif"));
        // far.html is on server A's port but named through "localhost", so it counts as a third
        // host, at distance 2, in the six-channel test.
        external.route("/ext.html", HttpResponse::page("<a href=ext2.html><img src=e.jpg><a href=\"http://localhost:" +
                                                       QByteArray::number(server.port()) + "/far.html\">"));
        external.route("/ext2.html", HttpResponse::page("<p>end</p>"));
        external.route("/e.jpg", HttpResponse::page(picture, "image/jpeg"));
    }

    // Takes the second space-separated field of each request line, e.g. "GET /index.html HTTP/1.1"
    // gives "/index.html", keeping arrival order; value(1) yields an empty string for a line
    // without a space.
    QStringList requests(const HttpTestServer &on) const
    {
        QStringList paths;
        for (const QByteArray &line : on.requestLines())
            paths << QString::fromLatin1(line.split(' ').value(1));
        return paths;
    }

    // Starts a crawl and waits until `condition` holds while it runs.
    bool startAndWatch(const QByteArray &url, const std::function<bool()> &condition)
    {
        // Unlike crawl, this does not wait for the run to end, so the caller can stop the run
        // while requests are still in flight; it returns false if the condition never holds within
        // the 10000 passed to waitFor.
        frame.ComboURL().setCurrentText(AddressText(url));
        crawler().Run().BtTansakuClick();
        return support::waitFor(condition, 10000);
    }

    // Finds the row through the KeyURL index by the address's text form; a missing row returns
    // "<no row>", so a test can expect absence as a plain value.
    QString row(const QString &table, const QByteArray &url, const QString &field)
    {
        db::Table t(start.session, table);
        t.Open();
        t.setIndexName("KeyURL");
        return t.FindKey({AddressText(url)}) ? t.FieldByName(field).AsString() : QString("<no row>");
    }

    HttpTestServer server;
    HttpTestServer external;
    // The same red JPEG bytes serve every JPEG route, so a saved file can be compared directly
    // with this array.
    const QByteArray picture = jpegBytes(Qt::red);
};

// With one channel the whole site is walked in a fixed order. The external page is listed at
// distance 1 but left waiting, because outside links are not followed by default.
TEST_F(CrawlRunTest, OneChannelExploresTheSitePicturesFirstAndRecordsRowsStatesAndDistances)
{
    serveSite();
    settings().ScrollSpeed()->setValue(1);
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    const QString A = QString::fromLatin1(hostA());
    const QString B = QString::fromLatin1(hostB());
    EXPECT_EQ(
        linkRows(),
        QStringList({"1|0|http://" + A + "/index.html||終了", "2|0|http://" + A + "/a/one.html|" + A + "|終了",
                     "3|0|http://" + A + "/a/two.html|" + A + "|終了", "4|1|http://" + B + "/ext.html|" + B + "|----",
                     "5|0|http://" + A + "/a/missing.html|" + A + "|エラー"}));
    EXPECT_EQ(pictureRows(), QStringList({"1|http://" + A + "/pics/p1.jpg|" + A + "|終了",
                                          "2|http://" + A + "/a/p2.gif|" + A + "|終了"}));
    // Host A has distance 0 and five listed pages; host B has distance 1 and no pages fetched.
    EXPECT_EQ(sorted(rows("_host", {"Host", "Link", "URL"})), sorted({A + "|0|5", B + "|1|0"}));
    // The order shows that a page's pictures are fetched before its linked pages: p1.jpg comes
    // right after the index, and p2.gif right after one.html.
    EXPECT_EQ(requests(server), QStringList({"/index.html", "/pics/p1.jpg", "/a/one.html", "/a/p2.gif", "/a/two.html",
                                             "/a/missing.html"}));
    EXPECT_TRUE(external.requestLines().isEmpty());
    EXPECT_EQ(pictureFiles(), QStringList({"0001.jpg", "0002.gif"}));
    EXPECT_EQ(fileBytes("0001.jpg"), picture);
    EXPECT_EQ(fileBytes("0002.gif"), kGif);
    // Four addresses were found beyond the start row, matching the five link rows; only the two
    // saved pictures count as downloads.
    EXPECT_EQ(run.FFoundCount, 4);
    EXPECT_EQ(run.FDownloadCount, 2);
    EXPECT_EQ(frame.stb(1), "リンク : 4件");
    // Speed 1: the pool never grows.
    EXPECT_EQ(frame.errors.filter("Timer Start").join(','), "Timer Start.... (1)");
    EXPECT_EQ(frame.sta(0), "No More Timer");
    EXPECT_EQ(frame.sta(1), "----");
    EXPECT_TRUE(frame.errors.contains("Assign 1 " + pictureDir.file("0001.jpg")));
    EXPECT_TRUE(frame.normal.contains("Found : http://" + A + "/a/one.html"));
}

// With outside links allowed and a distance limit of 2, B's pages are fetched at distance 1, while
// far.html at distance 2 is listed but left waiting. Rows are sorted because six channels finish
// in varying order.
TEST_F(CrawlRunTest, SixChannelsFollowExternalLinksUpToTheDistanceLimit)
{
    serveSite();
    settings().CheckGaibu()->setChecked(true);
    settings().EditLinkMax()->setText("2");
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    const QString A = QString::fromLatin1(hostA());
    const QString B = QString::fromLatin1(hostB());
    const QString far = "localhost:" + QString::number(server.port());
    EXPECT_EQ(
        sorted(rows("_Link.db", {"URL", "Host", "Link", "Comment"})),
        sorted({"http://" + A + "/a/missing.html|" + A + "|0|エラー", "http://" + A + "/a/one.html|" + A + "|0|終了",
                "http://" + A + "/a/two.html|" + A + "|0|終了", "http://" + A + "/index.html||0|終了",
                "http://" + B + "/ext.html|" + B + "|1|終了", "http://" + B + "/ext2.html|" + B + "|1|終了",
                "http://" + far + "/far.html|" + far + "|2|----"}));
    EXPECT_EQ(sorted(rows("_LinkIMG.db", {"URL", "Host", "Comment"})),
              sorted({"http://" + A + "/a/p2.gif|" + A + "|終了", "http://" + A + "/pics/p1.jpg|" + A + "|終了",
                      "http://" + B + "/e.jpg|" + B + "|終了"}));
    EXPECT_EQ(sorted(rows("_host", {"Host", "Link"})), sorted({A + "|0", B + "|1", far + "|2"}));
    EXPECT_EQ(pictureFiles().size(), 3);
    EXPECT_EQ(run.FDownloadCount, 3);
    // Pool size 2 in the log shows the channel pool grew, unlike the single-channel run.
    EXPECT_TRUE(frame.errors.contains("Timer Start.... (2)"));
}

TEST_F(CrawlRunTest, WithoutASaveOptionPicturesAreListedButNeverFetched)
{
    serveSite();
    settings().CheckFileSave()->setChecked(false);
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_EQ(rows("_LinkIMG.db", {"Comment"}), QStringList({"----", "----"}));
    EXPECT_TRUE(requests(server).filter(QRegularExpression("\\.(jpg|gif)$")).isEmpty());
    EXPECT_TRUE(pictureFiles().isEmpty());
}

// The limits' texts themselves are checked with CheckLimits alone: the end of the run replaces
// the one on panel 0 at once.
TEST_F(CrawlRunTest, EachLimitEndsTheRunBeforeItsNextRequest)
{
    // Each case starts from cleared lists with one limit lowered. Link limit 2 stops after the
    // index, picture limit 1 stops after p1.jpg, and a non-numeric limit stops the run before any
    // request.
    serveSite();
    settings().ScrollSpeed()->setValue(1);
    struct Case {
        const char *what;
        const char *maxUrl;
        const char *maxImage;
        bool pictureLimit;
        QStringList requested;
    } cases[] = {
        {"page links", "2", "1000", false, {"/index.html"}},
        {"pictures", "1000", "1", true, {"/index.html", "/pics/p1.jpg"}},
        {"a limit that is no number", "x", "1000", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        crawler().Lists().MenuAllClearClick();
        settings().EditMaxURL()->setText(c.maxUrl);
        settings().EditMaxImage()->setText(c.maxImage);
        // The server keeps its request lines across cases, so only lines after this count belong
        // to the current case.
        const qsizetype before = server.requestLines().size();
        ASSERT_TRUE(crawl(a("/index.html")));
        expectRunEnded();
        EXPECT_EQ(requests(server).mid(before), c.requested);
        // The picture limit's text stays: no document comes after it to show its bytes there.
        EXPECT_EQ(frame.stb(3) == "Image Max : 1", c.pictureLimit);
        EXPECT_EQ(frame.normal.contains("0 1"), c.pictureLimit);
    }
}

// Two channels are held by routes that never answer. Stopping must cancel both requests, put their
// rows back to waiting, and remove the picture file already created for the in-flight picture.
TEST_F(CrawlRunTest, StopCancelsTheRequestsInFlightAndTheirRowsWaitForTheNextRun)
{
    server.route("/index.html", HttpResponse::page("<img src=slow.jpg><a href=slow.html>"));
    server.route("/slow.jpg", HttpResponse::silent());
    server.route("/slow.html", HttpResponse::silent());
    settings().ScrollSpeed()->setValue(2);
    // Three requests means the index plus both silent addresses, each held by one of the two
    // channels.
    ASSERT_TRUE(startAndWatch(a("/index.html"), [&] {
        return frame.HTTP(1).RequestBusy() && frame.HTTP(2).RequestBusy() && requests(server).size() == 3;
    }));
    // The picture file exists while its body is still awaited; the stop below removes it.
    EXPECT_EQ(pictureFiles(), QStringList({"0001.jpg"}));
    crawler().Run().BtStopClick();
    EXPECT_EQ(frame.StopImageIndex(), core::kStopIdle);
    EXPECT_EQ(frame.stb(0), "探索中止");
    EXPECT_TRUE(QRegularExpression("^\\d+ 秒$").match(frame.stb(5)).hasMatch());
    EXPECT_FALSE(frame.HTTP(1).RequestBusy());
    EXPECT_FALSE(frame.HTTP(2).RequestBusy());
    EXPECT_EQ(row("_LinkIMG.db", a("/slow.jpg"), "Comment"), "----");
    EXPECT_EQ(row("_Link.db", a("/slow.html"), "Comment"), "----");
    EXPECT_TRUE(pictureFiles().isEmpty());

    // Nothing of the stopped requests arrives later, and the next run takes their rows again.
    support::processEventsFor(5 * kTickMs);
    // Mode 0 confirms the page row is waiting again after several ticks, so no late answer marked
    // it.
    EXPECT_EQ(row("_Link.db", a("/slow.html"), "Mode"), "0");
    server.route("/slow.jpg", HttpResponse::page(picture, "image/jpeg"));
    server.route("/slow.html", HttpResponse::page("done"));
    // With answering routes, the next run fetches both released rows, and the picture takes the
    // name 0001.jpg again, since the earlier file was removed.
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_EQ(row("_LinkIMG.db", a("/slow.jpg"), "Comment"), "終了");
    EXPECT_EQ(row("_Link.db", a("/slow.html"), "Comment"), "終了");
    EXPECT_EQ(pictureFiles(), QStringList({"0001.jpg"}));
}

TEST_F(CrawlRunTest, AnAddressThatSettlesOnlyAfterSeveralPassesIsTriedOnceAndTheRunEnds)
{
    server.route("/index.html", HttpResponse::page("<img src=\"http://./.:80/:80/y.jpg\"><a href=next.html>"));
    server.route("/next.html", HttpResponse::page("<p>"));
    settings().ScrollSpeed()->setValue(1);
    ASSERT_TRUE(crawl(a("/index.html"), 5000));
    expectRunEnded();
    EXPECT_EQ(rows("_LinkIMG.db", {"URL", "Comment"}), QStringList({"http:///y.jpg|エラー"}));
    EXPECT_EQ(row("_Link.db", a("/next.html"), "Comment"), "終了");
}

// With two channels, p2 and p3 hang while p4 is still unrequested. After the stop, rows 2 and 3
// are waiting again, and the accumulated second crawl fetches them and p4.
TEST_F(CrawlRunTest, RowsReleasedByAStopAreFetchedByTheNextAccumulatedCrawl)
{
    server.route("/index.html", HttpResponse::page("<a href=p2.html><a href=p3.html><a href=p4.html>"));
    for (const QByteArray page : {"/p2.html", "/p3.html"})
        server.route(page, HttpResponse::silent());
    server.route("/p4.html", HttpResponse::page("<p>"));
    settings().ScrollSpeed()->setValue(2);
    ASSERT_TRUE(startAndWatch(a("/index.html"), [&] { return requests(server).size() == 3; }));
    crawler().Run().BtStopClick();
    ASSERT_EQ(rows("_Link.db", {"No", "Comment"}), QStringList({"1|終了", "2|----", "3|----", "4|----"}));

    for (const QByteArray page : {"/p2.html", "/p3.html"})
        server.route(page, HttpResponse::page("<p>"));
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_EQ(rows("_Link.db", {"No", "Comment"}), QStringList({"1|終了", "2|終了", "3|終了", "4|終了"}));
}

// Started rows and a nonzero link cursor mimic a program that ended mid-run; starting a run must
// reset those rows to waiting so they are fetched, not skipped as busy.
TEST_F(CrawlRunTest, RowsLeftStartedByAnEndedProgramWaitAgainWhenARunStarts)
{
    server.route("/index.html", HttpResponse::page("<a href=next.html><img src=p.jpg>"));
    server.route("/next.html", HttpResponse::page("<p>"));
    server.route("/p.jpg", HttpResponse::page(picture, "image/jpeg"));
    // What a program that ended during a run leaves behind.
    writers.WriteLinkRecord({}, a("/index.html"), opInsert, core::mdStarted, 0);
    writers.WritePictureRecord(hostA(), a("/p.jpg"), opInsert, core::mdStarted);
    run.FLinkCursor = 1;
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_EQ(rows("_Link.db", {"URL", "Comment"}),
              QStringList({a("/index.html") + "|終了", a("/next.html") + "|終了"}));
    EXPECT_EQ(pictureRows(), QStringList({"1|" + a("/p.jpg") + "|" + hostA() + "|終了"}));
}

// The first crawl stops at a link limit of 1, leaving one.html waiting at distance 0. The second
// crawl starts from B, yet one.html's picture and its link two.html are recorded under host A,
// one.html's own host.
TEST_F(CrawlRunTest, APageOfDistanceZeroRecordsItsOwnHostAlsoInALaterCrawlFromAnotherHost)
{
    server.route("/index.html", HttpResponse::page("<a href=one.html>"));
    server.route("/one.html", HttpResponse::page("<img src=p.jpg><a href=two.html>"));
    server.route("/two.html", HttpResponse::page("<p>"));
    external.route("/index.html", HttpResponse::page("<p>"));
    settings().CheckFileSave()->setChecked(false);
    settings().EditMaxURL()->setText("1");
    ASSERT_TRUE(crawl(a("/index.html")));
    ASSERT_EQ(row("_Link.db", a("/one.html"), "Comment"), "----");

    // Kept from the first crawl, one.html is still at distance 0 and is fetched by the second.
    settings().EditMaxURL()->setText("1000");
    ASSERT_TRUE(crawl(b("/index.html")));
    expectRunEnded();
    ASSERT_EQ(row("_Link.db", a("/one.html"), "Comment"), "終了");
    EXPECT_EQ(pictureRows(), QStringList({"1|" + a("/p.jpg") + "|" + hostA() + "|----"}));
    EXPECT_EQ(row("_Link.db", a("/two.html"), "Host"), hostA());
}

// The typed path is sent as percent-encoded UTF-8, as the routes show. The second page's link
// bytes are not valid UTF-8 and are kept unchanged; no route serves them, so that row errors.
TEST_F(CrawlRunTest, ATypedAddressIsTakenAsItsUtf8BytesAndShownDecoded)
{
    server.route("/%E5%86%99%E7%9C%9F/index.html", HttpResponse::page("<a href=\"\xe6\x97\xa5.html\">"));
    server.route("/%E5%86%99%E7%9C%9F/%E6%97%A5.html", HttpResponse::page("<a href=\"\x93\xfa.html\">"));
    settings().ScrollSpeed()->setValue(1);
    const QString typed = QString::fromLatin1(a("/")) + "写真/index.html";
    frame.ComboURL().setCurrentText(typed);
    crawler().Run().BtTansakuClick();
    ASSERT_TRUE(waitForRunEnd());
    QList<QByteArray> listed;
    for (const QString &url : rows("_Link.db", {"URL"}))
        listed << AddressBytes(url);
    // A page's own bytes stay as they are, valid UTF-8 or not.
    EXPECT_EQ(listed, QList<QByteArray>({typed.toUtf8(), a("/") + "写真/日.html", a("/") + "写真/\x93\xfa.html"}));
    EXPECT_EQ(rows("_Link.db", {"Comment"}), QStringList({"終了", "終了", "エラー"}));
    EXPECT_TRUE(frame.normal.contains("Found : " + typed));
    EXPECT_TRUE(frame.normal.contains("Found : " + QString::fromLatin1(a("/")) + "写真/日.html"));
    // Raw page bytes are logged through fromLatin1, so the invalid part appears as its single-byte
    // characters.
    EXPECT_TRUE(frame.normal.contains("Found : " + QString::fromLatin1(a("/") + "\xe5\x86\x99\xe7\x9c\x9f/\x93\xfa.html")));
}

// With a time limit of 0, the silent picture request is aborted and its row fails, while the
// answering index and next.html still end.
TEST_F(CrawlRunTest, ARequestPastTheTimeLimitIsAbortedAndItsRowFails)
{
    server.route("/index.html", HttpResponse::page("<img src=silent.jpg><a href=next.html>"));
    server.route("/silent.jpg", HttpResponse::silent());
    server.route("/next.html", HttpResponse::page("<p>"));
    settings().ScrollSpeed()->setValue(1);
    settings().EditUchikiri()->setText("0");
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_TRUE(frame.errors.contains(QString("打ち切り(URL) : ") + a("/silent.jpg")));
    EXPECT_EQ(row("_LinkIMG.db", a("/silent.jpg"), "Comment"), "エラー");
    EXPECT_EQ(row("_Link.db", a("/next.html"), "Comment"), "終了");
    EXPECT_TRUE(pictureFiles().isEmpty());
}

// Each case is crawled alone from cleared lists. A redirect loop, a missing route, a 500 status
// and a body cut short of its announced length all end as errors, with no links parsed.
TEST_F(CrawlRunTest, FailedPagesBecomeErrorsWithNothingParsed)
{
    server.route("/loop.html", HttpResponse::redirect(302, "/loop.html"));
    server.route("/broken.html", HttpResponse::status(500));
    server.route("/cut.html", HttpResponse::cutOff("<a href=x.html>", 1000));
    server.route("/moved.html", HttpResponse::redirect(301, "/a/target.html"));
    server.route("/a/target.html", HttpResponse::page("<a href=found.html>"));
    server.route("/found.html", HttpResponse::page("<p>"));
    struct Case {
        const char *path;
        QString comment;
        QStringList links;
    } cases[] = {
        {"/loop.html", "エラー", {}},
        {"/missing.html", "エラー", {}},
        {"/broken.html", "エラー", {}},
        {"/cut.html", "エラー", {}},
        // A redirect is followed; the row is the listed address, links resolve against it.
        {"/moved.html", "終了", {"http://" + QString::fromLatin1(hostA()) + "/found.html"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        crawler().Lists().MenuAllClearClick();
        ASSERT_TRUE(crawl(a(c.path)));
        expectRunEnded();
        EXPECT_EQ(row("_Link.db", a(c.path), "Comment"), c.comment);
        // mid(1) drops the start row, leaving only links parsed from the page; the moved page's
        // link resolves to /found.html at the root, not under /a/.
        QStringList found = rows("_Link.db", {"URL"}).mid(1);
        EXPECT_EQ(found, c.links);
        EXPECT_EQ(frame.normal.contains("  No Data"), c.comment == "エラー");
    }
}

// A missing picture and a body cut short of its length fail and leave no file. HTML served at a
// picture address is saved as it came. File numbers follow row numbers, so the failed rows 1 and 3
// leave gaps.
TEST_F(CrawlRunTest, FailedPicturesLeaveNoFileAndAreNotCounted)
{
    server.route("/index.html",
                 HttpResponse::page("<img src=gone.jpg><img src=page.jpg><img src=cut.jpg><img src=ok.jpg>"));
    server.route("/page.jpg", HttpResponse::page("<html>not a picture</html>"));
    server.route("/cut.jpg", HttpResponse::cutOff(picture.left(20), picture.size()));
    server.route("/ok.jpg", HttpResponse::page(picture, "image/jpeg"));
    settings().ScrollSpeed()->setValue(1);
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_EQ(
        pictureRows(),
        QStringList({"1|" + a("/gone.jpg") + "|" + hostA() + "|エラー", "2|" + a("/page.jpg") + "|" + hostA() + "|終了",
                     "3|" + a("/cut.jpg") + "|" + hostA() + "|エラー", "4|" + a("/ok.jpg") + "|" + hostA() + "|終了"}));
    // What a picture address answers is kept as it came; judging it is the picture store's job.
    EXPECT_EQ(pictureFiles(), QStringList({"0002.jpg", "0004.jpg"}));
    EXPECT_EQ(fileBytes("0002.jpg"), "<html>not a picture</html>");
    EXPECT_EQ(run.FDownloadCount, 2);
}

TEST_F(CrawlRunTest, APageBeyondTheTextCapIsCutAndItsFirstPartParsed)
{
    // The filler pushes the tail link past the text cap, while the head link stays inside it.
    const QByteArray filler(kPageTextCap, ' ');
    server.route("/big.html", HttpResponse::slow({"<a href=head.html>", filler, "<a href=tail.html>"}, 0));
    server.route("/head.html", HttpResponse::page("<p>"));
    settings().ScrollSpeed()->setValue(1);
    ASSERT_TRUE(crawl(a("/big.html")));
    expectRunEnded();
    EXPECT_TRUE(frame.errors.contains(QString("Size Over : ") + a("/big.html")));
    EXPECT_EQ(row("_Link.db", a("/big.html"), "Comment"), "終了");
    EXPECT_EQ(row("_Link.db", a("/head.html"), "Comment"), "終了");
    // The cut-off part is never parsed, so tail.html is never listed.
    EXPECT_EQ(row("_Link.db", a("/tail.html"), "Comment"), "<no row>");
}

// The body's length announced nowhere, going on far past every bound: the fetch is cut once it
// passes the bound, as the size check would refuse the picture, and the crawl goes on.
TEST_F(CrawlRunTest, AnEndlessPictureIsCutAtItsBoundRefusedAndTheCrawlGoesOn)
{
    server.route("/index.html", HttpResponse::page("<img src=endless.jpg><img src=ok.jpg><a href=next.html>"));
    server.route("/endless.jpg", HttpResponse::endless(16 * 1024 * 1024));
    server.route("/ok.jpg", HttpResponse::page(picture, "image/jpeg"));
    server.route("/next.html", HttpResponse::page("<p>"));
    settings().ScrollSpeed()->setValue(1);
    BodyWatch received(frame.HTTP(1), "/endless.jpg");
    // Every bound is tried from cleared lists, with the stored pictures and the largest received
    // count reset, so each case's checks see only its own run.
    for (const PictureBound &bound : kPictureBounds) {
        SCOPED_TRACE(bound.name);
        useBound(bound);
        crawler().Lists().MenuAllClearClick();
        pictures.stored.clear();
        received.most = 0;
        ASSERT_TRUE(crawl(a("/index.html")));
        expectRunEnded();
        EXPECT_TRUE(received.cutJustPast(bound.bytes)) << received.most;
        EXPECT_TRUE(frame.errors.contains("File Size " + a("/endless.jpg"))) << frame.errors.join('|').toStdString();
        // The over-size picture still ends rather than failing: it was downloaded, then refused by
        // the size check, and counts as one of the two downloads.
        EXPECT_EQ(row("_LinkIMG.db", a("/endless.jpg"), "Comment"), "終了");
        EXPECT_EQ(row("_LinkIMG.db", a("/ok.jpg"), "Comment"), "終了");
        EXPECT_EQ(row("_Link.db", a("/next.html"), "Comment"), "終了");
        EXPECT_EQ(pictureFiles(), QStringList({"0002.jpg"}));
        EXPECT_EQ(pictures.stored, QStringList({pictureDir.file("0002.jpg") + '|' + a("/ok.jpg") + '|' + hostA()}));
        // Downloaded and refused, as a picture past the size check is.
        EXPECT_EQ(run.FDownloadCount, 2);
        // Removes this case's file; otherwise the next case's ok.jpg would find 0002.jpg taken and
        // get another name, since existing files are never replaced.
        QFile::remove(pictureDir.file("0002.jpg"));
    }
}

// Both an ftp address and an uppercase HTTP scheme are refused with the same log text; the start
// row fails, and no request ever reaches the server.
TEST_F(CrawlRunTest, AnAddressThatIsNoWebAddressFailsAndTheChannelGoesOn)
{
    for (const QByteArray &start : {QByteArray("ftp://127.0.0.1/x.html"), "HTTP://" + hostA() + "/index.html"}) {
        SCOPED_TRACE(start.toStdString());
        crawler().Lists().MenuAllClearClick();
        ASSERT_TRUE(crawl(start));
        expectRunEnded();
        EXPECT_TRUE(frame.errors.contains("Irigal URL : url"));
        EXPECT_EQ(linkRows(), QStringList({"1|0|" + AddressText(start) + "||エラー"}));
    }
    EXPECT_TRUE(server.requestLines().isEmpty());
}

// With the proxy set and applied, every request goes to the proxy in absolute form naming
// far.example, so that host is never contacted directly; the picture is again requested before the
// linked page.
TEST_F(CrawlRunTest, TheProxyOfTheSettingsCarriesEveryRequest)
{
    HttpTestServer proxy;
    proxy.setProxyMode(true);
    proxy.route("/index.html", HttpResponse::page("<a href=next.html><img src=/p.jpg>"));
    proxy.route("/next.html", HttpResponse::page("<p>"));
    proxy.route("/p.jpg", HttpResponse::page(picture, "image/jpeg"));
    settings().CheckProxy()->setChecked(true);
    settings().findChild<QLineEdit *>("EditIPAddress")->setText("127.0.0.1");
    settings().findChild<QLineEdit *>("EditPort")->setText(QString::number(proxy.port()));
    settings().ApplyProxy();
    settings().ScrollSpeed()->setValue(1);
    ASSERT_TRUE(crawl("http://far.example/index.html"));
    expectRunEnded();
    EXPECT_EQ(proxy.requestLines(),
              QList<QByteArray>({"GET http://far.example/index.html HTTP/1.1", "GET http://far.example/p.jpg HTTP/1.1",
                                 "GET http://far.example/next.html HTTP/1.1"}));
    EXPECT_EQ(rows("_Link.db", {"Comment"}), QStringList({"終了", "終了"}));
    EXPECT_EQ(fileBytes("0001.jpg"), picture);
}

// A TLS server whose test certificate the frame trusts: rows keep the https base, and relative
// links stay on that scheme.
TEST_F(CrawlRunTest, HttpsSitesAreCrawledWithTheirOwnScheme)
{
    HttpTestServer secure(HttpTestServer::Transport::Tls);
    secure.route("/index.html", HttpResponse::page("<a href=/next.html><img src=p.jpg>"));
    secure.route("/next.html", HttpResponse::page("<p>"));
    secure.route("/p.jpg", HttpResponse::page(picture, "image/jpeg"));
    frame.trustTestCertificate();
    ASSERT_TRUE(crawl(secure.baseUrl() + "/index.html"));
    expectRunEnded();
    const QString base = QString::fromLatin1(secure.baseUrl());
    EXPECT_EQ(rows("_Link.db", {"URL", "Comment"}), QStringList({base + "/index.html|終了", base + "/next.html|終了"}));
    EXPECT_EQ(rows("_LinkIMG.db", {"URL", "Comment"}), QStringList({base + "/p.jpg|終了"}));
}

TEST_F(CrawlRunTest, AnErrorInATickFailsItsRowFreesTheChannelAndEndsTheRun)
{
    server.route("/index.html", HttpResponse::page("<img src=p.jpg><a href=next.html>"));
    // A plain file named "file" blocks creating the file/sub directory, so saving the picture
    // fails inside the channel's tick.
    QFile blocker(pictureDir.file("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    settings().EditDirectory()->setText(pictureDir.file("file/sub"));
    settings().ScrollSpeed()->setValue(1);
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_EQ(row("_LinkIMG.db", a("/p.jpg"), "Comment"), "エラー");
    // The failure is logged once, the picture row fails, and channel 1 is free again afterwards.
    EXPECT_EQ(frame.errors.filter("Cannot create " + pictureDir.file("file/sub/0001.jpg")).size(), 1);
    EXPECT_EQ(frame.sta(1), "----");
    EXPECT_TRUE(channel(1).grFree);
    // The failed channel was the only one: the next page row was never taken.
    EXPECT_EQ(row("_Link.db", a("/next.html"), "Comment"), "----");
}

// A file already holding 0001.jpg makes the new picture take the "_1" suffix, leaving the earlier
// bytes untouched.
TEST_F(CrawlRunTest, PictureFilesNeverReplaceAnExistingFile)
{
    server.route("/index.html", HttpResponse::page("<img src=p.jpg>"));
    server.route("/p.jpg", HttpResponse::page(picture, "image/jpeg"));
    QFile earlier(pictureDir.file("0001.jpg"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    ASSERT_TRUE(crawl(a("/index.html")));
    EXPECT_EQ(pictureFiles(), QStringList({"0001.jpg", "0001_1.jpg"}));
    EXPECT_EQ(fileBytes("0001.jpg"), "earlier");
    EXPECT_EQ(fileBytes("0001_1.jpg"), picture);
}

// By default a second crawl of the same start keeps all rows ended and sends no request. Choosing
// item 1 of the results setting starts afresh: the lists are rebuilt with the same numbers, and
// all three pages are fetched again.
TEST_F(CrawlRunTest, ResultsAccumulateOrStartAfreshAsTheSettingSays)
{
    server.route("/index.html", HttpResponse::page("<a href=one.html>"));
    server.route("/one.html", HttpResponse::page("<a href=two.html>"));
    server.route("/two.html", HttpResponse::page("<p>"));
    ASSERT_TRUE(crawl(a("/index.html")));
    ASSERT_EQ(rows("_Link.db", {"Comment"}), QStringList({"終了", "終了", "終了"}));

    // Accumulated: the start row is neither listed again nor reset, so nothing is fetched again.
    const qsizetype before = server.requestLines().size();
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_EQ(rows("_Link.db", {"No", "Comment"}), QStringList({"1|終了", "2|終了", "3|終了"}));
    EXPECT_EQ(server.requestLines().size(), before);

    settings().RadioKekkaWWW()->setItemIndex(1);
    ASSERT_TRUE(crawl(a("/index.html")));
    expectRunEnded();
    EXPECT_EQ(rows("_Link.db", {"No", "Comment"}), QStringList({"1|終了", "2|終了", "3|終了"}));
    EXPECT_EQ(server.requestLines().size(), before + 3);
}

// The start command refuses an empty URL, then a database save with no database name, then a
// folder target with no directory, each with a message, and none starts a run. Once a directory is
// given, the folder scan hook runs instead of a crawl.
TEST_F(CrawlRunTest, TheStartCommandChecksItsTarget)
{
    bool scanned = false;
    // Replaces the folder scan so the test can see that the stop image and start text are already
    // set when the scan begins.
    crawler().Run().RunFolderScan = [&] {
        scanned = true;
        EXPECT_EQ(frame.StopImageIndex(), core::kStopRunning);
        EXPECT_EQ(frame.stb(0), "探索開始...");
    };
    settings().CheckDBSave()->setChecked(true);
    frame.ComboURL().setCurrentText("");
    crawler().Run().BtTansakuClick();
    frame.ComboURL().setCurrentText(AddressText(a("/index.html")));
    crawler().Run().BtTansakuClick();
    frame.setTargetWWW(false);
    frame.ComboDirectory().setCurrentText("");
    crawler().Run().BtTansakuClick();
    EXPECT_EQ(answerer.texts(), QStringList({"対象ＵＲＬを指定してください", "DB名称を指定してください",
                                             "対象ディレクトリを指定してください"}));
    EXPECT_EQ(frame.StopImageIndex(), core::kStopIdle);
    EXPECT_FALSE(scanned);

    frame.ComboDirectory().setCurrentText(pictureDir.path());
    crawler().Run().BtTansakuClick();
    EXPECT_TRUE(frame.IsPageShown(core::MainPage::List));
    ASSERT_TRUE(support::waitFor([&] { return scanned && frame.StopImageIndex() == core::kStopIdle; }));
    // A folder scan is no crawl: no end text, no elapsed time, and the web lists are untouched.
    EXPECT_EQ(frame.stb(0), "探索開始...");
    EXPECT_EQ(frame.stb(5), "");
    EXPECT_FALSE(frame.animating);
    EXPECT_TRUE(server.requestLines().isEmpty());
}

class CollectRunTest : public CrawlRunTest {
protected:
    // Lists a picture address of A with its mode and mark.
    void listPicture(const QByteArray &path, core::LinkMode mode, bool marked)
    {
        // After the insert, Last() is expected to reach the new row; toggling the mark there
        // relies on the inserted row being last in the table's order.
        ASSERT_TRUE(writers.WritePictureRecord(hostA(), a(path), opInsert, mode));
        if (marked) {
            dm3.TaLinkImg.Open();
            dm3.TaLinkImg.Last();
            dm3.ToggleMark(dm3.TaLinkImg);
        }
    }
};

// Only m1.jpg is both marked and waiting, so it is the only request. The collect command switches
// the target to the web and applies it once, and it leaves the link and host lists untouched,
// although the results setting says start afresh.
TEST_F(CollectRunTest, OnlyMarkedWaitingPicturesAreFetchedAndTheListsStay)
{
    server.route("/m1.jpg", HttpResponse::page(picture, "image/jpeg"));
    server.route("/index.html", HttpResponse::page("<a href=one.html>"));
    listPicture("/m1.jpg", core::mdNotVisited, true);
    listPicture("/m2.jpg", core::mdEnded, true);
    listPicture("/u.jpg", core::mdNotVisited, false);
    settings().RadioKekkaWWW()->setItemIndex(1);
    frame.setTargetWWW(false);
    frame.ComboURL().setCurrentText(AddressText(a("/index.html")));
    crawler().Run().BtSelectClick();
    EXPECT_TRUE(frame.TargetWWW());
    EXPECT_EQ(frame.targetApplied, 1);
    EXPECT_EQ(frame.stb(0), "画像収集開始..");
    ASSERT_TRUE(waitForRunEnd());
    expectRunEnded();
    EXPECT_EQ(requests(server), QStringList({"/m1.jpg"}));
    EXPECT_EQ(rows("_LinkIMG.db", {"URL", "Comment", "印"}),
              QStringList({a("/m1.jpg") + "|終了|〆", a("/m2.jpg") + "|終了|〆", a("/u.jpg") + "|----|"}));
    EXPECT_EQ(linkRows(), QStringList({"1|0|" + a("/index.html") + "||----"}));
    EXPECT_TRUE(rows("_host", {"Host"}).isEmpty());
    EXPECT_EQ(pictureFiles(), QStringList({"0001.jpg"}));
    // The run is over: links are followed again and collect mode is off.
    EXPECT_TRUE(run.FFollowLinks);
    EXPECT_FALSE(run.FCollectMode);
}

// The picture list's reset and unmark commands during a collect run leave the row a channel is
// fetching started, so no second channel takes it.
TEST_F(CollectRunTest, ResetDuringARunKeepsTheRowBeingFetchedStarted)
{
    server.route("/slow.jpg", HttpResponse::silent());
    listPicture("/slow.jpg", core::mdNotVisited, true);
    listPicture("/done.jpg", core::mdEnded, true);
    listPicture("/left.jpg", core::mdStarted, false);
    settings().RadioKekkaWWW()->setItemIndex(1);
    frame.ComboURL().setCurrentText(AddressText(a("/index.html")));
    crawler().Run().BtSelectClick();
    ASSERT_TRUE(support::waitFor([&] { return frame.HTTP(1).RequestBusy(); }));
    // left.jpg was listed as started but released when the run began; it is set started again so
    // ResetModes must reset a started row that no channel holds.
    ASSERT_EQ(row("_LinkIMG.db", a("/left.jpg"), "Mode"), "0") << "released when the run started";
    writers.WritePictureRecord(hostA(), a("/left.jpg"), opUpdate, core::mdStarted);

    // The callback asks the crawler whether a picture row number is being fetched, which is how
    // the commands spare slow.jpg's row.
    PictureListCommands commands(dm3, words, [this](int no) { return crawler().FetchesPicture(no); });
    commands.ResetModes();
    EXPECT_EQ(rows("_LinkIMG.db", {"URL", "Comment", "印"}),
              QStringList({a("/slow.jpg") + "|開始|〆", a("/done.jpg") + "|----|〆", a("/left.jpg") + "|----|"}));
    commands.UnmarkAll();
    EXPECT_EQ(rows("_LinkIMG.db", {"URL", "Comment", "印"}),
              QStringList({a("/slow.jpg") + "|開始|", a("/done.jpg") + "|----|", a("/left.jpg") + "|----|"}));
    crawler().Run().BtStopClick();
    EXPECT_EQ(row("_LinkIMG.db", a("/slow.jpg"), "Comment"), "----");
}

// With no marks, then with neither save option, then with database saving but no database name,
// the collect command refuses each time with its message. The second refusal opens the settings
// dialog on the picture tab, which is hidden at the end.
TEST_F(CollectRunTest, TheCollectCommandChecksMarksSaveOptionsAndTheDatabase)
{
    crawler().Run().BtSelectClick();
    listPicture("/m1.jpg", core::mdNotVisited, true);
    settings().CheckFileSave()->setChecked(false);
    crawler().Run().BtSelectClick();
    EXPECT_TRUE(settings().isVisible());
    EXPECT_EQ(settings().PageControl1()->currentWidget(), settings().TabGazou());
    settings().CheckDBSave()->setChecked(true);
    crawler().Run().BtSelectClick();
    EXPECT_EQ(answerer.texts(),
              QStringList({"ダウンロードしたい画像のＵＲＬに印をつけてください",
                           "画像を保存する設定（ファイル or ＤＢ）を指定してください", "DB名称を指定してください"}));
    EXPECT_EQ(frame.StopImageIndex(), core::kStopIdle);
    EXPECT_FALSE(run.FCollectMode);
    settings().hide();
}

// With only database saving chosen, the picture is fetched into the data folder instead of the
// picture folder, and handed to the picture store with its file, address and host.
TEST_F(CollectRunTest, SavedOnlyToTheDatabaseAPictureIsFetchedIntoTheDataFolderAndHandedToTheStore)
{
    server.route("/m1.jpg", HttpResponse::page(picture, "image/jpeg"));
    listPicture("/m1.jpg", core::mdNotVisited, true);
    settings().CheckFileSave()->setChecked(false);
    settings().CheckDBSave()->setChecked(true);
    pictures.chosen = true;
    frame.ComboURL().setCurrentText(AddressText(a("/index.html")));
    crawler().Run().BtSelectClick();
    ASSERT_TRUE(waitForRunEnd());
    expectRunEnded();
    EXPECT_TRUE(answerer.texts().isEmpty());
    const QString file = QDir(dir.path()).filePath("0001.jpg");
    EXPECT_EQ(pictures.stored, QStringList({file + '|' + a("/m1.jpg") + '|' + hostA()}));
    EXPECT_TRUE(pictureFiles().isEmpty());
    EXPECT_EQ(rows("_LinkIMG.db", {"Comment"}), QStringList({"終了"}));
}

} // namespace
} // namespace collect::test
