/*
 * Reads the list without following a link, adds the paths not yet listed and writes the whole list
 * back atomically with mode 0644.
 */
#include "setup/RegisteredList.h"

#include "setup/AtomicFile.h"
#include "setup/RegularFile.h"

#include <QFile>

namespace setup {

std::optional<Reason> RegisteredList::add(const QStringList &paths) const
{
    RegularFile existing(QFile::encodeName(path_), RegularFile::Links::Refuse);
    std::optional<QByteArray> contents = existing.readAll();
    if (existing.failure() == Reason::Missing)
        contents = QByteArray();
    else if (!contents)
        return existing.failure();
    // A last line without its newline gets one first, so an added path starts a line of its own: a
    // list a, b with b and c added ends as a, b, c.
    if (!contents->isEmpty() && !contents->endsWith('\n'))
        *contents += '\n';
    QList<QByteArray> listed = contents->split('\n');
    for (const QString &path : paths) {
        const QByteArray line = QFile::encodeName(path);
        if (listed.contains(line))
            continue;
        // Appending to listed as well means a path given twice in paths is written once.
        listed.append(line);
        *contents += line + '\n';
    }
    return writeAtomically(path_, *contents, 0644);
}

} // namespace setup
