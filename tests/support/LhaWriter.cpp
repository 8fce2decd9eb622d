#include "tests/support/LhaWriter.h"

#include "setup/Crc16.h"

#include <QFile>
#include <stdexcept>

namespace support {
namespace {

constexpr std::uint16_t TypeMask = 0170000;

void putLe(QByteArray &bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

QByteArray extension(std::uint8_t type, const QByteArray &data)
{
    QByteArray bytes;
    putLe(bytes, static_cast<std::uint32_t>(data.size() + 3), 2);
    bytes += static_cast<char>(type);
    bytes += data;
    return bytes;
}

QByteArray entry(const LhaFile &file)
{
    const bool stored = (file.mode & TypeMask) == 0100000;
    const QByteArray data = stored ? file.data : QByteArray();
    const qsizetype slash = file.name.lastIndexOf('/');
    QByteArray modeBytes;
    putLe(modeBytes, file.mode, 2);
    // Each extension is written with the size of the one after it; the chain ends with 0.
    QList<QByteArray> extensions = {extension(0x01, file.name.mid(slash + 1)), extension(0x50, modeBytes)};
    if (slash >= 0)
        extensions.append(extension(0x02, QByteArray(file.name.left(slash + 1)).replace('/', '\xff')));

    QByteArray header;
    putLe(header, 0, 2);
    header += stored ? "-lh0-" : "-lhd-";
    putLe(header, static_cast<std::uint32_t>(data.size()), 4);
    putLe(header, static_cast<std::uint32_t>(data.size()), 4);
    putLe(header, 0x5F000000, 4);
    header += '\x20';
    header += '\x02';
    putLe(header, file.crc.value_or(setup::Crc16::of(data)), 2);
    header += 'U';
    // The first size lives in the fixed part; each extension then carries the next size.
    putLe(header, static_cast<std::uint32_t>(extensions.front().size()), 2);
    for (qsizetype i = 0; i < extensions.size(); ++i) {
        header += extensions[i].mid(2);
        putLe(header, i + 1 < extensions.size() ? static_cast<std::uint32_t>(extensions[i + 1].size()) : 0u, 2);
    }
    if ((header.size() & 0xFF) == 0)
        header += '\0';
    header[0] = static_cast<char>(header.size() & 0xFF);
    header[1] = static_cast<char>((header.size() >> 8) & 0xFF);
    return header + data;
}

} // namespace

LhaFile LhaFile::link(const QByteArray &name, const QByteArray &target)
{
    return {name + '|' + target, {}, 0120777, std::nullopt};
}

LhaFile LhaFile::device(const QByteArray &name) { return {name, {}, 0020644, std::nullopt}; }

QByteArray lhaArchive(const QList<LhaFile> &files)
{
    QByteArray bytes;
    for (const LhaFile &file : files)
        bytes += entry(file);
    return bytes + '\0';
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace support
