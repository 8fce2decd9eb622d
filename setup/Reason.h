#pragma once
// Why a step of the setup failed; the boxes give it on the line after the step's own line.

#include <QString>

namespace setup {

enum class Reason {
    // a file a step reads or writes
    Missing,
    NotUnique,
    NotRegularFile,
    AccessDenied,
    ReadOnlyFileSystem,
    DiskFull,
    NotAFolder,
    InputOutput,
    SystemError,
    // the archive's headers
    CutShort,
    BytesAfterEnd,
    BadHeaderSum,
    BadHeaderCrc,
    BrokenHeader,
    SeparatorInName,
    TooManyEntries,
    TooMuchData,
    // an entry of the archive
    OutsideFolder,
    Link,
    Device,
    NoName,
    SameName,
    NameInUse,
    FolderOrLinkName,
    // the archiver and what it left
    ArchiverNotFound,
    NotStarted,
    Overran,
    NotUnpacked,
    WrongSize,
    WrongCrc,
    NotInArchive,
    // the later steps
    NotExecutable,
    OtherContents,
};

// The line a box gives for it.
QString reasonText(Reason reason);

// A box's text for a failed step: the step's own line, then the reason on the next.
QString withReason(const QString &line, Reason reason);

// What a step failed on (a file's name or path) and why.
struct Failure {
    QString name;
    Reason reason;
    bool operator==(const Failure &) const = default;
};

// The reason for a failed system call's error number.
Reason reasonOfError(int error);

} // namespace setup
