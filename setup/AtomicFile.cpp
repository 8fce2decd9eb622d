#include "setup/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace setup {

bool writeAtomically(const QString &path, const QByteArray &contents, QFileDevice::Permissions permissions)
{
    const QFileInfo existing(path);
    if (existing.isSymLink() || (existing.exists() && !existing.isFile()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(permissions)
           && file.write(contents) == contents.size() && file.commit();
}

} // namespace setup
