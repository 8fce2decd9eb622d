/*
 * Builds the install paths from one prefix and creates folders part by part.
 */
#include "setup/InstallFolders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace setup {

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

std::optional<Reason> makeFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // The search starts at 1 so the leading "/" of an absolute path makes no empty part: "/a/b"
    // checks "/a", then "/a/b".
    for (qsizetype end = path.indexOf('/', 1); true; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        struct stat status {};
        if (::stat(part.constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return Reason::NotAFolder;
        } else if (errno != ENOENT || (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)) {
            return reasonOfError(errno);
        }
        if (end < 0)
            return std::nullopt;
    }
}

QString InstallFolders::prefixFrom(const QProcessEnvironment &environment)
{
    const QString prefix = environment.value(QStringLiteral("BRANNOCK_PREFIX"));
    // A relative or empty value is ignored.
    if (prefix.startsWith(u'/'))
        return prefix;
    return joinPath(environment.value(QStringLiteral("HOME"), QDir::homePath()), ".local");
}

} // namespace setup
