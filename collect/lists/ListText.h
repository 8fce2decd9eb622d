#pragma once
// How the crawler's byte strings sit in the text columns URL and Host of _Link.db, _LinkIMG.db
// and _host: one character per byte (Latin-1), so every address reads back as exactly the bytes
// that were found, whatever the page's encoding (see ListWriters.h for why). The columns count
// those bytes and hold an address whole up to kMaxAddressBytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace collect {

inline constexpr qsizetype kMaxAddressBytes = 8192;

inline QString AddressText(QByteArrayView bytes) { return QString::fromLatin1(bytes); }

inline QByteArray AddressBytes(const QString &text) { return text.toLatin1(); }

// An address the user typed, as the crawler keeps addresses: its UTF-8 bytes.
inline QByteArray TypedAddress(const QString &text) { return text.toUtf8(); }

// An address as logs and status panels show it: its bytes read as UTF-8 where they are valid
// UTF-8 (a typed address, most pages of today), else one character per byte.
inline QString AddressDisplay(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace collect
