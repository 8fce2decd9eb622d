/*
 * Looks a name up in a folder by its bytes: lstat on the exact path first, then a scan of the
 * entries for one equal to it without case. The result keeps the path as bytes, and text is made
 * from it only when asked.
 */
#include "setup/FolderEntry.h"

#include <QFile>

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace setup {
namespace {

char asciiLower(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte; }

} // namespace

FolderEntry FolderEntry::find(const QString &folder, const QString &name)
{
    return findBytes(folder, QFile::encodeName(name));
}

FolderEntry FolderEntry::findBytes(const QString &folder, const QByteArray &name)
{
    const QByteArray base = QFile::encodeName(folder.endsWith(u'/') ? folder : folder + u'/');
    struct stat status {};
    // lstat does not follow links, so an exact name that is a link, even a dangling one, counts as
    // found.
    if (::lstat((base + name).constData(), &status) == 0)
        return {Result::Found, base + name};
    QList<QByteArray> matches;
    for (const QByteArray &entry : entryNames(folder)) {
        if (sameNameWithoutCase(entry, name))
            matches.append(entry);
    }
    if (matches.isEmpty())
        return {Result::Missing, base + name};
    // With "a.dll" and "A.DLL" in the folder, "A.Dll" finds both and is refused rather than
    // guessed.
    if (matches.size() > 1)
        return {Result::Ambiguous, base + name};
    return {Result::Found, base + matches.front()};
}

std::optional<Reason> FolderEntry::failure() const
{
    switch (result_) {
    case Result::Found: return std::nullopt;
    case Result::Missing: return Reason::Missing;
    case Result::Ambiguous: return Reason::NotUnique;
    }
    return std::nullopt;
}

QString FolderEntry::path() const { return QFile::decodeName(path_); }

QList<QByteArray> entryNames(const QString &folder)
{
    QList<QByteArray> names;
    // closedir runs on every return through the unique_ptr.
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    return names;
}

bool sameNameWithoutCase(const QByteArray &one, const QByteArray &other)
{
    if (QByteArrayView(one).isValidUtf8() && QByteArrayView(other).isValidUtf8())
        return QString::fromUtf8(one).compare(QString::fromUtf8(other), Qt::CaseInsensitive) == 0;
    // Byte names of different lengths differ; names of equal length are compared with only A to Z
    // folded.
    if (one.size() != other.size())
        return false;
    for (qsizetype i = 0; i < one.size(); ++i) {
        if (asciiLower(one[i]) != asciiLower(other[i]))
            return false;
    }
    return true;
}

} // namespace setup
