#pragma once
// File names are bytes on Linux, and the list keeps paths as text. Valid UTF-8 is read as the
// text it spells; every byte that is not part of a valid UTF-8 sequence is read as a character
// of a private-use range set aside for it (U+10FE80..U+10FEFF), and such a character, where a
// name spells it in UTF-8 itself, is read byte by byte the same way. So every byte string has
// one text that turns back into exactly those bytes: a listed file with a name in any encoding
// is opened, measured and deleted by its own bytes. (The platform's decodeName would replace
// such bytes with U+FFFD and lose them.)

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace core {

QString PathText(QByteArrayView bytes);
QByteArray PathBytes(QStringView text);

} // namespace core
