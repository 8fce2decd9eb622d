#include "setup/LhaArchive.h"

#include <QFile>

namespace setup {
namespace {

// A level 3 header may in principle claim 4 GiB; real ones are a few hundred bytes.
constexpr qint64 MaxHeaderBytes = 64 * 1024;
constexpr int FixedPartBytes = 22;
constexpr qint64 MaxPaddingBytes = 4096;
constexpr std::uint16_t TypeMask = 0170000;

std::uint32_t le(const QByteArray &bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

QString pathOf(QByteArray stored)
{
    stored.replace('\\', '/').replace('\xff', '/');
    return QString::fromUtf8(stored);
}

LhaEntry::Kind kindOf(const QByteArray &method, std::optional<std::uint16_t> mode, const QString &path)
{
    if (path.contains(u'|'))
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
    HeaderReader(QFile &file, const LhaLimits &limits) : file_(file), limits_(limits) {}

    std::optional<QList<LhaEntry>> readAll()
    {
        QList<LhaEntry> entries;
        qint64 dataBytes = 0;
        while (!atEnd()) {
            auto entry = readEntry();
            if (!entry)
                return std::nullopt;
            dataBytes += entry->size;
            entries.append(*entry);
            if (entries.size() > limits_.maxEntries || dataBytes > limits_.maxDataBytes)
                return std::nullopt;
        }
        // Bytes after the end mark could still be read as entries by an archiver; only a
        // little zero padding may follow it.
        const qint64 restBytes = file_.size() - pos_;
        const QByteArray rest = readAt(pos_, restBytes);
        if (restBytes > MaxPaddingBytes || rest.count('\0') != restBytes)
            return std::nullopt;
        return entries;
    }

private:
    // A 0 where a header starts ends the archive, unless it is the low byte of a level 2 or 3
    // header's size.
    bool atEnd()
    {
        const QByteArray start = readAt(pos_, qMin<qint64>(FixedPartBytes, file_.size() - pos_));
        if (start.isEmpty())
            return true;
        if (start[0] != 0)
            return false;
        return start.size() < FixedPartBytes || (start[20] != 2 && start[20] != 3);
    }

    QByteArray readAt(qint64 at, qint64 length)
    {
        if (length < 0 || at + length > file_.size() || !file_.seek(at))
            return {};
        return file_.read(length);
    }

    std::optional<LhaEntry> readEntry()
    {
        const QByteArray fixed = readAt(pos_, FixedPartBytes);
        if (fixed.size() < FixedPartBytes)
            return std::nullopt;
        method_ = fixed.mid(2, 5);
        packed_ = le(fixed, 7, 4);
        size_ = le(fixed, 11, 4);
        mode_.reset();
        name_.clear();
        folder_.clear();
        bool read = false;
        switch (fixed[20]) {
        case 0: read = readLevel01(false); break;
        case 1: read = readLevel01(true); break;
        case 2: read = readLevel23(le(fixed, 0, 2), 24, 2); break;
        case 3: read = le(fixed, 0, 2) == 4 && readLevel23(-1, 28, 4); break;
        default: break;
        }
        if (!read || pos_ + packed_ > file_.size())
            return std::nullopt;
        pos_ += packed_;
        LhaEntry entry;
        entry.path = pathOf(folder_ + name_);
        entry.name = entry.path.mid(entry.path.lastIndexOf(u'/') + 1);
        entry.kind = kindOf(method_, mode_, entry.path);
        entry.size = size_;
        entry.crc = crc_;
        return entry;
    }

    // Levels 0 and 1: a one-byte header size and checksum, the name in the fixed part.
    bool readLevel01(bool extended)
    {
        const QByteArray header = readAt(pos_, static_cast<std::uint8_t>(readAt(pos_, 1)[0]) + 2);
        if (header.size() < FixedPartBytes + 2)
            return false;
        std::uint8_t sum = 0;
        for (qsizetype i = 2; i < header.size(); ++i)
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(header[i]));
        const qsizetype nameLength = static_cast<std::uint8_t>(header[21]);
        const qsizetype afterName = FixedPartBytes + nameLength;
        if (sum != static_cast<std::uint8_t>(header[1]) || header.size() < afterName + (extended ? 5 : 2))
            return false;
        name_ = header.mid(FixedPartBytes, nameLength);
        crc_ = static_cast<std::uint16_t>(le(header, afterName, 2));
        pos_ += header.size();
        if (!extended) {
            // The Unix extension: OS "U", time, mode.
            if (header.size() >= afterName + 9 && header[afterName + 2] == 'U')
                mode_ = static_cast<std::uint16_t>(le(header, afterName + 7, 2));
            return true;
        }
        const qint64 extensionBytes = readExtensions(pos_, le(header, afterName + 3, 2), 2, -1);
        if (extensionBytes < 0 || extensionBytes > packed_)
            return false;
        packed_ -= extensionBytes;
        pos_ += extensionBytes;
        return true;
    }

    // Levels 2 and 3: the whole header's size up front, names in extension headers.
    // `totalSize` is -1 for level 3, whose size follows the fixed part.
    bool readLevel23(qint64 totalSize, int nextSizeAt, int sizeWidth)
    {
        const QByteArray common = readAt(pos_, nextSizeAt + sizeWidth);
        if (common.size() < nextSizeAt + sizeWidth)
            return false;
        if (totalSize < 0)
            totalSize = le(common, 24, 4);
        if (totalSize < nextSizeAt + sizeWidth || totalSize > MaxHeaderBytes)
            return false;
        crc_ = static_cast<std::uint16_t>(le(common, 21, 2));
        const qint64 limit = totalSize - nextSizeAt - sizeWidth;
        if (readExtensions(pos_ + nextSizeAt + sizeWidth, le(common, nextSizeAt, sizeWidth), sizeWidth, limit) < 0)
            return false;
        pos_ += totalSize;
        return true;
    }

    // Reads the chain of extension headers from `at`; returns their bytes, or -1 on a fault.
    // `limit` bounds the chain inside the header (-1: only by the file and the header bound).
    qint64 readExtensions(qint64 at, qint64 nextSize, int sizeWidth, qint64 limit)
    {
        qint64 total = 0;
        while (nextSize != 0) {
            if (nextSize < 1 + sizeWidth || total + nextSize > (limit < 0 ? MaxHeaderBytes : limit))
                return -1;
            const QByteArray extension = readAt(at + total, nextSize);
            if (extension.size() != nextSize)
                return -1;
            const QByteArray data = extension.mid(1, nextSize - 1 - sizeWidth);
            switch (static_cast<std::uint8_t>(extension[0])) {
            case 0x01: name_ = data; break;
            case 0x02: folder_ = data.endsWith('\xff') || data.isEmpty() ? data : data + '\xff'; break;
            case 0x50:
                if (data.size() >= 2)
                    mode_ = static_cast<std::uint16_t>(le(data, 0, 2));
                break;
            default: break;
            }
            total += nextSize;
            nextSize = le(extension, nextSize - sizeWidth, sizeWidth);
        }
        return total;
    }

    QFile &file_;
    const LhaLimits &limits_;
    qint64 pos_ = 0;
    QByteArray method_, name_, folder_;
    qint64 packed_ = 0, size_ = 0;
    std::uint16_t crc_ = 0;
    std::optional<std::uint16_t> mode_;
};

} // namespace

std::optional<QList<LhaEntry>> LhaArchive::readHeaders(const QString &path, const LhaLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return HeaderReader(file, limits).readAll();
}

} // namespace setup
