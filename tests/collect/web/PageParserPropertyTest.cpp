/*
 * Fuzzes the page parser with 300 generated pages and then checks every row it wrote. A seeded
 * PageMaker stitches each page from link tags, stray markup and random bytes, and picks a page
 * address and a distance for it. Each page is parsed on channel 1 into the same link and picture
 * tables. Every listed address must start with a lower-case http or https scheme and come back
 * unchanged from NormalizeUrl. Each row must also be found again by an update keyed on its host
 * and address. The table sizes must match the run's counters and pass fixed floors.
 */
#include "tests/collect/web/CrawlFixture.h"

#include "collect/lists/UrlText.h"

#include <random>

namespace collect::test {
namespace {

// Pages stitched from pieces of real and broken markup, and random bytes, from a fixed seed.
class PageMaker {
public:
    // With a fixed seed, std::mt19937 gives the same sequence on every run, so a failing address
    // comes back on the next run too.
    explicit PageMaker(unsigned seed) : random_(seed) {}

    QByteArray page()
    {
        QByteArray page;
        // Gives 0 to 39 pieces, so some pages are empty and take ParsePage's no-source path
        // instead of being parsed.
        const int count = int(random_() % 40);
        for (int i = 0; i < count; ++i)
            page.append(random_() % 2 ? link() : junk());
        return page;
    }

    QByteArray pageUrl()
    {
        static const char *const urls[] = {
            "http://hosta/a/b.html",     "https://hosta/", "http://hosta:80/x/../y/z.htm", "http://hostb/deep/er/",
            "https://hostc:8443/p.html", "http://hosta",
        };
        // std::size keeps the index inside the six addresses. For level 0 the host is not taken
        // from this address but from the start host (see the test loop).
        return urls[random_() % std::size(urls)];
    }

    // Distance 0, 1 or 2.
    int level() { return int(random_() % 3); }

private:
    // N is deduced from the array, so random_() % N always indexes inside it.
    template <size_t N>
    const char *pick(const char *const (&pieces)[N])
    {
        return pieces[random_() % N];
    }

    // A tag with an href or src whose value is made of address pieces, well formed or not.
    QByteArray link()
    {
        static const char *const openers[] = {
            "<a href=", "<A HREF=\"", "<img src=", "<img SRC='", "<x href =\"", "<a href="};
        static const char *const parts[] = {
            "/",
            "//",
            "../",
            "./",
            "/../",
            "/./",
            "~",
            "sub/",
            "..",
            ".",
            "#top",
            "?q=1",
            ":80",
            ":443",
            "http://",
            "https://",
            "HTTP://",
            "hostb",
            "127.0.0.1:8080",
            "mailto:",
            "javascript:",
            "\x8e\xca\x90\x5e",
            "写真",
            "%20",
            "&amp;",
            "\t",
            " ",
            "\"",
            "x",
            // Normalised once, it still holds a default port.
            "http://./.:80/:80/y.jpg",
        };
        static const char *const endings[] = {".html", ".HTM", "/", ".jpg", ".GIF", ".bmp", ".php", ""};
        static const char *const closers[] = {">", "\">", "' >", " alt=x>", ""};
        QByteArray tag = pick(openers);
        // Adds zero to five pieces. With zero, the value is only the ending, which may be the
        // empty string.
        for (int part = int(random_() % 6); part > 0; --part)
            tag.append(pick(parts));
        // One closer is empty, so a tag can run straight into the next piece without ever closing.
        return tag.append(pick(endings)).append(pick(closers));
    }

    QByteArray junk()
    {
        static const char *const pieces[] = {"<", ">", "</a>", "=", "\"", " ", "\r\n", "<p>", "text", "src=", "href="};
        // One piece in four is a single byte from 0 to 255, which can be NUL or a byte that is not
        // valid text.
        if (random_() % 4 == 0)
            return QByteArray(1, char(random_() % 256));
        return pick(pieces);
    }

    std::mt19937 random_;
};

// One row of a link or picture table, with its URL and Host columns turned back into bytes.
struct ListedAddress {
    QByteArray url;
    QByteArray host;
};

// Reads every row of the named table, in table order, through a db::Table opened on the test's
// session.
QList<ListedAddress> listed(db::Session &session, const QString &tableName)
{
    QList<ListedAddress> addresses;
    db::Table table(session, tableName);
    table.Open();
    for (table.First(); !table.Eof(); table.Next())
        addresses.append(
            {AddressBytes(table.FieldByName("URL").AsString()), AddressBytes(table.FieldByName("Host").AsString())});
    return addresses;
}

bool isAbsolute(QByteArrayView url)
{
    return url.startsWith("http://") || url.startsWith("https://");
}

TEST_F(CrawlTest, EveryAddressRecordedFromAnyPageIsAbsoluteAndNormalised)
{
    run.FStartHost = "hosta";
    PageMaker maker(20261215);
    for (int i = 0; i < 300; ++i) {
        CrawlChannel &ch = channel(1);
        ch.grSource = maker.page();
        ch.grURL = maker.pageUrl();
        ch.grLevel = maker.level();
        // A level-0 page resolves against the start host; a deeper page resolves against the host
        // of its own address.
        ch.grHost = ch.grLevel == 0 ? run.FStartHost : HostOf(ch.grURL);
        // Rows from all pages build up in the same tables. An address met again adds no row, so
        // the tables hold each address once.
        crawler().Parser().ParsePage(1);
    }
    const QList<ListedAddress> links = listed(start.session, "_Link.db");
    const QList<ListedAddress> pictures = listed(start.session, "_LinkIMG.db");
    const auto expectAbsoluteAndNormalised = [](const QByteArray &url) {
        EXPECT_TRUE(isAbsolute(url)) << url.toStdString();
        EXPECT_EQ(NormalizeUrl(url), url);
    };
    // A channel finds each row again by the address it read from it.
    for (const auto &[url, host] : links) {
        expectAbsoluteAndNormalised(url);
        EXPECT_EQ(HostOf(url), host) << url.toStdString();
        EXPECT_TRUE(writers.WriteLinkRecord(host, url, opUpdate, core::mdStarted, 0)) << url.toStdString();
    }
    for (const ListedAddress &picture : pictures) {
        expectAbsoluteAndNormalised(picture.url);
        EXPECT_TRUE(writers.WritePictureRecord(picture.host, picture.url, opUpdate, core::mdStarted))
            << picture.url.toStdString();
    }
    // The floors make sure the generated pages actually produced many rows, so the checks above
    // are not passing on almost nothing.
    EXPECT_GT(links.size(), 300);
    EXPECT_GT(pictures.size(), 200);
    // The counters rise only when a new row is added, so after all pages they must equal the table
    // sizes.
    EXPECT_EQ(run.FFoundCount, links.size());
    EXPECT_EQ(run.FPictureLinkCount, pictures.size());
}

} // namespace
} // namespace collect::test
