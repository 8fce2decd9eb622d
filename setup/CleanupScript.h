#pragma once
// The clean-up file left in the setup folder: a shell script that removes the shipped files
// still there, each by its own quoted path, so running it later can touch nothing else.

#include <QByteArray>
#include <QString>

namespace setup {

class CleanupScript final {
public:
    // "#!/bin/sh" and one `rm -f -- '<path>'` line for each regular file of the folder that
    // matches a shipped name or pattern, without case.
    static QByteArray contents(const QString &setupDir);
};

} // namespace setup
