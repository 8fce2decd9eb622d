/*
 * Builds LHA archives byte by byte. EntryWriter turns one LhaFile into a header plus data, laid
 * out as the given tool writes that level, and lhaArchive joins the entries and ends them with a
 * zero byte. Levels 0 and 1 carry a byte-sum checksum and a per-tool area in the fixed part.
 * Levels 1 to 3 carry a chain of extended headers built by chainOf, and for some tools levels 2
 * and 3 also carry a CRC-16 over the whole header. Only regular files keep their data. The helpers
 * at the end read and write raw files.
 */
#include "tests/support/LhaWriter.h"

#include "setup/Crc16.h"

#include <QFile>
#include <fstream>
#include <stdexcept>

namespace support {
namespace {

// This masks the Unix file-type bits of a mode; 0100000 under it marks a regular file.
constexpr std::uint16_t TypeMask = 0170000;
constexpr std::uint32_t UnixTime = 0x5F000000;  // July 2020
constexpr std::uint32_t DosTime = 0x50E46000;   // the same month as an MS-DOS date and time
constexpr std::uint16_t Os9Attributes = 0x0B;   // owner read and write, public read
const QByteArray AmigaComment = "shipped with Lumadex";

// Returns the low `width` bytes of value, little-endian, so le(0x1234, 2) gives 0x34 0x12; higher
// bytes are dropped.
QByteArray le(std::uint64_t value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

struct Extension {
    std::uint8_t type;
    QByteArray data;
};

// Extended headers in a row, each followed by the size of the next one (0 after the last);
// the first one's size goes into the fixed part.
struct Chain {
    std::uint32_t firstSize = 0;
    QByteArray bytes;
};

// The chain is built back to front because each header ends with the size of the one after it.
// With sizeWidth 2 and data of 3 then 5 bytes, the last header gets next size 0 and size 1+5+2=8.
// The first header gets next size 8 and size 1+3+2=6, which becomes firstSize.
Chain chainOf(const QList<Extension> &extensions, int sizeWidth)
{
    Chain chain;
    for (qsizetype i = extensions.size() - 1; i >= 0; --i) {
        const QByteArray next = le(chain.firstSize, sizeWidth);
        chain.bytes.prepend(static_cast<char>(extensions[i].type) + extensions[i].data + next);
        chain.firstSize = static_cast<std::uint32_t>(1 + extensions[i].data.size() + sizeWidth);
    }
    return chain;
}

char osId(LhaTool tool)
{
    switch (tool) {
    case LhaTool::Unix: return 'U';
    case LhaTool::MsDos: return 'M';
    case LhaTool::Os2: return '2';
    case LhaTool::Amiga: return 'A';
    case LhaTool::Os9: return '9';
    case LhaTool::Os9On68k: return 'K';
    case LhaTool::Windows: return 'w';
    }
    // Reached only for a value outside the enumerators.
    return '\0';
}

// OS-9's own area: its attributes twice, around the type of its extended header.
QByteArray os9Area()
{
    // toolExtensions reuses bytes 1 to 16 of this area as the data of the 0xCC extended header.
    QByteArray area(22, '\0');
    area[0] = '9';
    area.replace(1, 2, le(Os9Attributes, 2));
    area[9] = static_cast<char>(0xCC);
    area.replace(17, 2, le(Os9Attributes, 2));
    return area;
}

// Levels 0 and 1: what follows the CRC (level 0) or the OS id (level 1) in the fixed part.
QByteArray extensionArea(const LhaFile &file, LhaTool tool, int level)
{
    // Level 1 writes the OS id just before this area, so the area's own leading '9' is dropped.
    if (tool == LhaTool::Os9)
        return level == 0 ? os9Area() : os9Area().mid(1);
    if (level != 0)
        return {};
    if (tool == LhaTool::Unix)
        return "U" + le(0, 1) + le(UnixTime, 4) + le(file.mode, 2) + le(1000, 2) + le(1000, 2);
    if (tool == LhaTool::Os9On68k)  // the time twice
        return "K" + le(0, 1) + le(UnixTime, 4) + le(UnixTime, 4) + le(Os9Attributes, 2) + le(0, 4);
    return {};
}

// Levels 1 to 3: the tool's extended headers beside the name and folder.
QList<Extension> toolExtensions(const LhaFile &file, LhaTool tool, qint64 size)
{
    switch (tool) {
    case LhaTool::Unix:
        return {{0x50, le(file.mode, 2)}, {0x51, le(1000, 2) + le(1000, 2)}, {0x54, le(UnixTime, 4)}};
    case LhaTool::Os9On68k: return {{0x50, le(Os9Attributes, 2)}, {0x54, le(UnixTime, 4)}};
    case LhaTool::Os9: return {{0xCC, os9Area().mid(1, 16)}};
    case LhaTool::MsDos: return {{0x40, le(0x20, 2)}};
    case LhaTool::Windows:
        return {{0x40, le(0x20, 2)}, {0x41, QByteArray(24, '\x11')}, {0x42, le(size, 8) + le(size, 8)}};
    case LhaTool::Os2: return {{0x7F, le(0x20, 2) + le(file.mode, 2) + le(0, 4) + le(UnixTime, 4) + le(UnixTime, 4)}};
    case LhaTool::Amiga: return {{0x3F, AmigaComment}};
    }
    return {};
}

// These tools get a 0x00 extended header whose two zero bytes withHeaderCrc later fills in.
bool writesHeaderCrc(LhaTool tool)
{
    return tool == LhaTool::Unix || tool == LhaTool::MsDos || tool == LhaTool::Windows || tool == LhaTool::Os2;
}

// Whether a level 1 header keeps the folders in a folder header rather than in the name.
bool writesFolderHeader(LhaTool tool)
{
    return tool == LhaTool::Unix || tool == LhaTool::Windows || tool == LhaTool::Os9On68k;
}

class EntryWriter final {
public:
    EntryWriter(const LhaFile &file, const LhaShape &shape) : file_(file), tool_(shape.tool), level_(shape.level)
    {
        // Only a regular file keeps its data and the "-lh0-" method; links and devices get "-lhd-"
        // and an empty body.
        const bool stored = (file.mode & TypeMask) == 0100000;
        data_ = stored ? file.data : QByteArray();
        method_ = stored ? "-lh0-" : "-lhd-";
        // Upper-casing happens before the split below, so it applies to the folders as well.
        QByteArray name = tool_ == LhaTool::MsDos ? file.name.toUpper() : file.name;
        // With folderInName, slash is -1, so folder_ stays empty and base_ keeps the whole name.
        // Otherwise "a/b/c.txt" splits into "a/b/" and "c.txt".
        const qsizetype slash = file.folderInName ? -1 : name.lastIndexOf('/');
        folder_ = name.left(slash + 1);
        base_ = name.mid(slash + 1);
    }

    QByteArray bytes() const
    {
        switch (level_) {
        case 0: case 1: return level01();
        case 2: return level2();
        // Any level above 2 is written as level 3.
        default: return level3();
        }
    }

private:
    // Packed size first, then original size. Level 1 passes a packed size that includes its
    // extended headers.
    QByteArray sizes(qint64 packed) const { return le(packed, 4) + le(data_.size(), 4); }
    // A set crc replaces the computed CRC-16 of the data, so a test can store a wrong one.
    QByteArray crc() const { return le(file_.crc.value_or(setup::Crc16::of(data_)), 2); }

    QList<Extension> extensions() const
    {
        QList<Extension> extensions;
        // The header-CRC extension must come first, because withHeaderCrc writes at a fixed offset
        // just after the fixed part.
        if (level_ >= 2 && writesHeaderCrc(tool_))
            extensions.append({0x00, le(0, 2)});
        if (level_ >= 2)
            extensions.append({0x01, base_});
        if (!folder_.isEmpty() && (level_ >= 2 || writesFolderHeader(tool_)))
            extensions.append({0x02, QByteArray(folder_).replace('/', '\xff')});
        return extensions + toolExtensions(file_, tool_, data_.size());
    }

    QByteArray level01() const
    {
        // A level 1 tool with a folder header puts only the base name here; any other puts the
        // whole path.
        QByteArray name = level_ == 1 && writesFolderHeader(tool_) ? base_ : folder_ + base_;
        if (tool_ != LhaTool::Unix)
            name.replace('/', '\\');
        if (tool_ == LhaTool::Amiga)
            name += '\0' + AmigaComment;
        const QByteArray area = extensionArea(file_, tool_, level_);
        const Chain chain = level_ == 1 ? chainOf(extensions(), 2) : Chain{};
        // The name length is stored in one byte, so a name must stay under 256 bytes to be read
        // back whole.
        QByteArray body = method_ + sizes(data_.size() + chain.bytes.size()) + le(DosTime, 4) + '\x20'
                          + static_cast<char>(level_) + static_cast<char>(name.size()) + name + crc();
        body += level_ == 1 ? osId(tool_) + area + le(chain.firstSize, 2) : area;
        // The checksum is the byte sum of body modulo 256; for example, bytes 0xFF and 0x02 give
        // 0x01.
        std::uint8_t sum = 0;
        for (const char byte : body)
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(byte));
        // The leading size byte counts only body, not itself or the checksum byte; the extended
        // headers and data follow after the body.
        return static_cast<char>(body.size()) + QByteArray(1, static_cast<char>(sum)) + body + chain.bytes + data_;
    }

    QByteArray level2() const
    {
        const Chain chain = chainOf(extensions(), 2);
        // The two zero bytes reserve room for the header size, written below once the size is
        // known.
        QByteArray header = le(0, 2) + method_ + sizes(data_.size()) + le(UnixTime, 4) + '\x20' + '\x02' + crc()
                            + osId(tool_) + le(chain.firstSize, 2) + chain.bytes;
        // A size whose low byte is 0 would read as the end of the archive.
        if ((header.size() & 0xFF) == 0)
            header += '\0';
        // The OS-9/68k tool counts the size without its own two bytes.
        header.replace(0, 2, le(header.size() - (tool_ == LhaTool::Os9On68k ? 2 : 0), 2));
        // The fixed part is 26 bytes, so the first extended header's type byte is at 26 and its
        // CRC field at 27.
        return withHeaderCrc(header, 26) + data_;
    }

    QByteArray level3() const
    {
        const Chain chain = chainOf(extensions(), 4);
        QByteArray header = le(4, 2) + method_ + sizes(data_.size()) + le(UnixTime, 4) + '\x20' + '\x03' + crc()
                            + osId(tool_) + le(0, 4) + le(chain.firstSize, 4) + chain.bytes;
        // The four zero bytes at offset 24 now take the finished header's whole size.
        header.replace(24, 4, le(header.size(), 4));
        return withHeaderCrc(header, 32) + data_;
    }

    // The CRC-16 of the whole header, taken with its own field zero, in the common header
    // that comes first after the fixed part.
    QByteArray withHeaderCrc(QByteArray header, qsizetype fixedBytes) const
    {
        // The CRC is computed while its field still holds zeros, then written into it; a set
        // headerCrc is stored instead.
        if (writesHeaderCrc(tool_))
            header.replace(fixedBytes + 1, 2, le(file_.headerCrc.value_or(setup::Crc16::of(header)), 2));
        return header;
    }

    const LhaFile &file_;
    LhaTool tool_;
    int level_;
    QByteArray data_, method_, folder_, base_;
};

} // namespace

LhaFile LhaFile::link(const QByteArray &name, const QByteArray &target)
{
    // The link target rides in the name after '|'. 0120777 is a symbolic link's mode, so the entry
    // carries no data.
    return {name + '|' + target, {}, 0120777, std::nullopt};
}

LhaFile LhaFile::device(const QByteArray &name) { return {name, {}, 0020644, std::nullopt}; }

QList<LhaShape> allLhaShapes()
{
    QList<LhaShape> shapes;
    const auto add = [&shapes](LhaTool tool, std::initializer_list<int> levels) {
        for (const int level : levels)
            shapes.append({tool, level});
    };
    add(LhaTool::Unix, {0, 1, 2, 3});
    add(LhaTool::MsDos, {0, 1, 2});
    add(LhaTool::Os2, {2, 3});
    add(LhaTool::Amiga, {0, 1, 2});
    add(LhaTool::Os9, {0, 1, 2});
    add(LhaTool::Os9On68k, {0, 1, 2});
    add(LhaTool::Windows, {1, 2});
    return shapes;
}

std::string describe(const LhaShape &shape)
{
    // Indexed by the enum's order, which this list must follow.
    const char *names[] = {"Unix", "MS-DOS", "OS/2", "Amiga", "OS-9", "OS-9/68k", "Windows"};
    return std::string(names[static_cast<int>(shape.tool)]) + " level " + std::to_string(shape.level);
}

QByteArray lhaArchive(const QList<LhaFile> &files, const LhaShape &shape)
{
    QByteArray bytes;
    for (const LhaFile &file : files)
        bytes += EntryWriter(file, shape).bytes();
    // A zero byte after the last entry ends the archive; a header size whose low byte were 0 would
    // be read the same way.
    return bytes + '\0';
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void writeNativeFile(const QByteArray &path, const QByteArray &bytes)
{
    // The path's bytes go to the stream as they are, with no QString encoding step.
    std::ofstream file(path.constData(), std::ios::binary);
    if (!file.write(bytes.constData(), bytes.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing file and an empty file both give empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace support
