#pragma once
// A setup folder as it is shipped: the archive "Setup.DB" of the runtime files and a stand-in
// for the next setup program, which records in its folder that it was started.

#include "tests/support/LhaWriter.h"

#include <QTemporaryDir>
#include <memory>

namespace support {

// The runtime files the setup program installs, their bytes taken from the project's sources.
QList<LhaFile> shippedFiles();

// The file the stand-in next program writes in its working folder.
inline constexpr char NextProgramMarker[] = "dravik.started";

// Writes "Setup.DB" from `files` in `shape` and an executable "dravik.exe" into `folder`.
void writeSetupFolder(const QString &folder, const QList<LhaFile> &files = shippedFiles(), const LhaShape &shape = {});

// A fresh folder on another file system than `folder` (a tmpfs), or nothing when the
// machine has none to offer.
std::unique_ptr<QTemporaryDir> folderOnAnotherFileSystem(const QString &folder);

} // namespace support
