#include "setup/LhaArchive.h"

#include "setup/Crc16.h"
#include "setup/RegularFile.h"

#include <QFile>

namespace setup {
namespace {

// A level 3 header may in principle claim 4 GiB; real ones are a few hundred bytes.
constexpr qint64 MaxHeaderBytes = 64 * 1024;
// Enough of any header to tell its level; a level 0 or 1 header's bytes before its name.
constexpr int StartBytes = 22;
constexpr qint64 MaxPaddingBytes = 4096;
constexpr std::uint16_t TypeMask = 0170000;
// The OS-9/68k tool's system id: its level 2 header size leaves out two of the header's bytes.
constexpr char Os9On68k = 'K';

struct Refused {
    Reason reason;
};

[[noreturn]] void refuse(Reason reason) { throw Refused{reason}; }

std::uint32_t le(const QByteArray &bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// A name or folder field as the archiver takes it: up to its first NUL (some systems' tools
// keep a comment after it).
QByteArray untilNul(const QByteArray &field)
{
    const qsizetype nul = field.indexOf('\0');
    return nul < 0 ? field : field.left(nul);
}

LhaEntry::Kind kindOf(const QByteArray &method, std::optional<std::uint16_t> mode, const QByteArray &path)
{
    if (path.contains('|'))
        return LhaEntry::Kind::Link;
    if (mode) {
        switch (*mode & TypeMask) {
        case 0120000: return LhaEntry::Kind::Link;
        case 0040000: return LhaEntry::Kind::Folder;
        case 0020000: case 0060000: case 0010000: case 0140000: return LhaEntry::Kind::Device;
        default: break;
        }
    }
    return method == "-lhd-" ? LhaEntry::Kind::Folder : LhaEntry::Kind::File;
}

class HeaderReader final {
public:
    HeaderReader(RegularFile &file, const LhaLimits &limits) : file_(file), limits_(limits) {}

    QList<LhaEntry> readAll()
    {
        QList<LhaEntry> entries;
        qint64 dataBytes = 0;
        while (!atEnd()) {
            entries.append(readEntry());
            dataBytes += entries.last().size;
            if (entries.size() > limits_.maxEntries)
                refuse(Reason::TooManyEntries);
            if (dataBytes > limits_.maxDataBytes)
                refuse(Reason::TooMuchData);
        }
        // Bytes after the end mark could still be read as entries by an archiver; only a
        // little zero padding may follow it.
        const qint64 restBytes = file_.size() - pos_;
        if (restBytes > MaxPaddingBytes || bytesAt(pos_, restBytes).count('\0') != restBytes)
            refuse(Reason::BytesAfterEnd);
        return entries;
    }

private:
    // A 0 where a header starts ends the archive, unless it is the low byte of a level 2
    // header's size.
    bool atEnd()
    {
        const qint64 left = file_.size() - pos_;
        if (left <= 0)
            return true;
        const QByteArray start = bytesAt(pos_, qMin<qint64>(StartBytes, left));
        if (start[0] != 0)
            return false;
        return start.size() < StartBytes || (start[20] != 2 && start[20] != 3);
    }

    QByteArray bytesAt(qint64 at, qint64 length)
    {
        if (length < 0 || at + length > file_.size())
            refuse(Reason::CutShort);
        const std::optional<QByteArray> bytes = file_.readAt(at, length);
        if (!bytes)
            refuse(file_.failure().value_or(Reason::InputOutput));
        if (bytes->size() != length)
            refuse(Reason::CutShort);
        return *bytes;
    }

    LhaEntry readEntry()
    {
        const QByteArray start = bytesAt(pos_, StartBytes);
        method_ = start.mid(2, 5);
        packed_ = le(start, 7, 4);
        size_ = le(start, 11, 4);
        mode_.reset();
        headerCrc_.reset();
        folder_.clear();
        name_.clear();
        switch (start[20]) {
        case 0: case 1: readLevel01(start[20]); break;
        case 2: readLevel2(); break;
        case 3: readLevel3(); break;
        default: refuse(Reason::BrokenHeader);
        }
        if (pos_ + packed_ > file_.size())
            refuse(Reason::CutShort);
        pos_ += packed_;
        LhaEntry entry;
        entry.path = folder_ + name_;
        entry.name = name_;
        entry.kind = kindOf(method_, mode_, entry.path);
        entry.size = size_;
        entry.crc = crc_;
        return entry;
    }

    // Levels 0 and 1: a one-byte header size and checksum, the name in the fixed part; a
    // level 1 header's extensions follow it and count in its packed size.
    void readLevel01(int level)
    {
        const qsizetype headerBytes = static_cast<std::uint8_t>(bytesAt(pos_, 1)[0]);
        const qsizetype leastBytes = level == 0 ? StartBytes : StartBytes + 3;
        if (headerBytes < leastBytes)
            refuse(Reason::BrokenHeader);
        QByteArray header = bytesAt(pos_, headerBytes + 2);
        std::uint8_t sum = 0;
        for (qsizetype i = 2; i < header.size(); ++i)
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(header[i]));
        if (sum != static_cast<std::uint8_t>(header[1]))
            refuse(Reason::BadHeaderSum);
        const qsizetype nameBytes = static_cast<std::uint8_t>(header[21]);
        if (leastBytes + nameBytes > headerBytes)
            refuse(Reason::BrokenHeader);
        const QByteArray path = untilNul(header.mid(StartBytes, nameBytes)).replace('\\', '/');
        folder_ = path.left(path.lastIndexOf('/') + 1);
        name_ = path.mid(folder_.size());
        crc_ = static_cast<std::uint16_t>(le(header, StartBytes + nameBytes, 2));
        if (level == 0) {
            readLevel0Area(header.mid(StartBytes + nameBytes + 2));
        } else {
            header += followingExtensions(pos_ + header.size(), le(header, headerBytes, 2));
            readExtensions(header, headerBytes, 2);
        }
        checkHeaderCrc(header);
        pos_ += header.size();
    }

    // What follows a level 0 header's CRC. A Unix area (or OS-9/68k's, which holds the time
    // twice) ends with the mode, user and group; any other is passed over.
    void readLevel0Area(const QByteArray &area)
    {
        if (area.size() >= 12 && (area[0] == 'U' || area[0] == Os9On68k) && area[1] == '\0'
            && !method_.startsWith("-pm"))
            mode_ = static_cast<std::uint16_t>(le(area, area.size() - 6, 2));
    }

    // A level 1 header's extensions, each holding the size of the next; they are taken out
    // of the packed size.
    QByteArray followingExtensions(qint64 at, qint64 nextSize)
    {
        QByteArray extensions;
        while (nextSize != 0) {
            if (nextSize < 3 || nextSize > packed_ || extensions.size() + nextSize > MaxHeaderBytes)
                refuse(Reason::BrokenHeader);
            const QByteArray extension = bytesAt(at + extensions.size(), nextSize);
            extensions += extension;
            packed_ -= nextSize;
            nextSize = le(extension, nextSize - 2, 2);
        }
        return extensions;
    }

    // Levels 2 and 3: the whole header's size up front, names in extensions.
    void readLevel2()
    {
        const QByteArray fixed = bytesAt(pos_, 26);
        const qint64 headerBytes = le(fixed, 0, 2) + (fixed[23] == Os9On68k ? 2 : 0);
        if (headerBytes < fixed.size())
            refuse(Reason::BrokenHeader);
        readLevel23(bytesAt(pos_, headerBytes), 24, 2);
    }

    void readLevel3()
    {
        const QByteArray fixed = bytesAt(pos_, 32);
        const qint64 headerBytes = le(fixed, 24, 4);
        if (le(fixed, 0, 2) != 4 || headerBytes < fixed.size() || headerBytes > MaxHeaderBytes)
            refuse(Reason::BrokenHeader);
        readLevel23(bytesAt(pos_, headerBytes), 28, 4);
    }

    void readLevel23(const QByteArray &header, qsizetype firstSizeAt, int sizeWidth)
    {
        crc_ = static_cast<std::uint16_t>(le(header, 21, 2));
        readExtensions(header, firstSizeAt, sizeWidth);
        checkHeaderCrc(header);
        pos_ += header.size();
    }

    // The chain of extensions inside `header`, from the size of the first at `sizeAt`. One
    // this reader does not know is passed over by its size, whatever system it belongs to.
    void readExtensions(const QByteArray &header, qsizetype sizeAt, int sizeWidth)
    {
        while (sizeAt + sizeWidth <= header.size()) {
            const qint64 size = le(header, sizeAt, sizeWidth);
            if (size == 0)
                return;
            if (size < 1 + sizeWidth || size > header.size() - sizeAt - sizeWidth)
                refuse(Reason::BrokenHeader);
            const qsizetype dataAt = sizeAt + sizeWidth + 1;
            readExtension(static_cast<std::uint8_t>(header[dataAt - 1]), header.mid(dataAt, size - 1 - sizeWidth),
                          dataAt);
            sizeAt += size;
        }
    }

    void readExtension(std::uint8_t type, const QByteArray &data, qsizetype dataAt)
    {
        switch (type) {
        case 0x00:  // the header's CRC-16
            if (data.size() >= 2) {
                headerCrc_ = static_cast<std::uint16_t>(le(data, 0, 2));
                headerCrcAt_ = dataAt;
            }
            break;
        case 0x01:
            // A folder in the name field would be written where no check looked.
            name_ = untilNul(data);
            if (name_.contains('/') || name_.contains('\\'))
                refuse(Reason::SeparatorInName);
            break;
        case 0x02:
            folder_ = untilNul(data).replace('\xff', '/').replace('\\', '/');
            if (!folder_.isEmpty() && !folder_.endsWith('/'))
                folder_ += '/';
            break;
        case 0x50:
            if (data.size() >= 2)
                mode_ = static_cast<std::uint16_t>(le(data, 0, 2));
            break;
        default: break;
        }
    }

    // The CRC-16 of the whole header is taken with its own field zero.
    void checkHeaderCrc(QByteArray header) const
    {
        if (!headerCrc_)
            return;
        header[headerCrcAt_] = header[headerCrcAt_ + 1] = '\0';
        if (Crc16::of(header) != *headerCrc_)
            refuse(Reason::BadHeaderCrc);
    }

    RegularFile &file_;
    const LhaLimits &limits_;
    qint64 pos_ = 0;
    QByteArray method_, name_, folder_;
    qint64 packed_ = 0, size_ = 0;
    std::uint16_t crc_ = 0;
    std::optional<std::uint16_t> mode_;
    std::optional<std::uint16_t> headerCrc_;
    qsizetype headerCrcAt_ = 0;
};

} // namespace

QString shownName(const QByteArray &name) { return QString::fromUtf8(name); }

LhaHeaders LhaArchive::readHeaders(const QString &path, const LhaLimits &limits)
{
    RegularFile file(QFile::encodeName(path));
    if (file.failure())
        return {{}, file.failure()};
    try {
        return {HeaderReader(file, limits).readAll(), std::nullopt};
    } catch (const Refused &refused) {
        return {{}, refused.reason};
    }
}

} // namespace setup
