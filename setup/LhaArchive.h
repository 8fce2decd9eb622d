#pragma once
// The headers of an LHA archive (levels 0 to 3, as the tools of any system write them), read
// without unpacking anything. Names stay the bytes the archive holds.

#include "setup/Reason.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace setup {

struct LhaEntry {
    enum class Kind { File, Folder, Link, Device };

    QByteArray path;  // folder and name as stored, "/" between parts
    QByteArray name;  // the part after the last "/": what the archiver writes when paths are ignored
    Kind kind = Kind::File;
    qint64 size = 0;  // unpacked bytes
    std::uint16_t crc = 0;
};

// A name as a box shows it.
QString shownName(const QByteArray &name);

struct LhaLimits {
    qsizetype maxEntries = 4096;
    qint64 maxDataBytes = qint64(1) << 30;
};

struct LhaHeaders {
    QList<LhaEntry> entries;
    std::optional<Reason> refusal;  // why the archive cannot be trusted; no entries then
};

class LhaArchive final {
public:
    // Every entry of the archive in order, or the reason it is refused: the file is not a
    // regular one, is cut short, has a broken header or one whose checksum or CRC does not
    // hold, a name field holding a folder, bytes after its end, or goes beyond the limits.
    static LhaHeaders readHeaders(const QString &path, const LhaLimits &limits = {});
};

} // namespace setup
