/*
 * Measures and cuts text by the byte counts of the Japanese code page: one byte for ASCII and
 * half-width katakana, two for any other character.
 */
#include "platform/db/AnsiWidth.h"

#include <QList>

namespace db {
namespace {

int widthOf(char32_t c)
{
    const bool halfWidthKatakana = c >= 0xFF61 && c <= 0xFF9F;
    return (c < 0x80 || halfWidthKatakana) ? 1 : 2;
}

} // namespace

int ansiWidth(QStringView text)
{
    int width = 0;
    // toUcs4 joins surrogate pairs, so a character outside the BMP counts once, as two bytes.
    for (char32_t c : text.toUcs4())
        width += widthOf(c);
    return width;
}

int byteWidth(QStringView text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() <= 0xFF ? 1 : c.isSurrogate() ? 2 : c.unicode() < 0x800 ? 2 : 3;
    return width;
}

QString truncateToWidth(const QString &text, int width)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A lone surrogate is measured as itself, at two bytes.
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size()
                          && text.at(end + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1))
                                : char32_t(text.at(end).unicode());
        used += widthOf(c);
        // E.g. width 3 over "aあb": a brings used to 1, あ to 3, b to 4 > 3, so "aあ" is kept.
        if (used > width)
            break;
        end += pair ? 2 : 1;
    }
    // Returns the text itself when all of it fits.
    return end == text.size() ? text : text.left(end);
}

} // namespace db
