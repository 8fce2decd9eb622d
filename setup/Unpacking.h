#pragma once
// The unpacking of the shipped archive into the setup folder: its headers read and its
// entries checked before the archiver starts, the archiver watched without blocking, and the
// files it left checked against the headers.

#include "setup/ArchiverRun.h"
#include "setup/LhaArchive.h"

#include <QStringList>

namespace setup {

class Unpacking final {
public:
    enum class State { Running, Done, Failed };

    explicit Unpacking(std::chrono::milliseconds archiverBound) : archiver_(archiverBound) {}

    // Checks the archive and starts the archiver on it; false when either fails. No entry may
    // take the name of one of `ownNames` (the files the setup runs or writes) or of the archive.
    bool start(const QString &setupDir, const QStringList &ownNames, const QStringList &searchPath);
    // Once the archiver has ended: Done when it left every file whole, and the first file the
    // setup waits for with them.
    State poll();
    // What the start or the unpacking failed on, and why.
    const Failure &failure() const { return failure_; }
    void stop() { archiver_.stop(); }

private:
    bool fail(const QString &name, Reason reason);

    QString setupDir_;
    QList<LhaEntry> entries_;
    ArchiverRun archiver_;
    Failure failure_{{}, Reason::SystemError};
};

} // namespace setup
