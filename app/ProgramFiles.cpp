/*
 * Finds the program's data folder and builds paths to files inside it.
 */
#include "app/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramDataFolder()
{
    // cleanPath folds the "..", so a program in /usr/bin gives /usr/share/lumadex.
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lumadex"));
    if (QDir(installed).exists())
        return installed;
    return QStringLiteral(LUMADEX_SOURCE_DATA_DIR);
}

QString ProgramFile(const QString &name) { return ProgramDataFolder() + QLatin1Char('/') + name; }
