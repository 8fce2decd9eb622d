#pragma once
// Moving a regular file into place without ever replacing what is already there, within one
// file system or across two.

#include "setup/Reason.h"

#include <QString>

namespace setup {

class FileMove final {
public:
    enum class Result { Moved, TargetPresent, Failed };

    struct Outcome {
        Result result;
        Reason reason = Reason::SystemError;  // why it failed
    };

    // Either the file ends up whole at `target` and gone from `source`, or both stay as they
    // were. The permission bits travel with it; set-id and sticky bits are dropped.
    static Outcome move(const QString &source, const QString &target);
};

} // namespace setup
