// File names as bytes and as the list's text: every byte string comes back unchanged, and
// valid UTF-8 reads as the text it spells.

#include "core/NativePath.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace core {
namespace {

TEST(NativePathTest, EveryByteStringComesBack)
{
    struct Case {
        const char *label;
        QByteArray bytes;
        QString text; // null: not readable text, only a round trip is asked
    } cases[] = {
        {"ASCII", "/home/u/a.jpg", "/home/u/a.jpg"},
        {"UTF-8", "/写真/café.jpg", QString::fromUtf8("/写真/café.jpg")},
        {"Latin-1 byte", "/caf\xE9.jpg", {}},
        {"Shift-JIS", "/\x8E\xCA\x90\x5E.jpg", {}},
        {"overlong slash", "/a\xC0\xAF" "b", {}},
        {"surrogate", "/\xED\xA0\x80", {}},
        {"cut sequence", "/\xE3\x81", {}},
        {"escape spelled in UTF-8", "/\xF4\x8F\xBA\x80", {}},
        {"beyond Unicode", "/\xF4\x90\x80\x80", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString text = PathText(c.bytes);
        EXPECT_EQ(PathBytes(text), c.bytes);
        if (!c.text.isNull())
            EXPECT_EQ(text, c.text);
        else
            EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
        // The text survives the list's UTF-8 storage.
        EXPECT_EQ(QString::fromUtf8(text.toUtf8()), text);
    }
}

TEST(NativePathTest, RandomBytesComeBack)
{
    QRandomGenerator random(42);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(1, 12)), Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(1, 256));
        ASSERT_EQ(PathBytes(PathText(bytes)), bytes) << bytes.toHex().toStdString();
    }
}

} // namespace
} // namespace core
