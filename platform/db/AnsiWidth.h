#pragma once
// Alpha field widths count bytes as the Japanese code page stores the text:
// ASCII and half-width katakana take one byte, every other character two.

#include <QString>

namespace db {

int ansiWidth(QStringView text);

// The bytes of text that holds one byte per character (U+0000..U+00FF); any
// other character counts as its UTF-8 bytes.
int byteWidth(QStringView text);

// The longest prefix of text that fits in width bytes, cut on a character boundary.
QString truncateToWidth(const QString &text, int width);

} // namespace db
