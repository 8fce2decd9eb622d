#include "setup/ArchiveCheck.h"

#include "setup/Crc16.h"
#include "setup/FolderEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace setup {
namespace {

bool escapes(const QString &path)
{
    return path.startsWith(u'/') || path.split(u'/').contains(QStringLiteral(".."));
}

bool containsWithoutCase(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// Links and folders of the setup folder: an entry of that name would write through them.
QStringList linksAndFolders(const QString &setupDir)
{
    QStringList names;
    const QFileInfoList entries = QDir(setupDir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || entry.isDir())
            names.append(entry.fileName());
    }
    return names;
}

bool matches(const QString &path, const LhaEntry &entry)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() != entry.size)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Crc16 crc;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty())
            return false;
        crc.add(chunk);
    }
    return crc.value() == entry.crc;
}

} // namespace

std::optional<QString> ArchiveCheck::refusedEntry(const QList<LhaEntry> &entries, const QString &setupDir,
                                                  const QStringList &ownNames)
{
    const QStringList reserved = ownNames + linksAndFolders(setupDir);
    QStringList fileNames;
    for (const LhaEntry &entry : entries) {
        if (escapes(entry.path) || entry.kind == LhaEntry::Kind::Link || entry.kind == LhaEntry::Kind::Device)
            return entry.path;
        if (entry.kind != LhaEntry::Kind::File)
            continue;
        if (entry.name.isEmpty() || containsWithoutCase(reserved, entry.name)
            || containsWithoutCase(fileNames, entry.name))
            return entry.path;
        fileNames.append(entry.name);
    }
    return std::nullopt;
}

std::optional<QString> ArchiveCheck::badlyUnpacked(const QList<LhaEntry> &entries, const QString &setupDir)
{
    for (const LhaEntry &entry : entries) {
        if (entry.kind != LhaEntry::Kind::File)
            continue;
        const FolderEntry file = FolderEntry::find(setupDir, entry.name);
        if (!file.found() || !matches(file.path(), entry))
            return entry.path;
    }
    return std::nullopt;
}

} // namespace setup
