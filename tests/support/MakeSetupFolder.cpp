// Prepares a setup folder for trying Brannock by hand: the shipped archive, the stand-in next
// program, and Brannock itself, which takes its folder for the setup folder.

#include "tests/support/SetupFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: %s FOLDER BRANNOCK\n", argv[0]);
        return 2;
    }
    const QString folder = arguments[1];
    const QString program = folder + "/brannock";
    if (!QDir().mkpath(folder) || (QFile::exists(program) && !QFile::remove(program))
        || !QFile::copy(arguments[2], program)) {
        std::fprintf(stderr, "cannot prepare %s\n", qPrintable(folder));
        return 1;
    }
    support::writeSetupFolder(folder);
    return 0;
}
