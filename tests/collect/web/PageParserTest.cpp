/*
 * Tests ParsePage one behaviour at a time. The fixture registers a start host, and parse() loads
 * channel 1 with a page, its address, host and distance before parsing. The link, picture and host
 * tables are then read back as rows with their columns joined by |. The cases cover resolving
 * relative values, one transaction per page, ignored links, picture types, repeated pages, host
 * distances, status-bar counts, and empty or malformed pages. They also cover non-ASCII bytes kept
 * exactly and the byte limit on address length.
 */
#include "tests/collect/web/CrawlFixture.h"

#include <QCheckBox>
#include <sqlite3.h>

#include <stdexcept>

namespace collect::test {
namespace {

// The bytes of a literal, NUL bytes included.
template <size_t N>
QByteArray raw(const char (&literal)[N])
{
    // N counts the terminating NUL, so N - 1 keeps every byte of the literal. That includes
    // embedded NULs, where a const char * constructor would stop.
    return QByteArray(literal, N - 1);
}

class PageParserTest : public CrawlTest {
protected:
    void SetUp() override
    {
        CrawlTest::SetUp();
        run.FStartHost = "hosta";
        // Registers hosta at distance 0, so every test starts from the host row hosta|0|0.
        writers.UpdateHostLink("hosta", 0);
    }

    // Channel 1 has fetched `page` from `url`, a page at distance `level` resolving against `host`.
    void parse(const QByteArray &page, const QByteArray &url = "http://hosta/a/b.html",
               const QByteArray &host = "hosta", int level = 0)
    {
        CrawlChannel &ch = channel(1);
        ch.grSource = page;
        ch.grURL = url;
        ch.grHost = host;
        ch.grLevel = level;
        crawler().Parser().ParsePage(1);
    }

    QStringList links() { return rows("_Link.db", {"URL", "Host", "Link", "Comment"}); }
    QStringList pictures() { return rows("_LinkIMG.db", {"URL", "Host", "Comment"}); }
    QStringList hosts() { return rows("_host", {"Host", "Link", "URL"}); }
};

TEST_F(PageParserTest, RelativePageLinksAreRecordedOnTheirHostAndCounted)
{
    parse("<a href=sub/>x</a><A HREF=\"sub/index.HTML\">y</A>");
    EXPECT_EQ(links(), QStringList({"http://hosta/a/sub/|hosta|0|----", "http://hosta/a/sub/index.HTML|hosta|0|----"}));
    EXPECT_EQ(run.FFoundCount, 2);
    EXPECT_EQ(frame.stb(1), "リンク : 2件");
    // Two links on the already-listed hosta raise its third column from 0 to 2.
    EXPECT_EQ(hosts(), QStringList({"hosta|0|2"}));
    // The parsed source is cleared from the channel. Compare the case with no page address, where
    // the source stays.
    EXPECT_TRUE(channel(1).grSource.isEmpty());
}

// Every change the page makes is committed at once, also when an error ends the page early.
TEST_F(PageParserTest, APageIsRecordedInOneTransactionThatKeepsWhatAnErrorInterrupts)
{
    sqlite3 *handle = start.session.database("Photo").handle();
    int commits = 0;
    // Counts each commit on the Photo database. Returning 0 lets the commit proceed, where a
    // nonzero return would turn it into a rollback.
    sqlite3_commit_hook(handle, [](void *count) { return ++*static_cast<int *>(count), 0; }, &commits);
    parse("<a href=one.html><a href=two.html><img src=p.jpg><a href=http://hostb/>");
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(links().size(), 3);
    // hostb is first met on this distance-0 page, so it is listed at distance 1 with a third
    // column of 0. Its own link does not raise it.
    EXPECT_EQ(hosts(), QStringList({"hosta|0|2", "hostb|1|0"}));

    frame.OnLogError = [](const QString &) { throw std::runtime_error("escaped"); };
    commits = 0;
    EXPECT_THROW(parse("<a href=three.html><a href=\"http://\"><a href=four.html>"), std::runtime_error);
    sqlite3_commit_hook(handle, nullptr, nullptr);
    // What came before the exception, three.html, is still committed, in one commit. four.html is
    // never reached.
    EXPECT_EQ(commits, 1);
    // sqlite3_get_autocommit returns nonzero only when no transaction is open on the handle.
    EXPECT_TRUE(sqlite3_get_autocommit(handle)) << "a transaction was left open";
    EXPECT_EQ(rows("_Link.db", {"URL"}).filter("three.html").size(), 1);
    EXPECT_TRUE(rows("_Link.db", {"URL"}).filter("four.html").isEmpty());
    EXPECT_EQ(hosts(), QStringList({"hosta|0|3", "hostb|1|0"}));
    expectNoPendingRow();
}

TEST_F(PageParserTest, LinksThatAreNoPagesAreIgnoredSilently)
{
    // A .php page, a link with a fragment, a mailto value, a value with no ending and a frame src
    // are all dropped without any log line.
    parse("<a href=page.php><a href=\"x.html#top\"><a href=mailto:x><a href=a><frame src=f.html>");
    EXPECT_TRUE(links().isEmpty());
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_EQ(hosts(), QStringList({"hosta|0|0"}));
    EXPECT_TRUE(frame.normal.isEmpty());
    EXPECT_TRUE(frame.errors.isEmpty());
    EXPECT_EQ(run.FFoundCount, 0);
}

TEST_F(PageParserTest, PicturesFollowTheEnabledTypes)
{
    // With JPEG off, an href to a .jpg is listed neither as a picture nor as a page. A tag with
    // both href and src lists both values as pictures.
    struct Case {
        const char *what;
        bool jpeg;
        QByteArray page;
        QStringList pictures;
    } cases[] = {
        {"src, JPEG on", true, "<img src=p.JPG>", {"http://hosta/a/p.JPG|hosta|----"}},
        {"src, JPEG off", false, "<img src=p.JPG>", {}},
        {"href, JPEG on", true, "<a href=big.jpg>", {"http://hosta/a/big.jpg|hosta|----"}},
        {"href, JPEG off: no page either", false, "<a href=big.jpg>", {}},
        {"a tag with both",
         true,
         "<a href=x.gif src=\"/y.jpg\">",
         {"http://hosta/a/x.gif|hosta|----", "http://hosta/y.jpg|hosta|----"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the lists between cases also resets the picture counter, which the per-case
        // check on FPictureLinkCount depends on.
        crawler().Lists().MenuAllClearClick();
        settings().CheckJPEG()->setChecked(c.jpeg);
        parse(c.page);
        EXPECT_EQ(pictures(), c.pictures);
        EXPECT_EQ(run.FPictureLinkCount, c.pictures.size());
        EXPECT_TRUE(links().isEmpty());
    }
}

TEST_F(PageParserTest, APageOfKnownLinksAddsNoRowsButCountsItsHosts)
{
    const QByteArray page = "<a href=one.html><a href=http://hostb/two.html><img src=p.jpg>";
    parse(page);
    ASSERT_EQ(links().size(), 2);
    // The counters are zeroed by hand so that only what the second parse adds is measured.
    run.FFoundCount = 0;
    run.FPictureLinkCount = 0;
    parse(page);
    EXPECT_EQ(links().size(), 2);
    EXPECT_EQ(pictures().size(), 1);
    EXPECT_EQ(run.FFoundCount, 0);
    EXPECT_EQ(run.FPictureLinkCount, 0);
    // The second parse adds no rows, but each link on an already-listed host raises that host's
    // third column again. hosta goes from 1 to 2, and hostb, listed at 0 by the first parse, goes
    // to 1.
    EXPECT_EQ(hosts(), QStringList({"hosta|0|2", "hostb|1|1"}));
}

TEST_F(PageParserTest, AHostMetFirstOnAPageOfDistanceOneIsTwoAway)
{
    // hostb is listed at distance 1 first, so the page below is a distance-1 page on a known host.
    writers.UpdateHostLink("hostb", 1);
    parse("<a href=http://hostc/x.html><a href=y.html>", "http://hostb/p/q.html", "hostb", 1);
    // A new host found on a distance-1 page gets distance 2. A link on the page's own host keeps
    // distance 1.
    EXPECT_EQ(links(), QStringList({"http://hostc/x.html|hostc|2|----", "http://hostb/p/y.html|hostb|1|----"}));
    EXPECT_EQ(hosts(), QStringList({"hosta|0|0", "hostb|1|1", "hostc|2|0"}));
}

TEST_F(PageParserTest, TheCountShownBelongsToTheVisibleListPage)
{
    struct Case {
        core::MainPage page;
        QString shown;
    } cases[] = {
        {core::MainPage::Web, "unchanged"},
        {core::MainPage::LinkImage, "画像 : 3件"},
        {core::MainPage::List, "イメージ : 5件"},
        {core::MainPage::Link, "unchanged"},
    };
    run.FPictureLinkCount = 3;
    run.FListedCount = 5;
    // Panel 2 is reset each time, so "unchanged" shows that ShowCounts wrote nothing while that
    // page was shown.
    for (const Case &c : cases) {
        frame.STB().panel(2).setText("unchanged");
        frame.ShowPage(c.page);
        crawler().Parser().ShowCounts();
        EXPECT_EQ(frame.stb(2), c.shown);
    }
}

TEST_F(PageParserTest, AnEmptyPageOrAChannelWithoutAddressRecordsNothing)
{
    // An empty source is logged with the channel number, and no tag is parsed.
    parse("");
    EXPECT_EQ(frame.normal, QStringList({"HTML ソース無し 1"}));
    EXPECT_EQ(frame.stb(0), "HTML ソース無し");
    // An empty page address is logged as an error before parsing, and the source is left in the
    // channel rather than cleared.
    parse("<a href=x.html>", "", "hosta");
    EXPECT_EQ(frame.errors, QStringList({"Error grHost or grURL"}));
    EXPECT_EQ(channel(1).grSource, "<a href=x.html>");
    EXPECT_TRUE(links().isEmpty());
}

TEST_F(PageParserTest, ALinkWithoutHostIsLoggedAndRecordedWithAnEmptyHost)
{
    parse("<a href=\"http://\">");
    EXPECT_EQ(frame.errors, QStringList({"Error newHost http://"}));
    EXPECT_EQ(links(), QStringList({"http://||1|----"}));
}

TEST_F(PageParserTest, AddressesKeepThePageBytesWhateverTheEncoding)
{
    struct Case {
        const char *what;
        QByteArray page;
        QByteArray link;
        QByteArray picture;
    } cases[] = {
        {"Shift-JIS", "<a href=\"\x8e\xca\x90\x5e/\">\x8e\xca\x90\x5e</a><img src=\"\x89\xe6\x91\x9c.jpg\">",
         "http://hosta/a/\x8e\xca\x90\x5e/", "http://hosta/a/\x89\xe6\x91\x9c.jpg"},
        {"UTF-8", "<a href=\"写真/index.html\">写真</a><img src=\"画像.jpg\">", "http://hosta/a/写真/index.html",
         "http://hosta/a/画像.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so that each case lists exactly one link and one picture.
        crawler().Lists().MenuAllClearClick();
        parse(c.page);
        const QStringList found = rows("_Link.db", {"URL"});
        const QStringList pictured = rows("_LinkIMG.db", {"URL"});
        ASSERT_EQ(found.size(), 1);
        ASSERT_EQ(pictured.size(), 1);
        // Comparing as bytes through AddressBytes checks that the page's bytes reach the table
        // unconverted, whatever their encoding.
        EXPECT_EQ(AddressBytes(found[0]), c.link);
        EXPECT_EQ(AddressBytes(pictured[0]), c.picture);
    }
}

TEST_F(PageParserTest, MalformedPagesGiveDefinedRows)
{
    // Only the URL columns are expected. The 1 MiB case checks that a tag never closed by > still
    // yields its link.
    struct Case {
        const char *what;
        QByteArray page;
        QStringList links;
        QStringList pictures;
    } cases[] = {
        {"a tag left open at the end", "<p><a href=\"x.html\"", {"http://hosta/a/x.html"}, {}},
        {"a quote left open takes the last byte as its close",
         "<a href=\"x.html><a href=y.html>",
         {"http://hosta/a/x.htm", "http://hosta/a/y.html"},
         {}},
        {"a lone < at the end", "<a href=a.html><", {"http://hosta/a/a.html"}, {}},
        {"text with no > at all", "<a href=big.html " + QByteArray(1 << 20, 'x'), {"http://hosta/a/big.html"}, {}},
        {"NUL bytes, and blanks before a value",
         raw("<a href=\"n\0x.html\"><img src=\0.jpg>"),
         {QString("http://hosta/a/n") + QChar(0) + "x.html"},
         {"http://hosta/a/.jpg"}},
        {"unquoted attributes",
         "<img src=p.jpg width=1><a href=../up.html title=x>",
         {"http://hosta/up.html"},
         {"http://hosta/a/p.jpg"}},
        {"script, mail and ftp links are relative ones",
         "<a href=\"javascript:go('x.html')\"><a href=\"javascript:x.html\"><a href=mailto:me@x.html>"
         "<a href=ftp://f/x.html>",
         {"http://hosta/a/javascript:x.html", "http://hosta/a/mailto:me@x.html", "http://hosta/a/ftp://f/x.html"},
         {}},
        {"upper-case schemes are relative too",
         "<a href=HTTP://HostB/x.html><img src=HTTPS://c/p.jpg>",
         {"http://hosta/a/HTTP://HostB/x.html"},
         {"http://hosta/a/HTTPS://c/p.jpg"}},
        {"empty values", "<a href=\"\"><a href=><img src=\"\"><a href=\"\"\"\">", {}, {}},
        {"tags inside tags, and trailing text taken as a tag",
         "<a <b href=x.html> href=y.html>",
         {"http://hosta/a/x.html", "http://hosta/a/y.html"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        crawler().Lists().MenuAllClearClick();
        // Each case starts from cleared lists, so the expected rows are exactly what that one
        // malformed page produced.
        parse(c.page);
        EXPECT_EQ(rows("_Link.db", {"URL"}), c.links);
        EXPECT_EQ(rows("_LinkIMG.db", {"URL"}), c.pictures);
    }
}

// The address columns count bytes and hold an address whole up to their width; a longer link is
// named on the error log and not listed, never cut (a cut one would be fetched, and two long
// links with one start would collapse into one row).
TEST_F(PageParserTest, LongAddressesAreListedWholeOrNotAtAll)
{
    const QByteArray base = "http://hosta/a/";
    // Resolved, this value is exactly 8192 bytes. base is 15 bytes, the value is 8192 - 15 - 5 =
    // 8172 f's plus .html (8177 bytes), and 15 + 8177 = 8192.
    const QByteArray fits = QByteArray(8192 - base.size() - 5, 'f') + ".html";
    // 3021 bytes, all but the ending high bytes, well under the limit when counted as bytes.
    const QByteArray highBytes = QByteArray(3000, '\xe5') + "1.html";
    // Two values sharing a 5000-byte start must stay two separate rows.
    const QByteArray sameStart = QByteArray(5000, 's');
    // One byte longer than fits: 15 + 8173 + 5 = 8193 bytes once resolved.
    const QByteArray tooLong = QByteArray(8192 - base.size() - 4, 't') + ".html";
    const QByteArray huge = QByteArray(100000, 'h') + ".html";
    parse("<a href=\"" + fits + "\"><a href=" + highBytes + "><a href=" + sameStart + "1.html><a href=" + sameStart +
          "2.html><a href=" + tooLong + "><a href=" + huge + "><img src=" + huge + ".jpg>");
    QList<QByteArray> listed;
    for (const QString &url : rows("_Link.db", {"URL"}))
        listed << AddressBytes(url);
    EXPECT_EQ(listed, QList<QByteArray>({base + fits, base + highBytes, base + sameStart + "1.html",
                                         base + sameStart + "2.html"}));
    EXPECT_EQ(listed[0].size(), 8192);
    EXPECT_TRUE(pictures().isEmpty());
    // tooLong is named by the first 256 bytes of its resolved address. The huge href and the huge
    // src are each named by the first 256 bytes of the raw value, so the same line appears twice.
    EXPECT_EQ(log.errors, QStringList({"URL Too Long : " + AddressText((base + tooLong).first(256)),
                                       "URL Too Long : " + AddressText(huge.first(256)),
                                       "URL Too Long : " + AddressText(huge.first(256))}));
    // Only the four listed links count as found, and only they raise hosta's third column.
    EXPECT_EQ(run.FFoundCount, 4);
    EXPECT_EQ(hosts(), QStringList({"hosta|0|4"}));
}

} // namespace
} // namespace collect::test
