#include "setup/FolderEntry.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

FolderEntry FolderEntry::find(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).exists() || QFileInfo(exact).isSymLink())
        return {Result::Found, exact};
    QStringList matches;
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches.append(entry);
    }
    if (matches.isEmpty())
        return {Result::Missing, exact};
    if (matches.size() > 1)
        return {Result::Ambiguous, exact};
    return {Result::Found, dir.filePath(matches.front())};
}

} // namespace setup
