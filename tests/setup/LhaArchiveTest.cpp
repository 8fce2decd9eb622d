/*
 * Tests LhaArchive::readHeaders, which reads an LHA archive's headers into a list of entries or
 * into a refusal reason. Archives come from support::lhaArchive and from hand-built level 0, 1 and
 * 3 headers. For each entry the tests check the path, last name part, kind, size and CRC. Damaged
 * or over-limit archives must be refused with their reason and no entries. The Unix mode must be
 * read at each header level. For every writer shape, the listing must agree with what the `lha v`
 * command prints. read() writes the bytes to a scratch file because readHeaders takes a path, and
 * Crc16 is checked against its standard check value.
 */
#include "setup/Crc16.h"
#include "setup/LhaArchive.h"
#include "tests/setup/SetupPrinters.h"
#include "tests/support/LhaWriter.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <QRegularExpression>
#include <cctype>
#include <gtest/gtest.h>

using setup::LhaArchive;
using setup::LhaEntry;
using setup::LhaHeaders;
using setup::Reason;
using support::LhaFile;
using support::LhaShape;

namespace {

// Little-endian encoding of the low `width` bytes. For example, le(0x1234, 2) gives 0x34 0x12 and
// le(5, 4) gives 05 00 00 00.
QByteArray le(std::uint32_t value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Level 0 and 1 framing puts two bytes first: the header length, then the 8-bit sum of the
// header's bytes, which wraps modulo 256. Because the size is cast to char, the header must stay
// under 256 bytes.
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
    // Fields in order: method, compressed size, original size, four zero time bytes, attribute
    // 0x20, level 0, name length, name, then the CRC-16 of the data. Both sizes are equal because
    // -lh0- stores data uncompressed.
    return withSizeAndSum("-lh0-" + le(data.size(), 4) + le(data.size(), 4) + le(0, 4) + '\x20' + '\0'
                          + static_cast<char>(name.size()) + name + le(setup::Crc16::of(data), 2))
           + data;
}

// A level 1 header: the name in the fixed part, its folder in an extension counted in the
// skip size.
QByteArray level1(const QByteArray &folder, const QByteArray &name, const QByteArray &data)
{
    const QByteArray extension = '\x02' + folder + le(0, 2);
    // The first size field covers the extension as well as the data, so a reader that skips by it
    // lands on the next header. 'U' is the OS byte, and the last two bytes give the first
    // extension's size.
    return withSizeAndSum("-lh0-" + le(data.size() + extension.size(), 4) + le(data.size(), 4) + le(0, 4) + '\x20'
                          + '\x01' + static_cast<char>(name.size()) + name + le(setup::Crc16::of(data), 2) + 'U'
                          + le(extension.size(), 2))
           + extension + data;
}

// A level 3 header claiming `headerSize` bytes, followed by nothing.
QByteArray level3(std::uint32_t headerSize)
{
    // A level 3 header opens with a 2-byte word size of 4 instead of size-and-sum. The fields then
    // run: method, three zeroed 4-byte fields, attribute, level 3, a zero CRC, 'U', the claimed
    // total header size, and a zero next-extension size.
    return le(4, 2) + "-lh0-" + le(0, 4) + le(0, 4) + le(0, 4) + '\x20' + '\x03' + le(0, 2) + 'U'
           + le(headerSize, 4) + le(0, 4);
}

LhaHeaders read(const QByteArray &bytes, const setup::LhaLimits &limits = {})
{
    support::ScratchDir dir;
    support::writeFile(dir.file("a.lzh"), bytes);
    return LhaArchive::readHeaders(dir.file("a.lzh"), limits);
}

TEST(Crc16, MatchesTheCheckValueOfItsPolynomial)
{
    // 0xBB3D is the published check value of CRC-16/ARC for "123456789", the CRC used by LHA.
    EXPECT_EQ(setup::Crc16::of("123456789"), 0xBB3D);
}

TEST(LhaArchive, ReadsNamesFoldersKindsSizesAndCrcs)
{
    const QByteArray data = "some bytes";
    // chopped(1) removes the built archive's end-mark byte so the hand-made level 0 and level 1
    // entries can follow it. The final '\0' then ends the whole archive.
    const QList<LhaEntry> entries = read(support::lhaArchive({
                                  {"top.dll", data, 0100755, std::nullopt},
                                  {"sub/dir/inner.ocx", "x", 0100644, 0x1234},
                                  LhaFile::link("ln", "/etc/passwd"),
                                  LhaFile::device("dev"),
                                  {"folder", {}, 0040755, std::nullopt},
                              }).chopped(1)
                              + level0("old\\name.dll", data) + level1("lvl\xff", "one.ocx", data) + '\0')
                                        .entries;
    // Five entries come from the writer and two from the hand-made headers.
    ASSERT_EQ(entries.size(), 7);
    const struct {
        QByteArray path, name;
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
    for (qsizetype i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].path.toStdString());
        const LhaEntry &entry = entries.at(i);
        EXPECT_EQ(entry.path, expected[i].path);
        EXPECT_EQ(entry.name, expected[i].name);
        EXPECT_EQ(entry.kind, expected[i].kind);
        EXPECT_EQ(entry.size, expected[i].size);
        EXPECT_EQ(entry.crc, expected[i].crc);
    }
}

TEST(LhaArchive, RefusesArchivesCutShortBrokenOrBeyondTheLimitsAndSaysWhy)
{
    const QList<LhaFile> files = {{"a.dll", QByteArray(100, 'a'), 0100644, std::nullopt},
                                  {"b.dll", QByteArray(100, 'b'), 0100644, std::nullopt}};
    const QByteArray good = support::lhaArchive(files);
    ASSERT_EQ(read(good).refusal, std::nullopt);
    ASSERT_EQ(read(good).entries.size(), 2);
    QByteArray badSum = level1("sub\xff", "a.dll", "x");
    // Bumping the sum byte (index 1) by one means the header bytes no longer add up to it.
    badSum[1] = static_cast<char>(badSum[1] + 1);
    QList<LhaFile> wrongHeaderCrc = files;
    // Only the second entry gets a wrong header CRC, so the refusal must come even after one good
    // entry.
    wrongHeaderCrc[1].headerCrc = 0xBEEF;
    const auto withName = [](const QByteArray &name, const support::LhaShape &shape) {
        return support::lhaArchive({{name, "x", 0100644, std::nullopt, std::nullopt, true}}, shape);
    };
    const support::LhaShape level3Shape{support::LhaTool::Unix, 3};
    const struct {
        const char *what;
        QByteArray bytes;
        setup::LhaLimits limits;
        Reason reason;
    } cases[] = {
        {"cut in the data", good.left(good.size() - 20), {}, Reason::CutShort},
        {"cut in a header", good.left(good.size() - 1 - 100 - 20), {}, Reason::CutShort},
        {"a 2 GiB header size", level3(0x80000000u), {}, Reason::BrokenHeader},
        {"a header size below its own fields", level3(8), {}, Reason::BrokenHeader},
        {"a level 1 checksum that does not add up", badSum, {}, Reason::BadHeaderSum},
        {"a wrong level 2 header CRC", support::lhaArchive(wrongHeaderCrc), {}, Reason::BadHeaderCrc},
        {"a wrong level 3 header CRC", support::lhaArchive(wrongHeaderCrc, level3Shape), {}, Reason::BadHeaderCrc},
        {"a / in a level 2 name", withName("sub/x.dll", {}), {}, Reason::SeparatorInName},
        {"a \\ in a level 2 name", withName("sub\\x.dll", {}), {}, Reason::SeparatorInName},
        {"a / in a level 3 name", withName("sub/x.dll", level3Shape), {}, Reason::SeparatorInName},
        {"an entry after the end mark", good + support::lhaArchive({{"c.dll", "c", 0100644, std::nullopt}}), {},
         Reason::BytesAfterEnd},
        {"not an archive", "PK\x03\x04 this is something else entirely", {}, Reason::BrokenHeader},
        {"more entries than allowed", good, {1, qint64(1) << 30}, Reason::TooManyEntries},
        {"more data than allowed", good, {4096, 150}, Reason::TooMuchData},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const LhaHeaders headers = read(c.bytes, c.limits);
        EXPECT_EQ(headers.refusal, c.reason);
        // A refused archive yields no entries at all, not the ones read before the fault.
        EXPECT_TRUE(headers.entries.isEmpty());
    }
}

TEST(LhaArchive, ReadsTheUnixModeOfEveryLevelAtItsOwnPlace)
{
    const QList<LhaFile> files = {
        {"plain.txt", "x", 0100644, std::nullopt},
        {"tool", "x", 0100755, std::nullopt},
        {"ln", {}, 0120777, std::nullopt},
        LhaFile::device("dev"),
    };
    const LhaEntry::Kind kinds[] = {LhaEntry::Kind::File, LhaEntry::Kind::File, LhaEntry::Kind::Link,
                                    LhaEntry::Kind::Device};
    // The mode is stored in a different place at each header level, yet every level must yield the
    // same four kinds.
    for (const int level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        const LhaHeaders headers = read(support::lhaArchive(files, {support::LhaTool::Unix, level}));
        ASSERT_EQ(headers.entries.size(), 4);
        for (qsizetype i = 0; i < headers.entries.size(); ++i)
            EXPECT_EQ(headers.entries[i].kind, kinds[i]) << headers.entries[i].path.toStdString();
    }
}

// A file as the archiver's verbose list shows it.
struct Listed {
    QByteArray path;
    qint64 size;
    std::uint16_t crc;
    // The defaulted equality lets EXPECT_EQ compare whole lists of Listed values.
    bool operator==(const Listed &) const = default;
};

// gtest finds this by argument-dependent lookup and uses it to print Listed values in failure
// messages.
void PrintTo(const Listed &listed, std::ostream *out)
{
    *out << listed.path.toStdString() << " " << listed.size << " " << listed.crc;
}

// The rows of `lha v` between its two rules. It shows what is not printable ASCII as "?".
QList<Listed> listedByArchiver(const QString &archive)
{
    QProcess lha;
    lha.start("lha", {"v", archive});
    // If lha does not finish within 10 s, the list is empty, and the caller's size assertion then
    // fails.
    if (!lha.waitForFinished(10000))
        return {};
    // Of a row's fields, the second number is taken as the size and the four hex digits as the
    // CRC. Everything after the month, day and time, past a single blank, is the path.
    const QRegularExpression row(R"((\d+)\s+(\d+)\s+\S+\s+-\w{3}-\s+([0-9a-f]{4})\s+\w{3}\s+\d+\s+[\d:]+\s(.*)$)");
    QList<Listed> listed;
    // Rows count only after the first rule and before the second, which skips the header and the
    // totals line below the second rule.
    int rules = 0;
    for (const QByteArray &line : lha.readAllStandardOutput().split('\n')) {
        if (line.startsWith("----------"))
            ++rules;
        else if (const QRegularExpressionMatch match = row.match(QString::fromLatin1(line)); rules == 1 && match.hasMatch())
            listed.append({match.captured(4).toLatin1(), match.captured(2).toLongLong(),
                           static_cast<std::uint16_t>(match.captured(3).toUShort(nullptr, 16))});
    }
    return listed;
}

// As the archiver shows it: lower case (it lowers the names of some systems' archives) and
// "?" for what is not printable.
QByteArray shown(QByteArray path)
{
    for (char &byte : path) {
        const auto value = static_cast<unsigned char>(byte);
        // Bytes outside 0x20..0x7E become '?' and the rest are lowered. For example, a Shift-JIS
        // lead byte 0x83 shows as '?'.
        byte = value < 0x20 || value > 0x7E ? '?' : static_cast<char>(std::tolower(value));
    }
    return path;
}

void expectListedAsTheArchiverLists(const QList<LhaFile> &files, const LhaShape &shape)
{
    support::ScratchDir dir;
    support::writeFile(dir.file("a.lzh"), support::lhaArchive(files, shape));
    QList<Listed> expected = listedByArchiver(dir.file("a.lzh"));
    // The archiver must list every file. If lha cannot run, `expected` is empty and this assertion
    // stops the check.
    ASSERT_EQ(expected.size(), files.size());
    // Both sides go through shown(), so case and unprintable bytes cannot cause a mismatch by
    // themselves.
    for (Listed &listed : expected)
        listed.path = shown(listed.path);
    const LhaHeaders headers = LhaArchive::readHeaders(dir.file("a.lzh"));
    ASSERT_EQ(headers.refusal, std::nullopt);
    QList<Listed> read;
    for (const LhaEntry &entry : headers.entries) {
        // Every file in the list is a regular file, so every entry must read as Kind::File.
        EXPECT_EQ(entry.kind, LhaEntry::Kind::File) << entry.path.toStdString();
        read.append({shown(entry.path), entry.size, entry.crc});
    }
    EXPECT_EQ(read, expected);
}

TEST(LhaArchive, ListsWhatTheArchiverListsForEveryToolsShape)
{
    const QList<LhaFile> files = {
        {"readme.txt", "plain text\n", 0100644, std::nullopt},
        {"bin/tool.exe", QByteArray(300, 'x'), 0100755, std::nullopt},
        {"sub/dir/inner.ocx", "inner", 0100600, std::nullopt},
        {"\x83\x65\x83\x58\x83\x67.txt", "Shift-JIS name", 0100644, std::nullopt},
        {"empty.dll", {}, 0100644, std::nullopt},
    };
    // Each shape is a tool and header level combination the writer supports.
    for (const LhaShape &shape : support::allLhaShapes()) {
        SCOPED_TRACE(support::describe(shape));
        expectListedAsTheArchiverLists(files, shape);
    }
}

} // namespace
