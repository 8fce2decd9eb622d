/*
 * Builds a test setup folder: an archive Setup.DB of the shipped runtime file names, each filled
 * with the bytes of a project source file, and an executable shell script dravik.exe that writes
 * its working folder into the marker file. folderOnAnotherFileSystem gives a temporary folder
 * under /dev/shm, but only when it lies on a different device than the given folder.
 */
#include "tests/support/SetupFolder.h"

#include <QFile>
#include <stdexcept>
#include <sys/stat.h>

namespace support {
namespace {

QByteArray sourceFile(const char *path)
{
    QFile file(QStringLiteral(LUMADEX_SOURCE_DIR "/") + QLatin1String(path));
    // Throws instead of returning empty bytes, so an unreadable source stops the test.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("cannot read ") + path);
    return file.readAll();
}

} // namespace

QList<LhaFile> shippedFiles()
{
    const std::pair<const char *, const char *> shipped[] = {
        {"nmocod.dll", "platform/http/HttpControl.h"},  {"nmorenu.dll", "platform/http/DocOutput.h"},
        {"nmsckn.dll", "platform/ui/Timer.cpp"},        {"nmw3vwn.dll", "platform/html/RequestPage.cpp"},
        {"olepro32.dll", "platform/ui/Guard.cpp"},      {"ctl3d32.dll", "platform/ui/StatusBar.cpp"},
        {"msvcrt40.dll", "platform/ui/Application.cpp"}, {"httpct.ocx", "platform/http/HttpControl.cpp"},
        {"html.ocx", "platform/html/HtmlView.cpp"},     {"COMCTL32.DLL", "platform/ui/MessageBox.cpp"},
        {"regsvr32.exe", "platform/ui/Application.h"},
    };
    QList<LhaFile> files;
    for (const auto &[name, source] : shipped)
        files.append({name, sourceFile(source), 0100644, std::nullopt});
    return files;
}

void writeSetupFolder(const QString &folder, const QList<LhaFile> &files, const LhaShape &shape)
{
    writeFile(folder + "/Setup.DB", lhaArchive(files, shape));
    const QString program = folder + "/dravik.exe";
    writeFile(program, QByteArray("#!/bin/sh\necho \"$PWD\" > ") + NextProgramMarker + '\n');
    // Adds owner execute so the script can be started as a program.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
}

std::unique_ptr<QTemporaryDir> folderOnAnotherFileSystem(const QString &folder)
{
    auto other = std::make_unique<QTemporaryDir>("/dev/shm/brannock-XXXXXX");
    struct stat here {}, there {};
    // Gives nullptr when the temporary folder could not be made, when either stat fails, or when
    // both folders share st_dev, which means there is no second file system to use.
    if (!other->isValid() || ::stat(QFile::encodeName(folder).constData(), &here) != 0
        || ::stat(QFile::encodeName(other->path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        return nullptr;
    return other;
}

} // namespace support
