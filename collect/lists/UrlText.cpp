#include "collect/lists/UrlText.h"

#include <algorithm>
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
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// Qt's own search for a single byte goes through its generic substring routine first; the page
// walk searches millions of times.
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

qsizetype IndexOfFolded(QByteArrayView text, QByteArrayView sep)
{
    if (sep.isEmpty())
        return -1;
    if (std::none_of(sep.begin(), sep.end(), IsAsciiLetter))
        return text.indexOf(sep);
    const char first = FoldAscii(sep.front());
    for (qsizetype i = 0; i + sep.size() <= text.size(); ++i) {
        if (FoldAscii(text[i]) == first && EqualsFolded(text.sliced(i, sep.size()), sep))
            return i;
    }
    return -1;
}

// Inside a tag the distances are short, and a library call costs more than stepping through a
// few words: these scans read eight bytes at a time.
using Word = std::uint64_t;
constexpr auto kWordSize = qsizetype(sizeof(Word));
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
    Word word = 0;
    if (at + kWordSize <= text.size()) {
        std::memcpy(&word, text.data() + at, sizeof word);
    } else if (text.size() >= kWordSize) {
        std::memcpy(&word, text.data() + text.size() - kWordSize, sizeof word);
        word >>= 8 * (at + kWordSize - text.size());
    } else {
        for (qsizetype i = at; i < text.size(); ++i)
            word |= Word(static_cast<unsigned char>(text[i])) << (8 * (i - at));
    }
    return word;
}

qsizetype LastIndexOfByteInWords(QByteArrayView text, char c)
{
    const Word wanted = kEachByte * static_cast<unsigned char>(c);
    qsizetype end = text.size();
    for (; end >= kWordSize; end -= kWordSize) {
        Word word;
        std::memcpy(&word, text.data() + end - kWordSize, sizeof word);
        if (const Word marks = ZeroBytes(word ^ wanted))
            return end - 1 - std::countl_zero(marks) / 8;
    }
    while (--end >= 0 && text[end] != c) {
    }
    return end;
}

// A name of two to eight bytes, set up so that a word of text is compared with it at once,
// letters without regard to case: setting bit 0x20 folds exactly A-Z onto a-z.
class WordName final {
public:
    // A word read from `at` holds whole pairs of bytes starting at the first seven places.
    static constexpr qsizetype kStride = kWordSize - 1;

    constexpr explicit WordName(QByteArrayView name) : size_(name.size())
    {
        Q_ASSERT(name.size() >= 2 && name.size() <= kWordSize);
        for (qsizetype i = 0; i < name.size(); ++i) {
            const Word fold = IsAsciiLetter(name[i]) ? 0x20 : 0;
            fold_ |= fold << (8 * i);
            folded_ |= (static_cast<unsigned char>(name[i]) | fold) << (8 * i);
            bytes_ |= Word(0xFF) << (8 * i);
        }
    }

    qsizetype size() const { return size_; }

    // The first place among the seven from `at` where the name stands in full in `text` before
    // `end`, or -1; `word` holds the bytes of `text` from `at` on. Places are picked by the
    // name's first two bytes, which few others share.
    qsizetype FirstIn(QByteArrayView text, qsizetype end, qsizetype at, Word word) const
    {
        Word marks = MarksOf(word, 0) & (MarksOf(word, 1) >> 8);
        for (; marks != 0; marks &= marks - 1) {
            const qsizetype place = at + std::countr_zero(marks) / 8;
            if (place + size_ <= end && ((WordAt(text, place) | fold_) & bytes_) == folded_)
                return place;
        }
        return -1;
    }

private:
    // The high bit of each byte of `word` that matches the name's byte `i`.
    Word MarksOf(Word word, int i) const
    {
        const Word fold = kEachByte * ((fold_ >> (8 * i)) & 0xFF);
        return ZeroBytes((word | fold) ^ (kEachByte * ((folded_ >> (8 * i)) & 0xFF)));
    }

    qsizetype size_;
    Word fold_ = 0;
    Word folded_ = 0;
    Word bytes_ = 0;
};

constexpr WordName kHref("href");
constexpr WordName kSrc("src");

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
    const qsizetype space = IndexOfByte(rest, ' ');
    QByteArrayView value = space < 0 ? rest : rest.first(space);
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

QByteArray NormalizedOnce(QByteArrayView url)
{
    // Most addresses have no dot step, and the byte-wise passes are the costly part.
    if (!url.contains("/."))
        return WithoutDefaultPort(url);
    return WithoutDotSteps(WithoutDotDotSteps(WithoutDefaultPort(url)));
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
    const qsizetype at = sep.isEmpty() ? -1 : text.indexOf(sep);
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
    // A value needs a byte before the (shorter) name, the name, "=" and a byte of its own.
    if (tag.size() < 1 + kSrc.size() + 2)
        return {};
    // A name with no "=" after it has no value, so the search ends at the last one.
    const qsizetype end = std::max<qsizetype>(LastIndexOfByteInWords(tag, '='), 0);
    qsizetype href = -1;
    qsizetype src = -1;
    for (qsizetype at = 0; at < end && (href < 0 || src < 0); at += WordName::kStride) {
        const Word word = WordAt(tag, at);
        if (href < 0)
            href = kHref.FirstIn(tag, end, at, word);
        if (src < 0)
            src = kSrc.FirstIn(tag, end, at, word);
    }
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

QByteArray ResolvingHost(const LinkOrigin &origin)
{
    if (origin.level != 0)
        return origin.host.toByteArray();
    const QByteArray own = HostOf(origin.url);
    return own.isEmpty() ? origin.startHost.toByteArray() : own;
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
    // A pass can bring a further step to light (a "/./" step that leaves a default port ending
    // the authority), so passes run until the address settles; a pass that changes anything
    // shortens it, so this ends.
    QByteArray settled = url.toByteArray();
    for (QByteArray next = NormalizedOnce(settled); next != settled; next = NormalizedOnce(settled))
        settled = std::move(next);
    return settled;
}

} // namespace collect
