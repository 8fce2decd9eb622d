/*
 * Points HOME, the XDG folders and TMPDIR into one fresh temporary folder, creating each of them,
 * and keeps that folder for TempHome::current until the object is destroyed. ScratchDir folders
 * are made under QDir::tempPath, which follows TMPDIR, so a ScratchDir made after the home lies
 * inside it.
 */
#include "tests/support/TempHome.h"

#include <QDir>
#include <cstdlib>
#include <filesystem>

namespace support {
namespace {
QString currentHome;

void setPath(const char *name, const QString &path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}
} // namespace

TempHome::TempHome() : dir_(QDir::tempPath() + "/lumadex-test-XXXXXX")
{
    const QString home = dir_.path();
    setPath("HOME", home);
    setPath("XDG_CONFIG_HOME", home + "/.config");
    setPath("XDG_DATA_HOME", home + "/.local/share");
    setPath("XDG_CACHE_HOME", home + "/.cache");
    setPath("TMPDIR", home + "/tmp");
    setPath("XDG_RUNTIME_DIR", home + "/runtime");
    // XDG_RUNTIME_DIR must be owner-only (0700) under the XDG base directory rules.
    QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ExeOwner);
    // Cleared so a value set in the caller's environment cannot reach the tests.
    qunsetenv("LUMADEX_DATA_DIR");
    currentHome = home;
}

TempHome::~TempHome() { currentHome.clear(); }

QString TempHome::current() { return currentHome; }

ScratchDir::ScratchDir() : dir_(QDir::tempPath() + "/scratch-XXXXXX") {}

// Qt removes a folder by names it decoded, which misses those that are not UTF-8.
ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // The error_code overload never throws; a folder that is already gone or cannot be removed is
    // left as it is.
    std::filesystem::remove_all(QFile::encodeName(dir_.path()).toStdString(), ignored);
}

} // namespace support
