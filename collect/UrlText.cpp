#include "collect/UrlText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace collect {

namespace {

constexpr QByteArrayView kHttp = "http://";
constexpr QByteArrayView kHttps = "https://";

constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiLetterOrDigit(char c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsFolded(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

// Qt's own search for a single byte goes through its generic substring routine first; tags are
// short and there are millions of them.
qsizetype IndexOfByte(QByteArrayView text, char c)
{
    const void *at = text.isEmpty() ? nullptr : std::memchr(text.data(), c, size_t(text.size()));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

qsizetype LastIndexOfByte(QByteArrayView text, char c)
{
    const void *at = text.isEmpty() ? nullptr : memrchr(text.data(), c, size_t(text.size()));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

qsizetype IndexOfExact(QByteArrayView text, QByteArrayView sep)
{
    return sep.size() == 1 ? IndexOfByte(text, sep.front()) : text.indexOf(sep);
}

// Pages run to megabytes and every tag is searched for names without regard to case, so the
// places where a name may start are found eight bytes at a time rather than folded one by one.
using Word = std::uint64_t;
constexpr Word kEachByte = ~Word(0) / 0xFF;
constexpr Word kLow7 = kEachByte * 0x7F;
static_assert(std::endian::native == std::endian::little, "byte k of a loaded word is bits 8k..8k+7");

// The high bit of every zero byte of `word`, exactly: no carry crosses from one byte to the next.
Word ZeroBytes(Word word)
{
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The eight bytes of `text` from `at` on, as far as there are any; zero bytes stand for the rest.
Word WordAt(QByteArrayView text, qsizetype at)
{
    constexpr auto kSize = qsizetype(sizeof(Word));
    Word word = 0;
    if (at + kSize <= text.size()) {
        std::memcpy(&word, text.data() + at, sizeof word);
    } else if (text.size() >= kSize) {
        std::memcpy(&word, text.data() + text.size() - kSize, sizeof word);
        word >>= 8 * (at + kSize - text.size());
    } else {
        for (qsizetype i = at; i < text.size(); ++i)
            word |= Word(static_cast<unsigned char>(text[i])) << (8 * (i - at));
    }
    return word;
}

// Finds the first occurrence of each of a few non-empty names in one pass. Setting bit 0x20 folds
// exactly A-Z onto a-z, so a name's first byte, when a letter, is matched that way in all the
// bytes of a word at once; only the places so marked are compared in full.
template <std::size_t N>
class FoldedNamesFinder final {
public:
    constexpr explicit FoldedNamesFinder(const std::array<QByteArrayView, N> &names) : names_(names)
    {
        for (std::size_t k = 0; k < N; ++k) {
            const auto fold = static_cast<unsigned char>(IsAsciiLetter(names[k].front()) ? 0x20 : 0);
            folds_[k] = kEachByte * fold;
            wanted_[k] = kEachByte * (static_cast<unsigned char>(names[k].front()) | fold);
        }
    }

    // Where each name first stands in `text` ending by `end`, or -1.
    std::array<qsizetype, N> FirstIn(QByteArrayView text, qsizetype end) const
    {
        std::array<qsizetype, N> found;
        found.fill(-1);
        std::size_t missing = N;
        for (qsizetype at = 0; at < end && missing > 0; at += sizeof(Word)) {
            const Word word = WordAt(text, at);
            const qsizetype inRange = std::min<qsizetype>(sizeof(Word), end - at);
            const Word marksInRange = inRange == sizeof(Word) ? ~Word(0) : (Word(1) << (8 * inRange)) - 1;
            for (std::size_t k = 0; k < N; ++k) {
                if (found[k] < 0 && (found[k] = FirstInWord(k, text.first(end), at, word, marksInRange)) >= 0)
                    --missing;
            }
        }
        return found;
    }

private:
    // The first place marked in `word` (the bytes from `at`) where name k stands in full.
    qsizetype FirstInWord(std::size_t k, QByteArrayView text, qsizetype at, Word word, Word range) const
    {
        const QByteArrayView name = names_[k];
        for (Word marks = ZeroBytes((word | folds_[k]) ^ wanted_[k]) & range; marks != 0; marks &= marks - 1) {
            const qsizetype place = at + std::countr_zero(marks) / 8;
            if (place + name.size() <= text.size()
                && EqualsFolded(text.sliced(place + 1, name.size() - 1), name.sliced(1)))
                return place;
        }
        return -1;
    }

    std::array<QByteArrayView, N> names_;
    std::array<Word, N> folds_{};
    std::array<Word, N> wanted_{};
};

qsizetype IndexOfFolded(QByteArrayView text, QByteArrayView sep)
{
    if (sep.isEmpty())
        return -1;
    if (std::none_of(sep.begin(), sep.end(), IsAsciiLetter))
        return IndexOfExact(text, sep);
    return FoldedNamesFinder<1>({sep}).FirstIn(text, text.size())[0];
}

constexpr QByteArrayView kHref = "href";
constexpr QByteArrayView kSrc = "src";
constexpr FoldedNamesFinder<2> kLinkNames({kHref, kSrc});

// "http://" or "https://" when the address begins with it (lower case only), else empty.
QByteArrayView SchemePrefix(QByteArrayView url)
{
    if (url.startsWith(kHttp))
        return kHttp;
    if (url.startsWith(kHttps))
        return kHttps;
    return {};
}

// The trimming of the original's text functions: every byte up to and including the space.
QByteArrayView TrimLeft(QByteArrayView text)
{
    const auto kept = std::find_if(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) > ' '; });
    return text.sliced(kept - text.begin());
}

// The first word after the first "=" that follows the name found at `nameAt`, without its
// enclosing double quotes; nothing when the name was not found, opens the tag or has no value.
std::optional<QByteArrayView> ValueAfterName(QByteArrayView tag, qsizetype nameAt, qsizetype nameSize)
{
    if (nameAt <= 0)
        return std::nullopt;
    QByteArrayView rest = tag.sliced(nameAt + nameSize);
    // The "=" mostly follows the name at once, nearer than a library call pays off.
    const auto equals = std::find(rest.begin(), rest.end(), '=');
    if (equals == rest.end())
        return std::nullopt;
    rest = rest.sliced(equals - rest.begin() + 1);
    rest = TrimLeft(rest);
    QByteArrayView value = SplitAt(" ", rest);
    if (value.startsWith('"'))
        value = value.size() > 2 ? value.sliced(1, value.size() - 2) : QByteArrayView();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// From the last ".", "\" or ":" when that one is a "."; "/" does not end an extension.
QByteArrayView ExtensionOf(QByteArrayView url)
{
    for (qsizetype i = url.size() - 1; i >= 0; --i) {
        if (url[i] == '.')
            return url.sliced(i);
        if (url[i] == '\\' || url[i] == ':')
            break;
    }
    return {};
}

// Resolves links against the page's own host at distance 0, where the start address is listed
// without a host; elsewhere against the host of the page's row.
QByteArray ResolvingHost(const LinkOrigin &origin)
{
    if (origin.level != 0)
        return origin.host.toByteArray();
    const QByteArray own = HostOf(origin.url);
    return own.isEmpty() ? origin.startHost.toByteArray() : own;
}

QByteArray WithoutDefaultPort(QByteArrayView url)
{
    QByteArray result = url.toByteArray();
    const QByteArrayView scheme = SchemePrefix(url);
    if (scheme.isEmpty())
        return result;
    const QByteArrayView port = scheme == kHttps ? QByteArrayView(":443") : QByteArrayView(":80");
    const auto authorityEnd = std::find_if(url.begin() + scheme.size(), url.end(), [](char c) {
        return c == '/' || c == '?' || c == '#';
    });
    const QByteArrayView authority(url.begin() + scheme.size(), authorityEnd);
    if (authority.endsWith(port))
        result.remove(authorityEnd - url.begin() - port.size(), port.size());
    return result;
}

// Rebuilds an address byte by byte while resolving each "/../" as `DirOf` of what precedes it
// plus "/". Resolving never exposes an earlier "/../", so the first one is always the one just
// appended; the slash positions and the first "//" are kept so that each step costs O(1)
// amortised, which keeps a hostile address of megabytes linear.
class DotDotResolver final {
public:
    explicit DotDotResolver(qsizetype capacity) { text_.reserve(capacity); }

    void Append(char c)
    {
        if (c == '/') {
            if (firstDoubleSlash_ < 0 && text_.endsWith('/'))
                firstDoubleSlash_ = text_.size() - 1;
            slashes_.push_back(text_.size());
        }
        text_.append(c);
        if (c == '/' && text_.endsWith("/../"))
            ResolveLast();
    }

    QByteArray Take() { return std::move(text_); }

private:
    void ResolveLast()
    {
        Truncate(text_.size() - 4);
        if (firstDoubleSlash_ < 0) {
            // DirOf appends "//" to an address without one; then comes the joining "/".
            for (int i = 0; i < 3; ++i)
                Append('/');
        } else if (slashes_.back() >= firstDoubleSlash_ + 2) {
            // The last segment goes; its slash stays to join the rest.
            Truncate(slashes_.back() + 1);
        } else {
            // Nothing but a host after "//": DirOf keeps it whole.
            Append('/');
        }
    }

    void Truncate(qsizetype size)
    {
        text_.truncate(size);
        while (!slashes_.empty() && slashes_.back() >= size)
            slashes_.pop_back();
        if (firstDoubleSlash_ + 1 >= size)
            firstDoubleSlash_ = -1;
    }

    QByteArray text_;
    std::vector<qsizetype> slashes_;
    qsizetype firstDoubleSlash_ = -1;
};

QByteArray WithoutDotDotSteps(QByteArrayView url)
{
    DotDotResolver resolver(url.size());
    for (char c : url)
        resolver.Append(c);
    return resolver.Take();
}

// Each "/./" becomes "/"; the next one can only begin at the slash that stays.
QByteArray WithoutDotSteps(QByteArrayView url)
{
    QByteArray result;
    result.reserve(url.size());
    for (char c : url) {
        result.append(c);
        if (c == '/' && result.endsWith("/./"))
            result.chop(2);
    }
    return result;
}

} // namespace

QByteArrayView SplitAt(QByteArrayView sep, QByteArrayView &rest)
{
    const qsizetype at = IndexOfFolded(rest, sep);
    const QByteArrayView head = at < 0 ? rest : rest.first(at);
    rest = at < 0 ? rest.sliced(rest.size()) : rest.sliced(at + sep.size());
    return head;
}

bool CutThrough(QByteArrayView sep, QByteArrayView &text)
{
    const qsizetype at = sep.isEmpty() ? -1 : IndexOfExact(text, sep);
    if (at < 0)
        return false;
    text = text.sliced(at + sep.size());
    return true;
}

QByteArray HostOf(QByteArrayView url)
{
    const QByteArrayView scheme = SchemePrefix(url);
    if (scheme.isEmpty())
        return {};
    QByteArrayView rest = url.sliced(scheme.size());
    return SplitAt("/", rest).toByteArray();
}

QByteArray DirOf(QByteArrayView url)
{
    const qsizetype doubleSlash = url.indexOf("//");
    if (doubleSlash < 0)
        return url.toByteArray() + "//";
    const qsizetype lastSlash = url.lastIndexOf('/');
    return (lastSlash >= doubleSlash + 2 ? url.first(lastSlash) : url).toByteArray();
}

QByteArrayView NextTag(QByteArrayView &buffer)
{
    // Pieces end at each ">"; the tag is what follows the last "<" of the first piece holding one,
    // or the last piece as it is when the buffer runs out first.
    for (;;) {
        const qsizetype close = IndexOfByte(buffer, '>');
        const QByteArrayView piece = close < 0 ? buffer : buffer.first(close);
        buffer = buffer.sliced(close < 0 ? buffer.size() : close + 1);
        if (const qsizetype open = LastIndexOfByte(piece, '<'); open >= 0)
            return piece.sliced(open + 1);
        if (buffer.isEmpty())
            return piece;
    }
}

std::optional<QByteArrayView> TagCursor::Next()
{
    const QByteArrayView tag = NextTag(rest_);
    if (tag.isEmpty() && rest_.isEmpty())
        return std::nullopt;
    return tag;
}

std::optional<QByteArrayView> AttrValue(QByteArrayView name, QByteArrayView tag)
{
    return ValueAfterName(tag, IndexOfFolded(tag, name), name.size());
}

TagLinks LinksOf(QByteArrayView tag)
{
    // A name with no "=" after it has no value, so the search ends at the last one.
    const auto [href, src] = kLinkNames.FirstIn(tag, std::max<qsizetype>(LastIndexOfByte(tag, '='), 0));
    return {ValueAfterName(tag, href, kHref.size()), ValueAfterName(tag, src, kSrc.size())};
}

bool IsPictureUrl(QByteArrayView url, PictureTypes types)
{
    const QByteArrayView extension = ExtensionOf(url);
    return (types.jpeg && EqualsFolded(extension, ".jpg"))
        || (types.gif && EqualsFolded(extension, ".gif"))
        || (types.bmp && EqualsFolded(extension, ".bmp"));
}

QByteArray PictureFileExtension(QByteArrayView url)
{
    const QByteArrayView extension = ExtensionOf(url);
    const QByteArrayView letters = extension.isEmpty() ? extension : extension.sliced(1);
    const bool usable = !letters.isEmpty() && letters.size() <= 8
        && std::all_of(letters.begin(), letters.end(), IsAsciiLetterOrDigit);
    return usable ? extension.toByteArray() : QByteArray();
}

QByteArray MakeAbsoluteUrl(const LinkOrigin &origin, QByteArrayView link)
{
    if (!SchemePrefix(link).isEmpty())
        return NormalizeUrl(link);
    QByteArray url = origin.url.startsWith(kHttps) ? "https:" : "http:";
    if (link.startsWith("//"))
        url.append(link);
    else if (link.startsWith('/'))
        url.append("//").append(ResolvingHost(origin)).append(link);
    else if (link.startsWith('~'))
        url.append("//").append(ResolvingHost(origin)).append('/').append(link);
    else
        url = DirOf(origin.url).append('/').append(link);
    return NormalizeUrl(url);
}

QByteArray NormalizeUrl(QByteArrayView url)
{
    return WithoutDotSteps(WithoutDotDotSteps(WithoutDefaultPort(url)));
}

} // namespace collect
