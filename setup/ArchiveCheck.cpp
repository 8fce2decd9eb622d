/*
 * Checks an LHA archive's entries against the setup folder twice. Before unpacking, refusedEntry
 * walks the headers in order and reports the first entry whose path escapes the folder, that is a
 * link or device, or whose name collides with the program's own files, a link or folder already
 * there, or an earlier file entry. After unpacking, badlyUnpacked finds each file entry in the
 * folder and compares its size and CRC-16 with its header. Name comparisons ignore case, and one
 * set of seen names lasts the whole walk, so entry order decides which duplicate is reported.
 */
#include "setup/ArchiveCheck.h"

#include "setup/Crc16.h"
#include "setup/FolderEntry.h"
#include "setup/RegularFile.h"

#include <QFile>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

namespace setup {
namespace {

constexpr qint64 ChunkBytes = 1 << 16;

bool escapes(const QByteArray &path)
{
    // An absolute path or any ".." segment is refused; "a/../b" is refused too, even though it
    // stays inside the folder.
    return path.startsWith('/') || path.split('/').contains("..");
}

bool containsWithoutCase(const QList<QByteArray> &names, const QByteArray &name)
{
    return std::any_of(names.cbegin(), names.cend(),
                       [&name](const QByteArray &other) { return sameNameWithoutCase(name, other); });
}

// Two entries are one file when their names are one text without case. Names that are not
// UTF-8 are compared byte for byte: folding their letters could merge two names.
QByteArray duplicateKey(const QByteArray &name)
{
    return QByteArrayView(name).isValidUtf8() ? QString::fromUtf8(name).toCaseFolded().toUtf8() : name;
}

// Links and folders of the setup folder: an entry of that name would write through them.
QList<QByteArray> linksAndFolders(const QString &setupDir)
{
    QList<QByteArray> names;
    const QByteArray folder = QFile::encodeName(setupDir) + '/';
    for (const QByteArray &name : entryNames(setupDir)) {
        struct stat status {};
        // lstat does not follow links, so a link to a folder counts as a link. Names that lstat
        // fails on are left out.
        if (::lstat((folder + name).constData(), &status) == 0 && (S_ISLNK(status.st_mode) || S_ISDIR(status.st_mode)))
            names.append(name);
    }
    return names;
}

std::optional<Reason> mismatch(const QByteArray &path, const LhaEntry &entry)
{
    RegularFile file(path, RegularFile::Links::Refuse);
    if (file.failure())
        return file.failure();
    if (file.size() != entry.size)
        return Reason::WrongSize;
    Crc16 crc;
    // Reads in 64 KiB chunks: a 150000-byte file is read as 65536, 65536 and 18928 bytes.
    for (qint64 at = 0; at < file.size(); at += ChunkBytes) {
        const std::optional<QByteArray> chunk = file.readAt(at, qMin(ChunkBytes, file.size() - at));
        // A failed read returns the reason the file recorded for it.
        if (!chunk)
            return file.failure();
        crc.add(*chunk);
    }
    return crc.value() == entry.crc ? std::nullopt : std::optional(Reason::WrongCrc);
}

std::optional<Reason> refusal(const LhaEntry &entry, const QList<QByteArray> &ownNames,
                              const QList<QByteArray> &linksAndFolders, QSet<QByteArray> &fileNames)
{
    if (escapes(entry.path))
        return Reason::OutsideFolder;
    if (entry.kind == LhaEntry::Kind::Link)
        return Reason::Link;
    if (entry.kind == LhaEntry::Kind::Device)
        return Reason::Device;
    // Entries of any other kind pass without name checks.
    if (entry.kind != LhaEntry::Kind::File)
        return std::nullopt;
    if (entry.name.isEmpty())
        return Reason::NoName;
    // The checks run in this order, so an entry that matches several is reported with the first
    // reason that applies.
    if (containsWithoutCase(ownNames, entry.name))
        return Reason::NameInUse;
    if (containsWithoutCase(linksAndFolders, entry.name))
        return Reason::FolderOrLinkName;
    // Case folding gives "Readme.txt" and "README.TXT" one key, so the second of them is reported
    // as SameName.
    const QByteArray key = duplicateKey(entry.name);
    if (fileNames.contains(key))
        return Reason::SameName;
    fileNames.insert(key);
    return std::nullopt;
}

} // namespace

std::optional<Failure> ArchiveCheck::refusedEntry(const QList<LhaEntry> &entries, const QString &setupDir,
                                                  const QStringList &ownNames)
{
    // Own names are encoded as file names on disk are, so they compare with the headers' bytes.
    QList<QByteArray> own;
    for (const QString &name : ownNames)
        own.append(QFile::encodeName(name));
    // The folder is listed once, before any entry is checked.
    const QList<QByteArray> inTheWay = linksAndFolders(setupDir);
    QSet<QByteArray> fileNames;
    for (const LhaEntry &entry : entries) {
        if (const std::optional<Reason> reason = refusal(entry, own, inTheWay, fileNames))
            return Failure{shownName(entry.path), *reason};
    }
    return std::nullopt;
}

std::optional<Failure> ArchiveCheck::badlyUnpacked(const QList<LhaEntry> &entries, const QString &setupDir)
{
    for (const LhaEntry &entry : entries) {
        if (entry.kind != LhaEntry::Kind::File)
            continue;
        // The file is looked up by the entry's name in the setup folder itself; its header path is
        // used only for the shown name.
        const FolderEntry file = FolderEntry::findBytes(setupDir, entry.name);
        std::optional<Reason> reason;
        switch (file.result()) {
        case FolderEntry::Result::Missing: reason = Reason::NotUnpacked; break;
        case FolderEntry::Result::Ambiguous: reason = Reason::NotUnique; break;
        // Only a single Found file is opened and checked against the header's size and CRC.
        case FolderEntry::Result::Found: reason = mismatch(file.nativePath(), entry); break;
        }
        if (reason)
            return Failure{shownName(entry.path), *reason};
    }
    return std::nullopt;
}

} // namespace setup
