/*
 * Checks the archive before unpacking and checks the result afterwards. start finds the archive,
 * reads its headers, refuses any entry that would replace one of the setup's own files, finds the
 * archiver on the search path and starts it. poll is then called repeatedly; once the archiver has
 * ended, it checks the unpacked files against the saved entries and looks for the first file the
 * setup needs. Every failure is kept in failure_ for the caller to show.
 */
#include "setup/Unpacking.h"

#include "setup/ArchiveCheck.h"
#include "setup/FolderEntry.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace setup {
namespace {

const QString ArchiveName = QStringLiteral("Setup.DB");
const QString ArchiverName = QStringLiteral("lha");
const QString FirstUnpackedFile = QStringLiteral("nmocod.dll");

} // namespace

bool Unpacking::start(const QString &setupDir, const QStringList &ownNames, const QStringList &searchPath)
{
    setupDir_ = setupDir;
    const FolderEntry archive = FolderEntry::find(setupDir_, ArchiveName);
    if (const std::optional<Reason> reason = archive.failure())
        return fail(ArchiveName, *reason);
    const LhaHeaders headers = LhaArchive::readHeaders(archive.path());
    if (headers.refusal)
        return fail(ArchiveName, *headers.refusal);
    // The archive's name as it was found in the folder is what the archiver is given and what no
    // entry may take.
    const QString archiveName = QFileInfo(archive.path()).fileName();
    // The archiver replaces files without asking: an entry must not take the place of a file
    // the setup runs or writes.
    if (const std::optional<Failure> refused =
            ArchiveCheck::refusedEntry(headers.entries, setupDir_, ownNames + QStringList{archiveName})) {
        failure_ = *refused;
        return false;
    }
    const QString archiver = QStandardPaths::findExecutable(ArchiverName, searchPath);
    if (archiver.isEmpty())
        return fail(ArchiverName, Reason::ArchiverNotFound);
    // The entries are kept only once every check has passed, so poll can compare the unpacked
    // files against them.
    entries_ = headers.entries;
    archiver_.start(archiver, {QStringLiteral("eiq2"), archiveName}, setupDir_);
    return true;
}

Unpacking::State Unpacking::poll()
{
    std::optional<Failure> fault;
    switch (archiver_.poll()) {
    case ArchiverRun::State::Running: return State::Running;
    case ArchiverRun::State::NotStarted: fault = Failure{ArchiverName, Reason::NotStarted}; break;
    case ArchiverRun::State::Overran: fault = Failure{ArchiverName, Reason::Overran}; break;
    case ArchiverRun::State::Ended:
        fault = ArchiveCheck::badlyUnpacked(entries_, setupDir_);
        // Files that match the headers still fail when the first file the setup moves was not
        // among them.
        if (!fault && !FolderEntry::find(setupDir_, FirstUnpackedFile).found())
            fault = Failure{FirstUnpackedFile, Reason::NotInArchive};
        break;
    }
    if (!fault)
        return State::Done;
    failure_ = *fault;
    return State::Failed;
}

bool Unpacking::fail(const QString &name, Reason reason)
{
    failure_ = {name, reason};
    return false;
}

} // namespace setup
