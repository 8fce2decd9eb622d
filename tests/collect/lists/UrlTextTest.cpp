// Tables of cases for the address and tag routines: the rules' own examples, the https and
// default-port mends, and the odd input whose results the crawler relies on.

#include "collect/lists/UrlText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace {

// Str copies the viewed bytes into a std::string so gtest can compare and print them. The size is
// passed explicitly, so embedded NUL bytes such as the one in "a\0b"sv stay in the result instead
// of ending it.
std::string Str(QByteArrayView bytes)
{
    return std::string(bytes.data(), size_t(bytes.size()));
}

// View wraps the same bytes without copying, so each string_view in the tables must outlive its
// view. The length comes from the string_view, not from a terminator, so a "\0" inside an sv
// literal stays part of the text.
QByteArrayView View(std::string_view text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

// An address routine's result for each address of a table.
struct Mapping {
    // Both fields point into string literals of the case tables, which live for the whole run.
    std::string_view in, out;
};

// ExpectMappings works with any routine that takes a QByteArrayView and returns bytes Str accepts.
// SCOPED_TRACE prints the input address, so a failing row of a table can be found by its text
// rather than by its index.
template <typename Routine>
void ExpectMappings(std::initializer_list<Mapping> cases, Routine routine)
{
    for (const Mapping &c : cases) {
        SCOPED_TRACE(Str(View(c.in)));
        EXPECT_EQ(Str(routine(View(c.in))), c.out);
    }
}

// SplitAt returns the text before the separator and narrows the view it was given to the text
// after it. With no match, the head is the whole text and the rest is empty, as with "hosta". An
// empty separator behaves the same way. Matching ignores case for ASCII letters only: "HREF" finds
// "href", but the byte 0xC4 does not find 0xE4.
TEST(SplitAt, CutsAtTheFirstSeparatorFoldingOnlyAsciiLetters)
{
    struct Case {
        std::string_view sep, text, head, rest;
    } cases[] = {
        {"/", "hosta/a/b", "hosta", "a/b"},
        {"/", "hosta", "hosta", ""},
        {"//", "a//b//c", "a", "b//c"},
        {"HREF", "a href=x", "a ", "=x"},
        {"href", "A HrEf=x", "A ", "=x"},
        // Latin-1 and Shift-JIS bytes are never folded.
        {"\xC4", "\xE4\xC4x", "\xE4", "x"},
        {"\x82\x60", "\x82\x81\x82\x60z", "\x82\x81", "z"},
        {"", "abc", "abc", ""},
        {"b", "a\0b"sv, "a\0"sv, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Str(View(c.text)));
        // rest starts as the whole text, and SplitAt rewrites it in place. That is why it is
        // checked after the call and not passed as a temporary.
        QByteArrayView rest = View(c.text);
        EXPECT_EQ(Str(collect::SplitAt(View(c.sep), rest)), c.head);
        EXPECT_EQ(Str(rest), c.rest);
    }
}

TEST(CutThrough, DropsThroughTheFirstExactSeparator)
{
    struct Case {
        std::string_view sep, text;
        bool found;
        std::string_view after;
    } cases[] = {
        {"http://", "http://hosta/x", true, "hosta/x"},
        {"HTTP://", "http://hosta", false, "http://hosta"},
        {"<", "a<b<c", true, "b<c"},
        {"<", "abc", false, "abc"},
        {"", "abc", false, "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Str(View(c.text)));
        QByteArrayView text = View(c.text);
        // The call must run before text is read, because it narrows text in place.
        EXPECT_EQ(collect::CutThrough(View(c.sep), text), c.found);
        EXPECT_EQ(Str(text), c.after);
    }
}

TEST(HostOf, TakesTheHostOfHttpAndHttpsAddressesOnly)
{
    ExpectMappings(
        {
            {"http://hosta/a/b/index.html", "hosta"},
            {"http://hosta", "hosta"},
            {"http://hosta:8080/x/", "hosta:8080"},
            {"https://hosta/x", "hosta"},
            {"http://hosta?q=/x", "hosta?q="},
            {"HTTP://HOSTA/x", ""},
            {"ftp://hostc/a", ""},
            {"http:///x.html", ""},
            {"httpd/a.html", ""},
            {"https://", ""},
            {"", ""},
        },
        collect::HostOf);
}

TEST(DirOf, DropsTheLastSegment)
{
    ExpectMappings(
        {
            {"http://hosta/a/b/index.html", "http://hosta/a/b"},
            {"http://hosta/a/", "http://hosta/a"},
            {"http://hosta/", "http://hosta"},
            {"http://hosta", "http://hosta"},
            {"http://hosta/a//b", "http://hosta/a/"},
            {"hosta/a/b", "hosta/a/b//"},
            {"http://", "http://"},
            {"a///b", "a//"},
            {"", "//"},
        },
        collect::DirOf);
}

// Each call returns the text inside the next "<...>" and narrows the buffer to what follows its
// ">". Plain text before a "<" is skipped: "text" never comes back, and the third call returns
// "/a". Trailing text with no "<" after it comes back whole ("plain"). Once the buffer is empty,
// every further call returns "".
TEST(NextTag, ConsumesOneBufferTagByTag)
{
    struct Step {
        std::string_view tag, bufferAfter;
    } steps[] = {
        {"html", R"(<a href="x.html">text</a>plain)"},
        {R"(a href="x.html")", "text</a>plain"},
        {"/a", "plain"},
        {"plain", ""},
        {"", ""},
        {"", ""},
    };
    // The buffer is a view over a literal, so NextTag only moves the view's start and never
    // changes the text.
    QByteArrayView buffer = R"(<html><a href="x.html">text</a>plain)";
    // The steps run in order against the same buffer, so each expectation depends on the calls
    // before it.
    for (const Step &step : steps) {
        SCOPED_TRACE(Str(View(step.tag)));
        EXPECT_EQ(Str(collect::NextTag(buffer)), step.tag);
        EXPECT_EQ(Str(buffer), step.bufferAfter);
    }
}

// The name is found ignoring case, but only after the tag's first byte: "HREF=x" and "href=..." at
// the start give no value. The value starts after the first "=" that follows the name, even one in
// a later word, so "a href x=1" gives "1". A space around "=" also loses the value. A value
// opening with a double quote loses its first and last bytes. Single quotes stay, and a value that
// ends up empty counts as not found.
TEST(AttrValue, TakesTheFirstWordAfterTheFirstEqualsSignAfterTheName)
{
    struct Case {
        std::string_view tag, name;
        bool found;
        std::string_view value;
    } cases[] = {
        {R"(a href="page.html")", "href", true, "page.html"},
        {"A HREF=page.html target=_top", "href", true, "page.html"},
        {R"(img src="pic.jpg" width=10)", "src", true, "pic.jpg"},
        {R"(a class=x href="/a/")", "href", true, "/a/"},
        {"a href='x.html'", "href", true, "'x.html'"},
        {R"(a href = "x y.html")", "href", false, ""},
        {R"(href="x.html")", "href", false, ""},
        {"HREF=x", "href", false, ""},
        {R"(a href="x.html")", "src", false, ""},
        {"", "href", false, ""},
        // The first occurrence of the name counts, also inside another word.
        {R"(img data-src="a.jpg" src="b.jpg")", "src", true, "a.jpg"},
        {"a hreflang=en href=x", "href", true, "en"},
        {"a href x=1", "href", true, "1"},
        {R"(a title="x=y" href=z)", "href", true, "z"},
        // An opening quote drops the last byte, whatever it is.
        {R"(a href="x.html)", "href", true, "x.htm"},
        {R"(a href="x)", "href", false, ""},
        {R"(a href=")", "href", false, ""},
        {R"(a href="")", "href", false, ""},
        {"a href=", "href", false, ""},
        {"a href", "href", false, ""},
        // Only a space ends the word; leading blanks and control bytes are trimmed.
        {"a href=x\nclass=y z", "href", true, "x\nclass=y"},
        {"a href=\t\"x\"", "href", true, "x"},
        {"a href=\r\n  \"x.html\"  ", "href", true, "x.html"},
        {"a\0href=x\0y z"sv, "href", true, "x\0y"sv},
        {"a href=\x82\xa0.html", "HREF", true, "\x82\xa0.html"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Str(View(c.tag)));
        // found is checked with ASSERT so that *value is never read when the routine returned no
        // value.
        const std::optional<QByteArrayView> value = collect::AttrValue(View(c.name), View(c.tag));
        ASSERT_EQ(value.has_value(), c.found);
        if (value) {
            EXPECT_EQ(Str(*value), c.value);
        }
    }
}

// LinksOf looks for href and src in one tag, ignoring case, with each name following the rules
// above. In "href=x src=y", href opens the tag and so gets nothing, while src still gets "y".
// "xsrc=" is one byte short of the five bytes that can carry a value.
TEST(LinksOf, TakesBothValuesOfATag)
{
    struct Case {
        std::string_view tag;
        std::optional<std::string_view> href, src;
    } cases[] = {
        {R"(a href="page.html")", "page.html", std::nullopt},
        {R"(img src="pic.jpg" width=10)", std::nullopt, "pic.jpg"},
        {R"(frame SRC=f.html HREF=x.html)", "x.html", "f.html"},
        // The shortest tags that can hold a value, and one byte less.
        {"xsrc=v", std::nullopt, "v"},
        {"xsrc=", std::nullopt, std::nullopt},
        {"xhref=v", "v", std::nullopt},
        // A name after the last "=" or opening the tag has no value, whatever follows.
        {"a x=1 href", std::nullopt, std::nullopt},
        {"href=x src=y", std::nullopt, "y"},
        // Names across the eight-byte steps of the search, and near misses before them.
        {"abcdefhref=x", "x", std::nullopt},
        {"abcdefghsrc=y", std::nullopt, "y"},
        {"hr hre sr shrEF=a sRc=b", "a", "b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Str(View(c.tag)));
        // Each of href and src is an optional view, checked for presence before its bytes are
        // compared.
        const collect::TagLinks links = collect::LinksOf(View(c.tag));
        ASSERT_EQ(links.href.has_value(), c.href.has_value());
        ASSERT_EQ(links.src.has_value(), c.src.has_value());
        if (links.href) {
            EXPECT_EQ(Str(*links.href), *c.href);
        }
        if (links.src) {
            EXPECT_EQ(Str(*links.src), *c.src);
        }
    }
}

// The text after the last "." must exactly match, ignoring case, an extension of an enabled kind.
// The first flag alone accepts ".JPG" but not ".jpeg". Anything after the extension makes the
// address no picture: a query, a fragment, a backslash or a trailing "/". A "." only in the folder
// name also fails. ".jpg" alone counts, and with no kinds enabled nothing does.
TEST(IsPictureUrl, JudgesByTheExtensionOfEnabledKinds)
{
    const collect::PictureTypes jpegOnly{true, false, false};
    const collect::PictureTypes all{true, true, true};
    const collect::PictureTypes none{};
    struct Case {
        std::string_view url;
        collect::PictureTypes types;
        bool picture;
    } cases[] = {
        {"http://hosta/p/a.JPG", jpegOnly, true},
        {"http://hosta/p/a.jpeg", jpegOnly, false},
        {"http://hosta/p/a.gif", jpegOnly, false},
        {"http://hosta/p/a.jpg?size=2", jpegOnly, false},
        {"http://hosta/dir.v2/a.jpg/", jpegOnly, false},
        {"http://hosta/p/a.Gif", all, true},
        {"http://hosta/p/a.BMP", all, true},
        {"http://hosta/p/a.jpg#x", all, false},
        {"http://hosta/p/a.jpg\\", all, false},
        {"http://hosta:8080/a", all, false},
        {"http://hosta/dir.v2/page", all, false},
        {".jpg", jpegOnly, true},
        {"", all, false},
        {"http://hosta/p/a.jpg", none, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Str(View(c.url)));
        // The same PictureTypes value is copied into each case, so one table row can use a
        // different set of enabled kinds from the next.
        EXPECT_EQ(collect::IsPictureUrl(View(c.url), c.types), c.picture);
    }
}

// The result runs from the last "." to the end, but only when one to eight ASCII letters or digits
// follow it. ".abcdefgh" stays, while a ninth byte, a "?", a "/", an empty tail or the byte 0xE9
// all give "". For "hosta.com/a", the "/" after the dot rules the address out.
TEST(PictureFileExtension, KeepsOnlyShortLetterAndDigitExtensions)
{
    ExpectMappings(
        {
            {"http://hosta/p/a.JPG", ".JPG"},
            {"http://hosta/p/a.jpeg", ".jpeg"},
            {"http://hosta/p/a.tar.gz2", ".gz2"},
            {"http://hosta/p/a.abcdefgh", ".abcdefgh"},
            {"http://hosta/p/a.abcdefghi", ""},
            {"http://hosta/p/a.jpg?size=2", ""},
            {"http://hosta/p/a./../../x", ""},
            {"http://hosta/p/a.", ""},
            {"http://hosta/p/a.j\xE9", ""},
            {"http://hosta/a", ""},
            {"http://hosta.com/a", ""},
        },
        collect::PictureFileExtension);
}

TEST(MakeAbsoluteUrl, ResolvesLinksAgainstThePageTheyWereFoundOn)
{
    const collect::LinkOrigin page{"hosta", "http://hosta/a/b/index.html", 1, "hosta"};
    const collect::LinkOrigin securePage{"hosta", "https://hosta/a/index.html", 1, "hosta"};
    // At distance 0 the page's own host counts, whatever the row holds.
    const collect::LinkOrigin startPage{"", "http://hosta:8080/a/b.html", 0, "hosta"};
    const collect::LinkOrigin hostlessStart{"", "http:///a/b.html", 0, "hosts"};
    // At distance 2, the row's host "hostb" replaces the page's own "hosta" for root-relative
    // links.
    const collect::LinkOrigin farPage{"hostb", "http://hosta/a/b.html", 2, "hosta"};
    struct Case {
        // The cases keep references, so the named origins above must outlive the array.
        const collect::LinkOrigin &origin;
        std::string_view link, url;
    } cases[] = {
        {page, "/x/y.html", "http://hosta/x/y.html"},
        {page, "~user/page.html", "http://hosta/~user/page.html"},
        {page, "sub/page.html", "http://hosta/a/b/sub/page.html"},
        {page, "../up.html", "http://hosta/a/up.html"},
        {page, "../../../up.html", "http://hosta/up.html"},
        {page, "./x.html", "http://hosta/a/b/x.html"},
        {page, "http://hostb/z.html", "http://hostb/z.html"},
        {page, "https://hostb/z.html", "https://hostb/z.html"},
        {page, "http://hostb:80/z.html", "http://hostb/z.html"},
        {page, "HTTP://HOSTB/z.html", "http://hosta/a/b/HTTP://HOSTB/z.html"},
        {page, "httpd/a.html", "http://hosta/a/b/httpd/a.html"},
        {page, "", "http://hosta/a/b/"},
        {page, "?q=1", "http://hosta/a/b/?q=1"},
        {page, "mailto:x", "http://hosta/a/b/mailto:x"},
        {page, "//hostb/p.html", "http://hostb/p.html"},
        {page, "//hostb:80/p.html", "http://hostb/p.html"},
        {securePage, "/x.html", "https://hosta/x.html"},
        {securePage, "~u/p.html", "https://hosta/~u/p.html"},
        {securePage, "sub/p.html", "https://hosta/a/sub/p.html"},
        {securePage, "//hostb/p", "https://hostb/p"},
        {securePage, "//hostb:443/p", "https://hostb/p"},
        {startPage, "/x.html", "http://hosta:8080/x.html"},
        {startPage, "~u/", "http://hosta:8080/~u/"},
        {hostlessStart, "/x.html", "http://hosts/x.html"},
        {farPage, "/x.html", "http://hostb/x.html"},
    };
    for (const Case &c : cases) {
        // The trace joins the page address and the link, because the same link resolves
        // differently on each origin.
        SCOPED_TRACE(Str(c.origin.url) + " + " + Str(View(c.link)));
        EXPECT_EQ(Str(collect::MakeAbsoluteUrl(c.origin, View(c.link))), c.url);
    }
}

TEST(NormalizeUrl, DropsDefaultPortsAndResolvesDotSteps)
{
    ExpectMappings(
        {
            {"http://hosta:80/a/b/../c.html", "http://hosta/a/c.html"},
            {"http://hosta/a/./b.html", "http://hosta/a/b.html"},
            {"http://hosta/../x.html", "http://hosta/x.html"},
            {"http://hosta/a/b/c/../../d.html", "http://hosta/a/d.html"},
            // Every "/../" step runs before the "/./" steps.
            {"http://hosta/a/./../b.html", "http://hosta/a/b.html"},
            {"http://hosta/a/.././b", "http://hosta/b"},
            {"http://hosta/././x", "http://hosta/x"},
            {"http://hosta/a/../../../x", "http://hosta/x"},
            {"http://hosta/a//../b", "http://hosta/a/b"},
            {"http://hosta/a/..b/../c", "http://hosta/a/c"},
            {"http://hosta/a/.../b", "http://hosta/a/.../b"},
            {"http://./x", "http://x"},
            // Each pass can bring a further step to light; the address settles.
            {"http://./.:80/:80/y.jpg", "http:///y.jpg"},
            {"a/../b", "a///b"},
            // A default port goes only where it ends the authority of its own scheme.
            {"http://hosta:8080/a.html", "http://hosta:8080/a.html"},
            {"http://hosta:800/a", "http://hosta:800/a"},
            {"http://hosta/a:80/x", "http://hosta/a:80/x"},
            {"http://hosta/?p=:80", "http://hosta/?p=:80"},
            {"http://hosta:80", "http://hosta"},
            {"http://hosta:80?q=1", "http://hosta?q=1"},
            {"http://hosta:80#f", "http://hosta#f"},
            {"http://user:pw@hosta:80/x", "http://user:pw@hosta/x"},
            {"https://hosta:443/x", "https://hosta/x"},
            {"https://hosta:80/x", "https://hosta:80/x"},
            {"http://hosta:443/x", "http://hosta:443/x"},
            {"HTTP://hosta:80/x", "HTTP://hosta:80/x"},
            {"hosta:80/x", "hosta:80/x"},
            // Case, "//" in the path, fragments and queries stay.
            {"http://Hosta/A//b#f?x", "http://Hosta/A//b#f?x"},
            {"", ""},
        },
        collect::NormalizeUrl);
}

} // namespace
