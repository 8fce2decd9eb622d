#include "app/ProgramFiles.h"

#include <QStandardPaths>

QString installedFile(const QString &name)
{
    return QStandardPaths::locate(QStandardPaths::AppDataLocation, name);
}
