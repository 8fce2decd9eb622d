#pragma once
// The headers of an LHA archive (levels 0 to 3), read without unpacking anything.

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace setup {

struct LhaEntry {
    enum class Kind { File, Folder, Link, Device };

    QString path;     // folder and name as stored, "/" between parts
    QString name;     // the part after the last "/": what the archiver writes when paths are ignored
    Kind kind = Kind::File;
    qint64 size = 0;  // unpacked bytes
    std::uint16_t crc = 0;
};

struct LhaLimits {
    qsizetype maxEntries = 4096;
    qint64 maxDataBytes = qint64(1) << 30;
};

class LhaArchive final {
public:
    // Every entry of the archive in order, or nothing when the archive is cut short, is not
    // an LHA archive, or goes beyond the limits.
    static std::optional<QList<LhaEntry>> readHeaders(const QString &path, const LhaLimits &limits = {});
};

} // namespace setup
