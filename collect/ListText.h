#pragma once
// How the crawler's byte strings sit in the text columns URL and Host of _Link.db, _LinkIMG.db
// and _host: one character per byte (Latin-1), so every address reads back as exactly the bytes
// that were found, whatever the page's encoding (see ListWriters.h for why).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace collect {

inline QString AddressText(QByteArrayView bytes) { return QString::fromLatin1(bytes); }

inline QByteArray AddressBytes(const QString &text) { return text.toLatin1(); }

} // namespace collect
