#pragma once
// Whether an archive may be unpacked into the setup folder, judged on its headers before the
// archiver runs and on the files it left afterwards.

#include "setup/LhaArchive.h"

#include <QStringList>
#include <optional>

namespace setup {

class ArchiveCheck final {
public:
    // The first entry that could write outside the folder, through a link, over another
    // entry, or over the named files (the program, the archive), with why; nothing when all
    // are safe.
    static std::optional<Failure> refusedEntry(const QList<LhaEntry> &entries, const QString &setupDir,
                                               const QStringList &ownNames);

    // The first file entry that is not in the folder as a regular file of its header's size
    // and CRC-16, with why.
    static std::optional<Failure> badlyUnpacked(const QList<LhaEntry> &entries, const QString &setupDir);
};

} // namespace setup
