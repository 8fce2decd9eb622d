#include "collect/UrlText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace collect {

namespace {

constexpr QByteArrayView kHttp = "http://";
constexpr QByteArrayView kHttps = "https://";

bool IsAsciiLetter(char c)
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
    QByteArrayView piece = SplitAt(">", buffer);
    while (!piece.contains('<') && !buffer.isEmpty())
        piece = SplitAt(">", buffer);
    while (CutThrough("<", piece)) {
    }
    return piece;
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
    QByteArrayView rest = tag;
    if (SplitAt(name, rest).isEmpty() || !CutThrough("=", rest))
        return std::nullopt;
    rest = TrimLeft(rest);
    QByteArrayView value = SplitAt(" ", rest);
    if (value.startsWith('"'))
        value = value.size() > 2 ? value.sliced(1, value.size() - 2) : QByteArrayView();
    if (value.isEmpty())
        return std::nullopt;
    return value;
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
