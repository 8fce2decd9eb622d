#include "setup/InstallFolders.h"

#include <QDir>

namespace setup {

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString InstallFolders::prefixFrom(const QProcessEnvironment &environment)
{
    const QString prefix = environment.value(QStringLiteral("BRANNOCK_PREFIX"));
    if (prefix.startsWith(u'/'))
        return prefix;
    return joinPath(environment.value(QStringLiteral("HOME"), QDir::homePath()), ".local");
}

} // namespace setup
