#include "setup/Crc16.h"
#include "setup/LhaArchive.h"
#include "tests/support/LhaWriter.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

using setup::LhaArchive;
using setup::LhaEntry;
using support::LhaFile;

namespace {

QByteArray le(std::uint32_t value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray withSizeAndSum(const QByteArray &header)
{
    std::uint8_t sum = 0;
    for (const char byte : header)
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(byte));
    return static_cast<char>(header.size()) + QByteArray(1, static_cast<char>(sum)) + header;
}

// A level 0 header as old archivers write it: the name in the fixed part, '\\' between folders.
QByteArray level0(const QByteArray &name, const QByteArray &data)
{
    return withSizeAndSum("-lh0-" + le(data.size(), 4) + le(data.size(), 4) + le(0, 4) + '\x20' + '\0'
                          + static_cast<char>(name.size()) + name + le(setup::Crc16::of(data), 2))
           + data;
}

// A level 1 header: the name in the fixed part, its folder in an extension counted in the
// skip size.
QByteArray level1(const QByteArray &folder, const QByteArray &name, const QByteArray &data)
{
    const QByteArray extension = '\x02' + folder + le(0, 2);
    return withSizeAndSum("-lh0-" + le(data.size() + extension.size(), 4) + le(data.size(), 4) + le(0, 4) + '\x20'
                          + '\x01' + static_cast<char>(name.size()) + name + le(setup::Crc16::of(data), 2) + 'U'
                          + le(extension.size(), 2))
           + extension + data;
}

// A level 3 header claiming `headerSize` bytes, followed by nothing.
QByteArray level3(std::uint32_t headerSize)
{
    return le(4, 2) + "-lh0-" + le(0, 4) + le(0, 4) + le(0, 4) + '\x20' + '\x03' + le(0, 2) + 'U'
           + le(headerSize, 4) + le(0, 4);
}

std::optional<QList<LhaEntry>> read(const QByteArray &bytes, const setup::LhaLimits &limits = {})
{
    support::ScratchDir dir;
    support::writeFile(dir.file("a.lzh"), bytes);
    return LhaArchive::readHeaders(dir.file("a.lzh"), limits);
}

TEST(Crc16, MatchesTheCheckValueOfItsPolynomial)
{
    EXPECT_EQ(setup::Crc16::of("123456789"), 0xBB3D);
}

TEST(LhaArchive, ReadsNamesFoldersKindsSizesAndCrcs)
{
    const QByteArray data = "some bytes";
    const auto entries = read(support::lhaArchive({
                                  {"top.dll", data, 0100755, std::nullopt},
                                  {"sub/dir/inner.ocx", "x", 0100644, 0x1234},
                                  LhaFile::link("ln", "/etc/passwd"),
                                  LhaFile::device("dev"),
                                  {"folder", {}, 0040755, std::nullopt},
                              }).chopped(1)
                              + level0("old\\name.dll", data) + level1("lvl\xff", "one.ocx", data) + '\0');
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 7);
    const struct {
        QString path, name;
        LhaEntry::Kind kind;
        qint64 size;
        std::uint16_t crc;
    } expected[] = {
        {"top.dll", "top.dll", LhaEntry::Kind::File, data.size(), setup::Crc16::of(data)},
        {"sub/dir/inner.ocx", "inner.ocx", LhaEntry::Kind::File, 1, 0x1234},
        {"ln|/etc/passwd", "passwd", LhaEntry::Kind::Link, 0, 0},
        {"dev", "dev", LhaEntry::Kind::Device, 0, 0},
        {"folder", "folder", LhaEntry::Kind::Folder, 0, 0},
        {"old/name.dll", "name.dll", LhaEntry::Kind::File, data.size(), setup::Crc16::of(data)},
        {"lvl/one.ocx", "one.ocx", LhaEntry::Kind::File, data.size(), setup::Crc16::of(data)},
    };
    for (qsizetype i = 0; i < entries->size(); ++i) {
        SCOPED_TRACE(expected[i].path.toStdString());
        const LhaEntry &entry = entries->at(i);
        EXPECT_EQ(entry.path, expected[i].path);
        EXPECT_EQ(entry.name, expected[i].name);
        EXPECT_EQ(entry.kind, expected[i].kind);
        EXPECT_EQ(entry.size, expected[i].size);
        EXPECT_EQ(entry.crc, expected[i].crc);
    }
}

TEST(LhaArchive, RefusesArchivesCutShortOversizedOrBeyondTheLimits)
{
    const QByteArray good = support::lhaArchive({{"a.dll", QByteArray(100, 'a'), 0100644, std::nullopt},
                                                 {"b.dll", QByteArray(100, 'b'), 0100644, std::nullopt}});
    ASSERT_TRUE(read(good));
    QByteArray badSum = level1("sub\xff", "a.dll", "x");
    badSum[1] = static_cast<char>(badSum[1] + 1);
    const struct {
        const char *what;
        QByteArray bytes;
        setup::LhaLimits limits;
    } cases[] = {
        {"cut in the data", good.left(good.size() - 20), {}},
        {"cut in a header", good.left(130), {}},
        {"a 2 GiB header size", level3(0x80000000u), {}},
        {"a header size below its own fields", level3(8), {}},
        {"a level 1 checksum that does not add up", badSum, {}},
        {"an entry after the end mark", good + support::lhaArchive({{"c.dll", "c", 0100644, std::nullopt}}), {}},
        {"not an archive", "PK\x03\x04 this is something else entirely", {}},
        {"more entries than allowed", good, {1, qint64(1) << 30}},
        {"more data than allowed", good, {4096, 150}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(read(c.bytes, c.limits));
    }
}

} // namespace
