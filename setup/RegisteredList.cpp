#include "setup/RegisteredList.h"

#include "setup/AtomicFile.h"

#include <QFile>

namespace setup {

bool RegisteredList::add(const QStringList &paths) const
{
    QByteArray contents;
    QFile existing(path_);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        contents = existing.readAll();
        if (!contents.isEmpty() && !contents.endsWith('\n'))
            contents += '\n';
    }
    QList<QByteArray> listed = contents.split('\n');
    for (const QString &path : paths) {
        const QByteArray line = QFile::encodeName(path);
        if (listed.contains(line))
            continue;
        listed.append(line);
        contents += line + '\n';
    }
    return writeAtomically(path_, contents,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
}

} // namespace setup
