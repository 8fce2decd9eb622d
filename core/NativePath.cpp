#include "core/NativePath.h"

#include <QList>

namespace core {
namespace {

constexpr char32_t kEscapeBase = 0x10FE00; // + the byte, for bytes 0x80..0xFF

bool isEscape(char32_t c) { return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF; }

// The length of the valid UTF-8 sequence at `at` and the character it spells; 0 when the bytes
// there are no valid sequence (overlong forms and surrogates included).
int sequenceAt(QByteArrayView bytes, qsizetype at, char32_t &spelled)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    spelled = c;
    return length;
}

} // namespace

QString PathText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            text.append(QChar(lead));
            ++at;
            continue;
        }
        char32_t spelled = 0;
        const int length = sequenceAt(bytes, at, spelled);
        if (length > 0 && !isEscape(spelled)) {
            text.append(QString::fromUcs4(&spelled, 1));
            at += length;
            continue;
        }
        // An escaped character spelled in UTF-8 is taken byte by byte, so it cannot be
        // mistaken for the escape of a single byte.
        const int take = length > 0 ? length : 1;
        for (int i = 0; i < take; ++i) {
            const char32_t escape = kEscapeBase + static_cast<unsigned char>(bytes[at + i]);
            text.append(QString::fromUcs4(&escape, 1));
        }
        at += take;
    }
    return text;
}

QByteArray PathBytes(QStringView text)
{
    // Every escape character is a pair whose high half is U+DBFF.
    if (!text.contains(QChar(0xDBFF)))
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (isEscape(c)) {
            bytes.append(static_cast<char>(c - kEscapeBase));
        } else if (c < 0x80) {
            bytes.append(static_cast<char>(c));
        } else {
            bytes.append(QString::fromUcs4(&c, 1).toUtf8());
        }
    }
    return bytes;
}

} // namespace core
