/*
 * Builds the clean-up script by matching the folder's regular files against the shipped patterns
 * in order, and writes one quoted removal for each match.
 */
#include "setup/CleanupScript.h"

#include "setup/InstallFolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace setup {
namespace {

const char *const ShippedPatterns[] = {
    "regsvr32.exe", "lha.exe", "msvcrt40.dll", "ctl3d32.dll", "comctl32.dll",
    "nm*.dll", "ole*.dll", "*.ocx", "temp*.*", "setup.*",
};

QByteArray shellQuoted(const QString &path)
{
    // Each single quote becomes '\'' so the shell reopens the quote after it: a'b becomes
    // 'a'\''b'.
    return '\'' + QFile::encodeName(path).replace('\'', "'\\''") + '\'';
}

} // namespace

QByteArray CleanupScript::contents(const QString &setupDir)
{
    const QStringList files = QDir(setupDir).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    QStringList removed;
    for (const char *pattern : ShippedPatterns) {
        const QRegularExpression wildcard =
            QRegularExpression::fromWildcard(QString::fromLatin1(pattern), Qt::CaseInsensitive);
        for (const QString &file : files) {
            // A file that matches several patterns, such as temp1.ocx for "*.ocx" and "temp*.*",
            // is listed once.
            if (wildcard.match(file).hasMatch() && !removed.contains(file))
                removed.append(file);
        }
    }
    QByteArray script = "#!/bin/sh\n";
    for (const QString &file : removed)
        script += "rm -f -- " + shellQuoted(joinPath(setupDir, file)) + '\n';
    return script;
}

} // namespace setup
