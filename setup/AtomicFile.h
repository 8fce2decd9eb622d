#pragma once
// Writing a whole file at once: the new contents replace the old only when all of them were
// written, and a link or anything else than a regular file at the path is refused rather than
// written through.

#include "setup/Reason.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace setup {

// Why it was not written; nothing when it was.
std::optional<Reason> writeAtomically(const QString &path, const QByteArray &contents, mode_t mode);

} // namespace setup
