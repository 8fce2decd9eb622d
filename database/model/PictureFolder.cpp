/*
 * Reads one folder into a sorted list of subfolders and a sorted list of files, and resolves a
 * typed name against the browser's folder. ReadPictureFolder makes one pass with
 * core::DirectoryReader. It drops entries of kind Other, keeps every folder, and keeps only the
 * files the mask matches, then sorts both lists with sortByName. ResolveNameEdit builds a cleaned
 * path with PathInFolder and tests candidate folders with core::IsReadableFolder.
 */
#include "database/model/PictureFolder.h"

#include "core/DirectoryReader.h"
#include "core/NativePath.h"

#include <QDir>
#include <algorithm>

namespace database {
namespace {

void sortByName(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int byCase = a.compare(b, Qt::CaseInsensitive);
        // Names are compared without case first. Names equal without case, such as "a.jpg" and
        // "A.jpg", fall back to the case-sensitive comparison, so the order is total and the same
        // on every read.
        return byCase != 0 ? byCase < 0 : a < b;
    });
}

} // namespace

FolderListing ReadPictureFolder(const QString &folder, const FileMask &mask)
{
    FolderListing listing;
    core::DirectoryReader reader(core::PathBytes(folder));
    // An unreadable folder returns empty lists, with only the errno value set.
    if (!reader.isOpen()) {
        listing.error = reader.error();
        return listing;
    }
    while (const std::optional<core::DirectoryReader::Entry> entry = reader.next()) {
        if (entry->kind == core::DirectoryReader::Kind::Other)
            continue;
        QString name = core::PathText(entry->name);
        if (entry->kind == core::DirectoryReader::Kind::Folder)
            listing.folders << std::move(name);
        else if (mask.matches(name))
            listing.files << std::move(name);
    }
    sortByName(listing.folders);
    sortByName(listing.files);
    return listing;
}

QStringList FolderChain(const QString &folder)
{
    // The root is always the first entry, so "/" or an empty text gives just "/". Empty parts are
    // skipped, so "//a/" gives "/" and "/a".
    QStringList chain{QStringLiteral("/")};
    QString path;
    for (const QString &part : folder.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        chain << path;
    }
    return chain;
}

QString PathInFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

NameEditTarget ResolveNameEdit(const QString &text, const QString &folder, const QString &mask)
{
    NameEditTarget target{folder, mask, {}};
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return target;
    // cleanPath removes "." and ".." and any trailing slash, so "sub/../x" typed in "/p" becomes
    // "/p/x".
    const QString path = QDir::cleanPath(trimmed.startsWith(u'/') ? trimmed : PathInFolder(folder, trimmed));
    if (core::IsReadableFolder(path)) {
        target.folder = path;
        return target;
    }
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path right under the root has its slash at 0, so the place becomes "/" rather than an
    // empty text. For example, "/x.jpg" gives place "/" and name "x.jpg".
    const QString place = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    // When the parent cannot be read either, the folder and mask are returned as given, with no
    // file.
    if (!core::IsReadableFolder(place))
        return target;
    target.folder = place;
    if (HasWildcard(name))
        target.mask = name;
    else
        target.file = name;
    return target;
}

} // namespace database
