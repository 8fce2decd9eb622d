// The one-pass tag walk against the tag-at-a-time form on copied buffers, the linear address
// normaliser against a step-by-step transcription of its rules, and fixed-seed random and
// mutated pages and addresses (NUL bytes, unclosed tags and quotes, huge values) through all of
// the routines.

#include "collect/lists/UrlText.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

// Copies the bytes into a std::string by size, so NUL bytes survive and show in failed
// comparisons.
std::string Str(QByteArrayView bytes)
{
    return std::string(bytes.data(), size_t(bytes.size()));
}

// Walks the page with TagCursor and checks that each non-empty tag points inside the page, so the
// cursor hands out views rather than copies. Empty tags, as in '<>x', are kept.
std::vector<std::string> CursorTags(QByteArrayView page)
{
    std::vector<std::string> tags;
    collect::TagCursor cursor(page);
    while (const std::optional<QByteArrayView> tag = cursor.Next()) {
        if (!tag->isEmpty()) {
            EXPECT_GE(tag->data(), page.data()) << "a tag is a view into the page";
            EXPECT_LE(tag->data() + tag->size(), page.data() + page.size());
        }
        tags.push_back(Str(*tag));
    }
    return tags;
}

// The walk as the tag routine describes it: the page consumed from the front of a buffer that
// holds a copy of the rest, until a call gives an empty tag with an empty buffer.
std::vector<std::string> CopyingWalkTags(const QByteArray &page)
{
    std::vector<std::string> tags;
    QByteArray buffer = page;
    for (;;) {
        QByteArrayView rest = buffer;
        // NextTag advances the view; the remainder is then copied back into buffer, so each call
        // copies the whole rest of the page.
        const QByteArray tag = collect::NextTag(rest).toByteArray();
        buffer = rest.toByteArray();
        // An empty tag with text still left, as '<>x' gives first, is recorded and the walk goes
        // on.
        if (tag.isEmpty() && buffer.isEmpty())
            return tags;
        tags.push_back(tag.toStdString());
    }
}

// The attribute rule step by step on the exported cutting routines.
std::optional<std::string> StepByStepAttrValue(QByteArrayView name, QByteArrayView tag)
{
    // No value unless SplitAt leaves a non-empty head before the name and an '=' follows.
    QByteArrayView rest = tag;
    if (collect::SplitAt(name, rest).isEmpty() || !collect::CutThrough("=", rest))
        return std::nullopt;
    while (!rest.isEmpty() && static_cast<unsigned char>(rest.front()) <= ' ')
        rest = rest.sliced(1);
    QByteArrayView value = collect::SplitAt(" ", rest);
    // A leading quote makes the value its inner bytes, dropping the first and last byte whether or
    // not the last is a quote. A value of two bytes or fewer, such as '"a' taken from '= "a b"',
    // becomes empty and gives no value.
    if (value.startsWith('"'))
        value = value.size() > 2 ? value.sliced(1, value.size() - 2) : QByteArrayView();
    if (value.isEmpty())
        return std::nullopt;
    return Str(value);
}

std::optional<std::string> OptionalStr(const std::optional<QByteArrayView> &value)
{
    return value ? std::optional(Str(*value)) : std::nullopt;
}

// Both ways of taking a tag's links agree with the rule, and give views into the tag.
void CheckLinksOf(QByteArrayView tag)
{
    // LinksOf must give the same href and src as separate AttrValue calls, both must match the
    // step-by-step rule, and the views must start at the same byte.
    const collect::TagLinks links = collect::LinksOf(tag);
    const std::optional<QByteArrayView> href = collect::AttrValue("href", tag);
    const std::optional<QByteArrayView> src = collect::AttrValue("src", tag);
    ASSERT_EQ(OptionalStr(href), StepByStepAttrValue("href", tag));
    ASSERT_EQ(OptionalStr(src), StepByStepAttrValue("src", tag));
    ASSERT_EQ(OptionalStr(links.href), OptionalStr(href));
    ASSERT_EQ(OptionalStr(links.src), OptionalStr(src));
    if (links.href) {
        EXPECT_EQ(links.href->data(), href->data());
    }
    if (links.src) {
        EXPECT_EQ(links.src->data(), src->data());
    }
}

// Where the default port stands that ends an http(s) address's authority, when it does.
std::optional<std::pair<qsizetype, qsizetype>> DefaultPortSpan(const QByteArray &url)
{
    const bool secure = url.startsWith("https://");
    if (!secure && !url.startsWith("http://"))
        return std::nullopt;
    const QByteArray port = secure ? ":443" : ":80";
    qsizetype end = secure ? 8 : 7;
    while (end < url.size() && url[end] != '/' && url[end] != '?' && url[end] != '#')
        ++end;
    if (!url.left(end).sliced(secure ? 8 : 7).endsWith(port))
        return std::nullopt;
    return std::pair(end - port.size(), port.size());
}

QByteArray StepByStepDirOf(QByteArray url)
{
    QByteArrayView rest = url;
    QByteArray result = collect::SplitAt("//", rest).toByteArray() + "//";
    result += collect::SplitAt("/", rest).toByteArray();
    while (rest.contains('/'))
        result += "/" + collect::SplitAt("/", rest).toByteArray();
    return result;
}

QByteArray StepByStepNormalizeOnce(QByteArray url)
{
    if (const auto port = DefaultPortSpan(url))
        url.remove(port->first, port->second);
    while (url.contains("/../")) {
        QByteArrayView rest = url;
        const QByteArray head = collect::SplitAt("/../", rest).toByteArray();
        url = StepByStepDirOf(head) + "/" + rest.toByteArray();
    }
    // Each '/./' is then replaced by a single '/'.
    while (url.contains("/./")) {
        QByteArrayView rest = url;
        const QByteArray head = collect::SplitAt("/./", rest).toByteArray();
        url = head + "/" + rest.toByteArray();
    }
    return url;
}

// The rules above, applied again until the address no longer changes.
QByteArray StepByStepNormalize(QByteArray url)
{
    // Reapplied until the address stops changing, because dropping '/./' can leave a new '/../'.
    // NormalizeUrl must reach the same result.
    for (QByteArray next = StepByStepNormalizeOnce(url); next != url; next = StepByStepNormalizeOnce(url))
        url = next;
    return url;
}

// Pages whose splits trip a naive tag scan: stray '<' or '>', an empty tag, quotes that do not
// protect '>', a comment, embedded NULs and text after the last '>'.
const std::vector<QByteArray> kTrickyPages = {
    R"(<html><a href="x.html">text</a>plain)",
    "",
    "plain",
    "<a>",
    "<",
    "<>x",
    ">>>",
    "a>b>c",
    "<a <b>",
    "x<y",
    "<a>text>",
    R"(<img src="a>b.jpg">)",
    "<!-- <a href=x> -->",
    QByteArray("<a>\0<b\0c>", 9),
    "<a><",
    "<a>>>",
    "<a>><b>",
    "<<<a",
    "<a>\n<b>\n",
};

TEST(TagCursor, WalksTrickyPagesAsTheTagRoutineDoes)
{
    // Text between a '>' and the next '<' is skipped, and text after the last '>' is a final item
    // ('a>b>c' gives only 'c'). A '<' with nothing after it gives nothing, and a '>' inside quotes
    // still ends the tag.
    const std::vector<std::vector<std::string>> expected = {
        {"html", R"(a href="x.html")", "/a", "plain"},
        {},
        {"plain"},
        {"a"},
        {},
        {"", "x"},
        {},
        {"c"},
        {"b"},
        {"y"},
        {"a", "text"},
        {R"(img src="a)", R"(b.jpg")"},
        {"a href=x", " --"},
        {"a", "b\0c"s},
        {"a"},
        {"a"},
        {"a", "b"},
        {"a"},
        {"a", "b", "\n"},
    };
    ASSERT_EQ(expected.size(), kTrickyPages.size());
    for (size_t i = 0; i < kTrickyPages.size(); ++i) {
        SCOPED_TRACE(kTrickyPages[i].toStdString());
        EXPECT_EQ(CursorTags(kTrickyPages[i]), expected[i]);
        EXPECT_EQ(CopyingWalkTags(kTrickyPages[i]), expected[i]);
    }
}

// Builds pages and addresses from the bytes and words that make the routines branch.
class Fuzzer {
public:
    // Draws up to maxTokens pieces; one in eight is a random byte, the rest are tokens that steer
    // the tag, attribute and address branches.
    QByteArray Text(int maxTokens)
    {
        static constexpr std::string_view kTokens[] = {
            "<", ">", "\"", "=", " ", "href", "HREF", "src", "/", "../", "./", "//", "/../",
            "http://", "https://", "HTTP://", ":80", ":443", ":8080", "~", ".jpg", ".GIF",
            ".bmp", "a", "x.html", "\0"sv, "\xff", "\x82\xa0", "\t", "\n", "?", "#", ".", ":",
            "\\",
        };
        QByteArray text;
        for (int n = Below(maxTokens + 1); n > 0; --n) {
            if (Below(8) == 0) {
                text.append(char(Below(256)));
            } else {
                const std::string_view token = kTokens[Below(std::size(kTokens))];
                text.append(token.data(), qsizetype(token.size()));
            }
        }
        return text;
    }

    // Applies one to five edits at random offsets: insert up to three tokens, remove up to five
    // bytes, or overwrite one byte.
    QByteArray Mutated(QByteArray text)
    {
        for (int n = 1 + Below(5); n > 0; --n) {
            const qsizetype at = Below(int(text.size()) + 1);
            switch (Below(3)) {
            case 0:
                text.insert(at, Text(3));
                break;
            case 1:
                text.remove(at, Below(6));
                break;
            default:
                if (at < text.size())
                    text[at] = char(Below(256));
            }
        }
        return text;
    }

    // A uniform value in 0..bound-1; bound must be positive.
    int Below(size_t bound) { return int(std::uniform_int_distribution<size_t>(0, bound - 1)(random_)); }

private:
    // A fixed seed, so every run builds the same inputs and a failure repeats.
    std::mt19937 random_{20240611};
};

// Bases for resolving links, down to ones with an empty host and no path.
const collect::LinkOrigin kOrigins[] = {
    {"hosta", "http://hosta/a/b/index.html", 1, "hosta"},
    {"hostb", "https://hostb/x/", 2, "hosta"},
    {"", "http://hosta:80/", 0, "hosta"},
    {"", "https:///", 0, ""},
    {"", "http://", 0, ""},
};

// Every address made from a link on an http(s) page is absolute and normalises to itself.
void CheckAddressesFrom(QByteArrayView link)
{
    for (const collect::LinkOrigin &origin : kOrigins) {
        const QByteArray url = collect::MakeAbsoluteUrl(origin, link);
        ASSERT_TRUE(url.startsWith("http://") || url.startsWith("https://")) << url.toStdString();
        EXPECT_FALSE(url.contains("/../") || url.contains("/./")) << url.toStdString();
        const QByteArray again = collect::NormalizeUrl(url);
        EXPECT_EQ(Str(again), Str(url));
    }
}

void CheckPage(const QByteArray &page)
{
    SCOPED_TRACE(page.toStdString());
    const std::vector<std::string> tags = CursorTags(page);
    ASSERT_EQ(tags, CopyingWalkTags(page));
    for (const std::string &tag : tags) {
        CheckLinksOf(QByteArrayView(tag.data(), qsizetype(tag.size())));
        for (QByteArrayView name : {QByteArrayView("href"), QByteArrayView("src")}) {
            const QByteArrayView tagView(tag.data(), qsizetype(tag.size()));
            const std::optional<QByteArrayView> value = collect::AttrValue(name, tagView);
            if (!value)
                continue;
            ASSERT_FALSE(value->isEmpty());
            ASSERT_GE(value->data(), tagView.data());
            ASSERT_LE(value->data() + value->size(), tagView.data() + tagView.size());
            // These two results are not checked; the calls run only so that a bad read on these
            // values shows.
            collect::IsPictureUrl(*value, {true, true, true});
            collect::PictureFileExtension(*value);
            CheckAddressesFrom(*value);
        }
    }
}

// 1500 generated pages, then 1500 mutations of the tricky pages.
TEST(UrlTextProperties, RandomAndMutatedPagesWalkAlikeAndGiveAbsoluteAddresses)
{
    Fuzzer fuzzer;
    for (int i = 0; i < 1500; ++i)
        CheckPage(fuzzer.Text(120));
    for (int i = 0; i < 1500; ++i)
        CheckPage(fuzzer.Mutated(kTrickyPages[size_t(fuzzer.Below(kTrickyPages.size()))]));
}

// The names, their "=" and the tag's end at every offset and in every case mix, in tags held in
// buffers of their own size, so that a read past the end shows under a sanitizer.
TEST(UrlTextProperties, TagLinksAgreeWithTheAttributeRuleAtEveryOffset)
{
    const std::string_view names[] = {"href", "HREF", "hReF", "src", "SRC", "sRc", "hrf", "sr"};
    const std::string_view tails[] = {
        "", "=", "=x", "=\"x\"", "= \"a b\" ", "x=y", " = z", "=\"", "=\"\"", "==\x82",
    };
    Fuzzer fuzzer;
    for (int offset = 0; offset < 20; ++offset) {
        for (std::string_view first : names) {
            for (std::string_view second : names) {
                for (std::string_view tail : tails) {
                    std::string tag;
                    for (int i = 0; i < offset; ++i)
                        tag += "ahrs= \"c"[fuzzer.Below(8)];
                    // Each tag holds two names, each followed by the tail: 20 offsets × 8 × 8
                    // names × 10 tails give 12,800 tags.
                    tag.append(first).append(tail).append(second).append(tail);
                    SCOPED_TRACE(tag);
                    // A vector of exactly the tag's length, so a read one past the end leaves the
                    // allocation.
                    const std::vector<char> exact(tag.begin(), tag.end());
                    CheckLinksOf(QByteArrayView(exact.data(), qsizetype(exact.size())));
                }
            }
        }
    }
}

TEST(UrlTextProperties, RandomAddressesNormaliseAsTheStepByStepRules)
{
    Fuzzer fuzzer;
    for (int i = 0; i < 3000; ++i) {
        QByteArray url = fuzzer.Text(30);
        // Even i get a scheme, http when i is divisible by 4 and https otherwise; odd i stay
        // without one.
        if (i % 2 == 0)
            url.prepend(i % 4 == 0 ? "http://" : "https://");
        SCOPED_TRACE(url.toStdString());
        ASSERT_EQ(Str(collect::DirOf(url)), Str(StepByStepDirOf(url)));
        ASSERT_EQ(Str(collect::NormalizeUrl(url)), Str(StepByStepNormalize(url)));
        // HostOf is only run, not checked.
        collect::HostOf(url);
        CheckAddressesFrom(url);
    }
}

TEST(UrlTextProperties, HugeValuesResolveInOnePass)
{
    // Each 'a/../' cancels its own 'a', leaving x.html in the base directory. 150,000 '../' cannot
    // climb past the host, and 150,000 './' leave the directory as it is.
    const QByteArray cancelling = QByteArray("a/../").repeated(100'000) + "x.html";
    const QByteArray climbing = QByteArray("../").repeated(150'000) + "z.html";
    const QByteArray dotted = QByteArray("./").repeated(150'000) + "y.html";
    const QByteArray picture = QByteArray(1 << 19, 'p') + ".jpg";
    // The last href opens a quote that never closes, so its value runs to the end of the page.
    // Dropping the opening quote and the last byte leaves 2^19 - 1 'q's.
    const QByteArray page = "<a href=\"" + cancelling + "\"><a href=" + climbing + " x><a href="
        + dotted + "><img src=" + picture + "><a href=\"" + QByteArray(1 << 19, 'q');

    std::vector<QByteArray> hrefs;
    bool sawPicture = false;
    collect::TagCursor cursor(page);
    while (const std::optional<QByteArrayView> tag = cursor.Next()) {
        if (const auto href = collect::AttrValue("href", *tag))
            hrefs.push_back(collect::MakeAbsoluteUrl(kOrigins[0], *href));
        if (const auto src = collect::AttrValue("src", *tag))
            sawPicture = sawPicture || collect::IsPictureUrl(*src, {true, false, false});
    }
    // Four hrefs: the three closed tags' values and the unclosed one; the img tag has only src.
    ASSERT_EQ(hrefs.size(), 4u);
    EXPECT_EQ(hrefs[0], "http://hosta/a/b/x.html");
    EXPECT_EQ(hrefs[1], "http://hosta/z.html");
    EXPECT_EQ(hrefs[2], "http://hosta/a/b/y.html");
    EXPECT_EQ(hrefs[3], "http://hosta/a/b/" + QByteArray((1 << 19) - 1, 'q'));
    EXPECT_TRUE(sawPicture);

    // A quarter of a million tags: copying the rest of the page at each would not finish.
    const QByteArray manyTags = QByteArray("<a href=x.html>t").repeated(250'000);
    size_t count = 0;
    collect::TagCursor walk(manyTags);
    while (walk.Next())
        ++count;
    EXPECT_EQ(count, 250'001u) << "the text between tags is skipped, the trailing text is one";
}

} // namespace
