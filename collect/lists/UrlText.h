#pragma once
// The crawler's address and tag routines. They are exact byte manipulations on pages and
// addresses as received: nothing is decoded, positions count bytes, a separator is its first
// occurrence from the left, and case folding touches only A-Z and a-z (a Shift-JIS byte is never
// folded). Which addresses the crawler records, and which spellings count as one, follow from
// these rules, odd input included. Widget-free: QtCore only.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace collect {

// Returns what precedes the first `sep` in `rest` (letters compared without case) and leaves in
// `rest` what follows it; without `sep`, returns the whole of `rest` and empties it. An empty
// `sep` is never found. The result is a view into `rest`'s bytes.
QByteArrayView SplitAt(QByteArrayView sep, QByteArrayView &rest);

// Drops from `text` everything up to and including the first `sep` (bytes compared as they are)
// and returns true; returns false and leaves `text` alone when there is none.
bool CutThrough(QByteArrayView sep, QByteArrayView &text);

// The host part of an "http://" or "https://" address: up to the first "/" after the scheme, or
// all that follows it. Empty for any other address, "HTTP://" in capitals included.
QByteArray HostOf(QByteArrayView url);

// The address without its last segment. An address without "//" gets "//" appended.
QByteArray DirOf(QByteArrayView url);

// Consumes the next tag from the front of `buffer` and returns its inner text, a view into the
// buffer's bytes. Text between tags is skipped; trailing text with no "<" in it comes back as it
// is; an empty buffer gives an empty tag.
QByteArrayView NextTag(QByteArrayView &buffer);

// Walks a page tag by tag in one pass, front to back, yielding what repeated `NextTag` calls give
// for as long as the page walk goes on: until a call returns an empty tag with nothing left. The
// tags are views into the page, which must outlive the cursor.
class TagCursor final {
public:
    explicit TagCursor(QByteArrayView page) : rest_(page) {}

    std::optional<QByteArrayView> Next();

private:
    QByteArrayView rest_;
};

// The value of the attribute `name` in `tag`, when a non-empty one is found: the first word
// after the first "=" that follows the first occurrence of `name`, anywhere in the tag (also
// inside another word), without its enclosing double quotes. Nothing when `name` opens the tag.
// The value is a view into `tag`.
std::optional<QByteArrayView> AttrValue(QByteArrayView name, QByteArrayView tag);

// The two values a page walk takes from every tag.
struct TagLinks {
    std::optional<QByteArrayView> href;
    std::optional<QByteArrayView> src;
};

// What `AttrValue` ("href", tag) and `AttrValue` ("src", tag) give, found together in one pass
// over the tag: the page walk's form, run on every tag of every page.
TagLinks LinksOf(QByteArrayView tag);

// The picture kinds the collection settings let the crawler take.
struct PictureTypes {
    bool jpeg = false;
    bool gif = false;
    bool bmp = false;
};

// Whether the address names a picture of an enabled kind, judged only by its extension (".jpg",
// ".gif", ".bmp" in any letter case; ".jpeg" or a query after it is not one).
bool IsPictureUrl(QByteArrayView url, PictureTypes types);

// The extension, dot included and case kept, that names a fetched picture's file: given only
// when it is 1 to 8 letters and digits, so an address can never steer the file out of its
// folder. Empty otherwise.
QByteArray PictureFileExtension(QByteArrayView url);

// What a crawler channel knows of the page a link was found on.
struct LinkOrigin {
    QByteArrayView host;      // the host the page's row resolves against (its list row's host)
    QByteArrayView url;       // the page's own address
    int level = 0;            // the page's link distance from the start host
    QByteArrayView startHost; // the host of the crawl's start address
};

// The host the page's links resolve against and its picture rows record: at distance 0, where
// the start address is listed without a host, the page's own host (the start host when its
// address has none); elsewhere the host of the page's row.
QByteArray ResolvingHost(const LinkOrigin &origin);

// The absolute, normalised address of `link` as found on the page `origin`.
QByteArray MakeAbsoluteUrl(const LinkOrigin &origin, QByteArrayView link);

// The address with its default port (":80" after "http://", ":443" after "https://", ending the
// authority) removed and its "/../" and "/./" steps resolved, until none is left: the result
// normalises to itself. Nothing else changes.
QByteArray NormalizeUrl(QByteArrayView url);

} // namespace collect
